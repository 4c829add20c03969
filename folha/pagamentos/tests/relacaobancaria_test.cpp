// A relação bancária sobre um cadastro pequeno: as linhas que cada escolha lista,
// a CPMF e o valor autorizado ao centavo, os totais, os subtotais de cada página
// (e nenhum na página dos totais), a cópia das linhas e o texto na pasta de dados.
#include "folha/pagamentos/relacaobancaria.h"

#include "folha/cadastros/tests/tabelasfolha_fixture.h"
#include "platform/report/exports.h"
#include "platform/settings/paths.h"
#include "platform/text/brformat.h"
#include "platform/text/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGuiApplication>

using namespace folha::pagamentos;
namespace cf = folha::campos;

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

int argcBanco = 1;
char nomeBanco[] = "relacaobancaria";
char *argvBanco[] = {nomeBanco, nullptr};

Moeda M(const char *texto) { return *Moeda::parse(texto); }

QString reais(Moeda v, const char16_t *mascara = u"#,##0.00")
{
    return platform::text::BrFormat::format(v, mascara, platform::text::BrFormat::Rounding::HalfAwayFromZero);
}

class RelacaoBancariaTest : public folha::testes::TabelasFolhaTeste {
protected:
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance())
            new QGuiApplication(argcBanco, argvBanco);
    }
    void SetUp() override
    {
        ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("0001")));
        func = tabela("FUNC.DB");
        const auto funcionario = [&](const char *empresa, const char *codigo, const char *nome, const char *conta) {
            linha(*func, {{cf::Codigo_da_empresa, QString::fromLatin1(empresa)},
                          {cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                          {cf::Nome, QString::fromLatin1(nome)},
                          {cf::Conta_Corrente, QString::fromLatin1(conta)}});
        };
        funcionario("0001", "0001", "PEDRO", "111-1");
        funcionario("0001", "0002", "ANA", "222-2");
        funcionario("0001", "0003", "CARLOS", "");
        funcionario("0002", "0004", "OUTRA EMPRESA", "444-4");
        paga = tabelaEmpresa("PAGA.DB", "PAGA0001.DB");
        const auto pagamento = [&](platform::db::Table &t, const char *comp, const char *funcionario, const char *verba,
                                   const char *valor) {
            linha(t, {{cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                      {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(funcionario)},
                      {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                      {cf::Valor, M(valor).toDouble()}});
        };
        pagamento(*paga, "06/10", "0002", "9999", "2345.67");
        pagamento(*paga, "06/10", "0001", "9999", "1000.00");
        pagamento(*paga, "06/10", "0001", "0001", "3000.00");  // não é o líquido
        pagamento(*paga, "06/10", "0003", "9999", "500.00");   // sem conta corrente
        pagamento(*paga, "05/10", "0002", "9999", "999.00");   // outra competência
        pagamento(*paga, "06/10", "0004", "9999", "700.00");   // funcionário de outra empresa
        pagamento(*paga, "06/10", "0009", "9999", "800.00");   // sem cadastro
        adiant = tabelaEmpresa("PAGN.DB", "PAGN0001.DB");
        const auto adiantamento = [&](const char *funcionario, const char *valor) {
            linha(*adiant, {{cf::Competencia_SemAcento, QStringLiteral("06/10")},
                            {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(funcionario)},
                            {cf::Valor, M(valor).toDouble()}});
        };
        adiantamento("0001", "400.00");
        adiantamento("0001", "100.00");  // duas linhas: listado duas vezes
        adiantamento("0002", "0.00");    // zero: fora
    }
    /// A tabela da empresa (modelo do catálogo) com o nome do arquivo da empresa 0001.
    std::unique_ptr<platform::db::Table> tabelaEmpresa(const char *modelo, const char *arquivo)
    {
        const auto *def = folha::tabelas::CarregarEstruturaFolha(modelo);
        EXPECT_NE(def, nullptr) << modelo;
        EXPECT_TRUE(platform::db::TableFile(QDir(empresa()).filePath(QString::fromLatin1(arquivo)))
                        .create(common::tabelas::DefinicaoTabela(*def))
                        .ok());
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(empresa());
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok()) << arquivo;
        return t;
    }
    QString empresa() const { return QDir(pasta.path()).filePath(QStringLiteral("0001")); }
    OrigemBanco origem() { return {&sessao, pasta.path(), QStringLiteral("0001")}; }

    std::unique_ptr<platform::db::Table> func, paga, adiant;
};

