// A impressão da janela "Honorários" fora da tela: as opções, as margens do boleto
// guardadas na pasta do usuário e as páginas entregues à visualização.
#include "fiscal/contabil/honorarios.h"
#include "fiscal/contabil/janelas/honorariosjanela.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fiscal::janelas {
namespace {

// Runs the fee window without a screen and checks what it would print. The fixture posts one
// receipt dated 31 March 2010 and gives the window callbacks that supply the office data and
// collect each finished document in a vector. Tests queue the dialog answers, trigger printing,
// then read the page text, the margins file and the dialogs that were shown. The last test uses no
// window: it generates receipts straight from the company record and checks the address stored in
// them.
class JanelaHonorarios : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->Honorarios});
        ASSERT_TRUE(dm2->Honorarios.append().ok());
        gravar(dm2->Honorarios, "Data", QDate(2010, 3, 31));
        gravar(dm2->Honorarios, "CodigoEmpresa", QStringLiteral("0001"));
        gravar(dm2->Honorarios, "RazaoSocial", QStringLiteral("COMERCIO TESTE LTDA"));
        gravar(dm2->Honorarios, "Descricao1", QStringLiteral("Honorários de março"));
        gravar(dm2->Honorarios, "Valor1", 1000.0);
        ASSERT_TRUE(dm2->Honorarios.post().ok());
    }
    // The last callback captures this and appends to documentos, so a window built from this value
    // must not print after the fixture is gone.
    ImpressaoRecibos impressao()
    {
        return {arquivoMargens,
                [] { return contabil::EscritorioContador{QStringLiteral("ESCRITÓRIO MODELO"), QStringLiteral("Rua A, 10"), {}}; },
                [this](platform::report::Document d) { documentos.push_back(std::move(d)); }};
    }
    // Lines of every page are joined with a bar, so a search cannot match text split over two
    // lines, and a count covers the whole document.
    static QString texto(const platform::report::Document &d)
    {
        QStringList t;
        for (const auto &p : d.pages)
            t << platform::report::pageTextLines(p);
        return t.join(u'|');
    }
    // A file that cannot be opened gives the same empty result as an empty one; comparing with
    // non-empty bytes therefore also proves that the file exists.
    static QByteArray conteudo(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Evaluated while the fixture is being constructed, before SetUp, so amb.pasta must already be
    // usable then.
    QString arquivoMargens = amb.pasta.filePath(QStringLiteral("Usuarios/teste/Margens"));
    std::vector<platform::report::Document> documentos;
    platform::ui::ScriptedDialogs caixas;
};

