// O livro razão e o livro caixa: leitura dos lotes, desdobramento e páginas.
#include "fiscal/balancos/razao.h"

#include "fiscal/balancos/arquivoscontabeis.h"
#include "platform/db/query.h"
#include "platform/errors/abort.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <algorithm>
#include <numeric>
#include <QHash>
#include <QSet>

#include <tuple>
#include "fiscal/tabelas/campos.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;

namespace rpt = platform::report;

namespace {

const QString kD = QStringLiteral("D");
const QString kC = QStringLiteral("C");

MovimentoRazao movimento(const LoteRazao &lote, const LinhaLote &origem, bool variosHistoricos)
{
    MovimentoRazao m;
    m.Data = lote.Data;
    m.NumLote = lote.CodigoRelatorioGerencial;
    m.Hist = variosHistoricos ? origem.Hist : lote.Hist;
    m.CodgCentroCusto = origem.CodgCentroCusto;
    return m;
}

/// Forma 2 e o seu espelho, a 3: `unico` é o lado da linha única ("D" na forma 2).
void desdobrarUmParaVarios(const LoteRazao &lote, bool variosHistoricos, const QString &unico,
                           std::vector<MovimentoRazao> &razao)
{
    const QString outro = unico == kD ? kC : kD;
    const auto it = std::find_if(lote.linhas.begin(), lote.linhas.end(),
                                 [&](const LinhaLote &l) { return l.DebCred == unico; });
    if (it == lote.linhas.end())
        return;
    const LinhaLote &u = *it;
    // Primeiro a conta da linha única, repartida por contrapartida; depois cada uma das outras.
    for (const LinhaLote &l : lote.linhas) {
        if (l.DebCred != outro)
            continue;
        MovimentoRazao m = movimento(lote, l, variosHistoricos);
        m.CodCta = u.CodCta;
        m.CodCtaContrapartida = l.CodCta;
        m.DebCred = unico;
        m.ValorDeb = l.ValorCred;
        m.ValorCred = l.ValorDeb;
        razao.push_back(std::move(m));
    }
    for (const LinhaLote &l : lote.linhas) {
        if (l.DebCred != outro)
            continue;
        MovimentoRazao m = movimento(lote, l, variosHistoricos);
        m.CodCta = l.CodCta;
        m.CodCtaContrapartida = u.CodCta;
        m.DebCred = outro;
        (outro == kC ? m.ValorCred : m.ValorDeb) = outro == kC ? l.ValorCred : l.ValorDeb;
        razao.push_back(std::move(m));
    }
}

/// Os movimentos `escolhidos` (índices em `movimentos`) levados de `movimentos` para
/// a ordem do razão, estável: por conta, data e contrapartida (no caixa, por data e
/// conta). Cada código vira a sua posição na ordem dos códigos: a ordem é a mesma da
/// comparação dos textos e, com poucas contas e muitas linhas, custa bem menos.
std::vector<MovimentoRazao> ordenarMovimentos(std::vector<MovimentoRazao> &movimentos,
                                              const std::vector<size_t> &escolhidos, bool caixa)
{
    QHash<QString, int> posicao;
    for (size_t i : escolhidos) {
        posicao.insert(movimentos[i].CodCta, 0);
        posicao.insert(movimentos[i].CodCtaContrapartida, 0);
    }
    std::vector<QString> codigos(posicao.keyBegin(), posicao.keyEnd());
    std::sort(codigos.begin(), codigos.end());
    for (size_t i = 0; i < codigos.size(); ++i)
        posicao[codigos[i]] = static_cast<int>(i);
    struct Chave {
        qint64 primeira, segunda, terceira;
        size_t indice;  // o desempate que mantém a ordem de chegada
        bool operator<(const Chave &o) const
        {
            return std::tie(primeira, segunda, terceira, indice) < std::tie(o.primeira, o.segunda, o.terceira, o.indice);
        }
    };
    std::vector<Chave> chaves;
    chaves.reserve(escolhidos.size());
    for (size_t i : escolhidos) {
        const MovimentoRazao &m = movimentos[i];
        const qint64 conta = posicao.value(m.CodCta), data = m.Data.toJulianDay();
        chaves.push_back(caixa ? Chave{data, conta, 0, i} : Chave{conta, data, posicao.value(m.CodCtaContrapartida), i});
    }
    std::sort(chaves.begin(), chaves.end());
    std::vector<MovimentoRazao> ordenados;
    ordenados.reserve(chaves.size());
    for (const Chave &c : chaves)
        ordenados.push_back(std::move(movimentos[c.indice]));
    return ordenados;
}

} // namespace

