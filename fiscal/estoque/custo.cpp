#include "fiscal/estoque/custo.h"
#include "platform/errors/logfailure.h"

#include "fiscal/tabelas/campos.h"
#include "platform/text/brformat.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace fiscal::estoque {

namespace cp = fiscal::campos;
using platform::db::Table;

namespace {

// O evento antes de gravar do RCPE fica desligado enquanto a passagem grava.
class SemAntesGravar {
public:
    explicit SemAntesGravar(Table &t) : m_t(t), m_evento(t.events().beforePost) { t.events().beforePost = {}; }
    ~SemAntesGravar() { m_t.events().beforePost = m_evento; }
    SemAntesGravar(const SemAntesGravar &) = delete;
    SemAntesGravar &operator=(const SemAntesGravar &) = delete;

private:
    Table &m_t;
    platform::db::DatasetEvents::Handler m_evento;
};

double quatroCasas(double v) { return std::round(v * 10000.0) / 10000.0; }

QString erroDaNota(Table &t)
{
    return QStringLiteral("Erro encontrado. Dados da NF:\r\rData: ") + t.field(cp::Data).asString()
        + QStringLiteral("\rNF: ") + t.field(cp::Nota).asString() + u'/' + t.field(cp::NotaA).asString()
        + QStringLiteral("\rCFOP: ") + t.field(cp::CFOP).asString();
}

struct LinhaLida {
    qint64 item;
    bool apurada;
};

} // namespace

Status PassagemCustoMedio(Table &rcpe, const OpcoesCustoMedio &o)
{
    SemAntesGravar semEvento(rcpe);
    if (auto s = rcpe.setMasterSource(nullptr, {}, {}); !s)
        return s;
    if (auto s = rcpe.setIndexName(QStringLiteral("ID DATA TIPONF INDEX")); !s)
        return s;
    if (!rcpe.isActive())
        if (auto s = rcpe.open(); !s)
            return s;
    const int total = static_cast<int>(rcpe.recordCount());

    // Primeira etapa: quais linhas entram (data até o corte) e qual é a última de cada item.
    std::vector<LinhaLida> linhas;
    linhas.reserve(static_cast<size_t>(total));
    std::unordered_map<qint64, size_t> ultimaDoItem;
    if (auto s = rcpe.first(); !s)
        return s;
    while (!rcpe.eof()) {
        const qint64 item = rcpe.field(cp::IDItem).asInteger();
        const QDate data = rcpe.field(cp::Data).asDate();
        const bool apurada = !o.dataLimite || !data.isValid() || data <= *o.dataLimite;
        linhas.push_back({item, apurada});
        if (apurada)
            ultimaDoItem[item] = linhas.size() - 1;
        if (o.progresso)
            o.progresso(1, static_cast<int>(linhas.size()), total);
        if (auto s = rcpe.next(); !s)
            return s;
    }

    // Segunda etapa: o saldo corrente de cada item, linha a linha.
    double saldoQtde = 0, custoMedio = 0;
    Currency saldoCusto;
    QString unidade;
    std::optional<qint64> itemAnterior;
    size_t i = 0;
    if (auto s = rcpe.first(); !s)
        return s;
    while (!rcpe.eof() && i < linhas.size()) {
        const LinhaLida &l = linhas[i];
        if (o.progresso)
            o.progresso(2, static_cast<int>(i + 1), total);
        if (!itemAnterior || *itemAnterior != l.item) {
            saldoQtde = 0;
            custoMedio = 0;
            saldoCusto = Currency();
            unidade.clear();
            itemAnterior = l.item;
        }
        if (l.apurada) {
            if (auto s = rcpe.edit(); !s)
                return platform::makeError(erroDaNota(rcpe));
            const QString tipo = rcpe.field(cp::TipoNF).asString();
            double qtdeEntrada = 0, qtdeSaida = 0;
            Currency custoEntrada, custoSaida;
            if (tipo == u"1") {
                unidade = rcpe.field(cp::EtrdUndd).asString();
                qtdeEntrada = rcpe.field(cp::EtrdQtdeConv).asFloat();
                custoEntrada = rcpe.field(cp::EtrdCustTotl).asCurrency();
            } else if (tipo == u"2" || tipo == u"3") {
                const double qtde = rcpe.field(cp::SaidQtdeConv).asFloat();
                rcpe.field(cp::SaidCustUntr).setAsFloat(custoMedio);
                custoSaida = Currency::fromDouble(custoMedio * qtde);
                rcpe.field(cp::SaidCustTotl).setAsCurrency(custoSaida);
                unidade = rcpe.field(cp::SaidUndd).asString();
                qtdeSaida = qtde;
            }
            if (o.arredondarQuantidades) {
                saldoQtde = quatroCasas(saldoQtde);
                qtdeEntrada = quatroCasas(qtdeEntrada);
                qtdeSaida = quatroCasas(qtdeSaida);
            }
            saldoQtde += qtdeEntrada - qtdeSaida;
            saldoCusto += custoEntrada - custoSaida;
            if (saldoQtde != 0)
                custoMedio = saldoCusto.toDouble() / saldoQtde;
            rcpe.field(cp::SldoUndd).setAsString(unidade);
            rcpe.field(cp::SldoQtde).setAsFloat(saldoQtde);
            rcpe.field(cp::SldoCustUntr).setAsFloat(custoMedio);
            rcpe.field(cp::SldoCustTotl).setAsCurrency(saldoCusto);
            const auto ultima = ultimaDoItem.find(l.item);
            rcpe.field(cp::SldoFinal)
                .setAsString(ultima != ultimaDoItem.end() && ultima->second == i ? QStringLiteral("S")
                                                                                : QStringLiteral("N"));
            if (auto s = rcpe.post(); !s) {
                const QString texto = erroDaNota(rcpe);
                platform::logFailure(rcpe.cancel(), u"custo médio: desfazer a edição");
                return platform::makeError(texto + QStringLiteral("\r\r") + s.error().message);
            }
        }
        ++i;
        if (auto s = rcpe.next(); !s)
            return platform::makeError(erroDaNota(rcpe));
    }
    return {};
}

Status ApurarCMV(Table &rcpe, const QDate &dataLimite)
{
    OpcoesCustoMedio o;
    o.dataLimite = dataLimite;
    return PassagemCustoMedio(rcpe, o);
}

Result<Currency> CMVDoPeriodo(Table &rcpe, const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return platform::makeError(QStringLiteral("Data inválida."));
    if (!rcpe.isActive())
        if (auto s = rcpe.open(); !s)
            return s.error();
    Currency soma;
    if (auto s = rcpe.first(); !s)
        return s.error();
    while (!rcpe.eof()) {
        const QDate d = rcpe.field(cp::Data).asDate();
        if (d.isValid() && d >= inicio && d <= fim)
            soma += rcpe.field(cp::SaidCustTotl).asCurrency();
        if (auto s = rcpe.next(); !s)
            return s.error();
    }
    return soma;
}

QString MensagemCMV(Currency cmv)
{
    return QStringLiteral("  O Custo das Mercadorias Vendidas, apurado através do   \rLivro Reg. de Controle da "
                          "Produção e Estoque (RCPE) é de:\r")
        + platform::text::BrFormat::format(cmv, u"0.00");
}

} // namespace fiscal::estoque
