// O LALUR ligado ao menu: cada comando aponta os conjuntos da empresa atual, lê o que
// precisa e abre a janela ou mostra as páginas.
#include "fiscal/integracao/janelaslalur.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/regras/calendario.h"
#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/integracao/aberturaempresa.h"
#include "fiscal/integracao/janelasbalancos.h"
#include "fiscal/lalur/impressaolalur.h"
#include "fiscal/lalur/janelas/corrigeparteb.h"
#include "fiscal/lalur/janelas/lancalalurpartea.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/preferencias/preferencias.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"

#include <QApplication>

namespace fiscal::integracao {

namespace {

using platform::Status;
namespace cmp = fiscal::campos;
namespace lal = fiscal::lalur;

const QString kAjustes = QStringLiteral("Lalur2Click");
const QString kDemonstracao = QStringLiteral("ParteAdoLalurDemonstraodoLucroReal1Click");
const QString kParteB = QStringLiteral("ParteBdoLalur1Click");

QString texto(platform::db::Table &t, const QString &campo)
{
    if (!t.isActive() || t.isEmpty() || !t.findField(campo))
        return {};
    return t.field(campo).asString().trimmed();
}

int inteiro(platform::db::Table &t, const QString &campo) { return texto(t, campo).toInt(); }

Status apontar(ModulosFiscais &dados, const QString &pasta, const char *conjunto, const char16_t *prefixo,
               const QString &indice)
{
    return AbrirTabelaDaEmpresa(dados, pasta, QString::fromLatin1(conjunto), prefixo, indice);
}

/// Grava nas preferências (Setup.DB) os campos dados.
Status gravarPreferencias(ModulosFiscais &dados, const std::vector<std::pair<QString, QVariant>> &campos)
{
    platform::db::Table &pref = dados.Preferencia();
    if (Status s = cadastros::ReleLinhaPreferencias(pref); !s)
        return s;
    if (pref.isEmpty()) {
        if (Status s = pref.append(); !s)
            return s;
    } else if (!pref.isEditing()) {
        if (Status s = pref.edit(); !s)
            return s;
    }
    for (const auto &[campo, valor] : campos)
        pref.field(campo).setValue(valor);
    return pref.post();
}

/// "Parte A - Registro de Ajustes ao Lucro Líq. do Exercício".
Status lancarParteA(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    common::InteracaoJanelas ui(janela.data());
    shell::EstadoPrincipal &estado = janela->estado();
    const auto resposta = ui.perguntarComProposta(QStringLiteral("Reg. Ajustes na Parte A do Lalur"),
                                                  QStringLiteral("Informe o mês com 2 dígitos"), estado.MesInformado);
    if (!resposta)
        return platform::ui::silentAbort();
    const auto mes = lal::MesDoisDigitos(*resposta);
    if (!mes) {
        ui.mostrar(common::Interacao::Tipo::Simples, QStringLiteral("Mês inválido."));
        return platform::ui::silentAbort();
    }
    estado.MesInformado = *resposta;
    const QString pasta = estado.PastaExercicio;
    dados::TDM2 &dm2 = dados.dm2();
    for (Status s : {apontar(dados, pasta, "DM2.LotD", u"LotD", QStringLiteral("DATA LOTE INDEX")),
                     apontar(dados, pasta, "DM2.Diario", u"Diar", QStringLiteral("LOTE INDEX")),
                     apontar(dados, pasta, "DM2.LalurADemo", u"Lal2", QStringLiteral("CODIGO EMPRESA")),
                     apontar(dados, pasta, "DM2.LalurParteA", u"Lalu", QStringLiteral("DATA INDEX"))})
        if (!s)
            return s;
    if (auto r = lal::AbrirMesDemonstracao(dm2.LalurADemo, *resposta); !r)
        return r.error();
    const int ano = estado.ExercicioAtual.toInt();
    const QDate inicio(ano, *mes, 1);
    if (Status s = dm2.LalurParteA.setRange({inicio}, {inicio.addMonths(1).addDays(-1)}); !s)
        return s;

    lal::janelas::ServicosLalurParteA s;
    s.ajustes = &dm2.LalurParteA;
    s.demonstracao = &dm2.LalurADemo;
    s.razaoSocial = dados.empresaAtual().razaoSocialAtual();
    s.exercicio = estado.ExercicioAtual;
    platform::db::Table &empresa = dados.dm1().Empresas();
    platform::db::Table &contador = dados.dm1().Contador();
    s.dados.ufirAtual = inteiro(dados.Preferencia(), cmp::UfirAtual);
    s.dados.aliquotaIR = texto(empresa, cmp::Aliq_do_IR);
    s.dados.municipio = texto(empresa, cmp::Municipio);
    s.dados.contato = texto(empresa, cmp::Pessoa_p_Contato);
    s.dados.contabilista = texto(contador, cmp::Nome_do_Contabilista);
    s.dados.crc = texto(contador, cmp::CRC);
    s.dados.mes = *resposta;
    s.dados.exercicio = ano;
    s.gravarUfir = [&dados](int ufir) {
        return gravarPreferencias(dados, {{QString(cmp::UfirAtual), ufir}});
    };
    QPointer<lal::janelas::TLancaLalurParteA> w = new lal::janelas::TLancaLalurParteA(janela, std::move(s));
    w->exec();
    // Os ajustes voltam inteiros para quem usar a tabela depois.
    platform::logFailure(dm2.LalurParteA.cancelRange(), u"Lalur parte A: intervalo do mês");
    return {};
}

/// "Correção Monetária das contas controladas na parte B do Lalur": a casca já
/// apontou os lotes, o diário e o plano (das analíticas).
Status corrigirParteB(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    shell::EstadoPrincipal &estado = janela->estado();
    dados::TDM2 &dm2 = dados.dm2();
    platform::db::Table &pref = dados.Preferencia();
    lal::janelas::ServicosCorrecaoParteB s;
    s.exercicio = estado.ExercicioAtual.toInt();
    s.ufirAnterior = inteiro(pref, cmp::UfirAnterior);
    s.ufirAtual = inteiro(pref, cmp::UfirAtual);
    s.mesReferencia = texto(pref, cmp::MesRefLalurParteB);
    s.contaExiste = [&dm2](const QString &conta) {
        return dm2.PesqPlanCont.isActive()
               && dm2.PesqPlanCont.lookup(QString(cmp::CodCta), {conta}, QString(cmp::CodCta)).isValid();
    };
    s.pesquisarConta = [&dm2](QWidget *dono) -> std::optional<QString> {
        platform::db::Table &plano = dm2.PesqPlanCont;
        if (!plano.isActive())
            return std::nullopt;
        janelas::TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::PlanoContas, plano);
        if (pesquisa.exec() != QDialog::Accepted || plano.isEmpty())
            return std::nullopt;
        return plano.field(cmp::CodCta).asString();
    };
    s.gravarPreferencias = [&dados](const lal::PedidoCorrecao &p) {
        return gravarPreferencias(dados, {{QString(cmp::UfirAnterior), p.ufirAnterior},
                                          {QString(cmp::UfirAtual), p.ufirAtual},
                                          {QString(cmp::MesRefLalurParteB), p.mesReferencia}});
    };
    s.contabilizar = [janela, &dados, &dm2](const lal::PedidoCorrecao &p) -> Status {
        balancos::PedidoSaldos pedido;
        pedido.pastaExercicio =
            platform::settings::Paths::nativePath(janela->estado().PastaExercicio).valueOr(janela->estado().PastaExercicio);
        pedido.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
        pedido.exercicio = janela->estado().ExercicioAtual.toInt();
        pedido.apurarSaldoCompleto = janela->estado().ApurarSaldoCompleto;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto saldos = balancos::FechamentoBalanco(&dados.dm1().Empresas().session())
                          .Fechou(pedido, comum::LerData(p.data).value_or(QDate()));
        Status r = saldos ? Status() : Status(saldos.error());
        if (saldos)
            if (auto n = lal::CorrigirParteB({&dm2.PlanCont, &dm2.LotD, &dm2.Diario}, *saldos, p); !n)
                r = n.error();
        QApplication::restoreOverrideCursor();
        return r;
    };
    lal::janelas::TCorrigeParteB w(janela, std::move(s));
    w.exec();
    return {};
}

} // namespace