TEST_F(JanelaHonorarios, MargensCriadasNaPastaDoUsuarioEBoletoComAsMargensDigitadas)
{
    THonorariosContador janela(nullptr, dm2->Honorarios, amb.empresas, impressao());
    // Constructing the window is enough to write the defaults: left margin first, then top, one
    // per line.
    EXPECT_EQ(conteudo(arquivoMargens), QByteArray("5\n0\n"));
    EXPECT_EQ(janela.Esquerda()->text(), QStringLiteral("5"));
    EXPECT_EQ(janela.Topo()->text(), QStringLiteral("0"));
    EXPECT_FALSE(janela.DataEmissaoBoleto()->isEnabled());
    janela.Opcao(THonorariosContador::TipoImpressao::Boleto)->setChecked(true);
    EXPECT_TRUE(janela.DataEmissaoBoleto()->isEnabled());
    janela.DataEmissaoBoleto()->setText(QStringLiteral("05/04/2010"));
    janela.Esquerda()->setText(QStringLiteral("12"));
    // Queued before the click because the date is asked for during it. This date picks the
    // receipt; 05/04/2010, typed above, is the one printed on the boleto.
    caixas.type(QStringLiteral("31/03/2010"));
    janela.Imprimir()->click();
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Informe a data")});
    EXPECT_EQ(caixas.requests().at(0).caption, QStringLiteral("Imprimir Boletos Bancários"));
    ASSERT_EQ(documentos.size(), 1u);
    const QString t = texto(documentos[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("05/04/2010"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Honorários de março"))) << t.toStdString();
    // The 12 typed as left margin is in millimetres and becomes the left edge of the first band.
    EXPECT_NEAR(documentos[0].pages.at(0).bands.at(0).rect.left(), platform::report::mm(12), 0.01);
    EXPECT_EQ(conteudo(arquivoMargens), QByteArray("12\n0\n"));
    janela.Opcao(THonorariosContador::TipoImpressao::Relacao)->setChecked(true);
    EXPECT_FALSE(janela.DataEmissaoBoleto()->isEnabled());
    // Leaving the boleto option also discards the typed date, so only the separators remain.
    EXPECT_EQ(janela.DataEmissaoBoleto()->text(), QStringLiteral("//"));
}

TEST_F(JanelaHonorarios, ReciboEmDuasCopiasERelacao)
{
    THonorariosContador janela(nullptr, dm2->Honorarios, amb.empresas, impressao());
    janela.DuasCopias()->setChecked(true);
    caixas.type(QStringLiteral("31/03/2010"));
    ASSERT_TRUE(janela.ImprimirClick().ok());
    ASSERT_EQ(documentos.size(), 1u);
    // Both copies go into a single document, hence one entry in documentos but two matches of the
    // company name.
    EXPECT_EQ(texto(documentos[0]).count(QStringLiteral("COMERCIO TESTE LTDA")), 2);
    EXPECT_TRUE(texto(documentos[0]).contains(QStringLiteral("ESCRITÓRIO MODELO")));
    janela.Opcao(THonorariosContador::TipoImpressao::Relacao)->setChecked(true);
    janela.DuasCopias()->setChecked(false);
    caixas.type(QStringLiteral("31/03/2010"));
    ASSERT_TRUE(janela.ImprimirClick().ok());
    ASSERT_EQ(documentos.size(), 2u);
    EXPECT_TRUE(texto(documentos[1]).contains(QStringLiteral("Relação de Honorários - 31/03/2010")));
    // Requests accumulate over the test, so index 1 belongs to the second print.
    EXPECT_EQ(caixas.requests().at(1).caption, QStringLiteral("Imprimir Relação de Honorários"));
    // Data sem recibos: nada é mostrado.
    caixas.type(QStringLiteral("01/01/2011")).press(platform::ui::Button::Ok);
    // Finding no receipt still counts as success: the call returns ok once the queued Ok closes
    // the message.
    ASSERT_TRUE(janela.ImprimirClick().ok());
    EXPECT_EQ(documentos.size(), 2u);
    EXPECT_TRUE(caixas.texts().contains(QStringLiteral("Não existe recibo para imprimir.")));
}

// O endereço que o recibo gerado guarda: "Endereço, Número - Complemento Bairro -
// Município/UF" com todos os separadores, também sem município ou sem as outras partes.
TEST_F(JanelaHonorarios, ReciboGeradoGuardaOEnderecoComTodosOsSeparadores)
{
    struct Caso {
        const char *endereco, *numero, *complemento, *bairro, *municipio, *uf, *gravado;
    };
    // In the third case the empty number and complement leave their separators behind, giving two
    // spaces on each side of the first hyphen.
    const Caso casos[] = {
        {"Rua A", "10", "sala 2", "Centro", "Campinas", "SP", "Rua A, 10 - sala 2 Centro - Campinas/SP"},
        {"Rua A", "10", "sala 2", "Centro", "", "SP", "Rua A, 10 - sala 2 Centro - /SP"},
        {"Rua A", "", "", "Centro", "Campinas", "SP", "Rua A,  -  Centro - Campinas/SP"},
        {"Rua A", "10", "", "", "", "", "Rua A, 10 -   - /"},
    };
    // Differs from the date of the fixture's receipt, so deleting by date at the end of each pass
    // spares that one.
    const QDate data(2010, 4, 30);
    for (const Caso &c : casos) {
        ASSERT_TRUE(amb.empresas.edit().ok());
        // All six address fields are rewritten on the same company record, so nothing carries over
        // from the previous case.
        gravar(amb.empresas, "Endereço", QString::fromUtf8(c.endereco));
        gravar(amb.empresas, "Número", QString::fromUtf8(c.numero));
        gravar(amb.empresas, "Complemento", QString::fromUtf8(c.complemento));
        gravar(amb.empresas, "Bairro", QString::fromUtf8(c.bairro));
        gravar(amb.empresas, "Município", QString::fromUtf8(c.municipio));
        gravar(amb.empresas, "UF", QString::fromUtf8(c.uf));
        ASSERT_TRUE(amb.empresas.post().ok());
        auto gerados = contabil::GerarRecibos(dm2->Honorarios, amb.empresas, data, {QStringLiteral("Honorários")},
                                              {amb.codigo});
        ASSERT_TRUE(gerados.ok());
        ASSERT_EQ(*gerados, 1);
        ASSERT_TRUE(dm2->Honorarios.last().ok());
        EXPECT_EQ(dm2->Honorarios.field(QStringLiteral("Endereco")).asString(), QString::fromUtf8(c.gravado))
            << c.gravado;
        ASSERT_TRUE(contabil::ExcluirRecibosDaData(dm2->Honorarios, data).ok());
    }
}

} // namespace
} // namespace fiscal::janelas
