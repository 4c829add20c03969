// As janelas de lançamento dos livros, dirigidas pelo teclado: uma nota de saída e
// uma de entrada digitadas, conferidas e gravadas, com a próxima nota começada; as
// recusas ao sair do dia/mês, do CFOP e do participante com o foco que fica; a
// pergunta do ICMS que não fecha; o "Não" à gravação que fecha sem gravar; a
// microempresa e a redução de base escolhida no diálogo.
#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/janelas/dialogoslivro.h"
#include "platform/ui/fieldcontrols.h"
#include "fiscal/escrita/janelas/outrasinformacoes.h"
#include "platform/ui/tests/modaldriver.h"

#include "fiscal/escrita/tests/escrita_fixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// As caches da configuração de fontes vivem até o fim do programa; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal::escrita;
using fiscal::janelas::ServicosLancamento;
using fiscal::janelas::TLancaEntrada;
using fiscal::janelas::TLancaLivro;
using fiscal::janelas::TLancaSaida;
using platform::ui::Button;
namespace cp = fiscal::campos;
using fiscal::escrita::testes::ExercicioEscrita;

class LancaLivroTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    void TearDown() override { delete janela.data(); }

    void abrir(Livro livro, ServicosLancamento servicos = {})
    {
        platform::db::Table &t = livro == Livro::Saidas ? ex.dm2->Saidas : ex.dm2->Entradas;
        ASSERT_TRUE(t.insert().ok());
        if (livro == Livro::Saidas)
            janela = new TLancaSaida(nullptr, ex.conjuntos(livro), std::move(servicos));
        else
            janela = new TLancaEntrada(nullptr, ex.conjuntos(livro), std::move(servicos));
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }

    QLineEdit *edit(const QString &campo) { return qobject_cast<QLineEdit *>(janela->controle(campo)); }
    QWidget *foco() { return QApplication::focusWidget(); }
    platform::db::Table &saidas() { return ex.dm2->Saidas; }
    platform::db::Table &entradas() { return ex.dm2->Entradas; }

    /// O usuário, no campo `campo` (onde o foco deve estar), digita por cima e sai com Tab.
    void seguir(const QString &campo, const QString &texto)
    {
        QApplication::processEvents();
        ASSERT_EQ(foco(), janela->controle(campo)) << "foco fora de " << campo.toStdString() << ": "
                                                   << (foco() ? foco()->objectName().toStdString() : "nenhum");
        QLineEdit *e = edit(campo);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    /// Sai do campo atual com Tab, sem digitar.
    void passar()
    {
        QApplication::processEvents();
        QTest::keyClick(foco(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    /// Cola `texto` no campo `campo`, como o Ctrl+V do usuário, e sai com Tab.
    void colar(const QString &campo, const QString &texto)
    {
        QLineEdit *e = edit(campo);
        e->selectAll();
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }

    /// Uma saída digitada na ordem dos campos até o valor contábil.
    void digitarSaida(const char *nota, const char *valor = "1000")
    {
        seguir(cp::Dia_Mes, QStringLiteral("1503"));
        passar();  // a espécie das preferências
        passar();  // o modelo
        passar();  // a subsérie
        seguir(cp::Nota, QString::fromLatin1(nota));
        passar();  // a faixa
        seguir(cp::UF, QStringLiteral("SP"));
        seguir(cp::CFOP, QStringLiteral("5102"));
        passar();  // o CCA
        passar();  // as observações
        seguir(cp::CGCCPF, QStringLiteral("11222333000181"));
        passar();  // "Lança como"
        seguir(cp::Valor_Contabil, QString::fromLatin1(valor));
    }

    ExercicioEscrita ex;
    platform::ui::ScriptedDialogs usuario;
    QPointer<TLancaLivro> janela;
};

TEST_F(LancaLivroTest, SaidaDigitadaGravadaEAProximaComeca)
{
    abrir(Livro::Saidas);
    digitarSaida("123");
    EXPECT_EQ(saidas().field(cp::Dia_Mes).asString(), QStringLiteral("15/03")) << "o auxílio pôs a barra";
    EXPECT_EQ(saidas().field(cp::Especie).asString(), QStringLiteral("NF")) << "a espécie das preferências";
    EXPECT_EQ(saidas().field(cp::Serie).asString(), QStringLiteral("01"));
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000123"));
    EXPECT_EQ(saidas().field(cp::CGCCPF).asString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(saidas().field(cp::Razao_Social).asString(), QStringLiteral("CLIENTE PAULISTA LTDA"));
    EXPECT_EQ(saidas().field(cp::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("1"));
    EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), *Moeda::parse("1000"));
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("1000"));
    EXPECT_EQ(saidas().field(cp::Aliquota_do_ICMS).asFloat(), 18.0);
    passar();  // a base do diferencial
    seguir(cp::Aliquota_do_ICMS, QStringLiteral("12"));
    EXPECT_EQ(saidas().field(cp::ICMS).asCurrency(), *Moeda::parse("120"));
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();

    usuario.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::DesejaGravar()});
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000124"));
    EXPECT_EQ(janela->Soma(0)->text(), QStringLiteral("1000"));
    EXPECT_EQ(janela->Soma(4)->text(), QStringLiteral("1000"));
    EXPECT_TRUE(janela->GrupoMesmaNota()->title().contains(QStringLiteral("N.F. Nº 000123 Data: 15/03/2010")))
        << janela->GrupoMesmaNota()->title().toStdString();
    QApplication::processEvents();
    EXPECT_EQ(foco(), janela->controle(cp::Dia_Mes));

    // A segunda linha da mesma nota: a memória repete o dia e a sequência é 2.
    passar();
    EXPECT_EQ(saidas().field(cp::Dia_Mes).asString(), QStringLiteral("15/03"));

    // Fechar descarta a nota começada; a gravada fica.
    QTest::mouseClick(janela->BttnFechar(), Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(saidas().recordCount(), 1);
    ASSERT_TRUE(saidas().first().ok());
    EXPECT_EQ(saidas().field(cp::Data).asDate(), QDate(2010, 3, 15));
    EXPECT_EQ(saidas().field(cp::ICMS).asCurrency(), *Moeda::parse("120"));
}

TEST_F(LancaLivroTest, DiaMesRecusadoFicaNoCampo)
{
    abrir(Livro::Saidas);
    colar(cp::Dia_Mes, QStringLiteral("3101"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::DiaMesCincoCaracteres()});
    EXPECT_EQ(foco(), janela->controle(cp::Dia_Mes));
    usuario.clearRequests();
    colar(cp::Dia_Mes, QStringLiteral("31-01"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::SeparadorDiaMes()});
    usuario.clearRequests();
    seguir(cp::Dia_Mes, QStringLiteral("3113"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::MesInvalido()});
    EXPECT_EQ(foco(), janela->controle(cp::Dia_Mes));
    // Para o "&Fechar" nada é conferido.
    usuario.clearRequests();
    QTest::mouseClick(janela->BttnFechar(), Qt::LeftButton);
    EXPECT_TRUE(usuario.texts().isEmpty());
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(LancaLivroTest, CfopDeOutroEstadoPerguntaENaoVolta)
{
    abrir(Livro::Saidas);
    seguir(cp::Dia_Mes, QStringLiteral("1503"));
    passar();
    passar();
    passar();
    seguir(cp::Nota, QStringLiteral("1"));
    passar();
    seguir(cp::UF, QStringLiteral("SP"));
    usuario.press(Button::No);
    seguir(cp::CFOP, QStringLiteral("6102"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::CfopInvalidoContinua()});
    EXPECT_EQ(foco(), janela->controle(cp::CFOP));
    usuario.clearRequests();
    seguir(cp::CFOP, QStringLiteral("1102"));
    EXPECT_TRUE(usuario.texts().isEmpty()) << "código de entrada nas saídas: o foco volta sem mensagem";
    EXPECT_EQ(foco(), janela->controle(cp::CFOP));
    seguir(cp::CFOP, QStringLiteral("5999"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::CfopInexistente()});
    EXPECT_EQ(foco(), janela->controle(cp::CFOP));
    usuario.clearRequests();
    usuario.press(Button::Yes);
    seguir(cp::CFOP, QStringLiteral("6102"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::CfopInvalidoContinua()});
    EXPECT_EQ(foco(), janela->controle(cp::CODCONTA)) << "o subitem fica desligado";
}

TEST_F(LancaLivroTest, ParticipanteSemCadastroOfereceOCadastro)
{
    QStringList pedidos;
    ServicosLancamento s;
    s.cadastrarParticipante = [&pedidos](QWidget *, const QString &cnpj) { pedidos << cnpj; };
    abrir(Livro::Saidas, s);
    seguir(cp::Dia_Mes, QStringLiteral("1503"));
    passar();
    passar();
    passar();
    seguir(cp::Nota, QStringLiteral("7"));
    passar();
    seguir(cp::UF, QStringLiteral("SP"));
    seguir(cp::CFOP, QStringLiteral("5102"));
    passar();
    passar();
    usuario.press(Button::Yes);
    seguir(cp::CGCCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Tabela: Livro Saídas.\r\rCliente ou Fornecedor não cadastrado. "
                                                          "\rCNPJ: 123.456.789-09\rNF: 000007\rDeseja cadastrá-lo agora ?")});
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("123.456.789-09")});
    EXPECT_EQ(foco(), janela->controle(cp::CGCCPF));
}

