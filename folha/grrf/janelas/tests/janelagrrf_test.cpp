// A janela da GRRF sobre a pequena empresa dos testes: exportar pelo botão grava o
// arquivo esperado; uma correção na página dos trabalhadores sai limpa na regravação;
// as datas e o tipo de remessa voltam na abertura seguinte depois do "Fechar".
#include "folha/grrf/janelas/janelagrrf.h"

#include "folha/cadastros/selecaoempresas.h"
#include "folha/grrf/tests/cenariogrrf.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace folha::grrf::janelas {
namespace {

using namespace folha::grrf::testes;

QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Digita o texto tecla a tecla, acentos inclusive (que o QTest::keyClicks não tem).
void teclar(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

int argcGrrf = 1;
char nomeGrrf[] = "janelagrrf";
char *argvGrrf[] = {nomeGrrf, nullptr};

class JanelaGrrfTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcGrrf, argvGrrf);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::settings::Paths::setRoot(m_dir.filePath(u"raiz"_qs));
        CriarCenarioGrrf(m_sessao, m_dir.path());
        m_empresas.setDatabaseName(m_dir.path());
        m_empresas.setTableName(u"EMPRESAS.DB"_qs);
        ASSERT_TRUE(m_empresas.open().ok());
    }
    ContextoGrrf contexto()
    {
        ContextoGrrf c;
        c.sessao = &m_sessao;
        c.empresas = &m_empresas;
        c.configuracao = &m_configuracao;
        c.pastaDados = m_dir.path();
        c.pastaPreparacao = m_dir.path();
        c.arquivoEmprSel = m_dir.filePath(u"EmprSel.log"_qs);
        c.escolherEmpresas = [this](QWidget *, const QStringList &disponiveis, const QStringList &) {
            m_disponiveis = disponiveis;
            return cadastros::FechamentoFiltragem{true, disponiveis};
        };
        c.escolherArquivo = [this](QWidget *, const QString &) { return m_dir.filePath(u"GRRF.RE"_qs); };
        c.avisar = [this](QWidget *, bool, const QString &texto) { m_avisos << texto; };
        return c;
    }
    QTemporaryDir m_dir;
    platform::db::Session m_sessao;
    platform::db::Table m_empresas{&m_sessao};
    platform::settings::RegistryIni m_configuracao{platform::settings::Hive::CurrentUser,
                                                   u"Software\\Vorn\\DP\\Configuracao"_qs};
    QStringList m_disponiveis, m_avisos;
};

TEST_F(JanelaGrrfTest, ExportaCorrigeERegravaEGuardaOPeriodo)
{
    {
        TExportaGrrf janela(contexto());
        janela.show();
        janela.EdtDtInic->setText(u"01/03/2024"_qs);
        janela.EdtDtFinl->setText(u"31/03/2024"_qs);
        janela.EdtDtRecGRRF->setText(u"25/03/2024"_qs);
        janela.CmbBxTipoRemessa->setCurrentText(u"2 - GRRF"_qs);
        janela.Exportar->click();
        EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
        EXPECT_EQ(m_disponiveis, QStringList{u"0001 - Padaria Pão Quente Ltda"_qs});
        EXPECT_EQ(lerArquivo(m_dir.filePath(u"GRRF.RE"_qs)),
                  lerArquivo(QStringLiteral(GRRF_DADOS_TESTE "/grrf_0324.re")));

        platform::db::Table &r40 = janela.registros40();
        ASSERT_TRUE(r40.first().ok());
        ASSERT_TRUE(r40.edit().ok());
        r40.field(cf::NomeTrabalhador).setAsString(u"Maria Conceição D'Ávila"_qs);
        ASSERT_TRUE(r40.post().ok());
        janela.BttnRegravarGRRF->click();
        EXPECT_TRUE(lerArquivo(m_dir.filePath(u"GRRF.RE"_qs)).contains("Maria Conceicao D Avila   "));
        // As caixas das páginas têm rótulos, não os nomes dos campos.
        QStringList titulos;
        for (QLabel *l : janela.findChildren<QLabel *>())
            titulos << l->text();
        EXPECT_TRUE(titulos.contains(u"Nome Trabalhador"_qs)) << titulos.join(u'|').toStdString();
        EXPECT_TRUE(titulos.contains(u"Saldo p/ Fins Rescisórios"_qs));
        EXPECT_TRUE(titulos.contains(u"Conta Corrente"_qs));
        EXPECT_FALSE(titulos.contains(u"NomeTrabalhador"_qs));
        EXPECT_FALSE(titulos.contains(u"TipoInscricaoEmpr"_qs));
        janela.FecharBtn->click();
    }
    TExportaGrrf outra(contexto());
    EXPECT_EQ(outra.EdtDtInic->text(), u"01/03/2024"_qs);
    EXPECT_EQ(outra.EdtDtFinl->text(), u"31/03/2024"_qs);
    EXPECT_EQ(outra.CmbBxTipoRemessa->currentText(), u"2 - GRRF"_qs);
}

