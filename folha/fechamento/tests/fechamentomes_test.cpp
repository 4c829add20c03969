// O fechamento mensal: uma empresa pequena com o mês fechado conferido centavo a
// centavo, o fechamento refeito que troca as linhas sem duplicar, a rescisão com
// 13º decidida pelas linhas do próprio funcionário, duas estações que fecham ao
// mesmo tempo e a recusa de uma competência ou de um código de empresa malformados.
#include "folha/fechamento/fechamentomes.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace folha::fechamento;
namespace cf = folha::campos;

namespace {

using Valores = std::initializer_list<std::pair<QString, QVariant>>;

Moeda m(double v) { return Moeda::fromDouble(v); }

// A throwaway company on disk, built anew by each test that declares one. The constructor only
// creates empty tables; a test then fills them through the helpers below, runs the closing and
// reads the result back with fech().
class EmpresaFechamento {
public:
    // Declared first so that it is destroyed last: the directory is removed from disk when this
    // member dies, and by then the session declared after it is already gone.
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados;
    OrigemFechamento origem;

    EmpresaFechamento()
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        origem = {dados, QStringLiteral("0001")};
        QDir().mkpath(dados);
        criar(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
        criar(dados, "VERBAS.DB", QStringLiteral("VERBAS.DB"));
        criarEmpresa("0001");
    }

    void criarEmpresa(const char *codigo)
    {
        const QString pasta = dados + QLatin1Char('/') + QString::fromLatin1(codigo);
        QDir().mkpath(pasta);
        // The structure is chosen by the bare prefix, while the file on disk also carries the
        // company code. The temporary std::string lives until the call to criar ends, so its
        // c_str() stays valid for that call.
        for (const char *p : {"PAGA", "PAGF", "PAGD", "PGD2", "PAGR", "FECH"})
            criar(pasta, (std::string(p) + ".DB").c_str(), arquivo(p, codigo));
    }

    // Dereferences the result without testing it, so prefix and code must be ones
    // NomeArquivoEmpresa accepts. It is static so that a test can name a file without going
    // through an instance.
    static QString arquivo(const char *prefixo, const char *codigo = "0001")
    {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QString::fromLatin1(codigo));
    }

    void criar(const QString &pasta, const char *estrutura, const QString &nome)
    {
        folha::testes::CriarArquivoFolha(pasta, estrutura, nome);
    }

