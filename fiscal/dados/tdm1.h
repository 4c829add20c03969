// O primeiro módulo de dados do programa fiscal: as tabelas do sistema, comuns a
// todas as empresas (pasta de dados, apelido JubFisc2), a lista de prefixos da
// pasta de instalação (JubFisc1), a tabela de municípios da folha (JubFolha2), os
// três cadastros por empresa que os comandos reapontam, a consulta de uso geral e
// as configurações do envio de e-mail e da impressora em modo texto.
//
// Os eventos dos conjuntos de dados aplicam as regras dos registros: valores
// iniciais, campos numéricos vazios zerados e moeda arredondada ao centavo, código
// de empresa obrigatório e sem repetição, exclusão das tabelas da empresa, códigos
// reservados do caixa, normalização da mala direta e a gravação em disco depois de
// cada gravação ou exclusão. A linha atual de Empresas é a empresa atual do programa.
#pragma once

#include "common/email/contaemail.h"
#include "common/interacao/interacao.h"
#include "fiscal/tabelas/modulosdados.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/mail/message.h"
#include "platform/mail/smtpclient.h"
#include "platform/errors/result.h"
#include "platform/settings/registry.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace fiscal::tabelas {
class ErrosGravacao;
}

namespace fiscal::dados {

/// O que o módulo lê da janela principal e do resto do programa. Cada membro
/// vazio tem um padrão: sem exercício a exclusão de empresa não apaga arquivos,
/// sem atualização de estrutura as tabelas abrem como estão.
struct ContextoDM1 {
    /// Exercício atual, o ano com quatro algarismos ("2010").
    std::function<QString()> exercicioAtual;
    /// Código da última empresa usada (chave UltmEmpresa da seção "Tabelas" da
    /// configuração); padrão "0001".
    std::function<QString()> ultimaEmpresa;
    /// Atualização de estrutura ao abrir: a tabela (fechada) e o nome do arquivo em
    /// maiúsculas ("EMPRESA2.DB"). Um erro impede a abertura.
    std::function<platform::Status(platform::db::Table &, const QString &)> verificarAlteracoesEstrutura;
    /// Texto de andamento do envio de e-mail para a barra de estado da janela principal.
    std::function<void(const QString &)> statusBar;

