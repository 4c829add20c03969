// Os relatórios e a manutenção da janela principal, e as pesquisas das preferências.
#include "fiscal/integracao/comandoscasca.h"

#include "common/janelas/emaillog.h"
#include "common/relatorios/fontedataset.h"
#include "common/relatorios/listagemmenu.h"
#include "common/relatorios/relacaocontrole.h"
#include "common/tabelas/catalogofolha.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "common/janelas/historicoemails.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/ui/messagebox.h"

#include <QDialog>
#include <QDir>
#include <QPointer>

namespace fiscal::integracao {

using platform::Status;

namespace {

const QString kChaveConfiguracao = QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao");

QString campoEmpresa(ModulosFiscais &dados, const QString &campo)
{
    platform::db::Table &empresas = dados.dm1().Empresas();
    if (!empresas.isActive() || empresas.isEmpty())
        return {};
    return empresas.field(campo).asString();
}

// Mostra o documento na visualização, modal; sem páginas não há o que mostrar.
Status mostrar(janelas::TEFPrinc *janela, ModulosFiscais &dados, platform::report::Document documento)
{
    if (documento.pageCount() == 0)
        return {};
    comum::MostrarPrevia(std::move(documento), ContextoPreviaFiscal(janela->estado(), dados), true, janela);
    return {};
}

// As relações de empresas sobre DM1.Empresas, na ordem e com o filtro que ela tem.
Status relacaoEmpresas(janelas::TEFPrinc *janela, ModulosFiscais &dados, int no)
{
    platform::db::Table &empresas = dados.dm1().Empresas();
    if (!empresas.isActive())
        return platform::makeError(QStringLiteral("O cadastro de empresas não está aberto."), empresas.name());
    const platform::db::Bookmark marca = empresas.bookmark();
    comum::FonteDataset fonte(empresas);
    const bool comCnpj = janela->arvore().no(no).comando.nome == u"RelaodeEmpresasNomeCNPJEndereoTelefone1Click";
    // "Processado por:" e o escritório (o contador cadastrado), como nos livros.
    const QString escritorio = dados.escritorio().razaoSocial.trimmed();
    std::unique_ptr<platform::report::Report> relatorio = comCnpj ? comum::RelacaoEmpresasComCNPJ(fonte, escritorio)
                                                                  : comum::RelacaoEmpresasControle(fonte, escritorio);
    empresas.disableControls();
    platform::report::Document documento = relatorio->run();
    if (marca.isValid())
        platform::logFailure(empresas.gotoBookmark(marca), u"Relação de empresas: volta à empresa atual");
    empresas.enableControls();
    return mostrar(janela, dados, std::move(documento));
}

// A tabela de textos de relatório fica na pasta de dados da folha; numa estação sem
// a folha ela nasce vazia, com a estrutura da folha.
Status garantirTextosRelatorio(const shell::EstadoPrincipal &estado)
{
    const auto pasta = platform::settings::Paths::nativePath(estado.PastaDadosDP);
    if (!pasta)
        return pasta.error();
    platform::db::TableFile arquivo(*pasta, QStringLiteral("RLTRTXT.DB"));
    if (arquivo.exists())
        return {};
    const auto *estrutura = folha::tabelas::CarregarEstruturaFolha("RLTRTXT.DB");
    if (!estrutura)
        return platform::makeError(QStringLiteral("Tabela sem declaração no catálogo: RLTRTXT.DB"));
    if (!platform::settings::makeFolder(*pasta))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), *pasta);
    return arquivo.create(tabelas::DefinicaoTabela(*estrutura));
}

// A listagem das opções do menu: as linhas vão para DM2.Rltr_Texto, que fecha no fim
// também quando algo falha.
Status listagemMenu(janelas::TEFPrinc *janela, ModulosFiscais &dados, int no)
{
    if (auto s = garantirTextosRelatorio(janela->estado()); !s)
        return s;
    platform::db::Table &textos = dados.dm2().Rltr_Texto;
    struct Fechar {
        platform::db::Table &t;
        ~Fechar() { t.close(); }
    } fechar{textos};
    if (!textos.isActive())
        if (auto s = textos.open(); !s)
            return s;
    std::vector<comum::LinhaTextosRelatorio> linhas;
    for (const shell::LinhaListagemMenu &l : janela->comandos().ListarOpcoesMenu())
        linhas.push_back({l.Texto1, l.Texto2, l.Texto3});
    if (auto s = comum::GravarTextosRelatorio(textos, linhas); !s)
        return s;
    const bool contabil = janela->arvore().no(no).comando.nome == u"ListarOpesdoMenu2Click";
    comum::FonteDataset fonte(textos);
    auto relatorio = comum::ListagemOpcoesMenu(
        fonte, contabil ? QStringLiteral("Sistema: VornContábil") : QStringLiteral("Sistema: VornEscrita"));
    return mostrar(janela, dados, relatorio->run());
}

} // namespace

