#include "fiscal/pesquisas/janelas/pesquisaincremental.h"

#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TPesquisaIncremental::TPesquisaIncremental(QWidget *parent, pesquisas::TipoPesquisaIncremental tipo,
                                           platform::db::Dataset &conjunto)
    : QDialog(parent), m_tipo(tipo), m_conjunto(conjunto)
{
    const pesquisas::DefinicaoPesquisaIncremental &def = pesquisas::Definicao(tipo);
    setWindowTitle(def.titulo);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *buscas = new QGridLayout;
    for (int i = 0; i < def.buscas.size(); ++i) {
        const pesquisas::CampoBusca &b = def.buscas[i];
        auto *campo = new QLineEdit(this);
        if (b.tamanhoMaximo > 0)
            campo->setMaxLength(b.tamanhoMaximo);
        buscas->addWidget(new QLabel(b.rotulo, this), 0, i);
        buscas->addWidget(campo, 1, i);
        m_campos.append(campo);
        connect(campo, &QLineEdit::textChanged, this, [this, i] { EditChange(i); });
    }
    topo->addLayout(buscas, 1);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setToolTip(QStringLiteral("Confirma e fecha esta janela"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setToolTip(QStringLiteral("Cancela e fecha esta janela"));
    m_ok->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);
    topo->addWidget(m_ok);
    topo->addWidget(m_cancelar);
    layout->addLayout(topo);

    layout->addWidget(new QLabel(def.instrucao, this));
    m_fonte = new platform::ui::DataSource(&m_conjunto, this);
    m_fonte->setAutoEdit(false);
    m_grade = new platform::ui::DbGrid(this);
    QList<platform::ui::DatasetModel::Column> colunas;
    for (const auto &[campo, titulo] : def.colunas)
        colunas.append({campo, titulo});
    m_grade->setDataSource(m_fonte, colunas);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_grade, 1);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

void TPesquisaIncremental::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!m_campos.isEmpty())
        m_campos.first()->setFocus();
}

void TPesquisaIncremental::EditChange(int i)
{
    const pesquisas::DefinicaoPesquisaIncremental &def = pesquisas::Definicao(m_tipo);
    if (i < 0 || i >= m_campos.size())
        return;
    auto achou = pesquisas::LocalizarInicio(m_conjunto, def.buscas[i].campo, m_campos[i]->text(),
                                            def.textoVazioLocaliza);
    if (!achou)
        platform::ui::showError(this, achou.error());
}

void TPesquisaIncremental::DBGrid1DblClick() { m_ok->click(); }

} // namespace fiscal::janelas
