// Abertura de tabelas: o conjunto da empresa é criado uma vez, depois de perguntar;
// desistir não cria nada; uma segunda chamada igual não reabre a tabela; o filtro
// vazio mantém o filtro; e uma falha mostra a mensagem de diagnóstico.
#include "fiscal/tabelas/abrirtabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"

using namespace fiscal::tabelas;

namespace {

class AbrirTabelaTest : public teste::AmbienteTabelas {
protected:
    ManutencaoSistema manutencao{sessao, pastas, ui, modulos};
    CriacaoTabelas criacao{sessao, manutencao};
    AberturaTabelas abertura{manutencao, criacao};
    platform::db::Table tabela{&sessao};

    PedidoAbertura pedido(const QString &prefixo)
    {
        PedidoAbertura p;
        p.tabela = &tabela;
        p.pasta = pastas.exercicio;
        p.arquivo = *NomeArquivoEmpresa(prefixo, modulos.codigo);
        return p;
    }
    int arquivosDoExercicio() const
    {
        return static_cast<int>(QDir(pastas.exercicio).entryList({QStringLiteral("*.DB")}, QDir::Files).size());
    }
};

TEST_F(AbrirTabelaTest, EmpresaSemArquivosPerguntaUmaVezECria)
{
    usuario.sim();
    ASSERT_TRUE(abertura.AbrirTabela(pedido(QStringLiteral("Rece"))).ok());
    EXPECT_TRUE(tabela.isActive());
    ASSERT_EQ(usuario.textos().size(), 1);
    EXPECT_EQ(usuario.textos().first(),
              QStringLiteral("O sistema precisa criar algumas tabelas para a empresa \rComércio Exemplo Ltda\r"
                             "no exercício de 2010. \rDeseja criá-las agora?"));
    EXPECT_EQ(arquivosDoExercicio(), 72);
    usuario.esquecer();
    platform::db::Table outra(&sessao);
    PedidoAbertura p = pedido(QStringLiteral("Entr"));
    p.tabela = &outra;
    EXPECT_TRUE(abertura.AbrirTabela(p).ok());
    EXPECT_TRUE(usuario.textos().isEmpty());
}

TEST_F(AbrirTabelaTest, DesistirNaoCriaNadaETerminaEmSilencio)
{
    usuario.nao();
    const auto r = abertura.AbrirTabela(pedido(QStringLiteral("Rece")));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(platform::db::isSilentAbort(r.error()));
    EXPECT_EQ(arquivosDoExercicio(), 0);
    EXPECT_FALSE(tabela.isActive());
}

TEST_F(AbrirTabelaTest, MesmaTabelaNaoReabreEFiltroVazioMantem)
{
    usuario.sim();
    ASSERT_TRUE(abertura.AbrirTabela(pedido(QStringLiteral("Rece"))).ok());
    for (const char *mes : {"01", "02", "03"}) {
        ASSERT_TRUE(tabela.append().ok());
        ASSERT_TRUE(tabela.field(QStringLiteral("Mês")).setAsString(QString::fromLatin1(mes)));
        ASSERT_TRUE(tabela.post().ok());
    }
    PedidoAbertura comFiltro = pedido(QStringLiteral("Rece"));
    comFiltro.escolhaFiltro = EscolhaFiltro::Definir;
    comFiltro.filtro = QStringLiteral("[Mês]>='02'");
    ASSERT_TRUE(abertura.AbrirTabela(comFiltro).ok());
    EXPECT_TRUE(tabela.isFiltered());
    EXPECT_EQ(tabela.recordCount(), 2);
    ASSERT_TRUE(tabela.last().ok());
    const QString atual = tabela.field(QStringLiteral("Mês")).asString();

    ASSERT_TRUE(abertura.AbrirTabela(pedido(QStringLiteral("Rece"))).ok());
    EXPECT_TRUE(tabela.isFiltered()) << "o filtro vazio mantém o filtro";
    EXPECT_EQ(tabela.field(QStringLiteral("Mês")).asString(), atual) << "a linha atual fica";
    // O mesmo arquivo com outra grafia (como o pedem o menu e a reabertura do sistema).
    PedidoAbertura outraGrafia = pedido(QStringLiteral("Rece"));
    outraGrafia.arquivo = outraGrafia.arquivo.toLower();
    ASSERT_TRUE(abertura.AbrirTabela(outraGrafia).ok());
    EXPECT_EQ(tabela.field(QStringLiteral("Mês")).asString(), atual) << "outra grafia reabriu a tabela";
    // E pelo apelido da pasta (as tabelas do sistema se reabrem pelo apelido).
    sessao.setAlias(QStringLiteral("PastaDoExercicio"), pastas.exercicio);
    PedidoAbertura peloApelido = pedido(QStringLiteral("Rece"));
    peloApelido.pasta = QStringLiteral("PastaDoExercicio");
    ASSERT_TRUE(abertura.AbrirTabela(peloApelido).ok());
    EXPECT_EQ(tabela.field(QStringLiteral("Mês")).asString(), atual) << "o apelido reabriu a tabela";

    PedidoAbertura limpar = pedido(QStringLiteral("Rece"));
    limpar.escolhaFiltro = EscolhaFiltro::Limpar;
    ASSERT_TRUE(abertura.AbrirTabela(limpar).ok());
    EXPECT_FALSE(tabela.isFiltered());
    EXPECT_EQ(tabela.recordCount(), 3);
}

// Uma tabela do sistema que não existe (a criação recusada na primeira partida): uma
// mensagem só, que diz o que fazer, e o fim em silêncio (nenhuma caixa técnica depois).
TEST_F(AbrirTabelaTest, TabelaDoSistemaAusenteDizOQueFazer)
{
    PedidoAbertura p;
    p.tabela = &tabela;
    p.pasta = pastas.dados;  // a pasta de dados não oferece criar tabelas
    p.arquivo = QStringLiteral("NAOHA.DB");
    p.indice = QStringLiteral("MES INDEX");
    const auto r = abertura.AbrirTabela(p);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(platform::db::isSilentAbort(r.error()));
    ASSERT_EQ(usuario.textos().size(), 1);
    EXPECT_EQ(usuario.textos().first(),
              QStringLiteral("A tabela NAOHA.DB do sistema não existe.\r\rPara criá-la, entre no menu Ferramentas, em "
                             "Manutenção no Banco de Dados, e escolha \"Criar/Reindexar tabelas (sistema)\"."));
}

TEST_F(AbrirTabelaTest, IndiceInexistenteRefazOsIndicesETentaDeNovo)
{
    usuario.sim();
    ASSERT_TRUE(abertura.AbrirTabela(pedido(QStringLiteral("Entr"))).ok());
    tabela.close();
    PedidoAbertura p = pedido(QStringLiteral("Entr"));
    p.indice = QStringLiteral("INDICE QUE NAO HA");
    usuario.esquecer();
    EXPECT_FALSE(abertura.AbrirTabela(p).ok());
    ASSERT_GE(usuario.textos().size(), 2);
    EXPECT_TRUE(usuario.textos().first().startsWith(QStringLiteral("O sistema irá  reindexar os índices\r")));
    EXPECT_TRUE(usuario.textos().last().startsWith(QStringLiteral("Alias: ")));
}

} // namespace
