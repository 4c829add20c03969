// A planilha de pagamento pelo seu texto: o bloco das verbas, a grade, três linhas
// por funcionário e as quebras de página no meio de um funcionário; as listas de
// verbas com os seus limites e os arquivos PPP.txt e PPD.txt.
#include "folha/pagamentos/planilhapagamento.h"

#include "platform/text/codepage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::pagamentos;
using platform::text::Currency;

namespace {

std::vector<FuncionarioPlanilha> funcionarios(int quantos)
{
    std::vector<FuncionarioPlanilha> r;
    for (int i = 1; i <= quantos; ++i)
        r.push_back({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                     QStringLiteral("FUNCIONARIO NUMERO %1 COM NOME LONGO").arg(i), QDate(2009, 3, i),
                     i == 1 ? Currency() : Currency::fromUnits(1000 * i)});
    return r;
}

QStringList itens(std::initializer_list<const char *> codigos)
{
    QStringList r;
    for (const char *c : codigos)
        r << TextoItemPlanilha(QString::fromLatin1(c), QStringLiteral("VERBA ") + QString::fromLatin1(c));
    return r;
}

const QString kRegua = QString(79, u'-');

// Linhas (1 em diante) de uma página.
QString linha(const platform::textprint::TextDocument &doc, int pagina, int numero)
{
    const QStringList l = doc.pageLines(pagina);
    return numero <= l.size() ? l.at(numero - 1) : QString();
}

TEST(PlanilhaPagamentoTest, CabecalhoVerbasEGrade)
{
    struct Caso {
        const char *nome;
        QStringList proventos, descontos;
        int regua;  ///< linha da régua antes da grade
    };
    const Caso casos[] = {
        {"listas vazias", {}, {}, 7},
        {"2 proventos e 4 descontos", itens({"0001", "0050"}), itens({"0011", "0012", "0030", "0040"}), 11},
    };
    EmpresaPlanilha empresa{QStringLiteral("12.345.678/0001-90"), QStringLiteral("EMPRESA TESTE LTDA"),
                            EnderecoPlanilha(QStringLiteral("RUA A"), QStringLiteral("10"), QStringLiteral("SALA 2"),
                                             QStringLiteral("CENTRO"), QStringLiteral("SANTOS"), QStringLiteral("SP"),
                                             QStringLiteral("11000-000"))};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto doc = DocumentoPlanilha(QStringLiteral("06/10"), empresa, c.proventos, c.descontos, funcionarios(2));
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(linha(*doc, 0, 1), kRegua);
        EXPECT_EQ(linha(*doc, 0, 2).trimmed(), QStringLiteral("PLANILHA DE PAGAMENTO - PERIODO: 06/10"));
        EXPECT_EQ(linha(*doc, 0, 3), QStringLiteral("CNPJ/CEI: 12.345.678/0001-90 Empresa: EMPRESA TESTE LTDA"));
        EXPECT_EQ(linha(*doc, 0, 4),
                  QStringLiteral("Endereço: RUA A, 10 SALA 2 - CENTRO - SANTOS/SP - 11000-000"));
        EXPECT_EQ(linha(*doc, 0, 5), kRegua);
        EXPECT_EQ(linha(*doc, 0, 6).simplified(), QStringLiteral("PROVENTOS DESCONTOS"));
        for (int i = 0; i < 4 && !c.descontos.isEmpty(); ++i) {
            const QString l = linha(*doc, 0, 7 + i);
            EXPECT_EQ(l.left(40).trimmed(), i < c.proventos.size() ? c.proventos.at(i) : QString());
            EXPECT_EQ(l.mid(40), c.descontos.at(i));
        }
        const int g = c.regua;
        EXPECT_EQ(linha(*doc, 0, g), kRegua);
        QString grade = QStringLiteral("Func.  Adm.  Salário   |    |    |    |    |    |    |    |    |    |    |    |");
        if (!c.proventos.isEmpty()) {
            grade.replace(24, 4, QStringLiteral("0001"));
            grade.replace(29, 4, QStringLiteral("0050"));
            grade.replace(59, 4, QStringLiteral("0011"));
            grade.replace(64, 4, QStringLiteral("0012"));
            grade.replace(69, 4, QStringLiteral("0030"));
            grade.replace(74, 4, QStringLiteral("0040"));
        }
        EXPECT_EQ(linha(*doc, 0, g + 1), grade);
        EXPECT_EQ(linha(*doc, 0, g + 2), kRegua);
        // O primeiro funcionário: salário zero sai "0,00"; o nome cortado em 23.
        const QString l1 = linha(*doc, 0, g + 3);
        EXPECT_TRUE(l1.startsWith(QStringLiteral("0001 01/03/2009"))) << l1.toStdString();
        EXPECT_TRUE(l1.contains(QStringLiteral("0,00"))) << l1.toStdString();
        EXPECT_EQ(l1.count(u'|'), 12);
        EXPECT_EQ(linha(*doc, 0, g + 4).left(23), QStringLiteral("FUNCIONARIO NUMERO 1 CO"));
        EXPECT_EQ(linha(*doc, 0, g + 5), kRegua);
        EXPECT_TRUE(linha(*doc, 0, g + 6).contains(QStringLiteral("2.000,00")));
    }
}

