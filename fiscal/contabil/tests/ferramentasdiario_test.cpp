// As conferências, correções e pesquisas do diário.
#include "fiscal/contabil/ferramentasdiario.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace fiscal::contabil {
namespace {

using FerramentasDiario = testes::DiarioTeste;

TEST_F(FerramentasDiario, RenumeraNaOrdemDeDataELote)
{
    auto c = contexto();
    ASSERT_TRUE(RenumerarLotes(c).ok());
    EXPECT_EQ(dialogos.mensagens(), QStringList{QStringLiteral("Não existe lote para renumerar.")});
    lote(QDate(2010, 1, 5));
    lote(QDate(2010, 1, 2));
    lote(QDate(2010, 1, 2));
    dialogos.sim();
    ASSERT_TRUE(RenumerarLotes(c).ok());
    EXPECT_EQ(lotes(), (QStringList{QStringLiteral("1 02/01 0/0 INCORRETO 0"), QStringLiteral("2 02/01 0/0 INCORRETO 0"),
                                    QStringLiteral("3 05/01 0/0 INCORRETO 0")}));
    // Cancelar não muda nada.
    ASSERT_TRUE(dm2->LotD.first().ok());
    ASSERT_TRUE(dm2->LotD.edit().ok());
    gravar(dm2->LotD, "CodigoRelatorioGerencial", 9);
    ASSERT_TRUE(dm2->LotD.post().ok());
    dialogos.cancelar();
    ASSERT_TRUE(RenumerarLotes(c).ok());
    EXPECT_TRUE(lotes().first().startsWith(u"9 "));
}

TEST_F(FerramentasDiario, ConfirmaSituacaoEListaOsIncorretos)
{
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 100);
    linha("411.001-6", "C", 100);
    lote(QDate(2010, 3, 2));
    auto c = contexto();
    dialogos.sim();
    ASSERT_TRUE(ConfirmarSituacaoLotes(c).ok());
    ASSERT_EQ(dialogos.mensagens().size(), 2);
    EXPECT_EQ(dialogos.mensagens().first(),
              QStringLiteral("Confirmação realizada com sucesso.\rQtde. de lotes CORRETOS: 1\rQtde. de lotes INCORRETOS: 1"));
    EXPECT_EQ(lotes(), (QStringList{QStringLiteral("1 01/03 100/100 CORRETO 2"), QStringLiteral("2 02/03 0/0 INCORRETO 0")}));
}

TEST_F(FerramentasDiario, ContasForaDoPlanoComTotais)
{
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 100);
    linha("999.001-0", "C", 100);
    auto c = contexto();
    dialogos.sim();
    ASSERT_TRUE(ConfirmarCadastroContas(c).ok());
    EXPECT_EQ(dialogos.mensagens().last(),
              QStringLiteral("As contas não cadastradas foram copiadas para a\rÁrea de Transferência. Através do "
                             "Windows,\rabra o  Bloco de Notas  e pressione Ctrl+V\rpara colá-las e visualizá-las."));
}

TEST_F(FerramentasDiario, ExcluiOMesSoDepoisDePerguntar)
{
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 100);
    lote(QDate(2010, 4, 1));
    linha("111.001-6", "D", 50);
    auto c = contexto();
    for (const char *mes : {"1", "13"}) {
        dialogos.digitar(QString::fromLatin1(mes));
        ASSERT_TRUE(ExcluirLancamentosDoMes(c).ok());
    }
    EXPECT_EQ(dialogos.mensagens(), (QStringList{QStringLiteral("Mês inválido."), QStringLiteral("Mês inválido.")}));
    dialogos.digitar(QStringLiteral("03")).cancelar();
    ASSERT_TRUE(ExcluirLancamentosDoMes(c).ok());
    EXPECT_EQ(lotes().size(), 2);
    dialogos.digitar(QStringLiteral("03")).sim();
    ASSERT_TRUE(ExcluirLancamentosDoMes(c).ok());
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("2 01/04 50/0 INCORRETO 1")});
    platform::db::Table linhas(&amb.sessao);
    linhas.setDatabaseName(dm2->Diario.databaseName());
    linhas.setTableName(dm2->Diario.tableName());
    ASSERT_TRUE(linhas.open().ok());
    EXPECT_EQ(linhas.recordCount(), 1);
}

