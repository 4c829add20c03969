#include "folha/calculo/numeroscalculo.h"

#include <algorithm>
#include <cmath>

namespace folha::calculo {

std::optional<double> LerNumero(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(QLatin1Char(','))) {
        // Os milhares ("4.666,67") só antes da vírgula, em grupos de três.
        const qsizetype virgula = t.indexOf(QLatin1Char(','));
        const QStringList grupos = t.left(virgula).split(QLatin1Char('.'));
        for (qsizetype i = 1; i < grupos.size(); ++i)
            if (grupos.at(i).size() != 3)
                return std::nullopt;
        t = grupos.join(QString()) + QLatin1Char('.') + t.mid(virgula + 1);
    }
    if (t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString TextoNumero(Moeda valor)
{
    QString t = QString::fromStdString(valor.toPlainString(4));
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString TextoNumero(double valor) { return TextoNumero(MoedaDe(valor)); }

QString TextoProposta(double valor)
{
    const QString t = TextoNumero(valor);
    return t.contains(QLatin1Char(',')) ? t : t + QStringLiteral(",00");
}

double ArredondarInteiroPar(double valor)
{
    const double baixo = std::floor(valor);
    const double diferenca = valor - baixo;
    if (diferenca > 0.5)
        return baixo + 1;
    if (diferenca < 0.5)
        return baixo;
    return std::fmod(baixo, 2.0) == 0.0 ? baixo : baixo + 1;
}

bool CompetenciaValida(const QString &c)
{
    if (c.size() != 5 || c[2] != QLatin1Char('/'))
        return false;
    for (int i : {0, 1, 3, 4})
        if (!c[i].isDigit() || c[i].unicode() > '9')
            return false;
    const int mes = c.left(2).toInt();
    return mes >= 1 && mes <= 12;
}

QDate VerDataVar(QDate data)
{
    if (!data.isValid())
        return data;
    if (data.year() < 1950)
        return data.addYears(100);
    if (data.year() > 2050)
        return data.addYears(-100);
    return data;
}

namespace {
int AnoCompetencia(const QString &c)
{
    const int aa = c.mid(3, 2).toInt();
    return aa >= 50 ? 1900 + aa : 2000 + aa;
}
} // namespace

QDate PrimeiroDiaCompetencia(const QString &c)
{
    if (!CompetenciaValida(c))
        return {};
    return QDate(AnoCompetencia(c), c.left(2).toInt(), 1);
}

int UltimoDiaMes(const QString &c)
{
    const int mes = c.left(2).toInt();
    if (mes == 2)
        return c.mid(3, 2).toInt() % 4 == 0 ? 29 : 28;
    if (mes == 4 || mes == 6 || mes == 9 || mes == 11)
        return 30;
    return 31;
}

QDate UltimoDiaCompetencia(const QString &c)
{
    if (!CompetenciaValida(c))
        return {};
    const QDate d(AnoCompetencia(c), c.left(2).toInt(), UltimoDiaMes(c));
    // Fevereiro de um ano terminado em 00 fora do bissexto (1900): o último dia real.
    return d.isValid() ? d : QDate(AnoCompetencia(c), c.left(2).toInt(), 1).addMonths(1).addDays(-1);
}

QDate VerDataStr(int dia, int mes, const QString &ano2)
{
    const int aa = ano2.toInt();
    return VerDataVar(QDate(aa <= 50 ? 2000 + aa : 1900 + aa, mes, dia));
}

QString CompetenciaAnterior(const QString &c)
{
    int mes = c.left(2).toInt();
    int aa = c.mid(3, 2).toInt();
    if (mes == 1) {
        mes = 12;
        aa = (aa + 99) % 100;
    } else {
        --mes;
    }
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(aa, 2, 10, QLatin1Char('0'));
}

int DiferencaEntreDatas(bool mesComercial, const QString &competencia, QDate inicial, QDate final)
{
    if (mesComercial) {
        inicial = VerDataVar(inicial);
        final = VerDataVar(final);
    }
    int dias = static_cast<int>(inicial.daysTo(final)) + 1;
    if (mesComercial) {
        if (dias > 30)
            dias = 30;
        if (competencia.left(2) == QStringLiteral("02") && inicial.day() == 1 && inicial.month() == 2
            && final.month() == 2 && final.day() >= 28)
            dias = 30;
    }
    return dias;
}

int DiasAvisoPrevio(QDate admissao, QDate aviso)
{
    if (!admissao.isValid() || !aviso.isValid() || aviso < QDate(2011, 10, 13))
        return 30;
    int anos = aviso.year() - admissao.year();
    if (admissao.addYears(anos) > aviso)
        --anos;
    return std::clamp(30 + 3 * std::max(anos, 0), 30, 90);
}

int MesesComFracao(QDate inicio, QDate fim)
{
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return 0;
    const QDate depois = fim.addDays(1);
    int meses = (depois.year() - inicio.year()) * 12 + depois.month() - inicio.month();
    while (meses > 0 && inicio.addMonths(meses) > depois)
        --meses;
    const qint64 resto = inicio.addMonths(meses).daysTo(depois);
    return meses + (resto > 14 ? 1 : 0);
}

int MesesDecimoTerceiro(QDate inicio, QDate fim)
{
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return 0;
    int meses = 0;
    for (QDate mes(inicio.year(), inicio.month(), 1); mes <= fim; mes = mes.addMonths(1)) {
        const QDate de = std::max(mes, inicio);
        const QDate ate = std::min(mes.addMonths(1).addDays(-1), fim);
        if (de.daysTo(ate) + 1 >= 15)
            ++meses;
    }
    return meses;
}

} // namespace folha::calculo
