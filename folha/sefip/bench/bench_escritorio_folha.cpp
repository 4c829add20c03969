// O mês da folha de um escritório de 20 e um de 200 empresas de 50 funcionários cada,
// pelo caminho do usuário: a empresa escolhida (o seletor de empresas posiciona o
// cadastro e aponta as tabelas da empresa), a corrida da folha mensal como a janela a
// faz (abertura da folha, afastamentos copiados, verbas recalculadas funcionário a
// funcionário), os recibos de pagamento montados como a janela dos recibos monta e
// gravados em PDF, e a SEFIP da empresa como a janela da SEFIP lê, monta e grava.
//
// A empresa modelo (0001) é digitada pelos passos do programa: o cadastro de verbas,
// os funcionários com as verbas padrão, os afastamentos, a primeira folha calculada e
// o fechamento do mês. As demais são cópias dos arquivos da pasta dela com o seu
// código, e as suas linhas nos arquivos do sistema (funcionários, afastamentos).
//
// O primeiro mês de cada empresa também é medido ("ms primeiro_mes_200"): o cadastro de
// cada funcionário traz o afastamento de um mês antigo, e a abertura da folha grava a
// linha de todos, como na primeira folha de uma empresa; o recálculo seguinte é o mês
// de sempre, em que nada muda no cadastro.
//
// Imprime "ms mes_folha_200" (recálculo, recibos em PDF e SEFIP das 200), os tempos de
// cada passo nos dois escritórios ("ms recalculo_200", ...) e "ratio
// custo_por_empresa_200_20_<passo>" (o custo por empresa com 200 contra o com 20).
// Os dois escritórios são comparados no mesmo tanto de trabalho e nas mesmas horas:
// cada passo do de 200 é medido no meio de um bloco de dez do de 20 (200 empresas), e
// a razão é a mediana das de quatro repetições ("repeticoes ..." as mostra todas); os
// tempos são os menores das quatro (os do de 20, a média de uma vez do bloco), e a
// primeira repetição sai à parte. Os escritórios ficam no disco, como a pasta de dados
// de um escritório (onde cada gravação confirmada custa a ida ao disco), numa pasta ao
// lado do programa (VORN_PASTA_ESCRITORIO=<pasta> escolhe outra); nunca na memória.
// VORN_SAIDA_FOLHA=<pasta> guarda ali os arquivos gravados
// (os PDFs e as SEFIPs do escritório de 20) e as linhas da folha calculada, para
// comparar duas versões do programa.
#include "bench/tamanhobench.h"
#include "common/desempenho/medidapareada.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/fechamentomes.h"
#include "folha/holerites/holerites.h"
#include "folha/holerites/impressaoholerites.h"
#include "folha/movimento/corridafolha.h"
#include "folha/movimento/tests/empresamovimento.h"
#include "folha/sefip/camposarquivo.h"
#include "folha/sefip/leiturasefip.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/transaction.h"
#include "platform/report/render.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unistd.h>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using folha::movimento::ModulosCorrida;
using folha::movimento::testes::EmpresaMovimento;
using platform::db::Table;
namespace cf = folha::campos;
namespace hol = folha::holerites;

const int kFuncionarios = vorn::bench::Tamanho(50, 5);
const QString kCompetencia = QStringLiteral("03/10");

void exigir(bool ok, const char *oque, const QString &detalhe = {})
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s %s\n", oque, qPrintable(detalhe));
        std::abort();
    }
}

