#include "fiscal/estoque/inventario.h"
#include "platform/errors/logfailure.h"

#include "fiscal/estoque/custo.h"
#include "fiscal/tabelas/campos.h"
#include "platform/text/brformat.h"

#include <QSet>

namespace fiscal::estoque {

namespace cp = fiscal::campos;
using platform::db::Dataset;
using platform::text::BrFormat;

namespace {

QString txtInv(const Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f ? f->asString() : QString();
}

// Quantidade × valor unitário, no centavo (o arredondamento da gravação).
Currency totalDaLinha(double qtde, Currency unitario)
{
    return Currency::fromDouble(qtde * unitario.toDouble()).roundedHalfUp(2);
}

Result<int> paraCadaLinha(Dataset &d, const std::function<Result<bool>(Dataset &)> &passo)
{
    int n = 0;
    if (auto s = d.first(); !s)
        return s.error();
    while (!d.eof()) {
        auto r = passo(d);
        if (!r)
            return r.error();
        if (*r)
            ++n;
        if (auto s = d.next(); !s)
            return s.error();
    }
    return n;
}

Status gravarLinha(Dataset &d)
{
    if (auto s = d.post(); !s) {
        platform::logFailure(d.cancel(), u"inventário: desfazer a edição");
        return s;
    }
    return {};
}

} // namespace

std::optional<double> NumeroDoTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return BrFormat::parseDouble(t);
}

QString TextoDaQuantidade(double valor) { return BrFormat::shortest(valor).left(15); }

Result<ResultadoImportacao> ImportarSaldoAnterior(Dataset &inventario, Dataset &origem)
{
    ResultadoImportacao r;
    if (auto s = origem.first(); !s)
        return s.error();
    while (!origem.eof()) {
        auto achou = inventario.locate(cp::Codigo_SemAcento, {origem.field(cp::Codigo_SemAcento).value()});
        if (!achou)
            return achou.error();
        if (*achou) {
            ++r.atualizados;
            if (auto s = inventario.edit(); !s)
                return s.error();
            if (txtInv(inventario, cp::Qtde_Final).trimmed().isEmpty())
                inventario.field(cp::Qtde_Final).setAsString(QStringLiteral("0"));
            const auto qOrigem = NumeroDoTexto(txtInv(origem, cp::Qtde_Final));
            const Currency unitario = inventario.field(cp::Valor_Unitario).asCurrency();
            if (qOrigem && unitario > Currency() && inventario.field(cp::Valor_Total).asCurrency() > Currency()) {
                const double soma = *qOrigem + NumeroDoTexto(txtInv(inventario, cp::Qtde_Final)).value_or(0);
                const QString texto = TextoDaQuantidade(soma);
                inventario.field(cp::Qtde_Final).setAsString(texto);
                inventario.field(cp::Valor_Total)
                    .setAsCurrency(totalDaLinha(NumeroDoTexto(texto).value_or(0), unitario));
            }
            if (auto s = gravarLinha(inventario); !s)
                return s.error();
        } else {
            ++r.incluidos;
            if (auto s = inventario.append(); !s)
                return s.error();
            for (const QString &c : {QString(cp::Codigo_SemAcento), QString(cp::Discriminacao), QString(cp::Classificacao),
                                     QString(cp::Tipo_produto), QString(cp::Unidade), QString(cp::CVF),
                                     QString(cp::AliqTrib), QString(cp::Qtde_Final), QString(cp::Observacao)})
                inventario.field(c).setAsString(txtInv(origem, c));
            for (const QString &c : {QString(cp::Valor_Unitario), QString(cp::Valor_Total)})
                inventario.field(c).setValue(origem.field(c).value());
            if (auto s = gravarLinha(inventario); !s)
                return s.error();
        }
        if (auto s = origem.next(); !s)
            return s.error();
    }
    return r;
}

QString MensagemImportacao(const ResultadoImportacao &r)
{
    return QStringLiteral("Operação concluída.\rItens não existentes incluídos: ") + QString::number(r.incluidos)
        + QStringLiteral("\rItens existentes atualizados: ") + QString::number(r.atualizados);
}

Result<int> ExcluirTodosInventario(Dataset &inventario)
{
    int n = 0;
    if (auto s = inventario.first(); !s)
        return s.error();
    while (!inventario.isEmpty()) {
        if (auto s = inventario.deleteRecord(); !s)
            return s.error();
        ++n;
    }
    return n;
}

