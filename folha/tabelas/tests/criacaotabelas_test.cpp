// Verificação e recriação das tabelas da folha numa raiz temporária: a primeira
// passagem cria cada tabela verificada com todos os campos e índices, a segunda não
// cria nada nem perde linhas, uma tabela apagada volta, a recriação forçada só anda
// com o código certo e só com nomes do catálogo, e um código de empresa fora da
// regra é recusado antes de tocar em qualquer pasta.
#include "folha/tabelas/criacaotabelas.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::tabelas;
using common::tabelas::DefTabela;
using common::tabelas::EscopoTabela;

namespace {

class FolhaCriacaoTabelasTest : public ::testing::Test {
protected:
    QTemporaryDir raiz;
    PastasFolha pastas{raiz.filePath(QStringLiteral("Vezav")), raiz.filePath(QStringLiteral("Vezav/Dados")),
                       raiz.filePath(QStringLiteral("Fixa/Dados"))};
    common::testes::InteracaoGravada ui;
    int desconexoes = 0, reaberturas = 0;
    QString empresa = QStringLiteral("0002");
    QStringList posicionamentos;
    GanchosCriacao ganchos{[this] { ++desconexoes; },
                           [this] {
                               ++reaberturas;
                               return platform::Status();
                           },
                           [this] { return empresa; },
                           [this](const QString &c) { posicionamentos << c; },
                           [](const QString &c) { return c == QStringLiteral("K7Q2M"); }};
    CriacaoTabelas criacao{ui, pastas, ganchos};

    static int arquivosEm(const QString &pasta)
    {
        return static_cast<int>(QDir(pasta).entryList({QStringLiteral("*.DB")}, QDir::Files).size());
    }

    /// A pasta e o nome do arquivo de `t` na passagem de `codigo`.
    QString caminhoDe(const DefTabela &t, const QString &codigo) const
    {
        const QString nome = QString::fromUtf8(t.nome);
        switch (t.escopo) {
        case EscopoTabela::Instalacao: return QDir(pastas.instalacao).filePath(nome);
        case EscopoTabela::Sistema:
            return QDir(t.tem(common::tabelas::PastaFixa) ? pastas.fixa : pastas.dados).filePath(nome);
        case EscopoTabela::Empresa:
            return QDir(codigo.isEmpty() ? pastas.dados : QDir(pastas.dados).filePath(codigo))
                .filePath(common::tabelas::PrefixoTabela(t) + codigo + QStringLiteral(".DB"));
        }
        return {};
    }

    static void confereComCatalogo(const QString &caminho, const DefTabela &t)
    {
        SCOPED_TRACE(caminho.toStdString());
        auto lida = platform::db::TableFile(caminho).definition();
        ASSERT_TRUE(lida.ok()) << lida.error().text().toStdString();
        const platform::db::TableDef esperada = common::tabelas::DefinicaoTabela(t);
        EXPECT_EQ(lida->fields, esperada.fields);
        ASSERT_EQ(lida->indexes.size(), esperada.indexes.size());
        for (size_t i = 0; i < esperada.indexes.size(); ++i) {
            EXPECT_EQ(lida->indexes[i].name, esperada.indexes[i].name);
            EXPECT_EQ(lida->indexes[i].fields, esperada.indexes[i].fields);
            EXPECT_EQ(lida->indexes[i].descending, esperada.indexes[i].descending);
        }
    }

    void gravaUmaLinha(const QString &pasta, const QString &arquivo)
    {
        platform::db::Session sessao;
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        ASSERT_TRUE(t.field(folha::campos::Competencia_SemAcento.texto()).setAsString(QStringLiteral("012026")));
        ASSERT_TRUE(t.post().ok());
    }

