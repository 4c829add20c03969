// Os dados que vêm com o programa: o cadastro padrão tem toda verba que as folhas
// lançam pelo código e os conjuntos só usam verbas dele, na ordem em que as folhas
// calculam; as tabelas de alíquotas têm uma linha por competência com os valores das
// publicações oficiais; e a carga nunca troca, repete nem devolve uma linha do
// escritório, acrescenta o que uma versão nova traz e enche de novo uma tabela vazia.
#include "folha/dados/tests/ambientedados.h"
#include "folha/verbas/dadosinstalados.h"
#include "folha/verbas/rotinascalculo.h"

#include <QSettings>

#include <map>

using namespace folha::verbas;
namespace campos = folha::campos;

namespace {

const TabelaInstalada &Tabela(const std::vector<TabelaInstalada> &todas, const QString &arquivo)
{
    for (const TabelaInstalada &t : todas)
        if (t.arquivo == arquivo)
            return t;
    static const TabelaInstalada nenhuma;
    ADD_FAILURE() << "sem a tabela " << arquivo.toStdString();
    return nenhuma;
}

QVariant ValorDe(const TabelaInstalada &t, const QString &chave, const QString &campo)
{
    for (const LinhaInstalada &l : t.linhas)
        if (l.chave == chave)
            for (const auto &[nome, valor] : l.valores)
                if (nome == campo)
                    return valor;
    return {};
}

std::vector<TabelaInstalada> Todas()
{
    auto t = TabelasInstaladas();
    EXPECT_TRUE(t.ok()) << (t.ok() ? std::string() : t.error().message.toStdString());
    return t.ok() ? *t : std::vector<TabelaInstalada>{};
}

TEST(DadosInstalados, CadastroTemAsVerbasQueAsFolhasLancamPeloCodigo)
{
    const auto todas = Todas();
    const TabelaInstalada &verbas = Tabela(todas, QStringLiteral("VERBAS.DB"));
    // Código -> rotina esperada: as verbas que as folhas lançam ou procuram pelo código.
    const std::map<QString, QString> fixas{
        {QStringLiteral("0001"), QStringLiteral("00")}, {QStringLiteral("0002"), QStringLiteral("06")},
        {QStringLiteral("0152"), QStringLiteral("20")}, {QStringLiteral("4810"), QStringLiteral("70")},
        {QStringLiteral("4819"), QStringLiteral("75")}, {QStringLiteral("5003"), QStringLiteral("35")},
        {QStringLiteral("5009"), QStringLiteral("09")}, {QStringLiteral("9991"), QStringLiteral("11")},
        {QStringLiteral("9996"), QStringLiteral("24")}, {QStringLiteral("9997"), QStringLiteral("90")},
        {QStringLiteral("9998"), QStringLiteral("91")}, {QStringLiteral("9999"), QStringLiteral("93")}};
    for (const auto &[codigo, rotina] : fixas) {
        EXPECT_EQ(ValorDe(verbas, codigo, campos::Rotina_mensal).toString(), rotina) << codigo.toStdString();
        EXPECT_TRUE(ValorDe(verbas, codigo, campos::Nao_pode_ser_excluida).toBool()) << codigo.toStdString();
    }
    // A 1ª parcela descontada na rescisão e na 2ª parcela é desconto e não mexe no FGTS.
    EXPECT_EQ(ValorDe(verbas, QStringLiteral("5003"), campos::Provento_Desconto).toString(), QStringLiteral("D"));
    EXPECT_FALSE(ValorDe(verbas, QStringLiteral("5003"), campos::Base_para_FGTS).toBool());
    // Toda rotina do cadastro é uma das rotinas que os motores conhecem.
    for (const LinhaInstalada &l : verbas.linhas)
        EXPECT_NE(RotinaDeCodigo(ValorDe(verbas, l.chave, campos::Rotina_mensal).toString()), nullptr)
            << l.chave.toStdString();
}

TEST(DadosInstalados, ConjuntosDoSistemaUsamSoVerbasDoCadastroComImpostosDepoisDosProventos)
{
    const auto todas = Todas();
    const TabelaInstalada &verbas = Tabela(todas, QStringLiteral("VERBAS.DB"));
    const TabelaInstalada &conjuntos = Tabela(todas, QStringLiteral("CODPVERB.DB"));
    const TabelaInstalada &itens = Tabela(todas, QStringLiteral("VERB.DB"));
    std::set<QString> numeros;
    for (const LinhaInstalada &l : conjuntos.linhas)
        numeros.insert(l.chave);
    for (const char *n : {"1", "31", "61", "91", "101", "102", "103", "104"})
        EXPECT_TRUE(numeros.count(QString::fromLatin1(n))) << n;

    // Em cada conjunto (lido em ordem de código, como as folhas o lançam): os
    // impostos depois das verbas que entram nas suas bases, o IRRF depois do INSS e
    // os totais por último.
    std::map<QString, std::vector<QString>> rotinasPorConjunto;
    for (const LinhaInstalada &l : itens.linhas) {
        const QString conjunto = l.chave.section(QLatin1Char('|'), 0, 0);
        const QString verba = l.chave.section(QLatin1Char('|'), 1, 1);
        ASSERT_TRUE(ValorDe(verbas, verba, campos::Rotina_mensal).isValid()) << verba.toStdString();
        EXPECT_TRUE(numeros.count(conjunto));
        rotinasPorConjunto[conjunto].push_back(ValorDe(verbas, verba, campos::Rotina_mensal).toString());
    }
    const std::set<QString> impostos{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                                     QStringLiteral("14"), QStringLiteral("84"), QStringLiteral("85"),
                                     QStringLiteral("86"), QStringLiteral("87")};
    const std::set<QString> totais{QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("93")};
    for (const auto &[conjunto, rotinas] : rotinasPorConjunto) {
        int fase = 0;  // 0 proventos e descontos, 1 impostos, 2 totais
        bool inss = false;
        for (const QString &r : rotinas) {
            const int esta = totais.count(r) ? 2 : impostos.count(r) ? 1 : 0;
            EXPECT_GE(esta, fase) << "conjunto " << conjunto.toStdString() << " rotina " << r.toStdString();
            fase = std::max(fase, esta);
            if (r == u"11" || r == u"84")
                inss = true;
            if (r == u"12" || r == u"87")
                EXPECT_TRUE(inss) << "IRRF antes do INSS no conjunto " << conjunto.toStdString();
        }
        EXPECT_EQ(rotinas.back(), QStringLiteral("93")) << conjunto.toStdString();
    }
    // Na 2ª parcela e nas férias o 0001 leva a descrição da folha, não a do cadastro.
    EXPECT_EQ(ValorDe(itens, QStringLiteral("91|0001"), campos::Descricao_da_Verba).toString(),
              QStringLiteral("13º SALÁRIO"));
    EXPECT_EQ(ValorDe(itens, QStringLiteral("31|0001"), campos::Descricao_da_Verba).toString(),
              QStringLiteral("FÉRIAS"));
}

struct CasoTaxa {
    const char *arquivo;
    const char *competencia;
    const char16_t *campo;
    QVariant esperado;
};

TEST(DadosInstalados, TabelasDeAliquotasTemUmaLinhaPorCompetenciaComAVigenciaCerta)
{
    const auto todas = Todas();
    for (const char *arquivo : {"INSS.DB", "IRRF.DB", "SALFAM.DB", "SALMIN.DB"}) {
        const TabelaInstalada &t = Tabela(todas, QString::fromLatin1(arquivo));
        EXPECT_EQ(t.linhas.size(), size_t((kAnoFinalTabelas - 2008 + 1) * 12)) << arquivo;
        std::set<QString> chaves;
        for (const LinhaInstalada &l : t.linhas)
            chaves.insert(l.chave);
        EXPECT_EQ(chaves.size(), t.linhas.size()) << arquivo;
    }
    const CasoTaxa casos[] = {
        {"INSS.DB", "02/09", u"INSS3", 3218.90},
        {"INSS.DB", "05/10", u"INSS4", 3416.54},     // tabela de janeiro de 2010
        {"INSS.DB", "06/10", u"INSS4", 3467.40},     // nova tabela de 16/06/2010
        {"INSS.DB", "02/20", u"Percentual4", QStringLiteral("011,00")},
        {"INSS.DB", "03/20", u"Percentual1", QStringLiteral("007,50")},
        {"INSS.DB", "12/26", u"INSS4", 8475.55},
        {"IRRF.DB", "04/10", u"Valor por dependente", 150.69},
        {"IRRF.DB", "03/11", u"Limite1", 1499.15},   // a tabela de 2011 só vale de abril
        {"IRRF.DB", "04/11", u"Limite1", 1566.61},
        {"IRRF.DB", "03/15", u"Limite1", 1787.77},
        {"IRRF.DB", "04/15", u"Dedução5", 869.36},
        {"IRRF.DB", "04/15", u"Limite5", 4664.68},   // a 5ª faixa começa acima da 4ª
        {"IRRF.DB", "05/25", u"Limite1", 2428.80},
        {"SALFAM.DB", "04/10", u"Salário1", 27.24},
        {"SALFAM.DB", "01/26", u"Limite1", 1980.38},
        {"SALMIN.DB", "02/11", u"Salário Mínimo", 540.00},
        {"SALMIN.DB", "03/11", u"Salário Mínimo", 545.00},
        {"SALMIN.DB", "01/26", u"Salário Mínimo", 1621.00},
    };
    for (const CasoTaxa &c : casos) {
        const QVariant v = ValorDe(Tabela(todas, QString::fromLatin1(c.arquivo)), QString::fromLatin1(c.competencia),
                                   QString::fromUtf16(c.campo));
        if (c.esperado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble()) << c.arquivo << " " << c.competencia;
        else
            EXPECT_EQ(v.toString(), c.esperado.toString()) << c.arquivo << " " << c.competencia;
    }
    EXPECT_EQ(ValorDe(Tabela(todas, QStringLiteral("INSS.DB")), QStringLiteral("04/10"), campos::C1o_dia_do_mes).toDate(),
              QDate(2010, 4, 1));
}

// As listas de códigos oficiais: quantas linhas cada uma traz e alguns códigos conhecidos
// com o nome da publicação, na largura do campo da tabela.
struct ListaEsperada {
    const char *arquivo;
    size_t linhas;  ///< exatas; 0 = pelo menos `minimo`
    size_t minimo;
    const char *campoNome;
    std::vector<std::pair<const char *, const char *>> conhecidos;
};

const std::vector<ListaEsperada> &ListasEsperadas()
{
    static const std::vector<ListaEsperada> l{
        {"CBO.DB", 0, 2600, "NoCbo", {{"252210", "Contador"}, {"010105", "Oficial general da aeronáutica"}}},
        {"DESLIG.DB", 27, 0, "NoCausaDesligamento",
         {{"10", "Rescisão com justa causa por iniciativa do empregador ou servidor demitido"},
          {"11", "Rescisão sem justa causa por iniciativa do empregador"},
          {"60", "Falecimento"},
          {"80", "Aposentadoria especial, sem rescisão contratual"}}},
        {"NACION.DB", 40, 0, "NoNacionalidade",
         {{"10", "Brasileira"}, {"20", "Naturalidade Brasileira"}, {"45", "Portuguesa"}, {"80", "Outros"}}},
    };
    return l;
}

TEST(DadosInstalados, ListasDeCodigosOficiaisComOsNomesDaPublicacao)
{
    const auto todas = Todas();
    for (const ListaEsperada &e : ListasEsperadas()) {
        SCOPED_TRACE(e.arquivo);
        const TabelaInstalada &t = Tabela(todas, QString::fromLatin1(e.arquivo));
        if (e.linhas)
            EXPECT_EQ(t.linhas.size(), e.linhas);
        else
            EXPECT_GT(t.linhas.size(), e.minimo);
        for (const auto &[codigo, nome] : e.conhecidos)
            EXPECT_EQ(ValorDe(t, QString::fromLatin1(codigo), QString::fromLatin1(e.campoNome)).toString(),
                      QString::fromUtf8(nome))
                << codigo;
    }
}

class CargaDadosInstaladosTest : public folha::dados::testes::AmbienteDados {
protected:
    void SetUp() override
    {
        AmbienteDados::SetUp();
        for (const char *nome : {"SALFAM.DB", "SALMIN.DB", "CBO.DB", "DESLIG.DB", "NACION.DB"})
            criar(nome);
    }
    QString dados() const { return ambiente.pastas.dados; }
    int incluidas(const std::vector<CargaTabela> &c, const QString &arquivo)
    {
        for (const CargaTabela &x : c)
            if (x.arquivo == arquivo)
                return x.incluidas;
        return -1;
    }
    qint64 linhas(const QString &arquivo)
    {
        platform::db::Session s;
        platform::db::Table t(&s);
        t.setDatabaseName(dados());
        t.setTableName(arquivo);
        return t.open() ? t.recordCount() : -1;
    }
    /// Abre `arquivo` noutra sessão, posiciona na linha de `campo` = `valor` e aplica `mudar`.
    void mexer(const QString &arquivo, const QString &campo, const QVariant &valor,
               const std::function<void(platform::db::Table &)> &mudar)
    {
        platform::db::Session s;
        platform::db::Table t(&s);
        t.setDatabaseName(dados());
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok());
        auto achou = t.locate(campo, {valor});
        ASSERT_TRUE(achou.ok() && *achou) << arquivo.toStdString();
        mudar(t);
    }
};

