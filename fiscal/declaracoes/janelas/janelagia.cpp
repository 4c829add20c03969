// O diálogo da exportação para a GIA.
#include "fiscal/declaracoes/janelas/janelagia.h"

#include "fiscal/declaracoes/exportacaosintegra.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::declaracoes::janelas {

namespace {

QDateEdit *dataGia(QWidget *dono, const QDate &d, const QString &dica)
{
    auto *e = new QDateEdit(d, dono);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setToolTip(dica);
    return e;
}

} // namespace

TDadosGIA::TDadosGIA(QWidget *parent, ServicosGia servicos) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Vorn"));
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Seleção de empresa p/ exportação para GIA "), this);
    auto *f = new QFormLayout(grupo);
    auto *linhaEmpresa = new QHBoxLayout;
    m_codigo = new QLabel(m_s.codigoEmpresa, grupo);
    m_razao = new QLabel(m_s.razaoSocial, grupo);
    m_codigo->setFrameShape(QFrame::StyledPanel);
    m_razao->setFrameShape(QFrame::StyledPanel);
    m_razao->setMinimumWidth(280);
    auto *pesquisa = new QToolButton(grupo);
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setToolTip(QStringLiteral("Pesquisa empresa"));
    linhaEmpresa->addWidget(m_codigo);
    linhaEmpresa->addWidget(m_razao, 1);
    linhaEmpresa->addWidget(pesquisa);
    auto *rotuloCodigo = new QLabel(QStringLiteral("Có&digo"), grupo);
    rotuloCodigo->setBuddy(pesquisa);
    f->addRow(rotuloCodigo, linhaEmpresa);
    const int ano = m_s.exercicio.toInt();
    const QString obrigatorio = QStringLiteral("Campo de preenchimento obrigatório");
    DateTimePicker1 = dataGia(grupo, QDate(ano, 1, 1), obrigatorio);
    DateTimePicker2 = dataGia(grupo, QDate(ano, 1, 31), obrigatorio);
    const QString dicaUfesp = QStringLiteral("Preencher somente se for entre a referência 02/94 e 12/96");
    DateTimePicker3 = dataGia(grupo, QDate(1994, 1, 31), dicaUfesp);
    Edit1 = new QLineEdit(QStringLiteral("0,00"), grupo);
    Edit1->setToolTip(dicaUfesp);
    Check1 = new QCheckBox(QStringLiteral("Exportar verso da Gia"), grupo);
    Check2 = new QCheckBox(QStringLiteral("Exportar empresas subsequentes"), grupo);
    f->addRow(QStringLiteral("Data Inicial"), DateTimePicker1);
    f->addRow(QStringLiteral("Data Final"), DateTimePicker2);
    f->addRow(QStringLiteral("Data da UFESP"), DateTimePicker3);
    f->addRow(QStringLiteral("Valor da UFESP"), Edit1);
    f->addRow(Check1);
    f->addRow(Check2);
    raiz->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    BotaoOk = new QPushButton(QStringLiteral("&OK"), this);
    BotaoOk->setToolTip(QStringLiteral("Inicia a exportação da GIA"));
    BotaoOk->setDefault(true);
    BotaoCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BotaoCancelar->setToolTip(QStringLiteral("Cancela e sai"));
    botoes->addStretch();
    botoes->addWidget(BotaoOk);
    botoes->addWidget(BotaoCancelar);
    raiz->addLayout(botoes);
    connect(BotaoOk, &QPushButton::clicked, this, [this] {
        if (Exportar())
            accept();
    });
    connect(BotaoCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(pesquisa, &QToolButton::clicked, this, [this] {
        if (m_s.pesquisarEmpresa && m_s.pesquisarEmpresa(this) && m_s.empresaAtual) {
            m_s.empresaAtual(m_s);
            m_codigo->setText(m_s.codigoEmpresa);
            m_razao->setText(m_s.razaoSocial);
        }
    });
}

bool TDadosGIA::Exportar()
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const auto opcoes = ConferirPedidoGia(DateTimePicker1->date().toString(formato),
                                          DateTimePicker2->date().toString(formato), m_s.exercicio,
                                          DateTimePicker3->date(), Edit1->text(), Check1->isChecked());
    if (!opcoes) {
        platform::ui::showInformation(this, opcoes.error().message);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto arquivo = m_s.exportar(m_s.codigoEmpresa, Check2->isChecked(), *opcoes);
    QApplication::restoreOverrideCursor();
    if (!arquivo) {
        platform::ui::showError(this, MensagemErroExportacao(arquivo.error()));
        return false;
    }
    if (!arquivo->avisos.isEmpty())
        platform::ui::showWarning(this, arquivo->avisos.join(u'\r'));
    const auto caminho = m_s.salvarComo ? m_s.salvarComo(this, QStringLiteral("GIA.TXT")) : std::nullopt;
    if (!caminho)
        return false;
    if (const auto gravado = GravarArquivoDeclaracao(*caminho, arquivo->conteudo); !gravado) {
        platform::ui::showError(this, MensagemErroExportacao(gravado.error()));
        return false;
    }
    return true;
}

void MostrarDadosGia(QWidget *parent, ServicosGia servicos)
{
    TDadosGIA janela(parent, std::move(servicos));
    janela.exec();
}

} // namespace fiscal::declaracoes::janelas
