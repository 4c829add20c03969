// A janela da importação do layout Sintegra.
#include "fiscal/ecf/janelas/frmimportarsintegra.h"

#include "fiscal/ecf/gravacaoimportada.h"
#include "platform/settings/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

// The reference to ui is stored, not copied, so the Interacao object has to outlive the dialog.
// The widgets belong to the dialog through Qt's parent links, and destinos and empresa are kept
// until the import click needs them.
TFrmImportarLancamentosSintegra::TFrmImportarLancamentosSintegra(ecf::DestinosSintegra destinos,
                                                                 EmpresaSintegra empresa, common::Interacao &ui,
                                                                 QWidget *parent)
    : QDialog(parent), m_destinos(destinos), m_empresa(std::move(empresa)), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Importar Lançamentos"));
    auto *l = new QVBoxLayout(this);
    auto *livros = new QGroupBox(QStringLiteral(" Livros que serão importados "), this);
    auto *lg = new QGridLayout(livros);
    m_entradas = new QCheckBox(QStringLiteral("Reg. de Entradas"), livros);
    m_saidas = new QCheckBox(QStringLiteral("Reg. de Saídas"), livros);
    m_ecf = new QCheckBox(QStringLiteral("Reg. de ECF"), livros);
    m_caixaEntradas = new QCheckBox(QStringLiteral("Caixa: à vista"), livros);
    m_caixaSaidas = new QCheckBox(QStringLiteral("Caixa: à vista"), livros);
    // The three book boxes start checked; the two cash boxes stay out of this list and so start
    // unchecked, which makes cash posting something the user has to ask for.
    for (QCheckBox *c : {m_entradas, m_saidas, m_ecf})
        c->setChecked(true);
    lg->addWidget(m_entradas, 0, 0);
    lg->addWidget(m_caixaEntradas, 0, 1);
    lg->addWidget(m_saidas, 1, 0);
    lg->addWidget(m_caixaSaidas, 1, 1);
    lg->addWidget(m_ecf, 2, 0);
    l->addWidget(livros);

    auto *tipo = new QGroupBox(QStringLiteral(" Tipo Trib. "), this);
    auto *lt = new QHBoxLayout(tipo);
    m_trib = new QComboBox(tipo);
    m_trib->addItems({QStringLiteral("0- Não Tributado"), QStringLiteral("1- Combustível"),
                      QStringLiteral("2- Comércio")});
    m_trib->setCurrentIndex(1);
    lt->addWidget(m_trib);
    l->addWidget(tipo);

    auto *nota = new QLabel(QStringLiteral("Obs.: Com esta opção, você pode importar os lançamentos do arquivo "
                                           "sintegra.txt gerado por qualquer outro aplicativo, inclusive o sistema "
                                           "comercial de seu cliente."),
                            this);
    nota->setWordWrap(true);
    l->addWidget(nota);

    m_importar = new QPushButton(QStringLiteral("&Importar"), this);
    l->addWidget(m_importar);
    m_progresso = new QProgressBar(this);
    // The scale is fixed at 0 to 100 because the import's progress callback passes its number
    // straight to setValue, and QProgressBar ignores values outside its range.
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);
    l->addWidget(m_progresso);
    connect(m_importar, &QPushButton::clicked, this, &TFrmImportarLancamentosSintegra::BttnImportarClick);
}

void TFrmImportarLancamentosSintegra::BttnImportarClick()
{
    const auto caminho = m_ui.escolherArquivo(QStringLiteral("Importação de Lançamentos --> Layout Sintegra"),
                                              QStringLiteral("Arquivo Sintegra (*.txt);;Todos os Arquivos (*)"),
                                              platform::settings::Paths::nativePath(u"C:\\").valueOr(QString()));
    // No path means that the user gave up choosing, so the click ends without a message and with
    // the bar as it was.
    if (!caminho)
        return;
    m_progresso->setValue(0);
    auto arquivo = ecf::AbrirArquivoSintegra(*caminho);
    if (!arquivo) {
        m_ui.erro(arquivo.error().message + QStringLiteral("\rNada foi importado."));
        return;
    }
    // A question comes back when the file's informant needs confirming; with none, the import goes
    // on directly. Cancelling here happens before any option is read or any destination is
    // touched.
    if (const auto pergunta = ecf::PerguntaInformanteSintegra(*arquivo, m_empresa.cnpj, m_empresa.codigo,
                                                              m_empresa.razaoSocial, *caminho);
        pergunta && !m_ui.simCancelar(*pergunta))
        return;
    ecf::OpcoesSintegra opcoes;
    opcoes.entradas = m_entradas->isChecked();
    opcoes.saidas = m_saidas->isChecked();
    opcoes.ecf = m_ecf->isChecked();
    opcoes.caixaEntradas = m_caixaEntradas->isChecked();
    opcoes.caixaSaidas = m_caixaSaidas->isChecked();
    // The tax type travels as the first character of the item text, so "1- Combustível" yields
    // '1'. New items must keep their one-character code in front, and the list must not be empty,
    // because at(0) needs a character.
    opcoes.trib = m_trib->currentText().at(0);
    opcoes.exercicio = m_empresa.exercicio;
    opcoes.andamento = [this](int feito) { m_progresso->setValue(feito); };
    common::Ampulheta ampulheta(&m_ui);
    auto r = ecf::ImportarSintegra(*arquivo, opcoes, m_destinos);
    if (!r) {
        m_ui.erro(ecf::MensagemImportacaoRecusada(r.error()));
        return;
    }
    // Lines outside the fiscal year come first, then the other warnings, all in a single message.
    // Skipped lines do not count as failure: the success message still follows.
    QStringList avisos = r->foraDoExercicio + r->avisos;
    if (!avisos.isEmpty())
        m_ui.informar(QStringLiteral("Linhas não importadas:\r") + avisos.join(u'\r'));
    m_ui.informar(QStringLiteral("Importação realizada com sucesso."));
}

} // namespace fiscal::janelas