// A filtragem das empresas pelo teclado, no diálogo comum: fechada com Esc, ela
// regrava EmprSel.log com as selecionadas como ficaram. As esvaziadas pelo "<<"
// deixam o arquivo vazio; a seleção da última vez com uma empresa que não é mais
// exportada fica só com a que o diálogo mostrou. Nada é exportado.
TEST_F(JanelaGrrfTest, FiltragemCanceladaRegravaASelecao)
{
    const QString padaria = u"0001 - Padaria Pão Quente Ltda"_qs;
    struct Caso {
        const char *nome;
        QStringList antes;
        bool esvaziar;  ///< "<<" antes do Esc
        QStringList depois;
    };
    const Caso casos[] = {
        {"selecionadas esvaziadas", {padaria}, true, {}},
        {"empresa que saiu da exportação", {u"0009 - Transportes Saiu Ltda"_qs, padaria}, false, {padaria}},
    };
    for (const auto &[nome, valor] : {std::pair{u"DtInic", u"01/03/2024"}, std::pair{u"DtFinl", u"31/03/2024"},
                                      std::pair{u"DtRecGRRF", u"25/03/2024"}})
        ASSERT_TRUE(m_configuracao.writeString(u"GRRF", nome, valor).ok());
    const QString arquivo = m_dir.filePath(u"EmprSel.log"_qs);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(cadastros::GravarEmprSel(arquivo, caso.antes).ok());
        ContextoGrrf c = contexto();
        c.escolherEmpresas = {};
        TExportaGrrf janela(std::move(c));
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        QStringList mostradas;
        whenModalShows([&](QWidget *dialogo) {
            for (QListWidget *lista : dialogo->findChildren<QListWidget *>())
                for (int i = 0; i < lista->count(); ++i)
                    mostradas << lista->item(i)->text();
            if (!windowtest::waitFor([dialogo] { return QApplication::activeWindow() == dialogo; },
                                     "the company filter to take the keyboard"))
                return;
            const auto foco = [dialogo] { return QApplication::focusWidget() ? QApplication::focusWidget() : dialogo; };
            if (caso.esvaziar) {
                // Tab até o "<<", e espaço.
                const auto noBotao = [] {
                    auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget());
                    return b && b->text() == u"<<"_qs;
                };
                for (int i = 0; i < 12 && !noBotao(); ++i) {
                    QTest::keyClick(foco(), Qt::Key_Tab);
                    QApplication::processEvents();
                }
                EXPECT_TRUE(noBotao()) << "Tab não chega ao <<";
                QTest::keyClick(foco(), Qt::Key_Space);
                QApplication::processEvents();
            }
            QTest::keyClick(foco(), Qt::Key_Escape);
        });
        ASSERT_TRUE(windowtest::pressKey(&janela, Qt::Key_E));  // "&Exportar"
        EXPECT_EQ(mostradas, QStringList{padaria});
        EXPECT_TRUE(QFileInfo::exists(arquivo));
        EXPECT_EQ(cadastros::LerEmprSel(arquivo), caso.depois);
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"GRRF.RE"_qs)));
        EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
    }
}

