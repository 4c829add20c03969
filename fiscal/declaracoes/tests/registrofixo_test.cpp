// As linhas de largura fixa guardadas em blocos: a ordem do índice de gravação, a
// estabilidade entre chaves iguais e o conteúdo de cada linha depois de ordenar e
// de mover o conjunto.
#include "fiscal/declaracoes/registrofixo.h"

#include "fiscal/tabelas/campos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>
#include <utility>

namespace fiscal::declaracoes {
namespace {

namespace C = fiscal::campos;

const LayoutRegistro &layout54()
{
    static const LayoutRegistro l{"SINTEG54.DB", false, "NUMERO INDEX"};
    return l;
}

// Muitas linhas (vários blocos), números em ordem decrescente e cada número três
// vezes; o código do produto guarda a ordem de inclusão.
ConjuntoRegistros conjuntoDeTeste(int notas)
{
    const LayoutRegistro &l = layout54();
    ConjuntoRegistros c(l);
    int inclusao = 0;
    for (int vez = 0; vez < 3; ++vez)
        for (int n = notas; n >= 1; --n) {
            Registro &r = c.novo();
            r.definir(l.indice(C::CNPJMF), u"12345678000190");
            r.definir(l.indice(C::Serie_SemAcento), u"1");
            r.definirAlgarismos(l.indice(C::Numero_SemAcento), static_cast<quint64>(n));
            r.definirAlgarismos(l.indice(C::CodigoProduto), static_cast<quint64>(inclusao++));
        }
    return c;
}

TEST(ConjuntoRegistrosTest, OrdenaPelaChaveEMantemAOrdemDeInclusaoNasChavesIguais)
{
    const int notas = 3000;
    ConjuntoRegistros c = conjuntoDeTeste(notas);
    c.ordenar();
    ConjuntoRegistros movido = std::move(c);  // as linhas ficam nos blocos, que vão junto
    const LayoutRegistro &l = layout54();
    const int numero = l.indice(C::Numero_SemAcento), produto = l.indice(C::CodigoProduto);
    ASSERT_EQ(movido.tamanho(), 3 * notas);
    for (int i = 0; i < 3 * notas; ++i) {
        const Registro &r = movido.linhas()[static_cast<std::size_t>(i)];
        const int n = 1 + i / 3, vez = i % 3;
        ASSERT_EQ(r.texto(numero).toInt(), n) << "linha " << i;
        // A vez-ésima inclusão do número n: notas - n + vez * notas.
        ASSERT_EQ(r.texto(produto).toInt(), notas - n + vez * notas) << "linha " << i;
        ASSERT_EQ(r.linha().size(), static_cast<std::size_t>(l.largura()));
    }
}

// A chave (CNPJ, série, número) compara os campos na ordem, sem distinguir
// maiúsculas: o CNPJ decide antes da série, a série antes do número.
TEST(ConjuntoRegistrosTest, ChaveComparaCampoACampoSemDistinguirMaiusculas)
{
    const LayoutRegistro &l = layout54();
    const int cnpj = l.indice(C::CNPJMF), serie = l.indice(C::Serie_SemAcento), numero = l.indice(C::Numero_SemAcento),
              produto = l.indice(C::CodigoProduto);
    struct Linha {
        const char16_t *cnpj, *serie;
        int numero;
    };
    const Linha entrada[] = {
        {u"22222222000100", u"a", 1}, {u"11111111000100", u"b", 9}, {u"11111111000100", u"B", 2},
        {u"11111111000100", u"A", 5}, {u"11111111000199", u"A", 1}, {u"11111111000100", u"a", 5},
    };
    ConjuntoRegistros c(l);
    int inclusao = 0;
    for (const Linha &e : entrada) {
        Registro &r = c.novo();
        r.definir(cnpj, e.cnpj);
        r.definir(serie, e.serie);
        r.definirAlgarismos(numero, static_cast<quint64>(e.numero));
        r.definirAlgarismos(produto, static_cast<quint64>(inclusao++));
    }
    c.ordenar();
    const int esperada[] = {3, 5, 2, 1, 4, 0};  // a ordem de inclusão das linhas ordenadas
    ASSERT_EQ(c.tamanho(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.linhas()[static_cast<std::size_t>(i)].texto(produto).toInt(), esperada[i]) << "linha " << i;
}

TEST(ConjuntoRegistrosTest, RemoverOUltimoDevolveOLugarSemTocarNosOutros)
{
    const LayoutRegistro &l = layout54();
    ConjuntoRegistros c(l);
    c.novo().definir(l.indice(C::Serie_SemAcento), u"A");
    c.novo().definir(l.indice(C::Serie_SemAcento), u"B");
    c.removerUltimo();
    Registro &r = c.novo();
    EXPECT_EQ(r.texto(l.indice(C::Serie_SemAcento)), QString());  // a linha nova vem em branco
    r.definir(l.indice(C::Serie_SemAcento), u"C");
    ASSERT_EQ(c.tamanho(), 2);
    EXPECT_EQ(c.linhas()[0].texto(l.indice(C::Serie_SemAcento)), QStringLiteral("A"));
    EXPECT_EQ(c.linhas()[1].texto(l.indice(C::Serie_SemAcento)), QStringLiteral("C"));
}

TEST(RegistroTest, AlgarismosComZerosAEsquerdaOuRecusadosQuandoNaoCabem)
{
    const LayoutRegistro &l = layout54();
    const int numero = l.indice(C::Numero_SemAcento);  // seis posições
    struct Caso {
        quint64 n;
        const char *esperado;  // nullptr: não cabe, o campo fica como estava
    };
    for (const Caso &c : {Caso{0, "000000"}, Caso{7, "000007"}, Caso{10, "000010"}, Caso{99, "000099"},
                          Caso{100, "000100"}, Caso{12345, "012345"}, Caso{999999, "999999"}, Caso{1000000, nullptr}}) {
        Registro r(l);
        r.definir(numero, u"ABC");
        EXPECT_EQ(r.definirAlgarismos(numero, c.n), c.esperado != nullptr) << c.n;
        EXPECT_EQ(std::string(r.bruto(numero)), c.esperado ? c.esperado : "ABC   ") << c.n;
    }
}

// Linhas seguidas de chave igual (os itens de uma nota), com maiúsculas trocadas dentro
// da mesma sequência, e chaves que voltam mais adiante: a ordem é a de uma ordenação
// estável das linhas pela chave em maiúsculas.
TEST(OrdemPorChaveTest, SequenciasDeChaveIgualSaemNaOrdemEstavelDasLinhas)
{
    const LayoutRegistro &l = layout54();
    const int cnpj = l.indice(C::CNPJMF), serie = l.indice(C::Serie_SemAcento), numero = l.indice(C::Numero_SemAcento);
    const char16_t *cnpjs[] = {u"33333333000100", u"11111111000100", u"22222222000100"};
    const char16_t *series[] = {u"a", u"A", u"b"};
    OrdemPorChave ordem(l);
    std::vector<std::string> chaves;  // a chave de cada linha, em maiúsculas, como referência
    std::uint32_t sorteio = 12345;
    const auto proximo = [&sorteio](std::uint32_t limite) {
        sorteio = sorteio * 1103515245u + 12345u;
        return (sorteio >> 16) % limite;
    };
    Registro r(l);
    while (chaves.size() < 3000) {
        r.definir(cnpj, cnpjs[proximo(3)]);
        r.definirAlgarismos(numero, proximo(15));
        const std::uint32_t s = proximo(3);
        for (std::uint32_t item = 0, itens = 1 + proximo(4); item < itens; ++item) {
            // "a" e "A" são a mesma série: alternadas dentro da sequência.
            r.definir(serie, s == 2 ? series[2] : series[(s + item) % 2]);
            ordem.acrescentar(r.linha());
            std::string chave = std::string(r.bruto(cnpj)) + std::string(r.bruto(serie)) + std::string(r.bruto(numero));
            for (char &c : chave)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            chaves.push_back(chave);
        }
    }
    std::vector<std::uint32_t> esperada(chaves.size());
    for (std::size_t i = 0; i < esperada.size(); ++i)
        esperada[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(esperada.begin(), esperada.end(),
                     [&chaves](std::uint32_t a, std::uint32_t b) { return chaves[a] < chaves[b]; });
    ASSERT_EQ(ordem.tamanho(), chaves.size());
    EXPECT_EQ(ordem.ordem(), esperada);
}

TEST(RegistroTest, TextoEmWindows1252CortadoECompletadoComBrancos)
{
    const LayoutRegistro &l = layout54();
    const int codigo = l.indice(C::CodigoProduto);  // catorze posições
    struct Caso {
        const char16_t *valor;
        std::string esperado;
    };
    for (const Caso &c : {Caso{u"ABC", "ABC           "}, Caso{u"", "              "},
                          Caso{u"AÇÃO€ 漢x", "A\xC7\xC3O\x80 ?x      "},
                          Caso{u"0123456789ABCDEFG", "0123456789ABCD"}, Caso{u"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", std::string(14, '\xC9')}}) {
        Registro r(l);
        r.definir(codigo, c.valor);
        EXPECT_EQ(std::string(r.bruto(codigo)), c.esperado) << QString::fromUtf16(c.valor).toStdString();
    }
}

TEST(RegistroTest, RegistroAvulsoLevaALinhaAoSerMovido)
{
    const LayoutRegistro &l = layout54();
    Registro r(l);
    r.definir(l.indice(C::CNPJMF), u"12345678000190");
    const std::string antes(r.linha());
    Registro outro = std::move(r);
    EXPECT_EQ(std::string(outro.linha()), antes);
    EXPECT_EQ(outro.texto(l.indice(C::CNPJMF)), QStringLiteral("12345678000190"));
}

} // namespace
} // namespace fiscal::declaracoes
