// Os ajustes da apuração do ICMS e a lista dos códigos de ajuste.
#include "fiscal/guias/janelas/icmsajustes.h"

#include "fiscal/guias/ajustesicms.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TPesquisaCod_Aj_Apur::TPesquisaCod_Aj_Apur(QWidget *parent, const QString &pastaListas, const QString &uf,
                                           QString &codigo)
    : QDialog(parent), m_codigo(codigo)
{
    setObjectName(QStringLiteral("TPesquisaCod_Aj_Apur"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(
        new QLabel(QStringLiteral("Selecione um Código de Ajuste de Apuração e/ou Dedução na lista abaixo:"), this));
    m_lista = new QListWidget(this);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setMinimumSize(560, 320);
    raiz->addWidget(m_lista);
    auto *botoes = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ok->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &TPesquisaCod_Aj_Apur::BtnOkClick);
    connect(cancelar, &QPushButton::clicked, this, &TPesquisaCod_Aj_Apur::BtnCancelarClick);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_lista->currentRow() >= 0)
            BtnOkClick();
    });
    auto *fechar = new QAction(QStringLiteral("Fechar janela"), this);
    fechar->setShortcut(Qt::Key_Escape);
    connect(fechar, &QAction::triggered, this, &TPesquisaCod_Aj_Apur::BtnCancelarClick);
    addAction(fechar);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // A UF passa pela lista dos estados antes de virar nome de arquivo.
    const QString sigla = uf.trimmed().toUpper();
    auto arquivo = guias::ArquivoCodigosAjuste(pastaListas, sigla);
    auto linhas = arquivo && QFileInfo::exists(*arquivo) ? guias::LerCodigosAjuste(*arquivo)
                                                         : platform::Result<QStringList>(platform::makeError(QString()));
    if (!linhas) {
        platform::ui::showInformation(parent, QStringLiteral("Arquivo icmsaj") + sigla + QStringLiteral(".txt não encontrado.") +
                                                  QStringLiteral("\n\n\nEntre em contato com o suporte técnico Vorn e solicite o") +
                                                  QStringLiteral("\nenvio do arquivo para este estado: ") + sigla);
        m_codigo.clear();
        return;
    }
    m_carregada = true;
    m_lista->addItems(*linhas);
    const int linha = guias::LinhaDoCodigoAjuste(*linhas, m_codigo);
    if (linha >= 0) {
        m_lista->setCurrentRow(linha);
        m_lista->item(linha)->setSelected(true);
    }
}

void TPesquisaCod_Aj_Apur::BtnOkClick()
{
    const QList<QListWidgetItem *> marcadas = m_lista->selectedItems();
    if (marcadas.isEmpty()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, selecione um código."));
        return;
    }
    m_codigo = guias::CodigoDaLinhaAjuste(marcadas.front()->text());
    accept();
}

void TPesquisaCod_Aj_Apur::BtnCancelarClick()
{
    m_codigo.clear();
    reject();
}

