// Os eventos fixos: a conferência do arquivo do ponto (linhas de outro tamanho
// ignoradas, outra empresa e cadastros desconhecidos listados, valor inválido e
// evento repetido sem gravar nada), a importação numa transação, a cópia para uma
// nova competência que só acrescenta o que falta, a exclusão por empregado e por
// empresa e o leiaute impresso.
#include "folha/eventos/eventosfixos.h"

#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::eventos;

// Checks the fixed events without any window. Lines of the time-clock file go through
// AnalisarArquivoPonto, which yields accepted events, a list of refused lines or a single error,
// and EventosFixos then stores, copies and deletes events in PONTO.DB. The analysis tests touch no
// table: employees, verbas and existing keys are passed in by hand. The storage tests share a
// fixture that gives each test its own temporary directory, so no event carries over between
// tests. The function here is called by LeakSanitizer at run time and keeps leaks found in
// libfontconfig from failing the run.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Employee 0009 and verba 9999, used in the lines below, are absent from these two sets; that
// absence is what makes their lines count as unregistered.
const QSet<QString> kFuncionarios = {QStringLiteral("0001"), QStringLiteral("0002")};
const QHash<QString, QString> kVerbas = {{QStringLiteral("0050"), QStringLiteral("HORAS NORMAIS")},
                                         {QStringLiteral("0060"), QStringLiteral("HORAS EXTRAS 50%")}};

TEST(AnalisarArquivoPonto, ConfereOArquivoInteiro)
{
    // Fields are read by position: company in 1-4, employee in 5-8, verba in 9-12 and value in
    // 13-22. The first line therefore splits into 0001, 0002, 0050 and 1234567,50. The last one
    // pads its value with spaces instead of zeros, still has 22 characters, and must be accepted
    // as 12.25.
    const QByteArray arquivo = "0001000200501234567,50\r\n"  // aceita
                               "000100020060      8,5\r\n"   // 21 caracteres: ignorada sem aviso
                               "0001000200600000008,5 x\r\n" // 23: idem
                               "0002000100500000010,00\r\n"  // outra empresa
                               "0001000900500000010,00\r\n"  // empregado sem cadastro
                               "0001000199990000010,00\r\n"  // verba sem cadastro
                               "000100010060     12,25\r\n";
    const AnalisePonto a = AnalisarArquivoPonto(arquivo, QStringLiteral("0001"), QStringLiteral("03/24"),
                                                kFuncionarios, kVerbas, {});
    EXPECT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
    ASSERT_EQ(a.eventos.size(), 2u);
    EXPECT_EQ(a.eventos[0].funcionario, QStringLiteral("0002"));
    EXPECT_EQ(a.eventos[0].verba, QStringLiteral("0050"));
    EXPECT_DOUBLE_EQ(a.eventos[0].quantidade, 1234567.5);
    EXPECT_EQ(a.eventos[0].observacoes, QStringLiteral("HORAS NORMAIS"));
    EXPECT_DOUBLE_EQ(a.eventos[1].quantidade, 12.25);
    // Skipped lines still count in the numbering: the line of company 0002 is the fourth of the
    // file and is reported as 4, not 2. Comparing the whole list also proves that the 21 and 23
    // character lines leave no entry.
    EXPECT_EQ(a.ignoradas, (QStringList{QStringLiteral("Linha 4: empresa 0002 não é a escolhida"),
                                        QStringLiteral("Linha 5: funcionário 0009 não cadastrado nesta empresa"),
                                        QStringLiteral("Linha 6: verba 9999 não cadastrada")}));
}

