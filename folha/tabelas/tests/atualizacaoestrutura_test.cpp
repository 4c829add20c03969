// Atualização da estrutura das tabelas da folha: um arquivo criado pelo catálogo não
// muda; um arquivo antigo recebe, passo a passo, cada campo que lhe falta, também
// quando já tem o campo do primeiro passo da sua lista; o correio eletrônico das
// empresas é alargado com os valores; a tabela de itens de uma empresa é atualizada
// pelo próprio nome de arquivo; uma tabela sem lista nem é sondada; e a senha do
// contabilista sai do arquivo compartilhado.
#include "folha/tabelas/atualizacaoestrutura.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace folha::tabelas;
using platform::db::FieldDef;
using platform::db::TableDef;

namespace {

class FolhaAtualizacaoTest : public ::testing::Test {
protected:
    QTemporaryDir raiz;
    common::testes::InteracaoGravada ui;
    platform::db::Session sessao;
    bool empresasAberta = true;
    AtualizacaoEstrutura atualizacao{sessao, ui, [this] { return empresasAberta; }};

    /// A declaração do catálogo de `tabela` sem os campos `fora` (e sem os índices
    /// que os usam), com os textos `estreitos` no tamanho dado: o arquivo de uma
    /// versão antiga.
    static TableDef antiga(const char *tabela, const QStringList &fora,
                           const std::vector<std::pair<QString, int>> &estreitos = {})
    {
        TableDef def = common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(tabela));
        std::erase_if(def.fields, [&](const FieldDef &f) { return fora.contains(f.name); });
        for (auto &f : def.fields)
            for (const auto &[nome, tamanho] : estreitos)
                if (f.name == nome)
                    f.size = tamanho;
        return def;
    }
    QString criar(const QString &arquivo, const TableDef &def)
    {
        const QString caminho = QDir(raiz.path()).filePath(arquivo);
        EXPECT_TRUE(platform::db::TableFile(caminho).create(def).ok()) << arquivo.toStdString();
        return caminho;
    }
    static QStringList campos(const QString &caminho)
    {
        QStringList nomes;
        auto def = platform::db::TableFile(caminho).definition();
        if (def)
            for (const FieldDef &f : def->fields)
                nomes << f.name;
        return nomes;
    }
    static int tamanho(const QString &caminho, const QString &campo)
    {
        auto def = platform::db::TableFile(caminho).definition();
        for (const FieldDef &f : def->fields)
            if (f.name == campo)
                return f.size;
        return -1;
    }
    platform::Status abrir(platform::db::Table &t, const QString &arquivo, const QString &catalogo)
    {
        t.setDatabaseName(raiz.path());
        t.setTableName(arquivo);
        t.events().beforeOpen = [this, catalogo](platform::db::Dataset &d) {
            return atualizacao.VerificarAlteracoesEstrutura(static_cast<platform::db::Table &>(d), catalogo);
        };
        return t.open();
    }
};

