// As cartas e avisos pelo texto das páginas: as duas vias, as opções do aviso do
// empregador marcadas ou não, a data do aviso prévio nos campos da janela (vazia
// sem data), a linha da CTPS com e sem a segunda carteira, o local e a data por
// extenso que não apaga o que foi digitado, e cada janela do menu imprimindo o seu
// documento com os dados de uma empresa pequena.
#include "folha/cartas/cartastrabalhistas.h"
#include "folha/cartas/janelas/tfrmcarta.h"

#include "common/tabelas/camposfolha.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace folha::cartas;
namespace cf = folha::campos;

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// The records below are chosen for the strings the tests expect. City and state give "SANTOS-SP"
// in the long place and date, while the receipt window uses the city alone. The street already
// begins with RUA, and the resignation letter puts its own "Rua" before it, hence the "Rua RUA DAS
// FLORES" checked further down.
Registro empresa()
{
    Registro e;
    e.valores = {{cf::Codigo, QStringLiteral("0001")},
                 {cf::Razao_Social, QStringLiteral("PADARIA MODELO LTDA")},
                 {cf::Endereco, QStringLiteral("RUA DAS FLORES")},
                 {cf::Numero, QStringLiteral("100")},
                 {cf::Municipio, QStringLiteral("SANTOS")},
                 {cf::UF, QStringLiteral("SP")}};
    return e;
}

// Both arguments default to empty, which is a case of its own. Without a notice date the date
// fields stay blank, and without a second card number the CTPS line keeps 1234567. The text goes
// through Latin-1, so pass plain ASCII here.
Registro funcionario(const char *avisoPrevio = "", const char *ctps2 = "")
{
    Registro f;
    f.valores = {{cf::Codigo_do_funcionario, QStringLiteral("0007")},
                 {cf::Nome, QStringLiteral("MARIA SOUZA")},
                 {cf::Setor, QStringLiteral("PRD")},
                 {cf::Cargo, QStringLiteral("PADEIRA")},
                 {cf::Carteira_Profissional, QStringLiteral("1234567")},
                 {cf::Serie_da_CTPS, QStringLiteral("00012")},
                 {cf::UF_da_CTPS, QStringLiteral("SP")},
                 {cf::Ctps2, QString::fromLatin1(ctps2)},
                 {cf::RG, QStringLiteral("12.345.678-9")},
                 {cf::Data_inicial_Aviso_Previo, QString::fromLatin1(avisoPrevio)}};
    return f;
}

// A fixed clock keeps the printed dates stable. Day and month are single digits on purpose, so a
// lost leading zero shows up as "5/3/2024" instead of "05/03/2024".
const QDateTime agora(QDate(2024, 3, 5), QTime(9, 0));

// Declared ahead of its definition because the tests that come before it already call it.
QStringList linhas(const platform::report::Document &d);

// The two flags are stored as the texts "True" and "False", the form the term reads them in. All
// dependents share one birth date, so only the name tells the printed rows apart.
Registro dependente(const char *nome, bool cota, bool ativo)
{
    Registro d;
    d.valores = {{cf::Nome, QString::fromLatin1(nome)},
                 {cf::Data_de_Nascimento, QStringLiteral("01/02/2015")},
                 {cf::Cota_SF, cota ? QStringLiteral("True") : QStringLiteral("False")},
                 {cf::Situacao, ativo ? QStringLiteral("True") : QStringLiteral("False")}};
    return d;
}

TEST(TermoSalarioFamilia, DezPrimeirosComCotaEInativoEmBranco)
{
    // Thirteen dependents in all, twelve of them with the quota. SEM COTA is dropped before
    // positions are counted, so FILHO 1 lands at index 0, INATIVO at 1, FILHO 3 at 2, and FILHO n
    // at n - 1. The tenth and last place goes to FILHO 10, and FILHO 11 and 12 are cut.
    std::vector<Registro> deps{dependente("SEM COTA", false, true), dependente("FILHO 1", true, true),
                               dependente("INATIVO", true, false)};
    // The temporary byte array lives until the end of the full expression, long enough for
    // dependente() to copy the name out of it. Numbering starts at 3 because INATIVO holds the
    // second place.
    for (int i = 3; i <= 12; ++i)
        deps.push_back(dependente(QStringLiteral("FILHO %1").arg(i).toLatin1().constData(), true, true));
    const auto pares = ParesTermoSalarioFamilia(deps);
    ASSERT_EQ(pares.size(), 10u);
    EXPECT_EQ(pares[0].first, QStringLiteral("FILHO 1"));
    // An inactive dependent with the quota still uses one of the ten places, but with a blank
    // name. If it were skipped instead, FILHO 11 would move up into the last place and the checks
    // on indexes 9 and 10 would change.
    EXPECT_TRUE(pares[1].first.isEmpty());
    EXPECT_EQ(pares[9].first, QStringLiteral("FILHO 10"));
    EXPECT_TRUE(ParesTermoSalarioFamilia({dependente("SEM COTA", false, true)}).empty());

    // Lines are joined with a newline, so a match cannot run from one line into the next. Finding
    // "FILHO 10 01/02/2015" therefore proves that name and birth date share a row.
    const QString t = linhas(ImprimirCarta(TipoCarta::TermoSalarioFamilia, empresa(), funcionario(),
                                           {{QStringLiteral("Edit1"), QStringLiteral("SANTOS, 05/03/2024")}}, agora,
                                           deps))
                          .join(u'\n');
    EXPECT_TRUE(t.contains(QStringLiteral("FILHO 10 01/02/2015")));
    EXPECT_FALSE(t.contains(QStringLiteral("FILHO 11")));
    EXPECT_FALSE(t.contains(QStringLiteral("INATIVO")));
    EXPECT_TRUE(t.contains(QStringLiteral("SANTOS, 05/03/2024")));
    EXPECT_TRUE(t.contains(QStringLiteral("1234567 00012 SP")));
}