void LanctoFormula1(const LoteRazao &lote, bool variosHistoricos, std::vector<MovimentoRazao> &razao)
{
    if (lote.linhas.empty())
        return;
    const LinhaLote &f = lote.linhas.front();
    const LinhaLote &l = lote.linhas.back();
    for (const auto &[de, para] : {std::pair{&f, &l}, std::pair{&l, &f}}) {
        MovimentoRazao m = movimento(lote, *de, variosHistoricos);
        m.CodCta = de->CodCta;
        m.CodCtaContrapartida = para->CodCta;
        m.DebCred = de->DebCred;
        m.ValorDeb = de->ValorDeb;
        m.ValorCred = de->ValorCred;
        razao.push_back(std::move(m));
    }
}

void LanctoFormula2(const LoteRazao &lote, bool variosHistoricos, std::vector<MovimentoRazao> &razao)
{
    desdobrarUmParaVarios(lote, variosHistoricos, kD, razao);
}

void LanctoFormula3(const LoteRazao &lote, bool variosHistoricos, std::vector<MovimentoRazao> &razao)
{
    desdobrarUmParaVarios(lote, variosHistoricos, kC, razao);
}

void LanctoSemContrapartida(const LoteRazao &lote, bool variosHistoricos, std::vector<MovimentoRazao> &razao)
{
    for (const LinhaLote &l : lote.linhas) {
        MovimentoRazao m = movimento(lote, l, variosHistoricos);
        m.CodCta = l.CodCta;
        m.DebCred = l.DebCred;
        m.ValorDeb = l.ValorDeb;
        m.ValorCred = l.ValorCred;
        razao.push_back(std::move(m));
    }
}

void DesdobrarLote(const LoteRazao &lote, bool variosHistoricos, std::vector<MovimentoRazao> &razao)
{
    switch (lote.Formula) {
    case 1:
        LanctoFormula1(lote, variosHistoricos, razao);
        break;
    case 2:
        LanctoFormula2(lote, variosHistoricos, razao);
        break;
    case 3:
        LanctoFormula3(lote, variosHistoricos, razao);
        break;
    default:
        LanctoSemContrapartida(lote, variosHistoricos, razao);
    }
}

