// O registro das janelas e dos diálogos de relatório na janela principal.
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/saldoscontabeis.h"

#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/janelasbackup.h"
#include "fiscal/integracao/dialogosrelatorio.h"
#include "fiscal/integracao/janelasdeclaracoes.h"
#include "fiscal/integracao/janelasapuracao.h"
#include "fiscal/integracao/janelasbalancos.h"
#include "fiscal/integracao/janelaslalur.h"
#include "fiscal/integracao/janelascadastros.h"
#include "fiscal/integracao/janelasescrita.h"
#include "fiscal/integracao/janelasecf.h"
#include "fiscal/integracao/janelascombustiveis.h"
#include "fiscal/integracao/janelasnotas.h"
#include "fiscal/integracao/janelaslivros.h"
#include "fiscal/integracao/janelasestoque.h"
#include "fiscal/integracao/janelasguias.h"
#include "fiscal/integracao/janelasrelatorios.h"
#include "fiscal/integracao/janelascontabil.h"
#include "fiscal/integracao/janelascaixa.h"
#include "fiscal/integracao/janelasimobilizado.h"
#include "fiscal/integracao/janelasintegracaocontabil.h"
#include "fiscal/pesquisas/janelas/cadastrocfop.h"
#include "fiscal/pesquisas/janelas/cadastrocontador.h"
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/janelas/consultasql.h"
#include "fiscal/cadastros/janelas/modelform.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/pesquisas/janelas/pesquisasql.h"
#include "fiscal/preferencias/janelas/preferencias.h"
#include "fiscal/tabelas/janelas/reparotabela.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/errors/abort.h"

#include <QAction>
#include <QDialog>
#include <QPointer>

#include <memory>

namespace fiscal::integracao {

namespace {

// Dispara a ação do menu do comando `nome`, como se o usuário a tivesse clicado.
void dispararComando(const QPointer<janelas::TEFPrinc> &principal, QStringView nome)
{
    if (!principal)
        return;
    const int no = principal->arvore().porComando(nome);
    if (no < 0)
        return;
    if (QAction *acao = principal->acao(no))
        acao->trigger();
}

// A pesquisa de municípios dos cadastros: código e nome escolhidos, ou nada.
std::function<std::optional<std::pair<QString, QString>>(QWidget *)>
pesquisaMunicipio(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    return [janela, &dados](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        if (!janela)
            return std::nullopt;
        shell::EstadoPrincipal &estado = janela->estado();
        const tabelas::PastasFiscais &pastas = dados.pastas();
        janelas::ExecutarPesquisa(dono, pesquisas::TipoPesquisa::Municipio,
                                  pesquisas::LocalPesquisa{pastas.dados, pastas.exercicio, dados.empresaAtual().codigoEmpresaAtual()},
                                  estado);
        if (estado.CodMunPesquisado.isEmpty())
            return std::nullopt;
        return std::make_pair(estado.CodMunPesquisado, estado.NomeMunPesquisado);
    };
}

// A pesquisa de centros de custo do diálogo dos relatórios: abre DM2.CentCust da pasta
// de dados e, depois da pesquisa (confirmada ou não), dá o código da linha em que a
// tabela ficou; nada quando a tabela não abre.
std::function<std::optional<QString>(QWidget *)> pesquisaCentroCusto(const QPointer<janelas::TEFPrinc> &janela,
                                                                     ModulosFiscais &dados)
{
    return [janela, &dados](QWidget *dono) -> std::optional<QString> {
        if (!janela)
            return std::nullopt;
        shell::PedidoAbertura pedido;
        pedido.conjunto = QStringLiteral("DM2.CentCust");
        pedido.pasta = janela->estado().PastaDados;
        pedido.arquivo = QStringLiteral("CentCust.DB");
        if (!dados.AbrirTabela(pedido))
            return std::nullopt;
        platform::db::Table &centros = dados.dm2().CentCust;
        janelas::TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::CentroCusto, centros);
        pesquisa.exec();
        if (!centros.isActive() || centros.recordCount() == 0)
            return QString();
        return centros.field(fiscal::campos::CodCentCust).asString();
    };
}

// O cadastro de empresas, pelo item do menu e pelo botão.
void registrarCadastros(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TCadastraEmpresa"), [janela, &dados](int, bool) -> platform::Status {
        dados::TDM1 &dm1 = dados.dm1();
        janelas::ConjuntosCadastroEmpresa conjuntos{&dm1.Empresas(), &dm1.Codigos(), &dm1.TbIE_ST_UF()};
        janelas::ServicosCadastroEmpresa servicos;
        servicos.pesquisarEmpresa = [janela, &dm1](QWidget *dono) {
            janelas::TPesquisaEmpresa seletor(dono, dm1.Empresas(),
                                              [janela] { return janela && janela->fixarEmpresa(); });
            return seletor.exec() == QDialog::Accepted;
        };
        servicos.pesquisarMunicipio = pesquisaMunicipio(janela, dados);
        return janelas::MostrarCadastroEmpresas(janela, conjuntos, janela ? janela->estado().ExercicioAtual : QString(),
                                                 std::move(servicos));
    });
}

