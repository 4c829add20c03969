// Os recibos de pagamento e o comprovante de rendimentos pelos itens do menu, como o
// usuário os usa: cada item abre a sua janela sobre a empresa escolhida e imprime
// para a visualização as páginas dos funcionários da empresa.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/holerites/impressaoholerites.h"
#include "folha/holerites/janelas/janelaholerites.h"
#include "folha/rendimentos/janelas/janelarendimentos.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha;
namespace cf = folha::campos;

namespace {

using ValoresMenu = std::initializer_list<std::pair<QString, QVariant>>;

class HoleritesRendimentosMenuTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(montar(QDate(2024, 6, 1)));

        // Uma empresa com uma funcionária e a folha de março.
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA SOL LTDA"),
                                                 {{cf::CGC_MF, QStringLiteral("12345678000195")}}));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        const QString dados = programa->pastas().dados;
        const QString pasta = QDir(dados).filePath(QStringLiteral("0001"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        for (const char *p : {"PAGA", "FECH"}) {
            const QString nome = *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(p), u"0001");
            if (!platform::db::TableFile(pasta, nome).exists())
                ASSERT_TRUE(platform::db::TableFile(QDir(pasta).filePath(nome))
                                .create(common::tabelas::DefinicaoTabela(
                                    *folha::tabelas::CarregarEstruturaFolha((std::string(p) + ".DB").c_str())))
                                .ok());
        }
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QStringLiteral("0001")},
                {cf::Codigo_do_funcionario, QStringLiteral("0007")},
                {cf::Nome, QStringLiteral("ANA SOUZA")},
                {cf::CPF, QStringLiteral("12345678909")},
                {cf::Situacao, QStringLiteral("01")},
                {cf::Data_de_admissao, QDate(2020, 1, 2)}});
        const QString paga = *common::tabelas::NomeArquivoEmpresa(u"Paga", u"0001");
        for (const auto &[verba, pd, valor] : {std::tuple{"0001", "P", 1500.0}, std::tuple{"9997", "P", 1500.0},
                                               std::tuple{"9999", "P", 1500.0}})
            gravar(pasta, paga,
                   {{cf::Competencia_SemAcento, QStringLiteral("03/24")},
                    {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0007")},
                    {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                    {cf::Descricao_da_verba, QStringLiteral("SALARIO MENSAL")},
                    {cf::Provento_Desconto, QString::fromLatin1(pd)},
                    {cf::Valor, valor}});
        gravar(pasta, *common::tabelas::NomeArquivoEmpresa(u"Fech", u"0001"),
               {{cf::Competencia_SemAcento, QStringLiteral("03/24")},
                {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0007")},
                {cf::BC_RAIS, 1500.0},
                {cf::Valor_INSS, 112.5}});
    }
    void gravar(const QString &pasta, const QString &nome, ValoresMenu valores)
    {
        folha::testes::GravarRegistro(sessao, pasta, nome, valores);
    }

};

TEST_F(HoleritesRendimentosMenuTest, ItensDoMenuTemDestino)
{
    EXPECT_TRUE(programa->principal().destinoRegistrado(QStringLiteral("TFechaHollerith")));
    EXPECT_TRUE(programa->principal().destinoRegistrado(QStringLiteral("TFrmCRPIRRF")));
}

TEST_F(HoleritesRendimentosMenuTest, HoleritePeloMenuVaiParaAVisualizacao)
{
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);
    bool abriu = false;
    int paginas = -1;
    QString titulo;
    whenModalShows<janelas::TFechaHollerith>([&](janelas::TFechaHollerith *janela) {
        abriu = true;
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Impressão de Recibo de Pagamento de Salários"));
        janela->Edit1()->setText(QStringLiteral("03/24"));
        janela->CkBxModoDOS()->setChecked(false);
        janela->PreImpresso()->setChecked(false);
        janela->VisualizacaoNaTela()->setChecked(true);
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
            paginas = previa->totalPaginas();
            titulo = previa->windowTitle();
            previa->reject();
        });
        janela->BttnImprimirClick();
        janela->reject();
    });
    programa->principal().acaoDoComando(u"Hollerithdoms1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(paginas, 1) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(titulo.contains(QStringLiteral("Hollerith 03-2024"))) << titulo.toStdString();
    // O recibo da mesma empresa, montado como a janela o montou.
    auto recibos = holerites::MontarHolerites(sessao, {programa->pastas().dados, QStringLiteral("0001")},
                                              QStringLiteral("03/24"), {}, holerites::OrdemHolerites::Nome);
    ASSERT_TRUE(recibos.ok());
    ASSERT_EQ(recibos->size(), 1u);
    const QString texto = platform::report::pageTextLines(holerites::FormHolRecibo(*recibos).pages.at(0)).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("ANA SOUZA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.500,00")));
    EXPECT_FALSE(dialogos.texts().contains(shell::MensagemJanelaIndisponivelFolha()));
    // O recibo impresso ficou na tabela de trabalho dos recibos.
    platform::db::Table trabalho(&sessao);
    trabalho.setDatabaseName(programa->pastas().dados);
    trabalho.setTableName(QStringLiteral("HOLLERI.DB"));
    ASSERT_TRUE(trabalho.open().ok());
    EXPECT_EQ(trabalho.recordCount(), 1);
}