Result<std::vector<LoteRazao>> LerLotes(platform::db::Session *sessao, const QString &pasta, const QString &codigo,
                                        const QDate &inicio, const QDate &fim, const Continuar &continuar,
                                        HistoricosLidos historicos)
{
    const auto lotes = ArquivoLotes(codigo);
    const auto diario = ArquivoDiario(codigo);
    if (!lotes)
        return lotes.error();
    if (!diario)
        return diario.error();
    // Os lotes do período e, à parte, as suas linhas em ordem de gravação: juntar as duas
    // leituras aqui custa bem menos que a junção ordenada no banco, que busca as linhas
    // de cada lote uma a uma.
    const bool periodo = inicio.isValid() && fim.isValid();
    const QString doPeriodo = periodo ? QStringLiteral(" WHERE (LotD.Data >= :DataInicial) AND (LotD.Data <= :DataFinal)")
                                      : QString();
    // As duas leituras passam uma vez pelas linhas, sem guardá-las na consulta.
    const auto ler = [&](platform::db::Query &q, const QString &sql,
                         const std::function<bool(const platform::db::RowReader &)> &linha) -> Status {
        q.setDatabaseName(pasta);
        q.setSql(sql);
        if (periodo) {
            q.setParam(QStringLiteral("DataInicial"), inicio);
            q.setParam(QStringLiteral("DataFinal"), fim);
        }
        return q.forEachRow(linha);
    };
    platform::db::Query ql(sessao);
    const bool doLote = historicos != HistoricosLidos::DasLinhas;
    const bool dasLinhas = historicos != HistoricosLidos::DoLote;
    const QString historicosSql = QStringLiteral(", Hist1, Hist2, Hist3, Hist4, Hist5");
    std::vector<LoteRazao> resultado;
    QHash<qint64, size_t> posicao;
    // Contas, lados e históricos se repetem muito: cada texto fica guardado uma vez só.
    platform::db::TextPool textos;
    const auto texto = [&textos](const platform::db::RowReader &q, int coluna) { return q.asString(coluna, textos); };
    int feito = 0;
    bool cancelado = false;
    if (auto s = ler(ql,
                     QStringLiteral("SELECT LotD.Lote, LotD.Data, LotD.Formula, LotD.CodigoRelatorioGerencial")
                         + (doLote ? historicosSql : QString()) + QStringLiteral(" FROM \"") + *lotes
                         + QStringLiteral("\" LotD") + doPeriodo + QStringLiteral(" ORDER BY LotD.Data, LotD.Lote"),
                     [&](const platform::db::RowReader &q) {
                         if (!resultado.empty() && continuar && !continuar(++feito, 0)) {
                             cancelado = true;
                             return false;
                         }
                         LoteRazao l;
                         l.Lote = q.asInteger(0);
                         l.Data = q.asDate(1);
                         l.Formula = static_cast<int>(q.asFloat(2));
                         l.CodigoRelatorioGerencial = q.asFloat(3);
                         for (int i = 0; doLote && i < 5; ++i)
                             l.Hist[static_cast<size_t>(i)] = texto(q, 4 + i);
                         l.linhas.reserve(2);  // um débito e um crédito, quase sempre
                         posicao.insert(l.Lote, resultado.size());
                         resultado.push_back(std::move(l));
                         return true;
                     });
        !s)
        return s.error();
    if (cancelado)
        return platform::ui::silentAbort();
    // As linhas em ordem de gravação; as de lotes fora do período (ausentes de
    // `posicao`) ficam de fora aqui, o que custa menos que pedir ao banco que as tire.
    platform::db::Query qd(sessao);
    if (auto s = ler(qd,
                     QStringLiteral("SELECT Diario.Lote, Diario.CodCta, Diario.DebCred, Diario.ValorDeb, "
                                    "Diario.ValorCred, Diario.CodgCentroCusto")
                         + (dasLinhas ? historicosSql : QString()) + QStringLiteral(" FROM \"") + *diario
                         + QStringLiteral("\" Diario ORDER BY Diario.UsoVorn"),
                     [&](const platform::db::RowReader &q) {
                         const auto it = posicao.constFind(q.asInteger(0));
                         if (it == posicao.cend())
                             return true;  // linha de um lote fora do período, ou que não existe
                         LinhaLote linha;
                         linha.CodCta = texto(q, 1);
                         linha.DebCred = texto(q, 2);
                         linha.ValorDeb = q.asCurrency(3);
                         linha.ValorCred = q.asCurrency(4);
                         linha.CodgCentroCusto = texto(q, 5);
                         for (int i = 0; dasLinhas && i < 5; ++i)
                             linha.Hist[static_cast<size_t>(i)] = texto(q, 6 + i);
                         resultado[it.value()].linhas.push_back(std::move(linha));
                         return true;
                     });
        !s)
        return s.error();
    return resultado;
}

Result<std::vector<MovimentoRazao>> LevantaRazao(platform::db::Session *sessao, const QString &pasta,
                                                 const QString &codigo, bool variosHistoricosPorLote)
{
    auto lotes = LerLotes(sessao, pasta, codigo, {}, {}, {},
                          variosHistoricosPorLote ? HistoricosLidos::DasLinhas : HistoricosLidos::DoLote);
    if (!lotes)
        return lotes.error();
    std::vector<MovimentoRazao> razao;
    for (const LoteRazao &l : *lotes)
        DesdobrarLote(l, variosHistoricosPorLote, razao);
    std::vector<size_t> todos(razao.size());
    std::iota(todos.begin(), todos.end(), size_t(0));
    return ordenarMovimentos(razao, todos, false);
}

QString ConferirDatasRazao(const QString &dataInicial, const QString &dataFinal, int exercicio)
{
    if (dataInicial.size() != 10 || dataFinal.size() != 10)
        return QStringLiteral("Erro no intervalo de datas.");
    const QString ano = QString::number(exercicio);
    if (dataInicial.mid(6, 4) != ano || dataFinal.mid(6, 4) != ano)
        return QStringLiteral("Erro no intervalo de datas.\rAno diferente do exercício atual.");
    return {};
}

std::pair<QString, QString> FaixaContasCaixa(bool formatoCaixa, const QString &inicial, const QString &final)
{
    const std::pair<QString, QString> geral{QStringLiteral("0"), QStringLiteral("899.999-9")};
    // As contas de caixa e bancos do plano geral entregue ("CAIXA E EQUIVALENTES DE CAIXA").
    const std::pair<QString, QString> caixa{QStringLiteral("111.000-7"), QStringLiteral("111.999-9")};
    const std::pair<QString, QString> atual{inicial, final};
    if (formatoCaixa && atual == geral)
        return caixa;
    if (!formatoCaixa && atual == caixa)
        return geral;
    return atual;
}