// O realce do termo: o título sublinhado, a portaria, as colunas e as legendas do pé
// em negrito; a caixa da impressão digital.
TEST(TermoSalarioFamilia, RealceDasLinhas)
{
    // One dependent is enough: LUCAS is the plain row that shows the bold does not spill over from
    // the headings to the data.
    const auto doc = ImprimirCarta(TipoCarta::TermoSalarioFamilia, empresa(), funcionario(), {}, agora,
                                   {dependente("LUCAS", true, true)});
    ASSERT_EQ(doc.pageCount(), 1);
    struct Caso {
        const char *texto;
        bool negrito, sublinhado;
    };
    for (const Caso &caso : {Caso{"TERMO DE RESPONSABILIDADE", true, true},
                             Caso{"(CONCESSÃO DE SALÁRIO - FAMÍLIA - PORTARIA Nº MPAS - 3.040/82)", true, false},
                             Caso{"NOME DO FILHO", true, false}, Caso{"DATA DO NASCIMENTO", true, false},
                             Caso{"IMPRESSÃO DIGITAL", true, false}, Caso{"Assinatura:", true, false},
                             Caso{"1º Via: Empresa     2º Via: Segurado", true, false}, Caso{"LUCAS", false, false}}) {
        // The literals carry accents and are UTF-8 in the source, so Latin-1 conversion would make
        // the comparison with the page text fail.
        const QString texto = QString::fromUtf8(caso.texto);
        const platform::report::TextItem *achado = nullptr;
        // The comparison is on the whole trimmed item, not on a fragment, so a longer text that
        // merely contains the heading does not count. The loop has no early exit: if a text occurs
        // twice, the last item is the one whose font is checked.
        for (const auto &item : doc.pages[0].items)
            if (const auto *t = std::get_if<platform::report::TextItem>(&item); t && t->text.trimmed() == texto)
                achado = t;
        // This has to be an ASSERT, since the next two lines dereference the pointer. It ends the
        // whole test, so the cases after a missing text are not tried.
        ASSERT_NE(achado, nullptr) << caso.texto;
        EXPECT_EQ(achado->font.bold(), caso.negrito) << caso.texto;
        EXPECT_EQ(achado->font.underline(), caso.sublinhado) << caso.texto;
    }
    const auto caixas = std::count_if(doc.pages[0].items.begin(), doc.pages[0].items.end(), [](const auto &item) {
        return std::holds_alternative<platform::report::RectItem>(item);
    });
    EXPECT_EQ(caixas, 1) << "a caixa da impressão digital";
}

// Toda carta tem título: é a legenda da visualização e o assunto do email que ela envia.
TEST(TitulosDasCartas, NenhumaCartaSemTitulo)
{
    const std::vector<Registro> dependentes{dependente("LUCAS", true, true)};
    // The loop walks the enum by number and relies on Advertencia being the first value,
    // AutorizacaoNumerario the last, and no gaps between them. A letter type added after the last
    // one is not covered until this bound moves.
    for (int t = static_cast<int>(TipoCarta::Advertencia); t <= static_cast<int>(TipoCarta::AutorizacaoNumerario); ++t) {
        const auto doc = ImprimirCarta(static_cast<TipoCarta>(t), empresa(), funcionario(), {}, agora, dependentes);
        EXPECT_FALSE(doc.title.trimmed().isEmpty()) << "carta " << t;
    }
    EXPECT_EQ(ImprimirCarta(TipoCarta::Advertencia, empresa(), funcionario(), {}, agora).title,
              QStringLiteral("Advertência"));
}

