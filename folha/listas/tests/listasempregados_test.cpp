// As listas por data de referência: o período aquisitivo em aberto em dias
// corridos (364 e 365), o terminado que aparece desde o seu último dia, o inativo
// que nunca aparece; contratos pelo mês e ano, avisos e aniversários só pelo mês;
// o texto das páginas de cada lista; o cadastro de funcionários com os inativos a
// zero e sem eles; todas as empresas na ordem do cadastro de empresas.
#include "folha/listas/listasempregados.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::listas;
namespace cf = folha::campos;

namespace {

QStringList linhasTexto(const platform::report::Document &doc, int pagina)
{
    QStringList l;
    for (const QString &s : platform::report::pageTextLines(doc.pages[static_cast<std::size_t>(pagina)]))
        l << s.simplified();
    return l;
}

EmpregadoLista empregado(const char *codigo, const char *nome, QDate admissao, const char *situacao = "01")
{
    EmpregadoLista e;
    e.empresa = QStringLiteral("0001");
    e.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    e.codigo = QString::fromLatin1(codigo);
    e.nome = QString::fromLatin1(nome);
    e.admissao = admissao;
    e.situacao = QString::fromLatin1(situacao);
    e.cargo = QStringLiteral("PADEIRO");
    return e;
}

TEST(ListasEmpregados, PeriodoAquisitivoEmDiasCorridos)
{
    const QDate adm(2009, 3, 10);
    const struct {
        std::vector<QDate> paas;
        QDate fim;
    } casos[] = {
        {{}, QDate(2010, 3, 9)},
        // Férias do primeiro período: o seguinte termina 365 dias depois do PAA.
        {{QDate(2010, 3, 9)}, QDate(2011, 3, 9)},
        {{QDate(2010, 3, 9), QDate(2011, 3, 9)}, QDate(2012, 3, 8)},
        // Um PAA anterior ao fim corrente não conta.
        {{QDate(2009, 12, 31)}, QDate(2010, 3, 9)},
        // As linhas valem na ordem em que vêm: a mais antiga depois da recente é ignorada.
        {{QDate(2011, 3, 9), QDate(2010, 3, 9)}, QDate(2012, 3, 8)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(PeriodoAquisitivoAberto(adm, c.paas), c.fim) << c.paas.size();
    EXPECT_FALSE(PeriodoAquisitivoAberto(QDate(), {}).isValid());
}

TEST(ListasEmpregados, FeriasVencidasDesdeOUltimoDiaDoPeriodo)
{
    const std::vector<EmpregadoLista> emp{empregado("0001", "ANA", QDate(2009, 3, 10)),
                                          empregado("0002", "BETO DEMITIDO", QDate(2009, 3, 10), "02"),
                                          empregado("0003", "CAIO COM FERIAS", QDate(2009, 3, 10)),
                                          empregado("0004", "DORA SEM ADMISSAO", QDate())};
    const QHash<QString, std::vector<QDate>> paas{{QStringLiteral("0003"), {QDate(2010, 3, 9)}}};
    EXPECT_TRUE(SelecionarLista(ListaEmpregados::FeriasVencidas, emp, QDate(2010, 3, 8), paas).empty());
    const auto linhas = SelecionarLista(ListaEmpregados::FeriasVencidas, emp, QDate(2010, 3, 9), paas);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].e.nome, QStringLiteral("ANA"));
    EXPECT_EQ(linhas[0].pade, QDate(2009, 3, 10));
    EXPECT_EQ(linhas[0].paa, QDate(2010, 3, 9));
    EXPECT_EQ(linhas[0].pga, QDate(2011, 3, 9));

    const auto doc = RelatorioLista(ListaEmpregados::FeriasVencidas, linhas,
                                    {QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                                     QStringLiteral("12345678000190"), QStringLiteral("123.456.789.110")},
                                    QDate(2010, 3, 9), QDateTime(QDate(2010, 3, 9), QTime(8, 30)));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = linhasTexto(doc, 0);
    for (const char *esperada :
         {"Relatório de Férias Vencidas", "Empresa: 0001 - PADARIA MODELO LTDA",
          "CGC/MF: 12345678000190 Insc. Est.: 123.456.789.110", "Data de referência: 09/03/2010",
          "Cód. Nome do funcionário Admissão Aquis. de Aquis. a Prazo até",
          "0001 ANA 10/03/2009 10/03/2009 09/03/2010 09/03/2011"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperada))) << esperada << "\n" << t.join(u'\n').toStdString();
    EXPECT_EQ(MensagemListaVazia(ListaEmpregados::FeriasVencidas, QDate(2010, 3, 8)),
              QStringLiteral("Nenhum período aquisitivo completo até 08/03/2010"));
}

