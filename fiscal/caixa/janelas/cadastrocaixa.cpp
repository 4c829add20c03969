#include "fiscal/caixa/janelas/cadastrocaixa.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;

TCadastroCaixa::TCadastroCaixa(QWidget *parent, Tipo tipo, platform::db::Table &tabela,
                               std::function<void(QWidget *)> pesquisar,
                               std::function<std::optional<QString>(QWidget *)> pesquisarConta,
                               std::function<void(QWidget *)> imprimir)
    : TModelForm(parent), m_tabela(tabela), m_pesquisarConta(std::move(pesquisarConta))
{
    platform::ui::declareHooks(this, {{"pesquisar", bool(pesquisar)},
                                      {"pesquisarConta", bool(m_pesquisarConta), tipo == Tipo::Contas},
                                      {"imprimir", bool(imprimir)}});
    const bool contas = tipo == Tipo::Contas;
    setWindowTitle(contas ? QStringLiteral("Vorn - Contas para Livro Caixa")
                          : QStringLiteral("Vorn - Históricos padrões para Livro Caixa"));
    Panel4()->setText(contas ? QStringLiteral("Contas") : QStringLiteral("Históricos Padrões"));
    auto *fonte = new platform::ui::DataSource(&tabela, this);
    setDataSource(fonte);
    m_grade = new platform::ui::DbGrid(this);
    m_grade->setReadOnly(false);
    QList<platform::ui::DatasetModel::Column> colunas;
    if (contas) {
        colunas = {{c::CodConta, QStringLiteral("Código")},
                   {c::Descricao_SemAcento, QStringLiteral("Descrição")},
                   {c::EntradaSaida, QStringLiteral("E/S")}};
    } else {
        colunas = {{c::CodHist, QStringLiteral("Código")},
                   {c::Descricao_SemAcento, QStringLiteral("Descrição")},
                   {c::CodConta, QStringLiteral("Cód. Conta")}};
        colunas.back().button = true;
    }
    m_grade->setDataSource(fonte, colunas);
    corpo()->addWidget(m_grade, 1);
    auto *rodape = new QHBoxLayout;
    if (contas)
        rodape->addWidget(new QLabel(QStringLiteral("E= Entrada no caixa\nS = Saída no caixa"), this));
    rodape->addStretch();
    auto *bPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    bPesquisar->setToolTip(contas ? QStringLiteral("Pesquisar Contas") : QStringLiteral("Pesquisar Históricos Padrões"));
    bPesquisar->setAutoDefault(false);
    rodape->addWidget(bPesquisar);
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_imprimir->setToolTip(QStringLiteral("Imprimir relação"));
    m_imprimir->setAutoDefault(false);
    rodape->addWidget(m_imprimir);
    corpo()->addLayout(rodape);
    connect(bPesquisar, &QPushButton::clicked, this, [this, pesquisar] {
        if (pesquisar)
            pesquisar(this);
    });
    connect(m_imprimir, &QPushButton::clicked, this, [this, imprimir] {
        if (imprimir)
            imprimir(this);
    });
    if (!contas) {
        connect(m_grade, &platform::ui::DbGrid::editButtonClicked, this, [this](const QString &) { EscolherConta(); });
        // O Enter em qualquer coluna da grade (fora da edição de uma célula) também escolhe
        // a conta do histórico.
        platform::ui::onEnterInGrid(m_grade, [this] { EscolherConta(); });
    }
    // A janela abre na grade: o Enter e as teclas do registro valem nela desde já.
    m_grade->setFocus(Qt::OtherFocusReason);
}

void TCadastroCaixa::EscolherConta()
{
    if (!m_pesquisarConta)
        return;
    const auto conta = m_pesquisarConta(this);
    if (!conta)
        return;
    if (m_tabela.isEmpty()) {
        if (platform::Status s = m_tabela.append(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
    } else if (!m_tabela.isEditing()) {
        if (platform::Status s = m_tabela.edit(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
    }
    m_tabela.field(c::CodConta).setAsString(*conta);
}

} // namespace fiscal::janelas
