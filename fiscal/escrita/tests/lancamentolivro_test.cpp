// O lançamento sobre o conjunto do livro, sem janela: uma nota de saída e uma de
// entrada passo a passo até a gravação, o próximo número (também quando o número não
// é numérico), a memória da última nota, as linhas da mesma nota com valores que
// não podem sair do literal do filtro, a composição da microempresa e da redução de
// base, o CFOP de cada livro e o participante.
#include "fiscal/escrita/lancamentolivro.h"

#include "fiscal/escrita/tests/escrita_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;
namespace cp = fiscal::campos;

Moeda MoedaLanc(const char *t) { return *Moeda::parse(t); }

class LancamentoLivroTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }

    platform::db::Dataset &saidas() { return ex.dm2->Saidas; }
    platform::db::Dataset &entradas() { return ex.dm2->Entradas; }

    void set(platform::db::Dataset &d, const QString &campo, const QString &valor)
    {
        d.field(campo).setAsString(valor);
    }

    /// Uma saída digitada até o valor contábil, pela ordem dos campos.
    void digitarSaida(LancamentoLivro &l, const char *nota, const char *cfop = "5102")
    {
        set(saidas(), cp::Dia_Mes, QStringLiteral("15/03"));
        ASSERT_TRUE(l.SairDiaMes().aceita());
        EXPECT_TRUE(l.PreencherAoEntrar(cp::Especie) || !saidas().field(cp::Especie).asString().isEmpty());
        ASSERT_TRUE(l.SairEspecie().aceita());
        set(saidas(), cp::Nota, QString::fromLatin1(nota));
        l.SairNota(cp::Nota);
        set(saidas(), cp::UF, QStringLiteral("SP"));
        set(saidas(), cp::CFOP, QString::fromLatin1(cfop));
        const SaidaCfop c = l.SairCfop();
        ASSERT_TRUE(c.checagem.aceita());
        l.NumerarSequencia();
        set(saidas(), cp::Valor_Contabil, QStringLiteral("1000"));
        EXPECT_EQ(l.ComporValorContabil(std::nullopt), FocoComposicao::BaseIcms);
        l.SairBaseIcms(false);
    }

    fiscal::escrita::testes::ExercicioEscrita ex;
};

