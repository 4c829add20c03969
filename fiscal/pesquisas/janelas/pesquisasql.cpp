#include "fiscal/pesquisas/janelas/pesquisasql.h"

#include "fiscal/cadastros/pesquisaempresa.h"
#include "fiscal/shell/estadoprincipal.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

using pesquisas::TipoPesquisa;

TPesquisaSql::TPesquisaSql(QWidget *parent, TipoPesquisa tipo, pesquisas::LocalPesquisa local,
                           shell::EstadoPrincipal &estado, platform::db::Session *sessao)
    : QDialog(parent), m_tipo(tipo), m_local(std::move(local)), m_estado(estado), m_consulta(sessao)
{
    const pesquisas::DefinicaoPesquisa &def = pesquisas::Definicao(tipo);
    setWindowTitle(def.titulo);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(def.pergunta, this));
    auto *linha = new QHBoxLayout;
    m_pesquisa = new QLineEdit(this);
    m_pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    linha->addWidget(m_pesquisa, 1);
    linha->addWidget(m_pesquisar);
    layout->addLayout(linha);

    m_fonte = new platform::ui::DataSource(&m_consulta, this);
    m_grade = new platform::ui::DbGrid(this);
    QList<platform::ui::DatasetModel::Column> colunas;
    for (const pesquisas::ColunaPesquisa &c : def.colunas)
        colunas.append({c.campo, c.titulo});
    m_grade->setDataSource(m_fonte, colunas);
    layout->addWidget(m_grade, 1);

    auto *botoes = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);
    layout->addWidget(new QLabel(QString::fromUtf8("Home= Primeiro registro     PgUp= Registro anterior     "
                                                   "PgDn= Próximo registro     End= Último registro"),
                                 this));
    m_pesquisar->setAutoDefault(false);
    m_ok->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);

    connect(m_pesquisar, &QPushButton::clicked, this, [this] { BttnPesquisarClick(); });
    connect(m_pesquisa, &QLineEdit::returnPressed, this, [this] { BttnPesquisarClick(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { BttnOKClick(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { BttnCancelarClick(); });

    // Menu de contexto com as teclas de registro.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto item = [this](const QString &texto, const QKeySequence &tecla, auto metodo) {
        auto *acao = new QAction(texto, this);
        acao->setShortcut(tecla);
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(acao, &QAction::triggered, this, [this, metodo] { (this->*metodo)(); });
        addAction(acao);
    };
    item(QStringLiteral("Primeiro registro"), QKeySequence(Qt::Key_Home), &TPesquisaSql::Primeiroregistro1Click);
    item(QStringLiteral("Registro anterior"), QKeySequence(Qt::Key_PageUp), &TPesquisaSql::Registroanterior1Click);
    item(QString::fromUtf8("Próximo registro"), QKeySequence(Qt::Key_PageDown), &TPesquisaSql::Prximoregistro1Click);
    item(QString::fromUtf8("Último registro"), QKeySequence(Qt::Key_End), &TPesquisaSql::ltimoregistro1Click);
    auto *separador = new QAction(this);
    separador->setSeparator(true);
    addAction(separador);
    auto *fechar = new QAction(QStringLiteral("Fechar tela"), this);
    connect(fechar, &QAction::triggered, this, [this] {
        if (m_cancelar->isEnabled() && m_cancelar->isVisible())
            m_cancelar->click();
    });
    addAction(fechar);

    m_pesquisa->setFocus();
}

TPesquisaSql::~TPesquisaSql()
{
    // A grade e a fonte olham a consulta, que é membro: saem antes dela.
    delete m_grade;
    delete m_fonte;
}

void TPesquisaSql::showEvent(QShowEvent *evento)
{
    if (pesquisas::Definicao(m_tipo).limpaAoMostrar)
        limparResultados();
    m_pesquisa->setFocus();
    QDialog::showEvent(evento);
}

bool TPesquisaSql::temLinhas() const { return m_consulta.isActive() && !m_consulta.isEmpty(); }

void TPesquisaSql::BttnPesquisarClick()
{
    auto montada = pesquisas::MontarPesquisa(m_tipo, m_pesquisa->text(), m_local);
    const platform::Status aberta =
        montada ? pesquisas::AbrirPesquisa(m_consulta, *montada) : platform::Status(montada.error());
    if (!aberta) {
        platform::ui::showError(this, aberta.error());
        m_pesquisa->setFocus();
        return;
    }
    if (temLinhas())
        m_ok->setFocus();
    else
        m_pesquisa->setFocus();
}

void TPesquisaSql::BttnOKClick()
{
    if (temLinhas()) {
        const pesquisas::DefinicaoPesquisa &def = pesquisas::Definicao(m_tipo);
        const QString codigo = m_consulta.field(def.campoCodigo).asString();
        const QString nome = def.campoNome.isEmpty() ? QString() : m_consulta.field(def.campoNome).asString();
        switch (m_tipo) {
        case TipoPesquisa::Municipio:
            m_estado.CodMunPesquisado = codigo;
            m_estado.NomeMunPesquisado = nome;
            break;
        case TipoPesquisa::Pais:
            m_estado.CodPaisPesquisado = codigo;
            m_estado.NomePaisPesquisado = nome;
            break;
        case TipoPesquisa::NaturezaOperacao: m_estado.CodNatPesquisado = codigo; break;
        case TipoPesquisa::InformacoesComplementares: m_estado.CodInfCPesquisado = codigo; break;
        }
    }
    done(QDialog::Accepted);
}

void TPesquisaSql::limparResultados()
{
    switch (m_tipo) {
    case TipoPesquisa::Municipio:
        m_estado.CodMunPesquisado.clear();
        m_estado.NomeMunPesquisado.clear();
        break;
    case TipoPesquisa::Pais:
        m_estado.CodPaisPesquisado.clear();
        m_estado.NomePaisPesquisado.clear();
        break;
    case TipoPesquisa::NaturezaOperacao: m_estado.CodNatPesquisado.clear(); break;
    case TipoPesquisa::InformacoesComplementares: m_estado.CodInfCPesquisado.clear(); break;
    }
}

void TPesquisaSql::BttnCancelarClick()
{
    limparResultados();
    done(QDialog::Rejected);
}

void TPesquisaSql::reject() { BttnCancelarClick(); }

void TPesquisaSql::closeEvent(QCloseEvent *evento)
{
    done(QDialog::Rejected);
    evento->accept();
}

void TPesquisaSql::Primeiroregistro1Click()
{
    (void)cadastros::MoverRegistro(m_consulta, cadastros::TeclaRegistro::Primeiro);
}

void TPesquisaSql::Registroanterior1Click()
{
    (void)cadastros::MoverRegistro(m_consulta, cadastros::TeclaRegistro::Anterior);
}

void TPesquisaSql::Prximoregistro1Click()
{
    (void)cadastros::MoverRegistro(m_consulta, cadastros::TeclaRegistro::Proximo);
}

void TPesquisaSql::ltimoregistro1Click()
{
    (void)cadastros::MoverRegistro(m_consulta, cadastros::TeclaRegistro::Ultimo);
}

void ExecutarPesquisa(QWidget *parent, TipoPesquisa tipo, const pesquisas::LocalPesquisa &local,
                      shell::EstadoPrincipal &estado, platform::db::Session *sessao)
{
    TPesquisaSql janela(parent, tipo, local, estado, sessao);
    janela.exec();
}

} // namespace fiscal::janelas