// Os diálogos que os relatórios mostram antes da sua janela.
void registrarDialogosRelatorio(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarDialogo(QStringLiteral("TDadosImpressao"),
                             [janela, &dados](const shell::DialogoComando &dialogo, int) -> platform::Status {
                                 if (!janela)
                                     return platform::ui::silentAbort();
                                 return MostrarDadosImpressao(janela, janela->estado(), dados.configuracao(), dialogo,
                                                              pesquisaCentroCusto(janela, dados));
                             });
}

// Os cadastros do escritório que vivem nas tabelas do sistema: o contabilista e os CFOP.
void registrarCadastrosDoSistema(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TForm3"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        janelas::TForm3 cadastro(janela, dados.dm1().Contador(), pesquisaMunicipio(janela, dados));
        cadastro.exec();
        return {};
    });
    janela->registrarJanela(QStringLiteral("TFormCFOP"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        // A janela se libera ao fechar.
        QPointer<janelas::TFormCFOP> cadastro =
            new janelas::TFormCFOP(janela, dados.dm1().NovoCFOP(), dados.dm1().CFOP(), janela->estado());
        cadastro->exec();
        return {};
    });
}

// As preferências: a janela é criada no primeiro uso e vive com a janela principal,
// que só a esconde ao fechar.
void registrarPreferencias(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    auto setup = std::make_shared<QPointer<janelas::TSETUP>>();
    janela->registrarJanela(QStringLiteral("TSETUP"), [janela, &dados, setup](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (!*setup) {
            dados::TDM1 &dm1 = dados.dm1();
            janelas::ContextoPreferencias c;
            c.preferencias = &dados.tabelaPreferencias();
            c.cfopFat = &dm1.CFOPFat();
            c.cfopFatD = &dm1.CFOPFatD();
            c.cfopComp = &dm1.CFOPComp();
            c.cfopComD = &dm1.CFOPComD();
            c.configuracao = &dados.configuracao();
            c.pesquisarHistorico = PesquisaHistoricoCaixa(dados);
            c.mostrarHistoricoEmails = MostrarHistoricoEmailsFiscal;
            c.definirMostrarDscrMenuShift = [janela](bool mostrar) {
                if (janela)
                    janela->estado().MostrarDscrMenuShift = mostrar;
            };
            c.aoGravarEmail = [&dados] {
                dados.dm1().definirConfiguracaoEmail(
                    comum::LerContaEmail(dados.configuracao()));
            };
            c.reabrirPreferenciaPrincipal = [janela, &dados]() -> platform::Status {
                dados.Preferencia().close();
                const platform::Status aberta = dados.Preferencia().open();
                if (janela)
                    janela->atualizarCabecalho();
                return aberta;
            };
            *setup = new janelas::TSETUP(janela, std::move(c));
        }
        return janelas::MostrarPreferencias(**setup);
    });
}

// A verificação e o reparo de uma tabela escolhida pelo suporte.
void registrarManutencao(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TFrmReorganizarTabela"), [janela, &dados](int, bool) {
        return janelas::ReorganizarTabelaEspecifica(dados.manutencao(), janela.data());
    });
    janela->registrarJanela(QStringLiteral("TFrmConsultasSQL"), [janela, &dados](int, bool) -> platform::Status {
        common::InteracaoJanelas ui;
        if (!janelas::ConsultaSql::Abrir(dados.dm1().QuryQlqrUso(), dados.pastas(), dados.manutencao().modulos(), ui,
                                          janela.data()))
            return platform::ui::silentAbort();
        return {};
    });
}

} // namespace

void RegistrarJanelasFiscais(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    dados.definirJanelaPrincipal(&principal, [janela] { return janela && janela->fixarEmpresa(); });
    principal.ligarEmpresas(&dados.dm1().Empresas());

    registrarCadastros(janela, dados);
    registrarDialogosRelatorio(janela, dados);
    registrarCadastrosDoSistema(janela, dados);
    registrarPreferencias(janela, dados);
    registrarManutencao(janela, dados);
    RegistrarComandosDaCasca(principal, dados);
    RegistrarJanelasBackup(principal, dados);
    RegistrarJanelasDeclaracoes(principal, dados);
    RegistrarJanelasApuracao(principal, dados);
    RegistrarJanelasCadastros(principal, dados);
    RegistrarJanelasEscrita(principal, dados);
    RegistrarJanelasEcf(principal, dados);
    RegistrarJanelasCombustiveis(principal, dados);
    RegistrarJanelasNotas(principal, dados);
    RegistrarJanelasLivros(principal, dados);
    RegistrarJanelasEstoque(principal, dados);
    RegistrarJanelasGuias(principal, dados);
    RegistrarJanelasRelatorios(principal, dados);
    RegistrarJanelasContabil(principal, dados);
    RegistrarJanelasBalancos(principal, dados);
    RegistrarJanelasLalur(principal, dados);
    LigarSaldosContabeis(dados);
    RegistrarJanelasCaixa(principal, dados);
    RegistrarJanelasImobilizado(principal, dados);
    RegistrarJanelasIntegracaoContabil(principal, dados);

    janelas::TModelForm::definirOrientador([janela] { dispararComando(janela, u"OrientadorVorn1Click"); });
    janelas::TModelForm::definirAjuda([janela](QWidget *) { dispararComando(janela, u"Ajuda1Click"); });
}

} // namespace fiscal::integracao