TEST(ListasEmpregados, ContratosPeloMesEAnoAvisosEAniversariosSoPeloMes)
{
    const QDate ref(2024, 3, 31);
    const struct {
        ListaEmpregados lista;
        QDate data;
        bool listado;
    } casos[] = {
        {ListaEmpregados::FimContratos, QDate(2024, 3, 1), true},
        {ListaEmpregados::FimContratos, QDate(2023, 3, 15), false},
        {ListaEmpregados::FimContratos, QDate(2024, 4, 1), false},
        {ListaEmpregados::ComunicacaoExpiracao, QDate(2024, 3, 31), true},
        {ListaEmpregados::ComunicacaoExpiracao, QDate(2025, 3, 31), false},
        {ListaEmpregados::FimAvisoPrevio, QDate(2023, 3, 15), true},
        {ListaEmpregados::FimAvisoPrevio, QDate(2024, 2, 29), false},
        {ListaEmpregados::Aniversariantes, QDate(1980, 3, 2), true},
        {ListaEmpregados::Aniversariantes, QDate(1980, 4, 2), false},
        {ListaEmpregados::Aniversariantes, QDate(), false},
    };
    for (const auto &c : casos) {
        EmpregadoLista e = empregado("0001", "ANA", QDate(2020, 1, 1));
        e.fimContrato = e.fimAviso = e.nascimento = c.data;
        const auto linhas = SelecionarLista(c.lista, {e}, ref);
        EXPECT_EQ(linhas.size(), c.listado ? 1u : 0u) << TituloLista(c.lista).toStdString() << " "
                                                      << c.data.toString().toStdString();
        if (c.listado && !linhas.empty())
            EXPECT_EQ(linhas[0].data, c.data);
    }
}

TEST(ListasEmpregados, ContratosDeCadaEmpresaNumaPaginaEComunicacaoPorEmpregado)
{
    EmpregadoLista a = empregado("0001", "ANA", QDate(2024, 1, 2));
    EmpregadoLista b = empregado("0002", "BETO", QDate(2024, 1, 5));
    EmpregadoLista c = empregado("0001", "CAIO", QDate(2024, 1, 8));
    c.empresa = QStringLiteral("0002");
    c.razaoSocial = QStringLiteral("MERCADO DOIS");
    for (EmpregadoLista *e : {&a, &b, &c})
        e->fimContrato = QDate(2024, 3, 31);
    const auto linhas = SelecionarLista(ListaEmpregados::FimContratos, {a, b, c}, QDate(2024, 3, 31));
    const EmpresaLista emp{QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                           QStringLiteral("12345678000190"), QString()};
    const QDateTime agora(QDate(2024, 3, 20), QTime(14, 0));

    const auto lista = RelatorioLista(ListaEmpregados::FimContratos, linhas, emp, QDate(2024, 3, 31), agora);
    ASSERT_EQ(lista.pageCount(), 2);
    const QStringList p1 = linhasTexto(lista, 0), p2 = linhasTexto(lista, 1);
    EXPECT_TRUE(p1.contains(QStringLiteral("Relatório de Término de Contratos a Prazo")));
    EXPECT_EQ(p1.count(QStringLiteral("0001 PADARIA MODELO LTDA")), 2) << p1.join(u'\n').toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("0002 BETO 05/01/2024 31/03/2024 PADEIRO")));
    EXPECT_FALSE(p1.join(u'\n').contains(QStringLiteral("CGC/MF")));
    EXPECT_TRUE(p2.contains(QStringLiteral("0002 MERCADO DOIS")));
    EXPECT_TRUE(p2.contains(QStringLiteral("0001 CAIO 08/01/2024 31/03/2024 PADEIRO")));

    const auto memo = RelatorioLista(ListaEmpregados::ComunicacaoExpiracao, linhas, emp, QDate(2024, 3, 31), agora);
    ASSERT_EQ(memo.pageCount(), 3);
    const QString m = linhasTexto(memo, 1).join(u'\n');
    for (const char *esperado :
         {"COMUNICAÇÃO INTERNA", "CNPJ/MF: 12345678000190", "Administração",
          "Expiração de prazo de contrato de experiência à prazo determinado", "Funcionário: 0002 BETO",
          "Término do contrato: 31/03/2024", "APROVADO", "DISPENSADO", "Visto do chefe da seção",
          "Em: ____/____/_____"})
        EXPECT_TRUE(m.contains(QString::fromUtf8(esperado))) << esperado << "\n" << m.toStdString();
}

