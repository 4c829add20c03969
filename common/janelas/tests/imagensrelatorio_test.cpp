// As cópias das páginas em JPEG: nomes dos anexos e das imagens do portal, a
// decisão de gravar (tipo, empresa, preferência, pasta) e a gravação em si.
#include "common/janelas/imagensrelatorio.h"

#include "common/regras/tests/impressaoqt.h"
#include "documentoteste.h"
#include "platform/report/page.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace comum;
using comum::testes::documentoDe;
using platform::report::Document;
using platform::report::Page;
using platform::settings::Paths;

struct CasoNome {
    const char *nome;
    const char16_t *prefixo;
    int pagina;
    const char16_t *email;
    const char16_t *portal;
};

void PrintTo(const CasoNome &caso, std::ostream *saida) { *saida << caso.nome; }

class NomesImagensTest : public testing::TestWithParam<CasoNome> {};

TEST_P(NomesImagensTest, NomesDosArquivos)
{
    const CasoNome &c = GetParam();
    EXPECT_EQ(NomeImagemEmail(c.pagina), QString::fromUtf16(c.email));
    EXPECT_EQ(NomeImagemPortal(QString::fromUtf16(c.prefixo), c.pagina), QString::fromUtf16(c.portal));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NomesImagensTest,
    testing::Values(CasoNome{"PrimeiraPagina", u"/i/2010", 1, u"Pagina1.jpg", u"/i/2010-00001.jpg"},
                    CasoNome{"PaginaDoze", u"/i/2010", 12, u"Pagina12.jpg", u"/i/2010-00012.jpg"},
                    CasoNome{"BalancoComJpgNoNome", u"/i/03-2010.jpg", 1, u"Pagina1.jpg", u"/i/03-2010.jpg-00001.jpg"},
                    CasoNome{"CincoDigitos", u"/i/31-12-2010", 12345, u"Pagina12345.jpg", u"/i/31-12-2010-12345.jpg"}),
    [](const testing::TestParamInfo<CasoNome> &info) { return std::string(info.param.nome); });

class PortalTest : public testing::Test {
protected:
    void SetUp() override
    {
        Paths::setRoot(m_dir.path());
        ASSERT_TRUE(QDir().mkpath(pastaImagens()));
    }
    void TearDown() override { Paths::setRoot({}); }

    QString pastaImagens() const { return m_dir.path() + QStringLiteral("/C/Vorn/VornFTP/Imagens"); }

    EtiquetaRltrJpg m_etiqueta{QStringLiteral("LivroIcms"), QStringLiteral("2010")};
    EmpresaImagens m_empresa{QStringLiteral("0042"), QStringLiteral("S")};
    PreferenciasImagens m_preferencias{QStringLiteral("S"), QStringLiteral("C:\\Vorn\\VornFTP\\Imagens")};
    QTemporaryDir m_dir;
};

