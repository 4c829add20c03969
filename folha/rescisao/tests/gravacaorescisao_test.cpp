// As linhas da folha de rescisão lidas da tabela e a gravação da linha do termo
// (RESCCOMP) e da guia (GRFC) nas tabelas criadas pelo catálogo.
#include "folha/rescisao/guiagrfc.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace folha::rescisao;
namespace cf = folha::campos;

namespace {

// Gives each test a fresh temporary directory, so every table is created there empty from the
// catalogue structure and goes through real append, post and read calls. A test declares its Table
// objects on the shared session, opens each one with abrir, fills it and only then calls the
// function under test.
class TabelasRescisao : public ::testing::Test {
protected:
    // Declared before the session so that it is destroyed after it: members go in reverse order,
    // and the directory with its files is removed only once the session is gone.
    QTemporaryDir pasta;
    platform::db::Session sessao;

    // Creates the file from the catalogue entry of the same name, then points the table at it. The
    // file has to exist before open, and both sides must use the same directory and name. It
    // returns void because the ASSERT macros need that; a failure leaves only this helper, though
    // the test is still marked as failed.
    void abrir(platform::db::Table &t, const char *nome)
    {
        ASSERT_TRUE(platform::db::TableFile(QDir(pasta.path()).filePath(QString::fromLatin1(nome)))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(nome)))
                        .ok());
        t.setDatabaseName(pasta.path());
        t.setTableName(QString::fromLatin1(nome));
        ASSERT_TRUE(t.open().ok()) << nome;
    }
    // Appends one payroll row to a table that abrir has already opened. PAGR and PAGA both accept
    // it because they share these field names. When base is omitted, the field is written as zero
    // instead of being left unset.
    static void linha(platform::db::Table &t, const QString &comp, const QString &func, const QString &pd, int rotina,
                      const QString &descricao, double valor, double base = 0)
    {
        ASSERT_TRUE(t.append().ok());
        t.field(cf::Competencia_SemAcento).setAsString(comp);
        t.field(cf::Codigo_do_funcionario_SemAcento).setAsString(func);
        t.field(cf::Provento_Desconto).setAsString(pd);
        t.field(cf::Codigo_rotina_mensal).setAsString(QString::number(rotina));
        t.field(cf::Descricao_da_verba).setAsString(descricao);
        t.field(cf::Valor).setAsCurrency(Moeda::fromDouble(valor));
        t.field(cf::Base_de_Calculo).setAsCurrency(Moeda::fromDouble(base));
        ASSERT_TRUE(t.post().ok());
    }
};

} // namespace

// Two of the four rows are decoys, one with another employee and one with another month, so a
// filter that drops either key returns more than two. The indexes below also fix the order: the
// kept rows come back as they were inserted.
TEST_F(TabelasRescisao, LeSoAsLinhasDoEmpregadoNaCompetencia)
{
    platform::db::Table pagr(&sessao);
    abrir(pagr, "PAGR.DB");
    linha(pagr, QStringLiteral("05/10"), QStringLiteral("0003"), QStringLiteral("P"), 1, QStringLiteral("SALDO"), 1500);
    linha(pagr, QStringLiteral("05/10"), QStringLiteral("0004"), QStringLiteral("P"), 1, QStringLiteral("OUTRO"), 900);
    linha(pagr, QStringLiteral("04/10"), QStringLiteral("0003"), QStringLiteral("P"), 1, QStringLiteral("ABRIL"), 800);
    linha(pagr, QStringLiteral("05/10"), QStringLiteral("0003"), QStringLiteral("P"), 14, QStringLiteral("FGTS"), 240, 3000);
    const auto v = LerVerbasRescisao(pagr, QStringLiteral("05/10"), QStringLiteral("0003"));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].descricao, QStringLiteral("SALDO"));
    EXPECT_EQ(v[1].rotina, 14);
    EXPECT_EQ(v[1].baseCalculo, Moeda::fromDouble(3000));
}