    void gravar(const QString &pasta, const QString &nome, Valores valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

    // The three attributes steer the expected result: rotina picks the column, pd gives the sign
    // and rais lets the value into BC_RAIS. With rais set, 0150 (P) adds its 200.00 and 0300 (D)
    // takes off its 50.00.
    void verba(const char *codigo, const char *pd, const char *rotina, bool rais = false)
    {
        gravar(dados, QStringLiteral("VERBAS.DB"),
               {{cf::Codigo_SemAcento, QString::fromLatin1(codigo)}, {cf::Provento_Desconto, QString::fromLatin1(pd)},
                {cf::Rotina_mensal, QString::fromLatin1(rotina)}, {cf::Base_para_RAIS, rais}});
    }

    // Without a dismissal date the default QDate is invalid and a null is stored, which is how an
    // employee still in service appears in FUNC.DB.
    void funcionario(const char *codigo, QDate admissao, QDate demissao = {}, const char *empresa = "0001",
                     const char *situacao = "01")
    {
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QString::fromLatin1(empresa)},
                {cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                {cf::Situacao, QString::fromLatin1(situacao)},
                {cf::Data_de_admissao, admissao},
                {cf::Data_de_demissao, demissao.isValid() ? QVariant(demissao) : QVariant()}});
    }

    // Always writes into the folder of company 0001, whatever the table prefix. An omitted base is
    // stored as 0, not as null; a test that needs a null has to call gravar directly.
    void item(const char *tabela, const char *comp, const char *func, const char *verba, double valor,
              double base = 0, const char *ref = "")
    {
        gravar(dados + QStringLiteral("/0001"), arquivo(tabela),
               {{cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(func)},
                {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                {cf::Referencia, QString::fromLatin1(ref)},
                {cf::Valor, valor},
                {cf::Base_de_Calculo, base}});
    }

    // Fills just the key and BC_INSS. The odd amount serves as a mark: if it is still there after
    // a closing, the row was left alone, and if it is gone, the row was replaced.
    void fechAntigo(const char *comp, const char *func, double bcInss)
    {
        gravar(dados + QStringLiteral("/0001"), arquivo("FECH"),
               {{cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(func)},
                {cf::BC_INSS, bcInss}});
    }

    struct LinhaGravada {
        std::map<QString, QVariant> campos;
        // at() throws when the column does not exist, so a wrong field name fails loudly. A null
        // converts to 0, so this accessor cannot tell null from zero; a test that cares must look
        // at campos itself.
        Moeda moeda(const QString &c) const { return Moeda::fromDouble(campos.at(c).toDouble()); }
        QString texto(const QString &c) const { return campos.at(c).toString().trimmed(); }
    };

    /// As linhas do arquivo de fechamento por "competência/funcionário" (mais de uma
    /// com a mesma chave acusa a duplicação).
    std::multimap<QString, LinhaGravada> fech(const char *codigo = "0001")
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados + QLatin1Char('/') + QString::fromLatin1(codigo));
        t.setTableName(arquivo("FECH", codigo));
        EXPECT_TRUE(t.open().ok());
        std::multimap<QString, LinhaGravada> r;
        // A failed first() or next() ends the loop just as the end of the table does, and nothing
        // is reported. The size checks in the tests are what expose a reading that stopped early.
        for (auto s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
            LinhaGravada l;
            for (int i = 0; i < t.fieldCount(); ++i)
                l.campos[t.field(i).name()] = t.field(i).value();
            r.emplace(t.field(cf::Competencia_SemAcento).asString() + QLatin1Char('/')
                          + t.field(cf::Codigo_do_funcionario_SemAcento).asString(),
                      l);
        }
        return r;
    }

    /// A empresa do mês 12/10: cadastro de verbas, funcionários e as verbas das
    /// cinco folhas, com os totais calculados à mão nos testes.
    void mesDezembro()
    {
        // Employee codes and verba codes are separate sets: "0001" is a verba here and an employee
        // further down.
        verba("0001", "P", "00", true);   // salário
        verba("0150", "P", "01", true);   // horas extras
        verba("0300", "D", "01", true);   // faltas
        verba("0011", "D", "11");         // INSS
        verba("0012", "D", "12");         // IRRF
        verba("0013", "P", "13");         // salário-família
        verba("0014", "P", "14");         // FGTS
        verba("0006", "P", "06");         // salário-maternidade
        verba("0007", "D", "06");         // dedução do salário-maternidade
        verba("0010", "P", "10");         // adiantamento do 13º nas férias
        verba("0200", "P", "00", true);   // férias
        verba("0400", "P", "00");         // 13º salário
        verba("0025", "D", "25");         // desconto no 13º
        verba("0090", "P", "90");         // informativa
        verba("0700", "P", "70");         // 13º na rescisão
        // Shares routine 00 with the salary 0001, yet in the termination table its value is
        // expected in the second instalment of the 13th, so the routine alone does not settle the
        // column.
        verba("4810", "P", "00");         // 13º indenizado da rescisão
        verba("0084", "D", "84");         // INSS s/ 13º da rescisão
        verba("0085", "D", "85");         // IRRF da rescisão
        funcionario("0001", QDate(2005, 3, 1));
        // Dismissed inside the month, so still expected in its closing; 0005, dismissed in
        // October, is not.
        funcionario("0002", QDate(2008, 1, 10), QDate(2010, 12, 20));
        funcionario("0003", QDate(2009, 6, 1), QDate(2010, 12, 5));
        // Admitted on the last day of the month, the edge that must still count as active. With no
        // items, it also shows what an empty row looks like.
        funcionario("0004", QDate(2010, 12, 31));                      // sem verbas
        funcionario("0005", QDate(2001, 1, 1), QDate(2010, 10, 15));   // demitido antes
        funcionario("0007", QDate(2011, 1, 3));                         // admitido depois
        // Repeats the code of the first employee. If the company were ignored, "12/10/0001" would
        // turn up twice in the closing.
        funcionario("0001", QDate(2000, 1, 1), {}, "0002");             // de outra empresa
        // 0001: mensal, férias e 2ª parcela.
        item("PAGA", "12/10", "0001", "0001", 1500.00, 0, "30");
        item("PAGA", "12/10", "0001", "0150", 200.00);
        item("PAGA", "12/10", "0001", "0300", 50.00);
        item("PAGA", "12/10", "0001", "0011", 100.00, 1650.00);
        item("PAGA", "12/10", "0001", "0011", 135.30, 1650.00);  // a última da rotina vale
        item("PAGA", "12/10", "0001", "0012", 12.34, 1514.70, "1");
        item("PAGA", "12/10", "0001", "0013", 27.24, 0, "1");
        item("PAGA", "12/10", "0001", "0014", 132.00, 1650.00);
        item("PAGA", "11/10", "0001", "0011", 999.99, 9999.99);  // outra competência
        item("PAGF", "12/10", "0001", "0200", 500.00);
        item("PAGF", "12/10", "0001", "0011", 55.00, 500.00);
        item("PAGF", "12/10", "0001", "0011", 5.00, 50.00);  // as de férias somam
        // The reference is text with a decimal comma; it must come out as 7.5 in Qtde_Cota_IR.
        item("PAGF", "12/10", "0001", "0012", 3.21, 100.00, "7,5");
        item("PAGF", "12/10", "0001", "0014", 40.00, 500.00);
        item("PAGF", "12/10", "0001", "0010", 750.00);
        item("PGD2", "12/10", "0001", "0400", 1500.00);
        item("PGD2", "12/10", "0001", "0011", 165.00, 1500.00);
        item("PGD2", "12/10", "0001", "0012", 20.00, 1335.00);
        item("PGD2", "12/10", "0001", "0014", 120.00, 1500.00);
        item("PGD2", "12/10", "0001", "0007", 300.00);  // rotina 06 não desconta
        item("PGD2", "12/10", "0001", "0025", 100.00);  // rotina 25 desconta
        item("PGD2", "12/10", "0001", "0090", 33.00);
        item("PGD2", "12/10", "0001", "9999", 77.00);   // fora do cadastro
        // 0002: 1ª parcela e rescisão com 13º (rotina 70).
        item("PAGD", "12/10", "0002", "0400", 600.00);
        item("PAGD", "12/10", "0002", "0014", 48.00);
        item("PAGD", "12/10", "0002", "0090", 10.00);
        item("PAGR", "12/10", "0002", "0001", 800.00);
        // This line matters by its routine 70, which marks the termination as one with 13th. Its
        // own 400.00 must not enter the second instalment, which stays at the 1000.00 of 4810.
        item("PAGR", "12/10", "0002", "0700", 400.00);
        item("PAGR", "12/10", "0002", "4810", 1000.00);
        item("PAGR", "12/10", "0002", "0011", 198.00, 2200.00);
        item("PAGR", "12/10", "0002", "0084", 110.00, 1000.00);
        item("PAGR", "12/10", "0002", "0085", 22.50, 300.00);
        item("PAGR", "12/10", "0002", "0014", 176.00, 2200.00);
        // 0003: rescisão sem a rotina 70, fechada logo depois de 0002.
        item("PAGR", "12/10", "0003", "4810", 500.00);
        item("PAGR", "12/10", "0003", "0014", 120.00, 1500.00);
    }
};

