// A janela de cópia de segurança do programa fiscal, sem mostrar nada na tela: as
// máscaras de cada escolha, o backup com as tabelas fechadas em volta, a restauração
// com título conferido e o envio ao suporte.
#include "fiscal/backup/janelas/frmbkp.h"

#include "common/backup/copia/tests/copiateste.h"
#include "fiscal/backup/backupfiscal.h"
#include "platform/db/connection.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using fiscal::janelas::ContextoBackupFiscal;
using fiscal::janelas::TFrmBkp;

class FrmBkpTest : public common::testes::JanelaCopiaTeste<ContextoBackupFiscal> {
protected:
    void SetUp() override
    {
        montar("/C/Jub/DuroDazu/Dados", "/C/VornEscrita.001");
        QDir().mkpath(m_dados + QStringLiteral("/2010"));
        m_ctx.pastaExercicio = m_dados + QStringLiteral("/2010");
        m_ctx.haEmpresas = [this] { return m_haEmpresas; };
        m_ctx.codigoEmpresa = [] { return QStringLiteral("0001"); };
        m_ctx.razaoEmpresa = [] { return QStringLiteral("COMERCIO LTDA"); };
        m_ctx.razaoContador = [] { return QStringLiteral("ESCRITORIO"); };
        m_ctx.estadoContador = [] { return QStringLiteral("MG"); };
    }

    bool m_haEmpresas = true;
};

