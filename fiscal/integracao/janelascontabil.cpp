// As janelas da contabilidade ligadas à janela principal.
#include "fiscal/integracao/janelascontabil.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/desfazlancto.h"
#include "fiscal/contabil/janelas/honorariosjanela.h"
#include "fiscal/contabil/janelas/livrodiario.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/dialogosrelatorio.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"
#include "platform/text/brdate.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"

#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace fiscal::integracao {

namespace {

using platform::Status;
using platform::db::Table;

constexpr const char16_t *kGrau5Contabil = u"[GrauCta]='5'";
constexpr const char16_t *kIndicePlano = u"CODIGO E DESCRICAO";

Status Abrir(janelas::TEFPrinc &janela, ModulosFiscais &dados, const QString &conjunto, const QString &arquivo,
             bool daEmpresa, const QString &indice, shell::FiltroTabela filtro = shell::FiltroTabela::Manter,
             const QString &textoFiltro = {})
{
    shell::PedidoAbertura p;
    p.conjunto = conjunto;
    if (daEmpresa) {
        auto nome = tabelas::NomeArquivoEmpresa(arquivo, dados.empresaAtual().codigoEmpresaAtual());
        if (!nome)
            return nome.error();
        p.arquivo = *nome;
        p.pasta = janela.estado().PastaExercicio;
    } else {
        p.arquivo = arquivo;
        p.pasta = janela.estado().PastaDados;
    }
    p.indice = indice;
    p.filtro = filtro;
    p.textoFiltro = textoFiltro;
    return dados.AbrirTabela(p);
}

QString Preferencia(ModulosFiscais &dados, const QString &campo)
{
    Table &p = dados.Preferencia();
    if (!p.isActive() || p.isEmpty() || !p.findField(campo))
        return {};
    return p.field(campo).asString();
}

janelas::AmbienteContabil Ambiente(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, bool daEmpresa);

/// "Copiar CCA &Anterior": pergunta o exercício e a empresa de origem e devolve os
/// arquivos de cabeçalhos e linhas dela; nada quando a cópia foi abandonada.
std::function<std::optional<std::pair<QString, QString>>(QWidget *)>
CopiaDeCCAAnterior(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    return [janela, &dados](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        const auto exercicio = platform::ui::inputQuery(dono, QStringLiteral("Cópia de CCA"),
                                                        QStringLiteral("Informe o exercício:"),
                                                        janela ? janela->estado().ExercicioAtual : QString());
        if (!exercicio)
            return std::nullopt;
        bool numero = false;
        exercicio->toInt(&numero);
        if (exercicio->size() != 4 || !numero) {
            platform::ui::showError(dono, QStringLiteral("Este campo deve ter 4 digítos representando \ro ano ref. "
                                                         "aos lançamentos. Exemplo:  2000"));
            return std::nullopt;
        }
        if (!QDir(QDir(dados.pastas().dados).filePath(*exercicio)).exists()) {
            platform::ui::showError(dono, QStringLiteral("Exercício inexistente."));
            return std::nullopt;
        }
        const auto h = PlanoDeOutraEmpresa(janela, dados, dono, *exercicio, QStringLiteral("HCCA"));
        if (!h)
            return std::nullopt;
        if (!QFileInfo::exists(*h)) {
            platform::ui::showError(dono, QStringLiteral("Tabela inexistente."));
            return std::nullopt;
        }
        QString d = *h;
        d.replace(d.lastIndexOf(QStringLiteral("HCCA"), -1, Qt::CaseInsensitive), 4, QStringLiteral("DCCA"));
        return std::pair{*h, platform::settings::Paths::resolveCaseInsensitive(d)};
    };
}

/// "&Outra Empresa" do plano de contas: o plano da empresa escolhida no exercício.
std::function<std::optional<QString>(QWidget *, const QString &)>
CopiaDePlanoDeOutraEmpresa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    return [janela, &dados](QWidget *dono, const QString &exercicio) {
        return PlanoDeOutraEmpresa(janela, dados, dono, exercicio, QStringLiteral("Cont"));
    };
}

void AbrirPlanoDaEmpresa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono)
{
    // As janelas-modelo se liberam ao fechar.
    QPointer<janelas::TPlanoContas> plano = new janelas::TPlanoContas(dono, Ambiente(janela, dados, true),
                                                                      CopiaDePlanoDeOutraEmpresa(janela, dados));
    plano->exec();
}

