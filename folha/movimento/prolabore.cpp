// As folhas de pró-labore e de autônomos.
#include "folha/movimento/prolabore.h"

#include "common/tabelas/camposfolha.h"
#include "folha/calculo/mudancaslegais.h"
#include "folha/calculo/numeroscalculo.h"
#include "folha/shell/competencia.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/report/report.h"
#include "platform/report/textwrap.h"
#include "platform/text/brformat.h"
#include "platform/errors/logfailure.h"

#include <algorithm>

namespace folha::movimento {

namespace cf = folha::campos;

namespace {

// A table without the field yields empty text instead of failing, so the same reading code serves
// tables whose columns differ.
QString textoPes(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString() : QString();
}

// A missing field and a null one both read as zero. Where null has to stay distinct from zero, as
// with the IRRF limits, the code calls findField itself instead of using this helper.
Moeda moedaPes(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f && !f->isNull() ? f->asCurrency() : Moeda();
}

/// AAAAMM da competência "MM/AA".
int anoMes(const QString &competencia)
{
    // October 2001 becomes 2001 * 100 + 10 = 200110, so periods compare as plain integers in date
    // order. An invalid competência becomes 0, which sorts before every real period and therefore
    // counts as belonging to the class period in TabelasSemCompetencia.
    const QDate d = calculo::PrimeiroDiaCompetencia(competencia);
    return d.isValid() ? d.year() * 100 + d.month() : 0;
}

// Percentage results pass through here before being stored or subtracted, so the row holds whole
// cents: 0.125 becomes 0.13.
Moeda centavos(double v) { return Moeda::fromDouble(v).roundedHalfUp(2); }

/// Posiciona a tabela na linha da competência; sem ela, na última (false).
bool posicionar(Table *t, const QString &campo, const QString &competencia)
{
    // A null, closed or empty table counts as not having the competência, and its cursor is not
    // touched.
    if (!t || !t->isActive() || t->isEmpty())
        return false;
    // A linear scan with exact text comparison: the stored value must have the same "MM/AA" form
    // as the argument. On a match the cursor stays on that row, which is what the later reads rely
    // on.
    for (Status s = t->first(); s && !t->eof(); s = t->next())
        if (textoPes(*t, campo) == competencia)
            return true;
    // A failure to reach the last row is logged and not returned; the caller gets the same false
    // as for a competência that was not found.
    platform::logFailure(t->last(), u"Pró-labore: última competência");
    return false;
}

// Reads whatever row the cursor is on, so TabelasSemCompetencia must have positioned the table
// first. With no usable table the result has no limits at all, and VlrRotina12 then returns
// nothing.
TabelaIrrf lerTabelaIrrf(Table *t)
{
    TabelaIrrf r;
    if (!t || !t->isActive() || t->isEmpty())
        return r;
    // The three lists run in parallel: index i in each one belongs to the same bracket, so their
    // order must stay aligned.
    const QString limites[] = {cf::Limite1, cf::Limite2, cf::Limite3, cf::Limite4, cf::Limite5};
    const QString percentuais[] = {cf::Percentual1, cf::Percentual2, cf::Percentual3, cf::Percentual4, cf::Percentual5};
    const QString deducoes[] = {cf::Deducao1, cf::Deducao2, cf::Deducao3, cf::Deducao4, cf::Deducao5};
    for (size_t i = 0; i < 5; ++i) {
        // An empty limit stays unset rather than becoming zero, because VlrRotina12 skips brackets
        // without a limit. A zero would instead take part in the comparisons.
        platform::db::Field *l = t->findField(limites[i]);
        if (l && !l->isNull())
            r.faixas[i].limite = l->asCurrency();
        // The percentage is parsed from text; anything LerNumero cannot read counts as 0%.
        r.faixas[i].percentual = calculo::LerNumero(textoPes(*t, percentuais[i])).value_or(0.0);
        r.faixas[i].deducao = moedaPes(*t, deducoes[i]);
    }
    r.valorPorDependente = moedaPes(*t, cf::Valor_por_dependente);
    return r;
}

} // namespace

std::optional<Moeda> VlrRotina12(const QString &competencia, Moeda bruto, Moeda inss, double dependentes,
                                 const TabelaIrrf &tabela)
{
    const auto &f = tabela.faixas;
    // Each dependent adds the fixed amount of the table: with 100.00 per dependent, 2 dependents
    // and 220.00 of INSS, the deductions are 420.00.
    const Moeda deducoes = inss + Moeda::fromDouble(dependentes * tabela.valorPorDependente.toDouble());
    const Moeda base = calculo::BaseIRRFMensal(competencia, bruto, deducoes, f[0].limite.value_or(Moeda()));
    double aliquota = 0;
    Moeda deducao;
    // The fifth bracket is tested from below, as a starting choice that the loop may replace. With
    // limits 1000, 2000, 3000, 4000 and 4000, a base of 5000 matches here and in no lower bracket,
    // so it keeps the fifth rate.
    if (f[4].limite && base >= *f[4].limite) {
        aliquota = f[4].percentual;
        deducao = f[4].deducao;
    }
    // Going from the fourth bracket down to the first lets the last match win, which is the lowest
    // one that fits. With limits 1000, 2000, 3000 and 4000, a base of 2500 matches 4000, then
    // 3000, and fails at 2000, so the third bracket stays. Reversing the loop would pick the
    // fourth.
    for (int i = 3; i >= 0; --i)
        if (f[static_cast<size_t>(i)].limite && base <= *f[static_cast<size_t>(i)].limite) {
            aliquota = f[static_cast<size_t>(i)].percentual;
            deducao = f[static_cast<size_t>(i)].deducao;
        }
    // The exemption looks at the gross amount, not at the base. An unset first limit also ends
    // here, so a table without brackets produces no tax.
    if (!f[0].limite || bruto < *f[0].limite)
        return std::nullopt;
    // A base of 2500.00 at 15% with a deduction of 300.00 gives 375.00 - 300.00 = 75.00. The
    // maximum with zero keeps a deduction larger than the computed tax from producing a negative
    // amount.
    const Moeda imposto = std::max(centavos(base.toDouble() * aliquota / 100.0) - deducao, Moeda());
    // The reduction is taken from the tax already floored at zero, and it is measured by the gross
    // amount as well as by that tax.
    return imposto - calculo::ReducaoIRRFMensal(competencia, bruto, imposto);
}

double AliquotaFgts(const QString &competencia, bool optanteSimples, const QString &codigoFpas)
{
    const int c = anoMes(competencia);
    // Both ends of the period are included: 200110 and 200612 can give 8.5, while 200109 and
    // 200701 give 8.0. Opting for Simples or having FPAS code 604 keeps 8.0 inside the period too.
    // An invalid competência is 0 and falls outside it.
    return c >= 200110 && c <= 200612 && !optanteSimples && codigoFpas != QStringLiteral("604") ? 8.5 : 8.0;
}

QString MensagemTabelaSemCompetencia(const QString &tabela)
{
    return QStringLiteral("Tabela de %1: Competência não encontrada.").arg(tabela);
}

// Besides building the list, this moves the cursors of the rate tables, and gravarFolha depends on
// that side effect when it reads the rates afterwards.
QStringList TabelasSemCompetencia(FolhaPessoas tipo, const TabelasPessoas &t, const QString &competencia)
{
    const bool proLabore = tipo == FolhaPessoas::ProLabore;
    // The class table applies up to and including March 2003 (200303); from April 2003 its absence
    // is not reported.
    const bool classes = anoMes(competencia) <= 200303;
    QStringList faltam;
    if (!posicionar(t.TabINSS, cf::Competencia, competencia))
        faltam << QStringLiteral("INSS");
    if (!posicionar(t.TabIRRF, cf::Competencia, competencia))
        faltam << QStringLiteral("IRRF");
    // The order of the condition matters: for autônomos the minimum wage table is neither searched
    // nor moved.
    if (proLabore && !posicionar(t.TabSalMin, cf::Competencia, competencia))
        faltam << QStringLiteral("Salário Mínimo");
    // Here the search comes before the period test, so the class table is positioned even when its
    // absence will not be reported.
    if (!posicionar(t.ClasseINSS, cf::Competencia_SemAcento, competencia) && classes)
        faltam << QStringLiteral("Classes do INSS");
    return faltam;
}

bool ConfirmarTabelasAnteriores(const QStringList &tabelas, common::Interacao &ui)
{
    // With nothing missing there is no question, and the answer counts as yes.
    if (tabelas.isEmpty())
        return true;
    QStringList linhas;
    for (const QString &t : tabelas)
        linhas << MensagemTabelaSemCompetencia(t);
    // Carriage returns separate the messages, one table per line, with a blank line before the
    // question.
    return ui.simNao(linhas.join(QLatin1Char('\r'))
                     + QStringLiteral("\r\rDeseja fazer a folha com a última competência destas tabelas?"));
}

namespace {

/// A folha da competência. `avisos`: quem recebe, pessoa a pessoa, o aviso da tabela do
/// INSS sem a competência (nenhum: quem chama já avisou).
Status gravarFolha(FolhaPessoas tipo, const TabelasPessoas &t, const QString &competencia, bool dataPagamento,
                   common::Interacao *avisos)
{
    // Everything required is checked before any row is written. The rate tables are not part of
    // this check: without them the corresponding amounts fall back to zero or to no ceiling.
    if (!calculo::CompetenciaValida(competencia) || !t.Folha || !t.Pessoas || !t.Empresas || t.Empresas->isEmpty())
        return platform::ui::silentAbort();
    const bool proLabore = tipo == FolhaPessoas::ProLabore;
    const int comp = anoMes(competencia);
    const bool classes = comp <= 200303;
    // Cada tabela de taxas na linha da competência, ou na última.
    const bool semInss = TabelasSemCompetencia(tipo, t, competencia).contains(QStringLiteral("INSS"));
    // A missing or empty table gives zero, which the calculation below treats as having no
    // ceiling.
    const Moeda teto = t.TabINSS && !t.TabINSS->isEmpty() ? moedaPes(*t.TabINSS, cf::INSS4) : Moeda();
    const TabelaIrrf irrf = lerTabelaIrrf(t.TabIRRF);
    const std::optional<Moeda> salarioMinimo =
        t.TabSalMin && !t.TabSalMin->isEmpty() && !t.TabSalMin->field(cf::Salario_Minimo).isNull()
            ? std::optional<Moeda>(t.TabSalMin->field(cf::Salario_Minimo).asCurrency())
            : std::nullopt;
    // The class number completes the field name: prefix "Contrib " and class 3 read the field
    // "Contrib 3". The trailing space in the prefix is part of the name. A class without a
    // matching field gives zero.
    const auto classe = [&t](const char *prefixo, int n) {
        if (!t.ClasseINSS || t.ClasseINSS->isEmpty())
            return Moeda();
        return moedaPes(*t.ClasseINSS, QString::fromLatin1(prefixo) + QString::number(n));
    };
    const bool simples = t.Empresas->field(cf::Empresa_optante_Simples).asBool();
    const QString fpas = textoPes(*t.Empresas, cf::Codigo_FPAS);
    const double aliqFgts = AliquotaFgts(competencia, simples, fpas);
    const QDate primeiro = calculo::PrimeiroDiaCompetencia(competencia);
    const QDate ultimo = calculo::UltimoDiaCompetencia(competencia);
    const QString empresa = textoPes(*t.Empresas, cf::Codigo);

    Table &pessoas = *t.Pessoas;
    Table &folha = *t.Folha;
    // All rows of the run share one transaction; the commit is reached only after the loop, so any
    // error return inside it leaves before committing.
    platform::db::Transaction tx(folha);
    if (!tx.status())
        return tx.status();
    for (Status s = pessoas.first(); !pessoas.eof() && !pessoas.isEmpty(); s = pessoas.next()) {
        if (!s)
            return s;
        if (proLabore) {
            // A partner who left before the first day of the month is skipped, while one who left
            // on that day or later still takes part. For May, leaving on 30/04 excludes and
            // leaving on 01/05 does not. A payment date after the last day of the month also
            // excludes. Blank dates exclude nobody.
            const QDate saida = pessoas.field(cf::DtSaida).asDate();
            const QDate pagamento = pessoas.field(cf::Data_p_pagto_do_socio).asDate();
            if ((saida.isValid() && primeiro > saida) || (pagamento.isValid() && pagamento > ultimo))
                continue;
        }
        const int numClasse = static_cast<int>(pessoas.field(cf::Classe_INSS).asFloat());
        const double dependentes = pessoas.field(cf::Qtde_dependente).asFloat();
        const bool calcInss = pessoas.field(cf::CalcInss).asBool();
        const bool calcFgts = pessoas.field(cf::CalcFgts).asBool();
        // This comes after the partner filter, so skipped partners cause no warning.
        if (semInss && avisos)
            avisos->mensagem(MensagemTabelaSemCompetencia(QStringLiteral("INSS")));
        if (Status a = folha.append(); !a)
            return a;
        folha.field(cf::Codigo_da_empresa_SemAcento).setAsString(empresa);
        folha.field(cf::Competencia_SemAcento).setAsString(competencia);
        folha.field(cf::CPF).setAsString(textoPes(pessoas, cf::CPF));
        folha.field(cf::Classe).setValue(numClasse);
        Moeda bruto, inss, fgts;
        if (proLabore) {
            folha.field(cf::Nome).setAsString(textoPes(pessoas, cf::Nome_Socio));
            const QString numSal = textoPes(pessoas, cf::Retirada_em_no_Sal_Min).trimmed();
            // The gross is either a multiple of the minimum wage or the fixed withdrawal amount:
            // 2.5 wages of 1,000.00 give 2,500.00. A number that cannot be parsed gives zero.
            if (pessoas.field(cf::Calc_SobreNumSal).asBool()) {
                // Sem o salário mínimo ou o número de salários, o bruto fica zero.
                if (salarioMinimo && !numSal.isEmpty())
                    bruto = centavos(salarioMinimo->toDouble() * calculo::LerNumero(numSal).value_or(0.0));
            } else
                bruto = moedaPes(pessoas, cf::Valor_Retirada);
            folha.field(cf::Valor_Bruto).setAsCurrency(bruto);
            folha.field(cf::Dependentes).setValue(dependentes);
        } else {
            folha.field(cf::Nome).setAsString(textoPes(pessoas, cf::Nome_do_Autonomo));
            bruto = moedaPes(pessoas, cf::Valor_do_Servico);
            folha.field(cf::Servicos).setAsCurrency(bruto);
            folha.field(cf::Dependentes).setValue(dependentes);
        }
        // The ceiling limits only the 11% INSS calculations: with a ceiling of 5,000.00, a gross
        // of 8,000.00 contributes on 5,000.00 and pays 550.00. FGTS, IRRF and the net amount keep
        // using the full gross.
        const Moeda baseInss = teto != Moeda() && bruto > teto ? teto : bruto;
        if (proLabore) {
            // In the class period the contribution comes from the table by class, whatever the
            // gross is. With the INSS flag off, the amount stays zero and is still written.
            if (calcInss)
                inss = classes ? classe("Contrib ", numClasse) : centavos(baseInss.toDouble() * 0.11);
            folha.field(cf::I_N_S_S).setAsCurrency(inss);
        } else if (classes) {
            if (calcInss) {
                inss = classe("Contrib ", numClasse);
                folha.field(cf::Sal_Base).setAsCurrency(classe("SalBase ", numClasse));
            } else {
                // In the class period an autônomo without the INSS flag still gets a contribution:
                // 20% of the whole gross, with no ceiling, so 8,000.00 gives 1,600.00.
                inss = centavos(bruto.toDouble() * 0.20);
                folha.field(cf::Sal_Base).setAsCurrency(bruto);
            }
            folha.field(cf::Carne_I_N_S_S).setAsCurrency(inss);
        } else if (calcInss) {
            inss = centavos(baseInss.toDouble() * 0.11);
            folha.field(cf::Carne_I_N_S_S).setAsCurrency(inss);
            folha.field(cf::Sal_Base).setAsCurrency(baseInss);
        }
        if (calcFgts) {
            // FGTS is computed on the full gross and does not enter the net amount: 2,000.00 at
            // 8.5% records 170.00.
            fgts = centavos(bruto.toDouble() * aliqFgts / 100.0);
            folha.field(cf::FGTS).setAsCurrency(fgts);
        }
        // INSS must be settled before this call because it is one of the deductions. No result
        // from VlrRotina12 is stored as zero tax.
        const Moeda ir = VlrRotina12(competencia, bruto, inss, dependentes, irrf).value_or(Moeda());
        folha.field(cf::I_R_R_F).setAsCurrency(ir);
        if (proLabore) {
            // The other discounts are read from the row being built, and nothing in this function
            // writes them; a value can only be there if append supplied it.
            folha.field(cf::Liquido_a_receber).setAsCurrency(bruto - inss - ir - moedaPes(folha, cf::Descontos_diversos));
        } else {
            // In the class period the autônomo's INSS is recorded in the row but not taken from
            // the net amount, although it still reduces the IRRF base. With gross 2,000.00, INSS
            // 220.00 and IRRF 30.00, the net is 1,970.00 in that period and 1,750.00 after it.
            folha.field(cf::Liquido_a_receber).setAsCurrency(classes ? bruto - ir : bruto - inss - ir);
        }
        folha.field(cf::Data).setAsDate(primeiro);
        if (proLabore && dataPagamento)
            folha.field(cf::Data_de_pagamento).setAsDate(primeiro.addDays(31));
        if (Status p = folha.post(); !p)
            return p;
    }
    return tx.commit();
}

} // namespace

Status GerarFolhaPessoas(FolhaPessoas tipo, const TabelasPessoas &t, const QString &competencia, bool dataPagamento,
                         common::Interacao &ui)
{
    // Sem a linha da competência, cada tabela de taxas fica na última: a do INSS é
    // avisada a cada pessoa, as outras seguem caladas.
    return gravarFolha(tipo, t, competencia, dataPagamento, &ui);
}

Status GravarFolhaPessoas(FolhaPessoas tipo, const TabelasPessoas &t, const QString &competencia, bool dataPagamento)
{
    // The null pointer silences the per-person INSS warning; positioning and calculation are
    // identical to GerarFolhaPessoas.
    return gravarFolha(tipo, t, competencia, dataPagamento, nullptr);
}

namespace {

// Describes one report column, so adding or removing a column means changing only the lists in
// DocumentoFolhaPessoas.
struct ColunaRel {
    const char16_t *titulo;
    QString campo;
    // Decides three things together: number formatting, right alignment and a total in the
    // summary.
    bool moeda;
    // A relative weight rather than a final size, since the columns are scaled to the page width.
    double largura;
};

} // namespace

QString CnpjDoCabecalho(const QString &cnpj)
{
    const QString t = cnpj.trimmed();
    // Trimming serves the test and the formatting; text that does not qualify returns exactly as
    // received, spaces included. 11222333000144 becomes 11.222.333/0001-44.
    if (t.size() != 14 || std::any_of(t.begin(), t.end(), [](QChar c) { return !c.isDigit(); }))
        return cnpj;
    return t.left(2) + u'.' + t.mid(2, 3) + u'.' + t.mid(5, 3) + u'/' + t.mid(8, 4) + u'-' + t.mid(12, 2);
}

platform::report::Document DocumentoFolhaPessoas(FolhaPessoas tipo, Table &folha, Table &empresas,
                                                 const QString &escritorio, const QString &competenciaPedida)
{
    using platform::report::Align;
    const bool proLabore = tipo == FolhaPessoas::ProLabore;
    std::vector<ColunaRel> colunas;
    if (proLabore)
        colunas = {{u"CPF/MF", cf::CPF, false, 70},
                   {u"Nome", cf::Nome, false, 150},
                   {u"Valor Bruto", cf::Valor_Bruto, true, 62},
                   {u"I.N.S.S.", cf::I_N_S_S, true, 55},
                   {u"I.R.R.F.", cf::I_R_R_F, true, 55},
                   {u"Dp.", cf::Dependentes, false, 20},
                   {u"Desc. Diversos", cf::Descontos_diversos, true, 62},
                   {u"Líq. a receber", cf::Liquido_a_receber, true, 62},
                   {u"F.G.T.S.", cf::FGTS, true, 55}};
    else
        colunas = {{u"CPF/MF", cf::CPF, false, 70},
                   {u"Nome", cf::Nome, false, 150},
                   {u"I.N.S.S.", cf::Carne_I_N_S_S, true, 55},
                   {u"Sal. Base", cf::Sal_Base, true, 62},
                   {u"Serviços", cf::Servicos, true, 62},
                   {u"I.R.R.F.", cf::I_R_R_F, true, 55},
                   {u"Líq. a receber", cf::Liquido_a_receber, true, 62},
                   {u"F.G.T.S.", cf::FGTS, true, 55}};
    // Each column has two data fields: t0 holds the text to print and n0 the number to add up,
    // then t1, n1 and so on. The rows below must push their values in this same order.
    QStringList nomes;
    for (size_t i = 0; i < colunas.size(); ++i)
        nomes << QStringLiteral("t%1").arg(i) << QStringLiteral("n%1").arg(i);
    platform::report::MemoryDataSource dados(nomes);
    QString competencia;
    if (folha.isActive())
        for (Status s = folha.first(); s && !folha.eof() && !folha.isEmpty(); s = folha.next()) {
            std::vector<QVariant> linha;
            for (const ColunaRel &c : colunas) {
                if (c.moeda) {
                    const Moeda v = moedaPes(folha, c.campo);
                    linha.push_back(platform::text::BrFormat::format(v, u"#,##0.00"));
                    // The unformatted number goes beside the text because the summary adds up this
                    // field, not the formatted one.
                    linha.push_back(v.toDouble());
                } else {
                    linha.push_back(textoPes(folha, c.campo));
                    // Fills the numeric slot of a text column; without it, the values of the
                    // following columns would shift to the wrong names.
                    linha.push_back(QVariant());
                }
            }
            dados.append(std::move(linha));
            // Overwritten at each row, so the period of the last row remains for the header when
            // the caller asks for none.
            competencia = textoPes(folha, cf::Competencia_SemAcento);
        }
    platform::report::Report rel;
    rel.page.orientation = platform::report::Orientation::Landscape;
    rel.title = proLabore ? QStringLiteral("FOLHA DE PRO-LABORE") : QStringLiteral("FOLHA DE AUTONÔMOS");
    // The report keeps a pointer to the local data source, so run must be called before this
    // function returns.
    rel.data = &dados;
    const double w = rel.page.bodyPoints().width();
    const bool temEmpresa = empresas.isActive() && !empresas.isEmpty();
    const auto daEmpresa = [&](const QString &campo) { return temEmpresa ? textoPes(empresas, campo) : QString(); };
    QString cnpj = CnpjDoCabecalho(daEmpresa(cf::CGC_MF));
    // Without a CNPJ, the header shows the company's CEI instead.
    if (cnpj.trimmed().isEmpty())
        cnpj = daEmpresa(cf::CEI_INSS);
    if (!competenciaPedida.trimmed().isEmpty())
        competencia = competenciaPedida.trimmed();
    auto &h = rel.pageHeader();
    h.height = 86;
    const std::pair<const char16_t *, QString> cab[] = {
        {u"Empresa ......:", daEmpresa(cf::Razao_Social)},
        {u"Endereço ......:", daEmpresa(cf::Endereco) + QStringLiteral(", ") + daEmpresa(cf::Numero)
                                  + QStringLiteral(" - ") + daEmpresa(cf::Bairro)},
        {u"Relatório .....:", rel.title},
        {u"CGC/CEI:", cnpj},
        {u"Cidade:", daEmpresa(cf::Municipio)},
        {u"Período:", competencia}};
    double y = 0;
    for (const auto &[rotulo, valor] : cab) {
        h.addLabel({0, y, 80, 12}, QString::fromUtf16(rotulo));
        // The value ends at w - 98, which leaves the right edge free for the page number that
        // starts at w - 90.
        h.addLabel({82, y, w - 180, 12}, valor);
        y += 12;
    }
    h.addSystem({w - 90, 0, 90, 12}, platform::report::SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
    auto &c = rel.columnHeader();
    auto &d = rel.detail();
    auto &s = rel.summary();
    c.height = 16;
    d.height = 12;
    s.height = 34;
    s.addLine({0, 2, w, 0});
    s.addLabel({0, 4, 70, 12}, QStringLiteral("TOTAIS:"));
    double x = 0;
    // Stretches or shrinks the columns to fill the page. The pró-labore widths add up to 591, plus
    // 4 of spacing for each of the 9 columns, 627 in all, so the factor is w / 627.
    const double escala = w / [&colunas] {
        double soma = 0;
        for (const auto &k : colunas)
            soma += k.largura + 4;
        return soma;
    }();
    // Title, detail field and total share the same x and width, which keeps the three bands
    // aligned. The index i ties each column to the data fields t and n of the same number.
    for (size_t i = 0; i < colunas.size(); ++i) {
        const ColunaRel &k = colunas[i];
        const double larg = k.largura * escala;
        const Align a = k.moeda ? Align::Right : Align::Left;
        c.addLabel({x, 2, larg, 12}, QString::fromUtf16(k.titulo), a);
        d.addField({x, 0, larg, 12}, QStringLiteral("t%1").arg(i), {}, a);
        if (k.moeda)
            s.addSum({x, 4, larg, 12}, QStringLiteral("n%1").arg(i), QStringLiteral("#,##0.00"));
        // The spacing is scaled as well; otherwise the columns would not add up to the width used
        // to compute the factor.
        x += larg + 4 * escala;
    }
    c.addLine({0, 15, w, 0});
    s.addLabel({0, 20, w, 12}, QStringLiteral("Processado por: ") + escritorio);
    return rel.run();
}

platform::report::Document DocumentoRecibosProLabore(Table &folha, Table &socios, Table &empresas, int vias)
{
    vias = std::clamp(vias, 1, 2);
    using platform::report::Align;
    const auto brl = [](Moeda v) -> QString { return QStringLiteral("R$ ") + platform::text::BrFormat::format(v, u"#,##0.00"); };
    const bool temEmpresa = empresas.isActive() && !empresas.isEmpty();
    const QString razao = temEmpresa ? textoPes(empresas, cf::Razao_Social) : QString();
    const QString municipio = temEmpresa ? textoPes(empresas, cf::Municipio) : QString();
    // The data source carries only the index of each receipt as text; the lines themselves stay in
    // recibos and are fetched while the report runs.
    platform::report::MemoryDataSource dados({QStringLiteral("texto")});
    std::vector<QStringList> recibos;
    if (folha.isActive())
        for (Status s = folha.first(); s && !folha.eof() && !folha.isEmpty(); s = folha.next()) {
            const QString cpf = textoPes(folha, cf::CPF);
            QString inscricao;
            if (socios.isActive()) {
                // The INSS registration is not read from the payroll row, so it is looked up among
                // the partners by CPF. With no match, the receipt prints it blank.
                const QVariant v = socios.lookup(cf::CPF, {cpf}, cf::No_Insc_INSS);
                inscricao = v.isValid() ? v.toString() : QString();
            }
            const QString comp = textoPes(folha, cf::Competencia_SemAcento);
            const Moeda outros = moedaPes(folha, cf::Descontos_diversos);
            QStringList r;
            // Builds a fixed set of 16 lines. When there are no other discounts, a row of dots
            // takes that line, so the layout does not move. The receipt sentence passes its three
            // values to arg in one call, so a percent marker inside the company name is not
            // replaced by the next value. A competência that is not 5 characters long is printed
            // as it is.
            r << QStringLiteral("RECIBO DE Pro-Labore") << QString()
              << QStringLiteral("Valor Bruto.  .  .  .  .  ") + brl(moedaPes(folha, cf::Valor_Bruto))
              << QStringLiteral(" DESCONTOS ")
              << QStringLiteral("INSS.  .  .  .  .  .  .  .  ") + brl(moedaPes(folha, cf::I_N_S_S))
              << QStringLiteral("I. Renda  .  .  .  .  .  .  ") + brl(moedaPes(folha, cf::I_R_R_F))
              << (outros > Moeda() ? QStringLiteral("Outros....................... ") + brl(outros)
                                   : QString(30, QLatin1Char('.')))
              << QStringLiteral("Líquido Recebido .  .  ") + brl(moedaPes(folha, cf::Liquido_a_receber)) << QString()
              << QStringLiteral("Recebí de %1 a importância supra de %2 referente ao meu Pro-Labore do período de %3 "
                                "com os descontos exigidos em lei.")
                     .arg(razao, brl(moedaPes(folha, cf::Liquido_a_receber)),
                          comp.size() == 5 ? shell::CompPorExtenso(comp) : comp)
              << QStringLiteral("Declaro, outrossim, que o meu salário-base para fins de desconto das contribuições "
                                "ao INSS equivale ao fixado na classe %1 da tabela de contribuinte individual "
                                "divulgada pelo Inss.")
                     .arg(textoPes(folha, cf::Classe))
              << QStringLiteral("Para maior clareza e devidos fins de direito firmo o presente.") << QString()
              << municipio + QStringLiteral(", ____/____/______  (data)            ______________________________ "
                                            "(assinatura)")
              << QStringLiteral("Nome: ") + textoPes(folha, cf::Nome)
              << QStringLiteral("CPF/MF Nº ") + cpf + QStringLiteral("     Nº Insc. INSS: ") + inscricao;
            // The copies of one person come one after the other, before the next person's receipt.
            for (int via = 0; via < vias; ++via)
                recibos.push_back(r);
        }
    for (size_t i = 0; i < recibos.size(); ++i)
        dados.append({QString::number(i)});
    platform::report::Report rel;
    rel.title = QStringLiteral("Recibo de Pro-Labore");
    rel.data = &dados;
    const double w = rel.page.bodyPoints().width();
    // Cada linha do recibo cabe na largura do quadro: a que não cabe quebra nas
    // palavras e segue nas linhas de baixo, nada se perde na margem.
    const QFont fonte = platform::report::defaultFont();
    // Starts at the number of lines of a receipt with no wrapping and grows to the longest wrapped
    // one.
    int linhas = 16;
    for (QStringList &r : recibos) {
        QStringList quebradas;
        for (const QString &linha : r) {
            const auto partes = platform::report::wrapText(fonte, linha, w - 8);
            // Text that yields no pieces still needs its place; without this the blank separator
            // lines would vanish and the rest would move up.
            if (partes.empty())
                quebradas << QString();
            for (const auto &parte : partes)
                quebradas << parte.text;
        }
        r = quebradas;
        linhas = std::max(linhas, static_cast<int>(r.size()));
    }
    auto &d = rel.detail();
    // One height serves all receipts. With 16 lines the band is 16 * 13 + 20 = 228 and the box
    // around it 218, leaving 10 points between one receipt and the next.
    d.height = linhas * 13 + 20;
    for (int linha = 0; linha < linhas; ++linha) {
        // The expression is evaluated during run, for the current data row. It refers to dados and
        // recibos by reference, so both must remain alive and unchanged until then, while linha is
        // copied because the loop variable changes.
        auto &e = d.addExpression({4, 4.0 + linha * 13, w - 8, 13}, [&dados, &recibos, linha]() {
            const int i = dados.value(QStringLiteral("texto")).toInt();
            const QStringList &r = recibos[static_cast<size_t>(i)];
            // A receipt shorter than the longest one prints blanks in its remaining lines.
            return linha < r.size() ? r[linha] : QString();
        });
        // The font and the width w - 8 must match those given to wrapText, since the line breaks
        // were calculated with them and wrapping is off here.
        e.font = fonte;
        e.wordWrap = false;
    }
    d.addBox({0, 0, w, linhas * 13 + 10.0});
    return rel.run();
}

} // namespace folha::movimento