TEST_F(CargaDadosInstaladosTest, PrimeiraCargaEncheTudoESegundaNaoRepete)
{
    std::vector<QString> vistas;
    auto primeira = CarregarDadosInstalados(dados(), [&](const QString &t, int, int) {
        if (!t.isEmpty())
            vistas.push_back(t);
    });
    ASSERT_TRUE(primeira.ok()) << primeira.error().message.toStdString();
    const qint64 meses = (kAnoFinalTabelas - 2008 + 1) * 12;
    EXPECT_EQ(incluidas(*primeira, QStringLiteral("INSS.DB")), meses);
    EXPECT_EQ(linhas(QStringLiteral("SALMIN.DB")), meses);
    EXPECT_GT(linhas(QStringLiteral("VERBAS.DB")), 40);
    for (const ListaEsperada &e : ListasEsperadas()) {
        const QString arquivo = QString::fromLatin1(e.arquivo);
        if (e.linhas)
            EXPECT_EQ(linhas(arquivo), qint64(e.linhas)) << e.arquivo;
        else
            EXPECT_GT(linhas(arquivo), qint64(e.minimo)) << e.arquivo;
        for (const auto &[codigo, nome] : e.conhecidos)
            EXPECT_EQ(linhasCom(arquivo, QString::fromLatin1(e.campoNome), QString::fromUtf8(nome)), 1)
                << e.arquivo << " " << codigo;
    }
    EXPECT_EQ(vistas.size(), 10u);

    // Os conjuntos do sistema existem para as folhas: o 1 tem o salário.
    EXPECT_EQ(linhasCom(QStringLiteral("VERB.DB"), campos::Codigo_da_verba, QStringLiteral("0001")), 3);
    EXPECT_EQ(linhasCom(QStringLiteral("CODPVERB.DB"), campos::DescricaoPadronizacao, QStringLiteral("FÉRIAS")), 1);

    // Outra partida, ou a mesma versão de novo com as tabelas cheias: nada muda.
    const qint64 antes = linhas(QStringLiteral("VERB.DB"));
    QSettings(QDir(dados()).filePath(ArquivoDadosEntregues()), QSettings::IniFormat).remove(QStringLiteral("VERB_DB/versao"));
    auto segunda = CarregarDadosInstalados(dados());
    ASSERT_TRUE(segunda.ok());
    for (const CargaTabela &c : *segunda)
        EXPECT_EQ(c.incluidas, 0) << c.arquivo.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("VERB.DB")), antes);
}