    // O que os outros módulos e a janela principal somam à manutenção de tabelas.
    /// As tabelas do sistema do segundo módulo, na ordem de reabertura: a primeira
    /// (TbItem_Alt) entra logo depois de Forn_Alt, as demais (menus do usuário) no fim.
    std::function<std::vector<tabelas::TabelaDoSistema>()> tabelasDoSistemaDM2;
    /// As tabelas a fechar dos outros módulos, das preferências e das pesquisas, em ordem.
    std::function<std::vector<platform::db::Dataset *>()> outrasTabelasParaFechar;
    std::function<platform::Status()> abrirPreferencias;
    std::function<void(const QString &)> definirMascaraCfop;
    /// O seletor de empresas: true quando o usuário escolhe uma (ela fica atual).
    std::function<bool()> escolherEmpresa;
};

/// Campos numéricos vazios passam a zero; campos de moeda são arredondados ao
/// centavo, metade para o centavo par (10,005 → 10,00; 10,015 → 10,02). Números de
/// ponto flutuante não são arredondados; texto, data, lógico, autoincremento e memo
/// nunca são tocados. Os campos são percorridos do último ao primeiro; a falha num
/// campo é mostrada ("Erro ao zerar o campo " ...) e o campo seguinte é tratado.
/// Só atua com o conjunto em edição ou inclusão.
void ZerarCampos(platform::db::Dataset &dataset, common::Interacao &ui);

/// Os códigos de histórico e de conta do caixa reservados ao sistema ("0000" a "0003").
bool CodigoReservadoCaixa(const QString &codigo);

/// A lista de grupos de um contato da mala direta começando e terminando em ";"
/// ("3" → ";3;", "3;4" → ";3;4;"). Vazia continua vazia.
QString NormalizarGruposMailing(const QString &grupos);

/// Como as janelas de cadastro, as grades e os relatórios mostram um campo das
/// tabelas dos módulos: rótulo (vazio: o nome do campo), máscara de edição no
/// formato "máscara;guarda;espaço" (vazia: nenhuma), se o campo é só de leitura e
/// o formato de exibição dos números ("0.000"; vazio: o do tipo do campo).
struct AjusteCampo {
    const char *conjunto;  ///< "Empresas", "Fornecedores"...
    const char *campo;
    const char *rotulo;
    const char *mascara;
    bool somenteLeitura;
    const char *formato = "";
};

/// Todos os ajustes declarados dos campos do módulo.
std::span<const AjusteCampo> AjustesCampos();
/// Os ajustes dos campos do segundo e do terceiro módulos (TDM2, TDM3).
std::span<const AjusteCampo> AjustesCamposTDM2();
std::span<const AjusteCampo> AjustesCamposTDM3();
/// Passa aos campos de cada conjunto de `conjuntos` os ajustes com o seu nome; eles
/// valem antes e depois de abrir e ficam de uma abertura para a outra.
void AplicarAjustesCampos(std::span<const AjusteCampo> ajustes, const std::vector<platform::db::Dataset *> &conjuntos);
/// O ajuste do campo `campo` do conjunto `conjunto` (nomes exatos); nullptr sem ajuste.
const AjusteCampo *AjusteDoCampo(const QString &conjunto, const QString &campo);

/// A impressora em modo texto dos relatórios matriciais: modelo personalizado
/// Epson, porta "LPT1", sem acentos, 66 linhas de 80 colunas a 6 linhas por
/// polegada, 10 cpi, páginas 1 a 9999, uma cópia, com visualização.
struct ConfiguracaoImpressoraTexto {
    /// Sequências de controle do modelo personalizado (bytes em decimal no cadastro
    /// do modelo: avanço 1/8 = 27 48 e assim por diante).
    struct Codigos {
        QByteArray avanco8{"\x1b\x30", 2};
        QByteArray avanco6{"\x1b\x32", 2};
        QByteArray ejetarPagina{"\x0c", 1};
        QByteArray tamanhoPagina{"\x1b\x43\x42", 3};
        QByteArray negrito{"\x1b\x45", 2};
        QByteArray italico{"\x1b\x34", 2};
        QByteArray sublinhado{"\x1b\x2d\x31", 3};
        QByteArray expandido{"\x1b\x0e", 2};
        QByteArray normal10{"\x12\x1b\x50", 3};
        QByteArray cpi12{"\x12\x1b\x4d", 3};
        QByteArray cpi17{"\x1b\x50\x1b\x0f", 4};
        QByteArray cpi20{"\x1b\x4d\x1b\x0f", 4};
        QByteArray reset{"\x1b\x50\x12\x14\x1b\x35\x1b\x46\x1b\x2d\x30", 11};
        QByteArray inicializar{"\x1b\x40", 2};
    };
    QString modelo = QStringLiteral("Modelo Personalizado - (Epson)");
    QString impressora = QStringLiteral("Epson");
    QString porta = QStringLiteral("LPT1");
    Codigos codigos;
    bool removerAcentos = true;
    int linhas = 66;
    int colunas = 80;
    int linhasPorPolegada = 6;
    int cpiPadrao = 10;
    bool retrato = true;
    int paginaInicial = 1;
    int paginaFinal = 9999;
    int copias = 1;
    bool visualizar = true;
    int zoom = 100;
    QString tituloVisualizacao = QStringLiteral("Vorn");
    QString tituloConfiguracao = QStringLiteral("Configuração da impressora");
    QString tituloRelatorio = QStringLiteral("Impressão Vorn (modo DOS)");
};

class TDM1 : public tabelas::ModulosDados {
public:
    /// `sessao` com os apelidos JubFisc1, JubFisc2 e JubFolha2 definidos; `ui` mostra
    /// as mensagens das regras. Nenhuma tabela é aberta aqui.
    TDM1(platform::db::Session &sessao, common::Interacao &ui, ContextoDM1 contexto = {});
    ~TDM1() override;
    TDM1(const TDM1 &) = delete;
    TDM1 &operator=(const TDM1 &) = delete;

