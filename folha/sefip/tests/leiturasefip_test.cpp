#include "folha/sefip/leiturasefip.h"

#include "folha/sefip/camposarquivo.h"
#include "folha/sefip/registrossefip.h"
#include "folha/sefip/tabelasintermediarias.h"
#include "common/tabelas/catalogofolha.h"
#include "folha/sefip/tests/cenariosefip.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace folha::sefip {
namespace {

class LeituraSefipTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        testes::CriarCenarioSefip(m_sessao, m_pasta.path());
    }

    ResultadoSefip exportar(const QString &codigo, bool propriaEmpresa)
    {
        OpcoesSefip op;
        op.competencia = QStringLiteral("03/24");
        op.codigoRecolhimento = codigo;
        op.modalidade = QStringLiteral("0 - Recolhimento ao FGTS e Declaração à Previdência");
        op.informacoesAdicionais = true;
        op.propriaEmpresaTomadora = propriaEmpresa;
        op.cnpjFornecedor = QStringLiteral("99888777000100");
        auto contador = LerContadorSefip(m_sessao, m_pasta.path());
        EXPECT_TRUE(contador.ok());
        std::vector<EntradaEmpresaSefip> entradas;
        for (const char16_t *e : {u"0001", u"0002"})
            entradas.push_back(LerEmpresaSefip(m_sessao, m_pasta.path(), QString::fromUtf16(e), op.competencia));
        return MontarArquivoSefip(*contador, entradas, op);
    }

    // O arquivo gravado igual ao de referência, byte a byte; diferente, o gravado fica
    // ao lado do teste para a comparação.
    void conferirComReferencia(const ResultadoSefip &r, const char *nome)
    {
        auto bytes = LinhasWindows1252(r.linhas);
        ASSERT_TRUE(bytes.ok()) << bytes.error().text().toStdString();
        for (const QString &l : r.linhas)
            EXPECT_EQ(l.size(), 360) << l.toStdString();
        QFile ref(QStringLiteral(SEFIP_DADOS_TESTE "/") + QString::fromLatin1(nome));
        ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << nome;
        const QByteArray esperado = ref.readAll();
        if (esperado != *bytes) {
            QFile obtido(QString::fromLatin1(nome) + QStringLiteral(".obtido"));
            if (obtido.open(QIODevice::WriteOnly))
                obtido.write(*bytes);
        }
        EXPECT_EQ(esperado, *bytes) << "o obtido ficou em " << nome << ".obtido";
    }

    QTemporaryDir m_pasta;
    platform::db::Session m_sessao;
};

TEST_F(LeituraSefipTest, EmpresasDoCodigoDeRecolhimento)
{
    auto e = EmpresasDoCodigoSefip(m_sessao, m_pasta.path(), QStringLiteral("115"));
    ASSERT_TRUE(e.ok());
    ASSERT_EQ(e->size(), 2u);
    EXPECT_EQ(e->front().entrada(), u"0001 - Padaria  Pão Quente  Ltda"_qs);
    EXPECT_TRUE(EmpresasDoCodigoSefip(m_sessao, m_pasta.path(), QStringLiteral("150"))->empty());
}

TEST_F(LeituraSefipTest, CompetenciaSemTomadorIgualAoArquivoDeReferencia)
{
    const ResultadoSefip r = exportar(QStringLiteral("115 - Rec. ao Fgts e Informações à Prev. Social"), false);
    conferirComReferencia(r, "sefip_115.re");
    // A empresa sem fechamento fica fora, com o motivo; a outra segue.
    ASSERT_EQ(r.recusadas.size(), 1u);
    EXPECT_EQ(r.recusadas.front().codigo, u"0002"_qs);
    EXPECT_TRUE(r.recusadas.front().motivo.contains(u"Primeiramente, crie os bancos de dados desta empresa"_qs));
    EXPECT_EQ(r.empresasNoArquivo, 1);
    EXPECT_TRUE(r.semMovimento.isEmpty());
}

TEST_F(LeituraSefipTest, CessaoDeMaoDeObraIgualAoArquivoDeReferencia)
{
    const ResultadoSefip r = exportar(QStringLiteral("150"), true);
    conferirComReferencia(r, "sefip_150.re");
    EXPECT_TRUE(r.avisos.isEmpty());
}

