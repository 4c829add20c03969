// A janela da DAMEF de Minas Gerais.
#include "fiscal/damef/janelas/janeladamef.h"

#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fiscal::damef::janelas {

TFrmDamefMG::TFrmDamefMG(QWidget *parent, ServicosDamef servicos) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("DAMEF MG"));
    auto *raiz = new QVBoxLayout(this);

    auto *empresa = new QGroupBox(QStringLiteral(" Seleção de empresa "), this);
    auto *le = new QHBoxLayout(empresa);
    DBEdtCodigo = new QLabel(m_s.codigoEmpresa, empresa);
    DBEdtRazao = new QLabel(m_s.razaoSocial, empresa);
    le->addWidget(DBEdtCodigo);
    le->addWidget(DBEdtRazao, 1);
    raiz->addWidget(empresa);

    auto *periodo = new QGroupBox(QStringLiteral(" Período "), this);
    auto *lp = new QFormLayout(periodo);
    DBEdtDataInicial = new QLineEdit(m_s.inicial.toString(QStringLiteral("dd/MM/yyyy")), periodo);
    DBEdtDataFinal = new QLineEdit(m_s.final.toString(QStringLiteral("dd/MM/yyyy")), periodo);
    DBEdtDataInicial->setInputMask(QStringLiteral("99/99/9999;_"));
    DBEdtDataFinal->setInputMask(QStringLiteral("99/99/9999;_"));
    lp->addRow(QStringLiteral("Data Inicial"), DBEdtDataInicial);
    lp->addRow(QStringLiteral("Data Final"), DBEdtDataFinal);
    BttnGerar = new QPushButton(QStringLiteral("&Gerar Período"), periodo);
    lp->addRow(BttnGerar);
    raiz->addWidget(periodo);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    raiz->addWidget(ProgressBar1);

    Declaracao = new QTableWidget(0, 3, this);
    Declaracao->setHorizontalHeaderLabels({QStringLiteral("Tabela"), QStringLiteral("Campo"), QStringLiteral("Valor")});
    Declaracao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Declaracao->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(Declaracao, 1);

    connect(BttnGerar, &QPushButton::clicked, this, [this] { BttnGerarClick(); });
}

bool TFrmDamefMG::BttnGerarClick()
{
    const auto periodo = ConferirPeriodoDamef(DBEdtDataInicial->text(), DBEdtDataFinal->text(), m_s.exercicio);
    if (!periodo) {
        platform::ui::showInformation(this, periodo.error().message);
        return false;
    }
    if (!m_s.gerar)
        return false;
    ProgressBar1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto declaracao = m_s.gerar(periodo->first, periodo->second);
    QApplication::restoreOverrideCursor();
    if (!declaracao) {
        if (!platform::ui::isSilentAbort(declaracao.error()))
            platform::ui::showError(this, declaracao.error());
        return false;
    }
    ProgressBar1->setMaximum(1);
    ProgressBar1->setValue(1);
    mostrar(*declaracao);
    QString fim = QStringLiteral("Processo concluído.");
    if (!declaracao->problemas.isEmpty())
        fim += QStringLiteral("\n\nLinhas que não entraram na declaração:\n") + declaracao->problemas.join(u'\n');
    platform::ui::showInformation(this, fim);
    return true;
}

void TFrmDamefMG::mostrar(const DeclaracaoDamef &d)
{
    const QStringList linhas = TextoDamef(d).split(u'\n', Qt::SkipEmptyParts);
    Declaracao->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString tabela = linhas[i].section(u'.', 0, 0);
        const QString campo = linhas[i].section(u'.', 1).section(u'=', 0, 0);
        const auto valor = Currency::parse(linhas[i].section(u'=', 1).toStdString());
        Declaracao->setItem(i, 0, new QTableWidgetItem(tabela));
        Declaracao->setItem(i, 1, new QTableWidgetItem(campo));
        Declaracao->setItem(i, 2, new QTableWidgetItem(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                           .toString(valor.value_or(Currency()).toDouble(), 'f', 2)));
    }
}

void MostrarDamef(QWidget *parent, ServicosDamef servicos)
{
    TFrmDamefMG janela(parent, std::move(servicos));
    janela.exec();
}

} // namespace fiscal::damef::janelas
