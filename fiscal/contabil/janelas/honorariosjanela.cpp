// "Honorários".
#include "fiscal/contabil/janelas/honorariosjanela.h"
#include "fiscal/tabelas/campos.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "fiscal/contabil/honorarios.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brdate.h"
#include "platform/text/brformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;

namespace {

void FalhaHonorarios(QWidget *dono, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(dono, s.error().text());
}

/// A data pedida numa caixa de entrada; nada quando cancelada ou inválida ("Data inválida.").
std::optional<QDate> PedirData(QWidget *dono, const QString &titulo, const QString &proposta)
{
    const auto texto = platform::ui::inputQuery(dono, titulo, QStringLiteral("Informe a data"), proposta);
    if (!texto)
        return std::nullopt;
    const QDate data = platform::text::BrDate::parseDate(*texto);
    if (!data.isValid()) {
        platform::ui::showError(dono, QStringLiteral("Data inválida."));
        return std::nullopt;
    }
    return data;
}

} // namespace

THonorariosContador::THonorariosContador(QWidget *parent, Dataset &honorarios, Dataset &empresas,
                                         ImpressaoRecibos impressao)
    : QDialog(parent), m_honorarios(honorarios), m_empresas(empresas), m_impressao(std::move(impressao))
{
    platform::ui::declareHooks(this, {{"escritorio", bool(m_impressao.escritorio)},
                                      {"mostrar", bool(m_impressao.mostrar)}});
    setWindowTitle(QStringLiteral("Honorários"));
    auto *fonte = new platform::ui::DataSource(&m_honorarios, this);
    auto *layout = new QHBoxLayout(this);
    auto *grade = new platform::ui::DbGrid(this);
    grade->setToolTip(QStringLiteral("Recibos"));
    grade->setDataSource(fonte, {{cp::Data, QStringLiteral("Data")},
                                 {cp::CodigoEmpresa, QStringLiteral("Empresa")},
                                 {cp::RazaoSocial, QStringLiteral("Razão Social")},
                                 {cp::NumDocto, QStringLiteral("Documento")}});
    grade->setMinimumWidth(380);
    layout->addWidget(grade, 2);
    auto *direita = new QVBoxLayout;
    auto *relativo = new QGroupBox(QStringLiteral(" Relativo a "), this);
    auto *rl = new QGridLayout(relativo);
    rl->addWidget(new QLabel(QStringLiteral("Referência"), this), 0, 0);
    rl->addWidget(new QLabel(QStringLiteral("Valor"), this), 0, 1);
    for (int i = 1; i <= 10; ++i) {
        auto *ref = new platform::ui::DbLineEdit(this);
        ref->bind(fonte, contabil::CamposReferencia()[static_cast<size_t>(i - 1)]);
        auto *valor = new platform::ui::DbCurrencyEdit(this);
        valor->bind(fonte, contabil::CamposValor()[static_cast<size_t>(i - 1)]);
        // O valor inteiro cabe na caixa já no tamanho de abertura.
        valor->setMinimumWidth(valor->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 16);
        rl->addWidget(ref, i, 0);
        rl->addWidget(valor, i, 1);
    }
    rl->setColumnStretch(0, 1);
    rl->addWidget(new QLabel(QStringLiteral("* O boleto bancário pode ter até 4 linhas de referência"), this), 11, 0, 1, 2);
    direita->addWidget(relativo);
    auto *recibo = new QGroupBox(QStringLiteral(" Recibo "), this);
    auto *bl = new QHBoxLayout(recibo);
    m_gerar = new QPushButton(QStringLiteral("&Gerar"), this);
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_excluirAtual = new QPushButton(QStringLiteral("&Excluir Atual"), this);
    m_excluirData = new QPushButton(QStringLiteral("Excluir &Data"), this);
    for (QPushButton *b : {m_gerar, m_imprimir, m_excluirAtual, m_excluirData}) {
        b->setAutoDefault(false);
        bl->addWidget(b);
    }
    direita->addWidget(recibo);
    auto *imprimir = new QGroupBox(QStringLiteral(" Imprimir "), this);
    auto *il = new QGridLayout(imprimir);
    m_recibo = new QRadioButton(QStringLiteral("Recibo"), imprimir);
    m_boleto = new QRadioButton(QStringLiteral("Boleto"), imprimir);
    m_relacao = new QRadioButton(QStringLiteral("Relação de Honorários"), imprimir);
    m_recibo->setChecked(true);
    il->addWidget(m_recibo, 0, 0);
    il->addWidget(m_boleto, 1, 0);
    il->addWidget(m_relacao, 2, 0);
    il->addWidget(new QLabel(QStringLiteral("Data Emissão Boleto"), imprimir), 0, 1);
    m_dataEmissao = new QLineEdit(imprimir);
    m_dataEmissao->setInputMask(QStringLiteral("99/99/9999;_"));
    m_dataEmissao->setEnabled(false);
    il->addWidget(m_dataEmissao, 1, 1);
    auto *copias = new QWidget(imprimir);
    auto *cl = new QHBoxLayout(copias);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(new QLabel(QStringLiteral("Cópias"), copias));
    m_umaCopia = new QRadioButton(QStringLiteral("1"), copias);
    m_duasCopias = new QRadioButton(QStringLiteral("2"), copias);
    m_umaCopia->setChecked(true);
    cl->addWidget(m_umaCopia);
    cl->addWidget(m_duasCopias);
    il->addWidget(copias, 2, 1);
    // As setas andam e escolhem dentro de cada grupo de opções: as do que imprimir não
    // passam para as cópias.
    auto *opcoes = new QButtonGroup(imprimir);
    for (QRadioButton *r : {m_recibo, m_boleto, m_relacao})
        opcoes->addButton(r);
    auto *quantas = new QButtonGroup(copias);
    for (QRadioButton *r : {m_umaCopia, m_duasCopias})
        quantas->addButton(r);
    direita->addWidget(imprimir);
    auto *margens = new QGroupBox(QStringLiteral(" Margens do Boleto "), this);
    auto *ml = new QHBoxLayout(margens);
    ml->addWidget(new QLabel(QStringLiteral("Esquerda"), margens));
    m_esquerda = new QLineEdit(margens);
    ml->addWidget(m_esquerda);
    ml->addWidget(new QLabel(QStringLiteral("Topo"), margens));
    m_topo = new QLineEdit(margens);
    ml->addWidget(m_topo);
    direita->addWidget(margens);
    if (!m_impressao.arquivoMargens.isEmpty()) {
        auto lidas = contabil::LerMargens(m_impressao.arquivoMargens);
        if (lidas)
            m_margens = *lidas;
        else
            platform::logFailure(Status(lidas.error()), u"Honorários: margens do boleto");
    }
    m_esquerda->setText(QString::number(m_margens.esquerda));
    m_topo->setText(QString::number(m_margens.topo));
    for (QRadioButton *r : {m_recibo, m_boleto, m_relacao})
        connect(r, &QRadioButton::toggled, this, [this] {
            const bool boleto = m_boleto->isChecked();
            m_dataEmissao->setEnabled(boleto);
            if (!boleto) {
                m_dataEmissao->clear();
                return;
            }
            // Escolhido o boleto, pelo clique ou pelas setas, o foco vai para a data de
            // emissão: depois de a tecla ou o clique terminar, que ainda põe o foco na opção.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_boleto->isChecked() && m_dataEmissao->isEnabled())
                        m_dataEmissao->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        });
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    direita->addWidget(m_fechar);
    layout->addLayout(direita, 3);
    connect(m_gerar, &QPushButton::clicked, this, [this] { FalhaHonorarios(this, GerarClick()); });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { FalhaHonorarios(this, ImprimirClick()); });
    connect(m_excluirAtual, &QPushButton::clicked, this, [this] { FalhaHonorarios(this, ExcluirAtualClick()); });
    connect(m_excluirData, &QPushButton::clicked, this, [this] { FalhaHonorarios(this, ExcluirDataClick()); });
    connect(m_fechar, &QPushButton::clicked, this, [this] {
        if (m_honorarios.isEditing())
            FalhaHonorarios(this, m_honorarios.post());
        accept();
    });
    resize(1000, 500);
}