TEST_F(JanelaGrrfTest, SemOProgramaDaConectividadeOBotaoSeDesliga)
{
    TExportaGrrf janela(contexto());
    janela.ConectividadeBtn->click();
    EXPECT_FALSE(janela.ConectividadeBtn->isEnabled());
    EXPECT_TRUE(m_avisos.isEmpty());
}

// Os valores do trabalhador na página 40 são digitados em reais e guardados em
// centavos: "1.234,56" e "1234,5" entram como o campo os quer, "30" no percentual da
// pensão vira "03000"; a grade mostra os valores em reais e continua só de leitura;
// um valor que não se lê é dito, o foco fica na caixa e o campo não muda.
TEST_F(JanelaGrrfTest, ValoresDoTrabalhadorDigitadosEmReais)
{
    TExportaGrrf janela(contexto());
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.EdtDtInic->setText(u"01/03/2024"_qs);
    janela.EdtDtFinl->setText(u"31/03/2024"_qs);
    janela.EdtDtRecGRRF->setText(u"25/03/2024"_qs);
    janela.CmbBxTipoRemessa->setCurrentText(u"2 - GRRF"_qs);
    janela.Exportar->click();
    ASSERT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
    platform::db::Table &r40 = janela.registros40();
    ASSERT_FALSE(r40.isEmpty());
    ASSERT_TRUE(r40.first().ok());

    const auto digitar = [&](const QString &campo, const QString &texto) {
        QLineEdit *caixa = janela.caixaValor40(campo);
        EXPECT_NE(caixa, nullptr) << campo.toStdString();
        if (!caixa)
            return;
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Backspace);
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
        QApplication::processEvents();
    };
    const QString saldoAntes = r40.field(cf::SaldoFinsRescisorios).asString();
    EXPECT_EQ(janela.caixaValor40(cf::VlrDissidio)->text(), u"0,00"_qs);
    EXPECT_EQ(janela.caixaValor40(cf::SaldoFinsRescisorios)->text(), ValorDosCentavos(saldoAntes));

    digitar(cf::VlrDissidio, u"1.234,56"_qs);
    EXPECT_EQ(r40.field(cf::VlrDissidio).asString(), u"000000000123456"_qs);
    EXPECT_EQ(janela.caixaValor40(cf::VlrDissidio)->text(), u"1.234,56"_qs);
    digitar(cf::RemunMesAnterior, u"1234,5"_qs);
    EXPECT_EQ(r40.field(cf::RemunMesAnterior).asString(), u"000000000123450"_qs);
    digitar(cf::PercentualPensao, u"30"_qs);
    EXPECT_EQ(r40.field(cf::PercentualPensao).asString(), u"03000"_qs);
    EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();

    digitar(cf::SaldoFinsRescisorios, u"12,3,4"_qs);
    EXPECT_EQ(m_avisos, QStringList{u"'12,3,4' não é um valor válido."_qs});
    EXPECT_EQ(QApplication::focusWidget(), janela.caixaValor40(cf::SaldoFinsRescisorios));
    EXPECT_EQ(r40.field(cf::SaldoFinsRescisorios).asString(), saldoAntes);

    // Guardado: a tabela de preparação lida de novo tem os centavos.
    platform::db::Table outra(&m_sessao);
    outra.setDatabaseName(m_dir.path());
    outra.setTableName(u"GRFC_R40.DB"_qs);
    ASSERT_TRUE(outra.open().ok());
    ASSERT_TRUE(outra.first().ok());
    EXPECT_EQ(outra.field(cf::VlrDissidio).asString(), u"000000000123456"_qs);

    // A página 40 é a caixa do valor: nenhuma grade a mais.
    EXPECT_TRUE(janela.findChildren<platform::ui::DbGrid *>().isEmpty());
    EXPECT_EQ(janela.caixa(40, cf::VlrDissidio), janela.caixaValor40(cf::VlrDissidio));
}

