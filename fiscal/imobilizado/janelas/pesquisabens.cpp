// A pesquisa de bens do ativo.
#include "fiscal/imobilizado/janelas/pesquisabens.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;

TPesquisaBens::TPesquisaBens(QWidget *parent, platform::db::Dataset &bens) : LookupDialog(parent), m_bens(bens)
{
    setWindowTitle(QStringLiteral("Pesquisa de Bens/Direitos do Ativo"));
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    m_codigo = new QLineEdit(this);
    m_descricao = new QLineEdit(this);
    m_chapa = new QLineEdit(this);
    campos->addRow(QStringLiteral("Código do Bem"), m_codigo);
    campos->addRow(QStringLiteral("Descrição do Bem/Direito"), m_descricao);
    campos->addRow(QStringLiteral("Chapa"), m_chapa);
    layout->addLayout(campos);
    QList<platform::ui::DatasetModel::Column> colunas;
    for (const auto &[campo, titulo] : {std::pair{QString(c::CodigoBem), QStringLiteral("Código")},
                                        std::pair{QString(c::DescricaoBem), QStringLiteral("Bem/Direito")},
                                        std::pair{QString(c::Chapa), QStringLiteral("Chapa")}}) {
        platform::ui::DatasetModel::Column coluna(campo, titulo);
        coluna.readOnly = true;
        colunas.append(coluna);
    }
    setDataset(m_bens, colunas, false);
    layout->addWidget(grid(), 1);
    layout->addWidget(new QLabel(QStringLiteral("Selecione um Bem/Direito dando um clique duplo sobre sua descrição"), this));
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    layout->addLayout(buttonRow());
    chooseOnDoubleClick();
    for (const auto &par : {std::pair{m_codigo, QString(c::CodigoBem)}, std::pair{m_descricao, QString(c::DescricaoBem)},
                            std::pair{m_chapa, QString(c::Chapa)}})
        connect(par.first, &QLineEdit::textEdited, this, [this, campo = par.second](const QString &texto) {
            if (texto.isEmpty() || !m_bens.isActive())
                return;
            auto achou = m_bens.locate(campo, {texto}, {true, true});
            if (!achou)
                platform::ui::showError(this, achou.error());
        });
    resize(620, 420);
}

TPesquisaBens::~TPesquisaBens() { releaseGrid(); }

void TPesquisaBens::showEvent(QShowEvent *evento)
{
    LookupDialog::showEvent(evento);
    m_codigo->setFocus();
}

} // namespace fiscal::janelas
