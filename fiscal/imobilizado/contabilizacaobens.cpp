// A contabilização de um mês dos bens do ativo.
#include "fiscal/imobilizado/contabilizacaobens.h"

#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/imobilizado/bensativo.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"

#include <functional>

namespace fiscal::imobilizado {

namespace c = fiscal::campos;
using platform::Status;
using platform::db::Dataset;

namespace {

const QString kContaDoBem = QStringLiteral("Conta que registra o bem não preenchida.");
const QString kContaCorrecao = QStringLiteral("Conta de resultado da correção monetária não preenchida.");

QString Texto(Dataset &bens, const QString &campo) { return bens.field(campo).asString().trimmed(); }

ContasBem LerContas(Dataset &bens)
{
    return {Texto(bens, c::ContaBemDireito), Texto(bens, c::ContaRetifAtivoDepr), Texto(bens, c::ContaDepreciacao),
            Texto(bens, c::ContaCorrecaoMonetaria)};
}

/// As contas que o lançamento do bem usa, com a mensagem de cada uma vazia; a da
/// correção monetária só quando `comCorrecao`.
std::vector<ContaEmFalta> ContasUsadas(TipoCalculo tipo, bool comCorrecao)
{
    std::vector<ContaEmFalta> contas{{c::ContaBemDireito, kContaDoBem}};
    if (tipo == TipoCalculo::Depreciacao) {
        contas.push_back({c::ContaRetifAtivoDepr,
                          QStringLiteral("Conta retificadora do ativo (depreciação acumulada) não preenchida.")});
        contas.push_back({c::ContaDepreciacao, QStringLiteral("Conta de despesa da depreciação não preenchida.")});
    }
    if (comCorrecao)
        contas.push_back({c::ContaCorrecaoMonetaria, kContaCorrecao});
    return contas;
}

/// O valor do mês que pede a conta da correção monetária.
bool UsaContaCorrecao(const ValoresBem &v, TipoCalculo tipo, int mes)
{
    const auto i = static_cast<size_t>(mes - 1);
    return (tipo == TipoCalculo::Depreciacao ? v.diferenca[i] : v.correcao[i]) > Currency();
}

/// Conferência de um bem: a primeira conta vazia ou fora das analíticas do plano.
platform::Result<std::optional<ContaEmFalta>> ConferirContas(dados::TDM2 &dm2, TipoCalculo tipo, int mes)
{
    Dataset &bens = dm2.BensAtivo;
    const bool comCorrecao = UsaContaCorrecao(LerBem(bens), tipo, mes);
    for (const ContaEmFalta &conta : ContasUsadas(tipo, comCorrecao)) {
        const QString codigo = Texto(bens, conta.campo);
        if (codigo.isEmpty())
            return std::optional<ContaEmFalta>(conta);
        auto achada = contabil::ContaDoPlano(dm2.PesqPlanCont, codigo);
        if (!achada)
            return achada.error();
        if (!*achada || (*achada)->grau != 5)
            return std::optional<ContaEmFalta>(
                ContaEmFalta{conta.campo, QStringLiteral("Conta ") + codigo + QStringLiteral(" não existente.")});
    }
    return std::optional<ContaEmFalta>();
}

/// As cinco linhas do histórico padrão `codigo`; vazias quando não há.
platform::Result<std::array<QString, 5>> Historico(dados::TDM2 &dm2, const QString &codigo)
{
    std::array<QString, 5> linhas;
    Dataset &hist = dm2.HistCont;
    if (codigo.isEmpty() || !hist.isActive())
        return linhas;
    auto achado = hist.locate(c::CodHist, {codigo});
    if (!achado)
        return achado.error();
    if (!*achado)
        return linhas;
    const QString campos[] = {c::DescrHist1, c::DescrHist2, c::DescrHist3, c::DescrHist4, c::DescrHist5};
    for (size_t i = 0; i < linhas.size(); ++i)
        linhas[i] = hist.field(campos[i]).asString();
    return linhas;
}

Status LancarLote(dados::TDM2 &dm2, const QDate &data, const std::array<QString, 5> &historico,
                  const std::vector<LinhaBem> &linhas, const QString &operacao)
{
    platform::db::Table &lote = dm2.LotD;
    if (lote.isEditing())
        if (Status s = lote.cancel(); !s)
            return s;
    if (Status s = lote.append(); !s)
        return s;
    lote.field(c::Data).setAsDate(data);
    const QString campos[] = {c::Hist1, c::Hist2, c::Hist3, c::Hist4, c::Hist5};
    for (size_t i = 0; i < historico.size(); ++i)
        regras::Gravar(lote, campos[i], historico[i]);
    if (Status s = lote.post(); !s)
        return s;
    platform::db::Table &diario = dm2.Diario;
    for (const LinhaBem &l : linhas) {
        if (Status s = diario.append(); !s)
            return s;
        regras::Gravar(diario, c::CodCta, l.conta);
        regras::Gravar(diario, c::DebCred, l.debCred);
        diario.field(l.debCred == u"D" ? c::ValorDeb : c::ValorCred).setAsCurrency(l.valor);
        regras::Gravar(diario, c::CodOperacao, operacao);
        regras::Gravar(diario, c::Usuario, QStringLiteral("Sistema"));
        if (Status s = diario.post(); !s)
            return s;
    }
    if (lote.isEditing())
        return lote.post();
    return {};
}

/// Passa por `fazer` o bem atual ou todos; `fazer` devolve false para parar ali.
Status ParaCadaBem(Dataset &bens, bool todos, const std::function<platform::Result<bool>()> &fazer)
{
    if (!todos) {
        auto r = fazer();
        return r ? Status() : Status(r.error());
    }
    if (Status s = bens.first(); !s)
        return s;
    while (!bens.eof()) {
        auto segue = fazer();
        if (!segue)
            return segue.error();
        if (!*segue)
            return {};
        if (Status s = bens.next(); !s)
            return s;
    }
    return {};
}

} // namespace

std::optional<ContaEmFalta> ContaNaoPreenchida(Dataset &bens, TipoCalculo tipo)
{
    for (const ContaEmFalta &conta : ContasUsadas(tipo, tipo == TipoCalculo::Correcao))
        if (Texto(bens, conta.campo).isEmpty())
            return conta;
    return std::nullopt;
}

std::vector<LinhaBem> LinhasDoMes(const ValoresBem &v, const ContasBem &contas, TipoCalculo tipo, int mes,
                                  QString *recusa)
{
    const auto i = static_cast<size_t>(mes - 1);
    if (tipo == TipoCalculo::Correcao) {
        const Currency valor = v.correcao[i];
        if (valor <= Currency())
            return {};
        return {{contas.bemDireito, QStringLiteral("D"), valor}, {contas.correcao, QStringLiteral("C"), valor}};
    }
    const Currency quota = v.quota[i], diferenca = v.diferenca[i];
    if (quota <= Currency())
        return {};
    if (diferenca < Currency()) {
        if (recusa)
            *recusa = QStringLiteral("a diferença da atualização da quota é negativa; o mês não foi contabilizado.");
        return {};
    }
    if (diferenca == Currency())
        return {{contas.depreciacao, QStringLiteral("D"), quota}, {contas.retificadora, QStringLiteral("C"), quota}};
    return {{contas.depreciacao, QStringLiteral("D"), quota},
            {contas.correcao, QStringLiteral("D"), diferenca},
            {contas.retificadora, QStringLiteral("C"), quota + diferenca}};
}

platform::Result<ResultadoContabilizacao> ContabilizarBens(dados::TDM2 &dm2, const PedidoContabilizacao &pedido)
{
    ResultadoContabilizacao r;
    Dataset &bens = dm2.BensAtivo;
    if (bens.isEmpty())
        return r;
    if (pedido.todos && bens.isEditing())
        if (Status s = bens.post(); !s)
            return s.error();

    Status conferencia = ParaCadaBem(bens, pedido.todos, [&]() -> platform::Result<bool> {
        auto falha = ConferirContas(dm2, pedido.tipo, pedido.mes);
        if (!falha)
            return falha.error();
        r.falha = *falha;
        return !r.falha;
    });
    if (!conferencia)
        return conferencia.error();
    if (r.falha)
        return r;

    const QDate primeiro(pedido.exercicio, pedido.mes, 1);
    const QDate data(pedido.exercicio, pedido.mes, primeiro.daysInMonth());
    const bool depreciacao = pedido.tipo == TipoCalculo::Depreciacao;
    const QString operacao = depreciacao ? QStringLiteral("03") : QStringLiteral("04");
    contabil::GravacaoDiario gravacao(dm2);
    if (!gravacao.status())
        return gravacao.status().error();
    Status lancamento = ParaCadaBem(bens, pedido.todos, [&]() -> platform::Result<bool> {
        QString recusa;
        const std::vector<LinhaBem> linhas = LinhasDoMes(LerBem(bens), LerContas(bens), pedido.tipo, pedido.mes, &recusa);
        if (!recusa.isEmpty())
            r.naoContabilizados << IdentificacaoBem(bens) + recusa;
        if (linhas.empty())
            return true;
        auto historico =
            Historico(dm2, Texto(bens, depreciacao ? QString(c::CodHistDepreciacao) : QString(c::CodHistCorrecaoMonetaria)));
        if (!historico)
            return historico.error();
        if (Status s = LancarLote(dm2, data, *historico, linhas, operacao); !s)
            return s.error();
        ++r.lotes;
        return true;
    });
    if (!lancamento)
        return lancamento.error();
    if (Status s = gravacao.confirmar(); !s)
        return s.error();
    return r;
}

} // namespace fiscal::imobilizado
