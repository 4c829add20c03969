// A repetição das tabelas de alíquotas.
#include "folha/verbas/repeticaotabelas.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tdm2.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QVariant>

#include <utility>

namespace folha::verbas {

bool CompetenciaDeCopiaValida(const QString &competencia)
{
    const QString c = competencia.trimmed();
    // The length is tested first because at(2) needs that position to exist. Outer blanks were
    // already trimmed, so " 03/24 " is accepted.
    if (c.size() != 5 || c.at(2) != u'/')
        return false;
    // Text that is not a number converts to 0, which the lower limit of 1 refuses: "ab/24" gives
    // month 0, and "13/24" fails at the upper limit.
    const int mes = c.left(2).toInt();
    return mes >= 1 && mes <= 12 && c.mid(3).toInt() >= 0;
}

namespace campos = folha::campos;
using platform::Status;
using platform::db::Table;

const std::vector<TabelaAliquota> &TabelasAliquota()
{
    // RepetirTabelas walks this list and takes one entry of its five-step progress array per
    // table, so a table added here needs a step added there too.
    static const std::vector<TabelaAliquota> todas = {TabelaAliquota::INSS, TabelaAliquota::ClasseINSS,
                                                      TabelaAliquota::IRRF, TabelaAliquota::SalarioFamilia,
                                                      TabelaAliquota::SalarioMinimo};
    return todas;
}

Table &ConjuntoDaTabela(dados::TDM2 &dm2, TabelaAliquota tabela)
{
    // The minimum wage leaves the switch and is served by the final return, so a new enumerator
    // without its own case would also get TabSalMin.
    switch (tabela) {
    case TabelaAliquota::INSS: return dm2.TabINSS;
    case TabelaAliquota::ClasseINSS: return dm2.ClasseINSS;
    case TabelaAliquota::IRRF: return dm2.TabIRRF;
    case TabelaAliquota::SalarioFamilia: return dm2.TabSalFam;
    case TabelaAliquota::SalarioMinimo: break;
    }
    return dm2.TabSalMin;
}

QString CampoCompetenciaTabela(TabelaAliquota tabela)
{
    // The individual contributor classes name this field with a different constant, so searches
    // and inserts get the name from here instead of fixing one.
    return tabela == TabelaAliquota::ClasseINSS ? QString(campos::Competencia_SemAcento) : QString(campos::Competencia);
}

QStringList CamposRepetidos(TabelaAliquota tabela)
{
    // The order of each list matters: valoresDaLinha reads the values in it and acrescentarLinha
    // writes them back by the same index. A field left out of a list is not filled by the copy.
    switch (tabela) {
    case TabelaAliquota::INSS:
        return {campos::Percentual1, campos::Percentual2, campos::Percentual3, campos::Percentual4,
                campos::INSS1,       campos::INSS2,       campos::INSS3,       campos::INSS4};
    case TabelaAliquota::IRRF:
        return {campos::Percentual1, campos::Percentual2, campos::Percentual3, campos::Percentual4,
                campos::Percentual5, campos::Limite1,     campos::Limite2,     campos::Limite3,
                campos::Limite4,     campos::Limite5,     campos::Deducao1,    campos::Deducao2,
                campos::Deducao3,    campos::Deducao4,    campos::Deducao5,    campos::Valor_por_dependente};
    case TabelaAliquota::SalarioFamilia:
        return {campos::Limite1, campos::Salario1, campos::Limite2, campos::Salario2};
    case TabelaAliquota::SalarioMinimo:
        return {campos::Salario_Minimo};
    case TabelaAliquota::ClasseINSS:
        break;
    }
    // Ten groups of base, rate and contribution, 30 fields, for the individual contributor
    // classes, which reach this return through the break.
    return {campos::SalBase_1,  campos::Aliq_1,  campos::Contrib_1,  campos::SalBase_2,  campos::Aliq_2,
            campos::Contrib_2,  campos::SalBase_3, campos::Aliq_3,   campos::Contrib_3,  campos::SalBase_4,
            campos::Aliq_4,     campos::Contrib_4, campos::SalBase_5, campos::Aliq_5,    campos::Contrib_5,
            campos::SalBase_6,  campos::Aliq_6,  campos::Contrib_6,  campos::SalBase_7,  campos::Aliq_7,
            campos::Contrib_7,  campos::SalBase_8, campos::Aliq_8,   campos::Contrib_8,  campos::SalBase_9,
            campos::Aliq_9,     campos::Contrib_9, campos::SalBase_10, campos::Aliq_10,  campos::Contrib_10};
}

QString NomeTabelaAliquota(TabelaAliquota tabela)
{
    switch (tabela) {
    case TabelaAliquota::INSS: return QStringLiteral("I.N.S.S.");
    case TabelaAliquota::ClasseINSS: return QStringLiteral("I.N.S.S. (Contrib. Individual)");
    case TabelaAliquota::IRRF: return QStringLiteral("I.R.R.F.");
    case TabelaAliquota::SalarioFamilia: return QStringLiteral("Salário Família");
    case TabelaAliquota::SalarioMinimo: break;
    }
    return QStringLiteral("Salário Mínimo");
}

QString MensagemOrigemNaoEncontrada(TabelaAliquota tabela)
{
    switch (tabela) {
    case TabelaAliquota::INSS: return QStringLiteral("INSS-Competência origem para cópia não encontrada.");
    case TabelaAliquota::ClasseINSS: return QStringLiteral("Classe INSS-Competência origem para cópia não encontrada.");
    case TabelaAliquota::IRRF: return QStringLiteral("IRRF-Competência origem para cópia não encontrada.");
    case TabelaAliquota::SalarioFamilia:
        return QStringLiteral("Sal.Família-Competência origem para cópia não encontrada.");
    case TabelaAliquota::SalarioMinimo: break;
    }
    return QStringLiteral("Sal.Mínimo-Competência origem para cópia não encontrada.");
}

QString MensagemCompetenciaJaExiste(const QString &competencia)
{
    return QStringLiteral("A competência ") + competencia + QStringLiteral(" já existe nesta tabela. Nada foi copiado.");
}

namespace {

/// Anda da primeira linha até a de competência `competencia`; false no fim sem achar.
platform::Result<bool> irParaCompetencia(Table &tabela, TabelaAliquota qual, const QString &competencia)
{
    // Scans row by row from the first, so the result does not depend on the table's order. On true
    // the cursor stays on the matching row, which RepetirTabelas relies on to read the source
    // values; on false it has run to the end.
    const QString campo = CampoCompetenciaTabela(qual);
    if (Status s = tabela.first(); !s)
        return s.error();
    while (!tabela.eof() && !tabela.isEmpty()) {
        if (tabela.field(campo).asString().trimmed() == competencia.trimmed())
            return true;
        if (Status s = tabela.next(); !s)
            return s.error();
    }
    return false;
}

/// Os valores da linha atual nos campos repetidos.
std::vector<QVariant> valoresDaLinha(Table &tabela, TabelaAliquota qual)
{
    // The values are copied out before the insert, because append makes the new blank row the
    // current one and the source could no longer be read through the same table.
    std::vector<QVariant> valores;
    for (const QString &c : CamposRepetidos(qual))
        valores.push_back(tabela.field(c).value());
    return valores;
}

// `valores` must come from valoresDaLinha for the same `qual`, since values and field names are
// paired by position. The caller must already have ruled out a row with the competence `para`; no
// check is made here.
Status acrescentarLinha(Table &tabela, TabelaAliquota qual, const QString &para, const std::vector<QVariant> &valores,
                        bool gravar)
{
    if (Status s = tabela.append(); !s)
        return s;
    tabela.field(CampoCompetenciaTabela(qual)).setAsString(para);
    const QStringList nomes = CamposRepetidos(qual);
    for (int i = 0; i < nomes.size(); ++i)
        tabela.field(nomes.at(i)).setValue(valores.at(static_cast<std::size_t>(i)));
    // Without `gravar` the row is left pending in insert state, already filled in, for the caller
    // to post or cancel.
    if (!gravar)
        return {};
    if (Status s = tabela.post(); !s) {
        // A refused row would otherwise stay pending in the table. A failure of the cancel itself
        // is only logged, so the caller receives the error that caused the refusal.
        platform::logFailure(tabela.cancel(), u"Repetição de tabela: inclusão recusada desfeita");
        return s;
    }
    return {};
}

} // namespace

platform::Result<bool> CompetenciaNaTabela(Table &tabela, TabelaAliquota qual, const QString &competencia)
{
    // The search moves the cursor, so the current row is marked first and restored whether the
    // competence was found, missing or the scan failed. A failed return to the row is logged and
    // does not replace the answer.
    const auto marca = tabela.bookmark();
    auto achou = irParaCompetencia(tabela, qual, competencia);
    if (marca.isValid())
        platform::logFailure(tabela.gotoBookmark(marca), u"Repetição de tabela: volta à linha atual");
    return achou;
}

std::vector<RepeticaoTabela> RepetirTabelas(dados::TDM2 &dm2, const QString &de, const QString &para,
                                            const std::set<TabelaAliquota> &marcadas,
                                            const std::function<void(int)> &andamento)
{
    // One percentage per table, in the order of TabelasAliquota. The step is reported before the
    // selection test, so unmarked tables advance the progress as well.
    static const int passos[] = {0, 20, 40, 60, 90};
    std::vector<RepeticaoTabela> resultados;
    int indice = 0;
    for (TabelaAliquota qual : TabelasAliquota()) {
        if (andamento)
            andamento(passos[indice++]);
        // Every table yields exactly one entry, in table order, whatever happens to it; one that
        // is not marked keeps this initial state.
        RepeticaoTabela r{qual, ResultadoRepeticao::NaoMarcada, {}};
        if (!marcadas.count(qual)) {
            resultados.push_back(r);
            continue;
        }
        Table &tabela = ConjuntoDaTabela(dm2, qual);
        // A table that was closed is opened here and stays open afterwards. A failure to open is
        // recorded for that table alone and the loop goes on to the next.
        if (!tabela.isActive())
            if (Status s = tabela.open(); !s) {
                r.resultado = ResultadoRepeticao::Falhou;
                r.erro = s.error().message;
                resultados.push_back(r);
                continue;
            }
        if (tabela.isEmpty()) {
            r.resultado = ResultadoRepeticao::TabelaVazia;
            resultados.push_back(r);
            continue;
        }
        // O destino em qualquer linha (não só na última) deixa a tabela como está.
        const auto destino = irParaCompetencia(tabela, qual, para);
        // The source is searched last so that the cursor ends on its row, ready for
        // valoresDaLinha. When the destination exists or its search failed, `origem` just repeats
        // `destino` and no second scan is made. Copying 03/24 to 04/24 with 04/24 present
        // therefore makes both true, which is why the destination is tested before the source
        // below.
        const auto origem = destino && !*destino ? irParaCompetencia(tabela, qual, de) : destino;
        if (!destino || !origem) {
            r.resultado = ResultadoRepeticao::Falhou;
            r.erro = (!destino ? destino.error() : origem.error()).message;
        } else if (*destino) {
            r.resultado = ResultadoRepeticao::DestinoJaExiste;
        } else if (!*origem) {
            r.resultado = ResultadoRepeticao::OrigemNaoEncontrada;
        } else if (Status s = acrescentarLinha(tabela, qual, para, valoresDaLinha(tabela, qual), true); !s) {
            r.resultado = ResultadoRepeticao::Falhou;
            r.erro = s.error().message;
        } else {
            r.resultado = ResultadoRepeticao::Copiada;
        }
        resultados.push_back(r);
    }
    if (andamento)
        andamento(100);
    return resultados;
}

QString MensagemRepeticao(const std::vector<RepeticaoTabela> &resultados, const QString &de, const QString &para)
{
    // `todas` drops at the first marked table that was not copied, while `alguma` records that at
    // least one was marked. Without `alguma`, an empty selection would be announced as a success.
    bool todas = true;
    bool alguma = false;
    QStringList linhas;
    for (const RepeticaoTabela &r : resultados) {
        if (r.resultado == ResultadoRepeticao::NaoMarcada)
            continue;
        alguma = true;
        const QString nome = NomeTabelaAliquota(r.tabela) + QStringLiteral(": ");
        switch (r.resultado) {
        case ResultadoRepeticao::Copiada:
            linhas << nome + QStringLiteral("copiada.");
            break;
        case ResultadoRepeticao::DestinoJaExiste:
            todas = false;
            linhas << nome + QStringLiteral("a competência ") + para + QStringLiteral(" já existe; nada foi copiado.");
            break;
        case ResultadoRepeticao::OrigemNaoEncontrada:
            todas = false;
            // This text already opens with its own table name, so `nome` is not put in front.
            linhas << MensagemOrigemNaoEncontrada(r.tabela);
            break;
        case ResultadoRepeticao::TabelaVazia:
            todas = false;
            linhas << nome + QStringLiteral("tabela vazia; nada foi copiado.");
            break;
        case ResultadoRepeticao::Falhou:
            todas = false;
            linhas << nome + QStringLiteral("não foi copiada (") + r.erro + QStringLiteral(").");
            break;
        case ResultadoRepeticao::NaoMarcada:
            break;
        }
    }
    // The lines gathered are dropped when every marked table was copied. If INSS is copied and
    // IRRF already has the destination, the report below lists both, one per line, after the
    // heading.
    if (alguma && todas)
        return QStringLiteral("As tabelas de ") + de + QStringLiteral(" foram copiadas para ") + para
               + QStringLiteral(" com sucesso.");
    return QStringLiteral("Repetição das tabelas de ") + de + QStringLiteral(" para ") + para + QStringLiteral(":\r\r")
           + linhas.join(u'\r');
}

Status RepetirLinhaAtual(Table &tabela, TabelaAliquota qual, const QString &para, bool gravar)
{
    if (!tabela.isActive() || tabela.isEmpty())
        return platform::makeError(QStringLiteral("A tabela está vazia. Nada foi copiado."));
    // The values are taken before the duplicate search, which moves the cursor, so they belong to
    // the row the user was on even if the return to it fails.
    const std::vector<QVariant> valores = valoresDaLinha(tabela, qual);
    const auto existe = CompetenciaNaTabela(tabela, qual, para);
    if (!existe)
        return existe.error();
    if (*existe)
        return platform::makeError(MensagemCompetenciaJaExiste(para));
    // The duplicate was ruled out above even when `gravar` is false, so a row left pending starts
    // with a competence the table did not have at that moment.
    return acrescentarLinha(tabela, qual, para, valores, gravar);
}

} // namespace folha::verbas
