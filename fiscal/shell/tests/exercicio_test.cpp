// Troca do exercício atual, pasta do exercício e verificação do ano digitado.
#include "fiscal/shell/exercicio.h"

#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fiscal::shell;
using platform::settings::Hive;
using platform::settings::RegistryIni;

namespace {

// The tests here share a state set to 2010 and a configuration under a temporary root.
// AlterarExercicio takes both: it moves the state to another year, creates the year's folder if
// needed and stores the year, while ExercicioFalso judges a typed year against the folders on
// disk.
class ExercicioTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
        // The state is not built by EstadoPrincipal::criar here, so the data folder that the year
        // folders hang from has to be filled in by hand.
        estado.PastaDados = QStringLiteral("C:\\Jub\\DuroDazu\\Dados");
        estado.definirExercicio(2010);
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    // Gives the place on disk of a program path: drive C: becomes the directory C under the root,
    // so for 2011 the result ends in /C/Jub/DuroDazu/Dados/2011.
    QString pastaNativa(int ano) const
    {
        return raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/") + QString::number(ano);
    }

    QTemporaryDir raiz;
    RegistryIni cfg{Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    EstadoPrincipal estado;
};

} // namespace

TEST_F(ExercicioTest, PastaNovaECriadaComMensagemUmaVezSo)
{
    // The folder of 2011 does not exist yet, so this call creates it and returns the message to
    // show.
    const TrocaExercicio primeira = AlterarExercicio(estado, cfg, 2011);
    EXPECT_TRUE(primeira.pastaCriada);
    EXPECT_TRUE(QDir(pastaNativa(2011)).exists());
    // O caminho do programa e, para quem procura a pasta, onde ela fica nesta máquina.
    EXPECT_EQ(primeira.mensagem,
              QStringLiteral("O diretório \rC:\\Jub\\DuroDazu\\Dados\\2011\rfoi criado com sucesso.\r\rNesta máquina: ")
                  + QDir::toNativeSeparators(pastaNativa(2011)));
    EXPECT_EQ(cfg.readString(u"Exercicio", u"ExercicioAtual"), QStringLiteral("2011"));
    // The year stored as text by the change is read back as a number, which ties the writer and
    // the reader to the same key.
    EXPECT_EQ(ExercicioDaConfiguracao(cfg), 2011);

    // Same year again: the folder is already there, so nothing is created and the message stays
    // empty.
    const TrocaExercicio segunda = AlterarExercicio(estado, cfg, 2011);
    EXPECT_FALSE(segunda.pastaCriada);
    EXPECT_TRUE(segunda.mensagem.isEmpty());
}

TEST_F(ExercicioTest, AnteriorAtualizaPastasEMascara)
{
    (void)AlterarExercicio(estado, cfg, estado.ExercicioAtual.toInt() - 1);
    // 2010 - 1 = 2009 becomes the current year, and the previous one moves along to 2008 with its
    // folder.
    EXPECT_EQ(estado.ExercicioAtual, QStringLiteral("2009"));
    EXPECT_EQ(estado.ExercicioAnterior, QStringLiteral("2008"));
    EXPECT_TRUE(estado.PastaExercicioAnterior.endsWith(QStringLiteral("\\2008")));
    EXPECT_EQ(estado.PastaExercicio, QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2009"));

    (void)AlterarExercicio(estado, cfg, 2002);
    // The mask is recomputed at each change: 2002 sets it and 2003, the next call, must clear it
    // again.
    EXPECT_EQ(estado.MascaraCfop, QStringLiteral("9.99;1;_"));
    (void)AlterarExercicio(estado, cfg, 2003);
    EXPECT_TRUE(estado.MascaraCfop.isEmpty());
}

TEST_F(ExercicioTest, ConfiguracaoSemExercicioDa2004)
{
    EXPECT_EQ(ExercicioDaConfiguracao(cfg), 2004);
}

// The last field is a code, not a count: 3 stands for a single message, the one about the format.
struct CasoAno {
    const char *nome;
    const char16_t *ano;
    bool pastaExiste;
    bool falso;
    int mensagens;  // 0: nenhuma; 1: só "inexistente"; 2: formato e inexistente; 3: só formato
};

class ExercicioFalsoTest : public ExercicioTest, public testing::WithParamInterface<CasoAno> {};

TEST_P(ExercicioFalsoTest, AnoDigitado)
{
    const auto &c = GetParam();
    const QString ano = QString::fromUtf16(c.ano);
    if (c.pastaExiste) {
        // The folder must exist before the check runs, since its presence is part of the verdict.
        ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/") + ano));
    }
    const VerificacaoExercicio v = ExercicioFalso(estado, ano);
    EXPECT_EQ(v.falso, c.falso);
    const QString formato =
        QStringLiteral("Este campo deve ter 4 digítos representando \ro ano ref. aos lançamentos. Exemplo:  2000");
    const QString inexistente = QStringLiteral("Exercício inexistente.");
    // The lists are compared in order, the format message before the missing folder. A new code
    // needs its own case, as a value not listed here would compare nothing.
    switch (c.mensagens) {
    case 0: EXPECT_TRUE(v.mensagens.isEmpty()); break;
    case 1: EXPECT_EQ(v.mensagens, QStringList{inexistente}); break;
    case 2: EXPECT_EQ(v.mensagens, (QStringList{formato, inexistente})); break;
    case 3: EXPECT_EQ(v.mensagens, QStringList{formato}); break;
    }
}

// The two checks are independent: 20101 has a folder but five digits, so only the format message
// comes, while 209 without a folder gets both. The empty text and ".." would lead to the data
// folder itself or its parent instead of a year's folder, and must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Anos, ExercicioFalsoTest,
    testing::Values(CasoAno{"ComPasta", u"2009", true, false, 0},
                    CasoAno{"SemPasta", u"2011", false, true, 1},
                    CasoAno{"TresDigitosSemPasta", u"209", false, true, 2},
                    CasoAno{"LetrasSemPasta", u"abcd", false, true, 2},
                    CasoAno{"CincoDigitosComPasta", u"20101", true, true, 3},
                    CasoAno{"Vazio", u"", false, true, 2},
                    CasoAno{"SubidaDePasta", u"..", false, true, 2}),
    [](const testing::TestParamInfo<CasoAno> &i) { return std::string(i.param.nome); });