// Month and two-digit year; the employee dates above place it in December 2010.
const QString kDez = QStringLiteral("12/10");

TEST(FechamentoMesTest, EmpresaPequenaFechaODezembroCentavoACentavo)
{
    EmpresaFechamento e;
    e.mesDezembro();
    e.fechAntigo("12/10", "0099", 5.0);  // de quem não está mais ativo: sai
    e.fechAntigo("11/10", "0001", 9.0);  // de outra competência: fica
    auto r = FecharMes(e.sessao, e.origem, kDez);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    const auto f = e.fech();
    // Four rows for 12/10 (0001 to 0004) plus the old one for 11/10. Employee 0099 loses its row
    // because the whole month is replaced, not just the employees being closed.
    ASSERT_EQ(f.size(), 5u);
    for (const char *chave : {"12/10/0001", "12/10/0002", "12/10/0003", "12/10/0004", "11/10/0001"})
        ASSERT_EQ(f.count(QString::fromLatin1(chave)), 1u) << chave;
    EXPECT_EQ(f.find(QStringLiteral("11/10/0001"))->second.moeda(cf::BC_INSS), m(9.00));

    const auto &a = f.find(QStringLiteral("12/10/0001"))->second;
    EXPECT_EQ(a.moeda(cf::BC_RAIS), m(2150.00));  // 1500 + 200 - 50 + 500
    EXPECT_EQ(a.moeda(cf::BC_INSS), m(2200.00));  // 1650 (a última) + 500 + 50
    // 135.30 from the monthly payroll, where the last line wins over the 100.00, plus 55.00 and
    // 5.00 from the vacation. The 165.00 of the second instalment has its own column.
    EXPECT_EQ(a.moeda(cf::Valor_INSS), m(195.30));
    // 1514.70 monthly plus 100.00 vacation; the tax below follows the same path, 12.34 + 3.21 =
    // 15.55.
    EXPECT_EQ(a.moeda(cf::BC_IRRF), m(1614.70));
    EXPECT_EQ(a.moeda(cf::Valor_IRRF), m(15.55));
    EXPECT_DOUBLE_EQ(a.campos.at(cf::Qtde_Cota_IR).toDouble(), 7.5);  // a das férias sobrescreve
    EXPECT_EQ(a.moeda(cf::Valor_Salario_Familia), m(27.24));
    EXPECT_DOUBLE_EQ(a.campos.at(cf::Qtde_Cota_Sal_Fam).toDouble(), 1.0);
    // 1650.00 + 500.00, and the value 132.00 + 40.00 = 172.00. The 120.00 of the second instalment
    // is checked apart, in FGTS_s_13o_Sal_2a_Parc.
    EXPECT_EQ(a.moeda(cf::BC_FGTS), m(2150.00));
    EXPECT_EQ(a.moeda(cf::Valor_FGTS), m(172.00));
    EXPECT_EQ(a.moeda(cf::Adiant_13o_Salario), m(750.00));
    // Three other lines of PGD2 must leave this total untouched: 300.00 of routine 06, 33.00 of
    // routine 90 and 77.00 of the unregistered 9999.
    EXPECT_EQ(a.moeda(cf::C13o_Salario_2a_Parcela), m(1400.00));  // 1500 - 100
    EXPECT_EQ(a.texto(cf::Mes_pagto_13o_2a_Parc), QStringLiteral("12"));
    EXPECT_EQ(a.moeda(cf::INSS_s_13o_Salario), m(165.00));
    EXPECT_EQ(a.moeda(cf::IRRF_s_13o_Salario), m(20.00));
    EXPECT_EQ(a.moeda(cf::FGTS_s_13o_Sal_2a_Parc), m(120.00));
    // No PAGD lines for this employee: the amount is zero and the payment month stays blank
    // instead of showing 12.
    EXPECT_EQ(a.moeda(cf::C13o_Salario_1a_Parcela), Moeda());
    EXPECT_EQ(a.texto(cf::Mes_pagto_13o_1a_Parc), QString());

    const auto &b = f.find(QStringLiteral("12/10/0002"))->second;
    // Only verba 0001 carries the RAIS flag in this termination, so neither 0700 nor 4810 is added
    // to the 800.00.
    EXPECT_EQ(b.moeda(cf::BC_RAIS), m(800.00));
    // The 10.00 of verba 0090, routine 90, is left out here as well.
    EXPECT_EQ(b.moeda(cf::C13o_Salario_1a_Parcela), m(600.00));
    EXPECT_EQ(b.moeda(cf::FGTS_s_13o_Sal_1a_Parc), m(48.00));
    EXPECT_EQ(b.texto(cf::Mes_pagto_13o_1a_Parc), QStringLiteral("12"));
    EXPECT_EQ(b.moeda(cf::C13o_Salario_2a_Parcela), m(1000.00));
    // Computed from the 1000.00 of verba 4810, as no item brings this amount: 1000.00 x 0.08 =
    // 80.00.
    EXPECT_EQ(b.moeda(cf::FGTS_s_13o_Sal_2a_Parc), m(80.00));  // 8 % fixos
    EXPECT_EQ(b.texto(cf::Mes_pagto_13o_2a_Parc), QStringLiteral("12"));
    EXPECT_EQ(b.moeda(cf::BC_INSS), m(2200.00));
    EXPECT_EQ(b.moeda(cf::Valor_INSS), m(198.00));
    // Comes from verba 0084, routine 84, and stays apart from the 198.00 of routine 11 in
    // Valor_INSS.
    EXPECT_EQ(b.moeda(cf::INSS_s_13o_Salario), m(110.00));
    EXPECT_EQ(b.moeda(cf::BC_IRRF), m(300.00));
    EXPECT_EQ(b.moeda(cf::Valor_IRRF), m(22.50));
    EXPECT_EQ(b.moeda(cf::BC_FGTS), m(1200.00));   // 2200 - 1000 do 13º
    EXPECT_EQ(b.moeda(cf::Valor_FGTS), m(96.00));  // 176 - 80

    const auto &c = f.find(QStringLiteral("12/10/0003"))->second;
    EXPECT_EQ(c.moeda(cf::C13o_Salario_2a_Parcela), m(500.00));
    EXPECT_EQ(c.moeda(cf::FGTS_s_13o_Sal_2a_Parc), m(40.00));
    // Without routine 70 nothing is taken out: base and value stay as item 0014 brought them,
    // although 4810 still fills the second instalment with 500.00 and its 40.00 of FGTS. Compare
    // with 0002, where 1000.00 and 80.00 are deducted.
    EXPECT_EQ(c.moeda(cf::BC_FGTS), m(1500.00));
    EXPECT_EQ(c.moeda(cf::Valor_FGTS), m(120.00));

    const auto &d = f.find(QStringLiteral("12/10/0004"))->second;
    for (const QString &campo : {QString(cf::BC_RAIS), QString(cf::BC_INSS), QString(cf::Valor_INSS),
                                 QString(cf::Valor_FGTS), QString(cf::C13o_Salario_2a_Parcela),
                                 QString(cf::Salario_Maternidade), QString(cf::Salario_Natalidade),
                                 QString(cf::Debito)}) {
        // Checked before the amount because moeda() reads a null as zero; an employee without
        // items must have zeros actually written.
        EXPECT_FALSE(d.campos.at(campo).isNull()) << campo.toStdString();
        EXPECT_EQ(d.moeda(campo), Moeda()) << campo.toStdString();
    }
    EXPECT_EQ(d.texto(cf::Mes_pagto_13o_1a_Parc), QString());
    EXPECT_EQ(d.texto(cf::Mes_pagto_13o_2a_Parc), QString());
}

