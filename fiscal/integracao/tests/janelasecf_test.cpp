// As importações do arquivo do ECF pelos itens do menu: o botão "..." da empresa
// escolhe outra empresa, e as reduções (E12) e os cupons (E14) vão para as tabelas
// da empresa escolhida, não para as da que estava aberta; com o cadastro de empresas
// vazio, o botão recusa.
#include "programafiscalteste.h"
#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/ecf/janelas/frmimportaecf.h"
#include "fiscal/ecf/janelas/frmimportaecf2.h"
#include "fiscal/ecf/janelas/frmlancaecf.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace fiscal;

class ImportacaoEcfMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0008", "OITO SERVICOS LTDA"));
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0007", "SETE COMERCIO LTDA"));
        // Os cupons vão para o livro com a espécie "ECF".
        platform::db::Table &modelos = dados->dm1().TbNFMod();
        ASSERT_TRUE(modelos.isActive() || modelos.open().ok());
        if (!modelos.locate(campos::Especie_SemAcento, {QStringLiteral("ECF")}).valueOr(false)) {
            ASSERT_TRUE(modelos.append().ok());
            modelos.field(campos::Especie_SemAcento).setAsString(QStringLiteral("ECF"));
            modelos.field(campos::Modelo).setAsString(QStringLiteral("2D"));
            ASSERT_TRUE(modelos.post().ok()) << modelos.lastError().text().toStdString();
        }
    }

    /// Um arquivo do ECF com `linha`, cujas datas ficam no exercício atual.
    QString arquivoEcf(const char *nome, const char *linha)
    {
        const QString caminho = raiz.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const QString dia = estado.ExercicioAtual + QStringLiteral("0301");
        f.write(QString::fromLatin1(linha).replace(QStringLiteral("20100301"), dia).toLatin1() + "\r\n");
        return caminho;
    }

    /// As linhas gravadas na tabela `prefixo` da empresa `codigo`, no exercício.
    int linhasDaEmpresa(const char *prefixo, const char *codigo)
    {
        const auto arquivo = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QString::fromLatin1(codigo));
        EXPECT_TRUE(arquivo.ok());
        platform::db::Table t(&sessao);
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(arquivo.ok() ? *arquivo : QString());
        if (!t.open().ok())
            return -1;
        return t.recordCount();
    }

    /// A empresa escolhida pelo teclado: Alt+D aperta o botão da empresa, e o código
    /// digitado no seletor e Enter escolhem.
    void escolherPeloTeclado(QDialog *janela, const char *codigo)
    {
        bool escolheu = false;
        whenModalShows<janelas::TPesquisaEmpresa>([codigo, &escolheu](janelas::TPesquisaEmpresa *seletor) {
            QTest::keyClicks(seletor->Edit2(), QString::fromLatin1(codigo));
            escolheu = true;
            QTest::keyClick(seletor->Edit2(), Qt::Key_Return);
        });
        QTest::keyClick(janela, Qt::Key_D, Qt::AltModifier);
        // O atalho aperta o botão, que clica (e abre o seletor) um instante depois.
        EXPECT_TRUE(QTest::qWaitFor([&escolheu] { return escolheu; }));
        // O seletor fechado: a janela volta a ser a ativa (a plataforma de teste, sem
        // gerenciador de janelas, não a reativa sozinha).
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
    }
};

