// Os termos: os textos de abertura e de encerramento como a tabela dos livros os dá,
// as regras de MG e de MS, o nome longo da empresa e a página montada.
#include "fiscal/relatorios/termos.h"

#include "platform/report/exports.h"
#include "platform/report/textwrap.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/report/tests/layoutcheck.h"

#include <gtest/gtest.h>

// As fontes do sistema guardam memória que o verificador de vazamentos acusaria.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal::relatorios;

EmpresaTermo empresaTermo()
{
    EmpresaTermo e;
    e.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    e.endereco = QStringLiteral("Rua das Flores");
    e.numero = QStringLiteral("120");
    e.bairro = QStringLiteral("Centro");
    e.municipio = QStringLiteral("Campinas");
    e.uf = QStringLiteral("SP");
    e.cnpj = QStringLiteral("11222333000181");
    e.nirc = QStringLiteral("35212345678");
    e.registroJunta = QDate(2001, 2, 3);
    e.inscricaoEstadual = QStringLiteral("244.123.456.789");
    e.nomeSocio = QStringLiteral("JOSE DA SILVA");
    e.cargoSocio = QStringLiteral("Sócio-gerente");
    e.cpfSocio = QStringLiteral("12345678909");
    e.rgSocio = QStringLiteral("12.345.678-9");
    e.nomeContador = QStringLiteral("MARIA SOUZA");
    e.cargoContador = QStringLiteral("Contadora CRC 1SP000000");
    e.cpfContador = QStringLiteral("98765432100");
    e.rgContador = QStringLiteral("9.876.543");
    return e;
}

PedidoTermo pedido(int livro, bool abertura)
{
    PedidoTermo p;
    p.dataInicial = QDate(2010, 1, 5);
    p.dataFinal = QDate(2010, 12, 31);
    p.livro = livro;
    p.modelo = LivrosTermo()[size_t(livro)].modelo;
    p.abertura = abertura;
    return p;
}

QString textoDaPagina(const platform::report::Document &d)
{
    return platform::report::pageTextLines(d.pages.at(0)).join(u' ').simplified();
}

TEST(TermosTest, DezLivrosNaOrdemComModeloEConvenio)
{
    const auto &l = LivrosTermo();
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0].item, u"01- Livro Reg. de Entradas");
    EXPECT_EQ(l[2].modelo, u"P9");
    EXPECT_TRUE(l[3].modelo.isEmpty());
    EXPECT_TRUE(l[6].convenio);
    EXPECT_FALSE(l[4].convenio);
    EXPECT_EQ(l[9].item.left(2), u"22");
}

TEST(TermosTest, AberturaEmSaoPauloComOPeriodo)
{
    const TextosTermo t = TextosDoTermo(empresaTermo(), pedido(0, true));
    EXPECT_EQ(t.titulo, u"TERMO DE ABERTURA");
    EXPECT_EQ(t.cabecalho, u"REGISTRO DE ENTRADAS");
    EXPECT_EQ(t.linhaModelo, u"Modelo P1/A");
    EXPECT_EQ(t.linhaOrdem, u"Nº de Ordem  1");
    EXPECT_EQ(t.corpo,
              u"Contém este Livro Reg. de Entradas Nº 1,  003 folhas numeradas por Sistema de Processamento de Dados, "
              u"e seguidamente do nº 001 ao nº 003 e servirá para os lançamentos das operações próprias, referentes ao "
              u"período de 05/01/2010 a 31/12/2010, do estabelecimento do contribuinte abaixo identificado:");
    EXPECT_EQ(t.localData, u"Campinas, 05 de Janeiro de 2010");  // o dia 5 com dois dígitos
    EXPECT_EQ(t.linhaCnpj, u"11.222.333/0001-81");
    EXPECT_EQ(t.linhaEndereco, u"Rua das Flores, 120 - Centro");
    EXPECT_EQ(t.linhaFolha, u"Folha nº 001");
    EXPECT_TRUE(t.convenio.isEmpty());
    EXPECT_TRUE(t.declaracaoMS.isEmpty());
    // A folha é a primeira linha da página.
    const QString pagina = textoDaPagina(ImprimirTermo(empresaTermo(), pedido(0, true)));
    EXPECT_TRUE(pagina.startsWith(u"Folha nº 001 REGISTRO DE ENTRADAS")) << pagina.toStdString();
}