TEST_F(LancaLivroTest, IcmsQueNaoFechaPerguntaENaoVoltaABase)
{
    abrir(Livro::Saidas);
    digitarSaida("55");
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("900"));
    EXPECT_EQ(saidas().field(cp::Outras_ICMS).asCurrency(), *Moeda::parse("100"));
    passar();
    passar();
    passar();
    passar();
    seguir(cp::Outras_ICMS, QStringLiteral("80"));
    usuario.press(Button::No);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::IcmsIncorretoSaidas()});
    EXPECT_EQ(foco(), janela->controle(cp::Base_de_Calculo_do_ICMS));
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(saidas().recordCount(), 0);
}

TEST_F(LancaLivroTest, NaoAGravacaoDescartaEFecha)
{
    abrir(Livro::Saidas);
    digitarSaida("10");
    usuario.press(Button::No);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(saidas().recordCount(), 0);
}

TEST_F(LancaLivroTest, MicroempresaEReducaoDeBase)
{
    ex.empresa(cp::Reducao_de_BC_no_ICMS, true);
    std::array<QString, 10> mostrados;
    ServicosLancamento s;
    s.escolherReducao = [&mostrados](QWidget *, const std::array<QString, 10> &p) -> std::optional<int> {
        mostrados = p;
        return 1;
    };
    abrir(Livro::Saidas, s);
    digitarSaida("1", "100");
    EXPECT_EQ(mostrados[0], QStringLiteral("33,33"));
    EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), *Moeda::parse("66,67"));
    passar();
    EXPECT_EQ(saidas().field(cp::Outras_ICMS).asCurrency(), *Moeda::parse("33,33"));
}

