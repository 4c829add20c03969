// As linhas das médias: o empregado e as rotinas vão como parâmetros, e o período é
// comparado como ano e mês.
#include "folha/rescisao/mediasvariaveis.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::rescisao;
namespace cf = folha::campos;

namespace {

class MediasVariaveis : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    platform::db::Session sessao;

    void criarMedia(const char *modelo, const QString &arquivo)
    {
        ASSERT_TRUE(platform::db::TableFile(QDir(pasta.path()).filePath(arquivo))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(modelo)))
                        .ok());
    }
    void linhaMedia(const QString &arquivo, const QString &comp, const QString &func, const QString &rotina,
                    const QString &ref, double valor, const QString &pd = QStringLiteral("P"))
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(cf::Competencia_SemAcento).setAsString(comp);
        t.field(cf::Codigo_do_funcionario_SemAcento).setAsString(func);
        t.field(cf::Codigo_da_verba_SemAcento).setAsString(QStringLiteral("0020"));
        t.field(cf::Descricao_da_verba).setAsString(QStringLiteral("HORAS EXTRAS"));
        t.field(cf::Provento_Desconto).setAsString(pd);
        t.field(cf::Codigo_rotina_mensal).setAsString(rotina);
        t.field(cf::Referencia).setAsString(ref);
        t.field(cf::Valor).setAsCurrency(platform::text::Currency::fromDouble(valor));
        ASSERT_TRUE(t.post().ok());
    }
    void SetUp() override
    {
        criarMedia("PAGA.DB", QStringLiteral("PAGA0001.DB"));
        criarMedia("PGF2.DB", QStringLiteral("PGF20001.DB"));
        const QString paga = QStringLiteral("PAGA0001.DB");
        linhaMedia(paga, QStringLiteral("11/09"), QStringLiteral("0003"), QStringLiteral("02"), QStringLiteral("10"), 100);
        linhaMedia(paga, QStringLiteral("12/09"), QStringLiteral("0003"), QStringLiteral("02"), QStringLiteral("12"), 120);
        // A mesma linha lançada duas vezes na folha do mês conta uma vez.
        linhaMedia(paga, QStringLiteral("12/09"), QStringLiteral("0003"), QStringLiteral("02"), QStringLiteral("12"), 120);
        linhaMedia(paga, QStringLiteral("01/10"), QStringLiteral("0003"), QStringLiteral("02"), QStringLiteral("8"), 80);
        linhaMedia(paga, QStringLiteral("11/10"), QStringLiteral("0003"), QStringLiteral("02"), QStringLiteral("5"), 50);
        linhaMedia(paga, QStringLiteral("12/10"), QStringLiteral("0003"), QStringLiteral("02"), QStringLiteral("9"), 90);
        linhaMedia(paga, QStringLiteral("01/10"), QStringLiteral("0003"), QStringLiteral("02"), QString(), 70);
        linhaMedia(paga, QStringLiteral("01/10"), QStringLiteral("0003"), QStringLiteral("10"), QStringLiteral("11"), 30);
        linhaMedia(paga, QStringLiteral("01/10"), QStringLiteral("0003"), QStringLiteral("02"), QStringLiteral("3"), 30,
                   QStringLiteral("D"));
        linhaMedia(paga, QStringLiteral("01/10"), QStringLiteral("0004"), QStringLiteral("02"), QStringLiteral("7"), 70);
        // As férias já pagas com uma linha igual à da folha do mês: são dois pagamentos.
        linhaMedia(QStringLiteral("PGF20001.DB"), QStringLiteral("01/10"), QStringLiteral("0003"), QStringLiteral("02"),
                   QStringLiteral("8"), 80);
        linhaMedia(QStringLiteral("PGF20001.DB"), QStringLiteral("02/10"), QStringLiteral("0003"), QStringLiteral("01"),
                   QStringLiteral("30"), 3000);
    }
    ConsultaMedias consulta() const
    {
        ConsultaMedias c;
        c.pastaEmpresa = pasta.path();
        c.codigoEmpresa = QStringLiteral("0001");
        c.codigoFuncionario = QStringLiteral("0003");
        c.rotinas = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")};
        c.inicio = QDate(2009, 12, 1);  // dezembro: lido ao contrário seria 12 de janeiro
        c.fim = QDate(2010, 11, 30);
        return c;
    }
    static QStringList competencias(const std::vector<LinhaMedia> &l)
    {
        QStringList r;
        for (const LinhaMedia &x : l)
            r << x.competencia + u'=' + x.referencia;
        return r;
    }
};

} // namespace

TEST_F(MediasVariaveis, PeriodoComparadoComoAnoEMes)
{
    const auto r = LinhasParaMedia(sessao, consulta());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(competencias(*r),
              (QStringList{QStringLiteral("12/09=12"), QStringLiteral("01/10=8"), QStringLiteral("11/10=5")}));
}

TEST_F(MediasVariaveis, FeriasPagasContamAlemDaFolhaDoMes)
{
    ConsultaMedias c = consulta();
    c.incluirFeriasPagas = true;
    const auto r = LinhasParaMedia(sessao, c);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(competencias(*r), (QStringList{QStringLiteral("12/09=12"), QStringLiteral("01/10=8"),
                                             QStringLiteral("01/10=8"), QStringLiteral("02/10=30"),
                                             QStringLiteral("11/10=5")}));
}

