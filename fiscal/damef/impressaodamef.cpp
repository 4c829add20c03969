#include "fiscal/damef/impressaodamef.h"

#include "fiscal/tabelas/campos.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"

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
    cabecalho(f, QStringLiteral("Resumo Anual das Operações e Prestações"),
              saidas ? QStringLiteral("SAÍDAS") : QStringLiteral("ENTRADAS"), e, de, ate);
    const double x[] = {0, 50, 85, 120, 155};
    const double largura = 35;
    f.texto(x[1], 105, saidas ? QStringLiteral("Operações com Débitos de ICMS")
                              : QStringLiteral("Operações com Créditos de ICMS"), 9, true, R::Align::Center);
    f.texto(x[4] - 15, largura + 15, saidas ? QStringLiteral("Operações sem Débitos")
                                            : QStringLiteral("Operações sem Créditos"), 9, true, R::Align::Right);
    f.desce();
    f.texto(x[0], 50, QStringLiteral("Natureza"), 8, true);
    f.texto(x[1], largura, QStringLiteral("Vlr Contábil"), 8, true, R::Align::Right);
    f.texto(x[2], largura, QStringLiteral("BC ICMS"), 8, true, R::Align::Right);
    f.texto(x[3], largura, QStringLiteral("ICMS"), 8, true, R::Align::Right);
    f.texto(x[4], largura, QStringLiteral("de ICMS"), 8, true, R::Align::Right);
    f.desce();
    f.linha();

    const auto &v = saidas ? d.saidas : d.entradas;
    const QStringList colunas = {QStringLiteral("Contabil"), QStringLiteral("BCIcms"), QStringLiteral("Icms"),
                                 QStringLiteral("Outras")};
    auto linhaDeValores = [&](const QString &rotulo, const QString &origem, const QString &natureza, bool negrito) {
        f.texto(x[0] + (negrito ? 0 : 3), 47, rotulo, 8, negrito);
        for (int c = 0; c < colunas.size(); ++c)
            f.quantia(x[c + 1], largura, valor(v, origem + QStringLiteral("Vlr") + colunas[c] + u'_' + natureza));
        f.desce();
    };
    const struct {
        const char *origem, *titulo;
    } blocos[] = {{"Int", "Do Estado"}, {"Fora", "De Outros Estados"}, {"Ext", "Do Exterior"}};
    const QStringList naturezas = {saidas ? QStringLiteral("Vendas") : QStringLiteral("Compras"),
                                   QStringLiteral("Transf"), QStringLiteral("Dev"), QStringLiteral("Energia"),
                                   QStringLiteral("Comunic"), QStringLiteral("Transp"), QStringLiteral("Outros")};
    const QStringList rotulos = {saidas ? QStringLiteral("Vendas") : QStringLiteral("Compras"),
                                 QStringLiteral("Transferências"), QStringLiteral("Devoluções"),
                                 QStringLiteral("Energia Elétrica"), QStringLiteral("Comunicações"),
                                 QStringLiteral("Transportes"), QStringLiteral("Outros")};
    for (const auto &b : blocos) {
        const QString origem = QString::fromLatin1(b.origem);
        f.texto(x[0], 50, QString::fromUtf8(b.titulo), 9, true);
        f.desce();
        for (int n = 0; n < naturezas.size(); ++n)
            if (origem != u"Ext" || naturezas[n] != u"Transf")
                linhaDeValores(rotulos[n], origem, naturezas[n], false);
        linhaDeValores(QStringLiteral("Sub - Total"), origem, QStringLiteral("Total"), true);
        f.desce(2);
    }
    f.linha();
    linhaDeValores(QStringLiteral("Total"), QStringLiteral("Geral"), QStringLiteral("Total"), true);
    f.fechar();
}