TEST(FechamentoMesTest, FecharDeNovoTrocaAsLinhasSemDuplicar)
{
    EmpresaFechamento e;
    e.mesDezembro();
    e.fechAntigo("11/10", "0001", 9.0);
    ASSERT_TRUE(FecharMes(e.sessao, e.origem, kDez).ok());
    // Uma verba a mais depois do primeiro fechamento: o segundo a vê, sem somar ao primeiro.
    e.item("PAGA", "12/10", "0004", "0011", 80.00, 1000.00);
    ASSERT_TRUE(FecharMes(e.sessao, e.origem, kDez).ok());
    // A third closing with nothing new in between: the same input must give the same rows, neither
    // added up nor repeated.
    ASSERT_TRUE(FecharMes(e.sessao, e.origem, kDez).ok());
    const auto f = e.fech();
    EXPECT_EQ(f.size(), 5u);
    for (const char *chave : {"12/10/0001", "12/10/0002", "12/10/0003", "12/10/0004", "11/10/0001"})
        EXPECT_EQ(f.count(QString::fromLatin1(chave)), 1u) << chave;
    EXPECT_EQ(f.find(QStringLiteral("12/10/0004"))->second.moeda(cf::Valor_INSS), m(80.00));
    // The same amount as after a single closing; adding to the previous row would give 390.60 at
    // the second run.
    EXPECT_EQ(f.find(QStringLiteral("12/10/0001"))->second.moeda(cf::Valor_INSS), m(195.30));
    EXPECT_EQ(f.find(QStringLiteral("11/10/0001"))->second.moeda(cf::BC_INSS), m(9.00));
}