TEST_F(FrmBkpTest, MascarasDeCadaEscolha)
{
    TFrmBkp janela(m_ctx);
    EXPECT_EQ(janela.mascaras(), (QStringList{QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.*"),
                                              QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2010\\*.*")}));
    janela.CkBxInclArqvIndx()->click();
    EXPECT_EQ(janela.mascaras().size(), 4);
    EXPECT_TRUE(janela.LbelEmpresaAtual()->isHidden());

    janela.CkBxBackupGeral()->click();
    EXPECT_FALSE(janela.LbelEmpresaAtual()->isHidden());
    EXPECT_EQ(janela.DBTxtCodEmpresa()->text(), QStringLiteral("0001"));
    EXPECT_EQ(janela.mascaras(), (QStringList{QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2010\\???0001.db"),
                                              QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2010\\???0001.mb"),
                                              QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2010\\????0001.db"),
                                              QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2010\\????0001.mb")}));
    // Arquivos específicos: a lista fica como o usuário fez.
    janela.CkBxArquivosEspecificos()->setChecked(true);
    janela.BttnLimparTudo()->click();
    m_ui.digitar(QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\Empresas.db"));
    janela.BttnAdicionarPath()->click();
    // A caixa de entrada já traz a pasta de dados escrita.
    EXPECT_EQ(m_ui.chamadas().back().proposta, QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.*"));
    janela.CkBxInclArqvIndx()->click();
    EXPECT_EQ(janela.mascaras(), QStringList{QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\Empresas.db")});
}

TEST_F(FrmBkpTest, SemEmpresasOBackupFicaGeral)
{
    m_haEmpresas = false;
    TFrmBkp janela(m_ctx);
    janela.CkBxBackupGeral()->click();
    EXPECT_TRUE(janela.CkBxBackupGeral()->isChecked());
    EXPECT_EQ(m_ui.textos(), QStringList{QStringLiteral("Primeiramente, cadastre uma empresa.")});
}

TEST_F(FrmBkpTest, BackupERestauracaoPelaJanela)
{
    gravar(QStringLiteral("Empresas.DB"), "empresas");
    gravar(QStringLiteral("2010/Entr0001.DB"), "entradas");
    TFrmBkp janela(m_ctx);
    m_ui.sim();
    janela.BttnBckp()->click();
    ASSERT_TRUE(QFile::exists(m_arquivo));
    // A lista do suporte mostra o arquivo como o usuário o conhece.
    EXPECT_EQ(janela.MemoArquivos()->toPlainText(), QStringLiteral("C:\\VornEscrita.001"));
    EXPECT_EQ(m_eventos, (QStringList{QStringLiteral("fechar"), QStringLiteral("reabrir")}));
    EXPECT_EQ(janela.ProgressBar1()->value(), 100);
    // O backup completo termina dizendo onde ficou, na forma do escritório (C:\...),
    // como as outras mensagens da janela.
    EXPECT_EQ(m_ui.mensagens().last(), QStringLiteral("Backup concluído com sucesso.\r\rArquivo: C:\\VornEscrita.001"));

    gravar(QStringLiteral("Empresas.DB"), "mudou");
    m_eventos.clear();
    bool fechouOSistema = false;
    m_ctx.fecharSistema = [&] { fechouOSistema = true; };
    TFrmBkp comFechamento(m_ctx);
    m_ui.digitar(m_arquivo).sim().sim();
    comFechamento.BttnRstr()->click();
    // O diálogo da restauração propõe o nome padrão do backup.
    QString propostaRestauracao;
    for (const auto &c : m_ui.chamadas())
        if (c.pedido == common::testes::InteracaoGravada::Pedido::EscolherArquivo)
            propostaRestauracao = c.proposta;
    EXPECT_TRUE(propostaRestauracao.endsWith(QStringLiteral("/VornEscrita.001"))) << propostaRestauracao.toStdString();
    EXPECT_EQ(comFechamento.LstBxArqv()->count(), 2);
    QFile f(platform::settings::Paths::resolveCaseInsensitive(m_dados + QStringLiteral("/Empresas.DB")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("empresas"));
    // Com os índices incluídos as tabelas ficam fechadas e o programa se oferece para
    // fechar: "Sim" o fecha.
    EXPECT_EQ(m_eventos, QStringList{QStringLiteral("fechar")});
    EXPECT_EQ(m_ui.perguntas().last(), common::backup::janelas::PerguntaFecharSistema());
    EXPECT_TRUE(fechouOSistema);

    // Sem os índices, reabre.
    janela.CkBxInclArqvIndx()->click();
    m_eventos.clear();
    m_ui.digitar(m_arquivo).sim();
    janela.BttnRstr()->click();
    EXPECT_EQ(m_eventos, (QStringList{QStringLiteral("fechar"), QStringLiteral("reabrir")}));
}

TEST_F(FrmBkpTest, BackupHostilERecusadoEAsTabelasVoltam)
{
    // Título certo, mas uma entrada que sairia da pasta de dados.
    const QByteArray titulo = fiscal::backup::TituloBackupFiscal().toLatin1();
    const auto inteiro = [](qint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
        return b;
    };
    const QByteArray nome("c:\\jub\\durodazu\\dados\\..\\..\\x.sh");
    QByteArray b = inteiro(qint32(titulo.size())) + titulo + inteiro(4) + inteiro(1);
    b += inteiro(qint32(nome.size())) + nome + inteiro(0x3C210000) + QByteArray("EC2\0", 4) + inteiro(-4) + "echo" +
         inteiro(0) + inteiro(0);
    QFile f(m_arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    TFrmBkp janela(m_ctx);
    m_ui.digitar(m_arquivo).sim();
    janela.BttnRstr()->click();
    EXPECT_TRUE(m_ui.textos().last().startsWith(QStringLiteral("O backup foi recusado"))) << m_ui.textos().last().toStdString();
    EXPECT_EQ(m_eventos, (QStringList{QStringLiteral("fechar"), QStringLiteral("reabrir")}));
    EXPECT_FALSE(QFile::exists(m_raiz.path() + QStringLiteral("/C/Jub/x.sh")));
}

TEST_F(FrmBkpTest, ReindexarAposRestauracaoRefazOsIndices)
{
    using namespace platform::db;
    // Uma tabela cujo índice secundário se perdeu antes do backup.
    const QString tabela = m_dados + QStringLiteral("/2010/Said0001.DB");
    common::testes::CriarTabelaSemIndice(tabela);
    ASSERT_FALSE(HasFatalFailure());
    TFrmBkp janela(m_ctx);
    m_ui.sim();
    janela.BttnBckp()->click();
    ASSERT_TRUE(QFile::exists(m_arquivo));

    // Sem a marca, a tabela volta como estava no backup (com os índices incluídos:
    // "Não" à oferta de fechar o programa).
    m_ui.digitar(m_arquivo).sim().nao();
    janela.BttnRstr()->click();
    EXPECT_EQ(TableFile(tabela).verify()->level, VerifyLevel::MustRebuild);

    // Com a marca, os índices são refeitos antes de as tabelas voltarem a abrir.
    janela.CkBxRndxRstr()->setChecked(true);
    janela.CkBxInclArqvIndx()->setChecked(false);
    m_eventos.clear();
    m_ui.digitar(m_arquivo).sim();
    janela.BttnRstr()->click();
    EXPECT_EQ(TableFile(tabela).verify()->level, VerifyLevel::NoErrors);
    EXPECT_EQ(m_eventos, (QStringList{QStringLiteral("fechar"), QStringLiteral("reabrir")}));
    for (const QString &texto : m_ui.textos())
        EXPECT_FALSE(texto.startsWith(QStringLiteral("Não foi possível reindexar"))) << texto.toStdString();
}

TEST_F(FrmBkpTest, EnvioAoSuportePelaContaDoEscritorio)
{
    platform::mail::Message enviada;
    m_ctx.enviar = [&](const platform::mail::Message &m) {
        enviada = m;
        return platform::Status{};
    };
    m_ctx.contaEmail = [] {
        comum::ContaEmail c;
        c.servidor = QStringLiteral("smtp.escritorio.com.br");
        c.remetente = QStringLiteral("contato@escritorio.com.br");
        return c;
    };
    m_ctx.enderecos = {QStringLiteral("suporte@exemplo.com.br"), QStringLiteral("mg@exemplo.com.br")};
    gravar(QStringLiteral("VornEscrita.001"), "x");
    TFrmBkp janela(m_ctx);
    // O arquivo da lista na forma do escritório é o anexo.
    janela.MemoArquivos()->setPlainText(QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\VornEscrita.001"));
    m_ui.cancelar().digitar(QStringLiteral("Empresa X")).digitar(QStringLiteral("Erro ao abrir"));
    janela.BttnEnviar()->click();
    // Cada pedido abre com o seu texto proposto, que Enter confirma.
    QStringList propostas;
    for (const auto &c : m_ui.chamadas())
        if (c.pedido == common::testes::InteracaoGravada::Pedido::Perguntar)
            propostas << c.proposta;
    EXPECT_EQ(propostas, (QStringList{QStringLiteral("ESCRITORIO - contato@escritorio.com.br"),
                                      QStringLiteral("Nome da empresa"), QString()}));
    EXPECT_EQ(enviada.subject, QStringLiteral("Backup para Suporte Vorn MG"));
    EXPECT_EQ(enviada.body, QStringLiteral("ESCRITORIO - contato@escritorio.com.br\r\n\r\nEmpresa X\r\n\r\nErro ao abrir"));
    EXPECT_EQ(enviada.attachments.size(), 1);
    EXPECT_EQ(m_ui.textos().last(), QStringLiteral("O backup foi enviado para o Suporte Técnico Vorn com sucesso!!!"));

    // Sem conta configurada nada é perguntado nem enviado: o aviso vem antes dos pedidos.
    m_ctx.contaEmail = {};
    TFrmBkp outra(m_ctx);
    enviada = {};
    const size_t antes = m_ui.chamadas().size();
    outra.BttnEnviar()->click();
    EXPECT_TRUE(enviada.subject.isEmpty());
    ASSERT_EQ(m_ui.chamadas().size(), antes + 1);
    EXPECT_TRUE(m_ui.textos().last().startsWith(QStringLiteral("Configure a conta de e-mail")));
}

} // namespace