TIcmsOutrasInformacoes::TIcmsOutrasInformacoes(QWidget *parent, platform::db::Table &icmo, ServicosAjustesIcms servicos)
    : TModelForm(parent), m_icmo(icmo), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("TIcmsOutrasInformacoes"));
    setWindowTitle(QStringLiteral("Vorn"));
    Panel4()->setText(QStringLiteral("Icms - Ajustes"));
    auto *fonte = new platform::ui::DataSource(&icmo, this);
    setDataSource(fonte);

    auto *area = new QWidget(this);
    auto *raiz = new QVBoxLayout(area);
    auto *linhaMes = new QHBoxLayout;
    auto *mes = new platform::ui::DbLineEdit(area);
    mes->bind(fonte, QString(fiscal::campos::Mes));
    mes->setObjectName(QString(fiscal::campos::Mes));
    linhaMes->addWidget(new QLabel(QStringLiteral("Mês"), area));
    linhaMes->addWidget(mes);
    linhaMes->addStretch();
    raiz->addLayout(linhaMes);
    m_todos.push_back(mes);
    mes->setFocus();

    auto *grade = new QGridLayout;
    int indice = 0;
    for (const guias::GrupoAjustes &g : guias::GruposAjustes()) {
        auto *caixa = new QGroupBox(QString::fromUtf16(g.rotulo), area);
        auto *l = new QGridLayout(caixa);
        l->addWidget(new QLabel(QStringLiteral("Histórico"), caixa), 0, 1);
        l->addWidget(new QLabel(QStringLiteral("Valor"), caixa), 0, 2);
        l->addWidget(new QLabel(QStringLiteral("Cód. de Ajuste  (F2)"), caixa), 0, 3);
        for (int i = 0; i < 3; ++i) {
            l->addWidget(new QLabel(QString::number(i + 1), caixa), i + 1, 0);
            auto *h = new platform::ui::DbLineEdit(caixa);
            auto *v = new platform::ui::DbCurrencyEdit(caixa);
            auto *c = new platform::ui::DbLineEdit(caixa);
            h->bind(fonte, QString::fromUtf8(g.historicos[size_t(i)]));
            v->bind(fonte, QString::fromUtf8(g.valores[size_t(i)]));
            c->bind(fonte, QString::fromUtf8(g.codigos[size_t(i)]));
            h->setObjectName(QString::fromUtf8(g.historicos[size_t(i)]));
            v->setObjectName(QString::fromUtf8(g.valores[size_t(i)]));
            c->setObjectName(QString::fromUtf8(g.codigos[size_t(i)]));
            c->setToolTip(QStringLiteral("(F2)"));
            l->addWidget(h, i + 1, 1);
            l->addWidget(v, i + 1, 2);
            l->addWidget(c, i + 1, 3);
            m_codigos.push_back(c);
            m_todos.insert(m_todos.end(), {h, v, c});
            if (!m_primeiroValor)
                m_primeiroValor = v;
        }
        auto *total = new platform::ui::DbCurrencyEdit(caixa);
        total->bind(fonte, QString::fromUtf8(g.total));
        total->setObjectName(QString::fromUtf8(g.total));
        l->addWidget(new QLabel(QString::fromUtf16(g.rotuloTotal), caixa), 4, 1, Qt::AlignRight);
        l->addWidget(total, 4, 2);
        m_todos.push_back(total);
        grade->addWidget(caixa, indice / 2, indice % 2);
        ++indice;
    }
    raiz->addLayout(grade);
    auto *nota = new QLabel(QStringLiteral("Observação importante: O Cód. de Ajuste, tem sido exigido somente de empresas "
                                           "obrigadas a entregar o arquivo digital do SPED."),
                            area);
    nota->setWordWrap(true);
    raiz->addWidget(nota);
    corpo()->addWidget(area);
    if (m_primeiroValor)
        m_primeiroValor->installEventFilter(this);

    auto *pesquisa = new QAction(QStringLiteral("Pesquisa de campo"), this);
    pesquisa->setShortcut(Qt::Key_F2);
    pesquisa->setShortcutContext(Qt::WindowShortcut);
    connect(pesquisa, &QAction::triggered, this, [this] {
        for (platform::ui::DbLineEdit *c : m_codigos)
            if (c->hasFocus()) {
                platform::ui::runCommand(this, [this, c] { return Pesquisar_Cod_Apur_Icms(c); });
                return;
            }
    });
    addAction(pesquisa);
    // O Esc desta janela fecha como o OK: o que foi digitado no mês fica gravado.
    auto *fechar = new QAction(QStringLiteral("Fechar janela"), this);
    fechar->setShortcut(Qt::Key_Escape);
    fechar->setShortcutContext(Qt::WindowShortcut);
    connect(fechar, &QAction::triggered, this, [this] { platform::ui::runCommand(this, [this] { return BitBtn2Click(); }); });
    addAction(fechar);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction *zerar = MainMenu1()->addAction(QStringLiteral("Excluir todos registros e lançar novamente (zerar)"));
    zerar->setObjectName(QStringLiteral("Zerar1"));
    connect(zerar, &QAction::triggered, this, [this] { platform::ui::runCommand(this, [this] { return Zerar1Click(); }); });
}

platform::ui::DbLineEdit *TIcmsOutrasInformacoes::campo(const QString &nome) const
{
    for (platform::ui::DbLineEdit *e : m_todos)
        if (e->objectName() == nome)
            return e;
    return nullptr;
}

platform::Status TIcmsOutrasInformacoes::Pesquisar_Cod_Apur_Icms(platform::ui::DbLineEdit *campo)
{
    if (!campo || std::find(m_codigos.begin(), m_codigos.end(), campo) == m_codigos.end())
        return {};
    if (!m_icmo.isEditing()) {
        if (platform::Status s = m_icmo.isEmpty() ? m_icmo.append() : m_icmo.edit(); !s)
            return s;
    }
    QString semCampo;
    QString &codigo = m_servicos.codigoAjuste ? *m_servicos.codigoAjuste : semCampo;
    TPesquisaCod_Aj_Apur pesquisa(this, m_servicos.pastaListas, m_servicos.uf, codigo);
    if (pesquisa.carregada())
        pesquisa.exec();
    if (!codigo.isEmpty()) {
        if (!m_icmo.field(campo->fieldName()).setAsString(codigo))
            return m_icmo.lastError();
    }
    return {};
}

platform::Status TIcmsOutrasInformacoes::Zerar1Click()
{
    if (m_icmo.isEditing())
        if (platform::Status s = m_icmo.cancel(); !s)
            return s;
    if (platform::Status s = guias::ZerarAjustes(m_icmo); !s)
        return s;
    return m_icmo.refresh();
}

bool TIcmsOutrasInformacoes::eventFilter(QObject *objeto, QEvent *evento)
{
    // Um ponto digitado no primeiro valor de outros débitos vira a vírgula no fim.
    if (objeto == m_primeiroValor && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->text() == u"." && !m_primeiroValor->isReadOnly()) {
            m_primeiroValor->setText(m_primeiroValor->text() + u',');
            m_primeiroValor->setCursorPosition(int(m_primeiroValor->text().size()));
            return true;
        }
    }
    return TModelForm::eventFilter(objeto, evento);
}

} // namespace fiscal::janelas
