// A tabela dos bens do ativo e os cálculos dos botões.
#include "fiscal/imobilizado/bensativo.h"

#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

namespace fiscal::imobilizado {

namespace c = fiscal::campos;
using platform::Status;
using platform::db::Dataset;

const ColunasMes &ColunasQuota()
{
    static const ColunasMes colunas{c::VlrDeprLegal01, c::VlrDeprLegal02, c::VlrDeprLegal03, c::VlrDeprLegal04,
                                    c::VlrDeprLegal05, c::VlrDeprLegal06, c::VlrDeprLegal07, c::VlrDeprLegal08,
                                    c::VlrDeprLegal09, c::VlrDeprLegal10, c::VlrDeprLegal11, c::VlrDeprLegal12};
    return colunas;
}

const ColunasMes &ColunasDiferenca()
{
    static const ColunasMes colunas{
        c::VlrDeprLegalDifCorr01, c::VlrDeprLegalDifCorr02, c::VlrDeprLegalDifCorr03, c::VlrDeprLegalDifCorr04,
        c::VlrDeprLegalDifCorr05, c::VlrDeprLegalDifCorr06, c::VlrDeprLegalDifCorr07, c::VlrDeprLegalDifCorr08,
        c::VlrDeprLegalDifCorr09, c::VlrDeprLegalDifCorr10, c::VlrDeprLegalDifCorr11, c::VlrDeprLegalDifCorr12};
    return colunas;
}

const ColunasMes &ColunasCorrecao()
{
    static const ColunasMes colunas{
        c::CorrecaoMonetaria01, c::CorrecaoMonetaria02, c::CorrecaoMonetaria03, c::CorrecaoMonetaria04,
        c::CorrecaoMonetaria05, c::CorrecaoMonetaria06, c::CorrecaoMonetaria07, c::CorrecaoMonetaria08,
        c::CorrecaoMonetaria09, c::CorrecaoMonetaria10, c::CorrecaoMonetaria11, c::CorrecaoMonetaria12};
    return colunas;
}

const ColunasMes &ColunasQuotaEconomica()
{
    static const ColunasMes colunas{c::VlrDeprEcon01, c::VlrDeprEcon02, c::VlrDeprEcon03, c::VlrDeprEcon04,
                                    c::VlrDeprEcon05, c::VlrDeprEcon06, c::VlrDeprEcon07, c::VlrDeprEcon08,
                                    c::VlrDeprEcon09, c::VlrDeprEcon10, c::VlrDeprEcon11, c::VlrDeprEcon12};
    return colunas;
}

const ColunasMes &ColunasDiferencaEconomica()
{
    static const ColunasMes colunas{
        c::VlrDeprEconDifCorr01, c::VlrDeprEconDifCorr02, c::VlrDeprEconDifCorr03, c::VlrDeprEconDifCorr04,
        c::VlrDeprEconDifCorr05, c::VlrDeprEconDifCorr06, c::VlrDeprEconDifCorr07, c::VlrDeprEconDifCorr08,
        c::VlrDeprEconDifCorr09, c::VlrDeprEconDifCorr10, c::VlrDeprEconDifCorr11, c::VlrDeprEconDifCorr12};
    return colunas;
}

namespace {

Currency Moeda(Dataset &bens, const QString &campo) { return bens.field(campo).asCurrency(); }

QDate Data(Dataset &bens, const QString &campo)
{
    platform::db::Field &f = bens.field(campo);
    return f.isNull() ? QDate() : f.asDate();
}

Status Escrever(Dataset &bens, const QString &campo, Currency valor)
{
    if (!bens.field(campo).setAsCurrency(valor))
        return Status(bens.lastError());
    return {};
}

Status EmEdicao(Dataset &bens)
{
    if (bens.isEditing())
        return {};
    return bens.edit();
}

Status CalcularAtual(Dataset &bens, const PedidoCalculo &pedido, const Ufirs &ufirs)
{
    ValoresBem v = LerBem(bens);
    CalcularMes(v, pedido.tipo, pedido.mes, pedido.anual, pedido.exercicio, ufirs);
    return EscreverBem(bens, v);
}

} // namespace

QString IdentificacaoBem(Dataset &bens)
{
    return QStringLiteral("Bem ") + bens.field(c::CodigoBem).asString().trimmed() + QStringLiteral(": ");
}

QString DatasQueFaltam(Dataset &bens)
{
    if (bens.field(c::DeprLegalDataInicial).isNull())
        return QStringLiteral("Data inicial para depreciação não preenchida.");
    if (bens.field(c::DeprLegalDataFinal).isNull())
        return QStringLiteral("Data final (Término) para depreciação não preenchida.");
    return {};
}

platform::Result<bool> CodigoDeOutroBem(Dataset &bens, const QString &codigo)
{
    auto vista = regras::SegundoCursor(bens);
    if (!vista)
        return vista.error();
    platform::db::Table &outra = **vista;
    // Uma linha nova ainda não está no arquivo: qualquer linha com o código é outra.
    const platform::db::Bookmark atual =
        bens.state() == platform::db::DatasetState::Insert ? platform::db::Bookmark() : bens.bookmark();
    if (Status s = outra.first(); !s)
        return s.error();
    while (!outra.eof()) {
        if (outra.field(c::CodigoBem).asString().trimmed() == codigo.trimmed() && !(outra.bookmark() == atual))
            return true;
        if (Status s = outra.next(); !s)
            return s.error();
    }
    return false;
}

ValoresBem LerBem(Dataset &bens)
{
    ValoresBem v;
    v.ativo = bens.field(c::Ativo).asBool();
    v.valorAquisicao = Moeda(bens, c::ValorAquisicao);
    v.valorLegalAnterior = Moeda(bens, c::ValorLegalAnterior);
    v.valorResidual = Moeda(bens, c::ValorResidual);
    v.deprAcumuladaAnterior = Moeda(bens, c::DeprLegalValorAcumAnt);
    v.deprInicio = Data(bens, c::DeprLegalDataInicial);
    v.deprFim = Data(bens, c::DeprLegalDataFinal);
    v.taxaAnual = bens.field(c::DeprLegalTaxaAnual).asFloat();
    v.taxaMensal = bens.field(c::DeprLegalTaxaMensal).asFloat();
    v.valorLegalAtual = Moeda(bens, c::VlrContabLegalAtual);
    v.deprAcumuladaAtual = Moeda(bens, c::VlrDeprLegalAtual);
    for (size_t i = 0; i < kMesesAno; ++i) {
        v.quota[i] = Moeda(bens, ColunasQuota()[i]);
        v.diferenca[i] = Moeda(bens, ColunasDiferenca()[i]);
        v.correcao[i] = Moeda(bens, ColunasCorrecao()[i]);
    }
    return v;
}

Status EscreverBem(Dataset &bens, const ValoresBem &v)
{
    if (Status s = EmEdicao(bens); !s)
        return s;
    for (const auto &[campo, valor] : {std::pair{QString(c::ValorLegalAnterior), v.valorLegalAnterior},
                                       std::pair{QString(c::VlrContabLegalAtual), v.valorLegalAtual},
                                       std::pair{QString(c::VlrDeprLegalAtual), v.deprAcumuladaAtual}})
        if (Status s = Escrever(bens, campo, valor); !s)
            return s;
    for (size_t i = 0; i < kMesesAno; ++i)
        for (const auto &[colunas, valor] : {std::pair{&ColunasQuota(), v.quota[i]},
                                             std::pair{&ColunasDiferenca(), v.diferenca[i]},
                                             std::pair{&ColunasCorrecao(), v.correcao[i]}})
            if (Status s = Escrever(bens, (*colunas)[i], valor); !s)
                return s;
    return {};
}

Ufirs LerUfirs(Dataset &preferencias)
{
    Ufirs u;
    if (!preferencias.isActive() || preferencias.isEmpty())
        return u;
    u.anterior = static_cast<int>(preferencias.field(c::UfirAnterior).asInteger());
    u.media = static_cast<int>(preferencias.field(c::UfirMedia).asInteger());
    u.atual = static_cast<int>(preferencias.field(c::UfirAtual).asInteger());
    u.corrigirQuota = preferencias.field(c::FazerCorrecaoMonetaria).asBool();
    return u;
}

Status GravarUfirs(Dataset &preferencias, const Ufirs &ufirs)
{
    if (!preferencias.isActive() || preferencias.isEmpty())
        return {};
    if (Status s = EmEdicao(preferencias); !s)
        return s;
    preferencias.field(c::UfirAnterior).setAsInteger(ufirs.anterior);
    preferencias.field(c::UfirMedia).setAsInteger(ufirs.media);
    preferencias.field(c::UfirAtual).setAsInteger(ufirs.atual);
    return preferencias.post();
}

std::optional<int> MesDigitado(const QString &texto)
{
    if (texto.size() != 2)
        return std::nullopt;
    if (!texto[0].isDigit() || !texto[1].isDigit())
        return std::nullopt;
    const int mes = texto.toInt();
    if (mes < 1 || mes > kMesesAno)
        return std::nullopt;
    return mes;
}

platform::Result<ResultadoCalculoBens> CalcularBens(Dataset &bens, Dataset &preferencias, const PedidoCalculo &pedido)
{
    Ufirs ufirs = LerUfirs(preferencias);
    const bool trocou =
        pedido.tipo == TipoCalculo::Depreciacao ? TrocarUfirsDaQuota(ufirs) : TrocarUfirsDaCorrecao(ufirs);
    if (trocou)
        if (Status s = GravarUfirs(preferencias, ufirs); !s)
            return s.error();
    ResultadoCalculoBens r;
    if (bens.isEmpty())
        return r;
    if (!pedido.todos) {
        if (Status s = CalcularAtual(bens, pedido, ufirs); !s)
            return s.error();
        r.calculados = 1;
        return r;
    }
    if (bens.isEditing())
        if (Status s = bens.post(); !s)
            return s.error();
    if (Status s = bens.first(); !s)
        return s.error();
    while (!bens.eof()) {
        if (bens.field(c::Ativo).asBool()) {
            if (const QString falta = DatasQueFaltam(bens); !falta.isEmpty()) {
                r.naoCalculados << IdentificacaoBem(bens) + falta;
            } else {
                Status s = CalcularAtual(bens, pedido, ufirs);
                if (s)
                    s = bens.post();
                if (s) {
                    ++r.calculados;
                } else {
                    r.naoCalculados << IdentificacaoBem(bens) + s.error().text();
                    if (bens.isEditing())
                        platform::logFailure(bens.cancel(), u"bens do ativo: desfaz o bem não calculado");
                }
            }
        }
        if (Status s = bens.next(); !s)
            return s.error();
    }
    return r;
}

Status ZerarColunasDoBem(Dataset &bens, TipoCalculo tipo)
{
    ValoresBem v = LerBem(bens);
    ZerarColunas(v, tipo);
    CalcularValorAtualizado(v, 1);
    return EscreverBem(bens, v);
}

Status RecalcularTotaisDoBem(Dataset &bens, int mes)
{
    ValoresBem v = LerBem(bens);
    CalcularValorAtualizado(v, mes);
    return EscreverBem(bens, v);
}

} // namespace fiscal::imobilizado
