// O terceiro módulo de dados: chave dos complementos vinda do documento, uma linha por
// nota, cascata dos equipamentos do posto e as linhas do LMC.
#include "fiscal/regras/tests/regras_fixture.h"

#include "fiscal/dados/tdm1.h"
#include "fiscal/dados/tdm3.h"
#include "platform/errors/abort.h"

namespace fiscal::testes {
namespace {

// Puts the third module on top of the base fixture, with its files created and the company already
// pointed at, so each test only has to open the tables it needs.
class Tdm3Test : public ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        // The third module is built on the second one and on the same session, so the base SetUp
        // must have run before this.
        dm3 = std::make_unique<dados::TDM3>(amb.ambiente(), *dm2, &amb.sessao);
        dm3->LigarPrimeiroModulo(&amb.empresas);
        // The files have to exist before a test opens a table. The temporary byte array behind
        // constData() lives until the call ends, so the pointer is valid for criar.
        for (const auto &r : dm3->Tabelas())
            amb.criar(r.catalogo.toUtf8().constData());
        ASSERT_TRUE(dm3->ApontarEmpresa(amb.pasta.path(), amb.pasta.path(), amb.codigo).ok());
    }
    void TearDown() override
    {
        // Released before the base TearDown, because it was built with references to the second
        // module and the session that the base fixture provides.
        dm3.reset();
        ModuloTeste::TearDown();
    }
    std::unique_ptr<dados::TDM3> dm3;
};

TEST_F(Tdm3Test, TodasAsTabelasAbrem)
{
    // Tables of the second module come first: the tests below show rows of the third taking their
    // keys from Entradas and from Itens.
    abrir({&dm2->Entradas, &dm2->RCPE, &dm2->Itens});
    for (const auto &r : dm3->Tabelas())
        EXPECT_TRUE(r.tabela->open().ok()) << r.tabela->name().toStdString() << ": "
                                           << r.tabela->lastError().text().toStdString();
}

TEST_F(Tdm3Test, CodigoDeEmpresaInvalidoNaoApontaArquivo)
{
    for (const char *codigo : {"../x", "1/2"})
        EXPECT_FALSE(dm3->ApontarEmpresa(amb.pasta.path(), amb.pasta.path(), QString::fromUtf8(codigo)).ok()) << codigo;
}

TEST_F(Tdm3Test, LmcMostraLitrosComTresCasasEChavesSoDeLeitura)
{
    // The settings are read from the tables without opening them here, so this part checks what
    // was configured, and the part after it checks what the open fields show.
    for (const auto &ajuste : dados::AjustesCamposTDM3()) {
        platform::db::Table *tabela = nullptr;
        for (const auto &r : dm3->Tabelas())
            if (r.tabela->name() == QString::fromUtf8(ajuste.conjunto))
                tabela = r.tabela;
        ASSERT_NE(tabela, nullptr) << ajuste.conjunto;
        const platform::db::FieldDisplay d = tabela->fieldDisplayOf(QString::fromUtf8(ajuste.campo));
        EXPECT_EQ(d.readOnly, ajuste.somenteLeitura) << ajuste.conjunto << "." << ajuste.campo;
        EXPECT_EQ(d.displayFormat, QString::fromUtf8(ajuste.formato)) << ajuste.conjunto << "." << ajuste.campo;
    }
    abrir({&dm2->Itens});
    ASSERT_TRUE(dm3->TbLMC1.open().ok());
    ASSERT_TRUE(dm3->TbLMC1.insert().ok());
    // With the format 0.000, 280.5 is shown as 280,500: three decimals, with a comma as the
    // separator.
    gravar(dm3->TbLMC1, "TotalVendasNoDia", 280.5);
    EXPECT_EQ(dm3->TbLMC1.field(QStringLiteral("TotalVendasNoDia")).displayText(), QStringLiteral("280,500"));
    EXPECT_TRUE(dm3->TbLMC1.field(QStringLiteral("ID")).isReadOnly());
    ASSERT_TRUE(dm3->TbLMC1.cancel().ok());
    for (const auto &r : dm3->Tabelas()) {
        // TbLMC_ImprLivro is left out of the rule on litres, as are tables outside the TbLMC
        // group.
        if (!r.tabela->name().startsWith(QStringLiteral("TbLMC")) || r.tabela == &dm3->TbLMC_ImprLivro)
            continue;
        ASSERT_TRUE(r.tabela->open().ok()) << r.tabela->name().toStdString();
        for (int i = 0; i < r.tabela->fieldCount(); ++i) {
            const platform::db::Field &f = r.tabela->field(i);
            // Numeric fields whose name starts with Vlr are exempt from the three decimals.
            // Another numeric field added to these tables fails here until it has an adjustment
            // with that format.
            if (f.kind() == platform::db::FieldKind::Number && !f.name().startsWith(QStringLiteral("Vlr")))
                EXPECT_EQ(f.displayFormat(), QStringLiteral("0.000")) << r.tabela->name().toStdString() << "."
                                                                      << f.name().toStdString();
        }
    }
}

