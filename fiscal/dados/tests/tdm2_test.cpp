// O segundo módulo de dados abre cada conjunto nos arquivos de uma empresa, com os
// seus índices, filtros e ligações mestre-detalhe.
#include "fiscal/regras/tests/regras_fixture.h"

#include "fiscal/dados/tdm1.h"

#include "platform/errors/abort.h"

namespace fiscal::testes {
namespace {

using Tdm2Test = ModuloTeste;

// The expected file name is built from each table's registration and not from a fixed list, so a
// table newly added to Tabelas() is covered here with no change to the test.
TEST_F(Tdm2Test, TodasAsTabelasAbremNosArquivosDaEmpresa)
{
    for (const auto &r : dm2->Tabelas()) {
        // A per-company table takes the catalogue name without its extension, then the company
        // code, then .DB: with code 0001, ENTR.DB becomes ENTR0001.DB. The other tables keep the
        // catalogue name as it stands.
        const QString esperado = r.porEmpresa
            ? QFileInfo(r.catalogo).completeBaseName() + amb.codigo + QStringLiteral(".DB")
            : r.catalogo;
        // Case is ignored because the catalogue spelling and the module's own spelling of a name
        // may differ. EXPECT is used so that one failing table does not hide the rest.
        EXPECT_EQ(r.tabela->tableName().compare(esperado, Qt::CaseInsensitive), 0) << r.tabela->name().toStdString();
        EXPECT_TRUE(r.tabela->open().ok()) << r.tabela->name().toStdString() << ": "
                                           << r.tabela->lastError().text().toStdString();
    }
    // An open can succeed and still have shown a message on the way, so the dialogues are checked
    // apart from the status.
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// Cada ajuste nomeia um campo do arquivo do seu conjunto e chega ao campo aberto,
// e continua nele depois de a tabela fechar e abrir de novo.
TEST_F(Tdm2Test, AjustesDeCampoChegamAosCamposDasTabelas)
{
    for (const auto &ajuste : dados::AjustesCamposTDM2()) {
        // Linear search by dataset name. An adjustment that names an unregistered table gives
        // nullptr, and the ASSERT below ends the test before the pointer is used.
        const auto *r = [&]() -> const dados::TDM2::Registro * {
            for (const auto &reg : dm2->Tabelas())
                if (reg.tabela->name() == QString::fromUtf8(ajuste.conjunto))
                    return &reg;
            return nullptr;
        }();
        ASSERT_NE(r, nullptr) << ajuste.conjunto;
        const QString campo = QString::fromUtf8(ajuste.campo);
        ASSERT_TRUE(r->tabela->open().ok()) << ajuste.conjunto;
        const platform::db::Field *f = r->tabela->findField(campo);
        ASSERT_NE(f, nullptr) << ajuste.conjunto << "." << ajuste.campo;
        // An empty label in the list means that the field shows its own name, so the expected
        // value falls back to name().
        EXPECT_EQ(f->displayLabel(), *ajuste.rotulo ? QString::fromUtf8(ajuste.rotulo) : f->name()) << ajuste.campo;
        EXPECT_EQ(f->editMask(), QString::fromUtf8(ajuste.mascara)) << ajuste.campo;
        EXPECT_EQ(f->isReadOnly(), ajuste.somenteLeitura) << ajuste.campo;
    }
    dm2->Diario.close();
    ASSERT_TRUE(dm2->LotD.open().ok());
    ASSERT_TRUE(dm2->Diario.open().ok());
    // The loop above compares the fields with the list itself, so a wrong text in the list would
    // pass there. These literals pin a few of the values independently.
    EXPECT_EQ(dm2->Diario.field(QStringLiteral("ValorDeb")).displayLabel(), QStringLiteral("Débito"));
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("CodCta")).editMask(), QStringLiteral("999.999-9;1;_"));
    // A conta referencial tem rótulo de gente, não o nome do campo (é o título da coluna).
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("CodCtaRef")).displayLabel(), QStringLiteral("Cód. Conta Referencial"));
    EXPECT_TRUE(dm2->Entradas.field(QStringLiteral("ID")).isReadOnly());
    // Os valores em reais aparecem com duas casas e separador de milhar.
    ASSERT_TRUE(dm2->Duplicatas.insert().ok());
    gravar(dm2->Duplicatas, "VlrDupl", 1234.5);
    EXPECT_EQ(dm2->Duplicatas.field(QStringLiteral("VlrDupl")).displayText(), QStringLiteral("1.234,50"));
    // Cancelling drops the row inserted just to have a value to format, so no duplicate is written
    // to the file.
    ASSERT_TRUE(dm2->Duplicatas.cancel().ok());
}