TEST_F(LancamentoLivroTest, SaidaGravadaComProximoNumeroEMesmaNota)
{
    LancamentoLivro l(ex.conjuntos(Livro::Saidas));
    ASSERT_TRUE(saidas().insert().ok());
    digitarSaida(l, "123");
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000123"));
    EXPECT_EQ(saidas().field(cp::Especie).asString(), QStringLiteral("NF")) << "a espécie das preferências";
    EXPECT_EQ(saidas().field(cp::Serie).asString(), QStringLiteral("01"));
    EXPECT_EQ(saidas().field(cp::Data).asDate(), QDate(2010, 3, 15));
    EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), MoedaLanc("1000"));
    EXPECT_EQ(saidas().field(cp::Aliquota_do_ICMS).asFloat(), 18.0);
    EXPECT_EQ(saidas().field(cp::Outras_ICMS).asCurrency(), Moeda());
    EXPECT_EQ(saidas().field(cp::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("1"));
    l.CalcularIcms();
    EXPECT_EQ(saidas().field(cp::ICMS).asCurrency(), MoedaLanc("180"));
    const ConferenciaGravacao c = l.Conferir();
    EXPECT_TRUE(c.icmsConfere);
    EXPECT_TRUE(c.ipiConfere);

    const auto g = l.Gravar(true);
    ASSERT_TRUE(g.ok()) << g.error().text().toStdString();
    EXPECT_FALSE(g->semProximoNumero);
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000124"));
    EXPECT_EQ(ex.dm2->SaidasAliq.recordCount(), 1) << "a nota gravada nas linhas da mesma nota";
    const SomasMesmaNota s = l.SomarMesmaNota();
    EXPECT_EQ(s.valorContabil, MoedaLanc("1000"));
    EXPECT_EQ(FormatarSemCasas(s.total()), QStringLiteral("1000"));
    EXPECT_EQ(MemoriaDoLivro(Livro::Saidas).nota, QStringLiteral("000123"));

    // A segunda linha da mesma nota: a memória preenche e a sequência é 2.
    EXPECT_TRUE(l.PreencherAoEntrar(cp::Dia_Mes));
    EXPECT_TRUE(l.PreencherAoEntrar(cp::Especie));
    set(saidas(), cp::Nota, QStringLiteral("000123"));
    EXPECT_TRUE(l.PreencherAoEntrar(cp::CFOP));
    set(saidas(), cp::UF, QStringLiteral("SP"));
    ASSERT_TRUE(l.SairDiaMes().aceita());
    ASSERT_TRUE(l.SairEspecie().aceita());
    ASSERT_TRUE(l.SairCfop().checagem.aceita());
    l.NumerarSequencia();
    EXPECT_EQ(saidas().field(cp::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("2"));
}

// Uma saída de número não numérico não se grava: a mensagem diz o número, e a linha
// fica em inclusão com o que foi digitado.
TEST_F(LancamentoLivroTest, NumeroNaoNumericoNaoGravaEALinhaFica)
{
    LancamentoLivro l(ex.conjuntos(Livro::Saidas));
    const int antes = saidas().recordCount();
    ASSERT_TRUE(saidas().insert().ok());
    digitarSaida(l, "A12");
    const QString digitada = saidas().field(cp::Nota).asString();
    const auto g = l.Gravar(false);
    ASSERT_FALSE(g.ok());
    EXPECT_TRUE(g.error().text().contains(QStringLiteral("A12' não é um número de nota válido"))) << g.error().text().toStdString();
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(saidas().field(cp::Nota).asString(), digitada);
    ASSERT_TRUE(saidas().cancel().ok());
    EXPECT_EQ(saidas().recordCount(), antes) << "a nota A12 foi gravada";
}

TEST_F(LancamentoLivroTest, MesmaNotaComApostrofoEAsteriscoNaoSaiDoLiteral)
{
    LancamentoLivro l(ex.conjuntos(Livro::Saidas));
    // Notas de outra origem (uma importação) com apóstrofo e asterisco no número: a
    // janela não as grava (número não numérico), mas a tabela pode tê-las.
    for (const char *nota : {"12'3", "12*", "12X", "12"}) {
        ASSERT_TRUE(saidas().insert().ok());
        digitarSaida(l, nota);
        ASSERT_TRUE(saidas().post().ok());
    }
    ASSERT_TRUE(saidas().first().ok());
    for (const char *nota : {"12'3", "12*"}) {
        ASSERT_TRUE(saidas().locate(cp::Nota, {CompletarNota(QString::fromLatin1(nota))}).value());
        ASSERT_TRUE(l.AtualizarMesmaNota().ok()) << nota;
        EXPECT_EQ(ex.dm2->SaidasAliq.recordCount(), 1) << nota;
        EXPECT_EQ(ex.dm2->SaidasAliq.field(cp::Nota).asString(), CompletarNota(QString::fromLatin1(nota)));
    }
    // Sem data válida, nenhuma linha.
    ASSERT_TRUE(saidas().edit().ok());
    set(saidas(), cp::Dia_Mes, QStringLiteral("31/04"));
    ASSERT_TRUE(l.AtualizarMesmaNota().ok());
    EXPECT_EQ(ex.dm2->SaidasAliq.recordCount(), 0);
    EXPECT_FALSE(l.SairDiaMes().aceita()) << "31/04 não existe";
}

TEST_F(LancamentoLivroTest, MicroempresaEReducaoDeBase)
{
    LancamentoLivro l(ex.conjuntos(Livro::Saidas));
    ex.empresa(cp::Tipo_de_empresa, QStringLiteral("2"));
    ASSERT_TRUE(saidas().insert().ok());
    set(saidas(), cp::Valor_Contabil, QStringLiteral("1000"));
    EXPECT_EQ(l.ComporValorContabil(std::nullopt), FocoComposicao::OutrasIcms);
    EXPECT_EQ(saidas().field(cp::Outras_ICMS).asCurrency(), MoedaLanc("1000"));
    EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), Moeda());
    EXPECT_TRUE(l.Conferir().icmsConfere);
    // A microempresa com redução de base: a composição termina antes da redução.
    ex.empresa(cp::Reducao_de_BC_no_ICMS, true);
    EXPECT_FALSE(l.pedeReducao());
    ex.empresa(cp::Reducao_de_BC_no_ICMS, false);

    ex.preferencia(cp::ColunaIsentas, true);
    ASSERT_TRUE(saidas().cancel().ok());
    ASSERT_TRUE(saidas().insert().ok());
    set(saidas(), cp::Valor_Contabil, QStringLiteral("1000"));
    EXPECT_EQ(l.ComporValorContabil(std::nullopt), FocoComposicao::IsentoIcms);
    EXPECT_EQ(saidas().field(cp::Isento_de_ICMS).asCurrency(), MoedaLanc("1000"));

    ex.empresa(cp::Tipo_de_empresa, QStringLiteral("1"));
    ex.empresa(cp::Reducao_de_BC_no_ICMS, true);
    ex.preferencia(cp::ColunaIsentas, false);
    ASSERT_TRUE(saidas().cancel().ok());
    ASSERT_TRUE(saidas().insert().ok());
    set(saidas(), cp::CFOP, QStringLiteral("5102"));
    set(saidas(), cp::Valor_Contabil, QStringLiteral("100"));
    EXPECT_TRUE(l.pedeReducao());
    EXPECT_EQ(l.ComporValorContabil(1), FocoComposicao::BaseIcms);
    EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), MoedaLanc("66,67"));
    l.SairBaseIcms(false);
    EXPECT_EQ(saidas().field(cp::Outras_ICMS).asCurrency(), MoedaLanc("33,33"));
    // Sem redução (opção 0 ou diálogo fechado de outro modo), a base é o valor.
    EXPECT_EQ(l.ComporValorContabil(0), FocoComposicao::BaseIcms);
    EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), MoedaLanc("100"));
}

