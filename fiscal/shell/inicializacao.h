// A partida do programa fiscal antes de qualquer janela: nome da sessão, pasta de
// trabalho Temp, aliases das pastas de dados lidos do registro, formatos
// brasileiros para todo o programa e o campo que a tabela de preferências ganhou.
#pragma once

#include "common/backup/trocaarquivos.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::db {
class Session;
}

namespace fiscal::shell {

/// Nome da sessão de banco de dados do programa fiscal.
inline constexpr char16_t kNomeSessao[] = u"EFPrinc";
/// Título do programa.
inline constexpr char16_t kTituloAplicacao[] = u"Contabilidade e Escrita Fiscal";
/// Legenda da janela principal.
inline constexpr char16_t kLegendaJanelaPrincipal[] =
    u"Contabilidade/Ativo Imobilizado/Lalur  e  Escrita Fiscal - Versão 2010.10";
/// Argumento de partida que abre o programa no módulo Contabilidade.
inline constexpr char16_t kParametroContabil[] = u"VornContábil";

/// Pasta de trabalho do programa (forma do Windows).
QString PastaTemp();

/// Cria a pasta de trabalho com as pastas que faltam.
platform::Status CriarPastaTemp();

/// Um alias de pasta: nome e pasta na forma do Windows.
struct AliasPasta {
    QString nome;
    QString pasta;
};

/// Os aliases que o programa fiscal registra, nesta ordem: JubFisc1 (pasta de
/// instalação), JubFisc2 (dados fiscais: unidade UnidadeDados de
/// HKLM\Software\Vorn\VornEscrita, "C:" quando vazia) e JubFolha2 (dados da folha:
/// UnidadeDados de HKLM\Software\Vorn\VornFolha). A chave que falta é criada sem o valor.
std::vector<AliasPasta> AliasesDoRegistro();

/// Os aliases que o programa registrou, com a pasta na forma do Windows; a camada
/// de dados guarda a pasta desta máquina.
class TabelaAliases {
public:
    /// A tabela do programa.
    static TabelaAliases &programa();

    bool contem(const QString &nome) const;
    /// Pasta (forma do Windows) do alias; nada quando ele não existe.
    std::optional<QString> pasta(const QString &nome) const;
    void definir(const QString &nome, const QString &pastaWindows);
    void limpar();

private:
    std::vector<AliasPasta> m_aliases;
};

/// Registra cada alias de AliasesDoRegistro() que a sessão ainda não conhece, na
/// sessão (pasta desta máquina) e na tabela (forma do Windows). O registro só é
/// lido para os que faltam. Uma falha deixa o alias de fora, sem mensagem: as
/// tabelas que o usam falham ao abrir.
void RegistrarAliases(platform::db::Session &sessao, TabelaAliases &tabela);

/// A pasta de dados: a do alias JubFisc2, "C:\Jub\DuroDazu\Dados" quando ele não existe.
QString DiretorioDados(const TabelaAliases &tabela);
/// A pasta de dados da folha: a do alias JubFolha2, "C:\Jub\Vezav\Dados" quando ele não existe.
QString DiretorioDadosDP(const TabelaAliases &tabela);

/// A restauração de backup que parou no meio da troca dos arquivos (programa morto,
/// falta de energia) é concluída ou desfeita antes que alguma tabela abra: o
/// registro dela fica na pasta de dados (DiretorioDados), que a restauração usa.
common::backup::RetomadaNaPartida RetomarRestauracaoInterrompida(const TabelaAliases &tabela);

/// Resultado da atualização da tabela de preferências.
enum class CampoSetup {
    SemTabela,  ///< ainda não há "Setup.DB" (instalação nova): o primeiro acesso a cria com o campo
    JaExistia,  ///< "Setup.DB" já tinha VariosHistoricosPorLote
    Criado,     ///< o campo foi acrescentado
    Falhou,     ///< a tabela não abriu ou não foi alterada
};

/// Acrescenta VariosHistoricosPorLote CHARACTER(1) à "Setup.DB" do alias JubFisc2
/// quando nenhum campo tem exatamente este nome. Sem o arquivo não há o que
/// atualizar (SemTabela). Com Falhou o programa mostra MensagemFalhaCampoSetup() e segue.
CampoSetup AtualizarCampoSetup(platform::db::Session &sessao);
QString MensagemFalhaCampoSetup();

/// Formatos brasileiros para todo o programa (o idioma padrão do Qt passa a ser
/// português do Brasil; os textos de número e data do sistema vêm de platform/text).
void AplicarFormatosBrasileiros();

/// O primeiro argumento da linha de comando (sem o nome do programa); vazio quando não há.
QString ParametroInicialDe(const QStringList &argumentos);

} // namespace fiscal::shell
