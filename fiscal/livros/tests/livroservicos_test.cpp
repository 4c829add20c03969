// O livro de serviços: as linhas por alíquota, os totais do mês conferidos com uma
// soma independente, a segunda linha do segundo número, o mês sem movimento e a
// trava das tabelas do resumo.
#include "fiscal/livros/livroservicos.h"

#include "fiscal/livros/tests/livros_fixture.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::livros;
using namespace fiscal::livros::testes;

struct ServicoTeste {
    int dia;
    const char *nota, *notaA, *aliquota;
    double contabil, base, iss, isentas, mistas, subemp, fonte;
};

class LivroServicosTest : public testing::Test, public ExercicioLivros {
protected:
    void SetUp() override { iniciar(); }

    void servico(const ServicoTeste &s, int mes = 3)
    {
        ASSERT_TRUE(servicos.append().ok());
        const auto put = [&](const char16_t *c, const QVariant &v) { servicos.field(QString::fromUtf16(c)).setValue(v); };
        const QDate d(2010, mes, s.dia);
        put(cpt::Data, d);
        put(cpt::Dia_Mes, d.toString(QStringLiteral("dd/MM")));
        put(cpt::Especie, QStringLiteral("NFS"));
        put(cpt::Serie, QStringLiteral("A"));
        put(cpt::Nota, QString::fromLatin1(s.nota));
        if (*s.notaA)
            put(cpt::NotaA, QString::fromLatin1(s.notaA));
        put(cpt::UF, QStringLiteral("SP"));
        if (*s.aliquota)
            put(cpt::Aliquota_do_ISS, QString::fromLatin1(s.aliquota));
        put(cpt::Valor_Contabil, s.contabil);
        put(cpt::Base_de_Calculo_do_ISS, s.base);
        put(cpt::ISS, s.iss);
        put(cpt::Isento_de_ISS, s.isentas);
        put(cpt::Valor_Atividade_Mista, s.mistas);
        put(cpt::Valor_Subempreitada, s.subemp);
        put(cpt::IMPFONTE, s.fonte);
        ASSERT_TRUE(servicos.post().ok());
    }

    TabelasServicos tabelas() { return {&servicos, &issAliquotas, &issResumo}; }
    static EmpresaLivro empresa()
    {
        return {QStringLiteral("0001"), QStringLiteral("SERVICOS TESTE LTDA"), QStringLiteral("ISENTO"),
                QStringLiteral("11.222.333/0001-81"), QStringLiteral("1")};
    }
    static ParametrosLivro parametros()
    {
        ParametrosLivro p;
        p.mes = 3;
        p.exercicio = 2010;
        return p;
    }
    static QStringList linhas(const QString &texto)
    {
        QStringList r;
        for (const QString &l : texto.split(u'\n'))
            r << l.simplified();
        return r;
    }
};

