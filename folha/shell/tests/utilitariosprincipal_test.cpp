// Utilidades da janela principal: a listagem do menu (um nível por coluna, sem os
// itens ocultos) e a cópia de uma grade (tabulação, CR LF, linha atual de volta).
#include "folha/shell/utilitariosprincipal.h"

#include "folha/cadastros/tests/tabelasfolha_fixture.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QTemporaryDir>

using namespace folha::shell;
namespace cf = folha::campos;

namespace {

TEST(ListagemMenuFolha, NiveisEmColunasSemOcultos)
{
    const auto linhas = LinhasListagemMenu(MenuFolha::padrao());
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas[0].Texto1, QStringLiteral("Arquivo"));
    EXPECT_EQ(linhas[1].Texto2, QStringLiteral("Cadastro de Empresas"));
    bool submenu = false, separador = false;
    for (const auto &l : linhas) {
        EXPECT_EQ(int(!l.Texto1.isEmpty()) + int(!l.Texto2.isEmpty()) + int(!l.Texto3.isEmpty()), 1);
        EXPECT_NE(l.Texto3, QStringLiteral("Folha de Pro-Labore dos Sócios")) << "item oculto";
        submenu = submenu || l.Texto3 == u"Cadastro";
        separador = separador || l.Texto2 == u"-";
    }
    EXPECT_TRUE(submenu);
    EXPECT_TRUE(separador);
}

class CopiaGradeTest : public folha::testes::TabelasFolhaTeste {};

TEST_F(CopiaGradeTest, LinhasComTabulacaoEVoltaALinhaAtual)
{
    auto cbo = tabela("CBO.DB");
    linha(*cbo, {{cf::CoCbo, QStringLiteral("1")}, {cf::NoCbo, QStringLiteral("UM")}});
    linha(*cbo, {{cf::CoCbo, QStringLiteral("2")}, {cf::NoCbo, QStringLiteral("DOIS")}});
    ASSERT_TRUE(cbo->first().ok());
    const auto texto = CopiarDBGrid(*cbo, {cf::CoCbo, cf::NoCbo});
    ASSERT_TRUE(texto.ok());
    EXPECT_EQ(*texto, QStringLiteral("1\tUM\r\n2\tDOIS\r\n"));
    EXPECT_EQ(cbo->field(cf::CoCbo).asString(), QStringLiteral("1"));
    auto vazia = tabela("NACION.DB");
    EXPECT_EQ(*CopiarDBGrid(*vazia, {cf::CoCbo}), QString());
}

TEST(IdentificacaoEscritorio, GravadaParaOsProgramasDeFora)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    qputenv("VORN_ROOT", raiz.path().toUtf8());
    platform::settings::Paths::setRoot({});
    ASSERT_TRUE(platform::settings::Paths::ensureLayout().ok());
    platform::settings::RegistryIni cfg(platform::settings::Hive::CurrentUser, QStringLiteral("Software\\Vorn\\DP\\Teste"));
    DadosEscritorio e{QStringLiteral("ESCRITORIO MODELO"), QStringLiteral("RUA UM"), QStringLiteral("10"),
                      QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("11.222.333/0001-81 (matriz)")};
    ASSERT_TRUE(GravarIdentificacaoEscritorio(cfg, e).ok());
    EXPECT_EQ(cfg.readString(u"Identif", u"NomeEscritorio"), QStringLiteral("ESCRITORIO MODELO"));
    EXPECT_EQ(cfg.readString(u"Identif", u"EnderecoCompleto"), QStringLiteral("RUA UM, 10"));
    EXPECT_EQ(cfg.readString(u"Identif", u"MunicipioUF"), QStringLiteral("CAMPINAS, SP"));
    EXPECT_EQ(cfg.readString(u"Identif", u"Doc_Chave"), QStringLiteral("11222333000181matriz"));
    platform::settings::Paths::setRoot({});
}

// O que o usuário lê no menu e na barra diz "Folha", nunca o nome trocado.
TEST(ListagemMenuFolha, LegendasTitulosEDicasDizemFolha)
{
    const MenuFolha &menu = MenuFolha::padrao();
    QStringList vistos;
    for (const ItemMenuFolha &item : menu.itens())
        for (const QString &t : {item.legenda, item.comando.tituloFixo, item.comando.pergunta})
            if (t.contains(QStringLiteral("vezav"), Qt::CaseInsensitive))
                vistos << t;
    for (const BotaoFolha &b : menu.botoes())
        if (b.dica.contains(QStringLiteral("vezav"), Qt::CaseInsensitive))
            vistos << b.dica;
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'|').toStdString();
    EXPECT_GE(menu.porComando(u"Pagtosalriosempregados1Click"), 0);
    EXPECT_EQ(menu.item(menu.porComando(u"PagamentoMensal1Click")).legenda,
              QStringLiteral("Emissão da Folha de Pagamento/Resumo da Folha"));
}

} // namespace