// As duas importações, pelo menu, com a empresa 0007 aberta: o botão "..." (dica
// "Pesquisa empresa") troca para a 0008, e o arquivo importado grava só nas tabelas dela.
TEST_F(ImportacaoEcfMenuTest, EmpresaEscolhidaNaJanelaRecebeOArquivo)
{
    const struct {
        const char16_t *item;
        const char *tabela;
        const char *linha;
        const char *mensagemFinal;
    } casos[] = {
        {u"ImportarLanamentosECF1Click", "ECFM",
         "E12BE091010100011223344 MODELO X            01000010000120000001201003012010030122000000000000020000N", ""},
        {u"ImportarLanamentosECFRegE14E151Click", "Said",
         "E14BE091010100011223344 MODELO X            0100010000012120100301000000000015500000000000000V000000000000"
         "0V00000000001550N0000000000000DCONSUMIDOR                              00012345678909",
         "Processo concluído."},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.item).toStdString());
        ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
        const QString arquivo = arquivoEcf("ecf.txt", caso.linha);
        usuario.clearRequests();
        bool viu = false;
        QString codigoMostrado, razaoMostrada, dica;
        naJanela([&](QWidget *w) {
            auto *janela = qobject_cast<QDialog *>(w);
            ASSERT_NE(janela, nullptr);
            viu = true;
            const auto fecha = ativarEFecharAoSair(janela);
            auto *grupo = janela->findChild<janelas::GrupoEmpresa *>();
            ASSERT_NE(grupo, nullptr) << "a janela não tem a empresa com o botão de pesquisa";
            EXPECT_EQ(grupo->codigo()->text(), QStringLiteral("0007"));
            dica = grupo->botaoPesquisa()->text() + u'|' + grupo->botaoPesquisa()->toolTip();
            // Os números encadeados da empresa anterior não passam à escolhida.
            auto *reducoes = qobject_cast<janelas::TFrmImportaECF *>(janela);
            if (reducoes) {
                reducoes->EdtUltmCOO()->setFocus();
                reducoes->EdtUltmCOO()->selectAll();
                QTest::keyClicks(reducoes->EdtUltmCOO(), QStringLiteral("000100"));
            }
            escolherPeloTeclado(janela, "0008");
            if (reducoes)
                EXPECT_EQ(reducoes->EdtUltmCOO()->text(), QStringLiteral("000000"));
            codigoMostrado = grupo->codigo()->text();
            razaoMostrada = grupo->razaoSocial()->text();
            // O caminho do arquivo digitado e "&Importar" (Alt+I).
            QLineEdit *caminho = nullptr;
            for (QLineEdit *e : janela->findChildren<QLineEdit *>())
                if (!e->isReadOnly()) {
                    caminho = e;
                    break;
                }
            ASSERT_NE(caminho, nullptr);
            caminho->setFocus();
            caminho->selectAll();
            QTest::keyClicks(caminho, arquivo);
            QPushButton *importar = nullptr;
            for (QPushButton *b : janela->findChildren<QPushButton *>())
                if (b->text() == u"&Importar")
                    importar = b;
            ASSERT_NE(importar, nullptr);
            QTest::keyClick(janela, Qt::Key_I, Qt::AltModifier);
            // O atalho aperta o botão, que clica um instante depois.
            EXPECT_TRUE(QTest::qWaitFor([importar] { return !importar->isDown(); }));
            QTest::keyClick(janela, Qt::Key_Escape);
        });
        acao(caso.item)->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(dica, QStringLiteral("...|Pesquisa empresa"));
        EXPECT_EQ(codigoMostrado, QStringLiteral("0008"));
        EXPECT_EQ(razaoMostrada, QStringLiteral("OITO SERVICOS LTDA"));
        EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0008"));
        const QString fim = QString::fromUtf8(caso.mensagemFinal);
        EXPECT_EQ(usuario.texts(), fim.isEmpty() ? QStringList() : QStringList{fim});
        EXPECT_EQ(linhasDaEmpresa(caso.tabela, "0008"), 1);
        EXPECT_EQ(linhasDaEmpresa(caso.tabela, "0007"), 0);
    }
}

// A empresa escolhida sem as tabelas do exercício, e a criação recusada: a janela fecha,
// em vez de ficar sobre as tabelas da empresa que estava aberta.
TEST_F(ImportacaoEcfMenuTest, EmpresaEscolhidaSemTabelasFechaAJanela)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaPeloMenu("0009", "NOVE SEM TABELAS LTDA"));
    for (const char16_t *item : {u"ImportarLanamentosECF1Click", u"ImportarLanamentosECFRegE14E151Click"}) {
        SCOPED_TRACE(QString::fromUtf16(item).toStdString());
        ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
        usuario.clearRequests();
        bool viu = false, escolheu = false;
        QPointer<QDialog> aberta;
        naJanela([&](QWidget *w) {
            aberta = qobject_cast<QDialog *>(w);
            ASSERT_FALSE(aberta.isNull());
            viu = true;
            const auto fecha = ativarEFecharAoSair(aberta);
            whenModalShows<janelas::TPesquisaEmpresa>([&escolheu](janelas::TPesquisaEmpresa *seletor) {
                QTest::keyClicks(seletor->Edit2(), QStringLiteral("0009"));
                escolheu = true;
                QTest::keyClick(seletor->Edit2(), Qt::Key_Return);
            });
            usuario.press(platform::ui::Button::Cancel);  // não criar as tabelas agora
            QTest::keyClick(aberta, Qt::Key_D, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&aberta] { return aberta.isNull() || !aberta->isVisible(); }));
        });
        acao(item)->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(escolheu);
        EXPECT_TRUE(usuario.texts().join(u'|').contains(u"precisa criar algumas tabelas"))
            << usuario.texts().join(u'|').toStdString();
    }
}

