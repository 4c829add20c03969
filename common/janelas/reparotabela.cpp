// A janela de reorganização de tabelas.
#include "common/janelas/reparotabela.h"

#include "common/tabelas/reparotabela.h"
#include "platform/db/errors.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace common::janelas {

using platform::db::RepairPhase;

namespace {

// Cursor de espera durante uma ação, desligado em qualquer saída.
class Ampulheta {
public:
    explicit Ampulheta(common::Interacao &ui) : m_ui(ui) { m_ui.ampulheta(true); }
    ~Ampulheta() { m_ui.ampulheta(false); }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;

private:
    common::Interacao &m_ui;
};

} // namespace

TMainFormUtil32::TMainFormUtil32(const QString &titulo, platform::db::Session &sessao, common::Interacao &ui,
                                 const QString &raiz, QWidget *parent)
    : QDialog(parent), m_sessao(sessao), m_ui(ui), m_raiz(raiz)
{
    setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(this);

    auto *escolha = new QGroupBox(QStringLiteral(" Selecione o alias e a tabela "), this);
    auto *gradeEscolha = new QGridLayout(escolha);
    m_aliasCombo = new QComboBox(escolha);
    m_tableCombo = new QComboBox(escolha);
    m_tableLocEdit = new QLineEdit(escolha);
    m_tableLocEdit->setReadOnly(true);
    m_byDirectBtn = new QPushButton(QStringLiteral("Localizar ..."), escolha);
    gradeEscolha->addWidget(new QLabel(QStringLiteral("Alias:"), escolha), 0, 0);
    gradeEscolha->addWidget(m_aliasCombo, 0, 1);
    gradeEscolha->addWidget(new QLabel(QStringLiteral("Tabela:"), escolha), 1, 0);
    gradeEscolha->addWidget(m_tableCombo, 1, 1);
    gradeEscolha->addWidget(new QLabel(QStringLiteral("Localização:"), escolha), 2, 0);
    gradeEscolha->addWidget(m_tableLocEdit, 2, 1);
    gradeEscolha->addWidget(m_byDirectBtn, 2, 2);
    layout->addWidget(escolha);

    auto *informacoes = new QGroupBox(QStringLiteral(" Informações da Tabela e Ações "), this);
    auto *gradeInfo = new QGridLayout(informacoes);
    const char *const rotulos[] = {"Fields:",      "Record Size:",         "Indexes:",       "Validities:",
                                   "References:",  "Restructure Version:", "Aux Passwords:", "Code Page:",
                                   "Block Size:",  "Table Level:"};
    for (int i = 0; i < 10; ++i) {
        m_valores[i] = new QLabel(QStringLiteral("0"), informacoes);
        gradeInfo->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), informacoes), i % 5, (i / 5) * 2);
        gradeInfo->addWidget(m_valores[i], i % 5, (i / 5) * 2 + 1);
    }
    m_verifyBtn = new QPushButton(QStringLiteral("Verificar"), informacoes);
    m_rebuildBtn = new QPushButton(QStringLiteral("Reorganizar"), informacoes);
    m_chavePrimariaBtn = new QPushButton(QStringLiteral("Chave Primária"), informacoes);
    gradeInfo->addWidget(m_verifyBtn, 0, 4);
    gradeInfo->addWidget(m_rebuildBtn, 1, 4);
    gradeInfo->addWidget(m_chavePrimariaBtn, 2, 4);
    layout->addWidget(informacoes);

    auto *status = new QGroupBox(QStringLiteral(" Status: "), this);
    auto *formStatus = new QFormLayout(status);
    const char *const fases[] = {"Header:", "Indexes:", "Data:", "Rebuild:"};
    for (int i = 0; i < 4; ++i) {
        m_barras[i] = new QProgressBar(status);
        m_barras[i]->setRange(0, 100);
        m_barras[i]->setValue(0);
        formStatus->addRow(QString::fromUtf8(fases[i]), m_barras[i]);
    }
    m_messageLB = new QLabel(status);
    formStatus->addRow(QStringLiteral("Message:"), m_messageLB);
    layout->addWidget(status);

    m_exitBtn = new QPushButton(QStringLiteral("Sair"), this);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(m_exitBtn);
    layout->addLayout(rodape);

    // A lista de apelidos substitui o que houvesse; nenhum fica escolhido no início.
    QStringList apelidos = m_sessao.aliases();
    apelidos.sort(Qt::CaseInsensitive);
    m_aliasCombo->addItems(apelidos);
    m_aliasCombo->setCurrentIndex(-1);
    m_tableCombo->setCurrentIndex(-1);
    habilitarAcoes(false);

    connect(m_aliasCombo, &QComboBox::currentIndexChanged, this, &TMainFormUtil32::AliasComboChange);
    connect(m_tableCombo, &QComboBox::currentIndexChanged, this, &TMainFormUtil32::TableComboChange);
    connect(m_byDirectBtn, &QPushButton::clicked, this, &TMainFormUtil32::ByDirectBtnClick);
    connect(m_verifyBtn, &QPushButton::clicked, this, &TMainFormUtil32::VerifyBtnClick);
    connect(m_rebuildBtn, &QPushButton::clicked, this, &TMainFormUtil32::RebuildBtnClick);
    connect(m_chavePrimariaBtn, &QPushButton::clicked, this, &TMainFormUtil32::BttnChavePrimariaClick);
    connect(m_exitBtn, &QPushButton::clicked, this, &QDialog::close);
}

