// Criação e verificação das tabelas a partir do catálogo: a passagem do sistema e a
// de uma empresa criam cada arquivo com todos os campos e índices, uma segunda
// passagem não perde linhas, e a recriação forçada só anda com o código do dia.
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/codigoservico.h"
#include "fiscal/tabelas/criacaotabelas.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/linhasiniciais.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>

using namespace fiscal::tabelas;

namespace {

class CriacaoTabelasTest : public teste::AmbienteTabelas {
protected:
    ManutencaoSistema manutencao{sessao, pastas, ui, modulos};
    CriacaoTabelas criacao{sessao, manutencao};

    static int arquivosEm(const QString &pasta)
    {
        return static_cast<int>(QDir(pasta).entryList({QStringLiteral("*.DB")}, QDir::Files).size());
    }

    /// Confere um arquivo contra o catálogo: os mesmos campos, na ordem, e os mesmos índices.
    static void confereComCatalogo(const QString &caminho, const DefTabela &t)
    {
        SCOPED_TRACE(caminho.toStdString());
        auto lida = platform::db::TableFile(caminho).definition();
        ASSERT_TRUE(lida.ok()) << lida.error().text().toStdString();
        const platform::db::TableDef esperada = DefinicaoTabela(t);
        EXPECT_EQ(lida->fields, esperada.fields);
        ASSERT_EQ(lida->indexes.size(), esperada.indexes.size());
        for (size_t i = 0; i < esperada.indexes.size(); ++i) {
            EXPECT_EQ(lida->indexes[i].name, esperada.indexes[i].name);
            EXPECT_EQ(lida->indexes[i].fields, esperada.indexes[i].fields);
            EXPECT_EQ(lida->indexes[i].descending, esperada.indexes[i].descending);
        }
    }
};

TEST_F(CriacaoTabelasTest, PassagemDoSistemaCriaInstalacaoSistemaEModelos)
{
    modulos.codigo = QStringLiteral("0001");
    auto r = criacao.VerificarTabelas(QString());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_TRUE(*r);
    EXPECT_TRUE(usuario.textos().isEmpty()) << usuario.textos().join(u'|').toStdString();
    EXPECT_EQ(arquivosEm(pastas.instalacao), 2);
    EXPECT_EQ(arquivosEm(pastas.dados), 87 + 72);
    EXPECT_EQ(arquivosEm(pastas.exercicio), 0);
    for (const DefTabela &t : Catalogo()) {
        const QString pasta = t.escopo == EscopoTabela::Instalacao ? pastas.instalacao : pastas.dados;
        confereComCatalogo(QDir(pasta).filePath(QString::fromUtf8(t.nome)), t);
    }
    EXPECT_EQ(modulos.posicionadaEm, QStringLiteral("0001")) << "a empresa atual volta a ser a de antes";
}

TEST_F(CriacaoTabelasTest, PassagemDaEmpresaCriaAsTabelasDoExercicio)
{
    auto r = criacao.VerificarTabelas(QStringLiteral("0001"));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(arquivosEm(pastas.exercicio), 72);
    EXPECT_EQ(arquivosEm(pastas.dados), 0) << "nada na pasta de dados";
    EXPECT_FALSE(QDir(pastas.instalacao).exists(QStringLiteral("ARQUIVOS.DB")));
    for (const DefTabela &t : Catalogo())
        if (t.escopo == EscopoTabela::Empresa)
            confereComCatalogo(QDir(pastas.exercicio).filePath(*NomeArquivoEmpresa(PrefixoTabela(t), u"0001")), t);
}

TEST_F(CriacaoTabelasTest, SegundaPassagemMantemAsLinhasERefazIndices)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QStringLiteral("0001")).ok());
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.exercicio);
        t.setTableName(QStringLiteral("Entr0001.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        ASSERT_TRUE(t.field(QStringLiteral("Nota")).setAsString(QStringLiteral("000123")));
        ASSERT_TRUE(t.post().ok());
        t.close();
    }
    ASSERT_TRUE(criacao.VerificarTabelas(QStringLiteral("0001")).ok());
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastas.exercicio);
    t.setTableName(QStringLiteral("ENTR0001.DB"));
    ASSERT_TRUE(t.open().ok());
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field(QStringLiteral("Nota")).asString(), QStringLiteral("000123"));
    EXPECT_EQ(t.definition().indexes.size(), CarregarEstrutura("ENTR.DB")->quantidadeIndices);
}

