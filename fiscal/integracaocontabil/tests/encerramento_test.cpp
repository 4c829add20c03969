// O encerramento das contas de resultado: os lados pela natureza e pelo sinal do
// saldo (também o saldo negativo, que antes ficava sem encerrar), as recusas do
// pedido, o encerramento de ponta a ponta com os saldos do diário, o LALUR e o
// segundo encerramento que não acha mais nada a encerrar.
#include "fiscal/integracaocontabil/encerramento.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/tests/qtprint.h"

#include <gtest/gtest.h>

namespace fiscal::integracaocontabil {
namespace {

namespace c = fiscal::campos;

QString Linhas(const LoteDiario &l)
{
    QStringList r;
    for (const LinhaLote &x : l.linhas)
        r << x.lado + u' ' + x.conta + u' ' + QString::number(x.valor.toDouble());
    return r.join(QStringLiteral(", "));
}

TEST(LotesEncerramento, LadoPelaNaturezaEPeloSinal)
{
    const struct {
        const char *natureza;
        double saldo;
        const char *linhas;
    } casos[] = {
        {"C", 10000.0, "D 411.001-6 10000, C 595.000-7 10000"},
        {"D", 4000.0, "D 595.000-7 4000, C 411.001-6 4000"},
        {"C", -300.0, "D 595.000-7 300, C 411.001-6 300"},
        {"D", -250.0, "D 411.001-6 250, C 595.000-7 250"},
        {"", 70.0, "D 411.001-6 70, C 595.000-7 70"},
    };
    for (const auto &caso : casos) {
        const auto lotes = LotesDeEncerramento(
            {{QStringLiteral("411.001-6"), QString::fromLatin1(caso.natureza), Currency::fromDouble(caso.saldo)}},
            QDate(2010, 12, 31), QStringLiteral("595.000-7"), {}, {});
        ASSERT_EQ(lotes.size(), 1u) << caso.saldo;
        EXPECT_EQ(Linhas(lotes[0]), QString::fromLatin1(caso.linhas)) << caso.natureza << caso.saldo;
        EXPECT_EQ(lotes[0].codOperacao, QStringLiteral("09"));
        EXPECT_EQ(lotes[0].indicador, QStringLiteral("E"));
    }
    // Saldo zero e a própria conta de resultado não dão lote.
    EXPECT_TRUE(LotesDeEncerramento({{QStringLiteral("411.001-6"), QStringLiteral("C"), Currency()},
                                     {QStringLiteral("595.000-7"), QStringLiteral("C"), Currency::fromUnits(5)}},
                                    QDate(2010, 12, 31), QStringLiteral("595.000-7"), {}, {})
                    .empty());
}

class EncerramentoTest : public contabil::testes::DiarioTeste {
protected:
    void SetUp() override
    {
        DiarioTeste::SetUp();
        abrir({&dm2->HistCont, &dm2->LalurParteA, &dm2->LalurADemo});
        ASSERT_TRUE(dm2->PlanCont.setIndexName(QStringLiteral("CODIGO E DESCRICAO")).ok());
        conta("595.000-7", "RESULTADO DO EXERCICIO", 5, "C", "500.000-7");
        conta("412.001-6", "RECEITAS FINANCEIRAS", 5, "C", "400.000-7");
        conta("313.001-6", "MULTAS INDEDUTIVEIS", 5, "D", "300.000-7");
        marcar("411.001-6", "S", "");
        marcar("311.001-6", "S", "");
        marcar("412.001-6", "S", "");
        marcar("313.001-6", "S", "01");
        // Vendas 10.000,00 e aluguéis 4.000,00; receita financeira estornada acima do lançado.
        partida(QDate(2010, 3, 1), "111.001-6", "411.001-6", 10000.0);
        partida(QDate(2010, 3, 2), "311.001-6", "111.001-6", 4000.0);
        partida(QDate(2010, 3, 3), "111.001-6", "412.001-6", 120.0);
        partida(QDate(2010, 3, 4), "313.001-6", "111.001-6", 30.0);
        ASSERT_TRUE(dm2->HistCont.append().ok());
        gravar(dm2->HistCont, "CodHist", QStringLiteral("9999"));
        gravar(dm2->HistCont, "DescrHist1", QStringLiteral("ENCERRAMENTO DO EXERCICIO"));
        ASSERT_TRUE(dm2->HistCont.post().ok());
    }

    void marcar(const char *codigo, const char *encerra, const char *irpj)
    {
        auto achou = dm2->PlanCont.locate(QStringLiteral("CodCta"), {QString::fromLatin1(codigo)});
        ASSERT_TRUE(achou.ok() && *achou) << codigo;
        ASSERT_TRUE(dm2->PlanCont.edit().ok());
        gravar(dm2->PlanCont, "EncerraParaBalanco", QString::fromLatin1(encerra));
        gravar(dm2->PlanCont, "IRPJCta", QString::fromLatin1(irpj));
        ASSERT_TRUE(dm2->PlanCont.post().ok());
    }

