// As janelas de lançamento de uma nota (entradas, saídas, serviços, duplicatas, venda a
// consumidor) e do lote do diário, abertas pelo programa sobre o livro da empresa, com
// algo digitado na linha. O Esc é o botão que cancela a linha ("&Fechar", "&Cancelar"):
// descarta e fecha sem pergunta. O evento de fechamento (Alt+F4, o botão da barra de
// título) faz o que a janela define: serviços, venda a consumidor e o lote do diário
// cancelam a linha pendente; nas outras, que não o definem, pergunta "Confirma a
// gravação destes dados ?" (Cancelar fica com o digitado, Não fecha sem gravar). Sem
// nada digitado, o Esc fecha sem pergunta. Nada é gravado sem o Sim.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/duplicatas.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/contabil/janelas/lancadiario.h"
#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/janelas/nfconsumidor.h"
#include "fiscal/servicos/janelas/lancamentoservico.h"
#include "platform/ui/tests/testapplication.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace fiscal;
using platform::ui::Button;

namespace {

const QString kPerguntaGravarLancamento = QStringLiteral("Confirma a gravação destes dados ?");

class FechamentoLancamentosTest : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:

    static void assentar()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

template <class Janela>
bool eh(QWidget *w)
{
    return dynamic_cast<Janela *>(w) != nullptr;
}

TEST_F(FechamentoLancamentosTest, FechamentoPerguntaPelaLinhaDigitadaEOEscDescarta)
{
    struct Livro {
        const char *nome;
        const char16_t *comando;
        bool (*janela)(QWidget *);  // a janela de lançamento esperada
        Qt::Key abre;  // a letra (com Alt) do botão do livro que a abre; nenhuma: aberta pelo menu
        bool data;     // o primeiro campo é a data do lote (uma data inteira do exercício)
        bool fechamentoPergunta;  // senão o fechamento cancela a linha pendente
        platform::db::Table fiscal::dados::TDM2::*tabela;
    };
    using fiscal::dados::TDM2;
    const Livro livros[] = {
        {"entradas", u"Lanamentos1Click", &eh<janelas::TLancaEntrada>, Qt::Key_L, false, true, &TDM2::Entradas},
        {"saídas", u"Lanamentos2Click", &eh<janelas::TLancaSaida>, Qt::Key_L, false, true, &TDM2::Saidas},
        {"serviços", u"Lanamentos3Click", &eh<janelas::TLancaServico>, Qt::Key_L, false, false, &TDM2::Servicos},
        {"duplicatas", u"LivroRegDuplicatasClick", &eh<janelas::TLancaDuplicata>, Qt::Key_L, false, true, &TDM2::Duplicatas},
        {"venda a consumidor", u"LivroRegdeSadasVendasaConsumidorFinal1Click", &eh<janelas::TFrmNFConsumidorFinal>,
         Qt::Key_unknown, false, false, &TDM2::Saidas},
        {"lote do diário", u"LivroDiarioClick", &eh<janelas::TLancaDiario>, Qt::Key_I, true, false, &TDM2::LotD},
    };
    enum class Saida { Fechamento, Esc, EscSemDigitar };
    for (const Livro &livro : livros) {
        for (const Saida saida : {Saida::Fechamento, Saida::Esc, Saida::EscSemDigitar}) {
            SCOPED_TRACE(std::string(livro.nome) + (saida == Saida::Esc             ? ", Esc"
                                                    : saida == Saida::EscSemDigitar ? ", Esc sem digitar"
                                                                                    : ", fechamento"));
            platform::db::Table &tabela = dados->dm2().*livro.tabela;
            QStringList primeira, segunda;
            bool viu = false, ficouComOCancelar = false, editandoComOCancelar = false, fechou = false;
            int antes = -1, depois = -1;
            // Na janela de lançamento: "1" e "0" digitados no primeiro campo, tecla a
            // tecla, e a saída do caso.
            const auto lancar = [&](QWidget *l) {
                auto *lancamento = qobject_cast<QDialog *>(l);
                ASSERT_NE(lancamento, nullptr);
                EXPECT_TRUE(livro.janela(l)) << l->metaObject()->className();
                viu = true;
                auto guarda = ativarEFecharAoSair(lancamento);
                ASSERT_TRUE(QTest::qWaitFor([lancamento] {
                    return QApplication::focusWidget() && QApplication::focusWidget()->window() == lancamento;
                }));
                // As teclas vão ao controle com o foco (a janela, quando nenhum o tem).
                const auto alvo = [lancamento]() -> QWidget * {
                    QWidget *f = QApplication::focusWidget();
                    return f && f->window() == lancamento ? f : lancamento;
                };
                const QString digitado = livro.data ? QStringLiteral("15/01/") + principal->estado().ExercicioAtual
                                                    : QStringLiteral("10");
                const bool pergunta = saida == Saida::Fechamento && livro.fechamentoPergunta;
                if (saida == Saida::EscSemDigitar) {
                    // Nada digitado: o que a janela pôs na linha ao abrir não é digitação.
                    usuario.clearRequests();
                    QTest::keyClick(alvo(), Qt::Key_Escape);
                    assentar();
                    primeira = usuario.texts();
                    fechou = !lancamento->isVisible();
                    return;
                }
                if (livro.data) {
                    // A data proposta, toda selecionada e digitada por cima.
                    QTest::keyClick(alvo(), Qt::Key_Home);
                    QTest::keyClick(alvo(), Qt::Key_End, Qt::ShiftModifier);
                }
                for (const QChar c : digitado) {
                    QTest::keyClick(alvo(), c.toLatin1());
                    assentar();
                }
                usuario.clearRequests();
                if (!pergunta) {
                    // Sem pergunta: o Esc, ou o fechamento que cancela, descarta e fecha.
                    if (saida == Saida::Esc)
                        QTest::keyClick(alvo(), Qt::Key_Escape);
                    else
                        lancamento->close();
                    assentar();
                    primeira = usuario.texts();
                } else {
                    usuario.press(Button::Cancel);
                    lancamento->close();
                    assentar();
                    primeira = usuario.texts();
                    ficouComOCancelar = lancamento->isVisible();
                    editandoComOCancelar = tabela.isEditing();
                    usuario.clearRequests();
                    usuario.press(Button::No);
                    lancamento->close();
                    assentar();
                    segunda = usuario.texts();
                }
                fechou = !lancamento->isVisible();
            };
            const bool peloLivro = livro.abre != Qt::Key_unknown;
            if (peloLivro) {
                naJanela([&](QWidget *w) {
                    auto *janela = qobject_cast<QDialog *>(w);
                    ASSERT_NE(janela, nullptr);
                    auto guarda = ativarEFecharAoSair(janela);
                    antes = gravadas(tabela);
                    // A janela de lançamento, que o botão abre por cima do livro.
                    windowtest::poll(
                        [&lancar, w] {
                            QWidget *modal = QApplication::activeModalWidget();
                            if (!modal || modal == w || !modal->isVisible())
                                return false;
                            lancar(modal);
                            return true;
                        },
                        windowtest::waitLimitMs());
                    windowtest::pressKey(janela, livro.abre);
                    assentar();
                    depois = gravadas(tabela);
                });
            } else {
                antes = gravadas(tabela);
                naJanela(lancar);
            }
            acao(livro.comando)->trigger();
            assentar();
            if (!peloLivro)
                depois = gravadas(tabela);
            ASSERT_TRUE(viu) << semResposta().toStdString();
            EXPECT_TRUE(fechou);
            EXPECT_EQ(depois, antes) << "gravado sem o Sim";
            EXPECT_FALSE(tabela.isEditing());
            if (saida != Saida::Fechamento || !livro.fechamentoPergunta) {
                EXPECT_TRUE(primeira.isEmpty()) << primeira.join(u'|').toStdString();
                continue;
            }
            const QString pergunta = kPerguntaGravarLancamento;
            EXPECT_EQ(primeira, QStringList{pergunta});
            EXPECT_TRUE(ficouComOCancelar) << "a primeira resposta (Cancelar, Não) fecha a janela";
            EXPECT_TRUE(editandoComOCancelar) << "a primeira resposta (Cancelar, Não) perde o digitado";
            EXPECT_EQ(segunda, QStringList{pergunta});
        }
    }
}

} // namespace