TEST_F(Tdm3Test, DocumentoReferenciadoDeUmaSaidaRecebeAChaveETipoS)
{
    abrir({&dm2->Saidas});
    ASSERT_TRUE(dm2->Saidas.insert().ok());
    gravar(dm2->Saidas, "Dia / Mês", QStringLiteral("10/03"));
    gravar(dm2->Saidas, "Espécie", QStringLiteral("NF"));
    gravar(dm2->Saidas, "Série", QStringLiteral("1"));
    gravar(dm2->Saidas, "Nota", QStringLiteral("901"));
    gravar(dm2->Saidas, "CGCCPF", QStringLiteral("11.222.333/0001-44"));
    ASSERT_TRUE(dm2->Saidas.post().ok());
    // The same table serves both books, so it must be told which one it follows before it is
    // opened. That choice is what makes TipoNF come out as S further down.
    dm3->DefinirLivro(dm3->TbNFRf, dm2->Saidas);
    abrir({&dm3->TbNFRf});
    ASSERT_TRUE(dm3->TbNFRf.insert().ok());
    // From here to TipoNF the test has written nothing to the row, so the insert alone must copy
    // the key from the current note.
    EXPECT_EQ(texto(dm3->TbNFRf, "ID"), texto(dm2->Saidas, "ID"));
    // The note was typed as 10/03 with no year, yet the key carries a full date, in 2010.
    EXPECT_EQ(dm3->TbNFRf.field(QStringLiteral("Data")).asDate(), QDate(2010, 3, 10));
    EXPECT_EQ(texto(dm3->TbNFRf, "Nota"), QStringLiteral("901"));
    EXPECT_EQ(texto(dm3->TbNFRf, "CNPJ"), QStringLiteral("11.222.333/0001-44"));
    EXPECT_EQ(texto(dm3->TbNFRf, "TipoNF"), QStringLiteral("S"));
    gravar(dm3->TbNFRf, "NotaRef", QStringLiteral("55"));
    ASSERT_TRUE(dm3->TbNFRf.post().ok());
    EXPECT_EQ(dm3->TbNFRf.recordCount(), 1);
}

TEST_F(Tdm3Test, SoUmComplementoDeTransportePorNota)
{
    abrir({&dm2->Entradas});
    ASSERT_TRUE(dm2->Entradas.insert().ok());
    gravar(dm2->Entradas, "Dia / Mês", QStringLiteral("10/03"));
    gravar(dm2->Entradas, "Nota", QStringLiteral("12"));
    ASSERT_TRUE(dm2->Entradas.post().ok());
    abrir({&dm3->TbCCRC});
    ASSERT_TRUE(dm3->TbCCRC.insert().ok());
    ASSERT_TRUE(dm3->TbCCRC.post().ok());
    // The refusal shows its message and then returns a silent abort, so the caller must not report
    // it again. The table must be back in Browse, with no half-made row left in it.
    EXPECT_TRUE(platform::ui::isSilentAbort(dm3->TbCCRC.insert()));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Somente pode existir um 1 registro para cada NF do livro.")});
    EXPECT_EQ(dm3->TbCCRC.state(), platform::db::DatasetState::Browse);
}