comum::ContextoPrevia ContextoPreviaFiscal(shell::EstadoPrincipal &estado, ModulosFiscais &dados)
{
    comum::ContextoPrevia c;
    c.chaveConfiguracao = kChaveConfiguracao;
    c.arquivoEmailLog = comum::ArquivoEmailLogFiscal();
    c.CorreioEletronico = campoEmpresa(dados, fiscal::campos::Correio_Eletronico);
    c.empresa.CodgEmprRedoZazo = campoEmpresa(dados, fiscal::campos::CodgEmprRedoZazo);
    c.empresa.ExptImgRedoZazo = campoEmpresa(dados, fiscal::campos::ExptImgRedoZazo);
    c.TipoRltrJpg = &estado.TipoRltrJpg;
    c.NomeRltrJpg = &estado.NomeRltrJpg;
    return c;
}

void RegistrarComandosDaCasca(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TRelacaoControle"), [janela, &dados](int no, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        return relacaoEmpresas(janela, dados, no);
    });
    principal.registrarJanela(QStringLiteral("ListagemMenu"), [janela, &dados](int no, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        return listagemMenu(janela, dados, no);
    });

    // A manutenção das tabelas pelo menu, a mesma que o primeiro acesso roda.
    const auto depois = [janela](Status s) {
        if (janela)
            janela->atualizarCabecalho();
        return s;
    };
    principal.registrarJanela(QStringLiteral("RdxrTbSstm"), [&dados, depois](int, bool) {
        Status s = dados.PrepararCriacaoDoSistema();
        if (s)
            s = dados.criacao().ReindexarSistema();
        // Como no primeiro acesso: também as tabelas de referência que o catálogo não
        // declara (países e municípios), com a reabertura das tabelas do sistema.
        if (s)
            s = dados.RdxrTbSstm(false);
        // As tabelas do sistema existem: o primeiro acesso recusado na partida está feito,
        // e a partida seguinte abre as tabelas sem perguntar de novo.
        if (s)
            platform::logFailure(dados.configuracao().writeString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("N")),
                                 u"Criação das tabelas do sistema: gravação de Outros1/PrimeiroAcesso");
        return depois(s);
    });
    principal.registrarJanela(QStringLiteral("ReorganizacaoBancoDados"), [&dados, depois](int, bool) {
        return depois(dados.criacao().ReindexarEmpresa());
    });
    principal.registrarJanela(QStringLiteral("MnTb_ForcarCriacaoTabela"), [&dados, depois](int, bool) {
        return depois(dados.criacao().ForcarCriacaoTabela());
    });
}

std::optional<QString> PesquisarCadastro(QWidget *dono, platform::db::Table &tabela,
                                         pesquisas::TipoPesquisaIncremental tipo, const QString &campo)
{
    if (!tabela.isActive())
        if (auto s = tabela.open(); !s) {
            platform::ui::showError(dono, s.error());
            return std::nullopt;
        }
    janelas::TPesquisaIncremental pesquisa(dono, tipo, tabela);
    if (pesquisa.exec() != QDialog::Accepted || tabela.isEmpty())
        return std::nullopt;
    return tabela.field(campo).asString();
}

std::function<std::optional<QString>(QWidget *)> PesquisaHistoricoCaixa(ModulosFiscais &dados)
{
    return [&dados](QWidget *dono) {
        return PesquisarCadastro(dono, dados.dm1().Historic(), pesquisas::TipoPesquisaIncremental::Historico,
                                 fiscal::campos::CodHist);
    };
}

void MostrarHistoricoEmailsFiscal(QWidget *dono)
{
    comum::MostrarHistoricoEmails(dono, comum::ArquivoEmailLogFiscal());
}

} // namespace fiscal::integracao
