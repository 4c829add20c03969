// A relação de empregados e desempregados: de todas as empresas e situações, quem
// foi admitido ou demitido no mês (o primeiro e o último dia incluídos); quem não
// tem admissão ou se moveu fora do mês fica de fora.
#include "folha/caged/relacaomovimento.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::caged;
namespace cf = folha::campos;

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

TEST(RelacaoEmpregadosDesempregados, AdmitidosEDemitidosDoMesEmTodasAsEmpresas)
{
    QTemporaryDir raiz;
    platform::db::Session sessao;
    folha::testes::CriarArquivoFolha(raiz.path(), "FUNC.DB", QStringLiteral("FUNC.DB"));
    folha::testes::CriarArquivoFolha(raiz.path(), "EMPRESAS.DB", QStringLiteral("EMPRESAS.DB"));
    // A razão social do cadastro de empresas vale sobre a guardada no empregado.
    folha::testes::GravarRegistro(sessao, raiz.path(), QStringLiteral("EMPRESAS.DB"),
                                  {{QString(cf::Codigo), QStringLiteral("0001")},
                                   {QString(cf::Razao_Social), QStringLiteral("PADARIA MODELO LTDA")}});
    struct Func {
        const char *empresa, *razao, *codigo, *nome, *situacao;
        QDate admissao, demissao;
    };
    const Func funcs[] = {
        {"0001", "", "0001", "ANA ADMITIDA NO DIA 1", "01", QDate(2010, 3, 1), {}},
        {"0001", "PADARIA ANTIGA", "0002", "BETO DEMITIDO NO DIA 31", "02", QDate(2008, 5, 2), QDate(2010, 3, 31)},
        {"0002", "MERCADO DOIS", "0001", "CAIO ENTROU E SAIU", "03", QDate(2010, 3, 10), QDate(2010, 3, 20)},
        {"0002", "MERCADO DOIS", "0002", "DORA ADMITIDA EM ABRIL", "01", QDate(2010, 4, 1), {}},
        {"0002", "MERCADO DOIS", "0003", "EVA DEMITIDA EM FEVEREIRO", "02", QDate(2009, 1, 5), QDate(2010, 2, 28)},
        {"0002", "MERCADO DOIS", "0004", "FABIO SEM ADMISSAO", "02", {}, QDate(2010, 3, 15)},
        {"0002", "MERCADO DOIS", "0005", "GIL DE OUTRO ANO", "01", QDate(2009, 3, 15), {}},
    };
    for (const Func &f : funcs) {
        std::vector<std::pair<QString, QVariant>> v{
            {QString(cf::Codigo_da_empresa), QString::fromLatin1(f.empresa)},
            {QString(cf::Razao_Social), QString::fromLatin1(f.razao)},
            {QString(cf::Codigo_do_funcionario), QString::fromLatin1(f.codigo)},
            {QString(cf::Nome), QString::fromLatin1(f.nome)},
            {QString(cf::Situacao), QString::fromLatin1(f.situacao)}};
        if (f.admissao.isValid())
            v.emplace_back(QString(cf::Data_de_admissao), f.admissao);
        if (f.demissao.isValid())
            v.emplace_back(QString(cf::Data_de_demissao), f.demissao);
        folha::testes::GravarRegistro(sessao, raiz.path(), QStringLiteral("FUNC.DB"), v);
    }

    auto linhas = MovimentoDoMes(sessao, raiz.path(), QStringLiteral("03/10"));
    ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
    const auto doc = RelacaoEmpregadosDesempregados(*linhas, QStringLiteral("03/10"),
                                                    QDateTime(QDate(2010, 4, 5), QTime(10, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList texto;
    for (const QString &l : platform::report::pageTextLines(doc.pages[0]))
        texto << l.simplified();
    const QString todo = texto.join(u'\n');
    for (const char *esperada : {"RELAÇÃO DE EMPREGADOS E DESEMPREGADOS", "Competência: 03/10",
                                 "Cód./Empresa Cód./Funcionário Admissão Demissão",
                                 "0001 PADARIA MODELO LTDA 0001 ANA ADMITIDA NO DIA 1 01/03/2010",
                                 "0001 PADARIA MODELO LTDA 0002 BETO DEMITIDO NO DIA 31 02/05/2008 31/03/2010",
                                 "0002 MERCADO DOIS 0001 CAIO ENTROU E SAIU 10/03/2010 20/03/2010"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperada))) << esperada << "\n" << todo.toStdString();
    for (const char *fora : {"DORA", "EVA", "FABIO", "GIL"})
        EXPECT_FALSE(todo.contains(QString::fromLatin1(fora))) << fora;
    EXPECT_TRUE(todo.contains(QStringLiteral("Data: 05/04/2010")));

    // Uma competência malformada não vira consulta.
    EXPECT_FALSE(MovimentoDoMes(sessao, raiz.path(), QStringLiteral("3/10'")).ok());
}

} // namespace