TEST(ReciboCtps, DevolucaoTrazADeclaracaoDoEmpregado)
{
    std::vector<platform::report::Document> impressos;
    QStringList mensagens;
    // The lambdas capture the two local lists by reference, so the lists are declared before the
    // windows and outlive them. Only the services this test reaches are set; the pickers and the
    // configuration stay empty because no button here uses them.
    folha::janelas::ContextoCartas c;
    c.lerEmpresa = [] { return empresa(); };
    c.lerFuncionario = [] { return funcionario(); };
    c.lerDependentes = [] { return std::vector<Registro>{}; };
    c.mostrarRelatorio = [&](platform::report::Document d, QWidget *) { impressos.push_back(std::move(d)); };
    c.mensagem = [&](const QString &m) { mensagens << m; };
    c.agora = [] { return agora; };
    folha::janelas::TFrmCarta recibo(*folha::janelas::ModeloJanelaCartaPorNome(QStringLiteral("TFrmRcboCtps")), c);
    // The field has the same name as in the other letters but takes the short form, city and
    // dd/mm/yyyy, not "SANTOS-SP, 05 de Março de 2024.". The model's kind of initial filling
    // decides this, not the field name.
    EXPECT_EQ(recibo.edit(QStringLiteral("EdtLocalData"))->text(), QStringLiteral("SANTOS, 05/03/2024"));
    // An options field takes the index as text, so "1" is the second option. It turns the receipt
    // from delivery, which the window prints when left untouched, into return. The next field is a
    // list, and there the same method takes the text itself.
    recibo.escolher(QStringLiteral("Finalidade"), QStringLiteral("1"));
    recibo.escolher(QStringLiteral("CmBxMotivoAnotacao"), QStringLiteral("férias"));
    recibo.Button1Click();
    ASSERT_EQ(impressos.size(), 1u);
    // Joined with spaces rather than newlines, because a sentence of the declaration may wrap and
    // would otherwise be missed.
    const QString t = linhas(impressos[0]).join(u' ');
    EXPECT_TRUE(t.contains(QStringLiteral("RECIBO DE DEVOLUÇÃO DA CARTEIRA PROFISSIONAL")));
    EXPECT_TRUE(t.contains(QStringLiteral("Motivo: Anotação de férias")));
    EXPECT_TRUE(t.contains(QStringLiteral("declaro ter recebido desta empresa")));
    EXPECT_TRUE(t.contains(QStringLiteral("Func.: 0007 - MARIA SOUZA Ctps: 1234567 / 00012 / SP")));

    // Sem dependente com cota, o termo não imprime.
    folha::janelas::TFrmCarta termo(*folha::janelas::ModeloJanelaCartaPorNome(QStringLiteral("TFormTermSalFam")), c);
    // A janela do termo se chama "Vorn"; o nome do termo vem no painel do alto.
    EXPECT_EQ(termo.windowTitle(), QStringLiteral("Vorn"));
    const auto *painel = termo.findChild<QLabel *>(QStringLiteral("Painel"));
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->text(), QStringLiteral("Termo de Resp. Sal. Família"));
    termo.Button1Click();
    // Still the one document from the receipt above: the refusal has to come before anything
    // reaches the preview. The next check compares the full list, so it also shows that printing
    // the receipt raised no message.
    EXPECT_EQ(impressos.size(), 1u);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Este funcionário não tem dependente")});
}

