// Os títulos: "Localizar NF" e o F3 param sobre o título achado (o seguinte ao
// achado não é pulado para); a regra do fechamento; a listagem em aberto e paga do
// período, com o participante que falta no cadastro em branco e o total; o título
// novo preenchido pela nota em lançamento só nos campos vazios e só em edição; a
// lista dos erros possíveis da integração contábil, dos dois lados.
#include "fiscal/titulos/titulos.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/query.h"
#include "platform/report/tests/layoutcheck.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::titulos;
namespace c = fiscal::campos;

TEST(FechamentoTituloTest, Regra)
{
    EXPECT_EQ(RegraFechamento(false, Currency()), FechamentoTitulo::Fechar);
    EXPECT_EQ(RegraFechamento(true, Currency::fromUnits(-5)), FechamentoTitulo::Gravar);
    EXPECT_EQ(RegraFechamento(true, Currency()), FechamentoTitulo::Perguntar);
}

class TitulosTest : public ModuloTeste {
protected:
    platform::db::Table titulos{&amb.sessao};

    void SetUp() override
    {
        ModuloTeste::SetUp();
        titulos.setDatabaseName(amb.pasta.path());
        titulos.setTableName(QStringLiteral("RCBR0001.DB"));
        ASSERT_TRUE(titulos.open().ok());
        ASSERT_TRUE(titulos.setIndexName(QStringLiteral("CNPJCPF INDEX")).ok());
        ASSERT_TRUE(amb.fornecedores.append().ok());
        amb.fornecedores.field(c::CGC).setAsString(QStringLiteral("11222333000181"));
        amb.fornecedores.field(c::Razao_Social).setAsString(QStringLiteral("CLIENTE X"));
        ASSERT_TRUE(amb.fornecedores.post().ok());
    }

    void titulo(const char *nf, const char *cnpj, const QDate &vcto, double valor, const QDate &pgto = {})
    {
        ASSERT_TRUE(titulos.append().ok());
        titulos.field(c::NFNUMR).setAsString(QString::fromLatin1(nf));
        titulos.field(c::CNPJCPF).setAsString(QString::fromLatin1(cnpj));
        titulos.field(c::DTVCTO).setAsDate(vcto);
        titulos.field(c::DTPGTO).setAsDate(pgto);
        titulos.field(c::VALOR).setAsCurrency(Currency::fromDouble(valor));
        ASSERT_TRUE(titulos.post().ok());
    }
};

TEST_F(TitulosTest, LocalizarEProximoParamNoAchado)
{
    const char *cnpj = "11222333000181";
    titulo("99", cnpj, QDate(2010, 3, 1), 10);
    titulo("100", cnpj, QDate(2010, 3, 2), 20);
    titulo("100", cnpj, QDate(2010, 3, 3), 30);
    titulo("101", cnpj, QDate(2010, 3, 4), 40);
    ASSERT_TRUE(LocalizarNF(titulos, QStringLiteral("100")).value());
    EXPECT_EQ(titulos.field(c::VALOR).asCurrency(), Currency::fromUnits(20));
    ASSERT_TRUE(LocalizarProximaNF(titulos, QStringLiteral("100")).value());
    EXPECT_EQ(titulos.field(c::VALOR).asCurrency(), Currency::fromUnits(30));
    // Não há outro: fica onde estava.
    EXPECT_FALSE(LocalizarProximaNF(titulos, QStringLiteral("100")).value());
    EXPECT_EQ(titulos.field(c::VALOR).asCurrency(), Currency::fromUnits(30));
    EXPECT_FALSE(LocalizarNF(titulos, QStringLiteral("7")).value());
    EXPECT_EQ(titulos.field(c::VALOR).asCurrency(), Currency::fromUnits(30));
}