    static qint64 linhas(const QString &pasta, const QString &arquivo)
    {
        platform::db::Session sessao;
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        if (!t.open().ok())
            return -1;
        return t.recordCount();
    }
};

TEST_F(FolhaCriacaoTabelasTest, PassagemDoSistemaCriaCadaTabelaVerificadaComCamposEIndices)
{
    auto r = criacao.VerificarTabelas(QString());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_TRUE(*r);
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(u'|').toStdString();
    int instalacao = 0, dados = 0, fixa = 0;
    for (const DefTabela &t : CatalogoFolha()) {
        const QString caminho = caminhoDe(t, QString());
        if (t.tem(common::tabelas::ForaDaVerificacao)) {
            EXPECT_FALSE(QFileInfo::exists(caminho)) << caminho.toStdString();
            continue;
        }
        confereComCatalogo(caminho, t);
        ++(t.escopo == EscopoTabela::Instalacao ? instalacao : t.tem(common::tabelas::PastaFixa) ? fixa : dados);
    }
    EXPECT_EQ(arquivosEm(pastas.instalacao), instalacao);
    EXPECT_EQ(arquivosEm(pastas.dados), dados);
    EXPECT_EQ(arquivosEm(pastas.fixa), 4);
    EXPECT_EQ(instalacao, 5);
    EXPECT_EQ(desconexoes, 1);
    EXPECT_EQ(reaberturas, 1);
    EXPECT_EQ(posicionamentos, QStringList{empresa});
    EXPECT_EQ(ui.de(common::testes::InteracaoGravada::Pedido::Andamento).back().maximo, -1);
}

TEST_F(FolhaCriacaoTabelasTest, PassagemDaEmpresaCriaSoAsTabelasDaEmpresaNaSuaPasta)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QStringLiteral("0001")).ok());
    const QString pastaEmpresa = QDir(pastas.dados).filePath(QStringLiteral("0001"));
    int empresaTabelas = 0;
    for (const DefTabela &t : CatalogoFolha())
        if (t.escopo == EscopoTabela::Empresa && !t.tem(common::tabelas::ForaDaVerificacao)) {
            confereComCatalogo(caminhoDe(t, QStringLiteral("0001")), t);
            ++empresaTabelas;
        }
    EXPECT_EQ(empresaTabelas, 16);
    EXPECT_EQ(arquivosEm(pastaEmpresa), 16);
    EXPECT_EQ(arquivosEm(pastas.dados), 0);
    EXPECT_EQ(arquivosEm(pastas.instalacao), 0);
    EXPECT_TRUE(ui.mensagens().isEmpty());
}

TEST_F(FolhaCriacaoTabelasTest, SegundaPassagemNaoCriaNadaEUmaTabelaApagadaVolta)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QStringLiteral("0001")).ok());
    const QString pastaEmpresa = QDir(pastas.dados).filePath(QStringLiteral("0001"));
    gravaUmaLinha(pastaEmpresa, QStringLiteral("PAGA0001.DB"));
    gravaUmaLinha(pastaEmpresa, QStringLiteral("FECH0001.DB"));
    ASSERT_TRUE(QFile::remove(QDir(pastaEmpresa).filePath(QStringLiteral("FECH0001.DB"))));

    ASSERT_TRUE(criacao.VerificarTabelas(QStringLiteral("0001")).ok());
    EXPECT_EQ(linhas(pastaEmpresa, QStringLiteral("PAGA0001.DB")), 1);
    EXPECT_EQ(linhas(pastaEmpresa, QStringLiteral("FECH0001.DB")), 0);
    EXPECT_EQ(arquivosEm(pastaEmpresa), 16);
    confereComCatalogo(QDir(pastaEmpresa).filePath(QStringLiteral("FECH0001.DB")), *CarregarEstruturaFolha("FECH.DB"));
    confereComCatalogo(QDir(pastaEmpresa).filePath(QStringLiteral("PAGA0001.DB")), *CarregarEstruturaFolha("PAGA.DB"));
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

TEST_F(FolhaCriacaoTabelasTest, CodigoDeEmpresaForaDaRegraERecusadoSemCriarPasta)
{
    for (const QString &codigo : {QStringLiteral("001"), QStringLiteral("00001"), QStringLiteral("../x"),
                                 QStringLiteral("0 01"), QStringLiteral("00/1"), QStringLiteral("Ç001")}) {
        SCOPED_TRACE(codigo.toStdString());
        auto r = criacao.VerificarTabelas(codigo);
        EXPECT_FALSE(r.ok());
    }
    EXPECT_FALSE(QFileInfo::exists(pastas.dados));
    EXPECT_FALSE(QFileInfo::exists(pastas.instalacao));
    EXPECT_EQ(desconexoes, 0);
}

struct CasoRecriacao {
    const char *descricao;
    const char *subpasta;   ///< relativa à pasta de dados; vazia: a própria
    const char *resposta;   ///< o nome digitado
    const char *arquivo;    ///< o arquivo recriado; vazio: nenhum, com a mensagem de erro
};