TEST(AnalisarArquivoPonto, ValorInvalidoOuRepetidoNaoGravaNada)
{
    struct Caso {
        const char *nome;
        QByteArray arquivo;
        QSet<QString> existentes;
        const char *trecho;
    };
    const Caso casos[] = {
        {"valor com ponto", "000100010050  1.234,50\r\n", {}, "Linha 1: valor inválido"},
        {"valor com letras", "00010001005000000001,5\r\n000100010060000000ab,5\r\n", {}, "Linha 2: valor inválido"},
        {"repetido no arquivo", "00010001005000000001,5\r\n00010001005000000002,5\r\n", {}, "Linha 2: o evento 0050"},
        {"já na competência", "00010001005000000001,5\r\n", {ChaveEvento(QStringLiteral("0001"), QStringLiteral("0050"))},
         "já existe na competência 03/24"},
        // A conversão de números aceita estes textos; a quantidade, não.
        {"nan", "000100010050       nan\r\n", {}, "Linha 1: valor inválido \"       nan\""},
        {"inf na segunda linha", "00010001005000000001,5\r\n000100010060      -inf\r\n", {}, "Linha 2: valor inválido"},
        {"infinity", "000100010050  infinity\r\n", {}, "Linha 1: valor inválido"},
        {"expoente enorme", "000100010050     1e308\r\n", {}, "Linha 1: valor inválido \"     1e308\""},
        {"expoente com vírgula", "000100010050  1,5e+300\r\n", {}, "Linha 1: valor inválido"},
        {"hexadecimal", "000100010050      0x10\r\n", {}, "Linha 1: valor inválido"},
        {"só o sinal", "000100010050         -\r\n", {}, "Linha 1: valor inválido"},
    };
    for (const Caso &c : casos) {
        const AnalisePonto a = AnalisarArquivoPonto(c.arquivo, QStringLiteral("0001"), QStringLiteral("03/24"),
                                                    kFuncionarios, kVerbas, c.existentes);
        EXPECT_TRUE(a.eventos.empty()) << c.nome;
        EXPECT_TRUE(a.erro.startsWith(QStringLiteral("     Erro na importação dos dados."))) << c.nome << ": " << a.erro.toStdString();
        EXPECT_TRUE(a.erro.contains(QString::fromUtf8(c.trecho))) << c.nome << ": " << a.erro.toStdString();
    }
}

// Os valores que o leiaute admite continuam entrando, inclusive nas pontas da largura.
TEST(AnalisarArquivoPonto, ValoresDoLeiaute)
{
    // Each text must have exactly ten characters, or the line would be skipped for its length and
    // give neither event nor error. Spaces may stand on both sides, a sign may lead, and the comma
    // needs digits on one side only: ",5" is 0.5 and "0," is 0.
    const struct {
        const char *valor;
        double esperado;
    } casos[] = {{"9999999999", 9999999999.0}, {"      ,5  ", 0.5}, {"     -8,25", -8.25}, {"        0,", 0.0},
                 {"  +12     ", 12.0}};
    for (const auto &c : casos) {
        const QByteArray linha = QByteArray("000100010050") + c.valor + "\r\n";
        const AnalisePonto a = AnalisarArquivoPonto(linha, QStringLiteral("0001"), QStringLiteral("03/24"),
                                                    kFuncionarios, kVerbas, {});
        EXPECT_TRUE(a.erro.isEmpty()) << c.valor << ": " << a.erro.toStdString();
        ASSERT_EQ(a.eventos.size(), 1u) << c.valor;
        EXPECT_DOUBLE_EQ(a.eventos[0].quantidade, c.esperado) << c.valor;
    }
}

class EventosFixosTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can count on a PONTO.DB
    // that exists and is empty.
    void SetUp() override
    {
        ASSERT_TRUE(platform::db::TableFile(QDir(raiz.path()).filePath(QStringLiteral("PONTO.DB")))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("PONTO.DB")))
                        .ok());
    }
    // Fills the key and the quantity, with the company fixed at 0001; observacoes stays at its
    // default.
    EventoFixo evento(const char *func, const char *comp, const char *verba, double qtde)
    {
        EventoFixo e;
        e.empresa = QStringLiteral("0001");
        e.funcionario = QString::fromLatin1(func);
        e.competencia = QString::fromLatin1(comp);
        e.verba = QString::fromLatin1(verba);
        e.quantidade = qtde;
        return e;
    }
    // The declaration order matters: eventos is built from the session and the path, so both must
    // come first. Destruction runs backwards, which ends the session before the directory is
    // removed.
    QTemporaryDir raiz;
    platform::db::Session sessao;
    EventosFixos eventos{sessao, raiz.path()};
};