void AbrirCCADaEmpresa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono)
{
    if (!janela)
        return;
    // Sem a tabela dos códigos da empresa no exercício o atalho só avisa (ela é criada
    // pela criação de tabelas do menu Ferramentas).
    const auto dcca = tabelas::NomeArquivoEmpresa(u"DCCA", dados.empresaAtual().codigoEmpresaAtual());
    if (!dcca || !platform::db::TableFile(dados.pastas().exercicio, *dcca).exists()) {
        platform::ui::showPlain(dono, QStringLiteral("Não existe tabela para a empresa ")
                                          + dados.empresaAtual().razaoSocialAtual() + QStringLiteral("\rno exercício de ")
                                          + janela->estado().ExercicioAtual
                                          + QStringLiteral(". Acesse a opção Criação de Tabelas do\r       menu Ferramentas    "));
        return;
    }
    // Os códigos da empresa no exercício, mesmo quando a janela de origem tinha os gerais.
    for (const auto &[conjunto, prefixo] : {std::pair{u"DM2.HCCA", u"HCCA"}, std::pair{u"DM2.DCCA", u"DCCA"}})
        if (Status s = Abrir(*janela, dados, QString::fromUtf16(conjunto), QString::fromUtf16(prefixo), true,
                             QStringLiteral("CCA INDEX"), shell::FiltroTabela::Manter, {});
            !s)
            return;
    QPointer<janelas::TCriaCodContabAutom> cca = new janelas::TCriaCodContabAutom(dono, Ambiente(janela, dados, true), true,
                                                                                  CopiaDeCCAAnterior(janela, dados));
    cca->exec();
}

janelas::AmbienteContabil Ambiente(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, bool daEmpresa)
{
    const auto &pastas = dados.pastas();
    const QString usuario = qEnvironmentVariable("USER", QStringLiteral("usuario"));
    janelas::AmbienteContabil a{dados.dm2(),
                                pastas.dados,
                                pastas.exercicio,
                                janela->estado().ExercicioAtual,
                                daEmpresa ? dados.empresaAtual().codigoEmpresaAtual() : QString(),
                                daEmpresa ? dados.empresaAtual().razaoSocialAtual() : QString(),
                                Preferencia(dados, fiscal::campos::VariosHistoricosPorLote),
                                QDir(platform::settings::Paths::root()).filePath(QStringLiteral("Listagens/") + usuario),
                                [](const QString &arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); },
                                {},
                                {},
                                {},
                                {},
                                {}};
    a.abrirPlanoContas = [janela, &dados](QWidget *dono) { AbrirPlanoDaEmpresa(janela, dados, dono); };
    a.abrirCCA = [janela, &dados](QWidget *dono) { AbrirCCADaEmpresa(janela, dados, dono); };
    if (daEmpresa)
        a.visualizarRazaoPorConta = [&dados](QWidget *dono) {
            if (Ganchos().visualizarRazaoPorConta)
                Ganchos().visualizarRazaoPorConta(dados, dono);
        };
    if (daEmpresa)
        a.transportarSaldo = [&dados](QWidget *dono) {
            if (Ganchos().transportarSaldo)
                Ganchos().transportarSaldo(dados, dono);
        };
    if (daEmpresa)
        a.verificarDRE = [&dados](QWidget *dono) {
            if (Ganchos().verificarDRE)
                Ganchos().verificarDRE(dados, dono);
        };
    // O "&Recalcular" apura os saldos da empresa atual também aberto no plano geral
    // (que abre sem empresa cadastrada).
    a.apurarSaldos = [&dados](const QDate &ate) -> platform::Result<bool> {
        if (dados.empresaAtual().codigoEmpresaAtual().isEmpty())
            return platform::makeError(QStringLiteral("Primeiramente, cadastre uma empresa."));
        if (!Ganchos().apurarSaldos)
            return false;
        return Ganchos().apurarSaldos(dados, ate);
    };
    // O mês do "&Recalcular" e da apuração das contas utilizadas: o diálogo dos dados de
    // impressão no modo do mês, que deixa o mês escolhido na janela principal.
    a.pedirMes = [janela, &dados](QWidget *dono) -> std::optional<int> {
        if (!janela)
            return std::nullopt;
        shell::DialogoComando dialogo;
        dialogo.dialogo = QStringLiteral("TDadosImpressao");
        dialogo.tipo = QStringLiteral("Mes");
        if (!MostrarDadosImpressao(dono, janela->estado(), dados.configuracao(), dialogo, {}))
            return std::nullopt;
        bool numero = false;
        const int mes = janela->estado().MesBalancete.toInt(&numero);
        if (!numero || mes < 1 || mes > 12)
            return std::nullopt;
        return mes;
    };
    a.imprimirPlanoGeral = [&dados](QWidget *dono) {
        if (Ganchos().imprimirPlanoGeral)
            Ganchos().imprimirPlanoGeral(dados, dono);
    };
    a.converter = [janela](platform::db::Dataset &tabela, const QString &campo, int quantidade) -> Status {
        if (!janela)
            return {};
        return janela->ConverteString(tabela, campo, quantidade);
    };
    return a;
}

