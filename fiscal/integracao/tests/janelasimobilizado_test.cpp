// Os bens do ativo pelo menu "&Bens do Ativo": um bem cadastrado na janela,
// depreciado em março e contabilizado no diário da empresa; a cópia do cadastro de
// um exercício anterior pelos seus pedidos (exercício, empresa de origem, confirmação).
#include "programafiscalteste.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/imobilizado/janelas/formbensativo.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/testapplication.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"

#include <QDir>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace fiscal;
using platform::ui::Button;

class BensDoAtivoMenuTest : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalNaEmpresaTeste::SetUp();
        if (HasFatalFailure())
            return;
        gravarContas("0007", {{"111.001-6", "MOVEIS"}, {"111.002-4", "DEPR. ACUM."}, {"311.001-6", "DESPESA DEPRECIACAO"}});
    }

    /// Responde ao seletor de empresas e roda `acao` na janela dos bens.
    void naJanela(std::function<void(janelas::TFormBensAtivo *)> acao)
    {
        whenModalShows([this, acao](QWidget *w) {
            if (dynamic_cast<janelas::TPesquisaEmpresa *>(w)) {
                naJanela(acao);
                static_cast<QDialog *>(w)->accept();
                return;
            }
            auto *bens = dynamic_cast<janelas::TFormBensAtivo *>(w);
            ASSERT_NE(bens, nullptr) << w->windowTitle().toStdString();
            acao(bens);
        });
    }
};

TEST_F(BensDoAtivoMenuTest, BemDepreciadoEContabilizadoNoDiario)
{
    naJanela([this](janelas::TFormBensAtivo *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Contabilidade/Controle de Ativo Imobilizado"));
        ASSERT_TRUE(janela->Navegador()->run(platform::ui::Navigator::Action::Insert).ok());
        for (const auto &[campo, texto] : {std::pair{QString(campos::CodigoBem), QStringLiteral("001")},
                                           std::pair{QString(campos::DescricaoBem), QStringLiteral("MESA")},
                                           std::pair{QString(campos::ValorAquisicao), QStringLiteral("12.000,00")},
                                           std::pair{QString(campos::DeprLegalDataInicial), QStringLiteral("01/01/2000")},
                                           std::pair{QString(campos::DeprLegalDataFinal), QStringLiteral("31/12/2099")},
                                           std::pair{QString(campos::DeprLegalTaxaMensal), QStringLiteral("0,8333")},
                                           std::pair{QString(campos::ContaBemDireito), QStringLiteral("111.001-6")},
                                           std::pair{QString(campos::ContaRetifAtivoDepr), QStringLiteral("111.002-4")},
                                           std::pair{QString(campos::ContaDepreciacao), QStringLiteral("311.001-6")}}) {
            auto *e = qobject_cast<QLineEdit *>(janela->Controle(campo));
            ASSERT_NE(e, nullptr) << campo.toStdString();
            e->setText(texto);
            e->setModified(true);
            emit e->textEdited(texto);
        }
        usuario.type(QStringLiteral("03"));
        janela->DeprMensalClick();
        usuario.type(QStringLiteral("03")).press(Button::Ok);
        janela->DeprContabilizarClick();
        EXPECT_EQ(usuario.texts().last(), QStringLiteral("Contabilização realizada com sucesso."))
            << usuario.texts().join(u'|').toStdString();
        janela->OK()->click();
    });
    acao(u"BensAtivoClick")->trigger();

    platform::db::Table &bens = dados->dm2().BensAtivo;
    ASSERT_EQ(bens.recordCount(), 1) << usuario.texts().join(u'|').toStdString();
    ASSERT_TRUE(bens.first().ok());
    EXPECT_EQ(bens.field(campos::VlrDeprLegal03).asFloat(), 100.0);
    platform::db::Table &lotes = dados->dm2().LotD;
    ASSERT_EQ(lotes.recordCount(), 1);
    ASSERT_TRUE(lotes.first().ok());
    EXPECT_EQ(lotes.field(campos::Data).asDate(), QDate(estado.ExercicioAtual.toInt(), 3, 31));
    EXPECT_EQ(lotes.field(campos::TotalDebitos).asFloat(), 100.0);
    EXPECT_EQ(lotes.field(campos::Situacao_SemAcento).asString(), QStringLiteral("CORRETO"));
}

