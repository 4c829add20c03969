// Atualização da estrutura ao abrir: um arquivo criado com uma lista de campos antiga
// ganha os campos que lhe faltam e os textos alargados, com as linhas e os valores
// mantidos; cada passo confere o arquivo por si; e o catálogo já traz tudo o que as
// atualizações acrescentam, para que um arquivo novo nasça completo.
#include "fiscal/tabelas/atualizacaoestrutura.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/alterstatement.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"

using namespace fiscal::tabelas;
using platform::db::FieldDef;
using platform::db::FieldKind;

namespace {

TEST(ListasAtualizacao, CatalogoTrazTodoCampoQueAsAtualizacoesCriam)
{
    EXPECT_EQ(ListasAtualizacao().size(), 29u);
    int passos = 0;
    for (const ListaAtualizacao &l : ListasAtualizacao()) {
        const DefTabela *t = CarregarEstrutura(l.tabela);
        ASSERT_NE(t, nullptr) << l.tabela;
        const platform::db::TableDef def = DefinicaoTabela(*t);
        for (const PassoAtualizacao &p : l.lista()) {
            ++passos;
            SCOPED_TRACE(std::string(l.tabela) + " " + p.campo);
            if (p.tipo == PassoAtualizacao::Tipo::Chave) {
                for (const QString &campo : platform::db::IndexDef::splitFields(QString::fromUtf8(p.clausula)))
                    EXPECT_NE(def.field(campo), nullptr) << campo.toStdString();
                continue;
            }
            if (p.tipo == PassoAtualizacao::Tipo::Alargar) {
                const FieldDef *f = def.field(QString::fromUtf8(p.campo));
                ASSERT_NE(f, nullptr);
                EXPECT_GE(f->size, p.tamanho);
                continue;
            }
            auto comando = platform::db::parseAlterStatement(QStringLiteral("ALTER TABLE \"X.DB\" ")
                                                             + QString::fromUtf8(p.clausula));
            ASSERT_TRUE(comando.ok()) << comando.error().text().toStdString();
            for (const platform::db::AlterAction &a : comando->actions) {
                if (a.kind != platform::db::AlterAction::Kind::Add)
                    continue;
                const FieldDef *f = def.field(a.field.name);
                ASSERT_NE(f, nullptr) << "falta no catálogo: " << a.field.name.toStdString();
                EXPECT_EQ(f->name, a.field.name) << "mesma caixa";
                EXPECT_EQ(f->kind, a.field.kind) << a.field.name.toStdString();
                if (f->kind == FieldKind::Text)
                    EXPECT_EQ(f->size, a.field.size) << a.field.name.toStdString();
            }
        }
    }
    EXPECT_EQ(passos, 99);
}

/// Um arquivo antigo: a estrutura do catálogo sem alguns campos e com textos mais estreitos.
struct ArquivoAntigo {
    const char *nome;
    const char *tabela;
    std::vector<const char *> semCampos;
    std::vector<std::pair<const char *, int>> estreitos;
    std::vector<std::pair<const char *, const char *>> valores;  ///< campo e valor gravados antes
};

void PrintTo(const ArquivoAntigo &a, std::ostream *os) { *os << a.nome; }

const ArquivoAntigo kArquivos[] = {
    {"empresa_sem_municipio_e_titulos", "EMPRESA2.DB",
     {"COD_MUN", "Sped_Path", "CtaRP_Ind_Emit", "CtaRP_Ind_Tit", "CtaRP_Descr_Tit"},
     {{"CNAE", 7}},
     {{"Código", "0001"}, {"CNAE", "4711301"}, {"RGSocio", "12345"}}},
    {"empresa_sem_passos_do_meio", "EMPRESA2.DB",
     {"AliqIcms", "CPFSocio", "CodAcessoRFB", "NumrReciboUltmIRPF", "SN_VariosAnexos", "SN_AnexoPrincipal",
      "SN_FatAnoAnterior", "SN_UltmAliq", "CodEmpresaDP"},
     {{"Correio Eletrônico", 60}},
     {{"Código", "0002"}, {"Correio Eletrônico", "contato@exemplo.com.br"}}},
    {"entradas_sem_icms_at", "ENTR.DB", {"BCIcmsAT", "IcmsAT"}, {}, {{"Nota", "123"}}},
    {"entradas_com_notas_estreitas_e_conta_curta", "ENTR.DB", {"UsoDinamico1"},
     {{"Nota", 7}, {"NotaA", 7}, {"Espécie", 4}, {"CODCONTA", 2}},
     {{"Nota", "1234567"}, {"Espécie", "NF"}, {"CODCONTA", "12"}}},
    {"servicos_sem_natureza", "SERV.DB", {"NatzOprc"}, {}, {{"Nota", "55"}}},
    {"titulos_a_receber_antigos", "RCBR.DB", {"Ind_Emit", "Ind_Tit", "Descr_Tit"}, {}, {}},
    {"estoque_sem_servico", "RCPE.DB", {"CodigoServico", "CodigoTerminal"}, {}, {{"Nota", "99"}}},
    {"estoque_com_documento_estreito", "RCPE.DB", {},
     {{"Especie", 4}, {"Nota", 7}, {"NotaA", 7}},
     {{"Especie", "NFe"}, {"Nota", "1234567"}, {"NotaA", "7654321"}, {"Serie", "1"}}},
    {"mapa_fiscal_estreito", "MAPAFISC.DB", {},
     {{"NCOOID", 6}, {"NumrSerieFabric", 15}},
     {{"NCOOID", "000123"}, {"NumrSerieFabric", "BE0512345678901"}}},
};

class AtualizacaoArquivoAntigo : public teste::AmbienteTabelas,
                                 public testing::WithParamInterface<ArquivoAntigo> {};

TEST_P(AtualizacaoArquivoAntigo, GanhaOsCamposEMantemOsValores)
{
    const ArquivoAntigo &caso = GetParam();
    const platform::db::TableDef atual = DefinicaoTabela(*CarregarEstrutura(caso.tabela));
    platform::db::TableDef antiga = atual;
    for (const char *c : caso.semCampos)
        std::erase_if(antiga.fields, [&](const FieldDef &f) { return f.name == QString::fromUtf8(c); });
    for (auto [c, n] : caso.estreitos)
        for (FieldDef &f : antiga.fields)
            if (f.name == QString::fromUtf8(c))
                f.size = n;
    const QString arquivo = QStringLiteral("ANTIGO.DB");
    ASSERT_TRUE(platform::db::TableFile(pastas.exercicio, arquivo).create(antiga).ok());
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.exercicio);
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        for (auto [c, v] : caso.valores)
            ASSERT_TRUE(t.field(QString::fromUtf8(c)).setAsString(QString::fromUtf8(v)));
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }

    AtualizacaoEstrutura atualizacao(sessao, ui, [] { return true; });
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastas.exercicio);
    t.setTableName(arquivo);
    t.events().beforeOpen = [&](platform::db::Dataset &) {
        return atualizacao.VerificarAlteracoesEstrutura(t, QString::fromUtf8(caso.tabela));
    };
    ASSERT_TRUE(t.open().ok()) << t.lastError().text().toStdString();
    EXPECT_TRUE(usuario.textos().isEmpty()) << usuario.textos().join(u'|').toStdString();

    for (const FieldDef &f : atual.fields) {
        const FieldDef *lido = t.definition().field(f.name);
        ASSERT_NE(lido, nullptr) << "faltou " << f.name.toStdString();
        EXPECT_EQ(lido->kind, f.kind) << f.name.toStdString();
        if (f.kind == FieldKind::Text)
            EXPECT_GE(lido->size, f.size) << f.name.toStdString();
    }
    ASSERT_EQ(t.recordCount(), 1);
    for (auto [c, v] : caso.valores)
        EXPECT_EQ(t.field(QString::fromUtf8(c)).asString(), QString::fromUtf8(v)) << c;

    // A segunda abertura não muda nada.
    t.close();
    const auto antes = platform::db::TableFile(pastas.exercicio, arquivo).definition();
    ASSERT_TRUE(t.open().ok());
    EXPECT_EQ(t.definition().fields, antes->fields);
}

