// A janela da importação das reduções do arquivo do ECF.
#include "fiscal/ecf/janelas/frmimportaecf.h"

#include "common/regras/pastagravacao.h"

#include "fiscal/ecf/gravacaoimportada.h"
#include "fiscal/ecf/importacaoecf.h"
#include "platform/errors/abort.h"
#include "platform/text/brformat.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

QString ValorSemMilhar(platform::text::Currency valor) { return platform::text::BrFormat::format(valor, u"0.00"); }

namespace {

const QString kGrupoArquivoEcf = QStringLiteral(" Arquivo ECF com registros E12 e E13 ");
const QString kUltimoCooInicial = QStringLiteral("000000");
const QString kGrandeTotalInicial = QStringLiteral("0,00");

} // namespace

GrupoEmpresa *GrupoEmpresaEcf(QWidget *dono, const QString &codigo, const QString &razaoSocial)
{
    auto *grupo = new GrupoEmpresa(QStringLiteral(" Selecione uma empresa "), dono);
    grupo->mostrar(codigo, razaoSocial);
    // Alt+D é do botão, não do rótulo do código.
    grupo->rotuloCodigo()->setText(QStringLiteral("Código"));
    grupo->botaoPesquisa()->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    return grupo;
}

TFrmImportaECF::TFrmImportaECF(platform::db::Dataset &ecfm, platform::db::Dataset &ecfa, const QString &codigoEmpresa,
                               const QString &razaoSocial, common::Interacao &ui, QWidget *parent)
    : QDialog(parent), m_ecfm(ecfm), m_ecfa(ecfa), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Importar Lançamentos arquivo ECF"));
    auto *l = new QVBoxLayout(this);
    m_empresa = GrupoEmpresaEcf(this, codigoEmpresa, razaoSocial);
    l->addWidget(m_empresa);

    m_grupo = new QGroupBox(kGrupoArquivoEcf, this);
    auto *lg = new QHBoxLayout(m_grupo);
    m_caminho = new QLineEdit(m_grupo);
    m_procurar = new QPushButton(QStringLiteral("..."), m_grupo);
    lg->addWidget(m_caminho);
    lg->addWidget(m_procurar);
    l->addWidget(m_grupo);

    auto *outras = new QGroupBox(QStringLiteral(" Outras Informações "), this);
    auto *lo = new QFormLayout(outras);
    m_maquina = new QLineEdit(QStringLiteral("001"), outras);
    m_maquina->setMaxLength(3);
    m_trib = new QComboBox(outras);
    m_trib->addItems({QStringLiteral("0 - Não tributada"), QStringLiteral("1 - Combustível"),
                      QStringLiteral("2 - Comércio")});
    m_trib->setCurrentIndex(2);
    m_ultimoCoo = new QLineEdit(kUltimoCooInicial, outras);
    m_ultimoCoo->setMaxLength(6);
    m_grandeTotal = new QLineEdit(kGrandeTotalInicial, outras);
    lo->addRow(QStringLiteral("Nº Máquina"), m_maquina);
    lo->addRow(QStringLiteral("Tributação"), m_trib);
    lo->addRow(QStringLiteral("Último COO"), m_ultimoCoo);
    lo->addRow(QStringLiteral("Últ. Vlr Grande Total"), m_grandeTotal);
    l->addWidget(outras);

    auto *botoes = new QHBoxLayout;
    m_importar = new QPushButton(QStringLiteral("&Importar"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setToolTip(QStringLiteral("Fechar Janela"));
    botoes->addStretch();
    botoes->addWidget(m_importar);
    botoes->addWidget(m_fechar);
    l->addLayout(botoes);

    connect(m_procurar, &QPushButton::clicked, this, &TFrmImportaECF::BttnProcurarClick);
    connect(m_importar, &QPushButton::clicked, this, &TFrmImportaECF::BttnImportarClick);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmImportaECF::definirPesquisaEmpresa(GrupoEmpresa::Pesquisa pesquisa)
{
    m_empresa->definirPesquisa(std::move(pesquisa));
    connect(m_empresa, &GrupoEmpresa::empresaEscolhida, this, &TFrmImportaECF::voltarAoInicio, Qt::UniqueConnection);
}

void TFrmImportaECF::limparArquivo()
{
    m_caminho->clear();
}

void TFrmImportaECF::voltarAoInicio()
{
    limparArquivo();
    m_grupo->setTitle(kGrupoArquivoEcf);
    m_ultimoCoo->setText(kUltimoCooInicial);
    m_grandeTotal->setText(kGrandeTotalInicial);
}

void TFrmImportaECF::BttnProcurarClick()
{
    const auto escolhido = m_ui.escolherArquivo(QStringLiteral("Selecione o arquivo do ECF"),
                                                QStringLiteral("Todos os arquivos (*)"),
                                                comum::PastaInicialAbertura(m_caminho->text()));
    if (!escolhido)
        return;
    m_caminho->setText(*escolhido);
    auto arquivo = ecf::AbrirArquivoEcf(*escolhido);
    if (!arquivo) {
        m_ui.erro(arquivo.error().message);
        limparArquivo();
        return;
    }
    auto conferencia = ecf::ConferirArquivoEcf(*arquivo, m_ecfm);
    if (!conferencia) {
        m_ui.erro(conferencia.error().message);
        limparArquivo();
        return;
    }
    if (!conferencia->recusa.isEmpty()) {
        m_ui.informar(conferencia->recusa);
        limparArquivo();
        return;
    }
    if (!conferencia->tituloGrupo.isEmpty())
        m_grupo->setTitle(conferencia->tituloGrupo);
    if (conferencia->ultimoCoo)
        m_ultimoCoo->setText(*conferencia->ultimoCoo);
    if (conferencia->ultimoGrandeTotal)
        m_grandeTotal->setText(ValorSemMilhar(*conferencia->ultimoGrandeTotal));
}

void TFrmImportaECF::BttnImportarClick()
{
    if (m_caminho->text().trimmed().isEmpty()) {
        m_ui.informar(QStringLiteral("Primeiramente, selecione um arquivo válido."));
        return;
    }
    const auto grandeTotal = platform::text::Currency::parse(m_grandeTotal->text().trimmed().toStdString());
    if (!grandeTotal) {
        m_ui.erro(QStringLiteral("\"%1\" não é um valor válido para o último grande total.").arg(m_grandeTotal->text()));
        m_grandeTotal->setFocus();
        return;
    }
    auto arquivo = ecf::AbrirArquivoEcf(comum::CaminhoDigitado(m_caminho->text()));
    if (!arquivo) {
        m_ui.erro(arquivo.error().message + QStringLiteral("\rNada foi importado."));
        return;
    }
    ecf::OpcoesReducoesEcf opcoes;
    opcoes.maquina = m_maquina->text().trimmed();
    opcoes.trib = m_trib->currentText().at(0);
    opcoes.ultimoCoo = m_ultimoCoo->text().trimmed();
    opcoes.ultimoGrandeTotal = *grandeTotal;
    common::Ampulheta ampulheta(&m_ui);
    auto r = ecf::ImportarReducoesEcf(*arquivo, opcoes, m_ecfm, m_ecfa);
    if (!r) {
        m_ui.erro(ecf::MensagemImportacaoRecusada(r.error()));
        return;
    }
    for (const QString &aviso : r->avisos)
        m_ui.informar(aviso);
    if (r->reducoes == 0) {
        m_ui.informar(QStringLiteral("Nenhum registro foi importado. Verifique se o arquivo é válido."));
        return;
    }
    // As reduções seguintes continuam de onde esta importação parou.
    m_ultimoCoo->setText(r->ultimoCoo);
    m_grandeTotal->setText(ValorSemMilhar(r->ultimoGrandeTotal));
}

} // namespace fiscal::janelas
