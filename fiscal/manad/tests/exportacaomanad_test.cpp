// A exportação para o MANAD/SINCO de ponta a ponta: o mês de janeiro de uma pequena
// empresa (dois funcionários com folha, um sócio, um autônomo, o plano, o diário e
// os centros de custo) gravado nas dez tabelas e comparado com a referência
// (dados/manad_exportacao.txt), com os passos do andamento na ordem; as recusas das
// datas e do código da folha; e a tabela ou o campo que falta, a tabela da folha que
// falta, a pasta em uso e o cancelamento, que deixam as tabelas como estavam.
#include "fiscal/manad/exportacaomanad.h"
#include "fiscal/manad/tests/tabelasmanad.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace fiscal::manad {
namespace {

namespace F = folha::campos;
using testes::CriarDbf;
using testes::CriarTabelasEntrada;
namespace C = fiscal::campos;
using Valores = std::initializer_list<std::pair<QString, QVariant>>;

class ExportacaoManadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        // Janeiro: a venda do dia 1º, o encerramento do dia 31; fevereiro fica de fora.
        ex.lote(QDate(2010, 1, 1), {{"111.101-0", 'D', 250.75, "01", "01", "VENDA A VISTA"},
                                    {"411.101-0", 'C', 250.75, "01", "01", "VENDA A VISTA"}});
        ex.lote(QDate(2010, 2, 1), {{"311.101-0", 'D', 100}, {"111.101-0", 'C', 100}});
        ex.lote(QDate(2010, 1, 31), {{"411.101-0", 'D', 250.75, "09", "", "ENCERRAMENTO"},
                                     {"595.000-7", 'C', 250.75, "09", "", "ENCERRAMENTO"}});

        criarFiscal("CENTCUST.DB", QStringLiteral("CentCust.DB"));
        incluir(dados.path(), QStringLiteral("CentCust.DB"),
                {{C::CodCentCust, QStringLiteral("01")}, {C::DescrCentCust, QStringLiteral("Loja")}});
        incluir(dados.path(), QStringLiteral("CentCust.DB"),
                {{C::CodCentCust, QStringLiteral("02")}, {C::DescrCentCust, QStringLiteral("Padaria")}});

