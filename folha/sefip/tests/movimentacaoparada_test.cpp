// A exportação SEFIP que refaz os campos de movimentação no cadastro dos funcionários,
// parada no meio da gravação numa pasta que outra estação usa: o funcionário que a
// outra estação inclui depois da parada fica; os campos refeitos ficam em todos os
// funcionários ou em nenhum, e o arquivo fica íntegro.
#include "folha/sefip/leiturasefip.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tests/stoppedwrite.h"
#include "platform/db/transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace folha::sefip {
namespace {

namespace cf = folha::campos;
using namespace platform::db::fixtures;

constexpr int kFuncionarios = 300;

QString codigo(int i) { return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')); }

TEST(MovimentacaoSefipParada, OsCamposFicamEmTodosOuEmNenhumEAInclusaoDaOutraEstacaoFica)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_NO_FATAL_FAILURE(testes::CriarArquivoFolha(pasta.path(), "FUNC.DB", QStringLiteral("FUNC.DB")));
    {
        platform::db::Session sessao;
        platform::db::Table func(&sessao);
        func.setDatabaseName(pasta.path());
        func.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(func.open().ok());
        platform::db::Transaction lote(func);
        for (int i = 1; i <= kFuncionarios; ++i) {
            ASSERT_TRUE(func.append().ok());
            func.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
            func.field(cf::Codigo_do_funcionario).setAsString(codigo(i));
            func.field(cf::Nome).setAsString(QStringLiteral("FUNCIONARIO DE TESTE NUMERO ") + codigo(i));
            ASSERT_TRUE(func.post().ok());
        }
        ASSERT_TRUE(lote.commit().ok());
    }
    MovimentosEmpresa empresa{QStringLiteral("0001"), {}};
    for (int i = 1; i <= kFuncionarios; ++i) {
        MovimentoDoFuncionario m{codigo(i), {}};
        m.movimento.afastamentoA = QDate(2024, 3, 20);
        m.movimento.codMovFgts = QStringLiteral("I1");
        m.movimento.indicativoRecFgts = true;
        empresa.funcionarios.push_back(std::move(m));
    }

    ProcessSignal pronta, incluir;
    // A outra estação: o cadastro aberto antes da parada.
    const pid_t outra = forkProcess();
    if (outra == 0) {
        platform::db::Session sessao;
        platform::db::Table func(&sessao);
        func.setDatabaseName(pasta.path());
        func.setTableName(QStringLiteral("FUNC.DB"));
        if (!func.open())
            ::_exit(3);
        pronta.give();
        if (!incluir.await())
            ::_exit(4);
        if (!func.append() || !func.field(cf::Codigo_da_empresa).setValue(QStringLiteral("0002"))
            || !func.field(cf::Codigo_do_funcionario).setValue(QStringLiteral("9999")))
            ::_exit(5);
        ::_exit(func.post() ? 0 : 6);
    }
    ASSERT_TRUE(pronta.await());
    // A exportação para no meio: o processo morre quando um arquivo passa de 16 KiB (o
    // diário, ou o cadastro ao gravar as páginas), antes de a gravação se confirmar.
    const pid_t exportacao = forkProcess();
    if (exportacao == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limite{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        platform::db::Session sessao;
        ::_exit(GravarMovimentacaoSefip(sessao, pasta.path(), {empresa}) ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(exportacao, &estado, 0), exportacao);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGXFSZ) << "a gravação não parou no meio: " << estado;
    incluir.give();
    ASSERT_EQ(childExitStatus(outra), 0);

    platform::db::Session nova;
    platform::db::Table func(&nova);
    func.setDatabaseName(pasta.path());
    func.setTableName(QStringLiteral("FUNC.DB"));
    ASSERT_TRUE(func.open().ok());
    int refeitos = 0, daOutra = 0, linhas = 0;
    for (bool ok = func.first().ok() && !func.isEmpty(); ok && !func.eof(); ok = func.next().ok()) {
        ++linhas;
        if (func.field(cf::Codigo_do_funcionario).asString() == QStringLiteral("9999"))
            ++daOutra;
        else if (func.field(cf::CodMovFgts).asString().trimmed() == QStringLiteral("I1"))
            ++refeitos;
    }
    EXPECT_EQ(linhas, kFuncionarios + 1);
    EXPECT_EQ(daOutra, 1);
    EXPECT_TRUE(refeitos == 0 || refeitos == kFuncionarios) << refeitos << " de " << kFuncionarios;
    EXPECT_EQ(integrityCheck(pasta.path() + QStringLiteral("/FUNC.DB")), "ok");
}

} // namespace
} // namespace folha::sefip
