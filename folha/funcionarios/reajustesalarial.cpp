// O reajuste coletivo de salários.
#include "folha/funcionarios/reajustesalarial.h"

#include "common/tabelas/camposfolha.h"
#include "folha/calculo/salariohistorico.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <cmath>

namespace folha::funcionarios {

namespace campos = folha::campos;
using platform::Status;
using platform::db::Table;
using platform::text::Currency;

// Applies a percentage raise to a set of employees by appending rows to the salary history,
// leaving the registered base salary untouched. The typed date and percentage are checked before
// any table is touched. Each employee who passes the filters then has the latest salary looked up,
// multiplied and posted as a new row. The work moves the cursors of both the employee table and
// the history table.
QString MensagemDataReajusteInvalida() { return QStringLiteral("Data para reajuste inválida."); }
QString MensagemPercentualInvalido() { return QStringLiteral("Percentual inválido."); }
QString MensagemInformePercentual() { return QStringLiteral("Informe o percentual de reajuste."); }

std::optional<double> PercentualDigitado(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Dots go first, as thousands separators, and only then does the comma become the decimal
    // point: "1.234,5" turns into "1234.5". In the reverse order the decimal point would be
    // removed too.
    t.remove(u'.');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

Currency SalarioReajustado(Currency salario, double percentual)
{
    // Em décimos de milésimo: salário × (1 + P/100) com quatro casas.
    const long double bruto = static_cast<long double>(salario.raw()) * (1.0L + static_cast<long double>(percentual) / 100.0L);
    // For 1234,57 and 3 % the raw value 12345700 becomes 12716071, that is 1271,6071.
    return Currency::fromRaw(static_cast<std::int64_t>(std::llround(bruto)));
}

Currency SalarioBaseUltimo(dados::TDM1 &dm1, dados::TDM2 &dm2)
{
    const Currency inicial = dm2.Func.field(campos::Salario_Base).asCurrency();
    Table &hist = dm1.SalAltr;
    if (!hist.isActive())
        if (!hist.open())
            return inicial;
    std::vector<calculo::LinhaHistoricoSalario> linhas;
    for (Status s = hist.first(); s && !hist.eof() && !hist.isEmpty(); s = hist.next())
        linhas.push_back({hist.field(campos::Data).asDate(), hist.field(campos::SalarioBase).asCurrency()});
    // The admission salary goes along as the fallback for a history without usable rows.
    return calculo::SalarioBaseNaData(linhas, inicial, QDate());
}

platform::Result<int> ReajustarSalarios(dados::TDM1 &dm1, dados::TDM2 &dm2, const ParametrosReajuste &p,
                                        common::Interacao &ui)
{
    const QDate data = QDate::fromString(p.data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        return platform::makeError(MensagemDataReajusteInvalida());
    const auto percentual = PercentualDigitado(p.percentual);
    if (!percentual)
        return platform::makeError(MensagemPercentualInvalido());
    // Zero is a number but would only add history rows with an unchanged salary.
    if (*percentual == 0.0)
        return platform::makeError(MensagemInformePercentual());
    Table &f = dm2.Func;
    if (!f.isActive() || f.isEmpty())
        return 0;
    // Opened here so that a failure is reported before any row is written; SalarioBaseUltimo would
    // just fall back to the admission salary.
    if (!dm1.SalAltr.isActive())
        if (Status s = dm1.SalAltr.open(); !s)
            return s.error();
    const auto atual = f.bookmark();
    int reajustados = 0;
    for (Status s = f.first(); !f.eof() && !f.isEmpty(); s = f.next()) {
        if (!s)
            return s.error();
        if (f.field(campos::Situacao).asString() == u"02" || !f.field(campos::Data_de_demissao).isNull())
            continue;
        if (!p.centroCusto.isEmpty() && p.centroCusto != f.field(campos::Centro_Custo).asString())
            continue;
        if (!p.setor.isEmpty() && p.setor != f.field(campos::Setor).asString())
            continue;
        // Asked after the filters, so the user is not questioned about employees who are left out
        // anyway.
        if (p.confirmarCada
            && !ui.simNao(QStringLiteral("Confirma o reajuste do salário do\rfuncionário: ") + f.field(campos::Nome).asString()
                          + u'?'))
            continue;
        const Currency salario = SalarioBaseUltimo(dm1, dm2);
        if (salario <= Currency())
            continue;
        Table &h = dm1.SalAltr;
        // No company or employee code is written to the new row, so the history must already be
        // linked to the employee table, as LigarHistoricosAoFuncionario does.
        if (Status a = h.append(); !a)
            return a.error();
        h.field(campos::Data).setAsDate(data);
        h.field(campos::SalarioBase).setAsCurrency(SalarioReajustado(salario, *percentual));
        h.field(campos::Cargo).setAsString(f.field(campos::Cargo).asString());
        h.field(campos::MotivoAlteracao).setAsString(p.motivo);
        // The cancel takes the history out of insert mode. Rows already posted for earlier
        // employees are not undone here.
        if (Status g = h.post(); !g) {
            platform::logFailure(h.cancel(), u"Reajuste: linha recusada desfeita");
            return g.error();
        }
        ++reajustados;
    }
    // By now the raises are recorded, so failing to return to the starting row is logged and the
    // count is still returned.
    if (atual.isValid())
        platform::logFailure(f.gotoBookmark(atual), u"Reajuste: volta ao funcionário atual");
    return reajustados;
}

} // namespace folha::funcionarios
