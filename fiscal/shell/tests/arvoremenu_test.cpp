// A árvore de menus do programa fiscal: ordem dos menus, atalhos, visibilidade por
// módulo e por estado, caminhos e botões.
#include "fiscal/shell/arvoremenu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace fiscal::shell;

namespace {

const ArvoreMenu &arvore() { return ArvoreMenu::padrao(); }

int porComando(const char16_t *nome)
{
    const int no = arvore().porComando(QStringView(nome));
    EXPECT_GE(no, 0) << QString::fromUtf16(nome).toStdString();
    return no;
}

} // namespace

TEST(ArvoreMenu, NoveMenusNaOrdemDaBarra)
{
    const std::vector<std::pair<QString, Modulo>> esperado = {
        {QStringLiteral("&Arquivo"), Modulo::Ambos},
        {QStringLiteral("&Lançamentos"), Modulo::EscritaFiscal},
        {QStringLiteral("&Lançamentos"), Modulo::Contabilidade},
        {QStringLiteral("Controle de &Tributos"), Modulo::EscritaFiscal},
        {QStringLiteral("&Relatórios"), Modulo::EscritaFiscal},
        {QStringLiteral("&Relatórios"), Modulo::Contabilidade},
        {QStringLiteral("E&xibir"), Modulo::Ambos},
        {QStringLiteral("&Ferramentas"), Modulo::Ambos},
        {QStringLiteral("&?"), Modulo::Ambos},
    };
    const auto &topo = arvore().menusTopo();
    ASSERT_EQ(topo.size(), esperado.size());
    for (size_t i = 0; i < topo.size(); ++i) {
        EXPECT_EQ(arvore().no(topo[i]).legenda, esperado[i].first) << i;
        EXPECT_EQ(arvore().no(topo[i]).modulo, esperado[i].second) << i;
    }
}

TEST(ArvoreMenu, TodoItemFolhaTemComandoEDestino)
{
    for (size_t i = 1; i < arvore().nos().size(); ++i) {
        const NoMenu &no = arvore().nos()[i];
        if (no.separador() || no.submenu())
            continue;
        EXPECT_FALSE(no.comando.nome.isEmpty()) << no.legenda.toStdString();
        EXPECT_FALSE(no.comando.destino.isEmpty()) << no.legenda.toStdString();
        EXPECT_TRUE(no.comando.passos & Passo::Janela) << no.legenda.toStdString();
        // Quem abre tabelas da empresa precisa da empresa escolhida antes (ou usa a atual).
        for (const auto &t : no.comando.tabelas)
            EXPECT_FALSE(t.conjunto.isEmpty() || t.arquivo.isEmpty()) << no.legenda.toStdString();
    }
}

struct CasoAtalho {
    const char16_t *comando;
    const char16_t *atalho;
    const char16_t *legenda;
};

class AtalhoTest : public testing::TestWithParam<CasoAtalho> {};

TEST_P(AtalhoTest, ItemTemOAtalhoDoMenu)
{
    const NoMenu &no = arvore().no(porComando(GetParam().comando));
    EXPECT_EQ(no.atalho, QString::fromUtf16(GetParam().atalho));
    EXPECT_EQ(no.legenda, QString::fromUtf16(GetParam().legenda));
}

INSTANTIATE_TEST_SUITE_P(
    Atalhos, AtalhoTest,
    testing::Values(CasoAtalho{u"Lanamentos1Click", u"F5", u"Livro Reg. &Entradas"},
                    CasoAtalho{u"Lanamentos2Click", u"F6", u"Livro Reg. de &Saídas"},
                    CasoAtalho{u"LivroRegdeSadasVendasaConsumidorFinal1Click", u"Shift+F6",
                               u"Livro Reg. de Saídas --> Vendas a Consumidor Final"},
                    CasoAtalho{u"Lanamentos3Click", u"F7", u"Livro Reg. &Prest. Serviço"},
                    CasoAtalho{u"Lanamentos4Click", u"F8", u"Livro &Caixa"},
                    CasoAtalho{u"Impresso2Click", u"Ctrl+F5", u"Livro Reg. &Entradas"},
                    CasoAtalho{u"SemContaeHistricoPadro1Click", u"Shift+Ctrl+F12", u"&Sem Histórico Padrão"},
                    CasoAtalho{u"TermosAberturaEncerramento1Click", u"Ctrl+F11", u"&Termos Abertura/Encerramento"},
                    CasoAtalho{u"Sair2Click", u"Alt+F4", u"&Sair do Sistema"},
                    CasoAtalho{u"Calculadora1Click", u"F9", u"Ca&lculadora"},
                    CasoAtalho{u"OrientadorVorn1Click", u"Ctrl+O", u"Orientador Vorn + Suporte Técnico"},
                    CasoAtalho{u"FixarEmpresa1Click", u"Ctrl+E", u"Fixar Empresa"},
                    CasoAtalho{u"ExerccioPrximo1Click", u"PgUp", u"Exercício Atual --> Próximo"},
                    CasoAtalho{u"ExerccioAnterior1Click", u"PgDown", u"Exercício Atual --> Anterior"}));