TMainFormUtil32::~TMainFormUtil32() = default;

QProgressBar *TMainFormUtil32::Barra(RepairPhase fase) const
{
    return m_barras[static_cast<size_t>(fase)];
}

void TMainFormUtil32::limparStatus()
{
    m_messageLB->clear();
    for (QProgressBar *b : m_barras)
        b->setValue(0);
}

void TMainFormUtil32::limparValores()
{
    for (QLabel *l : m_valores)
        l->setText(QStringLiteral("0"));
}

void TMainFormUtil32::habilitarAcoes(bool sim)
{
    m_verifyBtn->setEnabled(sim);
    m_rebuildBtn->setEnabled(sim);
}

void TMainFormUtil32::mostrarPropriedades()
{
    // Numa falha os valores ficam como estavam.
    const auto valores = common::tabelas::PropriedadesArquivo(m_tableLocEdit->text());
    if (!valores)
        return;
    for (size_t i = 0; i < m_valores.size(); ++i)
        m_valores[i]->setText((*valores)[i]);
}

void TMainFormUtil32::liberarArquivo()
{
    m_sessao.closeFolder(QFileInfo(m_tableLocEdit->text()).absolutePath());
}

platform::db::RepairProgress TMainFormUtil32::andamento()
{
    return [this](RepairPhase fase, int percentual) {
        if (QProgressBar *b = Barra(fase))
            b->setValue(std::clamp(percentual, 0, 100));
    };
}

void TMainFormUtil32::AliasComboChange()
{
    const QString apelido = m_aliasCombo->currentText();
    if (m_aliasCombo->currentIndex() < 0 || apelido.isEmpty())
        return;
    {
        const QSignalBlocker bloqueio(m_tableCombo);
        m_tableCombo->clear();
        if (auto pasta = m_sessao.resolveFolder(apelido))
            m_tableCombo->addItems(common::tabelas::TabelasDaPasta(*pasta));
        m_tableCombo->setCurrentIndex(-1);
    }
    limparStatus();
    limparValores();
    m_tableLocEdit->clear();
    habilitarAcoes(false);
}

void TMainFormUtil32::TableComboChange()
{
    if (m_tableCombo->currentIndex() < 0)
        return;
    auto pasta = m_sessao.resolveFolder(m_aliasCombo->currentText());
    if (!pasta)
        return;
    m_tableLocEdit->setText(QDir::toNativeSeparators(QDir(*pasta).filePath(m_tableCombo->currentText())));
    habilitarAcoes(true);
    limparStatus();
    mostrarPropriedades();
}

void TMainFormUtil32::ByDirectBtnClick()
{
    const auto escolhido =
        m_ui.escolherArquivo(QStringLiteral("Localizar ..."), QStringLiteral("DB Files (*.db *.DB)"), m_raiz);
    if (!escolhido)
        return;
    // O arquivo vem do usuário: só vale dentro da raiz de dados do programa.
    const auto arquivo = common::tabelas::ArquivoDentroDaRaiz(*escolhido, m_raiz);
    if (!arquivo) {
        m_ui.erro(arquivo.error().message);
        return;
    }
    m_tableLocEdit->setText(QDir::toNativeSeparators(*arquivo));
    habilitarAcoes(true);
    {
        const QSignalBlocker b1(m_aliasCombo), b2(m_tableCombo);
        m_aliasCombo->setCurrentIndex(-1);
        m_tableCombo->clear();
    }
    limparStatus();
    mostrarPropriedades();
}

void TMainFormUtil32::VerifyBtnClick()
{
    Ampulheta ampulheta(m_ui);
    limparStatus();
    liberarArquivo();
    // Sem resultado (o arquivo não pôde ser lido) a mensagem fica vazia.
    m_messageLB->setText(common::tabelas::VerificarArquivo(m_tableLocEdit->text(), andamento()));
}

void TMainFormUtil32::RebuildBtnClick()
{
    Ampulheta ampulheta(m_ui);
    limparStatus();
    liberarArquivo();
    m_messageLB->setText(common::tabelas::ReorganizarArquivo(m_tableLocEdit->text(), andamento()));
}

void TMainFormUtil32::BttnChavePrimariaClick()
{
    if (m_tableLocEdit->text().isEmpty()) {
        m_ui.informar(QStringLiteral("Selecione o alias e a tabela."));
        return;
    }
    liberarArquivo();
    m_messageLB->setText(common::tabelas::CorrigirChavePrimaria(m_ui, m_tableLocEdit->text()));
}

} // namespace common::janelas
