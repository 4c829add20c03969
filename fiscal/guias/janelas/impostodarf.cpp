// As janelas do lote de DARF.
#include "fiscal/guias/janelas/impostodarf.h"

#include "common/interacao/achados.h"
#include "common/regras/calendario.h"
#include "common/regras/facilitadigitacao.h"
#include "fiscal/guias/janelas/selecaoempresas.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::janelas {

using guias::TipoDarf;

namespace {

void ajudaData(QLineEdit *e)
{
    platform::ui::installDateTyping(e, comum::BarraDaDataNoCampo);
}

QLineEdit *comPercentual(QWidget *dono, QFormLayout *form, const QString &rotulo, const QString &dica)
{
    auto *linha = new QHBoxLayout;
    auto *e = new QLineEdit(dono);
    e->setToolTip(dica);
    e->setMaximumWidth(80);
    linha->addWidget(e);
    linha->addWidget(new QLabel(QStringLiteral("%"), dono));
    linha->addStretch();
    form->addRow(rotulo, linha);
    return e;
}

} // namespace

TImpostoDarf::TImpostoDarf(QWidget *parent, TipoDarf tipo, TSelecaoEmpresas &selecao, ServicosImpostoDarf servicos)
    : QDialog(parent), m_tipo(tipo), m_selecao(selecao), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"hoje", bool(m_servicos.hoje), true},
                                      {"gerar", bool(m_servicos.gerar)},
                                      {"revisar", bool(m_servicos.revisar)},
                                      {"marcarJpg", bool(m_servicos.marcarJpg)}});
    const guias::DefinicaoDarf &d = guias::DefinicaoDoDarf(tipo);
    const bool simples = tipo == TipoDarf::Simples;
    setObjectName(QString::fromUtf16(d.janela));
    setWindowTitle(QString::fromUtf16(d.legenda));
    auto *raiz = new QVBoxLayout(this);

    auto *dados = new QGroupBox(QStringLiteral(" Dados "), this);
    auto *form = new QFormLayout(dados);
    m_comp = new QSpinBox(dados);
    m_comp->setRange(1, 12);
    m_comp->setToolTip(QStringLiteral("Competência (Mês)"));
    form->addRow(QStringLiteral("Comp."), m_comp);
    m_periodo = new QLineEdit(dados);
    m_vencimento = new QLineEdit(dados);
    m_periodo->setToolTip(simples ? QStringLiteral("Período de Apuração") : QStringLiteral("Período de apuração"));
    m_vencimento->setToolTip(simples ? QStringLiteral("Data de vencimento")
                                     : QStringLiteral("Data de vencimento da obrigação"));
    ajudaData(m_periodo);
    ajudaData(m_vencimento);
    form->addRow(simples ? QStringLiteral("Período (data)") : QStringLiteral("Período"), m_periodo);
    form->addRow(simples ? QStringLiteral("Vencimento (data)") : QStringLiteral("Vencimento"), m_vencimento);
    if (!simples) {
        m_codigo = new QLineEdit(QString::fromUtf16(d.codigo), dados);
        m_codigo->setToolTip(QStringLiteral("Código da Receita"));
        m_codigo->setMaxLength(4);
        m_referencia = new QLineEdit(dados);
        m_referencia->setToolTip(QStringLiteral("Número de referência"));
        m_referencia->setMaxLength(25);
        form->addRow(QStringLiteral("Código"), m_codigo);
        form->addRow(QStringLiteral("Referência"), m_referencia);
    }
    raiz->addWidget(dados);

    auto *acrescimos = new QGroupBox(QStringLiteral(" Acréscimos Legais - Percentuais "), this);
    auto *formA = new QFormLayout(acrescimos);
    m_multa = comPercentual(acrescimos, formA, QStringLiteral("Multa"),
                            simples ? QStringLiteral("Percentual de Multa") : QStringLiteral("Percentual de multa   (com vírgula)"));
    m_juros = comPercentual(acrescimos, formA, QStringLiteral("Juros"),
                            simples ? QStringLiteral("Percentual de Juros") : QStringLiteral("Percentual de juros  (com vírgula)"));
    if (simples) {
        m_multa->setText(QStringLiteral("0"));
        m_juros->setText(QStringLiteral("0"));
    }
    raiz->addWidget(acrescimos);

    if (d.trimestral) {
        auto *apuracao = new QGroupBox(QStringLiteral(" Apuração "), this);
        auto *linhas = new QVBoxLayout(apuracao);
        m_mensal = new QRadioButton(QStringLiteral("Mensal"), apuracao);
        m_mensal->setToolTip(QStringLiteral("Apuração Mensal"));
        linhas->addWidget(m_mensal);
        connect(m_mensal, &QRadioButton::clicked, this, [this] {
            platform::ui::showInformation(this, QStringLiteral("Informe o mês a ser impresso no campo Comp."));
            focarDepois(m_comp);
        });
        for (int n = 1; n <= 4; ++n) {
            m_trimestres[n - 1] = new QRadioButton(QStringLiteral("%1º Trimestre").arg(n), apuracao);
            m_trimestres[n - 1]->setToolTip(QStringLiteral("Apuração Trimestral"));
            linhas->addWidget(m_trimestres[n - 1]);
            connect(m_trimestres[n - 1], &QRadioButton::clicked, this, [this, n] {
                escolherTrimestre(n);
                platform::ui::showInformation(this, QStringLiteral("Informe a data de vencimento correta."));
                focarDepois(m_vencimento);
            });
        }
        m_trimestres[0]->setChecked(true);
        raiz->addWidget(apuracao);
    }
    if (tipo == TipoDarf::CSSL) {
        m_compensa = new QCheckBox(QStringLiteral("Compensa 1/3 do valor do Cofins"), this);
        raiz->addWidget(m_compensa);
    }
    if (simples) {
        m_inferior10 = new QCheckBox(QStringLiteral("Imprimir darf com valor inferior a R$ 10,00"), this);
        raiz->addWidget(m_inferior10);
    }

    auto *botoes = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setToolTip(QStringLiteral("Imprimir"));
    m_ok->setDefault(true);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setToolTip(QStringLiteral("Fecha esta janela"));
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_fechar);
    raiz->addLayout(botoes);
    m_progresso = new QProgressBar(this);
    m_progresso->setValue(0);
    raiz->addWidget(m_progresso);

    // As conferências ao sair do código, da multa e dos juros; ir para "&Fechar" não
    // confere nada.
    auto *verificacoes = new platform::ui::ExitChecks(this);
    verificacoes->addSkipTarget(m_fechar);
    const auto recusa = [](bool ok) { return ok ? platform::Status() : platform::ui::silentAbort(); };
    if (m_codigo)
        verificacoes->attach(m_codigo, [this, recusa](platform::ui::FieldExit &) { return recusa(conferirCodigo()); });
    for (QLineEdit *campo : {m_multa, m_juros})
        verificacoes->attach(campo, [this, campo, recusa](platform::ui::FieldExit &) {
            // Um percentual vazio não se deixa (o foco fica, sem mensagem); o campo em
            // que não se entrou sai como zero no DARF.
            return recusa(conferirPercentual(campo));
        });

    connect(m_comp, &QSpinBox::valueChanged, this, &TImpostoDarf::CompChange);
    connect(m_periodo, &QLineEdit::editingFinished, this, [this] {
        if (auto data = comum::LerData(m_periodo->text()); data && data->year() > 0) {
            const QSignalBlocker b(m_comp);
            m_comp->setValue(data->month());
        }
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { platform::ui::runCommand(this, [this] { return BtnOkClick(); }); });
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);

    // Os valores ao abrir: o mês 6 nos federais (o trimestre marcado dá as suas
    // datas); no Simples, o mês anterior ao do relógio, quando a janela aparece.
    if (!simples) {
        m_comp->setValue(6);
        CompChange();
        if (d.trimestral)
            escolherTrimestre(1);
        else
            m_vencimento->setText(textoData(guias::PeriodoDoMes(7, m_servicos.exercicio)));
    }
}

