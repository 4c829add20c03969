// A integração da escrita parada entre a confirmação dos lotes e a das linhas, numa
// pasta que outra estação usa: a linha que a outra estação lança no diário depois da
// parada (com as tabelas abertas desde antes) fica, o diário não fica com linhas sem
// lote nem lote sem linhas, os índices batem e o aviso diz o que ficou.
#include "fiscal/integracaocontabil/integracaoescrita.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "platform/db/tests/stoppedwrite.h"
#include "platform/db/transactiongroup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace fiscal::integracaocontabil {
namespace {

namespace c = fiscal::campos;
using platform::db::Table;
using namespace platform::db::fixtures;

const QString EmpresaDosLivros = QStringLiteral("0002");

class IntegracaoParadaTest : public contabil::testes::DiarioTeste, public testing::WithParamInterface<int> {
protected:
    Table saidas{&amb.sessao};
    QTemporaryDir avisosDosFilhos;

    void SetUp() override
    {
        DiarioTeste::SetUp();
        abrir({&dm2->HCCA, &dm2->DCCA, &dm2->HistCont});
        tabelas::teste::AbrirTabelaDoCatalogo(saidas, amb.pasta.path(), "SAID.DB", EmpresaDosLivros);
        ASSERT_TRUE(dm2->HCCA.append().ok());
        gravar(dm2->HCCA, "CCA", QStringLiteral("0006"));
        ASSERT_TRUE(dm2->HCCA.post().ok());
        for (const char *lado : {"D", "C"}) {
            ASSERT_TRUE(dm2->DCCA.append().ok());
            gravar(dm2->DCCA, "CCA", QStringLiteral("0006"));
            gravar(dm2->DCCA, "CodCta", QString::fromLatin1(*lado == 'D' ? "111.001-6" : "411.001-6"));
            gravar(dm2->DCCA, "DebCred", QString::fromLatin1(lado));
            gravar(dm2->DCCA, "Variavel", QStringLiteral("01 - Valor Contábil"));
            ASSERT_TRUE(dm2->DCCA.post().ok());
        }
        for (int dia = 1; dia <= 3; ++dia) {
            ASSERT_TRUE(saidas.append().ok());
            saidas.field(c::Data).setAsDate(QDate(2010, 3, dia));
            saidas.field(c::Especie).setAsString(QStringLiteral("NF"));
            saidas.field(c::Serie).setAsString(QStringLiteral("1"));
            saidas.field(c::Nota).setAsString(QString::number(dia));
            saidas.field(c::CODCONTA).setAsString(QStringLiteral("0006"));
            saidas.field(c::Valor_Contabil).setAsFloat(100.0 * dia);
            ASSERT_TRUE(saidas.post().ok()) << saidas.lastError().text().toStdString();
        }
    }

    platform::Status integrar()
    {
        PedidoIntegracao p{QDate(2010, 3, 1), QDate(2010, 3, 31), {}};
        p.origens[static_cast<size_t>(Origem::Saidas)] = true;
        auto docs = LerDocumentos({&amb.sessao, amb.pasta.path(), EmpresaDosLivros}, p);
        if (!docs)
            return docs.error();
        auto codigos = CodigosContabilizacao::Ler({&dm2->HCCA, &dm2->DCCA, &dm2->HistCont, &amb.fornecedores});
        if (!codigos)
            return codigos.error();
        auto r = IntegrarEscrita(*dm2, *codigos, *docs);
        return r ? platform::Status() : platform::Status(r.error());
    }

    /// Linhas e soma de `campo` de um arquivo, lidas como por uma nova partida.
    std::pair<qint64, double> noArquivo(const QString &arquivo, const char *campo)
    {
        platform::db::Session nova;
        Table t(&nova);
        t.setDatabaseName(QFileInfo(arquivo).absolutePath());
        t.setTableName(QFileInfo(arquivo).fileName());
        EXPECT_TRUE(t.open().ok());
        double soma = 0;
        EXPECT_TRUE(t.first().ok());
        while (!t.eof()) {
            soma += t.field(QString::fromLatin1(campo)).asFloat();
            EXPECT_TRUE(t.next().ok());
        }
        return {t.recordCount(), soma};
    }
};

TEST_P(IntegracaoParadaTest, ALinhaDaOutraEstacaoFicaEOLoteFicaInteiroOuNada)
{
    const QString lotes = dm2->LotD.filePath(), linhas = dm2->Diario.filePath();
    ASSERT_FALSE(lotes.isEmpty());
    ASSERT_FALSE(linhas.isEmpty());
    const QString avisosDosFilhos = this->avisosDosFilhos.path() + QStringLiteral("/avisos");
    const int parada = GetParam();
    {
        QStringList avisos;
        const auto anterior =
            platform::db::setInterruptedWriteNotice([&avisos](const QString &texto) { avisos << texto; });
        ProcessSignal pronta, lancar;
        // A outra estação: as tabelas do diário abertas antes da parada.
        const pid_t outra = ::fork();
        if (outra == 0) {
            sendNoticesTo(avisosDosFilhos);
            platform::db::Session sessao;
            Table diario(&sessao);
            diario.setDatabaseName(QFileInfo(linhas).absolutePath());
            diario.setTableName(QFileInfo(linhas).fileName());
            if (!diario.open())
                ::_exit(3);
            (void)diario.recordCount();
            pronta.give();
            if (!lancar.await())
                ::_exit(4);
            if (!diario.append() || !diario.field(QStringLiteral("CodCta")).setValue(QStringLiteral("111.002-4"))
                || !diario.field(QStringLiteral("DebCred")).setValue(QStringLiteral("D"))
                || !diario.field(QStringLiteral("ValorDeb")).setValue(1.25))
                ::_exit(5);
            ::_exit(diario.post() ? 0 : 6);
        }
        ASSERT_TRUE(pronta.await());
        // O programa para depois de confirmado o arquivo `parada`.
        const pid_t integracao = ::fork();
        if (integracao == 0) {
            stopAfterCommit(parada);
            ::_exit(integrar() ? 0 : 1);
        }
        ASSERT_EQ(childExitStatus(integracao), kStoppedExitCode);
        lancar.give();
        ASSERT_EQ(childExitStatus(outra), 0);

        // Parada depois do último arquivo: a integração está completa; antes, desfeita.
        const bool completa = parada == 2;
        const auto [quantosLotes, debitosDosLotes] = noArquivo(lotes, "TotalDebitos");
        const auto [quantasLinhas, debitosDasLinhas] = noArquivo(linhas, "ValorDeb");
        EXPECT_EQ(quantosLotes, completa ? 3 : 0);
        EXPECT_EQ(quantasLinhas, completa ? 7 : 1);
        EXPECT_DOUBLE_EQ(debitosDosLotes, completa ? 600.0 : 0.0);
        EXPECT_DOUBLE_EQ(debitosDasLinhas, debitosDosLotes + 1.25);
        EXPECT_EQ(integrityCheck(lotes), "ok");
        EXPECT_EQ(integrityCheck(linhas), "ok");
        avisos += readNotices(avisosDosFilhos);
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
        EXPECT_TRUE(avisos[0].contains(completa ? QStringLiteral("está completa")
                                                : QStringLiteral("foi desfeita: nada dela ficou gravado")))
            << avisos[0].toStdString();
        platform::db::setInterruptedWriteNotice(anterior);
    }
}

// Parada depois do arquivo dos lotes e depois do das linhas.
INSTANTIATE_TEST_SUITE_P(Paradas, IntegracaoParadaTest, testing::Values(1, 2));

} // namespace
} // namespace fiscal::integracaocontabil