INSTANTIATE_TEST_SUITE_P(Arquivos, AtualizacaoArquivoAntigo, testing::ValuesIn(kArquivos),
                         [](const auto &info) { return std::string(info.param.nome); });

class AtualizacaoTest : public teste::AmbienteTabelas {};

// Os complementos do SPED de um documento guardam muitas linhas dele (duas notas
// referenciadas, dois processos): um arquivo antigo, com a chave só do documento,
// ganha na abertura a chave com os campos da linha, e as linhas que já tinha ficam.
TEST_F(AtualizacaoTest, ComplementoDoDocumentoGuardaVariasLinhas)
{
    const struct {
        const char *tabela;
        const char *campo;  ///< o que distingue as linhas de um documento
    } casos[] = {{"NFRF.DB", "NotaRef"}, {"PCRF.DB", "Num_Proc"}, {"CFRF.DB", "Num_Doc"},
                 {"DORF.DB", "Num_DA"}, {"OPIM.DB", "Num_Doc_Imp"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabela);
        const platform::db::TableDef atual = DefinicaoTabela(*CarregarEstrutura(c.tabela));
        platform::db::TableDef antiga = atual;
        for (platform::db::IndexDef &i : antiga.indexes)
            if (i.primary)
                i.fields = QStringList{QStringLiteral("ID"), QStringLiteral("Data"), QStringLiteral("Espécie"),
                                       QStringLiteral("Série"), QStringLiteral("Nota"), QStringLiteral("NotaA"),
                                       QStringLiteral("CNPJ"), QStringLiteral("TipoNF")};
        const QString arquivo = QStringLiteral("REF") + QString::fromLatin1(c.tabela).left(4) + QStringLiteral(".DB");
        ASSERT_TRUE(platform::db::TableFile(pastas.exercicio, arquivo).create(antiga).ok());
        const auto gravar = [&](platform::db::Table &t, const char *valor) {
            EXPECT_TRUE(t.append().ok());
            t.field(QStringLiteral("ID")).setAsInteger(7);
            t.field(QStringLiteral("Data")).setAsDate(QDate(2010, 3, 5));
            t.field(QStringLiteral("Espécie")).setAsString(QStringLiteral("NF"));
            t.field(QStringLiteral("Nota")).setAsString(QStringLiteral("000500"));
            t.field(QStringLiteral("TipoNF")).setAsString(QStringLiteral("E"));
            t.field(QString::fromLatin1(c.campo)).setAsString(QString::fromLatin1(valor));
            return t.post();
        };
        {
            platform::db::Table t(&sessao);
            t.setDatabaseName(pastas.exercicio);
            t.setTableName(arquivo);
            ASSERT_TRUE(t.open().ok());
            ASSERT_TRUE(gravar(t, "000077").ok());
        }
        AtualizacaoEstrutura atualizacao(sessao, ui, [] { return true; });
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.exercicio);
        t.setTableName(arquivo);
        t.events().beforeOpen = [&](platform::db::Dataset &) {
            return atualizacao.VerificarAlteracoesEstrutura(t, QString::fromLatin1(c.tabela));
        };
        ASSERT_TRUE(t.open().ok()) << t.lastError().text().toStdString();
        EXPECT_TRUE(usuario.textos().isEmpty()) << usuario.textos().join(u'|').toStdString();
        EXPECT_EQ(t.definition().primaryKey()->fields, atual.primaryKey()->fields);
        const platform::Status segunda = gravar(t, "000078");
        EXPECT_TRUE(segunda.ok()) << segunda.error().text().toStdString();
        EXPECT_EQ(t.recordCount(), 2);
        // A mesma linha outra vez continua recusada.
        EXPECT_FALSE(gravar(t, "000078").ok());
        static_cast<void>(t.cancel());
    }
}

