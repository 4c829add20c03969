// A preparação dos comandos dos livros: as tabelas pedidas na ordem, com os
// filtros e os índices, o RCPE ligado antes de abrir, a contabilização automática
// da empresa ou geral, a falha que encerra e o código de empresa que não forma nome.
#include "fiscal/escrita/comandoslivros.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;

class AberturaGravadaLivros : public fiscal::shell::AberturaTabelas {
public:
    std::vector<fiscal::shell::PedidoAbertura> pedidos;
    QString falharEm;
    platform::Status AbrirTabela(const fiscal::shell::PedidoAbertura &p) override
    {
        pedidos.push_back(p);
        if (p.conjunto == falharEm)
            return platform::makeError(QStringLiteral("falhou"));
        return {};
    }
    QStringList conjuntos() const
    {
        QStringList c;
        for (const auto &p : pedidos)
            c << p.conjunto + u'=' + p.arquivo;
        return c;
    }
};

PreparoLivro preparoLivros(QStringList *eventos = nullptr)
{
    PreparoLivro p;
    p.pastaDados = QStringLiteral("C:\\Vorn\\Dados");
    p.pastaExercicio = QStringLiteral("C:\\Vorn\\Dados\\2010");
    p.codigoEmpresa = QStringLiteral("0001");
    p.hccaDaEmpresa = true;
    if (eventos)
        p.ligarRcpe = [eventos] {
            *eventos << QStringLiteral("ligar");
            return platform::Status{};
        };
    return p;
}

TEST(ComandosLivrosTest, SaidasNaOrdemComRcpeLigadoAntes)
{
    AberturaGravadaLivros abertura;
    QStringList eventos;
    ASSERT_TRUE(PrepararLivro(abertura, ComandoLivro::Saidas, preparoLivros(&eventos)).ok());
    EXPECT_EQ(abertura.conjuntos(),
              (QStringList{QStringLiteral("DM2.Caixa=Caix0001.DB"), QStringLiteral("DM2.PesqPlanCont=Cont0001.DB"),
                           QStringLiteral("DM2.Itens=Item0001.DB"), QStringLiteral("DM2.RCPE=RCPE0001.DB"),
                           QStringLiteral("DM2.CtasRcbr=Rcbr0001.DB"), QStringLiteral("DM2.Saidas=Said0001.DB"),
                           QStringLiteral("DM2.SaidasAliq=Said0001.DB"), QStringLiteral("DM2.HCCA=HCCA0001.DB"),
                           QStringLiteral("DM2.DCCA=DCCA.DB")}));
    EXPECT_EQ(eventos, QStringList{QStringLiteral("ligar")});
    const auto &aliq = abertura.pedidos[6];
    EXPECT_EQ(aliq.filtro, fiscal::shell::FiltroTabela::Definir);
    EXPECT_EQ(aliq.textoFiltro, QStringLiteral("[Nota] = '?'"));
    EXPECT_EQ(aliq.indice, QStringLiteral("DATA INDEX"));
    EXPECT_EQ(abertura.pedidos[1].textoFiltro, QStringLiteral("[GrauCta]='5'"));
    EXPECT_EQ(abertura.pedidos[8].pasta, QStringLiteral("C:\\Vorn\\Dados")) << "DCCA geral, da pasta de dados";
    EXPECT_EQ(abertura.pedidos[7].pasta, QStringLiteral("C:\\Vorn\\Dados\\2010"));
}

TEST(ComandosLivrosTest, EntradasComContasAPagarEFalhaQueEncerra)
{
    AberturaGravadaLivros abertura;
    abertura.falharEm = QStringLiteral("DM2.Entradas");
    EXPECT_FALSE(PrepararLivro(abertura, ComandoLivro::Entradas, preparoLivros()).ok());
    EXPECT_EQ(abertura.conjuntos(),
              (QStringList{QStringLiteral("DM2.Caixa=Caix0001.DB"), QStringLiteral("DM2.PesqPlanCont=Cont0001.DB"),
                           QStringLiteral("DM2.CtasPgar=Pgar0001.DB"), QStringLiteral("DM2.Entradas=Entr0001.DB")}));
}

TEST(ComandosLivrosTest, CodigoDeEmpresaQueNaoFormaNomeEhRecusado)
{
    AberturaGravadaLivros abertura;
    PreparoLivro p = preparoLivros();
    p.codigoEmpresa = QStringLiteral("../x");
    EXPECT_FALSE(PrepararLivro(abertura, ComandoLivro::Saidas, p).ok());
    EXPECT_TRUE(abertura.pedidos.empty());
}

} // namespace
