// O trabalho das janelas de cópia de segurança dos dois programas, sem janelas: o
// backup das máscaras escolhidas (fechando e reabrindo as tabelas em volta), a
// restauração de um backup do próprio programa (título conferido, confirmação,
// tudo dentro da pasta de dados), a restauração de uma tabela só e o envio dos
// arquivos ao suporte pela conta de e-mail do escritório.
#pragma once

#include "common/backup/backupfile.h"
#include "common/email/contaemail.h"
#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace common::backup {

/// O que cada programa põe na sua cópia de segurança.
struct ConfiguracaoCopia {
    QString titulo;                 ///< "Backup do Vorn Contabilidade e Escrita Fiscal"
    TCompressionLevel nivel = TCompressionLevel::clMax;
    QString pastaDados;             ///< a pasta de dados do programa (desta máquina)
    QString nomePadrao;             ///< "VornEscrita.001"
    QString nomeSistema;            ///< "VornEscrita": o texto do erro da restauração de uma tabela
};

/// O que a janela e o programa fazem durante o trabalho.
struct GanchosCopia {
    /// Fecha todas as tabelas do programa (antes de ler ou gravar os arquivos).
    std::function<void()> fecharTabelas;
    /// Fecha e reabre as tabelas do sistema.
    std::function<void()> reabrirTabelas;
    /// O arquivo em curso e a porcentagem (negativa: só o nome, na restauração).
    std::function<void(const QString &arquivo, int porcentagem)> andamento;
    /// Um arquivo restaurado (destino, caminho do Windows).
    std::function<void(const QString &arquivo)> restaurado;
    /// Um volume a mais do backup, para a lista de envio ao suporte.
    std::function<void(const QString &volume)> volumeGravado;
    /// O diálogo "salvar como" do backup: título, nome proposto e filtro; nada quando cancelado.
    std::function<std::optional<QString>(const QString &titulo, const QString &nome, const QString &filtro)>
        escolherArquivoGravar;
    /// Deixa a janela se redesenhar entre os blocos.
    std::function<void()> processarEventos;
};

/// Os endereços do suporte, da configuração (com os mesmos padrões de sempre).
struct EnderecosSuporte {
    QString geral;
    QString regional;  ///< o segundo endereço para escritórios de MG
};

class CopiaSeguranca {
public:
    static QString textoAvisoBackup();
    static QString textoPedidoDisquete(int volume);
    static QString textoErroComponente(const QString &texto);

    CopiaSeguranca(ConfiguracaoCopia configuracao, common::Interacao &ui, GanchosCopia ganchos);

    /// O backup: pergunta o aviso (Cancelar: cancelamento silencioso), pede o arquivo,
    /// fecha as tabelas, grava as `mascaras` (volumes de 1.440.000 bytes na unidade A:,
    /// um arquivo só nas demais) e reabre as tabelas também depois de um erro. True
    /// quando o backup ficou completo; os erros do componente já foram mostrados.
    platform::Result<bool> FazerBackup(const std::function<QStringList()> &mascaras);

    /// A restauração pelo arquivo escolhido: o título tem de ser o deste programa
    /// ("Backup de outro sistema."), o usuário confirma, as tabelas fecham e cada
    /// arquivo volta para o seu caminho na pasta de dados (uma pasta de dados que
    /// mudou de lugar desde o backup recebe os arquivos no lugar de hoje). Os arquivos
    /// restaurados; cancelamento silencioso quando o usuário desistiu ou o título não
    /// confere; erro (já mostrado) num backup recusado ou danificado. As tabelas ficam
    /// fechadas: quem chama decide reabrir (ArquivosTrocados() diz se algo mudou).
    platform::Result<QStringList> Restaurar(const QString &arquivo);

    /// O nome do arquivo do último backup (ou o padrão), que nomeia os volumes.
    QString nomeBackup() const { return m_nomeBackup; }
    /// O nome que os diálogos de backup e de restauração propõem ("VornEscrita.001").
    const QString &nomePadrao() const { return m_cfg.nomePadrao; }
    TBackupFile &componente() { return m_backup; }
    /// Os arquivos da pasta de dados trocados pela última restauração.
    int ArquivosTrocados() const { return m_backup.ArquivosTrocados(); }

private:
    void ligarEventos();