// O que se digita nos complementos de uma nota nova, antes de ela ser gravada, fica
// nela: gravada, as linhas recebem o ID e a chave dela (antes ficavam no ID 0, fora da
// nota, e a regra de uma linha por nota não as via); descartada, saem com ela.
TEST_F(Tdm3Test, ComplementoDigitadoNaNotaNovaFicaNela)
{
    struct Caso {
        bool saidas;
        // A pointer to member lets the constant list name a table of the module, and the loop
        // applies it to the dm3 created in SetUp.
        platform::db::Table dados::TDM3::*complemento;
        const char *campo;
        bool umaLinha;
        // False means that the note is cancelled instead of posted, and its rows must then
        // disappear.
        bool gravaNota;
    };
    // The cases cross both books with tables that do and do not have the one-row rule. The last
    // two repeat earlier pairs with the note discarded.
    const Caso casos[] = {
        {true, &dados::TDM3::TbNFTb, "Vl_Serv_NT", true, true},
        {true, &dados::TDM3::TbNFRf, "NotaRef", false, true},
        {false, &dados::TDM3::TbNFRf, "NotaRef", false, true},
        {false, &dados::TDM3::TbOpIm, "Num_Doc_Imp", false, true},
        {true, &dados::TDM3::TbNFTb, "Vl_Serv_NT", true, false},
        {false, &dados::TDM3::TbNFRf, "NotaRef", false, false},
    };
    // Gives each case its own note number, from 700 to 705. The files are shared by the cases, so
    // this number is what picks out the rows of one case in the final scan.
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "caso " << n);
        platform::db::Table &livro = c.saidas ? dm2->Saidas : dm2->Entradas;
        platform::db::Table &comp = (*dm3).*c.complemento;
        abrir({&livro});
        // TbNFRf follows Saidas in one case and Entradas in the next, so the book is set again
        // every time.
        dm3->DefinirLivro(comp, livro);
        ASSERT_TRUE(livro.insert().ok());
        gravar(livro, "Dia / Mês", QStringLiteral("10/03"));
        gravar(livro, "Espécie", QStringLiteral("NF"));
        gravar(livro, "Série", QStringLiteral("01"));
        gravar(livro, "Nota", QString::number(700 + n));
        gravar(livro, "CGCCPF", QStringLiteral("11.222.333/0001-44"));
        ASSERT_TRUE(comp.open().ok());
        // A janela da nota, ao abrir as outras informações, põe os complementos na nota
        // como está na tela.
        ASSERT_TRUE(comp.setMasterSource(&livro, regras::CamposMestreComplemento(), regras::CamposDetalheComplemento()).ok());
        ASSERT_TRUE(comp.insert().ok());
        gravar(comp, c.campo, QStringLiteral("77"));
        // The complement is posted while its note is still being inserted, which is the situation
        // under test.
        ASSERT_TRUE(comp.post().ok()) << comp.lastError().text().toStdString();
        EXPECT_EQ(comp.recordCount(), 1) << "a linha fica na nota em digitação";
        if (c.umaLinha) {
            // Clears the messages of earlier cases, so that the comparison below sees just the one
            // from this refusal. The rule has to count a row whose note is not saved yet.
            dialogos.esquecer();
            EXPECT_TRUE(platform::ui::isSilentAbort(comp.insert()));
            EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Somente pode existir um 1 registro para cada NF do livro.")});
            ASSERT_EQ(comp.state(), platform::db::DatasetState::Browse);
        }
        if (c.gravaNota)
            ASSERT_TRUE(livro.post().ok()) << livro.lastError().text().toStdString();
        else
            ASSERT_TRUE(livro.cancel().ok());
        // Lidas do arquivo: as linhas desta nota.
        platform::db::Table todas(&amb.sessao);
        // A separate table with no master link sees every row of the file, including those that
        // the linked one would hide.
        todas.setDatabaseName(comp.databaseName());
        todas.setTableName(comp.tableName());
        ASSERT_TRUE(todas.open().ok());
        int daNota = 0, soltas = 0;
        // The condition ends the scan on an empty table or a failed move, as well as at the end of
        // the file.
        for (bool ok = todas.first().ok() && !todas.isEmpty(); ok && !todas.eof(); ok = todas.next().ok()) {
            if (texto(todas, "Nota") != QString::number(700 + n))
                continue;
            // A row belongs to the note when the note was saved and both share a non-empty ID.
            // Otherwise it counts as loose, so after a cancel a single leftover row is enough to
            // fail the case.
            if (c.gravaNota && texto(todas, "ID") == texto(livro, "ID") && !texto(todas, "ID").isEmpty()) {
                ++daNota;
                EXPECT_EQ(todas.field(QStringLiteral("Data")).asDate(), QDate(2010, 3, 10));
                EXPECT_EQ(texto(todas, "CNPJ"), QStringLiteral("11.222.333/0001-44"));
                EXPECT_EQ(texto(todas, "TipoNF"), (c.saidas ? QStringLiteral("S") : QStringLiteral("E")));
            } else {
                ++soltas;
            }
        }
        EXPECT_EQ(daNota, c.gravaNota ? 1 : 0);
        EXPECT_EQ(soltas, 0) << "nenhuma linha fora de uma nota gravada";
        if (c.gravaNota)
            EXPECT_EQ(comp.recordCount(), 1) << "a nota gravada mostra a sua linha";
        // Closed so that the next case can open the same table under another book.
        comp.close();
        ++n;
    }
}

