// O fechamento de balanço: lê o plano e soma o diário em consultas agrupadas, com as
// datas e o centro de custo ligados como parâmetros.
#include "fiscal/balancos/fechamentobalanco.h"

#include "fiscal/balancos/arquivoscontabeis.h"
#include "platform/db/query.h"
#include "platform/errors/abort.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <QHash>

namespace fiscal::balancos {

namespace {

/// Uma conta e um lado ("D" ou "C") com as somas do diário.
struct MovimentoLado {
    QString CodCta, DebCred;
    Currency TotDeb, TotCred;
};

Status cancelado() { return platform::ui::silentAbort(); }

bool seguir(const Continuar &continuar, int feito, int total) { return !continuar || continuar(feito, total); }

Result<SaldosPlano> lerPlano(platform::db::Session *sessao, const PedidoSaldos &pedido)
{
    const auto arquivo = ArquivoPlano(pedido.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    platform::db::Query q(sessao);
    q.setDatabaseName(pedido.pastaExercicio);
    q.setSql(QStringLiteral("SELECT CodCta, DescrCta, GrauCta, NatCta, CodCentroCusto, CodCtaGrupo, SaldoInicial, "
                            "CodContaReduzido, CodCtaRef FROM \"")
             + *arquivo + QStringLiteral("\" Contab ORDER BY CodCta, DescrCta"));
    if (auto s = q.open(); !s)
        return s.error();
    SaldosPlano saldos;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        SaldoConta c;
        c.CodCta = q.field(0).asString();
        c.DescrCta = q.field(1).asString();
        c.GrauCta = static_cast<int>(q.field(2).asFloat());
        c.NatCta = q.field(3).asString();
        c.CodCentroCusto = q.field(4).asString();
        c.CodCtaGrupo = q.field(5).asString();
        // Só o saldo digitado das analíticas fica; o das sintéticas vem da soma.
        if (c.GrauCta >= 5)
            c.SaldoInicial = q.field(6).asCurrency();
        c.CodContaReduzido = q.field(7).asString();
        c.CodCtaRef = q.field(8).asString();
        saldos.contas.push_back(std::move(c));
    }
    saldos.indexar();
    return saldos;
}

/// O movimento do diário entre duas datas (a inicial pode ser nula), agrupado por conta
/// e lado, em ordem de conta e lado; `semEncerramento` tira as linhas de encerramento
/// (operação "09"). As linhas são somadas aqui, numa passada, em centavos exatos:
/// agrupar no banco ordenaria todas as linhas do diário antes de somá-las.
Result<std::vector<MovimentoLado>> somarDiario(platform::db::Session *sessao, const PedidoSaldos &pedido,
                                               const QDate &inicial, const QDate &final, bool semEncerramento)
{
    const auto arquivo = ArquivoDiario(pedido.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    QString sql = QStringLiteral("SELECT CodCta, DebCred, ValorDeb, ValorCred FROM \"") + *arquivo
                  + QStringLiteral("\" Diario WHERE (Data <= :DataFinal)");
    if (inicial.isValid())
        sql += QStringLiteral(" AND (Data >= :DataInicial)");
    // Uma linha sem código de operação não é de encerramento: fica no movimento.
    if (semEncerramento)
        sql += QStringLiteral(" AND ((CodOperacao IS NULL) OR (CodOperacao <> '09'))");
    if (!pedido.centroCusto.isEmpty())
        sql += QStringLiteral(" AND (CodgCentroCusto = :CentroCusto)");
    platform::db::Query q(sessao);
    q.setDatabaseName(pedido.pastaExercicio);
    q.setSql(sql);
    q.setParam(QStringLiteral("DataFinal"), final);
    if (inicial.isValid())
        q.setParam(QStringLiteral("DataInicial"), inicial);
    if (!pedido.centroCusto.isEmpty())
        q.setParam(QStringLiteral("CentroCusto"), pedido.centroCusto);
    std::vector<MovimentoLado> linhas;
    QHash<std::pair<QString, QString>, size_t> posicao;
    platform::db::TextPool textos;
    auto s = q.forEachRow([&](const platform::db::RowReader &r) {
        std::pair<QString, QString> chave{r.asString(0, textos), r.asString(1, textos)};
        auto it = posicao.constFind(chave);
        if (it == posicao.cend()) {
            it = posicao.insert(chave, linhas.size());
            linhas.push_back({chave.first, chave.second, {}, {}});
        }
        MovimentoLado &l = linhas[*it];
        l.TotDeb += r.asCurrency(2);
        l.TotCred += r.asCurrency(3);
        return true;
    });
    if (!s)
        return s.error();
    std::sort(linhas.begin(), linhas.end(), [](const MovimentoLado &a, const MovimentoLado &b) {
        return std::tie(a.CodCta, a.DebCred) < std::tie(b.CodCta, b.DebCred);
    });
    return linhas;
}

/// As contas do diário que o plano não tem, somadas, em ordem de código.
class ForaDoPlano {
public:
    ContaForaDoPlano &de(const QString &codigo)
    {
        auto &c = m_contas[codigo];
        c.CodCta = codigo;
        return c;
    }
    std::vector<ContaForaDoPlano> lista() const
    {
        std::vector<ContaForaDoPlano> l;
        for (const auto &[codigo, c] : m_contas)
            l.push_back(c);
        return l;
    }

private:
    std::map<QString, ContaForaDoPlano> m_contas;
};

/// Débitos de um lado "D", créditos de qualquer outro: uma linha por conta e lado.
Status lancarPeriodo(SaldosPlano &saldos, ForaDoPlano &fora, const std::vector<MovimentoLado> &linhas,
                     const Continuar &continuar, int &feito, int total)
{
    for (const auto &l : linhas) {
        const bool debito = l.DebCred == QStringLiteral("D");
        if (SaldoConta *c = saldos.conta(l.CodCta)) {
            if (debito)
                c->TotalDebitos += l.TotDeb;
            else
                c->TotalCreditos += l.TotCred;
        } else {
            auto &f = fora.de(l.CodCta);
            if (debito)
                f.TotalDebitos += l.TotDeb;
            else
                f.TotalCreditos += l.TotCred;
        }
        if (!seguir(continuar, ++feito, total))
            return cancelado();
    }
    return {};
}

} // namespace

const SaldoConta *SaldosPlano::conta(const QString &codigo) const
{
    const auto it = m_indice.constFind(codigo);
    return it == m_indice.cend() ? nullptr : &contas[static_cast<size_t>(*it)];
}

SaldoConta *SaldosPlano::conta(const QString &codigo)
{
    const auto it = m_indice.constFind(codigo);
    return it == m_indice.cend() ? nullptr : &contas[static_cast<size_t>(*it)];
}

void SaldosPlano::indexar()
{
    m_indice.clear();
    m_indice.reserve(static_cast<qsizetype>(contas.size()));
    // De trás para a frente: quando o plano repete um código, fica a primeira conta.
    for (int i = static_cast<int>(contas.size()) - 1; i >= 0; --i)
        m_indice.insert(contas[static_cast<size_t>(i)].CodCta, i);
}

Status RecalcularSaldoGrupoPlanoContas(SaldosPlano &saldos, const Continuar &continuar)
{
    const int total = 4 * static_cast<int>(saldos.contas.size());
    int feito = 0;
    for (int grau = 5; grau >= 2; --grau) {
        for (const SaldoConta &filha : saldos.contas) {
            if (!seguir(continuar, ++feito, total))
                return cancelado();
            if (filha.GrauCta != grau)
                continue;
            SaldoConta *grupo = saldos.conta(filha.CodCtaGrupo);
            if (!grupo || grupo == &filha)
                continue;
            const Currency valor = grau == 5 ? filha.SaldoInicial + filha.BaixarValor : filha.SaldoInicial;
            if (grupo->naturezaDevedora() == filha.naturezaDevedora())
                grupo->SaldoInicial += valor;
            else
                grupo->SaldoInicial -= valor;
            grupo->TotalDebitos += filha.TotalDebitos;
            grupo->TotalCreditos += filha.TotalCreditos;
        }
    }
    return {};
}

void ApurarSaldoAtual(SaldosPlano &saldos)
{
    for (SaldoConta &c : saldos.contas) {
        const Currency movimento = c.naturezaDevedora() ? c.TotalDebitos - c.TotalCreditos
                                                        : c.TotalCreditos - c.TotalDebitos;
        c.SaldoAtual = c.SaldoInicial + c.BaixarValor + movimento;
    }
}

Result<SaldosPlano> FechamentoBalanco::Fechou(const PedidoSaldos &pedido, const QDate &data,
                                              const Continuar &continuar) const
{
    auto saldos = lerPlano(m_sessao, pedido);
    if (!saldos)
        return saldos;
    continuar.avisar(etapas::LevantandoMovimento());
    const auto linhas = somarDiario(m_sessao, pedido, {}, data, false);
    if (!linhas)
        return linhas.error();
    const int total = static_cast<int>(linhas->size());
    int feito = 0;
    ForaDoPlano fora;
    if (auto s = lancarPeriodo(*saldos, fora, *linhas, continuar, feito, total); !s)
        return s.error();
    continuar.avisar(etapas::Totalizando());
    if (auto s = RecalcularSaldoGrupoPlanoContas(*saldos, continuar); !s)
        return s.error();
    continuar.avisar(etapas::ApurandoSaldoAtual());
    ApurarSaldoAtual(*saldos);
    for (SaldoConta &c : saldos->contas)
        c.BaixarValor = c.SaldoAtual;
    saldos->contasForaDoPlano = fora.lista();
    saldos->dataFinal = data;
    return saldos;
}

Result<SaldosPlano> FechamentoBalanco::BalanceteVerificacao(const PedidoSaldos &pedido, const QDate &inicio,
                                                            const QDate &fim, const Continuar &continuar) const
{
    auto saldos = lerPlano(m_sessao, pedido);
    if (!saldos)
        return saldos;
    // O movimento anterior vai de 1º de janeiro do exercício até a véspera do período.
    const QDate vespera = inicio.addDays(-1);
    const QDate janeiro(pedido.exercicio, 1, 1);
    const QDate inicioAnterior = vespera > janeiro ? janeiro : vespera;
    continuar.avisar(etapas::LevantandoMovimento());
    const auto anteriores = somarDiario(m_sessao, pedido, inicioAnterior, vespera, false);
    if (!anteriores)
        return anteriores.error();
    continuar.avisar(etapas::LevantandoMovimentoPeriodo());
    const auto doPeriodo = somarDiario(m_sessao, pedido, inicio, fim, !pedido.apurarSaldoCompleto);
    if (!doPeriodo)
        return doPeriodo.error();
    const int total = static_cast<int>(anteriores->size() + doPeriodo->size());
    int feito = 0;
    ForaDoPlano fora;
    for (const auto &l : *anteriores) {
        if (SaldoConta *c = saldos->conta(l.CodCta))
            c->BaixarValor += c->naturezaDevedora() ? l.TotDeb - l.TotCred : l.TotCred - l.TotDeb;
        else {
            auto &f = fora.de(l.CodCta);
            f.debitosAnteriores += l.TotDeb;
            f.creditosAnteriores += l.TotCred;
        }
        if (!seguir(continuar, ++feito, total))
            return cancelado().error();
    }
    if (auto s = lancarPeriodo(*saldos, fora, *doPeriodo, continuar, feito, total); !s)
        return s.error();
    continuar.avisar(etapas::Totalizando());
    if (auto s = RecalcularSaldoGrupoPlanoContas(*saldos, continuar); !s)
        return s.error();
    continuar.avisar(etapas::ApurandoSaldoAtual());
    ApurarSaldoAtual(*saldos);
    saldos->contasForaDoPlano = fora.lista();
    saldos->dataInicial = inicio;
    saldos->dataFinal = fim;
    return saldos;
}

namespace etapas {
QString LevantandoMovimento() { return QStringLiteral("Levantando o movimento a débito e a crédito"); }
QString LevantandoMovimentoPeriodo()
{
    return QStringLiteral("Levantando o movimento a débito e a crédito do período atual");
}
QString Totalizando() { return QStringLiteral("Totalizando os grupos e subgrupos ..."); }
QString ApurandoSaldoAtual() { return QStringLiteral("Apurando saldo atual"); }
} // namespace etapas

QString DescricaoContaForaDoPlano() { return QStringLiteral("CONTA NÃO CADASTRADA NO PLANO DE CONTAS"); }

QString MensagemSemPlano(const QString &nomeEmpresa, int exercicio)
{
    return QStringLiteral("Não existe tabela para a empresa ") + nomeEmpresa + QStringLiteral("\rno exercício de ")
           + QString::number(exercicio) + QStringLiteral(". Entre na opção Criar Tabelas do menu\rFerramentas!");
}

} // namespace fiscal::balancos
