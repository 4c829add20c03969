// Os lotes de empresas: a empresa que falha e a que saiu do cadastro ficam
// puladas com o motivo e o lote segue; o andamento a cada empresa; o
// cancelamento entre empresas; as candidatas do lote; as folhas de pró-labore
// de várias empresas.
#include "folha/lotes/lotefolha.h"
#include "folha/movimento/tests/empresamovimento.h"

using namespace folha::lotes;
using folha::movimento::FolhaPessoas;
using folha::movimento::ModulosCorrida;
using folha::movimento::testes::EmpresaMovimento;
namespace cf = folha::campos;

namespace {

TEST(LinhasDeEmpresa, CodigoELinha)
{
    struct Caso {
        QString linha, codigo;
    };
    const Caso casos[] = {
        {QStringLiteral("0001 - PADARIA"), QStringLiteral("0001")},
        {QStringLiteral("12   - BAR"), QStringLiteral("12")},
        {QStringLiteral("0007 OFICINA"), QStringLiteral("0007")},
        {QString(), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CodigoDaLinha(c.linha), c.codigo) << c.linha.toStdString();
    EXPECT_EQ(LinhaDaEmpresa(QStringLiteral("12"), QStringLiteral("BAR")), QStringLiteral("12   - BAR"));
}

TEST(ParaCadaEmpresa, FalhaEAusenteNaoParamOLote)
{
    const QStringList linhas = {QStringLiteral("0001 - A"), QStringLiteral("0002 - B"), QStringLiteral("0003 - C"),
                                QStringLiteral("0004 - D")};
    QStringList corridas, passos;
    int total = -1;
    AndamentoLote andamento;
    andamento.inicio = [&](int n) { total = n; };
    andamento.passo = [&](int feitas, const QString &empresa) { passos << QString::number(feitas) + empresa; };
    const auto r = ParaCadaEmpresa(
        linhas, [](const QString &c) { return c != QStringLiteral("0002"); },
        [&](const QString &c) -> platform::Result<QStringList> {
            corridas << c;
            if (c == QStringLiteral("0003"))
                return platform::makeError(QStringLiteral("tabela travada"));
            return QStringList{c + QStringLiteral("-x")};
        },
        QStringLiteral("Erro no lote."), andamento);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(corridas, (QStringList{QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("0004")}));
    EXPECT_EQ(passos, (QStringList{QStringLiteral("10001"), QStringLiteral("20002"), QStringLiteral("30003"),
                                   QStringLiteral("40004")}));
    ASSERT_EQ(r.feitas.size(), 2u);
    EXPECT_EQ(r.feitas[0].empresa, QStringLiteral("0001"));
    EXPECT_EQ(r.feitas[1].empresa, QStringLiteral("0004"));
    ASSERT_EQ(r.puladas.size(), 2u);
    EXPECT_EQ(r.puladas[0].empresa, QStringLiteral("0002"));
    EXPECT_EQ(r.puladas[0].motivo, MensagemEmpresaNaoEncontrada());
    EXPECT_EQ(r.puladas[1].empresa, QStringLiteral("0003"));
    EXPECT_EQ(r.puladas[1].motivo, QStringLiteral("Erro no lote. tabela travada"));
    EXPECT_FALSE(r.cancelado);
    const QString texto = RelatorioLote(r, QStringLiteral("LOTE"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Empresas processadas: 2"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("  0003 - Erro no lote. tabela travada"))) << texto.toStdString();
}

TEST(ParaCadaEmpresa, CanceladoEntreEmpresas)
{
    const QStringList linhas = {QStringLiteral("0001 - A"), QStringLiteral("0002 - B"), QStringLiteral("0003 - C")};
    int corridas = 0;
    AndamentoLote andamento;
    andamento.cancelado = [&] { return corridas == 1; };
    const auto r = ParaCadaEmpresa(
        linhas, [](const QString &) { return true; },
        [&](const QString &) -> platform::Result<QStringList> {
            ++corridas;
            return QStringList{};
        },
        QStringLiteral("Erro."), andamento);
    EXPECT_EQ(corridas, 1);
    EXPECT_TRUE(r.cancelado);
    ASSERT_EQ(r.feitas.size(), 1u);
    ASSERT_EQ(r.puladas.size(), 2u);
    EXPECT_EQ(r.puladas[0].motivo, MensagemLoteCancelado());
    EXPECT_EQ(r.puladas[1].empresa, QStringLiteral("0003"));
}

class LoteProLaboreTest : public ::testing::Test {
protected:
    EmpresaMovimento e;
    ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup};

    void empresa(const QString &codigo, const QString &razao)
    {
        EmpresaMovimento::gravar(e.dm1->Empresas, {{cf::Codigo, codigo}, {cf::Razao_Social, razao}});
        if (common::tabelas::CodigoEmpresaValido(codigo))
            ASSERT_TRUE(e.criacao->CriarTabelasEmpresa(codigo).ok());
    }
    void socio(const QString &empresa, const QString &nome, double retirada)
    {
        auto &s = e.dm2->Socios;
        if (!s.isActive())
            ASSERT_TRUE(s.open().ok());
        ASSERT_TRUE(s.append().ok());
        s.field(cf::Codigo_da_empresa).setAsString(empresa);
        s.field(cf::Nome_Socio).setAsString(nome);
        s.field(cf::Valor_Retirada).setValue(retirada);
        s.field(cf::CalcInss).setValue(true);
        ASSERT_TRUE(s.post().ok());
    }
    /// Os nomes das linhas de pró-labore gravadas, de todas as empresas.
    QStringList folhaGravada()
    {
        platform::db::Table f(&e.sessao);
        f.setDatabaseName(e.dm2->ProLabore.databaseName());
        f.setTableName(e.dm2->ProLabore.tableName());
        EXPECT_TRUE(f.open().ok());
        QStringList nomes;
        for (auto s = f.first(); !f.eof() && !f.isEmpty(); s = f.next())
            nomes << f.field(cf::Nome).asString();
        return nomes;
    }
};

TEST_F(LoteProLaboreTest, TresEmpresasUmaExcluidaOLoteSegueEPerguntaUmaVez)
{
    e.taxas2010(QStringLiteral("01/10"));
    // Sem o salário mínimo da competência, o lote pergunta uma vez só, antes da
    // primeira empresa, se segue com a última linha; cada empresa feita vem com a
    // tabela anterior na lista do fim.
    EmpresaMovimento::gravar(e.dm2->TabSalMin,
                             {{cf::Competencia, QStringLiteral("12/09")}, {cf::Salario_Minimo, 465.0}});
    e.abrir(folha::movimento::AberturaFolha::ProLabore);
    empresa(QStringLiteral("0002"), QStringLiteral("OFICINA DOIS LTDA"));
    empresa(QStringLiteral("0003"), QStringLiteral("SEM SOCIOS LTDA"));
    EmpresaMovimento::gravar(
        e.dm1->Empresas, {{cf::Codigo, QStringLiteral("0005")}, {cf::Razao_Social, QStringLiteral("SEM PASTA LTDA")}});
    empresa(QStringLiteral("0004"), QStringLiteral("BAR QUATRO LTDA"));
    ASSERT_TRUE(e.dm2->ApontarEmpresa(QStringLiteral("0001")).ok());
    e.abrir(folha::movimento::AberturaFolha::ProLabore);
    socio(QStringLiteral("0001"), QStringLiteral("ANA SOCIA"), 2000.0);
    socio(QStringLiteral("0002"), QStringLiteral("BETO SOCIO"), 1500.0);
    socio(QStringLiteral("0004"), QStringLiteral("CAIO SOCIO"), 1000.0);
    socio(QStringLiteral("0005"), QStringLiteral("DIVA SOCIA"), 1200.0);

    const auto candidatas = EmpresasCandidatas(modulos, FolhaPessoas::ProLabore);
    ASSERT_TRUE(candidatas.ok()) << candidatas.error().text().toStdString();
    EXPECT_EQ(*candidatas,
              (QStringList{QStringLiteral("0001 - PADARIA MODELO LTDA"), QStringLiteral("0002 - OFICINA DOIS LTDA"),
                           QStringLiteral("0004 - BAR QUATRO LTDA"), QStringLiteral("0005 - SEM PASTA LTDA")}));

    // A 0002 sai do cadastro depois de escolhida.
    QStringList linhas = *candidatas;
    linhas.move(3, 1);
    ASSERT_EQ(linhas.at(1), QStringLiteral("0005 - SEM PASTA LTDA"));
    const auto achou = e.dm1->Empresas.locate(cf::Codigo, {QStringLiteral("0002")});
    ASSERT_TRUE(achou.ok() && *achou);
    e.ui.sim();
    ASSERT_TRUE(e.dm1->Empresas.deleteRecord().ok());
    const int perguntasAntes = static_cast<int>(e.ui.perguntas().size());
    e.ui.sim();

    int passos = 0;
    AndamentoLote andamento;
    andamento.passo = [&](int n, const QString &) { passos = n; };
    const auto r =
        LoteFolhaPessoas(modulos, linhas, QStringLiteral("01/10"), FolhaPessoas::ProLabore, true, e.ui, andamento);
    const QStringList perguntas = e.ui.perguntas().mid(perguntasAntes);
    ASSERT_EQ(perguntas.size(), 1) << perguntas.join(u'|').toStdString();
    EXPECT_EQ(perguntas[0], QStringLiteral("Tabela de Salário Mínimo: Competência não encontrada.\r\r"
                                           "Deseja fazer a folha com a última competência destas tabelas?"));
    EXPECT_EQ(passos, 4);
    ASSERT_EQ(r.feitas.size(), 3u) << RelatorioLote(r, {}).toStdString();
    EXPECT_EQ(r.feitas[0].empresa, QStringLiteral("0001"));
    EXPECT_EQ(r.feitas[0].itens, QStringList{QStringLiteral("ANA SOCIA")});
    EXPECT_EQ(r.feitas[1].empresa, QStringLiteral("0005"));
    EXPECT_EQ(r.feitas[2].empresa, QStringLiteral("0004"));
    for (const EmpresaFeita &f : r.feitas)
        EXPECT_EQ(f.tabelasAnteriores, QStringList{QStringLiteral("Salário Mínimo")}) << f.empresa.toStdString();
    ASSERT_EQ(r.puladas.size(), 1u);
    EXPECT_EQ(r.puladas[0].empresa, QStringLiteral("0002"));
    EXPECT_EQ(r.puladas[0].motivo, MensagemEmpresaNaoEncontrada());
    EXPECT_EQ(folhaGravada(),
              (QStringList{QStringLiteral("ANA SOCIA"), QStringLiteral("DIVA SOCIA"), QStringLiteral("CAIO SOCIO")}));
    const QString texto = RelatorioLote(r, QStringLiteral("LOTE"));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("  0004 - 1 pessoa(s) - com a última competência das tabelas: Salário Mínimo")))
        << texto.toStdString();
}

TEST_F(LoteProLaboreTest, SemSeguirComTabelasAnterioresNadaEFeito)
{
    e.irrf2010(QStringLiteral("05/10"));  // sem a tabela do INSS
    e.abrir(folha::movimento::AberturaFolha::ProLabore);
    empresa(QStringLiteral("0002"), QStringLiteral("OFICINA DOIS LTDA"));
    ASSERT_TRUE(e.dm2->ApontarEmpresa(QStringLiteral("0001")).ok());
    e.abrir(folha::movimento::AberturaFolha::ProLabore);
    socio(QStringLiteral("0001"), QStringLiteral("ANA SOCIA"), 2000.0);
    socio(QStringLiteral("0002"), QStringLiteral("BETO SOCIO"), 1500.0);
    e.ui.nao();
    PassosComandoLote passos;
    passos.selecionar = [](const QStringList &c) -> std::optional<QStringList> { return c; };
    EXPECT_FALSE(
        ComandoLoteFolhaPessoas(modulos, QStringLiteral("05/10"), FolhaPessoas::ProLabore, true, e.ui, passos));
    EXPECT_EQ(e.ui.perguntas().size(), 1);
    EXPECT_TRUE(e.ui.mensagens().filter(QStringLiteral("Empresas processadas")).isEmpty()) << "fim sem lista";
    EXPECT_TRUE(folhaGravada().isEmpty());
}

// Um sócio tem as mesmas linhas no lote e na folha da sua empresa só: as mesmas
// regras (INSS com o teto, FGTS, IRRF com dependentes, data de pagamento) e as
// mesmas tabelas de taxas, também quando falta a linha da competência.
TEST_F(LoteProLaboreTest, LoteEFolhaDeUmaEmpresaDaoAsMesmasLinhas)
{
    e.taxas2010(QStringLiteral("05/10"));
    EmpresaMovimento::gravar(e.dm2->TabSalMin,
                             {{cf::Competencia, QStringLiteral("04/10")}, {cf::Salario_Minimo, 510.0}});
    e.abrir(folha::movimento::AberturaFolha::ProLabore);
    for (const char *c : {"0002", "0003"})
        empresa(QString::fromLatin1(c), QStringLiteral("EMPRESA ") + QString::fromLatin1(c));
    ASSERT_TRUE(e.dm2->ApontarEmpresa(QStringLiteral("0001")).ok());
    e.abrir(folha::movimento::AberturaFolha::ProLabore);
    auto &s = e.dm2->Socios;
    for (const char *c : {"0001", "0002", "0003"}) {
        ASSERT_TRUE(s.append().ok());
        s.field(cf::Codigo_da_empresa).setAsString(QString::fromLatin1(c));
        s.field(cf::Nome_Socio).setAsString(QStringLiteral("SOCIO ") + QString::fromLatin1(c));
        s.field(cf::CPF).setAsString(QStringLiteral("12345678909"));
        s.field(cf::Calc_SobreNumSal).setValue(true);
        s.field(cf::Retirada_em_no_Sal_Min).setAsString(QStringLiteral("9"));
        s.field(cf::Classe_INSS).setValue(10);
        s.field(cf::Qtde_dependente).setValue(2);
        s.field(cf::CalcInss).setValue(true);
        s.field(cf::CalcFgts).setValue(true);
        ASSERT_TRUE(s.post().ok());
    }
    // O lote de duas empresas pergunta uma vez; a folha da terceira, sozinha, não
    // pergunta: fica na última linha das tabelas e avisa só a falta do INSS.
    e.ui.sim();
    const auto r = LoteFolhaPessoas(modulos, {QStringLiteral("0001 - A"), QStringLiteral("0002 - B")},
                                    QStringLiteral("05/10"), FolhaPessoas::ProLabore, true, e.ui);
    ASSERT_EQ(r.feitas.size(), 2u) << RelatorioLote(r, {}).toStdString();
    const auto so = folha::movimento::CorridaPessoas(modulos, {QStringLiteral("0003"), QStringLiteral("05/10"), {}},
                                                     FolhaPessoas::ProLabore, true, e.ui);
    ASSERT_TRUE(so.ok()) << so.error().text().toStdString();
    EXPECT_EQ(e.ui.perguntas().size(), 1);

    platform::db::Table f(&e.sessao);
    f.setDatabaseName(e.dm2->ProLabore.databaseName());
    f.setTableName(e.dm2->ProLabore.tableName());
    ASSERT_TRUE(f.open().ok());
    QStringList linhas;
    for (auto p = f.first(); !f.eof() && !f.isEmpty(); p = f.next()) {
        QStringList campos;
        for (const common::tabelas::NomeCampo &c : {cf::Competencia_SemAcento, cf::CPF, cf::Valor_Bruto, cf::I_N_S_S, cf::Classe,
                                 cf::I_R_R_F, cf::Dependentes, cf::Liquido_a_receber, cf::Data,
                                 cf::Data_de_pagamento, cf::FGTS})
            campos << f.field(c).asString();
        linhas << campos.join(u';');
    }
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], linhas[2]) << "lote x uma empresa";
    EXPECT_EQ(linhas[1], linhas[2]) << "lote x uma empresa";
    // 9 salários de 510,00 = 4.590,00; INSS 11 % do teto 3.467,40 = 381,41.
    EXPECT_TRUE(linhas[2].contains(QStringLiteral("381,41")) || linhas[2].contains(QStringLiteral("381.41")))
        << linhas[2].toStdString();
}