TEST_F(Tdm3Test, ApagarTanqueApagaBombasLacresEBicos)
{
    abrir({&dm3->TbTnqu, &dm3->TbBomb, &dm3->TbLacr, &dm3->TbBico});
    ASSERT_TRUE(dm3->TbTnqu.insert().ok());
    EXPECT_EQ(texto(dm3->TbTnqu, "CodgEmpr"), amb.codigo);
    gravar(dm3->TbTnqu, "Tanque", 1);
    ASSERT_TRUE(dm3->TbTnqu.post().ok());
    // Two pumps under one tank, each with its own seal and nozzle, make two rows in each child
    // table. Both seals are numbered L1, so the pump's serial is what keeps them apart.
    for (const char *serie : {"A1", "B2"}) {
        ASSERT_TRUE(dm3->TbBomb.insert().ok());
        gravar(dm3->TbBomb, "Serie", QString::fromLatin1(serie));
        gravar(dm3->TbBomb, "Fabricante", QStringLiteral("WAYNE"));
        ASSERT_TRUE(dm3->TbBomb.post().ok());
        ASSERT_TRUE(dm3->TbLacr.insert().ok());
        EXPECT_EQ(texto(dm3->TbLacr, "Bomba_Serie"), QString::fromLatin1(serie));
        gravar(dm3->TbLacr, "Num_Lacre", QStringLiteral("L1"));
        ASSERT_TRUE(dm3->TbLacr.post().ok());
        ASSERT_TRUE(dm3->TbBico.insert().ok());
        gravar(dm3->TbBico, "Num_Bico", QStringLiteral("1"));
        ASSERT_TRUE(dm3->TbBico.post().ok());
    }
    ASSERT_TRUE(dm3->TbTnqu.deleteRecord().ok());
    // Counted through unlinked tables: the linked ones could show zero merely because their master
    // is gone, even with rows left in the file.
    for (platform::db::Table *t : {&dm3->TbBomb, &dm3->TbLacr, &dm3->TbBico}) {
        platform::db::Table todas(&amb.sessao);
        todas.setDatabaseName(t->databaseName());
        todas.setTableName(t->tableName());
        ASSERT_TRUE(todas.open().ok());
        EXPECT_EQ(todas.recordCount(), 0) << t->name().toStdString();
    }
}

