// As regras do cadastro de funcionários: mês sindical, carteira, vales, próximo
// código, código repetido só na mesma empresa, cópia do funcionário, importação do
// conjunto 1, cópia dos vales e a lista dos PIS repetidos.
#include "folha/dados/tests/ambientedados.h"
#include "folha/funcionarios/regrasfuncionarios.h"

using namespace folha::dados;
using namespace folha::funcionarios;
namespace campos = folha::campos;
using platform::text::Currency;

namespace {

// Checks the employee register's rules, first as plain functions on dates and codes, then on
// tables through CadastroFuncionariosTest, and finally on document numbers and dismissal dates. In
// the table tests the current record of dm2->Func is an input: copying an employee, importing
// verbas for one person and spreading vouchers start from it, so tests locate someone before the
// call. Several also check which record is current afterwards. linhasCom counts stored rows
// independently of that position.
struct CasoMesSindical {
    QDate admissao;
    const char *mes;
};

class MesSindicalTest : public ::testing::TestWithParam<CasoMesSindical> {};

TEST_P(MesSindicalTest, PelaAdmissao)
{
    EXPECT_EQ(MesContribSindical(GetParam().admissao), QString::fromLatin1(GetParam().mes));
}

// Admission up to March gives March of that year, and later months give the following one, so 1
// April 2010 gives "05/10" and December 2010 rolls over to "01/11". The pair 10 and 11 November
// 2017 pins the day the rule stops; from then on, and for a missing date, the result is empty.
INSTANTIATE_TEST_SUITE_P(Casos, MesSindicalTest,
                         ::testing::Values(CasoMesSindical{QDate(2010, 3, 31), "03/10"},
                                           CasoMesSindical{QDate(2010, 4, 1), "05/10"},
                                           CasoMesSindical{QDate(2010, 12, 15), "01/11"},
                                           CasoMesSindical{QDate(2010, 1, 2), "03/10"},
                                           CasoMesSindical{QDate(2009, 11, 30), "12/09"},
                                           CasoMesSindical{QDate(2017, 11, 10), "12/17"},
                                           // Desde a reforma, só com a autorização do empregado.
                                           CasoMesSindical{QDate(2017, 11, 11), ""},
                                           CasoMesSindical{QDate(2026, 11, 3), ""},
                                           CasoMesSindical{QDate(), ""}));

TEST(RegrasFuncionariosTest, CarteiraEProximoCodigo)
{
    // Five digits are padded with zeros to eight, while ten digits are kept whole and not cut.
    EXPECT_EQ(Ctps2DaCarteira(QStringLiteral("12345")), QStringLiteral("00012345"));
    EXPECT_EQ(Ctps2DaCarteira(QStringLiteral("1234567890")), QStringLiteral("1234567890"));
    // The width survives the increment, "0009" to "0010", and a code that is not a number comes
    // back unchanged.
    EXPECT_EQ(ProximoCodigoFuncionario(QStringLiteral("0009")), QStringLiteral("0010"));
    EXPECT_EQ(ProximoCodigoFuncionario(QStringLiteral("A01")), QStringLiteral("A01"));
}

class CadastroFuncionariosTest : public testes::AmbienteDados {
protected:
    void SetUp() override
    {
        testes::AmbienteDados::SetUp();
        // An ASSERT that fails inside a helper ends just that helper; this wrapper makes the
        // failure stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(empresaModelo());
        ASSERT_TRUE(dm2->Func.open().ok());
        ASSERT_TRUE(TirarFiltroSituacao(dm2->Func).ok());
    }
    // Rows for company 0001 go through dm2->Func and leave it on the new record. Rows for another
    // company are written elsewhere and do not move it.
    void funcionario(const QString &empresa, const QString &codigo, const QString &nome, const QString &pis = {})
    {
        if (empresa != u"0001") {
            // Outra empresa: gravado por outro cursor, como o cadastro dela faria.
            platform::db::Session outra;
            // Declared before the table that uses it, so the table is destroyed first.
            Table t(&outra);
            t.setDatabaseName(ambiente.pastas.dados);
            t.setTableName(QStringLiteral("FUNC.DB"));
            gravar(t, {{campos::Codigo_da_empresa, empresa}, {campos::Codigo_do_funcionario, codigo},
                       {campos::Nome, nome}, {campos::PIS_PASEP, pis}});
            return;
        }
        ASSERT_TRUE(dm2->Func.append().ok());
        dm2->Func.field(campos::Codigo_da_empresa).setAsString(empresa);
        dm2->Func.field(campos::Codigo_do_funcionario).setAsString(codigo);
        dm2->Func.field(campos::Nome).setAsString(nome);
        dm2->Func.field(campos::Situacao).setAsString(QStringLiteral("01"));
        if (!pis.isEmpty())
            dm2->Func.field(campos::PIS_PASEP).setAsString(pis);
        // Adds the table's own error text to the failure, since ok() alone would not tell why the
        // post was refused.
        ASSERT_TRUE(dm2->Func.post().ok()) << dm2->Func.lastError().text().toStdString();
    }
    // The verbas file FUNV0001.DB is looked up in this company subfolder, while FUNC.DB sits in
    // the data folder itself.
    QString pastaEmpresa() const { return QDir(ambiente.pastas.dados).filePath(QStringLiteral("0001")); }
};

TEST_F(CadastroFuncionariosTest, CodigoRepetidoSoNaMesmaEmpresa)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("Ana"));
    funcionario(QStringLiteral("0002"), QStringLiteral("0002"), QStringLiteral("Bia"));
    EXPECT_TRUE(CodigoFuncionarioEmUso(dm2->Func, QStringLiteral("0001"), QStringLiteral("0001")).value());
    // Code 0002 exists, but in company 0002, so it is still free in company 0001.
    EXPECT_FALSE(CodigoFuncionarioEmUso(dm2->Func, QStringLiteral("0001"), QStringLiteral("0002")).value());
}