// A 1ª parcela do 13º paga em novembro entra na SEFIP de novembro sem que o mês
// tenha sido fechado: os meses do ano sem linhas gravadas no fechamento vêm da
// própria folha; os já fechados ficam como estão, sem repetir.
// As linhas da última exportação ficam nas tabelas intermediárias, uma tabela por tipo
// de registro, os campos pelas larguras do leiaute; a exportação seguinte as esvazia
// antes de guardar as suas.
TEST_F(LeituraSefipTest, LinhasDaUltimaExportacaoFicamNasTabelasIntermediarias)
{
    const ResultadoSefip r = exportar(QStringLiteral("150 - Rec. ao Fgts e Informações à Prev. Social"), false);
    ASSERT_FALSE(r.linhas.isEmpty());
    for (const QString &t : TabelasIntermediariasSefip())
        testes::CriarArquivoFolha(m_pasta.path(), t.toLatin1().constData(), t);
    // Cada tabela, relida: as linhas que ela guarda, remontadas pelas larguras.
    const auto guardadas = [this](const QString &nome) {
        platform::db::Table t(&m_sessao);
        t.setDatabaseName(m_pasta.path());
        t.setTableName(nome);
        EXPECT_TRUE(t.open().ok()) << nome.toStdString();
        const auto *def = folha::tabelas::CarregarEstruturaFolha(nome.toStdString());
        QStringList linhas;
        for (bool ok = t.first().ok() && !t.isEmpty(); ok && !t.eof(); ok = t.next().ok()) {
            QString linha;
            for (const auto &c : def->listaCampos())
                if (c.tipo == common::tabelas::TipoCampo::Texto
                    && !CamposForaDaLinhaSefip().contains(nome + u'.' + QString::fromUtf8(c.nome)))
                    linha += t.field(QString::fromUtf8(c.nome)).asString().leftJustified(c.tamanho, u' ');
            linhas << linha;
        }
        return linhas;
    };
    const auto doTipo = [](const QStringList &linhas, const QString &tipo) {
        QStringList l;
        for (const QString &x : linhas)
            if (x.startsWith(tipo))
                l << x;
        return l;
    };
    ASSERT_TRUE(GuardarNasTabelasIntermediarias(m_sessao, m_pasta.path(), TabelasIntermediariasSefip(), r.linhas,
                                                TabelaDaLinhaSefip, CamposForaDaLinhaSefip())
                    .ok());
    for (const QString &t : TabelasIntermediariasSefip()) {
        const QString tipo = t.mid(5, 2);
        EXPECT_EQ(guardadas(t).join(u'\n').toStdString(), doTipo(r.linhas, tipo).join(u'\n').toStdString()) << t.toStdString();
    }
    EXPECT_FALSE(guardadas(QStringLiteral("SEFIP30.DB")).isEmpty());

    const QStringList seguinte = doTipo(r.linhas, u"00"_qs) + doTipo(r.linhas, u"90"_qs);
    ASSERT_TRUE(GuardarNasTabelasIntermediarias(m_sessao, m_pasta.path(), TabelasIntermediariasSefip(), seguinte,
                                                TabelaDaLinhaSefip, CamposForaDaLinhaSefip())
                    .ok());
    EXPECT_EQ(guardadas(QStringLiteral("SEFIP00.DB")), doTipo(r.linhas, u"00"_qs));
    EXPECT_TRUE(guardadas(QStringLiteral("SEFIP30.DB")).isEmpty());
}