// Um arquivo da empresa que não se lê termina a passagem com o erro; as tabelas do
// sistema que ela fechou abrem de novo e a empresa atual volta a ser a de antes.
TEST_F(CriacaoTabelasTest, PassagemQueParaNumErroReabreOSistemaEVoltaAEmpresa)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    ASSERT_TRUE(criacao.VerificarTabelas(QStringLiteral("0002")).ok());
    platform::db::Table empresas(&sessao);
    empresas.setDatabaseName(pastas.dados);
    empresas.setTableName(QStringLiteral("EMPRESA2.DB"));
    modulos.sistema.push_back({&empresas, QStringLiteral("Empresas")});
    modulos.fechar.push_back(&empresas);
    ASSERT_TRUE(empresas.open().ok());
    {
        QFile estragado(QDir(pastas.exercicio).filePath(QStringLiteral("HCCA0002.DB")));
        ASSERT_TRUE(estragado.open(QIODevice::WriteOnly | QIODevice::Truncate));
        estragado.write(QByteArray(4096, 'x'));
    }
    modulos.codigo = QStringLiteral("0001");
    auto r = criacao.VerificarTabelas(QStringLiteral("0002"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(empresas.isActive()) << "as tabelas do sistema ficaram fechadas";
    EXPECT_EQ(modulos.posicionadaEm, QStringLiteral("0001")) << "a empresa atual volta a ser a de antes";
}

TEST_F(CriacaoTabelasTest, CodigoDeEmpresaInvalidoNaoCriaNada)
{
    for (const QString &codigo : {QStringLiteral("../x"), QStringLiteral("00 1"), QStringLiteral("00001"),
                                  QStringLiteral("0\"1;")}) {
        SCOPED_TRACE(codigo.toStdString());
        EXPECT_FALSE(criacao.VerificarTabelas(codigo).ok());
    }
    EXPECT_EQ(arquivosEm(pastas.exercicio), 0);
    EXPECT_EQ(arquivosEm(pastas.dados), 0);
}

TEST_F(CriacaoTabelasTest, TabelaForaDoCatalogoMostraErroDeCriacao)
{
    criacao.CarregarEstrutura(QStringLiteral("naoexiste.db"));
    const QString caminho = QDir(pastas.dados).filePath(QStringLiteral("NAOEXISTE.DB"));
    EXPECT_FALSE(criacao.CriarTabela(caminho));
    ASSERT_EQ(usuario.textos().size(), 1);
    EXPECT_TRUE(usuario.textos().first().startsWith(QStringLiteral("Erro na criação da tabela: \r") + caminho));
    EXPECT_TRUE(usuario.textos().first().contains(QStringLiteral("\r\rMensagem para suporte: \r")));
}

TEST_F(CriacaoTabelasTest, TabelaSemIndiceNaoGanhaIndice)
{
    criacao.CarregarEstrutura(QStringLiteral("bens.db"));
    EXPECT_TRUE(criacao.estrutura().indexes.empty());
    const QString caminho = QDir(pastas.exercicio).filePath(QStringLiteral("BENS0001.DB"));
    ASSERT_TRUE(criacao.CriarTabela(caminho));
    EXPECT_TRUE(criacao.CriarIndice(caminho).ok());
    EXPECT_TRUE(usuario.textos().isEmpty());
}

TEST_F(CriacaoTabelasTest, RecriacaoForcadaSoComOCodigoDoDia)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QStringLiteral("0001")).ok());
    const QString entr = QDir(pastas.exercicio).filePath(QStringLiteral("ENTR0001.DB"));
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.exercicio);
        t.setTableName(QStringLiteral("ENTR0001.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        ASSERT_TRUE(t.post().ok());
    }
    // Código errado: termina sem mensagem e sem mexer no arquivo.
    usuario.sim().digitar(QStringLiteral("xxxxx"));
    EXPECT_TRUE(platform::db::isSilentAbort(criacao.ForcarCriacaoTabela().error()));
    EXPECT_EQ(usuario.pendentes(), 0);
    EXPECT_EQ(platform::db::TableFile(entr).info()->recordCount, 1);

    // Código certo, pasta do exercício, empresa 0001, resposta "Entr.db": o arquivo é recriado vazio.
    modulos.escolha = QStringLiteral("0001");
    usuario.sim().digitar(CodigoServicoDoDia()).digitar(pastas.exercicio).digitar(QStringLiteral("Entr.db"));
    EXPECT_TRUE(criacao.ForcarCriacaoTabela().ok());
    EXPECT_EQ(usuario.pendentes(), 0);
    EXPECT_EQ(platform::db::TableFile(entr).info()->recordCount, 0);

    // Uma pasta fora das do programa é recusada.
    usuario.sim().digitar(CodigoServicoDoDia()).digitar(raiz.path()).digitar(QStringLiteral("Entr.db"));
    EXPECT_FALSE(criacao.ForcarCriacaoTabela().ok());
}