class FolhaRecriacaoForcadaTest : public FolhaCriacaoTabelasTest,
                                  public ::testing::WithParamInterface<CasoRecriacao> {};

TEST_P(FolhaRecriacaoForcadaTest, RecriaVazioSoUmNomeDoCatalogo)
{
    const CasoRecriacao &caso = GetParam();
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    ASSERT_TRUE(criacao.VerificarTabelas(QStringLiteral("0001")).ok());
    const QString pasta = QDir(pastas.dados).filePath(QString::fromUtf8(caso.subpasta));
    gravaUmaLinha(QDir(pastas.dados).filePath(QStringLiteral("0001")), QStringLiteral("PAGA0001.DB"));
    gravaUmaLinha(pastas.dados, QStringLiteral("PAGA.DB"));
    ui.esquecer();

    ui.sim().digitar(QStringLiteral("K7Q2M")).digitar(pasta).digitar(QString::fromUtf8(caso.resposta));
    ASSERT_TRUE(criacao.ForcarCriacaoTabela().ok());
    EXPECT_EQ(ui.pendentes(), 0);
    const QString arquivo = QString::fromUtf8(caso.arquivo);
    const qint64 empresaDepois = linhas(QDir(pastas.dados).filePath(QStringLiteral("0001")), QStringLiteral("PAGA0001.DB"));
    const qint64 modeloDepois = linhas(pastas.dados, QStringLiteral("PAGA.DB"));
    if (arquivo.isEmpty()) {
        ASSERT_EQ(ui.mensagens().size(), 1);
        EXPECT_TRUE(ui.mensagens().front().startsWith(QStringLiteral("Erro na criação da tabela: \r")));
        EXPECT_EQ(empresaDepois, 1);
        EXPECT_EQ(modeloDepois, 1);
    } else {
        EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
        EXPECT_EQ(QDir(pasta).entryList({arquivo}, QDir::Files, QDir::Name), QStringList{arquivo});
        EXPECT_EQ(linhas(pasta, arquivo), 0);
        // O outro arquivo de PAGA não é tocado.
        EXPECT_EQ(empresaDepois + modeloDepois, 1);
    }
    EXPECT_EQ(reaberturas, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FolhaRecriacaoForcadaTest,
    ::testing::Values(CasoRecriacao{"empresa", "0001", "paga.db", "PAGA0001.DB"},
                      CasoRecriacao{"modelo", "", "Paga", "PAGA.DB"},
                      CasoRecriacao{"foraDoCatalogo", "0001", "XPTO", ""},
                      CasoRecriacao{"caminhoNoNome", "", "../PAGA", ""},
                      CasoRecriacao{"tabelaDoSistemaNaEmpresa", "0001", "FUNC", ""},
                      // O livro caixa é do programa fiscal: a folha só conhece os campos.
                      CasoRecriacao{"livroDoProgramaFiscal", "", "CAIX", ""}),
    [](const auto &info) { return std::string(info.param.descricao); });

TEST_F(FolhaCriacaoTabelasTest, RecriacaoForcadaSemOCodigoCertoNaoMexeEmNada)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    gravaUmaLinha(pastas.dados, QStringLiteral("PAGA.DB"));
    ui.esquecer();
    ui.sim().digitar(QStringLiteral("00000"));
    EXPECT_FALSE(criacao.ForcarCriacaoTabela().ok());
    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_EQ(linhas(pastas.dados, QStringLiteral("PAGA.DB")), 1);

    // Pasta fora das do programa: desiste em silêncio.
    ui.sim().digitar(QStringLiteral("K7Q2M")).digitar(raiz.path());
    EXPECT_FALSE(criacao.ForcarCriacaoTabela().ok());
    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_EQ(ui.pendentes(), 0);
}

} // namespace

