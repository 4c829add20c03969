// As pesquisas (F2) da contabilidade.
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/errors/logfailure.h"

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace fiscal::janelas {

namespace cp = fiscal::campos;

std::optional<contabil::ContaPlano> PesquisarContaPlano(QWidget *dono, dados::TDM2 &dm2, bool soAnaliticas)
{
    platform::db::Table &plano = dm2.PesqPlanCont;
    if (!plano.isActive())
        return std::nullopt;
    const bool filtrado = plano.isFiltered();
    platform::logFailure(plano.setFiltered(false), u"Plano de contas: tira o filtro da pesquisa");
    TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::PlanoContas, plano);
    std::optional<contabil::ContaPlano> r;
    if (pesquisa.exec() == QDialog::Accepted && !plano.isEmpty()) {
        auto conta = contabil::ContaDoPlano(plano, plano.field(cp::CodCta).asString());
        if (conta && *conta && (!soAnaliticas || (*conta)->grau == 5))
            r = **conta;
    }
    // O filtro volta: as conferências seguintes continuam só com as contas de antes.
    platform::logFailure(plano.setFiltered(filtrado), u"Plano de contas: devolve o filtro");
    return r;
}

std::optional<QString> PesquisarCodigoCCA(QWidget *dono, dados::TDM2 &dm2)
{
    if (!dm2.HCCA.isActive())
        return std::nullopt;
    TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::CCA, dm2.HCCA);
    if (pesquisa.exec() != QDialog::Accepted || dm2.HCCA.isEmpty())
        return std::nullopt;
    return dm2.HCCA.field(cp::CCA).asString();
}

bool PesquisarHistoricoPadrao(QWidget *dono, dados::TDM2 &dm2)
{
    if (!dm2.HistCont.isActive())
        return false;
    TPesqHistCont pesquisa(dono, dm2.HistCont);
    return pesquisa.exec() == QDialog::Accepted && !dm2.HistCont.isEmpty();
}

std::optional<QString> PesquisarCentroCusto(QWidget *dono, dados::TDM2 &dm2)
{
    if (!dm2.CentCust.isActive())
        return std::nullopt;
    TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::CentroCusto, dm2.CentCust);
    if (pesquisa.exec() != QDialog::Accepted || dm2.CentCust.isEmpty())
        return std::nullopt;
    return dm2.CentCust.field(cp::CodCentCust).asString();
}

QPushButton *BotaoPesquisa(QWidget *janela)
{
    auto *b = new QPushButton(QStringLiteral("..."), janela);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QAction *AdicionarCalculadoraF9(QWidget *janela, std::function<void()> calculadora)
{
    auto *acao = new QAction(QStringLiteral("Calculadora"), janela);
    acao->setShortcut(QKeySequence(Qt::Key_F9));
    janela->addAction(acao);
    QObject::connect(acao, &QAction::triggered, janela, [janela, calculadora = std::move(calculadora)] {
        if (calculadora) {
            calculadora();
            return;
        }
        common::InteracaoJanelas ui(janela);
        common::MostrarCalculadora(janela, ui);
    });
    return acao;
}

void SelecionarDiaDaData(QLineEdit *data)
{
    // Depois de o campo tratar a entrada (que seleciona tudo ou põe o cursor): o dia da
    // data proposta fica selecionado, e o que se digita a troca.
    QTimer::singleShot(0, data, [data] {
        if (data->hasFocus() && !data->text().isEmpty())
            data->setSelection(0, 2);
    });
}

void SelecionarVariavelDoHistorico(QLineEdit *linha, const QEvent *evento)
{
    if (evento->type() != QEvent::FocusIn)
        return;
    const Qt::FocusReason motivo = static_cast<const QFocusEvent *>(evento)->reason();
    if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
        return;
    QTimer::singleShot(0, linha, [linha] {
        if (!linha->hasFocus())
            return;
        if (const auto marca = contabil::MarcadorHistorico(linha->text()))
            linha->setSelection(marca->first, marca->second);
    });
}

QString FiltroDemonstracao(Demonstracao d)
{
    const QString codigo = d == Demonstracao::DRE ? QStringLiteral("01") : d == Demonstracao::DLPA ? QStringLiteral("02")
                                                                                                  : QStringLiteral("03");
    return QStringLiteral("[CodDemo] = '") + codigo + QStringLiteral("' and ([Operacao] = '01' or [Operacao] = '02')");
}

QString LegendaDemonstracao(Demonstracao d)
{
    switch (d) {
    case Demonstracao::DRE:
        return QStringLiteral("Pesquisa de Item na Demonstração de Resultado do Exercício");
    case Demonstracao::DLPA:
        return QStringLiteral("Pesquisa de Item na Demonstração de Lucros ou Prejuízos Acumulados");
    case Demonstracao::DMPL:
        break;
    }
    return QStringLiteral("Pesquisa de Item na Demonstração das Mutações do Patrimônio Líquido");
}

platform::Result<std::optional<QString>> PesquisarItemDemonstracao(QWidget *dono, dados::TDM2 &dm2, Demonstracao d)
{
    platform::db::Table &itens = dm2.Demo;
    if (!itens.isActive())
        return platform::makeError(QStringLiteral("A configuração das demonstrações da empresa não está aberta."));
    const QString filtroAnterior = itens.filter();
    const bool filtradoAntes = itens.isFiltered();
    const auto devolver = [&] {
        platform::logFailure(itens.setFiltered(false), u"Demonstrações: tira o filtro da pesquisa");
        platform::logFailure(itens.setFilter(filtroAnterior), u"Demonstrações: devolve o filtro");
        platform::logFailure(itens.setFiltered(filtradoAntes), u"Demonstrações: devolve o filtro");
    };
    if (platform::Status s = itens.setFilter(FiltroDemonstracao(d)); !s) {
        devolver();
        return s.error();
    }
    if (platform::Status s = itens.setFiltered(true); !s) {
        devolver();
        return s.error();
    }
    std::optional<QString> escolhido;
    {
        TPesquisaDemonstracao pesquisa(dono, itens, LegendaDemonstracao(d));
        if (pesquisa.exec() == QDialog::Accepted && !itens.isEmpty())
            escolhido = itens.field(cp::Codigo_SemAcento).asString();
    }
    devolver();
    return escolhido;
}

} // namespace fiscal::janelas