bool ComandoImpressaoLalur(const QString &comando)
{
    return comando == kAjustes || comando == kDemonstracao || comando == kParteB;
}

Status ImprimirLalur(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const QString &comando)
{
    common::InteracaoJanelas ui(janela.data());
    const auto v = ValoresDialogoContabil(janela, dados);
    const auto inicio = comum::LerData(v.DataInicial);
    const auto fim = comum::LerData(v.DataFinal);
    if (!fim || (comando != kParteB && !inicio)) {
        ui.mostrar(common::Interacao::Tipo::Erro, QStringLiteral("Erro no intervalo de datas."));
        return platform::ui::silentAbort();
    }
    const lal::PedidoImpressaoLalur pedido{v.DataFinal, std::max(1, v.FolhaInicial.toInt())};
    const balancos::EmpresaContabil empresa = EmpresaContabilAtual(dados);
    const QString pasta = janela->estado().PastaExercicio;
    const QString arquivoJpg = fim->toString(QStringLiteral("dd-MM-yyyy"));
    dados::TDM2 &dm2 = dados.dm2();
    if (comando == kParteB) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto linhas = lal::LerParteB(&dados.dm1().Empresas().session(),
                                     platform::settings::Paths::nativePath(pasta).valueOr(pasta),
                                     dados.empresaAtual().codigoEmpresaAtual(), *fim);
        QApplication::restoreOverrideCursor();
        if (!linhas)
            return linhas.error();
        return MostrarRelatorioContabil(janela, dados, lal::ImprimirLalurParteB(*linhas, empresa, pedido),
                                        QStringLiteral("LalurParteB"), arquivoJpg);
    }
    if (Status s = apontar(dados, pasta, "DM2.LalurParteA", u"Lalu", QStringLiteral("DATA INDEX")); !s)
        return s;
    if (Status s = dm2.LalurParteA.setRange({*inicio}, {*fim}); !s)
        return s;
    auto ajustes = lal::LerAjustes(dm2.LalurParteA);
    platform::logFailure(dm2.LalurParteA.cancelRange(), u"Lalur parte A: intervalo da impressão");
    if (!ajustes)
        return ajustes.error();
    if (comando == kAjustes) {
        const auto doc = lal::ImprimirLalurAjustes(*ajustes, empresa, pedido);
        const int paginas = doc.pageCount();
        if (Status s = MostrarRelatorioContabil(janela, dados, doc, QStringLiteral("LalurParteA"), arquivoJpg); !s)
            return s;
        // O livro continua na folha seguinte à última impressa.
        return dados.configuracao().writeString(u"DadosImpressao", u"FolhaInicial",
                                                QString::number(pedido.folhaInicial + paginas));
    }
    // A demonstração do mês da data final.
    if (Status s = apontar(dados, pasta, "DM2.LalurADemo", u"Lal2", QStringLiteral("CODIGO EMPRESA")); !s)
        return s;
    std::vector<lal::Demonstracao> demonstracoes;
    const QString mes = QString::number(fim->month()).rightJustified(2, u'0');
    for (Status s = dm2.LalurADemo.first(); !dm2.LalurADemo.eof() && !dm2.LalurADemo.isEmpty();
         s = dm2.LalurADemo.next()) {
        if (!s)
            return s;
        if (dm2.LalurADemo.field(cmp::Mes_SemAcento).asString() == mes)
            demonstracoes.push_back(lal::LerDemonstracao(dm2.LalurADemo));
    }
    return MostrarRelatorioContabil(janela, dados,
                                    lal::ImprimirLalurDemonstracao(demonstracoes, *ajustes, empresa, pedido),
                                    QStringLiteral("LalurParteA"), arquivoJpg);
}

void RegistrarJanelasLalur(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    const auto registrar = [&](const char *classe, std::function<Status()> acao) {
        principal.registrarJanela(QString::fromLatin1(classe), [janela, acao](int, bool) -> Status {
            if (!janela)
                return platform::ui::silentAbort();
            return acao();
        });
    };
    registrar("TLancaLalurParteA", [janela, &dados] { return lancarParteA(janela, dados); });
    registrar("TLalurParteB", [janela] {
        common::InteracaoJanelas(janela.data())
            .mostrar(common::Interacao::Tipo::Simples,
                     QStringLiteral("    Para fazer ajustes na parte B, basta fazer lançamentos\rno livro diário, nas "
                                    "contas próprias para escrituração do Lalur."));
        return Status();
    });
    registrar("TCorrigeParteB", [janela, &dados] { return corrigirParteB(janela, dados); });
}

} // namespace fiscal::integracao