TEST_F(LancamentoLivroTest, CfopDasSaidasEDasEntradas)
{
    LancamentoLivro s(ex.conjuntos(Livro::Saidas));
    ASSERT_TRUE(saidas().insert().ok());
    set(saidas(), cp::UF, QStringLiteral("SP"));
    const auto cfop = [&](LancamentoLivro &l, platform::db::Dataset &d, const char *c) {
        set(d, cp::CFOP, QString::fromLatin1(c));
        return l.SairCfop();
    };
    EXPECT_TRUE(cfop(s, saidas(), "5102").checagem.aceita());
    EXPECT_FALSE(cfop(s, saidas(), "5102").perguntarUf);
    EXPECT_TRUE(cfop(s, saidas(), "6102").perguntarUf);
    const SaidaCfop entrada = cfop(s, saidas(), "1102");
    EXPECT_TRUE(entrada.checagem.recusa);
    EXPECT_TRUE(entrada.checagem.mensagens.isEmpty()) << "nas saídas o foco volta sem mensagem";
    EXPECT_EQ(cfop(s, saidas(), "5999").checagem.mensagens, QStringList{mensagens::CfopInexistente()});

    LancamentoLivro e(ex.conjuntos(Livro::Entradas));
    ASSERT_TRUE(entradas().insert().ok());
    set(entradas(), cp::UF, QStringLiteral("SP"));
    EXPECT_EQ(cfop(e, entradas(), "5102").checagem.mensagens, QStringList{mensagens::CfopInvalidoEntradas()});
    EXPECT_TRUE(cfop(e, entradas(), "2102").perguntarUf);
    EXPECT_FALSE(cfop(e, entradas(), "1102").perguntarUf);
    EXPECT_EQ(entradas().field(cp::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("1"));
}

TEST_F(LancamentoLivroTest, ParticipanteFormatadoECopiado)
{
    LancamentoLivro e(ex.conjuntos(Livro::Entradas));
    ASSERT_TRUE(entradas().insert().ok());
    set(entradas(), cp::CGCCPF, QStringLiteral("11222333000181"));
    SaidaParticipante p = e.SairParticipante();
    EXPECT_TRUE(p.achado);
    EXPECT_EQ(entradas().field(cp::CGCCPF).asString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(entradas().field(cp::Razao_Social).asString(), QStringLiteral("CLIENTE PAULISTA LTDA"));
    EXPECT_EQ(entradas().field(cp::UF).asString(), QStringLiteral("SP"));
    EXPECT_EQ(entradas().field(cp::BnfcFscl).asString(), QStringLiteral("1")) << "fornecedor ME (10)";

    set(entradas(), cp::CGCCPF, QStringLiteral("12345678909"));
    set(entradas(), cp::Nota, QStringLiteral("000045"));
    p = e.SairParticipante();
    EXPECT_FALSE(p.achado);
    EXPECT_EQ(entradas().field(cp::CGCCPF).asString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(p.pergunta, QStringLiteral("Tabela: Livro Entradas.\r\rFornecedor não cadastrado. \rCNPJ: 123.456.789-09"
                                         "\rNF: 000045\rDeseja cadastrá-lo agora ?"));
}

TEST_F(LancamentoLivroTest, EntradaComEmissaoDiferencialEGravacao)
{
    LancamentoLivro e(ex.conjuntos(Livro::Entradas));
    ASSERT_TRUE(entradas().insert().ok());
    set(entradas(), cp::Dia_Mes, QStringLiteral("10/05"));
    ASSERT_TRUE(e.SairDiaMes().aceita());
    set(entradas(), cp::Emissao, QStringLiteral("20/05"));
    ASSERT_TRUE(e.SairEmissao().aceita());
    EXPECT_EQ(entradas().field(cp::Emissao).asString(), QStringLiteral("20/04"));
    e.PreencherAoEntrar(cp::Especie);
    ASSERT_TRUE(e.SairEspecie().aceita());
    set(entradas(), cp::Nota, QStringLiteral("45"));
    e.SairNota(cp::Nota);
    set(entradas(), cp::UF, QStringLiteral("RJ"));
    set(entradas(), cp::CFOP, QStringLiteral("2102"));
    ASSERT_TRUE(e.SairCfop().checagem.aceita());
    set(entradas(), cp::Valor_Contabil, QStringLiteral("1000"));
    e.ComporValorContabil(std::nullopt);
    e.SairBaseIcms(false);
    e.EntrarDiferencial();
    EXPECT_EQ(entradas().field(cp::BC_Dif_de_Aliquotas).asCurrency(), MoedaLanc("1000"));
    EXPECT_EQ(entradas().field(cp::Portaria_CAT).asString(), QStringLiteral("6"));
    EXPECT_TRUE(e.Conferir().icmsConfere);
    ASSERT_TRUE(e.Gravar(true).ok());
    EXPECT_EQ(entradas().field(cp::Nota).asString(), QString()) << "nas entradas não há próximo número";
    ASSERT_TRUE(entradas().cancel().ok());
    ASSERT_TRUE(entradas().first().ok());
    EXPECT_EQ(entradas().field(cp::Nota).asString(), QStringLiteral("000045"));
    EXPECT_EQ(entradas().field(cp::Data).asDate(), QDate(2010, 5, 10));
    EXPECT_EQ(MemoriaDoLivro(Livro::Entradas).emissao, QStringLiteral("20/04"));
}

} // namespace