TEST_F(FerramentasDiario, InversaoDasDespesasCreditadasTrocaOsLadosEMantemOsTotais)
{
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 500);
    linha("311.001-6", "C", 500);
    lote(QDate(2010, 3, 2));
    linha("311.001-6", "D", 70);
    linha("111.001-6", "C", 70);
    auto c = contexto();
    dialogos.sim().sim();
    ASSERT_TRUE(InverterDespesasCreditadas(c).ok());
    ASSERT_TRUE(dm2->LotD.first().ok());
    QStringList lados;
    ASSERT_TRUE(dm2->Diario.first().ok());
    for (; !dm2->Diario.eof(); (void)dm2->Diario.next())
        lados << texto(dm2->Diario, "CodCta") + u' ' + texto(dm2->Diario, "DebCred") + u' '
                + QString::number(dm2->Diario.field(QStringLiteral("ValorDeb")).asFloat()) + u'/'
                + QString::number(dm2->Diario.field(QStringLiteral("ValorCred")).asFloat());
    EXPECT_EQ(lados, (QStringList{QStringLiteral("111.001-6 C 0/500"), QStringLiteral("311.001-6 D 500/0")}));
    EXPECT_EQ(lotes(), (QStringList{QStringLiteral("1 01/03 500/500 CORRETO 2"), QStringLiteral("2 02/03 70/70 CORRETO 2")}));
}

TEST_F(FerramentasDiario, ListaDespesasCreditadasComAsClausulasSoComoTexto)
{
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 500);
    linha("311.001-6", "C", 500);
    auto c = contexto();
    // A pasta do exercício sob a raiz dos dados, como no escritório.
    QTemporaryDir raiz;
    platform::settings::Paths::setRoot(raiz.path());
    const auto semRaiz = qScopeGuard([] { platform::settings::Paths::setRoot(QString()); });
    c.pastaExercicio = raiz.filePath(QStringLiteral("C/Jub/DuroDazu/Dados/2010"));
    ASSERT_TRUE(QDir().mkpath(c.pastaExercicio));
    dialogos.sim();
    ASSERT_TRUE(RelacionarDespesasCreditadas(c).ok());
    const auto copias = dialogos.de(common::testes::InteracaoGravada::Pedido::AreaTransferencia);
    ASSERT_EQ(copias.size(), 1u);
    EXPECT_TRUE(copias[0].texto.contains(QStringLiteral("Conta de Despesa foi creditada")));
    EXPECT_TRUE(copias[0].texto.contains(QStringLiteral("SET DEBCRED = 'Z' WHERE (LOTE IN (1)) AND (DEBCRED = 'C')")));
    // A tabela das cláusulas como o escritório a conhece.
    EXPECT_TRUE(copias[0].texto.contains(QStringLiteral("UPDATE \"C:\\Jub\\DuroDazu\\Dados\\2010\\DIAR0001.DB\" SET")))
        << copias[0].texto.toStdString();
    // Nada foi trocado.
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1 01/03 500/500 CORRETO 2")});
}

TEST_F(FerramentasDiario, TrocaDeContaDizQuantasLinhasEUsaParametros)
{
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 100);
    linha("411.001-6", "C", 100);
    auto c = contexto();
    dialogos.sim().digitar(QStringLiteral("111.001-6")).digitar(QStringLiteral("100.000-7"));
    ASSERT_TRUE(AlterarCodigoContaNosLancamentos(c).ok());
    EXPECT_EQ(dialogos.mensagens().last(), QStringLiteral("Novo código não existe no Plano de Contas por empresa."));
    // Um código com aspas chega à consulta como valor, não como texto da consulta.
    dialogos.sim().digitar(QStringLiteral("111.001-6")).digitar(QStringLiteral("111.002-4")).sim();
    { auto st = AlterarCodigoContaNosLancamentos(c); ASSERT_TRUE(st.ok()) << st.error().text().toStdString(); }
    EXPECT_TRUE(dialogos.perguntas().last().endsWith(QStringLiteral("1 lançamento(s) será(ão) alterado(s).")));
    EXPECT_EQ(dialogos.mensagens().last(), QStringLiteral("Alteração realizada."));
    ASSERT_TRUE(dm2->LotD.first().ok());
    ASSERT_TRUE(dm2->Diario.first().ok());
    EXPECT_EQ(texto(dm2->Diario, "CodCta"), QStringLiteral("111.002-4"));
    dialogos.sim().digitar(QStringLiteral("1' OR '1'='1")).digitar(QStringLiteral("111.002-4"));
    ASSERT_TRUE(AlterarCodigoContaNosLancamentos(c).ok());
    EXPECT_EQ(dialogos.mensagens().last(), QStringLiteral("O código anterior deve estar no formato 999.999-9."));
}