TEST_F(Tdm2Test, CodigoDeEmpresaInvalidoNaoApontaArquivo)
{
    // The code becomes part of a file name, so a parent folder, a separator or a space in it must
    // make the call fail instead of yielding a path.
    for (const char *codigo : {"../x", "1/2", "..", "a b"})
        EXPECT_FALSE(dm2->ApontarEmpresa(amb.pasta.path(), amb.pasta.path(), QString::fromUtf8(codigo)).ok()) << codigo;
}

TEST_F(Tdm2Test, LinhasDoCupomSeguemODiaDoCabecalho)
{
    abrir({&dm2->TbECFM, &dm2->TbECFA});
    // Both headers use machine 001, so the date alone tells them apart. A link that matched on the
    // machine only would mix the lines of the two days.
    for (const auto &[dia, maquina] : {std::pair{QDate(2010, 3, 1), "001"}, std::pair{QDate(2010, 3, 2), "001"}}) {
        ASSERT_TRUE(dm2->TbECFM.insert().ok());
        gravar(dm2->TbECFM, "DtEmissao", dia);
        gravar(dm2->TbECFM, "NumrMaqn", QString::fromLatin1(maquina));
        ASSERT_TRUE(dm2->TbECFM.post().ok());
        for (const char *st : {"T", "F"}) {
            // The test writes no date to the line. The check at the end relies on the insert
            // having taken it from the current header.
            ASSERT_TRUE(dm2->TbECFA.insert().ok());
            gravar(dm2->TbECFA, "StucTrib", QString::fromLatin1(st));
            ASSERT_TRUE(dm2->TbECFA.post().ok());
        }
    }
    // Four lines exist by now, two for each day. Moving the header back to 1 March must narrow the
    // detail to 2 and leave it on a line of that day.
    ASSERT_TRUE(dm2->TbECFM.first().ok());
    EXPECT_EQ(dm2->TbECFA.recordCount(), 2);
    EXPECT_EQ(dm2->TbECFA.field(QStringLiteral("DtEmissao")).asDate(), QDate(2010, 3, 1));
}

TEST_F(Tdm2Test, VisaoDeAliquotasDasSaidasSoMostraNotaInterrogacaoECancelarEncerraSemMensagem)
{
    abrir({&dm2->Saidas, &dm2->SaidasAliq});
    for (const char *nota : {"?", "123"}) {
        ASSERT_TRUE(dm2->Saidas.insert().ok());
        gravar(dm2->Saidas, "Dia / Mês", QStringLiteral("10/03"));
        gravar(dm2->Saidas, "Nota", QString::fromLatin1(nota));
        ASSERT_TRUE(dm2->Saidas.post().ok());
    }
    // The view was opened before the notes were posted, so it is read again before counting. Of
    // the notes "?" and "123" it must keep the first.
    ASSERT_TRUE(dm2->SaidasAliq.refresh().ok());
    EXPECT_EQ(dm2->SaidasAliq.recordCount(), 1);
    ASSERT_TRUE(dm2->SaidasAliq.edit().ok());
    // Here cancel ends the edit with a silent abort rather than a plain success. Code calling it
    // has to recognise that status and show no message for it.
    const platform::Status s = dm2->SaidasAliq.cancel();
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_TRUE(dialogos.textos().isEmpty());
}

TEST_F(Tdm2Test, AtualizacaoDeEstruturaRodaAntesDeAbrir)
{
    QStringList chamadas;
    // The hook records each call as table=catalogue, in call order, and changes no structure.
    dm2->VerificarAlteracoesEstrutura = [&](platform::db::Table &t, const QString &catalogo) {
        chamadas << t.name() + u'=' + catalogo;
        return platform::Status();
    };
    abrir({&dm2->Entradas, &dm2->EntradasAliq, &dm2->PB8819, &dm2->Honorarios});
    // Four tables are opened but two calls are expected, in this order: EntradasAliq and
    // Honorarios must not trigger the structure check.
    EXPECT_EQ(chamadas, (QStringList{QStringLiteral("Entradas=ENTR.DB"), QStringLiteral("PB8819=PB19.DB")}));
}

