#include "fiscal/manad/manad.h"

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "platform/text/brformat.h"

namespace fiscal::manad {

using declaracoes::SomenteNumero;

QString TextoValor(const Currency &v) { return platform::text::BrFormat::shortest(v); }

QString TextoData(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString IndicadorNatureza(const QString &codCta)
{
    const QString c = codCta.trimmed();
    if (c.startsWith(u"280") || c.startsWith(u"281"))
        return QStringLiteral("3");
    switch (c.isEmpty() ? u' ' : c[0].unicode()) {
    case u'1': return QStringLiteral("1");
    case u'2': return QStringLiteral("2");
    case u'3': return QStringLiteral("4");
    case u'4': return QStringLiteral("5");
    default: return QStringLiteral("9");
    }
}

QString IndicadorCentralizacao(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t == u"1" || t == u"2")
        return QStringLiteral("0");
    if (t == u"3")
        return QStringLiteral("2");
    return {};
}

LinhaDbf LinhaEmpresa(const EmpresaManad &e, const PeriodoManad &p)
{
    // Um CGC/MF de onze algarismos é um CPF.
    const QString numero = SomenteNumero(e.cgcMf);
    const bool cpf = numero.size() == 11;
    return {{QStringLiteral("CNPJ"), cpf ? QString() : numero},
            {QStringLiteral("CPF"), cpf ? numero : QString()},
            {QStringLiteral("CEI"), SomenteNumero(e.ceiInss)},
            {QStringLiteral("UF"), e.uf},
            {QStringLiteral("NOME"), e.razaoSocial},
            {QStringLiteral("IE"), SomenteNumero(e.inscricaoEstadual)},
            {QStringLiteral("COD_MUN"), e.codMun},
            {QStringLiteral("IM"), SomenteNumero(e.inscricaoMunicipal)},
            {QStringLiteral("SUFRAMA"), SomenteNumero(e.suframa)},
            {QStringLiteral("IND_CENTR"), IndicadorCentralizacao(e.tipoEstabelecimento)},
            {QStringLiteral("DT_INI"), p.inicial},
            {QStringLiteral("DT_FIN"), p.final}};
}

LinhaDbf LinhaContador(const ContadorManad &c, const PeriodoManad &p)
{
    return {{QStringLiteral("CNPJ"), SomenteNumero(c.cgcCei)},
            {QStringLiteral("CPF"), SomenteNumero(c.cpf)},
            {QStringLiteral("CRC"), c.crc},
            {QStringLiteral("NOME"), c.razaoSocial},
            {QStringLiteral("DT_INI"), p.inicial},
            {QStringLiteral("DT_FIN"), p.final},
            {QStringLiteral("END"), c.endereco},
            {QStringLiteral("NUM"), c.numero},
            {QStringLiteral("COMPL"), c.complemento},
            {QStringLiteral("BAIRRO"), c.bairro},
            {QStringLiteral("CEP"), c.cep},
            {QStringLiteral("UF"), c.estado},
            {QStringLiteral("CP"), QString()},
            {QStringLiteral("CEP_CP"), QString()},
            {QStringLiteral("FONE"), c.telefone},
            {QStringLiteral("FAX"), c.fax},
            {QStringLiteral("EMAIL"), c.email}};
}

LinhaDbf LinhaConta(const ContaManad &c, const PeriodoManad &p)
{
    return {{QStringLiteral("DT_INC_ALT"), p.inicial},
            {QStringLiteral("IND_NAT"), IndicadorNatureza(c.codCta)},
            {QStringLiteral("IND_GRP_CT"), c.grauCta == 5 ? QStringLiteral("A") : QStringLiteral("S")},
            {QStringLiteral("NIVEL"), QString::number(c.grauCta)},
            {QStringLiteral("COD_CTA"), c.codCta},
            {QStringLiteral("NOME_CTA"), c.descrCta},
            {QStringLiteral("COD_GRP_CT"), c.codCtaGrupo},
            {QStringLiteral("SALDO_INIC"), TextoValor(c.saldoInicial)},
            {QStringLiteral("NAT_SLD_CT"), c.natCta}};
}

LinhaDbf LinhaCentroCusto(const QString &codigo, const QString &descricao, const PeriodoManad &p)
{
    return {{QStringLiteral("DT_INC_ALT"), p.inicial},
            {QStringLiteral("COD_CCUST"), codigo},
            {QStringLiteral("DESC_CCUST"), descricao}};
}

LinhaDbf LinhaDiario(const LancamentoManad &l)
{
    const QString lote = QString::number(l.lote);
    LinhaDbf r = {{QStringLiteral("DT_LCTO"), TextoData(l.data)},
                  {QStringLiteral("COD_CTA"), l.codCta},
                  {QStringLiteral("COD_CCUST"), l.centroCusto},
                  {QStringLiteral("VALOR"), TextoValor(l.debCred == u"D" ? l.valorDeb : l.valorCred)},
                  {QStringLiteral("IND_DEB_CR"), l.debCred},
                  {QStringLiteral("NUM_ARQ"), lote},
                  {QStringLiteral("NUM_LCTO"), lote},
                  {QStringLiteral("IND_LCTO"), l.codOperacao == u"09" ? QStringLiteral("E") : QStringLiteral("N")}};
    for (int i = 0; i < 5; ++i)
        r.emplace_back(QStringLiteral("HISTORICO%1").arg(i + 1), l.historicos[i]);
    return r;
}

} // namespace fiscal::manad
