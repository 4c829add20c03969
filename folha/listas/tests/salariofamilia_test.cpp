// O salário-família: o aniversário de 14 anos é o do calendário; quem faz 14 anos no
// mês recebe o comunicado e sai da contagem, quem já tinha 14 anos sai sem comunicado,
// quem não tem data de nascimento continua contado; um comunicado por página.
#include "folha/listas/salariofamilia.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::listas;

namespace {

TEST(QuatorzeAnos, PeloCalendario)
{
    // Nascido em 01/04/2010: 14 anos em 01/04/2024, não em 29/03/2024 (5110 dias).
    EXPECT_EQ(QuatorzeAnos(QDate(2010, 4, 1)), QDate(2024, 4, 1));
    EXPECT_EQ(QuatorzeAnos(QDate(2008, 2, 29)), QDate(2022, 2, 28));
    EXPECT_EQ(QuatorzeAnos(QDate(2010, 2, 28)), QDate(2024, 2, 28));
}

TEST(RecontarQuotas, CasosDoMes)
{
    const QDate primeiro(2024, 3, 1), ultimo(2024, 3, 31);
    const struct {
        const char *caso;
        DependenteSalarioFamilia dep;
        int quotas;
        bool comunicado;
    } casos[] = {
        {"faz 14 no primeiro dia", {QStringLiteral("A"), true, QDate(2010, 3, 1)}, 0, true},
        {"faz 14 no último dia", {QStringLiteral("B"), true, QDate(2010, 3, 31)}, 0, true},
        {"faz 14 no mês seguinte (5110 dias cairiam em março)", {QStringLiteral("C"), true, QDate(2010, 4, 1)}, 1, false},
        {"já tinha 14 anos", {QStringLiteral("D"), true, QDate(2010, 2, 28)}, 0, false},
        {"sem data de nascimento", {QStringLiteral("E"), true, QDate()}, 1, false},
        {"sem cota SF", {QStringLiteral("F"), false, QDate(2010, 3, 10)}, 0, false},
        {"criança", {QStringLiteral("G"), true, QDate(2020, 5, 5)}, 1, false},
        {"criança inativa", {QStringLiteral("H"), true, QDate(2020, 5, 5), false}, 0, false},
        {"inativo que faria 14 no mês", {QStringLiteral("I"), true, QDate(2010, 3, 10), false}, 0, false},
    };
    for (const auto &c : casos) {
        const RecontagemSalarioFamilia r = RecontarQuotas({c.dep}, primeiro, ultimo);
        EXPECT_EQ(r.quotas, c.quotas) << c.caso;
        EXPECT_EQ(r.expiram.size(), c.comunicado ? 1u : 0u) << c.caso;
    }
}

TEST(ComunicadosSalarioFamilia, UmPorPaginaComOsDados)
{
    ComunicadoSalarioFamilia a;
    a.cnpj = QStringLiteral("12.345.678/0001-90");
    a.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    a.municipio = QStringLiteral("CAMPINAS");
    a.uf = QStringLiteral("SP");
    a.funcionario = QStringLiteral("ANA SOUZA");
    a.ctps = QStringLiteral("12345");
    a.serieCtps = QStringLiteral("001");
    a.ufCtps = QStringLiteral("SP");
    a.dependente = QStringLiteral("PEDRO SOUZA");
    a.nascimento = QDate(2010, 3, 15);
    a.primeiroDiaCompetencia = QDate(2024, 3, 1);
    ComunicadoSalarioFamilia b = a;
    b.cnpj.clear();
    b.cei = QStringLiteral("123456789012");
    b.dependente = QStringLiteral("MARIA SOUZA");
    const auto doc = ComunicadosSalarioFamilia({a, b});
    ASSERT_EQ(doc.pageCount(), 2);
    QStringList p1, p2;
    for (const QString &s : platform::report::pageTextLines(doc.pages[0]))
        p1 << s.simplified();
    for (const QString &s : platform::report::pageTextLines(doc.pages[1]))
        p2 << s.simplified();
    const QString t1 = p1.join(u'\n');
    EXPECT_TRUE(t1.contains(QStringLiteral("COMUNICADO DE EXPIRAÇÃO DO DIREITO À PERCEPÇÃO DO SALÁRIO FAMÍLIA")))
        << t1.toStdString();
    EXPECT_TRUE(t1.contains(QStringLiteral("CNPJ/MF: 12.345.678/0001-90")));
    EXPECT_TRUE(t1.contains(QStringLiteral("Dependente: PEDRO SOUZA")));
    EXPECT_TRUE(t1.contains(QStringLiteral("Data de nascimento: 15/03/2010")));
    EXPECT_TRUE(t1.contains(QStringLiteral("CTPS/Série: 12345/001-SP")));
    EXPECT_TRUE(t1.contains(QStringLiteral("CAMPINAS/SP")));
    EXPECT_TRUE(t1.contains(QStringLiteral("01 de março de 2024.")));
    EXPECT_TRUE(t1.contains(QStringLiteral("Portaria MPAS nº 3040/82.")));
    EXPECT_FALSE(t1.contains(QStringLiteral("MARIA SOUZA")));
    const QString t2 = p2.join(u'\n');
    EXPECT_TRUE(t2.contains(QStringLiteral("CEI/INSS: 123456789012"))) << t2.toStdString();
    EXPECT_TRUE(t2.contains(QStringLiteral("Dependente: MARIA SOUZA")));
}

namespace cf = folha::campos;

// Duas empresas pequenas: a contagem das cotas gravada em cada empregado e os
// comunicados do mês na ordem da empresa.
TEST(RecalcularSalarioFamilia, TodasAsEmpresas)
{
    QTemporaryDir raiz;
    platform::db::Session sessao;
    const QString dados = raiz.path();
    folha::testes::CriarArquivoFolha(dados, "EMPRESAS.DB", QStringLiteral("EMPRESAS.DB"));
    folha::testes::CriarArquivoFolha(dados, "FUNC.DB", QStringLiteral("FUNC.DB"));
    folha::testes::CriarArquivoFolha(dados, "DEPEN.DB", QStringLiteral("DEPEN.DB"));
    const auto empresa = [&](const char *codigo, const char *razao, const char *cnpj, const char *cei) {
        folha::testes::GravarRegistro(sessao, dados, QStringLiteral("EMPRESAS.DB"),
                                      {{QString(cf::Codigo), QString::fromLatin1(codigo)},
                                       {QString(cf::Razao_Social), QString::fromLatin1(razao)},
                                       {QString(cf::CGC_MF), QString::fromLatin1(cnpj)},
                                       {QString(cf::CEI_INSS), QString::fromLatin1(cei)},
                                       {QString(cf::Municipio), QStringLiteral("CAMPINAS")},
                                       {QString(cf::UF), QStringLiteral("SP")}});
    };
    const auto func = [&](const char *emp, const char *codigo, const char *nome, int cotas) {
        folha::testes::GravarRegistro(sessao, dados, QStringLiteral("FUNC.DB"),
                                      {{QString(cf::Codigo_da_empresa), QString::fromLatin1(emp)},
                                       {QString(cf::Codigo_do_funcionario), QString::fromLatin1(codigo)},
                                       {QString(cf::Nome), QString::fromLatin1(nome)},
                                       {QString(cf::Carteira_Profissional), QStringLiteral("12345")},
                                       {QString(cf::Serie_da_CTPS), QStringLiteral("001")},
                                       {QString(cf::UF_da_CTPS), QStringLiteral("SP")},
                                       {QString(cf::Cota_Salario_Familia), QVariant(cotas)}});
    };
    const auto dep = [&](const char *emp, const char *codigo, const char *nome, bool cota, QDate nascimento,
                         bool ativo = true) {
        folha::testes::GravarRegistro(sessao, dados, QStringLiteral("DEPEN.DB"),
                                      {{QString(cf::Codigo_da_empresa_SemAcento), QString::fromLatin1(emp)},
                                       {QString(cf::Codigo_do_funcionario_SemAcento), QString::fromLatin1(codigo)},
                                       {QString(cf::Nome), QString::fromLatin1(nome)},
                                       {QString(cf::Cota_SF), QVariant(cota)},
                                       {QString(cf::Situacao), QVariant(ativo)},
                                       {QString(cf::Data_de_Nascimento),
                                        nascimento.isValid() ? QVariant(nascimento) : QVariant()}});
    };
    empresa("0002", "OFICINA LTDA", "", "123456789012");
    empresa("0001", "PADARIA MODELO LTDA", "12345678000190", "");
    func("0002", "0001", "CARLOS", 1);
    func("0001", "0001", "ANA", 3);
    dep("0002", "0001", "LUCAS", true, QDate(2010, 3, 20));
    dep("0001", "0001", "PEDRO", true, QDate(2010, 3, 1));   // 14 anos no mês
    dep("0001", "0001", "JOAO", true, QDate(2010, 4, 1));    // só em abril (5110 dias cairiam em março)
    dep("0001", "0001", "MARIA", true, QDate());             // sem nascimento: continua
    dep("0001", "0001", "LIA", false, QDate(2015, 1, 1));     // sem cota
    dep("0001", "0001", "RUI", true, QDate(2015, 1, 1), false); // inativo: não conta

    auto r = RecalcularSalarioFamilia(sessao, dados, QDate(2024, 3, 1));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].dependente, QStringLiteral("PEDRO"));
    EXPECT_EQ((*r)[0].cnpj, QStringLiteral("12345678000190"));
    EXPECT_EQ((*r)[0].funcionario, QStringLiteral("ANA"));
    EXPECT_EQ((*r)[1].dependente, QStringLiteral("LUCAS"));
    EXPECT_EQ((*r)[1].cei, QStringLiteral("123456789012"));

    platform::db::Table t(&sessao);
    t.setDatabaseName(dados);
    t.setTableName(QStringLiteral("FUNC.DB"));
    ASSERT_TRUE(t.open().ok());
    QHash<QString, qint64> cotas;
    for (platform::Status s = t.first(); s && !t.eof(); s = t.next())
        cotas.insert(t.field(cf::Nome).asString(), t.field(cf::Cota_Salario_Familia).asInteger());
    EXPECT_EQ(cotas.value(QStringLiteral("ANA")), 2);
    EXPECT_EQ(cotas.value(QStringLiteral("CARLOS")), 0);

    auto abril = RecalcularSalarioFamilia(sessao, dados, QDate(2024, 5, 1));
    ASSERT_TRUE(abril.ok());
    EXPECT_TRUE(abril->empty()) << "em maio ninguém faz 14 anos";
    EXPECT_EQ(MensagemSemComunicado(), QStringLiteral("Nenhum comunicado a ser impresso neste mês."));
}

} // namespace
