// A lista dos erros possíveis do livro de saídas: cada achado com a sua linha, o
// cliente sem conta uma só vez na lista sintética, os resumos dos CCA e a recusa do
// código de empresa que não forma nome de arquivo.
#include "fiscal/escrita/errossaidas.h"

#include "fiscal/escrita/tests/escrita_fixture.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;
using fiscal::escrita::testes::ExercicioEscrita;
namespace cp = fiscal::campos;

class ErrosSaidasTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        for (platform::db::Table *t : {&ex.dm2->HCCA, &ex.dm2->DCCA, &ex.dm2->PesqPlanCont})
            ASSERT_TRUE(t->open().ok()) << t->name().toStdString();
        ExercicioEscrita::linha(ex.dm2->HCCA, {{cp::CCA, QStringLiteral("0001")}});
        ExercicioEscrita::linha(ex.dm2->HCCA, {{cp::CCA, QStringLiteral("0002")}});
        ExercicioEscrita::linha(ex.dm2->DCCA, {{cp::CCA, QStringLiteral("0001")},
                                               {cp::CodCta, QStringLiteral("CCC.CCC-C")},
                                               {cp::DebCred, QStringLiteral("D")}});
        ExercicioEscrita::linha(ex.dm2->DCCA, {{cp::CCA, QStringLiteral("0002")},
                                               {cp::CodCta, QStringLiteral("111.001-1")},
                                               {cp::DebCred, QStringLiteral("D")}});
        t.saidas = &ex.dm2->Saidas;
        t.hcca = &ex.dm2->HCCA;
        t.dcca = &ex.dm2->DCCA;
        t.fornecedores = &ex.fornecedores;
        t.planoContas = &ex.dm2->PesqPlanCont;
        t.consulta = &consulta;
        t.pastaExercicio = ex.pasta.path();
        t.codigoEmpresa = ex.codigo;
        t.agora = QDateTime(QDate(2010, 5, 3), QTime(10, 20, 30));
    }
    void nota(const char *numero, const char *cca, const char *jub, const char *cnpj = "")
    {
        ExercicioEscrita::linha(ex.dm2->Saidas, {{cp::Dia_Mes, QStringLiteral("10/03")},
                                                 {cp::Nota, QString::fromLatin1(numero)},
                                                 {cp::CODCONTA, QString::fromLatin1(cca)},
                                                 {cp::CFOP, QStringLiteral("5102")},
                                                 {cp::Jub, QString::fromLatin1(jub)},
                                                 {cp::CGCCPF, QString::fromLatin1(cnpj)}});
    }
    ExercicioEscrita ex;
    platform::db::Query consulta{&ex.sessao};
    TabelasErrosSaidas t;
};

TEST_F(ErrosSaidasTest, LivroVazioNaoTemErros)
{
    const auto l = ListarErrosSaidas(t);
    ASSERT_TRUE(l.ok()) << l.error().text().toStdString();
    EXPECT_EQ(l->first(), QStringLiteral("REG. SAÍDAS - LISTAGEM DE ERROS POSSÍVEIS   -   Data: 03/05/2010   Hora: 10:20:30"));
    EXPECT_EQ(MensagemErrosSaidas(*l), QStringLiteral("Nenhum erro foi encontrado."));
}

TEST_F(ErrosSaidasTest, CadaAchadoESeusResumos)
{
    EXPECT_TRUE(CCA_A_Prazo(ex.dm2->HCCA, ex.dm2->DCCA, QStringLiteral("0001")));
    EXPECT_FALSE(CCA_A_Prazo(ex.dm2->HCCA, ex.dm2->DCCA, QStringLiteral("0002")));
    nota("000001", "", "02");
    nota("000002", "0001", "02");
    nota("000003", "0002", "Fal");
    nota("000004", "9999", "02");
    nota("000005", "0001", "Fal", "11.222.333/0001-81");
    nota("000006", "0001", "Fal", "11.222.333/0001-81");
    const auto l = ListarErrosSaidas(t);
    ASSERT_TRUE(l.ok()) << l.error().text().toStdString();
    const QString texto = l->join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral(" - CCA não informado - NF Nr.: 000001  Nome: "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(" - CCA à prazo x Integração à vista marcada - NF Nr.: 000002")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" - CCA à vista x Integração à vista NÃO marcada - NF Nr.: 000003")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" - CCA não cadastrado: 9999")));
    EXPECT_EQ(texto.count(QStringLiteral("Conta Contábil Cliente não informada")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("Conta Contábil não informada no cadastro de Clientes")), 1)
        << "o cliente uma só vez na lista sintética";
    EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO DOS CCAs UTILIZADOS - TODOS OS PERÍODOS\n\nCCA: \nCCA: 0001\nCCA: 0002\nCCA: 9999")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CCA: 0002 - CFOP: 5102")));
    EXPECT_NE(MensagemErrosSaidas(*l), QStringLiteral("Nenhum erro foi encontrado."));
}