// Fator 0,0038 e saque 2,50: 1.000,00 dá CPMF 3,80 e autorizado 1.006,30.
TEST_F(RelacaoBancariaTest, LinhasEValoresDeCadaEscolha)
{
    struct Caso {
        const char *nome;
        FolhaBanco folha;
        bool somenteComConta, ordemPorNome;
        std::vector<const char *> codigos;
        const char *valor, *cpmf, *saque, *liquido;
    };
    const Caso casos[] = {
        {"mensal, só com conta", FolhaBanco::Mensal, true, false, {"0001", "0002"},
         "3345.67", "12.7135", "5.00", "3363.3835"},
        {"mensal, todos, por nome", FolhaBanco::Mensal, false, true, {"0002", "0003", "0001"},
         "3845.67", "14.6135", "7.50", "3867.7835"},
        {"adiantamento: toda linha", FolhaBanco::Adiantamento, true, false, {"0001", "0001"},
         "500.00", "1.90", "5.00", "506.90"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ParametrosBanco p;
        p.folha = caso.folha;
        p.competencia = QStringLiteral("06/10");
        p.fatorCpmf = *LerValorDigitado(QStringLiteral("0,0038"));
        p.valorSaque = *LerValorDigitado(QStringLiteral("2,50"));
        p.somenteComConta = caso.somenteComConta;
        p.ordemPorNome = caso.ordemPorNome;
        auto linhas = LerRelacaoBancaria(origem(), p);
        ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
        QStringList codigos, esperados;
        for (const LinhaBanco &l : *linhas)
            codigos << l.codigo;
        for (const char *c : caso.codigos)
            esperados << QString::fromLatin1(c);
        EXPECT_EQ(codigos, esperados);
        const TotaisBanco t = TotalizarBanco(*linhas);
        EXPECT_EQ(t.valor, M(caso.valor));
        EXPECT_EQ(t.cpmf, M(caso.cpmf));
        EXPECT_EQ(t.saque, M(caso.saque));
        EXPECT_EQ(t.liquido, M(caso.liquido));
    }
    ParametrosBanco p;
    p.competencia = QStringLiteral("06/10");
    p.fatorCpmf = M("0.0038");
    p.valorSaque = M("2.50");
    const auto linhas = LerRelacaoBancaria(origem(), p);
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas->size(), 2u);
    EXPECT_EQ(linhas->at(0).cpmf, M("3.80"));
    EXPECT_EQ(linhas->at(0).liquido, M("1006.30"));
    EXPECT_EQ(linhas->at(0).nome, QStringLiteral("PEDRO"));
    EXPECT_EQ(linhas->at(0).conta, QStringLiteral("111-1"));
    EXPECT_EQ(TextoAreaTransferenciaBanco(*linhas),
              QStringLiteral("0001\tPEDRO\t111-1\t1000,00\t3,80\t1006,30\n"
                             "0002\tANA\t222-2\t2345,67\t8,91\t2357,08\n"));
}