TEST_F(CargaDadosInstaladosTest, VersaoNovaAcrescentaSoONovoEDeixaAsMudancasDoEscritorio)
{
    ASSERT_TRUE(CarregarDadosInstalados(dados()).ok());
    // O escritório muda a descrição do salário e apaga o adicional noturno.
    mexer(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0001"), [](platform::db::Table &t) {
        ASSERT_TRUE(t.edit().ok());
        t.field(campos::Descricao).setAsString(QStringLiteral("SALÁRIO MENSAL"));
        ASSERT_TRUE(t.post().ok());
    });
    mexer(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0012"),
          [](platform::db::Table &t) { ASSERT_TRUE(t.deleteRecord().ok()); });
    const qint64 antes = linhas(QStringLiteral("VERBAS.DB"));

    // A versão nova traz uma verba a mais.
    auto tabelas = TabelasInstaladas();
    ASSERT_TRUE(tabelas.ok());
    TabelaInstalada verbas = Tabela(*tabelas, QStringLiteral("VERBAS.DB"));
    LinhaInstalada nova = verbas.linhas.front();
    nova.chave = QStringLiteral("0050");
    for (auto &[campo, valor] : nova.valores) {
        if (campo == campos::Codigo_SemAcento)
            valor = nova.chave;
        if (campo == campos::Descricao)
            valor = QStringLiteral("VERBA NOVA");
    }
    verbas.linhas.push_back(nova);
    verbas.versao += QStringLiteral("-nova");
    auto carga = CarregarTabelaInstalada(dados(), verbas);
    ASSERT_TRUE(carga.ok()) << carga.error().message.toStdString();
    EXPECT_EQ(carga->incluidas, 1);
    EXPECT_EQ(linhas(QStringLiteral("VERBAS.DB")), antes + 1);
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Descricao, QStringLiteral("SALÁRIO MENSAL")), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Descricao, QStringLiteral("SALÁRIO")), 0);
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0012")), 0);
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0050")), 1);
}