void declaracao(const DeclaracaoDamef &d, const EmpresaDamef &e, const QDate &de, const QDate &ate, R::Report &r)
{
    r.title = QStringLiteral("DAMEF");
    Folha f(r.detail());
    cabecalho(f, QStringLiteral("Microempresa e Empresa de Pequeno Porte"), {}, e, de, ate);
    const auto &t = d.totais;
    auto secao = [&f](const QString &titulo) {
        f.desce(2);
        f.texto(0, 190, titulo, 9, true);
        f.desce();
    };
    auto par = [&f, &t](double x, const QString &rotulo, const QString &campo, double larguraRotulo = 50) {
        f.texto(x, larguraRotulo, rotulo);
        f.quantia(x + larguraRotulo, 35, valor(t, campo));
    };

    secao(QStringLiteral("DESPESAS OPERACIONAIS"));
    const QStringList campos = CamposDespesasDamef();
    const QStringList esquerda = {QStringLiteral("Pro-Labore:"), QStringLiteral("Salários / Comissões:"),
                                  QStringLiteral("Encargos Sociais:"), QStringLiteral("Serviços Profissionais:"),
                                  QStringLiteral("Propaganda / Publicidade:"), QStringLiteral("Tributos / Taxas:"),
                                  QStringLiteral("Aluguéis / Condomínios:"), QStringLiteral("Água / Luz / Telefone:")};
    const QStringList direita = {QStringLiteral("Fretes / Carretos:"), QStringLiteral("Combustíveis / Lubrificantes:"),
                                 QStringLiteral("Seguros:"), QStringLiteral("Despesas Financeiras:"),
                                 QStringLiteral("Despesas Gerais:"), QStringLiteral("Outras:")};
    for (int i = 0; i < esquerda.size(); ++i) {
        par(0, esquerda[i], campos[i]);
        if (i < direita.size())
            par(100, direita[i], campos[i + esquerda.size()]);
        else if (i == direita.size())
            par(100, QStringLiteral("TOTAL:"), QString(C::DO_Total));
        f.desce();
    }

    auto duasColunas = [&](const QStringList &rotulos, const QStringList &entradas, const QStringList &saidasCampos,
                           double larguraRotulo) {
        f.texto(larguraRotulo, 35, QStringLiteral("ENTRADAS"), 8, true, R::Align::Right);
        f.texto(larguraRotulo + 40, 35, QStringLiteral("SAÍDAS"), 8, true, R::Align::Right);
        f.desce();
        for (int i = 0; i < rotulos.size(); ++i) {
            f.texto(0, larguraRotulo, rotulos[i]);
            f.quantia(larguraRotulo, 35, valor(t, entradas[i]));
            f.quantia(larguraRotulo + 40, 35, valor(t, saidasCampos[i]));
            f.desce();
        }
    };

    secao(QStringLiteral("OPERAÇÕES E PRESTAÇÕES"));
    QStringList opE, opS;
    for (const char *c : {"VlrContabil", "BCIcms", "Icms", "SemIcms", "Autuacoes"}) {
        opE << QStringLiteral("OP_E_") + QLatin1String(c);
        opS << QStringLiteral("OP_S_") + QLatin1String(c);
    }
    duasColunas({QStringLiteral("Valor Contábil:"), QStringLiteral("Base de Cálculo:"), QStringLiteral("ICMS:"),
                 QStringLiteral("Oper.Prest.S/Créd. ICMS:"), QStringLiteral("Autuações Fiscais:")},
                opE, opS, 50);

    // Um bloco de rótulo e valor por linha.
    auto bloco = [&](const QString &titulo, std::initializer_list<std::pair<const char *, common::tabelas::NomeCampo>> linhas) {
        secao(titulo);
        for (const auto &[rotulo, campo] : linhas) {
            par(0, QString::fromUtf8(rotulo), QString(campo));
            f.desce();
        }
    };
    bloco(QStringLiteral("TOTAL DE EXCLUSÕES"),
          {{"Exclusões de Entradas:", C::Excl_Entr}, {"Exclusões de Saidas:", C::Excl_Said}});
    bloco(QStringLiteral("VAF"), {{"Saidas VAF:", C::VAF_Saidas},
                                  {"Entradas VAF:", C::VAF_Entradas},
                                  {"Outras Entradas:", C::VAF_OutrasEntradas},
                                  {"VAF:", C::VAF_VAF}});

    secao(QStringLiteral("EXCLUSÕES"));
    const struct {
        const char *rotulo, *campo;
    } exclusoes[] = {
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
    QStringList rotulos, entradas, saidasCampos;
    for (const auto &x : exclusoes) {
        rotulos << QString::fromUtf8(x.rotulo);
        entradas << QStringLiteral("Entr_") + QLatin1String(x.campo);
        saidasCampos << QStringLiteral("Said_") + QLatin1String(x.campo);
    }
    duasColunas(rotulos, entradas, saidasCampos, 85);

    bloco(QStringLiteral("VAF"), {{"Saidas", C::VAFTot_Saidas},
                                  {"Entradas", C::VAFTot_Entradas},
                                  {"Outras entradas", C::VAFTot_OutrEntradas},
                                  {"VAF", C::VAFTot_VAF}});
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
