#include "fiscal/pesquisas/janelas/pesquisaincremental.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogdefaults.h"
#include "platform/ui/messagebox.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TPesquisaIncremental::TPesquisaIncremental(QWidget *parent, pesquisas::TipoPesquisaIncremental tipo,
                                           platform::db::Dataset &conjunto)
    : LookupDialog(parent), m_tipo(tipo), m_conjunto(conjunto)
{
    const pesquisas::DefinicaoPesquisaIncremental &def = pesquisas::Definicao(tipo);
    setWindowTitle(def.titulo);
    if (def.centralizada)
        platform::ui::centerOnScreenWhenShown(this);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *buscas = new QGridLayout;
    for (int i = 0; i < def.buscas.size(); ++i) {
        const pesquisas::CampoBusca &b = def.buscas[i];
        auto *campo = new QLineEdit(this);
        if (b.tamanhoMaximo > 0)
            campo->setMaxLength(b.tamanhoMaximo);
        if (!b.dica.isEmpty())
            campo->setToolTip(b.dica);
        buscas->addWidget(new QLabel(b.rotulo, this), 0, i);
        buscas->addWidget(campo, 1, i);
        m_campos.append(campo);
        connect(campo, &QLineEdit::textChanged, this, [this, i] { EditChange(i); });
    }
    topo->addLayout(buscas, 1);
    if (def.barraProgresso) {
        m_progresso = new QProgressBar(this);
        m_progresso->setRange(0, 100);
        m_progresso->setValue(0);
        buscas->addWidget(m_progresso, 2, 0, 1, static_cast<int>(def.buscas.size()));
    }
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
    const int inicial = pesquisas::Definicao(m_tipo).campoInicial;
    if (QLineEdit *campo = m_campos.value(inicial, m_campos.value(0)))
        campo->setFocus();
}

void TPesquisaIncremental::EditChange(int i)
{
    const pesquisas::DefinicaoPesquisaIncremental &def = pesquisas::Definicao(m_tipo);
    if (i < 0 || i >= m_campos.size())
        return;
    // A barra corre em volta da procura, como no sistema de sempre, e volta a zero.
    const auto passo = [this](int valor) {
        if (m_progresso)
            m_progresso->setValue(valor);
    };
    passo(30);
    passo(50);
    auto achou = pesquisas::LocalizarInicio(m_conjunto, def.buscas[i].campo, m_campos[i]->text(),
                                            def.textoVazioLocaliza);
    passo(60);
    passo(100);
    passo(0);
    if (!achou)
        platform::ui::showError(this, achou.error());
}

void TPesquisaIncremental::DBGrid1DblClick() { okButton()->click(); }

} // namespace fiscal::janelas
