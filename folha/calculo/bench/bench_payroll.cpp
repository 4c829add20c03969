// Recalculation of a monthly payroll of 10,000 employees with 20 pay items each
// ("Recalcular verbas" with automatic processing, from the first employee to the
// last), on tables created from the payroll catalogue in a temporary folder.
// Prints "ms payroll_10k VALUE" (recalculating a payroll already computed: every
// row is dispatched, only changed rows are written) and "ms payroll_10k_first
// VALUE" (the first computation, writing every row).
#include "bench/tamanhobench.h"
#include "common/interacao/interacao.h"
#include "common/tabelas/camposfolha.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/tabelas/criacaotabelas.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

namespace cf = folha::campos;
using namespace folha::calculo;
using platform::db::Table;

const int kFuncionarios = vorn::bench::Tamanho(10000, 20);

class SilentUi : public common::Interacao {
public:
    void mostrar(Tipo, const QString &, const QString &) override {}
    bool simNao(const QString &) override { return true; }
    bool simCancelar(const QString &) override { return true; }
    bool okCancelar(const QString &) override { return true; }
    std::optional<QString> perguntar(const QString &, const QString &, bool) override { return QString(); }
    std::optional<QString> escolherPasta(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> escolherArquivo(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void mostrarTabela(const QString &) override {}
    void andamento(int, int) override {}
    void ampulheta(bool) override {}
    void barraDeEstado(const QString &) override {}
    void copiarParaAreaTransferencia(const QString &) override {}
    bool shiftPressionado() override { return false; }
};

class AcceptProposal : public PerguntaCalculo {
public:
    std::optional<QString> perguntar(const QString &, const QString &, const QString &proposta) override
    {
        return proposta;
    }
};

void Check(const platform::Status &s, const char *what)
{
    if (!s.ok()) {
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(s.error().text()));
        std::abort();
    }
}

struct Payroll {
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/benchpayroll-XXXXXX")
                                                               : QDir::tempPath() + QStringLiteral("/benchpayroll-XXXXXX")};
    platform::db::Session session;
    Table Paga{&session}, Verbas{&session}, Func{&session}, Empresas{&session}, INSS{&session}, IRRF{&session},
        SalFam{&session}, Setup{&session};
    SilentUi ui;
    AcceptProposal pergunta;
    ContextoCalculo ctx;
    JanelaCalculo janela;

    void open(Table &t, const QString &folder, const QString &model, const QString &file)
    {
        folha::tabelas::CriacaoTabelas criacao{ui, {dir.path(), folder, dir.path()}};
        QDir().mkpath(folder);
        criacao.CarregarEstrutura(model);
        if (!criacao.CriarTabela(QDir(folder).filePath(file)))
            std::abort();
        t.setDatabaseName(folder);
        t.setTableName(file);
        Check(t.open(), "open");
    }
    static void add(Table &t, const std::vector<std::pair<QString, QVariant>> &values)
    {
        Check(t.append(), "append");
        for (const auto &[name, value] : values)
            if (!t.field(name).setValue(value))
                std::abort();
        Check(t.post(), "post");
    }

