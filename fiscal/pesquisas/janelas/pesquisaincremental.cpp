#include "fiscal/pesquisas/janelas/pesquisaincremental.h"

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
    : LookupDialog(parent), m_tipo(tipo), m_conjunto(conjunto)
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
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    okButton()->setToolTip(QStringLiteral("Confirma e fecha esta janela"));
    cancelButton()->setToolTip(QStringLiteral("Cancela e fecha esta janela"));
    topo->addWidget(okButton());
    topo->addWidget(cancelButton());
    layout->addLayout(topo);

    layout->addWidget(new QLabel(def.instrucao, this));
    QList<platform::ui::DatasetModel::Column> colunas;
    for (const auto &[campo, titulo] : def.colunas)
        colunas.append({campo, titulo});
    setDataset(m_conjunto, colunas, false);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid(), 1);
    chooseOnDoubleClick();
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

void TPesquisaIncremental::DBGrid1DblClick() { okButton()->click(); }

} // namespace fiscal::janelas
