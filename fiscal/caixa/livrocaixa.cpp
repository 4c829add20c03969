#include "fiscal/caixa/livrocaixa.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/text/brformat.h"

#include <algorithm>

namespace fiscal::caixa {

namespace c = fiscal::campos;
using platform::db::Dataset;
using platform::db::Table;
using platform::db::Transaction;

bool AntesNoLivro(const MovimentoCaixa &a, const MovimentoCaixa &b)
{
    if (a.data != b.data)
        return a.data < b.data;
    const int es = QString::compare(a.entradaSaida, b.entradaSaida, Qt::CaseInsensitive);
    if (es != 0)
        return es < 0;
    return a.id < b.id;
}

std::vector<Currency> SaldosCorridos(std::span<const MovimentoCaixa> emOrdem, Currency saldoAnterior)
{
    std::vector<Currency> saldos;
    saldos.reserve(emOrdem.size());
    Currency x = saldoAnterior;
    for (const MovimentoCaixa &m : emOrdem) {
        x += m.entrada - m.saida;
        saldos.push_back(x);
    }
    return saldos;
}

namespace {

platform::Error erroDe(const Status &s) { return s.error(); }

/// Grava a linha em edição antes de uma rotina que anda pelo livro.
Status gravarPendente(Dataset &caixa) { return caixa.isEditing() ? caixa.post() : Status(); }

/// Numa rotina em lote, o conjunto não relê as linhas a cada gravação ou exclusão
/// (o que os eventos depois de gravar e de apagar fazem para as outras estações
/// verem a mudança): relê uma vez no fim.
class LoteSemReleitura {
public:
    explicit LoteSemReleitura(Dataset &d)
        : m_d(d), m_aposGravar(std::move(d.events().afterPost)), m_aposApagar(std::move(d.events().afterDelete))
    {
        d.events().afterPost = {};
        d.events().afterDelete = {};
    }
    ~LoteSemReleitura()
    {
        m_d.events().afterPost = std::move(m_aposGravar);
        m_d.events().afterDelete = std::move(m_aposApagar);
        if (m_d.isActive() && !m_d.isEditing())
            (void)m_d.refresh();
    }
    LoteSemReleitura(const LoteSemReleitura &) = delete;
    LoteSemReleitura &operator=(const LoteSemReleitura &) = delete;

private:
    Dataset &m_d;
    platform::db::DatasetEvents::Handler m_aposGravar, m_aposApagar;
};

/// Uma linha lida para o recálculo, na ordem do conjunto.
struct LinhaSaldo {
    qint64 rowId = -1, id = 0;
    Currency movimento;
    std::optional<Currency> saldo;  ///< o gravado; nada quando em branco
    /// Valores em branco, ou o tipo diferente do que os valores dizem: a gravação
    /// mudaria a linha (e talvez a sua posição no livro).
    bool acertar = false;
};

Result<std::vector<LinhaSaldo>> lerParaSaldo(Table &caixa)
{
    std::vector<LinhaSaldo> linhas;
    if (Status s = caixa.first(); !s)
        return s.error();
    // Os campos resolvidos uma vez: o livro de um ano tem dezenas de milhares de linhas.
    const platform::db::Field &id = caixa.field(c::ID), &entrada = caixa.field(c::Entrada),
                              &saida = caixa.field(c::Saida), &saldo = caixa.field(c::Saldo),
                              &tipo = caixa.field(c::Entrada_Saida);
    while (!caixa.eof() && !caixa.isEmpty()) {
        LinhaSaldo l;
        l.rowId = caixa.bookmark().rowId;
        l.id = id.asInteger();
        const Currency vSaida = saida.asCurrency();
        l.movimento = entrada.asCurrency() - vSaida;
        if (!saldo.isNull())
            l.saldo = saldo.asCurrency();
        const QString gravado = vSaida != Currency() ? QStringLiteral("S") : QStringLiteral("E");
        l.acertar = entrada.isNull() || saida.isNull() || tipo.asString().toUpper() != gravado;
        linhas.push_back(l);
        if (Status s = caixa.next(); !s)
            return s.error();
    }
    return linhas;
}

/// Grava pelas regras do caixa as linhas a acertar (brancos passam a 0, o tipo
/// segue os valores), antes do recálculo, para que a ordem não mude no meio dele.
Status acertarLinhas(Table &caixa, const std::vector<LinhaSaldo> &linhas)
{
    for (const LinhaSaldo &l : linhas) {
        if (!l.acertar)
            continue;
        auto achou = caixa.locate(c::ID, {l.id});
        if (!achou)
            return achou.error();
        if (!*achou)
            continue;
        if (Status s = caixa.edit(); !s)
            return s;
        for (const QString &campo : {c::Entrada.texto(), c::Saida.texto()})
            if (caixa.field(campo).isNull())
                caixa.field(campo).setAsCurrency({});
        if (Status s = caixa.post(); !s)
            return s;
    }
    return {};
}

/// O recálculo sobre a vista atual do conjunto (o livro todo ou uma faixa de datas).
Result<int> recalcular(Table &caixa, Currency saldoAnterior, const Progresso &progresso)
{
    if (Status s = gravarPendente(caixa); !s)
        return erroDe(s);
    LoteSemReleitura lote(caixa);
    Transaction transacao(caixa);
    if (!transacao.status())
        return erroDe(transacao.status());
    auto linhas = lerParaSaldo(caixa);
    if (!linhas)
        return linhas.error();
    if (std::any_of(linhas->begin(), linhas->end(), [](const LinhaSaldo &l) { return l.acertar; })) {
        if (Status s = acertarLinhas(caixa, *linhas); !s)
            return erroDe(s);
        linhas = lerParaSaldo(caixa);
        if (!linhas)
            return linhas.error();
    }
    const qint64 total = static_cast<qint64>(linhas->size());
    qint64 vistas = 0;
    std::vector<std::pair<qint64, QVariant>> mudancas;
    Currency x = saldoAnterior;
    for (const LinhaSaldo &l : *linhas) {
        x += l.movimento;
        // Guardado em centavos, como a regra de gravação arredonda.
        const Currency saldo = x.roundedHalfEven(2);
        if (!l.saldo || *l.saldo != saldo)
            mudancas.emplace_back(l.rowId, QVariant(saldo.toDouble()));
        if (progresso)
            progresso(++vistas, total);
    }
    if (!mudancas.empty())
        if (Status s = caixa.updateField(c::Saldo, mudancas); !s)
            return erroDe(s);
    if (Status s = transacao.commit(); !s)
        return erroDe(s);
    return static_cast<int>(mudancas.size());
}

/// Apaga, numa transação, as linhas que `apagar` escolhe, andando desde a primeira.
Result<int> excluirSe(Table &caixa, const std::function<bool(Dataset &)> &apagar, const Progresso &progresso)
{
    if (Status s = gravarPendente(caixa); !s)
        return erroDe(s);
    LoteSemReleitura lote(caixa);
    Transaction transacao(caixa);
    if (!transacao.status())
        return erroDe(transacao.status());
    const qint64 total = caixa.recordCount();
    qint64 vistas = 0;
    int apagadas = 0;
    if (Status s = caixa.first(); !s)
        return erroDe(s);
    while (!caixa.isEmpty() && !caixa.eof()) {
        if (progresso)
            progresso(++vistas, total);
        if (apagar(caixa)) {
            if (Status s = caixa.deleteRecord(); !s)
                return erroDe(s);
            ++apagadas;
        } else if (Status s = caixa.next(); !s) {
            return erroDe(s);
        }
    }
    if (Status s = transacao.commit(); !s)
        return erroDe(s);
    return apagadas;
}

} // namespace

Result<int> RecalculaSaldoDeTudo(Table &caixa, const Progresso &progresso)
{
    if (Status s = caixa.refresh(); !s)
        return erroDe(s);
    return recalcular(caixa, {}, progresso);
}

Result<int> RecalculaSaldoParcial(Table &caixa, const QDate &inicial, const QDate &final, Currency saldoAnterior)
{
    if (Status s = gravarPendente(caixa); !s)
        return erroDe(s);
    if (Status s = caixa.setRange({inicial}, {final}); !s)
        return erroDe(s);
    Result<int> r = caixa.isEmpty() ? Result<int>(0) : recalcular(caixa, saldoAnterior, {});
    if (Status s = caixa.cancelRange(); !s && r)
        return erroDe(s);
    return r;
}

Result<bool> ProximoEstouroDeCaixa(Dataset &caixa)
{
    if (caixa.isEmpty())
        return false;
    while (true) {
        if (caixa.field(c::Saldo).asCurrency() < Currency())
            return true;
        if (Status s = caixa.next(); !s)
            return erroDe(s);
        if (caixa.eof())
            return false;
    }
}

std::optional<int> MesDaExclusao(const QString &resposta)
{
    if (resposta.size() != 2)
        return std::nullopt;
    bool numero = false;
    const int mes = resposta.toInt(&numero);
    if (!numero || mes < 1 || mes > 12)
        return std::nullopt;
    return mes;
}

Result<int> ExcluirLancamentosDoMes(Table &caixa, int mes, const Progresso &progresso)
{
    return excluirSe(
        caixa, [mes](Dataset &d) { return d.field(c::Data).asDate().month() == mes; }, progresso);
}

Result<int> ExcluirTodosLancamentos(Table &caixa, const Progresso &progresso)
{
    return excluirSe(caixa, [](Dataset &) { return true; }, progresso);
}

Result<int> ExcluirLancamentosZerados(Table &caixa, const Progresso &progresso)
{
    return excluirSe(
        caixa,
        [](Dataset &d) {
            return d.field(c::Entrada).asCurrency() == Currency() && d.field(c::Saida).asCurrency() == Currency();
        },
        progresso);
}

QString TextoSaldoAnterior(Currency saldo)
{
    return platform::text::BrFormat::shortest(saldo.roundedHalfEven(2));
}

QString CaracteresInvalidosSaldo(const QString &texto)
{
    QString recusados;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        if (ch.isDigit() || ch == u',' || (ch == u'-' && i == 0))
            continue;
        recusados += QStringLiteral("  ") + ch;
    }
    return recusados;
}

std::optional<Currency> LerSaldoAnterior(const QString &texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return Currency();
    if (!CaracteresInvalidosSaldo(limpo).isEmpty() || limpo.count(u',') > 1 || limpo == QStringLiteral("-"))
        return std::nullopt;
    // Com a vírgula, o texto é lido na forma brasileira.
    return Currency::parse(limpo.toStdString());
}

} // namespace fiscal::caixa