    platform::db::Session &sessao() { return m_sessao; }

    // Empresas e escritório.
    platform::db::Table &Empresas() { return m_empresas; }
    platform::db::Table &Codigos() { return m_codigos; }
    platform::db::Table &Contador() { return m_contador; }
    platform::db::Table &Arquivos() { return m_arquivos; }
    platform::db::Table &TbIE_ST_UF() { return m_ieStUf; }
    platform::db::Table &TbCad_ECF() { return m_cadEcf; }
    platform::db::Table &TbSpedPrmt() { return m_spedPrmt; }

    // Operações e participantes.
    platform::db::Table &CFOP() { return m_cfop; }
    platform::db::Table &NovoCFOP() { return m_novoCfop; }
    platform::db::Table &CFOPFat() { return m_cfopFat; }
    platform::db::Table &CFOPFatD() { return m_cfopFatD; }
    platform::db::Table &CFOPComp() { return m_cfopComp; }
    platform::db::Table &CFOPComD() { return m_cfopComD; }
    platform::db::Table &Fornecedores() { return m_fornecedores; }
    platform::db::Table &Forn_Alt() { return m_fornAlt; }
    platform::db::Table &TbNFMod() { return m_nfMod; }
    platform::db::Table &TbSitDocF() { return m_sitDocF; }
    platform::db::Table &UnddMdda() { return m_unddMdda; }
    platform::db::Table &Munic() { return m_munic; }
    platform::db::Table &Paises() { return m_paises; }

    // Guias e mapa fiscal.
    platform::db::Table &DARFSimples() { return m_darfSimples; }
    platform::db::Table &DARFNormal() { return m_darfNormal; }
    platform::db::Table &Gare() { return m_gare; }
    platform::db::Table &TbMapaFiscal() { return m_mapaFiscal; }

    // Caixa.
    platform::db::Table &Historic() { return m_historic; }
    platform::db::Table &ContasCx() { return m_contasCx; }

    // Mala direta.
    platform::db::Table &TbMailing() { return m_mailing; }
    platform::db::Table &TbGrpMail() { return m_grpMail; }
    platform::db::Table &TbEmail() { return m_email; }

    // Cadastros por empresa, reapontados pelos comandos (AbrirTabela).
    platform::db::Table &TbNatZ() { return m_natZ; }
    platform::db::Table &TbInfC() { return m_infC; }
    platform::db::Table &TbObsv() { return m_obsv; }

    /// Consulta de uso geral: quem a usa define a pasta e o texto SQL antes.
    platform::db::Query &QuryQlqrUso() { return m_query; }

    /// Todos os conjuntos de dados do módulo, na ordem dos componentes.
    std::vector<platform::db::Dataset *> conjuntos();
    // A manutenção de tabelas (fechar tudo, reabrir as do sistema, empresa atual).
    /// As tabelas do sistema na ordem de reabertura, com os rótulos das mensagens de
    /// falha, as do segundo módulo nos seus lugares (ContextoDM1::tabelasDoSistemaDM2).
    std::vector<tabelas::TabelaDoSistema> tabelasDoSistema() override;
    /// As tabelas deste módulo na ordem dos componentes (a consulta de uso geral não
    /// fecha), depois as de ContextoDM1::outrasTabelasParaFechar.
    std::vector<platform::db::Dataset *> tabelasParaFechar() override;
    platform::Status abrirPreferencias() override;
    void definirMascaraCfop(const QString &mascara) override;
    bool empresasAberta() const override { return m_empresas.isActive(); }
    bool haEmpresas() override;
    bool posicionarEmpresa(const QString &codigo) override;
    bool escolherEmpresa() override;

