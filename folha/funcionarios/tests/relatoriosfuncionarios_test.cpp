// Os relatórios em volta do cadastro: a linha de endereço, as relações de controle,
// os totais por CPF da retenção dos autônomos e a ficha mestra.
#include "folha/dados/tests/ambientedados.h"
#include "folha/funcionarios/relatoriosfuncionarios.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::dados;
using namespace folha::funcionarios;
namespace campos = folha::campos;

namespace {

const QDateTime kAgoraRel(QDate(2026, 12, 14), QTime(10, 0));

TEST(LinhaEnderecoFolhaTest, ComEsemComplementoEBairro)
{
    EXPECT_EQ(LinhaEnderecoEmpresaFolha(QStringLiteral("Rua A"), QStringLiteral("10"), QStringLiteral("Sala 2"),
                                        QStringLiteral("Centro"), QStringLiteral("Campinas"), QStringLiteral("SP"),
                                        QStringLiteral("13000000")),
              QStringLiteral("Rua A, 10 - Sala 2 - Centro - Campinas/SP - Cep: 13000000"));
    EXPECT_EQ(LinhaEnderecoEmpresaFolha(QStringLiteral("Rua A"), QStringLiteral("10"), {}, {}, QStringLiteral("Campinas"),
                                        QStringLiteral("SP"), QStringLiteral("13000000")),
              QStringLiteral("Rua A, 10 - Campinas/SP - Cep: 13000000"));
}

class RelatoriosFuncionariosTest : public testes::AmbienteDados {};

TEST_F(RelatoriosFuncionariosTest, RetencaoDosAutonomosTotalizaPorCpf)
{
    novaEmpresa(QStringLiteral("0001"), QStringLiteral("Padaria Modelo Ltda"));
    novaEmpresa(QStringLiteral("0002"), QStringLiteral("Oficina Central"));
    platform::db::Session outra;
    Table fs(&outra);
    fs.setDatabaseName(ambiente.pastas.dados);
    fs.setTableName(QStringLiteral("FOLHSERV.DB"));
    const auto linha = [&](const char *empresa, const char *cpf, const char *competencia, double servicos, double inss) {
        gravar(fs, {{campos::Codigo_da_empresa_SemAcento, QString::fromLatin1(empresa)},
                    {campos::CPF, QString::fromLatin1(cpf)}, {campos::Competencia_SemAcento, QString::fromLatin1(competencia)},
                    {campos::Nome, QString(QStringLiteral("Autônomo ") + QString::fromLatin1(cpf))},
                    {campos::Servicos, servicos}, {campos::Carne_I_N_S_S, inss}, {campos::Liquido_a_receber, servicos - inss}});
    };
    linha("0001", "11111111111", "11/26", 1000.0, 110.0);
    linha("0002", "11111111111", "11/26", 500.0, 55.0);
    linha("0001", "22222222222", "11/26", 300.0, 33.0);
    linha("0001", "22222222222", "10/26", 9999.0, 999.0);
    auto l = DemonstrativoRetencaoAutonomos(fs, dm1->Empresas, QStringLiteral("11/26"), kAgoraRel);
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(l->dados->rowCount(), 3);
    const platform::report::Document doc = l->relatorio->run();
    // Um autônomo por página, cada uma com o aviso do limite de contribuição.
    ASSERT_EQ(doc.pageCount(), 2) << platform::report::exportText(doc).toStdString();
    for (const auto &pagina : doc.pages)
        EXPECT_TRUE(platform::report::pageTextLines(pagina).join(u'\n').contains(
            QStringLiteral("Atenção: observar o limite de contribuição fixado pelo Inss")));
    const QString texto = platform::report::exportText(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("1.500,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("165,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("300,00")));
    // Os totais do segundo CPF recomeçam: nada soma 1.800,00.
    EXPECT_FALSE(texto.contains(QStringLiteral("1.800,00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("9.999,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Oficina Central")));
}

TEST_F(RelatoriosFuncionariosTest, RelacoesDeControleTrazemCadaEmpresa)
{
    novaEmpresa(QStringLiteral("0001"), QStringLiteral("Padaria Modelo Ltda"));
    ASSERT_TRUE(dm1->Empresas.edit().ok());
    dm1->Empresas.field(campos::Endereco).setAsString(QStringLiteral("Rua A"));
    dm1->Empresas.field(campos::Numero).setAsString(QStringLiteral("10"));
    dm1->Empresas.field(campos::Municipio).setAsString(QStringLiteral("Campinas"));
    dm1->Empresas.field(campos::UF).setAsString(QStringLiteral("SP"));
    dm1->Empresas.field(campos::CGC_MF).setAsString(QStringLiteral("12345678000199"));
    ASSERT_TRUE(dm1->Empresas.post().ok());
    novaEmpresa(QStringLiteral("0002"), QStringLiteral("Oficina Central"));
    // Um endereço comprido sai inteiro, com o CEP; sem CNPJ, a matrícula CEI.
    ASSERT_TRUE(dm1->Empresas.edit().ok());
    dm1->Empresas.field(campos::CEI_INSS).setAsString(QStringLiteral("123456789012"));
    dm1->Empresas.field(campos::Endereco).setAsString(QStringLiteral("Avenida Governador Pedro de Toledo"));
    dm1->Empresas.field(campos::Numero).setAsString(QStringLiteral("1500"));
    dm1->Empresas.field(campos::Bairro).setAsString(QStringLiteral("Jardim das Paineiras"));
    dm1->Empresas.field(campos::Municipio).setAsString(QStringLiteral("Campinas"));
    dm1->Empresas.field(campos::UF).setAsString(QStringLiteral("SP"));
    dm1->Empresas.field(campos::Cep).setAsString(QStringLiteral("13092123"));
    ASSERT_TRUE(dm1->Empresas.post().ok());
    auto controle = RelacaoEmpresasControle(dm1->Empresas, kAgoraRel);
    ASSERT_TRUE(controle.ok());
    const QString t1 = platform::report::exportText(controle->relatorio->run());
    EXPECT_TRUE(t1.contains(QStringLiteral("Relação de Empresas p/ Controle do Processamento")));
    EXPECT_TRUE(t1.contains(QStringLiteral("Oficina Central")));
    EXPECT_TRUE(t1.contains(QStringLiteral("Mês: ")));
    EXPECT_EQ(t1.count(QStringLiteral("[   ]  [   ]  [   ]  [   ]  [   ]")), 2) << t1.toStdString();
    auto cnpj = RelacaoEmpresasCNPJ(dm1->Empresas, kAgoraRel);
    ASSERT_TRUE(cnpj.ok());
    const QString t2 = platform::report::exportText(cnpj->relatorio->run());
    EXPECT_TRUE(t2.contains(QStringLiteral("Rua A, 10 - Campinas/SP - Cep:"))) << t2.toStdString();
    EXPECT_TRUE(t2.contains(QStringLiteral("12345678000199")));
    EXPECT_TRUE(t2.contains(QStringLiteral("123456789012"))) << t2.toStdString();
    EXPECT_TRUE(t2.contains(QStringLiteral("13092123"))) << t2.toStdString();
    // As duas com o mesmo título, a data e a hora.
    for (const QString &t : {t1, t2}) {
        EXPECT_TRUE(t.contains(QStringLiteral("Relação de Empresas p/ Controle do Processamento")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Data: 14/12/2026 10:00:00"))) << t.toStdString();
    }
    EXPECT_FALSE(t2.contains(QStringLiteral("(Nome, CNPJ, Endereço, Telefone)")));
    // Uma empresa sem endereço não ganha uma linha de separadores.
    EXPECT_FALSE(t2.contains(QStringLiteral(", ")+QStringLiteral(" - /")));
}

TEST(FichaMestraTest, TermoDeAberturaComOsDados)
{
    DadosFichaMestra d;
    d.razaoSocial = QStringLiteral("Padaria Modelo Ltda");
    d.fichaInicial = QStringLiteral("1");
    d.fichaInicialExtenso = QStringLiteral("um");
    d.fichaFinal = QStringLiteral("100");
    d.fichaFinalExtenso = QStringLiteral("cem");
    d.cidade = QStringLiteral("Campinas");
    d.dia = QStringLiteral("01");
    d.mes = NomeMes(3);
    d.ano = QStringLiteral("2026");
    d.fichaNumero = QStringLiteral("7");
    const auto doc = FichaMestra(d, kAgoraRel);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = platform::report::exportText(doc);
    for (const char16_t *t : {u"REGISTRO DE EMPREGADOS", u"FICHA MESTRA", u"FICHA Nr.: 7", u"TERMO DE ABERTURA",
                              u"Campinas, 01 de Março de 2026.", u"assinatura do empregador", u"artigos 41 e 42 da CLT"})
        EXPECT_TRUE(texto.simplified().contains(QString::fromUtf16(t))) << QString::fromUtf16(t).toStdString();
    EXPECT_EQ(NomeMes(12), QStringLiteral("Dezembro"));
}

} // namespace

TEST_F(RelatoriosFuncionariosTest, RelacaoDeCBOTrazOEscritorioECadaOcupacao)
{
    criar("CBO.DB");
    gravar(dm1->Contador, {{campos::Razao_Social, QStringLiteral("ESCRITÓRIO CONTÁBIL MODELO")}});
    platform::db::Table cbo(&sessao);
    cbo.setDatabaseName(ambiente.pastas.dados);
    cbo.setTableName(QStringLiteral("CBO.DB"));
    gravar(cbo, {{campos::CoCbo, QStringLiteral("848305")}, {campos::NoCbo, QStringLiteral("PADEIRO")}});
    gravar(cbo, {{campos::CoCbo, QStringLiteral("514320")}, {campos::NoCbo, QStringLiteral("FAXINEIRO")}});
    auto lista = RelacaoCBO(cbo, QDateTime(QDate(2026, 12, 14), QTime(10, 5, 30)));
    ASSERT_TRUE(lista.ok());
    const auto doc = lista->relatorio->run();
    ASSERT_EQ(doc.pageCount(), 1);
    // A4 em pé.
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(210), 1.0);
    EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(297), 1.0);
    QStringList linhas;
    for (const QString &l : platform::report::pageTextLines(doc.pages[0]))
        linhas << l.simplified();
    const QString t = linhas.join(u'\n');
    for (const char16_t *esperado : {u"LISTAGEM DO NOVO CBO", u"ESCRITÓRIO CONTÁBIL MODELO", u"Data: 14/12/2026 10:05:30",
                                     u"Página: 1", u"Código Ocupação", u"848305 PADEIRO", u"514320 FAXINEIRO"})
        EXPECT_TRUE(t.contains(QString::fromUtf16(esperado))) << QString::fromUtf16(esperado).toStdString() << "\n"
                                                              << t.toStdString();
}
