// As tabelas de alíquotas do Simples federal e do Simples Nacional.
#include "fiscal/apuracao/tabelassimples.h"

#include <array>

namespace fiscal::apuracao {

namespace {

struct FaixaFederal {
    std::int64_t limite;  // reais
    const char *aliquota;
};

constexpr FaixaFederal kMicroempresa[] = {
    {60000, "3,0"}, {90000, "4,0"}, {120000, "5,0"}, {240000, "5,4"},
};

constexpr FaixaFederal kPequenaEmpresa[] = {
    {240000, "5,4"},   {360000, "5,8"},   {480000, "6,2"},   {600000, "6,6"},   {720000, "7,0"},
    {840000, "7,4"},   {960000, "7,8"},   {1080000, "8,2"},  {1200000, "8,6"},  {1320000, "9,0"},
    {1440000, "9,4"},  {1560000, "9,8"},  {1680000, "10,2"}, {1800000, "10,6"}, {1920000, "11,0"},
    {2040000, "11,4"}, {2160000, "11,8"}, {2280000, "12,2"}, {2400000, "12,6"},
};

// Anexos I a V do Simples Nacional (Lei Complementar 123/2006, a partir de julho de
// 2007), em centésimos de ponto percentual, por faixa de R$ 120.000,00.
constexpr std::array<std::array<int, 5>, 20> kSimplesNacional = {{
    {400, 450, 600, 450, 400},      {547, 597, 821, 654, 448},      {684, 734, 1026, 770, 496},
    {754, 804, 1131, 849, 544},     {760, 810, 1140, 897, 592},     {828, 878, 1242, 978, 640},
    {836, 886, 1254, 1026, 688},    {845, 895, 1268, 1076, 736},    {903, 953, 1355, 1151, 784},
    {912, 962, 1368, 1200, 832},    {995, 1045, 1493, 1280, 880},   {1004, 1054, 1506, 1325, 928},
    {1013, 1063, 1520, 1370, 976},  {1023, 1073, 1535, 1415, 1024}, {1032, 1082, 1548, 1460, 1072},
    {1123, 1173, 1685, 1505, 1120}, {1132, 1182, 1698, 1550, 1168}, {1142, 1192, 1713, 1595, 1216},
    {1151, 1201, 1727, 1640, 1264}, {1161, 1211, 1742, 1685, 1350},
}};

const Currency kFaixaSimplesNacional = Currency::fromUnits(120000);

} // namespace

QString AliquotaSimplesFederal(Currency acumulada, bool pequenaEmpresa)
{
    if (pequenaEmpresa && acumulada > kLimitePequenaEmpresa)
        return QStringLiteral("15,12");
    const auto escolher = [&](const auto &tabela) {
        for (const FaixaFederal &f : tabela)
            if (acumulada <= Currency::fromUnits(f.limite))
                return QString::fromLatin1(f.aliquota);
        return QString::fromLatin1(std::end(tabela)[-1].aliquota);
    };
    return pequenaEmpresa ? escolher(kPequenaEmpresa) : escolher(kMicroempresa);
}

std::optional<int> FaixaSimplesNacional(Currency receita12Meses)
{
    if (receita12Meses < Currency() || receita12Meses > kTetoSimplesNacional)
        return std::nullopt;
    for (int k = 1; k <= 20; ++k)
        if (receita12Meses <= kFaixaSimplesNacional * k)
            return k;
    return std::nullopt;
}

int AliquotaSimplesNacional(int anexo, int faixa)
{
    return kSimplesNacional[size_t(faixa - 1)][size_t(anexo - 1)];
}

std::optional<int> AliquotaAnexoVPelaFolha(Currency relacaoFolha)
{
    if (relacaoFolha >= Currency::fromUnits(40))
        return std::nullopt;
    if (relacaoFolha >= Currency::fromUnits(35))
        return 1400;
    if (relacaoFolha >= Currency::fromUnits(30))
        return 1450;
    return 1500;
}

QString TextoAliquota(int centesimos)
{
    return QStringLiteral("%1,%2").arg(centesimos / 100).arg(centesimos % 100, 2, 10, QLatin1Char('0'));
}

} // namespace fiscal::apuracao