TEST_F(CadastroFuncionariosTest, CopiaDoFuncionarioRecusaCodigoDaMesmaEmpresa)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("Ana"));
    ASSERT_TRUE(dm2->Func.edit().ok());
    // The job and the salary are filled in so that the copy has something beyond the key fields to
    // carry over.
    dm2->Func.field(campos::Cargo).setAsString(QStringLiteral("Padeira"));
    dm2->Func.field(campos::Salario_Base).setAsCurrency(Currency::fromUnits(1500));
    ASSERT_TRUE(dm2->Func.post().ok());
    funcionario(QStringLiteral("0002"), QStringLiteral("0009"), QStringLiteral("Outra empresa"));
    // Makes Ana current again, because she is the record to be copied.
    ASSERT_TRUE(dm2->Func.locate(campos::Nome, {QStringLiteral("Ana")}).value());

    // Ana's own code, already taken in this company.
    const auto recusada = CopiarFuncionario(*dm2, QStringLiteral("0001"));
    ASSERT_FALSE(recusada.ok());
    EXPECT_EQ(recusada.error().message, MensagemNovoCodigoJaExiste());

    // Um código de outra empresa é aceito.
    ASSERT_TRUE(CopiarFuncionario(*dm2, QStringLiteral("0009")).ok());
    // After the copy the new record is current: it has the new code, while company, job and salary
    // come from Ana.
    EXPECT_EQ(dm2->Func.field(campos::Codigo_do_funcionario).asString(), QStringLiteral("0009"));
    EXPECT_EQ(dm2->Func.field(campos::Codigo_da_empresa).asString(), QStringLiteral("0001"));
    EXPECT_EQ(dm2->Func.field(campos::Cargo).asString(), QStringLiteral("Padeira"));
    EXPECT_EQ(dm2->Func.field(campos::Salario_Base).asCurrency(), Currency::fromUnits(1500));
    // The name is copied too, so the original and the copy make two rows.
    EXPECT_EQ(linhasCom(QStringLiteral("FUNC.DB"), campos::Nome, QStringLiteral("Ana")), 2);
}