namespace {

/// Cada campo e cada índice do catálogo de `t` no arquivo `caminho`, nomeando a
/// tabela e o campo (ou índice) que não confere.
void confereCampoACampo(const QString &caminho, const DefTabela &t)
{
    auto lida = platform::db::TableFile(caminho).definition();
    ASSERT_TRUE(lida.ok()) << t.nome << ": " << lida.error().text().toStdString();
    const platform::db::TableDef esperada = common::tabelas::DefinicaoTabela(t);
    ASSERT_EQ(lida->fields.size(), esperada.fields.size()) << t.nome << ": quantidade de campos";
    for (size_t i = 0; i < esperada.fields.size(); ++i) {
        const auto &e = esperada.fields[i];
        const auto &l = lida->fields[i];
        EXPECT_EQ(l.name, e.name) << t.nome << ", campo " << e.name.toStdString() << ": nome";
        EXPECT_EQ(l.kind, e.kind) << t.nome << ", campo " << e.name.toStdString() << ": tipo";
        EXPECT_EQ(l.size, e.size) << t.nome << ", campo " << e.name.toStdString() << ": tamanho";
    }
    ASSERT_EQ(lida->indexes.size(), esperada.indexes.size()) << t.nome << ": quantidade de índices";
    for (size_t i = 0; i < esperada.indexes.size(); ++i) {
        const auto &e = esperada.indexes[i];
        const auto &l = lida->indexes[i];
        const std::string nome = e.primary ? std::string("chave primária") : e.name.toStdString();
        EXPECT_EQ(l.name, e.name) << t.nome << ", índice " << nome;
        EXPECT_EQ(l.fields, e.fields) << t.nome << ", índice " << nome << ": campos";
        EXPECT_EQ(l.primary, e.primary) << t.nome << ", índice " << nome << ": primário";
        EXPECT_EQ(l.descending, e.descending) << t.nome << ", índice " << nome << ": descendente";
    }
}

} // namespace

// A primeira partida numa estação: a passagem do sistema e depois as tabelas de uma
// empresa, criadas dos modelos da pasta de dados pelas linhas de ARQUIVOS.DB, cada
// uma com todos os campos e índices do catálogo.
TEST_F(FolhaCriacaoTabelasTest, PrimeiraPartidaCriaOSistemaEAsTabelasDeUmaEmpresaComTudo)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    EXPECT_EQ(linhas(pastas.instalacao, QStringLiteral("ARQUIVOS.DB")), 16);
    ASSERT_TRUE(criacao.CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
    int sistema = 0, empresaTabelas = 0;
    for (const DefTabela &t : CatalogoFolha()) {
        if (t.tem(common::tabelas::ForaDaVerificacao))
            continue;
        confereCampoACampo(caminhoDe(t, QString()), t);
        ++sistema;
        if (t.escopo == EscopoTabela::Empresa) {
            confereCampoACampo(caminhoDe(t, QStringLiteral("0001")), t);
            ++empresaTabelas;
        }
    }
    EXPECT_EQ(empresaTabelas, 16);
    EXPECT_GT(sistema, 100);
    EXPECT_EQ(arquivosEm(QDir(pastas.dados).filePath(QStringLiteral("0001"))), 16);
}

// A tabela da empresa copia o modelo da pasta de dados (um modelo atualizado passa os
// seus campos), só as tabelas que ARQUIVOS.DB lista são criadas, e uma linha com um
// nome que sairia da pasta é recusada com a mensagem.
TEST_F(FolhaCriacaoTabelasTest, TabelasDaEmpresaSaemDosModelosQueArquivosLista)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    const platform::db::TableFile modeloPaga(pastas.dados, QStringLiteral("PAGA.DB"));
    ASSERT_TRUE(modeloPaga.addField({QStringLiteral("CampoDoModelo"), platform::db::FieldKind::Text, 7}).ok());
    {
        platform::db::Session sessao;
        platform::db::Table arquivos(&sessao);
        arquivos.setDatabaseName(pastas.instalacao);
        arquivos.setTableName(QStringLiteral("ARQUIVOS.DB"));
        ASSERT_TRUE(arquivos.open().ok());
        auto achou = arquivos.locate(folha::campos::Arquivo, {QStringLiteral("TOMA")});
        ASSERT_TRUE(achou.ok() && *achou);
        ASSERT_TRUE(arquivos.deleteRecord().ok());
    }
    ASSERT_TRUE(criacao.CriarTabelasEmpresa(QStringLiteral("0002")).ok());
    const QString pasta = QDir(pastas.dados).filePath(QStringLiteral("0002"));
    EXPECT_EQ(arquivosEm(pasta), 15);
    EXPECT_FALSE(platform::db::TableFile(pasta, QStringLiteral("TOMA0002.DB")).exists());
    auto paga = platform::db::TableFile(pasta, QStringLiteral("PAGA0002.DB")).definition();
    ASSERT_TRUE(paga.ok());
    EXPECT_EQ(paga->fields.back().name, QStringLiteral("CampoDoModelo"));
    EXPECT_EQ(paga->fields.back().size, 7);

    {
        platform::db::Session sessao;
        platform::db::Table arquivos(&sessao);
        arquivos.setDatabaseName(pastas.instalacao);
        arquivos.setTableName(QStringLiteral("ARQUIVOS.DB"));
        ASSERT_TRUE(arquivos.open().ok());
        ASSERT_TRUE(arquivos.append().ok());
        arquivos.field(folha::campos::Arquivo).setAsString(QStringLiteral("../x"));
        ASSERT_TRUE(arquivos.post().ok());
    }
    const platform::Status s = criacao.CriarTabelasEmpresa(QStringLiteral("0003"));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(platform::db::isSilentAbort(s.error()));
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_TRUE(ui.mensagens().front().startsWith(QStringLiteral("Erro na criação da tabela: ")));
    EXPECT_FALSE(QFileInfo::exists(QDir(pastas.dados).filePath(QStringLiteral("x0003.DB"))));
}

