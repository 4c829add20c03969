// A carta de correção impressa.
#include "fiscal/notas/cartacorrecao.h"

#include "common/relatorios/paginarelatorio.h"

#include "platform/report/report.h"

namespace fiscal::notas {

using platform::report::Align;
using platform::report::mmRect;

namespace {

const char16_t *const kEspecificacoes[31] = {
    u"Razão Social",
    u"Endereço",
    u"Município",
    u"Estado",
    u"Nºde Inscrição no CNPJ/MF",
    u"Nº de Inscrição Estadual",
    u"Natureza da Operação",
    u"Código Fiscal da Operação",
    u"Via de Transporte",
    u"Data de Emissão",
    u"Data da Saída",
    u"Unidade (produto)",
    u"Quantidade (produto)",
    u"Descrição dos Produtos",
    u"Preço Unitário",
    u"Valor do Produto",
    u"Classificação Fiscal",
    u"Alíquota do IPI",
    u"Valor do IPI",
    u"Base de Cálculo do IPI",
    u"Valor Total da Nota",
    u"Alíquota do ICMS",
    u"Valor do ICMS",
    u"Base de Cálculo do ICMS",
    u"Nome do Transportador",
    u"Endereço do Transportador",
    u"Termo de Isenção do IPI",
    u"Termo de Isenção do ICMS",
    u"Peso - Bruto/ Líquido",
    u"Volumes-Marca/Num/Quant",
    u"Rasuras",
};

} // namespace

CabecalhoCarta MontarCabecalhoCarta(const EmpresaCarta &e)
{
    CabecalhoCarta c;
    // O CNPJ com a sua máscara, também quando o cadastro o guarda só com os algarismos.
    c.cgc = e.cgc.trimmed().isEmpty() ? e.cei : comum::CnpjCpfImpresso(e.cgc);
    c.nome = e.razaoSocial;
    c.endereco = e.endereco + QStringLiteral(", ") + e.numero;
    c.bairroComplemento = e.complemento.trimmed().isEmpty() ? e.bairro : e.complemento + QStringLiteral(" - ") + e.bairro;
    c.cidadeCep = e.municipio + u'/' + e.uf + QStringLiteral("   ") + e.cep;
    return c;
}

bool MarcaCartaValida(const QString &marca) { return marca.isEmpty() || marca == u"x" || marca == u"X"; }

QString MensagemMarcaInvalida() { return QStringLiteral("Caractere inválido. Use o X para marcar a opção desejada."); }

QString EspecificacaoIrregularidade(int codigo)
{
    return codigo >= 1 && codigo <= 31 ? QString::fromUtf16(kEspecificacoes[codigo - 1]) : QString();
}

platform::report::Document ImprimirCartaCorrecao(const CartaCorrecao &carta, const EmpresaCarta &empresa)
{
    platform::report::Report r;
    r.title = QStringLiteral("Carta de Correção");
    r.page.paper = platform::report::Paper::Letter;
    platform::report::Band &b = r.detail();
    // Uma faixa só, com a altura útil da folha carta entre as margens de 10 mm.
    b.height = platform::report::mm(259);
    const auto texto = [&b](double x, double y, double w, const QString &t, bool negrito = false,
                            Align a = Align::Left, double tamanho = 8) {
        auto &e = b.addLabel(mmRect(x, y, w, 5), t, a);
        e.font.setBold(negrito);
        e.font.setPointSizeF(tamanho);
    };
    const CabecalhoCarta cab = MontarCabecalhoCarta(empresa);
    texto(0, 0, 190, cab.nome, true, Align::Left, 11);
    texto(0, 6, 120, cab.endereco);
    texto(120, 6, 70, cab.cgc, false, Align::Right);
    texto(0, 11, 120, cab.bairroComplemento);
    texto(0, 16, 120, cab.cidadeCep);
    b.addLine(mmRect(0, 22, 190, 0));

    texto(0, 25, 10, QStringLiteral("A"), true);
    texto(10, 25, 180, carta.destinatario);
    texto(0, 33, 190, carta.local + QStringLiteral(", ") + carta.dia + QStringLiteral(" de ") + carta.mes
                          + QStringLiteral(" de ") + carta.ano, false, Align::Right);
    texto(0, 41, 190, QStringLiteral("Prezado(s) Senhor(es)"));
    texto(0, 47, 190, QStringLiteral("REF.: CONFERÊNCIA DE DOCUMENTO FISCAL E COMUNICAÇÃO DE INCORREÇÕES"), true);
    const auto referencia = [&](double y, const QString &marca, const QString &rotulo, const QString &numero,
                                const QString &serie, const QString &data) {
        b.addBox(mmRect(0, y, 5, 5));
        texto(0.8, y, 4, marca, true, Align::Center);
        texto(7, y, 40, rotulo);
        texto(40, y, 30, numero);
        texto(72, y, 12, QStringLiteral("SÉRIE"));
        texto(84, y, 20, serie);
        texto(106, y, 8, QStringLiteral("DE"));
        texto(114, y, 30, data);
    };
    referencia(54, carta.marcaSua, QStringLiteral("S/ NOTA FISCAL Nº"), carta.numeroSua, carta.serieSua, carta.dataSua);
    referencia(61, carta.marcaNossa, QStringLiteral("N/ NOTA FISCAL Nº"), carta.numeroNossa, carta.serieNossa,
               carta.dataNossa);
    texto(0, 69, 190, QStringLiteral("Em face do que determina a legislação fiscal vigente, vimos pela presente "
                                     "comunicar-lhe(s) que a Nota Fiscal"), false, Align::Left, 7.5);
    texto(0, 74, 190, QStringLiteral("em referência contém a(s) irregularidade(s) que abaixo apontamos,cuja correção "
                                     "seja providenciada imediatamente."), false, Align::Left, 7.5);

    // As irregularidades, em três colunas de doze códigos.
    for (int coluna = 0; coluna < 3; ++coluna) {
        const double x = coluna * 64.0;
        texto(x, 81, 12, QStringLiteral("código"), true);
        texto(x + 14, 81, 48, QStringLiteral("especificação"), true);
    }
    for (int codigo = 1; codigo <= kIrregularidades; ++codigo) {
        const int coluna = (codigo - 1) / 12;
        const double x = coluna * 64.0;
        const double y = 87 + ((codigo - 1) % 12) * 6.0;
        b.addBox(mmRect(x, y, 5, 5));
        texto(x + 0.8, y, 4, carta.marcas[size_t(codigo - 1)], true, Align::Center);
        texto(x + 6, y, 7, QString::number(codigo).rightJustified(2, u'0'));
        texto(x + 14, y, 48, codigo <= 31 ? EspecificacaoIrregularidade(codigo) : carta.complementos[size_t(codigo - 32)]);
    }

    texto(0, 162, 190, QStringLiteral("RETIFICAÇÕES A SEREM CONSIDERADAS"), true, Align::Center);
    texto(0, 168, 30, QStringLiteral("Códigos com"), true);
    texto(0, 172, 30, QStringLiteral("Irregularidades"), true);
    for (int i = 0; i < kRetificacoes; ++i) {
        const double y = 178 + i * 7.0;
        b.addBox(mmRect(0, y, 30, 6));
        b.addBox(mmRect(30, y, 160, 6));
        texto(1, y + 0.5, 28, carta.codigosRetificacao[size_t(i)]);
        texto(31, y + 0.5, 158, carta.retificacoes[size_t(i)]);
    }

    texto(0, 202, 190, QStringLiteral("Para evitar-se qualquer sanção fiscal, solicitamos acusarem o recebimento desta, "
                                      "na cópia que acompanha,"), false, Align::Left, 7.5);
    texto(0, 207, 190, QStringLiteral("devendo a via de V.S. (as) ficar arquivada juntamente com a Nota Fiscal em "
                                      "questão."), false, Align::Left, 7.5);
    texto(0, 214, 190, QStringLiteral("Sem outro motivo para o momento, subscrevemo-nos"));
    texto(0, 220, 190, QStringLiteral("Atenciosamente"));
    b.addBox(mmRect(110, 228, 80, 30));
    texto(110, 252, 80, QStringLiteral("(carimbo e assinatura)"), false, Align::Center);
    texto(0, 252, 100, QStringLiteral("Preenchido manualmente"), false, Align::Left, 7);
    return r.run();
}

} // namespace fiscal::notas
