#include "fiscal/caixa/livrocaixa.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/text/brformat.h"

#include <unordered_set>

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

/// O tipo que a regra de gravação dá à linha: "S" quando há saída.
QString tipoGravado(const Dataset &caixa)
{
    return caixa.findField(c::Saida)->asCurrency() != Currency() ? QStringLiteral("S") : QStringLiteral("E");
}

/// Linhas cuja gravação mudaria a posição no livro (tipo diferente do que os
/// valores dizem) ou que têm valores em branco: gravadas antes do recálculo, para
/// que a ordem não mude no meio da passada.
Status acertarLinhasForaDeOrdem(Table &caixa)
{
    std::vector<qint64> ids;
    if (Status s = caixa.first(); !s)
        return s;
    while (!caixa.eof() && !caixa.isEmpty()) {
        const bool branco = caixa.field(c::Entrada).isNull() || caixa.field(c::Saida).isNull();
        if (branco || caixa.field(c::Entrada_Saida).asString().toUpper() != tipoGravado(caixa))
            ids.push_back(caixa.field(c::ID).asInteger());
        if (Status s = caixa.next(); !s)
            return s;
    }
    for (qint64 id : ids) {
        auto achou = caixa.locate(c::ID, {id});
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
    if (caixa.isEditing())
        if (Status s = caixa.post(); !s)
            return erroDe(s);
    Transaction transacao(caixa);
    if (!transacao.status())
        return erroDe(transacao.status());
    if (Status s = acertarLinhasForaDeOrdem(caixa); !s)
        return erroDe(s);
    const qint64 total = progresso ? caixa.recordCount() : 0;
    qint64 vistas = 0;
    int gravadas = 0;
    Currency x = saldoAnterior;
    if (Status s = caixa.first(); !s)
        return erroDe(s);
    while (!caixa.eof() && !caixa.isEmpty()) {
        x += caixa.field(c::Entrada).asCurrency() - caixa.field(c::Saida).asCurrency();
        // Guardado em centavos, como a regra de gravação arredonda.
        const Currency saldo = x.roundedHalfEven(2);
        platform::db::Field &campoSaldo = caixa.field(c::Saldo);
        if (campoSaldo.isNull() || campoSaldo.asCurrency() != saldo) {
            if (Status s = caixa.edit(); !s)
                return erroDe(s);
            campoSaldo.setAsCurrency(saldo);
            if (Status s = caixa.post(); !s)
                return erroDe(s);
            ++gravadas;
        }
        if (progresso)
            progresso(++vistas, total);
        if (Status s = caixa.next(); !s)
            return erroDe(s);
    }
    if (Status s = transacao.commit(); !s)
        return erroDe(s);
    return gravadas;
}

/// Apaga, numa transação, as linhas que `apagar` escolhe, andando desde a primeira.
Result<int> excluirSe(Table &caixa, const std::function<bool(Dataset &)> &apagar, const Progresso &progresso)
{
    if (caixa.isEditing())
        if (Status s = caixa.post(); !s)
            return erroDe(s);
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
    if (caixa.isEditing())
        if (Status s = caixa.post(); !s)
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
