// Regras dos livros de entradas, saídas e serviços, do livro caixa, das tabelas
// mensais e do inventário, pelos eventos do segundo módulo de dados.
#include "fiscal/regras/tests/regras_fixture.h"

namespace fiscal::testes {
namespace {

using RegrasLivros = ModuloTeste;

// The row is never posted, so these values must all be in place right after insert. They come from
// two sources: fixed defaults, and the company's own data for the delivery fields. The accounting
// value must already be non-null at this point, unlike the ISS of a new service, which stays null
// until post.
TEST_F(RegrasLivros, EntradaNovaRecebePadroesEDadosDeEntregaDaEmpresa)
{
    abrir({&dm2->Entradas});
    ASSERT_TRUE(dm2->Entradas.insert().ok());
    EXPECT_EQ(texto(dm2->Entradas, "Jub"), QStringLiteral("01"));
    EXPECT_EQ(texto(dm2->Entradas, "Portaria CAT"), QStringLiteral("0"));
    EXPECT_EQ(texto(dm2->Entradas, "TipoEmissao"), QStringLiteral("P"));
    EXPECT_EQ(texto(dm2->Entradas, "TipoFrete"), QStringLiteral("2"));
    EXPECT_EQ(texto(dm2->Entradas, "Transp_Modalidade"), QStringLiteral("1"));
    EXPECT_EQ(texto(dm2->Entradas, "Entrega_Cnpj"), QStringLiteral("12345678000190"));
    EXPECT_EQ(texto(dm2->Entradas, "Entrega_UF"), QStringLiteral("PB"));
    EXPECT_EQ(texto(dm2->Entradas, "NFCanc"), QStringLiteral("N"));
    EXPECT_EQ(dm2->Entradas.field(QStringLiteral("AliqIntSaid")).asFloat(), 18.0);
    EXPECT_EQ(texto(dm2->Entradas, "SN_CodAnexo"), QStringLiteral("01"));
    EXPECT_EQ(texto(dm2->Entradas, "Cod_Sit"), QStringLiteral("00"));
    EXPECT_FALSE(dm2->Entradas.field(QStringLiteral("Valor Contábil")).isNull());
}

struct CasoData {
    const char *nome;
    const char *exercicio;
    const char *diaMes;
    QDate esperada;  // inválida: a gravação é recusada
};

// Derives from ModuloTeste, which already supplies the GoogleTest base, and adds only the
// parameter.
class DataDoLivro : public ModuloTeste, public testing::WithParamInterface<CasoData> {};

// The user types only day and month; the year comes from amb.exercicio, so the same "29/02" gives
// a date in 2008 and a refusal in 2009. The loop repeats the check on both books, since each must
// fill its Data field by itself.
TEST_P(DataDoLivro, DiaEMesNoAnoDoExercicio)
{
    // Set before the post, which needs the year to build the full date.
    amb.exercicio = QString::fromLatin1(GetParam().exercicio);
    for (platform::db::Table *livro : {&dm2->Entradas, &dm2->Saidas}) {
        abrir({livro});
        ASSERT_TRUE(livro->insert().ok());
        gravar(*livro, "Dia / Mês", QString::fromLatin1(GetParam().diaMes));
        const platform::Status s = livro->post();
        if (GetParam().esperada.isValid()) {
            ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
            EXPECT_EQ(livro->field(QStringLiteral("Data")).asDate(), GetParam().esperada);
        } else {
            EXPECT_FALSE(s.ok());
            EXPECT_TRUE(livro->isEditing());
            // After a refusal the row is still in editing. Cancelling it must leave the book
            // empty, which shows that the refused post stored nothing.
            ASSERT_TRUE(livro->cancel().ok());
            EXPECT_TRUE(livro->isEmpty());
        }
    }
}

// "01/13" is refused because the day comes first and there is no month 13. The default QDate() is
// invalid, and that is how a case asks for a refusal.
INSTANTIATE_TEST_SUITE_P(Casos, DataDoLivro,
                         testing::Values(CasoData{"bissexto", "2008", "29/02", QDate(2008, 2, 29)},
                                         CasoData{"nao_bissexto", "2009", "29/02", QDate()},
                                         CasoData{"comum", "2010", "15/03", QDate(2010, 3, 15)},
                                         CasoData{"mes_13", "2010", "01/13", QDate()}),
                         [](const auto &info) { return std::string(info.param.nome); });

// One case: the CFOP to type and what must remain of the description after post.
struct CasoCfop {
    const char *nome;
    const char *cfop;
    const char *esperada;
};

class DescricaoCfop : public ModuloTeste, public testing::WithParamInterface<CasoCfop> {};

// Every case types the same description, "Outras entradas". For 1.99 and 1999 only its first
// letter, "O", is kept; for 1102 it is emptied. Both ways of writing the code, with and without
// the dot, must be recognised.
TEST_P(DescricaoCfop, SoOPrimeiroCaractereNosCfopTerminadosEm99)
{
    abrir({&dm2->Entradas});
    ASSERT_TRUE(dm2->Entradas.insert().ok());
    gravar(dm2->Entradas, "Dia / Mês", QStringLiteral("10/03"));
    gravar(dm2->Entradas, "CFOP", QString::fromLatin1(GetParam().cfop));
    gravar(dm2->Entradas, "Descrição CFOP", QStringLiteral("Outras entradas"));
    ASSERT_TRUE(dm2->Entradas.post().ok());
    EXPECT_EQ(texto(dm2->Entradas, "Descrição CFOP"), QString::fromLatin1(GetParam().esperada));
}

INSTANTIATE_TEST_SUITE_P(Casos, DescricaoCfop,
                         testing::Values(CasoCfop{"antigo_1_99", "1.99", "O"}, CasoCfop{"novo_1999", "1999", "O"},
                                         CasoCfop{"compra_1102", "1102", ""}),
                         [](const auto &info) { return std::string(info.param.nome); });

// The blanks are posted first because the filling under test happens on edit. The freight type
// returns to its default of 2.
TEST_F(RegrasLivros, EdicaoCompletaTransporteEEntregaVazios)
{
    abrir({&dm2->Entradas});
    ASSERT_TRUE(dm2->Entradas.insert().ok());
    gravar(dm2->Entradas, "Dia / Mês", QStringLiteral("10/03"));
    gravar(dm2->Entradas, "TipoFrete", QVariant());
    gravar(dm2->Entradas, "Entrega_Cnpj", QVariant());
    // Not blank, yet PB is expected back: with the delivery CNPJ missing, the state is replaced
    // along with it, so that the two do not end up describing different places.
    gravar(dm2->Entradas, "Entrega_UF", QStringLiteral("SP"));
    ASSERT_TRUE(dm2->Entradas.post().ok());
    ASSERT_TRUE(dm2->Entradas.edit().ok());
    EXPECT_EQ(texto(dm2->Entradas, "TipoFrete"), QStringLiteral("2"));
    EXPECT_EQ(texto(dm2->Entradas, "Entrega_Cnpj"), QStringLiteral("12345678000190"));
    EXPECT_EQ(texto(dm2->Entradas, "Entrega_UF"), QStringLiteral("PB"));
}

// A new sale gets its own book number, 02, against 01 for purchases and 03 for services. The
// company's CNPJ and state registration must be there from insert, before anything is typed.
TEST_F(RegrasLivros, SaidaNovaLimpaNotaDeAcobertamentoETrazDadosDaEmpresa)
{
    abrir({&dm2->Saidas});
    ASSERT_TRUE(dm2->Saidas.insert().ok());
    EXPECT_EQ(texto(dm2->Saidas, "Jub"), QStringLiteral("02"));
    EXPECT_EQ(texto(dm2->Saidas, "NFAcbt_TipoFrte"), QStringLiteral("1"));
    EXPECT_EQ(dm2->Saidas.field(QStringLiteral("NFAcbt_VlrTotl")).asFloat(), 0.0);
    EXPECT_EQ(texto(dm2->Saidas, "Saida_Cnpj"), QStringLiteral("12345678000190"));
    EXPECT_EQ(texto(dm2->Saidas, "Saida_IE"), QStringLiteral("16.123.456-7"));
}

TEST_F(RegrasLivros, ServicoNovoTrazMunicipioCnaeEUfDaEmpresaSemZerar)
{
    abrir({&dm2->Servicos});
    ASSERT_TRUE(dm2->Servicos.insert().ok());
    EXPECT_EQ(texto(dm2->Servicos, "Jub"), QStringLiteral("03"));
    EXPECT_EQ(texto(dm2->Servicos, "CodGps"), QStringLiteral("2631"));
    EXPECT_EQ(texto(dm2->Servicos, "CNAEAtiv"), QStringLiteral("4731-8/00"));
    EXPECT_EQ(texto(dm2->Servicos, "MunpPrestServ"), QStringLiteral("JOAO PESSOA"));
    EXPECT_EQ(texto(dm2->Servicos, "UFPrestServ"), QStringLiteral("PB"));
    EXPECT_EQ(texto(dm2->Servicos, "TipoRecolhimentoIss"), QStringLiteral("A"));
    // Null before post and filled after it: for services the empty amounts are completed only when
    // the row is saved. Code that reads a new service must therefore cope with null amounts.
    EXPECT_TRUE(dm2->Servicos.field(QStringLiteral("ISS")).isNull());
    ASSERT_TRUE(dm2->Servicos.post().ok());
    EXPECT_FALSE(dm2->Servicos.field(QStringLiteral("ISS")).isNull());
}

// One case: the two amounts and the letter that post must leave in the entry or exit field.
struct CasoCaixa {
    const char *nome;
    double entrada;
    double saida;
    const char *es;
};

class EntradaSaidaDoCaixa : public ModuloTeste, public testing::WithParamInterface<CasoCaixa> {};

// A new row starts as "E", and post decides the letter again from the amounts. The two ledger
// accounts are left untouched here and must come out as "0000".
TEST_P(EntradaSaidaDoCaixa, SaidaDiferenteDeZeroMarcaS)
{
    abrir({&dm2->Caixa});
    ASSERT_TRUE(dm2->Caixa.insert().ok());
    EXPECT_EQ(texto(dm2->Caixa, "Entrada/Saída"), QStringLiteral("E"));
    gravar(dm2->Caixa, "Data", QDate(2010, 3, 1));
    gravar(dm2->Caixa, "Entrada", GetParam().entrada);
    gravar(dm2->Caixa, "Saída", GetParam().saida);
    ASSERT_TRUE(dm2->Caixa.post().ok());
    EXPECT_EQ(texto(dm2->Caixa, "Entrada/Saída"), QString::fromLatin1(GetParam().es));
    EXPECT_EQ(texto(dm2->Caixa, "Diário: Conta Debitada"), QStringLiteral("0000"));
    EXPECT_EQ(texto(dm2->Caixa, "Diário: Conta Creditada"), QStringLiteral("0000"));
}

// The exit amount is compared with zero for difference, not for being greater: 0.01 and -5 both
// give "S", while 150 in with nothing out stays "E".
INSTANTIATE_TEST_SUITE_P(Casos, EntradaSaidaDoCaixa,
                         testing::Values(CasoCaixa{"entrada", 150.0, 0.0, "E"}, CasoCaixa{"um_centavo", 0.0, 0.01, "S"},
                                         CasoCaixa{"saida_negativa", 0.0, -5.0, "S"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Opening the cash book repairs old rows whose accounts are blank. The rows are first written
// through a plain table, because posting through dm2->Caixa would fill in the zeros at once and
// leave nothing to repair. The inner block destroys that table before the cash book is opened.
TEST_F(RegrasLivros, AbrirCaixaComContasVaziasRegravaComZeros)
{
    {
        platform::db::Table bruto(&amb.sessao);
        bruto.setDatabaseName(dm2->Caixa.databaseName());
        bruto.setTableName(dm2->Caixa.tableName());
        ASSERT_TRUE(bruto.open().ok());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(bruto.insert().ok());
            bruto.field(QStringLiteral("Data")).setAsDate(QDate(2010, 1, 1 + i));
            // Only the row of 2 January gets a debit account. Its credit account stays blank, so
            // the repair has to treat each account separately: 0105 is kept and the other becomes
            // 0000.
            if (i == 1)
                bruto.field(QStringLiteral("Diário: Conta Debitada")).setAsString(QStringLiteral("0105"));
            ASSERT_TRUE(bruto.post().ok());
        }
    }
    abrir({&dm2->Caixa});
    int linhas = 0;
    ASSERT_TRUE(dm2->Caixa.first().ok());
    for (; !dm2->Caixa.eof(); (void)dm2->Caixa.next()) {
        ++linhas;
        EXPECT_FALSE(texto(dm2->Caixa, "Diário: Conta Debitada").isEmpty());
        EXPECT_EQ(texto(dm2->Caixa, "Diário: Conta Creditada"), QStringLiteral("0000"));
    }
    // Without this count the loop would also pass on an empty table or if it stopped early.
    EXPECT_EQ(linhas, 3);
    ASSERT_TRUE(dm2->Caixa.locate(QStringLiteral("Data"), {QDate(2010, 1, 2)}).value());
    EXPECT_EQ(texto(dm2->Caixa, "Diário: Conta Debitada"), QStringLiteral("0105"));
}

// A year typed with two digits, such as 05, is commonly read by Qt as 1905. The correction to 2005
// must happen as soon as the field is written, since no post takes place before the check.
TEST_F(RegrasLivros, CaixaTrazDataDeDoisAlgarismosParaAJanela)
{
    abrir({&dm2->Caixa});
    ASSERT_TRUE(dm2->Caixa.insert().ok());
    gravar(dm2->Caixa, "Data", QDate(1905, 1, 1));
    EXPECT_EQ(dm2->Caixa.field(QStringLiteral("Data")).asDate(), QDate(2005, 1, 1));
}

// One Money field gets a value and the rest are left alone, so the nulls that post has to fill are
// real ones. Afterwards no Money or Number field may be null; fields of other kinds are not
// checked. The table and field names are printed because one loop covers four tables.
TEST_F(RegrasLivros, TabelasMensaisGravamNumerosZeradosEEmCentavos)
{
    for (platform::db::Table *t : {&dm2->Receitas, &dm2->CICMS, &dm2->IcmO, &dm2->UFICMS}) {
        abrir({t});
        ASSERT_TRUE(t->insert().ok());
        for (int i = 0; i < t->fieldCount(); ++i)
            if (t->field(i).kind() == platform::db::FieldKind::Money) {
                t->field(i).setAsFloat(2.375);
                // Stops at the first Money field, so the others reach post without a value from
                // the test.
                break;
            }
        ASSERT_TRUE(t->post().ok()) << t->name().toStdString();
        for (int i = 0; i < t->fieldCount(); ++i) {
            const auto tipo = t->field(i).kind();
            if (tipo == platform::db::FieldKind::Money || tipo == platform::db::FieldKind::Number)
                EXPECT_FALSE(t->field(i).isNull()) << t->name().toStdString() << " " << t->field(i).name().toStdString();
        }
    }
}

struct CasoInventario {
    const char *nome;
    const char *indProp;
    bool mantemCnpj;
};

class DonoDoInventario : public ModuloTeste, public testing::WithParamInterface<CasoInventario> {};

// The owner's CNPJ is typed in every case, so an empty field afterwards can only come from the
// rule. With "0", also the default on insert, post clears it; with "1" or "2" it must survive.
TEST_P(DonoDoInventario, BemProprioPerdeOCnpjDoProprietario)
{
    abrir({&dm2->Inventario});
    ASSERT_TRUE(dm2->Inventario.insert().ok());
    EXPECT_EQ(texto(dm2->Inventario, "Ind_Prop"), QStringLiteral("0"));
    EXPECT_EQ(texto(dm2->Inventario, "Cod_Cta"), QStringLiteral("1.1.3.01"));
    gravar(dm2->Inventario, "Ind_Prop", QString::fromLatin1(GetParam().indProp));
    gravar(dm2->Inventario, "CNPJProprietario", QStringLiteral("11222333000144"));
    ASSERT_TRUE(dm2->Inventario.post().ok());
    // Compares two booleans: the field is empty exactly when the case does not keep the CNPJ.
    EXPECT_EQ(texto(dm2->Inventario, "CNPJProprietario").isEmpty(), !GetParam().mantemCnpj);
}

INSTANTIATE_TEST_SUITE_P(Casos, DonoDoInventario,
                         testing::Values(CasoInventario{"proprio", "0", false},
                                         CasoInventario{"em_poder_de_terceiros", "1", true},
                                         CasoInventario{"de_terceiros", "2", true}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
} // namespace fiscal::testes