TEST_F(ErrosSaidasTest, CodigoDeEmpresaQueNaoFormaNomeEhRecusado)
{
    t.codigoEmpresa = QStringLiteral("0\" x");
    EXPECT_FALSE(ListarErrosSaidas(t).ok());
}

// As entradas: a compra à vista é "01", o CCA à prazo credita o fornecedor
// ("FFF.FFF-F", "C"), o CNPJ vazio é fornecedor não cadastrado e a conta é a do
// fornecedor; os resumos saem do arquivo de entradas.
TEST_F(ErrosSaidasTest, EntradasComAMarcaEAContaDoFornecedor)
{
    ExercicioEscrita::linha(ex.dm2->HCCA, {{cp::CCA, QStringLiteral("0003")}});
    ExercicioEscrita::linha(ex.dm2->DCCA, {{cp::CCA, QStringLiteral("0003")},
                                           {cp::CodCta, QStringLiteral("FFF.FFF-F")},
                                           {cp::DebCred, QStringLiteral("C")}});
    EXPECT_TRUE(CCA_A_PrazoEntradas(ex.dm2->HCCA, ex.dm2->DCCA, QStringLiteral("0003")));
    EXPECT_FALSE(CCA_A_PrazoEntradas(ex.dm2->HCCA, ex.dm2->DCCA, QStringLiteral("0001")))
        << "a linha do cliente não faz a compra à prazo";
    const auto entrada = [this](const char *numero, const char *cca, const char *jub, const char *cnpj) {
        ExercicioEscrita::linha(ex.dm2->Entradas, {{cp::Dia_Mes, QStringLiteral("10/03")},
                                                   {cp::Nota, QString::fromLatin1(numero)},
                                                   {cp::CODCONTA, QString::fromLatin1(cca)},
                                                   {cp::CFOP, QStringLiteral("1102")},
                                                   {cp::Jub, QString::fromLatin1(jub)},
                                                   {cp::CGCCPF, QString::fromLatin1(cnpj)}});
    };
    entrada("000001", "0003", "01", "11.222.333/0001-81");
    entrada("000002", "0002", "Fal", "11.222.333/0001-81");
    entrada("000003", "0003", "Fal", "");
    entrada("000004", "0003", "Fal", "11.222.333/0001-81");
    t.livro = Livro::Entradas;
    t.saidas = &ex.dm2->Entradas;
    const auto l = ListarErrosSaidas(t);
    ASSERT_TRUE(l.ok()) << l.error().text().toStdString();
    const QString texto = l->join(u'\n');
    EXPECT_TRUE(l->first().startsWith(QStringLiteral("REG. ENTRADAS - LISTAGEM DE ERROS POSSÍVEIS   -   Data: ")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" - CCA à prazo x Integração à vista marcada - NF Nr.: 000001")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(" - CCA à vista x Integração à vista NÃO marcada - NF Nr.: 000002")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" - Fornecedor não cadastrado - CNPJ/CPF:  - Nome: ")));
    EXPECT_EQ(texto.count(QStringLiteral(" - Conta Contábil Fornecedor não informada no Cadastro do Fornecedor")), 2)
        << "as notas 2 e 4, não a 1 (à vista)";
    EXPECT_EQ(texto.count(QStringLiteral("Conta Contábil não informada no cadastro de Fornecedores")), 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("LISTA SINTÉTICA DE FORNECEDORES COM CONTA CONTÁBIL EM BRANCO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CCA: 0003 - CFOP: 1102"))) << "o resumo do arquivo de entradas";
    EXPECT_FALSE(texto.contains(QStringLiteral("Cliente")));
}

} // namespace