Result<int> ExcluirSaldoNaoPositivo(Dataset &inventario)
{
    int n = 0;
    if (auto s = inventario.first(); !s)
        return s.error();
    while (!inventario.eof()) {
        const auto q = NumeroDoTexto(txtInv(inventario, cp::Qtde_Final));
        if (!q || *q <= 0 || inventario.field(cp::Valor_Total).asCurrency() <= Currency()) {
            if (auto s = inventario.deleteRecord(); !s)
                return s.error();
            ++n;
        } else if (auto s = inventario.next(); !s) {
            return s.error();
        }
    }
    return n;
}

Result<bool> LocalizarNegativo(Dataset &inventario, CampoNegativo campo)
{
    if (inventario.isEmpty())
        return false;
    for (;;) {
        bool negativo = false;
        switch (campo) {
        case CampoNegativo::Quantidade: {
            const auto q = NumeroDoTexto(txtInv(inventario, cp::Qtde_Final));
            negativo = !q || *q < 0;
            break;
        }
        case CampoNegativo::ValorUnitario:
        case CampoNegativo::ValorTotal: {
            const platform::db::Field &f =
                inventario.field(campo == CampoNegativo::ValorUnitario ? cp::Valor_Unitario : cp::Valor_Total);
            negativo = f.isNull() || f.asCurrency() < Currency();
            break;
        }
        }
        if (negativo)
            return true;
        if (auto s = inventario.next(); !s)
            return s.error();
        if (inventario.eof())
            return false;
    }
}

Result<bool> ConferirValorTotal(Dataset &inventario)
{
    if (inventario.isEmpty())
        return false;
    for (;;) {
        const double q = NumeroDoTexto(txtInv(inventario, cp::Qtde_Final)).value_or(0);
        const Currency calculado = totalDaLinha(q, inventario.field(cp::Valor_Unitario).asCurrency());
        if (calculado != inventario.field(cp::Valor_Total).asCurrency().roundedHalfUp(2))
            return true;
        if (auto s = inventario.next(); !s)
            return s.error();
        if (inventario.eof())
            return false;
    }
}

Result<int> RecalcularValorTotal(Dataset &inventario)
{
    return paraCadaLinha(inventario, [](Dataset &d) -> Result<bool> {
        if (auto s = d.edit(); !s)
            return s.error();
        const auto q = NumeroDoTexto(txtInv(d, cp::Qtde_Final));
        if (q && !d.field(cp::Valor_Unitario).isNull())
            d.field(cp::Valor_Total).setAsCurrency(totalDaLinha(*q, d.field(cp::Valor_Unitario).asCurrency()));
        if (auto s = gravarLinha(d); !s)
            return s.error();
        return true;
    });
}

Result<int> ValorizarPeloCadastro(Dataset &inventario, Dataset &itens)
{
    return paraCadaLinha(inventario, [&itens](Dataset &d) -> Result<bool> {
        const auto q = NumeroDoTexto(txtInv(d, cp::Qtde_Final));
        if (!q || *q <= 0)
            return false;
        auto achou = itens.locate(cp::CodgItem, {txtInv(d, cp::Codigo_SemAcento)});
        if (!achou)
            return achou.error();
        const double preco = *achou ? itens.field(cp::PrcoUntrCmpr).asFloat() : 0;
        if (preco <= 0)
            return false;
        if (auto s = d.edit(); !s)
            return s.error();
        const Currency unitario = Currency::fromDouble(preco);
        d.field(cp::Valor_Unitario).setAsCurrency(unitario);
        d.field(cp::Valor_Total).setAsCurrency(totalDaLinha(*q, unitario));
        if (auto s = gravarLinha(d); !s)
            return s.error();
        return true;
    });
}

Result<int> AlterarAliquotasZeradas(Dataset &inventario, const QString &aliquota)
{
    bool ok = false;
    const int valor = aliquota.trimmed().toInt(&ok);
    if (!ok || valor < 0 || valor > 99)
        return platform::makeError(QStringLiteral("Alíquota inválida."));
    const QString texto = QString::number(valor);
    return paraCadaLinha(inventario, [&texto](Dataset &d) -> Result<bool> {
        const QString atual = txtInv(d, cp::AliqTrib).trimmed();
        if (txtInv(d, cp::CVF) != u"1" || (atual != u"0" && atual != u"00"))
            return false;
        if (auto s = d.edit(); !s)
            return s.error();
        d.field(cp::AliqTrib).setAsString(texto);
        if (auto s = gravarLinha(d); !s)
            return s.error();
        return true;
    });
}