TEST(ArvoreMenu, AtalhosNaoSeRepetemNoMesmoModulo)
{
    for (Modulo modulo : {Modulo::EscritaFiscal, Modulo::Contabilidade}) {
        std::map<QString, QString> vistos;
        for (size_t i = 1; i < arvore().nos().size(); ++i) {
            const NoMenu &no = arvore().nos()[i];
            // O item só está ao alcance quando ele e os pais estão visíveis.
            bool alcancavel = true;
            for (int a = static_cast<int>(i); a > 0; a = arvore().no(a).pai)
                alcancavel = alcancavel && ArvoreMenu::visivel(arvore().no(a), modulo, u"");
            if (!alcancavel || no.atalho.isEmpty())
                continue;
            const auto [it, novo] = vistos.emplace(no.atalho, no.legenda);
            EXPECT_TRUE(novo) << no.atalho.toStdString() << ": " << it->second.toStdString() << " e "
                              << no.legenda.toStdString();
        }
    }
}

struct CasoVisivel {
    const char *nome;
    const char16_t *comando;
    Modulo modulo;
    const char16_t *uf;
    bool visivel;
};

class VisivelTest : public testing::TestWithParam<CasoVisivel> {};

TEST_P(VisivelTest, SegueModuloEEstado)
{
    const auto &c = GetParam();
    EXPECT_EQ(ArvoreMenu::visivel(arvore().no(porComando(c.comando)), c.modulo, QStringView(c.uf)), c.visivel);
}

INSTANTIATE_TEST_SUITE_P(
    Visibilidade, VisivelTest,
    testing::Values(
        CasoVisivel{"FornecedoresNaEscrita", u"MenuCadFornClick", Modulo::EscritaFiscal, u"", true},
        CasoVisivel{"FornecedoresNaoNaContabilidade", u"MenuCadFornClick", Modulo::Contabilidade, u"", false},
        CasoVisivel{"PlanoGeralNaContabilidade", u"MenuPlanoContasClick", Modulo::Contabilidade, u"", true},
        CasoVisivel{"PlanoGeralNaoNaEscrita", u"MenuPlanoContasClick", Modulo::EscritaFiscal, u"", false},
        CasoVisivel{"EmpresasEmAmbos", u"EmpresasContribuintes1Click", Modulo::Contabilidade, u"", true},
        CasoVisivel{"DesSoEmMG", u"ExportacaoParaDESClick", Modulo::EscritaFiscal, u"MG", true},
        CasoVisivel{"DesForaDeMG", u"ExportacaoParaDESClick", Modulo::EscritaFiscal, u"SP", false},
        CasoVisivel{"DfcSoNoPR", u"ExportacaoParaDFC_GI_PRClick", Modulo::EscritaFiscal, u"PR", true},
        CasoVisivel{"DfcEmMG", u"ExportacaoParaDFC_GI_PRClick", Modulo::EscritaFiscal, u"MG", false},
        CasoVisivel{"SimplesPaulistaEmSP", u"SimplesPaulista1Click", Modulo::EscritaFiscal, u"SP", true},
        CasoVisivel{"SimplesPaulistaEmMG", u"SimplesPaulista1Click", Modulo::EscritaFiscal, u"MG", false},
        CasoVisivel{"PostosPBNaPB", u"PostosdeCombustveisDecreto285992007Anexo461Click", Modulo::EscritaFiscal,
                    u"PB", true},
        CasoVisivel{"PostosPBEmMG", u"PostosdeCombustveisDecreto285992007Anexo461Click", Modulo::EscritaFiscal,
                    u"MG", false}),
    [](const testing::TestParamInfo<CasoVisivel> &i) { return std::string(i.param.nome); });