QRadioButton *THonorariosContador::Opcao(TipoImpressao tipo) const
{
    switch (tipo) {
    case TipoImpressao::Recibo:
        return m_recibo;
    case TipoImpressao::Boleto:
        return m_boleto;
    case TipoImpressao::Relacao:
        break;
    }
    return m_relacao;
}

Status THonorariosContador::ImprimirClick()
{
    if (m_empresas.isEmpty()) {
        platform::ui::showInformation(this, QStringLiteral("Não existe empresa cadastrada no sistema."));
        return {};
    }
    if (m_honorarios.isEmpty()) {
        platform::ui::showInformation(this, QStringLiteral("Não existe recibo para imprimir."));
        return {};
    }
    if (m_honorarios.isEditing())
        if (Status s = m_honorarios.post(); !s)
            return s;
    const QString nome = m_boleto->isChecked() ? QStringLiteral("Boletos Bancários")
        : m_relacao->isChecked()               ? QStringLiteral("Relação de Honorários")
                                               : QStringLiteral("Recibos");
    const auto data = PedirData(this, QStringLiteral("Imprimir ") + nome, m_honorarios.field(cp::Data).displayText());
    if (!data)
        return {};
    contabil::MargensBoleto margens = m_margens;
    if (m_boleto->isChecked()) {
        const auto digitadas = contabil::MargensDigitadas(m_esquerda->text(), m_topo->text());
        if (!digitadas) {
            platform::ui::showError(this, QStringLiteral("As margens do boleto devem ser números inteiros de 0 a 100."));
            return {};
        }
        if (!(*digitadas == m_margens) && !m_impressao.arquivoMargens.isEmpty())
            if (Status s = contabil::GravarMargens(m_impressao.arquivoMargens, *digitadas); !s)
                return s;
        m_margens = margens = *digitadas;
    }
    auto recibos = contabil::RecibosDaData(m_honorarios, *data, m_duasCopias->isChecked() ? 2 : 1);
    if (!recibos)
        return recibos.error();
    if (recibos->empty()) {
        platform::ui::showInformation(this, QStringLiteral("Não existe recibo para imprimir."));
        return {};
    }
    const contabil::EscritorioContador escritorio = m_impressao.escritorio ? m_impressao.escritorio()
                                                                           : contabil::EscritorioContador{};
    platform::report::Document documento;
    if (m_boleto->isChecked()) {
        const QString emissao = m_dataEmissao->hasAcceptableInput() ? m_dataEmissao->text() : QString();
        documento = contabil::ImprimirBoletosHonorarios(*recibos, emissao, margens);
    } else if (m_relacao->isChecked()) {
        documento = contabil::ImprimirRelacaoHonorarios(*recibos, escritorio, *data);
    } else {
        documento = contabil::ImprimirRecibosHonorarios(*recibos, escritorio);
    }
    if (m_impressao.mostrar)
        m_impressao.mostrar(std::move(documento));
    return {};
}

