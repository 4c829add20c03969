// Diálogos de escolha, árvore de anexos e ajuda do cadastro de empresas.
#include "fiscal/cadastros/janelas/escolhas.h"

#include "platform/ui/dialogdefaults.h"

#include "platform/ui/messagebox.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fiscal::janelas {

TDialogoEscolha::TDialogoEscolha(QWidget *parent, const cadastros::DialogoEscolha &dialogo,
                                 platform::db::Dataset &empresas)
    : QDialog(parent), m_dialogo(dialogo), m_empresas(empresas)
{
    setWindowTitle(QStringLiteral("Vorn"));
    platform::ui::centerOnScreenWhenShown(this);
    auto *layout = new QVBoxLayout(this);
    auto *quadro = new QGroupBox(dialogo.quadro, this);
    quadro->setToolTip(dialogo.dica);
    auto *grade = new QGridLayout(quadro);
    m_grupo = new QButtonGroup(this);
    // A tabela do Simples tem duas colunas: as faixas de ME e, a partir da primeira
    // faixa de EPP, as de EPP; cada coluna tem o seu título e, sobre as alíquotas das
    // faixas, o título "Alíq.".
    const bool duasColunas = dialogo.nome == QStringLiteral("TTabelaSimples");
    if (duasColunas) {
        const QStringList rotulos = dialogo.rotulo.split(QLatin1Char('|'));
        for (int coluna = 0; coluna < 2; ++coluna) {
            auto *titulos = new QHBoxLayout;
            titulos->addWidget(new QLabel(rotulos.value(coluna), quadro));
            titulos->addStretch();
            titulos->addWidget(new QLabel(rotulos.value(2), quadro));
            grade->addLayout(titulos, 0, coluna);
        }
    } else if (!dialogo.rotulo.isEmpty()) {
        grade->addWidget(new QLabel(dialogo.rotulo, quadro), 0, 0);
    }
    for (int i = 0; i < static_cast<int>(dialogo.opcoes.size()); ++i) {
        auto *botao = new QRadioButton(dialogo.opcoes[static_cast<size_t>(i)].legenda, quadro);
        m_grupo->addButton(botao, i);
        m_opcoes.push_back(botao);
        if (duasColunas)
            grade->addWidget(botao, 1 + (i < 4 ? i : i - 4), i < 4 ? 0 : 1);
        else
            grade->addWidget(botao, 1 + i, 0);
    }
    if (!m_opcoes.empty())
        m_opcoes.at(static_cast<size_t>(dialogo.padrao))->setChecked(true);
    layout->addWidget(quadro);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setToolTip(QStringLiteral("Confirma e sai"));
    m_ok->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setToolTip(QStringLiteral("Cancela e sai"));
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TDialogoEscolha::opcaoMarcada() const { return m_grupo->checkedId(); }

void TDialogoEscolha::Button1Click()
{
    const platform::Status s = cadastros::AplicarEscolha(m_empresas, m_dialogo, opcaoMarcada());
    if (!s) {
        platform::ui::showError(this, s.error());
        return;
    }
    accept();
}

bool MostrarEscolha(QWidget *parent, const QString &nome, platform::db::Dataset &empresas)
{
    const cadastros::DialogoEscolha *d = cadastros::DialogoPorNome(nome);
    if (!d)
        return false;
    TDialogoEscolha dialogo(parent, *d, empresas);
    return dialogo.exec() == QDialog::Accepted;
}

TFrmAnexosSimplesNacional::TFrmAnexosSimplesNacional(QWidget *parent, const QString &contexto,
                                                     platform::db::Dataset *destino)
    : QDialog(parent), m_contexto(contexto), m_destino(destino)
{
    setWindowTitle(QStringLiteral("Anexos Simples Nacional"));
    platform::ui::centerOnScreenWhenShown(this);
    auto *layout = new QVBoxLayout(this);
    m_arvore = new QTreeWidget(this);
    m_arvore->setHeaderHidden(true);
    m_arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const cadastros::AnexoSimples &anexo : cadastros::AnexosSimplesNacional()) {
        auto *no = new QTreeWidgetItem(m_arvore, {anexo.titulo});
        for (const QString &atividade : anexo.atividades)
            new QTreeWidgetItem(no, {atividade});
    }
    layout->addWidget(m_arvore);
    auto *fechar = new QAction(QStringLiteral("Fechar Janela"), this);
    fechar->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(fechar);
    m_arvore->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_arvore->addAction(fechar);
    connect(fechar, &QAction::triggered, this, &QDialog::reject);
    connect(m_arvore, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeView1Click(item); });
    // O Enter escolhe a atividade atual, como o clique.
    connect(m_arvore, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { TreeView1Click(item); });
    resize(640, 480);
}

void TFrmAnexosSimplesNacional::TreeView1Click(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString codigo = cadastros::CodigoAnexoDoNo(item->text(0));
    if (codigo.isEmpty())
        return;
    const std::optional<cadastros::DestinoAnexo> destino = cadastros::DestinoDoContexto(m_contexto);
    if (destino && m_destino && m_destino->isEditing()) {
        if (!m_destino->field(destino->campo).setAsString(codigo)) {
            platform::ui::showError(this, m_destino->lastError());
            return;
        }
    }
    accept();
}

TFrmAjuda::TFrmAjuda(QWidget *parent, const QString &textoAjuda) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ajuda"));
    auto *layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setPlainText(textoAjuda);
    layout->addWidget(m_memo);
    auto *fechar = new QAction(QStringLiteral("Fechar ajuda"), this);
    m_memo->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_memo->addAction(fechar);
    connect(fechar, &QAction::triggered, this, &QDialog::reject);
    resize(640, 480);
}

} // namespace fiscal::janelas
