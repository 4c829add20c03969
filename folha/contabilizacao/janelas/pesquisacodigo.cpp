// Pesquisa de códigos nas tabelas do fiscal.
#include "folha/contabilizacao/janelas/pesquisacodigo.h"

#include "platform/errors/logfailure.h"
#include "platform/ui/lookupdialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace folha::contabilizacao::janelas {

TPesquisaCodigo::TPesquisaCodigo(const QString &legenda, platform::db::Table &tabela,
                                 std::vector<ColunaPesquisa> colunas, QWidget *parent, const QString &dica)
    : QDialog(parent)
{
    setWindowTitle(legenda);
    resize(720, 460);
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setColumnCount(static_cast<int>(colunas.size()));
    QStringList titulos;
    for (size_t i = 0; i < colunas.size(); ++i) {
        titulos << colunas[i].titulo;
        if (!colunas[i].busca)
            continue;
        auto *caixa = new QLineEdit(this);
        caixa->setPlaceholderText(colunas[i].titulo);
        topo->addWidget(new QLabel(colunas[i].titulo, this));
        topo->addWidget(caixa);
        buscas.push_back(caixa);
        // Home e End movem as linhas também daqui, como diz a legenda.
        platform::ui::passHomeEndToWindow(caixa);
        connect(caixa, &QLineEdit::textChanged, this, [this, i](const QString &t) { buscar(static_cast<int>(i), t); });
    }
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setToolTip(dica);
    platform::Status s = tabela.first();
    while (s && !tabela.eof()) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        for (size_t c = 0; c < colunas.size(); ++c)
            DBGrid1->setItem(r, static_cast<int>(c), new QTableWidgetItem(tabela.field(colunas[c].campo).asString()));
        s = tabela.next();
    }
    platform::logFailure(s, u"Pesquisa de códigos: leitura da tabela");
    DBGrid1->sortItems(0);
    DBGrid1->resizeColumnsToContents();
    if (DBGrid1->rowCount() > 0)
        DBGrid1->selectRow(0);
    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    // O menu da grade e as suas teclas, valendo em toda a janela.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    const struct {
        const char16_t *texto;
        Qt::Key tecla;
    } movimentos[] = {{u"Primeiro registro", Qt::Key_Home},
                      {u"Registro anterior", Qt::Key_PageUp},
                      {u"Próximo registro", Qt::Key_PageDown},
                      {u"Último registro", Qt::Key_End}};
    for (const auto &m : movimentos) {
        auto *acao = new QAction(QString::fromUtf16(m.texto), this);
        acao->setShortcut(QKeySequence(m.tecla));
        acao->setShortcutContext(Qt::WindowShortcut);
        addAction(acao);
        DBGrid1->addAction(acao);
        const Qt::Key tecla = m.tecla;
        connect(acao, &QAction::triggered, this, [this, tecla] { mover(tecla); });
    }
    layout->addLayout(topo);
    layout->addWidget(DBGrid1);
    layout->addWidget(new QLabel(QStringLiteral("Home= primeiro registro      PgUp= registro anterior      PgDn= "
                                                "próximo registro      End= último registro"),
                                 this));
    layout->addWidget(botoes);
    if (!buscas.empty())
        buscas.front()->setFocus();
}

void TPesquisaCodigo::buscar(int coluna, const QString &texto)
{
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, coluna)->text().startsWith(texto, Qt::CaseInsensitive)) {
            DBGrid1->selectRow(r);
            DBGrid1->scrollToItem(DBGrid1->item(r, coluna));
            return;
        }
}

void TPesquisaCodigo::mover(int tecla)
{
    const int linhas = DBGrid1->rowCount();
    if (linhas == 0)
        return;
    const int atual = std::max(0, DBGrid1->currentRow());
    int destino = atual;
    switch (tecla) {
    case Qt::Key_Home: destino = 0; break;
    case Qt::Key_PageUp: destino = std::max(0, atual - 1); break;
    case Qt::Key_PageDown: destino = std::min(linhas - 1, atual + 1); break;
    case Qt::Key_End: destino = linhas - 1; break;
    default: break;
    }
    DBGrid1->selectRow(destino);
    DBGrid1->scrollToItem(DBGrid1->item(destino, 0));
}

QString TPesquisaCodigo::codigoEscolhido() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && DBGrid1->item(r, 0) ? DBGrid1->item(r, 0)->text() : QString();
}

} // namespace folha::contabilizacao::janelas
