// A importação do arquivo do ECF nas tabelas da empresa: o encadeamento do COO e do
// grande total entre reduções, as linhas analíticas pela tabela dos totalizadores, os
// E13 de uma redução já lançada ignorados com ela, a reimportação que não duplica, a
// gravação desfeita por inteiro numa falha no meio, e os cupons no livro de saídas
// (comprador pontuado, cancelado, fora do exercício recusado sem trocar a data).
#include "fiscal/ecf/importacaoecf.h"
#include "fiscal/ecf/tests/tabelasecfteste.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace fiscal::ecf;
using platform::text::Currency;
namespace campos = fiscal::campos;

QByteArray lerDadosEcf(const char *nome)
{
    QFile f(QStringLiteral(ECF_DADOS_TESTE "/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

class ImportacaoEcfTest : public fiscal::ecf::testes::TabelasEcfTeste {
protected:
    void SetUp() override
    {
        criarTabelas({{"ECFM.DB", "ECFM0001.DB"}, {"ECFA.DB", "ECFA0001.DB"}, {"SAID.DB", "SAID0001.DB"},
                      {"NFMOD.DB", "NFMOD.DB"}},
                     true);
        if (HasFatalFailure())
            return;
        cadastrarModelo(nfmod(), "ECF", "2D");
    }

    platform::db::Table &ecfm() { return *m_tabelas[0]; }
    platform::db::Table &ecfa() { return *m_tabelas[1]; }
    platform::db::Table &saidas() { return *m_tabelas[2]; }
    platform::db::Table &nfmod() { return *m_tabelas[3]; }

    ArquivoEcf arquivo(const char *nome)
    {
        auto a = LerArquivoEcf(lerDadosEcf(nome));
        EXPECT_TRUE(a) << a.error().message.toStdString();
        return a ? *a : ArquivoEcf{};
    }
    OpcoesReducoesEcf opcoesReducoes() const
    {
        OpcoesReducoesEcf o;
        o.ultimoCoo = QStringLiteral("000100");
        o.ultimoGrandeTotal = Currency::fromUnits(1000);
        return o;
    }
    QString textoEcfm(const QDate &d, const QString &campo)
    {
        return ecfm()
            .lookup(QString(campos::DtEmissao) + u';' + QString(campos::NumrMaqn), {d, QStringLiteral("001")}, campo)
            .toString();
    }
};

TEST_F(ImportacaoEcfTest, ReducoesEncadeiamCooEGrandeTotal)
{
    auto r = ImportarReducoesEcf(arquivo("ecf_reducoes.txt"), opcoesReducoes(), ecfm(), ecfa());
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->reducoes, 2);
    const QDate d1(2010, 3, 1), d2(2010, 3, 2);
    EXPECT_EQ(textoEcfm(d1, campos::NCOOID), QStringLiteral("000101"));
    EXPECT_EQ(textoEcfm(d1, campos::NCOOFD), QStringLiteral("000119"));
    EXPECT_EQ(textoEcfm(d1, campos::NumrContadorRedZ), QStringLiteral("000120"));
    EXPECT_EQ(textoEcfm(d1, campos::ModDocmFiscal), QStringLiteral("2D"));
    EXPECT_EQ(textoEcfm(d1, campos::CodECF), QStringLiteral("001"));
    EXPECT_DOUBLE_EQ(textoEcfm(d1, campos::VlrGrndTotalInicDia).toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(textoEcfm(d1, campos::VlrGrndTotalFinDia).toDouble(), 1200.0);
    EXPECT_EQ(textoEcfm(d2, campos::NCOOID), QStringLiteral("000121"));
    EXPECT_EQ(textoEcfm(d2, campos::NCOOFD), QStringLiteral("000149"));
    EXPECT_DOUBLE_EQ(textoEcfm(d2, campos::VlrGrndTotalInicDia).toDouble(), 1200.0);
    EXPECT_DOUBLE_EQ(textoEcfm(d2, campos::VlrGrndTotalFinDia).toDouble(), 1500.0);
    EXPECT_EQ(r->ultimoCoo, QStringLiteral("000150"));
    EXPECT_EQ(r->ultimoGrandeTotal, Currency::fromUnits(1500));
}

TEST_F(ImportacaoEcfTest, LinhasAnaliticasPelaTabelaDosTotalizadores)
{
    auto r = ImportarReducoesEcf(arquivo("ecf_reducoes.txt"), opcoesReducoes(), ecfm(), ecfa());
    ASSERT_TRUE(r) << r.error().message.toStdString();
    // Dia 1: T17 100,00; F 50,00; Can-T 25,00; N 25,00 ("AT" e o zero de "I" ficam fora).
    // Dia 2: T18 200,00; S 100,00; DT 15,00.
    EXPECT_EQ(r->analiticos, 7);
    EXPECT_EQ(ecfa().recordCount(), 7);
    struct Linha {
        QDate data;
        const char *situacao;
        double aliquota, valor, icms;
    };
    const Linha linhas[] = {{{2010, 3, 1}, "0", 17, 100, 17},   {{2010, 3, 1}, "1", 0, 50, 0},
                            {{2010, 3, 1}, "7", 0, 25, 0},      {{2010, 3, 1}, "6", 0, 25, 0},
                            {{2010, 3, 2}, "0", 18, 200, 36},   {{2010, 3, 2}, "9", 0, 100, 0},
                            {{2010, 3, 2}, "8", 0, 15, 0}};
    const QString chave = QString(campos::DtEmissao) + u';' + QString(campos::NumrMaqn) + u';' +
                          QString(campos::StucTrib) + u';' + QString(campos::AliqSubsTrib);
    for (const Linha &l : linhas) {
        const QVariantList k{l.data, QStringLiteral("001"), QString::fromLatin1(l.situacao), l.aliquota};
        auto achou = ecfa().locate(chave, k);
        ASSERT_TRUE(achou && *achou) << l.situacao;
        EXPECT_DOUBLE_EQ(ecfa().field(campos::VlrAcumTotalizParcial).asFloat(), l.valor) << l.situacao;
        EXPECT_DOUBLE_EQ(ecfa().field(campos::VlrIcms).asFloat(), l.icms) << l.situacao;
        EXPECT_EQ(ecfa().field(campos::Trib).asString(), QStringLiteral("2"));
        EXPECT_EQ(ecfa().field(campos::CFOP).asString(), QStringLiteral("5102"));
        EXPECT_EQ(ecfa().field(campos::CCA).asString(), QStringLiteral("0200"));
    }
}

TEST_F(ImportacaoEcfTest, ReimportarNaoDuplicaEIgnoraOsE13DaReducaoJaLancada)
{
    ASSERT_TRUE(ImportarReducoesEcf(arquivo("ecf_reducoes.txt"), opcoesReducoes(), ecfm(), ecfa()));
    auto r = ImportarReducoesEcf(arquivo("ecf_reducoes.txt"), opcoesReducoes(), ecfm(), ecfa());
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->reducoes, 0);
    EXPECT_EQ(r->analiticos, 0);
    EXPECT_EQ(r->reducoesExistentes, 2);
    EXPECT_EQ(ecfm().recordCount(), 2);
    EXPECT_EQ(ecfa().recordCount(), 7);

}

TEST_F(ImportacaoEcfTest, OsE13DeUmaReducaoJaLancadaNaoVaoParaOutroDia)
{
    ASSERT_TRUE(ecfm().append());
    ecfm().field(campos::DtEmissao).setAsDate(QDate(2010, 3, 1));
    ecfm().field(campos::NumrMaqn).setAsString(QStringLiteral("001"));
    ASSERT_TRUE(ecfm().post());
    auto r = ImportarReducoesEcf(arquivo("ecf_reducoes.txt"), opcoesReducoes(), ecfm(), ecfa());
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->reducoes, 1);
    EXPECT_EQ(r->reducoesExistentes, 1);
    EXPECT_EQ(r->analiticos, 3);
    EXPECT_FALSE(ecfa().locate(campos::DtEmissao, {QDate(2010, 3, 1)}).value());
    // O encadeamento começa no que foi digitado, não na redução ignorada.
    EXPECT_EQ(textoEcfm(QDate(2010, 3, 2), campos::NCOOID), QStringLiteral("000101"));
}

TEST_F(ImportacaoEcfTest, SegundaLinhaDaMesmaSituacaoVaiParaOsAvisos)
{
    QByteArray conteudo = lerDadosEcf("ecf_reducoes.txt");
    const QList<QByteArray> linhas = conteudo.split('\n');
    conteudo += linhas[9] + '\n';  // E13 02T1800 repetido na 2ª redução
    auto a = LerArquivoEcf(conteudo);
    ASSERT_TRUE(a);
    auto r = ImportarReducoesEcf(*a, opcoesReducoes(), ecfm(), ecfa());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->avisos.size(), 1);
    EXPECT_TRUE(r->avisos[0].startsWith(QStringLiteral("Erro na linha: \rE13")));
    EXPECT_EQ(ecfa().recordCount(), 7);
}