TEST_F(PortalTest, PreferenciasAusentesValemSimNaPastaPadrao)
{
    const platform::settings::RegistryIni configuracao(platform::settings::Hive::CurrentUser,
                                                       QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao"));
    const PreferenciasImagens p = PreferenciasImagens::ler(configuracao);
    EXPECT_EQ(p.SalvarRltrEmJpg, QStringLiteral("S"));
    EXPECT_EQ(p.PastaRltrJpg, QStringLiteral("C:\\Vorn\\VornFTP\\Imagens"));
}

struct CasoDecisao {
    const char *nome;
    const char16_t *tipo;
    const char16_t *exptEmpresa;
    const char16_t *preferencia;
    bool salvar;
};

void PrintTo(const CasoDecisao &caso, std::ostream *saida) { *saida << caso.nome; }

class DecisaoPortalTest : public PortalTest, public testing::WithParamInterface<CasoDecisao> {};

TEST_P(DecisaoPortalTest, SoComTipoEmpresaEPreferencia)
{
    const CasoDecisao &c = GetParam();
    m_etiqueta.TipoRltrJpg = QString::fromUtf16(c.tipo);
    m_empresa.ExptImgRedoZazo = QString::fromUtf16(c.exptEmpresa);
    m_preferencias.SalvarRltrEmJpg = QString::fromUtf16(c.preferencia);
    const auto salvar = SalvarRltrEmJpg(m_etiqueta, m_empresa, m_preferencias);
    ASSERT_TRUE(salvar.ok());
    EXPECT_EQ(*salvar, c.salvar);
    const auto prefixo = ArqRltrJpg(m_etiqueta, m_empresa, m_preferencias);
    ASSERT_TRUE(prefixo.ok());
    EXPECT_EQ(prefixo->isEmpty(), !c.salvar);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DecisaoPortalTest,
    testing::Values(CasoDecisao{"TudoLigado", u"LivroIcms", u"S", u"S", true},
                    CasoDecisao{"SemTipoNaoGrava", u"", u"S", u"S", false},
                    CasoDecisao{"EmpresaSemPortalNaoGrava", u"LivroIcms", u"N", u"S", false},
                    CasoDecisao{"EmpresaEmBrancoNaoGrava", u"LivroIcms", u"", u"S", false},
                    CasoDecisao{"PreferenciaDesligadaNaoGrava", u"LivroIcms", u"S", u"N", false}),
    [](const testing::TestParamInfo<CasoDecisao> &info) { return std::string(info.param.nome); });

TEST_F(PortalTest, PastaDasPreferenciasInexistenteDaAMensagemENadaCria)
{
    m_preferencias.PastaRltrJpg = QStringLiteral("C:\\Vorn\\NaoExiste");
    const auto salvar = SalvarRltrEmJpg(m_etiqueta, m_empresa, m_preferencias);
    ASSERT_FALSE(salvar.ok());
    EXPECT_EQ(salvar.error().message,
              QStringLiteral("A \"Pasta para gravação das imagens jpg\"\respecificada no Preferências não existe"));
    EXPECT_FALSE(ArqRltrJpg(m_etiqueta, m_empresa, m_preferencias).ok());
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/C/Vorn/NaoExiste")));
}

TEST_F(PortalTest, PrefixoNaPastaDaEmpresaEDoTipoCriadaQuandoFalta)
{
    const auto prefixo = ArqRltrJpg(m_etiqueta, m_empresa, m_preferencias);
    ASSERT_TRUE(prefixo.ok()) << prefixo.error().text().toStdString();
    EXPECT_EQ(*prefixo, pastaImagens() + QStringLiteral("/0042/LivroIcms/2010"));
    EXPECT_TRUE(QFileInfo(pastaImagens() + QStringLiteral("/0042/LivroIcms")).isDir());
    EXPECT_EQ(NomeImagemPortal(*prefixo, 12), pastaImagens() + QStringLiteral("/0042/LivroIcms/2010-00012.jpg"));
}

TEST_F(PortalTest, CodigoDoPortalNaoSaiDaRaiz)
{
    m_empresa.CodgEmprRedoZazo = QStringLiteral("..\\..\\..\\..\\fora");
    EXPECT_FALSE(ArqRltrJpg(m_etiqueta, m_empresa, m_preferencias).ok());
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/fora")));
}

TEST_F(PortalTest, NomeComBarraERecusado)
{
    m_etiqueta.NomeRltrJpg = QStringLiteral("../../2010");
    EXPECT_FALSE(ArqRltrJpg(m_etiqueta, m_empresa, m_preferencias).ok());
}

// A4 (595 x 842 pontos) a 96 pontos por polegada.
TEST_F(PortalTest, GravaCadaPaginaEmJpegComOTamanhoDaPaginaEmPixels)
{
    const QString prefixo = m_dir.path() + QStringLiteral("/2010");
    std::vector<std::pair<int, int>> andamento;
    const auto gravados = GravarPaginasJpeg(
        documentoDe(3, QStringLiteral("Livro Registro de Apuração do ICMS")), [&](int n) { return NomeImagemPortal(prefixo, n); },
        [&](int n, int total) { andamento.emplace_back(n, total); });
    ASSERT_TRUE(gravados.ok()) << gravados.error().text().toStdString();
    ASSERT_EQ(gravados->size(), 3);
    EXPECT_EQ(gravados->at(2), prefixo + QStringLiteral("-00003.jpg"));
    EXPECT_EQ(andamento, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    for (const QString &arquivo : *gravados) {
        QImageReader leitor(arquivo);
        EXPECT_EQ(leitor.format(), QByteArray("jpeg")) << arquivo.toStdString();
        EXPECT_EQ(leitor.size(), QSize(793, 1123)) << arquivo.toStdString();
    }
}

TEST_F(PortalTest, FalhaNaGravacaoParaENomeiaOArquivo)
{
    const QString prefixo = m_dir.path() + QStringLiteral("/nao/existe/2010");
    int chamadas = 0;
    const auto gravados = GravarPaginasJpeg(
        documentoDe(3, QStringLiteral("Livro Registro de Apuração do ICMS")), [&](int n) { ++chamadas; return NomeImagemPortal(prefixo, n); });
    ASSERT_FALSE(gravados.ok());
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(gravados.error().context.contains(QStringLiteral("2010-00001.jpg")));
}

} // namespace
