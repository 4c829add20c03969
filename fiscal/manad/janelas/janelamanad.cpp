// A janela da exportação para o MANAD/SINCO.
#include "fiscal/manad/janelas/janelamanad.h"

#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/declaracoes/janelas/empresaperiodo.h"
#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::manad::janelas {

namespace {

const QString kDataInicial = QStringLiteral("DataInicialMANAD");
const QString kDataFinal = QStringLiteral("DataFinalMANAD");

} // namespace

TFrmManadSinco::TFrmManadSinco(QWidget *parent, ServicosManad servicos) : QDialog(parent), m_s(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_s.pesquisarEmpresa)},
                                      {"empresaAtual", bool(m_s.empresaAtual)},
                                      {"lerConfiguracao", bool(m_s.lerConfiguracao)},
                                      {"gravarConfiguracao", bool(m_s.gravarConfiguracao)},
                                      {"exportar", bool(m_s.exportar)},
                                      {"iniciarExportador", bool(m_s.iniciarExportador),
                                       m_s.programaExportador.isEmpty()}});
    setWindowTitle(QStringLiteral("MANAD/SINCO"));
    auto *raiz = new QVBoxLayout(this);
    auto c = declaracoes::janelas::MontarEmpresaPeriodo(this, raiz, m_s.codigoEmpresa, m_s.razaoSocial);
    LbelStatus = new QLabel(this);
    LbelStatus->setMinimumWidth(420);
    raiz->addWidget(LbelStatus);
    declaracoes::janelas::MontarBotoesExportar(this, raiz, c);
    DBEdit1 = c.codigo;
    DBEdit2 = c.razao;
    SpeedButton2 = c.pesquisa;
    EditDataInicial = c.inicial;
    EditDataFinal = c.final;
    ButtonExportar = c.exportar;
    BttnFechar = c.fechar;

    // O período proposto: o último usado, ou o exercício inteiro.
    declaracoes::janelas::ProporPeriodo(c, m_s.lerConfiguracao, kDataInicial, kDataFinal, m_s.exercicio);
    EditDataInicial->setFocus();

    connect(ButtonExportar, &QPushButton::clicked, this, [this] { ButtonExportarClick(); });
    connect(BttnFechar, &QPushButton::clicked, this, &TFrmManadSinco::reject);
    declaracoes::janelas::LigarPesquisaEmpresa(this, c, m_s);
}

void TFrmManadSinco::mostrarStatus(const QString &texto)
{
    LbelStatus->setText(texto);
    LbelStatus->repaint();
    // Deixa chegar o Esc ou o "&Fechar" que pedem o cancelamento.
    QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

bool TFrmManadSinco::ButtonExportarClick()
{
    if (m_exportando || !m_s.exportar)
        return false;
    m_exportando = true;
    m_cancelar = false;
    ButtonExportar->setEnabled(false);
    SpeedButton2->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AndamentoManad andamento{[this](const QString &texto) { mostrarStatus(texto); }, [this] { return m_cancelar; }};
    const auto resultado = m_s.exportar({EditDataInicial->text(), EditDataFinal->text()}, andamento);
    QApplication::restoreOverrideCursor();
    ButtonExportar->setEnabled(true);
    SpeedButton2->setEnabled(true);
    m_exportando = false;
    if (!resultado) {
        const platform::Error &erro = resultado.error();
        if (platform::ui::isSilentAbort(erro)) {
            LbelStatus->setText(QStringLiteral("Exportação cancelada."));
            return false;
        }
        // As datas e o código da folha: a caixa de informação, e o foco na data.
        if (erro.context.isEmpty()) {
            platform::ui::showInformation(this, erro.message);
            if (erro.code == 1 || erro.code == 2)
                (erro.code == 1 ? EditDataInicial : EditDataFinal)->setFocus();
        } else {
            platform::ui::showError(this, declaracoes::MensagemErroExportacao(erro));
        }
        return false;
    }
    concluir(*resultado);
    return true;
}

void TFrmManadSinco::concluir(const ResultadoManad &resultado)
{
    if (!resultado.avisos.isEmpty())
        platform::ui::showInformation(this, resultado.avisos.join(QStringLiteral("\r")));
    if (m_s.programaExportador.trimmed().isEmpty()) {
        platform::ui::showInformation(this, QStringLiteral("Exportação realizada. As tabelas do VornMANAD estão na "
                                                           "pasta:\r")
                                                + QDir::toNativeSeparators(m_s.pastaEntrada));
        return;
    }
    if (!platform::ui::askYesNo(this, QStringLiteral("Exportação realizada. Deseja executar o\r"
                                                     "VornManad para concluir a exportação?")))
        return;
    if (!m_s.iniciarExportador || !m_s.iniciarExportador(m_s.programaExportador))
        platform::ui::showError(this, QStringLiteral("Não foi possível executar o VornManad:\r")
                                          + QDir::toNativeSeparators(m_s.programaExportador));
}

void TFrmManadSinco::reject()
{
    if (m_exportando) {
        m_cancelar = true;
        return;
    }
    QDialog::reject();
}

void TFrmManadSinco::done(int resultado)
{
    if (m_s.gravarConfiguracao) {
        m_s.gravarConfiguracao(kDataInicial, EditDataInicial->text());
        m_s.gravarConfiguracao(kDataFinal, EditDataFinal->text());
    }
    QDialog::done(resultado);
}

void MostrarManadSinco(QWidget *parent, ServicosManad servicos)
{
    TFrmManadSinco janela(parent, std::move(servicos));
    janela.exec();
}

} // namespace fiscal::manad::janelas
