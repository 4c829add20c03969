// A cópia de segurança da folha: as máscaras com todas as empresas (ativas ou
// não), o depois da restauração e a restauração de uma tabela só, também de um
// backup do programa fiscal.
#include "folha/backup/backupfolha.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/senhamenu.h"
#include "folha/tabelas/comandosmanutencao.h"
#include "platform/settings/registry.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace folha::backup;

TEST(BackupFolhaTest, MascarasDeCadaEscolhaEmOrdem)
{
    const QString d = QStringLiteral("C:\\Jub\\Vezav\\Dados");
    const QStringList empresas{QStringLiteral("0002"), QStringLiteral("0001")};
    EXPECT_EQ(MascarasBackupFolha(true, true, d, empresas, {}),
              (QStringList{d + QStringLiteral("\\*.*"), d + QStringLiteral("\\0001\\*.*"), d + QStringLiteral("\\0002\\*.*")}));
    EXPECT_EQ(MascarasBackupFolha(true, false, d, {QStringLiteral("0001")}, {}),
              (QStringList{d + QStringLiteral("\\*.db"), d + QStringLiteral("\\*.mb"), d + QStringLiteral("\\0001\\*.db"),
                           d + QStringLiteral("\\0001\\*.mb")}));
    EXPECT_EQ(MascarasBackupFolha(false, true, d, empresas, QStringLiteral("0002")),
              (QStringList{d + QStringLiteral("\\*.*"), d + QStringLiteral("\\0002\\*.*")}));
    EXPECT_EQ(MascarasBackupFolha(false, false, d, empresas, QStringLiteral("0002")).size(), 4);
}

TEST(BackupFolhaTest, TodasAsEmpresasComPastaMesmoInativas)
{
    QTemporaryDir raiz;
    for (const char *p : {"0001", "0002", "ABCD", "lixos", "12345", "a-b1"})
        QDir().mkpath(raiz.path() + u'/' + QLatin1String(p));
    EXPECT_EQ(EmpresasDaPasta(raiz.path()), (QStringList{QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("ABCD")}));
}

TEST(BackupFolhaTest, TabelasDepoisDaRestauracao)
{
    struct CasoDepois {
        QStringList restaurados;
        bool indices;
        bool reabre;
    };
    const CasoDepois casos[] = {
        {{QStringLiteral("C:\\Jub\\Vezav\\Dados\\func.db")}, false, true},
        {{QStringLiteral("C:\\Jub\\Vezav\\Dados\\func.db"), QStringLiteral("C:\\Jub\\Vezav\\Dados\\func.px")}, false, false},
        {{QStringLiteral("C:\\Jub\\Vezav\\Dados\\func.db")}, true, false},
    };
    for (const CasoDepois &c : casos) {
        bool reabriu = false;
        DepoisDaRestauracaoFolha(c.restaurados, c.indices, [&] { reabriu = true; });
        EXPECT_EQ(reabriu, c.reabre);
    }
}