TEST_F(TitulosTest, ListagemEmAbertoEPagos)
{
    titulo("1", "11222333000181", QDate(2010, 3, 20), 100);
    titulo("2", "99999999000199", QDate(2010, 3, 5), 50.5);
    titulo("3", "11222333000181", QDate(2010, 3, 6), 70, QDate(2010, 3, 7));
    titulo("4", "11222333000181", QDate(2010, 3, 8), 0);
    titulo("5", "11222333000181", QDate(2010, 4, 8), 9);
    PedidoListagemTitulos p;
    p.inicial = QDate(2010, 3, 1);
    p.final = QDate(2010, 3, 31);
    auto abertos = LerListagemTitulos(titulos, &amb.fornecedores, p);
    ASSERT_TRUE(abertos);
    ASSERT_EQ(abertos->linhas.size(), 2u);
    EXPECT_EQ(abertos->linhas[0].nf, QStringLiteral("2"));
    EXPECT_EQ(abertos->linhas[0].razaoSocial, QString());
    EXPECT_EQ(abertos->linhas[1].razaoSocial, QStringLiteral("CLIENTE X"));
    EXPECT_EQ(abertos->total, Currency::fromDouble(150.5));
    p.pagos = p.porPagamento = true;
    auto pagos = LerListagemTitulos(titulos, &amb.fornecedores, p);
    ASSERT_TRUE(pagos);
    ASSERT_EQ(pagos->linhas.size(), 1u);
    EXPECT_EQ(pagos->linhas[0].nf, QStringLiteral("3"));
    EXPECT_EQ(TituloListagem(p), QStringLiteral("CONTAS A RECEBER: TÍTULOS PAGOS"));
    const auto doc = ImprimirListagemTitulos(*abertos, p, QStringLiteral("0001 - COMERCIO"),
                                             QDateTime(QDate(2010, 4, 2), QTime(9, 30)));
    ASSERT_EQ(doc.pageCount(), 1);
    // A faixa do título: a página à esquerda, o título no meio, a data/hora à direita.
    double pagina = -1, tituloX = -1, dataHora = -1;
    for (const platform::report::PageItem &item : doc.pages.at(0).items) {
        const auto *t = std::get_if<platform::report::TextItem>(&item);
        if (!t)
            continue;
        if (t->text == u"Página: 1")
            pagina = t->origin.x();
        else if (t->text == u"CONTAS A RECEBER: TÍTULOS PAGOS")
            tituloX = t->origin.x();
        else if (t->text.startsWith(u"Data/Hora: 02/04/2010 09:30"))
            dataHora = t->origin.x();
    }
    EXPECT_GE(pagina, 0);
    EXPECT_GT(tituloX, pagina);
    EXPECT_GT(dataHora, tituloX);
    const QStringList falhas = platform::report::checks::documentFaults(doc, QStringLiteral("listagem"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// Cada campo alcançado no título em edição recebe o dado da nota só quando vazio; um
// dia/mês que não dá data no exercício deixa a data vazia; fora de edição nada muda.
TEST_F(TitulosTest, TituloNovoPreenchidoPelaNota)
{
    platform::db::Table pagar(&amb.sessao);
    pagar.setDatabaseName(amb.pasta.path());
    pagar.setTableName(QStringLiteral("PGAR0001.DB"));
    ASSERT_TRUE(pagar.open().ok());
    const NotaEmLancamento nota{QStringLiteral("123 "), QStringLiteral("05/03"), QStringLiteral("0100")};
    struct Caso {
        platform::db::Table *tabela;
        LadoTitulos lado;
        CampoDaNota campo;
        const char16_t *nomeCampo;
        QVariant antes, depois;
        QString diaMes = QStringLiteral("05/03");
    };
    const QDate dia(2010, 3, 5);
    const QDate outro(2010, 1, 2);
    for (const Caso &k : {
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Nota, c::NFNUMR, {}, QStringLiteral("123")},
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Nota, c::NFNUMR, QStringLiteral("9"), QStringLiteral("9")},
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Data, c::DTVNDA, {}, dia},
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Data, c::DTVNDA, outro, outro},
             Caso{&titulos, LadoTitulos::Receber, CampoDaNota::Data, c::DTVNDA, {}, {}, QStringLiteral("31/02")},
             Caso{&pagar, LadoTitulos::Pagar, CampoDaNota::Data, c::DTCMPR, {}, dia},
             Caso{&pagar, LadoTitulos::Pagar, CampoDaNota::Conta, c::CCA, {}, QStringLiteral("0100")},
             Caso{&pagar, LadoTitulos::Pagar, CampoDaNota::Conta, c::CCA, QStringLiteral("0200"), QStringLiteral("0200")},
         }) {
        platform::db::Table &t = *k.tabela;
        const QString nome = QString::fromUtf16(k.nomeCampo);
        ASSERT_TRUE(t.append().ok());
        if (k.antes.isValid())
            ASSERT_TRUE(t.field(nome).setValue(k.antes));
        NotaEmLancamento n = nota;
        n.diaMes = k.diaMes;
        PreencherTituloDaNota(t, k.lado, k.campo, n, QStringLiteral("2010"));
        const QVariant obtido = t.field(nome).isNull() ? QVariant() : t.field(nome).value();
        if (k.depois.typeId() == QMetaType::QDate)
            EXPECT_EQ(t.field(nome).asDate(), k.depois.toDate()) << nome.toStdString();
        else if (k.depois.isValid())
            EXPECT_EQ(t.field(nome).asString(), k.depois.toString()) << nome.toStdString();
        else
            EXPECT_FALSE(obtido.isValid()) << nome.toStdString() << " " << k.diaMes.toStdString();
        ASSERT_TRUE(t.cancel().ok());
    }
    // Um título gravado, fora de edição, não muda.
    titulo("7", "11222333000181", QDate(2010, 3, 20), 10);
    PreencherTituloDaNota(titulos, LadoTitulos::Receber, CampoDaNota::Conta, nota, QStringLiteral("2010"));
    EXPECT_TRUE(titulos.field(c::CCA).asString().isEmpty());
}