TEST_F(AtualizacaoTest, ArquivoDoCatalogoAtualNaoMuda)
{
    const platform::db::TableDef atual = DefinicaoTabela(*CarregarEstrutura("ENTR.DB"));
    ASSERT_TRUE(platform::db::TableFile(pastas.exercicio, QStringLiteral("ENTR0001.DB")).create(atual).ok());
    AtualizacaoEstrutura atualizacao(sessao, ui);
    const QString caminho = QDir(pastas.exercicio).filePath(QStringLiteral("ENTR0001.DB"));
    EXPECT_TRUE(atualizacao.AtualizarArquivo(caminho, QStringLiteral("ENTR.DB")).ok());
    EXPECT_EQ(platform::db::TableFile(caminho).definition()->fields, atual.fields);
    EXPECT_TRUE(ListaDaTabela(QStringLiteral("NFTB.DB")).empty());
    EXPECT_EQ(ListaDaTabela(QStringLiteral("empresa2.db")).size(), 18u);
}

TEST_F(AtualizacaoTest, TextoDaFalhaConformeOCadastroAberto)
{
    EXPECT_EQ(AtualizacaoEstrutura::TextoFalha(true, QStringLiteral("Entr0001.DB"), QStringLiteral("ADD X MONEY"),
                                               QStringLiteral("travado")),
              QStringLiteral("ERRO NA ATUALIZAÇÃO DA ESTRUTURA DE UMA TABELA\rInformações sobre a tabela: \r\r"
                             "Tabela: Entr0001.DB\rCampos: ADD X MONEY\r\rMensagem para suporte: travado"));
    EXPECT_TRUE(AtualizacaoEstrutura::TextoFalha(false, {}, {}, {})
                    .startsWith(QStringLiteral("REESTRUTURAÇÃO DE TABELA NÃO REALIZADA\r")));
}

} // namespace