// Cada pedido da cópia que recusa ou é cancelado para a cópia sem tocar no cadastro;
// a confirmada traz o bem do exercício anterior com os meses zerados e o valor legal
// do fim daquele exercício como inicial.
TEST_F(BensDoAtivoMenuTest, CopiaDoAnoAnteriorPelosPedidos)
{
    const int atual = estado.ExercicioAtual.toInt();
    const QString anterior = QString::number(atual - 1), semBens = QString::number(atual - 2);
    for (const QString &ano : {anterior, semBens})
        ASSERT_TRUE(QDir(dados->pastas().dados).mkpath(ano));
    {
        platform::db::Table bens(&sessao);
        tabelas::teste::AbrirTabelaDoCatalogo(bens, QDir(dados->pastas().dados).filePath(anterior), "BENS.DB",
                                              QStringLiteral("0007"));
        ASSERT_TRUE(bens.append().ok());
        bens.field(campos::CodigoBem).setAsString(QStringLiteral("900"));
        bens.field(campos::DeprLegalDataInicial).setAsDate(QDate(2000, 1, 1));
        bens.field(campos::DeprLegalDataFinal).setAsDate(QDate(2099, 12, 31));
        bens.field(campos::ValorLegalAnterior).setAsFloat(1000);
        bens.field(campos::CorrecaoMonetaria05).setAsFloat(200);
        bens.field(campos::VlrDeprLegal03).setAsFloat(50);
        ASSERT_TRUE(bens.post().ok()) << bens.lastError().text().toStdString();
    }

    enum class Seletor { Nenhum, Aceito, Cancelado };
    struct Caso {
        const char *nome;
        QString ano;
        Seletor seletor;
        std::optional<Button> confirmacao;
        QString aviso;  ///< o último texto mostrado
        int copiados;
    };
    const QString confirma = QStringLiteral("Confirma a cópia do cadastro de Bens ?");
    const Caso casos[] = {
        {"ano_de_dois_digitos", QStringLiteral("12"), Seletor::Nenhum, {}, QStringLiteral("Exercício inexistente."), 0},
        {"exercicio_sem_pasta", QStringLiteral("1990"), Seletor::Nenhum, {}, QStringLiteral("Exercício inexistente."), 0},
        {"seletor_cancelado", anterior, Seletor::Cancelado, {}, QStringLiteral("Informe o exercício:"), 0},
        {"ano_sem_bens", semBens, Seletor::Aceito, {}, QStringLiteral("Tabela inexistente."), 0},
        {"confirmacao_cancelada", anterior, Seletor::Aceito, Button::Cancel, confirma, 0},
        {"copia", anterior, Seletor::Aceito, Button::Yes, confirma, 1},
    };
    naJanela([&](janelas::TFormBensAtivo *janela) {
        QPushButton *copiar = nullptr;
        for (QPushButton *b : janela->findChildren<QPushButton *>())
            if (b->text() == u"Copiar bens ano anterior")
                copiar = b;
        ASSERT_NE(copiar, nullptr);
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.nome);
            usuario.clearRequests();
            usuario.type(caso.ano);
            bool viuSeletor = false;
            if (caso.seletor != Seletor::Nenhum)
                whenModalShows<janelas::TPesquisaEmpresa>([&viuSeletor, &caso](janelas::TPesquisaEmpresa *w) {
                    viuSeletor = true;
                    caso.seletor == Seletor::Aceito ? w->accept() : w->reject();
                });
            if (caso.confirmacao)
                usuario.press(*caso.confirmacao);
            copiar->click();
            QApplication::processEvents();
            EXPECT_EQ(viuSeletor, caso.seletor != Seletor::Nenhum);
            ASSERT_FALSE(usuario.texts().isEmpty());
            EXPECT_EQ(usuario.texts().first(), QStringLiteral("Informe o exercício:"));
            EXPECT_EQ(usuario.texts().last(), caso.aviso) << usuario.texts().join(u'|').toStdString();
            EXPECT_EQ(usuario.pending(), 0);
            EXPECT_EQ(dados->dm2().BensAtivo.recordCount(), caso.copiados);
            // A empresa atual continua a mesma.
            EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0007"));
        }
        janela->OK()->click();
    });
    acao(u"BensAtivoClick")->trigger();

    platform::db::Table &bens = dados->dm2().BensAtivo;
    ASSERT_EQ(bens.recordCount(), 1);
    ASSERT_TRUE(bens.first().ok());
    EXPECT_EQ(bens.field(campos::CodigoBem).asString(), QStringLiteral("900"));
    EXPECT_EQ(bens.field(campos::ValorLegalAnterior).asFloat(), 1200.0);
    EXPECT_EQ(bens.field(campos::DeprLegalValorAcumAnt).asFloat(), 50.0);
    EXPECT_EQ(bens.field(campos::VlrDeprLegal03).asFloat(), 0.0);
    EXPECT_EQ(bens.field(campos::CorrecaoMonetaria05).asFloat(), 0.0);
}

} // namespace