TEST_F(CadastroFuncionariosTest, ImportarVerbasTrocaAsDoFuncionarioPelasDoConjunto1)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("Ana"));
    funcionario(QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("Bia"));
    // O conjunto 1 é do sistema: gravado por outra sessão, como o programa o traz.
    platform::db::Session outra;
    Table conj(&outra);
    conj.setDatabaseName(ambiente.pastas.dados);
    conj.setTableName(QStringLiteral("CODPVERB.DB"));
    // The set needs its header row here and its items in VERB.DB below, tied together by the same
    // number 1.
    gravar(conj, {{campos::CodigoPadronizacaoVerba, 1}});
    Table itens(&outra);
    itens.setDatabaseName(ambiente.pastas.dados);
    itens.setTableName(QStringLiteral("VERB.DB"));
    gravar(itens, {{campos::CodigoPadronizacaoVerba, 1}, {campos::Codigo_da_verba, QStringLiteral("0001")},
                   {campos::Descricao_da_Verba, QStringLiteral("SALÁRIO")}, {campos::Provento_Desconto, QStringLiteral("P")}});
    gravar(itens, {{campos::CodigoPadronizacaoVerba, 1}, {campos::Codigo_da_verba, QStringLiteral("0011")},
                   {campos::Descricao_da_Verba, QStringLiteral("INSS")}, {campos::Provento_Desconto, QStringLiteral("D")}});
    // Both tables are closed before the import reads the set.
    conj.close();
    itens.close();

    ASSERT_TRUE(dm2->Func.locate(campos::Nome, {QStringLiteral("Ana")}).value());
    ASSERT_TRUE(dm2->FunV.open().ok());
    // A verba outside set 1, stored for Ana as the current employee. Its disappearance shows that
    // the import replaces rows and does not merely add to them.
    gravar(dm2->FunV, {{campos::Codigo_da_verba, QStringLiteral("0999")}});
    // With false the import touches the current employee alone: Ana ends up with verbas 0001 and
    // 0011, and Bia still has none.
    ASSERT_TRUE(ImportarVerbasPadrao(*dm2, false).ok());
    const QString funv = QStringLiteral("FUNV0001.DB");
    EXPECT_EQ(linhasCom(funv, campos::Codigo_da_verba, QStringLiteral("0999"), pastaEmpresa()), 0);
    EXPECT_EQ(linhasCom(funv, campos::Codigo_do_funcionario, QStringLiteral("0001"), pastaEmpresa()), 2);
    EXPECT_EQ(linhasCom(funv, campos::Codigo_do_funcionario, QStringLiteral("0002"), pastaEmpresa()), 0);

    // With true it covers both employees. Ana stays at 2 rows instead of 4, so a second import
    // does not pile up, and she is still the current record at the end.
    ASSERT_TRUE(ImportarVerbasPadrao(*dm2, true).ok());
    EXPECT_EQ(linhasCom(funv, campos::Codigo_do_funcionario, QStringLiteral("0001"), pastaEmpresa()), 2);
    EXPECT_EQ(linhasCom(funv, campos::Codigo_do_funcionario, QStringLiteral("0002"), pastaEmpresa()), 2);
    EXPECT_EQ(dm2->Func.field(campos::Nome).asString(), QStringLiteral("Ana"));
}