// Calls the calculation directly with rows held in memory, without a database, so the order in
// which employees are assembled is under the control of the test.
TEST(FechamentoMesTest, RescisaoCom13VemDasLinhasDoProprioFuncionario)
{
    const CatalogoVerbas verbas = {{QStringLiteral("0700"), {QStringLiteral("70"), QStringLiteral("P"), false}},
                                   {QStringLiteral("4810"), {QStringLiteral("00"), QStringLiteral("P"), false}},
                                   {QStringLiteral("0014"), {QStringLiteral("14"), QStringLiteral("P"), false}}};
    // The two terminations differ only by verba 0700. Both hold 1000.00 in 4810 and an FGTS item
    // of 176.00 over a base of 2200.00.
    MovimentoFuncionario com13, sem13;
    com13.rescisao = {{QStringLiteral("0700"), {}, m(400), {}},
                      {QStringLiteral("4810"), {}, m(1000), {}},
                      {QStringLiteral("0014"), {}, m(176), m(2200)}};
    sem13.rescisao = {{QStringLiteral("4810"), {}, m(1000), {}}, {QStringLiteral("0014"), {}, m(176), m(2200)}};
    EXPECT_TRUE(RescisaoCom13(com13.rescisao, verbas));
    EXPECT_FALSE(RescisaoCom13(sem13.rescisao, verbas));
    // Na ordem em que a empresa é fechada: quem vem depois de uma rescisão com 13º
    // não herda a decisão dela, e vice-versa.
    for (int vez = 0; vez < 2; ++vez) {
        // The first pass tests sem13 after com13; the second pass adds com13 after sem13. With
        // 13th, 2200 - 1000 = 1200 and 176 - 80 = 96; without it, 2200 and 176 stay whole.
        const auto a = MontarLinhaFech(kDez, QStringLiteral("0002"), com13, verbas);
        const auto b = MontarLinhaFech(kDez, QStringLiteral("0003"), sem13, verbas);
        EXPECT_EQ(a.bcFgts, m(1200));
        EXPECT_EQ(a.valorFgts, m(96));
        EXPECT_EQ(b.bcFgts, m(2200));
        EXPECT_EQ(b.valorFgts, m(176));
        EXPECT_EQ(b.fgtsSegundaParcela, m(80));
    }
}

