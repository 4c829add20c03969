// O mapa fiscal das saídas.
#include "fiscal/relatorios/mapafiscal.h"

#include "fiscal/relatorios/consultafiscal.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/tablelock.h"
#include "platform/report/displayformat.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace fiscal::relatorios {

namespace cpm = fiscal::campos;
using platform::db::Table;

QString TituloMapaFiscal(const QString &razaoSocial, const QString &inicio, const QString &fim)
{
    return QStringLiteral("MAPA FISCAL DE ") + razaoSocial + QStringLiteral(" - ") + QStringLiteral("PERÍODO DE ") + inicio
           + QStringLiteral(" A ") + fim;
}

QString PerguntaNotasMapaFiscal() { return QStringLiteral("Deseja incluir todas as NFs de saídas? (inclusive mod. 1)"); }

QString MensagemMapaFiscalEmUso()
{
    return QStringLiteral("Outra estação está montando o mapa fiscal. Aguarde o fim da impressão e tente de novo.");
}

namespace {

platform::Status abrirMapa(Table &t, const QString &indice)
{
    if (!t.isActive())
        if (auto s = t.open(); !s)
            return s;
    return indice.isEmpty() ? platform::Status() : t.setIndexName(indice);
}

// VlrContabil e BCIcms pelas duas fórmulas do mapa.
void fecharLinhaMapa(LinhaMapaFiscal &l)
{
    l.contabil = l.totalDia - l.cancelamentos - l.descontos;
    l.base = l.contabil - l.st - l.isentas - l.naoTributadas;
}

struct AnaliticoMapa {
    QString situacao;
    double aliquota;
    Currency acumulado, icms;
};

// Aplica uma linha analítica à linha da redução, pela situação tributária.
void aplicarAnalitico(LinhaMapaFiscal &l, const AnaliticoMapa &a)
{
    if (a.situacao == u"0") {
        l.aliquota = a.aliquota;
        l.icms += a.icms;
    } else if (a.situacao == u"1" || a.situacao == u"2" || a.situacao == u"3" || a.situacao == u"4") {
        l.st += a.acumulado;
    } else if (a.situacao == u"5") {
        l.isentas += a.acumulado;
    } else if (a.situacao == u"6" || a.situacao == u"9") {
        l.naoTributadas += a.acumulado;
    } else if (a.situacao == u"7") {
        l.cancelamentos += a.acumulado;
    } else if (a.situacao == u"8") {
        l.descontos += a.acumulado;
    }
}

platform::Status gravarLinhaMapa(Table &t, const LinhaMapaFiscal &l)
{
    if (auto s = t.append(); !s)
        return s;
    const auto texto = [&](const QString &campo, const QString &v) { t.field(campo).setAsString(v); };
    const auto moeda = [&](const QString &campo, Currency v) { t.field(campo).setAsCurrency(v); };
    t.field(cpm::DtEmissao).setValue(l.emissao);
    texto(cpm::NumrMaqn, l.maquina);
    texto(cpm::NumrSerieFabric, l.serieFabricacao);
    texto(cpm::ModDocmFiscal, l.modelo);
    texto(cpm::NumrContadorRedZ, l.contadorZ);
    texto(cpm::NCOOID, l.cooInicial);
    texto(cpm::NCOOFD, l.cooFinal);
    moeda(cpm::VlrGrndTotalInicDia, l.gtInicial);
    moeda(cpm::VlrGrndTotalFinDia, l.gtFinal);
    moeda(cpm::TotalDia, l.totalDia);
    moeda(cpm::TotalCanc, l.cancelamentos);
    moeda(cpm::TotalDesc, l.descontos);
    moeda(cpm::VlrContabil, l.contabil);
    moeda(cpm::VlrST, l.st);
    moeda(cpm::VlrIsento, l.isentas);
    moeda(cpm::VlrNTrib, l.naoTributadas);
    moeda(cpm::BCIcms, l.base);
    t.field(cpm::AliqIcms).setValue(l.aliquota);
    moeda(cpm::VlrIcms, l.icms);
    return t.post();
}

template <typename F> platform::Status percorrerMapa(Table &t, F &&porLinha)
{
    if (auto s = t.first(); !s)
        return s;
    while (!t.isEmpty() && !t.eof()) {
        porLinha();
        if (auto s = t.next(); !s)
            return s;
    }
    return {};
}

QString valorMapa(Currency v) { return Valor(v); }
// A linha dos totais vai com a máscara "0.00": sem o ponto dos milhares.
QString totalMapa(Currency v) { return platform::report::formatCurrency(v, u"0.00"); }

} // namespace

