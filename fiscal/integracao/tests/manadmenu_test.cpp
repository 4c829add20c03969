// A exportação para o MANAD/SINCO pelo item "Exportação para MANAD/SINCO" do menu
// "Ferramentas" no programa montado: a janela abre depois da escolha da empresa, o
// código da empresa na folha é pedido, a falta da pasta das tabelas é dita pelo seu
// caminho sob a raiz, e com as tabelas do exportador e as da folha no lugar as dez
// tabelas são preenchidas e a janela diz onde elas estão.
#include "programafiscalteste.h"

#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "fiscal/manad/janelas/janelamanad.h"
#include "fiscal/manad/tests/tabelasmanad.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

using platform::ui::Button;
namespace C = fiscal::campos;

class ManadPeloMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    /// As tabelas da folha que a exportação lê, vazias, para a empresa `dp` da folha.
    void criarFolhaVazia(const QString &dp)
    {
        const QString pasta = *sessao.resolveFolder(QStringLiteral("JubFolha2"));
        for (const char *nome : {"FUNC.DB", "SOCIOS.DB", "AUTON.DB", "FOLHSERV.DB", "VERBAS.DB", "ITGRCTBL.DB",
                                 "FECH.DB", "PAGA.DB", "PAGR.DB", "PAGF.DB", "PAGD.DB", "PGD2.DB"}) {
            const auto *def = folha::tabelas::CarregarEstruturaFolha(nome);
            ASSERT_NE(def, nullptr) << nome;
            QString destino = pasta, arquivo = QString::fromLatin1(nome);
            if (def->escopo == common::tabelas::EscopoTabela::Empresa) {
                destino = QDir(pasta).filePath(dp);
                arquivo = *common::tabelas::NomeArquivoEmpresa(arquivo, dp);
            }
            ASSERT_TRUE(QDir().mkpath(destino));
            platform::db::TableFile f(destino, arquivo);
            if (!f.exists())
                ASSERT_TRUE(f.create(common::tabelas::DefinicaoTabela(*def)).ok()) << nome;
        }
    }

    void codigoNaFolha(const QString &dp)
    {
        platform::db::Table &empresas = dados->dm1().Empresas();
        ASSERT_TRUE(empresas.edit().ok());
        empresas.field(QString(C::CodEmpresaDP)).setAsString(dp);
        empresas.field(QString(C::CGC_MF)).setAsString(QStringLiteral("12345678000195"));
        ASSERT_TRUE(empresas.post().ok());
    }
};

TEST_F(ManadPeloMenuTest, AbreDoMenuConfereEPreencheAsTabelas)
{
    partirComEmpresa("0007", "Sete Servicos Ltda");
    const int ano = dados->pastas().exercicioAtual.toInt();
    const QString entrada = *platform::settings::Paths::nativePath(u"C:\\Vorn\\Manad_Sinco\\Input");
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *j = dynamic_cast<fiscal::manad::janelas::TFrmManadSinco *>(w);
        ASSERT_NE(j, nullptr);
        viu = true;
        EXPECT_EQ(j->DBEdit1->text(), QStringLiteral("0007"));
        EXPECT_EQ(j->EditDataInicial->text(), QStringLiteral("01/01/%1").arg(ano));
        j->EditDataFinal->setText(QStringLiteral("31/01/%1").arg(ano));

        EXPECT_FALSE(j->ButtonExportarClick());
        codigoNaFolha(QStringLiteral("0007"));
        EXPECT_FALSE(j->ButtonExportarClick());
        criarFolhaVazia(QStringLiteral("0007"));
        ASSERT_TRUE(QDir().mkpath(entrada));
        fiscal::manad::testes::CriarTabelasEntrada(entrada);
        EXPECT_TRUE(j->ButtonExportarClick());
        EXPECT_EQ(j->LbelStatus->text(), QStringLiteral("Apagando as verbas não utilizadas na folha"));
        j->reject();
    });
    acao(u"ExportaoparaMANADSINCO1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();

    const QStringList textos = usuario.texts();
    ASSERT_GE(textos.size(), 3) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos[textos.size() - 3].startsWith(u"Código da empresa no VornFolha não está preenchido."));
    EXPECT_EQ(textos[textos.size() - 2],
              QStringLiteral("A pasta das tabelas do VornMANAD não existe:\r") + QDir::toNativeSeparators(entrada));
    EXPECT_EQ(textos.last(), QStringLiteral("Exportação realizada. As tabelas do VornMANAD estão na pasta:\r")
                                 + QDir::toNativeSeparators(entrada));
    const auto empresa = fiscal::manad::TabelaDbf::Texto(QDir(entrada).filePath(QStringLiteral("Empresa.DBF")));
    ASSERT_TRUE(empresa.ok());
    const QString a = QString::number(ano);
    EXPECT_TRUE(empresa->endsWith(QStringLiteral("12345678000195||||Sete Servicos Ltda|||||0|") + a
                                  + QStringLiteral("0101|") + a + QStringLiteral("0131\n")))
        << empresa->toStdString();
    // As datas ficam para a próxima vez.
    EXPECT_EQ(cfg.readString(u"Tabelas", u"DataFinalMANAD", {}), QStringLiteral("31/01/%1").arg(ano));
}

} // namespace
