// A janela da importação dos cupons do arquivo do ECF para o livro de saídas.
#include "fiscal/ecf/janelas/frmimportaecf2.h"

#include "common/regras/pastagravacao.h"
#include "fiscal/ecf/janelas/frmimportaecf.h"

#include "fiscal/ecf/gravacaoimportada.h"
#include "platform/ui/servicehooks.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TFrmImportaECF2::TFrmImportaECF2(platform::db::Dataset &saidas, platform::db::Dataset &nfmod,
                                 ecf::OpcoesCuponsEcf empresa, const QString &codigoEmpresa,
                                 const QString &razaoSocial, const QString &ultimoCaminho, common::Interacao &ui,
                                 std::function<void(const QString &)> guardarCaminho, QWidget *parent)
    : QDialog(parent), m_saidas(saidas), m_nfmod(nfmod), m_empresa(std::move(empresa)), m_ui(ui),
      m_guardarCaminho(std::move(guardarCaminho))
{
    platform::ui::declareHooks(this, {{"guardarCaminho", bool(m_guardarCaminho)}});
    setWindowTitle(QStringLiteral("Importar lançamentos ECF para Livro Reg. de Saídas."));
    auto *l = new QVBoxLayout(this);
    m_grupoEmpresa = GrupoEmpresaEcf(this, codigoEmpresa, razaoSocial);
    l->addWidget(m_grupoEmpresa);

    auto *grupo = new QGroupBox(QStringLiteral(" Arquivo ECF com registros E14"), this);
    auto *lg = new QHBoxLayout(grupo);
    m_caminho = new QLineEdit(ultimoCaminho, grupo);
    auto *procurar = new QPushButton(QStringLiteral("..."), grupo);
    lg->addWidget(m_caminho);
    lg->addWidget(procurar);
    l->addWidget(grupo);

    auto *outras = new QGroupBox(QStringLiteral(" Outras Informações "), this);
    auto *lo = new QFormLayout(outras);
    m_cca = new QLineEdit(QStringLiteral("0200"), outras);
    m_especie = new QLineEdit(QStringLiteral("ECF"), outras);
    m_cfop = new QLineEdit(QStringLiteral("5102"), outras);
    m_cfop->setMaxLength(4);
    lo->addRow(QStringLiteral("CCA padrão"), m_cca);
    lo->addRow(QStringLiteral("Espécie NF"), m_especie);
    lo->addRow(QStringLiteral("CFOP"), m_cfop);
    l->addWidget(outras);

    auto *botoes = new QHBoxLayout;
    m_importar = new QPushButton(QStringLiteral("&Importar"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setToolTip(QStringLiteral("Fechar Janela"));
    botoes->addStretch();
    botoes->addWidget(m_importar);
    botoes->addWidget(fechar);
    l->addLayout(botoes);

    connect(procurar, &QPushButton::clicked, this, &TFrmImportaECF2::BttnProcurarClick);
    connect(m_importar, &QPushButton::clicked, this, &TFrmImportaECF2::BttnImportarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmImportaECF2::definirPesquisaEmpresa(GrupoEmpresa::Pesquisa pesquisa,
                                             std::function<ecf::OpcoesCuponsEcf()> dadosEmpresa)
{
    m_dadosEmpresa = std::move(dadosEmpresa);
    m_grupoEmpresa->definirPesquisa(std::move(pesquisa));
    connect(m_grupoEmpresa, &GrupoEmpresa::empresaEscolhida, this, [this] {
        if (m_dadosEmpresa)
            m_empresa = m_dadosEmpresa();
    });
}

void TFrmImportaECF2::BttnProcurarClick()
{
    const auto escolhido = m_ui.escolherArquivo(QStringLiteral("Selecione o arquivo do ECF"),
                                                QStringLiteral("Todos os arquivos (*)"),
                                                comum::PastaInicialAbertura(m_caminho->text()));
    if (escolhido)
        m_caminho->setText(*escolhido);
}

void TFrmImportaECF2::BttnImportarClick()
{
    const QString caminho = m_caminho->text().trimmed();
    if (caminho.isEmpty()) {
        m_ui.informar(QStringLiteral("Primeiramente, selecione um arquivo válido."));
        return;
    }
    auto arquivo = ecf::AbrirArquivoEcf(comum::CaminhoDigitado(caminho), ecf::RegistrosEcf::SoCupons);
    if (!arquivo) {
        m_ui.erro(arquivo.error().message + QStringLiteral("\rNada foi importado."));
        return;
    }
    ecf::OpcoesCuponsEcf opcoes = m_empresa;
    opcoes.cca = m_cca->text().trimmed();
    opcoes.especie = m_especie->text().trimmed();
    opcoes.cfop = m_cfop->text().trimmed();
    common::Ampulheta ampulheta(&m_ui);
    auto r = ecf::ImportarCuponsEcf(*arquivo, opcoes, m_saidas, m_nfmod);
    if (!r) {
        if (r.error().message == QStringLiteral("Espécie NF não existente."))
            m_ui.informar(r.error().message);
        else
            m_ui.erro(ecf::MensagemImportacaoRecusada(r.error()));
        return;
    }
    if (!r->foraDoExercicio.isEmpty())
        m_ui.informar(QStringLiteral("Cupons de fora do exercício, não importados:\r") +
                      r->foraDoExercicio.join(u'\r'));
    m_ui.informar(r->cupons > 0 ? QStringLiteral("Processo concluído.")
                                : QStringLiteral("Nenhum registro foi importado. Verifique se o arquivo é válido."));
}

void TFrmImportaECF2::done(int r)
{
    if (m_guardarCaminho && !m_caminho->text().trimmed().isEmpty())
        m_guardarCaminho(m_caminho->text().trimmed());
    QDialog::done(r);
}

} // namespace fiscal::janelas