// A montagem avisa a etapa de cada empresa, na ordem: sem tomador, os registros 00,
// 10, 12, os 30 dos empregados e dos sócios e autônomos, os 32 e o fim; com tomador,
// os 20, 21 e 30 por tomador no lugar dos 30 dos empregados.
TEST_F(LeituraSefipTest, EtapasDaMontagemDeCadaEmpresa)
{
    for (const auto &[codigo, esperadas] :
         {std::pair{u"115"_qs, std::vector<int>{7, 8, 9, 10, 11, 12, 13, 21, 22}},
          std::pair{u"150"_qs, std::vector<int>{7, 8, 9, 10, 14, 15, 16, 17, 18, 21, 22}}}) {
        SCOPED_TRACE(codigo.toStdString());
        OpcoesSefip op;
        op.competencia = QStringLiteral("03/24");
        op.codigoRecolhimento = codigo;
        op.informacoesAdicionais = true;
        std::vector<int> etapas;
        op.etapa = [&etapas](int e) { etapas.push_back(e); };
        const EntradaEmpresaSefip lida = LerEmpresaSefip(m_sessao, m_pasta.path(), u"0001"_qs, op.competencia);
        ASSERT_TRUE(lida.dados.has_value());
        auto contador = LerContadorSefip(m_sessao, m_pasta.path());
        ASSERT_TRUE(contador.ok());
        ASSERT_TRUE(MontarRegistrosEmpresa(*contador, *lida.dados, op).ok());
        EXPECT_EQ(etapas, esperadas);
    }
}

TEST_F(LeituraSefipTest, MesAindaNaoFechadoVemDaFolha)
{
    namespace cf = folha::campos;
    const QString pe = m_pasta.filePath(QStringLiteral("0001"));
    folha::testes::CriarArquivoFolha(m_pasta.path(), "VERBAS.DB", QStringLiteral("VERBAS.DB"));
    for (const char *p : {"PAGA", "PAGF", "PAGD", "PGD2", "PAGR"})
        folha::testes::CriarArquivoFolha(pe, (std::string(p) + ".DB").c_str(),
                                         *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(p), u"0001"_qs));
    folha::testes::GravarRegistro(m_sessao, m_pasta.path(), QStringLiteral("VERBAS.DB"),
                                  {{cf::Codigo_SemAcento, u"4800"_qs}, {cf::Provento_Desconto, u"P"_qs},
                                   {cf::Rotina_mensal, u"10"_qs}});
    folha::testes::GravarRegistro(m_sessao, pe, *common::tabelas::NomeArquivoEmpresa(u"PAGD"_qs, u"0001"_qs),
                                  {{cf::Competencia_SemAcento, u"11/24"_qs},
                                   {cf::Codigo_do_funcionario_SemAcento, u"0001"_qs},
                                   {cf::Codigo_da_verba_SemAcento, u"4800"_qs}, {cf::Valor, 1000.0}});

    const EntradaEmpresaSefip e = LerEmpresaSefip(m_sessao, m_pasta.path(), u"0001"_qs, u"11/24"_qs);
    ASSERT_TRUE(e.dados) << e.motivo.toStdString();
    const FuncionarioSefip *ana = nullptr;
    for (const FuncionarioSefip &f : e.dados->funcionarios)
        if (f.codigo == u"0001")
            ana = &f;
    ASSERT_NE(ana, nullptr);
    std::map<QString, int> vezes;
    std::optional<Moeda> parcela;
    for (const FechSefip &r : ana->fech) {
        ++vezes[r.competencia];
        if (r.competencia == u"11/24")
            parcela = r.parcela1;
    }
    EXPECT_EQ(parcela, std::optional<Moeda>(Moeda::fromUnits(1000)));
    EXPECT_EQ(vezes[u"03/24"_qs], 1);  // fechado: a linha gravada, uma vez
    EXPECT_EQ(vezes[u"11/24"_qs], 1);
}