TEST(ArvoreMenu, SintegraMudaDeNomeEmMG)
{
    const NoMenu &no = arvore().no(porComando(u"ExportaoSintegra1Click"));
    EXPECT_EQ(ArvoreMenu::legendaExibida(no, u"MG"), QStringLiteral("Exportação &Sintegra - SAPI/MG"));
    EXPECT_EQ(ArvoreMenu::legendaExibida(no, u"SP"), QStringLiteral("Exportação &Sintegra / NF Eletrônica"));
}

TEST(ArvoreMenu, CaminhoComecaPeloSeparadorDaRaiz)
{
    EXPECT_EQ(arvore().caminho(porComando(u"Cpiadesegurana1Click")),
              QStringLiteral(" --> &Arquivo --> Cópia de &segurança"));
    EXPECT_EQ(SemAcelerador(arvore().caminho(porComando(u"GARE1Click"))),
              QStringLiteral(" --> Relatórios --> Estaduais --> SP --> Gare"));
}

TEST(ArvoreMenu, BotoesDaBarraUsamComandosDoMenu)
{
    ASSERT_EQ(arvore().botoes().size(), 10u);
    for (const auto &b : arvore().botoes()) {
        if (b.comando == u"SpdBttnOrientadorClick")
            continue;  // o orientador sem os passos do menu
        EXPECT_GE(arvore().porComando(b.comando), 0) << b.comando.toStdString();
    }
}

TEST(ArvoreMenu, LivrosFiscaisVerificamNaOrdemDoCadastro)
{
    // Entradas acerta a UF antes de olhar o ICMS; Saídas olha o ICMS antes.
    const auto &entradas = arvore().no(porComando(u"Lanamentos1Click")).comando;
    const auto &saidas = arvore().no(porComando(u"Lanamentos2Click")).comando;
    EXPECT_EQ(entradas.verificacoes, (std::vector{Verificacao::UfPadrao, Verificacao::ContribuinteIcms}));
    EXPECT_EQ(saidas.verificacoes, (std::vector{Verificacao::ContribuinteIcms, Verificacao::UfPadrao}));
    EXPECT_EQ(entradas.ufPadrao, QStringLiteral("SP"));
    EXPECT_EQ(arvore().no(porComando(u"PostosdeCombustveisDecreto285992007Anexo461Click")).comando.ufPadrao,
              QStringLiteral("PB"));
}

TEST(ArvoreMenu, RelatoriosContabeisExigemATabelaDaEmpresa)
{
    for (const char16_t *nome : {u"BalanoPatrimonial1Click", u"DiarioClick", u"Lalur2Click", u"RelacaoCCAClick"}) {
        const Comando &c = arvore().no(porComando(nome)).comando;
        EXPECT_TRUE(c.passos & Passo::Arquivo) << QString::fromUtf16(nome).toStdString();
        EXPECT_TRUE(c.passos & Passo::Escolha) << QString::fromUtf16(nome).toStdString();
        EXPECT_FALSE(c.prefixoArquivo.isEmpty());
    }
    // Os dois itens do balanço dividem o tratador: os dois exigem o plano de contas.
    const int mensal = arvore().porLegenda(u"&Balancete Mensal");
    ASSERT_GE(mensal, 0);
    EXPECT_EQ(arvore().no(mensal).comando.prefixoArquivo, QStringLiteral("Cont"));
}

// Os relatórios que consultam as notas da empresa no exercício: sem as tabelas dela, a
// mensagem que manda criá-las, e não o erro da consulta.
TEST(ArvoreMenu, RelatoriosDasNotasExigemATabelaDaEmpresa)
{
    for (const auto &[nome, prefixo] : {std::pair{u"MapaControledeRetenodeImpostosFederais1Click", u"Serv"},
                                        std::pair{u"ResumoFiscalporCFOP1Click", u"Entr"}}) {
        const int no = porComando(nome);
        ASSERT_GE(no, 0) << QString::fromUtf16(nome).toStdString();
        const Comando &c = arvore().no(no).comando;
        EXPECT_TRUE(c.passos & Passo::Arquivo) << QString::fromUtf16(nome).toStdString();
        EXPECT_EQ(c.prefixoArquivo, QString::fromUtf16(prefixo));
    }
}

