// As corridas sem janela da folha mensal, da semanal, do adiantamento e das folhas
// de pró-labore e de autônomos: a empresa, a competência e os funcionários pedidos,
// as tabelas abertas pela corrida, os funcionários sem linhas lançados e calculados,
// os que ficam de fora com o motivo e as linhas deixadas com a tabela que faltou.
#include "folha/movimento/corridafolha.h"
#include "folha/movimento/tests/empresamovimento.h"
#include "platform/errors/abort.h"

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace folha::movimento;
using namespace folha::movimento::testes;

namespace {

const QString Pc = QStringLiteral("P"), Dc = QStringLiteral("D");

class CorridaFolhaTest : public ::testing::Test {
protected:
    EmpresaMovimento e;
    ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup};

    void SetUp() override
    {
        e.abrir(AberturaFolha::Mensal);
        const std::vector<QString> bases = {cf::Base_para_INSS, cf::Base_para_IRRF, cf::Base_para_FGTS,
                                            cf::Reservatorio_01};
        e.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), Pc, QStringLiteral("00"), false, bases});
        e.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Dc, QStringLiteral("11")});
        e.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), Dc, QStringLiteral("12")});
        e.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), Pc, QStringLiteral("14")});
        e.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), Pc, QStringLiteral("93")});
        e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE DA SILVA"), 3000);
        e.padrao({"0001", "0011", "0012", "0014", "9999"});
        e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA SOUZA"), 4000);
        e.padrao({"0001", "0011", "0012", "0014", "9999"});
    }
    double valor(platform::db::Table &linhas, const char *funcionario, const char *verba)
    {
        for (auto s = linhas.first(); !linhas.eof(); s = linhas.next())
            if (linhas.field(cf::Codigo_do_funcionario_SemAcento).asString() == QString::fromLatin1(funcionario)
                && linhas.field(cf::Codigo_da_verba_SemAcento).asString() == QString::fromLatin1(verba))
                return linhas.field(cf::Valor).asFloat();
        ADD_FAILURE() << funcionario << " " << verba;
        return -1;
    }
};