class CadastroFuncionariosTeste : public testing::Test {
protected:
    void SetUp() override
    {
        folha::testes::CriarArquivoFolha(dados(), "EMPRESAS.DB", QStringLiteral("EMPRESAS.DB"));
        folha::testes::CriarArquivoFolha(dados(), "FUNC.DB", QStringLiteral("FUNC.DB"));
        folha::testes::CriarArquivoFolha(dados(), "SALALTR.DB", QStringLiteral("SalAltr.db"));
        for (const auto &[cod, razao] : {std::pair{"0002", "MERCADO DOIS"}, std::pair{"0001", "PADARIA MODELO LTDA"}})
            folha::testes::GravarRegistro(sessao, dados(), QStringLiteral("EMPRESAS.DB"),
                                          {{QString(cf::Codigo), QString::fromLatin1(cod)},
                                           {QString(cf::Razao_Social), QString::fromLatin1(razao)}});
        const struct {
            const char *empresa, *codigo, *nome, *situacao;
            QDate admissao;
            double salario;
        } funcs[] = {{"0001", "0003", "CARLA", "01", QDate(2020, 5, 4), 1500},
                     {"0001", "0001", "BRUNO INATIVO", "02", QDate(2018, 2, 1), 1800},
                     {"0001", "0002", "ALICE", "05", QDate(2021, 7, 1), 1234.56},
                     {"0002", "0001", "DAVI", "01", QDate(2022, 1, 3), 2000},
                     {"0002", "0002", "EVA DEMITIDA", "02", QDate(2022, 1, 3), 2000}};
        for (const auto &f : funcs)
            folha::testes::GravarRegistro(sessao, dados(), QStringLiteral("FUNC.DB"),
                                          {{QString(cf::Codigo_da_empresa), QString::fromLatin1(f.empresa)},
                                           {QString(cf::Codigo_do_funcionario), QString::fromLatin1(f.codigo)},
                                           {QString(cf::Nome), QString::fromLatin1(f.nome)},
                                           {QString(cf::Situacao), QString::fromLatin1(f.situacao)},
                                           {QString(cf::Data_de_admissao), f.admissao},
                                           {QString(cf::Cargo), QStringLiteral("PADEIRO")},
                                           {QString(cf::Salario_Base), f.salario}});
    }
    QString dados() const { return raiz.path(); }

    QTemporaryDir raiz;
    platform::db::Session sessao;
};

TEST_F(CadastroFuncionariosTeste, InativosComSalarioZeroOuDeFora)
{
    platform::db::Table func(&sessao);
    func.setDatabaseName(dados());
    func.setTableName(QStringLiteral("FUNC.DB"));
    ASSERT_TRUE(func.open().ok());
    ASSERT_TRUE(func.setFilter(QStringLiteral("[Código da empresa]='0001'")).ok());
    ASSERT_TRUE(func.setFiltered(true).ok());
    platform::db::Table historico(&sessao);
    historico.setDatabaseName(dados());
    historico.setTableName(QStringLiteral("SalAltr.db"));
    ASSERT_TRUE(historico.open().ok());

    auto com = LerCadastroFuncionarios(func, historico, QStringLiteral("03/24"), true, OrdemCadastro::Codigo);
    ASSERT_TRUE(com.ok()) << com.error().text().toStdString();
    ASSERT_EQ(com->size(), 3u);
    EXPECT_EQ((*com)[0].nome, QStringLiteral("BRUNO INATIVO"));
    EXPECT_EQ((*com)[0].salario, platform::text::Currency());
    EXPECT_EQ((*com)[1].salario, platform::text::Currency::fromRaw(12345600));

    auto sem = LerCadastroFuncionarios(func, historico, QStringLiteral("03/24"), false, OrdemCadastro::Nome);
    ASSERT_TRUE(sem.ok());
    ASSERT_EQ(sem->size(), 2u);
    EXPECT_EQ((*sem)[0].nome, QStringLiteral("ALICE"));
    EXPECT_EQ((*sem)[1].nome, QStringLiteral("CARLA"));

    auto porAdmissao = LerCadastroFuncionarios(func, historico, QStringLiteral("03/24"), true, OrdemCadastro::Admissao);
    ASSERT_TRUE(porAdmissao.ok());
    EXPECT_EQ((*porAdmissao)[0].codigo, QStringLiteral("0001"));
    EXPECT_EQ((*porAdmissao)[2].codigo, QStringLiteral("0002"));

    const auto doc = CadastroFuncionarios(QStringLiteral("PADARIA MODELO LTDA"), *com,
                                          QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    const QString t = linhasTexto(doc, 0).join(u'\n');
    for (const char *esperado : {"Empresa: PADARIA MODELO LTDA", "CADASTRO DE FUNCIONÁRIOS", "Item 1 0001 BRUNO INATIVO",
                                 "Item 3 0003 CARLA", "Salário base atual: 0,00", "Salário base atual: 1.234,56",
                                 "Admissão: 01/07/2021"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

TEST_F(CadastroFuncionariosTeste, TodasAsEmpresasNaOrdemDoCadastroSoAsSituacoesDaFolha)
{
    auto todos = LerEmpregadosTodasEmpresas(sessao, dados());
    ASSERT_TRUE(todos.ok()) << todos.error().text().toStdString();
    QStringList nomes;
    for (const EmpregadoLista &e : *todos)
        nomes << e.empresa + u' ' + e.razaoSocial + u' ' + e.nome;
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("0002 MERCADO DOIS DAVI"),
                                  QStringLiteral("0001 PADARIA MODELO LTDA CARLA"),
                                  QStringLiteral("0001 PADARIA MODELO LTDA ALICE")}));
}

} // namespace