Status AbrirDiario(janelas::TEFPrinc &janela, ModulosFiscais &dados)
{
    using F = shell::FiltroTabela;
    dados::TDM2 &dm2 = dados.dm2();
    for (Table *t : {&dm2.LotD, &dm2.Diario, &dm2.DiarioSemEventos, &dm2.CentCust, &dm2.PesqPlanCont, &dm2.PlanCont,
                     &dm2.HCCA, &dm2.DCCA})
        t->close();
    // As linhas também sem eventos: é por elas que o lote com a data trocada leva as
    // suas linhas para a data nova e que o histórico do lote chega às linhas.
    const struct {
        const char16_t *conjunto, *prefixo, *indice;
        F filtro;
        const char16_t *texto;
    } tabelas[] = {{u"DM2.LotD", u"LotD", u"DATA LOTE INDEX", F::Manter, u""},
                   {u"DM2.Diario", u"Diar", u"LOTE INDEX", F::Manter, u""},
                   {u"DM2.DiarioSemEventos", u"Diar", u"LOTE INDEX", F::Manter, u""},
                   {u"DM2.HCCA", u"HCCA", u"CCA INDEX", F::Manter, u""},
                   {u"DM2.DCCA", u"DCCA", u"CCA INDEX", F::Definir, u"[CodCta] <> ''"},
                   {u"DM2.PlanCont", u"Cont", kIndicePlano, F::Definir, kGrau5Contabil},
                   {u"DM2.PesqPlanCont", u"Cont", kIndicePlano, F::Definir, kGrau5Contabil}};
    const auto abrirTodas = [&]() -> Status {
        if (Status s = Abrir(janela, dados, QStringLiteral("DM2.HistCont"), QStringLiteral("HistCont"), false,
                             QStringLiteral("CODHIST INDEX"));
            !s)
            return s;
        for (const auto &t : tabelas)
            if (Status s = Abrir(janela, dados, QString::fromUtf16(t.conjunto), QString::fromUtf16(t.prefixo), true,
                                 QString::fromUtf16(t.indice), t.filtro, QString::fromUtf16(t.texto));
                !s)
                return s;
        return Abrir(janela, dados, QStringLiteral("DM2.CentCust"), QStringLiteral("CentCust"), false, {});
    };
    if (Status s = abrirTodas(); !s)
        return s;
    // Criar as tabelas que faltavam à empresa (os códigos de contabilização dela, por
    // exemplo) fecha as que já estavam abertas: elas se abrem de novo.
    const Table *abertas[] = {&dm2.LotD, &dm2.Diario, &dm2.DiarioSemEventos, &dm2.HCCA, &dm2.DCCA,
                              &dm2.PlanCont, &dm2.PesqPlanCont, &dm2.CentCust, &dm2.HistCont};
    if (std::any_of(std::begin(abertas), std::end(abertas), [](const Table *t) { return !t->isActive(); }))
        return abrirTodas();
    return {};
}

Status AbrirPlano(janelas::TEFPrinc &janela, ModulosFiscais &dados, bool daEmpresa)
{
    using F = shell::FiltroTabela;
    for (const char16_t *conjunto : {u"DM2.PlanCont", u"DM2.PesqPlanCont"})
        if (Status s = Abrir(janela, dados, QString::fromUtf16(conjunto),
                             daEmpresa ? QStringLiteral("Cont") : QStringLiteral("Cont.DB"), daEmpresa,
                             QString::fromUtf16(kIndicePlano), F::Limpar);
            !s)
            return s;
    // A configuração das demonstrações da empresa, para as pesquisas dos itens de DRE, DLPA e DMPL da conta.
    if (daEmpresa)
        platform::logFailure(Abrir(janela, dados, QStringLiteral("DM2.Demo"), QStringLiteral("Demo"), true,
                                   QStringLiteral("CODIGO INDEX"), F::Limpar),
                             u"Plano de contas: abre as demonstrações");
    return {};
}

} // namespace

/// O plano de outra empresa num exercício, para a cópia: o arquivo, ou nada.
std::optional<QString> PlanoDeOutraEmpresa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                           QWidget *dono, const QString &exercicio, const QString &prefixo)
{
    const QString atual = dados.empresaAtual().codigoEmpresaAtual();
    const bool escolheu = EscolherEmpresa(janela, dados, dono);
    const QString origem = dados.empresaAtual().codigoEmpresaAtual();
    // A empresa atual volta a ser a de antes, com ou sem cópia.
    platform::db::Table &empresas = dados.dm1().Empresas();
    if (auto volta = empresas.locate(fiscal::campos::Codigo, {atual}); !volta)
        return std::nullopt;
    if (!escolheu)
        return std::nullopt;
    auto nome = tabelas::NomeArquivoEmpresa(prefixo, origem);
    if (!nome)
        return std::nullopt;
    return platform::settings::Paths::resolveCaseInsensitive(
        QDir(QDir(dados.pastas().dados).filePath(exercicio)).filePath(*nome));
}