TEST_F(CriacaoTabelasTest, ReindexarSistemaPerguntaAntes)
{
    usuario.nao();
    EXPECT_TRUE(platform::db::isSilentAbort(criacao.ReindexarSistema().error()));
    EXPECT_EQ(arquivosEm(pastas.dados), 0);
    usuario.sim();
    EXPECT_TRUE(criacao.ReindexarSistema().ok());
    EXPECT_EQ(arquivosEm(pastas.dados), 87 + 72);
}

// As tabelas de referência do sistema saem com as linhas oficiais (CFOP, espécies,
// situações, unidades, UF, municípios); uma nova passagem não repete nem muda as
// linhas, nem devolve as que o escritório apagou.
class TabelasDeReferenciaTest : public CriacaoTabelasTest {
protected:
    /// O texto do campo `campo` da linha de chave `chave` da tabela `arquivo` da
    /// pasta de dados; "(sem linha)" quando a chave não está lá.
    QString valor(const char *arquivo, const QVariantList &chave, const char *campo)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.dados);
        t.setTableName(QString::fromUtf8(arquivo));
        if (!t.open().ok())
            return QStringLiteral("(não abre)");
        auto achou = t.findKey(chave);
        if (!achou.ok() || !*achou)
            return QStringLiteral("(sem linha)");
        return t.field(QString::fromUtf8(campo)).asString();
    }
    qint64 linhas(const char *arquivo)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.dados);
        t.setTableName(QString::fromUtf8(arquivo));
        return t.open().ok() ? t.recordCount() : -1;
    }
};

struct LinhaDeReferencia {
    const char *arquivo;
    std::vector<const char *> chave;
    const char *campo;
    const char *esperado;
};

TEST_F(TabelasDeReferenciaTest, PassagemDoSistemaEntregaAsLinhasOficiais)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    EXPECT_TRUE(usuario.textos().isEmpty()) << usuario.textos().join(u'|').toStdString();
    const LinhaDeReferencia casos[] = {
        {"NOVOCFOP.DB", {"5102"}, "Descrição", "Venda de mercadoria adquirida ou recebida de terceiros"},
        {"NOVOCFOP.DB", {"5102"}, "CfTotFat", "S"},
        {"NOVOCFOP.DB", {"5102"}, "CfTotDevFat", "N"},
        {"NOVOCFOP.DB", {"1202"}, "CfTotDevFat", "S"},
        {"NOVOCFOP.DB", {"1102"}, "CfTotCmpr", "S"},
        {"NOVOCFOP.DB", {"5202"}, "CfTotDevCmpr", "S"},
        {"NOVOCFOP.DB", {"5551"}, "CfTotFat", "N"},
        {"NOVOCFOP.DB", {"5100"}, "Descrição", "(sem linha)"},
        {"NFMOD.DB", {"NF"}, "Modelo", "01"},
        {"NFMOD.DB", {"NF"}, "RegSintegra", "50"},
        {"NFMOD.DB", {"NFE"}, "Modelo", "55"},
        {"NFMOD.DB", {"ECF"}, "RegSintegra", "60"},
        {"NFMOD.DB", {"CTRC"}, "RegSintegra", "70"},
        {"SITDOCF.DB", {"02"}, "DescrSit", "Documento cancelado"},
        {"UNDDMDDA.DB", {"KG", "G"}, "FtorCnvs", "1000"},
        {"UNDDMDDA.DB", {"UN", "UN"}, "DscrUnddMdda", "Unidade"},
        {"TABUF.DB", {"SP"}, "UF por extenso", "São Paulo"},
        {"TB7MUNIC.DB", {"3550308"}, "NoMunicipio", "SAO PAULO"},
    };
    for (const LinhaDeReferencia &c : casos) {
        QVariantList chave;
        for (const char *parte : c.chave)
            chave << QString::fromUtf8(parte);
        EXPECT_EQ(valor(c.arquivo, chave, c.campo), QString::fromUtf8(c.esperado))
            << c.arquivo << " " << c.chave.front() << " " << c.campo;
    }
    EXPECT_EQ(linhas("TABUF.DB"), 27);
    EXPECT_EQ(linhas("TB7MUNIC.DB"), 5571);
    EXPECT_EQ(linhas("SITDOCF.DB"), 9);
}

