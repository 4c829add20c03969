// A janela da parte A do LALUR.
#include "fiscal/lalur/janelas/lancalalurpartea.h"

#include "fiscal/lalur/janelas/teclavirgula.h"
#include "fiscal/lalur/valoreslalur.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fiscal::lalur::janelas {

namespace cmp = fiscal::campos;
using platform::Status;

namespace {

const std::array<const char16_t *, 6> kLinhasTotais = {
    u"1. Lucro Líquido ou Prejuízo Líquido do Exercício", u"2. Total das Adições", u"3. Total das Exclusões",
    u"4. Sub-Total", u"5. Compensações", u"6. Lucro Real ou Prejuízo Fiscal a Compensar"};

std::array<Currency *, 6> totaisDe(Demonstracao &d)
{
    return {&d.LucroPrejuizoLiqExerc, &d.TotalAdicoes, &d.TotalExclusoes, &d.SubTotal, &d.TotalCompensacoes,
            &d.LucroReal};
}

} // namespace

TLancaLalurParteA::TLancaLalurParteA(QWidget *dono, ServicosLalurParteA servicos)
    : TModelForm(dono), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"gravarUfir", bool(m_servicos.gravarUfir)}});
    setWindowTitle(QStringLiteral("Registro de Ajustes ao Lucro Líq. do Exercício"));
    Panel4()->setText(QStringLiteral("Lalur - Parte A"));
    ScrollBox1()->hide();
    m_saidas = new platform::ui::ExitChecks(this);
    m_saidas->addSkipTarget(BitBtn2());
    m_saidas->addSkipTarget(BitBtn3());

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(m_servicos.razaoSocial, this), 1);
    topo->addWidget(new QLabel(QStringLiteral("Exercício Atual:"), this));
    topo->addWidget(new QLabel(m_servicos.exercicio, this));
    corpo()->addLayout(topo);

    m_paginas = new QTabWidget(this);
    corpo()->addWidget(m_paginas, 1);

    // Os ajustes do mês.
    auto *ajustes = new QWidget(m_paginas);
    auto *la = new QVBoxLayout(ajustes);
    m_fonte = new platform::ui::DataSource(m_servicos.ajustes, this);
    m_grade = new platform::ui::DbGrid(ajustes);
    m_grade->setDataSource(m_fonte, {{QString(cmp::Data), QStringLiteral("Data")},
                                     {QString(cmp::Historico), QStringLiteral("Histórico")},
                                     {QString(cmp::Complemento), QStringLiteral("Complemento")},
                                     {QString(cmp::Adicoes_SemAcento), QStringLiteral("Adições")},
                                     {QString(cmp::Exclusoes), QStringLiteral("Exclusões")},
                                     {QString(cmp::Compensacoes_SemAcento), QStringLiteral("Compensações")}});
    m_grade->setReadOnly(false);
    // As seis colunas cabem na largura da janela.
    for (const auto &[coluna, largura] : {std::pair{0, 80}, {1, 240}, {2, 160}, {3, 105}, {4, 105}, {5, 105}})
        m_grade->setColumnWidth(coluna, largura);
    la->addWidget(m_grade, 1);
    la->addWidget(new QLabel(QStringLiteral("Ctrl + Del    Apaga registro"), ajustes));
    m_paginas->addTab(ajustes, QStringLiteral("&Ajustes"));
    setDataSource(m_fonte);

    // A demonstração do lucro real.
    auto *demo = new QWidget(m_paginas);
    auto *ld = new QGridLayout(demo);
    auto *totais = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto *e = new QLineEdit(demo);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(140);
        auto *rotulo = new QLabel(QString::fromUtf16(kLinhasTotais[static_cast<size_t>(i)]), demo);
        rotulo->setBuddy(e);
        totais->addWidget(rotulo, i, 0);
        totais->addWidget(e, i, 1);
        PontoViraVirgula(e);
        m_totais[static_cast<size_t>(i)] = e;
    }
    ld->addLayout(totais, 0, 0);

    auto *lateral = new QVBoxLayout;
    auto *recalcular = new QGroupBox(QStringLiteral(" Recalcular "), demo);
    auto *lr = new QGridLayout(recalcular);
    const auto botao = [&](const QString &texto, Status (TLancaLalurParteA::*acao)(), int linha, int coluna) {
        auto *b = new QPushButton(texto, recalcular);
        connect(b, &QPushButton::clicked, this, [this, acao] {
            platform::ui::runCommand(this, [this, acao] { return (this->*acao)(); });
        });
        lr->addWidget(b, linha, coluna);
    };
    botao(QStringLiteral("&Adições"), &TLancaLalurParteA::ButtonAdicoesClick, 0, 0);
    botao(QStringLiteral("&Exclusões"), &TLancaLalurParteA::ButtonExclusoesClick, 0, 1);
    botao(QStringLiteral("&Compensações"), &TLancaLalurParteA::ButtonCompensacoesClick, 1, 0);
    botao(QStringLiteral("&Lucro Real"), &TLancaLalurParteA::ButtonLucroRealClick, 1, 1);
    botao(QStringLiteral("&Imp. de Renda"), &TLancaLalurParteA::ButtonImpRendaClick, 2, 0);
    lateral->addWidget(recalcular);

    auto *grupoDados = new QGroupBox(QStringLiteral(" Dados "), demo);
    auto *lg = new QGridLayout(grupoDados);
    const auto campo = [&](const QString &rotulo, const QString &texto, int linha) {
        auto *e = new QLineEdit(texto, grupoDados);
        auto *l = new QLabel(rotulo, grupoDados);
        l->setBuddy(e);
        lg->addWidget(l, linha, 0);
        lg->addWidget(e, linha, 1);
        PontoViraVirgula(e);
        return e;
    };
    m_ufir = campo(QStringLiteral("Ufir p/Conversão"), QString::number(m_servicos.dados.ufirAtual), 0);
    m_aliquotaAdicional = campo(QStringLiteral("Alíq. Adic. IR"), m_servicos.dados.aliquotaAdicional, 1);
    m_valorMinimo = campo(QStringLiteral("Vlr. p/ Cálc. Adic."), m_servicos.dados.valorMinimoAdicional, 2);
    lateral->addWidget(grupoDados);
    lateral->addStretch(1);
    ld->addLayout(lateral, 0, 1);

    const auto numero = [](QLineEdit *e, const QString &mensagem) {
        return [e, mensagem](platform::ui::FieldExit &) -> Status {
            if (Currency::parse(e->text().trimmed().toStdString()))
                return {};
            platform::ui::showPlain(e->window(), mensagem);
            return platform::ui::silentAbort();
        };
    };
    m_saidas->attach(m_aliquotaAdicional, numero(m_aliquotaAdicional, MensagemPercentualInvalido()));
    m_saidas->attach(m_valorMinimo, numero(m_valorMinimo, MensagemValorMinimoInvalido()));

    auto *outras = new QGroupBox(QStringLiteral("Outras Informações"), demo);
    auto *lo = new QVBoxLayout(outras);
    auto *rolagem = new QScrollArea(outras);
    rolagem->setWidgetResizable(true);
    auto *linhas = new QWidget(rolagem);
    auto *ll = new QVBoxLayout(linhas);
    ll->setSpacing(1);
    for (int i = 0; i < kLinhasInformacao; ++i) {
        auto *e = new QLineEdit(linhas);
        e->setMaxLength(120);
        ll->addWidget(e);
        m_informacoes[static_cast<size_t>(i)] = e;
    }
    rolagem->setWidget(linhas);
    lo->addWidget(rolagem);
    ld->addWidget(outras, 1, 0, 1, 2);
    ld->setRowStretch(1, 1);
    m_paginas->addTab(demo, QStringLiteral("&Demonstração"));

    mostrar(LerDemonstracao(*m_servicos.demonstracao));
    resize(900, 760);
}

