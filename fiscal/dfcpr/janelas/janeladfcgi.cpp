// A janela da exportação para a DFC/GI do Paraná.
#include "fiscal/dfcpr/janelas/janeladfcgi.h"

#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/declaracoes/janelas/empresaperiodo.h"
#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::dfcpr::janelas {

TExportaDFC_GI_PR::TExportaDFC_GI_PR(QWidget *parent, ServicosDfcGi servicos) : QDialog(parent), m_s(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_s.pesquisarEmpresa)},
                                      {"empresaAtual", bool(m_s.empresaAtual)},
                                      {"lerConfiguracao", bool(m_s.lerConfiguracao)},
                                      {"gravarConfiguracao", bool(m_s.gravarConfiguracao)},
                                      {"crcContador", bool(m_s.crcContador)},
                                      {"salvarComo", bool(m_s.salvarComo)},
                                      {"exportar", bool(m_s.exportar)}});
    setWindowTitle(QStringLiteral("Exportação para DFC/GI"));
    auto *raiz = new QVBoxLayout(this);
    auto c = declaracoes::janelas::MontarEmpresaPeriodo(this, raiz, m_s.codigoEmpresa, m_s.razaoSocial);
    DBEdit1 = c.codigo;
    DBEdit2 = c.razao;
    SpeedButton2 = c.pesquisa;
    EditDataInicial = c.inicial;
    EditDataFinal = c.final;

    auto *opcoes = new QFormLayout;
    RdBttnExportarDFC = new QRadioButton(QStringLiteral("Exportar para DFC"), this);
    RdBttnExportarGI = new QRadioButton(QStringLiteral("Exportar para GI"), this);
    RdBttnExportarDFC->setChecked(true);
    opcoes->addRow(RdBttnExportarDFC);
    opcoes->addRow(RdBttnExportarGI);
    CmbBxTipoDocumento = new QComboBox(this);
    CmbBxTipoDocumento->setEditable(true);
    CmbBxTipoDocumento->addItems({QStringLiteral("21 - DFC Normal"), QStringLiteral("22 - DFC de Retificação"),
                                  QStringLiteral("24 - DFC de Baixa"), QStringLiteral("31 - GI Normal"),
                                  QStringLiteral("32 - GI de Retificação"), QStringLiteral("33 - GI de Baixa")});
    CmbBxTipoDocumento->setEditText(QStringLiteral("21 - DFC Normal"));
    CmbBxModelo = new QComboBox(this);
    CmbBxModelo->setEditable(true);
    CmbBxModelo->addItems({QStringLiteral("5 - DFC Simples/PR Faixa A"), QStringLiteral("8 - DFC normal"),
                           QStringLiteral("   - GI Normal: em branco")});
    CmbBxModelo->setEditText(QStringLiteral("5 - Simples/PR Faixa A"));
    opcoes->addRow(QStringLiteral("Tipo do Documento"), CmbBxTipoDocumento);
    opcoes->addRow(QStringLiteral("Modelo"), CmbBxModelo);
    raiz->addLayout(opcoes);

    declaracoes::janelas::MontarBotoesExportar(this, raiz, c);
    ButtonExportar = c.exportar;
    BttnFechar = c.fechar;
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    raiz->addWidget(ProgressBar1);

    const auto ler = [this](const QString &chave, const QString &padrao) {
        return m_s.lerConfiguracao ? m_s.lerConfiguracao(chave, padrao) : padrao;
    };
    EditDataInicial->setText(ler(QStringLiteral("DataInicial_DFC_GI_PR"), QStringLiteral("01/01/") + m_s.exercicio));
    EditDataFinal->setText(ler(QStringLiteral("DataFinal_DFC_GI_PR"), QStringLiteral("31/01/") + m_s.exercicio));

    const auto aoEscolher = [this] {
        if (RdBttnExportarDFC->isChecked()) {
            CmbBxTipoDocumento->setEditText(QStringLiteral("21 - DFC Normal"));
        } else {
            CmbBxTipoDocumento->setEditText(QStringLiteral("31 - GI Normal"));
            CmbBxModelo->setEditText(QStringLiteral(" "));
        }
    };
    connect(RdBttnExportarDFC, &QRadioButton::clicked, this, aoEscolher);
    connect(RdBttnExportarGI, &QRadioButton::clicked, this, aoEscolher);
    connect(ButtonExportar, &QPushButton::clicked, this, [this] { ButtonExportarClick(); });
    connect(BttnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        if (m_s.pesquisarEmpresa && m_s.pesquisarEmpresa(this) && m_s.empresaAtual) {
            m_s.empresaAtual(m_s);
            DBEdit1->setText(m_s.codigoEmpresa);
            DBEdit2->setText(m_s.razaoSocial);
        }
    });
}

TExportaDFC_GI_PR::~TExportaDFC_GI_PR()
{
    // O período digitado é o proposto da próxima vez.
    if (m_s.gravarConfiguracao) {
        m_s.gravarConfiguracao(QStringLiteral("DataInicial_DFC_GI_PR"), EditDataInicial->text());
        m_s.gravarConfiguracao(QStringLiteral("DataFinal_DFC_GI_PR"), EditDataFinal->text());
    }
}

bool TExportaDFC_GI_PR::ButtonExportarClick()
{
    const bool gi = RdBttnExportarGI->isChecked();
    const auto pedido = ConferirPedidoDfcGi(EditDataInicial->text(), EditDataFinal->text(), m_s.exercicio,
                                            CmbBxTipoDocumento->currentText(), CmbBxModelo->currentText(), gi,
                                            m_s.crcContador ? m_s.crcContador() : QString());
    if (!pedido) {
        platform::ui::showInformation(this, pedido.error().message);
        if (pedido.error().code == 1)
            EditDataInicial->setFocus();
        else if (pedido.error().code == 2)
            EditDataFinal->setFocus();
        return false;
    }
    if (gi)
        CmbBxModelo->setEditText(QStringLiteral(" "));
    ProgressBar1->setRange(0, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto arquivo = m_s.exportar ? m_s.exportar(*pedido) : platform::Result<ArquivoDfcGi>(ArquivoDfcGi{});
    QApplication::restoreOverrideCursor();
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    if (!arquivo) {
        // Um cancelamento já foi respondido pelo usuário: não há o que mostrar.
        if (!platform::ui::isSilentAbort(arquivo.error()))
            platform::ui::showError(this, declaracoes::MensagemErroExportacao(arquivo.error()));
        return false;
    }
    if (!arquivo->problemas.isEmpty())
        platform::ui::showWarning(this, arquivo->problemas.join(u'\r'));
    const QString pasta =
        m_s.lerConfiguracao ? m_s.lerConfiguracao(QStringLiteral("DirPR_DFC_GI"), QString()) : QString();
    const auto caminho = m_s.salvarComo ? m_s.salvarComo(this, pasta) : std::nullopt;
    if (!caminho)
        return false;
    if (const auto s = declaracoes::GravarArquivoDeclaracao(*caminho, arquivo->conteudo); !s) {
        platform::ui::showError(this, declaracoes::MensagemErroExportacao(s.error()));
        return false;
    }
    if (m_s.gravarConfiguracao)
        m_s.gravarConfiguracao(QStringLiteral("DirPR_DFC_GI"), QFileInfo(*caminho).absolutePath());
    platform::ui::showInformation(this, QStringLiteral("Arquivo gerado."));
    return true;
}

void MostrarExportaDfcGi(QWidget *parent, ServicosDfcGi servicos)
{
    TExportaDFC_GI_PR janela(parent, std::move(servicos));
    janela.exec();
}

} // namespace fiscal::dfcpr::janelas