TEST(TermosTest, EncerramentoComVezavFinalConvenioEDataFinal)
{
    PedidoTermo p = pedido(1, false);
    p.vezavFinal = QStringLiteral("150");
    EmpresaTermo e = empresaTermo();
    e.complemento = QStringLiteral("Sala 2");
    const TextosTermo t = TextosDoTermo(e, p);
    EXPECT_EQ(t.linhaFolha, u"Folha nº 150");
    EXPECT_EQ(t.convenio, u"(Convênio ICMS nº 57/95, Cláusula Vigésima Terceira)");
    EXPECT_EQ(t.corpo, u"Nesta data, procedemos ao encerramento do presente Livro Reg. de Saídas, de nº 1 constituído "
                       u"por formulários, com 150 folhas, contendo a escrituração efetuada no período de 05/01/2010 a "
                       u"31/12/2010 do contribuinte abaixo identificado:");
    EXPECT_EQ(t.localData, u"Campinas, 31 de Dezembro de 2010");
    EXPECT_EQ(t.linhaEndereco, u"Rua das Flores, 120 - Centro - Sala 2");
    // Livro de serviços: sem a linha do convênio.
    EXPECT_TRUE(TextosDoTermo(e, pedido(4, false)).convenio.isEmpty());
}

TEST(TermosTest, LivroSemModeloNaoImprimeALinhaDoModelo)
{
    const TextosTermo t = TextosDoTermo(empresaTermo(), pedido(3, true));
    EXPECT_TRUE(t.linhaModelo.isEmpty());
    const QString pagina = textoDaPagina(ImprimirTermo(empresaTermo(), pedido(3, true)));
    EXPECT_FALSE(pagina.contains(u"Modelo")) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(u"REGISTRO DE APURAÇÃO DE IPI"));
}

TEST(TermosTest, MinasGeraisSemPeriodoEMatoGrossoDoSulComADeclaracao)
{
    EmpresaTermo mg = empresaTermo();
    mg.uf = QStringLiteral("MG");
    const TextosTermo t = TextosDoTermo(mg, pedido(0, true));
    EXPECT_FALSE(t.corpo.contains(u"referentes ao período"));
    EXPECT_TRUE(t.corpo.endsWith(u"operações próprias do estabelecimento do contribuinte abaixo identificado:"));
    EXPECT_TRUE(t.declaracaoMS.isEmpty());

    EmpresaTermo ms = empresaTermo();
    ms.uf = QStringLiteral("MS");
    PedidoTermo p = pedido(0, false);
    p.vezavFinal = QStringLiteral("250");
    const TextosTermo d = TextosDoTermo(ms, p);
    ASSERT_EQ(d.declaracaoMS.size(), 2);
    EXPECT_EQ(d.declaracaoMS[0],
              u"Declaramos sob pena de responsabilidade que foram escrituradas folhas de nº 001 a 250 de acordo com a "
              u"instrução normativa nº 107 de  23/05/2008 baixada pelo diretor regional do  registro do comércio,  que "
              u"autoriza  a  escrituração");
    EXPECT_EQ(d.declaracaoMS[1], u"mercantil pelo sistema de processamento por computador.");
    const QString pagina = textoDaPagina(ImprimirTermo(ms, p));
    EXPECT_TRUE(pagina.contains(u"mercantil pelo sistema de processamento por computador.")) << pagina.toStdString();
    EXPECT_FALSE(pagina.contains(u"X$F"));
}

