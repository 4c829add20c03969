// A repetição das tabelas de alíquotas: a linha da origem copiada para o destino;
// um destino que já está na tabela (em qualquer linha) não ganha uma segunda linha;
// cada tabela diz o que aconteceu com ela; o IRRF não leva XTIPOTAB nem o valor mínimo.
#include "folha/dados/tests/ambientedados.h"
#include "folha/verbas/repeticaotabelas.h"

using namespace folha::dados;
using namespace folha::verbas;
namespace campos = folha::campos;

namespace {

// Runs RepetirTabelas and RepetirLinhaAtual on the datasets of dm2 and checks three things: the
// result reported per table, the text MensagemRepeticao builds from it, and the rows left in the
// tables. The tests write origin rows with inss or gravar, run the copy, then find a row again
// with locate before reading its fields. That lookup matters because linhasDaCompetencia walks the
// same dataset and moves its current row. Competências are month/year text, so 05/10 goes with the
// date 1 May 2010.
class RepeticaoTabelasTest : public testes::AmbienteDados {
protected:
    // This override replaces the inherited SetUp, so the base one has to be called explicitly, and
    // before criar adds the three extra tables.
    void SetUp() override
    {
        testes::AmbienteDados::SetUp();
        for (const char *nome : {"SALFAM.DB", "SALMIN.DB", "CLASINSS.DB"})
            criar(nome);
    }
    // Only the first limit varies between rows; the percentages are fixed. INSS1 therefore tells
    // which row was copied or kept, such as 1040.22 for 04/10 against 1100.0 for 05/10.
    void inss(const QString &competencia, double ate1)
    {
        gravar(dm2->TabINSS, {{campos::Competencia, competencia}, {campos::INSS1, ate1},
                              {campos::Percentual1, QStringLiteral("008,00")}, {campos::Percentual2, QStringLiteral("009,00")},
                              {campos::Percentual3, QStringLiteral("011,00")}, {campos::Percentual4, QStringLiteral("011,00")}});
    }
    // Counts by walking every row instead of using locate, so a second row for the same
    // competência shows up as 2. An empty table gives 0. The walk moves the current row, so
    // callers must locate again before reading fields.
    int linhasDaCompetencia(platform::db::Table &t, const QString &campo, const QString &competencia)
    {
        int n = 0;
        for (auto s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next())
            n += t.field(campo).asString() == competencia ? 1 : 0;
        return n;
    }
    // The reference returned points into r, so the vector must outlive it. A table with no entry
    // in r reads as NaoMarcada.
    const RepeticaoTabela &de(const std::vector<RepeticaoTabela> &r, TabelaAliquota t)
    {
        for (const auto &x : r)
            if (x.tabela == t)
                return x;
        // Static because the function returns a reference, which would dangle if it named a local
        // object.
        static RepeticaoTabela nada{t, ResultadoRepeticao::NaoMarcada, {}};
        return nada;
    }
    // The begin and end iterators come from two separate calls, so TabelasAliquota has to hand
    // back the same container each time.
    std::set<TabelaAliquota> todas() const { return {TabelasAliquota().begin(), TabelasAliquota().end()}; }
};

TEST_F(RepeticaoTabelasTest, OrigemSoNoSalarioMinimoCopiaEleEDizQueAsOutrasNaoTemOrigem)
{
    inss(QStringLiteral("03/10"), 1000.0);
    gravar(dm2->TabIRRF, {{campos::Competencia, QStringLiteral("03/10")}, {campos::Limite1, 1499.15}});
    // The only row with the origin 04/10. The other four tables hold just 03/10, so each of them
    // must report a missing origin instead of copying the row it has.
    gravar(dm2->TabSalMin, {{campos::Competencia, QStringLiteral("04/10")}, {campos::Salario_Minimo, 510.0}});
    gravar(dm2->TabSalFam, {{campos::Competencia, QStringLiteral("03/10")}, {campos::Limite1, 531.12}});
    // This table keeps its competência in Competencia_SemAcento, not in Competencia as the others
    // do.
    gravar(dm2->ClasseINSS, {{campos::Competencia_SemAcento, QStringLiteral("03/10")}, {campos::SalBase_1, 510.0}});

    std::vector<int> passos;
    const auto r = RepetirTabelas(*dm2, QStringLiteral("04/10"), QStringLiteral("05/10"), todas(),
                                  [&](int p) { passos.push_back(p); });
    // The progress steps run through to 100 even though four of the five tables had nothing to
    // copy.
    EXPECT_EQ(passos, (std::vector<int>{0, 20, 40, 60, 90, 100}));
    EXPECT_EQ(de(r, TabelaAliquota::SalarioMinimo).resultado, ResultadoRepeticao::Copiada);
    for (auto t : {TabelaAliquota::INSS, TabelaAliquota::ClasseINSS, TabelaAliquota::IRRF, TabelaAliquota::SalarioFamilia})
        EXPECT_EQ(de(r, t).resultado, ResultadoRepeticao::OrigemNaoEncontrada);
    EXPECT_EQ(linhasDaCompetencia(dm2->TabSalMin, campos::Competencia, QStringLiteral("05/10")), 1);
    ASSERT_TRUE(dm2->TabSalMin.locate(campos::Competencia, {QStringLiteral("05/10")}).value());
    EXPECT_EQ(dm2->TabSalMin.field(campos::Salario_Minimo).asCurrency(), platform::text::Currency::fromUnits(510));
    // The test never sets this field for 05/10, so the date has to follow the new competência:
    // 05/10 gives 1 May 2010.
    EXPECT_EQ(dm2->TabSalMin.field(campos::C1o_dia_do_mes).asDate(), QDate(2010, 5, 1));

    // O aviso não diz "com sucesso": diz tabela por tabela.
    const QString aviso = MensagemRepeticao(r, QStringLiteral("04/10"), QStringLiteral("05/10"));
    EXPECT_FALSE(aviso.contains(QStringLiteral("com sucesso")));
    EXPECT_TRUE(aviso.contains(QStringLiteral("Salário Mínimo: copiada.")));
    for (auto t : {TabelaAliquota::INSS, TabelaAliquota::ClasseINSS, TabelaAliquota::IRRF, TabelaAliquota::SalarioFamilia})
        EXPECT_TRUE(aviso.contains(MensagemOrigemNaoEncontrada(t))) << aviso.toStdString();
}

TEST_F(RepeticaoTabelasTest, DestinoNoMeioDaTabelaNaoGanhaSegundaLinha)
{
    // The destination 04/10 sits between two other rows, so a check that looked only at the first
    // or last row would miss it.
    inss(QStringLiteral("03/10"), 1000.0);
    inss(QStringLiteral("04/10"), 1040.22);
    inss(QStringLiteral("05/10"), 1100.0);
    const auto r = RepetirTabelas(*dm2, QStringLiteral("05/10"), QStringLiteral("04/10"), {TabelaAliquota::INSS});
    EXPECT_EQ(de(r, TabelaAliquota::INSS).resultado, ResultadoRepeticao::DestinoJaExiste);
    EXPECT_EQ(de(r, TabelaAliquota::IRRF).resultado, ResultadoRepeticao::NaoMarcada);
    EXPECT_EQ(linhasDaCompetencia(dm2->TabINSS, campos::Competencia, QStringLiteral("04/10")), 1);
    ASSERT_TRUE(dm2->TabINSS.locate(campos::Competencia, {QStringLiteral("04/10")}).value());
    // The origin 05/10 holds 1100.0; finding 1040.22 here proves the existing row was not
    // overwritten either.
    EXPECT_EQ(dm2->TabINSS.field(campos::INSS1).asCurrency(), platform::text::Currency::fromDouble(1040.22));
    const QString aviso = MensagemRepeticao(r, QStringLiteral("05/10"), QStringLiteral("04/10"));
    EXPECT_TRUE(aviso.contains(QStringLiteral("I.N.S.S.: a competência 04/10 já existe; nada foi copiado.")))
        << aviso.toStdString();
    // A table that was not marked gets no line in the message.
    EXPECT_FALSE(aviso.contains(QStringLiteral("I.R.R.F.")));
}

TEST_F(RepeticaoTabelasTest, TudoCopiadoDizSucessoEOIrrfNaoLevaTipoNemMinimo)
{
    inss(QStringLiteral("04/10"), 1040.22);
    // XTIPOTAB and the minimum value are filled in the origin on purpose: finding them blank and
    // zero in 05/10 then shows they were left out, not that they were empty from the start.
    gravar(dm2->TabIRRF, {{campos::Competencia, QStringLiteral("04/10")}, {campos::Limite1, 1499.15},
                          {campos::Percentual2, QStringLiteral("007,50")}, {campos::Deducao2, 112.43},
                          {campos::Valor_por_dependente, 150.69}, {campos::XTIPOTAB, QStringLiteral("01")},
                          {campos::Valor_minimo, 10.0}});
    const auto r = RepetirTabelas(*dm2, QStringLiteral("04/10"), QStringLiteral("05/10"),
                                  {TabelaAliquota::INSS, TabelaAliquota::IRRF});
    // The whole text is compared: when every marked table is copied, the unmarked ones do not stop
    // the success message.
    EXPECT_EQ(MensagemRepeticao(r, QStringLiteral("04/10"), QStringLiteral("05/10")),
              QStringLiteral("As tabelas de 04/10 foram copiadas para 05/10 com sucesso."));
    ASSERT_TRUE(dm2->TabIRRF.locate(campos::Competencia, {QStringLiteral("05/10")}).value());
    EXPECT_EQ(dm2->TabIRRF.field(campos::Deducao2).asCurrency(), platform::text::Currency::fromDouble(112.43));
    EXPECT_EQ(dm2->TabIRRF.field(campos::Percentual2).asString(), QStringLiteral("007,50"));
    EXPECT_EQ(dm2->TabIRRF.field(campos::Valor_por_dependente).asCurrency(), platform::text::Currency::fromDouble(150.69));
    EXPECT_TRUE(dm2->TabIRRF.field(campos::XTIPOTAB).asString().isEmpty());
    // O valor mínimo não é copiado; a gravação o deixa em zero.
    EXPECT_EQ(dm2->TabIRRF.field(campos::Valor_minimo).asCurrency(), platform::text::Currency());
    ASSERT_TRUE(dm2->TabINSS.locate(campos::Competencia, {QStringLiteral("05/10")}).value());
    EXPECT_EQ(dm2->TabINSS.field(campos::Percentual4).asString(), QStringLiteral("011,00"));
}

TEST_F(RepeticaoTabelasTest, RepetirLinhaAtualRecusaCompetenciaExistente)
{
    inss(QStringLiteral("03/10"), 1000.0);
    inss(QStringLiteral("04/10"), 1040.22);
    // Makes 04/10 the current row, the one RepetirLinhaAtual takes as its origin.
    ASSERT_TRUE(dm2->TabINSS.last().ok());
    const auto recusada = RepetirLinhaAtual(dm2->TabINSS, TabelaAliquota::INSS, QStringLiteral("03/10"), true);
    ASSERT_FALSE(recusada.ok());
    EXPECT_EQ(recusada.error().message, MensagemCompetenciaJaExiste(QStringLiteral("03/10")));
    EXPECT_EQ(linhasDaCompetencia(dm2->TabINSS, campos::Competencia, QStringLiteral("03/10")), 1);

    // The count above moved the current row, so the origin is selected again before the copy.
    ASSERT_TRUE(dm2->TabINSS.locate(campos::Competencia, {QStringLiteral("04/10")}).value());
    ASSERT_TRUE(RepetirLinhaAtual(dm2->TabINSS, TabelaAliquota::INSS, QStringLiteral("06/10"), true).ok());
    // Read without a locate: after the copy the dataset stands on the new row, 06/10, with the
    // 1040.22 of 04/10.
    EXPECT_EQ(dm2->TabINSS.field(campos::Competencia).asString(), QStringLiteral("06/10"));
    EXPECT_EQ(dm2->TabINSS.field(campos::INSS1).asCurrency(), platform::text::Currency::fromDouble(1040.22));

    // As classes ficam em inclusão, para o usuário confirmar.
    gravar(dm2->ClasseINSS, {{campos::Competencia_SemAcento, QStringLiteral("03/10")}, {campos::SalBase_1, 510.0},
                             {campos::Aliq_10, QStringLiteral("020,00")}});
    // With false as the last argument the new row is filled but stays in Insert state, so the
    // caller has to post or cancel it.
    ASSERT_TRUE(RepetirLinhaAtual(dm2->ClasseINSS, TabelaAliquota::ClasseINSS, QStringLiteral("04/10"), false).ok());
    EXPECT_EQ(dm2->ClasseINSS.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(dm2->ClasseINSS.field(campos::Aliq_10).asString(), QStringLiteral("020,00"));
    ASSERT_TRUE(dm2->ClasseINSS.post().ok());
    EXPECT_EQ(dm2->ClasseINSS.field(campos::Data).asDate(), QDate(2010, 4, 1));
}

} // namespace
