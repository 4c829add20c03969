// O recibo de autônomo: duas vias iguais por serviço, a competência por extenso, a
// inscrição no INSS vazia quando o CPF não está no cadastro e a assinatura da
// empresa só quando pedida.
#include "folha/listas/reciboautonomo.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::listas;

namespace {

using Moeda = platform::text::Currency;

QString textoPagina(const platform::report::Document &doc, int p)
{
    QStringList l;
    for (const QString &s : platform::report::pageTextLines(doc.pages[static_cast<std::size_t>(p)]))
        l << s.simplified();
    return l.join(u'\n');
}

TEST(RecibosAutonomos, DuasViasPorServico)
{
    ServicoAutonomo a;
    a.nome = QStringLiteral("JOSE PINTOR");
    a.cpf = QStringLiteral("123.456.789-09");
    a.inscricaoInss = QStringLiteral("1.234.567.890-1");
    a.competencia = QStringLiteral("03/24");
    a.dataPagamento = QDate(2024, 3, 28);
    a.servicos = Moeda::fromUnits(1000);
    a.inss = Moeda::fromUnits(110);
    a.irrf = Moeda::fromUnits(0);
    a.liquido = Moeda::fromUnits(890);
    ServicoAutonomo b = a;
    b.nome = QStringLiteral("ANTONIO ELETRICISTA");
    b.inscricaoInss.clear();
    EmpresaRecibo e{QStringLiteral("PADARIA MODELO LTDA"), QStringLiteral("12345678000190"), QStringLiteral("CAMPINAS"), false};

    const auto doc = RecibosAutonomos(e, {a, b});
    ASSERT_EQ(doc.pageCount(), 2);
    const QString t1 = textoPagina(doc, 0);
    EXPECT_EQ(t1.count(QStringLiteral("RECIBO DE PAGAMENTO DE")), 2) << t1.toStdString();
    EXPECT_EQ(t1.count(QStringLiteral("Recebí de PADARIA MODELO LTDA")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("Valor Bruto R$ 1.000,00")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("Líquido Recebido 890,00")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("Março/2024")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("Inscrição no INSS: 1.234.567.890-1")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("28/03/2024")), 2);
    EXPECT_EQ(t1.count(QStringLiteral("PADARIA MODELO LTDA")), 2) << "sem a assinatura da empresa";
    const QString t2 = textoPagina(doc, 1);
    EXPECT_EQ(t2.count(QStringLiteral("Nome: ANTONIO ELETRICISTA")), 2) << t2.toStdString();
    EXPECT_FALSE(t2.contains(QStringLiteral("1.234.567.890-1")));

    e.assinaturaEmpresa = true;
    const QString comAssinatura = textoPagina(RecibosAutonomos(e, {a}), 0);
    EXPECT_EQ(comAssinatura.count(QStringLiteral("PADARIA MODELO LTDA")), 4) << comAssinatura.toStdString();
}

namespace cf = folha::campos;

TEST(ServicosAutonomosDoMes, DaEmpresaNoMesComAInscricaoPeloCpf)
{
    QTemporaryDir raiz;
    platform::db::Session sessao;
    const QString dados = raiz.path();
    folha::testes::CriarArquivoFolha(dados, "AUTON.DB", QStringLiteral("Auton.DB"));
    folha::testes::CriarArquivoFolha(dados, "FOLHSERV.DB", QStringLiteral("FolhServ.DB"));
    folha::testes::GravarRegistro(sessao, dados, QStringLiteral("Auton.DB"),
                                  {{QString(cf::CPF), QStringLiteral("111")},
                                   {QString(cf::No_Insc_INSS), QStringLiteral("1.234.567.890-1")}});
    const auto servico = [&](const char *empresa, QDate data, const char *cpf, const char *nome, int valor) {
        folha::testes::GravarRegistro(sessao, dados, QStringLiteral("FolhServ.DB"),
                                      {{QString(cf::Codigo_da_empresa_SemAcento), QString::fromLatin1(empresa)},
                                       {QString(cf::Data), QVariant(data)},
                                       {QString(cf::Competencia_SemAcento), QStringLiteral("03/24")},
                                       {QString(cf::CPF), QString::fromLatin1(cpf)},
                                       {QString(cf::Nome), QString::fromLatin1(nome)},
                                       {QString(cf::Servicos), QVariant(double(valor))},
                                       {QString(cf::Liquido_a_receber), QVariant(double(valor))}});
    };
    servico("0001", QDate(2024, 3, 1), "111", "JOSE", 1000);
    servico("0001", QDate(2024, 3, 31), "222", "ANTONIO", 500);
    servico("0001", QDate(2024, 4, 1), "111", "ABRIL", 700);
    servico("0002", QDate(2024, 3, 10), "111", "OUTRA EMPRESA", 900);
    auto r = ServicosAutonomosDoMes(sessao, dados, QStringLiteral("0001"), QDate(2024, 3, 1));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].nome, QStringLiteral("JOSE"));
    EXPECT_EQ((*r)[0].inscricaoInss, QStringLiteral("1.234.567.890-1"));
    EXPECT_EQ((*r)[0].servicos, Moeda::fromUnits(1000));
    EXPECT_EQ((*r)[1].nome, QStringLiteral("ANTONIO"));
    EXPECT_TRUE((*r)[1].inscricaoInss.isEmpty());
}

// O lote: cada empresa com os seus recibos do mês numa impressão; a sem serviço não
// imprime; a sem tabelas para o lote com o seu nome, depois das que já saíram.
} // namespace

