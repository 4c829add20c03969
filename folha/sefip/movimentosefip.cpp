/*
 * Decides whether a worker belongs in a "MM/AA" competência and whether a dismissal, leave or
 * maternity period counts as movement for it. The competência string becomes first and last days,
 * against which the dates are tested. For employees, AtualizarMovimentacaoFuncionario first
 * condenses the leave list into one MovimentoFuncionario, and TrabalhadorMovimentou then judges
 * that result together with the dismissal date. Partners and autônomos are judged straight from
 * their own dates. Nothing is stored between calls.
 */
#include "folha/sefip/movimentosefip.h"

#include "folha/shell/competencia.h"

#include <QRegularExpression>

namespace folha::sefip {

bool CompetenciaValida(const QString &competencia)
{
    static const QRegularExpression re(QStringLiteral("^(0[1-9]|1[0-2])/\\d\\d$"));
    return re.match(competencia).hasMatch();
}

QDate PrimeiroDiaCompetencia(const QString &competencia)
{
    if (!CompetenciaValida(competencia))
        return {};
    const int aa = competencia.mid(3, 2).toInt();
    // "12/49" gives 2049-12-01 and "01/50" gives 1950-01-01.
    return QDate(aa >= 50 ? 1900 + aa : 2000 + aa, competencia.left(2).toInt(), 1);
}

QDate UltimoDiaCompetencia(const QString &competencia)
{
    const QDate d = PrimeiroDiaCompetencia(competencia);
    // Stepping to the next month and back one day handles month lengths and leap years: "02/24"
    // goes through 2024-03-01 to 2024-02-29.
    return d.isValid() ? d.addMonths(1).addDays(-1) : QDate();
}

bool CaiNoMes(const QDate &data, const QString &competencia)
{
    // Only two year digits are compared, so the century is ignored. An empty competência yields
    // month 0, which no date has.
    return data.isValid() && data.month() == competencia.left(2).toInt() && data.year() % 100 == competencia.mid(3, 2).toInt();
}

bool FuncionarioAlocado(const FuncionarioSefip &f, const std::vector<TomadorSefip> &tomadores)
{
    for (const TomadorSefip &t : tomadores)
        for (const AlocacaoSefip &a : t.alocacoes)
            if (a.codFunc == f.codigo)
                return true;
    return false;
}

bool FuncParticipaMovimento(const FuncionarioSefip &f, const QString &competencia,
                            const std::vector<TomadorSefip> &tomadores)
{
    // Both limits are strict: someone dismissed on the first day or admitted on the last day still
    // takes part.
    if (f.demissao.isValid() && PrimeiroDiaCompetencia(competencia) > f.demissao)
        return false;
    if (f.admissao.isValid() && f.admissao > UltimoDiaCompetencia(competencia))
        return false;
    return !FuncionarioAlocado(f, tomadores);
}

MovimentoFuncionario AtualizarMovimentacaoFuncionario(const FuncionarioSefip &f, const QString &competencia)
{
    const QDate primeiro = PrimeiroDiaCompetencia(competencia);
    const QDate ultimo = UltimoDiaCompetencia(competencia);
    const bool demitidoNoMes = CaiNoMes(f.demissao, competencia);
    MovimentoFuncionario m;
    for (const AfastamentoSefip &a : f.afastamentos) {
        // Closed intervals overlapping: a leave from 28/01 to 03/02 touches both "01" and "02" of
        // that year.
        const bool afastamento = a.de.isValid() && a.a.isValid() && a.de <= ultimo && a.a >= primeiro;
        // Without an end date, the leave keeps counting in every competência from its start
        // onwards.
        const bool emAberto = a.de.isValid() && !a.a.isValid() && a.de <= ultimo;
        const bool maternidade = a.maternidadeDe.isValid() && a.maternidadeA.isValid() && a.maternidadeDe <= ultimo
                                 && a.maternidadeA >= primeiro;
        if (!(afastamento || emAberto || demitidoNoMes || maternidade))
            continue;
        // Each accepted leave overwrites all fields, blanks included, so the order of the list
        // decides the result.
        m.afastamentoDe = a.de;
        m.afastamentoA = f.demissao.isValid() ? f.demissao : a.a;
        m.maternidadeDe = a.maternidadeDe;
        m.maternidadeA = a.maternidadeA;
        // O afastamento guarda a linha da lista cortada ("P1 - Afast"); o cadastro do
        // funcionário fica só com o código, os dois primeiros caracteres.
        m.codMovFgts = a.codMovFgts.left(2).trimmed();
        m.indicativoRecFgts = a.indicativoRecFgts;
    }
    return m;
}

namespace {

// A data cai no mês ou é anterior ao primeiro dia levado para 1950..2050.
bool noMesOuAntes(const QDate &data, const QString &competencia)
{
    return data.isValid()
           && (CaiNoMes(data, competencia) || data < shell::VerDataVar(PrimeiroDiaCompetencia(competencia)));
}

bool dentroDe120Dias(const QDate &inicio, const QDate &dia)
{
    if (!inicio.isValid())
        return false;
    // Both ends are excluded: from 1 March, 1 June is 92 days away and passes, 1 July is 122 and
    // does not.
    const qint64 dias = inicio.daysTo(dia);
    return dias > 0 && dias < 120;
}

} // namespace

bool TrabalhadorMovimentou(const FuncionarioSefip &f, const MovimentoFuncionario &m, const QString &competencia)
{
    if (f.demissao.isValid()
        && (CaiNoMes(f.demissao, competencia)
            || f.demissao < shell::VerDataVar(PrimeiroDiaCompetencia(competencia))))
        return true;
    if (noMesOuAntes(m.afastamentoDe, competencia) || noMesOuAntes(m.afastamentoA, competencia))
        return true;
    if (m.maternidadeDe.isValid()
        && dentroDe120Dias(m.maternidadeDe, shell::VerDataVar(PrimeiroDiaCompetencia(competencia))))
        return true;
    return m.maternidadeA.isValid()
           && dentroDe120Dias(m.maternidadeDe, shell::VerDataVar(UltimoDiaCompetencia(competencia)));
}

bool SocioMovimentou(const PessoaSefip &p, const QString &competencia)
{
    // A departure counts only within its own month, whereas leave dates also count when earlier.
    return noMesOuAntes(p.afastDe, competencia) || noMesOuAntes(p.afastA, competencia)
           || CaiNoMes(p.dtSaida, competencia);
}

bool AutonomoMovimentou(const PessoaSefip &p, const QString &competencia)
{
    return noMesOuAntes(p.afastDe, competencia) || noMesOuAntes(p.afastA, competencia);
}

} // namespace folha::sefip
