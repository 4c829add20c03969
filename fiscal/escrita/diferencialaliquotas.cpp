/*
 * Reads a company's purchase or sales file for a period and returns the rows with their totals.
 * The three calculations share one path: the file name is built from the company code,
 * abrirDiferencial runs the SQL, and a loop from first to eof copies each record. The two
 * differential lists pass their rows through somarDiferencial, which computes the values; the
 * substitution control only copies and adds stored ones. The query belongs to the caller, is
 * reused from call to call and is left closed after a success.
 */
#include "fiscal/escrita/diferencialaliquotas.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"

namespace fiscal::escrita {

namespace cp = fiscal::campos;

namespace {

// Um campo do arquivo de entradas (apelido E) no texto da consulta.
QString campoDif(const QString &nome) { return QStringLiteral("E.\"") + nome + u'"'; }

platform::Status abrirDiferencial(platform::db::Query &consulta, const QString &pasta, const QString &sql,
                                  const QDate &inicio, const QDate &fim)
{
    // The query may still be open from an earlier use, so it is closed before its folder and text
    // change; old parameters go before the new dates come in.
    consulta.close();
    consulta.setDatabaseName(pasta);
    consulta.setSql(sql);
    consulta.clearParams();
    consulta.setParam(QStringLiteral("DataInicial"), inicio);
    consulta.setParam(QStringLiteral("DataFinal"), fim);
    return consulta.open();
}

// Acrescenta a linha quando a base é positiva: o valor e os totais.
void somarDiferencial(CalculoDiferencial &c, LinhaDiferencial linha)
{
    // The base is added before the test, so zero and negative rows are missing from the list but
    // still count in totalBase. Bases of 100.00 and -30.00 give one row and a totalBase of 70.00.
    c.totalBase += linha.base;
    if (linha.base <= Moeda())
        return;
    // A rate that cannot be read as a number counts as 0, and the row is listed with a zero value.
    // A base of 1000.00 at rate "5" gives 50.00.
    linha.valor = ValorDiferencial(linha.base, LerNumero(linha.aliquota).value_or(0));
    c.totalValor += linha.valor;
    c.linhas.push_back(std::move(linha));
}

// Both ends of the period are included. The text starts with a space and relies on the alias E and
// on the parameter names set in abrirDiferencial.
QString periodoDif() { return QStringLiteral(" WHERE E.Data >= :DataInicial AND E.Data <= :DataFinal"); }

} // namespace

platform::Result<CalculoDiferencial> DiferencialPorDocumento(platform::db::Query &consulta,
                                                             const QString &pastaExercicio,
                                                             const QString &codigoEmpresa, const QDate &inicio,
                                                             const QDate &fim)
{
    const auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("Entr"), codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    const QString sql = QStringLiteral("SELECT * FROM \"") + *arquivo + QStringLiteral("\" E") + periodoDif()
                        + QStringLiteral(" ORDER BY E.Data, E.Nota");
    if (auto s = abrirDiferencial(consulta, pastaExercicio, sql, inicio, fim); !s)
        return s.error();
    CalculoDiferencial c;
    if (auto s = consulta.first(); !s)
        return s.error();
    while (!consulta.isEmpty() && !consulta.eof()) {
        LinhaDiferencial l;
        l.data = consulta.field(cp::Data).asDate();
        l.especie = consulta.field(cp::Especie).asString();
        l.serie = consulta.field(cp::Serie).asString();
        l.nota = consulta.field(cp::Nota).asString();
        l.cgcCpf = consulta.field(cp::CGCCPF).asString();
        l.uf = consulta.field(cp::UF).asString();
        l.cfop = consulta.field(cp::CFOP).asString();
        l.base = consulta.field(cp::BC_Dif_de_Aliquotas).asCurrency();
        l.aliquota = consulta.field(cp::Portaria_CAT).asString();
        somarDiferencial(c, std::move(l));
        if (auto s = consulta.next(); !s)
            return s.error();
    }
    consulta.close();
    return c;
}

// Rounding is done once per group, not per document, so the total can differ from
// DiferencialPorDocumento: three documents of 10.06 at 5% give 0.50 each, 1.50 in all, while their
// group of 30.18 gives 1.51. Negative bases also offset positive ones inside a group before the
// sign test.
platform::Result<CalculoDiferencial> DiferencialPorEstado(platform::db::Query &consulta, const QString &pastaExercicio,
                                                          const QString &codigoEmpresa, const QDate &inicio,
                                                          const QDate &fim)
{
    const auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("Entr"), codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    const QString grupo = campoDif(cp::UF) + QStringLiteral(", ") + campoDif(cp::Portaria_CAT);
    const QString sql = QStringLiteral("SELECT ") + grupo + QStringLiteral(", SUM(") + campoDif(cp::BC_Dif_de_Aliquotas)
                        + QStringLiteral(") AS BCDifAliquotas FROM \"") + *arquivo + QStringLiteral("\" E") + periodoDif()
                        + QStringLiteral(" GROUP BY ") + grupo + QStringLiteral(" ORDER BY ") + grupo;
    if (auto s = abrirDiferencial(consulta, pastaExercicio, sql, inicio, fim); !s)
        return s.error();
    CalculoDiferencial c;
    if (auto s = consulta.first(); !s)
        return s.error();
    while (!consulta.isEmpty() && !consulta.eof()) {
        LinhaDiferencial l;
        // Columns are read by position, in the SELECT order: UF, rate, summed base. A change to
        // the select list must be matched here.
        l.uf = consulta.field(0).asString();
        l.aliquota = consulta.field(1).asString();
        l.base = consulta.field(2).asCurrency();
        somarDiferencial(c, std::move(l));
        if (auto s = consulta.next(); !s)
            return s.error();
    }
    consulta.close();
    return c;
}

platform::Result<ControleSubstituicao> ControleIcmsSubstituicao(platform::db::Query &consulta,
                                                                const QString &pastaExercicio,
                                                                const QString &codigoEmpresa, TipoSubstituicao tipo,
                                                                const QDate &inicio, const QDate &fim)
{
    // Only RetidoSaidas reads the Said file; the other two types read Entr.
    const bool saidas = tipo == TipoSubstituicao::RetidoSaidas;
    const auto arquivo = tabelas::NomeArquivoEmpresa(saidas ? QStringLiteral("Said") : QStringLiteral("Entr"),
                                                     codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    const QString sql = QStringLiteral("SELECT * FROM \"") + *arquivo + QStringLiteral("\" E") + periodoDif()
                        + QStringLiteral(" ORDER BY E.Data, E.Nota");
    if (auto s = abrirDiferencial(consulta, pastaExercicio, sql, inicio, fim); !s)
        return s.error();
    // RetidoEntradas and RetidoSaidas share the ST columns; the advance type swaps base and value
    // together, so the pair stays consistent.
    const bool antecipado = tipo == TipoSubstituicao::AntecipadoEntradas;
    const QString campoBase = antecipado ? QString(cp::BCIcmsAT) : QString(cp::BCIcmsST);
    const QString campoValor = antecipado ? QString(cp::IcmsAT) : QString(cp::IMPFONTE);
    ControleSubstituicao c;
    if (auto s = consulta.first(); !s)
        return s.error();
    while (!consulta.isEmpty() && !consulta.eof()) {
        LinhaSubstituicao l;
        l.data = consulta.field(cp::Data).asDate();
        l.especie = consulta.field(cp::Especie).asString();
        l.serie = consulta.field(cp::Serie).asString();
        l.nota = consulta.field(cp::Nota).asString();
        l.cgcCpf = consulta.field(cp::CGCCPF).asString();
        l.cfop = consulta.field(cp::CFOP).asString();
        l.base = consulta.field(campoBase).asCurrency();
        l.valor = consulta.field(campoValor).asCurrency();
        // No row is dropped here: records with zero base and value are listed too.
        c.totalBase += l.base;
        c.totalValor += l.valor;
        c.linhas.push_back(std::move(l));
        if (auto s = consulta.next(); !s)
            return s.error();
    }
    consulta.close();
    return c;
}

} // namespace fiscal::escrita
