// O contrato de experiência: o extenso do salário partido nas posições 45 a 89, a
// palavra do período para tipos desconhecidos (vazia, a janela abre), as palavras
// no gênero da empregada, o horário sem intervalo que limpa a segunda linha mesmo
// depois de um empregado com intervalo, e a página com o corpo e as assinaturas.
#include "folha/cartas/contratoexperiencia.h"
#include "folha/cartas/janelas/tcontratoexperiencia.h"

#include "common/tabelas/camposfolha.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>

using namespace folha::cartas;
namespace cf = folha::campos;

namespace {

struct CasoExtenso {
    const char *nome;
    const char16_t *extenso, *linha1, *linha2;
};

class ExtensoTest : public testing::TestWithParam<CasoExtenso> {};

TEST_P(ExtensoTest, PartidoComoNoContrato)
{
    const auto [l1, l2] = ExtensoEmDuasLinhas(QString::fromUtf16(GetParam().extenso));
    EXPECT_EQ(l1, QString::fromUtf16(GetParam().linha1));
    EXPECT_EQ(l2, QString::fromUtf16(GetParam().linha2));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ExtensoTest,
    testing::Values(
        CasoExtenso{"CurtoFicaNaPrimeira", u"Mil e Quinhentos Reais.", u"Mil e Quinhentos Reais.", u""},
        // O primeiro branco na posição 45 ou depois (contando de 1).
        CasoExtenso{"LongoQuebraNoBrancoDaPosicao45",
                    u"Um Mil,  e Quinhentos e Vinte e Dois Reais, e Trinta e Cinco Centavos.",
                    u"Um Mil,  e Quinhentos e Vinte e Dois Reais, e ", u"Trinta e Cinco Centavos."},
        CasoExtenso{"ComecandoPorEPerdeAsDuasLetras", u" e Novecentos Reais.", u"Novecentos Reais.", u""}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(PalavraPeriodoPagamento, TiposConhecidosEDesconhecidos)
{
    EXPECT_EQ(PalavraPeriodoPagamento(QStringLiteral("1")), QStringLiteral("mês"));
    EXPECT_EQ(PalavraPeriodoPagamento(QStringLiteral("3")), QStringLiteral("semana"));
    EXPECT_EQ(PalavraPeriodoPagamento(QStringLiteral("6")), QStringLiteral("tarefa"));
    for (const char *tipo : {"7", "", "x", "0"})
        EXPECT_TRUE(PalavraPeriodoPagamento(QString::fromLatin1(tipo)).isEmpty()) << tipo;
}

Registro empresaContrato(const char *complemento = "")
{
    Registro e;
    e.valores = {{cf::Razao_Social, QStringLiteral("PADARIA MODELO LTDA")}, {cf::Endereco, QStringLiteral("RUA DAS FLORES")},
                 {cf::Numero, QStringLiteral("100")},          {cf::Complemento, QString::fromLatin1(complemento)},
                 {cf::Bairro, QStringLiteral("CENTRO")},       {cf::Municipio, QStringLiteral("SANTOS")},
                 {cf::UF, QStringLiteral("SP")},               {cf::Cep, QStringLiteral("11010000")}};
    return e;
}

Registro empregada(const char *intervalo = "12:00", const char *tipoPagamento = "1")
{
    Registro f;
    f.valores = {{cf::Codigo_do_funcionario, QStringLiteral("0007")},
                 {cf::Nome, QStringLiteral("MARIA SOUZA")},
                 {cf::Sexo_Masculino, QStringLiteral("False")},
                 {cf::Cargo, QStringLiteral("PADEIRA")},
                 {cf::Setor, QStringLiteral("PRD")},
                 {cf::Salario_Contratual, QStringLiteral("1500,5")},
                 {cf::Tipo_Pagamento, QString::fromLatin1(tipoPagamento)},
                 {cf::Horario_de, QStringLiteral("08:00")},
                 {cf::Horario_a, QStringLiteral("17:00")},
                 {cf::Intervalo_de, QString::fromLatin1(intervalo)},
                 {cf::Intervalo_a, QStringLiteral("13:00")},
                 {cf::Data_de_admissao, QStringLiteral("10/03/2024")},
                 {cf::Fim_de_contrato_a_prazo, QStringLiteral("08/04/2024")},
                 {cf::Carteira_Profissional, QStringLiteral("1234567")},
                 {cf::Serie_da_CTPS, QStringLiteral("00012")},
                 {cf::UF_da_CTPS, QStringLiteral("SP")},
                 {cf::CPF, QStringLiteral("12345678909")},
                 {cf::PIS_PASEP, QStringLiteral("12028470655")},
                 {cf::Endereco, QStringLiteral("RUA B, 20")}};
    return f;
}

TEST(CamposContratoExperiencia, PreenchidosDoCadastro)
{
    const ValoresCarta v = CamposContratoExperiencia(empresaContrato(), empregada());
    EXPECT_EQ(v.value(QStringLiteral("EditFuncao1")), QStringLiteral("PADEIRA"));
    EXPECT_EQ(v.value(QStringLiteral("EditSalario")), QStringLiteral("1500,50"));
    EXPECT_FALSE(v.value(QStringLiteral("EditSalarioExtenso1")).isEmpty());
    EXPECT_EQ(v.value(QStringLiteral("EditPorMes")), QStringLiteral("mês"));
    EXPECT_EQ(v.value(QStringLiteral("EditHorario1")),
              QStringLiteral("Das 08:00 às 17:00 com intervalo das 12:00 às 13:00 para"));
    EXPECT_EQ(v.value(QStringLiteral("EditHorario2")), QStringLiteral("repouso ou alimentação"));
    EXPECT_EQ(v.value(QStringLiteral("EditPartirDia")), QStringLiteral("10"));
    EXPECT_EQ(v.value(QStringLiteral("EditVencendoMes")), QStringLiteral("04"));
    EXPECT_EQ(v.value(QStringLiteral("EditData")), QStringLiteral("SANTOS, 10/03/2024"));

    const ValoresCarta semIntervalo = CamposContratoExperiencia(empresaContrato(), empregada(""));
    EXPECT_EQ(semIntervalo.value(QStringLiteral("EditHorario1")), QStringLiteral("Das 08:00 às 17:00"));
    EXPECT_TRUE(semIntervalo.value(QStringLiteral("EditHorario2")).isEmpty());
}

TEST(CorpoContrato, PalavrasNoGeneroEComplementoSoQuandoHa)
{
    const Registro f = empregada();
    const QString corpo = CorpoContrato(empresaContrato(), f, CamposContratoExperiencia(empresaContrato(), f));
    EXPECT_TRUE(corpo.contains(QStringLiteral("e de outro lado a Sra. MARIA SOUZA,")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("doravante chamada simplesmente \"Empregada\",")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("1. A empregada trabalhará para a empregadora")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("4. A empregada compromete-se")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("continuando a empregada a prestar")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("à rua RUA DAS FLORES, 100 - CENTRO - SANTOS/SP, Cep: 11010000")));
    EXPECT_TRUE(corpo.contains(QStringLiteral(") por mês;")));
    const QString comComplemento = CorpoContrato(empresaContrato("SALA 2"), f, {});
    EXPECT_TRUE(comComplemento.contains(QStringLiteral(", 100 - SALA 2 - CENTRO - ")));
    Registro ele = f;
    ele.valores[cf::Sexo_Masculino] = QStringLiteral("True");
    const QString masculino = CorpoContrato(empresaContrato(), ele, {});
    EXPECT_TRUE(masculino.contains(QStringLiteral("o Sr. MARIA SOUZA")));
    EXPECT_TRUE(masculino.contains(QStringLiteral("chamado simplesmente \"Empregado\"")));
}

TEST(ContratoExperiencia, PaginaComCorpoEAssinaturas)
{
    const Registro f = empregada();
    const auto doc = ContratoExperiencia(empresaContrato(), f, CamposContratoExperiencia(empresaContrato(), f),
                                         QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    const QString t = platform::report::pageTextLines(doc.pages[0]).join(u'\n');
    EXPECT_TRUE(t.contains(QStringLiteral("CONTRATO DE TRABALHO À TÍTULO DE EXPERIÊNCIA")));
    EXPECT_TRUE(t.contains(QStringLiteral("SANTOS, 10/03/2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("TERMO DE PRORROGAÇÃO")));
    EXPECT_TRUE(t.contains(QStringLiteral("TESTEMUNHAS")));
    // As linhas longas do fecho saem inteiras, em letra pequena.
    EXPECT_TRUE(t.contains(QStringLiteral("NA PRESENÇA DE DUA TESTE-")));
    EXPECT_TRUE(t.contains(QStringLiteral("QUE  DEVERIA  VENCER  NESTA  DATA,"))) << t.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("7. Vencido")), t.indexOf(QStringLiteral("TERMO DE PRORROGAÇÃO")));
}

// O corpo começa com o seu recuo de nove brancos, e as linhas de assinatura do fecho
// são pontilhadas.
TEST(ContratoExperiencia, CorpoComRecuoEAssinaturasPontilhadas)
{
    const Registro f = empregada();
    const auto doc = ContratoExperiencia(empresaContrato(), f, CamposContratoExperiencia(empresaContrato(), f),
                                         QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    bool recuo = false;
    int pontilhadas = 0, cheias = 0;
    for (const auto &item : doc.pages[0].items) {
        if (const auto *t = std::get_if<platform::report::TextItem>(&item)) {
            if (t->text.contains(QStringLiteral("Por este instrumento particular")))
                recuo = t->text.startsWith(QString(9, QChar(0x00A0)) + QStringLiteral("Por este"));
        } else if (const auto *l = std::get_if<platform::report::LineItem>(&item)) {
            (l->style == Qt::DotLine ? pontilhadas : cheias)++;
        }
    }
    EXPECT_TRUE(recuo);
    EXPECT_EQ(pontilhadas, 11) << "as linhas de DATA, EMPREGADORA, EMPREGADO (A), NOME e ENDEREÇO";
    EXPECT_EQ(cheias, 0);
}

// Cada rótulo de assinatura do fecho sai sob uma linha para assinar; o local e a data
// ficam sobre a linha de "DATA" do contrato.
TEST(ContratoExperiencia, RotulosDoFechoSobLinhasDeAssinatura)
{
    const Registro f = empregada();
    const auto doc = ContratoExperiencia(empresaContrato(), f, CamposContratoExperiencia(empresaContrato(), f),
                                         QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    std::vector<platform::report::TextItem> textos;
    std::vector<QLineF> linhas;
    for (const auto &item : doc.pages[0].items) {
        if (const auto *t = std::get_if<platform::report::TextItem>(&item))
            textos.push_back(*t);
        else if (const auto *l = std::get_if<platform::report::LineItem>(&item))
            linhas.push_back(l->line);
    }
    // A linha horizontal logo acima (até 6 mm) do texto, sob o seu centro.
    const auto linhaAcima = [&linhas](const QRectF &caixa) -> const QLineF * {
        for (const QLineF &l : linhas)
            if (qAbs(l.y1() - l.y2()) < 0.1 && l.y1() <= caixa.top() + 1 && l.y1() >= caixa.top() - 18
                && std::min(l.x1(), l.x2()) <= caixa.center().x() && std::max(l.x1(), l.x2()) >= caixa.center().x())
                return &l;
        return nullptr;
    };
    struct Caso {
        const char16_t *rotulo;
        int vezes;  ///< quantas vezes o rótulo sai no fecho
    };
    const Caso casos[] = {{u"DATA", 2},           {u"ASSINATURA DO RESPONSÁVEL QUANDO MENOR", 1},
                          {u"EMPREGADORA", 2},    {u"EMPREGADO (A)", 2},
                          {u"NOME", 2},           {u"ENDEREÇO", 2}};
    double linhaDaData = -1;
    for (const Caso &caso : casos) {
        const QString rotulo = QString::fromUtf16(caso.rotulo);
        int achados = 0;
        for (const auto &t : textos) {
            if (t.text.trimmed() != rotulo)
                continue;
            ++achados;
            const QLineF *l = linhaAcima(t.box);
            EXPECT_NE(l, nullptr) << rotulo.toStdString() << " sem linha acima, em y " << t.box.top();
            if (l && rotulo == u"DATA" && linhaDaData < 0)
                linhaDaData = l->y1();
        }
        EXPECT_EQ(achados, caso.vezes) << rotulo.toStdString();
    }
    const auto data = std::find_if(textos.begin(), textos.end(),
                                   [](const auto &t) { return t.text.trimmed() == u"SANTOS, 10/03/2024"; });
    ASSERT_NE(data, textos.end());
    EXPECT_LE(data->box.bottom(), linhaDaData + 1);
    EXPECT_GE(data->box.bottom(), linhaDaData - 15);
}

TEST(TContratoExperiencia, TipoDesconhecidoAbreEOutroEmpregadoLimpaOIntervalo)
{
    Registro atual = empregada("12:00", "");
    folha::janelas::ContextoCartas c;
    c.lerEmpresa = [] { return empresaContrato(); };
    c.lerFuncionario = [&atual] { return atual; };
    c.escolherFuncionario = [&atual](QWidget *, bool) {
        atual = empregada("");
        return true;
    };
    std::vector<platform::report::Document> impressos;
    c.mostrarRelatorio = [&](platform::report::Document d, QWidget *) { impressos.push_back(std::move(d)); };
    folha::janelas::TContratoExperiencia janela(c);
    EXPECT_TRUE(janela.edit(QStringLiteral("EditPorMes"))->text().isEmpty());
    EXPECT_EQ(janela.edit(QStringLiteral("EditHorario2"))->text(), QStringLiteral("repouso ou alimentação"));
    janela.SpeedButton2Click();
    EXPECT_TRUE(janela.edit(QStringLiteral("EditHorario2"))->text().isEmpty());
    EXPECT_EQ(janela.edit(QStringLiteral("EditPorMes"))->text(), QStringLiteral("mês"));
    janela.edit(QStringLiteral("EditSecao"))->setText(QStringLiteral("EXPEDICAO"));
    janela.Button1Click();
    ASSERT_EQ(impressos.size(), 1u);
    QString texto;
    for (const auto &p : impressos[0].pages)
        texto += platform::report::pageTextLines(p).join(u' ');
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("na seção EXPEDICAO"))) << texto.toStdString();
}

} // namespace