TEST_F(FolhaAtualizacaoTest, ArquivoCriadoPeloCatalogoNaoMuda)
{
    for (const char *nome : {"FUNC.DB", "EMPRESAS.DB", "SOCIOS.DB", "AUTON.DB", "RESC.DB", "IRRF.DB"}) {
        const QString caminho = criar(QString::fromLatin1(nome),
                                      common::tabelas::DefinicaoTabela(*CarregarEstruturaFolha(nome)));
        const QStringList antes = campos(caminho);
        ASSERT_TRUE(atualizacao.AtualizarArquivo(caminho, QString::fromLatin1(nome)).ok());
        EXPECT_EQ(campos(caminho), antes) << nome;
    }
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

// Um arquivo que já tem o campo sondado pelo primeiro passo ainda recebe os campos dos
// passos seguintes: cada passo tem a sua própria sonda.
TEST_F(FolhaAtualizacaoTest, CadaPassoSondaPorSiMesmoComOPrimeiroJaAplicado)
{
    const QStringList faltam{folha::campos::Ctps2.texto(), folha::campos::ValeTransp_VlrTotlMes.texto(),
                             folha::campos::ValeRef_QtdeMes.texto(), folha::campos::NovoCBO.texto()};
    const QString caminho = criar(QStringLiteral("FUNC.DB"), antiga("FUNC.DB", faltam));
    ASSERT_TRUE(campos(caminho).contains(folha::campos::CodgFichaFunc.texto()));
    {
        platform::db::Table t(&sessao);
        t.setName(QStringLiteral("Func"));
        ASSERT_TRUE(abrir(t, QStringLiteral("FUNC.DB"), QStringLiteral("FUNC.DB")).ok());
        ASSERT_TRUE(t.append().ok());
        ASSERT_TRUE(t.field(folha::campos::Nome).setAsString(QStringLiteral("Ana")));
        ASSERT_TRUE(t.field(folha::campos::Ctps2).setAsString(QStringLiteral("12345")));
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }
    for (const QString &campo : faltam)
        EXPECT_TRUE(campos(caminho).contains(campo)) << campo.toStdString();
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

TEST_F(FolhaAtualizacaoTest, EmpresasAntigaGanhaCamposECorreioAlargadoComOsValores)
{
    const QString caminho =
        criar(QStringLiteral("EMPRESAS.DB"),
              antiga("EMPRESAS.DB",
                     {folha::campos::ExportaDIRF.texto(), folha::campos::Celular.texto(), folha::campos::EmpresaInativa.texto(),
                      folha::campos::RespResc_Nome.texto(), folha::campos::RespResc_CPF.texto(), folha::campos::RespResc_Cargo.texto()},
                     {{folha::campos::Correio_Eletronico.texto(), 30}, {folha::campos::Telefone.texto(), 14}}));
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(raiz.path());
        t.setTableName(QStringLiteral("EMPRESAS.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(folha::campos::Codigo).setAsString(QStringLiteral("0001"));
        t.field(folha::campos::Correio_Eletronico).setAsString(QStringLiteral("dp@padaria.com.br"));
        t.field(folha::campos::Telefone).setAsString(QStringLiteral("(11) 3333-4444"));
        ASSERT_TRUE(t.post().ok());
    }
    ASSERT_EQ(tamanho(caminho, folha::campos::Correio_Eletronico), 30);
    ASSERT_EQ(tamanho(caminho, folha::campos::Telefone), 14);
    ASSERT_TRUE(atualizacao.AtualizarArquivo(caminho, QStringLiteral("empresas.db")).ok());
    EXPECT_EQ(tamanho(caminho, folha::campos::Correio_Eletronico), 250);
    // O celular de nove algarismos com o DDD e a pontuação cabe no telefone e no celular.
    EXPECT_EQ(tamanho(caminho, folha::campos::Telefone), 20);
    EXPECT_EQ(tamanho(caminho, folha::campos::Celular), 20);
    for (const auto &campo : {folha::campos::ExportaDIRF, folha::campos::Celular, folha::campos::EmpresaInativa,
                              folha::campos::RespResc_Nome, folha::campos::RespResc_Cargo})
        EXPECT_TRUE(campos(caminho).contains(campo.texto())) << campo.utf8();

    platform::db::Table t(&sessao);
    t.setDatabaseName(raiz.path());
    t.setTableName(QStringLiteral("EMPRESAS.DB"));
    ASSERT_TRUE(t.open().ok());
    EXPECT_EQ(t.field(folha::campos::Correio_Eletronico).asString(), QStringLiteral("dp@padaria.com.br"));
    EXPECT_EQ(t.field(folha::campos::Telefone).asString(), QStringLiteral("(11) 3333-4444"));
    EXPECT_EQ(t.field(folha::campos::Codigo).asString(), QStringLiteral("0001"));
}

TEST_F(FolhaAtualizacaoTest, ItensDaEmpresaPeloNomeDoArquivoETabelaSemListaNemSondada)
{
    const QString pagf = criar(QStringLiteral("PagF0001.db"), antiga("PAGF.DB", {folha::campos::Obsv.texto()}));
    platform::db::Table t(&sessao);
    ASSERT_TRUE(abrir(t, QStringLiteral("PagF0001.db"), QStringLiteral("PAGF.DB")).ok());
    EXPECT_TRUE(t.findField(folha::campos::Obsv) != nullptr);
    EXPECT_EQ(tamanho(pagf, folha::campos::Obsv), 150);
    t.close();

    // PAGA.DB não tem lista: o arquivo antigo abre como está.
    criar(QStringLiteral("Paga0001.db"), antiga("PAGA.DB", {folha::campos::Obsv.texto()}));
    platform::db::Table paga(&sessao);
    ASSERT_TRUE(abrir(paga, QStringLiteral("Paga0001.db"), QStringLiteral("PAGA.DB")).ok());
    EXPECT_EQ(ListaAtualizacaoFolha(QStringLiteral("PAGA.DB")).size(), 0u);
    EXPECT_TRUE(ui.mensagens().isEmpty());
}

// A senha do contabilista não fica no arquivo que todas as estações leem; o resto da
// linha fica.
TEST_F(FolhaAtualizacaoTest, SenhaDoContabilistaSaiDoArquivoCompartilhado)
{
    // O campo dos arquivos antigos é o que o passo da lista apaga.
    const auto lista = ListaAtualizacaoFolha(QStringLiteral("CONTADOR.DB"));
    ASSERT_EQ(lista.size(), 1u);
    const QString senha = QString::fromUtf8(lista[0].clausula).section(u' ', 1);
    TableDef def = common::tabelas::DefinicaoTabela(*CarregarEstruturaFolha("CONTADOR.DB"));
    ASSERT_FALSE(std::any_of(def.fields.begin(), def.fields.end(), [&](const FieldDef &f) { return f.name == senha; }))
        << "o catálogo não declara senha em CONTADOR.DB";
    def.fields.push_back(FieldDef{senha, platform::db::FieldKind::Text, 20});
    const QString caminho = criar(QStringLiteral("CONTADOR.DB"), def);
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(raiz.path());
        t.setTableName(QStringLiteral("CONTADOR.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(folha::campos::Nome_do_Contabilista).setAsString(QStringLiteral("Maria Souza"));
        t.field(senha).setAsString(QStringLiteral("1234"));
        ASSERT_TRUE(t.post().ok());
    }
    platform::db::Table t(&sessao);
    ASSERT_TRUE(abrir(t, QStringLiteral("CONTADOR.DB"), QStringLiteral("CONTADOR.DB")).ok());
    EXPECT_FALSE(campos(caminho).contains(senha));
    EXPECT_EQ(t.field(folha::campos::Nome_do_Contabilista).asString(), QStringLiteral("Maria Souza"));
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

TEST(FolhaAtualizacaoTexto, TituloDaFalhaSegueOCadastroDeEmpresas)
{
    EXPECT_EQ(AtualizacaoEstrutura::TextoFalha(true, QStringLiteral("FUNC.DB"), QStringLiteral("ADD Ctps2 CHARACTER(10)"),
                                               QStringLiteral("Table is busy.")),
              QStringLiteral("ERRO NA ATUALIZAÇÃO DA ESTRUTURA DE UMA TABELA\rInformações sobre a tabela: \r\r"
                             "Tabela: FUNC.DB\r\rCampos: ADD Ctps2 CHARACTER(10)\r\rMensagem para suporte: Table is busy."));
    EXPECT_EQ(AtualizacaoEstrutura::TextoFalha(false, QStringLiteral("FUNC.DB"), QStringLiteral("ADD Ctps2 CHARACTER(10)"),
                                               QStringLiteral("Table is busy.")),
              QStringLiteral("REESTRUTURAÇÃO DE TABELA NÃO REALIZADA\rInformações sobre a tabela: \r\r"
                             "Tabela: FUNC.DB\rCampos: ADD Ctps2 CHARACTER(10)\r\rMensagem para suporte: Table is busy."));
}

} // namespace
