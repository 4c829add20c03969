// As preferências do programa fiscal: a linha única da tabela de preferências
// (SETUP.DB, apelido JubFisc2), que as outras partes do programa leem
// (ColunaIsentas, VariosHistoricosPorLote...), e as preferências de cada usuário
// guardadas na configuração (seção "Outros1"): a conta de e-mail dos relatórios, a
// pasta das imagens jpg, o proxy, o diretório privativo e a cópia do caminho do menu.
//
// A senha da conta de e-mail nunca vai para a configuração comum: ela é guardada
// no arquivo só do dono (comum::GravarContaEmail) e nem chega à janela, que só
// sabe se há uma gravada. Regra da caixa da senha: em branco mantém a gravada; uma
// senha digitada a troca; apagar a gravada é uma escolha explícita.
#pragma once

#include "common/email/contaemail.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/settings/registry.h"

#include <QString>

#include <optional>
#include <span>

namespace fiscal::cadastros {

/// A tabela de preferências (Table1): SETUP.DB do apelido JubFisc2, uma linha.
/// Vive o programa inteiro; a manutenção de tabelas a fecha e reabre (abrir()).
class TabelaPreferencias {
public:
    /// `sessao` com o apelido JubFisc2; nada é aberto aqui.
    explicit TabelaPreferencias(platform::db::Session &sessao);

    platform::db::Table &Table1() { return m_tabela; }
    /// Abre a tabela quando fechada (nada faz quando já aberta).
    platform::Status abrir();

private:
    platform::db::Table m_tabela;
};

// --- Redução da base de cálculo do ICMS ---------------------------------------------

/// O resultado da conferência de um percentual de redução ("041,67").
enum class ConferenciaReducao {
    Valida,
    Vazia,       ///< texto vazio: nada digitado, nada a conferir
    Tamanho,     ///< não tem 6 caracteres
    Caracteres,  ///< os três primeiros ou os dois últimos não são algarismos
    Separador,   ///< o quarto caractere não é a vírgula
};

/// Confere o texto de "Redução BC ICMS n" nesta ordem: vazio, 6 caracteres, três
/// algarismos, dois algarismos, vírgula no quarto caractere.
ConferenciaReducao ConferirReducaoBC(const QString &texto);
/// A mensagem de cada recusa ("Este campo deve ter 6 caracteres.\r      Exemplo:  041,67",
/// "Percentual com caracteres inválidos", "O separador de casas decimais deve ser a
/// vírgula."); vazia para Valida e Vazia.
QString MensagemReducaoBC(ConferenciaReducao resultado);
/// O nome do campo do percentual `n` (1 a 10): "Redução BC ICMS n".
QString CampoReducaoBC(int n);

// --- Preferências do usuário ----------------------------------------------------------

/// A pasta proposta para as imagens jpg dos relatórios: "C:\Vorn\VornFTP\Imagens".
QString PastaRltrJpgPadrao();

/// O que as preferências guardam na configuração do usuário (seção "Outros1"). A
/// conta de e-mail vem sem a senha: `senhaGravada` diz só se há uma.
struct PreferenciasUsuario {
    bool salvarRltrEmJpg = false;                  ///< SalvarRltrEmJpg
    QString pastaRltrJpg = PastaRltrJpgPadrao();   ///< PastaRltrJpg, forma do Windows, sem "\" final
    comum::ContaEmail email;                       ///< CfgEmail*, com `senha` sempre vazia
    bool senhaGravada = false;                     ///< há uma senha de e-mail guardada
    bool privateDir = false;                       ///< PrivateDir
    bool mostrarDscrMenuShift = false;             ///< MostrarDscrMenu_Shift
    bool usarProxy = false;                        ///< CfgFTPProxy
    QString proxyServidor;                         ///< CfgFTPProxyServer
    QString proxyPorta;                            ///< CfgFTPProxyPort
};

/// O que fazer com a senha de e-mail guardada ao gravar.
struct AlteracaoSenhaEmail {
    enum class Acao {
        Manter,  ///< a caixa ficou em branco: a senha guardada continua
        Trocar,  ///< a senha digitada passa a ser a guardada
        Apagar,  ///< o usuário pediu para apagar a senha guardada
    };
    Acao acao = Acao::Manter;
    QString novaSenha;  ///< só com Trocar