// Uma causa de desligamento ou nacionalidade que o escritório apagou não volta em
// outra partida, nem com uma versão nova da lista; as outras linhas ficam como estão.
TEST_F(CargaDadosInstaladosTest, CodigoOficialApagadoPeloEscritorioNaoVolta)
{
    ASSERT_TRUE(CarregarDadosInstalados(dados()).ok());
    const std::vector<std::pair<const char *, const char *>> apagar{{"DESLIG.DB", "CoCausaDesligamento"},
                                                                    {"NACION.DB", "CoNacionalidade"}};
    for (const auto &[arquivo, campo] : apagar) {
        SCOPED_TRACE(arquivo);
        const QString tabela = QString::fromLatin1(arquivo);
        mexer(tabela, QString::fromLatin1(campo), QStringLiteral("20"),
              [](platform::db::Table &t) { ASSERT_TRUE(t.deleteRecord().ok()); });
        const qint64 antes = linhas(tabela);
        ASSERT_TRUE(CarregarDadosInstalados(dados()).ok());
        auto tabelas = TabelasInstaladas();
        ASSERT_TRUE(tabelas.ok());
        TabelaInstalada nova = Tabela(*tabelas, tabela);
        nova.versao += QStringLiteral("-nova");
        auto carga = CarregarTabelaInstalada(dados(), nova);
        ASSERT_TRUE(carga.ok()) << carga.error().message.toStdString();
        EXPECT_EQ(carga->incluidas, 0);
        EXPECT_EQ(linhas(tabela), antes);
        EXPECT_EQ(linhasCom(tabela, QString::fromLatin1(campo), QStringLiteral("20")), 0);
    }
}