// O que a exportação preparou se corrige nas caixas das três páginas, pelo teclado,
// antes de "Regravar GRRF.RE": o contato do responsável, o endereço da empresa, o
// nome, o aviso prévio, o CPF e o banco do trabalhador saem corrigidos (e limpos) no
// arquivo; a chave da empresa não se muda nas páginas.
TEST_F(JanelaGrrfTest, RegistrosCorrigidosNasCaixasAntesDaRegravacao)
{
    TExportaGrrf janela(contexto());
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.EdtDtInic->setText(u"01/03/2024"_qs);
    janela.EdtDtFinl->setText(u"31/03/2024"_qs);
    janela.EdtDtRecGRRF->setText(u"25/03/2024"_qs);
    janela.CmbBxTipoRemessa->setCurrentText(u"2 - GRRF"_qs);
    janela.Exportar->click();
    ASSERT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();

    auto *paginas = janela.findChild<QTabWidget *>();
    ASSERT_NE(paginas, nullptr);
    ASSERT_EQ(paginas->count(), 3);
    const auto digitar = [&](int pagina, int registro, const QString &campo, const QString &texto, bool sair = true) {
        paginas->setCurrentIndex(pagina);
        QLineEdit *caixa = janela.caixa(registro, campo);
        ASSERT_NE(caixa, nullptr) << campo.toStdString();
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(caixa, Qt::Key_Backspace);
        teclar(caixa, texto);
        if (sair)
            QTest::keyClick(caixa, Qt::Key_Tab);
        QApplication::processEvents();
    };
    EXPECT_EQ(janela.caixa(0, cf::Contato)->text().trimmed(), u"Jose da Silva"_qs);
    digitar(0, 0, cf::Contato, u"Ana Paula"_qs);
    digitar(1, 10, cf::Logradouro, u"Rua São João, 10"_qs);
    digitar(2, 40, cf::AvisoPrevio, u"2"_qs);
    digitar(2, 40, cf::CPF, u"98765432100"_qs);
    digitar(2, 40, cf::BancoTrab, u"237"_qs);
    // O último fica digitado na caixa: a regravação o leva antes de gravar.
    digitar(2, 40, cf::NomeTrabalhador, u"Maria Conceição D'Ávila"_qs, false);
    EXPECT_TRUE(janela.caixa(10, cf::InscricaoEmpr)->isReadOnly());
    EXPECT_TRUE(janela.caixa(40, cf::InscricaoEmpr)->isReadOnly());
    janela.BttnRegravarGRRF->click();
    EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();

    const QList<QByteArray> linhas = lerArquivo(m_dir.filePath(u"GRRF.RE"_qs)).split('\n');
    ASSERT_GE(linhas.size(), 4);
    EXPECT_TRUE(linhas[0].contains("Ana Paula           ")) << linhas[0].toStdString();
    EXPECT_FALSE(linhas[0].contains("Jose da Silva"));
    EXPECT_TRUE(linhas[1].contains("Rua Sao Joao")) << linhas[1].toStdString();
    const QByteArray r40 = linhas[2];
    EXPECT_EQ(r40.mid(53, 70).trimmed(), QByteArray("Maria Conceicao D Avila")) << r40.toStdString();
    // Os campos do registro 40 pelo leiaute: aviso prévio, CPF e banco.
    platform::db::Table outra(&m_sessao);
    outra.setDatabaseName(m_dir.path());
    outra.setTableName(u"GRFC_R40.DB"_qs);
    ASSERT_TRUE(outra.open().ok());
    ASSERT_TRUE(outra.first().ok());
    EXPECT_EQ(outra.field(cf::AvisoPrevio).asString(), u"2"_qs);
    EXPECT_EQ(outra.field(cf::CPF).asString(), u"98765432100"_qs);
    EXPECT_EQ(outra.field(cf::BancoTrab).asString(), u"237"_qs);
    EXPECT_TRUE(r40.contains("98765432100237")) << r40.toStdString();
}

} // namespace
} // namespace folha::grrf::janelas