    Payroll()
    {
        const QString data = dir.filePath(QStringLiteral("Dados"));
        const QString company = dir.filePath(QStringLiteral("Dados/0001"));
        open(Verbas, data, QStringLiteral("VERBAS.DB"), QStringLiteral("VERBAS.DB"));
        open(Func, data, QStringLiteral("FUNC.DB"), QStringLiteral("FUNC.DB"));
        open(Empresas, data, QStringLiteral("EMPRESAS.DB"), QStringLiteral("EMPRESAS.DB"));
        open(INSS, data, QStringLiteral("INSS.DB"), QStringLiteral("INSS.DB"));
        open(IRRF, data, QStringLiteral("IRRF.DB"), QStringLiteral("IRRF.DB"));
        open(SalFam, data, QStringLiteral("SALFAM.DB"), QStringLiteral("SALFAM.DB"));
        open(Setup, dir.path(), QStringLiteral("SETUP.DB"), QStringLiteral("SETUP.DB"));
        open(Paga, company, QStringLiteral("PAGA.DB"), QStringLiteral("PAGA0001.DB"));
        Check(Paga.setIndexName(QStringLiteral("Codigo Funcionario")), "index");
        add(Empresas, {{cf::Codigo, QStringLiteral("0001")}});
        add(Setup, {{cf::Numero_Dias_Uteis, 25.0}, {cf::Numero_de_Dom_Fer, 5.0}});
        add(INSS, {{cf::Competencia, QStringLiteral("01/10")}, {cf::INSS1, 1040.22}, {cf::Percentual1, QStringLiteral("8")},
                   {cf::INSS2, 1733.70}, {cf::Percentual2, QStringLiteral("9")}, {cf::INSS3, 3467.40},
                   {cf::Percentual3, QStringLiteral("11")}, {cf::INSS4, 3467.40}, {cf::Percentual4, QStringLiteral("11")}});
        add(IRRF, {{cf::Competencia, QStringLiteral("01/10")}, {cf::Limite1, 1499.15}, {cf::Percentual1, QStringLiteral("0")},
                   {cf::Limite2, 2246.75}, {cf::Percentual2, QStringLiteral("7,5")}, {cf::Deducao2, 112.43},
                   {cf::Limite3, 2995.70}, {cf::Percentual3, QStringLiteral("15")}, {cf::Deducao3, 280.94},
                   {cf::Limite4, 3743.19}, {cf::Percentual4, QStringLiteral("22,5")}, {cf::Deducao4, 505.62},
                   {cf::Limite5, 3743.19}, {cf::Percentual5, QStringLiteral("27,5")}, {cf::Deducao5, 692.78},
                   {cf::Valor_por_dependente, 150.69}});
        add(SalFam, {{cf::Competencia, QStringLiteral("01/10")}, {cf::Limite1, 531.12}, {cf::Salario1, 27.24},
                     {cf::Limite2, 798.30}, {cf::Salario2, 19.19}});
        struct Item {
            const char *codigo, *rotina, *pd, *percentual, *tabela, *incidir;
            bool base;
        };
        const Item items[] = {
            {"0001", "00", "P", "", "", "", true},     {"0002", "02", "P", "50", "006", "", true},
            {"0003", "03", "P", "100", "", "", true},  {"0004", "05", "P", "5", "001", "01", true},
            {"0005", "07", "P", "", "", "01", true},   {"0006", "01", "P", "", "", "", true},
            {"0007", "0A", "P", "", "", "", true},     {"0008", "16", "D", "", "", "", true},
            {"0009", "15", "D", "", "", "", true},     {"0010", "21", "D", "6", "", "01", false},
            {"0011", "11", "D", "", "", "", false},    {"0012", "12", "D", "", "", "", false},
            {"0013", "13", "P", "", "", "", false},    {"0014", "14", "P", "", "", "", false},
            {"0015", "18", "P", "12", "001", "00", true}, {"0016", "22", "D", "10", "001", "01", false},
            {"0017", "36", "P", "20", "", "", true},   {"9997", "90", "P", "", "", "", false},
            {"9998", "91", "D", "", "", "", false},    {"9999", "93", "P", "", "", "", false}};
        for (const Item &i : items)
            add(Verbas, {{cf::Codigo_SemAcento, QString::fromLatin1(i.codigo)}, {cf::Descricao, QStringLiteral("ITEM")},
                         {cf::Provento_Desconto, QString::fromLatin1(i.pd)}, {cf::Rotina_mensal, QString::fromLatin1(i.rotina)},
                         {cf::Percentual_Informacoes, QString::fromLatin1(i.percentual)},
                         {cf::Codigo_da_Tabela, QString::fromLatin1(i.tabela)},
                         {cf::Incidir_s_reservatorio, QString::fromLatin1(i.incidir)},
                         {cf::Reservatorio_01, i.base}, {cf::Base_para_INSS, i.base}, {cf::Base_para_IRRF, i.base},
                         {cf::Base_para_FGTS, i.base}, {cf::Base_para_Salario_Familia, i.base},
                         {cf::ValorFixo, 50.0}});
        {
            platform::db::Transaction tf(Func);
            platform::db::Transaction tp(Paga);
            for (int e = 0; e < kFuncionarios; ++e) {
                const QString codigo = QStringLiteral("%1").arg(e + 1, 4, 36, QLatin1Char('0')).toUpper();
                add(Func, {{cf::Codigo_da_empresa, QStringLiteral("0001")}, {cf::Codigo_do_funcionario, codigo},
                           {cf::Salario_Base, 1000.0 + (e % 50) * 73.31}, {cf::Tipo_Salario, QStringLiteral("1")},
                           {cf::Situacao, QStringLiteral("01")}, {cf::Data_de_admissao, QDate(2000 + e % 9, 3, 1)},
                           {cf::Horas_mensais, QStringLiteral("220")}, {cf::Horas_diarias, QStringLiteral("8")},
                           {cf::Numero_de_dependentes, double(e % 3)}, {cf::Tipo_FGTS, QStringLiteral("01")},
                           {cf::Optante_pelo_FGTS, true}});
                for (const Item &i : items)
                    add(Paga, {{cf::Competencia_SemAcento, QStringLiteral("01/10")},
                               {cf::Codigo_do_funcionario_SemAcento, codigo},
                               {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(i.codigo)},
                               {cf::Codigo_rotina_mensal, QString::fromLatin1(i.rotina)},
                               {cf::Referencia, QStringLiteral("2")}, {cf::Valor, 100.0}});
            }
            Check(tp.commit(), "commit");
            Check(tf.commit(), "commit");
        }
        Check(Paga.setMasterSource(&Func, cf::Codigo_do_funcionario, cf::Codigo_do_funcionario_SemAcento), "master");
        janela.PanelCompetencia = QStringLiteral("01/10");
        janela.ProcessamentoAutomatico = true;
    }