// O nome com que cada tabela é procurada em Indice.db, pela pasta em que está.
struct CasoNomeIndice {
    // Becomes the suffix of the test name, so it must be unique among the cases and hold only
    // characters GoogleTest accepts there, with no spaces or punctuation.
    const char *nome;
    const char *tableName;
    const char *pasta;  ///< "dados", "exercicio", "outra" ou um apelido
    // Compared with case, so "Honorari" and "HONORARI" are different results.
    const char *esperado;
};

class NomeTabelaNoIndiceTest : public testing::TestWithParam<CasoNomeIndice> {};

TEST_P(NomeTabelaNoIndiceTest, CortaComoAPastaPede)
{
    tabelas::PastasFiscais pastas;
    pastas.dados = QStringLiteral("/raiz/C/Jub/DuroDazu/Dados");
    pastas.exercicio = QStringLiteral("/raiz/C/Jub/DuroDazu/Dados/2010");
    const QString pasta = QString::fromLatin1(GetParam().pasta);
    // The data folder is passed with a trailing slash and the year folder without one, so both
    // spellings have to be recognised. A value that is none of the three words goes through
    // unchanged, which is how the aliases reach the function.
    const QString database = pasta == u"dados"       ? pastas.dados + u'/'
                             : pasta == u"exercicio" ? pastas.exercicio
                             : pasta == u"outra"     ? QStringLiteral("/raiz/C/Outra")
                                                     : pasta;
    EXPECT_EQ(dados::NomeTabelaNoIndice(QString::fromLatin1(GetParam().tableName), database, pastas),
              QString::fromLatin1(GetParam().esperado));
}

// In the data folder an extension is cut and the name upper-cased, so Honorari.db gives HONORARI,
// while Honorari without extension stays as written. In the year folder the four-digit code goes
// too: PIS0001.DB gives PIS. Cont00001.DB has five digits and is left whole.
INSTANTIATE_TEST_SUITE_P(
    Casos, NomeTabelaNoIndiceTest,
    testing::Values(CasoNomeIndice{"HonorariosNaPastaDeDados", "HONORARI.DB", "dados", "HONORARI"},
                    CasoNomeIndice{"ComandoDosHonorariosSemExtensao", "Honorari", "dados", "Honorari"},
                    CasoNomeIndice{"ExtensaoMinuscula", "Honorari.db", "dados", "HONORARI"},
                    CasoNomeIndice{"ApelidoDeInstalacao", "Impr.db", "JubFisc1", "IMPR"},
                    CasoNomeIndice{"EmpresaComExtensao", "Entr0001.DB", "exercicio", "Entr"},
                    CasoNomeIndice{"EmpresaSemExtensao", "Entr0001", "exercicio", "Entr"},
                    CasoNomeIndice{"PrefixoDeTresComExtensao", "PIS0001.DB", "exercicio", "PIS"},
                    CasoNomeIndice{"PrefixoDeTresSemExtensao", "PIS0001", "exercicio", "PIS"},
                    CasoNomeIndice{"ApelidoDeDados", "Entr0001.DB", ":JubFisc2:", "Entr"},
                    CasoNomeIndice{"OutroTamanhoFicaInteiro", "Cont00001.DB", "exercicio", "Cont00001.DB"},
                    CasoNomeIndice{"OutraPastaFicaComoEsta", "Honorari.db", "outra", "Honorari.db"}),
    [](const testing::TestParamInfo<CasoNomeIndice> &i) { return std::string(i.param.nome); });

