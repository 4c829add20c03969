// Toda tabela do catálogo, criada pela sua definição, recebe uma linha com todos os
// campos preenchidos e a devolve igual: textos no tamanho máximo, com acentos;
// valores, datas, horas, lógicos, inteiros, memos e imagens.
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fiscal::tabelas;
using platform::db::FieldKind;

namespace {

/// Um valor que ocupa o campo inteiro.
QVariant valorDoCampo(const platform::db::FieldDef &f, int posicao)
{
    // The test calls this once to write a field and again to compare it, so the result must depend
    // on nothing but the field and its position. The position makes neighbouring fields differ, so
    // two swapped columns show up.
    switch (f.kind) {
    case FieldKind::Text: {
        // Position 7 with size 10 gives "ção7-ÁÁÁÁÁ". A field shorter than the prefix gets it cut:
        // size 3 gives "ção", whatever the position. Size is counted in QString characters, not in
        // UTF-8 bytes.
        QString s = QStringLiteral("ção%1-").arg(posicao);
        while (s.size() < f.size)
            s += u'Á';
        return s.left(f.size);
    }
    case FieldKind::Money: return 1234567.89 + posicao;
    case FieldKind::Number: return 3.125 + posicao;
    case FieldKind::Logical: return true;
    case FieldKind::Date: return QDate(2010, 2, 28).addDays(posicao);
    case FieldKind::Time: return QTime(13, 45, 10);
    // Stays near the low end of a signed 32-bit integer: position 3 gives -1999999997.
    case FieldKind::Integer: return qint64(-2000000000 + posicao);
    case FieldKind::Memo: return QString(5000, u'é');
    // The length is passed because the bytes include a zero, where a plain C string would end; 8
    // bytes come before it and 2 after.
    case FieldKind::Graphic: return QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11);
    // Kinds without a case, AutoIncrement among them, give an invalid QVariant, which tells the
    // test not to set the field.
    default: return {};
    }
}

class LinhaCompleta : public testing::TestWithParam<const DefTabela *> {};

TEST_P(LinhaCompleta, GravaEDevolveTodosOsCampos)
{
    const DefTabela &t = *GetParam();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const platform::db::TableDef def = DefinicaoTabela(t);
    ASSERT_TRUE(platform::db::TableFile(pasta.path(), QString::fromUtf8(t.nome)).create(def).ok());

    platform::db::Session sessao;
    platform::db::Table tabela(&sessao);
    tabela.setDatabaseName(pasta.path());
    tabela.setTableName(QString::fromUtf8(t.nome));
    ASSERT_TRUE(tabela.open().ok()) << tabela.lastError().text().toStdString();
    // Both loops below index def.fields with the table's field number, so a mismatch has to stop
    // the test before one of them reads past the end.
    ASSERT_EQ(tabela.fieldCount(), static_cast<int>(def.fields.size()));
    ASSERT_TRUE(tabela.append().ok());
    for (int i = 0; i < tabela.fieldCount(); ++i) {
        const QVariant v = valorDoCampo(def.fields[size_t(i)], i);
        if (v.isValid())
            ASSERT_TRUE(tabela.field(i).setValue(v)) << def.fields[size_t(i)].name.toStdString();
    }
    ASSERT_TRUE(tabela.post().ok()) << tabela.lastError().text().toStdString();
    // Closing and opening again makes the comparison use what was stored rather than the buffer of
    // the row just posted.
    tabela.close();

    ASSERT_TRUE(tabela.open().ok());
    ASSERT_EQ(tabela.recordCount(), 1);
    for (int i = 0; i < tabela.fieldCount(); ++i) {
        const platform::db::FieldDef &f = def.fields[size_t(i)];
        SCOPED_TRACE(f.name.toStdString());
        const platform::db::Field &campo = tabela.field(i);
        switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Memo: EXPECT_EQ(campo.asString(), valorDoCampo(f, i).toString()); break;
        case FieldKind::Money:
        // EXPECT_DOUBLE_EQ accepts a difference of a few units in the last place, so a conversion
        // on the way to disk may round that much and no more.
        case FieldKind::Number: EXPECT_DOUBLE_EQ(campo.asFloat(), valorDoCampo(f, i).toDouble()); break;
        case FieldKind::Logical: EXPECT_TRUE(campo.asBool()); break;
        case FieldKind::Date: EXPECT_EQ(campo.asDate(), valorDoCampo(f, i).toDate()); break;
        case FieldKind::Time: EXPECT_EQ(campo.value().toTime(), QTime(13, 45, 10)); break;
        case FieldKind::Integer: EXPECT_EQ(campo.asInteger(), valorDoCampo(f, i).toLongLong()); break;
        // This field was never set in the write loop; the first row of a new file must get 1 by
        // itself.
        case FieldKind::AutoIncrement: EXPECT_EQ(campo.asInteger(), 1); break;
        case FieldKind::Graphic: EXPECT_EQ(campo.asBytes(), valorDoCampo(f, i).toByteArray()); break;
        default: break;
        }
    }
}

std::vector<const DefTabela *> todas()
{
    // The loop binds by reference, so these pointers lead to the catalogue's own elements, which
    // must outlive the tests.
    std::vector<const DefTabela *> v;
    for (const DefTabela &t : Catalogo())
        v.push_back(&t);
    return v;
}

// GoogleTest accepts no dots or spaces in a test name, so "DCCA.DB" becomes "DCCADB". Two tables
// whose names match after this filter would clash.
INSTANTIATE_TEST_SUITE_P(Catalogo, LinhaCompleta, testing::ValuesIn(todas()), [](const auto &info) {
    std::string n = info.param->nome;
    std::string id;
    for (char c : n)
        if (std::isalnum(static_cast<unsigned char>(c)))
            id += c;
    return id;
});

TEST(DefinicaoTabela, ConverteTiposEIndices)
{
    // The result of CarregarEstrutura is dereferenced unchecked, so both tables named in this test
    // must stay in the catalogue.
    const platform::db::TableDef dcca = DefinicaoTabela(*CarregarEstrutura("DCCA.DB"));
    ASSERT_EQ(dcca.indexes.size(), 2u);
    // The primary key must come first in the list, with the secondary index after it.
    EXPECT_TRUE(dcca.indexes[0].primary && dcca.indexes[0].unique);
    EXPECT_EQ(dcca.indexes[1].name, QStringLiteral("CCA INDEX"));
    EXPECT_EQ(dcca.indexes[1].fields, (QStringList{QStringLiteral("CCA"), QStringLiteral("DebCred")}));
    EXPECT_TRUE(dcca.indexes[1].descending && dcca.indexes[1].caseInsensitive && !dcca.indexes[1].unique);
    const platform::db::TableDef empresa = DefinicaoTabela(*CarregarEstrutura("EMPRESA2.DB"));
    EXPECT_EQ(empresa.field(QStringLiteral("Razão Social"))->kind, FieldKind::Text);
    EXPECT_EQ(empresa.field(QStringLiteral("SN_FatAnoAnterior"))->kind, FieldKind::Money);
    EXPECT_EQ(empresa.field(QStringLiteral("CtaRP_Descr_Tit"))->size, 100);
}

} // namespace
