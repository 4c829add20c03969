// A janela do Seguro Desemprego e o editor do leiaute: um arquivo que não abre não
// vira um arquivo vazio no "Salvar", o texto não salvo não se perde ao voltar à
// janela, e o "Salvar" grava o texto e as margens mesmo com erro no leiaute.
#include "folha/grrf/janelas/janelasegdes.h"

#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace folha::grrf::janelas {
namespace {

int argcSegDes = 1;
char argvSegDes0[] = "janelasegdes_test";
char *argvSegDes[] = {argvSegDes0, nullptr};

class JanelaSegDesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcSegDes, argvSegDes);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::settings::Paths::setRoot(m_dir.filePath(u"raiz"_qs));
    }
    ContextoSegDes contexto()
    {
        ContextoSegDes c;
        c.configuracao = &m_configuracao;
        c.caminhoLeiaute = m_caminho;
        c.avisar = [this](QWidget *, bool, const QString &texto) { m_avisos << texto; };
        c.confirmar = [this](QWidget *, const QString &texto) {
            m_avisos << texto;
            return m_resposta;
        };
        c.visualizar = [this](const platform::report::Document &doc, const QString &) { m_paginas = doc.pageCount(); };
        return c;
    }
    QByteArray arquivo() const
    {
        QFile f(m_caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    void gravar(const QByteArray &bytes)
    {
        QFile f(m_caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_caminho = m_dir.filePath(u"SEGDES.INI"_qs);
    platform::settings::RegistryIni m_configuracao{platform::settings::Hive::CurrentUser,
                                                   u"Software\\Vorn\\DP\\Configuracao"_qs};
    QStringList m_avisos;
    bool m_resposta = false;
    int m_paginas = 0;
};

const QString kNaoLocalizado = u"Não foi possível localizar o arquivo de configuração."_qs;
const QString kErro = u"Existe erro(s) no arquivo de configuração."_qs;

TEST_F(JanelaSegDesTest, ArquivoQueNaoAbreNaoViraArquivoVazio)
{
    // Um arquivo que existe mas não abre (aqui uma pasta com o nome dele).
    ASSERT_TRUE(QDir().mkpath(m_caminho));
    TFrmSeguroDesemprego janela(contexto());
    janela.FormActivate();
    EXPECT_EQ(m_avisos, (QStringList{kNaoLocalizado, kErro}));
    EXPECT_TRUE(janela.Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(janela.BttnSalvar->isEnabled());
    EXPECT_EQ(janela.posicoes(), posicoesPadraoSegDes());
    janela.BttnSalvarClick();
    EXPECT_TRUE(QFileInfo(m_caminho).isDir());
    EXPECT_EQ(m_configuracao.readString(u"SegDes", u"MrgmTopo", u"nada"_qs), u"nada"_qs);
    // Digitar algo religa o "Salvar".
    janela.Memo1->setPlainText(u"000001;000001"_qs);
    EXPECT_TRUE(janela.BttnSalvar->isEnabled());
}

TEST_F(JanelaSegDesTest, SemArquivoOLeiautePadraoVaiParaOEditorESalva)
{
    TFrmSeguroDesemprego janela(contexto());
    janela.FormShow();
    EXPECT_EQ(janela.SpnMargemTopo->value(), 12);
    EXPECT_EQ(janela.SpnMargemEsquerda->value(), 16);
    janela.FormActivate();
    EXPECT_EQ(m_avisos, QStringList{kNaoLocalizado});
    EXPECT_TRUE(janela.BttnSalvar->isEnabled());
    EXPECT_EQ(janela.Memo1->document()->blockCount(), kItensSegDes);
    // Carregado o leiaute, a posição ainda não foi pedida por um clique.
    EXPECT_EQ(janela.LbelPosicao->text(), u"- - -"_qs);
    janela.BttnSalvarClick();
    EXPECT_EQ(QString::fromLatin1(arquivo()), leiautePadraoSegDes());
    EXPECT_EQ(m_configuracao.readString(u"SegDes", u"MrgmTopo"), u"12"_qs);
    EXPECT_EQ(m_configuracao.readString(u"SegDes", u"MrgmEsqr"), u"16"_qs);
    janela.BttnImprClick();
    EXPECT_EQ(m_paginas, 1);
}

// Numa instalação nova o aviso do arquivo que falta aparece uma vez: o leiaute padrão
// fica gravado e a próxima abertura já o encontra.
TEST_F(JanelaSegDesTest, ArquivoQueFaltaAvisadoSoNaPrimeiraAbertura)
{
    {
        TFrmSeguroDesemprego janela(contexto());
        janela.FormActivate();
    }
    EXPECT_EQ(m_avisos, QStringList{kNaoLocalizado});
    EXPECT_EQ(QString::fromLatin1(arquivo()), leiautePadraoSegDes());
    m_avisos.clear();
    TFrmSeguroDesemprego outra(contexto());
    outra.FormActivate();
    EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'|').toStdString();
    EXPECT_EQ(outra.Memo1->document()->blockCount(), kItensSegDes);
}

TEST_F(JanelaSegDesTest, TextoNaoSalvoNaoSePerde)
{
    gravar("000030;000040\r\n");
    TFrmSeguroDesemprego janela(contexto());
    janela.FormActivate();
    EXPECT_EQ(janela.posicoes()[0], (PosicaoItem{30, 62}));  // para na linha 1 que falta
    EXPECT_EQ(m_avisos, QStringList{kErro});
    janela.Memo1->setPlainText(u"000099;000099"_qs);
    janela.Memo1->document()->setModified(true);
    m_avisos.clear();
    gravar("000031;000041\r\n");
    janela.FormActivate();  // voltar à janela não recarrega o arquivo
    EXPECT_EQ(janela.Memo1->toPlainText(), u"000099;000099"_qs);
    EXPECT_TRUE(m_avisos.isEmpty());
    janela.Memo1->document()->setModified(false);
    janela.FormActivate();  // nem quando o editor não foi alterado
    EXPECT_EQ(janela.Memo1->toPlainText(), u"000099;000099"_qs);
    janela.Memo1->document()->setModified(true);
    m_resposta = false;
    janela.BttnAtualizarClick();  // pergunta e, negada, mantém o texto
    ASSERT_EQ(m_avisos.size(), 1);
    EXPECT_EQ(janela.Memo1->toPlainText(), u"000099;000099"_qs);
    m_resposta = true;
    janela.BttnAtualizarClick();
    EXPECT_EQ(janela.Memo1->toPlainText(), u"000031;000041\n"_qs);
    EXPECT_EQ(janela.posicoes()[0], (PosicaoItem{31, 62}));
}

TEST_F(JanelaSegDesTest, SalvarComErroGuardaAsMargensEOEditorLocaliza)
{
    gravar(leiautePadraoSegDes().toLatin1());
    TFrmSeguroDesemprego janela(contexto());
    janela.FormActivate();
    EXPECT_TRUE(m_avisos.isEmpty());
    QString texto = janela.Memo1->toPlainText();
    texto.replace(0, 6, u"-00010"_qs);
    texto.replace(u"000506;000369"_qs, u"000506;00x369"_qs);
    janela.Memo1->setPlainText(texto);
    janela.SpnMargemTopo->setValue(7);
    janela.SpnMargemEsquerda->setValue(-3);
    janela.BttnSalvarClick();
    EXPECT_EQ(m_avisos, QStringList{kErro});
    EXPECT_EQ(janela.posicoes()[0].esquerda, -10);
    EXPECT_EQ(janela.posicoes()[353].esquerda, 506);
    EXPECT_EQ(m_configuracao.readString(u"SegDes", u"MrgmTopo"), u"7"_qs);
    EXPECT_EQ(m_configuracao.readString(u"SegDes", u"MrgmEsqr"), u"-3"_qs);
    EXPECT_TRUE(arquivo().endsWith("000506;00x369"));

    QTextCursor c = janela.Memo1->textCursor();
    c.setPosition(0);
    janela.Memo1->setTextCursor(c);
    janela.Memo1Click();
    EXPECT_EQ(janela.LbelPosicao->text(), u"Pos.: 0"_qs);

    m_avisos.clear();
    EXPECT_TRUE(janela.localizar(u"00x369"_qs));
    EXPECT_EQ(janela.Memo1->textCursor().selectedText(), u"00x369"_qs);
    EXPECT_EQ(janela.Memo1->textCursor().block().blockNumber(), 353);
    EXPECT_FALSE(janela.localizar(u"00x369"_qs));
    EXPECT_EQ(m_avisos, QStringList{u"Não há nehuma ocorrência para \"00x369\" no memo.."_qs});
    EXPECT_TRUE(janela.localizar(u"00x369"_qs));  // recomeça do início
    EXPECT_FALSE(janela.localizar(u"zzz"_qs));
    EXPECT_FALSE(janela.localizar(u"zzz"_qs));
    EXPECT_EQ(m_avisos.last(), u"Não foi possível achar: zzz"_qs);
}

// "&Localizar" abre o diálogo sem modo; cada Enter nele acha a ocorrência seguinte
// no editor, e depois da última avisa e recomeça do início.
TEST_F(JanelaSegDesTest, LocalizarProximaPeloDialogo)
{
    gravar(leiautePadraoSegDes().toLatin1());
    TFrmSeguroDesemprego janela(contexto());
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.FormActivate();
    ASSERT_TRUE(m_avisos.isEmpty());
    QList<int> linhas;
    const QStringList todas = janela.Memo1->toPlainText().split(u'\n');
    for (int i = 0; i < todas.size(); ++i)
        if (todas.at(i).contains(u"000506"_qs))
            linhas << i;
    ASSERT_GE(linhas.size(), 2);

    windowtest::pressKey(&janela, Qt::Key_L);  // o atalho de um botão aperta-o e solta-o um instante depois
    ASSERT_NE(janela.FindDialog1, nullptr);
    ASSERT_TRUE(janela.FindDialog1->isVisible());
    QTest::keyClicks(janela.EdtLocalizar, u"000506"_qs);
    QList<int> achadas;
    for (int i = 0; i < linhas.size(); ++i) {
        QTest::keyClick(janela.EdtLocalizar, Qt::Key_Return);
        EXPECT_EQ(janela.Memo1->textCursor().selectedText(), u"000506"_qs);
        achadas << janela.Memo1->textCursor().block().blockNumber();
    }
    EXPECT_EQ(achadas, linhas);
    EXPECT_TRUE(janela.FindDialog1->isVisible());
    QTest::keyClick(janela.EdtLocalizar, Qt::Key_Return);
    EXPECT_EQ(m_avisos, QStringList{u"Não há nehuma ocorrência para \"000506\" no memo.."_qs});
    QTest::keyClick(janela.EdtLocalizar, Qt::Key_Return);
    EXPECT_EQ(janela.Memo1->textCursor().block().blockNumber(), linhas.first());
}

} // namespace
} // namespace folha::grrf::janelas