// Cada valor entregue cabe no seu campo (nada cortado ao gravar), cada coluna é um
// campo da tabela e nenhuma chave se repete.
TEST(LinhasDeReferencia, CabemNosCamposDoCatalogoSemChaveRepetida)
{
    QStringList tabelas = TabelasDoSistemaComLinhasIniciais();
    tabelas.removeAll(QStringLiteral("IMPR.DB"));
    ASSERT_EQ(tabelas.size(), 7) << tabelas.join(u' ').toStdString();
    for (const QString &nome : tabelas) {
        SCOPED_TRACE(nome.toStdString());
        const DefTabela *t = CarregarEstrutura(nome.toStdString());
        ASSERT_NE(t, nullptr);
        const auto linhas = LinhasDeReferencia(nome);
        ASSERT_TRUE(linhas) << linhas.error().text().toStdString();
        const platform::db::TableDef definicao = DefinicaoTabela(*t);
        const QStringList chave = CamposChaveReferencia(nome);
        ASSERT_FALSE(chave.isEmpty());
        for (const QString &campo : chave)
            ASSERT_TRUE(linhas->colunas.contains(campo)) << campo.toStdString();
        QSet<QString> chaves;
        for (const auto &linha : linhas->linhas) {
            QStringList valoresChave;
            for (const QString &campo : chave)
                valoresChave << linha.valores.at(linhas->colunas.indexOf(campo)).toUpper();
            EXPECT_FALSE(chaves.contains(valoresChave.join(u'|'))) << valoresChave.join(u'|').toStdString();
            chaves.insert(valoresChave.join(u'|'));
            for (int i = 0; i < linhas->colunas.size(); ++i) {
                const platform::db::FieldDef *campo = definicao.field(linhas->colunas.at(i));
                if (!campo)
                    continue;  // coluna de outra tabela do mesmo arquivo (a UF dos municípios)
                if (campo->kind == platform::db::FieldKind::Text)
                    EXPECT_LE(linha.valores.at(i).size(), campo->size)
                        << campo->name.toStdString() << ": " << linha.valores.at(i).toStdString();
            }
        }
    }
    for (const char *fora : {"PAISES.DB", "MUNIC.DB"})
        EXPECT_TRUE(LinhasDeReferencia(QString::fromUtf8(fora))) << fora;
    EXPECT_FALSE(LinhasDeReferencia(QStringLiteral("ENTR.DB")));
}

// Os históricos padrão que os padrões do programa usam (o "9999" do encerramento e os
// da integração da folha) vêm com a pasta de dados; numa pasta cujo escritório já tem
// históricos, os códigos dele ficam com os textos dele e só os que faltam entram.
TEST_F(TabelasDeReferenciaTest, HistoricosPadraoEntramSemMudarOsDoEscritorio)
{
    const QString caminho = platform::db::tablePath(pastas.dados, QStringLiteral("HISTCONT.DB"));
    {
        ASSERT_TRUE(platform::db::TableFile(caminho).create(DefinicaoTabela(*CarregarEstrutura("HISTCONT.DB"))).ok());
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.dados);
        t.setTableName(QStringLiteral("HISTCONT.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(QStringLiteral("CodHist")).setAsString(QStringLiteral("3001"));
        t.field(QStringLiteral("DescrHist1")).setAsString(QStringLiteral("FOLHA DO ESCRITORIO"));
        ASSERT_TRUE(t.post().ok());
    }
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastas.dados);
    t.setTableName(QStringLiteral("HISTCONT.DB"));
    ASSERT_TRUE(t.open().ok());
    QHash<QString, QStringList> textos;
    for (auto s = t.first(); s && !t.eof(); s = t.next()) {
        const QString codigo = t.field(QStringLiteral("CodHist")).asString();
        EXPECT_FALSE(textos.contains(codigo)) << "repetido: " << codigo.toStdString();
        textos.insert(codigo, {t.field(QStringLiteral("DescrHist1")).asString(), t.field(QStringLiteral("DescrHist2")).asString()});
    }
    EXPECT_EQ(textos.value(QStringLiteral("3001")).value(0), QStringLiteral("FOLHA DO ESCRITORIO"));
    EXPECT_EQ(textos.value(QStringLiteral("9999")).value(0), QStringLiteral("ENCERRAMENTO DAS CONTAS DE RESULTADO"));
    for (const char *codigo : {"3000", "3005", "3006", "3007", "3012", "3021", "3022", "3023", "3024", "3050", "3051",
                               "3055", "3056"}) {
        EXPECT_FALSE(textos.value(QString::fromLatin1(codigo)).value(0).isEmpty()) << codigo;
        EXPECT_TRUE(textos.value(QString::fromLatin1(codigo)).value(1).contains(u'*')) << codigo << ": a competência";
    }
}