TEST_F(LancaLivroTest, EntradaDigitadaComEmissaoEGravada)
{
    abrir(Livro::Entradas);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Vorn"));
    seguir(cp::Dia_Mes, QStringLiteral("1005"));
    seguir(cp::Emissao, QStringLiteral("2005"));
    EXPECT_EQ(entradas().field(cp::Emissao).asString(), QStringLiteral("20/04"));
    seguir(cp::Especie, QStringLiteral("NFC"));
    EXPECT_EQ(entradas().field(cp::Serie).asString(), QStringLiteral("D-1"));
    passar();
    seguir(cp::Nota, QStringLiteral("45"));
    passar();
    seguir(cp::UF, QStringLiteral("SP"));
    seguir(cp::CFOP, QStringLiteral("5102"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::CfopInvalidoEntradas()});
    EXPECT_EQ(foco(), janela->controle(cp::CFOP));
    usuario.clearRequests();
    seguir(cp::CFOP, QStringLiteral("1102"));
    EXPECT_EQ(entradas().field(cp::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("1"));
    passar();
    passar();
    usuario.press(Button::No).press(Button::Cancel);
    seguir(cp::CGCCPF, QString());
    ASSERT_EQ(usuario.texts().size(), 2);
    EXPECT_EQ(usuario.texts().first(), mensagens::CnpjEmBranco());
    usuario.clearRequests();
    seguir(cp::CGCCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(entradas().field(cp::BnfcFscl).asString(), QStringLiteral("1")) << "fornecedor ME";
    passar();
    seguir(cp::Valor_Contabil, QStringLiteral("500"));
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("500"));
    EXPECT_EQ(entradas().field(cp::Aliquota_do_ICMS).asFloat(), 18.0);
    EXPECT_EQ(entradas().field(cp::Portaria_CAT).asString(), QStringLiteral("0"));
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    usuario.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::DesejaGravar()});
    EXPECT_EQ(entradas().state(), platform::db::DatasetState::Insert);
    QTest::mouseClick(janela->BttnFechar(), Qt::LeftButton);
    ASSERT_EQ(entradas().recordCount(), 1);
    ASSERT_TRUE(entradas().first().ok());
    EXPECT_EQ(entradas().field(cp::Nota).asString(), QStringLiteral("000045"));
    EXPECT_EQ(entradas().field(cp::Emissao).asString(), QStringLiteral("20/04"));
    EXPECT_EQ(entradas().field(cp::Data).asDate(), QDate(2010, 5, 10));
}

