// Os controles comuns das janelas de exportação de uma empresa num período.
#include "fiscal/declaracoes/janelas/empresaperiodo.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/ui/fieldcontrols.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace fiscal::declaracoes::janelas {

EmpresaPeriodo MontarEmpresaPeriodo(QWidget *dono, QBoxLayout *raiz, const QString &codigo, const QString &razao)
{
    EmpresaPeriodo c;
    auto *empresa = new QGroupBox(QStringLiteral(" Empresa "), dono);
    auto *linhaEmpresa = new QHBoxLayout(empresa);
    c.codigo = new QLabel(codigo, empresa);
    c.razao = new QLabel(razao, empresa);
    for (QLabel *l : {c.codigo, c.razao})
        l->setFrameShape(QFrame::StyledPanel);
    c.codigo->setMinimumWidth(50);
    c.razao->setMinimumWidth(300);
    c.pesquisa = new QToolButton(empresa);
    c.pesquisa->setText(QStringLiteral("..."));
    c.pesquisa->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    c.pesquisa->setToolTip(QStringLiteral("Pesquisa empresa"));
    linhaEmpresa->addWidget(c.codigo);
    linhaEmpresa->addWidget(c.razao, 1);
    linhaEmpresa->addWidget(c.pesquisa);
    raiz->addWidget(empresa);

    auto *datas = new QGroupBox(QStringLiteral(" Datas (DD/MM/AAAA)  Período: "), dono);
    auto *f = new QFormLayout(datas);
    c.inicial = new QLineEdit(datas);
    c.final = new QLineEdit(datas);
    for (QLineEdit *d : {c.inicial, c.final}) {
        d->setMaxLength(10);
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    }
    f->addRow(QStringLiteral("Inicial"), c.inicial);
    f->addRow(QStringLiteral("Final"), c.final);
    raiz->addWidget(datas);
    return c;
}

void MontarBotoesExportar(QWidget *dono, QBoxLayout *raiz, EmpresaPeriodo &c)
{
    auto *botoes = new QHBoxLayout;
    c.exportar = new QPushButton(QStringLiteral("&Exportar"), dono);
    c.exportar->setToolTip(QStringLiteral("Inicia a exportação dos dados para arquivo magnético"));
    c.exportar->setDefault(true);
    c.fechar = new QPushButton(QStringLiteral("&Fechar"), dono);
    c.fechar->setToolTip(QStringLiteral("Fecha esta tela"));
    botoes->addStretch();
    botoes->addWidget(c.exportar);
    botoes->addWidget(c.fechar);
    raiz->addLayout(botoes);
}

void ProporPeriodo(const EmpresaPeriodo &c, const std::function<QString(const QString &, const QString &)> &ler,
                   const QString &chaveInicial, const QString &chaveFinal, const QString &exercicio)
{
    const QString inicio = QStringLiteral("01/01/") + exercicio, fim = QStringLiteral("31/12/") + exercicio;
    c.inicial->setText(ler ? ler(chaveInicial, inicio) : inicio);
    c.final->setText(ler ? ler(chaveFinal, fim) : fim);
}

void LigarPesquisaEmpresa(QWidget *dono, const EmpresaPeriodo &c,
                          std::function<std::optional<std::pair<QString, QString>>()> trocar)
{
    QObject::connect(c.pesquisa, &QToolButton::clicked, dono, [c, trocar = std::move(trocar)] {
        if (const auto empresa = trocar ? trocar() : std::nullopt) {
            c.codigo->setText(empresa->first);
            c.razao->setText(empresa->second);
        }
    });
}

} // namespace fiscal::declaracoes::janelas