TEST_F(ImportacaoEcfTest, FalhaNoMeioDesfazTudo)
{
    int gravadas = 0;
    ecfa().events().beforePost = [&gravadas](platform::db::Dataset &) -> platform::Status {
        if (++gravadas == 3)
            return platform::makeError(QStringLiteral("disco cheio"));
        return {};
    };
    auto r = ImportarReducoesEcf(arquivo("ecf_reducoes.txt"), opcoesReducoes(), ecfm(), ecfa());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.startsWith(QStringLiteral("Linha 5:"))) << r.error().message.toStdString();
    EXPECT_EQ(ecfm().recordCount(), 0);
    EXPECT_EQ(ecfa().recordCount(), 0);
}

TEST_F(ImportacaoEcfTest, ConferenciaRecusaDataJaLancadaESugereOEncadeamento)
{
    auto a = arquivo("ecf_reducoes.txt");
    auto vazio = ConferirArquivoEcf(a, ecfm());
    ASSERT_TRUE(vazio);
    EXPECT_TRUE(vazio->recusa.isEmpty());
    EXPECT_EQ(vazio->tituloGrupo, QStringLiteral(" Arquivo ECF - Período de 01/03/2010 a 02/03/2010 "));
    EXPECT_FALSE(vazio->ultimoCoo);

    ASSERT_TRUE(ecfm().append());
    ecfm().field(campos::DtEmissao).setAsDate(QDate(2010, 2, 28));
    ecfm().field(campos::NumrMaqn).setAsString(QStringLiteral("001"));
    ecfm().field(campos::NumrContadorRedZ).setAsString(QStringLiteral("000099"));
    ecfm().field(campos::VlrGrndTotalFinDia).setAsFloat(987.65);
    ASSERT_TRUE(ecfm().post());
    auto c = ConferirArquivoEcf(a, ecfm());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ultimoCoo.value_or(QString()), QStringLiteral("000099"));
    EXPECT_EQ(c->ultimoGrandeTotal.value_or(Currency()), Currency::fromDouble(987.65));

    ASSERT_TRUE(ImportarReducoesEcf(a, opcoesReducoes(), ecfm(), ecfa()));
    auto recusa = ConferirArquivoEcf(a, ecfm());
    ASSERT_TRUE(recusa);
    EXPECT_TRUE(recusa->recusa.startsWith(QStringLiteral("Arquivo não pode ser importado")));
}