        criarFolha();
        CriarTabelasEntrada(entrada.path());
    }

    void criarFiscal(const char *catalogo, const QString &arquivo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(platform::db::TableFile(dados.path(), arquivo).create(tabelas::DefinicaoTabela(*def)).ok());
    }

    /// Cria a tabela da folha: as do sistema na pasta da folha, as da empresa 0007 na sua pasta.
    QString tabelaFolha(const char *catalogo)
    {
        const auto *def = ::folha::tabelas::CarregarEstruturaFolha(catalogo);
        EXPECT_NE(def, nullptr) << catalogo;
        QString pasta = folha.path(), nome = QString::fromUtf8(catalogo);
        if (def->escopo == common::tabelas::EscopoTabela::Empresa) {
            pasta = folha.filePath(QStringLiteral("0007"));
            QDir().mkpath(pasta);
            nome = *common::tabelas::NomeArquivoEmpresa(QString::fromUtf8(catalogo), u"0007");
        }
        EXPECT_TRUE(platform::db::TableFile(pasta, nome).create(common::tabelas::DefinicaoTabela(*def)).ok())
            << catalogo;
        return QDir(pasta).filePath(nome);
    }

    void incluir(const QString &pasta, const QString &arquivo, Valores valores)
    {
        platform::db::Table t(&ex.sessao);
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok()) << arquivo.toStdString();
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok());
    }
    void incluirFolha(const QString &caminho, Valores valores)
    {
        incluir(QFileInfo(caminho).absolutePath(), QFileInfo(caminho).fileName(), valores);
    }

    void criarFolha()
    {
        const QString func = tabelaFolha("FUNC.DB");
        const auto funcionario = [&](const char *codigo, const char *situacao, const char *nome, QDate admissao,
                                     QDate demissao, const char *empresa = "0007") {
            incluirFolha(func, {{F::Codigo_da_empresa, QString::fromLatin1(empresa)},
                                {F::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                                {F::Situacao, QString::fromLatin1(situacao)},
                                {F::Nome, QString::fromUtf8(nome)},
                                {F::CPF, QStringLiteral("12345678909")},
                                {F::PIS_PASEP, QStringLiteral("12012345678")},
                                {F::Tipo_FGTS, QStringLiteral("01")},
                                {F::Cargo, QStringLiteral("Padeiro de forno e balcão")},
                                {F::NovoCBO, QStringLiteral("848305")},
                                {F::Data_de_admissao, admissao},
                                {F::Data_de_demissao, demissao},
                                {F::Data_de_nascimento, QDate(1985, 7, 20)},
                                {F::Numero_de_dependentes, 1},
                                {F::Cota_Salario_Familia, 1}});
        };
        funcionario("0001", "01", "Ana Souza", QDate(2008, 3, 1), {});
        // Demitido no mês, com a rescisão: entra pelas folhas, mesmo na situação "02".
        funcionario("0002", "02", "Bruno Lima", QDate(2009, 4, 1), QDate(2010, 1, 15));
        funcionario("0003", "02", "Carla Dias", QDate(2007, 1, 2), QDate(2009, 6, 30));
        funcionario("0004", "07", "Davi Reis", QDate(2010, 2, 1), {});
        funcionario("0001", "01", "De outra empresa", QDate(2008, 3, 1), {}, "0008");

        const QString socios = tabelaFolha("SOCIOS.DB");
        incluirFolha(socios, {{F::Codigo_da_empresa, QStringLiteral("0007")},
                              {F::CPF, QStringLiteral("987.654.321-00")},
                              {F::Nome_Socio, QStringLiteral("João Pereira")},
                              {F::No_Insc_INSS, QStringLiteral("1.234.567.890-1")},
                              {F::Categoria, QStringLiteral("11")},
                              {F::Data_p_pagto_do_socio, QDate(2005, 2, 1)},
                              {F::Data_de_nascimento, QDate(1960, 1, 5)},
                              {F::Qtde_dependente, 2}});
        incluirFolha(socios, {{F::Codigo_da_empresa, QStringLiteral("0007")},
                              {F::Nome_Socio, QStringLiteral("Saiu em 2009")},
                              {F::DtSaida, QDate(2009, 12, 31)}});

        const QString auton = tabelaFolha("AUTON.DB");
        incluirFolha(auton, {{F::Codigo_da_empresa, QStringLiteral("0007")},
                             {F::CPF, QStringLiteral("111.222.333-44")},
                             {F::Nome_do_Autonomo, QStringLiteral("Pedro Alves")},
                             {F::Categoria, QStringLiteral("13")},
                             {F::Profissao, QStringLiteral("Eletricista")}});
        incluirFolha(auton, {{F::Codigo_da_empresa, QStringLiteral("0007")},
                             {F::CPF, QStringLiteral("555.666.777-88")},
                             {F::Nome_do_Autonomo, QStringLiteral("Rita Pago em fevereiro")}});
        const QString servicos = tabelaFolha("FOLHSERV.DB");
        incluirFolha(servicos, {{F::Codigo_da_empresa_SemAcento, QStringLiteral("0007")},
                                {F::CPF, QStringLiteral("111.222.333-44")},
                                {F::Data, QDate(2010, 1, 31)}});
        incluirFolha(servicos, {{F::Codigo_da_empresa_SemAcento, QStringLiteral("0007")},
                                {F::CPF, QStringLiteral("555.666.777-88")},
                                {F::Data, QDate(2010, 2, 1)}});

        const QString verbas = tabelaFolha("VERBAS.DB");
        const auto verba = [&](const char *codigo, const char *descricao, const char *pd, const char *rotina,
                               bool inss, bool irrf) {
            incluirFolha(verbas, {{F::Codigo_SemAcento, QString::fromLatin1(codigo)},
                                  {F::Descricao, QString::fromUtf8(descricao)},
                                  {F::Provento_Desconto, QString::fromLatin1(pd)},
                                  {F::Rotina_mensal, QString::fromLatin1(rotina)},
                                  {F::Base_para_INSS, inss},
                                  {F::Base_para_IRRF, irrf},
                                  {F::Base_para_FGTS, inss}});
        };
        verba("099", "Não usada", "P", "01", true, true);
        verba("001", "Salário", "P", "01", true, true);
        verba("050", "INSS", "D", "11", true, false);
        verba("070", "Aviso prévio indenizado", "P", "84", false, true);

        const QString integracao = tabelaFolha("ITGRCTBL.DB");
        incluirFolha(integracao, {{F::CodgEmpr, QStringLiteral("0007")},
                                  {F::CodgFunc, QStringLiteral("0001")},
                                  {F::CodgVerb, QStringLiteral("001")},
                                  {F::Prvs_CodCtaCred, QStringLiteral("211.102-0")},
                                  {F::Pgto_CodCtaDebt, QStringLiteral("311.101-0")}});

        const QString fech = tabelaFolha("FECH.DB");
        const auto fechamento = [&](const char *func, const char *comp, double irrf, double inss) {
            incluirFolha(fech, {{F::Codigo_do_funcionario_SemAcento, QString::fromLatin1(func)},
                                {F::Competencia_SemAcento, QString::fromLatin1(comp)},
                                {F::BC_IRRF, irrf},
                                {F::BC_INSS, inss}});
        };
        fechamento("0002", "01/10", 1050, 1050);
        fechamento("0001", "02/10", 1500, 1500);
        fechamento("0001", "01/10", 1380, 1500);
        fechamento("0001", "12/09", 900, 900);

        const auto item = [&](const QString &tabela, const char *func, const char *comp, const char *verba,
                              const char *pd, double valor) {
            incluirFolha(tabela, {{F::Codigo_do_funcionario_SemAcento, QString::fromLatin1(func)},
                                  {F::Competencia_SemAcento, QString::fromLatin1(comp)},
                                  {F::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                                  {F::Provento_Desconto, QString::fromLatin1(pd)},
                                  {F::Valor, valor}});
        };
        const QString paga = tabelaFolha("PAGA.DB");
        item(paga, "0001", "12/09", "001", "P", 900);
        item(paga, "0001", "01/10", "001", "P", 1500);
        item(paga, "0001", "01/10", "050", "D", 120);
        item(paga, "0002", "01/10", "001", "P", 700);
        item(paga, "0001", "02/10", "001", "P", 1500);
        const QString pagr = tabelaFolha("PAGR.DB");
        item(pagr, "0002", "01/10", "070", "P", 350);
        item(pagr, "0002", "01/10", "050", "D", 84);
        for (const char *t : {"PAGF.DB", "PAGD.DB", "PGD2.DB"})
            tabelaFolha(t);
    }

    PedidoManad pedido()
    {
        PedidoManad p;
        p.sessao = &ex.sessao;
        p.pastaDados = dados.path();
        p.pastaExercicio = ex.pasta.path();
        p.pastaFolha = folha.path();
        p.pastaEntrada = entrada.path();
        p.exercicio = QStringLiteral("2010");
        p.codigoEmpresa = QStringLiteral("0001");
        p.codEmpresaDP = QStringLiteral("0007");
        p.empresa = {QStringLiteral("12.345.678/0001-95"), QString(), QStringLiteral("MG"),
                     QStringLiteral("Padaria São João Ltda."), QStringLiteral("062.001234.00-56"),
                     QStringLiteral("3106200"), QString(), QString(), QStringLiteral("1")};
        p.contador.razaoSocial = QStringLiteral("Contábil Horizonte Ltda.");
        p.contador.crc = QStringLiteral("MG-012345/O-1");
        p.periodo = {QStringLiteral("01/01/2010"), QStringLiteral("31/01/2010")};
        return p;
    }

    QString conteudo()
    {
        QString texto;
        for (const TabelaEntradaManad &e : TabelasEntradaManad()) {
            const auto t = TabelaDbf::Texto(entrada.filePath(e.arquivo));
            EXPECT_TRUE(t.ok()) << e.arquivo.toStdString();
            texto += QStringLiteral("== %1\n").arg(e.arquivo) + t.valueOr(QString());
        }
        return texto;
    }

    /// Uma linha antiga na tabela de funcionários, que a exportação substitui.
    void linhaAntiga()
    {
        auto t = TabelaDbf::Abrir(entrada.filePath(QStringLiteral("Func.DBF")));
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(t->Acrescentar({{QStringLiteral("NOME_TRAB"), QStringLiteral("Exportação anterior")}}).ok());
    }

    /// Nada mudou nas tabelas de entrada, e nenhuma cópia ficou para trás.
    void esperarIntactas(const QString &antes)
    {
        EXPECT_EQ(conteudo().toStdString(), antes.toStdString());
        EXPECT_TRUE(QDir(entrada.path()).entryList({QStringLiteral("*.novo.dbf")}, QDir::Files).isEmpty());
    }

    balancos::testes::ExercicioContabil ex;
    QTemporaryDir dados, folha, entrada;
};

TEST_F(ExportacaoManadTest, MesDeUmaPequenaEmpresaIgualAReferencia)
{
    linhaAntiga();
    QStringList passos;
    const auto r = ExportarManad(pedido(), {[&](const QString &s) { passos << s; }, {}});
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_TRUE(r->avisos.isEmpty()) << r->avisos.join(u'\n').toStdString();

    QFile referencia(QFileInfo(QStringLiteral(__FILE__)).absolutePath()
                     + QStringLiteral("/dados/manad_exportacao.txt"));
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
    EXPECT_EQ(conteudo().toStdString(), QString::fromUtf8(referencia.readAll()).toStdString());
    EXPECT_EQ(r->linhas.at(QStringLiteral("Func.DBF")), 4);
    EXPECT_EQ(r->linhas.count(QStringLiteral("Lotacoes.dbf")), 0u);

    const QStringList esperados = {
        QStringLiteral("Abrindo tabelas do sistema MANAD/SINCO"),
        QStringLiteral("Acessando as tabelas do VornFolha"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Empresas"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Funcionários"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Contador"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Plano de Contas"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Centro de Custo"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Livro Diário"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Verbas"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Fechamento DP"),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Folhas de Pagto."),
        QStringLiteral("Apagando informações anteriores no VornMANAD: Lotações"),
        QStringLiteral("Exportando o cadastro da empresa"),
        QStringLiteral("Exportando os registros dos funcionários"),
        QStringLiteral("Exportando os cadastros dos sócios"),
        QStringLiteral("Exportando os cadastros dos autonômos"),
        QStringLiteral("Exportando os Dados do Contabilista Responsável"),
        QStringLiteral("Exportando o Plano de Contas das Empresa"),
        QStringLiteral("Exportando o cadastro de centro de custo"),
        QStringLiteral("Exportando os lançamentos do livro diário"),
        QStringLiteral("Exportando as Verbas"),
        QStringLiteral("Abrindo a tabela de Fechamento mensal do DP"),
        QStringLiteral("Exportando a Folha de Pgto. Mensal"),
        QStringLiteral("Exportando a Folha de Rescisão"),
        QStringLiteral("Exportando a Folha de Férias"),
        QStringLiteral("Exportando a Folha de 13º Salário - 1ª parcela"),
        QStringLiteral("Exportando a Folha de 13º parcela - 2ª parcela"),
        QStringLiteral("Apagando as verbas não utilizadas na folha"),
    };
    EXPECT_EQ(passos, esperados);
}

TEST_F(ExportacaoManadTest, DatasECodigoDaFolhaConferidosAntesDeTudo)
{
    const struct {
        const char *inicial, *final, *dp;
        const char *mensagem;
        int codigo;
    } casos[] = {
        {"31/02/2010", "31/01/2010", "0007", "Data Inicial inválida!", 1},
        {"01/01/2010", "", "0007", "Data Final inválida!", 2},
        {"01/01/2009", "31/01/2010", "0007", "Data inicial pertence a exercício diferente.", 1},
        {"01/01/2010", "31/01/2011", "0007", "Data final pertence a exercício diferente.", 2},
        {"01/01/2010", "31/01/2010", "",
         "Código da empresa no VornFolha não está preenchido.\r        Verifique a aba Outras Informações   ", 0},
        {"01/01/2010", "31/01/2010", "../x", "Código da empresa no VornFolha inválido", 0},
    };
    for (const auto &c : casos) {
        PedidoManad p = pedido();
        p.periodo = {QString::fromLatin1(c.inicial), QString::fromLatin1(c.final)};
        p.codEmpresaDP = QString::fromLatin1(c.dp);
        const auto r = ExportarManad(p);
        ASSERT_FALSE(r) << c.mensagem;
        EXPECT_TRUE(r.error().message.startsWith(QString::fromUtf8(c.mensagem))) << r.error().message.toStdString();
        EXPECT_EQ(r.error().code, c.codigo) << c.mensagem;
    }
    // Início depois do fim passa: nenhum lançamento cabe no período.
    PedidoManad p = pedido();
    p.periodo = {QStringLiteral("31/01/2010"), QStringLiteral("01/01/2010")};
    const auto r = ExportarManad(p);
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->linhas.count(QStringLiteral("Diario.DBF")), 0u);
}

