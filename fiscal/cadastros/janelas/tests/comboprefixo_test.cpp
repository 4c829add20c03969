// A caixa dos cadastros que guarda só o começo do item: o valor do campo mostra o
// primeiro (ou o último) item que começa por ele, e a escolha do usuário grava os
// primeiros caracteres do item.
#include "fiscal/cadastros/janelas/comboprefixo.h"

#include "platform/ui/tests/tablefixture.h"
#include "platform/ui/tests/testapplication.h"

#include <QVBoxLayout>

#include <memory>

namespace {

using fiscal::janelas::ComboPrefixo;

// Checks a combo bound to the Nome field in both directions: a field value selects an item by
// prefix, and a user's choice writes the start of the item back. The fixture holds a single record
// and one data source shared by the combos it builds. Each case therefore edits the record,
// checks, and cancels, so the next case starts from the same state.
class ComboPrefixoTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        add("0001", "");
        ASSERT_TRUE(table->first().ok());
        janela = std::make_unique<QWidget>();
        fonte = new platform::ui::DataSource(table.get(), janela.get());
        new QVBoxLayout(janela.get());
        showActive(janela.get());
    }
    // Destroys the window, and with it the data source and the combos, while the base fixture's
    // table still exists.
    void TearDown() override { janela.reset(); }

    ComboPrefixo *combo(int n, ComboPrefixo::Item item)
    {
        auto *c = new ComboPrefixo(janela.get(), n, item);
        janela->layout()->addWidget(c);
        // "1 - Um" and "10 - Dez" both begin with 1, so the value "1" tells Primeiro (index 0)
        // from Ultimo (index 1).
        c->addItems({QStringLiteral("1 - Um"), QStringLiteral("10 - Dez"), QStringLiteral("2 - Dois")});
        c->bind(fonte, QStringLiteral("Nome"));
        c->show();
        return c;
    }

    std::unique_ptr<QWidget> janela;
    platform::ui::DataSource *fonte = nullptr;
};

TEST_F(ComboPrefixoTest, ValorDoCampoMostraOItemQueComecaPorEle)
{
    using Item = ComboPrefixo::Item;
    struct Caso {
        const char *valor;
        Item item;
        int indice;
    };
    // An empty value gives -1 like the unmatched "9", although any text begins with an empty
    // prefix.
    const Caso casos[] = {
        {"1", Item::Primeiro, 0}, {"1", Item::Ultimo, 1},  {"2", Item::Primeiro, 2}, {"2", Item::Ultimo, 2},
        {"10", Item::Ultimo, 1},  {"9", Item::Primeiro, -1}, {"", Item::Ultimo, -1},
    };
    for (const Caso &c : casos) {
        ComboPrefixo *caixa = combo(1, c.item);
        ASSERT_TRUE(table->edit().ok());
        ASSERT_TRUE(table->field(QStringLiteral("Nome")).setAsString(QString::fromLatin1(c.valor)));
        EXPECT_EQ(caixa->currentIndex(), c.indice) << c.valor << (c.item == Item::Ultimo ? " último" : " primeiro");
        ASSERT_TRUE(table->cancel().ok());
    }
}

TEST_F(ComboPrefixoTest, EscolhaGravaOsPrimeirosCaracteresDoItem)
{
    // n is how many characters are stored: of "10 - Dez", 1 keeps "1" and 2 keeps "10".
    for (const auto &[n, gravado] : {std::pair{1, "1"}, std::pair{2, "10"}}) {
        ComboPrefixo *caixa = combo(n, ComboPrefixo::Item::Primeiro);
        ASSERT_TRUE(table->edit().ok());
        ASSERT_TRUE(table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("2")));
        ASSERT_EQ(caixa->currentIndex(), 2);
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_Up);  // de "2 - Dois" para "10 - Dez", como o usuário escolhe
        EXPECT_EQ(value("Nome"), QString::fromLatin1(gravado)) << n;
        ASSERT_TRUE(table->cancel().ok());
    }
}

} // namespace
