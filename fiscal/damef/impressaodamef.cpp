#include "fiscal/damef/impressaodamef.h"

#include "fiscal/tabelas/campos.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"

#include <algorithm>

namespace fiscal::damef {

namespace C = fiscal::campos;
namespace R = platform::report;

namespace {

const QString kTitulo = QStringLiteral("D A M E F - Declaração Anual do Movimento Econômico e Fiscal");

QFont fonte(double pontos, bool negrito = false)
{
    QFont f = R::defaultFont(pontos);
    f.setFamily(QStringLiteral("Arial"));
    f.setBold(negrito);
    return f;
}

QString valor(const std::map<QString, Currency> &valores, const QString &campo)
{
    const auto v = valores.find(campo);
    return R::formatCurrency(v == valores.end() ? Currency() : v->second, u"#,##0.00");
}

/// Escreve numa faixa, linha a linha, de cima para baixo (medidas em mm).
class Folha {
public:
    explicit Folha(R::Band &faixa) : m_faixa(faixa) {}

    void texto(double x, double largura, const QString &t, double pontos = 8, bool negrito = false,
               R::Align a = R::Align::Left)
    {
        m_faixa.addLabel(R::mmRect(x, m_y, largura, 4.2), t, a).font = fonte(pontos, negrito);
    }
    void quantia(double x, double largura, const QString &t) { texto(x, largura, t, 8, false, R::Align::Right); }
    /// Um traço sob a última linha escrita.
    void linha()
    {
        m_faixa.addLine(R::mmRect(0, m_y + 0.5, 190, 0));
        m_y += 1.5;
    }
    void desce(double mm = 4.5) { m_y += mm; }
    void fechar() { m_faixa.height = R::mm(m_y + 2); }

private:
    R::Band &m_faixa;
    double m_y = 0;
};

void cabecalho(Folha &f, const QString &subtitulo, const QString &secao, const EmpresaDamef &e, const QDate &de,
               const QDate &ate)
{
    const QString dma = QStringLiteral("dd/MM/yyyy");
    f.texto(0, 190, kTitulo, 10, true, R::Align::Center);
    f.desce(6);
    f.texto(0, 190, subtitulo, 10, true, R::Align::Center);
    f.desce(6);
    if (!secao.isEmpty()) {
        f.texto(0, 190, secao, 9, true, R::Align::Center);
        f.desce(7);
    }
    f.texto(0, 18, QStringLiteral("Empresa:"), 8, true);
    f.texto(18, 172, e.razaoSocial);
    f.desce();
    f.texto(0, 18, QStringLiteral("C.N.P.J.:"), 8, true);
    f.texto(18, 50, e.cnpj);
    f.texto(75, 25, QStringLiteral("Inscr. Estadual:"), 8, true);
    f.texto(100, 50, e.inscricaoEstadual);
    f.desce();
    f.texto(0, 18, QStringLiteral("Período:"), 8, true);
    f.texto(18, 20, de.toString(dma));
    f.texto(38, 5, QStringLiteral("a"));
    f.texto(43, 20, ate.toString(dma));
    f.desce();
    f.linha();
}

void movimento(const DeclaracaoDamef &d, const EmpresaDamef &e, const QDate &de, const QDate &ate, bool saidas,
               R::Report &r)
{
    r.title = saidas ? QStringLiteral("DAMEF - Saídas") : QStringLiteral("DAMEF - Entradas");
    Folha f(r.detail());
    const CabecalhoMovimentoDamef cab = CabecalhoMovimento(saidas);
    cabecalho(f, QStringLiteral("Resumo Anual das Operações e Prestações"), cab.secao, e, de, ate);
    const double x[] = {0, 50, 85, 120, 155};
    const double largura = 35;
    f.texto(x[1], 105, cab.comIcms, 9, true, R::Align::Center);
    f.texto(x[4] - 15, largura + 15, cab.semIcms, 9, true, R::Align::Right);
    f.desce();
    f.texto(x[0], 50, cab.colunas[0], 8, true);
    for (int c = 1; c < cab.colunas.size(); ++c)
        f.texto(x[c], largura, cab.colunas[c], 8, true, R::Align::Right);
    f.desce();
    f.linha();

    const auto &v = saidas ? d.saidas : d.entradas;
    for (const QuadroDamef &q : QuadrosMovimentoDamef(saidas, false)) {
        if (q.titulo.isEmpty()) {
            f.linha();
        } else {
            f.texto(x[0], 50, q.titulo, 9, true);
            f.desce();
        }
        for (const LinhaQuadroDamef &l : q.linhas) {
            f.texto(x[0] + (l.total ? 0 : 3), 47, l.rotulo, 8, l.total);
            for (int c = 0; c < l.campos.size(); ++c)
                f.quantia(x[c + 1], largura, valor(v, l.campos[c]));
            f.desce();
        }
        if (!q.titulo.isEmpty())
            f.desce(2);
    }
    f.fechar();
}

void declaracao(const DeclaracaoDamef &d, const EmpresaDamef &e, const QDate &de, const QDate &ate, R::Report &r)
{
    r.title = QStringLiteral("DAMEF");
    Folha f(r.detail());
    cabecalho(f, QStringLiteral("Microempresa e Empresa de Pequeno Porte"), {}, e, de, ate);
    const auto &t = d.totais;
    // Rótulo e valores de uma linha a partir de `x`; as colunas de valores 40 mm
    // uma da outra.
    auto linha = [&f, &t](double x, const LinhaQuadroDamef &l, double larguraRotulo) {
        f.texto(x, larguraRotulo, l.rotulo);
        for (int c = 0; c < l.campos.size(); ++c)
            f.quantia(x + larguraRotulo + 40 * c, 35, valor(t, l.campos[c]));
    };
    for (const QuadroDamef &q : QuadrosDeclaracaoDamef()) {
        f.desce(2);
        f.texto(0, 190, q.titulo, 9, true);
        f.desce();
        // Os rótulos longos (os das exclusões) pedem uma coluna mais larga.
        const bool longos = std::any_of(q.linhas.cbegin(), q.linhas.cend(),
                                        [](const LinhaQuadroDamef &l) { return l.rotulo.size() > 30; });
        const double larguraRotulo = longos ? 85 : 50;
        if (q.colunas.size() > 1) {
            for (int c = 0; c < q.colunas.size(); ++c)
                f.texto(larguraRotulo + 40 * c, 35, q.colunas[c], 8, true, R::Align::Right);
            f.desce();
        }
        const int porColuna = q.linhasPorColuna > 0 ? q.linhasPorColuna : int(q.linhas.size());
        for (int i = 0; i < porColuna; ++i) {
            linha(0, q.linhas[i], larguraRotulo);
            if (i + porColuna < q.linhas.size())
                linha(100, q.linhas[i + porColuna], larguraRotulo);
            f.desce();
        }
    }
    f.fechar();
}

} // namespace

QStringList RotulosDespesasDamef()
{
    return {QStringLiteral("Pro-Labore"),        QStringLiteral("Salários/Comissões"),
            QStringLiteral("Encargos Sociais"),  QStringLiteral("Serviços Profissionais"),
            QStringLiteral("Propaganda/Publicidade"), QStringLiteral("Tributos/Taxas"),
            QStringLiteral("Aluguéis/Condomínios"), QStringLiteral("Água/Luz/Telefone"),
            QStringLiteral("Fretes/Carretos"),   QStringLiteral("Combustíveis/Lubrificantes"),
            QStringLiteral("Seguros"),           QStringLiteral("Despesas Financeiras"),
            QStringLiteral("Despesas Gerais"),   QStringLiteral("Outras")};
}

CabecalhoMovimentoDamef CabecalhoMovimento(bool saidas)
{
    return {saidas ? QStringLiteral("SAÍDAS") : QStringLiteral("ENTRADAS"),
            saidas ? QStringLiteral("Operações com Débitos de ICMS") : QStringLiteral("Operações com Créditos de ICMS"),
            saidas ? QStringLiteral("Operações sem Débitos") : QStringLiteral("Operações sem Créditos"),
            {QStringLiteral("Natureza"), QStringLiteral("Vlr Contábil"), QStringLiteral("BC ICMS"),
             QStringLiteral("ICMS"), QStringLiteral("de ICMS")}};
}

QList<QuadroDamef> QuadrosMovimentoDamef(bool saidas, bool transferenciasExterior)
{
    const QStringList colunas = {QStringLiteral("Contabil"), QStringLiteral("BCIcms"), QStringLiteral("Icms"),
                                 QStringLiteral("Outras")};
    auto linha = [&colunas](const QString &rotulo, const QString &origem, const QString &natureza, bool total) {
        LinhaQuadroDamef l{rotulo, {}, total};
        for (const QString &c : colunas)
            l.campos << origem + QStringLiteral("Vlr") + c + u'_' + natureza;
        return l;
    };
    const QStringList cabecalhos = CabecalhoMovimento(saidas).colunas.mid(1);
    const QString primeira = saidas ? QStringLiteral("Vendas") : QStringLiteral("Compras");
    const QStringList naturezas = {primeira,
                                   QStringLiteral("Transf"), QStringLiteral("Dev"), QStringLiteral("Energia"),
                                   QStringLiteral("Comunic"), QStringLiteral("Transp"), QStringLiteral("Outros")};
    const QStringList rotulos = {primeira,
                                 QStringLiteral("Transferências"), QStringLiteral("Devoluções"),
                                 QStringLiteral("Energia Elétrica"), QStringLiteral("Comunicações"),
                                 QStringLiteral("Transportes"), QStringLiteral("Outros")};
    const struct {
        const char *origem, *titulo;
    } blocos[] = {{"Int", "Do Estado"}, {"Fora", "De Outros Estados"}, {"Ext", "Do Exterior"}};
    QList<QuadroDamef> r;
    for (const auto &b : blocos) {
        const QString origem = QString::fromLatin1(b.origem);
        QuadroDamef q{QString::fromUtf8(b.titulo), cabecalhos, {}};
        for (int n = 0; n < naturezas.size(); ++n)
            if (transferenciasExterior || origem != u"Ext" || naturezas[n] != u"Transf")
                q.linhas << linha(rotulos[n], origem, naturezas[n], false);
        q.linhas << linha(QStringLiteral("Sub - Total"), origem, QStringLiteral("Total"), true);
        r << q;
    }
    r << QuadroDamef{{}, cabecalhos, {linha(QStringLiteral("Total"), QStringLiteral("Geral"), QStringLiteral("Total"), true)}};
    return r;
}

QList<QuadroDamef> QuadrosDeclaracaoDamef()
{
    using common::tabelas::NomeCampo;
    auto simples = [](const char *rotulo, NomeCampo campo, bool total = false) {
        return LinhaQuadroDamef{QString::fromUtf8(rotulo), {QString(campo)}, total};
    };
    auto entradasSaidas = [](const char *rotulo, const QString &entradas, const QString &saidas, bool total = false) {
        return LinhaQuadroDamef{QString::fromUtf8(rotulo), {entradas, saidas}, total};
    };
    const QStringList colunasES = {QStringLiteral("ENTRADAS"), QStringLiteral("SAÍDAS")};
    QList<QuadroDamef> r;

    QuadroDamef despesas{QStringLiteral("DESPESAS OPERACIONAIS"), {QString()}, {}, 8};
    const char *rotulosDespesas[] = {"Pro-Labore:", "Salários / Comissões:", "Encargos Sociais:",
                                     "Serviços Profissionais:", "Propaganda / Publicidade:", "Tributos / Taxas:",
                                     "Aluguéis / Condomínios:", "Água / Luz / Telefone:", "Fretes / Carretos:",
                                     "Combustíveis / Lubrificantes:", "Seguros:", "Despesas Financeiras:",
                                     "Despesas Gerais:", "Outras:"};
    const QStringList camposDespesas = CamposDespesasDamef();
    for (int i = 0; i < camposDespesas.size(); ++i)
        despesas.linhas << LinhaQuadroDamef{QString::fromUtf8(rotulosDespesas[i]), {camposDespesas[i]}};
    despesas.linhas << simples("TOTAL:", C::DO_Total, true);
    r << despesas;

    QuadroDamef operacoes{QStringLiteral("OPERAÇÕES E PRESTAÇÕES"), colunasES, {}};
    const struct {
        const char *rotulo, *campo;
    } linhasOp[] = {{"Valor Contábil:", "VlrContabil"}, {"Base de Cálculo:", "BCIcms"}, {"ICMS:", "Icms"},
                    {"Oper.Prest.S/Créd. ICMS:", "SemIcms"}, {"Autuações Fiscais:", "Autuacoes"}};
    for (const auto &l : linhasOp)
        operacoes.linhas << entradasSaidas(l.rotulo, QStringLiteral("OP_E_") + QLatin1String(l.campo),
                                           QStringLiteral("OP_S_") + QLatin1String(l.campo));
    r << operacoes;

    r << QuadroDamef{QStringLiteral("TOTAL DE EXCLUSÕES"), {QString()},
                     {simples("Exclusões de Entradas:", C::Excl_Entr), simples("Exclusões de Saidas:", C::Excl_Said)}};
    r << QuadroDamef{QStringLiteral("VAF"), {QString()},
                     {simples("Saidas VAF:", C::VAF_Saidas), simples("Entradas VAF:", C::VAF_Entradas),
                      simples("Outras Entradas:", C::VAF_OutrasEntradas), simples("VAF:", C::VAF_VAF, true)}};

    QuadroDamef exclusoes{QStringLiteral("EXCLUSÕES"), colunasES, {}};
    const struct {
        const char *rotulo, *campo;
    } linhasExclusao[] = {
        {"Parcela ICMS retida por S.T.", "ParcelaIcms"},
        {"Entrega futura (Simples Faturamento)", "EntregaFutura"},
        {"Parcela IPI que não integre B. C. do ICMS", "ParcelaIPI"},
        {"Ativo Imobilizado", "Ativo"},
        {"Material de uso e consumo", "MaterialUsoCons"},
        {"Mercadoria com suspensão do ICMS", "Mercadoria"},
        {"Simples remessa (por conta e ordem de terceiros)", "SimplesRemessa"},
        {"Energia elétrica/Comunicação", "EnergiaComunic"},
        {"Transporte (parcela não utilizada)", "TranspNUtil"},
        {"Transporte internacional sem tranbordo no país", "TranspInternac"},
        {"Subcontratação de serviço de transporte ", "SubContr"},
        {"Transportes iniciados em outras unidades da federação", "TranspOutrUF"},
        {"Remessa/Retorno armazenamento/Consignação/Depósito", "RemessaConsigDep"},
        {"Outras", "Outras"},
        {"TOTAL", "Total"},
    };
    for (const auto &l : linhasExclusao)
        exclusoes.linhas << entradasSaidas(l.rotulo, QStringLiteral("Entr_") + QLatin1String(l.campo),
                                           QStringLiteral("Said_") + QLatin1String(l.campo),
                                           qstrcmp(l.campo, "Total") == 0);
    r << exclusoes;

    r << QuadroDamef{QStringLiteral("VAF"), {QString()},
                     {simples("Saidas", C::VAFTot_Saidas), simples("Entradas", C::VAFTot_Entradas),
                      simples("Outras entradas", C::VAFTot_OutrEntradas), simples("VAF", C::VAFTot_VAF, true)}};
    return r;
}

QString TextoColarConfiguracao(const QStringList &contasCopiadas)
{
    QString r = QStringLiteral("O sistema irá colar a configuração existente na memória.\rConfirma a operação?\r\r"
                               "Configuração:\r\r");
    const QStringList rotulos = RotulosDespesasDamef();
    for (int i = 0; i < rotulos.size(); ++i) {
        if (i > 0)
            r += u'\r';
        r += rotulos[i] + QStringLiteral(": ") + contasCopiadas.value(i);
    }
    return r;
}

platform::report::Document ImprimirDamef(const DeclaracaoDamef &d, const EmpresaDamef &empresa, const QDate &de,
                                         const QDate &ate)
{
    R::Report entradas, saidas, totais;
    movimento(d, empresa, de, ate, false, entradas);
    movimento(d, empresa, de, ate, true, saidas);
    declaracao(d, empresa, de, ate, totais);
    R::Document doc = R::runComposite({&entradas, &saidas, &totais});
    doc.title = QStringLiteral("DAMEF");
    return doc;
}

} // namespace fiscal::damef