// Os dados padrão do programa entram pelo gancho no fim da passagem do sistema, com
// as tabelas já criadas; a passagem de uma empresa não os carrega; uma falha da carga
// é mostrada e termina a verificação.
TEST_F(FolhaCriacaoTabelasTest, PassagemDoSistemaCarregaOsDadosPadraoDepoisDeCriarAsTabelas)
{
    int cargas = 0;
    bool tabelasProntas = false;
    GanchosCriacao comCarga = ganchos;
    comCarga.carregarDadosInstalados = [&](common::Interacao &) {
        ++cargas;
        tabelasProntas = platform::db::TableFile(QDir(pastas.dados).filePath(QStringLiteral("VERBAS.DB"))).exists()
                         && platform::db::TableFile(QDir(pastas.dados).filePath(QStringLiteral("CBO.DB"))).exists();
        return platform::Status();
    };
    CriacaoTabelas c{ui, pastas, comCarga};
    ASSERT_TRUE(c.VerificarTabelas(QString()).ok());
    EXPECT_EQ(cargas, 1);
    EXPECT_TRUE(tabelasProntas);
    ASSERT_TRUE(c.VerificarTabelas(QStringLiteral("0001")).ok());
    EXPECT_EQ(cargas, 1);

    comCarga.carregarDadosInstalados = [](common::Interacao &) {
        return platform::Status(platform::makeError(QStringLiteral("Dados do programa não encontrados: cbo.tsv")));
    };
    CriacaoTabelas falha{ui, pastas, comCarga};
    EXPECT_FALSE(falha.VerificarTabelas(QString()).ok());
    EXPECT_TRUE(ui.mensagens().join(u'|').contains(
        QStringLiteral("Erro na carga dos dados padrão do sistema: Dados do programa não encontrados: cbo.tsv")))
        << ui.mensagens().join(u'|').toStdString();
}

// Uma tabela do sistema recriada vazia recebe outra vez os dados padrão; a tabela de
// uma empresa recriada não os pede.
TEST_F(FolhaCriacaoTabelasTest, RecriacaoForcadaDeTabelaDoSistemaRecarregaOsDadosPadrao)
{
    int cargas = 0;
    GanchosCriacao comCarga = ganchos;
    comCarga.carregarDadosInstalados = [&](common::Interacao &) {
        ++cargas;
        return platform::Status();
    };
    CriacaoTabelas c{ui, pastas, comCarga};
    ASSERT_TRUE(c.VerificarTabelas(QString()).ok());
    ASSERT_TRUE(c.VerificarTabelas(QStringLiteral("0001")).ok());
    ASSERT_EQ(cargas, 1);
    ui.esquecer();

    ui.sim().digitar(QStringLiteral("K7Q2M")).digitar(pastas.dados).digitar(QStringLiteral("SALMIN"));
    ASSERT_TRUE(c.ForcarCriacaoTabela().ok());
    EXPECT_EQ(cargas, 2);
    ui.sim().digitar(QStringLiteral("K7Q2M")).digitar(QDir(pastas.dados).filePath(QStringLiteral("0001")))
        .digitar(QStringLiteral("PAGA"));
    ASSERT_TRUE(c.ForcarCriacaoTabela().ok());
    EXPECT_EQ(cargas, 2);
    EXPECT_EQ(ui.pendentes(), 0);
}
