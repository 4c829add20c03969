// A ordem em que "Recalcular verb&as" calcula as linhas de um funcionário: cada
// linha depois de todas as linhas que somam no que ela lê (o INSS depois dos
// proventos que são base de INSS, o IRRF depois do INSS, os totais por último),
// qualquer que seja o código que o escritório deu às verbas. A ordem das linhas na
// tabela não muda; só a ordem do cálculo.
#include "folha/calculo/motorinterno.h"

#include <array>
#include <cstdint>

namespace folha::calculo {

namespace {

/// Os acumuladores da passagem que uma linha pode somar ou ler, um bit cada.
enum Acumulador : int {
    AcReservatorio01 = 0,  // .. AcReservatorio01 + 9
    AcSalarioBase = 10,
    AcBaseINSS,
    AcBaseIRRF,
    AcBaseFGTS,
    AcBaseSalarioFamilia,
    AcProventos,
    AcDescontos,
    AcINSSDescontado,
    AcINSS13Descontado,
    AcTotalFerias,
    AcBaseINSS13,
    AcBaseIRRF13,
    AcBaseIRRFFerias,
    AcValorSalarioFamilia,
    AcPrimeiraLinha,  ///< rotinas que leem a primeira linha (os dias de salário ou de férias)
    AcDiasSalario,    ///< o salário-família lê a referência das linhas de salário
};

using Bits = std::uint64_t;

constexpr Bits Bit(int a) { return Bits{1} << a; }

bool Uma(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

Bits Reservatorio(const QString &incidir)
{
    bool ok = false;
    const int n = incidir.toInt(&ok);
    return ok && incidir.size() == 2 && n >= 1 && n <= 10 ? Bit(AcReservatorio01 + n - 1) : Bits{};
}

/// O que a passagem soma da linha (o espelho de Estado::passagem).
Bits Escritas(Motor motor, const LinhaFolha &l, bool primeira)
{
    Bits b = primeira ? Bit(AcPrimeiraLinha) : Bits{};
    if (!l.item)
        return b;
    const ItemVerba &v = *l.item;
    const QString &cod = v.rotina;
    const bool rescisao = motor == Motor::CalcResc;
    if (cod == QStringLiteral("00") && motor != Motor::CalcDeci && motor != Motor::CalcDec2)
        b |= Bit(AcSalarioBase);
    if (Uma(l.verba, {"0001", "0002", "4819"}))
        b |= Bit(AcDiasSalario);
    if (rescisao && Uma(cod, {"71", "72"}))
        b |= Bit(AcTotalFerias);
    for (int r = 0; r < 10; ++r)
        if (v.reservatorio[static_cast<size_t>(r)])
            b |= Bit(AcReservatorio01 + r);
    if (v.baseINSS)
        b |= rescisao && cod == QStringLiteral("70") ? Bit(AcBaseINSS13) : Bit(AcBaseINSS);
    if (v.baseIRRF) {
        if (rescisao && Uma(cod, {"70", "7B"}))
            b |= Bit(AcBaseIRRF13);
        else if (rescisao && Uma(cod, {"71", "72", "73"}))
            b |= Bit(AcBaseIRRFFerias);
        else
            b |= Bit(AcBaseIRRF);
    }
    // Na 2ª parcela e na rescisão a 1ª parcela do 13º já paga sai da base do FGTS (o
    // que ela depositou), tenha ou não a verba a incidência do FGTS.
    if (v.baseFGTS || ((rescisao || motor == Motor::CalcDec2) && cod == QStringLiteral("35")))
        b |= Bit(AcBaseFGTS);
    if (v.baseSalarioFamilia)
        b |= Bit(AcBaseSalarioFamilia);
    if (cod == QStringLiteral("11"))
        b |= Bit(AcINSSDescontado);
    if (rescisao && cod == QStringLiteral("84"))
        b |= Bit(AcINSS13Descontado);
    if (cod == QStringLiteral("13"))
        b |= Bit(AcValorSalarioFamilia);
    if (!Uma(v.codigo, {"9997", "9998", "9999"}) && !Uma(cod, {"90", "91", "93"}))
        b |= v.provento() ? Bit(AcProventos) : Bit(AcDescontos);
    return b;
}

/// O que o passo da rotina da linha lê da passagem.
Bits Leituras(Motor motor, const LinhaFolha &l)
{
    if (!l.item)
        return {};
    const ItemVerba &v = *l.item;
    const QString &c = v.rotina;
    Bits b{};
    // A base pelo código da tabela da verba, nas rotinas que o seguem.
    const QString tc = v.codigoTabela.left(3);
    if (tc == QStringLiteral("001"))
        b |= v.incidir == QStringLiteral("00") ? Bit(AcSalarioBase) | Bit(AcPrimeiraLinha) : Reservatorio(v.incidir);
    else if (tc == QStringLiteral("008"))
        b |= Bit(AcProventos);
    else if (tc == QStringLiteral("009"))
        b |= Bit(AcDescontos);
    else if (tc == QStringLiteral("010"))
        b |= Bit(AcProventos) | Bit(AcValorSalarioFamilia);
    else if (tc == QStringLiteral("006"))
        b |= Bit(AcSalarioBase) | Bit(AcPrimeiraLinha);
    if (Uma(c, {"07", "A6"}))
        b |= v.incidir == QStringLiteral("00") ? Bit(AcPrimeiraLinha) : Reservatorio(v.incidir);
    else if (Uma(c, {"05", "22", "60", "61", "62", "63"}) && motor == Motor::CalcFeri)
        b |= Bit(AcPrimeiraLinha);
    else if (Uma(c, {"9A", "21"}))
        b |= Bit(AcSalarioBase) | Reservatorio(v.incidir);
    else if (c == QStringLiteral("9B"))
        b |= Bit(AcProventos) | Bit(AcValorSalarioFamilia);
    else if (Uma(c, {"11", "84"}))
        b |= Bit(AcBaseINSS) | Bit(AcBaseINSS13);
    else if (Uma(c, {"12", "1A", "85", "86", "87"}))
        b |= Bit(AcBaseIRRF) | Bit(AcBaseIRRF13) | Bit(AcBaseIRRFFerias) | Bit(AcINSSDescontado)
            | Bit(AcINSS13Descontado);
    else if (c == QStringLiteral("13"))
        b |= Bit(AcBaseINSS) | Bit(AcBaseSalarioFamilia) | Bit(AcDiasSalario);
    else if (c == QStringLiteral("14"))
        b |= Bit(AcBaseFGTS);
    else if (Uma(c, {"19", "20", "2A"}))
        b |= Bit(AcReservatorio01);
    else if (c == QStringLiteral("73"))
        b |= Bit(AcTotalFerias);
    else if (Uma(c, {"79", "80", "81", "82"}))
        b |= Bit(AcBaseFGTS);
    else if (Uma(c, {"24", "93"}))
        b |= Bit(AcProventos) | Bit(AcDescontos);
    else if (c == QStringLiteral("90"))
        b |= Bit(AcProventos);
    else if (c == QStringLiteral("91"))
        b |= Bit(AcDescontos);
    return b;
}

} // namespace

std::vector<qint64> MotorCalculo::Estado::ordemDeCalculo() const
{
    const size_t n = linhas.size();
    std::vector<Bits> escritas(n), leituras(n);
    for (size_t i = 0; i < n; ++i) {
        escritas[i] = Escritas(motor, linhas[i], i == 0);
        leituras[i] = Leituras(motor, linhas[i]);
    }
    // A cada vez, a primeira linha (na ordem da tabela) cujo passo não lê nada que
    // outra linha ainda por calcular soma; num ciclo, a primeira das que faltam.
    constexpr int kBits = 64;
    std::array<int, kBits> escritores{};
    for (size_t i = 0; i < n; ++i)
        for (int b = 0; b < kBits; ++b)
            if (escritas[i] & Bit(b))
                ++escritores[static_cast<size_t>(b)];
    auto pronta = [&](size_t i) {
        for (int b = 0; b < kBits; ++b)
            if ((leituras[i] & Bit(b)) && escritores[static_cast<size_t>(b)] - ((escritas[i] & Bit(b)) ? 1 : 0) > 0)
                return false;
        return true;
    };
    std::vector<bool> feita(n, false);
    std::vector<qint64> ordem;
    ordem.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        size_t escolhida = n;
        for (size_t i = 0; i < n && escolhida == n; ++i)
            if (!feita[i] && pronta(i))
                escolhida = i;
        for (size_t i = 0; i < n && escolhida == n; ++i)
            if (!feita[i])
                escolhida = i;
        feita[escolhida] = true;
        for (int b = 0; b < kBits; ++b)
            if (escritas[escolhida] & Bit(b))
                --escritores[static_cast<size_t>(b)];
        ordem.push_back(linhas[escolhida].id);
    }
    return ordem;
}

} // namespace folha::calculo