void TImpostoDarf::focarDepois(QWidget *campo)
{
    // Uma seta no grupo marca o botão e depois lhe dá o foco: o foco vai ao campo só
    // quando a tecla acabou.
    campo->setFocus();
    QTimer::singleShot(0, campo, [campo] { campo->setFocus(Qt::OtherFocusReason); });
}

QString TImpostoDarf::textoData(const QDate &d) const
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TImpostoDarf::mesTexto() const
{
    return QStringLiteral("%1").arg(m_comp->value(), 2, 10, QLatin1Char('0'));
}

void TImpostoDarf::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (m_mostrada || m_tipo != TipoDarf::Simples)
        return;
    m_mostrada = true;
    const QDate hoje = m_servicos.hoje ? m_servicos.hoje() : QDate::currentDate();
    const int anterior = hoje.month() == 1 ? 1 : hoje.month() - 1;
    if (m_comp->value() == anterior)
        CompChange();
    else
        m_comp->setValue(anterior);
}

void TImpostoDarf::CompChange()
{
    const QDate periodo = guias::PeriodoDoMes(m_comp->value(), m_servicos.exercicio);
    if (!periodo.isValid())
        return;  // o período anterior fica
    m_periodo->setText(textoData(periodo));
    if (m_tipo == TipoDarf::Simples)
        m_vencimento->setText(textoData(guias::VencimentoSimples(m_comp->value(), m_servicos.exercicio)));
}