// "Imprimir &Lote" dos recibos: a lista dupla comum dos lotes, com todas as
// empresas disponíveis ("código razão social") e nenhuma escolhida. A empresa escolhida
// sem as tabelas da folha recebe a mensagem inteira, sem nome de rotina na frente, e o
// lote para nela.
TEST_F(HoleritesRendimentosMenuTest, LoteDosRecibosPelaListaComumDasEmpresas)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0002"), QStringLiteral("OFICINA LUA ME"),
                                             {{cf::CGC_MF, QStringLiteral("11222333000181")}}));
    platform::ui::ScriptedDialogs dialogos;
    // Só a 0002, que não tem as tabelas da folha.
    dialogos.choose({QStringLiteral("0002 OFICINA LUA ME")});
    bool abriu = false;
    whenModalShows<janelas::TFechaHollerith>([&](janelas::TFechaHollerith *janela) {
        abriu = true;
        janela->Edit1()->setText(QStringLiteral("03/24"));
        janela->VisualizacaoNaTela()->setChecked(true);
        auto *lote = janela->findChild<QPushButton *>(QStringLiteral("BttnImprimirLote"));
        ASSERT_NE(lote, nullptr);
        lote->click();
        janela->reject();
    });
    programa->principal().acaoDoComando(u"Hollerithdoms1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    const platform::ui::DialogRequest *lista = nullptr;
    for (const auto &r : dialogos.requests())
        if (r.type == platform::ui::DialogRequest::Type::DualList)
            lista = &r;
    ASSERT_NE(lista, nullptr) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(lista->caption, QStringLiteral("Selecione as empresas desejadas"));
    EXPECT_EQ(lista->available,
              (QStringList{QStringLiteral("0001 PADARIA SOL LTDA"), QStringLiteral("0002 OFICINA LUA ME")}));
    EXPECT_TRUE(lista->selected.isEmpty());
    EXPECT_TRUE(dialogos.texts().contains(
        QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \r  através do Cadastro de Empregadores.")))
        << dialogos.texts().join(u'|').toStdString();
}

TEST_F(HoleritesRendimentosMenuTest, ComprovantePeloMenuRecalculaEImprime)
{
    platform::ui::ScriptedDialogs dialogos;
    dialogos.type(QStringLiteral("2024"));  // o ano-calendário
    bool abriu = false, previa = false;
    int paginas = 0;
    whenModalShows<janelas::TFrmCRPIRRF>([&](janelas::TFrmCRPIRRF *janela) {
        abriu = true;
        janela->BttnRecalcularClick();
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            previa = true;
            paginas = p->totalPaginas();
            p->reject();
        });
        janela->BttnImprClick();
        janela->reject();
    });
    programa->principal().acaoDoComando(u"ComprovantedeRendimentosIRRF1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(previa) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(paginas, 2) << "o comprovante e o resumo";
    auto gravados = rendimentos::LerComprovantes(sessao, {programa->pastas().dados, QStringLiteral("0001")});
    ASSERT_TRUE(gravados.ok());
    ASSERT_EQ(gravados->size(), 1u);
    EXPECT_EQ((*gravados)[0].cpf, QStringLiteral("123.456.789-09"));
    EXPECT_EQ((*gravados)[0].totalRendimentos, platform::text::Currency::fromDouble(1500));
    EXPECT_EQ((*gravados)[0].previdenciaOficial, platform::text::Currency::fromDouble(112.5));
}

} // namespace