// Vários meses montados juntos dão, mês a mês, as mesmas linhas que cada mês montado
// sozinho: os ativos de cada mês, só as verbas de cada competência, na ordem pedida.
TEST(FechamentoMesTest, VariosMesesJuntosComoCadaMesSozinho)
{
    EmpresaFechamento e;
    e.mesDezembro();
    e.item("PAGA", "10/10", "0005", "0001", 800.00, 0, "30");
    e.item("PAGF", "11/10", "0002", "0200", 300.00);
    e.item("PAGA", "11/10", "0001", "0014", 80.00, 1000.00);
    const auto verbas = LerVerbasFechamento(e.sessao, e.dados);
    ASSERT_TRUE(verbas.ok());
    // Deliberately out of calendar order, so that results returned by date instead of by request
    // would be caught. No test item belongs to 09/10, which covers a month without movement.
    const QStringList meses = {QStringLiteral("12/10"), QStringLiteral("10/10"), QStringLiteral("11/10"),
                               QStringLiteral("09/10")};
    const auto juntos = MontarFechamentos(e.sessao, e.origem, meses, *verbas);
    ASSERT_TRUE(juntos.ok());
    ASSERT_EQ(juntos->size(), std::size_t(meses.size()));
    // Turns a row into one line of text, so that a mismatch prints every field at once. Four
    // decimals keep differences smaller than a cent visible.
    const auto texto = [](const LinhaFech &l) {
        QStringList v = {l.competencia, l.funcionario, l.mesPrimeiraParcela, l.mesSegundaParcela,
                         QString::number(l.cotaIr), QString::number(l.cotaSalarioFamilia)};
        for (const Moeda &m : {l.bcRais, l.bcInss, l.valorInss, l.bcIrrf, l.valorIrrf, l.salarioFamilia, l.bcFgts,
                               l.valorFgts, l.salarioMaternidade, l.adiantamento13, l.primeiraParcela13,
                               l.fgtsPrimeiraParcela, l.segundaParcela13, l.fgtsSegundaParcela, l.irrf13, l.inss13})
            v << QString::number(m.toDouble(), 'f', 4);
        return v.join(u'|');
    };
    int comValores = 0;
    for (qsizetype c = 0; c < meses.size(); ++c) {
        SCOPED_TRACE(meses.at(c).toStdString());
        const auto sozinho = MontarFechamento(e.sessao, e.origem, meses.at(c), *verbas);
        ASSERT_TRUE(sozinho.ok());
        QStringList a, b;
        for (const LinhaFech &l : *sozinho) {
            a << texto(l);
            comValores += l.bcFgts != Moeda() || l.bcRais != Moeda();
        }
        // The result at position c must belong to the month at position c of the request; the
        // comparison below also covers the order of the rows inside the month.
        for (const LinhaFech &l : (*juntos)[std::size_t(c)])
            b << texto(l);
        EXPECT_EQ(b, a);
    }
    // Guards against a comparison of empty rows. December can supply at most three rows with
    // amounts (0001, 0002 and 0003), so reaching four requires another month to have values too.
    EXPECT_GE(comValores, 4) << "meses com verbas nos dois lados";
    EXPECT_FALSE(MontarFechamentos(e.sessao, e.origem, {QStringLiteral("11/10"), QStringLiteral("13/10")}, *verbas).ok())
        << "uma competência malformada recusa todas";
}