// Flattens all pages into one list of lines. simplified() trims each line and reduces runs of
// spaces to one, so expected texts are written with single spaces whatever the column gaps or
// indents. Indentation itself can therefore not be tested through this helper.
QStringList linhas(const platform::report::Document &d)
{
    QStringList r;
    for (const auto &p : d.pages)
        for (const QString &l : platform::report::pageTextLines(p))
            r << l.simplified();
    return r;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one. In the two-copy
// letters a result of 2 thus means one matching line per copy, which works as long as the copies
// are laid out one below the other.
int contar(const QStringList &l, const QString &trecho)
{
    int n = 0;
    for (const QString &s : l)
        n += s.contains(trecho) ? 1 : 0;
    return n;
}

TEST(AvisoEmpregador, DuasViasComAsOpcoesMarcadas)
{
    // CheckBox2 is left out on purpose: a checkbox with no value counts as unticked. Edit2 still
    // carries its 7 days, so the test covers a number typed for an option that is not chosen.
    ValoresCarta v = {{QStringLiteral("Edit1"), QStringLiteral("30")}, {QStringLiteral("Edit2"), QStringLiteral("7")},
                      {QStringLiteral("Edit4"), QStringLiteral("05")}, {QStringLiteral("Edit5"), QStringLiteral("03")},
                      {QStringLiteral("Edit6"), QStringLiteral("2024")}, {QStringLiteral("CheckBox1"), QStringLiteral("S")}};
    const auto doc = ImprimirCarta(TipoCarta::AvisoEmpregador, empresa(), funcionario(), v, agora);
    // Both copies share one sheet, so each count of 2 below refers to the same page.
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList l = linhas(doc);
    EXPECT_EQ(contar(l, QStringLiteral("AVISO PRÉVIO DO EMPREGADOR PARA DISPENSA DO EMPREGADO")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("Sr.(a) MARIA SOUZA")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("Ctps: 1234567 00012")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("Pelo presente o (a) notificamos que a 30 dias da data")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("Decreto Lei no. 5.452")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("[X] = redução de 2 (duas) horas diárias.")), 2);
    // A opção desmarcada fica sem X, mas os dias saem sobre o traço.
    EXPECT_EQ(contar(l, QStringLiteral("[] = falta de 7____ dias corridos")), 2);
    // The typed value replaces the start of the rule and the width stays the same: "05" plus four
    // underscores and "2024" plus two both make six characters. The days above use a rule of five,
    // "7" plus four.
    EXPECT_EQ(contar(l, QStringLiteral("05____ / 03____ / 2024__")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("PADARIA MODELO LTDA")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("RESPONSÁVEL QUANDO MENOR")), 2);
    EXPECT_EQ(doc.title, QStringLiteral("Aviso prévio empregador"));
}

// Sem a data do aviso prévio e sem os dias, os traços de preencher à mão ficam inteiros.
TEST(AvisoEmpregador, SemDataOsTracosFicamParaACaneta)
{
    const ValoresCarta v = {{QStringLiteral("Edit1"), QStringLiteral("30")}};
    const QStringList l = linhas(ImprimirCarta(TipoCarta::AvisoEmpregador, empresa(), funcionario(), v, agora));
    EXPECT_EQ(contar(l, QStringLiteral("______ / ______ / ______")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("[] = falta de _____ dias corridos")), 2);
}

TEST(PedidoDemissao, SegundaViaEmDoisParagrafos)
{
    ValoresCarta v = {{QStringLiteral("EdtLcal"), QStringLiteral("Santos")}, {QStringLiteral("EdtDia"), QStringLiteral("05")},
                      {QStringLiteral("EdtMes"), QStringLiteral("março")}, {QStringLiteral("EdtAno"), QStringLiteral("2024")}};
    // The month is free text and is printed as typed, "março" in lower case, unlike the date built
    // by LocalEData, which writes "Março".
    const QStringList l = linhas(ImprimirCarta(TipoCarta::PedidoDemissao, empresa(), funcionario(), v, agora));
    EXPECT_EQ(contar(l, QStringLiteral("PEDIDO DE DEMISSÃO")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("Santos, 05 de março de 2024")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("Rua RUA DAS FLORES")), 2);
    // Na segunda via cada parágrafo começa recuado numa linha própria.
    EXPECT_EQ(contar(l, QStringLiteral("Através deste e por motivo particular")), 2);
    // The anchor works because linhas() has already removed the indent. Only the second copy
    // starts a line with this sentence; in the first it follows on inside the same paragraph,
    // which the next check confirms by finding the end of one sentence and the start of the other
    // together.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^Tendo interesse em retirar-me"))).size(), 1);
    EXPECT_EQ(contar(l, QStringLiteral("nesta empresa. Tendo interesse")), 1);
    EXPECT_EQ(contar(l, QStringLiteral("Ctps: 1234567 00012")), 2);
}

TEST(AvisoEmpregado, DecretoDaClt)
{
    // With no values at all the fixed text must still come out. The employee's notice has its own
    // wording, "Decreto-Lei n.o", where the employer's has "Decreto Lei no.", so the two cannot
    // share one expected string. The second count rejects the number with its digits swapped.
    const QStringList l = linhas(ImprimirCarta(TipoCarta::AvisoEmpregado, empresa(), funcionario(), {}, agora));
    EXPECT_EQ(contar(l, QStringLiteral("Decreto-Lei n.o 5.452")), 2);
    EXPECT_EQ(contar(l, QStringLiteral("5.425")), 0);
}

TEST(DadosDasCartas, DataDoAvisoCtpsELocal)
{
    // The date is split into three texts, not numbers, so "05" and "03" keep their zeros. An empty
    // date gives empty parts rather than today's date.
    const DataEmissao d = DataDoAvisoPrevio(funcionario("05/03/2024"));
    EXPECT_EQ(d.dia, QStringLiteral("05"));
    EXPECT_EQ(d.mes, QStringLiteral("03"));
    EXPECT_EQ(d.ano, QStringLiteral("2024"));
    EXPECT_TRUE(DataDoAvisoPrevio(funcionario()).dia.isEmpty());
    EXPECT_EQ(LinhaCtps(funcionario()), QStringLiteral("1234567 - 00012 SP"));
    // The second card replaces only the number; series 00012 and state SP still come from the same
    // employee fields as before.
    EXPECT_EQ(LinhaCtps(funcionario("", "7654321")), QStringLiteral("7654321 - 00012 SP"));
    EXPECT_EQ(LocalEData(empresa(), QDate(2024, 3, 5)), QStringLiteral("SANTOS-SP, 05 de Março de 2024."));
}

TEST(Suspensao, TextoEmOrdemComOMotivo)
{
    ValoresCarta v = {{QStringLiteral("EdtMotivo"), QStringLiteral("Atrasos repetidos")},
                      {QStringLiteral("EdtQtdeDias"), QStringLiteral("2 dias")},
                      {QStringLiteral("EdtLocalData"), QStringLiteral("SANTOS-SP, 05 de Março de 2024.")}};
    const QStringList l = linhas(ImprimirCarta(TipoCarta::Suspensao, empresa(), funcionario("", "7654321"), v, agora));
    // Gives the index of the first line holding the text, or -1 when there is none. As -1 is below
    // any real index, a missing text on the left of a "less than" would pass unnoticed, which is
    // why the title is first checked to be at 0 or later.
    const auto pos = [&](const QString &t) {
        for (int i = 0; i < l.size(); ++i)
            if (l.at(i).contains(t))
                return i;
        return -1;
    };
    EXPECT_GE(pos(QStringLiteral("COMUNICADO DE SUSPENSÃO")), 0);
    // Strictly less means the two texts are on different lines. In the first five comparisons the
    // text on the right is taken up again on the left of the next one, so each is already known to
    // be present when its turn comes.
    EXPECT_LT(pos(QStringLiteral("COMUNICADO DE SUSPENSÃO")), pos(QStringLiteral("Nome: MARIA SOUZA Suspensão por: 2 dias")));
    EXPECT_LT(pos(QStringLiteral("Suspensão por: 2 dias")), pos(QStringLiteral("CTPS: 7654321 - 00012 SP")));
    EXPECT_LT(pos(QStringLiteral("CTPS: 7654321")), pos(QStringLiteral("CI: 12.345.678-9")));
    EXPECT_LT(pos(QStringLiteral("CI: 12.345.678-9")), pos(QStringLiteral("Atrasos repetidos")));
    EXPECT_LT(pos(QStringLiteral("Atrasos repetidos")), pos(QStringLiteral("Lembramos ao(a) senhor(a)")));
    EXPECT_LT(pos(QStringLiteral("firme o recebimento")), pos(QStringLiteral("SANTOS-SP, 05 de Março de 2024.")));
    EXPECT_LT(pos(QStringLiteral("SANTOS-SP, 05 de Março")), pos(QStringLiteral("Testemunhas:")));
}

// The employee is copied into the lambda, while the two lists are pointers and must outlive the
// window. The configuration functions are left unset, so a window that stores its values has to
// open and print without them too. A test that needs them adds them to its copy.
folha::janelas::ContextoCartas contexto(Registro f, std::vector<platform::report::Document> *impressos,
                                        QStringList *mensagens)
{
    folha::janelas::ContextoCartas c;
    c.lerEmpresa = [] { return empresa(); };
    c.lerFuncionario = [f] { return f; };
    // One active dependent with the quota, because the family allowance term refuses to print
    // without any.
    c.lerDependentes = [] { return std::vector<Registro>{dependente("ANA", true, true)}; };
    c.haEmpresas = [] { return true; };
    // Deliberately false together with a picker that would confirm: if the check for existing
    // employees were lost, the picker would succeed silently and the expected message would not
    // appear.
    c.haFuncionarios = [] { return false; };
    c.escolherFuncionario = [](QWidget *, bool) { return true; };
    c.mostrarRelatorio = [impressos](platform::report::Document d, QWidget *) { impressos->push_back(std::move(d)); };
    c.mensagem = [mensagens](const QString &m) { *mensagens << m; };
    c.agora = [] { return agora; };
    return c;
}

TEST(TFrmCarta, AvisoPreencheADataDoAviso)
{
    std::vector<platform::report::Document> impressos;
    QStringList mensagens;
    const auto *m = folha::janelas::ModeloJanelaCartaPorNome(QStringLiteral("TFormAvisoPrevio1"));
    ASSERT_NE(m, nullptr);
    folha::janelas::TFrmCarta com(*m, contexto(funcionario("05/03/2024"), &impressos, &mensagens));
    EXPECT_EQ(com.windowTitle(), QStringLiteral("Aviso Prévio de Empregador para Empregado"));
    EXPECT_EQ(com.edit(QStringLiteral("Edit4"))->text(), QStringLiteral("05"));
    EXPECT_EQ(com.edit(QStringLiteral("Edit5"))->text(), QStringLiteral("03"));
    EXPECT_EQ(com.edit(QStringLiteral("Edit6"))->text(), QStringLiteral("2024"));
    EXPECT_EQ(com.edit(QStringLiteral("Edit1"))->text(), QStringLiteral("30"));
    EXPECT_TRUE(com.caixa(QStringLiteral("CheckBox1"))->isChecked());
    EXPECT_FALSE(com.caixa(QStringLiteral("CheckBox2"))->isChecked());
    // The box starts ticked by the model's default. Clearing it before printing shows that the
    // document follows the control and not that default.
    com.caixa(QStringLiteral("CheckBox1"))->setChecked(false);
    com.Button1Click();
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(contar(linhas(impressos[0]), QStringLiteral("[] = redução de 2 (duas) horas diárias.")), 2);

    // This half is what proves the source of the date. The fixed clock is also 5 March 2024, so
    // the first window would look the same if it used today; with no notice date the fields must
    // stay empty.
    folha::janelas::TFrmCarta sem(*m, contexto(funcionario(), &impressos, &mensagens));
    EXPECT_TRUE(sem.edit(QStringLiteral("Edit4"))->text().isEmpty());
    EXPECT_TRUE(sem.edit(QStringLiteral("Edit6"))->text().isEmpty());
}

TEST(TFrmCarta, LocalEDataSoQuandoVazioEPickerSemFuncionarios)
{
    std::vector<platform::report::Document> impressos;
    QStringList mensagens;
    const auto *m = folha::janelas::ModeloJanelaCartaPorNome(QStringLiteral("TFrmPreposto"));
    ASSERT_NE(m, nullptr);
    folha::janelas::TFrmCarta j(*m, contexto(funcionario(), &impressos, &mensagens));
    EXPECT_EQ(j.edit(QStringLiteral("EdtLocalData"))->text(), QStringLiteral("SANTOS-SP, 05 de Março de 2024."));
    j.edit(QStringLiteral("EdtLocalData"))->setText(QStringLiteral("Santos, 6 de março"));
    // Prints twice and examines the second document: the typed text must survive a print, and the
    // automatic place and date must not come back over it.
    j.Button1Click();
    j.Button1Click();
    ASSERT_EQ(impressos.size(), 2u);
    const QStringList l = linhas(impressos[1]);
    EXPECT_EQ(contar(l, QStringLiteral("Santos, 6 de março")), 1);
    // O texto digitado segue o fim fixo do parágrafo, depois de um espaço.
    EXPECT_EQ(contar(l, QStringLiteral("audiência a ser realizada em 17/11/2020")), 1);
    // haFuncionarios answers false, so the click stops at the message. Comparing the whole list
    // also shows that neither print raised one.
    j.SpeedButton2Click();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Primeiramente, cadastre um funcionário para esta empresa.")});
}

TEST(TFrmCarta, AutorizacaoGuardaOsValoresAoFechar)
{
    std::vector<platform::report::Document> impressos;
    QStringList mensagens;
    QHash<QString, QString> guardados;
    auto c = contexto(funcionario(), &impressos, &mensagens);
    c.lerConfiguracao = [&](const QString &secao, const QString &chave, const QString &padrao) {
        return guardados.value(secao + u'/' + chave, padrao);
    };
    c.gravarConfiguracao = [&](const QString &secao, const QString &chave, const QString &valor) {
        guardados.insert(secao + u'/' + chave, valor);
    };
    const auto *m = folha::janelas::ModeloJanelaCartaPorNome(QStringLiteral("TFrmAutzNmra"));
    ASSERT_NE(m, nullptr);
    {
        // The inner scope ends the first window before the second is created, so the account
        // number can only reach the second one through the stored map.
        folha::janelas::TFrmCarta j(*m, c);
        EXPECT_EQ(j.edit(QStringLiteral("EdtBnco"))->text(), QStringLiteral("Banco Itaú S.A."));
        // A margem é um controle de setas de 0 a 200: o que passa disso não entra.
        auto *margem = j.findChild<QSpinBox *>(QStringLiteral("MargemTopo"));
        ASSERT_NE(margem, nullptr);
        EXPECT_EQ(margem->value(), 10);
        EXPECT_EQ(margem->maximum(), 200);
        EXPECT_EQ(margem->minimum(), 0);
        j.edit(QStringLiteral("EdtCtaCrrt"))->setText(QStringLiteral("12345-6"));
        margem->setValue(40);
        j.Button1Click();
        // Closing with this button is what writes the values. The margin goes through the same
        // path as the text fields and is stored as the text "40".
        j.Button2Click();
    }
    // The section comes from the model and lacks the leading T of the window name used to look it
    // up. Changing either part of the key would lose what users have already saved.
    EXPECT_EQ(guardados.value(QStringLiteral("FrmAutzNmra/EdtCtaCrrt")), QStringLiteral("12345-6"));
    EXPECT_EQ(guardados.value(QStringLiteral("FrmAutzNmra/MargemTopo")), QStringLiteral("40"));
    folha::janelas::TFrmCarta outra(*m, c);
    EXPECT_EQ(outra.edit(QStringLiteral("EdtCtaCrrt"))->text(), QStringLiteral("12345-6"));
    ASSERT_EQ(impressos.size(), 1u);
    const QString t = linhas(impressos[0]).join(u' ');
    EXPECT_TRUE(t.contains(QStringLiteral("conta corrente de nº 12345-6, neste banco"))) << t.toStdString();
}

TEST(TFrmCarta, CadaJanelaDoMenuImprimeOSeuDocumento)
{
    // paginasDeTitulo is the number of lines that carry the title, not of pages: 2 for the letters
    // printed in two copies, 1 for the others, and all of them fit on one page.
    struct Caso {
        const char *janela;
        const char16_t *titulo;
        int paginasDeTitulo;
    };
    const Caso casos[] = {
        {"TFormAdvertencia", u"AVISO DE ADVERTÊNCIA AO EMPREGADO", 2},
        {"TFormAvisoPrevio1", u"AVISO PRÉVIO DO EMPREGADOR PARA DISPENSA DO EMPREGADO", 2},
        {"TFormAvisoPrevio2", u"AVISO PRÉVIO DE EMPREGADO PARA RETIRAR-SE DO SERVIÇO", 2},
        {"TFrmAvisoPrevio3", u"COMUNICADO DE DISPENSA COM JUSTA CAUSA", 2},
        {"TFormCartaDemissao", u"PEDIDO DE DEMISSÃO", 2},
        {"TFrmReqAbonoPecuniario", u"REQUERIMENTO DE ABONO PECUNIÁRIO DE FÉRIAS", 1},
        {"TFrmPreposto", u"CARTA DE PREPOSTO", 1},
        {"TFrmCartaAbandonoEmprego", u"CARTA DE ABANDONO DE EMPREGO", 1},
        {"TFrmConvocacaoHomologacaoResc", u"CONVOCAÇÃO PARA HOMOLOGAÇÃO DE RESCISÃO", 1},
        {"TFrmSuspensaoFuncionario", u"COMUNICADO DE SUSPENSÃO", 1},
        {"TFormTermSalFam", u"(CONCESSÃO DE SALÁRIO - FAMÍLIA - PORTARIA Nº MPAS - 3.040/82)", 1},
        {"TFrmRcboCtps", u"RECIBO DE ENTREGA DA CARTEIRA PROFISSIONAL", 1},
        {"TFrmAutzNmra", u"Ref.: Autorização para transferência de numerário", 1},
    };
    // Ties the table to the registered windows: adding one to the menu fails here until it gets a
    // row with its title.
    EXPECT_EQ(folha::janelas::NomesJanelasCartas().size(), static_cast<qsizetype>(std::size(casos)));
    for (const Caso &c : casos) {
        std::vector<platform::report::Document> impressos;
        QStringList mensagens;
        const auto *m = folha::janelas::ModeloJanelaCartaPorNome(QString::fromLatin1(c.janela));
        ASSERT_NE(m, nullptr) << c.janela;
        // Nothing is typed, so each window must be able to print from its defaults and the
        // fixtures alone.
        folha::janelas::TFrmCarta j(*m, contexto(funcionario(), &impressos, &mensagens));
        j.Button1Click();
        ASSERT_EQ(impressos.size(), 1u) << c.janela;
        ASSERT_EQ(impressos[0].pageCount(), 1) << c.janela;
        const QStringList l = linhas(impressos[0]);
        EXPECT_EQ(contar(l, QString::fromUtf16(c.titulo)), c.paginasDeTitulo) << c.janela;
        // A model that hides the employee is about the company only, so the company name is looked
        // for instead.
        const QString nome = m->mostrarFuncionario ? QStringLiteral("MARIA SOUZA") : QStringLiteral("PADARIA MODELO LTDA");
        EXPECT_GE(contar(l, nome), 1) << c.janela;
    }
}

} // namespace

