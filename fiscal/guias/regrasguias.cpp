// As regras das guias de recolhimento.
#include "fiscal/guias/regrasguias.h"

#include "platform/report/displayformat.h"

#include <QRegularExpression>

namespace fiscal::guias {

// Holds the rules shared by the payment forms: reading and writing amounts with a decimal comma,
// percentages, periods and due dates, and the checks on typed codes and months. The functions keep
// no state between calls. Unreadable text comes back as an empty optional and an impossible month
// as an invalid date, so callers have to test the result. Amounts are calculated on the integer
// inside Currency, without floating point.
QString FormatarCnpjCpfGuia(const QString &cgc)
{
    QString d;
    for (QChar c : cgc)
        if (c.isDigit())
            d += c;
    // Exactly 14 digits take the CNPJ layout. Other lengths fall through to the CPF one, where
    // 12345678901 becomes 123.456.789-01.
    if (d.size() == 14)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    if (d.isEmpty())
        return QString();
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

std::optional<Currency> LerDecimal(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Accepts "5,", ",5" and a leading minus, but no point. The pattern also matches a bare sign
    // or comma, so the next line excludes those.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]*(,[0-9]*)?$"));
    if (!numero.match(t).hasMatch() || t == u"-" || t == u"," || t == u"-,")
        return std::nullopt;
    t.replace(u',', u'.');
    // Completes the forms the pattern lets through: ",5" becomes "0.5" and, below, "5," becomes
    // "5".
    if (t.startsWith(u'.'))
        t.prepend(u'0');
    if (t.endsWith(u'.'))
        t.chop(1);
    return Currency::parse(t.toStdString());
}

QString TextoDecimalCurto(Currency valor)
{
    const bool negativo = valor.raw() < 0;
    // The sign is set aside because the remainder of a negative number would be negative too and
    // spoil the decimals.
    const std::int64_t raw = negativo ? -valor.raw() : valor.raw();
    QString inteiro = QString::number(raw / Currency::kScale);
    // Padding to four digits keeps the zeros after the comma: raw 10500 gives 1 and "0500",
    // trimmed to "1,05".
    QString fracao = QStringLiteral("%1").arg(raw % Currency::kScale, 4, 10, QLatin1Char('0'));
    while (fracao.endsWith(u'0'))
        fracao.chop(1);
    QString r = (negativo ? QStringLiteral("-") : QString()) + inteiro;
    if (!fracao.isEmpty())
        r += u',' + fracao;
    return r;
}

QString PercentualSimples(const QString &aliquota, const QString &acrescimo, bool fatorServicos)
{
    QString texto = aliquota.trimmed();
    const bool comAcrescimo = !acrescimo.trimmed().isEmpty();
    // If either number cannot be read, the rate is printed as it was typed.
    if (comAcrescimo || fatorServicos) {
        const auto a = LerDecimal(aliquota);
        const auto b = comAcrescimo ? LerDecimal(acrescimo) : std::optional<Currency>(Currency());
        if (a && b) {
            Currency soma = *a + *b;
            // Adds half to the sum in integers: 5,4 is raw 54000, becomes 81000 and prints as "8,1
            // %".
            if (fatorServicos)
                soma = Currency::fromRaw(soma.raw() * 3 / 2);
            texto = TextoDecimalCurto(soma);
        }
    }
    return QString(texto + QStringLiteral(" %")).left(kLarguraPercentual);
}

QDate PeriodoDoMes(int mes, int ano)
{
    const QDate primeiro(ano, mes, 1);
    return primeiro.isValid() ? QDate(ano, mes, primeiro.daysInMonth()) : QDate();
}

QDate VencimentoSimples(int mes, int ano)
{
    int m = mes + 1, a = ano;
    // December falls due in January of the following year.
    if (m > 12) {
        m = 1;
        ++a;
    }
    QDate d(a, m, 20);
    // Both weekend days move back to Friday: a Sunday the 20th to the 18th, a Saturday to the
    // 19th.
    if (d.dayOfWeek() == Qt::Sunday)
        d = QDate(a, m, 18);
    else if (d.dayOfWeek() == Qt::Saturday)
        d = QDate(a, m, 19);
    return d;
}

TrimestreDarf Trimestre(int n, int ano)
{
    TrimestreDarf t;
    t.mes = n * 3;
    t.periodo = PeriodoDoMes(t.mes, ano);
    // The fourth quarter is set apart because month 13 would give an invalid date.
    t.vencimento = n == 4 ? QDate(ano + 1, 1, 31) : PeriodoDoMes(t.mes + 1, ano);
    return t;
}

int PrimeiroMesDoTrimestre(int mes)
{
    // Integer division groups the months by three: for 5, (4 / 3) × 3 + 1 = 4.
    return ((mes - 1) / 3) * 3 + 1;
}

std::optional<Currency> LerPercentual(const QString &texto)
{
    static const QRegularExpression percentual(QStringLiteral("^[0-9]*(,[0-9]*)?$"));
    const QString t = texto.trimmed();
    // Unlike LerDecimal, a minus sign is refused.
    if (t.isEmpty() || !percentual.match(t).hasMatch() || t == u",")
        return std::nullopt;
    return LerDecimal(t);
}

Currency AplicarPercentual(Currency valor, Currency percentual)
{
    // valor × percentual / 100 em décimos de milésimo, arredondado a centavos.
    const __int128 produto = static_cast<__int128>(valor.raw()) * percentual.raw();
    // Both raw values carry the scale, so one is divided out along with the 100. For 100,00 at
    // 5,4: 1000000 × 54000 / 1000000 = 54000, or 5,40.
    const __int128 divisor = static_cast<__int128>(Currency::kScale) * 100;
    __int128 quociente = produto / divisor;
    __int128 resto = produto % divisor;
    if (resto < 0)
        resto = -resto;
    // Halves round away from zero here, before the final rounding to cents.
    if (resto * 2 >= divisor)
        quociente += produto < 0 ? -1 : 1;
    return Currency::fromRaw(static_cast<std::int64_t>(quociente)).roundedHalfUp(2);
}

QStringList ProblemasCodigoReceita(const QString &codigo)
{
    QStringList r;
    // isDigit also accepts digits of other scripts, hence the limit of 127. One bad character is
    // enough for the message, so it appears once at most.
    for (QChar c : codigo)
        if (!c.isDigit() || c.unicode() > 127) {
            r << QStringLiteral("Caracteres inválidos");
            break;
        }
    if (codigo.size() != 4)
        r << QStringLiteral("Número de caracteres inválido");
    return r;
}

std::optional<int> LerMesDigitado(const QString &texto)
{
    // Two digits are required: "05" is read as 5, while "5" and "13" are refused.
    static const QRegularExpression doisDigitos(QStringLiteral("^(0[1-9]|1[0-2])$"));
    if (!doisDigitos.match(texto).hasMatch())
        return std::nullopt;
    return texto.toInt();
}

int MesAnterior(const QDate &hoje)
{
    // Gives only the month; after January the caller has to settle the year.
    return hoje.month() == 1 ? 12 : hoje.month() - 1;
}

QString LinhaEndereco(const QString &endereco, const QString &numero, const QString &complemento,
                      const QString &bairro)
{
    return endereco.trimmed() + QStringLiteral(", ") + numero.trimmed() + QStringLiteral(" - ") + complemento.trimmed() +
           u' ' + bairro.trimmed();
}

QString TextoReais(Currency valor)
{
    return platform::report::formatCurrency(valor, u"#,##0.00");
}

} // namespace fiscal::guias