TLancaLalurParteA::~TLancaLalurParteA() = default;

void TLancaLalurParteA::mostrar(const Demonstracao &d)
{
    Demonstracao copia = d;
    const auto valores = totaisDe(copia);
    for (size_t i = 0; i < 6; ++i)
        m_totais[i]->setText(ValorContabil(*valores[i]));
    for (size_t i = 0; i < m_informacoes.size(); ++i)
        m_informacoes[i]->setText(d.Historico[i]);
}

Result<Demonstracao> TLancaLalurParteA::lerTela()
{
    Demonstracao d = LerDemonstracao(*m_servicos.demonstracao);
    const auto valores = totaisDe(d);
    for (size_t i = 0; i < 6; ++i) {
        const QString texto = m_totais[i]->text().trimmed();
        const auto v = texto.isEmpty() ? std::optional<Currency>(Currency()) : Currency::parse(texto.toStdString());
        if (!v) {
            m_paginas->setCurrentIndex(1);
            m_totais[i]->setFocus();
            return platform::makeError(QStringLiteral("'") + texto + QStringLiteral("' não é um valor válido."));
        }
        *valores[i] = *v;
    }
    for (size_t i = 0; i < m_informacoes.size(); ++i)
        d.Historico[i] = m_informacoes[i]->text();
    return d;
}

