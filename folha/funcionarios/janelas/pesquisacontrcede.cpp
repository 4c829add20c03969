// A pesquisa de contratantes e cedentes de mão-de-obra.
#include "folha/funcionarios/janelas/pesquisacontrcede.h"

#include "common/tabelas/camposfolha.h"
#include "platform/errors/logfailure.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;

// Lets the user pick a row by moving the current row of a table owned by the caller. Typing in
// either search box goes through localizar, which sets the matching index and then locates the
// text; CodigoEscolhido reads the code from wherever the table ends up. No separate selection is
// stored, and only a reference to the table is kept, so the table must outlive the dialog.
TPesquisaContrCede::TPesquisaContrCede(platform::db::Table &contrCede, QWidget *parent)
    : LookupDialog(parent), m_tabela(contrCede)
{
    setObjectName(QStringLiteral("TPesquisaContrCede"));
    setWindowTitle(QStringLiteral("Pesquisa de Contratante ou Cedente de Mão-de-Obra"));
    // A table that is already open is used as it stands. A failed open is only logged and the
    // window is still built; CodigoEscolhido then gives an empty string.
    if (!m_tabela.isActive())
        platform::logFailure(m_tabela.open(), u"Pesquisa de contratante: abertura");
    auto *layout = new QVBoxLayout(this);
    auto *busca = new QGridLayout;
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("EdtCodigo"));
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("EdtNome"));
    busca->addWidget(new QLabel(QStringLiteral("Cód."), this), 0, 0);
    busca->addWidget(new QLabel(QStringLiteral("Razão Social/Nome"), this), 0, 1);
    busca->addWidget(m_codigo, 1, 0);
    busca->addWidget(m_nome, 1, 1);
    layout->addLayout(busca);
    m_andamento = new QProgressBar(this);
    m_andamento->setRange(0, 100);
    m_andamento->setValue(0);
    layout->addWidget(m_andamento);
    setDataset(m_tabela,
               {{cf::Codigo_SemAcento, QStringLiteral("Cód.")}, {cf::RazaoSocial, QStringLiteral("Razão Social/Nome")},
                {cf::CnpjCei, QStringLiteral("Cnpj/Cei")}, {cf::Municipio, {}}, {cf::UF, {}}},
               false);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid(), 1);
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    layout->addLayout(buttonRow());
    chooseOnDoubleClick();
    addRecordKeys(grid());
    // textChanged also fires when setText changes the text from code, so filling a box that way
    // searches just as typing does.
    connect(m_codigo, &QLineEdit::textChanged, this, [this](const QString &t) {
        localizar(QStringLiteral("CODIGO INDEX"), cf::Codigo_SemAcento, t);
    });
    connect(m_nome, &QLineEdit::textChanged, this, [this](const QString &t) {
        localizar(QStringLiteral("RAZAO SOCIAL INDEX"), cf::RazaoSocial, t);
    });
    m_nome->setFocus();
    resize(620, 440);
}

// Runs before the base destructors, while the child widgets still exist.
TPesquisaContrCede::~TPesquisaContrCede() { releaseGrid(); }

QString TPesquisaContrCede::CodigoEscolhido() const
{
    auto &t = const_cast<platform::db::Table &>(m_tabela);
    // Without this guard there would be no row to read. The row need not come from a search: with
    // nothing typed, it is simply the current one.
    if (!t.isActive() || t.isEmpty())
        return {};
    return t.field(cf::Codigo_SemAcento).asString().trimmed();
}

void TPesquisaContrCede::localizar(const QString &indice, const QString &campo, const QString &texto)
{
    for (int p : {30, 50, 60, 70})
        m_andamento->setValue(p);
    // Consecutive keystrokes in the same box skip the index change. Clearing a box still selects
    // its index, but leaves the search out.
    if (m_tabela.indexName() != indice)
        platform::logFailure(m_tabela.setIndexName(indice), u"Pesquisa de contratante: índice");
    if (!texto.isEmpty()) {
        platform::db::LocateOptions opcoes;
        // With both options, typing "an" can stop at "Ana".
        opcoes.caseInsensitive = true;
        opcoes.partialKey = true;
        const auto r = m_tabela.locate(campo, {texto}, opcoes);
        // Only an error is logged; the result's value is not read, so a text with no match gives
        // no message.
        if (!r)
            platform::logFailure(r.error(), u"Pesquisa de contratante: localizar");
    }
    m_andamento->setValue(100);
    m_andamento->setValue(0);
}

} // namespace folha::janelas