TEST(BackupFolhaTest, UmaTabelaSoDoBackupDaFolha)
{
    QTemporaryDir raiz;
    platform::settings::Paths::setRoot(raiz.path());
    const QString dados = raiz.path() + QStringLiteral("/C/Jub/Vezav/Dados");
    QDir().mkpath(dados + QStringLiteral("/0001"));
    const auto gravar = [&](const QString &rel, const QByteArray &b) {
        QFile f(dados + u'/' + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    gravar(QStringLiteral("0001/Paga0001.DB"), "pagamentos");
    gravar(QStringLiteral("0001/Func0001.DB"), "funcionarios");
    common::backup::TBackupFile b;
    b.BackupTitle = TituloBackupFolha();
    const QString arquivo = raiz.path() + QStringLiteral("/C/VornDP.001");
    ASSERT_TRUE(*b.Backup({QStringLiteral("C:\\Jub\\Vezav\\Dados\\*.* /s")}, arquivo));
    gravar(QStringLiteral("0001/Paga0001.DB"), "atual");
    gravar(QStringLiteral("0001/Func0001.DB"), "atual");

    common::testes::InteracaoGravada ui;
    int desligou = 0, reabriu = 0;
    ui.digitar(QStringLiteral("Paga0001.db")).digitar(arquivo).sim();
    ASSERT_TRUE(RestaurarArquivoEspecificoFolha(dados, ui, [&] { ++desligou; }, [&] { ++reabriu; }));
    EXPECT_EQ(desligou, 1);
    EXPECT_EQ(reabriu, 1);
    QFile p(platform::settings::Paths::resolveCaseInsensitive(dados + QStringLiteral("/0001/Paga0001.DB")));
    QFile f(dados + QStringLiteral("/0001/Func0001.DB"));
    ASSERT_TRUE(p.open(QIODevice::ReadOnly) && f.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.readAll(), QByteArray("pagamentos"));
    EXPECT_EQ(f.readAll(), QByteArray("atual"));

    // Um backup do programa fiscal, com uma tabela de mesmo nome na pasta dele: o
    // título não é o da folha, e nada cai sobre a tabela da folha.
    const QString fiscal = raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/0001");
    QDir().mkpath(fiscal);
    QFile tf(fiscal + QStringLiteral("/Paga0001.DB"));
    ASSERT_TRUE(tf.open(QIODevice::WriteOnly));
    tf.write("do fiscal");
    tf.close();
    common::backup::TBackupFile bf;
    bf.BackupTitle = QStringLiteral("Backup do Vorn Contabilidade e Escrita Fiscal");
    const QString arquivoFiscal = raiz.path() + QStringLiteral("/C/VornEscrita.001");
    ASSERT_TRUE(*bf.Backup({QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\*.* /s")}, arquivoFiscal));
    ui.digitar(QStringLiteral("Paga0001.db")).digitar(arquivoFiscal);
    EXPECT_FALSE(RestaurarArquivoEspecificoFolha(dados, ui, [&] { ++desligou; }, [&] { ++reabriu; }));
    EXPECT_EQ(ui.textos().last(), QStringLiteral("Backup de outro sistema."));
    QFile p2(platform::settings::Paths::resolveCaseInsensitive(dados + QStringLiteral("/0001/Paga0001.DB")));
    ASSERT_TRUE(p2.open(QIODevice::ReadOnly));
    EXPECT_EQ(p2.readAll(), QByteArray("pagamentos"));
    EXPECT_EQ(reabriu, 2);

    // Sem ponto no nome: recusado com a mensagem, sem pedir o backup, e as tabelas
    // voltam do mesmo jeito.
    ui.digitar(QStringLiteral("Paga0001"));
    EXPECT_FALSE(RestaurarArquivoEspecificoFolha(dados, ui, [&] { ++desligou; }, [&] { ++reabriu; }));
    EXPECT_EQ(ui.textos().last(), common::backup::TextoTabelaSemExtensao());
    EXPECT_EQ(reabriu, 3);
    platform::settings::Paths::setRoot({});
}

class ModulosContados : public folha::tabelas::ModulosFolha {
public:
    int fechamentos = 0, reaberturas = 0;
    std::vector<platform::db::Dataset *> tabelasParaFechar() override
    {
        ++fechamentos;
        return {};
    }
    std::vector<folha::tabelas::TabelaReaberta> tabelasDoSistema() override
    {
        ++reaberturas;
        return {};
    }
    std::vector<folha::tabelas::TabelaReaberta> tabelasDaEmpresa() override { return {}; }
};

TEST(BackupFolhaTest, ComandoDeManutencaoRestauraUmaTabelaPeloGancho)
{
    QTemporaryDir raiz;
    platform::settings::Paths::setRoot(raiz.path());
    const QString dados = raiz.path() + QStringLiteral("/C/Jub/Vezav/Dados");
    QDir().mkpath(dados + QStringLiteral("/0001"));
    const auto gravar = [&](const QString &rel, const QByteArray &b) {
        QFile f(dados + u'/' + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    const auto ler = [&](const QString &rel) {
        QFile f(platform::settings::Paths::resolveCaseInsensitive(dados + u'/' + rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    gravar(QStringLiteral("0001/Func0001.DB"), "funcionarios");
    gravar(QStringLiteral("0001/Paga0001.DB"), "pagamentos");
    common::backup::TBackupFile b;
    b.BackupTitle = TituloBackupFolha();
    const QString arquivo = raiz.path() + QStringLiteral("/C/VornDP.001");
    ASSERT_TRUE(*b.Backup({QStringLiteral("C:\\Jub\\Vezav\\Dados\\*.* /s")}, arquivo));
    gravar(QStringLiteral("0001/Func0001.DB"), "atual");
    gravar(QStringLiteral("0001/Paga0001.DB"), "atual");

    common::testes::InteracaoGravada ui;
    folha::tabelas::PastasFolha pastas{raiz.filePath(QStringLiteral("Vezav")), dados, raiz.filePath(QStringLiteral("Fixa"))};
    platform::settings::RegistryIni configuracao{platform::settings::Hive::CurrentUser,
                                                 QStringLiteral("Software\\Vorn\\DP\\Configuracao")};
    common::tabelas::SenhaMenu senha{configuracao};
    ModulosContados modulos;
    folha::tabelas::CriacaoTabelas criacao{ui, pastas};
    folha::tabelas::ReaberturaTabelas reabertura{modulos, ui};
    folha::tabelas::GanchosManutencao ganchos;
    ganchos.restaurarArquivoBackup = RestauracaoArquivoFolha(dados);
    folha::tabelas::ComandosManutencao comandos{ui, criacao, reabertura, senha, ganchos};

    ui.digitar(QStringLiteral("Func0001.db")).digitar(arquivo).sim();
    ASSERT_TRUE(comandos.RestaurarArquivoEspecificoDoBackup().ok());
    EXPECT_EQ(ler(QStringLiteral("0001/Func0001.DB")), QByteArray("funcionarios"));
    EXPECT_EQ(ler(QStringLiteral("0001/Paga0001.DB")), QByteArray("atual"));
    EXPECT_EQ(modulos.fechamentos, 1);
    EXPECT_EQ(modulos.reaberturas, 1);

    // Um arquivo que não é backup: nada muda e as tabelas voltam do mesmo jeito.
    gravar(QStringLiteral("0001/Func0001.DB"), "atual");
    const QString lixo = raiz.path() + QStringLiteral("/C/Lixo.001");
    QFile l(lixo);
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.write(QByteArray(300, 'x'));
    l.close();
    ui.digitar(QStringLiteral("Func0001.db")).digitar(lixo);
    EXPECT_FALSE(comandos.RestaurarArquivoEspecificoDoBackup().ok());
    EXPECT_EQ(ler(QStringLiteral("0001/Func0001.DB")), QByteArray("atual"));
    EXPECT_EQ(modulos.fechamentos, 2);
    EXPECT_EQ(modulos.reaberturas, 2);
    platform::settings::Paths::setRoot({});
}

} // namespace