Status TLancaLalurParteA::gravar(const Demonstracao &d)
{
    if (Status s = GravarDemonstracao(*m_servicos.demonstracao, d); !s)
        return s;
    mostrar(LerDemonstracao(*m_servicos.demonstracao));
    return {};
}

Status TLancaLalurParteA::somar(ColunaAjuste coluna)
{
    if (m_servicos.ajustes->isEditing())
        if (Status s = m_servicos.ajustes->post(); !s)
            return s;
    auto ajustes = LerAjustes(*m_servicos.ajustes);
    if (!ajustes)
        return ajustes.error();
    auto d = lerTela();
    if (!d)
        return d.error();
    const Currency soma = SomaAjustes(*ajustes, coluna);
    (coluna == ColunaAjuste::Adicoes       ? d->TotalAdicoes
     : coluna == ColunaAjuste::Exclusoes   ? d->TotalExclusoes
                                            : d->TotalCompensacoes) = soma;
    if (Status s = gravar(*d); !s)
        return s;
    return ButtonLucroRealClick();
}

Status TLancaLalurParteA::ButtonAdicoesClick() { return somar(ColunaAjuste::Adicoes); }
Status TLancaLalurParteA::ButtonExclusoesClick() { return somar(ColunaAjuste::Exclusoes); }
Status TLancaLalurParteA::ButtonCompensacoesClick() { return somar(ColunaAjuste::Compensacoes); }

Status TLancaLalurParteA::ButtonLucroRealClick()
{
    auto d = lerTela();
    if (!d)
        return d.error();
    RecalcularLucroReal(*d);
    return gravar(*d);
}

Status TLancaLalurParteA::ButtonImpRendaClick()
{
    auto d = lerTela();
    if (!d)
        return d.error();
    RecalcularLucroReal(*d);
    DadosImpostoRenda dados = m_servicos.dados;
    bool inteiro = false;
    dados.ufirAtual = m_ufir->text().trimmed().toInt(&inteiro);
    if (!inteiro)
        dados.ufirAtual = 0;
    dados.aliquotaAdicional = m_aliquotaAdicional->text();
    dados.valorMinimoAdicional = m_valorMinimo->text();
    auto r = CalcularImpostoRenda(d->LucroReal, dados);
    if (!r) {
        (r.error().message == MensagemValorMinimoInvalido() ? m_valorMinimo
         : r.error().message == MensagemPercentualInvalido() ? m_aliquotaAdicional
                                                              : m_ufir)
            ->setFocus();
        return r.error();
    }
    if (m_servicos.gravarUfir)
        if (Status s = m_servicos.gravarUfir(dados.ufirAtual); !s)
            return s;
    d->Historico = r->linhas;
    return gravar(*d);
}

void TLancaLalurParteA::done(int resultado)
{
    m_saidas->setClosing(true);
    // O que ficou digitado na demonstração e na grade é gravado ao fechar.
    if (m_servicos.ajustes->isEditing())
        platform::logFailure(m_servicos.ajustes->post(), u"Lalur parte A: ajuste");
    if (auto d = lerTela(); d)
        platform::logFailure(GravarDemonstracao(*m_servicos.demonstracao, *d), u"Lalur parte A: demonstração");
    TModelForm::done(resultado);
}

} // namespace fiscal::lalur::janelas