TEST_F(LivroServicosTest, MesComDuasAliquotasComoOLivroFeitoAMao)
{
    const ServicoTeste casos[] = {{2, "10", "", "5,00", 1000, 1000, 50, 0, 0, 0, 15},
                                  {5, "11", "14", "2,00", 400, 400, 8, 0, 100, 0, 0},
                                  {9, "15", "", "5,00", 600, 500, 25, 100, 0, 200, 9},
                                  {12, "16", "", "", 50, 0, 0, 50, 0, 0, 0}};
    for (const ServicoTeste &s : casos)
        servico(s);
    servico({1, "99", "", "5,00", 7777, 7777, 388.85, 0, 0, 0, 0}, 4);  // abril: fora do livro

    auto livro = ImprimirLivroServicos(tabelas(), empresa(), parametros());
    ASSERT_TRUE(livro.ok()) << livro.error().text().toStdString();
    capturarLivro(livro->documento, "livroservicos");
    ASSERT_EQ(livro->aliquotas.size(), 3u);
    EXPECT_EQ(livro->aliquotas[0].aliquota, u"");
    EXPECT_EQ(livro->aliquotas[1].aliquota, u"2,00");
    EXPECT_EQ(livro->aliquotas[2].base, reais(1500));
    EXPECT_EQ(livro->aliquotas[2].iss, reais(75));

    // Os totais conferem com uma soma independente das notas de março.
    TotaisServicos soma;
    for (const ServicoTeste &s : casos) {
        soma.contabil += reais(s.contabil);
        soma.base += reais(s.base);
        soma.iss += reais(s.iss);
        soma.isentas += reais(s.isentas);
        soma.atividadesMistas += reais(s.mistas);
        soma.subempreitadas += reais(s.subemp);
        soma.impostoFonte += reais(s.fonte);
    }
    EXPECT_EQ(livro->totais, soma);

    ASSERT_EQ(livro->documento.pageCount(), 2);
    const QStringList f1 = linhas(platform::report::pageTextLines(livro->documento.pages[0]).join(u'\n'));
    const QStringList f2 = linhas(platform::report::pageTextLines(livro->documento.pages[1]).join(u'\n'));
    EXPECT_TRUE(f1.contains(u"R E G I S T R O D E P R E S T A Ç Ã O D E S E R V I Ç O S")) << f1.join(u'\n').toStdString();
    EXPECT_TRUE(f1.contains(u"NFS A 11 05/03 SP 400,00 400,00 2,00 8,00 0,00 100,00 0,00 0,00"));
    EXPECT_TRUE(f1.contains(u"14"));  // o segundo número na linha de baixo
    EXPECT_TRUE(f1.contains(u"2.050,00 1.900,00 83,00 150,00 100,00 200,00 24,00"));
    EXPECT_FALSE(f1.join(u'\n').contains(u" 99 "));
    EXPECT_TRUE(f2.contains(u"RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR ALÍQUOTAS PARA APURAÇÃO DO ISS"));
    EXPECT_TRUE(f2.contains(u"1.500,00 5,00 75,00"));
    EXPECT_TRUE(f2.contains(u"TOTAL 1.900,00 83,00"));
    EXPECT_TRUE(f2.join(u'\n').contains(u"FOLHA Nº 0003"));

    EXPECT_EQ(issAliquotas.recordCount(), 3);
    ASSERT_EQ(issResumo.recordCount(), 1);
    ASSERT_TRUE(issResumo.first().ok());
    EXPECT_EQ(issResumo.field(QString(cpt::I_Renda_Fonte)).asCurrency(), reais(24));
    EXPECT_EQ(issResumo.field(QString(cpt::SubEmpreitadas)).asCurrency(), reais(200));
}

TEST_F(LivroServicosTest, MesSemMovimentoEDuasExecucoes)
{
    servico({2, "10", "", "5,00", 100, 100, 5, 0, 0, 0, 0});
    auto outra = TravaResumos::Tomar({&issResumo});
    ASSERT_TRUE(outra.ok());
    auto recusado = ImprimirLivroServicos(tabelas(), empresa(), parametros());
    ASSERT_FALSE(recusado.ok());
    EXPECT_EQ(recusado.error().message, MensagemResumoEmUso());
    outra->reset();

    ParametrosLivro julho = parametros();
    julho.mes = 7;
    auto livro = ImprimirLivroServicos(tabelas(), empresa(), julho);
    ASSERT_TRUE(livro.ok());
    EXPECT_TRUE(livro->semMovimento);
    const QStringList t = linhas(platform::report::exportText(livro->documento));
    EXPECT_TRUE(t.contains(u"* * * S E M M O V I M E N T O * * *"));
    EXPECT_TRUE(t.contains(u"0,00 0,00 0,00 0,00 0,00 0,00 0,00"));
    EXPECT_TRUE(t.contains(u"TOTAL 0,00 0,00"));
    EXPECT_EQ(issAliquotas.recordCount(), 0);
}

} // namespace