TEST(FechamentoMesTest, DuasEstacoesFechandoAMesmaCompetenciaNaoSomamLinhas)
{
    EmpresaFechamento e;
    e.mesDezembro();
    // A second session over the same directory plays the other workstation.
    platform::db::Session outraEstacao;
    // A primeira estação montou as linhas; a outra fecha inteira no meio; a primeira grava.
    auto primeira = MontarFechamento(e.sessao, e.origem, kDez);
    ASSERT_TRUE(primeira.ok());
    ASSERT_TRUE(FecharMes(outraEstacao, e.origem, kDez).ok());
    // The rows were assembled before the other station wrote its own, so writing has to replace
    // what the table holds now, not what it held at assembly time. Appending would leave eight
    // rows instead of four.
    ASSERT_TRUE(GravarFechamento(e.sessao, e.origem, kDez, *primeira).ok());
    const auto f = e.fech();
    EXPECT_EQ(f.size(), 4u);
    for (const char *chave : {"12/10/0001", "12/10/0002", "12/10/0003", "12/10/0004"})
        EXPECT_EQ(f.count(QString::fromLatin1(chave)), 1u) << chave;
}

TEST(FechamentoMesTest, LinhaComValorOuBaseVaziosValeZero)
{
    EmpresaFechamento e;
    e.mesDezembro();
    // Goes through gravar because item() takes doubles and cannot store a null. The vacation item
    // that follows has real amounts, so the totals must be 0 + 200.00 and 0 + 16.00.
    e.gravar(e.dados + QStringLiteral("/0001"), EmpresaFechamento::arquivo("PAGA"),
             {{cf::Competencia_SemAcento, kDez}, {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0004")},
              {cf::Codigo_da_verba_SemAcento, QStringLiteral("0014")}, {cf::Valor, QVariant()},
              {cf::Base_de_Calculo, QVariant()}});
    e.item("PAGF", "12/10", "0004", "0014", 16.00, 200.00);
    ASSERT_TRUE(FecharMes(e.sessao, e.origem, kDez).ok());
    const auto f = e.fech();
    const auto &d = f.find(QStringLiteral("12/10/0004"))->second;
    EXPECT_EQ(d.moeda(cf::BC_FGTS), m(200.00));
    EXPECT_EQ(d.moeda(cf::Valor_FGTS), m(16.00));
}

TEST(FechamentoMesTest, OitoPorCentoDo13DaRescisaoGravadoEmCentavos)
{
    EmpresaFechamento e;
    e.mesDezembro();
    // Two items of the same verba, so that the fraction of a cent has to be dealt with: 1234.57 +
    // 0.05 = 1234.62, and cutting off the decimals of the 8 % would give 98.76 instead of 98.77.
    e.item("PAGR", "12/10", "0004", "4810", 1234.57);  // 8 % = 98,7656
    e.item("PAGR", "12/10", "0004", "4810", 0.05);     // 8 % = 0,004
    ASSERT_TRUE(FecharMes(e.sessao, e.origem, kDez).ok());
    const auto f = e.fech();
    const auto &d = f.find(QStringLiteral("12/10/0004"))->second;
    EXPECT_EQ(d.moeda(cf::C13o_Salario_2a_Parcela), m(1234.62));
    EXPECT_EQ(d.moeda(cf::FGTS_s_13o_Sal_2a_Parc), m(98.77));  // 98,7696 somados, arredondados uma vez
}

// The batch is not one single transaction: each company closed before the failure keeps its rows,
// and the failure stops the ones after it. Company 0002 has an employee in FUNC.DB but no folder
// or tables.
TEST(FechamentoMesTest, LoteParaNaEmpresaSemTabelasEDeixaAsSeguintes)
{
    EmpresaFechamento e;
    e.mesDezembro();
    e.criarEmpresa("0003");
    e.funcionario("0001", QDate(2001, 1, 1), {}, "0003");
    auto r = FecharLote(e.sessao, e.dados, {QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003")},
                        kDez);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().text().contains(MensagemEmpresaSemTabelas())) << r.error().text().toStdString();
    EXPECT_EQ(e.fech("0001").size(), 4u);  // a primeira foi fechada
    EXPECT_TRUE(e.fech("0003").empty());  // a terceira ficou sem fechar
    EXPECT_FALSE(QDir(e.dados).exists(QStringLiteral("0002")));  // nada foi criado para a segunda

    // Closing 0003 by itself succeeds, which shows that it was left empty above because the batch
    // stopped and not because of its own data.
    auto so3 = FecharLote(e.sessao, e.dados, {QStringLiteral("0003")}, kDez);
    ASSERT_TRUE(so3.ok());
    EXPECT_EQ(e.fech("0003").size(), 1u);
}

struct PedidoRecusado {
    const char *empresa;
    const char *competencia;
};

class FechamentoRecusadoTest : public ::testing::TestWithParam<PedidoRecusado> {};

// The row of 7.00 sits in the very month requested. Had a malformed request been accepted for
// company 0001, that row would have been replaced or removed, so finding it alone and unchanged
// shows that the refusal came before any write.
TEST_P(FechamentoRecusadoTest, CodigoOuCompetenciaMalformadosNaoTocamNaTabela)
{
    EmpresaFechamento e;
    e.mesDezembro();
    e.fechAntigo("12/10", "0001", 7.0);
    OrigemFechamento origem{e.dados, QString::fromLatin1(GetParam().empresa)};
    const QString comp = QString::fromLatin1(GetParam().competencia);
    EXPECT_FALSE(FecharMes(e.sessao, origem, comp).ok());
    // Called separately because it can be reached without FecharMes. The list is empty on purpose:
    // accepting it would mean clearing the month and writing nothing back.
    EXPECT_FALSE(GravarFechamento(e.sessao, origem, comp, {}).ok());
    const auto f = e.fech();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f.begin()->second.moeda(cf::BC_INSS), m(7.00));
    // The code "../x" joined to the data folder would lead to "x" right under the temporary root,
    // so this is where a folder created by mistake would appear.
    EXPECT_FALSE(QDir(e.raiz.path()).exists(QStringLiteral("x")));
}

// Each pair has exactly one malformed field, so a refusal can only be due to that field. Among the
// months, 13 is out of range and "1/10" lacks the leading zero.
INSTANTIATE_TEST_SUITE_P(
    Pedidos, FechamentoRecusadoTest,
    ::testing::Values(PedidoRecusado{"0001", "12/10' OR '1'='1"}, PedidoRecusado{"0001", "13/10"},
                      PedidoRecusado{"0001", "1/10"}, PedidoRecusado{"../x", "12/10"},
                      PedidoRecusado{"0001\" --", "12/10"}, PedidoRecusado{"", "12/10"},
                      PedidoRecusado{"00'1", "12/10"}));

} // namespace
