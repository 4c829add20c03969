// O fechamento mensal: Simples federal, Simples Nacional, Simples Paulista, IRPJ,
// CSLL, COFINS e PIS do mês.
#include "fiscal/apuracao/fechamento.h"

#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/apuracao/tabelassimples.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

#include <QDate>

#include <cmath>

namespace fiscal::apuracao {

using platform::Result;

namespace {

// Um valor em reais de um produto calculado em ponto flutuante: quatro casas.
Currency reais(double valor)
{
    return Currency::fromDouble(valor);
}

// O texto de um número com vírgula e até quatro casas, sem zeros à direita ("2,4").
QString textoNumero(double v)
{
    QString s = QString::number(std::round(v * 10000.0) / 10000.0, 'f', 4);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s.replace(u'.', u',');
}

common::Achado aviso(const QString &texto)
{
    common::Achado a = common::Achado::erro(texto);
    a.impede = false;
    return a;
}

// O trimestre do mês termina nele (março, junho, setembro, dezembro).
bool fimDeTrimestre(int mes)
{
    return mes % 3 == 0;
}

} // namespace

// --- Simples federal (antes de julho de 2007) ---------------------------------------

Status FechamentoMensal::SimplesFederal()
{
    platform::db::Table &rece = m_c.dm2->Receitas;
    auto acumulada = LerMes(rece, m_p.mes, fiscal::campos::Base_de_Calculo_acumulada);
    if (!acumulada)
        return acumulada.error();
    auto base = LerMes(rece, m_p.mes, fiscal::campos::Base_de_Calculo);
    auto servicosAcum = LerMes(rece, m_p.mes, fiscal::campos::ReceitaAcumServicos);
    if (!base || !servicosAcum)
        return (!base ? base.error() : servicosAcum.error());
    const Currency b = *acumulada;
    platform::db::Table &e = *m_c.empresas;
    const Currency anoAnterior = e.field(fiscal::campos::Fat_do_ano_anterior).asCurrency();
    const bool epp = anoAnterior > kLimiteMicroempresa || b > kLimiteMicroempresa;
    const double k = b > kLimitePequenaEmpresa ? 1.2 : 1.0;
    if (epp && b > kLimitePequenaEmpresa)
        m_achados.push_back(aviso(QStringLiteral("A empresa ") + m_razao +
                                  QStringLiteral("\nultrapassou o limite de EPP! Contate o administrador da empresa.")));
    const QString aliquota = AliquotaSimplesFederal(b, epp);
    auto perc = aliquotaEmpresa(fiscal::campos::Perc_de_acrescimo);
    if (!perc)
        return perc.error();
    std::vector<std::pair<QString, QString>> empresa{{fiscal::campos::Aliq_do_Simples, aliquota}};
    if (e.field(fiscal::campos::Perc_de_acrescimo).asString().trimmed().isEmpty())
        empresa.emplace_back(fiscal::campos::Perc_de_acrescimo, QStringLiteral("0"));
    if (Status s = gravarEmpresa(empresa); !s)
        return s;

    // A alíquota: o acréscimo (vezes 1,2 acima do limite da EPP) mais a da tabela.
    const double m = textoNumero(*perc * k).replace(u',', u'.').toDouble();
    const double o = QString(aliquota).replace(u',', u'.').toDouble();
    const double p = std::round((m + o) * 10000.0) / 10000.0;
    // O adicional dos serviços: a receita de serviços do ano chega a 30 % da base do
    // mês. Um mês sem base não tem adicional (nem divisão por zero).
    double fator = 1.0;
    if (e.field(fiscal::campos::AdicReceServ).asString().trimmed() == u"S" && *servicosAcum > Currency() &&
        *base != Currency() && servicosAcum->toDouble() / base->toDouble() * 100.0 >= 30.0)
        fator = 1.5;
    Currency simples = reais(base->toDouble() * p * fator / 100.0);
    // O mês em que a receita acumulada passa do limite da microempresa: a parte abaixo
    // do limite paga 5,8 mais o acréscimo.
    const Currency antes = b - *base;
    if (b > kLimiteMicroempresa && antes < kLimiteMicroempresa) {
        const Currency abaixo = kLimiteMicroempresa - antes;
        const Currency reducao = reais(abaixo.toDouble() / 100.0 * (p - (5.8 + *perc)));
        if (reducao > Currency())
            simples -= reducao;
    }
    return GravarMes(m_c.dm2->Simples, m_p.mes, {{fiscal::campos::Simples, simples}});
}

// --- Simples Nacional (a partir de julho de 2007) -------------------------------------

Status FechamentoMensal::SimplesNacional()
{
    platform::db::Table &e = *m_c.empresas;
    double ajuste = 0.0;
    for (const char *campo : {fiscal::campos::SN_AliqIRPJ, fiscal::campos::SN_AliqCSLL, fiscal::campos::SN_AliqCofins, fiscal::campos::SN_AliqPis, fiscal::campos::SN_AliqInss,
                              fiscal::campos::SN_AliqIcms, fiscal::campos::SN_AliqIpi, fiscal::campos::SN_AliqIss})
        ajuste += e.field(QString::fromLatin1(campo)).asFloat();
    const double j = ajuste / 100.0;

    platform::db::Table &rece = m_c.dm2->Receitas;
    const char *const anexos[] = {fiscal::campos::FatAnexoI, fiscal::campos::FatAnexoII, fiscal::campos::FatAnexoIII, fiscal::campos::FatAnexoIV, fiscal::campos::FatAnexoV};
    std::array<Currency, 5> receita{};
    for (size_t i = 0; i < 5; ++i) {
        auto v = LerMes(rece, m_p.mes, QString::fromLatin1(anexos[i]));
        if (!v)
            return v.error();
        receita[i] = *v;
    }
    auto relacao = LerMes(rece, m_p.mes, fiscal::campos::RelacaoFolhaFat);
    if (!relacao)
        return relacao.error();

    const Currency f12 = m_totais.receita12Meses;
    const std::optional<int> faixa = FaixaSimplesNacional(f12);
    Currency total;
    std::optional<int> ultima;
    bool semFaixa = false;
    for (int anexo = 1; anexo <= 5; ++anexo) {
        const Currency r = receita[size_t(anexo - 1)];
        if (r <= Currency())
            continue;
        std::optional<int> aliquota;
        if (anexo == 5)
            aliquota = AliquotaAnexoVPelaFolha(*relacao);
        if (!aliquota && faixa)
            aliquota = AliquotaSimplesNacional(anexo, *faixa);
        if (!aliquota) {
            semFaixa = true;
            continue;
        }
        total += reais(r.toDouble() * (*aliquota / 10000.0 + j));
        ultima = aliquota;
    }
    if (semFaixa)
        m_achados.push_back(aviso(
            QStringLiteral("A receita dos últimos doze meses da empresa ") + m_razao + QStringLiteral(" (R$ ") +
            QString::fromStdString(f12.toPlainString(2)).replace(u'.', u',') +
            QStringLiteral(") está fora das faixas do Simples Nacional (até R$ 2.400.000,00).\n"
                           "O imposto dos anexos sem faixa não foi calculado: confira o enquadramento da empresa.")));
    if (ultima)
        if (Status s = gravarEmpresa({{fiscal::campos::SN_UltmAliq, TextoAliquota(*ultima)}}); !s)
            return s;
    return GravarMes(m_c.dm2->Simples, m_p.mes, {{fiscal::campos::Simples, total}});
}

// --- Simples Paulista ------------------------------------------------------------------

Currency FechamentoMensal::deducaoSimplesPaulista(Currency base) const
{
    const int ano = m_p.exercicio.toInt();
    if (!((ano == 2002 && m_p.mes == 12) || ano >= 2003))
        return {};
    const QString classe = m_c.empresas->field(fiscal::campos::Classe_Simples_Estadual).asString().trimmed();
    const Currency fixa = Currency::fromUnits(275);
    if (classe == u"A")
        return fixa;
    if (classe == u"B")
        return std::min(reais(base.toDouble() * 0.01), Currency::fromUnits(600)) + fixa;
    return {};
}

Status FechamentoMensal::SimplesPaulista()
{
    platform::db::Table &e = *m_c.empresas;
    if (!e.field(fiscal::campos::Optante_Simples_Estadual).asBool())
        return {};
    auto base = LerMes(m_c.dm2->Receitas, m_p.mes, fiscal::campos::Base_de_Calculo);
    if (!base)
        return base.error();
    Currency valor;
    if (m_p.simplesPaulistaDireto) {
        std::vector<std::pair<QString, QString>> vazios;
        for (const char *campo : {fiscal::campos::Aliq_Simples_Estadual, fiscal::campos::BC_Simples_Estadual})
            if (e.field(QString::fromUtf8(campo)).asString().trimmed().isEmpty())
                vazios.emplace_back(QString::fromUtf8(campo), QStringLiteral("0"));
        if (Status s = gravarEmpresa(vazios); !s)
            return s;
        auto aliquota = aliquotaEmpresa(fiscal::campos::Aliq_Simples_Estadual);
        if (!aliquota)
            return aliquota.error();
        valor = reais(base->toDouble() / 100.0 * *aliquota) - deducaoSimplesPaulista(*base);
    } else {
        Currency icms;
        for (const GrupoLivro &g : m_saidas)
            icms += g.icms;
        valor = icms - deducaoSimplesPaulista(*base);
    }
    return GravarMes(m_c.dm2->SimplesP, m_p.mes, {{fiscal::campos::Simples_Paulista, valor}});
}

// --- IRPJ, CSLL, COFINS e PIS ----------------------------------------------------------

Status FechamentoMensal::irpjPorDocumento(bool comMarcas, Currency &total)
{
    auto ir = aliquotaEmpresa(fiscal::campos::Aliq_do_IR);
    auto lp = aliquotaEmpresa(fiscal::campos::Aliq_do_Lucro_Presumido);
    if (!ir || !lp)
        return !ir ? ir.error() : lp.error();
    const QSet<QString> fat = comMarcas ? QSet<QString>() : lista(m_c.cfopFat);
    const QSet<QString> fatD = comMarcas ? QSet<QString>() : lista(m_c.cfopFatD);
    const auto receita = [&](const QString &cfop) {
        if (!comMarcas)
            return fat.contains(cfop);
        const auto m = m_cfop.constFind(cfop);
        return m != m_cfop.constEnd() && m->faturamento;
    };
    const auto devolucao = [&](const QString &cfop) {
        if (!comMarcas)
            return fatD.contains(cfop);
        const auto m = m_cfop.constFind(cfop);
        return m != m_cfop.constEnd() && m->devolucaoFaturamento;
    };
    const auto perc = [](const QString &texto) { return QString(texto).replace(u',', u'.').toDouble(); };
    // O percentual vazio de um documento contado vale 0 e fica gravado assim: nas saídas
    // de faturamento sempre; nas devoluções, só com as marcas dos CFOPs.
    QSet<QString> saidasSemPercentual, entradasSemPercentual;
    Currency i;
    for (const GrupoLivro &g : m_saidas)
        if (receita(g.cfop)) {
            i += reais(g.valor.toDouble() * perc(g.percentualDarf) / 100.0 * *ir / 100.0);
            if (g.percentualDarf.isEmpty())
                saidasSemPercentual.insert(g.cfop);
        }
    for (const GrupoLivro &g : m_entradas)
        if (devolucao(g.cfop)) {
            i -= reais(g.valor.toDouble() * perc(g.percentualDarf) / 100.0 * *ir / 100.0);
            if (comMarcas && g.percentualDarf.isEmpty())
                entradasSemPercentual.insert(g.cfop);
        }
    if (Status s = zerarPercentualVazio("Said", saidasSemPercentual); !s)
        return s;
    if (Status s = zerarPercentualVazio("Entr", entradasSemPercentual); !s)
        return s;
    const bool irInformado = !m_c.empresas->field(fiscal::campos::Aliq_do_IR).asString().trimmed().isEmpty();
    for (const GrupoLivro &g : m_servicos) {
        const bool proprio = !comMarcas || (!g.percentualDarf.isEmpty() && irInformado);
        const double percentual = proprio ? perc(g.percentualDarf) : *lp;
        i += reais(g.valor.toDouble() * percentual / 100.0 * (*ir / 100.0));
    }
    total = i;
    return {};
}

Status FechamentoMensal::IRPJ()
{
    if (optanteSimples())
        return {};
    platform::db::Table &e = *m_c.empresas;
    platform::db::Table &tabela = m_c.dm2->IRPJ;
    auto lp = aliquotaEmpresa(fiscal::campos::Aliq_do_Lucro_Presumido);
    auto ir = aliquotaEmpresa(fiscal::campos::Aliq_do_IR);
    if (!lp || !ir)
        return !lp ? lp.error() : ir.error();
    if (e.field(fiscal::campos::IRPJ_p_lancamento).asBool()) {
        if (e.field(fiscal::campos::Aliq_do_IR).asString().trimmed().isEmpty())
            if (Status s = gravarEmpresa({{fiscal::campos::Aliq_do_IR, QStringLiteral("0")}}); !s)
                return s;
        Currency total;
        if (Status s = irpjPorDocumento(novoCfop(), total); !s)
            return s;
        return GravarMes(tabela, m_p.mes, {{fiscal::campos::IRPJ, total}});
    }
    auto meses = MesesControle::Ler(m_c.dm2->Receitas, {fiscal::campos::Base_de_Calculo});
    if (!meses)
        return meses.error();
    const Currency bc = meses->valor(m_p.mes, fiscal::campos::Base_de_Calculo);
    std::vector<std::pair<QString, Currency>> valores{
        {fiscal::campos::IRPJ, reais(bc.toDouble() * *lp / 100.0 * (*ir / 100.0))}};
    if (!novoCfop())
        return GravarMes(tabela, m_p.mes, valores);
    if (m_irFonte)
        valores.emplace_back(fiscal::campos::Compensacoes, *m_irFonte);
    // O adicional de 10 % sobre o lucro presumido acima de R$ 20.000,00 por mês ou
    // R$ 60.000,00 por trimestre. Fechar o mês de novo calcula o adicional outra vez,
    // no lugar do anterior: nunca soma o mesmo adicional duas vezes.
    if (periodoIRPJ().left(2) == u"10") {
        const double lucro = bc.toDouble() * *lp / 100.0;
        if (lucro >= 20000.0)
            valores.emplace_back(fiscal::campos::Adicoes, reais((lucro - 20000.0) * 0.1));
    } else if (fimDeTrimestre(m_p.mes)) {
        Currency q3;
        for (int m = m_p.mes - 2; m <= m_p.mes; ++m)
            q3 += meses->valor(m, fiscal::campos::Base_de_Calculo);
        const double lucro = q3.toDouble() * *lp / 100.0;
        if (lucro >= 60000.0)
            valores.emplace_back(fiscal::campos::Adicoes, reais((lucro - 60000.0) * 0.1));
    }
    return GravarMes(tabela, m_p.mes, valores);
}

Status FechamentoMensal::CSLL()
{
    if (optanteSimples())
        return {};
    platform::db::Table &e = *m_c.empresas;
    std::vector<std::pair<QString, QString>> vazios;
    for (const char *campo : {fiscal::campos::Aliq_da_BC_da_CS, fiscal::campos::Aliq_da_CS})
        if (e.field(QString::fromUtf8(campo)).asString().trimmed().isEmpty())
            vazios.emplace_back(QString::fromUtf8(campo), QStringLiteral("0"));
    if (Status s = gravarEmpresa(vazios); !s)
        return s;
    auto bcs = aliquotaEmpresa(fiscal::campos::Aliq_da_BC_da_CS);
    auto cs = aliquotaEmpresa(fiscal::campos::Aliq_da_CS);
    if (!bcs || !cs)
        return !bcs ? bcs.error() : cs.error();
    Currency valor;
    if (!e.field(fiscal::campos::IRPJ_p_lancamento).asBool()) {
        auto base = LerMes(m_c.dm2->Receitas, m_p.mes, fiscal::campos::Base_de_Calculo);
        if (!base)
            return base.error();
        valor = reais(base->toDouble() * *bcs / 100.0 * (*cs / 100.0));
    } else {
        const auto marca = [&](const QString &cfop, bool devolucao) {
            const auto m = m_cfop.constFind(cfop);
            return m != m_cfop.constEnd() && (devolucao ? m->devolucaoFaturamento : m->faturamento);
        };
        for (const GrupoLivro &g : m_saidas)
            if (marca(g.cfop, false))
                valor += reais(g.valor.toDouble() * *bcs / 100.0 * *cs / 100.0);
        for (const GrupoLivro &g : m_entradas)
            if (marca(g.cfop, true))
                valor -= reais(g.valor.toDouble() * QString(g.percentualDarf).replace(u',', u'.').toDouble() / 100.0 *
                               *cs / 100.0);
        for (const GrupoLivro &g : m_servicos)
            valor += reais(g.valor.toDouble() * *bcs / 100.0 * (*cs / 100.0));
    }
    std::vector<std::pair<QString, Currency>> valores{{fiscal::campos::CSSL, valor}};
    if (m_retidoCssl)
        valores.emplace_back(fiscal::campos::Compensacoes, *m_retidoCssl);
    return GravarMes(m_c.dm2->CSSL, m_p.mes, valores);
}

Status FechamentoMensal::contribuicao(const QString &campoAliquota, const QString &campoNaoCumulativo,
                                      platform::db::Table &tabela, const QString &campoImposto,
                                      const QString &campoRetido)
{
    if (optanteSimples())
        return {};
    platform::db::Table &e = *m_c.empresas;
    if (e.field(campoAliquota).asString().trimmed().isEmpty())
        if (Status s = gravarEmpresa({{campoAliquota, QStringLiteral("0")}}); !s)
            return s;
    auto aliquota = aliquotaEmpresa(campoAliquota);
    if (!aliquota)
        return aliquota.error();
    auto base = LerMes(m_c.dm2->Receitas, m_p.mes, fiscal::campos::Base_de_Calculo);
    if (!base)
        return base.error();
    Currency c = reais(base->toDouble() * *aliquota / 100.0);
    if (e.field(campoNaoCumulativo).asString().trimmed() == u"S") {
        auto compras = LerMes(m_c.dm2->Compras, m_p.mes, fiscal::campos::Compras_de_mercadorias);
        if (!compras)
            return compras.error();
        c -= reais(compras->toDouble() * *aliquota / 100.0);
    }
    std::vector<std::pair<QString, Currency>> valores{{campoImposto, c}};
    const std::optional<Currency> &retido = campoRetido == fiscal::campos::VlrRetidoCofins ? m_retidoCofins : m_retidoPis;
    if (retido)
        valores.emplace_back(fiscal::campos::Compensacoes, *retido);
    return GravarMes(tabela, m_p.mes, valores);
}

Status FechamentoMensal::Cofins()
{
    return contribuicao(fiscal::campos::Aliq_do_Cofins, fiscal::campos::CofinsNaoCumulativo, m_c.dm2->COFINS,
                        fiscal::campos::COFINS, fiscal::campos::VlrRetidoCofins);
}

Status FechamentoMensal::Pis()
{
    return contribuicao(fiscal::campos::Aliq_do_PIS, fiscal::campos::PisNaoCumulativo, m_c.dm2->PIS,
                        fiscal::campos::PIS, fiscal::campos::VlrRetidoPis);
}

} // namespace fiscal::apuracao