QString codigoEmpresa(int i) { return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')); }
QString codigoFuncionario(int i) { return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')); }

// O modelo da pasta de um escritório: no disco, ao lado do programa ou na pasta pedida.
QString ModeloPastaEscritorio()
{
    QString base = qEnvironmentVariable("VORN_PASTA_ESCRITORIO");
    if (base.isEmpty())
        base = QCoreApplication::applicationDirPath();
    // A pasta pedida pode ainda não existir: a pasta temporária do escritório nasce nela.
    QDir().mkpath(base);
    return QDir(base).filePath(QStringLiteral("escritorio-XXXXXX"));
}

struct Tempos {
    double primeiroMes = 0, recalculo = 0, holerites = 0, sefip = 0;
    double mes = 0;  // os três passos de uma mesma repetição
};

void guardar(double &melhor, double ms) { melhor = melhor > 0 ? std::min(melhor, ms) : ms; }

class Escritorio {
public:
    explicit Escritorio(int empresas) : m_quantidade(empresas)
    {
        m_e.taxas2010(kCompetencia);
        verbas();
        m_e.abrir(folha::movimento::AberturaFolha::Mensal);
        funcionarios();
        // A primeira folha da empresa modelo, pela corrida, e o fechamento do mês.
        recalcularEmpresa(codigoEmpresa(1));
        exigir(folha::fechamento::FecharMes(m_e.sessao, {m_e.ambiente.pastas.dados, codigoEmpresa(1)}, kCompetencia).ok(),
               "fechamento do modelo");
        // A modelo (e as cópias) entre as empresas da SEFIP do código 115.
        Table &cadastro = m_e.dm1->Empresas;
        exigir(cadastro.first().ok() && cadastro.edit().ok(), "empresa modelo");
        cadastro.field(cf::CodRecSefip).setAsString(QStringLiteral("115"));
        cadastro.field(cf::FGTS_em_disquete).setValue(true);
        exigir(cadastro.post().ok(), "empresa modelo na SEFIP");
        clonar();
        m_saida = QDir(m_e.raiz.path()).filePath(QStringLiteral("Saida"));
        exigir(QDir().mkpath(m_saida), "pasta de saída");
        ::sync();
    }

    int quantidade() const { return m_quantidade; }
    QString pastaSaida() const { return m_saida; }
    EmpresaMovimento &empresa() { return m_e; }

    // A primeira abertura da folha de cada empresa: antes (fora do tempo), o cadastro de
    // todos os funcionários volta a trazer o afastamento de 2006, e a abertura grava
    // cada um deles.
    double primeiroMesMs()
    {
        voltarAoPrimeiroMes();
        return recalculoMs();
    }

    // O seletor de empresas e a corrida da folha mensal de cada empresa.
    double recalculoMs()
    {
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= m_quantidade; ++i)
            recalcularEmpresa(codigoEmpresa(i));
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // Os recibos completos de cada empresa, em PDF.
    double holeritesMs()
    {
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= m_quantidade; ++i) {
            const QString codigo = codigoEmpresa(i);
            exigir(folha::movimento::PosicionarEmpresa(m_modulos, codigo).ok(), "empresa", codigo);
            hol::OpcoesHolerite o;
            o.preImpresso = false;
            auto recibos = hol::MontarHolerites(m_e.sessao, {m_e.ambiente.pastas.dados, codigo}, kCompetencia, o,
                                                hol::OrdemHolerites::Nome, salarioBase());
            exigir(recibos.ok() && recibos->size() == std::size_t(kFuncionarios), "recibos",
                   recibos ? QString::number(recibos->size()) : recibos.error().text());
            const auto escolhidos = hol::RecibosDoFuncionario(*recibos, QString());
            const platform::report::Document doc = hol::FormHolRecibo(escolhidos);
            const QString pdf = QDir(m_saida).filePath(QStringLiteral("Hollerith_%1.pdf").arg(codigo));
            const auto s = platform::report::writePdf(doc, pdf);
            exigir(s.ok(), "pdf", s ? QString() : s.error().text());
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // A SEFIP de cada empresa, um arquivo por empresa numa abertura da janela: lida,
    // montada e gravada como a janela faz.
    double sefipMs()
    {
        QElapsedTimer timer;
        timer.start();
        const QString dados = m_e.ambiente.pastas.dados;
        // A lista das empresas do código, que a janela lê uma vez enquanto está aberta.
        const auto doCodigo = folha::sefip::EmpresasDoCodigoSefip(m_e.sessao, dados, QStringLiteral("115"));
        exigir(doCodigo.ok() && int(doCodigo->size()) == m_quantidade, "sefip: empresas do código",
               doCodigo ? QString::number(doCodigo->size()) : doCodigo.error().text());
        for (int i = 1; i <= m_quantidade; ++i) {
            const QString codigo = codigoEmpresa(i);
            folha::sefip::OpcoesSefip op;
            op.competencia = kCompetencia;
            op.codigoRecolhimento = QStringLiteral("115");
            op.modalidade = QStringLiteral("0");
            op.cnpjFornecedor = QStringLiteral("11444777000161");
            const folha::sefip::EntradaEmpresaSefip lida =
                folha::sefip::LerEmpresaSefip(m_e.sessao, dados, codigo, op.competencia);
            exigir(lida.dados.has_value(), "sefip: empresa lida", lida.motivo);
            exigir(folha::sefip::AcrescentarAdicionalSefip(m_e.sessao, dados, codigo, lida.razaoSocial, op.competencia,
                                                           op.salario13)
                       .ok(),
                   "sefip: informações adicionais");
            auto contador = folha::sefip::LerContadorSefip(m_e.sessao, dados);
            exigir(contador.ok(), "sefip: escritório");
            const folha::sefip::ResultadoSefip r = folha::sefip::MontarArquivoSefip(*contador, {lida}, op);
            exigir(r.erro.isEmpty() && r.recusadas.empty() && r.linhas.size() > kFuncionarios, "sefip: linhas",
                   r.erro);
            auto bytes = folha::sefip::LinhasWindows1252(r.linhas);
            exigir(bytes.ok(), "sefip: codificação");
            exigir(folha::sefip::GravarArquivo(QDir(m_saida).filePath(QStringLiteral("SEFIP_%1.RE").arg(codigo)), *bytes)
                       .ok(),
                   "sefip: gravação");
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

    /// As linhas das folhas calculadas de todas as empresas, como gravadas.
    QStringList linhasDasFolhas()
    {
        QStringList r;
        for (int i = 1; i <= m_quantidade; ++i) {
            const QString codigo = codigoEmpresa(i);
            Table t(&m_e.sessao);
            t.setDatabaseName(QDir(m_e.ambiente.pastas.dados).filePath(codigo));
            t.setTableName(*common::tabelas::NomeArquivoEmpresa(QStringLiteral("Paga"), codigo));
            r << codigo;
            r << m_e.linhasGravadas(t);
        }
        return r;
    }

private:
    void recalcularEmpresa(const QString &codigo)
    {
        folha::movimento::PedidoCorrida pedido{codigo, kCompetencia, {}};
        auto r = folha::movimento::CorridaFolhaPagamento(m_modulos, pedido, folha::movimento::TipoFolha::Mensal, m_e.ui,
                                                         m_e.pergunta);
        exigir(r.ok(), "corrida", r ? QString() : r.error().text());
        exigir(r->calculados.size() == kFuncionarios && r->deixados.empty(), "funcionários calculados",
               QString::number(r->calculados.size()));
        m_e.ui.esquecer();
    }

    // O salário-base pelo histórico, como a janela dos recibos faz na empresa atual.
    hol::SalarioBase salarioBase() { return hol::SalarioBasePeloHistorico(m_e.dm2->Func, m_e.dm1->SalAltr, kCompetencia); }

    void verbas()
    {
        using folha::movimento::testes::VerbaCadastro;
        const std::vector<QString> bases = {cf::Base_para_INSS, cf::Base_para_IRRF, cf::Base_para_FGTS,
                                            cf::Base_para_Salario_Familia, cf::Base_para_RAIS,
                                            cf::Base_para_13o_Salario, cf::Reservatorio_01};
        const VerbaCadastro lista[] = {
            {QStringLiteral("0001"), QStringLiteral("SALARIO"), QStringLiteral("P"), QStringLiteral("00"), true, bases},
            {QStringLiteral("0002"), QStringLiteral("HORAS EXTRAS 50%"), QStringLiteral("P"), QStringLiteral("02"),
             false, bases},
            {QStringLiteral("0006"), QStringLiteral("ADICIONAL"), QStringLiteral("P"), QStringLiteral("01"), false,
             bases},
            {QStringLiteral("0008"), QStringLiteral("FALTAS"), QStringLiteral("D"), QStringLiteral("16"), false, bases},
            {QStringLiteral("0011"), QStringLiteral("INSS"), QStringLiteral("D"), QStringLiteral("11"), true},
            {QStringLiteral("0012"), QStringLiteral("IRRF"), QStringLiteral("D"), QStringLiteral("12"), true},
            {QStringLiteral("0013"), QStringLiteral("SALARIO FAMILIA"), QStringLiteral("P"), QStringLiteral("13"), true},
            {QStringLiteral("0014"), QStringLiteral("FGTS"), QStringLiteral("P"), QStringLiteral("14"), true},
            {QStringLiteral("9997"), QStringLiteral("BASE INSS"), QStringLiteral("P"), QStringLiteral("90"), false},
            {QStringLiteral("9998"), QStringLiteral("BASE IRRF"), QStringLiteral("D"), QStringLiteral("91"), false},
            {QStringLiteral("9999"), QStringLiteral("LIQUIDO"), QStringLiteral("P"), QStringLiteral("93"), false}};
        for (const VerbaCadastro &v : lista)
            m_e.verba(v);
        for (int i = 3; i <= 20; ++i)
            m_e.verba({QStringLiteral("%1").arg(100 + i, 4, 10, QLatin1Char('0')), QStringLiteral("VERBA %1").arg(i),
                       i % 3 ? QStringLiteral("P") : QStringLiteral("D"), QStringLiteral("01"), false, bases});
    }

    void funcionarios()
    {
        for (int f = 1; f <= kFuncionarios; ++f) {
            m_e.funcionario(codigoFuncionario(f), QStringLiteral("FUNCIONARIO %1 DA SILVA").arg(f),
                            1000.0 + (f % 17) * 97.35,
                            {{cf::NomeCompleto, QStringLiteral("FUNCIONARIO %1 DA SILVA").arg(f)},
                             {cf::PIS_PASEP, QStringLiteral("1%1").arg(f, 10, 10, QLatin1Char('0'))},
                             {cf::Numero_de_dependentes, double(f % 3)},
                             {cf::NovoCBO, QStringLiteral("848305")}});
            m_e.padrao({"0001", "0011", "0012", "0013", "0014"});
            // Um em cada dez afastado no mês.
            if (f % 10 == 0)
                EmpresaMovimento::gravar(m_e.dm1->Afastam,
                                         {{cf::CodgEmpr, codigoEmpresa(1)}, {cf::CodgFunc, codigoFuncionario(f)},
                                          {cf::AfastamentoDe, QDate(2010, 3, 10)},
                                          {cf::AfastamentoA, QDate(2010, 4, 20)},
                                          {cf::CodMovFgts, QStringLiteral("P1")}});
        }
    }

    // O afastamento de um mês antigo no cadastro de todos os funcionários, numa só
    // gravação, e o cadastro da folha relido.
    void voltarAoPrimeiroMes()
    {
        Table &func = m_e.dm2->Func;
        Table t(&m_e.sessao);
        t.setDatabaseName(func.databaseName());
        t.setTableName(func.tableName());
        exigir(t.open().ok(), "abrir", func.tableName());
        {
            platform::db::Transaction transacao(t);
            for (auto s = t.first(); !t.eof(); s = t.next()) {
                exigir(s.ok() && t.edit().ok(), "cadastro do funcionário");
                exigir(t.field(cf::Afastamento_de).setValue(QDate(2006, 1, 2)), "afastamento");
                exigir(t.field(cf::Afastamento_a).setValue(QDate(2006, 2, 1)), "afastamento");
                exigir(t.field(cf::CodMovFgts).setAsString(QStringLiteral("Q1")), "afastamento");
                const auto p = t.post();
                exigir(p.ok(), "post", p ? QString() : p.error().text());
            }
            exigir(transacao.commit().ok(), "commit do cadastro");
        }
        exigir(func.refresh().ok(), "reler o cadastro");
    }

    // As empresas 2..N: os arquivos da pasta da modelo copiados com o código de cada
    // uma, e as linhas dela nos arquivos do sistema repetidas com o código.
    void clonar()
    {
        const QString dados = m_e.ambiente.pastas.dados;
        const QString modelo = QDir(dados).filePath(codigoEmpresa(1));
        const QStringList arquivos = QDir(modelo).entryList({QStringLiteral("*.DB"), QStringLiteral("*.db")}, QDir::Files);
        exigir(!arquivos.isEmpty(), "arquivos da modelo");
        for (int i = 2; i <= m_quantidade; ++i) {
            const QString codigo = codigoEmpresa(i);
            const QString pasta = QDir(dados).filePath(codigo);
            exigir(QDir().mkpath(pasta), "pasta da empresa");
            for (const QString &a : arquivos) {
                QString nome = a;
                const qsizetype ponto = nome.lastIndexOf(u'.');
                exigir(ponto >= 4 && nome.mid(ponto - 4, 4) == codigoEmpresa(1), "nome de arquivo da empresa", a);
                nome.replace(ponto - 4, 4, codigo);
                exigir(QFile::copy(QDir(modelo).filePath(a), QDir(pasta).filePath(nome)), "cópia", nome);
            }
        }
        repetirLinhas(m_e.dm1->Empresas, cf::Codigo, [](Table &t, int i) {
            t.field(cf::Razao_Social).setAsString(QStringLiteral("EMPRESA %1 LTDA").arg(i));
            t.field(cf::CGC_MF).setAsString(QStringLiteral("12.345.%1/0001-95").arg(i, 3, 10, QLatin1Char('0')));
        });
        repetirLinhas(m_e.dm2->Func, cf::Codigo_da_empresa, {});
        repetirLinhas(m_e.dm1->Afastam, cf::CodgEmpr, {});
    }

    // As linhas da empresa modelo em `t` (todas, sem filtro nem ligação), repetidas
    // para cada outra empresa com o código no campo `campoEmpresa`.
    void repetirLinhas(Table &origem, const QString &campoEmpresa, const std::function<void(Table &, int)> &mais)
    {
        Table t(&m_e.sessao);
        t.setDatabaseName(origem.databaseName());
        t.setTableName(origem.tableName());
        exigir(t.open().ok(), "abrir", origem.tableName());
        std::vector<QVariantList> linhas;
        for (auto s = t.first(); !t.eof(); s = t.next()) {
            exigir(s.ok(), "ler", origem.tableName());
            if (t.field(campoEmpresa).asString() != codigoEmpresa(1))
                continue;
            QVariantList valores;
            for (int c = 0; c < int(t.fieldDefs().size()); ++c)
                valores << t.field(c).value();
            linhas.push_back(valores);
        }
        const int indiceEmpresa = t.findField(campoEmpresa)->index();
        platform::db::Transaction transacao(t);
        for (int i = 2; i <= m_quantidade; ++i)
            for (const QVariantList &valores : linhas) {
                exigir(t.append().ok(), "append", origem.tableName());
                for (int c = 0; c < int(t.fieldDefs().size()); ++c)
                    if (t.fieldDefs()[std::size_t(c)].kind != platform::db::FieldKind::AutoIncrement && !valores.at(c).isNull())
                        exigir(t.field(c).setValue(c == indiceEmpresa ? QVariant(codigoEmpresa(i)) : valores.at(c)),
                               "campo", t.field(c).name());
                if (mais)
                    mais(t, i);
                const auto s = t.post();
                exigir(s.ok(), "post", s ? origem.tableName() : s.error().text());
            }
        exigir(transacao.commit().ok(), "commit", origem.tableName());
        exigir(origem.refresh().ok(), "reler", origem.tableName());
    }

    int m_quantidade;
    EmpresaMovimento m_e{QStringLiteral("0001"), ModeloPastaEscritorio()};
    ModulosCorrida m_modulos{*m_e.dm1, *m_e.dm2, *m_e.abertura, &m_e.setup, m_e.ambiente.pastas.dados};
    QString m_saida;
};

std::map<int, Tempos> &tempos()
{
    static std::map<int, Tempos> t;
    return t;
}

std::map<int, std::unique_ptr<Escritorio>> &escritorios()
{
    static std::map<int, std::unique_ptr<Escritorio>> e;
    return e;
}

Escritorio &escritorio(int empresas)
{
    auto &e = escritorios()[empresas];
    if (!e)
        e = std::make_unique<Escritorio>(empresas);
    return *e;
}

const int kEmpresasDoMenor = vorn::bench::Tamanho(20, 2);
const int kEmpresasDoMaior = vorn::bench::Tamanho(200, 4);

// Os passos do mês da folha, na ordem do usuário, e o tempo de cada um.
struct Passo {
    double (Escritorio::*medir)();
    double Tempos::*tempo;
};
constexpr Passo kPassos[] = {{&Escritorio::primeiroMesMs, &Tempos::primeiroMes},
                             {&Escritorio::recalculoMs, &Tempos::recalculo},
                             {&Escritorio::holeritesMs, &Tempos::holerites},
                             {&Escritorio::sefipMs, &Tempos::sefip}};

// O mês da folha nos dois escritórios, aos pares (common/desempenho): os tempos são
// os menores das repetições; a primeira sai à parte.
common::desempenho::MedidaPareada &medidaMesFolha()
{
    static common::desempenho::MedidaPareada m({QStringLiteral("primeiro_mes"), QStringLiteral("recalculo"),
                                                QStringLiteral("holerites"), QStringLiteral("sefip")},
                                               kEmpresasDoMaior / kEmpresasDoMenor);
    return m;
}

void BM_MesFolha(benchmark::State &state)
{
    Escritorio &menor = escritorio(kEmpresasDoMenor);
    Escritorio &maior = escritorio(kEmpresasDoMaior);
    common::desempenho::MedidaPareada &medida = medidaMesFolha();
    bool primeira = true;
    for (auto _ : state) {
        const auto r = medida.medir([&](int passo) { return (menor.*kPassos[passo].medir)(); },
                                    [&](int passo) { return (maior.*kPassos[passo].medir)(); });
        state.SetIterationTime((r.totalMaior() + r.totalBloco()) / 1000);
        if (std::exchange(primeira, false))
            continue;
        for (size_t i = 0; i < std::size(kPassos); ++i) {
            guardar(tempos()[kEmpresasDoMenor].*kPassos[i].tempo, r.bloco[i] / medida.vezes());
            guardar(tempos()[kEmpresasDoMaior].*kPassos[i].tempo, r.maior[i]);
        }
        // O mês de sempre: o recálculo, os recibos e a SEFIP (sem o primeiro mês).
        guardar(tempos()[kEmpresasDoMaior].mes, r.totalMaior() - r.maior[0]);
        medida.guardar(r);
    }
}

// Os arquivos gravados pelo escritório de 20 e as linhas das folhas dele, copiados
// para a pasta pedida (a comparação entre duas versões do programa).
void guardarSaida(const QString &destino)
{
    auto it = escritorios().find(kEmpresasDoMenor);
    if (destino.isEmpty() || it == escritorios().end())
        return;
    Escritorio &e = *it->second;
    exigir(QDir().mkpath(destino), "pasta de destino", destino);
    const QDir saida(e.pastaSaida());
    for (const QString &a : saida.entryList(QDir::Files)) {
        QFile::remove(QDir(destino).filePath(a));
        exigir(QFile::copy(saida.filePath(a), QDir(destino).filePath(a)), "cópia da saída", a);
    }
    QFile linhas(QDir(destino).filePath(QStringLiteral("folhas.txt")));
    exigir(linhas.open(QIODevice::WriteOnly | QIODevice::Truncate), "folhas.txt");
    linhas.write(e.linhasDasFolhas().join(u'\n').toUtf8());
}

} // namespace

int main(int argc, char **argv)
{
    // Os recibos sem tela, e as fontes deles.
    vorn::bench::PlataformaSemTela();
    QGuiApplication app(argc, argv);
    // Como o programa da folha faz ao partir.
    platform::report::keepFreedMemoryForReuse();
    benchmark::RegisterBenchmark("BM_MesFolha", BM_MesFolha)
        ->Iterations(vorn::bench::Tamanho(5, 2))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    guardarSaida(qEnvironmentVariable("VORN_SAIDA_FOLHA"));
    escritorios().clear();
    for (const auto &[n, t] : tempos()) {
        if (t.primeiroMes > 0)
            std::printf("ms primeiro_mes_%d %.0f\n", n, t.primeiroMes);
        if (t.recalculo > 0)
            std::printf("ms recalculo_%d %.0f\n", n, t.recalculo);
        if (t.holerites > 0)
            std::printf("ms holerites_%d %.0f\n", n, t.holerites);
        if (t.sefip > 0)
            std::printf("ms sefip_%d %.0f\n", n, t.sefip);
    }
    if (const auto duzentas = tempos().find(kEmpresasDoMaior); duzentas != tempos().end() && duzentas->second.mes > 0)
        std::printf("ms mes_folha_200 %.0f\n", duzentas->second.mes);
    for (const QString &linha : medidaMesFolha().linhasRazoes(QStringLiteral("custo_por_empresa_200_20")))
        std::printf("%s\n", qPrintable(linha));
    return 0;
}