Status THonorariosContador::GerarClick()
{
    if (m_empresas.isEmpty()) {
        platform::ui::showInformation(this, QStringLiteral("Não existe empresa cadastrada no sistema."));
        return {};
    }
    const QString proposta = m_honorarios.isEmpty() ? platform::text::BrDate::formatDate(QDate::currentDate())
                                                    : m_honorarios.field(cp::Data).displayText();
    const auto data = PedirData(this, QStringLiteral("Gerar Recibos"), proposta);
    if (!data)
        return {};
    QStringList linhas;
    const QDate hoje = QDate::currentDate();
    QString padrao = QStringLiteral("Honorários relativos ao mês ") + platform::text::BrFormat::monthName(hoje.month())
        + QStringLiteral("/") + QString::number(hoje.year());
    for (int i = 1; i <= 10; ++i) {
        const auto linha = platform::ui::inputQuery(this, QStringLiteral("Gerar Recibos"),
                                                    QStringLiteral("Informe a Descrição - Linha ") + QString::number(i),
                                                    i == 1 ? padrao : QString());
        if (!linha) {
            if (i == 1)
                return {};
            break;
        }
        linhas << *linha;
        if (linha->isEmpty())
            break;
    }
    common::janelas::TSelEmpresas selecao(this);
    for (Status s = m_empresas.first(); s && !m_empresas.eof(); s = m_empresas.next()) {
        const QString codigo = m_empresas.field(cp::Codigo).asString();
        selecao.listas().acrescentarDisponivel({codigo.leftJustified(4) + QStringLiteral(" - ")
                                                    + m_empresas.field(cp::Razao_Social).asString(),
                                                codigo});
    }
    if (selecao.exec() != QDialog::Accepted)
        return {};
    QStringList codigos;
    for (const auto &item : selecao.listas().selecionadas())
        codigos << item.texto.left(4).trimmed();
    auto gerados = contabil::GerarRecibos(m_honorarios, m_empresas, *data, linhas, codigos);
    return gerados ? Status() : Status(gerados.error());
}

Status THonorariosContador::ExcluirAtualClick()
{
    if (m_honorarios.isEmpty())
        return {};
    if (m_honorarios.state() == platform::db::DatasetState::Insert)
        return m_honorarios.cancel();
    if (m_honorarios.isEditing())
        if (Status s = m_honorarios.cancel(); !s)
            return s;
    if (platform::ui::showMessage(this, platform::ui::MessageKind::Confirmation, QStringLiteral("Excluir o recibo atual?"),
                                  platform::ui::Button::Yes | platform::ui::Button::Cancel)
        != platform::ui::Button::Yes)
        return {};
    return m_honorarios.deleteRecord();
}

Status THonorariosContador::ExcluirDataClick()
{
    if (m_honorarios.isEmpty())
        return {};
    const auto data = PedirData(this, QStringLiteral("Exclusão de Lançamentos"), m_honorarios.field(cp::Data).displayText());
    if (!data)
        return {};
    if (platform::ui::showMessage(this, platform::ui::MessageKind::Confirmation,
                                  QStringLiteral("Excluir todos os recibos de ") + platform::text::BrDate::formatDate(*data)
                                      + QStringLiteral("?"),
                                  platform::ui::Button::Yes | platform::ui::Button::Cancel, {},
                                  platform::ui::Button::Cancel)
        != platform::ui::Button::Yes)
        return {};
    auto apagados = contabil::ExcluirRecibosDaData(m_honorarios, *data);
    return apagados ? Status() : Status(apagados.error());
}

} // namespace fiscal::janelas
