#include "fiscal/cadastros/janelas/catalogossped.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;

namespace {

QString nomeCampoSped(const char *campo) { return QString::fromUtf8(campo); }

struct DefinicaoCatalogoSped {
    const char *titulo;
    const char *codigo;
    const char *descricao;  ///< a segunda coluna da grade editável; nulo: três linhas de texto
    const char *tituloDescricao;
    const char *nota;
};

const DefinicaoCatalogoSped &definicaoSped(CatalogoSped catalogo)
{
    static const DefinicaoCatalogoSped defs[] = {
        {"Código de Situação do Documento Fiscal", c::Cod_Sit, c::DescrSit,
         "Descrição da Situação do Documento Fiscal", "Obs.: Tabela publicada e regulada pela legislação do SPED - EFD"},
        {"Cadastro de Natureza da Operação/Prestação", c::Cod_Nat, c::Descr_Nat, "Descrição da natureza",
         "Os códigos e as descrições das naturezas da operação/prestação são da própria empresa e não são CFOPs."},
        {"Cadastro de Informações Complementares de Documentos Fiscais", c::Cod_Inf, nullptr, nullptr,
         "Os códigos cobrem os \"Dados Adicionais\" dos documentos fiscais."},
        {"Cadastro de Observações do Lançamento Fiscal", c::Cod_Obsv, nullptr, nullptr,
         "Observações do lançamento fiscal exigidas pela legislação."},
    };
    return defs[static_cast<int>(catalogo)];
}

} // namespace

TFrmCatalogoSped::TFrmCatalogoSped(QWidget *parent, CatalogoSped catalogo, platform::db::Dataset &tabela)
    : QDialog(parent), m_tabela(tabela)
{
    const DefinicaoCatalogoSped &def = definicaoSped(catalogo);
    setWindowTitle(QString::fromUtf8(def.titulo));
    auto *fonte = new platform::ui::DataSource(&m_tabela, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Não podem ser informados dois ou mais registros com o mesmo conteúdo "
                                                "no campo Código."),
                                 this));
    m_navegador = new platform::ui::Navigator(this);
    m_navegador->setDataSource(fonte);
    // Fechar com uma linha em digitação não sai: o usuário grava ou cancela antes.
    fonte->setWindowLeave([this]() -> platform::Status {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        return platform::ui::silentAbort();
    });
    layout->addWidget(m_navegador);
    m_grade = new platform::ui::DbGrid(this);
    if (def.descricao) {
        m_grade->setDataSource(fonte, {{nomeCampoSped(def.codigo), QStringLiteral("Código")},
                                       {nomeCampoSped(def.descricao), QString::fromUtf8(def.tituloDescricao)}});
        m_grade->setReadOnly(false);
        layout->addWidget(m_grade, 1);
    } else {
        m_grade->setDataSource(fonte, {{nomeCampoSped(def.codigo), QStringLiteral("Código")},
                                       {nomeCampoSped(c::Txt1), QStringLiteral("Linha 1")},
                                       {nomeCampoSped(c::Txt2), QStringLiteral("Linha 2")},
                                       {nomeCampoSped(c::Txt3), QStringLiteral("Linha 3")}});
        layout->addWidget(m_grade, 1);
        auto *form = new QFormLayout;
        const auto edit = [&](const QString &rotulo, const char *campo) {
            auto *e = new platform::ui::DbLineEdit(this);
            e->bind(fonte, nomeCampoSped(campo));
            e->setObjectName(nomeCampoSped(campo));
            form->addRow(rotulo, e);
        };
        edit(QStringLiteral("Código"), def.codigo);
        form->addRow(new QLabel(QStringLiteral("Informações Complementares"), this));
        edit(QStringLiteral("Linha 1"), c::Txt1);
        edit(QStringLiteral("Linha 2"), c::Txt2);
        edit(QStringLiteral("Linha 3"), c::Txt3);
        layout->addLayout(form);
    }
    auto *nota = new QLabel(QString::fromUtf8(def.nota), this);
    nota->setWordWrap(true);
    layout->addWidget(nota);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setAutoDefault(false);
    m_fechar->setToolTip(QStringLiteral("Fechar Tela"));
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmCatalogoSped::reject() { close(); }

void TFrmCatalogoSped::closeEvent(QCloseEvent *evento)
{
    if (m_tabela.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
    done(QDialog::Accepted);
}

} // namespace fiscal::janelas