void TImpostoDarf::escolherTrimestre(int n)
{
    const guias::TrimestreDarf t = guias::Trimestre(n, m_servicos.exercicio);
    {
        const QSignalBlocker b(m_comp);
        m_comp->setValue(t.mes);
    }
    m_periodo->setText(textoData(t.periodo));
    m_vencimento->setText(textoData(t.vencimento));
    if (m_trimestres[n - 1])
        m_trimestres[n - 1]->setChecked(true);
}

bool TImpostoDarf::conferirPercentual(QLineEdit *campo)
{
    const QString t = campo->text().trimmed();
    if (t.isEmpty())
        return false;  // não se sai de um percentual vazio (sem mensagem)
    if (!guias::LerPercentual(t)) {
        platform::ui::showError(this, QStringLiteral("Caracteres inválidos"));
        return false;
    }
    return true;
}

bool TImpostoDarf::conferirCodigo()
{
    if (!m_codigo)
        return true;
    if (m_codigo->text().isEmpty())
        return false;
    const QStringList problemas = guias::ProblemasCodigoReceita(m_codigo->text());
    for (const QString &p : problemas)
        platform::ui::showError(this, p);
    return problemas.isEmpty();
}

platform::Status TImpostoDarf::BtnOkClick()
{
    const auto periodo = comum::LerData(m_periodo->text());
    if (!periodo) {
        platform::ui::showError(this, QStringLiteral("A data informada no campo período é inválida."));
        return platform::ui::silentAbort();
    }
    const auto vencimento = comum::LerData(m_vencimento->text());
    if (!vencimento) {
        platform::ui::showError(this, QStringLiteral("A data informada no campo Vencimento é inválida."));
        return platform::ui::silentAbort();
    }
    for (QLineEdit *campo : {m_multa, m_juros})
        if (!campo->text().trimmed().isEmpty() && !guias::LerPercentual(campo->text())) {
            platform::ui::showError(this, QStringLiteral("Caracteres inválidos"));
            campo->setFocus();
            return platform::ui::silentAbort();
        }
    if (m_codigo && !conferirCodigo()) {
        m_codigo->setFocus();
        return platform::ui::silentAbort();
    }

    const guias::DefinicaoDarf &d = guias::DefinicaoDoDarf(m_tipo);
    guias::ParametrosDarf p;
    p.tipo = m_tipo;
    p.exercicio = m_servicos.exercicio;
    p.mes = m_comp->value();
    p.trimestre = 0;
    if (d.trimestral)
        for (int n = 1; n <= 4; ++n)
            if (m_trimestres[n - 1]->isChecked())
                p.trimestre = n;
    p.periodo = *periodo;
    p.vencimento = *vencimento;
    p.codigoReceita = m_codigo ? m_codigo->text() : QString();
    p.referencia = m_referencia ? m_referencia->text() : QString();
    p.multa = m_multa->text();
    p.juros = m_juros->text();
    p.compensaCofins = m_compensa && m_compensa->isChecked();
    p.imprimirInferior10 = m_inferior10 && m_inferior10->isChecked();

    QStringList entradas = m_selecao.selecionadas();
    if (m_servicos.marcarJpg) {
        if (entradas.size() == 1)
            m_servicos.marcarJpg(QString::fromUtf16(d.tipoJpg), vencimento->toString(QStringLiteral("dd-MM-yyyy")));
        else
            m_servicos.marcarJpg(QString(), QString());
    }
    m_progresso->setMaximum(int(entradas.size()));
    m_progresso->setValue(0);
    const QStringList antes = entradas;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = m_servicos.gerar(p, entradas, [this](int feitos, int) {
        m_progresso->setValue(feitos);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QApplication::restoreOverrideCursor();
    for (const QString &e : antes)
        if (!entradas.contains(e))
            m_selecao.selecao().retirar(e);
    if (!r) {
        platform::ui::showError(this, r.error());
        return platform::ui::silentAbort();
    }
    for (const common::Achado &a : r->achados)
        platform::ui::showInformation(this, a.mensagem);
    if (m_servicos.revisar)
        m_servicos.revisar(parentWidget(), QString::fromUtf16(d.tituloRevisao));
    accept();
    return {};
}

} // namespace fiscal::janelas
