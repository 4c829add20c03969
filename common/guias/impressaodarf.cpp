// As impressões do DARF.
#include "common/guias/impressaodarf.h"

#include "common/guias/formularios.h"
#include "platform/report/displayformat.h"

namespace common::guias {

using Currency = platform::text::Currency;
using platform::report::Align;
using platform::report::Band;

namespace {

// A largura do formulário inteiro, em mm.
constexpr double kLarguraDarf = 195.9;

QString TextoReais(Currency valor) { return platform::report::formatCurrency(valor, u"#,##0.00"); }

QString dataDarf(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Os valores da coluna da direita do DARF, na ordem dos quadros 02 a 10.
struct ValoresDarf {
    QString numero, rotulo, valor;
};

std::vector<ValoresDarf> colunaDarf(const LinhaDarf &l, bool simples)
{
    if (simples)
        return {{QStringLiteral("02"), QStringLiteral("PERÍODO DE APURAÇÃO"), dataDarf(l.periodo)},
                {QStringLiteral("03"), QStringLiteral("NÚMERO DO CNPJ"), l.cgc},
                {QStringLiteral("04"), QStringLiteral("CÓDIGO DA RECEITA"), QStringLiteral("6106")},
                {QStringLiteral("05"), QStringLiteral("VALOR DA RECEITA BRUTA ACUMULADA"), TextoReais(l.receitaAcumulada)},
                {QStringLiteral("06"), QStringLiteral("PERCENTUAL"), l.percentual},
                {QStringLiteral("07"), QStringLiteral("VALOR DO PRINCIPAL"), TextoReais(l.principal)},
                {QStringLiteral("08"), QStringLiteral("VALOR DA MULTA"), TextoReais(l.multa)},
                {QStringLiteral("09"), QStringLiteral("VALOR DOS JUROS"), TextoReais(l.juros)},
                {QStringLiteral("10"), QStringLiteral("VALOR TOTAL"), TextoReais(l.total)}};
    return {{QStringLiteral("02"), QStringLiteral("PERÍODO DE APURAÇÃO"), dataDarf(l.periodo)},
            {QStringLiteral("03"), QStringLiteral("NÚMERO DO CPF OU CNPJ"), l.cgc},
            {QStringLiteral("04"), QStringLiteral("CÓDIGO DA RECEITA"), l.codigoReceita},
            {QStringLiteral("05"), QStringLiteral("NÚMERO DE REFERÊNCIA"), l.referencia},
            {QStringLiteral("06"), QStringLiteral("DATA DE VENCIMENTO"), dataDarf(l.vencimento)},
            {QStringLiteral("07"), QStringLiteral("VALOR DO PRINCIPAL"), TextoReais(l.principal)},
            {QStringLiteral("08"), QStringLiteral("VALOR DA MULTA"), TextoReais(l.multa)},
            {QStringLiteral("09"), QStringLiteral("VALOR DOS JUROS E / OU ENCARGOS DL - 1.025/69"), TextoReais(l.juros)},
            {QStringLiteral("10"), QStringLiteral("VALOR TOTAL"), TextoReais(l.total)}};
}

// O formulário pré-impresso: o bloco da esquerda e a coluna dos valores; multa e
// juros só quando não são zero.
void preImpressoDarf(Band &b, const LinhaDarf &l, bool simples)
{
    const double direita = simples ? 150 : 155;
    TextoGuia(b, 8, 14, 130, l.nome, Align::Left, 9);
    TextoGuia(b, 8, 19, 130, l.telefone, Align::Left, 9);
    TextoGuia(b, 8, 24, 130, l.observacoes, Align::Left, 8);
    double y = 8;
    for (const ValoresDarf &v : colunaDarf(l, simples)) {
        const bool codigoFixo = simples && v.numero == u"04";
        const bool zero = (v.numero == u"08" && l.multa == Currency()) || (v.numero == u"09" && l.juros == Currency());
        if (!codigoFixo && !zero)
            TextoGuia(b, direita, y, 52, v.valor, Align::Right, 9);
        y += 8.5;
    }
}

// Uma via do formulário inteiro, a partir de `topo`.
void viaDarf(Band &b, double topo, const LinhaDarf &l, bool simples)
{
    constexpr double esquerda = 108, coluna = kLarguraDarf - esquerda, alto = 10.5;
    // Cabeçalho.
    b.addBox(platform::report::mmRect(0, topo, esquerda - 1, 30), 0.5);
    TextoGuia(b, 2, topo + 2, esquerda - 5, QStringLiteral("MINISTÉRIO DA FAZENDA"), Align::Left, 8, true);
    TextoGuia(b, 2, topo + 6, esquerda - 5, QStringLiteral("SECRETARIA DA RECEITA FEDERAL"), Align::Left, 7);
    if (simples) {
        TextoGuia(b, 2, topo + 11, esquerda - 5, QStringLiteral("Documento de Arrecadação"), Align::Left, 7);
        TextoGuia(b, 2, topo + 14.5, esquerda - 5,
                  QStringLiteral("do Sistema Integrado de Pagamento de Impostos e Contribuições"), Align::Left, 6.5);
        TextoGuia(b, 2, topo + 18, esquerda - 5, QStringLiteral("das Microempresas e Empresas de Pequeno Porte"),
                  Align::Left, 6.5);
        TextoGuia(b, 2, topo + 23, esquerda - 5, QStringLiteral("DARF - SIMPLES"), Align::Left, 11, true);
    } else {
        TextoGuia(b, 2, topo + 11, esquerda - 5, QStringLiteral("Documento de Arrecadação de Receitas Federais"),
                  Align::Left, 7);
        TextoGuia(b, 2, topo + 20, esquerda - 5, QStringLiteral("DARF"), Align::Left, 14, true);
    }
    // 01: nome, telefone e observações.
    b.addBox(platform::report::mmRect(0, topo + 31, esquerda - 1, 30), 0.5);
    TextoGuia(b, 1, topo + 31.5, esquerda - 3,
              simples ? QStringLiteral("01 NOME DA EMPRESA/TELEFONE") : QStringLiteral("01 NOME / TELEFONE"), Align::Left,
              5.5);
    TextoGuia(b, 2, topo + 36, esquerda - 5, l.nome, Align::Left, 9);
    TextoGuia(b, 2, topo + 41, esquerda - 5, l.telefone, Align::Left, 9);
    TextoGuia(b, 2, topo + 47, esquerda - 5, l.observacoes, Align::Left, 8);
    // Atenção.
    b.addBox(platform::report::mmRect(0, topo + 62, esquerda - 1, 32.5), 0.5);
    TextoGuia(b, 2, topo + 63, 30, QStringLiteral("ATENÇÃO"), Align::Left, 7, true);
    QStringList avisos;
    if (simples)
        avisos = {QStringLiteral("para o preenchimento dos seguintes campos:"),
                  QStringLiteral("02 - período de apuração no formato DD/MM/AA (ex.: 31/01/97 para janeiro de 1997);"),
                  QStringLiteral("05 - a receita bruta somada de janeiro até o mês da apuração;"),
                  QStringLiteral("06 - o percentual com duas casas decimais;"),
                  QStringLiteral("07 - o percentual do campo 06 aplicado sobre a receita bruta do mês.")};
    else
        avisos = {QStringLiteral("É vedado o recolhimento de tributos e contribuições administrados pela"),
                  QStringLiteral("Secretaria da Receita Federal cujo valor total seja inferior a R$ 10,00."),
                  QStringLiteral("Ocorrendo tal situação, adicione esse valor ao tributo ou contribuição de"),
                  QStringLiteral("mesmo código de períodos subseqüentes, até que o total seja igual ou"),
                  QStringLiteral("superior a R$ 10,00.")};
    double y = topo + 67.5;
    for (const QString &a : avisos) {
        TextoGuia(b, 2, y, esquerda - 5, a, Align::Left, 6);
        y += 4;
    }
    // 02 a 10.
    y = topo;
    for (const ValoresDarf &v : colunaDarf(l, simples)) {
        QuadroGuia(b, esquerda, y, coluna, alto, v.numero, v.rotulo, v.valor, true);
        y += alto;
    }
    // 11.
    b.addBox(platform::report::mmRect(0, topo + 95.5, esquerda + coluna, 16), 0.5);
    TextoGuia(b, 1, topo + 96, 120, QStringLiteral("11 AUTENTIFICAÇÃO BANCÁRIA (Somente nas 1º e 2º vias)"),
              Align::Left, 5.5);
}

} // namespace

platform::report::Document ImpressaoDarf(const std::vector<LinhaDarf> &linhas, bool simples, bool preImpresso)
{
    platform::report::PageSetup pagina;
    QString titulo;
    if (preImpresso) {
        pagina.paper = platform::report::Paper::Custom;
        pagina.customMm = QSizeF(simples ? 210.0 : 215.9, 102.0);
        pagina.leftMm = pagina.topMm = pagina.bottomMm = 0;
        pagina.rightMm = 5;
        titulo = simples ? QStringLiteral("Darf Simples - Pré Impresso") : QStringLiteral("Darf Normal - Pré-Impresso");
    } else {
        // O formulário inteiro, duas vias de 195,9 mm, numa folha Carta: 10 mm de cada lado.
        pagina = FolhaGuia(platform::report::Paper::Letter, kLarguraDarf, 5, 10);
        titulo = simples ? QStringLiteral("Impressão de Darf Simples") : QStringLiteral("Impressão de Darf Normal");
    }
    return FolhasDeGuias(titulo, pagina, int(linhas.size()), [&](Band &b, int i) {
        const LinhaDarf &l = linhas[size_t(i)];
        if (preImpresso) {
            preImpressoDarf(b, l, simples);
            return;
        }
        viaDarf(b, 2, l, simples);
        LinhaDeCorte(b, 130, kLarguraDarf);
        viaDarf(b, 138, l, simples);
    });
}

} // namespace common::guias