// As listagens do diário vão todas para o mesmo Pesq_Diario.txt da pasta de
// instalação (sob a raiz dos dados), regravado a cada vez, e não para uma pasta do
// usuário.
TEST_F(FerramentasDiario, ListagensNoArquivoDaPastaDeInstalacao)
{
    EXPECT_EQ(ValorDaPesquisa(QStringLiteral("1.234,5")), QStringLiteral("1234.50"));
    EXPECT_EQ(ValorDaPesquisa(QStringLiteral("abc")), std::nullopt);
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 1234.5);
    linha("411.001-6", "C", 1234.5);
    lote(QDate(2010, 3, 2));
    linha("111.001-6", "D", 10);
    ASSERT_TRUE(dm2->LotD.first().ok());
    while (!dm2->LotD.eof()) {
        ASSERT_TRUE(dm2->LotD.edit().ok());
        gravar(dm2->LotD, "CodHist", QString());
        ASSERT_TRUE(dm2->LotD.post().ok());
        ASSERT_TRUE(dm2->LotD.next().ok());
    }
    QTemporaryDir raiz;
    platform::settings::Paths::setRoot(raiz.path());
    const auto semRaiz = qScopeGuard([] { platform::settings::Paths::setRoot(QString()); });
    const QString esperado = raiz.filePath(QStringLiteral("C/Jub/DuroDazu/Pesq_Diario.txt"));
    struct Caso {
        const char *nome;
        std::function<platform::Status(ContextoDiario &)> listar;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"valor específico", [](ContextoDiario &c) { return PesquisarValor(c, QStringLiteral("1.234,5")); },
         {QStringLiteral("Lote 1 - 01/03/2010 - 111.001-6 - D:") + QStringLiteral("1234,50").rightJustified(15),
          QStringLiteral("Lote 1 - 01/03/2010 - 411.001-6 - D:")}},
        {"código de histórico em branco", [](ContextoDiario &c) { return RelacionarCodigoHistoricoEmBranco(c); },
         {QStringLiteral("ID 1 - 01/03/2010 - "), QStringLiteral("ID 2 - 02/03/2010 - ")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        abertos.clear();
        auto c = contexto();
        ASSERT_TRUE(caso.listar(c).ok());
        ASSERT_EQ(abertos, QStringList{esperado});
        QFile arquivo(esperado);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QStringList conteudo = QString::fromUtf8(arquivo.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_GE(conteudo.size(), caso.linhas.size()) << conteudo.join(u'|').toStdString();
        for (qsizetype n = 0; n < caso.linhas.size(); ++n)
            EXPECT_TRUE(conteudo[n].startsWith(caso.linhas[n])) << conteudo.join(u'|').toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.pastaListagens + QStringLiteral("/Pesq_Diario.txt")));
    }
}

TEST_F(FerramentasDiario, PesquisaDeContaComecaNoLoteSeguinte)
{
    lote(QDate(2010, 3, 1));
    linha("111.002-4", "D", 10);
    lote(QDate(2010, 3, 2));
    linha("111.001-6", "D", 10);
    auto c = contexto();
    ASSERT_TRUE(dm2->LotD.first().ok());
    EXPECT_FALSE(PesquisarConta(c, QStringLiteral("111.002-4")).value());
    ASSERT_TRUE(dm2->LotD.first().ok());
    EXPECT_TRUE(PesquisarConta(c, QStringLiteral("111.001-6")).value());
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("CodigoRelatorioGerencial")).asFloat(), 2);
}

TEST_F(FerramentasDiario, LinhasSemContaEZeradasSaemEOLoteESomado)
{
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 10);
    linha("", "D", 0);
    linha("", "C", 10);
    auto c = contexto();
    dialogos.sim();
    ASSERT_TRUE(ExcluirLinhasSemConta(c).ok());
    // A pergunta mantém os brancos do começo da última linha.
    EXPECT_EQ(dialogos.perguntas().first(),
              QStringLiteral("Esta opção irá excluir todos os lançamentos feitos no\rlivro diário que tenham o "
                             "código da conta contábil em\r          branco. Confirma a exclusão?"));
    EXPECT_EQ(lotes(), QStringList{QStringLiteral("1 01/03 10/10 CORRETO 2")});
}

TEST_F(FerramentasDiario, IndicadorDeEncerramentoPelaPrimeiraLinha)
{
    lote(QDate(2010, 12, 31));
    linha("411.001-6", "D", 10, "09");
    lote(QDate(2010, 3, 1));
    linha("111.001-6", "D", 10);
    auto c = contexto();
    dialogos.sim();
    ASSERT_TRUE(InformarIndicadorLancamento(c).ok());
    ASSERT_TRUE(dm2->LotD.first().ok());
    EXPECT_EQ(texto(dm2->LotD, "Ind_Lcto"), QStringLiteral("N"));
    ASSERT_TRUE(dm2->LotD.last().ok());
    EXPECT_EQ(texto(dm2->LotD, "Ind_Lcto"), QStringLiteral("E"));
}

} // namespace
} // namespace fiscal::contabil