QString LetraSaldo(Currency saldo, const QString &natureza)
{
    if (saldo.raw() == 0)
        return {};
    const QString n = natureza == kD ? kD : kC;
    return saldo.raw() > 0 ? n : (n == kD ? kC : kD);
}

QString SaldoComLetra(Currency saldo, const QString &natureza)
{
    // O lado do saldo está na letra: o valor sai sem sinal ("30,00 C", nunca "-30,00 C"),
    // e sem o ponto dos milhares, como todo valor que o razão calcula ("1150,25 D").
    const Currency valor = saldo.raw() < 0 ? -saldo : saldo;
    return ValorContabil(valor) + u' ' + LetraSaldo(saldo, natureza);
}

Result<Razao> MontarRazao(platform::db::Session *sessao, const PedidoSaldos &empresa, const PedidoRazao &pedido,
                          const Continuar &continuar)
{
    PedidoSaldos pedidoSaldos = empresa;
    pedidoSaldos.centroCusto = pedido.centroCusto;
    auto saldos = FechamentoBalanco(sessao).BalanceteVerificacao(pedidoSaldos, pedido.dataInicial, pedido.dataFinal,
                                                                 continuar);
    if (!saldos)
        return saldos.error();
    auto lotes = LerLotes(sessao, empresa.pastaExercicio, empresa.codigoEmpresa, pedido.dataInicial,
                          pedido.dataFinal, continuar,
                          pedido.variosHistoricosPorLote ? HistoricosLidos::DasLinhas : HistoricosLidos::DoLote);
    if (!lotes)
        return lotes.error();
    Razao razao;
    razao.saldos = std::move(*saldos);
    const auto naFaixa = [&](const QString &conta) {
        return conta >= pedido.contaInicial && conta <= pedido.contaFinal;
    };
    std::vector<MovimentoRazao> todos;
    size_t linhas = 0;
    for (const LoteRazao &l : *lotes)
        linhas += l.linhas.size();
    todos.reserve(linhas);
    for (const LoteRazao &l : *lotes)
        DesdobrarLote(l, pedido.variosHistoricosPorLote, todos);
    QSet<QString> contasDaFaixa;
    for (const SaldoConta &c : razao.saldos.contas)
        if (naFaixa(c.CodCta)) {
            contasDaFaixa.insert(c.CodCta);
            // O saldo anterior do caixa: cada analítica da faixa uma vez, com o seu
            // movimento antes do período, do lado devedor.
            if (c.GrauCta >= 5)
                razao.saldoAnteriorCaixa += c.naturezaDevedora() ? c.saldoAnterior() : -c.saldoAnterior();
        }
    std::vector<size_t> escolhidos;
    escolhidos.reserve(todos.size());
    for (size_t i = 0; i < todos.size(); ++i) {
        const MovimentoRazao &m = todos[i];
        if (!naFaixa(m.CodCta))
            continue;
        if (!pedido.centroCusto.isEmpty() && m.CodgCentroCusto != pedido.centroCusto)
            continue;
        // No caixa, a transferência entre duas contas da faixa não é movimento.
        if (pedido.formatoCaixa && contasDaFaixa.contains(m.CodCtaContrapartida))
            continue;
        escolhidos.push_back(i);
    }
    razao.movimentos = ordenarMovimentos(todos, escolhidos, pedido.formatoCaixa);
    return razao;
}

QString TituloRazao(const QString &centroCusto)
{
    const QString titulo = QStringLiteral("LIVRO RAZÃO");
    return centroCusto.isEmpty() ? titulo : titulo + QStringLiteral(" / CENTRO DE CUSTO ") + centroCusto;
}