TEST_F(TabelasRescisao, OTermoGravaUmaSoLinhaComAsLinhasEOsTotais)
{
    platform::db::Table resccomp(&sessao);
    abrir(resccomp, "RESCCOMP.DB");
    std::vector<VerbaRescisao> v;
    // Twelve discounts worth 1 to 12 add up to 78, the same amount carried by the routine 91 line,
    // and are more than the ten that get their own line on the form.
    for (int i = 1; i <= 12; ++i)
        v.push_back({QStringLiteral("D"), 200 + i, QStringLiteral("D%1").arg(i), QString(), Moeda::fromDouble(i), {}});
    v.push_back({QStringLiteral("P"), 90, QString(), QString(), Moeda::fromDouble(100), {}});
    v.push_back({QStringLiteral("D"), 91, QString(), QString(), Moeda::fromDouble(78), {}});
    const BufferTermo b = MontarBufferTermo(v, QStringLiteral("PEDIDO DE DEMISSÃO"), ModeloTermo::Novo,
                                            QStringLiteral("25/05/2010"));
    ASSERT_TRUE(GravarBufferTermo(resccomp, b).ok());
    ASSERT_TRUE(GravarBufferTermo(resccomp, b).ok());  // a segunda impressão substitui a primeira
    ASSERT_TRUE(resccomp.first().ok());
    int linhas = 0;
    // The loop stops on a failed status as well as at the end of the table, so the count covers
    // only rows that were really read.
    for (platform::Status s = resccomp.first(); s && !resccomp.eof(); s = resccomp.next())
        ++linhas;
    EXPECT_EQ(linhas, 1);
    // The count left the cursor past the last row, so it must go back before any field is read.
    ASSERT_TRUE(resccomp.first().ok());
    EXPECT_EQ(resccomp.field(QStringLiteral("Desconto D 10")).asString(), QStringLiteral("D10"));
    // D10 takes the tenth discount line, so the last two are summed here: 11 + 12 = 23.
    EXPECT_EQ(resccomp.field(cf::OutrosDescontos).asCurrency(), Moeda::fromDouble(23));
    // 100 of earnings less 78 of discounts leaves 22. As the balance favours the employee, the
    // debit balance field stays null, not zero.
    EXPECT_EQ(resccomp.field(cf::Total_Liquido_a_receber).asCurrency(), Moeda::fromDouble(22));
    EXPECT_TRUE(resccomp.field(cf::Total_Liquido_Saldo_Dev).isNull());
    EXPECT_EQ(resccomp.field(cf::Campo_23).asString(), QStringLiteral("PEDIDO DE DEMISSÃO"));
    EXPECT_EQ(resccomp.field(cf::Data_p_Homologacao).asString(), QStringLiteral("25/05/2010"));
}

TEST_F(TabelasRescisao, ORecalculoDaGuiaSubstituiSoADoEmpregado)
{
    platform::db::Table grfc(&sessao);
    abrir(grfc, "GRFC.DB");
    GuiaGrfc g;
    g.nomeFunc = QStringLiteral("JOSÉ");
    g.rTotalRecolher = Moeda::fromDouble(5360);
    ASSERT_TRUE(GravarGuia(grfc, QStringLiteral("0001"), QStringLiteral("0003"), g).ok());
    ASSERT_TRUE(GravarGuia(grfc, QStringLiteral("0001"), QStringLiteral("0004"), g).ok());
    // Only the total changes, so the second write for 0003 differs from the first by 5360 against
    // 100, while 0004 must keep its 5360.
    g.rTotalRecolher = Moeda::fromDouble(100);
    ASSERT_TRUE(GravarGuia(grfc, QStringLiteral("0001"), QStringLiteral("0003"), g).ok());
    std::map<QString, Moeda> total;
    for (platform::Status s = grfc.first(); s && !grfc.eof(); s = grfc.next())
        total[grfc.field(cf::CodgFunc).asString()] = grfc.field(cf::RTotalRecolher).asCurrency();
    ASSERT_EQ(total.size(), 2u);
    EXPECT_EQ(total[QStringLiteral("0003")], Moeda::fromDouble(100));
    EXPECT_EQ(total[QStringLiteral("0004")], Moeda::fromDouble(5360));
}

