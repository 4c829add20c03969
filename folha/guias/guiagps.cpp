#include "folha/guias/guiagps.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QDir>

#include <algorithm>

namespace folha::guias {

namespace cf = folha::campos;
using platform::Status;

Moeda MinimoGuiaGps() { return Moeda::fromUnits(29); }

Moeda SomaQuadrosGps(const GuiaGps &g) { return g.campo6 + g.campo7Valor + g.campo8Valor + g.campo9 + g.campo10Valor; }

void RetirarAbaixoDoMinimo(std::vector<GuiaGps> &guias)
{
    std::erase_if(guias, [](const GuiaGps &g) { return SomaQuadrosGps(g) < MinimoGuiaGps(); });
}

namespace {

QString textoCampo(const platform::db::Dataset &ds, const QString &campo)
{
    const platform::db::Field *f = ds.findField(campo);
    return f ? f->asString().trimmed() : QString();
}

// Mês e ano de uma competência "MM/AA"; o ano vai para 1950..2049.
std::optional<std::pair<int, int>> mesAno(const QString &competencia)
{
    if (competencia.size() != 5 || competencia.at(2) != QLatin1Char('/'))
        return std::nullopt;
    bool okMes = false, okAno = false;
    const int mes = competencia.left(2).toInt(&okMes);
    const int aa = competencia.mid(3, 2).toInt(&okAno);
    if (!okMes || !okAno || mes < 1 || mes > 12 || !competencia.at(3).isDigit() || !competencia.at(4).isDigit()
        || !competencia.at(0).isDigit() || !competencia.at(1).isDigit())
        return std::nullopt;
    return std::make_pair(mes, aa >= 50 ? 1900 + aa : 2000 + aa);
}

} // namespace

EmpresaGps LerEmpresaGps(const platform::db::Dataset &e)
{
    EmpresaGps r;
    r.codigo = textoCampo(e, cf::Codigo);
    r.razaoSocial = textoCampo(e, cf::Razao_Social);
    r.telefone = textoCampo(e, cf::Telefone);
    r.endereco = textoCampo(e, cf::Endereco);
    r.numero = textoCampo(e, cf::Numero);
    r.complemento = textoCampo(e, cf::Complemento);
    r.bairro = textoCampo(e, cf::Bairro);
    r.municipio = textoCampo(e, cf::Municipio);
    r.uf = textoCampo(e, cf::UF);
    r.cep = textoCampo(e, cf::Cep);
    r.codigoGps = textoCampo(e, cf::CodigoGps);
    r.ceiInss = textoCampo(e, cf::CEI_INSS);
    r.cgcMf = textoCampo(e, cf::CGC_MF);
    r.inscricaoEstadual = textoCampo(e, cf::Inscricao_Estadual);
    return r;
}

platform::Result<std::vector<LinhaControleGps>> LerControleGps(platform::db::Session &sessao, const QString &pastaDados,
                                                                const QString &codigoEmpresa)
{
    platform::db::Table t(&sessao);
    if (Status s = AbrirControleGps(t, pastaDados, codigoEmpresa); !s)
        return s.error();
    struct Lida {
        qint64 id;
        LinhaControleGps linha;
    };
    std::vector<Lida> lidas;
    for (Status s = t.first(); !t.eof() && !t.isEmpty(); s = t.next()) {
        if (!s)
            return s.error();
        LinhaControleGps l;
        l.mes = LerMesGps(t);
        l.jurosMulta = t.field(cf::Juros_Multa).asCurrency();
        l.saldo.sSegurados = t.field(cf::SSegurados).asCurrency();
        l.saldo.sEmpresa = t.field(cf::SEmpresa).asCurrency();
        l.saldo.sTerceiros = t.field(cf::STerceiros).asCurrency();
        l.saldo.sDeducoes = t.field(cf::SDeducoes).asCurrency();
        l.saldo.sTotalLiquido = t.field(cf::STotal_Liquido).asCurrency();
        l.saldo.mesAcumulado = t.field(cf::Mes_acumulado_1).asString().trimmed();
        l.saldo.acumulado = l.saldo.mesAcumulado == TextoMesAcumulado();
        lidas.push_back({t.field(cf::ID).asInteger(), l});
    }
    std::stable_sort(lidas.begin(), lidas.end(), [](const Lida &a, const Lida &b) {
        if (a.linha.mes.data != b.linha.mes.data)
            return a.linha.mes.data < b.linha.mes.data;
        return a.id < b.id;
    });
    std::vector<LinhaControleGps> r;
    r.reserve(lidas.size());
    for (const Lida &l : lidas)
        r.push_back(l.linha);
    // Linhas que o recálculo ainda não viu: os saldos que ele daria.
    if (std::any_of(r.begin(), r.end(), [](const LinhaControleGps &l) { return l.saldo.mesAcumulado.isEmpty(); })) {
        std::vector<MesGps> meses;
        for (const LinhaControleGps &l : r)
            meses.push_back(l.mes);
        const std::vector<SaldoGps> saldos = RecalcularSaldosGps(meses);
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].saldo.mesAcumulado.isEmpty())
                r[i].saldo = saldos[i];
    }
    return r;
}

QDate DataChaveGps(const QString &competencia, bool decimoTerceiro)
{
    const auto ma = mesAno(competencia);
    if (!ma)
        return {};
    const QDate primeiro(ma->second, ma->first, 1);
    return decimoTerceiro ? QDate(ma->second, ma->first, 20) : QDate(ma->second, ma->first, primeiro.daysInMonth());
}