// A lista dos erros possíveis da integração contábil: o cadastro percorrido na sua
// ordem com os títulos de cada participante, o CCA, o participante e a sua conta
// conferidos, o resumo dos CCA de todos os títulos e a lista sintética dos
// participantes sem conta (um só por participante).
class ErrosTitulosTest : public ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        if (HasFatalFailure())
            return;
        abrir({&dm2->CtasRcbr, &dm2->CtasPgar, &dm2->HCCA, &dm2->PlanCont});
        consulta.setDatabaseName(amb.fornecedores.databaseName());
        consulta.setTableName(amb.fornecedores.tableName());
        ASSERT_TRUE(consulta.open().ok());
        ASSERT_TRUE(dm2->HCCA.append().ok());
        dm2->HCCA.field(c::CCA).setAsString(QStringLiteral("0001"));
        ASSERT_TRUE(dm2->HCCA.post().ok()) << dm2->HCCA.lastError().text().toStdString();
        // A conta 101.001-1 é sintética: não serve ao título.
        for (const auto &[conta, grau] : {std::pair{"101.001-1", 4}, std::pair{"101.002-2", 5}}) {
            ASSERT_TRUE(dm2->PlanCont.append().ok());
            dm2->PlanCont.field(c::CodCta).setAsString(QString::fromLatin1(conta));
            dm2->PlanCont.field(c::GrauCta).setAsFloat(grau);
            dm2->PlanCont.field(c::DescrCta).setAsString(QStringLiteral("CLIENTES"));
            dm2->PlanCont.field(c::NatCta).setAsString(QStringLiteral("D"));
            ASSERT_TRUE(dm2->PlanCont.post().ok()) << dm2->PlanCont.lastError().text().toStdString();
        }
        ASSERT_TRUE(dm2->PlanCont.setFilter(QStringLiteral("[GrauCta]='5'")).ok());
        ASSERT_TRUE(dm2->PlanCont.setFiltered(true).ok());
    }

    void participante(const char *cnpj, const char *conta)
    {
        ASSERT_TRUE(amb.fornecedores.append().ok());
        amb.fornecedores.field(c::CGC).setAsString(QString::fromLatin1(cnpj));
        amb.fornecedores.field(c::Razao_Social).setAsString(QStringLiteral("PARTICIPANTE ") + QString::fromLatin1(cnpj));
        amb.fornecedores.field(c::CodCtaClie).setAsString(QString::fromLatin1(conta));
        amb.fornecedores.field(c::CodCtaForn).setAsString(QString::fromLatin1(conta));
        ASSERT_TRUE(amb.fornecedores.post().ok()) << amb.fornecedores.lastError().text().toStdString();
    }

    // Um título gravado direto no arquivo (fora da ligação com o cadastro).
    void titulo(platform::db::Table &lado, const char *nf, const char *cnpj, int dia, const char *cca)
    {
        platform::db::Table t(&amb.sessao);
        t.setDatabaseName(lado.databaseName());
        t.setTableName(lado.tableName());
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(c::NFNUMR).setAsString(QString::fromLatin1(nf));
        t.field(c::CNPJCPF).setAsString(QString::fromLatin1(cnpj));
        t.field(c::DTVCTO).setAsDate(QDate(2010, 3, dia));
        t.field(c::VALOR).setAsCurrency(Currency::fromUnits(10));
        if (*cca)
            t.field(c::CCA).setAsString(QString::fromLatin1(cca));
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }

    platform::db::Table consulta{&amb.sessao};
};