// Com 2 itens a grade termina na linha 11 e os funcionários vêm de 3 em 3 da linha
// 12: o 19º começaria na 66 e vai para a página seguinte, na linha 3. Sem itens, o
// 19º começa na 64 e a sua régua cai na linha 2 da página nova, sob a grade.
TEST(PlanilhaPagamentoTest, QuebraDePaginaNoMeioDoFuncionario)
{
    {
        auto doc = DocumentoPlanilha(QStringLiteral("06/10"), {}, itens({"0001", "0002"}), {}, funcionarios(19));
        ASSERT_TRUE(doc.ok());
        ASSERT_EQ(doc->pageCount(), 2);
        EXPECT_TRUE(linha(*doc, 0, 63).startsWith(QStringLiteral("0018")));
        EXPECT_EQ(linha(*doc, 0, 65), kRegua);
        EXPECT_TRUE(linha(*doc, 1, 1).startsWith(QStringLiteral("Func.  Adm.  Salário   |0001|0002|")));
        EXPECT_EQ(linha(*doc, 1, 2), kRegua);
        EXPECT_TRUE(linha(*doc, 1, 3).startsWith(QStringLiteral("0019")));
        EXPECT_EQ(linha(*doc, 1, 5), kRegua);
    }
    {
        auto doc = DocumentoPlanilha(QStringLiteral("06/10"), {}, {}, {}, funcionarios(20));
        ASSERT_TRUE(doc.ok());
        ASSERT_EQ(doc->pageCount(), 2);
        EXPECT_TRUE(linha(*doc, 0, 64).startsWith(QStringLiteral("0019")));
        EXPECT_TRUE(linha(*doc, 0, 65).startsWith(QStringLiteral("FUNCIONARIO NUMERO 19")));
        EXPECT_TRUE(linha(*doc, 1, 1).startsWith(QStringLiteral("Func.")));
        EXPECT_EQ(linha(*doc, 1, 2), kRegua);
        EXPECT_TRUE(linha(*doc, 1, 3).startsWith(QStringLiteral("0020")));
        EXPECT_EQ(linha(*doc, 1, 5), kRegua);
    }
}

TEST(PlanilhaPagamentoTest, ListasDeVerbasEArquivos)
{
    QStringList proventos, descontos;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(AdicionarItemPlanilha(proventos, MaximoItensPlanilha(ListaPlanilha::Proventos),
                                        TextoItemPlanilha(QStringLiteral("0001"), QStringLiteral("SALÁRIO"))),
                  i < 7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(AdicionarItemPlanilha(descontos, MaximoItensPlanilha(ListaPlanilha::Descontos),
                                        QStringLiteral("0011- INSS")),
                  i < 4);
    EXPECT_EQ(proventos.size(), 7);
    EXPECT_EQ(descontos.size(), 4);
    EXPECT_EQ(proventos.first(), QStringLiteral("0001- SALÁRIO"));

    QTemporaryDir dados;
    const QString ppp = ArquivoItensPlanilha(dados.path(), ListaPlanilha::Proventos);
    EXPECT_EQ(QFileInfo(ppp).fileName(), QStringLiteral("PPP.txt"));
    EXPECT_EQ(QFileInfo(ArquivoItensPlanilha(dados.path(), ListaPlanilha::Descontos)).fileName(),
              QStringLiteral("PPD.txt"));
    EXPECT_EQ(QFileInfo(ppp).absolutePath(), QDir(dados.path()).absolutePath());
    EXPECT_TRUE(LerItensPlanilha(ppp).isEmpty()) << "sem arquivo, lista vazia";
    ASSERT_TRUE(GravarItensPlanilha(ppp, {QStringLiteral("0001- SALÁRIO"), QStringLiteral("0050- HORAS")}).ok());
    QFile f(ppp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0001- SAL\xC1RIO\r\n0050- HORAS\r\n"));
    EXPECT_EQ(LerItensPlanilha(ppp), (QStringList{QStringLiteral("0001- SALÁRIO"), QStringLiteral("0050- HORAS")}));
    ASSERT_TRUE(GravarItensPlanilha(ppp, {}).ok());
    EXPECT_TRUE(LerItensPlanilha(ppp).isEmpty());
}

} // namespace
