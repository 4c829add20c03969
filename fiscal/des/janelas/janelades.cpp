// A janela da exportação para a DES.
#include "fiscal/des/janelas/janelades.h"

#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/declaracoes/janelas/empresaperiodo.h"
#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::des::janelas {

TExportaDES::TExportaDES(QWidget *parent, ServicosDes servicos) : QDialog(parent), m_s(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_s.pesquisarEmpresa)},
                                      {"empresaAtual", bool(m_s.empresaAtual)},
                                      {"lerConfiguracao", bool(m_s.lerConfiguracao)},
                                      {"gravarConfiguracao", bool(m_s.gravarConfiguracao)},
                                      {"salvarComo", bool(m_s.salvarComo)},
                                      {"exportar", bool(m_s.exportar)}});
    setWindowTitle(QStringLiteral("Exportação para o DES - Declaração Eletrônica de Serviços"));
    auto *raiz = new QVBoxLayout(this);
    auto c = declaracoes::janelas::MontarEmpresaPeriodo(this, raiz, m_s.codigoEmpresa, m_s.razaoSocial);
    declaracoes::janelas::MontarBotoesExportar(this, raiz, c);
    DBEdit1 = c.codigo;
    DBEdit2 = c.razao;
    SpeedButton2 = c.pesquisa;
    EditDataInicial = c.inicial;
    EditDataFinal = c.final;
    ButtonExportar = c.exportar;
    Button1 = c.fechar;

    // O período proposto: o último usado, ou o exercício inteiro.
    declaracoes::janelas::ProporPeriodo(c, m_s.lerConfiguracao, QStringLiteral("DataInicialDES"),
                                        QStringLiteral("DataFinalDES"), m_s.exercicio);

    connect(ButtonExportar, &QPushButton::clicked, this, [this] { ButtonExportarClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    declaracoes::janelas::LigarPesquisaEmpresa(this, c, m_s);
}

bool TExportaDES::ButtonExportarClick()
{
    const auto periodo = ConferirPeriodoDes(EditDataInicial->text(), EditDataFinal->text());
    if (!periodo) {
        platform::ui::showInformation(this, periodo.error().message);
        (periodo.error().code == 1 ? EditDataInicial : EditDataFinal)->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto arquivo = m_s.exportar ? m_s.exportar(*periodo) : platform::Result<ArquivoDes>(ArquivoDes{});
    QApplication::restoreOverrideCursor();
    if (!arquivo) {
        // Um cancelamento já foi respondido pelo usuário: não há o que mostrar.
        if (!platform::ui::isSilentAbort(arquivo.error()))
            platform::ui::showError(this, declaracoes::MensagemErroExportacao(arquivo.error()));
        return false;
    }
    if (m_s.gravarConfiguracao) {
        m_s.gravarConfiguracao(QStringLiteral("DataInicialDES"), EditDataInicial->text());
        m_s.gravarConfiguracao(QStringLiteral("DataFinalDES"), EditDataFinal->text());
    }
    bool gravado = false;
    const QString pasta = m_s.lerConfiguracao ? m_s.lerConfiguracao(QStringLiteral("DirDES"), QString()) : QString();
    if (const auto caminho = m_s.salvarComo ? m_s.salvarComo(this, pasta) : std::nullopt) {
        if (const auto s = declaracoes::GravarArquivoDeclaracao(*caminho, arquivo->conteudo); !s) {
            platform::ui::showError(this, declaracoes::MensagemErroExportacao(s.error()));
        } else {
            gravado = true;
            if (m_s.gravarConfiguracao)
                m_s.gravarConfiguracao(QStringLiteral("DirDES"), QFileInfo(*caminho).absolutePath());
        }
    }
    if (!arquivo->mensagens.isEmpty()) {
        QApplication::clipboard()->setText(arquivo->mensagens.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        platform::ui::showInformation(this, QStringLiteral("Os erros foram listados na área de transferência. Abra\r"
                                                           "o Bloco de Notas e pressione Ctrl+V para visuáliza-los."));
    }
    return gravado;
}

void MostrarExportaDes(QWidget *parent, ServicosDes servicos)
{
    TExportaDES janela(parent, std::move(servicos));
    janela.exec();
}

} // namespace fiscal::des::janelas