TEST_F(MediasVariaveis, CodigoDoEmpregadoVaiComoParametro)
{
    ConsultaMedias c = consulta();
    c.codigoFuncionario = QStringLiteral("0003' OR '1'='1");
    const auto r = LinhasParaMedia(sessao, c);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_TRUE(r->empty());
    c.codigoFuncionario = QStringLiteral("0003\" OR \"1\"=\"1");
    const auto r2 = LinhasParaMedia(sessao, c);
    ASSERT_TRUE(r2.ok());
    EXPECT_TRUE(r2->empty());
}

TEST_F(MediasVariaveis, CodigoDeEmpresaInvalidoERecusado)
{
    ConsultaMedias c = consulta();
    c.codigoEmpresa = QStringLiteral("../01");
    EXPECT_FALSE(LinhasParaMedia(sessao, c).ok());
}

TEST(AnoMesMedia, CompetenciasDeDoisEQuatroAlgarismos)
{
    EXPECT_EQ(AnoMesMedia(QStringLiteral("12/09")), 200912);
    EXPECT_EQ(AnoMesMedia(QStringLiteral("01/50")), 195001);
    EXPECT_EQ(AnoMesMedia(QStringLiteral("01/2010")), 201001);
    EXPECT_EQ(AnoMesMedia(QStringLiteral("13/10")), 0);
    EXPECT_EQ(AnoMesMedia(QStringLiteral("1/10")), 0);
}

// Uma referência de horas digitada como h:mm conta em horas, nunca como os algarismos
// juntos (10:30 é 10,5 horas, não 1030); o que não é quantidade não é lido.
TEST(ReferenciaParaMedia, HorasEmHMmENumerosComVirgula)
{
    const std::pair<const char *, std::optional<double>> casos[] = {
        {"10:30", 10.5}, {"0:45", 0.75}, {"8:00", 8.0},  {"2,5", 2.5},  {" 12 ", 12.0}, {"1.5", 1.5},
        {"10:75", std::nullopt}, {"10:3", std::nullopt}, {":30", std::nullopt}, {"10h30", std::nullopt},
        {"1:2:3", std::nullopt}, {"", std::nullopt}};
    for (const auto &[texto, esperado] : casos)
        EXPECT_EQ(ReferenciaParaMedia(QString::fromLatin1(texto)), esperado) << texto;
}

// Os meses da média acompanham o divisor: com 6 a soma não cobre doze meses para
// depois dividir por seis.
TEST(PeriodoMedia13, JanelaSegueODivisor)
{
    struct Caso {
        const char *competencia;
        int meses;
        QDate inicio, fim;
    };
    const Caso casos[] = {{"12/10", 12, QDate(2009, 12, 1), QDate(2010, 11, 30)},
                          {"12/10", 11, QDate(2010, 1, 1), QDate(2010, 11, 30)},
                          {"12/10", 6, QDate(2010, 6, 1), QDate(2010, 11, 30)},
                          {"11/10", 1, QDate(2010, 11, 1), QDate(2010, 11, 30)}};
    for (const Caso &c : casos) {
        const auto p = PeriodoMedia13(QString::fromLatin1(c.competencia), c.meses);
        ASSERT_TRUE(p.has_value()) << c.meses;
        EXPECT_EQ(p->inicio, c.inicio) << c.meses;
        EXPECT_EQ(p->fim, c.fim) << c.meses;
        EXPECT_EQ(p->divisor, c.meses);
    }
    for (int recusado : {0, 13, -1})
        EXPECT_FALSE(PeriodoMedia13(QStringLiteral("12/10"), recusado).has_value()) << recusado;
    EXPECT_FALSE(PeriodoMedia13(QStringLiteral("13/10"), 12).has_value());
}

TEST(CalcularMedias, HorasEmHMmValoresDasRotinas01E05ENaoLidasAParte)
{
    const auto linha = [](const char *verba, const char *rotina, const char *ref, double valor) {
        LinhaMedia l;
        l.codigoVerba = QString::fromLatin1(verba);
        l.rotina = QString::fromLatin1(rotina);
        l.referencia = QString::fromLatin1(ref);
        l.valor = platform::text::Currency::fromDouble(valor);
        l.descricao = QStringLiteral("VERBA ") + l.codigoVerba;
        return l;
    };
    // Horas extras: 10:30 + 7,5 + 6 = 24 horas em 12 meses = 2 horas; um prêmio de
    // 300,00 (rotina 05) = 25,00; uma referência ilegível fica de fora e é relatada.
    const std::vector<LinhaMedia> linhas = {linha("0050", "02", "10:30", 0), linha("0050", "02", "7,5", 0),
                                            linha("0050", "02", "6", 0),     linha("0060", "05", "10", 300),
                                            linha("0070", "02", "abc", 0),   linha("0080", "03", "0", 0)};
    const MediasCalculadas r = CalcularMedias(linhas, 12);
    ASSERT_EQ(r.medias.size(), 2u);
    EXPECT_EQ(r.medias[0].codigoVerba, QStringLiteral("0050"));
    EXPECT_DOUBLE_EQ(r.medias[0].soma, 24.0);
    EXPECT_DOUBLE_EQ(r.medias[0].media, 2.0);
    EXPECT_FALSE(r.medias[0].emValor);
    EXPECT_EQ(r.medias[1].codigoVerba, QStringLiteral("0060"));
    EXPECT_DOUBLE_EQ(r.medias[1].media, 25.0);
    EXPECT_TRUE(r.medias[1].emValor);
    ASSERT_EQ(r.naoLidas.size(), 1u);
    EXPECT_EQ(r.naoLidas[0].codigoVerba, QStringLiteral("0070"));
    EXPECT_TRUE(CalcularMedias(linhas, 0).medias.empty());
}