// O 13º da rescisão vai à RAIS nos campos do 13º: a base da RAIS o contaria de novo
// no mês da demissão. O escritório que recebeu as verbas marcadas de uma versão
// anterior as tem corrigidas pela versão nova; a que ele mesmo mudou fica.
TEST_F(CargaDadosInstaladosTest, DecimoTerceiroDaRescisaoForaDaBaseDaRaisTambemNoEscritorio)
{
    const auto todas = Todas();
    const TabelaInstalada &instalada = Tabela(todas, QStringLiteral("VERBAS.DB"));
    for (const char *codigo : {"4810", "4811"}) {
        EXPECT_FALSE(ValorDe(instalada, QString::fromLatin1(codigo), campos::Base_para_RAIS).toBool()) << codigo;
        EXPECT_TRUE(ValorDe(instalada, QString::fromLatin1(codigo), campos::Base_para_13o_Salario).toBool()) << codigo;
    }
    ASSERT_TRUE(CarregarDadosInstalados(dados()).ok());
    // O que uma versão anterior deixou: as duas marcadas; e o salário, que o escritório
    // desmarcou por conta própria.
    for (const char *codigo : {"4810", "4811"})
        mexer(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QString::fromLatin1(codigo), [](platform::db::Table &t) {
            ASSERT_TRUE(t.edit().ok());
            t.field(campos::Base_para_RAIS).setValue(true);
            ASSERT_TRUE(t.post().ok());
        });
    mexer(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0001"), [](platform::db::Table &t) {
        ASSERT_TRUE(t.edit().ok());
        t.field(campos::Base_para_RAIS).setValue(false);
        ASSERT_TRUE(t.post().ok());
    });
    QSettings(QDir(dados()).filePath(ArquivoDadosEntregues()), QSettings::IniFormat).setValue(QStringLiteral("VERBAS_DB/versao"), QStringLiteral("antiga"));
    ASSERT_TRUE(CarregarDadosInstalados(dados()).ok());
    const auto rais = [&](const char *codigo) {
        bool marcada = true;
        mexer(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QString::fromLatin1(codigo),
              [&](platform::db::Table &t) { marcada = t.field(campos::Base_para_RAIS).asBool(); });
        return marcada;
    };
    EXPECT_FALSE(rais("4810"));
    EXPECT_FALSE(rais("4811"));
    EXPECT_FALSE(rais("0001"));
    EXPECT_TRUE(rais("0002"));
}