TEST(TermosTest, NomeLongoNaIdentificacaoENaAssinatura)
{
    EmpresaTermo e = empresaTermo();
    e.razaoSocial60 = QStringLiteral("COMERCIO TESTE DE PRODUTOS ALIMENTICIOS E BEBIDAS LTDA");
    const TextosTermo t = TextosDoTermo(e, pedido(0, false));
    EXPECT_EQ(t.nomeEmpresa, e.razaoSocial60);
    const QStringList linhas = platform::report::pageTextLines(ImprimirTermo(e, pedido(0, false)).pages.at(0));
    int vezes = 0;
    for (const QString &l : linhas)
        vezes += int(l.count(e.razaoSocial60));
    EXPECT_EQ(vezes, 2) << linhas.join(u'\n').toStdString();
    EXPECT_FALSE(linhas.join(u'\n').contains(u"COMERCIO TESTE LTDA"));

    // Com as 60 letras, o nome sobre a linha da assinatura cabe inteiro na sua caixa.
    e.razaoSocial60 = QStringLiteral("COMERCIO TESTES DE PRODUTOS ALIMENTICIOS E BEBIDAS DO BRASIL");
    ASSERT_EQ(e.razaoSocial60.size(), 60);
    int assinaturas = 0;
    const auto termo = ImprimirTermo(e, pedido(0, false));
    for (const auto &item : termo.pages.at(0).items) {
        const auto *t = std::get_if<platform::report::TextItem>(&item);
        if (!t || t->text != e.razaoSocial60 || t->font.pointSizeF() >= 10)
            continue;
        ++assinaturas;
        EXPECT_EQ(platform::report::wrapText(t->font, t->text, t->box.width()).size(), 1u) << t->font.pointSizeF();
    }
    EXPECT_EQ(assinaturas, 1);
}

TEST(TermosTest, PaginaDeEncerramentoComIdentificacaoEAssinaturas)
{
    PedidoTermo p = pedido(0, false);
    p.vezavFinal = QStringLiteral("150");
    EmpresaTermo e = empresaTermo();
    const platform::report::Document d = ImprimirTermo(e, p);
    ASSERT_EQ(d.pageCount(), 1);
    {
        const QStringList falhasDaFolha = platform::report::checks::documentFaults(d, QStringLiteral("termo"));
        EXPECT_TRUE(falhasDaFolha.isEmpty()) << falhasDaFolha.join(u'\n').toStdString();
    }
    const QStringList linhas = platform::report::pageTextLines(d.pages[0]);
    QStringList simples;
    for (const QString &l : linhas)
        simples << l.simplified();
    const QString tudo = simples.join(u'\n');
    EXPECT_TRUE(simples.contains(u"Folha nº 150")) << tudo.toStdString();
    EXPECT_TRUE(simples.contains(u"TERMO DE ENCERRAMENTO"));
    EXPECT_TRUE(simples.contains(u"Modelo P1/A"));
    EXPECT_TRUE(simples.contains(u"(Convênio ICMS nº 57/95, Cláusula Vigésima Terceira)"));
    EXPECT_TRUE(simples.contains(u"Inscrição CNPJ (MF): 11.222.333/0001-81"));
    EXPECT_TRUE(simples.contains(u"NIRE Sob nº 35212345678 Arquivado em: 03/02/2001"));
    EXPECT_TRUE(simples.contains(u"Campinas, 31 de Dezembro de 2010"));
    EXPECT_TRUE(tudo.contains(u"CPF: 123.456.789-09"));
    EXPECT_TRUE(tudo.contains(u"CPF: 987.654.321-00"));
    EXPECT_FALSE(tudo.contains(u"Inscrição Municipal"));  // sem inscrição municipal
    e.inscricaoMunicipal = QStringLiteral("1234567");
    const QString comMunicipal = textoDaPagina(ImprimirTermo(e, p));
    EXPECT_TRUE(comMunicipal.contains(u"Inscrição Municipal: 1234567"));
}

} // namespace