TEST_F(TabelasDeReferenciaTest, NovaPassagemNaoRepeteNemMudaNemDevolveLinhas)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    const qint64 antes = linhas("NOVOCFOP.DB");
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.dados);
        t.setTableName(QStringLiteral("NOVOCFOP.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(*t.findKey({QStringLiteral("5102")}));
        ASSERT_TRUE(t.edit().ok());
        ASSERT_TRUE(t.field(QStringLiteral("Descrição")).setAsString(QStringLiteral("Revenda")));
        ASSERT_TRUE(t.post().ok());
        ASSERT_TRUE(*t.findKey({QStringLiteral("5949")}));
        ASSERT_TRUE(t.deleteRecord().ok());
    }
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    EXPECT_EQ(linhas("NOVOCFOP.DB"), antes - 1);
    EXPECT_EQ(valor("NOVOCFOP.DB", {QStringLiteral("5102")}, "Descrição"), QStringLiteral("Revenda"));
    EXPECT_EQ(valor("NOVOCFOP.DB", {QStringLiteral("5949")}, "Descrição"), QStringLiteral("(sem linha)"));
    EXPECT_EQ(linhas("TB7MUNIC.DB"), 5571);
}

// A tabela de impressão sai com uma linha marcada para impressão: os livros a usam
// como mestre e sem ela não imprimem. Nenhuma passagem a repete ou esvazia.
class TabelaImpressaoTest : public CriacaoTabelasTest {
protected:
    QString impr() const { return QDir(pastas.instalacao).filePath(QStringLiteral("IMPR.DB")); }

    /// As marcas ParaImpressao das linhas de IMPR.DB, em ordem.
    std::vector<bool> linhas()
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.instalacao);
        t.setTableName(QStringLiteral("Impr.db"));
        std::vector<bool> marcas;
        if (!t.open().ok())
            return marcas;
        for (bool lido = t.first().ok(); lido && !t.eof(); lido = t.next().ok())
            marcas.push_back(t.field(QStringLiteral("ParaImpressao")).asBool());
        return marcas;
    }
};

TEST_F(TabelaImpressaoTest, CriadaComUmaLinhaParaImpressaoQueNaoSeRepete)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    EXPECT_EQ(linhas(), std::vector<bool>{true});
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    EXPECT_EQ(linhas(), std::vector<bool>{true}) << "a segunda passagem não repete a linha";
    EXPECT_TRUE(usuario.textos().isEmpty()) << usuario.textos().join(u'|').toStdString();
}

TEST_F(TabelaImpressaoTest, PassagemNaoMexeEmLinhasExistentesERepoeALinhaQueFalta)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    {
        // O escritório desmarcou a linha e acrescentou outra: a passagem não toca nelas.
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.instalacao);
        t.setTableName(QStringLiteral("IMPR.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.edit().ok());
        ASSERT_TRUE(t.field(QStringLiteral("ParaImpressao")).setAsBool(false));
        ASSERT_TRUE(t.post().ok());
        ASSERT_TRUE(t.append().ok());
        ASSERT_TRUE(t.field(QStringLiteral("ParaImpressao")).setAsBool(true));
        ASSERT_TRUE(t.post().ok());
    }
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    EXPECT_EQ(linhas(), (std::vector<bool>{false, true}));

    // Um arquivo que ficou vazio recebe de novo a linha de entrega.
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastas.instalacao);
        t.setTableName(QStringLiteral("IMPR.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.emptyTable().ok());
    }
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    EXPECT_EQ(linhas(), std::vector<bool>{true});
}

TEST_F(TabelaImpressaoTest, RecriacaoForcadaDevolveALinhaDeEntrega)
{
    usuario.sim().digitar(CodigoServicoDoDia()).digitar(pastas.instalacao).digitar(QStringLiteral("impr.db"));
    EXPECT_TRUE(criacao.ForcarCriacaoTabela().ok());
    EXPECT_EQ(usuario.pendentes(), 0);
    EXPECT_EQ(linhas(), std::vector<bool>{true});
}

} // namespace