// Antes de abrir os honorários, os índices listados em Indice.db são refeitos.
class ReindexarTabelaTest : public ModuloTeste {
protected:
    // The base SetUp runs first because dm2 and amb are used right after it.
    void SetUp() override
    {
        ModuloTeste::SetUp();
        // The data folder is the one that receives HONORARI.DB below, so its name is looked up in
        // the index list by the data folder rule, without the extension.
        dm2->Pastas = [this] {
            tabelas::PastasFiscais p;
            p.dados = amb.pasta.path();
            p.exercicio = amb.pasta.path() + QStringLiteral("/2010");
            return p;
        };
        // Um arquivo de honorários que perdeu os índices secundários.
        platform::db::TableDef semIndices = tabelas::DefinicaoTabela(*tabelas::CarregarEstrutura("HONORARI.DB"));
        // Keeps the first index of the structure, which is the primary one, as the last test in
        // this file confirms.
        semIndices.indexes.resize(1);
        ASSERT_TRUE(platform::db::TableFile(amb.pasta.path(), QStringLiteral("HONORARI.DB")).create(semIndices).ok());
    }

    // Writes the rows in the order given, and that order matters to the tests. A failed ASSERT in
    // here leaves this helper only, and the test that called it carries on.
    void listar(std::initializer_list<std::array<const char *, 3>> linhas)
    {
        amb.criar("INDICE.DB");
        platform::db::Table indice(&amb.sessao);
        indice.setDatabaseName(amb.pasta.path());
        indice.setTableName(QStringLiteral("INDICE.DB"));
        ASSERT_TRUE(indice.open().ok());
        for (const auto &[tabela, nome, campos] : linhas) {
            ASSERT_TRUE(indice.append().ok());
            gravar(indice, "Tabela", QString::fromUtf8(tabela));
            gravar(indice, "Indice", QString::fromUtf8(nome));
            gravar(indice, "Campos", QString::fromUtf8(campos));
            ASSERT_TRUE(indice.post().ok());
        }
    }

    // Reads the definition from the file rather than from an open table, so it shows what was
    // really written. An unreadable definition gives an empty list.
    QStringList indicesDoArquivo()
    {
        QStringList nomes;
        auto def = platform::db::TableFile(amb.pasta.path(), QStringLiteral("HONORARI.DB")).definition();
        if (def)
            for (const auto &ix : def->indexes)
                nomes << (ix.primary ? QStringLiteral("(primario)") : ix.name);
        return nomes;
    }
};

TEST_F(ReindexarTabelaTest, AbrirHonorariosRefazOsIndicesListadosParaEla)
{
    // The run of rows starts at the first HONORARI and stops at Caix, so DEPOIS is not created
    // although it names the same table. The spelling Honorari still belongs to the run. PRIMARIO
    // adds no named index, and RUIM fails without stopping VALOR INDEX.
    listar({{"Entr", "DIA MES INDEX", "Dia / Mês"},
            {"HONORARI", "PRIMARIO", "NumSeq"},
            {"HONORARI", "INDICE DOCUMENTO", "Data;CodigoEmpresa"},
            {"HONORARI", "RUIM", "CampoQueNaoHa"},
            {"Honorari", "VALOR INDEX", "ValorTotal"},
            {"Caix", "DATA INDEX", "Data"},
            {"HONORARI", "DEPOIS", "Valor1"}});
    ASSERT_TRUE(dm2->Honorarios.open().ok()) << dm2->Honorarios.lastError().text().toStdString();
    EXPECT_EQ(indicesDoArquivo(),
              (QStringList{QStringLiteral("(primario)"), QStringLiteral("INDICE DOCUMENTO"), QStringLiteral("VALOR INDEX")}))
        << "só a sequência de linhas da tabela, a partir da primeira";
    // One failed index costs one message, and the open above still succeeds.
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Não foi possivel criar o índice:\rTabela: HONORARI\rÍndice: "
                                                           "RUIM\rCampos: CampoQueNaoHa")});
    // SetUp's file lacks this index, so it has to be rebuilt before the table can settle on it.
    EXPECT_EQ(dm2->Honorarios.indexName(), QStringLiteral("INDICE DOCUMENTO"));
}

TEST_F(ReindexarTabelaTest, SemLinhasParaATabelaNadaMuda)
{
    listar({{"Entr", "DIA MES INDEX", "Dia / Mês"}});
    // Called directly here, without opening the table. Finding no rows for it counts as success.
    EXPECT_TRUE(dm2->ReindexarTabela(dm2->Honorarios).ok());
    EXPECT_EQ(indicesDoArquivo(), QStringList{QStringLiteral("(primario)")});
    EXPECT_TRUE(dialogos.textos().isEmpty());
}

} // namespace
} // namespace fiscal::testes
