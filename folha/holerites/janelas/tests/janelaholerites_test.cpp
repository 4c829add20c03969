// A janela dos recibos: as preferências da seção "Hollerith" lidas ao abrir (a que
// falta vale marcada) e gravadas ao fechar, a competência recusada antes de montar,
// o modelo escolhido pelas caixas e o lote que para na primeira empresa que falha.
#include "folha/holerites/janelas/janelaholerites.h"

#include "common/interacao/tests/interacaogravada.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha;
namespace hol = folha::holerites;

namespace {

class JanelaHoleritesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        qputenv("VORN_ROOT", raiz.path().toUtf8());
        platform::settings::Paths::setRoot({});
        ASSERT_TRUE(platform::settings::Paths::ensureLayout().ok());
        configuracao = std::make_unique<platform::settings::RegistryIni>(
            platform::settings::Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornFolha\\Configuracao"));
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    janelas::ContextoHolerites contexto()
    {
        janelas::ContextoHolerites c;
        c.ui = &ui;
        c.configuracao = configuracao.get();
        c.empresaAtual = [] { return std::pair<QString, QString>(QStringLiteral("0001"), QStringLiteral("PADARIA")); };
        c.competencia = QStringLiteral("03/24");
        c.competencia13Parcela1 = QStringLiteral("11/24");
        c.competencia13Parcela2 = QStringLiteral("12/24");
        c.montar = [this](const QString &empresa, const QString &comp, const hol::OpcoesHolerite &o,
                          hol::OrdemHolerites) -> platform::Result<std::vector<hol::Holerite>> {
            montadas << empresa + QLatin1Char('/') + comp;
            opcoes = o;
            if (empresa == QStringLiteral("0002"))
                return platform::makeError(QStringLiteral("Primeiramente, crie os bancos de dados desta empresa"),
                                           QString());
            hol::Holerite h;
            h.texto[5] = QStringLiteral("0007");
            h.texto[4] = comp;
            return std::vector<hol::Holerite>{h};
        };
        c.visualizar = [this](const platform::report::Document &doc, const QString &titulo) {
            vistos << titulo + QLatin1Char(':') + QString::number(doc.pageCount());
        };
        return c;
    }

    QTemporaryDir raiz;
    std::unique_ptr<platform::settings::RegistryIni> configuracao;
    common::testes::InteracaoGravada ui;
    QStringList montadas, vistos;
    hol::OpcoesHolerite opcoes;
};

TEST_F(JanelaHoleritesTest, PreferenciasLidasAoAbrirEGravadasAoFechar)
{
    ASSERT_TRUE(configuracao->writeString(u"Hollerith", u"ModoDOS", u"N").ok());
    {
        janelas::TFechaHollerith janela(contexto());
        EXPECT_TRUE(janela.PreImpresso()->isChecked()) << "chave que falta vale S";
        EXPECT_FALSE(janela.CkBxModoDOS()->isChecked());
        EXPECT_TRUE(janela.VisualizacaoNaTela()->isChecked());
        janela.PreImpresso()->setChecked(false);
        janela.CkBxModoDOS()->setChecked(true);
        janela.reject();
    }
    EXPECT_EQ(configuracao->readString(u"Hollerith", u"PreImpresso"), QStringLiteral("N"));
    EXPECT_EQ(configuracao->readString(u"Hollerith", u"ModoDOS"), QStringLiteral("S"));
    EXPECT_EQ(configuracao->readString(u"Hollerith", u"VisualizaAntes"), QStringLiteral("S"));
}

TEST_F(JanelaHoleritesTest, CompetenciaInvalidaNaoMontaNada)
{
    janelas::TFechaHollerith janela(contexto());
    janela.Edit1()->setText(QStringLiteral("13/24"));
    janela.BttnImprimirClick();
    EXPECT_TRUE(montadas.isEmpty());
    EXPECT_FALSE(ui.textos().isEmpty()) << "a mensagem da competência";
    EXPECT_TRUE(vistos.isEmpty());
}

TEST_F(JanelaHoleritesTest, FolhaEModeloPelasCaixas)
{
    auto c = contexto();
    QString copias;
    c.marcarCopias = [&copias](const QString &tipo, const QString &periodo) { copias = tipo + u'/' + periodo; };
    janelas::TFechaHollerith janela(std::move(c));
    janela.RadioButton2()->click();
    EXPECT_EQ(janela.Edit1()->text(), QStringLiteral("11/24"));
    janela.BttnCompProximaClick();
    EXPECT_EQ(janela.Edit1()->text(), QStringLiteral("12/24"));
    janela.CkBxModoDOS()->setChecked(true);
    janela.BttnImprimirClick();
    ASSERT_EQ(montadas, QStringList{QStringLiteral("0001/12/24")});
    EXPECT_EQ(opcoes.tipo, hol::TipoHolerite::PrimeiraParcela13);
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0], QStringLiteral("Hollerith13a 12-2024:1"));
    EXPECT_EQ(copias, QStringLiteral("Hollerith13a/12-2024")) << "a pasta e o período das cópias em JPEG";
    // A competência que valeu passou a ser a atual do programa: a folha mensal a traz.
    janela.RadioButton4()->click();
    EXPECT_EQ(janela.Edit1()->text(), QStringLiteral("12/24"));
}

TEST_F(JanelaHoleritesTest, LoteParaNaPrimeiraEmpresaQueFalha)
{
    auto c = contexto();
    c.selecionarEmpresas = [] {
        return std::optional<QStringList>({QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003")});
    };
    janelas::TFechaHollerith janela(std::move(c));
    janela.CkBxModoDOS()->setChecked(false);
    janela.BttnImprimirLoteClick();
    EXPECT_EQ(montadas, (QStringList{QStringLiteral("0001/03/24"), QStringLiteral("0002/03/24")}));
    EXPECT_EQ(vistos.size(), 1);
    EXPECT_TRUE(ui.textos().join(u'|').contains(QStringLiteral("Primeiramente"))) << ui.textos().join(u'|').toStdString();
}

} // namespace