// As legendas das cinco janelas de cartas de duas vias e as caixas que dividem uma
// linha: a data de emissão em três caixas separadas por "/", o local e a data por
// extenso numa linha ("local , dia de mês de ano"), e a falta de dias corridos com a
// caixa do número entre "Falta de" e "dias corridos".
TEST(TFrmCarta, LegendasELinhasDasJanelasDeDuasVias)
{
    struct Caso {
        const char *janela;
        std::vector<QString> legendas;
        std::vector<std::vector<const char *>> linhas;
    };
    // These are compared as whole strings, so the outer spaces of the group titles and the runs of
    // spaces inside the captions are part of the expected value.
    const QString funcionario1 = QStringLiteral(" Funcionário "), codigo = QStringLiteral("Código"),
                  nomeEmpregado = QStringLiteral("Nome do empregado"), dados = QStringLiteral(" Dados "),
                  localData = QStringLiteral("Local e data de emissão    (por extenso):");
    const std::vector<Caso> casos = {
        {"TFormAvisoPrevio1",
         {funcionario1, codigo, nomeEmpregado, dados, QStringLiteral("Data de emissão"), QStringLiteral("/"),
          QStringLiteral("Qtde. de dias  (duração do aviso prévio)"), QStringLiteral(" Opção "),
          QStringLiteral("Redução de 2 horas diárias"), QStringLiteral("Falta de"), QStringLiteral("dias corridos")},
         {{"Edit4", "Edit5", "Edit6"}, {"CheckBox2", "Edit2"}}},
        {"TFormAvisoPrevio2",
         {funcionario1, codigo, nomeEmpregado, dados, QStringLiteral("Qtde. de dias  (duração do aviso prévio)"),
          localData, QStringLiteral(","), QStringLiteral("de")},
         {{"Edit4", "Edit5", "Edit6", "Edit7"}}},
        {"TFormAdvertencia",
         {funcionario1, codigo, nomeEmpregado, dados,
          QStringLiteral("O empregado fica advertido pelas faltas abaixo:   (Discriminar)"), localData},
         {{"Edit4", "Edit5", "Edit6", "Edit7"}}},
        {"TFrmAvisoPrevio3",
         {funcionario1, codigo, nomeEmpregado, dados, QStringLiteral("Data de emissão"), QStringLiteral(" Motivo ")},
         {{"Edit4", "Edit5", "Edit6"}}},
        {"TFormCartaDemissao",
         {funcionario1, codigo, nomeEmpregado, dados, localData},
         {{"EdtLcal", "EdtDia", "EdtMes", "EdtAno"}}},
    };
    std::vector<platform::report::Document> impressos;
    QStringList mensagens;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.janela);
        const auto *m = folha::janelas::ModeloJanelaCartaPorNome(QString::fromLatin1(caso.janela));
        ASSERT_NE(m, nullptr);
        folha::janelas::TFrmCarta j(*m, contexto(funcionario("05/03/2024"), &impressos, &mensagens));
        // Shown and run through the event loop once so that the layout has placed the controls;
        // the positions read below mean nothing before that.
        j.show();
        QCoreApplication::processEvents();
        // Labels, group titles and checkbox texts go into one list, so the test fixes which
        // captions appear but not which kind of control carries them.
        QStringList vistas;
        for (const QLabel *l : j.findChildren<QLabel *>())
            vistas << l->text();
        for (const QGroupBox *g : j.findChildren<QGroupBox *>())
            vistas << g->title();
        for (const QCheckBox *c : j.findChildren<QCheckBox *>())
            vistas << c->text();
        for (const QString &legenda : caso.legendas)
            EXPECT_TRUE(vistas.contains(legenda)) << legenda.toStdString();
        // The parts of a date are separated by "/" or "de" and have no captions of their own. The
        // match is on the whole text, so "dias corridos" does not trip it.
        for (const char *inventada : {"Dia", "Mês", "Ano"})
            EXPECT_FALSE(vistas.contains(QString::fromUtf8(inventada))) << inventada;
        for (const auto &linha : caso.linhas) {
            // The -1 values mean there is no previous control yet: the first one skips the height
            // check and passes the x check by being at 0 or more. After that each is compared with
            // its left neighbour.
            int x = -1, y = -1;
            for (const char *nome : linha) {
                auto *w = j.findChild<QWidget *>(QString::fromLatin1(nome));
                ASSERT_NE(w, nullptr) << nome;
                // Uses the vertical middle, mapped to window coordinates, because controls on one
                // row may differ in height and parent. A checkbox beside a text box, as in
                // CheckBox2 and Edit2, has a different top edge but nearly the same centre, within
                // 3 pixels.
                const QPoint p = w->mapTo(&j, QPoint(0, w->height() / 2));
                if (y >= 0)
                    EXPECT_NEAR(p.y(), y, 3) << nome;
                EXPECT_GT(p.x(), x) << nome;
                x = p.x();
                y = p.y();
            }
        }
    }
}