GanchosContabeis &Ganchos()
{
    static GanchosContabeis ganchos;
    return ganchos;
}

void RegistrarJanelasContabil(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TLancamentosDiario"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (Status s = AbrirDiario(*janela, dados); !s)
            return s;
        QPointer<janelas::TLancamentosDiario> diario = new janelas::TLancamentosDiario(janela, Ambiente(janela, dados, true));
        diario->exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFormDesfazLancto"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (Status s = Abrir(*janela, dados, QStringLiteral("DM2.HistCont"), QStringLiteral("HistCont"), false,
                             QStringLiteral("CODHIST INDEX"));
            !s)
            return s;
        for (const auto &[conjunto, prefixo, indice] :
             {std::tuple{u"DM2.LotD", u"LotD", u"DATA LOTE INDEX"}, std::tuple{u"DM2.Diario", u"Diar", u"LOTE INDEX"}})
            if (Status s = Abrir(*janela, dados, QString::fromUtf16(conjunto), QString::fromUtf16(prefixo), true,
                                 QString::fromUtf16(indice), shell::FiltroTabela::Limpar);
                !s)
                return s;
        shell::EstadoPrincipal &estado = janela->estado();
        const auto texto = [](const QDate &d) { return d.isValid() ? platform::text::BrDate::formatDate(d) : QString(); };
        janelas::TFormDesfazLancto desfazer(janela, Ambiente(janela, dados, true), texto(estado.DtInicImpressao),
                                            texto(estado.DtFinlImpressao));
        desfazer.exec();
        if (janela) {
            janela->estado().DtInicImpressao = platform::text::BrDate::parseDate(desfazer.Inicio()->text());
            janela->estado().DtFinlImpressao = platform::text::BrDate::parseDate(desfazer.Termino()->text());
        }
        return {};
    });
    principal.registrarJanela(QStringLiteral("TPlanoContas"), [janela, &dados](int no, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        // O item "por empresa" passa pelo seletor; o geral não.
        const bool daEmpresa = janela->arvore().no(no).comando.nome == u"MenuPlanoContasEmpresaClick";
        if (Status s = AbrirPlano(*janela, dados, daEmpresa); !s)
            return s;
        QPointer<janelas::TPlanoContas> plano = new janelas::TPlanoContas(janela, Ambiente(janela, dados, daEmpresa),
                                                                          CopiaDePlanoDeOutraEmpresa(janela, dados));
        plano->exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("THistContab"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        QPointer<janelas::THistContab> historicos = new janelas::THistContab(janela, Ambiente(janela, dados, false));
        historicos->exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TCentroCusto"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        QPointer<janelas::TCentroCusto> centros = new janelas::TCentroCusto(janela, Ambiente(janela, dados, false));
        centros->exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TCriaCodContabAutom"), [janela, &dados](int no, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        const bool daEmpresa = janela->arvore().no(no).comando.nome == u"MenuCCAempresaClick";
        QPointer<janelas::TCriaCodContabAutom> cca = new janelas::TCriaCodContabAutom(
            janela, Ambiente(janela, dados, daEmpresa), daEmpresa,
            CopiaDeCCAAnterior(janela, dados));
        cca->exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("THonorariosContador"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        janelas::ImpressaoRecibos impressao;
        // As margens do boleto são de cada usuário e ficam na pasta dele, fora da pasta do programa.
        const QString usuario = qEnvironmentVariable("USER", QStringLiteral("usuario"));
        impressao.arquivoMargens = QDir(platform::settings::Paths::root())
                                       .filePath(QStringLiteral("Usuarios/") + usuario + QStringLiteral("/Margens"));
        impressao.escritorio = [&dados] { return contabil::EscritorioDoContador(dados.dm1().Contador()); };
        impressao.mostrar = [janela, &dados](platform::report::Document documento) {
            if (janela)
                comum::MostrarPrevia(std::move(documento), ContextoPreviaFiscal(janela->estado(), dados), true, janela);
        };
        janelas::THonorariosContador honorarios(janela, dados.dm2().Honorarios, dados.dm1().Empresas(),
                                                std::move(impressao));
        honorarios.exec();
        return {};
    });
}

} // namespace fiscal::integracao
