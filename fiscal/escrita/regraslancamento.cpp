/*
 * Holds the rules applied while a note is typed: checking dates and rates, completing and
 * advancing note numbers, computing taxes and comparing totals. The functions touch no dataset;
 * they receive text or money and return a value, a decision or a message, so screens decide what
 * to do with the answer. Checks of dates may collect several messages and say separately whether
 * the field refuses to be left or merely gets the focus back. Message texts are gathered at the
 * top, and their line breaks and spaces are part of what is shown.
 */
#include "fiscal/escrita/regraslancamento.h"

#include <QLocale>

namespace fiscal::escrita {

namespace mensagens {
QString DataNaoPreenchida() { return QStringLiteral("Data de entrada de mercadoria/serviço não preenchida."); }
QString DiaMesCincoCaracteres()
{
    return QStringLiteral("Este campo deve ter 5 caracteres no formato Dia/Mês:\r        Exemplo:  31/01  (31 de Janeiro)");
}
QString DiaComCaracteresInvalidos() { return QStringLiteral("Dia com caracteres inválidos"); }
QString AnoComCaracteresInvalidos() { return QStringLiteral("Ano com caracteres inválidos"); }
QString DiaInvalido() { return QStringLiteral("          Dia inválido.          "); }
QString MesInvalido() { return QStringLiteral("          Mês inválido.          "); }
QString SeparadorDiaMes()
{
    return QStringLiteral("O separador de Dia e Mês deve ser uma barra.\r              Exemplo:  31/12               ");
}
QString EspecieNaoCadastrada() { return QStringLiteral("Espécie de N.F. não cadastrada."); }
QString CfopInexistente() { return QStringLiteral("Cfop inexistente."); }
QString CfopInvalidoContinua() { return QStringLiteral("Cfop inválido. Deseja continuar ?"); }
QString CaractereInvalidoContinua() { return QStringLiteral("         Caractere inválido.    Continua ?  "); }
QString IcmsIncorretoSaidas() { return QStringLiteral("Lançamento de Icms incorreto.  Continua ?"); }
QString IpiIncorretoSaidas() { return QStringLiteral("Lançamento de Ipi incorreto.  Continua ?"); }
QString IcmsIncorretoEntradas() { return QStringLiteral("Lançamento de ICMS incorreto.  Continua ?"); }
QString IpiIncorretoEntradas() { return QStringLiteral("Lançamento de IPI incorreto.  Continua ?"); }
QString DesejaGravar() { return QStringLiteral("     Deseja gravar estes lançamentos ?     "); }
QString TotaisRcpeNaoConferem() { return QStringLiteral("Totais RCPE não conferem!"); }
QString CnpjEmBranco() { return QStringLiteral("Cnpj em branco. Confirma ?"); }
QString AnexoDevolucao() { return QStringLiteral("NF de Devolução: Confirme o anexo do Simples Nacional"); }
QString CfopInvalidoEntradas() { return QStringLiteral("CFOP inválido."); }
QString DiferencialInvalido() { return QStringLiteral("Alíquota do diferencial de alíquotas inválida."); }
QString NumeroNaoNumerico()
{
    return QStringLiteral("O número da nota não é numérico: o próximo lançamento começa sem número.");
}
QString NotaNaoNumerica(const QString &nota)
{
    return QStringLiteral("'") + nota + QStringLiteral("' não é um número de nota válido: a nota não foi gravada.");
}
} // namespace mensagens

// Accepts one optional sign followed by at least one digit, so "+" and the empty text are refused.
// The limit of 127 is needed because isDigit also accepts digits of other scripts.
bool EhInteiro(const QString &texto)
{
    int i = 0;
    if (!texto.isEmpty() && (texto.at(0) == u'+' || texto.at(0) == u'-'))
        i = 1;
    if (i >= texto.size())
        return false;
    for (; i < texto.size(); ++i)
        if (!texto.at(i).isDigit() || texto.at(i).unicode() > 127)
            return false;
    return true;
}

// The comma decides how dots are read. "1.234,56" loses its dot and gives 1234.56, but "1.234" has
// no comma, so its dot is the decimal point and the value is 1.234. Blank or unreadable text gives
// nullopt, not zero.
std::optional<double> LerNumero(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {

// Dia e mês: os passos comuns ao dia/mês e à emissão. `faixaFica`: as recusas de
// tamanho e faixa ficam no campo (dia/mês) ou só voltam o foco (emissão).
Checagem conferirDiaMesComum(const QString &texto, bool faixaFica)
{
    Checagem c;
    // Returns fica so that the conditions below can stop or carry on: when the failure only
    // returns the focus, the checks continue and messages add up. The emission "45/13" thus
    // collects both the day and the month message.
    const auto falha = [&c](const QString &m, bool fica) {
        c.mensagens << m;
        if (fica)
            c.recusa = true;
        else
            c.voltaFoco = true;
        return fica;
    };
    // An empty text does not stop here, but it still ends refused, because the empty day fails
    // EhInteiro just below.
    if (texto.isEmpty())
        c.mensagens << mensagens::DataNaoPreenchida();
    else if (texto.size() != 5 && falha(mensagens::DiaMesCincoCaracteres(), faixaFica))
        return c;
    const QString dia = texto.left(2), mes = texto.mid(3, 2);
    if (!EhInteiro(dia)) {
        falha(mensagens::DiaComCaracteresInvalidos(), true);
        return c;
    }
    if (!EhInteiro(mes)) {
        falha(mensagens::AnoComCaracteresInvalidos(), true);
        return c;
    }
    const int d = dia.toInt(), m = mes.toInt();
    if ((d < 1 || d > 31) && falha(mensagens::DiaInvalido(), faixaFica))
        return c;
    if ((m < 1 || m > 12) && falha(mensagens::MesInvalido(), faixaFica))
        return c;
    return c;
}

} // namespace

Checagem ConferirDiaMes(const QString &diaMes)
{
    Checagem c = conferirDiaMesComum(diaMes, true);
    if (c.recusa)
        return c;
    // Index 2 exists here: with faixaFica true, any text that is not five characters long has
    // already been refused.
    if (diaMes.at(2) != u'/') {
        c.mensagens << mensagens::SeparadorDiaMes();
        c.recusa = true;
    }
    return c;
}

Checagem ConferirEmissao(const QString &emissao) { return conferirDiaMesComum(emissao, false); }

// An entry cannot come before the emission, so a later emission day in the same month is taken as
// belonging to the month before. Entry "05/03" with emission "20/03" gives "20/02", and in "01"
// the month goes back to "12". Different months, or parts that are not numbers, leave the emission
// as it was.
QString AjustarEmissao(const QString &diaMes, const QString &emissao)
{
    const QString diaEntrada = diaMes.left(2), diaEmissao = emissao.left(2);
    if (diaEntrada.isEmpty() || diaEmissao.isEmpty() || !EhInteiro(diaEntrada) || !EhInteiro(diaEmissao))
        return emissao;
    const QString mesEntrada = diaMes.mid(3, 2), mesEmissao = emissao.mid(3, 2);
    if (diaEntrada.toInt() >= diaEmissao.toInt() || mesEntrada != mesEmissao || !EhInteiro(mesEmissao))
        return emissao;
    const int mes = mesEmissao.toInt();
    const QString anterior = mes <= 1 ? QStringLiteral("12") : QStringLiteral("%1").arg(mes - 1, 2, 10, QLatin1Char('0'));
    return diaEmissao + u'/' + anterior;
}

// "123" becomes "000123" and an empty number becomes "000000"; longer numbers are never cut.
QString CompletarNota(const QString &nota)
{
    if (nota.size() >= 6)
        return nota;
    return QString(6 - nota.size(), u'0') + nota;
}

// notaA takes precedence over nota when it is filled. Anything but the digits 0 to 9 gives
// nullopt, since there is no next number to offer.
std::optional<QString> ProximoNumero(const QString &nota, const QString &notaA)
{
    const QString base = notaA.isEmpty() ? nota : notaA;
    if (base.isEmpty())
        return std::nullopt;
    for (QChar c : base)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Soma um ao texto, algarismo por algarismo: nenhum número é grande demais.
    QString n = base;
    int i = n.size() - 1;
    // Trailing nines turn to zero and carry to the left: "000199" becomes "000200". If the carry
    // runs off the start, a 1 is put in front, so "999999" becomes "1000000".
    while (i >= 0 && n.at(i) == u'9') {
        n[i] = u'0';
        --i;
    }
    if (i < 0)
        n.prepend(u'1');
    else
        n[i] = QChar(n.at(i).unicode() + 1);
    // Sem os zeros à esquerda e com os zeros do número anterior, até seis.
    while (n.size() > 1 && n.at(0) == u'0')
        n.remove(0, 1);
    // The width comes from the earlier number, up to six: "009" gives "010", while "0000009", with
    // seven characters, gives "000010".
    const int largura = std::min<int>(static_cast<int>(base.size()), 6);
    if (n.size() < largura)
        n.prepend(QString(largura - n.size(), u'0'));
    return n;
}

QString FormatarCnpjCpf(const QString &t)
{
    if (t.size() == 11)
        return t.mid(0, 3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3) + u'-' + t.mid(9, 2);
    // A formatted CPF such as "123.456.789-01" also has 14 characters; the dot at index 3 tells it
    // from a bare CNPJ and keeps it from being formatted again.
    if (t.size() == 14 && t.at(3) != u'.')
        return t.mid(0, 2) + u'.' + t.mid(2, 3) + u'.' + t.mid(5, 3) + u'/' + t.mid(8, 4) + u'-' + t.mid(12, 2);
    return t;
}

Aliquota ConferirAliquotaIcmsSaida(const QString &texto)
{
    if (texto.isEmpty() || EhInteiro(texto))
        return Aliquota::Aceita;
    int i = 0;
    if (texto.at(0) == u'+' || texto.at(0) == u'-')
        i = 1;
    while (i < texto.size() && texto.at(i).isDigit())
        ++i;
    // The first character after the digits must be a comma: "7,5" is accepted, while "7.5" leads
    // to a question.
    return i < texto.size() && texto.at(i) == u',' ? Aliquota::Aceita : Aliquota::Perguntar;
}

Aliquota ConferirAliquotaInteira(const QString &texto)
{
    return texto.isEmpty() || EhInteiro(texto) ? Aliquota::Aceita : Aliquota::Perguntar;
}

// The percentage is what is taken off, not what remains: 200.00 reduced by 30 gives 140.00.
Moeda BaseReduzida(Moeda valor, double percentual)
{
    const double v = valor.toDouble();
    return Moeda::fromDouble(v - v / 100.0 * percentual).roundedHalfUp(2);
}

Moeda Remanescente(Moeda valorContabil, Moeda base)
{
    // Each value is cut to cents before subtracting, not rounded: 100.00 less 60.559 gives 39.45.
    return valorContabil.truncated(2) - base.truncated(2);
}

// The result is not rounded here, so callers that need cents must round it, as ValorDiferencial
// does.
Moeda ValorImposto(Moeda base, double aliquota) { return Moeda::fromDouble(base.toDouble() / 100.0 * aliquota); }

Moeda ValorDiferencial(Moeda base, double aliquota) { return ValorImposto(base, aliquota).roundedHalfUp(2); }

// The state regime comes before any CFOP. Otherwise "5102" takes the company's internal rate, or
// 18 when none is set, "6102" takes 12, and other first digits keep the current rate.
double AliquotaIcmsSaida(const QString &cfop, const EmpresaAliquotas &empresa, double atual)
{
    if (empresa.simplesEstadual)
        return empresa.aliquotaSimplesEstadual;
    if (cfop.startsWith(u'5'))
        return empresa.aliquotaInterna.value_or(18.0);
    if (cfop.startsWith(u'6'))
        return 12.0;
    return atual;
}

bool IcmsConfere(const ValoresNota &v)
{
    const Moeda soma = v.baseIcms + v.isentoIcms + v.outrasIcms + v.ipi + v.icmsSt + v.ipiNaoAproveitavel;
    return soma.roundedHalfUp(2) == v.valorContabil.roundedHalfUp(2);
}

bool IpiConfere(const ValoresNota &v)
{
    const Moeda soma = v.baseIpi + v.ipi + v.isentoIpi + v.outrasIpi + v.icmsSt + v.ipiNaoAproveitavel;
    return soma.roundedHalfUp(2) == v.valorContabil.roundedHalfUp(2);
}

QString FormatarDuasCasas(Moeda valor)
{
    return QString::fromStdString(valor.toPlainString(2)).replace(u'.', u',');
}

QString FormatarSemCasas(Moeda valor)
{
    QString t = QString::fromStdString(valor.toPlainString(4));
    // The four decimals guarantee a point, which stops the loop before it reaches the integer
    // part: "100.0000" becomes "100" and "7.5000" becomes "7,5".
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A negative zero would otherwise keep its sign after the zeros are removed.
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

std::optional<QString> ConferirTotaisRcpe(Moeda totalRcpe, Moeda valorContabil, Moeda icmsSt,
                                          Moeda ipiNaoAproveitavel)
{
    // ST and the non-recoverable IPI are left out of the comparison: a book value of 115.00 with
    // 5.00 and 10.00 of these requires a total of 100.00. The message, however, shows the full
    // book value.
    if (totalRcpe.roundedHalfUp(2) == (valorContabil - icmsSt - ipiNaoAproveitavel).roundedHalfUp(2))
        return std::nullopt;
    return QStringLiteral("Total RCPE: ") + FormatarDuasCasas(totalRcpe) + QStringLiteral("     Vlr. Contábil: ")
           + FormatarDuasCasas(valorContabil);
}

// Doubling the inner quotes keeps the value a single literal: D'Ouro becomes 'D''Ouro'. The outer
// quotes are included, so the caller must not add its own.
QString LiteralFiltro(const QString &valor)
{
    QString t = valor;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

} // namespace fiscal::escrita
