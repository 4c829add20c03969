#include "fiscal/caixa/impressaocaixa.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/relatorios/tabelaimpressa.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <QHash>

#include <map>

namespace fiscal::caixa {

namespace c = fiscal::campos;
using platform::db::Dataset;
using platform::db::Table;
using platform::report::Align;
using platform::report::Band;
using platform::report::mm;
using platform::report::mmRect;

namespace {

struct Cadastro {
    QString descricao, extra;
};

/// Um cadastro pequeno (históricos ou contas) lido para a memória, pelo código.
Result<QHash<QString, Cadastro>> lerCadastro(Dataset *d, const QString &campoCodigo, const QString &campoExtra)
{
    QHash<QString, Cadastro> mapa;
    if (!d)
        return mapa;
    const auto marca = d->bookmark();
    if (auto s = d->first(); !s)
        return s.error();
    while (!d->eof() && !d->isEmpty()) {
        const QString codigo = d->field(campoCodigo).asString();
        // Com códigos repetidos vale o primeiro, como na busca do código.
        if (!mapa.contains(codigo))
            mapa.insert(codigo, {d->field(c::Descricao_SemAcento).asString(), d->field(campoExtra).asString()});
        if (auto s = d->next(); !s)
            return s.error();
    }
    if (marca.isValid())
        (void)d->gotoBookmark(marca);
    return mapa;
}

// Os valores do livro saem com a máscara "0.00": a vírgula decimal, sem o ponto dos
// milhares ("1900,00").
QString valor(Currency v) { return fiscal::relatorios::ValorSemMilhar(v); }

bool sintetico(LeiauteCaixa l)
{
    return l == LeiauteCaixa::SinteticoPorHistorico || l == LeiauteCaixa::SinteticoPorConta;
}

} // namespace

Result<LivroCaixaDoPeriodo> LerLivroCaixa(Table &caixa, Dataset *historicos, Dataset *contas,
                                         const PedidoLivroCaixa &pedido)
{
    auto hist = lerCadastro(historicos, c::CodHist, c::CodConta);
    if (!hist)
        return hist.error();
    auto ctas = lerCadastro(contas, c::CodConta, c::CentroCusto);
    if (!ctas)
        return ctas.error();
    if (caixa.isEditing())
        if (auto s = caixa.post(); !s)
            return s.error();
    if (auto s = caixa.cancelRange(); !s)
        return s.error();
    if (auto s = caixa.setIndexName(QStringLiteral("DATA E/S INDEX")); !s)
        return s.error();

    const bool porConta = pedido.leiaute == LeiauteCaixa::AnaliticoPorConta;
    LivroCaixaDoPeriodo livro;
    std::map<QString, LinhaSinteticaCaixa> grupos;
    Currency saldoConta;
    bool primeira = true;
    Currency corrido;
    if (auto s = caixa.first(); !s)
        return s.error();
    const platform::db::Field &fData = caixa.field(c::Data), &fEntrada = caixa.field(c::Entrada),
                              &fSaida = caixa.field(c::Saida), &fConta = caixa.field(c::Diario_Conta_Debitada),
                              &fHist = caixa.field(c::Diario_Conta_Creditada), &fId = caixa.field(c::ID),
                              &fDescricao = caixa.field(c::Descricao), &fSaldo = caixa.field(c::Saldo);
    for (; !caixa.eof() && !caixa.isEmpty();) {
        const QDate data = fData.asDate();
        if (data > pedido.final)
            break;
        const Currency entrada = fEntrada.asCurrency();
        const Currency saida = fSaida.asCurrency();
        const QString codConta = fConta.asString();
        const QString codHist = fHist.asString();
        const bool daConta = !porConta || codConta == pedido.conta;
        if (data < pedido.inicial) {
            if (porConta && daConta)
                saldoConta += entrada - saida;
        } else if (daConta) {
            if (sintetico(pedido.leiaute)) {
                const bool porHist = pedido.leiaute == LeiauteCaixa::SinteticoPorHistorico;
                const QString codigo = porHist ? codHist : codConta;
                auto &g = grupos[codigo];
                g.codigo = codigo;
                g.descricao = (porHist ? hist->value(codigo) : ctas->value(codigo)).descricao;
                g.entradas += entrada;
                g.saidas += saida;
            } else {
                LinhaLivroCaixa l;
                l.id = fId.asInteger();
                l.data = data;
                l.complemento = fDescricao.asString();
                l.codHist = codHist;
                l.descrHist = hist->value(codHist).descricao;
                l.codConta = codConta;
                const Cadastro conta = ctas->value(codConta);
                l.descrConta = conta.descricao;
                l.centroCusto = conta.extra;
                l.entrada = entrada;
                l.saida = saida;
                const Currency gravado = fSaldo.asCurrency();
                if (primeira) {
                    livro.saldoAnterior = porConta ? saldoConta : gravado - (entrada - saida);
                    corrido = porConta ? saldoConta + entrada - saida : gravado;
                } else {
                    corrido += entrada - saida;
                }
                l.saldo = pedido.leiaute == LeiauteCaixa::Simples ? gravado : corrido;
                primeira = false;
                livro.linhas.push_back(std::move(l));
            }
        }
        if (auto s = caixa.next(); !s)
            return s.error();
    }
    for (auto &[codigo, g] : grupos)
        livro.sinteticas.push_back(std::move(g));
    return livro;
}

QString NumeroFolhaCaixa(int vezavInicial, int pagina)
{
    return QString::number(vezavInicial + pagina - 1).rightJustified(4, u'0');
}

QString SufixoPeriodoCaixa(const QDate &final) { return final.toString(QStringLiteral("dd-MM-yyyy")); }

QString RotuloLivroCaixa(const PedidoLivroCaixa &p)
{
    const QString ini = p.inicial.toString(QStringLiteral("dd/MM/yyyy"));
    const QString fim = p.final.toString(QStringLiteral("dd/MM/yyyy"));
    switch (p.leiaute) {
    case LeiauteCaixa::Simples:
    case LeiauteCaixa::Analitico:
        return QStringLiteral("Analítico - Período de ") + ini + QStringLiteral(" a ") + fim;
    case LeiauteCaixa::AnaliticoPorConta:
        return QStringLiteral("Analítico por conta: ") + p.conta + QStringLiteral(" - Período de ") + ini
            + QStringLiteral(" a ") + fim;
    case LeiauteCaixa::SinteticoPorHistorico:
        return QStringLiteral("Sintético por Histórico Padrão - De ") + ini + QStringLiteral(" a ") + fim;
    case LeiauteCaixa::SinteticoPorConta:
        return QStringLiteral("Sintético-Por Conta - De ") + ini + QStringLiteral(" a ") + fim;
    }
    return {};
}

namespace {

constexpr double kLinha = 4.2;     // mm
constexpr double kLargura = 190;  // a largura impressa da folha Carta, mm

// As colunas dos valores: débito, crédito e saldo; no sintético, débito e crédito à direita.
constexpr double kValor = 29;
constexpr double kDebito = 100;
constexpr double kCredito = 130;
constexpr double kSaldo = 161;

QFont fonte(bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    f.setBold(negrito);
    return f;
}

platform::report::Element &texto(Band &b, double x, double y, double w, const QString &t, Align a = Align::Left,
                                 bool negrito = false)
{
    auto &e = b.addLabel(mmRect(x, y, w, kLinha), t, a);
    e.font = fonte(negrito);
    return e;
}

platform::report::Element &campo(Band &b, double x, double y, double w, const QString &nome, Align a = Align::Left)
{
    auto &e = b.addField(mmRect(x, y, w, kLinha), nome, {}, a);
    e.font = fonte();
    return e;
}

void cabecalho(platform::report::Report &r, const EmpresaLivroCaixa &e, const PedidoLivroCaixa &p)
{
    Band &h = r.pageHeader();
    h.height = mm(kLinha * 7);
    texto(h, 0, 0, kLargura, QStringLiteral("LIVRO CAIXA"), Align::Center, true);
    if (!e.site.isEmpty())
        texto(h, kCredito, 0, kLargura - kCredito, e.site, Align::Right);
    texto(h, 0, kLinha, 20, QStringLiteral("EMPRESA:"));
    texto(h, 20, kLinha, 110, e.razaoSocial);
    texto(h, 135, kLinha, 22, QStringLiteral("FOLHA Nº"));
    const int inicial = p.vezavInicial;
    auto &folha = h.addSystem(mmRect(157, kLinha, 33, kLinha), platform::report::SystemField::PageNumber);
    folha.font = fonte();
    folha.onPrint = [inicial](QString &t) { t = NumeroFolhaCaixa(inicial, t.toInt()); };
    texto(h, 0, 2 * kLinha, 22, QStringLiteral("INSCR. EST.:"));
    texto(h, 22, 2 * kLinha, 60, comum::InscricaoEstadualImpressa(e.inscricaoEstadual, e.uf));
    // O livro sem histórico padrão e o sintético trazem sempre o CNPJ; o analítico, só
    // quando a empresa o tem. O livro sem histórico padrão traz o período sem legenda.
    const bool simples = p.leiaute == LeiauteCaixa::Simples;
    if (simples || sintetico(p.leiaute) || !e.cnpj.isEmpty()) {
        texto(h, 80, 2 * kLinha, 27, simples ? QStringLiteral("CNPJ(MF):") : QStringLiteral("INSCR. CNPJ(MF):"));
        texto(h, 107, 2 * kLinha, 33, comum::CnpjCpfImpresso(e.cnpj));
    }
    if (!e.ceiInss.isEmpty() && !sintetico(p.leiaute)) {
        texto(h, 141, 2 * kLinha, 16, QStringLiteral("CEI/INSS:"));
        texto(h, 157, 2 * kLinha, 33, e.ceiInss);
    }
    if (!simples)
        texto(h, 0, 3 * kLinha, 22, QStringLiteral("RELATÓRIO:"));
    texto(h, 22, 3 * kLinha, kLargura - 22, RotuloLivroCaixa(p), Align::Center);
    h.addLine(mmRect(0, 4 * kLinha + 1, kLargura, 0));
    const double yt = 5 * kLinha;
    if (sintetico(p.leiaute)) {
        texto(h, 0, yt, 12, QStringLiteral("Cód."), Align::Left, true);
        texto(h, 14, yt, 114, p.leiaute == LeiauteCaixa::SinteticoPorHistorico
                                   ? QStringLiteral("Descrição do Histórico")
                                   : QStringLiteral("Descrição da Conta"), Align::Left, true);
        texto(h, kCredito, yt, kValor, QStringLiteral("DÉBITO"), Align::Right, true);
        texto(h, kSaldo, yt, kValor, QStringLiteral("CRÉDITO"), Align::Right, true);
    } else {
        texto(h, 0, yt, 95, QStringLiteral("HISTÓRICO"), Align::Left, true);
        texto(h, kDebito, yt, kValor, QStringLiteral("DÉBITO"), Align::Right, true);
        texto(h, kCredito, yt, kValor, QStringLiteral("CRÉDITO"), Align::Right, true);
        texto(h, kSaldo, yt, kValor, QStringLiteral("SALDO"), Align::Right, true);
    }
    h.addLine(mmRect(0, 6 * kLinha + 1, kLargura, 0));

    r.pageFooter().height = mm(2);
    r.pageFooter().addLine(mmRect(0, 0.5, kLargura, 0));
}

} // namespace

platform::report::Document ImprimirLivroCaixa(const LivroCaixaDoPeriodo &livro, const EmpresaLivroCaixa &empresa,
                                              const PedidoLivroCaixa &pedido)
{
    platform::report::Report r;
    // A folha do livro caixa: Carta, com quem processou na margem de cima.
    comum::PaginaRelatorio(r, QStringLiteral("Livro Caixa"), empresa.processadoPor);
    r.page.paper = platform::report::Paper::Letter;
    r.printIfEmpty = true;
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    cabecalho(r, empresa, pedido);

    platform::report::MemoryDataSource dados;
    if (sintetico(pedido.leiaute)) {
        dados.setFields({QStringLiteral("linhaCodigo"), QStringLiteral("linhaDescricao"), QStringLiteral("linhaEntradas"),
                         QStringLiteral("linhaSaidas")});
        for (const auto &s : livro.sinteticas)
            dados.append({s.codigo, s.descricao, valor(s.entradas), valor(s.saidas)});
        Band &d = r.detail();
        d.height = mm(kLinha);
        campo(d, 0, 0, 12, QStringLiteral("linhaCodigo"));
        auto &desc = campo(d, 14, 0, kCredito - 16, QStringLiteral("linhaDescricao"));
        desc.wordWrap = desc.stretch = true;
        campo(d, kCredito, 0, kValor, QStringLiteral("linhaEntradas"), Align::Right);
        campo(d, kSaldo, 0, kValor, QStringLiteral("linhaSaidas"), Align::Right);
    } else {
        const bool simples = pedido.leiaute == LeiauteCaixa::Simples;
        dados.setFields({QStringLiteral("linhaData"), QStringLiteral("linhaHistorico"), QStringLiteral("linhaComplemento"),
                         QStringLiteral("linhaEntrada"), QStringLiteral("linhaSaida"), QStringLiteral("linhaSaldo")});
        for (const auto &l : livro.linhas) {
            QString linha1 = simples ? l.complemento : l.descrHist;
            QString linha2;
            if (!simples) {
                linha2 = l.complemento;
                if (pedido.imprimirConta)
                    linha2 += QStringLiteral("   ") + l.codConta + QStringLiteral(" - ") + l.descrConta;
            }
            dados.append({l.data, linha1, linha2, valor(l.entrada), valor(l.saida), valor(l.saldo)});
        }
        Band &t = r.titleBand();
        t.height = mm(kLinha + 1);
        t.enabled = livro.saldoAnterior != Currency();
        texto(t, kDebito, 0.5, kSaldo - kDebito, QStringLiteral("Saldo anterior:"), Align::Right, true);
        texto(t, kSaldo, 0.5, kValor, valor(livro.saldoAnterior), Align::Right, true);

        auto &g = r.addGroup(QStringLiteral("linhaData"));
        g.header.height = mm(kLinha + 1);
        auto &dia = g.header.addExpression(mmRect(0, 0.5, 120, kLinha), [&dados]() -> QString {
            return QStringLiteral("Movimento do Caixa de ")
                + dados.value(QStringLiteral("linhaData")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        });
        dia.font = fonte(true);

        Band &d = r.detail();
        d.height = mm(kLinha);
        auto &h1 = campo(d, 0, 0, kDebito - 2, QStringLiteral("linhaHistorico"));
        h1.wordWrap = h1.stretch = simples;
        campo(d, kDebito, 0, kValor, QStringLiteral("linhaEntrada"), Align::Right);
        campo(d, kCredito, 0, kValor, QStringLiteral("linhaSaida"), Align::Right);
        campo(d, kSaldo, 0, kValor, QStringLiteral("linhaSaldo"), Align::Right);
        if (!simples) {
            // A segunda linha (o complemento e a conta) só quando há o que mostrar.
            Band &seg = d.addChild(mm(kLinha));
            auto &h2 = campo(seg, 4, 0, kLargura - 4, QStringLiteral("linhaComplemento"));
            // O complemento (82 caracteres) cabe na linha; com a conta ao lado, quebra.
            h2.wordWrap = h2.stretch = pedido.imprimirConta;
            seg.beforePrint = [&dados](platform::report::PrintContext &ctx) {
                ctx.print = !dados.value(QStringLiteral("linhaComplemento")).toString().isEmpty();
            };
        }
    }
    r.data = &dados;
    // O livro simples e o sintético terminam com um traço (o saldo de cada linha já é o
    // do livro); o analítico só com o do rodapé.
    if (pedido.leiaute == LeiauteCaixa::Simples || sintetico(pedido.leiaute)) {
        Band &soma = r.summary();
        soma.height = mm(2);
        soma.addLine(mmRect(0, 0.5, kLargura, 0));
    }
    return r.run();
}

} // namespace fiscal::caixa
