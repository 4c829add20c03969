// A janela da listagem de notas de entradas e de saídas.
#include "fiscal/relatorios/janelas/listagemnotasjanela.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal::relatorios::janelas {

TFrmListagemNFsEntradasSaidas::TFrmListagemNFsEntradasSaidas(QWidget *dono, const QString &codigo,
                                                             const QString &razaoSocial,
                                                             ServicosListagemNotas servicos)
    : QDialog(dono), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"escolherEmpresa", bool(m_servicos.escolherEmpresa)},
                                      {"pesquisarParticipante", bool(m_servicos.pesquisarParticipante)},
                                      {"imprimir", bool(m_servicos.imprimir)},
                                      {"avisar", bool(m_servicos.avisar), true}});
    setWindowTitle(QStringLiteral("Listagem de Notas Fiscais - Entradas e Saídas"));
    if (!m_servicos.avisar)
        m_servicos.avisar = [this](const QString &t) { platform::ui::showInformation(this, t); };
    auto *layout = new QVBoxLayout(this);

    auto *empresa = new QGroupBox(QStringLiteral(" Seleção de empresa "), this);
    auto *le = new QHBoxLayout(empresa);
    m_codigo = new QLineEdit(codigo, empresa);
    m_codigo->setReadOnly(true);
    m_codigo->setMaximumWidth(60);
    m_codigo->setToolTip(QStringLiteral("Use o botão ao lado para selecionar empresas"));
    m_razao = new QLineEdit(razaoSocial, empresa);
    m_razao->setReadOnly(true);
    m_razao->setMinimumWidth(300);
    m_razao->setToolTip(m_codigo->toolTip());
    auto *botaoEmpresa = new QPushButton(QStringLiteral("..."), empresa);
    botaoEmpresa->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    botaoEmpresa->setToolTip(QStringLiteral("Pesquisa empresa"));
    le->addWidget(m_codigo);
    le->addWidget(m_razao);
    le->addWidget(botaoEmpresa);
    layout->addWidget(empresa);

    auto *grupoFiltro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto *form = new QFormLayout(grupoFiltro);
    m_dataInicial = new QLineEdit(grupoFiltro);
    m_dataFinal = new QLineEdit(grupoFiltro);
    for (QLineEdit *d : {m_dataInicial, m_dataFinal}) {
        d->setMaxLength(10);
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    }
    m_cnpj = new QLineEdit(grupoFiltro);
    m_cnpj->setMaxLength(20);
    form->addRow(QStringLiteral("Data Inicial"), m_dataInicial);
    form->addRow(QStringLiteral("Data Final"), m_dataFinal);
    form->addRow(QStringLiteral("CNPJ - Fornecedor - Cliente (F2)"), m_cnpj);
    auto *livros = new QHBoxLayout;
    m_entradas = new QRadioButton(QStringLiteral("Entradas"), grupoFiltro);
    m_saidas = new QRadioButton(QStringLiteral("Saídas"), grupoFiltro);
    m_entradas->setChecked(true);
    livros->addWidget(m_entradas);
    livros->addWidget(m_saidas);
    form->addRow(livros);
    layout->addWidget(grupoFiltro);

    auto *ordem = new QGroupBox(QStringLiteral(" Ordenar por "), this);
    auto *lo = new QHBoxLayout(ordem);
    m_porData = new QRadioButton(QStringLiteral("Data, Espécie"), ordem);
    m_porEspecie = new QRadioButton(QStringLiteral("Espécie, Data"), ordem);
    m_porData->setChecked(true);
    lo->addWidget(m_porData);
    lo->addWidget(m_porEspecie);
    layout->addWidget(ordem);

    auto *botoes = new QHBoxLayout;
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_imprimir->setDefault(true);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(m_imprimir);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);

    connect(botaoEmpresa, &QPushButton::clicked, this, [this] {
        if (!m_servicos.escolherEmpresa)
            return;
        if (const auto e = m_servicos.escolherEmpresa(this)) {
            m_codigo->setText(e->first);
            m_razao->setText(e->second);
        }
    });
    connect(m_imprimir, &QPushButton::clicked, this, &TFrmListagemNFsEntradasSaidas::imprimir);
    m_dataInicial->setFocus();
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

FiltroListagemNotas TFrmListagemNFsEntradasSaidas::filtro() const
{
    FiltroListagemNotas f;
    f.dataInicial = m_dataInicial->text();
    f.dataFinal = m_dataFinal->text();
    f.cnpj = m_cnpj->text();
    f.saidas = m_saidas->isChecked();
    f.porEspecie = m_porEspecie->isChecked();
    return f;
}

void TFrmListagemNFsEntradasSaidas::imprimir()
{
    const FiltroListagemNotas f = filtro();
    int campo = 0;
    const QString aviso = ConferirDatasListagem(f, &campo);
    if (!aviso.isEmpty()) {
        m_servicos.avisar(aviso);
        (campo == 1 ? m_dataInicial : m_dataFinal)->setFocus();
        return;
    }
    if (m_servicos.imprimir)
        m_servicos.imprimir(m_codigo->text(), f);
}

void TFrmListagemNFsEntradasSaidas::keyPressEvent(QKeyEvent *evento)
{
    // F2 só no CNPJ: a pesquisa de fornecedores e clientes.
    if (evento->key() == Qt::Key_F2) {
        if (m_cnpj->hasFocus() && m_servicos.pesquisarParticipante)
            if (const auto cnpj = m_servicos.pesquisarParticipante(this))
                m_cnpj->setText(*cnpj);
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace fiscal::relatorios::janelas