// Runs the whole path from six tables to the saved guide. The call receives only the month, so
// company 0001 and employee 0003 have to come from the tables themselves.
TEST_F(TabelasRescisao, RecalcularLeAsTabelasEGravaAGuia)
{
    platform::db::Table empresa(&sessao), func(&sessao), resc(&sessao), pagr(&sessao), paga(&sessao), grfc(&sessao);
    abrir(empresa, "EMPRESAS.DB");
    abrir(func, "FUNC.DB");
    abrir(resc, "RESC.DB");
    abrir(pagr, "PAGR.DB");
    abrir(paga, "PAGA.DB");
    abrir(grfc, "GRFC.DB");
    ASSERT_TRUE(empresa.append().ok());
    empresa.field(cf::Codigo).setAsString(QStringLiteral("0001"));
    empresa.field(cf::Razao_Social).setAsString(QStringLiteral("PADARIA PÃO BOM LTDA"));
    empresa.field(cf::TipodeInscricaoResp).setAsString(QStringLiteral("1"));
    // Stored as bare digits; the guide is expected to carry it punctuated.
    empresa.field(cf::CGC_MF).setAsString(QStringLiteral("12345678000195"));
    empresa.field(cf::Municipio).setAsString(QStringLiteral("CAMPINAS"));
    empresa.field(cf::UF).setAsString(QStringLiteral("SP"));
    // The space separates the area code from the number, which the guide holds in two fields.
    empresa.field(cf::Telefone).setAsString(QStringLiteral("019 3232-1000"));
    ASSERT_TRUE(empresa.post().ok());
    ASSERT_TRUE(func.append().ok());
    func.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
    func.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("0003"));
    func.field(cf::Nome).setAsString(QStringLiteral("JOSÉ PADEIRO"));
    func.field(cf::Carteira_Profissional).setAsString(QStringLiteral("12345"));
    func.field(cf::Serie_da_CTPS).setAsString(QStringLiteral("001"));
    func.field(cf::UF_da_CTPS).setAsString(QStringLiteral("SP"));
    ASSERT_TRUE(func.post().ok());
    ASSERT_TRUE(resc.append().ok());
    resc.field(cf::Data_do_Afastamento).setAsDate(QDate(2010, 5, 6));
    resc.field(cf::Saldo_40_Multa_FGTS).setAsCurrency(Moeda::fromDouble(10000));
    ASSERT_TRUE(resc.post().ok());
    linha(pagr, QStringLiteral("05/10"), QStringLiteral("0003"), QStringLiteral("P"), 78, QStringLiteral("AVISO"), 1000);
    linha(pagr, QStringLiteral("05/10"), QStringLiteral("0003"), QStringLiteral("P"), 14, QStringLiteral("FGTS"), 240, 3000);
    linha(paga, QStringLiteral("04/10"), QStringLiteral("0003"), QStringLiteral("P"), 14, QStringLiteral("FGTS"), 200, 2500);
    // A decoy from two months back, with amounts that would stand out if the previous month were
    // picked wrongly.
    linha(paga, QStringLiteral("03/10"), QStringLiteral("0003"), QStringLiteral("P"), 14, QStringLiteral("FGTS"), 999, 9999);
    const auto g = RecalcularGuia(empresa, func, resc, pagr, paga, QStringLiteral("05/10"), grfc);
    ASSERT_TRUE(g.ok()) << g.error().text().toStdString();
    EXPECT_EQ(g->cnpjCei, QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(g->dddContato, QStringLiteral("019"));
    EXPECT_EQ(g->telefoneContato, QStringLiteral("3232-1000"));
    EXPECT_EQ(g->carteiraTrabalho, QStringLiteral("12345 / 001 SP "));
    EXPECT_EQ(g->localData, QStringLiteral("CAMPINAS-SP, 06/05/2010"));
    EXPECT_EQ(g->mesAnteriorRescisao, Moeda::fromDouble(2500));  // abril, não março
    EXPECT_EQ(g->rMesAnteriorRescisao, Moeda::fromDouble(200));
    // The FGTS base of 3000 less the 1000 of the AVISO line gives 2000.
    EXPECT_EQ(g->mesRescisao, Moeda::fromDouble(2000));
    // The deposits are 8% of each base: 200 on 2500, 160 on 2000 and 80 on the 1000 of notice.
    // With the 10000 balance they make 10440.
    EXPECT_EQ(g->saldoFinsRescisorios, Moeda::fromDouble(10000 + 200 + 160 + 80));
    ASSERT_TRUE(grfc.first().ok());
    EXPECT_EQ(grfc.field(cf::CodgFunc).asString(), QStringLiteral("0003"));
    EXPECT_EQ(grfc.field(cf::CodgEmpr).asString(), QStringLiteral("0001"));
    // Half of the 10440 balance.
    EXPECT_EQ(grfc.field(cf::RMultaRescisoria).asCurrency(), Moeda::fromDouble(5220));
    // There is no month 13, so the competence must be refused with an error.
    EXPECT_FALSE(RecalcularGuia(empresa, func, resc, pagr, paga, QStringLiteral("13/10"), grfc).ok());
}