TEST_F(LancaLivroTest, OutrasInformacoesDaNotaEmEdicao)
{
    abrir(Livro::Saidas);
    digitarSaida("77");
    QString titulo;
    whenModalShows<fiscal::janelas::TFrmOutrasInf>([&titulo](fiscal::janelas::TFrmOutrasInf *d) {
        titulo = d->windowTitle();
        auto *e = qobject_cast<QLineEdit *>(d->controle(fiscal::campos::Transp_CnpjCpf));
        e->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(e, QStringLiteral("11222333000181"));
        QTest::mouseClick(d->BttnFechar(), Qt::LeftButton);
    });
    QTest::mouseClick(janela->BttnOutrasInformacoes(), Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Livro Reg. Saídas: Outras Informações para o SPED"));
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert) << "a nota continua para ser gravada";
    EXPECT_EQ(saidas().field(cp::Transp_CnpjCpf).asString(), QStringLiteral("11222333000181"))
        << "ao fechar nada é conferido";
}

TEST_F(LancaLivroTest, ExclusoesSoEmMinasGerais)
{
    abrir(Livro::Saidas);
    EXPECT_FALSE(janela->BttnExclusoes()->isVisible()) << "empresa de SP";
    delete janela.data();
    ASSERT_TRUE(saidas().cancel().ok());
    ex.empresa(cp::UF, QStringLiteral("MG"));
    abrir(Livro::Entradas);
    ASSERT_TRUE(janela->BttnExclusoes()->isVisible());
    int campos = 0;
    whenModalShows<fiscal::janelas::TFrmExclusoes>([&campos](fiscal::janelas::TFrmExclusoes *d) {
        campos = d->quantidade();
        d->Campo(0)->setFocus(Qt::OtherFocusReason);
        d->Campo(0)->selectAll();
        QTest::keyClicks(d->Campo(0), QStringLiteral("12,5"));
        QTest::mouseClick(d->BttnFechar(), Qt::LeftButton);
    });
    QTest::mouseClick(janela->BttnExclusoes(), Qt::LeftButton);
    EXPECT_EQ(campos, 14);
    EXPECT_EQ(entradas().field(cp::VlrExclusoes44).asCurrency(), *Moeda::parse("12,5"));
}

TEST_F(LancaLivroTest, PontoViraVirgulaEEnterRepeteOValor)
{
    abrir(Livro::Saidas);
    digitarSaida("5", "250");
    usuario.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    QLineEdit *valor = edit(cp::Valor_Contabil);
    valor->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(valor, Qt::Key_Return);
    EXPECT_EQ(saidas().field(cp::Valor_Contabil).asCurrency(), *Moeda::parse("250")) << "o valor da última nota";
    valor->selectAll();
    QTest::keyClick(valor, Qt::Key_Delete);
    QTest::keyClicks(valor, QStringLiteral("12.5"));
    EXPECT_EQ(valor->text(), QStringLiteral("12,5")) << "o ponto do teclado numérico é a vírgula";
}

} // namespace