TEST_F(CargaDadosInstaladosTest, LinhaQueOEscritorioJaTinhaFicaComoEstavaETabelaVaziaEnchesDeNovo)
{
    // Um escritório que já digitou o salário mínimo de 04/10 antes da primeira carga.
    gravar(dm2->TabSalMin, {{campos::Competencia, QStringLiteral("04/10")}, {campos::Salario_Minimo, 500.0}});
    dm2->TabSalMin.close();
    ASSERT_TRUE(CarregarDadosInstalados(dados()).ok());
    const qint64 meses = (kAnoFinalTabelas - 2008 + 1) * 12;
    EXPECT_EQ(linhas(QStringLiteral("SALMIN.DB")), meses);
    EXPECT_EQ(linhasCom(QStringLiteral("SALMIN.DB"), campos::Competencia, QStringLiteral("04/10")), 1);
    mexer(QStringLiteral("SALMIN.DB"), campos::Competencia, QStringLiteral("04/10"), [](platform::db::Table &t) {
        EXPECT_DOUBLE_EQ(t.field(campos::Salario_Minimo).asFloat(), 500.0);
    });

    // A tabela recriada vazia recebe tudo outra vez, mesmo já entregue.
    ASSERT_TRUE(platform::db::TableFile(QDir(dados()).filePath(QStringLiteral("SALMIN.DB")))
                    .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("SALMIN.DB")))
                    .ok());
    auto carga = CarregarDadosInstalados(dados());
    ASSERT_TRUE(carga.ok());
    EXPECT_EQ(incluidas(*carga, QStringLiteral("SALMIN.DB")), meses);
    EXPECT_EQ(incluidas(*carga, QStringLiteral("INSS.DB")), 0);
}

} // namespace