// O cadastro de empresas esvaziado com a janela aberta (noutro micro da rede): o botão
// da empresa recusa sem abrir o seletor.
TEST_F(ImportacaoEcfMenuTest, SemEmpresaCadastradaOBotaoRecusa)
{
    const std::pair<const char16_t *, const char *> casos[] = {{u"ImportarLanamentosECF1Click", "0011"},
                                                               {u"ImportarLanamentosECFRegE14E151Click", "0012"}};
    for (const auto &[item, codigo] : casos) {
        SCOPED_TRACE(QString::fromUtf16(item).toStdString());
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(codigo, "ONZE COMERCIO LTDA"));
        usuario.clearRequests();
        bool viu = false, viuSeletor = false;
        QStringList mensagens;
        naJanela([&](QWidget *w) {
            auto *janela = qobject_cast<QDialog *>(w);
            ASSERT_NE(janela, nullptr);
            viu = true;
            const auto fecha = ativarEFecharAoSair(janela);
            ASSERT_NE(janela->findChild<janelas::GrupoEmpresa *>(), nullptr);
            platform::db::Table &empresas = dados->dm1().Empresas();
            while (!empresas.isEmpty()) {
                usuario.press(platform::ui::Button::Yes);  // apagar as tabelas da empresa
                ASSERT_TRUE(empresas.deleteRecord().ok()) << usuario.texts().join(u'|').toStdString();
            }
            usuario.clearRequests();
            whenModalShows<janelas::TPesquisaEmpresa>([&viuSeletor](janelas::TPesquisaEmpresa *s) {
                viuSeletor = true;
                s->reject();
            });
            QTest::keyClick(janela, Qt::Key_D, Qt::AltModifier);
            // O atalho aperta o botão, que clica um instante depois.
            QToolButton *botao = janela->findChild<janelas::GrupoEmpresa *>()->botaoPesquisa();
            EXPECT_TRUE(QTest::qWaitFor([botao] { return !botao->isDown(); }));
            mensagens = usuario.texts();
            QTest::keyClick(janela, Qt::Key_Escape);
        });
        acao(item)->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_FALSE(viuSeletor);
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Primeiramente, cadastre uma empresa.")});
    }
}

// Numa instalação nova, os CFOPs não trazem anexo do Simples Nacional: a linha
// analítica de uma redução aceita o CFOP cadastrado e grava a linha; um CFOP que não
// existe continua recusado.
TEST_F(ImportacaoEcfMenuTest, LinhaAnaliticaAceitaCfopDaInstalacao)
{
    ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
    {
        // A redução que o escritório já lançou.
        const auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("ECFM"), QStringLiteral("0007"));
        ASSERT_TRUE(arquivo.ok());
        platform::db::Table ecfm(&sessao);
        ecfm.setDatabaseName(dados->pastas().exercicio);
        ecfm.setTableName(*arquivo);
        ASSERT_TRUE(ecfm.open().ok());
        ASSERT_TRUE(ecfm.append().ok());
        ecfm.field(QStringLiteral("DtEmissao")).setAsDate(QDate(estado.ExercicioAtual.toInt(), 3, 1));
        ecfm.field(QStringLiteral("NumrMaqn")).setAsString(QStringLiteral("001"));
        ASSERT_TRUE(ecfm.post().ok()) << ecfm.lastError().text().toStdString();
    }
    usuario.clearRequests();
    bool viu = false;
    QStringList mensagens;
    QString cfopGravado;
    naJanela([&](QWidget *w) {
        auto *janela = qobject_cast<janelas::TFrmLancaECF *>(w);
        ASSERT_NE(janela, nullptr);
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        for (const char *cfop : {"9999", "5102"}) {
            SCOPED_TRACE(cfop);
            ASSERT_TRUE(janela->navegadorAnalitico()->run(platform::ui::Navigator::Action::Insert).ok());
            QApplication::processEvents();
            QWidget *campoCfop = janela->controle(QStringLiteral("CFOP"));
            // A inclusão põe o foco na situação tributária; Tab vai ao CFOP.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), campoCfop);
            QTest::keyClicks(campoCfop, QString::fromLatin1(cfop));
            usuario.clearRequests();
            usuario.press(platform::ui::Button::Ok);
            QTest::keyClick(campoCfop, Qt::Key_Tab);
            mensagens << usuario.texts();
            if (QStringView(QString::fromLatin1(cfop)) == u"9999") {
                EXPECT_EQ(QApplication::focusWidget(), campoCfop);
                ASSERT_TRUE(janela->navegadorAnalitico()->run(platform::ui::Navigator::Action::Cancel).ok());
                continue;
            }
            EXPECT_NE(QApplication::focusWidget(), campoCfop);
            ASSERT_TRUE(janela->navegadorAnalitico()->run(platform::ui::Navigator::Action::Post).ok())
                << dados->dm2().TbECFA.lastError().text().toStdString();
        }
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    acao(u"Lanamentos6Click")->trigger();
    ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Cfop inexistente.")});
    const auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("ECFA"), QStringLiteral("0007"));
    ASSERT_TRUE(arquivo.ok());
    platform::db::Table ecfa(&sessao);
    ecfa.setDatabaseName(dados->pastas().exercicio);
    ecfa.setTableName(*arquivo);
    ASSERT_TRUE(ecfa.open().ok());
    ASSERT_EQ(ecfa.recordCount(), 1);
    EXPECT_EQ(ecfa.field(QStringLiteral("CFOP")).asString(), QStringLiteral("5102"));
}

} // namespace