    void partida(QDate data, const char *debito, const char *credito, double valor)
    {
        lote(data);
        linha(debito, "D", valor);
        linha(credito, "C", valor);
    }

    Result<ResultadoEncerramento> encerrar(const PedidoEncerramento &p)
    {
        return EncerrarContasResultado({dm2.get(), &amb.sessao, amb.pasta.path(), amb.codigo, 2010}, p);
    }

    /// As linhas dos lotes de encerramento: lado, conta e valor.
    QStringList linhasEncerramento()
    {
        QStringList r;
        EXPECT_TRUE(dm2->LotD.first().ok());
        while (!dm2->LotD.eof()) {
            if (texto(dm2->LotD, "Ind_Lcto") == u"E") {
                EXPECT_EQ(texto(dm2->LotD, "Situacao"), QStringLiteral("CORRETO"));
                EXPECT_EQ(texto(dm2->LotD, "Hist1"), QStringLiteral("ENCERRAMENTO DO EXERCICIO"));
                QStringList l;
                EXPECT_TRUE(dm2->Diario.first().ok());
                while (!dm2->Diario.eof()) {
                    const bool d = texto(dm2->Diario, "DebCred") == u"D";
                    EXPECT_EQ(texto(dm2->Diario, "CodOperacao"), QStringLiteral("09"));
                    l << texto(dm2->Diario, "DebCred") + u' ' + texto(dm2->Diario, "CodCta") + u' '
                             + QString::number(dm2->Diario.field(d ? c::ValorDeb : c::ValorCred).asFloat());
                    EXPECT_TRUE(dm2->Diario.next().ok());
                }
                r << l.join(QStringLiteral(", "));
            }
            EXPECT_TRUE(dm2->LotD.next().ok());
        }
        return r;
    }
};

TEST_F(EncerramentoTest, PedidoRecusadoNaoGravaNada)
{
    const struct {
        const char *data, *conta, *mensagem;
        CampoEncerramento campo;
    } casos[] = {
        {"", "595.000-7", "Data não preenchida.", CampoEncerramento::Data},
        {"31/02/2010", "595.000-7", "Data inválida.", CampoEncerramento::Data},
        {"31/12/2010", "", "Conta de resultado não preenchida.", CampoEncerramento::Conta},
        {"31/12/2010", "999.999-9", "Conta 999.999-9 não existente.", CampoEncerramento::Conta},
        {"31/12/2010", "100.000-7", "Conta 100.000-7 não existente.", CampoEncerramento::Conta},
    };
    for (const auto &caso : casos) {
        PedidoEncerramento p;
        p.data = QString::fromLatin1(caso.data);
        p.contaResultado = QString::fromLatin1(caso.conta);
        auto r = encerrar(p);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(r->campo, caso.campo);
    }
    EXPECT_TRUE(linhasEncerramento().isEmpty());
}

TEST_F(EncerramentoTest, EncerraTodaContaComSaldoELancaOLalur)
{
    // A receita financeira fica com saldo devedor: é encerrada também, pelo outro lado.
    partida(QDate(2010, 3, 5), "412.001-6", "111.001-6", 200.0);
    PedidoEncerramento p;
    p.data = QStringLiteral("31/03/2010");
    auto r = encerrar(p);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_TRUE(r->ok()) << r->mensagem.toStdString();
    EXPECT_EQ(r->lotes, 4);
    EXPECT_EQ(linhasEncerramento(), (QStringList{QStringLiteral("D 595.000-7 4000, C 311.001-6 4000"),
                                                 QStringLiteral("D 595.000-7 30, C 313.001-6 30"),
                                                 QStringLiteral("D 411.001-6 10000, C 595.000-7 10000"),
                                                 QStringLiteral("D 595.000-7 80, C 412.001-6 80")}));
    // Parte A: a conta de adição com o saldo antes do encerramento.
    ASSERT_TRUE(dm2->LalurParteA.first().ok());
    EXPECT_EQ(dm2->LalurParteA.recordCount(), 1);
    EXPECT_EQ(texto(dm2->LalurParteA, "Historico"), QStringLiteral("MULTAS INDEDUTIVEIS"));
    EXPECT_EQ(dm2->LalurParteA.field(c::Adicoes_SemAcento).asCurrency(), Currency::fromUnits(30));
    // O lucro do mês: 10.000 - 4.000 - 30 - 80.
    auto mes = dm2->LalurADemo.locate(QStringLiteral("Mes"), {QStringLiteral("03")});
    ASSERT_TRUE(mes.ok() && *mes);
    EXPECT_EQ(dm2->LalurADemo.field(c::LucroPrejuizoLiqExerc2).asCurrency(), Currency::fromUnits(5890));

    // Encerrado, não há mais o que encerrar.
    p.lalur = false;
    auto segundo = encerrar(p);
    ASSERT_TRUE(segundo.ok());
    EXPECT_EQ(segundo->lotes, 0);
    EXPECT_EQ(linhasEncerramento().size(), 4);
}

} // namespace
} // namespace fiscal::integracaocontabil