    ConfiguracaoCopia m_cfg;
    common::Interacao &m_ui;
    GanchosCopia m_ganchos;
    TBackupFile m_backup;
    QString m_nomeBackup;
};

/// Restaura de `arquivo` só os arquivos cujo destino contém `tabela` cortada depois
/// do primeiro ponto ("Said0002.DB" restaura SAID0002. em todas as pastas do backup,
/// com os índices), sobrescrevendo, nos caminhos guardados na unidade da pasta de
/// dados e só dentro dela: um arquivo pedido fora (de um backup do outro programa,
/// por exemplo) recusa a restauração. O título do backup tem de ser o deste programa
/// ("Backup de outro sistema.") e o usuário confirma a substituição (senão,
/// cancelamento silencioso); um nome sem ponto é recusado com TextoTabelaSemExtensao().
/// Os arquivos restaurados; erro com o texto já mostrado ("Erro ao restaurar
/// arquivos. ...") numa falha.
platform::Result<QStringList> RestaurarTabelaDoBackup(const QString &arquivo, const QString &tabela,
                                                      const ConfiguracaoCopia &configuracao, common::Interacao &ui);

/// "Restaurar Arquivo Específico do Backup": desliga as tabelas, pergunta a tabela
/// ("Tabela a ser restaurada"), o arquivo de backup e restaura; as tabelas do sistema
/// são reabertas em todo caso. Nada restaurado quando o nome ou o arquivo faltam; um
/// nome sem extensão é recusado com a mensagem antes de pedir o arquivo.
platform::Status RestaurarArquivoEspecifico(const ConfiguracaoCopia &configuracao, common::Interacao &ui,
                                            const std::function<void()> &desligar,
                                            const std::function<void()> &reabrir);

/// "Reindexar após restauração": refaz os índices de cada tabela (".db") entre os
/// `restaurados` (caminhos do Windows, como a restauração os devolve), com as tabelas
/// do programa fechadas. Só arquivos dentro da pasta de dados `pastaDados` são
/// tocados; os demais restaurados (índices antigos, memos, outros arquivos) ficam
/// como vieram. As tabelas que não puderam ser refeitas, cada uma com o motivo;
/// vazio quando todas foram.
QStringList ReindexarRestaurados(const QStringList &restaurados, const QString &pastaDados,
                                 const std::function<void(const QString &arquivo, int porcentagem)> &andamento = {});

/// O aviso das tabelas que a reindexação não refez.
QString TextoFalhaReindexacao(const QStringList &falhas);

/// A recusa de um nome de tabela sem extensão.
QString TextoTabelaSemExtensao();

/// A tabela digitada cortada depois do primeiro ponto ("Func.db" dá "Func."); vazio
/// sem ponto.
QString TabelaARestaurar(const QString &digitado);

/// A conta do escritório pronta para o envio ao suporte; senão, o que configurar.
platform::Status ConferirContaSuporte(const comum::ContaEmail &conta);

/// A mensagem ao suporte: de quem (a conta do escritório), para o suporte (e o
/// regional para MG, com o assunto "Backup para Suporte Vorn MG"), o corpo com as
/// três respostas e um anexo por linha de `anexos`.
platform::Result<platform::mail::Message> MensagemSuporte(const comum::ContaEmail &conta,
                                                          const EnderecosSuporte &enderecos, const QString &estado,
                                                          const QStringList &respostas, const QStringList &anexos);

/// Os três pedidos do envio ao suporte, cada um com o seu texto proposto (a
/// identificação, "Nome da empresa" e vazio; cancelado: o proposto) e as respostas.
QStringList PerguntasSuporte(common::Interacao &ui, const QString &identificacaoProposta);

/// Os endereços do suporte na configuração ("Suporte": "EmailSuporte", "EmailSuporteMG").
EnderecosSuporte LerEnderecosSuporte(const platform::settings::RegistryIni &configuracao);

/// Envia pela conta do escritório (TLS salvo escolha explícita dela); recusa antes de
/// conectar quando a conta não está configurada.
platform::Status EnviarSuporte(const comum::ContaEmail &conta, const platform::mail::Message &mensagem,
                               const platform::mail::ProgressHandler &andamento = {});

} // namespace common::backup