    TabelasCalculo tabelas()
    {
        TabelasCalculo t;
        t.Paga = &Paga;
        t.Verbas = &Verbas;
        t.Func = &Func;
        t.Empresas = &Empresas;
        t.TabINSS = &INSS;
        t.TabIRRF = &IRRF;
        t.TabSalFam = &SalFam;
        t.Setup = &Setup;
        return t;
    }

    /// The floor: walking the employees and reading each one's rows, nothing computed.
    double readFloor()
    {
        Check(Func.first(), "first");
        QElapsedTimer timer;
        timer.start();
        std::size_t rows = 0;
        while (!Func.eof()) {
            std::vector<platform::db::Dataset::Row> out;
            Check(Paga.readAhead(nullptr, 512, out), "read");
            rows += out.size();
            Check(Func.next(), "next");
        }
        if (rows != std::size_t(kFuncionarios) * 20)
            std::abort();
        return double(timer.nsecsElapsed()) / 1e6;
    }

    /// Walking the employees alone (the rows follow each one through the master link).
    double walkFloor()
    {
        Check(Func.first(), "first");
        QElapsedTimer timer;
        timer.start();
        while (!Func.eof())
            Check(Func.next(), "next");
        return double(timer.nsecsElapsed()) / 1e6;
    }

    double recalculate()
    {
        Check(Func.first(), "first");
        MotorCalculo motor(Motor::CalcVerb, ctx, tabelas(), janela, ui, pergunta);
        QElapsedTimer timer;
        timer.start();
        Check(motor.RecalcularVerbas(), "recalculate");
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

Payroll &payroll()
{
    static Payroll p;
    return p;
}

double firstRunMs = -1;

void BM_payroll_10k(benchmark::State &state)
{
    Payroll &p = payroll();
    if (firstRunMs < 0)
        firstRunMs = p.recalculate();
    for (auto _ : state)
        state.SetIterationTime(p.recalculate() / 1000.0);
}
BENCHMARK(BM_payroll_10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Payroll &p = payroll();
    double best = 1e12;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, p.recalculate());
    std::printf("ms payroll_10k %.1f\n", best);
    std::printf("ms payroll_10k_first %.1f\n", firstRunMs);
    std::printf("ms payroll_10k_read_floor %.1f\n", p.readFloor());
    std::printf("ms payroll_10k_walk_floor %.1f\n", p.walkFloor());
    benchmark::Shutdown();
    return 0;
}