// O lote repetido na mesma competência: a lista do fim conta as pessoas que este
// lote calculou, não as linhas que o lote anterior já deixou na folha.
TEST_F(LoteProLaboreTest, LoteRepetidoContaSoAsPessoasDaCorrida)
{
    e.taxas2010(QStringLiteral("05/10"));
    EmpresaMovimento::gravar(e.dm2->TabSalMin,
                             {{cf::Competencia, QStringLiteral("05/10")}, {cf::Salario_Minimo, 510.0}});
    ASSERT_TRUE(e.dm2->ApontarEmpresa(QStringLiteral("0001")).ok());
    e.abrir(folha::movimento::AberturaFolha::ProLabore);
    socio(QStringLiteral("0001"), QStringLiteral("ANA SOCIA"), 2000.0);
    socio(QStringLiteral("0001"), QStringLiteral("BIA SOCIA"), 1500.0);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const auto r = LoteFolhaPessoas(modulos, {QStringLiteral("0001 - PADARIA")}, QStringLiteral("05/10"),
                                        FolhaPessoas::ProLabore, true, e.ui);
        ASSERT_EQ(r.feitas.size(), 1u) << RelatorioLote(r, {}).toStdString();
        EXPECT_EQ(r.feitas[0].itens.size(), 2) << r.feitas[0].itens.join(u'|').toStdString();
        EXPECT_TRUE(RelatorioLote(r, QStringLiteral("LOTE")).contains(QStringLiteral("  0001 - 2 pessoa(s)")))
            << RelatorioLote(r, QStringLiteral("LOTE")).toStdString();
    }
}