// A exportação deixa a linha das informações adicionais da data de referência: o
// último dia do mês, ou o dia 20 com o 13º, uma só por data.
TEST_F(LeituraSefipTest, AcrescentaALinhaAdicionalDaDataDeReferencia)
{
    namespace cf = folha::campos;
    const auto linhas = [&] {
        std::vector<std::pair<QString, QDate>> r;
        platform::db::Table t(&m_sessao);
        t.setDatabaseName(m_pasta.path());
        t.setTableName(QStringLiteral("SEFIPADI.DB"));
        EXPECT_TRUE(t.open().ok());
        for (auto s = t.first(); !t.eof() && !t.isEmpty(); s = t.next())
            if (t.field(cf::CodigoEmpresa).asString() == u"0001")
                r.emplace_back(t.field(cf::Competencia_SemAcento).asString(), t.field(cf::DataCompetencia).asDate());
        return r;
    };
    const auto antes = linhas();
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(AcrescentarAdicionalSefip(m_sessao, m_pasta.path(), u"0001"_qs, u"Padaria"_qs, u"11/24"_qs, false).ok());
        ASSERT_TRUE(AcrescentarAdicionalSefip(m_sessao, m_pasta.path(), u"0001"_qs, u"Padaria"_qs, u"12/24"_qs, true).ok());
    }
    auto depois = linhas();
    ASSERT_EQ(depois.size(), antes.size() + 2);
    EXPECT_EQ(depois.at(antes.size()), std::make_pair(u"11/24"_qs, QDate(2024, 11, 30)));
    EXPECT_EQ(depois.at(antes.size() + 1), std::make_pair(u"12/24"_qs, QDate(2024, 12, 20)));
    EXPECT_FALSE(AcrescentarAdicionalSefip(m_sessao, m_pasta.path(), u"0001"_qs, {}, u"13/24"_qs, false).ok());
}

// A exportação refaz no cadastro os campos de movimentação dos funcionários da
// competência: o que havia de antes sai, a demitida no mês fica com o afastamento dela
// até a demissão, a de licença-maternidade com o período; quem não é da competência
// fica como estava.
TEST_F(LeituraSefipTest, ExportacaoGravaAMovimentacaoNoCadastro)
{
    namespace cf = folha::campos;
    platform::db::Table func(&m_sessao);
    func.setDatabaseName(m_pasta.path());
    func.setTableName(QStringLiteral("FUNC.DB"));
    ASSERT_TRUE(func.open().ok());
    const QString chave = QString(cf::Codigo_da_empresa) + u';' + cf::Codigo_do_funcionario;
    for (const char16_t *codigo : {u"0001", u"0005"}) {
        ASSERT_TRUE(func.locate(chave, {u"0001"_qs, QString::fromUtf16(codigo)}).valueOr(false));
        ASSERT_TRUE(func.edit().ok());
        func.field(cf::Afastamento_de).setValue(QDate(2023, 12, 1));
        func.field(cf::CodMovFgts).setAsString(u"P1"_qs);
        ASSERT_TRUE(func.post().ok());
    }
    const ResultadoSefip r = exportar(QStringLiteral("115"), false);
    ASSERT_TRUE(GravarMovimentacaoSefip(m_sessao, m_pasta.path(), r.movimentos).ok());
    ASSERT_TRUE(func.refresh().ok());
    struct Caso {
        const char16_t *codigo;
        QDate de, a, maternidadeDe, maternidadeA;
        const char16_t *codMov;
    } casos[] = {
        {u"0001", {}, {}, {}, {}, u""},
        {u"0002", {}, {}, {}, {}, u""},
        {u"0003", {}, QDate(2024, 3, 20), {}, {}, u"I1"},
        {u"0004", {}, {}, QDate(2024, 2, 1), QDate(2024, 5, 30), u"Q1"},
        {u"0005", QDate(2023, 12, 1), {}, {}, {}, u"P1"},  // demitido antes: não é da competência
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.codigo).toStdString());
        ASSERT_TRUE(func.locate(chave, {u"0001"_qs, QString::fromUtf16(c.codigo)}).valueOr(false));
        EXPECT_EQ(func.field(cf::Afastamento_de).asDate(), c.de);
        EXPECT_EQ(func.field(cf::Afastamento_a).asDate(), c.a);
        EXPECT_EQ(func.field(cf::Salario_maternidade_de).asDate(), c.maternidadeDe);
        EXPECT_EQ(func.field(cf::Salario_maternidade_a).asDate(), c.maternidadeA);
        EXPECT_EQ(func.field(cf::CodMovFgts).asString().trimmed(), QString::fromUtf16(c.codMov));
    }
    ASSERT_TRUE(func.locate(chave, {u"0001"_qs, u"0003"_qs}).valueOr(false));
    EXPECT_TRUE(func.field(cf::IndicativoRecFgts).asBool());
}

} // namespace
} // namespace folha::sefip