    /// O que a caixa da senha pede: em branco mantém (ou apaga, com `apagar`
    /// marcado); qualquer texto troca.
    static AlteracaoSenhaEmail daCaixa(const QString &digitada, bool apagar);
};

/// Lê as preferências do usuário de `configuracao` (seção "Outros1"), com os padrões
/// de cada valor ausente: remetente "Coloque aqui o nome Fantasia ou Razão Social",
/// endereço e servidor de exemplo, conta "voce", segurança TLS, porta padrão da
/// segurança, pasta PastaRltrJpgPadrao(), demais marcas "N" e textos vazios.
PreferenciasUsuario LerPreferenciasUsuario(const platform::settings::RegistryIni &configuracao);

/// Grava as preferências do usuário na ordem da confirmação: SalvarRltrEmJpg,
/// PastaRltrJpg, a conta de e-mail (comum::GravarContaEmail; a senha conforme
/// `senha`), PrivateDir,
/// MostrarDscrMenu_Shift e o proxy ("N" e servidor e porta vazios com ele desligado).
/// A pasta é gravada sem "\" final. Para na primeira falha de gravação.
platform::Status GravarPreferenciasUsuario(platform::settings::RegistryIni &configuracao,
                                           const PreferenciasUsuario &preferencias, const AlteracaoSenhaEmail &senha);

/// A porta do servidor de e-mail digitada: vazia é 0 (a porta padrão da segurança
/// escolhida); senão um número de 1 a 65535. Recusa com a mensagem para o usuário.
platform::Result<int> ConferirPortaEmail(const QString &texto);

// --- Pasta das imagens jpg ---------------------------------------------------------------

/// O texto da pasta sem as "\" do fim ("C:\Imagens\" → "C:\Imagens").
QString SemBarraFinal(const QString &pasta);
/// Cria a pasta (forma do Windows) com as pastas acima dela quando não existe.
/// Vazia: nada a criar. Falha: "Não foi possível criar a pasta <pasta>.".
platform::Status CriarPasta(const QString &pastaWindows);
/// Onde a escolha da pasta começa (forma do Windows): a pasta do campo, ou
/// PastaRltrJpgPadrao() com o campo vazio; "C:\" quando essa pasta não existe.
QString PastaInicialSelecao(const QString &textoCampo);
/// A forma do Windows de uma pasta desta máquina escolhida no diálogo
/// (raiz/C/Vorn → "C:\Vorn"); nada quando a pasta não fica numa unidade da raiz.
std::optional<QString> PastaWindowsDe(const QString &pastaNativa);

// --- A linha de preferências e as listas de CFOP -------------------------------------------

/// A linha única das preferências (SETUP.DB) como o arquivo a tem agora: a tabela
/// aberta e, quando não está em edição, relida e na primeira linha. Outras janelas
/// gravam a mesma linha por outra tabela: sem reler, uma tabela aberta antes delas a
/// acharia vazia e incluiria uma segunda linha, que ninguém lê.
platform::Status ReleLinhaPreferencias(platform::db::Table &setup);

/// Põe `codigo` no campo `campo` de `setup` e grava na hora (a escolha de um
/// histórico pela pesquisa): em edição quando navegando (inclusão com a tabela vazia).
platform::Status GravarCodigoHistorico(platform::db::Dataset &setup, const QString &campo, const QString &codigo);
/// Grava, na ordem dada, cada conjunto em edição ou inclusão; para na primeira recusa,
/// com o conjunto recusado em `recusado` (quando dado).
platform::Status GravarPendentes(std::span<platform::db::Dataset *const> conjuntos,
                                 platform::db::Dataset **recusado = nullptr);
/// Cancela cada conjunto em edição ou inclusão.
void CancelarPendentes(std::span<platform::db::Dataset *const> conjuntos);

} // namespace fiscal::cadastros