TEST_F(LoteProLaboreTest, ComandoSemCandidatasEEscolhaCancelada)
{
    e.taxas2010(QStringLiteral("05/10"));
    e.abrir(folha::movimento::AberturaFolha::Autonomos);
    PassosComandoLote passos;
    int escolhas = 0;
    passos.selecionar = [&](const QStringList &) -> std::optional<QStringList> {
        ++escolhas;
        return std::nullopt;
    };
    EXPECT_FALSE(
        ComandoLoteFolhaPessoas(modulos, QStringLiteral("05/10"), FolhaPessoas::Autonomos, false, e.ui, passos));
    EXPECT_EQ(escolhas, 0);
    EXPECT_EQ(e.ui.mensagens(), QStringList{MensagemSemCandidatas(FolhaPessoas::Autonomos)});

    auto &a = e.dm2->Autonomos;
    ASSERT_TRUE(a.append().ok());
    a.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
    a.field(cf::Nome_do_Autonomo).setAsString(QStringLiteral("ENCANADOR"));
    a.field(cf::Valor_do_Servico).setValue(1000.0);
    a.field(cf::CalcInss).setValue(true);
    ASSERT_TRUE(a.post().ok());
    EXPECT_FALSE(
        ComandoLoteFolhaPessoas(modulos, QStringLiteral("05/10"), FolhaPessoas::Autonomos, false, e.ui, passos));
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(e.ui.mensagens().size(), 1) << "cancelar a escolha termina sem aviso";

    QStringList oferecidas;
    passos.selecionar = [&](const QStringList &c) -> std::optional<QStringList> {
        oferecidas = c;
        return c;
    };
    const auto r =
        ComandoLoteFolhaPessoas(modulos, QStringLiteral("05/10"), FolhaPessoas::Autonomos, false, e.ui, passos);
    ASSERT_TRUE(r);
    EXPECT_EQ(oferecidas, QStringList{QStringLiteral("0001 - PADARIA MODELO LTDA")});
    ASSERT_EQ(r->feitas.size(), 1u);
    EXPECT_EQ(r->feitas[0].itens, QStringList{QStringLiteral("ENCANADOR")});
    ASSERT_EQ(e.ui.mensagens().size(), 2);
    EXPECT_TRUE(e.ui.mensagens().last().startsWith(
        QStringLiteral("Folha de autonômos - competência 05/10\nEmpresas processadas: 1")))
        << e.ui.mensagens().last().toStdString();
    ASSERT_TRUE(e.dm2->ServAuton.first().ok());
    EXPECT_DOUBLE_EQ(e.dm2->ServAuton.field(cf::Carne_I_N_S_S).asFloat(), 110.0);
}

TEST(MensagensDoLote, SemCandidatas)
{
    EXPECT_EQ(MensagemSemCandidatas(FolhaPessoas::Autonomos),
              QStringLiteral("Não existe empresa com autonômos cadastrados.\r    "
                             "Verifique o Cadastro de Empresas.     "));
    EXPECT_EQ(MensagemErroLote(FolhaPessoas::Autonomos), QStringLiteral("Erro na geração da folha de autonômos."));
}

} // namespace