// O fator e o saque digitados viram números antes de qualquer conta; texto que não
// é número é recusado, e o código da empresa passa pela conferência.
TEST_F(RelacaoBancariaTest, DigitadosECodigoConferidos)
{
    struct Caso {
        const char *texto;
        std::optional<Moeda> valor;
    };
    const Caso casos[] = {
        {"0,0038", M("0.0038")}, {"2,50", M("2.50")}, {"", Moeda()}, {"1.006,30", M("1006.30")},
        {"0,00'38", std::nullopt}, {"abc", std::nullopt}, {"1 OR 1=1", std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LerValorDigitado(QString::fromLatin1(c.texto)), c.valor) << c.texto;

    ParametrosBanco p;
    p.competencia = QStringLiteral("06/10");
    for (const char *codigo : {"../0001", "00'1", "0002"}) {
        OrigemBanco o = origem();
        o.codigoEmpresa = QString::fromLatin1(codigo);
        EXPECT_FALSE(LerRelacaoBancaria(o, p).ok()) << codigo;
    }
    // Uma competência com aspas só não encontra linhas.
    p.competencia = QStringLiteral("06/10' OR '1'='1");
    const auto linhas = LerRelacaoBancaria(origem(), p);
    ASSERT_TRUE(linhas.ok());
    EXPECT_TRUE(linhas->empty());
}

// Três páginas: as duas primeiras terminam com "SubTotal" e as somas das suas
// linhas; a terceira traz os totais e nenhum "SubTotal". Um segundo relatório sai igual.
TEST_F(RelacaoBancariaTest, SubtotaisPorPaginaETotais)
{
    std::vector<LinhaBanco> linhas;
    const Moeda fator = M("0.0038"), saque = M("2.50");
    for (int i = 1; i <= 130; ++i) {
        LinhaBanco l;
        l.codigo = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        l.nome = QStringLiteral("FUNC %1").arg(i);
        l.conta = QStringLiteral("C%1").arg(i);
        l.valor = Moeda::fromRaw(1000000 + i * 1234);  // 100,1234 ...
        linhas.push_back(CalcularLinhaBanco(l, fator, saque));
    }
    ParametrosBanco p;
    p.fatorCpmf = fator;
    p.valorSaque = saque;
    CabecalhoBanco cab{QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("SANTOS"), ReferenciaBanco(FolhaBanco::Mensal),
                       QStringLiteral("06/10"), QStringLiteral("0,0038"), QStringLiteral("2,50")};
    const auto doc = DocumentoRelacaoBancaria(cab, p, linhas);
    ASSERT_EQ(doc.pageCount(), 3);
    std::map<QString, LinhaBanco> porCodigo;
    for (const LinhaBanco &l : linhas)
        porCodigo[l.codigo] = l;
    int listadas = 0;
    for (int pagina = 0; pagina < 3; ++pagina) {
        SCOPED_TRACE(pagina + 1);
        const QStringList texto = platform::report::pageTextLines(doc.pages.at(size_t(pagina)));
        TotaisBanco soma;
        QString subtotal;
        bool totais = false;
        for (const QString &bruta : texto) {
            const QString linha = bruta.trimmed();
            const QString codigo = linha.left(4);
            if (auto it = porCodigo.find(codigo); it != porCodigo.end() && linha.contains(QStringLiteral("FUNC "))) {
                soma.valor += it->second.valor;
                soma.cpmf += it->second.cpmf;
                soma.saque += it->second.saque;
                soma.liquido += it->second.liquido;
                ++listadas;
            }
            if (linha.startsWith(QStringLiteral("SubTotal")))
                subtotal = linha.simplified();
            if (linha.startsWith(QStringLiteral("Totais")))
                totais = true;
        }
        EXPECT_TRUE(texto.join(u'\n').contains(QStringLiteral("Página nº %1").arg(pagina + 1)));
        if (pagina < 2) {
            EXPECT_FALSE(totais);
            EXPECT_EQ(subtotal, QStringLiteral("SubTotal %1 %2 %3 %4")
                                    .arg(reais(soma.valor, u"0.00"), reais(soma.cpmf, u"0.00"),
                                         reais(soma.saque, u"0.00"), reais(soma.liquido, u"0.00")));
        } else {
            EXPECT_TRUE(totais);
            EXPECT_TRUE(subtotal.isEmpty()) << subtotal.toStdString();
        }
    }
    EXPECT_EQ(listadas, 130);
    const TotaisBanco t = TotalizarBanco(linhas);
    const QString ultima = platform::report::pageTextLines(doc.pages.at(2)).join(u'\n').simplified();
    EXPECT_TRUE(ultima.contains(QStringLiteral("Totais ") + reais(t.valor) + u' ' + reais(t.cpmf) + u' '
                                + reais(t.saque) + u' ' + reais(t.liquido)))
        << ultima.toStdString();
    EXPECT_TRUE(ultima.contains(QStringLiteral("Fator CPMF utilizado: 0,0038")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("assinatura autorizada")));
    EXPECT_EQ(platform::report::exportText(DocumentoRelacaoBancaria(cab, p, linhas)),
              platform::report::exportText(doc));

    // Sem fator, a linha do fator não sai.
    p.fatorCpmf = Moeda();
    const QString semFator = platform::report::exportText(DocumentoRelacaoBancaria(cab, p, {linhas.front()}));
    EXPECT_FALSE(semFator.contains(QStringLiteral("Fator CPMF")));
    EXPECT_FALSE(semFator.contains(QStringLiteral("SubTotal")));
}

// O texto vai sempre para C:\Jub\Vezav\RelBanc.txt do escritório (não para a pasta de
// dados) e é reescrito a cada exportação.
TEST_F(RelacaoBancariaTest, TextoGravadoEmJubVezav)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    platform::settings::Paths::setRoot(raiz.path());
    struct Volta {
        ~Volta() { platform::settings::Paths::setRoot({}); }
    } volta;
    ParametrosBanco p;
    p.competencia = QStringLiteral("06/10");
    const auto linhas = LerRelacaoBancaria(origem(), p);
    ASSERT_TRUE(linhas.ok());
    CabecalhoBanco cab{QStringLiteral("EMPRESA"), QStringLiteral("SANTOS"), ReferenciaBanco(FolhaBanco::Mensal),
                       QStringLiteral("06/10"), QStringLiteral("0,0000"), QStringLiteral("0,00")};
    EXPECT_EQ(ArquivoTextoBanco(), QStringLiteral("C:\\Jub\\Vezav\\RelBanc.txt"));
    ASSERT_TRUE(ExportarTextoBanco(DocumentoRelacaoBancaria(cab, p, {linhas->front()})).ok());
    ASSERT_TRUE(ExportarTextoBanco(DocumentoRelacaoBancaria(cab, p, *linhas)).ok());
    QFile f(QDir(raiz.path()).filePath(QStringLiteral("C/Jub/Vezav/RelBanc.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString bruto = platform::text::fromCp1252(f.readAll());
    const QString texto = bruto.simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Relação Bancária: Folha de Pagamento Mensal")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais 3.345,67 0,00 0,00 3.345,67"))) << texto.toStdString();
    EXPECT_TRUE(bruto.contains(QStringLiteral("\r\n")));
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta.path()).filePath(QStringLiteral("RelBanc.txt"))));
}

} // namespace