// Leaves an item posted and current, since a new day of the LMC takes its item code from there.
class LmcTest : public Tdm3Test {
protected:
    void SetUp() override
    {
        Tdm3Test::SetUp();
        // Opened from master to detail: the items, then the days, then the tables that hang on a
        // day.
        abrir({&dm2->Itens, &dm3->TbLMC1, &dm3->TbLMC2, &dm3->TbLMC3, &dm3->TbLMC4, &dm3->TbLMC5});
        ASSERT_TRUE(dm2->Itens.insert().ok());
        gravar(dm2->Itens, "CodgItem", QStringLiteral("GASOLINA"));
        ASSERT_TRUE(dm2->Itens.post().ok());
    }
};

TEST_F(LmcTest, DetalheSemDiaNaoEntraNemAvisa)
{
    // No day has been inserted yet, so there is nothing for the detail to hang on. Unlike the
    // second transport complement, this refusal shows no message.
    EXPECT_TRUE(platform::ui::isSilentAbort(dm3->TbLMC4.insert()));
    EXPECT_TRUE(dialogos.textos().isEmpty());
}

TEST_F(LmcTest, DiaNovoAberturaNoTanqueUmCriaFechamentoEVendasDoBico)
{
    ASSERT_TRUE(dm3->TbLMC1.insert().ok());
    EXPECT_EQ(texto(dm3->TbLMC1, "CodgItem"), QStringLiteral("GASOLINA"));
    EXPECT_EQ(dm3->TbLMC1.field(QStringLiteral("DtFech")).asDate(), QDate::currentDate());
    ASSERT_TRUE(dm3->TbLMC1.post().ok());

    // Tank 1 and the ID of the day come from the insert itself, as the test sets neither.
    ASSERT_TRUE(dm3->TbLMC2.insert().ok());
    EXPECT_EQ(dm3->TbLMC2.field(QStringLiteral("Tanque")).asInteger(), 1);
    EXPECT_EQ(dm3->TbLMC2.field(QStringLiteral("ID_LMC1")).asInteger(), dm3->TbLMC1.field(QStringLiteral("ID")).asInteger());
    ASSERT_TRUE(dm3->TbLMC2.post().ok());
    // Posting the opening of tank 1 has created its closing row.
    EXPECT_EQ(dm3->TbLMC5.recordCount(), 1);

    // Both unloadings go to tank 3. The first post adds a closing row for that tank and the second
    // finds it there, so the count goes from 1 to 2 and not to 3.
    for (int tanque : {3, 3}) {
        ASSERT_TRUE(dm3->TbLMC3.insert().ok());
        gravar(dm3->TbLMC3, "TanqueDescarga", tanque);
        ASSERT_TRUE(dm3->TbLMC3.post().ok());
    }
    EXPECT_EQ(dm3->TbLMC5.recordCount(), 2);  // tanque 3 uma vez só

    ASSERT_TRUE(dm3->TbLMC4.insert().ok());
    // Vol_Vendas is not written by the test. Posting works it out as closing minus opening minus
    // gauging: 1500 - 1200 - 20 = 280.
    gravar(dm3->TbLMC4, "Val_Fecha", 1500.0);
    gravar(dm3->TbLMC4, "Val_Abert", 1200.0);
    gravar(dm3->TbLMC4, "Vol_Aferi", 20.0);
    ASSERT_TRUE(dm3->TbLMC4.post().ok());
    EXPECT_DOUBLE_EQ(dm3->TbLMC4.field(QStringLiteral("Vol_Vendas")).asFloat(), 280.0);
}

} // namespace
} // namespace fiscal::testes