std::optional<LinhaControleGps> LinhaDaGuia(const std::vector<LinhaControleGps> &controle, const QString &competencia,
                                            bool decimoTerceiro)
{
    const QDate chave = DataChaveGps(competencia, decimoTerceiro);
    if (!chave.isValid())
        return std::nullopt;
    for (const LinhaControleGps &l : controle)
        if (l.mes.data == chave)
            return l;
    return std::nullopt;
}

namespace {

QString comDoisBrancos(const QString &a, const QString &b) { return a + QStringLiteral("  ") + b; }

// Segurados + empresa − deduções; deduções maiores dão zero.
Moeda valorInss(Moeda segurados, Moeda empresa, Moeda deducoes)
{
    const Moeda base = segurados + empresa;
    return deducoes <= base ? base - deducoes : Moeda();
}

// Um quadro da guia em centavos, como sai impresso (metade para cima): o total soma
// os valores que a guia mostra, não as quatro casas guardadas.
Moeda centavos(Moeda v) { return v.roundedHalfUp(2); }

} // namespace

GuiaGps GuiaEmpresa(const EmpresaGps &e, const PedidoGuiaEmpresa &p, const std::optional<LinhaControleGps> &linha)
{
    GuiaGps g;
    g.campo1a = comDoisBrancos(e.razaoSocial, e.telefone);
    g.campo1b = e.endereco + QStringLiteral(", ") + e.numero + QStringLiteral(" - ") + e.complemento;
    g.campo1c = e.bairro + QStringLiteral(" - ") + e.municipio + QLatin1Char('/') + e.uf + QStringLiteral(" - Cep: ")
                + e.cep;
    g.campo3 = e.codigoGps;
    const auto ma = mesAno(p.competencia);
    const QString ano4 = ma ? QString::number(ma->second) : QString();
    g.campo4 = p.decimoTerceiro ? QStringLiteral("13/") + ano4 : p.competencia.left(3) + ano4;
    g.campo5 = e.ceiInss.size() > 4 ? e.ceiInss : e.cgcMf;
    if (!linha)
        return g;
    const SaldoGps &s = linha->saldo;
    if (!s.acumulado) {
        g.campo9 = centavos(s.sTerceiros);
        g.campo6 = centavos(valorInss(s.sSegurados, s.sEmpresa, s.sDeducoes));
        g.observacao1 = comDoisBrancos(s.mesAcumulado, p.observacao);
        // Multa e juros só na guia sem meses acumulados.
        if (g.observacao1.startsWith(TextoSemAcumulo())) {
            const Moeda base = g.campo6 + g.campo7Valor + g.campo8Valor + g.campo9;
            const Moeda percentual = p.multaPercentual + p.jurosPercentual;
            g.campo10Valor =
                centavos(Moeda::fromDoubleHalfEven(base.toDouble() / 100.0 * percentual.toDouble()));
        }
    } else {
        const MesGps &m = linha->mes;
        g.campo9 = centavos(m.terceiros);
        g.campo6 = centavos(valorInss(m.segurados, m.empresa, m.deducoes));
        g.campo10Valor = centavos(linha->jurosMulta);
        // O mês acumulado mostra o total líquido do mês, sem a multa e os juros: a soma
        // dos quadros impressos, como nos meses pagos.
        g.campo11Valor = SomaQuadrosGps(g) - g.campo10Valor;
        g.observacao1 = comDoisBrancos(s.mesAcumulado, p.observacao);
        return g;
    }
    g.campo11Valor = SomaQuadrosGps(g);
    return g;
}

Moeda ContribuicaoDaClasse(const std::vector<ClasseInssGps> &tabela, const QString &competencia, int classe)
{
    if (tabela.empty() || classe < 1 || classe > 10)
        return {};
    auto it = std::find_if(tabela.begin(), tabela.end(),
                           [&](const ClasseInssGps &c) { return c.competencia.trimmed() == competencia.trimmed(); });
    const ClasseInssGps &linha = it != tabela.end() ? *it : tabela.back();
    return linha.contribuicao[classe - 1];
}

GuiaGps GuiaSocio(const SocioGps &s, const QString &telefoneEmpresa, const QString &linhaCodigo,
                  const QString &competencia, Moeda contribuicao)
{
    GuiaGps g;
    g.campo1a = s.nome + QStringLiteral(" - ") + telefoneEmpresa;
    g.campo1b = s.endereco + QStringLiteral(" - ") + s.bairro;
    g.campo1c = s.cidade + QLatin1Char('-') + s.uf + QStringLiteral(" - Cep: ") + s.cep;
    g.campo3 = linhaCodigo.left(4);
    g.campo4 = competencia;
    g.campo5 = s.inscricaoInss;
    g.campo6 = s.classeInss > 0 ? contribuicao : Moeda();
    g.campo11Valor = g.campo6;
    return g;
}

GuiaGps GuiaDomestico(const DomesticoGps &d, const QString &codigoGps, const QString &competencia)
{
    GuiaGps g;
    g.campo1a = comDoisBrancos(d.nome, d.telefone);
    g.campo1b = d.endereco;
    // Complemento e bairro só quando existem.
    for (const QString &parte : {d.complemento, d.bairro})
        if (!parte.trimmed().isEmpty())
            g.campo1b += QStringLiteral(" - ") + parte.trimmed();
    g.campo1c = d.cidade + QLatin1Char('-') + d.uf + QStringLiteral(" - Cep: ") + d.cep;
    g.campo3 = codigoGps;
    g.campo4 = competencia;
    g.campo5 = d.pisPasep;
    return g;
}

} // namespace folha::guias