namespace {

struct CasoDialogo {
    const char16_t *comando;
    const char16_t *tipo;
    bool centroCusto;
    const char16_t *prefixoArquivo;
};

class DialogoRelatorioTest : public testing::TestWithParam<CasoDialogo> {};

} // namespace

TEST_P(DialogoRelatorioTest, PedeOsDadosDeImpressaoDepoisDaTabelaDaEmpresa)
{
    const CasoDialogo &c = GetParam();
    const int no = porComando(c.comando);
    ASSERT_GE(no, 0);
    const Comando &comando = arvore().no(no).comando;
    EXPECT_TRUE(comando.passos & Passo::Dialogo);
    EXPECT_EQ(comando.dialogo.dialogo, QStringLiteral("TDadosImpressao"));
    EXPECT_EQ(comando.dialogo.tipo, QString::fromUtf16(c.tipo));
    EXPECT_EQ(comando.dialogo.centroCusto, c.centroCusto);
    EXPECT_EQ(comando.prefixoArquivo, QString::fromUtf16(c.prefixoArquivo));
    EXPECT_EQ(bool(comando.passos & Passo::Arquivo), !comando.prefixoArquivo.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Relatorios, DialogoRelatorioTest,
    testing::Values(CasoDialogo{u"BalancetedeVerificao1Click", u"Data Inicial e Data Final", true, u"Cont"},
                    CasoDialogo{u"BalanoPatrimonial1Click", u"Mes", true, u"Cont"},
                    CasoDialogo{u"DiarioClick", u"Anual", false, u"Diar"},
                    CasoDialogo{u"ParteBdoLalur1Click", u"Anual", true, u"Lalu"},
                    CasoDialogo{u"PlanodeContasUtilizadas1Click", u"Mes", false, u"Cont"},
                    CasoDialogo{u"RelatHistoricosPadroesClick", u"Mes", false, u""},
                    CasoDialogo{u"ControledeIcmsretidoporSubstTributriaLivroSadas1Click", u"Data Inicial e Data Final",
                                false, u"Said"},
                    CasoDialogo{u"MapaFiscalNFsdeSadas1Click", u"Anual", false, u"ECFM"}),
    [](const testing::TestParamInfo<CasoDialogo> &info) {
        return QString::fromUtf16(info.param.comando).toStdString();
    });

TEST(ArvoreMenu, RelatoriosSemDialogoNaoOPedem)
{
    // A entrada da parte A do LALUR pergunta o mês numa caixa de entrada, não no diálogo.
    for (const char16_t *nome :
         {u"ParteARegistroAjusteLucroExercicioClick", u"RazaoClick", u"FichasdosBensdoAtivo1Click"})
        EXPECT_FALSE(arvore().no(porComando(nome)).comando.passos & Passo::Dialogo)
            << QString::fromUtf16(nome).toStdString();
}

// A barra de estado mostra a dica própria do item quando ele tem uma; os demais
// mostram a legenda.
TEST(ArvoreMenu, ItensComDicaPropria)
{
    const std::vector<std::pair<const char16_t *, const char16_t *>> casos = {
        {u"RdxrTbSstmClick", u"Reindexação das tabelas do sistema"},
        {u"ReorganizacaoBancoDados1Click", u"Reindexa tabelas da empresa"},
        {u"Avulso1Click", u"Impressão do DARF Simples preenchido pelo próprio usuário"},
        {u"GARE1Click", u"Guia de Arrecadação Estadual - SP"},
        {u"RelatorioClculodoDifdeAlquotas1Click", u"Relação de NF's com cálculo do diferencial de alíquotas"},
        {u"MapaFiscalNFsdeSadas1Click", u"Mapa fiscal das notas fiscais de saídas"},
        {u"CartadecorreodeNF1Click", u"Emite carta de correção de N. F. por irregularidades"},
        {u"ArquivoTXTparaIPM1Click",
         u"Gera arquivo em formato TXT para apuração de índices de participação dos municípios"},
        {u"Avulso2Click", u""},
    };
    for (const auto &[comando, dica] : casos)
        EXPECT_EQ(arvore().no(porComando(comando)).dica, QString::fromUtf16(dica)) << QString::fromUtf16(comando).toStdString();
    const NoMenu &livros = arvore().no(arvore().no(porComando(u"Impresso2Click")).pai);
    EXPECT_EQ(livros.dica, QStringLiteral("Impressão dos Livros Fiscais"));
}
