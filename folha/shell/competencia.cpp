// Competência, datas e percentuais da folha.
#include "folha/shell/competencia.h"

#include "common/regras/calendario.h"
#include "common/tabelas/camposfolha.h"
#include "platform/errors/abort.h"

namespace folha::shell {

namespace {

const QString kCabecalhoComp = QStringLiteral("   O campo competência deve ter 5 caracteres: Mês/Ano   \r");

bool soDigitos(QStringView texto)
{
    // Empty text is refused here because the loop below would accept it.
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

// A competência curta de volta a "MM/AA" a partir de "MM/AAAA".
QString encurtar(const QString &mesAno4)
{
    // "03/2009" becomes "03/09": the first three characters keep the slash and the last two give
    // the year. A text of another length, such as an empty result for a bad competence, gives an
    // empty string.
    if (mesAno4.size() != 7)
        return {};
    return mesAno4.left(3) + mesAno4.right(2);
}

QDate primeiroDia(const QString &competencia)
{
    // A text that cannot be read becomes an invalid QDate, so callers test isValid() before
    // comparing.
    return comum::LerData(comum::DataPrimeiroDiaMes(competencia)).value_or(QDate());
}

QDate ultimoDia(const QString &competencia)
{
    return comum::LerData(DataUltimoDiaMes(competencia)).value_or(QDate());
}

} // namespace

std::optional<QString> ErroCompetencia(const QString &competencia, const QString &exemplo)
{
    // The length comes first because the later tests read fixed positions. The first failure
    // decides the message: "13-09" reports the month, not the separator.
    if (competencia.size() != 5)
        return kCabecalhoComp + QStringLiteral("                  Exemplo:   ") + exemplo;
    const QStringView mes = QStringView(competencia).left(2);
    // A month that is not all digits becomes 0 and falls into the same range error as "00" or
    // "13".
    const int numeroMes = soDigitos(mes) ? mes.toInt() : 0;
    if (numeroMes <= 0 || numeroMes > 12)
        return kCabecalhoComp + QStringLiteral("             Mês inválido. Exemplo:   ") + exemplo;
    if (competencia.at(2) != QLatin1Char('/'))
        return kCabecalhoComp + QStringLiteral("         Separador Inválido.   Exemplo:   ") + exemplo;
    if (!soDigitos(QStringView(competencia).mid(3)))
        return kCabecalhoComp + QStringLiteral("             Ano inválido. Exemplo:   ") + exemplo;
    return std::nullopt;
}

platform::Status VerComp(common::Interacao &ui, const QString &competencia, const QString &exemplo)
{
    if (const auto erro = ErroCompetencia(competencia, exemplo)) {
        ui.mensagem(*erro);
        return platform::ui::silentAbort();
    }
    return {};
}

bool PercVerdadeiro(common::Interacao &ui, const QString &percentual)
{
    // An empty field gives false without a message, unlike the other refusals.
    if (percentual.isEmpty())
        return false;
    if (percentual.size() != 6) {
        ui.mensagem(QStringLiteral("Este campo deve ter 6 caracteres.\r      Exemplo:  010,00"));
        return false;
    }
    if (!soDigitos(QStringView(percentual).left(3))) {
        ui.mensagem(QStringLiteral("  Campo com caracteres inválidos.  "));
        return false;
    }
    if (!soDigitos(QStringView(percentual).mid(4, 2))) {
        ui.mensagem(QStringLiteral("Campo com caracteres inválidos"));
        return false;
    }
    // In "010,00" the digits are at positions 0 to 2 and 4 to 5, and the comma at 3. The length
    // test above makes these positions valid.
    if (percentual.at(3) != QLatin1Char(',')) {
        ui.mensagem(QStringLiteral("O separador de casas decimais deve ser a vírgula."));
        return false;
    }
    return true;
}

QString AnoCom4Digitos(const QString &competencia)
{
    const QString aa = competencia.mid(3, 2);
    if (aa.size() != 2 || !soDigitos(aa))
        return {};
    // Two-digit years from 50 up belong to the 1900s: "03/50" gives "1950" and "03/49" gives
    // "2049".
    return (aa.toInt() >= 50 ? QStringLiteral("19") : QStringLiteral("20")) + aa;
}

QString DataUltimoDiaMes(const QString &competencia)
{
    const QString dia = comum::UltimoDiaMes(competencia);
    const QString ano = AnoCom4Digitos(competencia);
    // Either part may come back empty for a bad competence; returning empty avoids a half-built
    // date. For "02/09" the result is "28/02/2009".
    if (dia.isEmpty() || ano.isEmpty())
        return {};
    return dia + QLatin1Char('/') + competencia.left(2) + QLatin1Char('/') + ano;
}

QString CompAno4(const QString &competencia)
{
    const QString ano = AnoCom4Digitos(competencia);
    return ano.isEmpty() ? QString() : competencia.left(2) + QLatin1Char('/') + ano;
}

QString PeriodoComTraco(const QString &competencia)
{
    const QString ano = AnoCom4Digitos(competencia);
    return ano.isEmpty() ? QString() : competencia.left(2) + QLatin1Char('-') + ano;
}

QString CompetenciaAnteriorCurta(const QString &competencia)
{
    return encurtar(comum::CompetenciaAnterior(competencia));
}

QString ProximaCompetenciaCurta(const QString &competencia)
{
    return encurtar(comum::ProximaCompetencia(competencia));
}

std::optional<QString> CorrigeDataSeNecessario(const QString &data)
{
    QString texto = data;
    // Lowers the day one at a time until the date can be read: "31/02/2009" passes through 30 and
    // 29 and ends as "28/02/2009". When the month or year is the problem no day helps, and the
    // countdown stops at zero with no result, so the loop ends.
    while (!comum::LerData(texto)) {
        const qsizetype barra = texto.indexOf(QLatin1Char('/'));
        if (barra <= 0 || !soDigitos(QStringView(texto).left(barra)))
            return std::nullopt;
        const int dia = QStringView(texto).left(barra).toInt() - 1;
        if (dia <= 0)
            return std::nullopt;
        texto = QString::number(dia) + texto.mid(barra);
    }
    return texto;
}

// Moves a date by one century at most, for years typed or stored in the wrong one: 1949 becomes
// 2049 and 2051 becomes 1951. Years from 1950 to 2050 stay, and an invalid date is returned as it
// came.
QDate VerDataVar(const QDate &data)
{
    if (!data.isValid())
        return data;
    if (data.year() < 1950)
        return data.addYears(100);
    if (data.year() > 2050)
        return data.addYears(-100);
    return data;
}

std::optional<QString> VerDataStr(const QString &data)
{
    QString texto = data;
    // Eight characters are taken as DD/MM/YY and the year is widened first: "15/03/50" becomes
    // 2050 and "15/03/51" becomes 1951. Other lengths go to LerData unchanged.
    if (texto.size() == 8) {
        const QString aa = texto.right(2);
        if (!soDigitos(aa))
            return std::nullopt;
        texto = texto.left(6) + (aa.toInt() <= 50 ? QStringLiteral("20") : QStringLiteral("19")) + aa;
    }
    const auto lida = comum::LerData(texto);
    if (!lida)
        return std::nullopt;
    return comum::FormatarData(VerDataVar(*lida));
}

int DiferencaEntreDatas(bool mesComercial, const QString &competencia, const QDate &inicial, const QDate &final)
{
    // Both ends count, so 01/03 to 31/03 is 31 days.
    if (!mesComercial)
        return static_cast<int>(inicial.daysTo(final)) + 1;
    const QDate de = VerDataVar(inicial);
    const QDate ate = VerDataVar(final);
    // A full February counts as a commercial month of 30 days, although 01/02 to 28/02 has 28.
    if (competencia.left(2) == u"02" && de.day() == 1 && (ate.day() == 28 || ate.day() == 29))
        return 30;
    // The cap turns a 31-day month into 30; a partial period such as 10/03 to 20/03 keeps its 11
    // days.
    return std::min(static_cast<int>(de.daysTo(ate)) + 1, 30);
}

QDate CalcularDataVencimentoIrrf(const QDate &data)
{
    // The search starts on the following day, so a date that is itself a Wednesday gives the next
    // one: 04/03/2009 leads to 11/03/2009.
    QDate dia = data.addDays(1);
    while (dia.dayOfWeek() != Qt::Wednesday)
        dia = dia.addDays(1);
    return dia;
}

QString CompPorExtenso(const QString &competencia)
{
    return comum::MesPorExtenso(competencia.left(2)) + QLatin1Char('/') + AnoCom4Digitos(competencia);
}

QString DataPorExtenso(const QDate &data)
{
    const QString texto = comum::FormatarData(data);
    if (texto.isEmpty())
        return {};
    return texto.left(2) + QStringLiteral(" de ") + comum::MesPorExtenso(texto.mid(3, 2)) + QStringLiteral(" de ")
           + texto.mid(6, 4);
}

bool CompetenciaFazParteDoIntervalo(const QString &competencia, const QString &primeira, const QString &ultima)
{
    // Compares dates because the text order would be wrong: "01/09" lies between "12/08" and
    // "02/09". Both ends are included, and one unreadable competence makes the answer false.
    const QDate c = primeiroDia(competencia);
    const QDate p = primeiroDia(primeira);
    const QDate u = primeiroDia(ultima);
    return c.isValid() && p.isValid() && u.isValid() && p <= c && c <= u;
}

bool FuncionarioFoiDemitidoNoMes(const QString &competencia, const QDate &demissao)
{
    if (!demissao.isValid())
        return false;
    return demissao.toString(QStringLiteral("MM/yy")) == competencia;
}

QStringList SituacoesAdmitidas()
{
    return {QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("07"), QStringLiteral("06"),
            QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("02")};
}

namespace {

// Joins one equality per code with "or" and adds no outer parentheses, so whoever combines the
// result with "and" must add them, as FiltroFuncionariosCompetencia does.
QString situacoes(const QStringList &lista)
{
    const QString campo = QLatin1Char('[') + folha::campos::Situacao.texto() + QLatin1Char(']');
    QStringList partes;
    for (const QString &s : lista)
        partes << campo + QStringLiteral("='") + s + QLatin1Char('\'');
    return partes.join(QStringLiteral(" or "));
}

} // namespace

// Keeps those employed for at least part of the month: for "03/09", hired by 31/03/2009 and either
// not dismissed or dismissed from 01/03/2009 on. The competence must already be valid, since
// DataUltimoDiaMes gives an empty date for one it cannot read.
QString FiltroFuncionariosCompetencia(const QString &competencia)
{
    const QString admissao = QLatin1Char('[') + folha::campos::Data_de_admissao.texto() + QLatin1Char(']');
    const QString demissao = QLatin1Char('[') + folha::campos::Data_de_demissao.texto() + QLatin1Char(']');
    return admissao + QStringLiteral(" <= '") + DataUltimoDiaMes(competencia) + QStringLiteral("' and ((") + demissao
           + QStringLiteral(" >= '") + comum::DataPrimeiroDiaMes(competencia) + QStringLiteral("') or (") + demissao
           + QStringLiteral(" = null)) and (") + situacoes(SituacoesAdmitidas()) + QLatin1Char(')');
}

QStringList SituacoesFixas() { return {QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("07")}; }

QString FiltroSituacoesFixas() { return situacoes(SituacoesFixas()); }

QString FiltroCompetencia(const QString &competencia)
{
    return folha::campos::Competencia_SemAcento.texto() + QStringLiteral(" = '") + competencia + QLatin1Char('\'');
}

std::optional<std::size_t> EscolherAfastamento(const std::vector<Afastamento> &linhas, const QString &competencia)
{
    const QDate inicio = primeiroDia(competencia);
    const QDate fim = ultimoDia(competencia);
    if (!inicio.isValid() || !fim.isValid())
        return std::nullopt;
    const auto cruza = [&](const QDate &de, const QDate &a) {
        if (!de.isValid())
            return false;
        // Without an end date the leave is still open, so it is enough that it began by the last
        // day of the month.
        if (!a.isValid())
            return de <= fim;
        return de <= fim && a >= inicio;
    };
    std::optional<std::size_t> escolhida;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const Afastamento &l = linhas[i];
        // The loop does not stop at a match, so when several leaves touch the month the last one
        // in the list wins and the order of `linhas` matters. Ordinary and maternity dates are
        // tested separately, and either pair is enough.
        if (cruza(l.de, l.a) || cruza(l.maternidadeDe, l.maternidadeA))
            escolhida = i;
    }
    return escolhida;
}

} // namespace folha::shell
