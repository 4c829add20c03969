// As contas de um bem do ativo imobilizado.
#include "fiscal/imobilizado/calculobem.h"

#include <cmath>

namespace fiscal::imobilizado {

namespace {

/// `valor` vezes `fator`, em quatro casas (a precisão do tipo moeda).
Currency Vezes(Currency valor, double fator) { return Currency::fromDouble(valor.toDouble() * fator); }

bool FaltaUfir(int ufir) { return ufir == 0; }

void TodasUm(Ufirs &ufirs) { ufirs.anterior = ufirs.media = ufirs.atual = 1; }

void ZerarMes(ValoresBem &bem, TipoCalculo tipo, int mes)
{
    const auto i = static_cast<size_t>(mes - 1);
    if (tipo == TipoCalculo::Depreciacao) {
        bem.quota[i] = Currency();
        bem.diferenca[i] = Currency();
    } else {
        bem.correcao[i] = Currency();
    }
}

} // namespace

Currency EmCentavos(Currency valor) { return valor.roundedHalfUp(2); }

bool TaxaAcimaDoLimite(double taxa) { return taxa >= 100.0; }

double TaxaMensalDaAnual(double taxaAnual) { return std::round(taxaAnual / 12.0 * 10000.0) / 10000.0; }

QDate TerminoDepreciacao(const QDate &inicio, double taxaAnual)
{
    if (!inicio.isValid() || !(taxaAnual > 0))
        return {};
    return inicio.addDays(static_cast<qint64>(std::trunc(100.0 / taxaAnual * 365.0)));
}

bool TrocarUfirsDaQuota(Ufirs &ufirs)
{
    if (!FaltaUfir(ufirs.anterior))
        return false;
    TodasUm(ufirs);
    return true;
}

bool TrocarUfirsDaCorrecao(Ufirs &ufirs)
{
    if (!FaltaUfir(ufirs.anterior) && !FaltaUfir(ufirs.media) && !FaltaUfir(ufirs.atual))
        return false;
    TodasUm(ufirs);
    return true;
}

void CalcularValorAtualizado(ValoresBem &bem, int ate)
{
    if (!bem.ativo)
        return;
    if (bem.valorLegalAnterior == Currency())
        bem.valorLegalAnterior = bem.valorAquisicao;
    bem.valorLegalAtual = bem.valorLegalAnterior;
    bem.deprAcumuladaAtual = bem.deprAcumuladaAnterior;
    for (int m = 0; m < ate && m < kMesesAno; ++m) {
        const auto i = static_cast<size_t>(m);
        bem.valorLegalAtual += bem.correcao[i];
        bem.deprAcumuladaAtual += bem.quota[i] + bem.diferenca[i];
    }
}

ResultadoCalculo QuotaDepreciacao(ValoresBem &bem, int mes, bool anual, int exercicio, const Ufirs &ufirs)
{
    if (!bem.ativo)
        return ResultadoCalculo::Inativo;
    const QDate primeiroDia(exercicio, 1, 1), ultimoDia(exercicio, 12, 31);
    const QDate diaDoMes(exercicio, mes, 1);
    QDate inicio = bem.deprInicio.isValid() ? bem.deprInicio : QDate(exercicio, mes, diaDoMes.daysInMonth());
    if (inicio < primeiroDia)
        inicio = primeiroDia;
    QDate fim = bem.deprFim.isValid() ? bem.deprFim : diaDoMes;
    if (fim > ultimoDia)
        fim = ultimoDia;
    if (fim < primeiroDia)
        return ResultadoCalculo::ForaDoPeriodo;
    const bool inicioNoAno = inicio.year() == exercicio, fimNoAno = fim.year() == exercicio;

    double taxa = 0;
    if (anual) {
        int meses = kMesesAno;
        if (inicioNoAno || fimNoAno)
            meses = fim.month() - inicio.month() + 1;
        // Término antes do início: não há mês a depreciar (a conta daria uma quota negativa).
        if (meses <= 0)
            return ResultadoCalculo::ForaDoPeriodo;
        taxa = bem.taxaAnual;
        if (meses < kMesesAno)
            taxa = taxa * meses / kMesesAno;
    } else {
        if ((inicioNoAno && mes < inicio.month()) || (fimNoAno && fim.month() < mes))
            return ResultadoCalculo::ForaDoPeriodo;
        taxa = bem.taxaMensal;
    }
    if (taxa == 0)
        return ResultadoCalculo::TaxaZero;

    const Currency base = anual ? bem.valorLegalAnterior : bem.valorLegalAtual;
    Currency quota = Vezes(base, taxa / 100.0);
    const Currency falta = base - bem.deprAcumuladaAtual - bem.valorResidual;
    if (falta - quota < Currency())
        quota = falta;
    Currency diferenca;
    if (ufirs.corrigirQuota) {
        const Currency pelaAtual = Vezes(quota, static_cast<double>(ufirs.atual) / ufirs.anterior);
        const Currency pelaMedia = Vezes(quota, static_cast<double>(ufirs.media) / ufirs.anterior);
        quota = pelaMedia;
        diferenca = pelaAtual - pelaMedia;
    }
    const auto i = static_cast<size_t>(mes - 1);
    bem.quota[i] = EmCentavos(quota);
    bem.diferenca[i] = EmCentavos(diferenca);
    return ResultadoCalculo::Calculado;
}

ResultadoCalculo CorrecaoMonetaria(ValoresBem &bem, int mes, bool anual, const Ufirs &ufirs)
{
    if (!bem.ativo)
        return ResultadoCalculo::Inativo;
    const Currency base = anual ? bem.valorLegalAnterior : bem.valorLegalAtual;
    const Currency corrigido = Vezes(base, static_cast<double>(ufirs.atual) / ufirs.anterior);
    bem.correcao[static_cast<size_t>(mes - 1)] = EmCentavos(corrigido - base);
    return ResultadoCalculo::Calculado;
}

void ZerarColunas(ValoresBem &bem, TipoCalculo tipo)
{
    for (int mes = 1; mes <= kMesesAno; ++mes)
        ZerarMes(bem, tipo, mes);
}

ResultadoCalculo CalcularMes(ValoresBem &bem, TipoCalculo tipo, int mes, bool anual, int exercicio,
                             const Ufirs &ufirs)
{
    if (anual)
        mes = kMesesAno;
    ZerarMes(bem, tipo, mes);
    CalcularValorAtualizado(bem, mes - 1);
    const ResultadoCalculo r = tipo == TipoCalculo::Depreciacao
                                   ? QuotaDepreciacao(bem, mes, anual, exercicio, ufirs)
                                   : CorrecaoMonetaria(bem, mes, anual, ufirs);
    CalcularValorAtualizado(bem, mes);
    return r;
}

} // namespace fiscal::imobilizado