    /// A mensagem comum de falha de gravação (tabela, objeto, pasta e texto do erro).
    /// Os eventos de erro das tabelas, ligados na criação do módulo, já a mostram.
    void PostError_Global(platform::db::Table &tabela, const platform::Error &erro);

    /// As regras de antes de gravar uma empresa (o evento de Empresas): zera os
    /// numéricos, corta os indicadores do SPED ao primeiro caractere, põe "0" nas
    /// alíquotas de texto vazias, recusa o código vazio ("O campo código é de
    /// preenchimento obrigatório.") e o código de outra empresa ("Código já
    /// existente.", sem distinguir maiúsculas). Recusa: cancelamento silencioso.
    platform::Status EmpresasBeforePost(platform::db::Dataset &ds);

    /// Zera os numéricos vazios e arredonda a moeda do registro em edição (ver ZerarCampos).
    void ZerarCampos(platform::db::Dataset &dataset);
    /// Grava em disco o que a tabela tem pendente, ignorando falhas, e relê a tabela
    /// quando ela está em consulta, para que as outras estações vejam a gravação.
    void SalvaRede(platform::db::Dataset &dataset);
    /// Relê a tabela depois de uma exclusão.
    void ApagaRede(platform::db::Dataset &dataset);
    /// Termina a edição pendente da tabela (grava se alterada, cancela se não) e grava
    /// em disco; devolve o erro da gravação.
    platform::Status Flush(platform::db::Dataset &dataset);

    // A empresa atual.
    /// "Código" da empresa atual; vazio sem empresa.
    QString codigoEmpresaAtual() const override;
    QString razaoSocialAtual() const override;

    /// A conta de e-mail usada por enviarEmail (lida com comum::LerContaEmail).
    void definirConfiguracaoEmail(comum::ContaEmail conta) { m_configEmail = std::move(conta); }
    const comum::ContaEmail &configuracaoEmail() const { return m_configEmail; }
    /// A mensagem com os valores padrão ("Suporte Vorn", "Backup para Suporte Vorn",
    /// HTML, prioridade mais alta); quem envia define destinatários, assunto e corpo.
    platform::mail::Message IdMsgSend() const;
    /// Envia `mensagem` pelo servidor configurado, mostrando o andamento na barra de estado.
    platform::Status enviarEmail(const platform::mail::Message &mensagem) const;
    const ConfiguracaoImpressoraTexto &RDPrint() const { return m_rdPrint; }

private:
    void configurarTabelas();
    void ligarEventos();
    void instalarErrosGravacao();
    platform::Status empresasAntesExcluir(platform::db::Dataset &ds);
    platform::Status excluirTabelasEmpresa(const QString &codigo);
    platform::Status codigoRepetido(platform::db::Dataset &ds);
    void posicionarUltimaEmpresa();
    QString pastaDados() const;

    platform::db::Session &m_sessao;
    common::Interacao &m_ui;
    ContextoDM1 m_contexto;

    platform::db::Table m_empresas, m_codigos, m_contador, m_cfop, m_novoCfop, m_cfopFat, m_cfopFatD, m_cfopComp,
        m_cfopComD, m_arquivos, m_fornecedores, m_fornAlt, m_darfSimples, m_darfNormal, m_gare, m_historic,
        m_contasCx, m_nfMod, m_mapaFiscal, m_unddMdda, m_mailing, m_grpMail, m_email, m_ieStUf, m_munic, m_paises,
        m_sitDocF, m_natZ, m_infC, m_obsv, m_cadEcf, m_spedPrmt;
    platform::db::Query m_query;
    std::unique_ptr<tabelas::ErrosGravacao> m_erros;

    comum::ContaEmail m_configEmail;
    ConfiguracaoImpressoraTexto m_rdPrint;
};

} // namespace fiscal::dados