platform::Result<MapaFiscalImpresso> ImprimirMapaFiscal(const TabelasMapaFiscal &t, const QDate &inicio,
                                                        const QDate &fim, bool incluirNotas, const QString &titulo,
                                                        const QDateTime &agora)
{
    if (!t.reducoes || !t.analiticos || !t.saidas || !t.mapa)
        return platform::makeError(QStringLiteral("Tabelas do mapa fiscal não informadas."));
    if (!inicio.isValid() || !fim.isValid())
        return platform::makeError(QStringLiteral("Período inválido."));
    auto caminho = t.mapa->session().tablePath(t.mapa->databaseName(), t.mapa->tableName());
    if (!caminho)
        return caminho.error();
    auto trava = platform::db::TableLock::acquire(*caminho);
    if (!trava) {
        if (trava.error().code == static_cast<int>(platform::db::DbErrorCode::Busy))
            return platform::makeError(MensagemMapaFiscalEmUso(), *caminho, trava.error().code);
        return trava.error();
    }

    if (auto s = abrirMapa(*t.reducoes, QStringLiteral("DATA INDEX")); !s)
        return s.error();
    if (auto s = abrirMapa(*t.analiticos, {}); !s)
        return s.error();
    if (auto s = abrirMapa(*t.saidas, QStringLiteral("DATA INDEX")); !s)
        return s.error();
    if (auto s = abrirMapa(*t.mapa, {}); !s)
        return s.error();

    // As linhas analíticas de cada redução (data e máquina), na ordem da tabela.
    std::map<std::pair<QDate, QString>, std::vector<AnaliticoMapa>> analiticos;
    Table &ecfa = *t.analiticos;
    if (auto s = percorrerMapa(ecfa, [&] {
            const platform::db::Field &aliq = ecfa.field(cpm::AliqSubsTrib);
            analiticos[{ecfa.field(cpm::DtEmissao).asDate(), ecfa.field(cpm::NumrMaqn).asString()}].push_back(
                {ecfa.field(cpm::StucTrib).asString(), aliq.isNull() ? 0.0 : aliq.asFloat(),
                 MoedaDaLinha(ecfa, cpm::VlrAcumTotalizParcial), MoedaDaLinha(ecfa, cpm::VlrIcms)});
        });
        !s)
        return s.error();

    MapaFiscalImpresso saida;
    std::vector<LinhaMapaFiscal> &linhas = saida.linhas;
    Table &ecfm = *t.reducoes;
    if (auto s = percorrerMapa(ecfm, [&] {
            const QDate data = ecfm.field(cpm::DtEmissao).asDate();
            if (!data.isValid() || data < inicio || data > fim)
                return;
            LinhaMapaFiscal l;
            l.emissao = data;
            l.maquina = ecfm.field(cpm::NumrMaqn).asString();
            l.serieFabricacao = ecfm.field(cpm::NumrSerieFabric).asString();
            l.modelo = ecfm.field(cpm::ModDocmFiscal).asString();
            l.contadorZ = ecfm.field(cpm::NumrContadorRedZ).asString();
            l.cooInicial = ecfm.field(cpm::NCOOID).asString();
            l.cooFinal = ecfm.field(cpm::NCOOFD).asString();
            l.gtInicial = MoedaDaLinha(ecfm, cpm::VlrGrndTotalInicDia);
            l.gtFinal = MoedaDaLinha(ecfm, cpm::VlrGrndTotalFinDia);
            l.totalDia = l.gtFinal - l.gtInicial;
            const auto it = analiticos.find({data, l.maquina});
            if (it != analiticos.end())
                for (const AnaliticoMapa &a : it->second)
                    aplicarAnalitico(l, a);
            fecharLinhaMapa(l);
            linhas.push_back(l);
        });
        !s)
        return s.error();

    if (incluirNotas) {
        Table &said = *t.saidas;
        if (auto s = percorrerMapa(said, [&] {
                const QDate data = said.field(cpm::Data).asDate();
                if (!data.isValid() || data < inicio || data > fim)
                    return;
                LinhaMapaFiscal l;
                l.emissao = data;
                l.modelo = said.field(cpm::Serie).asString().left(2);
                l.cooInicial = said.field(cpm::Nota).asString();
                l.cooFinal = said.field(cpm::NotaA).asString();
                // Uma nota igual a uma linha já posta (série, data e números) não entra.
                const bool repetida = std::any_of(linhas.begin(), linhas.end(), [&](const LinhaMapaFiscal &o) {
                    return o.modelo == l.modelo && o.emissao == l.emissao && o.cooInicial == l.cooInicial
                           && o.cooFinal == l.cooFinal;
                });
                if (repetida)
                    return;
                l.totalDia = MoedaDaLinha(said, cpm::Valor_Contabil);
                l.isentas = MoedaDaLinha(said, cpm::Isento_de_ICMS);
                l.naoTributadas = MoedaDaLinha(said, cpm::Outras_ICMS);
                const platform::db::Field &aliq = said.field(cpm::Aliquota_do_ICMS);
                l.aliquota = aliq.isNull() ? 0.0 : aliq.asFloat();
                l.icms = MoedaDaLinha(said, cpm::ICMS);
                fecharLinhaMapa(l);
                linhas.push_back(l);
            });
            !s)
            return s.error();
    }

    // A tabela de trabalho só com o mapa desta execução.
    if (auto s = t.mapa->emptyTable(); !s)
        return s.error();
    for (const LinhaMapaFiscal &l : linhas)
        if (auto s = gravarLinhaMapa(*t.mapa, l); !s)
            return s.error();

    // A ordem do índice principal (data, máquina, série de fabricação, modelo,
    // contador Z); as linhas iguais ficam na ordem em que foram postas.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaMapaFiscal &a, const LinhaMapaFiscal &b) {
        return std::tie(a.emissao, a.maquina, a.serieFabricacao, a.modelo, a.contadorZ)
               < std::tie(b.emissao, b.maquina, b.serieFabricacao, b.modelo, b.contadorZ);
    });

    TabelaImpressa tab;
    tab.titulo = QStringLiteral("Mapa Fiscal");
    tab.papel = platform::report::Paper::Letter;
    tab.orientacao = platform::report::Orientation::Landscape;
    tab.fonte = 6.5;
    tab.agora = agora;
    tab.cabecalho = {{titulo, Align::Center, true, platform::report::SystemField::PageNumber, QStringLiteral("Folha: ")}};
    // Os números do cupom e o grande total têm dois níveis: o título do grupo sobre
    // o início e o fim do dia.
    const QString inicioDia = QStringLiteral("Início do Dia"), fimDia = QStringLiteral("Fim do Dia");
    tab.colunas = {{QStringLiteral("Data"), 15},        {QStringLiteral("Redução Z"), 14},
                   {inicioDia, 17},                     {fimDia, 17},
                   {inicioDia, 20, Align::Right},       {fimDia, 20, Align::Right},
                   {QStringLiteral("Total do dia"), 16, Align::Right}, {QStringLiteral("Cancelamentos"), 19, Align::Right},
                   {QStringLiteral("Descontos"), 15, Align::Right},  {QStringLiteral("Vlr. Contábil"), 17, Align::Right},
                   {QStringLiteral("Subst."), 14, Align::Right},     {QStringLiteral("Isenção"), 14, Align::Right},
                   {QStringLiteral("Não-Trib."), 15, Align::Right},  {QStringLiteral("Base de Cálc."), 17, Align::Right},
                   {QStringLiteral("Alíq."), 9, Align::Right},       {QStringLiteral("Tributo"), 15.9, Align::Right}};
    tab.grupos = {{QStringLiteral("COO - Nr. do Cupom"), 2, 2}, {QStringLiteral("Grande Total"), 4, 2}};
    LinhaMapaFiscal &soma = saida.totais;
    for (const LinhaMapaFiscal &l : linhas) {
        tab.linhas.push_back({DataCurta(l.emissao), l.contadorZ, l.cooInicial, l.cooFinal, valorMapa(l.gtInicial),
                              valorMapa(l.gtFinal), valorMapa(l.totalDia), valorMapa(l.cancelamentos),
                              valorMapa(l.descontos), valorMapa(l.contabil), valorMapa(l.st), valorMapa(l.isentas),
                              valorMapa(l.naoTributadas), valorMapa(l.base),
                              platform::report::formatNumber(l.aliquota, u"0.00"), valorMapa(l.icms)});
        soma.totalDia += l.totalDia;
        soma.cancelamentos += l.cancelamentos;
        soma.descontos += l.descontos;
        soma.contabil += l.contabil;
        soma.st += l.st;
        soma.isentas += l.isentas;
        soma.naoTributadas += l.naoTributadas;
        soma.base += l.base;
        soma.icms += l.icms;
    }
    tab.rotuloTotais = QStringLiteral("Totais");
    tab.totais = {QString(),
                  QString(),
                  QString(),
                  QString(),
                  QString(),
                  QString(),
                  totalMapa(soma.totalDia),
                  totalMapa(soma.cancelamentos),
                  totalMapa(soma.descontos),
                  totalMapa(soma.contabil),
                  totalMapa(soma.st),
                  totalMapa(soma.isentas),
                  totalMapa(soma.naoTributadas),
                  totalMapa(soma.base),
                  QString(),
                  totalMapa(soma.icms)};
    saida.documento = ImprimirTabela(tab);
    return saida;
}

} // namespace fiscal::relatorios
