#include "fiscal/pesquisas/janelas/pesquisacfop.h"

#include "fiscal/pesquisas/localizacfop.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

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
    : LookupDialog(parent), m_estado(estado), m_pasta(pastaDados), m_consulta(sessao)
{
    setWindowTitle(QStringLiteral("Vorn - Pesquisa de CFOP"));
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    auto *campos = new QGridLayout;
    m_codigo = new QLineEdit(this);
    m_descricao = new QLineEdit(this);
    m_pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    campos->addWidget(new QLabel(QStringLiteral("CFOP"), this), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Descrição do Cód. Fiscal de Oper. e Prestacões"), this), 0, 1);
    campos->addWidget(m_codigo, 1, 0);
    campos->addWidget(m_descricao, 1, 1);
    campos->addWidget(m_pesquisar, 1, 2);
    campos->setColumnStretch(1, 1);
    layout->addLayout(campos);

    layout->addWidget(new QLabel(QStringLiteral("Selecione um CFOP dando um clique duplo sobre sua descrição"), this));
    platform::ui::DatasetModel::Column codigo{fiscal::campos::CFOP, fiscal::campos::CFOP};
    if (pesquisas::ExercicioCfopAntigo(m_estado.ExercicioAtual)) {
        // Os códigos de três algarismos aparecem como "9.99".
        const QString exercicio = m_estado.ExercicioAtual;
        codigo.format = [exercicio](const QString &cfop) { return pesquisas::CodigoEntregue(cfop, exercicio); };
    }
    setDataset(m_consulta, {codigo, {fiscal::campos::Descricao, fiscal::campos::Descricao}});
    layout->addWidget(grid(), 1);
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    layout->addLayout(buttonRow());
    layout->addWidget(new QLabel(QStringLiteral("Home= primeiro registro      PgUp= registro anterior      "
                                   "PgDn= próximo registro      End= último registro"),
                                 this));
    m_pesquisar->setAutoDefault(false);

    // No máximo um dos dois campos tem texto: o que se digita num apaga o outro.
    connect(m_codigo, &QLineEdit::textEdited, this, [this] { m_descricao->clear(); });
    connect(m_descricao, &QLineEdit::textEdited, this, [this] { m_codigo->clear(); });
    // Enter numa das caixas pesquisa; escolhe-se depois, no "&Ok" que a pesquisa foca.
    for (QLineEdit *caixa : {m_codigo, m_descricao})
        setEnterJob(caixa, [this] { BttnPesquisarClick(); });
    connect(m_pesquisar, &QPushButton::clicked, this, [this] { BttnPesquisarClick(); });
    chooseOnDoubleClick();
    // Menu de contexto da grade com as teclas de registro.
    addRecordKeys(grid());
}

TPesquisaCFOP::~TPesquisaCFOP()
{
    // A grade olha a consulta, que é membro: sai antes dela.
    releaseGrid();
}

void TPesquisaCFOP::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_descricao->setFocus();
}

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
    if (hasRecords())
        okButton()->setFocus();
}

bool TPesquisaCFOP::confirm()
{
    if (!hasRecords()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, localize o CFOP desejado."));
        return false;
    }
    m_estado.CFOPPesquisado =
        pesquisas::CodigoEntregue(m_consulta.field(fiscal::campos::CFOP).asString(), m_estado.ExercicioAtual);
    return true;
}

void TPesquisaCFOP::cancelled()
{
    // Sem escolha não se entrega código: quem lê o resultado sem olhar o OK não
    // vai a um código que o usuário desistiu de escolher.
    m_estado.CFOPPesquisado.clear();
}

bool ExecutarPesquisaCFOP(QWidget *parent, shell::EstadoPrincipal &estado, const QString &pastaDados,
                          platform::db::Session *sessao)
{
    TPesquisaCFOP janela(parent, estado, pastaDados, sessao);
    return janela.exec() == QDialog::Accepted;
}

} // namespace fiscal::janelas
