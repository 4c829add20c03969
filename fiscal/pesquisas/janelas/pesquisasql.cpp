#include "fiscal/pesquisas/janelas/pesquisasql.h"

#include "fiscal/shell/estadoprincipal.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogdefaults.h"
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
    : LookupDialog(parent), m_tipo(tipo), m_local(std::move(local)), m_estado(estado), m_consulta(sessao)
{
    const pesquisas::DefinicaoPesquisa &def = pesquisas::Definicao(tipo);
    setWindowTitle(def.titulo);
    if (def.centralizada)
        platform::ui::centerOnScreenWhenShown(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(def.pergunta, this));
    auto *linha = new QHBoxLayout;
    m_pesquisa = new QLineEdit(this);
    m_pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    linha->addWidget(m_pesquisa, 1);
    linha->addWidget(m_pesquisar);
    layout->addLayout(linha);

    QList<platform::ui::DatasetModel::Column> colunas;
    for (const pesquisas::ColunaPesquisa &c : def.colunas)
        colunas.append({c.campo, c.titulo});
    setDataset(m_consulta, colunas);
    layout->addWidget(grid(), 1);
    createButtons(QStringLiteral("&OK"), QStringLiteral("&Cancelar"));
    layout->addLayout(buttonRow());
    layout->addWidget(new QLabel(QStringLiteral("Home= Primeiro registro     PgUp= Registro anterior     "
                                                "PgDn= Próximo registro     End= Último registro"),
                                 this));
    m_pesquisar->setAutoDefault(false);

    connect(m_pesquisar, &QPushButton::clicked, this, [this] { BttnPesquisarClick(); });
    // Enter na caixa de pesquisa pesquisa; escolhe-se depois, no "&OK" que a pesquisa foca.
    setEnterJob(m_pesquisa, [this] { BttnPesquisarClick(); });

    // Menu de contexto da janela com as teclas de registro e o fechar.
    addRecordKeys(this);
    auto *separador = new QAction(this);
    separador->setSeparator(true);
    addAction(separador);
    auto *fechar = new QAction(QStringLiteral("Fechar tela"), this);
    connect(fechar, &QAction::triggered, this, [this] {
        if (cancelButton()->isEnabled() && cancelButton()->isVisible())
            cancelButton()->click();
    });
    addAction(fechar);

    m_pesquisa->setFocus();
}

TPesquisaSql::~TPesquisaSql()
{
    // A grade olha a consulta, que é membro: sai antes dela.
    releaseGrid();
}

void TPesquisaSql::showEvent(QShowEvent *evento)
{
    if (pesquisas::Definicao(m_tipo).limpaAoMostrar)
        cancelled();
    m_pesquisa->setFocus();
    QDialog::showEvent(evento);
}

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
    if (hasRecords())
        okButton()->setFocus();
    else
        m_pesquisa->setFocus();
}

bool TPesquisaSql::confirm()
{
    if (hasRecords()) {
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
    return true;
}

void TPesquisaSql::cancelled()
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

void TPesquisaSql::closeEvent(QCloseEvent *evento)
{
    done(QDialog::Rejected);
    evento->accept();
}

void ExecutarPesquisa(QWidget *parent, TipoPesquisa tipo, const pesquisas::LocalPesquisa &local,
                      shell::EstadoPrincipal &estado, platform::db::Session *sessao)
{
    TPesquisaSql janela(parent, tipo, local, estado, sessao);
    janela.exec();
}

} // namespace fiscal::janelas