TEST_F(ExportacaoManadTest, FaltaOuCancelamentoDeixamAsTabelasComoEstavam)
{
    linhaAntiga();
    const QString antes = conteudo();

    // O cancelamento no meio do plano de contas.
    bool cancelar = false;
    AndamentoManad andamento{[&](const QString &s) { cancelar = s.startsWith(u"Exportando o Plano"); },
                             [&] { return cancelar; }};
    auto r = ExportarManad(pedido(), andamento);
    ASSERT_FALSE(r);
    EXPECT_TRUE(platform::ui::isSilentAbort(r.error()));
    esperarIntactas(antes);

    // A pasta em uso por outra exportação.
    {
        QLockFile outra(entrada.filePath(QStringLiteral("manad.lck")));
        ASSERT_TRUE(outra.tryLock(0));
        r = ExportarManad(pedido());
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().message.contains(u"em uso")) << r.error().message.toStdString();
    }
    esperarIntactas(antes);

    // Uma tabela da folha que falta: o arquivo da 2ª parcela do 13º.
    const QString pgd2 = folha.filePath(QStringLiteral("0007/PGD20007.DB"));
    ASSERT_TRUE(QFile::rename(pgd2, pgd2 + QStringLiteral(".fora")));
    r = ExportarManad(pedido());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.contains(u"PGD20007.DB")) << r.error().message.toStdString();
    esperarIntactas(antes);
    ASSERT_TRUE(QFile::rename(pgd2 + QStringLiteral(".fora"), pgd2));

    // Um campo que falta.
    CriarDbf(entrada.filePath(QStringLiteral("Item_Fol.DBF")),
             {{"COD_REG_TR", 'C', 14, 0}, {"IND_FL", 'C', 1, 0}, {"DT_COMP", 'C', 7, 0}, {"COD_VERBA", 'C', 4, 0},
              {"IND_VERBA", 'C', 1, 0}, {"VLR_VERBA", 'N', 14, 2}, {"IND_BC_IR", 'C', 1, 0}});
    const QString semCampo = conteudo();
    r = ExportarManad(pedido());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, QStringLiteral("A tabela Item_Fol.DBF do VornMANAD não tem os campos: IND_BC_PS."));
    esperarIntactas(semCampo);

    // A data de pagamento da folha precisa de um campo de data.
    ASSERT_TRUE(QFile::remove(entrada.filePath(QStringLiteral("Mest_Fol.dbf"))));
    CriarDbf(entrada.filePath(QStringLiteral("Mest_Fol.dbf")),
             {{"COD_REG_TR", 'C', 14, 0}, {"IND_FL", 'C', 1, 0}, {"DT_COMP", 'C', 7, 0}, {"DT_PGTO", 'C', 10, 0},
              {"VL_BASE_IR", 'N', 14, 2}, {"VL_BASE_PS", 'N', 14, 2}});
    r = ExportarManad(pedido());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.contains(u"DT_PGTO")) << r.error().message.toStdString();

    // Uma tabela que falta (o nome é procurado sem distinguir maiúsculas).
    ASSERT_TRUE(QFile::remove(entrada.filePath(QStringLiteral("Item_Fol.dbf"))));
    CriarTabelasEntrada(entrada.path());
    ASSERT_TRUE(
        QFile::rename(entrada.filePath(QStringLiteral("Func.dbf")), entrada.filePath(QStringLiteral("FUNC.DBF"))));
    ASSERT_TRUE(QFile::remove(entrada.filePath(QStringLiteral("Lotacoes.dbf"))));
    r = ExportarManad(pedido());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.startsWith(u"A tabela Lotacoes.dbf do VornMANAD não foi encontrada"))
        << r.error().message.toStdString();
    EXPECT_TRUE(QFile::exists(entrada.filePath(QStringLiteral("FUNC.DBF"))));
}

} // namespace
} // namespace fiscal::manad