TEST_F(ImportacaoEcfTest, CuponsNoLivroDeSaidas)
{
    OpcoesCuponsEcf o;
    o.exercicio = 2010;
    o.uf = QStringLiteral("SP");
    auto r = ImportarCuponsEcf(arquivo("ecf_cupons.txt"), o, saidas(), nfmod());
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->cupons, 3);
    // O cupom de 2009 não é gravado com a data trocada para 2010.
    ASSERT_EQ(r->foraDoExercicio.size(), 1);
    EXPECT_TRUE(r->foraDoExercicio[0].startsWith(QStringLiteral("Linha 6: cupom 000124 de 31/12/2009")));
    EXPECT_EQ(saidas().recordCount(), 3);

    struct Cupom {
        const char *nota, *cgccpf, *nfcanc, *observacoes, *jub;
        double valor;
    };
    const Cupom cupons[] = {{"000121", "123.456.789-09", "N", "", "02", 15.50},
                            {"000122", "12.345.678/0001-90", "N", "", "02", 2500.0},
                            {"000123", "000.000.000-00", "S", "CANCELADA", "Fal", 9.90}};
    for (const Cupom &c : cupons) {
        ASSERT_TRUE(saidas().locate(campos::Nota, {QString::fromLatin1(c.nota)}).value()) << c.nota;
        EXPECT_EQ(saidas().field(campos::CGCCPF).asString(), QString::fromLatin1(c.cgccpf));
        EXPECT_EQ(saidas().field(campos::NFCanc).asString(), QString::fromLatin1(c.nfcanc));
        EXPECT_EQ(saidas().field(campos::Observacoes).asString(), QString::fromUtf8(c.observacoes));
        EXPECT_EQ(saidas().field(campos::Jub).asString(), QString::fromLatin1(c.jub));
        EXPECT_DOUBLE_EQ(saidas().field(campos::Valor_Contabil).asFloat(), c.valor);
        EXPECT_DOUBLE_EQ(saidas().field(campos::Outras_ICMS).asFloat(), c.valor);
        EXPECT_DOUBLE_EQ(saidas().field(campos::PVV).asFloat(), c.valor);
        EXPECT_EQ(saidas().field(campos::Serie).asString(), QStringLiteral("2D"));
        EXPECT_EQ(saidas().field(campos::Especie).asString(), QStringLiteral("ECF"));
        EXPECT_EQ(saidas().field(campos::Inscricao_Estadual).asString(), QStringLiteral("ISENTO"));
        EXPECT_EQ(saidas().field(campos::UF).asString(), QStringLiteral("SP"));
        EXPECT_EQ(saidas().field(campos::SN_CodAnexo).asString(), QStringLiteral("01"));
    }

    auto de_novo = ImportarCuponsEcf(arquivo("ecf_cupons.txt"), o, saidas(), nfmod());
    ASSERT_TRUE(de_novo);
    EXPECT_EQ(de_novo->cupons, 0);
    EXPECT_EQ(de_novo->existentes, 3);
    EXPECT_EQ(saidas().recordCount(), 3);
}

TEST_F(ImportacaoEcfTest, CuponsComEspecieInexistenteNaoGravamNada)
{
    OpcoesCuponsEcf o;
    o.exercicio = 2010;
    o.especie = QStringLiteral("XYZ");
    auto r = ImportarCuponsEcf(arquivo("ecf_cupons.txt"), o, saidas(), nfmod());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, QStringLiteral("Espécie NF não existente."));
    EXPECT_EQ(saidas().recordCount(), 0);
}

} // namespace