namespace {

QString dataTexto(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

/// Quantas linhas de histórico saem: até a primeira vazia.
int linhasHistorico(const std::array<QString, 5> &hist)
{
    int n = 0;
    while (n < 5 && !hist[static_cast<size_t>(n)].trimmed().isEmpty())
        ++n;
    return n;
}

/// O cabeçalho das páginas dos dois formatos: título, empresa, data e folha.
void cabecalhoLivro(rpt::Band &cab, double largura, const QString &titulo, const EmpresaContabil &empresa,
                    const PedidoRazao &pedido)
{
    CabecalhoEmpresaContabil(cab, largura, titulo, empresa);
    cab.addLabel(QRectF(largura - 150, 18, 150, 11), QStringLiteral("DATA: ") + dataTexto(pedido.dataFinal),
                 rpt::Align::Right);
    CampoFolha(cab, QRectF(largura - 150, 30, 150, 11), pedido.folhaInicial, QStringLiteral("FOLHA Nº "));
}


/// As linhas do razão para as páginas: os saldos correntes saem prontos, calculados
/// uma vez; os textos são formatados só quando a página os pede, pela coluna.
class FonteRazao final : public rpt::DataSource {
public:
    enum class Coluna {
        CodCta, Cabecalho, Data, Contrapartida, NumLote, ValorDeb, ValorCred, Saldo, SaldoAntes, Hist1, Hist2,
        Hist3, Hist4, Hist5, TotalDebitos, TotalCreditos, SaldoAtual, NatCta, SaldoInicial, SaldoAnterior
    };

    FonteRazao(const Razao &razao, bool historicos) : m_razao(razao), m_historicos(historicos)
    {
        const QString nomes[] = {QString(cmp::CodCta), QStringLiteral("Cabecalho"), QString(cmp::Data), QStringLiteral("Contrapartida"), QString(cmp::NumLote), QString(cmp::ValorDeb), QString(cmp::ValorCred), QString(cmp::Saldo), QStringLiteral("SaldoAntes"), QString(cmp::Hist1), QString(cmp::Hist2), QString(cmp::Hist3), QString(cmp::Hist4), QString(cmp::Hist5), QString(cmp::TotalDebitos), QString(cmp::TotalCreditos), QString(cmp::SaldoAtual), QString(cmp::NatCta), QString(cmp::SaldoInicial), QStringLiteral("SaldoAnterior")};
        for (int i = 0; i < static_cast<int>(std::size(nomes)); ++i)
            m_campos.insert(nomes[i], static_cast<Coluna>(i));
        QString contaAtual;
        Currency saldo;
        int grupo = -1;
        m_saldos.reserve(razao.movimentos.size());
        for (const MovimentoRazao &m : razao.movimentos) {
            const SaldoConta *c = razao.saldos.conta(m.CodCta);
            const bool devedora = c && c->naturezaDevedora();
            if (m.CodCta != contaAtual) {
                contaAtual = m.CodCta;
                saldo = anteriorDe(c);
                ++grupo;
            }
            const Currency antes = saldo;
            saldo = (saldo + (devedora ? m.ValorDeb - m.ValorCred : m.ValorCred - m.ValorDeb)).roundedHalfUp(2);
            m_saldos.push_back({antes, saldo, c, razao.saldos.conta(m.CodCtaContrapartida), grupo});
        }
    }

    bool first() override { return irPara(0); }
    bool next() override
    {
        if (m_pos + 1 >= static_cast<int>(m_razao.movimentos.size())) {
            m_eof = true;
            return false;
        }
        return irPara(m_pos + 1);
    }
    bool prior() override { return m_pos > 0 && irPara(m_pos - 1); }
    bool eof() const override { return m_eof; }

    /// A chave do grupo da linha corrente: a conta, como um número que muda com ela.
    int grupoConta() const { return m_pos < 0 ? -1 : m_saldos[static_cast<size_t>(m_pos)].grupo; }
    /// As linhas de histórico que a linha corrente imprime.
    int historicos() const
    {
        return m_pos < 0 || !m_historicos ? 0 : linhasHistorico(m_razao.movimentos[static_cast<size_t>(m_pos)].Hist);
    }

    QVariant value(const QString &campo) const override
    {
        if (campo == u"Historicos")
            return historicos();
        const auto it = m_campos.constFind(campo);
        if (m_pos < 0 || it == m_campos.cend())
            return {};
        return texto(*it);
    }

    /// O texto de uma coluna na linha corrente.
    QString texto(Coluna coluna) const
    {
        if (m_pos < 0)
            return {};
        const MovimentoRazao &m = m_razao.movimentos[static_cast<size_t>(m_pos)];
        const auto &[antes, saldo, c, contra, grupo] = m_saldos[static_cast<size_t>(m_pos)];
        const QString natureza = c ? c->NatCta : QString();
        const auto comLetra = [&](Currency v) -> QString { return SaldoComLetra(v, natureza); };
        switch (coluna) {
        case Coluna::CodCta: return m.CodCta;
        case Coluna::Cabecalho: return m.CodCta + QStringLiteral("  ") + (c ? c->DescrCta : DescricaoContaForaDoPlano());
        case Coluna::Data: {
            // Poucas datas para muitas linhas: cada uma é escrita uma vez.
            auto d = m_datas.constFind(m.Data.toJulianDay());
            if (d == m_datas.cend())
                d = m_datas.insert(m.Data.toJulianDay(), dataTexto(m.Data));
            return d.value();
        }
        case Coluna::Contrapartida: return m.CodCtaContrapartida + u' ' + (contra ? contra->DescrCta : QString());
        case Coluna::NumLote: return QString::number(static_cast<qint64>(m.NumLote));
        case Coluna::ValorDeb: return valorColuna(m.ValorDeb);
        case Coluna::ValorCred: return valorColuna(m.ValorCred);
        case Coluna::Saldo: return comLetra(saldo);
        case Coluna::SaldoAntes: return comLetra(antes);
        case Coluna::Hist1: case Coluna::Hist2: case Coluna::Hist3: case Coluna::Hist4: case Coluna::Hist5:
            return m.Hist[static_cast<size_t>(coluna) - static_cast<size_t>(Coluna::Hist1)];
        case Coluna::TotalDebitos: return ValorColuna(c ? c->TotalDebitos : Currency());
        case Coluna::TotalCreditos: return ValorColuna(c ? c->TotalCreditos : Currency());
        case Coluna::SaldoAtual: return comLetra(c ? c->SaldoAtual : Currency());
        case Coluna::NatCta: return natureza;
        case Coluna::SaldoInicial: return comLetra(c ? c->SaldoInicial : Currency());
        case Coluna::SaldoAnterior: return comLetra(anteriorDe(c));
        }
        return {};
    }

private:
    /// O valor de uma coluna; o zero, que metade das colunas tem, já escrito.
    QString valorColuna(Currency v) const { return v.raw() == 0 ? m_zero : ValorColuna(v); }
    /// O saldo antes do período pelos números do período da conta.
    static Currency anteriorDe(const SaldoConta *c)
    {
        if (!c)
            return {};
        return c->naturezaDevedora() ? c->SaldoAtual - c->TotalDebitos + c->TotalCreditos
                                     : c->SaldoAtual + c->TotalDebitos - c->TotalCreditos;
    }
    bool irPara(int pos)
    {
        if (pos < 0 || pos >= static_cast<int>(m_razao.movimentos.size())) {
            m_eof = true;
            return false;
        }
        m_pos = pos;
        m_eof = false;
        return true;
    }

    const Razao &m_razao;
    bool m_historicos;
    QHash<QString, Coluna> m_campos;
    /// Por linha: o saldo antes e depois dela, a conta e a contrapartida no plano.
    struct SaldoLinha {
        Currency antes, depois;
        const SaldoConta *conta, *contrapartida;
        int grupo;  ///< a conta da linha pela ordem em que aparece
    };
    std::vector<SaldoLinha> m_saldos;
    mutable QHash<qint64, QString> m_datas;
    const QString m_zero = ValorColuna(Currency());
    int m_pos = -1;
    bool m_eof = true;
};

} // namespace

rpt::Document ImprimirRazao(const Razao &razao, const EmpresaContabil &empresa, const PedidoRazao &pedido)
{
    // Os saldos correntes saem prontos nas linhas: o de antes de cada linha é o que o
    // cabeçalho repetido numa página nova mostra.
    FonteRazao dados(razao, pedido.imprimirHistoricos);
    rpt::Report r;
    PaginaContabil(r, QStringLiteral("Vorn - Impressão do Razão"), empresa, &dados, rpt::Paper::Letter);
    const double largura = r.page.bodyPoints().width();
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cab.height = 44;
    cabecalhoLivro(cab, largura, TituloRazao(pedido.centroCusto), empresa, pedido);

    // Cada texto lido direto da sua coluna, sem passar pelo nome nem por um QVariant.
    using Coluna = FonteRazao::Coluna;
    const auto valor = [&dados](Coluna coluna) { return [&dados, coluna] { return dados.texto(coluna); }; };
    rpt::Group &grupo = r.addGroup([&dados] { return QVariant(dados.grupoConta()); });
    grupo.repeatHeader = true;
    rpt::Band &g = grupo.header;
    g.height = 52;
    g.addLine(QRectF(0, 1, largura, 0));
    g.addExpression(QRectF(0, 4, 330, 11), valor(Coluna::Cabecalho)).font = negrito;
    g.addLabel(QRectF(0, 16, 70, 11), QStringLiteral("Total Débitos:"));
    g.addExpression(QRectF(70, 16, 70, 11), valor(Coluna::TotalDebitos), rpt::Align::Right);
    g.addLabel(QRectF(150, 16, 70, 11), QStringLiteral("Total Créditos:"));
    g.addExpression(QRectF(220, 16, 70, 11), valor(Coluna::TotalCreditos), rpt::Align::Right);
    g.addLabel(QRectF(300, 16, 60, 11), QStringLiteral("Saldo Atual:"));
    g.addExpression(QRectF(360, 16, 80, 11), valor(Coluna::SaldoAtual), rpt::Align::Right);
    g.addLabel(QRectF(445, 16, 80, 11), QStringLiteral("Natureza do Saldo:"));
    g.addExpression(QRectF(525, 16, largura - 525, 11), valor(Coluna::NatCta));
    g.addLabel(QRectF(0, 28, 70, 11), QStringLiteral("Saldo Inicial"));
    g.addExpression(QRectF(70, 28, 80, 11), valor(Coluna::SaldoInicial), rpt::Align::Right);
    g.addLabel(QRectF(300, 28, 60, 11), QStringLiteral("Saldo Anterior"));
    // No primeiro cabeçalho da conta, o saldo antes do período; repetido numa página
    // nova, o saldo que vem da página anterior.
    g.addExpression(QRectF(360, 28, 80, 11), valor(Coluna::SaldoAntes), rpt::Align::Right);
    const double yc = 40;
    g.addLabel(QRectF(0, yc, 50, 11), QString(cmp::Data)).font = negrito;
    g.addLabel(QRectF(55, yc, 60, 11), QStringLiteral("Conta")).font = negrito;
    g.addLabel(QRectF(110, yc, 150, 11), QStringLiteral("Contrapartida")).font = negrito;
    g.addLabel(QRectF(290, yc, 40, 11), QStringLiteral("Nº Lote"), rpt::Align::Right).font = negrito;
    g.addLabel(QRectF(335, yc, 65, 11), QStringLiteral("Débito"), rpt::Align::Right).font = negrito;
    g.addLabel(QRectF(405, yc, 65, 11), QStringLiteral("Crédito"), rpt::Align::Right).font = negrito;
    g.addLabel(QRectF(475, yc, largura - 475 - 22, 11), QString(cmp::Saldo), rpt::Align::Right).font = negrito;
    g.addLabel(QRectF(largura - 18, yc, 18, 11), QStringLiteral("D/C")).font = negrito;

    rpt::Band &det = r.detail();
    det.height = 11;
    det.addExpression(QRectF(0, 0, 50, 10), valor(Coluna::Data));
    det.addExpression(QRectF(55, 0, 230, 10), valor(Coluna::Contrapartida));
    det.addExpression(QRectF(290, 0, 40, 10), valor(Coluna::NumLote), rpt::Align::Right);
    det.addExpression(QRectF(335, 0, 65, 10), valor(Coluna::ValorDeb), rpt::Align::Right);
    det.addExpression(QRectF(405, 0, 65, 10), valor(Coluna::ValorCred), rpt::Align::Right);
    // O saldo sob "Saldo" e a sua letra sob "D/C".
    det.addExpression(QRectF(475, 0, largura - 475 - 22, 10), [&dados] {
        return dados.texto(FonteRazao::Coluna::Saldo).section(u' ', 0, 0);
    }, rpt::Align::Right);
    det.addExpression(QRectF(largura - 18, 0, 18, 10),
                      [&dados] { return dados.texto(FonteRazao::Coluna::Saldo).section(u' ', 1); });
    std::vector<rpt::Element *> historicos;
    for (int i = 0; i < 5; ++i)
        historicos.push_back(&det.addExpression(QRectF(55, 11.0 * (i + 1), 300, 10),
                                                valor(static_cast<Coluna>(static_cast<int>(Coluna::Hist1) + i))));
    det.beforePrint = [historicos, &dados](rpt::PrintContext &ctx) {
        const int n = dados.historicos();
        for (int i = 0; i < 5; ++i)
            historicos[static_cast<size_t>(i)]->visible = i < n;
        ctx.band.height = 11.0 * (1 + n);
    };
    return r.run();
}

rpt::Document ImprimirCaixa(const Razao &razao, const EmpresaContabil &empresa, const PedidoRazao &pedido)
{
    rpt::MemoryDataSource dados({QString(cmp::Data), QStringLiteral("DescricaoContrapartida"), QString(cmp::Hist1),
                                 QString(cmp::Hist2), QString(cmp::Hist3), QString(cmp::Hist4),
                                 QString(cmp::Hist5), QStringLiteral("Historicos"), QString(cmp::ValorDeb),
                                 QString(cmp::ValorCred), QString(cmp::Saldo)});
    Currency saldo = razao.saldoAnteriorCaixa;
    for (const MovimentoRazao &m : razao.movimentos) {
        saldo = (saldo + m.ValorDeb - m.ValorCred).roundedHalfUp(2);
        const SaldoConta *contra = razao.saldos.conta(m.CodCtaContrapartida);
        dados.append({dataTexto(m.Data), contra ? contra->DescrCta : QString(), m.Hist[0], m.Hist[1], m.Hist[2],
                      m.Hist[3], m.Hist[4], linhasHistorico(m.Hist), ValorColuna(m.ValorDeb),
                      ValorColuna(m.ValorCred), SaldoComLetra(saldo, kD)});
    }

    rpt::Report r;
    PaginaContabil(r, QStringLiteral("Vorn - Impressão do Caixa"), empresa, &dados, rpt::Paper::Letter);
    const double largura = r.page.bodyPoints().width();
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cabecalhoLivro(cab, largura, QStringLiteral("LIVRO CAIXA"), empresa, pedido);
    const double yc = 46;
    cab.addLabel(QRectF(0, yc, 50, 11), QString(cmp::Data)).font = negrito;
    cab.addLabel(QRectF(55, yc, 200, 11), QStringLiteral("Histórico")).font = negrito;
    cab.addLabel(QRectF(335, yc, 65, 11), QStringLiteral("Débito"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(405, yc, 65, 11), QStringLiteral("Crédito"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(475, yc, largura - 475 - 22, 11), QString(cmp::Saldo), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(largura - 18, yc, 18, 11), QStringLiteral("D/C")).font = negrito;
    rpt::Element *rotuloAnterior = &cab.addLabel(QRectF(55, yc + 12, 150, 11), QStringLiteral("Saldo Anterior"));
    rpt::Element *valorAnterior = &cab.addLabel(
        QRectF(475, yc + 12, largura - 475, 11),
        SaldoComLetra(razao.saldoAnteriorCaixa, kD), rpt::Align::Right);
    cab.beforePrint = [rotuloAnterior, valorAnterior](rpt::PrintContext &ctx) {
        // A linha do saldo anterior sai só na página do primeiro lançamento.
        const bool primeira = ctx.pageIndex == 0;
        rotuloAnterior->visible = valorAnterior->visible = primeira;
        ctx.band.height = primeira ? 72 : 60;
    };

    rpt::Band &det = r.detail();
    det.addField(QRectF(0, 0, 50, 10), QString(cmp::Data));
    det.addField(QRectF(55, 0, 270, 10), QStringLiteral("DescricaoContrapartida"));
    std::vector<rpt::Element *> historicos, valores;
    for (int i = 0; i < 5; ++i)
        historicos.push_back(
            &det.addField(QRectF(55, 11.0 * (i + 1), 270, 10), QStringLiteral("Hist") + QString::number(i + 1)));
    valores.push_back(&det.addField(QRectF(335, 0, 65, 10), QString(cmp::ValorDeb), {}, rpt::Align::Right));
    valores.push_back(&det.addField(QRectF(405, 0, 65, 10), QString(cmp::ValorCred), {}, rpt::Align::Right));
    valores.push_back(
        &det.addField(QRectF(475, 0, largura - 475, 10), QString(cmp::Saldo), {}, rpt::Align::Right));
    det.beforePrint = [historicos, valores, &dados](rpt::PrintContext &ctx) {
        const int n = dados.value(QStringLiteral("Historicos")).toInt();
        for (int i = 0; i < 5; ++i)
            historicos[static_cast<size_t>(i)]->visible = i < n;
        // Os valores saem na última linha impressa do lançamento.
        for (rpt::Element *v : valores)
            v->rect.moveTop(11.0 * n);
        ctx.band.height = 11.0 * (1 + n);
    };
    return r.run();
}

} // namespace fiscal::balancos
