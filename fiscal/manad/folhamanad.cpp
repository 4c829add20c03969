#include "fiscal/manad/folhamanad.h"

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "platform/text/brformat.h"

#include <tuple>

namespace fiscal::manad {

using declaracoes::SomenteNumero;

namespace {

QString numero(double v) { return platform::text::BrFormat::shortest(v); }

/// "MM/AA" -> "MM/AAAA".
QString competenciaManad(const QDate &competencia) { return competencia.toString(QStringLiteral("MM/yyyy")); }

} // namespace

QString TabelaItensFolha(TipoFolhaManad tipo)
{
    switch (tipo) {
    case TipoFolhaManad::Mensal: return QStringLiteral("PAGA");
    case TipoFolhaManad::Rescisao: return QStringLiteral("PAGR");
    case TipoFolhaManad::Ferias: return QStringLiteral("PAGF");
    case TipoFolhaManad::Decimo1: return QStringLiteral("PAGD");
    case TipoFolhaManad::Decimo2: return QStringLiteral("PGD2");
    }
    return {};
}

QString IndicadorFolha(TipoFolhaManad tipo)
{
    switch (tipo) {
    case TipoFolhaManad::Mensal:
    case TipoFolhaManad::Rescisao: return QStringLiteral("1");
    case TipoFolhaManad::Ferias: return QStringLiteral("3");
    case TipoFolhaManad::Decimo1:
    case TipoFolhaManad::Decimo2: return QStringLiteral("2");
    }
    return {};
}

QString StatusFolha(TipoFolhaManad tipo)
{
    switch (tipo) {
    case TipoFolhaManad::Mensal: return QStringLiteral("Exportando a Folha de Pgto. Mensal");
    case TipoFolhaManad::Rescisao: return QStringLiteral("Exportando a Folha de Rescisão");
    case TipoFolhaManad::Ferias: return QStringLiteral("Exportando a Folha de Férias");
    case TipoFolhaManad::Decimo1: return QStringLiteral("Exportando a Folha de 13º Salário - 1ª parcela");
    case TipoFolhaManad::Decimo2: return QStringLiteral("Exportando a Folha de 13º parcela - 2ª parcela");
    }
    return {};
}

QDate DataCompetencia(const QString &competencia)
{
    const QString c = competencia.trimmed();
    if (c.size() != 5 || c[2] != u'/')
        return {};
    for (int i : {0, 1, 3, 4})
        if (c[i] < u'0' || c[i] > u'9')
            return {};
    return QDate(2000 + c.mid(3, 2).toInt(), c.left(2).toInt(), 1);
}

QDate DataPagamentoFolha(const QDate &competencia) { return competencia.addDays(31); }

bool SituacaoExportada(const QString &situacao)
{
    const QString s = situacao.trimmed();
    return s == u"01" || s == u"05" || s == u"07";
}

bool ParticipaPeriodo(const QDate &entrada, const QDate &saida, const DatasManad &periodo)
{
    if (saida.isValid() && saida < periodo.inicial)
        return false;
    return !(entrada.isValid() && entrada > periodo.final);
}

bool AutonomoParticipa(const QString &cpf, const std::vector<ServicoAutonomoManad> &servicos,
                       const DatasManad &periodo)
{
    for (const ServicoAutonomoManad &s : servicos)
        if (s.cpf == cpf && periodo.contem(s.data))
            return true;
    return false;
}

std::pair<QString, QString> IndicadoresBase(const VerbaManad *verba)
{
    QString ir = QStringLiteral("3"), ps = QStringLiteral("8");
    if (!verba)
        return {ir, ps};
    const QString pd = verba->proventoDesconto.trimmed();
    const QString rotina = verba->rotina.trimmed();
    if (pd == u"P") {
        if (verba->baseIrrf)
            ir = QStringLiteral("1");
        if (verba->baseInss)
            ps = QStringLiteral("1");
        else if (verba->baseFgts)
            ps = QStringLiteral("6");
        if (rotina == u"11" || rotina == u"84")
            ps = QStringLiteral("3");
        if (rotina == u"13")
            ps = QStringLiteral("4");
        if (rotina == u"06" || rotina == u"A6")
            ps = QStringLiteral("5");
    } else if (pd == u"D" && verba->baseInss && rotina != u"11" && rotina != u"84") {
        ps = QStringLiteral("7");
    }
    return {ir, ps};
}

LinhaDbf LinhaFuncionario(const FuncionarioManad &f, const QString &cnpjEmpresa)
{
    return {{QStringLiteral("CNPJ"), SomenteNumero(cnpjEmpresa)},
            {QStringLiteral("CPF"), SomenteNumero(f.cpf)},
            {QStringLiteral("DT_INC_ALT"), TextoData(f.admissao)},
            {QStringLiteral("COD_REG_TR"), f.codigo},
            {QStringLiteral("NIT"), f.pisPasep},
            {QStringLiteral("COD_CATEG"), f.tipoFgts},
            {QStringLiteral("NOME_TRAB"), f.nome},
            {QStringLiteral("DT_NASC"), TextoData(f.nascimento)},
            {QStringLiteral("DT_ADMISS"), TextoData(f.admissao)},
            {QStringLiteral("DT_DEMISS"), TextoData(f.demissao)},
            {QStringLiteral("IND_VINC"), QStringLiteral("1")},
            {QStringLiteral("COD_LTC"), f.codTomador},
            {QStringLiteral("COD_CBO"), f.novoCbo},
            {QStringLiteral("COD_OCORR"), f.ocorrenciaFgts},
            {QStringLiteral("CARGO"), f.cargo},
            {QStringLiteral("QTD_DEP_IR"), numero(f.dependentes)},
            {QStringLiteral("QTD_DEP_SF"), numero(f.cotaSalarioFamilia)}};
}

namespace {

/// Sócios e autônomos têm a mesma linha, salvo as datas e o cargo.
LinhaDbf linhaNaoEmpregado(const QString &cnpjEmpresa, const QString &cpf, const QString &inclusao,
                           const QString &inscricaoInss, const QString &categoria, const QString &nome,
                           const QDate &nascimento, const QString &admissao, const QString &demissao,
                           const QString &novoCbo, const QString &ocorrencia, const QString &cargo,
                           double dependentes)
{
    const QString digitosCpf = SomenteNumero(cpf);
    return {{QStringLiteral("CNPJ"), SomenteNumero(cnpjEmpresa)},
            {QStringLiteral("CPF"), digitosCpf},
            {QStringLiteral("DT_INC_ALT"), inclusao},
            {QStringLiteral("COD_REG_TR"), digitosCpf},
            {QStringLiteral("NIT"), inscricaoInss},
            {QStringLiteral("COD_CATEG"), categoria},
            {QStringLiteral("NOME_TRAB"), nome},
            {QStringLiteral("DT_NASC"), TextoData(nascimento)},
            {QStringLiteral("DT_ADMISS"), admissao},
            {QStringLiteral("DT_DEMISS"), demissao},
            {QStringLiteral("IND_VINC"), QStringLiteral("8")},
            {QStringLiteral("COD_LTC"), QString()},
            {QStringLiteral("COD_CBO"), novoCbo},
            {QStringLiteral("COD_OCORR"), ocorrencia},
            {QStringLiteral("CARGO"), cargo},
            {QStringLiteral("QTD_DEP_IR"), numero(dependentes)},
            {QStringLiteral("QTD_DEP_SF"), QStringLiteral("0")}};
}

} // namespace

LinhaDbf LinhaSocio(const SocioManad &s, const QString &cnpjEmpresa)
{
    const QString inicio = TextoData(s.inicio);
    return linhaNaoEmpregado(cnpjEmpresa, s.cpf, inicio, s.inscricaoInss, s.categoria, s.nome, s.nascimento, inicio,
                             TextoData(s.saida), s.novoCbo, s.ocorrencia, QStringLiteral("Sócio"), s.dependentes);
}

LinhaDbf LinhaAutonomo(const AutonomoManad &a, const QString &cnpjEmpresa, const PeriodoManad &periodo)
{
    return linhaNaoEmpregado(cnpjEmpresa, a.cpf, periodo.inicial, a.inscricaoInss, a.categoria, a.nome, a.nascimento,
                             QString(), QString(), a.novoCbo, a.ocorrencia, a.profissao, a.dependentes);
}

platform::Result<FolhaManad> MontarFolhaManad(const FolhaLida &folha, const PeriodoManad &periodo,
                                              const DatasManad &datas)
{
    FolhaManad r;

    // Os fechamentos do período, com a competência conferida.
    struct Fechamento {
        const FechamentoManad *linha;
        QDate competencia;
    };
    std::vector<Fechamento> fechamentos;
    for (const FechamentoManad &f : folha.fechamentos) {
        const QDate c = DataCompetencia(f.competencia);
        if (!c.isValid())
            return platform::makeError(QStringLiteral("Competência inválida (\"%1\") no fechamento do "
                                                      "funcionário %2 no VornFolha.")
                                           .arg(f.competencia.trimmed(), f.codFunc));
        if (datas.contem(c))
            fechamentos.push_back({&f, c});
    }
    // Os itens de cada folha por funcionário e competência, na ordem da tabela.
    using Chave = std::pair<QString, QDate>;
    std::map<TipoFolhaManad, std::map<Chave, std::vector<const ItemFolhaManad *>>> itens;
    for (const auto &[tipo, linhas] : folha.itens)
        for (const ItemFolhaManad &i : linhas) {
            const QDate c = DataCompetencia(i.competencia);
            if (!c.isValid())
                return platform::makeError(QStringLiteral("Competência inválida (\"%1\") na folha %2 do funcionário "
                                                          "%3 no VornFolha.")
                                               .arg(i.competencia.trimmed(), TabelaItensFolha(tipo), i.codFunc));
            itens[tipo][{i.codFunc, c}].push_back(&i);
        }
    const auto temItens = [&](TipoFolhaManad tipo, const Chave &chave) {
        const auto t = itens.find(tipo);
        return t != itens.end() && t->second.count(chave) > 0;
    };

    // Um só conjunto de participantes: quem está nas situações exportadas e no
    // período, e quem tem folha no período.
    std::set<QString> comFolha;
    for (const Fechamento &f : fechamentos)
        for (TipoFolhaManad tipo : kTiposFolhaManad)
            if (temItens(tipo, {f.linha->codFunc, f.competencia}))
                comFolha.insert(f.linha->codFunc);
    std::set<QString> cadastrados, participantes;
    for (const FuncionarioManad &f : folha.funcionarios) {
        cadastrados.insert(f.codigo);
        if ((SituacaoExportada(f.situacao) && ParticipaPeriodo(f.admissao, f.demissao, datas))
            || comFolha.count(f.codigo)) {
            if (!participantes.insert(f.codigo).second)
                continue;
            r.funcionarios.push_back(LinhaFuncionario(f, folha.cnpjEmpresa));
        }
    }
    for (const QString &codigo : comFolha)
        if (!cadastrados.count(codigo))
            r.avisos << QStringLiteral("O funcionário %1 tem folha no período, mas não está no cadastro da empresa "
                                       "no VornFolha: a folha dele não foi exportada.")
                            .arg(codigo);
    for (const SocioManad &s : folha.socios)
        if (ParticipaPeriodo(s.inicio, s.saida, datas))
            r.socios.push_back(LinhaSocio(s, folha.cnpjEmpresa));
    for (const AutonomoManad &a : folha.autonomos)
        if (AutonomoParticipa(a.cpf, folha.servicos, datas))
            r.autonomos.push_back(LinhaAutonomo(a, folha.cnpjEmpresa, periodo));

    std::map<QString, const VerbaManad *> catalogo;
    for (const VerbaManad &v : folha.verbas)
        catalogo.emplace(v.codigo, &v);

    // As folhas: um fechamento por funcionário, indicador e competência, e sob ele os
    // itens da sua competência, uma vez só.
    std::set<std::tuple<QString, QString, QDate>> mestres;
    std::set<std::tuple<TipoFolhaManad, QString, QDate>> escritos;
    std::set<QString> verbasUsadas;
    for (TipoFolhaManad tipo : kTiposFolhaManad) {
        const QString indicador = IndicadorFolha(tipo);
        for (const Fechamento &f : fechamentos) {
            const QString &func = f.linha->codFunc;
            const Chave chave{func, f.competencia};
            if (!participantes.count(func) || !temItens(tipo, chave)
                || !escritos.insert({tipo, func, f.competencia}).second)
                continue;
            if (mestres.insert({func, indicador, f.competencia}).second)
                r.mestres[tipo].push_back(
                    {{QStringLiteral("COD_REG_TR"), func},
                     {QStringLiteral("IND_FL"), indicador},
                     {QStringLiteral("DT_COMP"), competenciaManad(f.competencia)},
                     {QStringLiteral("DT_PGTO"), TextoData(DataPagamentoFolha(f.competencia))},
                     {QStringLiteral("VL_BASE_IR"), TextoValor(f.linha->bcIrrf)},
                     {QStringLiteral("VL_BASE_PS"), TextoValor(f.linha->bcInss)}});
            for (const ItemFolhaManad *i : itens[tipo][chave]) {
                const auto v = catalogo.find(i->codVerba);
                const auto [ir, ps] = IndicadoresBase(v == catalogo.end() ? nullptr : v->second);
                verbasUsadas.insert(i->codVerba);
                r.itens[tipo].push_back({{QStringLiteral("COD_REG_TR"), func},
                                         {QStringLiteral("IND_FL"), indicador},
                                         {QStringLiteral("DT_COMP"), competenciaManad(f.competencia)},
                                         {QStringLiteral("COD_VERBA"), i->codVerba},
                                         {QStringLiteral("IND_VERBA"), i->proventoDesconto},
                                         {QStringLiteral("VLR_VERBA"), TextoValor(i->valor)},
                                         {QStringLiteral("IND_BC_IR"), ir},
                                         {QStringLiteral("IND_BC_PS"), ps}});
            }
        }
    }

    // Só as verbas usadas, com as contas da integração de qualquer funcionário da
    // empresa: a da primeira linha da verba que tem conta (a do pagamento vence a da
    // provisão).
    for (const VerbaManad &v : folha.verbas) {
        if (!verbasUsadas.count(v.codigo))
            continue;
        QString conta;
        for (const IntegracaoManad &i : folha.integracao) {
            if (i.codVerba != v.codigo)
                continue;
            if (!i.prvsCodCtaCred.trimmed().isEmpty())
                conta = i.prvsCodCtaCred;
            if (!i.pgtoCodCtaDebt.trimmed().isEmpty())
                conta = i.pgtoCodCtaDebt;
            if (!conta.isEmpty())
                break;
        }
        r.verbas.push_back({{QStringLiteral("COD_VERBA"), v.codigo},
                            {QStringLiteral("DESC_VERBA"), v.descricao},
                            {QStringLiteral("DT_INC_ALT"), periodo.inicial},
                            {QStringLiteral("COD_CTA"), conta}});
    }
    return r;
}

} // namespace fiscal::manad
