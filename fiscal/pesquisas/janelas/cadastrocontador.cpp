#include "fiscal/pesquisas/janelas/cadastrocontador.h"
#include "platform/errors/logfailure.h"
#include "fiscal/cadastros/janelas/comboprefixo.h"

#include "fiscal/pesquisas/senhacontador.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

QString s(const char *texto) { return QString::fromUtf8(texto); }

} // namespace

TForm3::TForm3(QWidget *parent, platform::db::Dataset &contador, PesquisaMunicipio pesquisarMunicipio)
    : QDialog(parent), m_contador(contador), m_pesquisarMunicipio(std::move(pesquisarMunicipio))
{
    platform::ui::declareHooks(this, {{"pesquisarMunicipio", bool(m_pesquisarMunicipio)}});
    setWindowTitle(QStringLiteral("Contabilista"));
    m_fonte = new platform::ui::DataSource(&m_contador, this);
    m_fonte->setAutoEdit(true);
    // O Esc é o "&Cancelar": desfaz o que foi digitado e fecha, sem pergunta.
    m_fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Cancel);

    auto *layout = new QVBoxLayout(this);
    const auto texto = [this](QFormLayout *form, const char *rotulo, const char *campo, int maximo = 0) {
        auto *edit = new platform::ui::DbLineEdit(this);
        edit->bind(m_fonte, s(campo));
        if (maximo > 0)
            edit->setMaxLength(maximo);
        form->addRow(s(rotulo), edit);
        m_controles.insert(s(campo), edit);
        return edit;
    };

    auto *gerais = new QGroupBox(QStringLiteral(" Dados Gerais "), this);
    auto *fg = new QFormLayout(gerais);
    texto(fg, "Razão Social / Denominação", fiscal::campos::Razao_Social);
    texto(fg, "Especificação / Ramo de atividade", fiscal::campos::Especificacao);
    texto(fg, fiscal::campos::Endereco, fiscal::campos::Endereco);
    texto(fg, fiscal::campos::Numero, fiscal::campos::Numero);
    texto(fg, fiscal::campos::Complemento, fiscal::campos::Complemento);
    texto(fg, fiscal::campos::Bairro, fiscal::campos::Bairro);
    texto(fg, fiscal::campos::Cidade, fiscal::campos::Cidade);
    texto(fg, fiscal::campos::Cep, fiscal::campos::Cep, 10);
    texto(fg, fiscal::campos::UF, fiscal::campos::Estado);
    texto(fg, "CNPJ/CEI/CPF  (com ponto)", fiscal::campos::CGC_CEI);
    texto(fg, fiscal::campos::Telefone, fiscal::campos::Telefone);
    texto(fg, fiscal::campos::Fax, fiscal::campos::Fax);
    auto *tipo = new ComboPrefixo(this, 1, ComboPrefixo::Item::Ultimo);
    tipo->addItems({QStringLiteral("1 - Cnpj"), QStringLiteral("2 - Cei"), QStringLiteral("3 - Cpf")});
    tipo->setToolTip(QStringLiteral("Tipo de Inscrição"));
    tipo->bind(m_fonte, fiscal::campos::TipoInscr);
    fg->addRow(QStringLiteral("Tipo Inscrição"), tipo);
    m_controles.insert(fiscal::campos::TipoInscr, tipo);
    auto *municipio = new QHBoxLayout;
    auto *codMun = new platform::ui::DbLineEdit(this);
    codMun->bind(m_fonte, fiscal::campos::Cod_Mun);
    codMun->setToolTip(QStringLiteral("Código do Município para Rais"));
    m_controles.insert(fiscal::campos::Cod_Mun, codMun);
    m_pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    m_pesquisar->setAutoDefault(false);
    m_pesquisar->setEnabled(static_cast<bool>(m_pesquisarMunicipio));
    municipio->addWidget(codMun, 1);
    municipio->addWidget(m_pesquisar);
    fg->addRow(QStringLiteral("Cód. Mun. SPED"), municipio);
    layout->addWidget(gerais);

    auto *contabilista = new QGroupBox(QStringLiteral(" Dados do Contabilista "), this);
    auto *fc = new QFormLayout(contabilista);
    texto(fc, fiscal::campos::Nome, fiscal::campos::Nome_do_Contabilista);
    texto(fc, fiscal::campos::Endereco, fiscal::campos::Endereco_residencial);
    texto(fc, fiscal::campos::Bairro, fiscal::campos::Bairro_2);
    texto(fc, fiscal::campos::Cidade, fiscal::campos::Cidade_2);
    texto(fc, "U.F.", fiscal::campos::Estado_2);
    texto(fc, "C.P.F./M.F.", fiscal::campos::CPF)->setInputMask(QStringLiteral("999.999.999-99;_"));
    texto(fc, "Identidade (R.G.)", fiscal::campos::RG);
    texto(fc, "C.R.C.", fiscal::campos::CRC);
    texto(fc, fiscal::campos::Email, fiscal::campos::Email);
    texto(fc, fiscal::campos::Cargo, fiscal::campos::Cargo);
    auto *assina = new platform::ui::DbCheckBox(QStringLiteral("Assina documentos"), this);
    assina->bind(m_fonte, fiscal::campos::Assina_documentos);
    fc->addRow(assina);
    m_controles.insert(fiscal::campos::Assina_documentos, assina);
    // O diálogo da senha fica escondido, como sempre esteve; a senha nunca é mostrada.
    m_definirSenha = new QPushButton(QStringLiteral("&Definir Senha  ..."), this);
    m_definirSenha->setAutoDefault(false);
    m_definirSenha->setVisible(false);
    fc->addRow(m_definirSenha);
    layout->addWidget(contabilista);

    auto *botoes = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_ok->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (const platform::Status st = BitBtn2Click(); !st)
            platform::ui::showError(this, st.error());
    });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(m_pesquisar, &QPushButton::clicked, this, [this] {
        if (const platform::Status st = BttnPesquisarClick(); !st)
            platform::ui::showError(this, st.error());
    });
    connect(m_definirSenha, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

platform::Status TForm3::BitBtn2Click()
{
    if (const platform::Status valores = m_fonte->updateRecord(); !valores)
        return valores;
    if (m_contador.isEditing()) {
        const platform::Status gravada = m_contador.post();
        if (!gravada)
            return gravada;
    }
    done(QDialog::Accepted);
    return {};
}

void TForm3::BitBtn3Click()
{
    if (m_contador.isEditing())
        platform::logFailure(m_contador.cancel(), u"cadastro do contabilista: desfazer a edição");
    done(QDialog::Rejected);
}

void TForm3::reject() { BitBtn3Click(); }

platform::Status TForm3::BttnPesquisarClick()
{
    if (!m_pesquisarMunicipio)
        return {};
    if (!m_contador.isEditing()) {
        const platform::Status editando = m_contador.isEmpty() ? m_contador.append() : m_contador.edit();
        if (!editando)
            return editando;
    }
    const auto escolhido = m_pesquisarMunicipio(this);
    if (escolhido && !escolhido->first.isEmpty()) {
        m_contador.field(fiscal::campos::Cod_Mun).setAsString(escolhido->first);
        m_contador.field(fiscal::campos::Cidade).setAsString(escolhido->second);
    }
    return {};
}

void TForm3::BitBtn1Click()
{
    TForm4 senha(this, m_contador, m_fonte);
    senha.exec();
}

TForm4::TForm4(QWidget *parent, platform::db::Dataset &contador, platform::ui::DataSource *fonte)
    : QDialog(parent), m_contador(contador)
{
    setWindowTitle(QStringLiteral("Vorn"));
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Entre com os dados "), this);
    auto *form = new QFormLayout(grupo);
    m_identificacao = new platform::ui::DbLineEdit(this);
    m_identificacao->bind(fonte, fiscal::campos::Identificacao);
    m_senha = new QLineEdit(this);
    m_confirmacao = new QLineEdit(this);
    for (QLineEdit *e : {m_senha, m_confirmacao}) {
        platform::ui::hideTypedSecret(e);
        e->setMaxLength(20);
    }
    form->addRow(QStringLiteral("Identificação do Usuário"), m_identificacao);
    form->addRow(QStringLiteral("Senha"), m_senha);
    form->addRow(QStringLiteral("Confirmação da Senha"), m_confirmacao);
    layout->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (const platform::Status st = Button1Click(); !st)
            platform::ui::showError(this, st.error());
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    m_identificacao->setFocus();
}

platform::Status TForm4::Button1Click()
{
    const QString recusa = pesquisas::RecusaConfirmacaoSenha(m_senha->text(), m_confirmacao->text());
    if (!recusa.isEmpty()) {
        platform::ui::showWarning(this, recusa);
        m_senha->setFocus();
        return {};
    }
    if (!m_contador.isEditing()) {
        const platform::Status editando = m_contador.isEmpty() ? m_contador.append() : m_contador.edit();
        if (!editando)
            return editando;
    }
    m_contador.field(fiscal::campos::Senha).setAsString(pesquisas::ResumoSenhaContador(m_senha->text()));
    m_senha->clear();
    m_confirmacao->clear();
    done(QDialog::Accepted);
    return {};
}

} // namespace fiscal::janelas