TEST_F(CadastroFuncionariosTest, VerbasRepetidasSaemDeCadaFuncionario)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("Ana"));
    funcionario(QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("Bia"));
    ASSERT_TRUE(dm2->FunV.open().ok());
    for (const char *nome : {"Ana", "Bia"}) {
        ASSERT_TRUE(dm2->Func.locate(campos::Nome, {QString::fromLatin1(nome)}).value());
        // Each employee gets five rows with 0011 three times and out of sequence, so the repeats
        // are not all neighbours.
        for (const char *verba : {"0011", "0001", "0011", "0011", "0005"})
            gravar(dm2->FunV, {{campos::Codigo_da_verba, QString::fromLatin1(verba)}});
    }
    ASSERT_TRUE(ExcluirVerbasRepetidas(*dm2).ok());
    const QString funv = QStringLiteral("FUNV0001.DB");
    // Five rows become three: 0001, 0005 and 0011.
    EXPECT_EQ(linhasCom(funv, campos::Codigo_do_funcionario, QStringLiteral("0001"), pastaEmpresa()), 3);
    EXPECT_EQ(linhasCom(funv, campos::Codigo_do_funcionario, QStringLiteral("0002"), pastaEmpresa()), 3);
    // Two rows in the file, one for each employee: a repeat is judged within one person, not
    // across the company.
    EXPECT_EQ(linhasCom(funv, campos::Codigo_da_verba, QStringLiteral("0011"), pastaEmpresa()), 2);
    // Bia was the last one located, and the clean-up leaves her current.
    EXPECT_EQ(dm2->Func.field(campos::Nome).asString(), QStringLiteral("Bia"));
}

TEST_F(CadastroFuncionariosTest, ValeTransporteCopiadoParaTodosDaEmpresa)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("Ana"));
    funcionario(QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("Bia"));
    funcionario(QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("Caio"));
    ASSERT_TRUE(dm2->Func.locate(campos::Nome, {QStringLiteral("Bia")}).value());
    // The edit is left open on purpose of the call below: there is no post() here, so the function
    // has to take the values still being edited.
    ASSERT_TRUE(dm2->Func.edit().ok());
    dm2->Func.field(campos::ValeTransp_QtdeDia).setValue(2);
    dm2->Func.field(campos::ValeTransp_VlrUntr).setAsCurrency(Currency::fromDouble(4.40));
    dm2->Func.field(campos::ValeTransp_QtdeMes).setValue(22);
    ASSERT_TRUE(CopiarValeParaTodos(*dm2, Vale::Transporte).ok());
    // The position is not kept in this case: it moves from Bia, the source, to Ana.
    EXPECT_EQ(dm2->Func.field(campos::Nome).asString(), QStringLiteral("Ana"));
    for (const char *nome : {"Ana", "Bia", "Caio"}) {
        ASSERT_TRUE(dm2->Func.locate(campos::Nome, {QString::fromLatin1(nome)}).value());
        // The totals were not typed in, they are worked out: 2 * 4.40 = 8.80 a day, and 8.80 * 22
        // = 193.60 a month, the same for the three employees.
        EXPECT_EQ(dm2->Func.field(campos::ValeTransp_VlrTotlDia).asCurrency(), Currency::fromDouble(8.80)) << nome;
        EXPECT_EQ(dm2->Func.field(campos::ValeTransp_VlrTotlMes).asCurrency(), Currency::fromDouble(193.60)) << nome;
    }
}

// Os PIS repetidos saem de uma passada pelo arquivo, agrupados na memória: um PIS
// com aspas ou com um pedaço de consulta é só um valor a comparar.
TEST_F(CadastroFuncionariosTest, PisRepetidosListadosSemConsultaMontadaComOPis)
{
    const QString malicioso = QStringLiteral("1' OR '1'='1");
    funcionario(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("12345678901"));
    funcionario(QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("Bia"), QStringLiteral("12345678901"));
    // Same PIS in another company: the search for repeats crosses companies, and the expected list
    // includes this row.
    funcionario(QStringLiteral("0002"), QStringLiteral("0001"), QStringLiteral("Caio"), QStringLiteral("12345678901"));
    // Cut to 11 characters, the length of the other PIS values here, and still with quotes inside.
    // It occurs once, so it must not show up in the list.
    funcionario(QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("Davi"), malicioso.left(11));
    funcionario(QStringLiteral("0001"), QStringLiteral("0004"), QStringLiteral("Eva"), QStringLiteral("99999999999"));
    funcionario(QStringLiteral("0001"), QStringLiteral("0005"), QStringLiteral("Fábio"));
    funcionario(QStringLiteral("0001"), QStringLiteral("0006"), QStringLiteral("Gil"));
    const auto linhas = ListarPISDuplicados(dm2->Func);
    ASSERT_TRUE(linhas.ok());
    // The order matters: heading, then the blank PIS, then the users of each repeated number. Davi
    // and Eva are absent because their numbers are unique.
    EXPECT_EQ(*linhas, (QStringList{QStringLiteral("SE HOUVEREM RESULTADOS SERÃO LISTADOS ABAIXO: "),
                                    QStringLiteral("Campo PIS em branco: 0005 Fábio Emp.: 0001"),
                                    QStringLiteral("Campo PIS em branco: 0006 Gil Emp.: 0001"),
                                    QStringLiteral("12345678901 está sendo usado por: 0001 Ana Emp.: 0001"),
                                    QStringLiteral("12345678901 está sendo usado por: 0002 Bia Emp.: 0001"),
                                    QStringLiteral("12345678901 está sendo usado por: 0001 Caio Emp.: 0002")}));
}

