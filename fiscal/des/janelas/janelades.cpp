// A janela da exportação para a DES.
#include "fiscal/des/janelas/janelades.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/declaracoes/exportacaosintegra.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::des::janelas {

TExportaDES::TExportaDES(QWidget *parent, ServicosDes servicos) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Exportação para o DES - Declaração Eletrônica de Serviços"));
    auto *raiz = new QVBoxLayout(this);
    auto *empresa = new QGroupBox(QStringLiteral(" Empresa "), this);
    auto *linhaEmpresa = new QHBoxLayout(empresa);
    DBEdit1 = new QLabel(m_s.codigoEmpresa, empresa);
    DBEdit2 = new QLabel(m_s.razaoSocial, empresa);
    for (QLabel *l : {DBEdit1, DBEdit2})
        l->setFrameShape(QFrame::StyledPanel);
    DBEdit2->setMinimumWidth(300);
    SpeedButton2 = new QToolButton(empresa);
    SpeedButton2->setText(QStringLiteral("&d"));
    SpeedButton2->setToolTip(QStringLiteral("Pesquisa empresa"));
    linhaEmpresa->addWidget(DBEdit1);
    linhaEmpresa->addWidget(DBEdit2, 1);
    linhaEmpresa->addWidget(SpeedButton2);
    raiz->addWidget(empresa);

    auto *datas = new QGroupBox(QStringLiteral(" Datas (DD/MM/AAAA)  Período: "), this);
    auto *f = new QFormLayout(datas);
    EditDataInicial = new QLineEdit(datas);
    EditDataFinal = new QLineEdit(datas);
    for (QLineEdit *d : {EditDataInicial, EditDataFinal}) {
        d->setMaxLength(10);
        platform::ui::installTypingAid(d, [](const QString &t, int c) {
            const comum::TextoDigitado r = comum::FacilitaDigitacaoCampoData({t, c});
            return std::make_pair(r.texto, static_cast<int>(r.cursor));
        });
    }
    f->addRow(QStringLiteral("Inicial"), EditDataInicial);
    f->addRow(QStringLiteral("Final"), EditDataFinal);
    raiz->addWidget(datas);

    auto *botoes = new QHBoxLayout;
    ButtonExportar = new QPushButton(QStringLiteral("&Exportar"), this);
    ButtonExportar->setToolTip(QStringLiteral("Inicia a exportação dos dados para arquivo magnético"));
    ButtonExportar->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("&Fechar"), this);
    Button1->setToolTip(QStringLiteral("Fecha esta tela"));
    botoes->addStretch();
    botoes->addWidget(ButtonExportar);
    botoes->addWidget(Button1);
    raiz->addLayout(botoes);

    // O período proposto: o último usado, ou o exercício inteiro.
    const auto ler = [this](const QString &chave, const QString &padrao) {
        return m_s.lerConfiguracao ? m_s.lerConfiguracao(chave, padrao) : padrao;
    };
    EditDataInicial->setText(ler(QStringLiteral("DataInicialDES"), QStringLiteral("01/01/") + m_s.exercicio));
    EditDataFinal->setText(ler(QStringLiteral("DataFinalDES"), QStringLiteral("31/12/") + m_s.exercicio));

    connect(ButtonExportar, &QPushButton::clicked, this, [this] { ButtonExportarClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        if (m_s.pesquisarEmpresa && m_s.pesquisarEmpresa(this) && m_s.empresaAtual) {
            m_s.empresaAtual(m_s);
            DBEdit1->setText(m_s.codigoEmpresa);
            DBEdit2->setText(m_s.razaoSocial);
        }
    });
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