TEST_F(EventosFixosTest, ImportaEGeraNovaCompetenciaSoComOQueFalta)
{
    const AnalisePonto a = AnalisarArquivoPonto("0001000100500000008,00\r\n0001000200600000002,50\r\n",
                                                QStringLiteral("0001"), QStringLiteral("03/24"), kFuncionarios,
                                                kVerbas, {});
    auto n = eventos.importar(a, QStringLiteral("03/24"));
    ASSERT_TRUE(n.ok()) << n.error().text().toStdString();
    EXPECT_EQ(*n, 2);
    // An empty employee code selects the events of all employees of the company.
    auto todos = eventos.eventos(QStringLiteral("0001"), QString(), QStringLiteral("03/24"));
    ASSERT_TRUE(todos.ok());
    ASSERT_EQ(todos->size(), 2u);
    EXPECT_EQ((*todos)[1].observacoes, QStringLiteral("HORAS EXTRAS 50%"));

    // Abril já tem o 0050 do empregado 0001 com outra quantidade: fica como está.
    ASSERT_TRUE(eventos.gravar(evento("0001", "04/24", "0050", 5)).ok());
    // March holds 0001/0050 with 8 and 0002/0060 with 2.5. The first already has its key in April,
    // so only the second is copied and the count is 1.
    auto copiados = eventos.gerarNovaCompetencia(QStringLiteral("0001"), {QStringLiteral("0001"), QStringLiteral("0002")},
                                                 QStringLiteral("03/24"), QStringLiteral("04/24"));
    ASSERT_TRUE(copiados.ok());
    EXPECT_EQ(*copiados, 1);
    auto abril = eventos.eventos(QStringLiteral("0001"), QString(), QStringLiteral("04/24"));
    ASSERT_TRUE(abril.ok());
    ASSERT_EQ(abril->size(), 2u);
    // The 5 recorded beforehand must survive; an 8 here would mean that the copy overwrote April.
    EXPECT_DOUBLE_EQ((*abril)[0].quantidade, 5);
    EXPECT_DOUBLE_EQ((*abril)[1].quantidade, 2.5);
}

TEST_F(EventosFixosTest, ExcluiPorEmpregadoEPorEmpresaSoNaCompetencia)
{
    for (const EventoFixo &e : {evento("0001", "03/24", "0050", 1), evento("0001", "03/24", "0060", 2),
                                evento("0002", "03/24", "0050", 3), evento("0002", "04/24", "0050", 4)})
        ASSERT_TRUE(eventos.gravar(e).ok());
    // Gravar a mesma chave altera.
    ASSERT_TRUE(eventos.gravar(evento("0001", "03/24", "0050", 9)).ok());
    auto do1 = eventos.eventos(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("03/24"));
    ASSERT_TRUE(do1.ok());
    // Three records were written for employee 0001 in March, but the last repeats the key of the
    // first, so two remain and verba 0050 goes from 1 to 9.
    ASSERT_EQ(do1->size(), 2u);
    EXPECT_DOUBLE_EQ((*do1)[0].quantidade, 9);

    // The stored quantity is 2 and the one passed is 0: deletion goes by the key alone. Repeating
    // it is no error, it just returns false.
    auto um = eventos.excluir(evento("0001", "03/24", "0060", 0));
    ASSERT_TRUE(um.ok());
    EXPECT_TRUE(*um);
    auto nenhum = eventos.excluir(evento("0001", "03/24", "0060", 0));
    ASSERT_TRUE(nenhum.ok());
    EXPECT_FALSE(*nenhum);

    auto daEmpresa = eventos.excluirTodos(QStringLiteral("0001"), QString(), QStringLiteral("03/24"));
    ASSERT_TRUE(daEmpresa.ok());
    // What is left in March is 0001/0050 and 0002/0050, one for each employee, hence 2; the April
    // event must stay.
    EXPECT_EQ(*daEmpresa, 2);
    auto abril = eventos.eventos(QStringLiteral("0001"), QString(), QStringLiteral("04/24"));
    ASSERT_TRUE(abril.ok());
    EXPECT_EQ(abril->size(), 1u);
}

TEST(LeiautePonto, TabelaDoArquivo)
{
    const auto doc = LeiautePonto(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList l = platform::report::pageTextLines(doc.pages[0]);
    EXPECT_TRUE(l.join(u'\n').contains(QStringLiteral("Leiaute para importação de dados do Ponto Eletrônico")));
    bool achou = false;
    // simplified() collapses the spaces that align the columns, so the check depends on the row's
    // content and not on its spacing. The numbers are start 13, length 10 and end 22, since 13 +
    // 10 - 1 = 22.
    for (const QString &s : l)
        achou = achou || s.simplified() == QStringLiteral("Valor / Qtde. Horas 13 10 22 Quantidade de horas");
    EXPECT_TRUE(achou) << l.join(u'\n').toStdString();
}

} // namespace
