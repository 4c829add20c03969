// Datas e competências: as regras de mês, ano de dois dígitos e nomes dos meses.
#include "common/regras/calendario.h"

#include "platform/text/brdate.h"

#include <algorithm>
#include <array>

namespace comum {

namespace {

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

struct Competencia {
    int mes = 0;
    int ano2 = 0;  ///< ano com dois dígitos, 0..99
};

// Aceita "MM/AA" com mês 01..12; o separador não é conferido, como sempre foi:
// os chamadores já validaram a competência.
std::optional<Competencia> lerCompetencia(const QString &texto)
{
    if (texto.size() < 5 || !ehDigito(texto[0]) || !ehDigito(texto[1]) || !ehDigito(texto[3])
        || !ehDigito(texto[4]))
        return std::nullopt;
    const int mes = texto.mid(0, 2).toInt();
    if (mes < 1 || mes > 12)
        return std::nullopt;
    return Competencia{mes, texto.mid(3, 2).toInt()};
}

int anoCom4Digitos(int ano2) { return ano2 >= 50 ? 1900 + ano2 : 2000 + ano2; }

QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

QString mesAno4(int mes, int ano2)
{
    return QStringLiteral("%1/%2").arg(doisDigitos(mes)).arg(anoCom4Digitos(ano2));
}

} // namespace

QString UltimoDiaMes(const QString &competencia)
{
    if (competencia.size() < 2)
        return {};
    const QString mes = competencia.left(2);
    static const std::array<QStringView, 7> meses31{u"01", u"03", u"05", u"07", u"08", u"10", u"12"};
    static const std::array<QStringView, 4> meses30{u"04", u"06", u"09", u"11"};
    for (const QStringView m : meses31)
        if (mes == m)
            return QStringLiteral("31");
    for (const QStringView m : meses30)
        if (mes == m)
            return QStringLiteral("30");
    if (mes != u"02")
        return {};
    const QString ano = competencia.mid(3, 2);
    if (ano.isEmpty() || !std::all_of(ano.cbegin(), ano.cend(), ehDigito))
        return {};
    return ano.toInt() % 4 == 0 ? QStringLiteral("29") : QStringLiteral("28");
}

QString DataPrimeiroDiaMes(const QString &competencia)
{
    const auto c = lerCompetencia(competencia);
    if (!c)
        return {};
    return QStringLiteral("01/") + mesAno4(c->mes, c->ano2);
}

QString ProximaCompetencia(const QString &competencia)
{
    const auto c = lerCompetencia(competencia);
    if (!c)
        return {};
    if (c->mes != 12)
        return mesAno4(c->mes + 1, c->ano2);
    return mesAno4(1, (c->ano2 + 1) % 100);
}

QString CompetenciaAnterior(const QString &competencia)
{
    const auto c = lerCompetencia(competencia);
    if (!c)
        return {};
    if (c->mes != 1)
        return mesAno4(c->mes - 1, c->ano2);
    return mesAno4(12, (c->ano2 + 99) % 100);
}

QString MesPorExtenso(const QString &mes)
{
    static const std::array<QStringView, 12> nomes{
        u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
        u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    const QString m = mes.size() == 1 ? u'0' + mes : mes;
    for (int i = 0; i < 12; ++i)
        if (m == doisDigitos(i + 1))
            return nomes[static_cast<std::size_t>(i)].toString();
    return {};
}

QString DataDiaAnterior(const QDate &data)
{
    return FormatarData(data.isValid() ? data.addDays(-1) : QDate());
}

bool AnoBissexto(int ano) { return ano % 4 == 0; }

std::optional<QDate> LerData(const QString &texto)
{
    // O texto vale como veio: brancos em volta não fazem parte de uma data.
    if (texto != texto.trimmed())
        return std::nullopt;
    const QDate data = platform::text::BrDate::parseDate(texto);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

QString FormatarData(const QDate &data) { return platform::text::BrDate::formatDate(data); }

} // namespace comum