TEST_F(CadastroFuncionariosTest, SemPisRepetidoListaVazia)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("Ana"), QStringLiteral("1"));
    funcionario(QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("Bia"), QStringLiteral("2"));
    // With neither a repeated nor a blank PIS the heading is left out as well, so an empty list
    // means there is nothing to show.
    EXPECT_TRUE(ListarPISDuplicados(dm2->Func).value().isEmpty());
}

struct CasoDocumentoFuncionario {
    const char *nome;
    // A function pointer lets one table of cases drive both the CPF and the PIS rule.
    QString (*regra)(const QString &);
    const char16_t *digitado;
    const char16_t *recusa;  // vazio: aceito
};

TEST(DocumentosDoFuncionario, CpfEPisPeloDigitoVerificador)
{
    // The valid numbers can be worked by hand. For PIS 1234567891 the weights 3, 2, 9, 8, 7, 6, 5,
    // 4, 3, 2 add up to 233; 233 mod 11 is 2, and 11 - 2 = 9 is the final digit. Punctuation does
    // not count, a blank field is accepted, and the refusal repeats the number as it was typed.
    const CasoDocumentoFuncionario casos[] = {
        {"cpf certo", RecusaCPF, u"529.982.247-25", u""},
        {"cpf com o último dígito trocado", RecusaCPF, u"529.982.247-26", u"Cpf/Mf 529.982.247-26 inválido!"},
        {"cpf curto", RecusaCPF, u"5299822472", u"Cpf/Mf 5299822472 inválido!"},
        {"cpf em branco", RecusaCPF, u"", u""},
        {"pis certo", RecusaPIS, u"12345678919", u""},
        {"pis pontuado", RecusaPIS, u"123.45678.91-9", u""},
        {"pis com dígito trocado", RecusaPIS, u"12345678910", u"PIS/PASEP 12345678910 inválido!"},
        {"pis de dez algarismos", RecusaPIS, u"1234567891", u"PIS/PASEP 1234567891 inválido!"},
        {"pis em branco", RecusaPIS, u"  ", u""},
    };
    // The case name is added to the output because the cases share one test and would otherwise be
    // hard to tell apart.
    for (const auto &c : casos)
        EXPECT_EQ(c.regra(QString::fromUtf16(c.digitado)), QString::fromUtf16(c.recusa)) << c.nome;
}

TEST(DocumentosDoFuncionario, DemissaoAntesDaAdmissaoERecusada)
{
    const QDate admissao(2010, 4, 1);
    // One day before admission is refused. The same day is accepted, and so is a missing date on
    // either side, since there is then nothing to compare.
    EXPECT_EQ(RecusaDemissao(admissao, QDate(2010, 3, 31)),
              QStringLiteral("A data de demissão não pode ser anterior à data de admissão."));
    EXPECT_TRUE(RecusaDemissao(admissao, admissao).isEmpty());
    EXPECT_TRUE(RecusaDemissao(admissao, QDate()).isEmpty());
    EXPECT_TRUE(RecusaDemissao(QDate(), QDate(2010, 3, 31)).isEmpty());
}

} // namespace