TEST_F(ErrosTitulosTest, ListaDosDoisLados)
{
    participante("11111111000111", "");
    participante("22222222000122", "101.001-1");
    participante("33333333000133", "101.002-2");
    struct Caso {
        LadoTitulos lado;
        platform::db::Table *tabela;
        const char *titulo, *quem, *cadastro, *sintetica;
    };
    for (const Caso &k : {Caso{LadoTitulos::Receber, &dm2->CtasRcbr, "CONTAS A RECEBER", "Cliente", "Clientes",
                               "CLIENTES"},
                          Caso{LadoTitulos::Pagar, &dm2->CtasPgar, "CONTAS A PAGAR", "Fornecedor", "Fornecedores",
                               "FORNECEDORES"}}) {
        SCOPED_TRACE(k.titulo);
        // Na ordem de vencimento dentro do participante, não na de inclusão.
        titulo(*k.tabela, "000103", "11111111000111", 20, "0001");     // ID 1
        titulo(*k.tabela, "000101", "11111111000111", 5, "");          // ID 2
        titulo(*k.tabela, "000102", "11111111000111", 10, "0009");     // ID 3
        titulo(*k.tabela, "000104", "22222222000122", 5, "0001");      // ID 4
        titulo(*k.tabela, "000105", "33333333000133", 5, "0001");      // ID 5: em ordem
        titulo(*k.tabela, "000106", "99999999000199", 5, "0005");      // ID 6: sem participante, fora da lista
        ASSERT_TRUE(amb.fornecedores.first().ok());
        int passagens = 0;
        TabelasErrosTitulos t;
        t.lado = k.lado;
        t.participantes = &amb.fornecedores;
        t.titulos = k.tabela;
        t.hcca = &dm2->HCCA;
        t.consultaParticipantes = &consulta;
        t.planoContas = &dm2->PlanCont;
        t.consulta = &dm2->QuryQlqrUso;
        t.pastaExercicio = amb.pasta.path();
        t.codigoEmpresa = amb.codigo;
        t.agora = QDateTime(QDate(2010, 5, 3), QTime(10, 20, 30));
        t.aoPassarParticipante = [&passagens] { ++passagens; };
        const auto linhas = ListarErrosTitulos(t);
        ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
        const QString quem = QString::fromLatin1(k.quem);
        const QString a = QStringLiteral("  CNPJ/CPF: 11111111000111");
        const QStringList esperadas{
            QString::fromLatin1(k.titulo) + QStringLiteral(" - LISTAGEM DE ERROS POSSÍVEIS   -   Data: 03/05/2010   Hora: 10:20:30"),
            QString(),
            QStringLiteral("ID: 2 - CCA não informado - NF Nr.: 000101") + a,
            QStringLiteral("ID: 3 - CCA não cadastrado - NF Nr.: 000102") + a,
            QStringLiteral("ID: 3 - Conta Contábil ") + quem + QStringLiteral(" não informada no Cadastro do ") + quem
                + QStringLiteral(" - NF Nr.: 000102") + a,
            QStringLiteral("ID: 1 - Conta Contábil ") + quem + QStringLiteral(" não informada no Cadastro do ") + quem
                + QStringLiteral(" - NF Nr.: 000103") + a,
            QStringLiteral("ID: 4 - Conta Contábil ") + quem
                + QStringLiteral(" não encontrada no Plano de Contas - CNPJ/CPF: 22222222000122 - NF Numr.: 000104"),
            QString(),
            QStringLiteral("RESUMO DOS CCAs UTILIZADOS - TODOS OS PERÍODOS"),
            QString(),
            QStringLiteral("CCA: "),
            QStringLiteral("CCA: 0001"),
            QStringLiteral("CCA: 0005"),
            QStringLiteral("CCA: 0009"),
            QString(),
            QStringLiteral("LISTA SINTÉTICA DE ") + QString::fromLatin1(k.sintetica)
                + QStringLiteral(" COM CONTA CONTÁBIL EM BRANCO"),
            QStringLiteral("CNPJ/CPF: 11111111000111 - NF Nr.: 000102 - Conta Contábil não informada no cadastro de ")
                + QString::fromLatin1(k.cadastro),
            QStringLiteral("CNPJ/CPF: 22222222000122 - NF Numr.: 000104 - Conta Contábil não encontrada no Plano de Contas"),
        };
        EXPECT_EQ(*linhas, esperadas) << linhas->join(u'\n').toStdString();
        EXPECT_EQ(passagens, 3);
        // O cadastro fica no último participante; a consulta volta a estar fechada.
        EXPECT_EQ(amb.fornecedores.field(c::CGC).asString(), QStringLiteral("33333333000133"));
        EXPECT_FALSE(dm2->QuryQlqrUso.isActive());
        EXPECT_EQ(MensagemErrosTitulos(*linhas),
                  QStringLiteral("Os erros foram listados na área de transferência. Abra\ro Bloco de Notas e "
                                 "pressione Ctrl+V para visuáliza-los."));
    }
    EXPECT_EQ(MensagemErrosTitulos({QStringLiteral("CONTAS A PAGAR"), QString()}),
              QStringLiteral("Nenhum erro foi encontrado."));
}

} // namespace
} // namespace fiscal::testes
