#include "folha/rendimentos/impressaorendimentos.h"

#include "platform/report/report.h"
#include "platform/text/brformat.h"

namespace folha::rendimentos {

using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;

FontePagadora MontarFontePagadora(const QString &cgc, const QString &razaoSocial, const QString &endereco,
                                  const QString &numero, const QString &complemento, const QString &bairro,
                                  const QString &municipio, const QString &uf, const QString &cep)
{
    FontePagadora f;
    f.cnpj = PontuarCNPJ(cgc);
    f.razaoSocial = razaoSocial;
    f.endereco1 = endereco + QStringLiteral(", ") + numero;
    f.endereco2 = (complemento.trimmed().isEmpty() ? QString() : complemento + QStringLiteral(" - ")) + bairro;
    f.endereco3 = municipio + QLatin1Char('/') + uf + QStringLiteral("   Cep:") + cep;
    return f;
}

QString TextoValorComprovante(const std::optional<Moeda> &valor)
{
    return valor ? platform::text::BrFormat::format(valor->roundedHalfUp(2), u"#,##0.00") : QString();
}

Moeda TotalImpresso(const std::vector<Comprovante> &comprovantes, std::optional<Moeda> Comprovante::*linha)
{
    Moeda t;
    for (const Comprovante &c : comprovantes)
        if (c.*linha)
            t += (c.*linha)->roundedHalfUp(2);
    return t;
}

namespace {

// As linhas de valor do formulário: o número, o texto e o membro.
struct LinhaFormulario {
    const char16_t *numero;
    const char16_t *texto;
    std::optional<Moeda> Comprovante::*membro;
};

const LinhaFormulario kQuadro4[] = {
    {u"01.", u"Total dos Rendimentos (inclusive férias)", &Comprovante::totalRendimentos},
    {u"02.", u"Contribuição Previdenciária Oficial", &Comprovante::previdenciaOficial},
    {u"03.", u"Contribuição à Previdência Privada", &Comprovante::previdenciaPrivada},
    {u"04.", u"Pensão Alimentícia (informar o beneficiário no campo 7)", &Comprovante::pensao},
    {u"05.", u"Imposto Retido na Fonte", &Comprovante::irrf},
};
const LinhaFormulario kQuadro5[] = {
    {u"01.", u"Salário-família", &Comprovante::salarioFamilia},
    {u"02.", u"Parte dos Proventos de Aposentadoria, Reserva, Reforma e Pensão (65 anos ou mais)",
     &Comprovante::proventos65Anos},
    {u"03.", u"Diárias e Ajudas de Custo", &Comprovante::diarias},
    {u"04.", u"Proventos de Pensão, Aposentadoria ou Reforma por moléstia grave ou por invalidez permanente",
     &Comprovante::proventosPensao},
    {u"05.", u"Lucro e dividendo de 1996 pago por PJ (Lucro Real, Presumido ou Arbitrado)",
     &Comprovante::lucroDividendo1996},
    {u"06.", u"Valores pagos a titular ou sócio de ME/EPP (exceto pro-labore, aluguéis ou serviços prestados)",
     &Comprovante::lucroMeEpp},
    {u"07.", u"Outros (especificar)", &Comprovante::outros},
};
const LinhaFormulario kQuadro6[] = {
    {u"01.", u"Décimo Terceiro Salário (Líquido)", &Comprovante::decimoTerceiroLiquido},
    {u"02.", u"Outros", &Comprovante::outrosTribExclusiva},
};

QFont fonteRend(double pontos, bool negrito = false)
{
    QFont f = platform::report::defaultFont(pontos);
    f.setBold(negrito);
    return f;
}

} // namespace

platform::report::Document DocumentoComprovantes(const std::vector<Comprovante> &comprovantes,
                                                 const FontePagadora &fonte, bool dispensaAssinatura)
{
    // Uma linha de dados por comprovante: as colunas são os textos já prontos.
    QStringList nomes;
    const int nColunas = 40;
    for (int n = 0; n < nColunas; ++n)
        nomes << QStringLiteral("k") + QString::number(n);
    platform::report::MemoryDataSource dados(nomes);
    for (const Comprovante &c : comprovantes) {
        std::vector<QVariant> l(nColunas);
        l[0] = c.ano;
        l[1] = c.cpf;
        l[2] = c.nome;
        l[3] = c.codgFunc;
        l[4] = c.natureza;
        int k = 5;
        for (const auto &lf : kQuadro4)
            l[size_t(k++)] = TextoValorComprovante(c.*lf.membro);
        for (const auto &lf : kQuadro5)
            l[size_t(k++)] = TextoValorComprovante(c.*lf.membro);
        for (const auto &lf : kQuadro6)
            l[size_t(k++)] = TextoValorComprovante(c.*lf.membro);
        l[19] = TextoValorComprovante(c.decimoTerceiroBruto);
        l[20] = c.especOutrosIsentos;
        l[21] = c.especOutrosTribExcl;
        l[22] = c.info1;
        l[23] = c.info2;
        l[24] = c.info3;
        l[25] = c.info4;
        l[26] = c.info5;
        l[27] = c.responsavel;
        l[28] = c.data;
        dados.append(std::move(l));
    }
    const auto col = [](int n) -> QString { return QStringLiteral("k") + QString::number(n); };

    platform::report::Report rel;
    rel.title = QStringLiteral("Comprovante de Rendimentos Pagos e de IRRF");
    rel.data = &dados;
    rel.printIfEmpty = false;
    rel.page.paper = platform::report::Paper::A4;
    const double largura = 190;
    Band &d = rel.detail();
    d.height = platform::report::mm(270);
    double y = 0;
    const auto titulo = [&](const QString &t) {
        d.addBox(mmRect(0, y, largura, 5));
        d.addLabel(mmRect(1, y + 0.8, largura - 2, 4), t).font = fonteRend(8, true);
        y += 6;
    };
    const auto rotulo = [&](double x, double w, const QString &t, double dy = 0) {
        d.addLabel(mmRect(x, y + dy, w, 3.8), t).font = fonteRend(7.5);
    };
    const auto campo = [&](double x, double w, int n, Align a = Align::Left) {
        d.addField(mmRect(x, y, w, 3.8), col(n), {}, a).font = fonteRend(8);
    };
    // O título do modelo oficial, em três linhas centradas.
    for (const QString &linha : {QStringLiteral("COMPROVANTE DE RENDIMENTOS PAGOS"), QStringLiteral("E DE RETENÇÃO DE"),
                                 QStringLiteral("IMPOSTO DE RENDA NA FONTE")}) {
        d.addLabel(mmRect(0, y, largura, 4.6), linha, Align::Center).font = fonteRend(10, true);
        y += 4.6;
    }
    y += 1.4;
    rotulo(0, 40, QStringLiteral("Ano-Calendário:"));
    campo(28, 20, 0);
    y += 6;
    titulo(QStringLiteral("1. FONTE PAGADORA PESSOA JURÍDICA OU PESSOA FÍSICA"));
    rotulo(0, 30, QStringLiteral("CNPJ/CPF:"));
    d.addLabel(mmRect(20, y, 50, 3.8), fonte.cnpj).font = fonteRend(8);
    rotulo(75, 30, QStringLiteral("Nome Empresarial:"));
    d.addLabel(mmRect(102, y, 88, 3.8), fonte.razaoSocial).font = fonteRend(8);
    y += 4.5;
    for (const QString &e : {fonte.endereco1, fonte.endereco2, fonte.endereco3}) {
        d.addLabel(mmRect(20, y, 170, 3.8), e).font = fonteRend(8);
        y += 4.2;
    }
    y += 1;
    titulo(QStringLiteral("3. PESSOA FÍSICA BENEFICIÁRIA DOS RENDIMENTOS"));
    rotulo(0, 12, QStringLiteral("CPF:"));
    campo(10, 40, 1);
    rotulo(55, 15, QStringLiteral("Nome:"));
    campo(66, 100, 2);
    campo(170, 20, 3, Align::Right);
    y += 4.5;
    rotulo(0, 40, QStringLiteral("Natureza do Rendimento:"));
    campo(36, 150, 4);
    y += 6;
    const auto quadro = [&](const QString &t, const LinhaFormulario *linhas, size_t n, int primeiraColuna) {
        titulo(t);
        for (size_t i = 0; i < n; ++i) {
            rotulo(0, 8, QString::fromUtf16(linhas[i].numero));
            rotulo(8, 145, QString::fromUtf16(linhas[i].texto));
            campo(155, 35, primeiraColuna + int(i), Align::Right);
            y += 4.5;
        }
        y += 1;
    };
    quadro(QStringLiteral("4. RENDIMENTOS TRIBUTÁVEIS, DEDUÇÕES E IMPOSTO RETIDO NA FONTE"), kQuadro4, 5, 5);
    quadro(QStringLiteral("5. RENDIMENTOS ISENTOS E NÃO TRIBUTÁVEIS"), kQuadro5, 7, 10);
    // A especificação dos outros isentos, na linha 07, depois do texto dela.
    rotulo(45, 22, QStringLiteral("Especificação:"), -5.5);
    d.addField(mmRect(67, y - 5.5, 86, 3.8), col(20)).font = fonteRend(8);
    titulo(QStringLiteral("6. RENDIMENTOS SUJEITOS À TRIBUTAÇÃO EXCLUSIVA (RENDIMENTO BRUTO E LÍQUIDO)"));
    rotulo(0, 8, QStringLiteral("01."));
    rotulo(8, 60, QStringLiteral("Décimo Terceiro Salário"));
    rotulo(80, 15, QStringLiteral("Bruto:"));
    campo(95, 35, 19, Align::Right);
    rotulo(135, 15, QStringLiteral("Líquido:"));
    campo(155, 35, 17, Align::Right);
    y += 4.5;
    rotulo(0, 8, QStringLiteral("02."));
    rotulo(8, 20, QStringLiteral("Outros"));
    d.addField(mmRect(30, y, 110, 3.8), col(21)).font = fonteRend(8);
    campo(155, 35, 18, Align::Right);
    y += 5.5;
    titulo(QStringLiteral("7. INFORMAÇÕES COMPLEMENTARES"));
    for (int n = 22; n <= 26; ++n) {
        campo(2, 186, n);
        y += 4.2;
    }
    y += 1;
    titulo(QStringLiteral("8. RESPONSÁVEL PELAS INFORMAÇÕES"));
    rotulo(0, 15, QStringLiteral("Nome:"));
    campo(12, 110, 27);
    rotulo(125, 12, QStringLiteral("Data:"));
    campo(137, 25, 28);
    y += 6;
    if (dispensaAssinatura)
        d.addLabel(mmRect(0, y, largura, 4), QStringLiteral("Dispensada assinatura conforme IN/SRF nº 120/2000"))
            .font = fonteRend(8, true);

    // O resumo: cada total é a soma do que foi impresso na linha, centavo a centavo.
    Band &s = rel.summary();
    double ys = 0;
    s.addLabel(mmRect(0, ys, largura, 5), QStringLiteral("Totais dos comprovantes impressos"), Align::Left).font =
        fonteRend(9, true);
    ys += 6;
    const auto total = [&](const QString &texto, std::optional<Moeda> Comprovante::*m) {
        s.addLabel(mmRect(0, ys, 150, 4), texto).font = fonteRend(8);
        s.addLabel(mmRect(155, ys, 35, 4), platform::text::BrFormat::format(TotalImpresso(comprovantes, m), u"#,##0.00"),
                   Align::Right)
            .font = fonteRend(8);
        ys += 4.5;
    };
    for (const auto &lf : kQuadro4)
        total(QStringLiteral("4.") + QString::fromUtf16(lf.numero) + QLatin1Char(' ') + QString::fromUtf16(lf.texto),
              lf.membro);
    for (const auto &lf : kQuadro5)
        total(QStringLiteral("5.") + QString::fromUtf16(lf.numero) + QLatin1Char(' ') + QString::fromUtf16(lf.texto),
              lf.membro);
    for (const auto &lf : kQuadro6)
        total(QStringLiteral("6.") + QString::fromUtf16(lf.numero) + QLatin1Char(' ') + QString::fromUtf16(lf.texto),
              lf.membro);
    s.height = platform::report::mm(ys + 2);
    return rel.run();
}

} // namespace folha::rendimentos