TEST_F(CorridaFolhaTest, MensalDeTodosLancaECalculaSemJanela)
{
    e.taxas2010(QStringLiteral("01/10"));
    const auto r = CorridaFolhaPagamento(modulos, {QStringLiteral("0001"), QStringLiteral("01/10"), {}}, TipoFolha::Mensal,
                                         e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->calculados, (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
    EXPECT_EQ(r->lancados, r->calculados);
    EXPECT_TRUE(r->deixados.empty());
    EXPECT_TRUE(r->linhasDeixadas.empty());
    platform::db::Table paga(&e.sessao);
    paga.setDatabaseName(QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")));
    paga.setTableName(QStringLiteral("PAGA0001.DB"));
    ASSERT_TRUE(paga.open().ok());
    EXPECT_DOUBLE_EQ(valor(paga, "0001", "0011"), 330.0);
    EXPECT_DOUBLE_EQ(valor(paga, "0001", "9999"), 3000.0 - 330.0 - 119.56);
    EXPECT_DOUBLE_EQ(valor(paga, "0002", "0011"), 381.41);
    EXPECT_DOUBLE_EQ(valor(paga, "0002", "0014"), 320.0);
}

TEST_F(CorridaFolhaTest, TabelaQueFaltaEFuncionarioForaDaListaSaoAchados)
{
    e.taxas2010(QStringLiteral("01/10"));
    // Só o INSS de fevereiro: o IRRF de fevereiro falta.
    e.gravar(e.dm2->TabINSS, {{cf::Competencia, QStringLiteral("02/10")}, {cf::INSS1, 1040.22},
                              {cf::Percentual1, QStringLiteral("008,00")}, {cf::INSS2, 1733.70},
                              {cf::Percentual2, QStringLiteral("009,00")}, {cf::INSS3, 3467.40},
                              {cf::Percentual3, QStringLiteral("011,00")}, {cf::INSS4, 3467.40},
                              {cf::Percentual4, QStringLiteral("011,00")}});
    const auto r = CorridaFolhaPagamento(modulos,
                                         {QStringLiteral("0001"), QStringLiteral("02/10"),
                                          {QStringLiteral("0002"), QStringLiteral("0099")}},
                                         TipoFolha::Mensal, e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->calculados, QStringList{QStringLiteral("0002")});
    ASSERT_EQ(r->deixados.size(), 1u);
    EXPECT_EQ(r->deixados[0].funcionario, QStringLiteral("0099"));
    EXPECT_EQ(r->deixados[0].motivo, MensagemFuncionarioForaDaLista());
    ASSERT_EQ(r->linhasDeixadas.size(), 1u);
    EXPECT_EQ(r->linhasDeixadas[0].funcionario, QStringLiteral("0002"));
    EXPECT_EQ(r->linhasDeixadas[0].verba, QStringLiteral("0012"));
    EXPECT_EQ(r->linhasDeixadas[0].tabela.toUpper(), QStringLiteral("IRRF.DB"));
}

TEST_F(CorridaFolhaTest, EmpresaOuCompetenciaInvalidaSaoRecusadas)
{
    EXPECT_FALSE(CorridaFolhaPagamento(modulos, {QStringLiteral("../x"), QStringLiteral("01/10"), {}}, TipoFolha::Mensal,
                                       e.ui, e.pergunta)
                     .ok());
    EXPECT_FALSE(CorridaFolhaPagamento(modulos, {QStringLiteral("0001"), QStringLiteral("13/10"), {}}, TipoFolha::Mensal,
                                       e.ui, e.pergunta)
                     .ok());
    EXPECT_FALSE(CorridaFolhaPagamento(modulos, {QStringLiteral("0009"), QStringLiteral("01/10"), {}}, TipoFolha::Mensal,
                                       e.ui, e.pergunta)
                     .ok());
}

TEST_F(CorridaFolhaTest, SemanalNoIntervaloPedido)
{
    e.taxas2010(QStringLiteral("01/10"));
    e.abrir(AberturaFolha::Semanal);
    e.gravar(e.dm2->PagC, {{cf::Competencia_SemAcento, QStringLiteral("01/10")}, {cf::DiaInic, QStringLiteral("01")},
                           {cf::DiaFinl, QStringLiteral("15")}});
    const PedidoCorrida pedido{QStringLiteral("0001"), QStringLiteral("01/10"), {QStringLiteral("0001")}};
    const auto sem = CorridaFolhaPagamento(modulos, pedido, TipoFolha::Semanal, e.ui, e.pergunta, {QStringLiteral("16"),
                                                                                                    QStringLiteral("31")});
    ASSERT_FALSE(sem.ok());
    EXPECT_TRUE(sem.error().text().contains(FolhaMovimento::MensagemSemIntervalo())) << sem.error().text().toStdString();
    const auto r = CorridaFolhaPagamento(modulos, pedido, TipoFolha::Semanal, e.ui, e.pergunta,
                                         {QStringLiteral("01"), QStringLiteral("15")});
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->calculados, QStringList{QStringLiteral("0001")});
    platform::db::Table pagq(&e.sessao);
    pagq.setDatabaseName(QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")));
    pagq.setTableName(QStringLiteral("PAGQ0001.DB"));
    ASSERT_TRUE(pagq.open().ok());
    // Quinze dias de 100,00.
    EXPECT_DOUBLE_EQ(valor(pagq, "0001", "0001"), 1500.0);
}

TEST_F(CorridaFolhaTest, AdiantamentoDeUmFuncionarioEDeTodos)
{
    const auto um = CorridaAdiantamento(modulos, {QStringLiteral("0001"), QStringLiteral("01/10"), {QStringLiteral("0002")}},
                                        QStringLiteral("040,00"), 15);
    ASSERT_TRUE(um.ok()) << um.error().text().toStdString();
    EXPECT_EQ(um->calculados, QStringList{QStringLiteral("0002")});
    platform::db::Table pagn(&e.sessao);
    pagn.setDatabaseName(QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")));
    pagn.setTableName(QStringLiteral("PAGN0001.DB"));
    ASSERT_TRUE(pagn.open().ok());
    ASSERT_EQ(pagn.recordCount(), 1);
    ASSERT_TRUE(pagn.first().ok());
    EXPECT_DOUBLE_EQ(pagn.field(cf::Valor).asFloat(), 800.0);  // 40 % de 4.000,00 por 15 dias de 30
    const auto todos = CorridaAdiantamento(modulos, {QStringLiteral("0001"), QStringLiteral("02/10"), {}},
                                           QStringLiteral("040,00"));
    ASSERT_TRUE(todos.ok()) << todos.error().text().toStdString();
    EXPECT_EQ(todos->calculados, (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
    ASSERT_TRUE(pagn.refresh().ok());
    EXPECT_EQ(pagn.recordCount(), 3);
}

TEST_F(CorridaFolhaTest, ProLaboreDosSocios)
{
    e.taxas2010(QStringLiteral("01/10"));
    e.gravar(e.dm2->TabSalMin, {{cf::Competencia, QStringLiteral("01/10")}, {cf::Salario_Minimo, 510.0}});
    e.abrir(AberturaFolha::ProLabore);
    auto &socios = e.dm2->Socios;
    ASSERT_TRUE(socios.append().ok());
    socios.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
    socios.field(cf::CPF).setAsString(QStringLiteral("12345678909"));
    socios.field(cf::Nome_Socio).setAsString(QStringLiteral("ANA SOCIA"));
    socios.field(cf::Valor_Retirada).setValue(2000.0);
    socios.field(cf::CalcInss).setValue(true);
    ASSERT_TRUE(socios.post().ok());
    const auto r = CorridaPessoas(modulos, {QStringLiteral("0001"), QStringLiteral("01/10"), {}}, FolhaPessoas::ProLabore,
                                  true, e.ui);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString() << e.ui.textos().join(u'|').toStdString();
    EXPECT_EQ(r->calculados, QStringList{QStringLiteral("ANA SOCIA")});
}

TEST_F(CorridaFolhaTest, Autonomos)
{
    e.taxas2010(QStringLiteral("05/10"));
    e.abrir(AberturaFolha::Autonomos);
    auto &a = e.dm2->Autonomos;
    ASSERT_TRUE(a.append().ok());
    a.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
    a.field(cf::Nome_do_Autonomo).setAsString(QStringLiteral("ENCANADOR"));
    a.field(cf::Valor_do_Servico).setValue(1000.0);
    a.field(cf::CalcInss).setValue(true);
    ASSERT_TRUE(a.post().ok());
    const auto r = CorridaPessoas(modulos, {QStringLiteral("0001"), QStringLiteral("05/10"), {}}, FolhaPessoas::Autonomos,
                                  true, e.ui);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString() << e.ui.textos().join(u'|').toStdString();
    EXPECT_EQ(r->calculados, QStringList{QStringLiteral("ENCANADOR")});
    ASSERT_TRUE(e.dm2->ServAuton.first().ok());
    EXPECT_DOUBLE_EQ(e.dm2->ServAuton.field(cf::Carne_I_N_S_S).asFloat(), 110.0);  // 11 %
}

TEST_F(CorridaFolhaTest, PerguntaCanceladaParaACorrida)
{
    e.taxas2010(QStringLiteral("01/10"));
    // O salário pede confirmação: a primeira pergunta é cancelada.
    auto &v = e.dm2->Verbas;
    ASSERT_TRUE(*v.locate(cf::Codigo_SemAcento, {QStringLiteral("0001")}));
    ASSERT_TRUE(v.edit().ok());
    v.field(cf::Verba_padrao).setValue(true);
    ASSERT_TRUE(v.post().ok());
    e.pergunta.respostas.push_back(std::nullopt);
    const auto r = CorridaFolhaPagamento(modulos, {QStringLiteral("0001"), QStringLiteral("01/10"), {}}, TipoFolha::Mensal,
                                         e.ui, e.pergunta);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(r.error()));
    EXPECT_EQ(e.pergunta.propostas.size(), 1) << "o segundo funcionário não foi perguntado";
}

// O contador de mudanças do cabeçalho do arquivo (uma a cada gravação confirmada).
quint32 gravacoesDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return 0;
    const QByteArray b = f.read(4);
    return b.size() == 4 ? (quint32(quint8(b[0])) << 24) | (quint32(quint8(b[1])) << 16) | (quint32(quint8(b[2])) << 8)
                               | quint32(quint8(b[3]))
                         : 0;
}

// As linhas recalculadas de uma empresa vão ao arquivo numa gravação só, não numa
// por linha.
TEST_F(CorridaFolhaTest, LinhasDaEmpresaGravadasNumaTransacao)
{
    e.taxas2010(QStringLiteral("01/10"));
    const QString arquivo = QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001/PAGA0001.DB"));
    const quint32 antes = gravacoesDoArquivo(arquivo);
    const auto r = CorridaFolhaPagamento(modulos, {QStringLiteral("0001"), QStringLiteral("01/10"), {}}, TipoFolha::Mensal,
                                         e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->calculados.size(), 2);
    EXPECT_EQ(gravacoesDoArquivo(arquivo), antes + 1);
}

/// Para o processo na enésima pergunta, no meio da corrida.
class PerguntaQueParaOProcesso : public folha::calculo::PerguntaCalculo {
public:
    explicit PerguntaQueParaOProcesso(int n) : m_n(n) {}
    std::optional<QString> perguntar(const QString &, const QString &, const QString &proposta) override
    {
        if (--m_n == 0)
            ::_exit(0);
        return proposta;
    }

private:
    int m_n;
};

// O processo para no meio da empresa (o segundo funcionário): a abertura seguinte do
// arquivo volta às linhas de antes da corrida, nenhuma linha do primeiro fica.
TEST_F(CorridaFolhaTest, ParadaNoMeioDaEmpresaNaoDeixaMeiaFolha)
{
    e.taxas2010(QStringLiteral("01/10"));
    auto &v = e.dm2->Verbas;
    ASSERT_TRUE(*v.locate(cf::Codigo_SemAcento, {QStringLiteral("0001")}));
    ASSERT_TRUE(v.edit().ok());
    v.field(cf::Verba_padrao).setValue(true);
    ASSERT_TRUE(v.post().ok());
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        PerguntaQueParaOProcesso pergunta(2);
        (void)CorridaFolhaPagamento(modulos, {QStringLiteral("0001"), QStringLiteral("01/10"), {}}, TipoFolha::Mensal,
                                    e.ui, pergunta);
        ::_exit(3);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    ASSERT_EQ(WEXITSTATUS(estado), 0) << "a corrida não chegou à segunda pergunta";
    platform::db::Session outra;
    platform::db::Table paga(&outra);
    paga.setDatabaseName(QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")));
    paga.setTableName(QStringLiteral("PAGA0001.DB"));
    ASSERT_TRUE(paga.open().ok());
    EXPECT_EQ(paga.recordCount(), 0);
}

// A lista dos funcionários é lida antes da corrida; quem o cálculo de um funcionário
// tirou da lista (outro código, excluído) fica de fora com o motivo, e um código
// repetido na lista volta sempre à primeira linha dele, como a procura pelo código.
TEST_F(CorridaFolhaTest, ListaMudadaDuranteACorridaECodigoRepetido)
{
    e.funcionario(QStringLiteral("0003"), QStringLiteral("PEDRO ALVES"), 2000);
    ASSERT_TRUE(PosicionarEmpresa(modulos, QStringLiteral("0001")).ok());
    platform::db::Table &func = e.dm2->Func;
    platform::db::Table outra(&e.sessao);
    outra.setDatabaseName(func.databaseName());
    outra.setTableName(func.tableName());
    ASSERT_TRUE(outra.open().ok());
    const auto naOutra = [&outra](const char *codigo) {
        auto achou = outra.locate(cf::Codigo_do_funcionario, {QString::fromLatin1(codigo)});
        return achou.ok() && *achou;
    };
    QStringList vistos;
    ResultadoCorrida r;
    ASSERT_TRUE(ParaCadaFuncionario(func, {}, r, [&](const QString &codigo) {
                    vistos << codigo + u':' + func.field(cf::Nome).asString();
                    if (codigo == u"0001") {
                        // Outra estação muda o código do segundo e exclui o terceiro.
                        EXPECT_TRUE(naOutra("0002"));
                        EXPECT_TRUE(outra.edit().ok());
                        outra.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("0009"));
                        EXPECT_TRUE(outra.post().ok());
                        EXPECT_TRUE(naOutra("0003"));
                        EXPECT_TRUE(outra.deleteRecord().ok());
                    }
                    return platform::Status();
                }).ok());
    EXPECT_EQ(vistos, QStringList{QStringLiteral("0001:JOSE DA SILVA")});
    ASSERT_EQ(r.deixados.size(), 2u);
    EXPECT_EQ(r.deixados[0].funcionario, QStringLiteral("0002"));
    EXPECT_EQ(r.deixados[1].funcionario, QStringLiteral("0003"));
    EXPECT_EQ(r.deixados[1].motivo, MensagemFuncionarioForaDaLista());

    // Dois funcionários com o mesmo código: a corrida passa duas vezes pelo primeiro.
    e.funcionario(QStringLiteral("0009"), QStringLiteral("ZECA REPETIDO"), 2000);
    ASSERT_TRUE(PosicionarEmpresa(modulos, QStringLiteral("0001")).ok());
    vistos.clear();
    r = {};
    ASSERT_TRUE(ParaCadaFuncionario(func, {}, r, [&](const QString &codigo) {
                    vistos << codigo + u':' + func.field(cf::Nome).asString();
                    return platform::Status();
                }).ok());
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("0001:JOSE DA SILVA"), QStringLiteral("0009:MARIA SOUZA"),
                                   QStringLiteral("0009:MARIA SOUZA")}));
}

} // namespace