namespace {

struct SaldoRcpe {
    qint64 item;
    double quantidade;
    double unitario;
    Currency total;
};

// Apura até a data e junta a última linha de cada item.
Result<std::vector<SaldoRcpe>> saldosAteData(const IntegracaoInventario &p)
{
    if (!p.rcpe || !p.itens || !p.inventario)
        return platform::makeError(QStringLiteral("Tabelas da integração não informadas."));
    if (!p.data.isValid())
        return platform::makeError(QStringLiteral("Data inválida."));
    if (auto s = ApurarCMV(*p.rcpe, p.data); !s)
        return s.error();
    std::vector<SaldoRcpe> saldos;
    platform::db::Table &rcpe = *p.rcpe;
    const int total = static_cast<int>(rcpe.recordCount());
    int n = 0;
    if (auto s = rcpe.first(); !s)
        return s.error();
    while (!rcpe.eof()) {
        if (p.progresso)
            p.progresso(++n, total);
        const QDate d = rcpe.field(cp::Data).asDate();
        if ((!d.isValid() || d <= p.data) && rcpe.field(cp::SldoFinal).asString() == u"S")
            saldos.push_back({rcpe.field(cp::IDItem).asInteger(), rcpe.field(cp::SldoQtde).asFloat(),
                              rcpe.field(cp::SldoCustUntr).asFloat(), rcpe.field(cp::SldoCustTotl).asCurrency()});
        if (auto s = rcpe.next(); !s)
            return s.error();
    }
    return saldos;
}

QString codigoDoItem(Dataset &itens)
{
    QString c = txtInv(itens, cp::CodgItem);
    if (c.trimmed().isEmpty())
        c = txtInv(itens, cp::CodgItemForn);
    if (c.trimmed().isEmpty())
        c = QString::number(itens.field(cp::ID).asInteger());
    return c;
}

} // namespace

Result<int> ItensJaNoInventario(const IntegracaoInventario &p)
{
    auto saldos = saldosAteData(p);
    if (!saldos)
        return saldos.error();
    int n = 0;
    for (const SaldoRcpe &s : *saldos) {
        auto item = p.itens->locate(cp::ID, {s.item});
        if (!item)
            return item.error();
        if (!*item || (!p.importarNegativos && s.quantidade <= 0))
            continue;
        auto existe = p.inventario->locate(cp::Codigo_SemAcento, {codigoDoItem(*p.itens)});
        if (!existe)
            return existe.error();
        if (*existe)
            ++n;
    }
    return n;
}

Result<ResultadoIntegracao> IntegrarRcpeInventario(const IntegracaoInventario &p)
{
    auto saldos = saldosAteData(p);
    if (!saldos)
        return saldos.error();
    ResultadoIntegracao r;
    Dataset &inv = *p.inventario;
    for (const SaldoRcpe &s : *saldos) {
        auto item = p.itens->locate(cp::ID, {s.item});
        if (!item)
            return item.error();
        if (!*item)
            continue;  // item apagado do cadastro: a linha não entra
        if (!p.importarNegativos && s.quantidade <= 0)
            continue;
        const QString codigo = codigoDoItem(*p.itens);
        bool substitui = false;
        if (p.substituir) {
            auto existe = inv.locate(cp::Codigo_SemAcento, {codigo});
            if (!existe)
                return existe.error();
            substitui = *existe;
        }
        if (auto st = substitui ? inv.edit() : inv.append(); !st)
            return st.error();
        Dataset &itens = *p.itens;
        inv.field(cp::Codigo_SemAcento).setAsString(codigo);
        inv.field(cp::Discriminacao).setAsString(txtInv(itens, cp::DscrItem));
        inv.field(cp::Classificacao).setAsString(txtInv(itens, cp::ClsfFscl));
        inv.field(cp::Tipo_produto).setAsString(txtInv(itens, cp::TipoItem));
        inv.field(cp::Unidade).setAsString(txtInv(itens, cp::Undd));
        inv.field(cp::CVF).setAsString(txtInv(itens, cp::CVFIcmsVnda));
        // A alíquota inteira, com as casas que tiver ("7,5", "12,5"): nunca cortada.
        inv.field(cp::AliqTrib).setAsString(BrFormat::shortest(itens.field(cp::AliqIcmsVnda).asFloat()));
        inv.field(cp::Qtde_Final).setAsString(TextoDaQuantidade(s.quantidade));
        inv.field(cp::Valor_Unitario).setAsCurrency(Currency::fromDouble(s.unitario));
        inv.field(cp::Valor_Total).setAsCurrency(s.total);
        inv.field(cp::Observacao).setAsString(QString());
        if (auto st = gravarLinha(inv); !st)
            return st.error();
        substitui ? ++r.substituidos : ++r.incluidos;
    }
    return r;
}

} // namespace fiscal::estoque
