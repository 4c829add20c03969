#include "fiscal/pesquisas/janelas/pesquisacfop.h"

#include "fiscal/cadastros/pesquisaempresa.h"
#include "fiscal/pesquisas/localizacfop.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

QString s(const char *texto) { return QString::fromUtf8(texto); }

// A ampulheta enquanto a consulta roda; o cursor normal volta também depois de um erro.
class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace

TPesquisaCFOP::TPesquisaCFOP(QWidget *parent, shell::EstadoPrincipal &estado, const QString &pastaDados,
                             platform::db::Session *sessao)
    : QDialog(parent), m_estado(estado), m_pasta(pastaDados), m_consulta(sessao)
{
    setWindowTitle(s("Vorn - Pesquisa de CFOP"));
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    auto *campos = new QGridLayout;
    m_codigo = new QLineEdit(this);
    m_descricao = new QLineEdit(this);
    m_pesquisar = new QPushButton(s("&Pesquisar"), this);
    campos->addWidget(new QLabel(s("CFOP"), this), 0, 0);
    campos->addWidget(new QLabel(s("Descrição do Cód. Fiscal de Oper. e Prestacões"), this), 0, 1);
    campos->addWidget(m_codigo, 1, 0);
    campos->addWidget(m_descricao, 1, 1);
    campos->addWidget(m_pesquisar, 1, 2);
    campos->setColumnStretch(1, 1);
    layout->addLayout(campos);

    layout->addWidget(new QLabel(s("Selecione um CFOP dando um clique duplo sobre sua descrição"), this));
    m_fonte = new platform::ui::DataSource(&m_consulta, this);
    m_grade = new platform::ui::DbGrid(this);
    platform::ui::DatasetModel::Column codigo{s("CFOP"), s("CFOP")};
    if (pesquisas::ExercicioCfopAntigo(m_estado.ExercicioAtual)) {
        // Os códigos de três algarismos aparecem como "9.99".
        const QString exercicio = m_estado.ExercicioAtual;
        codigo.format = [exercicio](const QString &cfop) { return pesquisas::CodigoEntregue(cfop, exercicio); };
    }
    m_grade->setDataSource(m_fonte, {codigo, {s("Descrição"), s("Descrição")}});
    layout->addWidget(m_grade, 1);

    auto *botoes = new QHBoxLayout;
    m_ok = new QPushButton(s("&Ok"), this);
    m_cancelar = new QPushButton(s("&Cancelar"), this);
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);
    layout->addWidget(new QLabel(s("Home= primeiro registro      PgUp= registro anterior      "
                                   "PgDn= próximo registro      End= último registro"),
                                 this));
    m_pesquisar->setAutoDefault(false);
    m_ok->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);

    // No máximo um dos dois campos tem texto: o que se digita num apaga o outro.
    connect(m_codigo, &QLineEdit::textEdited, this, [this] { m_descricao->clear(); });
    connect(m_descricao, &QLineEdit::textEdited, this, [this] { m_codigo->clear(); });
    connect(m_codigo, &QLineEdit::returnPressed, this, [this] { BttnPesquisarClick(); });
    connect(m_descricao, &QLineEdit::returnPressed, this, [this] { BttnPesquisarClick(); });
    connect(m_pesquisar, &QPushButton::clicked, this, [this] { BttnPesquisarClick(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { BttnOkClick(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { BttnCancelarClick(); });
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { BttnOkClick(); });

    // Menu de contexto da grade com as teclas de registro.
    m_grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto item = [this](const QString &texto, const QKeySequence &tecla, void (TPesquisaCFOP::*metodo)()) {
        auto *acao = new QAction(texto, m_grade);
        acao->setShortcut(tecla);
        acao->setShortcutContext(Qt::WindowShortcut);
        connect(acao, &QAction::triggered, this, [this, metodo] { (this->*metodo)(); });
        m_grade->addAction(acao);
    };
    item(s("Primeiro registro"), QKeySequence(Qt::Key_Home), &TPesquisaCFOP::Primeiroregistro1Click);
    item(s("Registro anterior"), QKeySequence(Qt::Key_PageUp), &TPesquisaCFOP::Registroanterior1Click);
    item(s("Próximo registro"), QKeySequence(Qt::Key_PageDown), &TPesquisaCFOP::Prximoregistro1Click);
    item(s("Último registro"), QKeySequence(Qt::Key_End), &TPesquisaCFOP::ltimoregistro1Click);
}

TPesquisaCFOP::~TPesquisaCFOP()
{
    // A grade e a fonte olham a consulta, que é membro: saem antes dela.
    delete m_grade;
    delete m_fonte;
}

void TPesquisaCFOP::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_descricao->setFocus();
}

bool TPesquisaCFOP::temLinhas() const { return m_consulta.isActive() && !m_consulta.isEmpty(); }

void TPesquisaCFOP::BttnPesquisarClick()
{
    platform::Status aberta;
    {
        CursorEspera espera;
        const pesquisas::ConsultaCFOP montada =
            pesquisas::MontarPesquisaCFOP(m_codigo->text(), m_descricao->text(), m_estado.ExercicioAtual);
        aberta = pesquisas::AbrirPesquisaCFOP(m_consulta, m_pasta, montada);
        if (aberta && pesquisas::PesquisaDeSaidas(m_estado.MenuClicado))
            aberta = pesquisas::PosicionarSaidas(m_consulta);
    }
    if (!aberta) {
        platform::ui::showError(this, aberta.error());
        return;
    }
    if (temLinhas())
        m_ok->setFocus();
}

void TPesquisaCFOP::BttnOkClick()
{
    if (!temLinhas()) {
        platform::ui::showInformation(this, s("Primeiramente, localize o CFOP desejado."));
        return;
    }
    m_estado.CFOPPesquisado =
        pesquisas::CodigoEntregue(m_consulta.field(fiscal::campos::CFOP).asString(), m_estado.ExercicioAtual);
    done(QDialog::Accepted);
}

void TPesquisaCFOP::BttnCancelarClick()
{
    // Sem escolha não se entrega código: quem lê o resultado sem olhar o OK não
    // vai a um código que o usuário desistiu de escolher.
    m_estado.CFOPPesquisado.clear();
    done(QDialog::Rejected);
}

void TPesquisaCFOP::reject() { BttnCancelarClick(); }

void TPesquisaCFOP::closeEvent(QCloseEvent *evento)
{
    BttnCancelarClick();
    evento->accept();
}

void TPesquisaCFOP::Primeiroregistro1Click()
{
    (void)cadastros::MoverRegistro(m_consulta, cadastros::TeclaRegistro::Primeiro);
}

void TPesquisaCFOP::Registroanterior1Click()
{
    (void)cadastros::MoverRegistro(m_consulta, cadastros::TeclaRegistro::Anterior);
}

void TPesquisaCFOP::Prximoregistro1Click()
{
    (void)cadastros::MoverRegistro(m_consulta, cadastros::TeclaRegistro::Proximo);
}

void TPesquisaCFOP::ltimoregistro1Click()
{
    (void)cadastros::MoverRegistro(m_consulta, cadastros::TeclaRegistro::Ultimo);
}

bool ExecutarPesquisaCFOP(QWidget *parent, shell::EstadoPrincipal &estado, const QString &pastaDados,
                          platform::db::Session *sessao)
{
    TPesquisaCFOP janela(parent, estado, pastaDados, sessao);
    return janela.exec() == QDialog::Accepted;
}

} // namespace fiscal::janelas
