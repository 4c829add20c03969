// O cadastro de empresas.
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "platform/ui/reachkey.h"
#include "platform/ui/servicehooks.h"
#include "platform/errors/logfailure.h"

#include "fiscal/cadastros/codigoempresa.h"
#include "fiscal/cadastros/copiaempresafolha.h"
#include "fiscal/cadastros/pesquisaempresa.h"
#include "fiscal/cadastros/escolhasempresa.h"
#include "fiscal/cadastros/regrasempresa.h"
#include "common/regras/facilitadigitacao.h"
#include "fiscal/cadastros/janelas/escolhas.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/command.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

// Como um campo aparece na janela.
enum class TipoCampoEmpresa { Texto, Data, Moeda, Numero, Leitura, SimNao, Logico, Combo, Senha, Nota, Ajuda };

// Um campo de uma página: rótulo, campo gravado e como aparece.
struct DefCampoEmpresa {
    const char *rotulo;
    const char *campo;
    TipoCampoEmpresa tipo = TipoCampoEmpresa::Texto;
    const char *escolha = "";  // diálogo de escolha ("TAliqLP"...) ou "" quando não há
    const char *dica = "";
    QStringList itens = {};
    bool quadro = false;  // o campo fica num quadro próprio, com o rótulo por legenda
};

namespace {

using Tipo = TipoCampoEmpresa;

using platform::ui::DataSource;
using platform::ui::DbCheckBox;
using platform::ui::DbComboBox;
using platform::ui::DbCurrencyEdit;
using platform::ui::DbDateEdit;
using platform::ui::DbLineEdit;
using platform::ui::FieldControl;

QString u(const char *t) { return QString::fromUtf8(t); }

// Um campo lógico escolhido entre dois botões de rádio (verdadeiro e falso).
class DbRadioLogico : public QGroupBox, public FieldControl {
public:
    DbRadioLogico(const QString &titulo, const QString &verdadeiro, const QString &falso, QWidget *parent)
        : QGroupBox(titulo, parent)
    {
        auto *l = new QVBoxLayout(this);
        m_sim = new QRadioButton(verdadeiro, this);
        m_nao = new QRadioButton(falso, this);
        l->addWidget(m_sim);
        l->addWidget(m_nao);
        m_grupo.addButton(m_sim);
        m_grupo.addButton(m_nao);
        connect(&m_grupo, &QButtonGroup::buttonClicked, this, [this] {
            if (!m_editavel || !userEdited()) {
                reload();
                return;
            }
            if (platform::Status s = commit(); !s) {
                if (!platform::ui::isSilentAbort(s))
                    platform::ui::showError(this, s.error());
                reload();
            }
        });
    }
    QWidget *widget() override { return this; }
    /// O foco vai à opção marcada (à primeira quando nenhuma está).
    void focar() { (m_nao->isChecked() ? m_nao : m_sim)->setFocus(Qt::OtherFocusReason); }

protected:
    void showValue(platform::db::Field *f) override
    {
        m_grupo.setExclusive(false);
        m_sim->setChecked(f && !f->isNull() && f->asBool());
        m_nao->setChecked(f && !f->isNull() && !f->asBool());
        m_grupo.setExclusive(true);
    }
    platform::Status storeValue(platform::db::Field &f) override
    {
        if (!m_sim->isChecked() && !m_nao->isChecked())
            return {};
        if (!f.setAsBool(m_sim->isChecked()))
            return f.dataset().lastError();
        return {};
    }
    void setEditAllowed(bool editavel) override { m_editavel = editavel; }

private:
    QRadioButton *m_sim;
    QRadioButton *m_nao;
    QButtonGroup m_grupo;
    bool m_editavel = false;
};

// O campo do código: editável só enquanto a empresa está sendo incluída. Mudar o
// código de uma empresa gravada separaria dela os seus arquivos, que levam o código
// no nome; por isso o estado vem do próprio cadastro, e uma inclusão cancelada, uma
// gravação ou uma edição devolvem o campo à leitura.
class CampoCodigo : public DbLineEdit {
public:
    using DbLineEdit::DbLineEdit;

protected:
    void setEditAllowed(bool editavel) override
    {
        const platform::db::Dataset *ds = dataSource() ? dataSource()->dataset() : nullptr;
        const bool incluindo = ds && ds->state() == platform::db::DatasetState::Insert;
        platform::ui::lockBox(this, !editavel || !incluindo);
    }
};

// Um campo mostrado e preenchido só pelo seu diálogo.
class CampoLeitura : public DbLineEdit {
public:
    using DbLineEdit::DbLineEdit;

protected:
    void setEditAllowed(bool) override { setReadOnly(true); }
};

using DefCampo = DefCampoEmpresa;

enum class Especial { Nenhum, InscricoesSubstituto };

// Um quadro de uma página (sem legenda: os campos soltos na página).
struct Secao {
    const char *titulo = "";
    const char *dica = "";
    std::vector<DefCampo> campos = {};
    bool oculta = false;           // os dados da GIA ficam escondidos
    bool dentroDaAnterior = false;  // dentro do quadro anterior
    Especial especial = Especial::Nenhum;
};

std::vector<Secao> secoesDaPagina(int pagina)
{
    switch (pagina) {
    case 0:
        return {{"", "", {
            {fiscal::campos::Razao_Social, fiscal::campos::Razao_Social},
            {fiscal::campos::Nome_Fantasia, fiscal::campos::Nome_Fantasia},
            {fiscal::campos::Cod_da_natureza_juridica, fiscal::campos::Cod_da_natureza_juridica},
            {"CNAE", fiscal::campos::NovoCNAE},
            {"Mensalidade do Contabilista", fiscal::campos::Vlr_Honorario_Contador, Tipo::Moeda, "",
             "Valor cobrado pelo Contabilista mensalmente"},
            {fiscal::campos::Telefone, fiscal::campos::Telefone},
            {fiscal::campos::Fax, fiscal::campos::Fax},
            {fiscal::campos::Endereco, fiscal::campos::Endereco},
            {fiscal::campos::Numero, fiscal::campos::Numero},
            {fiscal::campos::Complemento, fiscal::campos::Complemento},
            {fiscal::campos::Bairro, fiscal::campos::Bairro},
            {"Cód. Mun. (F2)", fiscal::campos::COD_MUN},
            {fiscal::campos::Municipio, fiscal::campos::Municipio},
            {fiscal::campos::UF, fiscal::campos::UF},
            {fiscal::campos::Cep, fiscal::campos::Cep},
            {fiscal::campos::Caixa_Postal, fiscal::campos::Caixa_Postal},
            {"Correio Eletrônico  -  E-Mail", fiscal::campos::Correio_Eletronico},
            {"Nome do Titular/Sócio Gerente", fiscal::campos::Pessoa_p_Contato},
            {"CNPJ/MF", fiscal::campos::CGC_MF},
            {fiscal::campos::CEI_INSS, fiscal::campos::CEI_INSS},
            {"Insc. Estadual", fiscal::campos::Inscricao_Estadual},
            {"Insc. Municipal", fiscal::campos::Inscricao_Municipal},
            {"NIRE", fiscal::campos::NIRC},
            {"Data Insc. Junta", fiscal::campos::Data_de_reg_na_Junta, Tipo::Data},
            {fiscal::campos::Capital_Nominal, fiscal::campos::Capital_Nominal, Tipo::Moeda},
            {fiscal::campos::Capital_Integralizado, fiscal::campos::Capital_Integralizado, Tipo::Moeda},
            // O porte, que leva à página seguinte ao sair, é o último campo da página:
            // o Tab segue a tela de cima para baixo.
            {"CNAE Ant.", fiscal::campos::CNAE},
            {fiscal::campos::Descricao_do_porte, fiscal::campos::Descricao_do_porte, Tipo::Leitura, "TPorte"},
        }}};
    case 1:
        return {
            {" Dados p/ apuração do Simples ", "Preencha este quadro para empresa OPTANTES pelo simples", {
                {"% acrésc.:", fiscal::campos::Perc_de_acrescimo, Tipo::Numero},
                {"Fat. do ano ant.", fiscal::campos::Fat_do_ano_anterior, Tipo::Moeda},
                {" Alíq. do Simples ", fiscal::campos::Aliq_do_Simples, Tipo::Texto, "TTabelaSimples", "", {}, true},
                {"Acrescentar 50% na alíq. do simples", fiscal::campos::AdicReceServ, Tipo::SimNao},
                {"se a receita de serviços acumulada for superior a 30% do faturamento total acumulado", "",
                 Tipo::Nota},
            }},
            {"", "", {
                {" Tipo de empresa ", fiscal::campos::Tipo_de_empresa, Tipo::Texto, "TTipodeEmpresa", "", {}, true},
                {" Tipo de Estab. ", fiscal::campos::Tipo_de_estabelecimento, Tipo::Texto, "TTipodeEstabelecimento", "", {}, true},
            }},
            {" Impostos Federais   (Empresas não optante p/ Simples) ",
             "Preencha este quadro para empresa NÃO OPTANTES pelo simples", {
                {"L. Presumido", fiscal::campos::Aliq_do_Lucro_Presumido, Tipo::Numero, "TAliqLP"},
                {"IRPJ", fiscal::campos::Aliq_do_IR, Tipo::Numero, "TAliqIRPJ"},
                {"BC da Contrib. Social", fiscal::campos::Aliq_da_BC_da_CS, Tipo::Numero, "TBCdaCS"},
                {"Contrib. Social", fiscal::campos::Aliq_da_CS, Tipo::Numero, "TAliqCS"},
                {"Cofins", fiscal::campos::Aliq_do_Cofins, Tipo::Numero, "TAliqCofins"},
                {"PIS", fiscal::campos::Aliq_do_PIS, Tipo::Numero, "TAliqPIS"},
                {"Apurar IRPJ/CSSL", fiscal::campos::IRPJ_p_lancamento, Tipo::Logico, "",
                 "Para empresas com várias alíquotas de IRPJ"},
                {"Cofins não cumulativo", fiscal::campos::CofinsNaoCumulativo, Tipo::SimNao, "",
                 "Aproveita o crédito do imposto nas compras"},
                {"Pis não cumulativo", fiscal::campos::PisNaoCumulativo, Tipo::SimNao, "",
                 "Aproveita o crédito do imposto nas compras"},
                {"Período de apuração IRPJ/CSSL", fiscal::campos::PrdoAprcIRPJCSSL, Tipo::Combo, "", "",
                 {QStringLiteral("10- Mensal"), QStringLiteral("30- Trimestral")}},
            }},
            {"", "", {
                {" Cód. Empresa Matriz ", fiscal::campos::CodEmprMatriz, Tipo::Texto, "", "", {}, true},
            }},
            {" Simples Nacional ", "", {
                {"Anexo Principal", fiscal::campos::SN_AnexoPrincipal, Tipo::Leitura},
                {"Fat. Ano Anterior", fiscal::campos::SN_FatAnoAnterior, Tipo::Moeda},
                {"Alíquota", fiscal::campos::SN_UltmAliq, Tipo::Numero},
                {"Cód. Acesso Portal Simples Nacional", fiscal::campos::CodAcessoRFB, Tipo::Senha},
                {"Múltiplos anexos", fiscal::campos::SN_VariosAnexos, Tipo::SimNao},
                {"Atividades impeditivas", "", Tipo::Ajuda},
                {"AJUSTES NA ALÍQUOTA DO SIMPLES NACIONAL:", "", Tipo::Nota},
                {"Obs.: Os ajustes podem ser positivos ou negativos", "", Tipo::Nota},
                {"IRPJ", fiscal::campos::SN_AliqIRPJ, Tipo::Numero},
                {"CSLL", fiscal::campos::SN_AliqCSLL, Tipo::Numero},
                {"Cofins", fiscal::campos::SN_AliqCofins, Tipo::Numero},
                {"Pis", fiscal::campos::SN_AliqPis, Tipo::Numero},
                {"Inss", fiscal::campos::SN_AliqInss, Tipo::Numero},
                {"Icms", fiscal::campos::SN_AliqIcms, Tipo::Numero},
                {"Ipi", fiscal::campos::SN_AliqIpi, Tipo::Numero},
                {"Iss", fiscal::campos::SN_AliqIss, Tipo::Numero},
            }},
            {"", "", {
                {"Contribuinte do Ipi", fiscal::campos::Contribuinte_do_IPI, Tipo::Logico},
            }},
        };
    case 2:
        return {
            {"", "", {
                {fiscal::campos::Contribuinte_do_ICMS, fiscal::campos::Contribuinte_do_ICMS, Tipo::Logico},
                {fiscal::campos::Contribuinte_do_ISS, fiscal::campos::Contribuinte_do_ISS, Tipo::Logico},
                {"Alíquota ISS %", fiscal::campos::AliqISS, Tipo::Numero},
                {"Alíquota ICMS %", fiscal::campos::AliqIcms, Tipo::Numero},
            }},
            {" Dados Gerais Icms", "", {
                {fiscal::campos::Reducao_de_BC_no_ICMS, fiscal::campos::Reducao_de_BC_no_ICMS, Tipo::Logico},
                {fiscal::campos::ICMS_Ret_S_Trib, fiscal::campos::ICMS_Ret_S_Trib, Tipo::Logico},
                {fiscal::campos::ICMS_fixado_p_periodo, fiscal::campos::ICMS_fixado_p_periodo, Tipo::Moeda},
                {" Regime ", fiscal::campos::Regime, Tipo::Texto, "TRegimeICMS", "", {}, true},
                {"Sintegra: Registro 88", fiscal::campos::ExportaRegistro88, Tipo::SimNao},
                {"Registro 88 sem movimento", fiscal::campos::Registro88SemMov, Tipo::SimNao},
            }},
            // Os dados da GIA não aparecem na janela: o arquivo da GIA lê os valores
            // gravados (tipo normal quando vazio) e a regra do regime ainda esvazia
            // o número de empregados.
            {"", "", {
                {fiscal::campos::Motivo_p_substituicao, fiscal::campos::Motivo_p_substituicao},
                {fiscal::campos::Gia_anterior_em_disquete, fiscal::campos::Gia_anterior_em_disquete, Tipo::Logico},
                {" Tipo GIA ", fiscal::campos::Tipo_de_Gia, Tipo::Texto, "TTipoGIA", "", {}, true},
                {fiscal::campos::No_Empreg_Producao, fiscal::campos::No_Empreg_Producao, Tipo::Numero},
                {fiscal::campos::No_Empreg_Outros, fiscal::campos::No_Empreg_Outros, Tipo::Numero},
            }, true, true},
            {" Inscrição Estadual de Contribuinte Substituto em outras Unidades da Federação ", "", {}, false, false,
             Especial::InscricoesSubstituto},
            {" Dados gerais Icms (Optantes pelo Simples Paulista) ", "", {
                {"Optante Simples Paulista", fiscal::campos::Optante_Simples_Estadual, Tipo::Logico},
                {"BC Simples Paulista", fiscal::campos::BC_Simples_Estadual, Tipo::Numero},
                {"Aliq. Simples Paulista", fiscal::campos::Aliq_Simples_Estadual, Tipo::Numero},
                {"Classe Simples Paulista  (A ou B - Preencher somente para EPP)", fiscal::campos::Classe_Simples_Estadual},
            }},
        };
    case 3:
        return {
            {"", "", {
                {"Cód. Empresa no VornFolha", fiscal::campos::CodEmpresaDP},
            }},
            {" Dados para o WebVorn (internet) ", "", {
                {"Cód. Empresa no WebVorn", fiscal::campos::CodgEmprRedoZazo},
                {"Exporta imagem no formato jpg? (S/N)", fiscal::campos::ExptImgRedoZazo},
            }},
            {" Dados para impressão do Balanço e Simples Nacional ", "", {
                {"Nome do sócio", fiscal::campos::Blco_NomeSocio},
                {"Cargo", fiscal::campos::Blco_CargoSocio},
                {"CPF (sem pontos)", fiscal::campos::CPFSocio},
                {"RG", fiscal::campos::RGSocio},
                {"Nº Último IRPF", fiscal::campos::NumrReciboUltmIRPF, Tipo::Texto, "",
                 "Número do último recibo de entrega da declaração de IRPF"},
                {"Nome do contabilista", fiscal::campos::Blco_NomeContador},
                {"Cargo", fiscal::campos::Blco_CargoContador},
                {"CPF (sem pontos)", fiscal::campos::CPFContador},
                {"RG", fiscal::campos::RGContador},
            }},
        };
    default:
        return {
            {"", "", {
                {"Cód. da Finalidade  do Arquivo", fiscal::campos::Sped_Cod_Fin, Tipo::Combo, "", "",
                 {QStringLiteral("0 - Remessa do arquivo original"), QStringLiteral("1 - Remessa do arquivo substituto")}},
                {"Data inicial", fiscal::campos::Sped_Dt_Ini, Tipo::Data},
                {"Data final", fiscal::campos::Sped_Dt_Fin, Tipo::Data},
                {"Inscrição Suframa", fiscal::campos::Suframa},
                {"Razão Social com até 60 caracteres", fiscal::campos::RazaoSocial60},
                {"Nome Fantasia com até 60 caracteres", fiscal::campos::Fantasia},
                {"Perfil de apresentação do arquivo", fiscal::campos::Sped_Ind_Perfil, Tipo::Combo, "", "",
                 {QStringLiteral("A - Perfil A"), QStringLiteral("B - Perfil B"), QStringLiteral("C - Perfil C")}},
                {"Indicador de tipo de atividade", fiscal::campos::Sped_Ind_Ativ, Tipo::Combo, "", "",
                 {QStringLiteral("0 - Industrial ou equiparado a industrial"), QStringLiteral("1 - Outros")}},
                {"Exporta para o SPED", fiscal::campos::ExportaSped, Tipo::SimNao},
                {"Período Apuração do IPI", fiscal::campos::Sped_Ind_PerApurIpi, Tipo::Combo, "", "",
                 {QStringLiteral("   - Não apura IPI"), QStringLiteral("0 - Mensal"), QStringLiteral("1 - Decendial")}},
                {"Conta contábil analítica padrão", fiscal::campos::Sped_Cod_Cta_Padr},
            }},
            {" Padrão para Contas a Receber e a Pagar ", "", {
                {"Emitente", fiscal::campos::CtaRP_Ind_Emit, Tipo::Combo, "", "", {QStringLiteral("0 - Emissão própria"), QStringLiteral("1 - Terceiros")}},
                {"Tipo de Título", fiscal::campos::CtaRP_Ind_Tit, Tipo::Combo, "", "",
                 {QStringLiteral("00 - Duplicata"), QStringLiteral("01 - Cheque"), QStringLiteral("02 - Promissória"), QStringLiteral("03 - Recibo"),
                  QStringLiteral("99 - Outros (use o campo descrição)")}},
                {"Descrição (somente quando tipo igual a 99)", fiscal::campos::CtaRP_Descr_Tit},
            }},
        };
    }
}

const char *const kTitulosPaginas[] = {"&Identificação", "Impostos Federais", "Icms/Iss", "Outras informações",
                                       "Sped"};

// Um botão que não fica com o foco nem vira o botão padrão da janela (o Enter num
// campo não pode disparar a cópia para a folha nem o anexo).
QPushButton *botaoSemPadrao(const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// O botão de escolha ao lado de um campo, sem foco, como um botão de ferramenta: pelo
// teclado, o F2 no campo faz o que ele faz.
QToolButton *botaoEscolha(QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    platform::ui::declareReachKey(b, QStringLiteral("F2 no campo"));
    return b;
}

// O foco vai de `campo` a um campo que vem antes dele na mesma página (Shift+Tab, um
// clique ou a tecla de atalho de um campo de cima).
bool campoAnteriorDaPagina(QWidget *campo, QWidget *destino, QWidget *pagina)
{
    if (!destino || !pagina->isAncestorOf(destino))
        return false;
    for (QWidget *w = campo->previousInFocusChain(); w && w != campo && pagina->isAncestorOf(w);
         w = w->previousInFocusChain())
        if (w == destino || (w->isAncestorOf(destino) && !w->isAncestorOf(campo)))
            return true;
    return false;
}

} // namespace

TCadastraEmpresa::TCadastraEmpresa(QWidget *parent, ConjuntosCadastroEmpresa conjuntos, const QString &exercicio,
                                   ServicosCadastroEmpresa servicos)
    : TModelForm(parent), m_conjuntos(conjuntos), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_servicos.pesquisarEmpresa)},
                                      {"pesquisarMunicipio", bool(m_servicos.pesquisarMunicipio)}});
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(803, 640);
    Panel4()->setText(QStringLiteral("Empresas"));
    ScrollBox1()->setVisible(false);

    m_fonte = new DataSource(m_conjuntos.empresas, this);
    m_tbEmpresasCad = std::make_unique<platform::db::Table>(&m_conjuntos.empresas->session());
    m_tbEmpresasCad->setName(QStringLiteral("TbEmpresasCad"));
    m_tbEmpresasCad->setDatabaseName(QStringLiteral("JubFolha2"));
    m_tbEmpresasCad->setTableName(QStringLiteral("Empresas.DB"));
    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(BitBtn3());

    m_paginas = new QTabWidget(this);
    for (int i = 0; i < 5; ++i)
        m_paginas->addTab(montarPagina(i), u(kTitulosPaginas[i]));
    corpo()->addWidget(m_paginas, 1);

    auto *rodape = new QHBoxLayout;
    m_exercicio = new QLabel(cadastros::LegendaExercicio(exercicio), this);
    m_razaoRodape = new QLabel(this);
    QFont negrito = m_razaoRodape->font();
    negrito.setBold(true);
    m_razaoRodape->setFont(negrito);
    rodape->addWidget(m_exercicio);
    rodape->addWidget(m_razaoRodape, 1);
    corpo()->addLayout(rodape);

    // O menu de contexto da janela; o F2 do item vale em qualquer campo.
    m_menuContexto = new QMenu(this);
    m_pesquisaCampo = m_menuContexto->addAction(QStringLiteral("Pesquisar no campo atual"));
    m_pesquisaCampo->setShortcut(QKeySequence(Qt::Key_F2));
    m_pesquisaCampo->setShortcutContext(Qt::WindowShortcut);
    addAction(m_pesquisaCampo);
    connect(m_pesquisaCampo, &QAction::triggered, this, [this] { PesquisaCampoClick(); });
    // Desligado só enquanto o menu está aberto, para o atalho continuar valendo.
    connect(m_menuContexto, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { m_pesquisaCampo->setEnabled(true); }); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { mostrarMenuContexto(mapToGlobal(p)); });

    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int pagina) { focarPagina(pagina); });
    for (int pagina = 0; pagina < m_paginas->count(); ++pagina)
        ordenarUltimoCampo(pagina);

    connect(m_fonte, &DataSource::changed, this, [this](int mudanca, int indice) {
        atualizarRodape();
        auto *ds = m_conjuntos.empresas;
        if (mudanca == static_cast<int>(platform::db::DatasetChange::FieldValue) && indice >= 0
            && indice < ds->fieldCount() && ds->field(indice).name() == fiscal::campos::Regime)
            platform::logFailure(cadastros::AoMudarRegime(*ds, ds->field(indice).asString()),
                                 u"cadastro de empresas: mudança de regime");
    });
    setDataSource(m_fonte);
    // Neste cadastro andar grava sem perguntar, e Esc cancela a empresa em edição.
    m_fonte->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Cancel);
    ligarCodigo();
    atualizarRodape();
}

QWidget *TCadastraEmpresa::montarPagina(int pagina)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    auto *conteudo = new QWidget;
    auto *layout = new QVBoxLayout(conteudo);

    if (pagina == 0) {
        auto *form = new QFormLayout;
        layout->addLayout(form);
        auto *linha = new QHBoxLayout;
        m_codigo = new CampoCodigo(conteudo);
        m_codigo->bind(m_fonte, fiscal::campos::Codigo);
        m_codigo->setMaxLength(4);
        m_controles.insert(fiscal::campos::Codigo, m_codigo);
        m_botaoPesquisa = botaoEscolha(conteudo);
        connect(m_botaoPesquisa, &QToolButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return SpeedButton2Click(); }); });
        linha->addWidget(m_codigo);
        linha->addWidget(m_botaoPesquisa);
        linha->addStretch(1);
        form->addRow(QStringLiteral("Código"), linha);
    }
    if (pagina == 1) {
        auto *optante = new DbRadioLogico(QStringLiteral(" Apuração de Impostos Federais  "),
                                          QStringLiteral("Optante pelo Simples/Simples Nacional"),
                                          QStringLiteral("Não Optante"), conteudo);
        optante->bind(m_fonte, fiscal::campos::Optante_pelo_Simples);
        m_controles.insert(fiscal::campos::Optante_pelo_Simples, optante);
        layout->addWidget(optante);
    }

    QWidget *anterior = nullptr;
    for (const Secao &secao : secoesDaPagina(pagina)) {
        if (secao.especial == Especial::InscricoesSubstituto) {
            anterior = montarInscricoesSubstituto(conteudo);
            layout->addWidget(anterior);
            continue;
        }
        // O quadro é criado antes dos campos, que nascem já dentro dele: a ordem do
        // Tab é a ordem de criação.
        QWidget *pai = secao.dentroDaAnterior && anterior ? anterior : conteudo;
        QWidget *quadro = *secao.titulo ? new QGroupBox(u(secao.titulo), pai) : new QWidget(pai);
        if (*secao.dica)
            quadro->setToolTip(u(secao.dica));
        auto *form = new QFormLayout(quadro);
        if (!*secao.titulo)
            form->setContentsMargins(0, 0, 0, 0);
        for (const DefCampo &c : secao.campos)
            montarCampo(c, quadro, form);
        if (secao.dentroDaAnterior && anterior) {
            if (auto *formAnterior = qobject_cast<QFormLayout *>(anterior->layout()))
                formAnterior->addRow(quadro);
        } else {
            layout->addWidget(quadro);
        }
        if (secao.oculta) {
            quadro->setVisible(false);
            m_grupoGia = quadro;
        }
        if (!secao.dentroDaAnterior)
            anterior = quadro;
    }

    if (pagina == 0) {
        // A razão social tem no F2 o seletor de empresa.
        m_botaoDoControle.insert(m_controles.value(fiscal::campos::Razao_Social), m_botaoPesquisa);
        // O CNPJ e a inscrição estadual conferidos ao sair, como no cadastro de participantes.
        // A inscrição depende da UF, que vem antes dela: voltar a um campo anterior da
        // página (para corrigir a UF) não a confere; ela é conferida ao sair para a frente.
        const auto conferir = [this, conteudo](QWidget *controle, QString (*recusa)(const platform::db::Dataset &),
                                               bool conferirAoVoltar) {
            if (!controle)
                return;
            m_verificacoes->attach(controle, [this, controle, recusa, conteudo,
                                              conferirAoVoltar](platform::ui::FieldExit &saida) -> platform::Status {
                if (!m_conjuntos.empresas->isEditing())
                    return {};
                if (auto *fc = dynamic_cast<FieldControl *>(controle)) {
                    if (platform::Status s = fc->commit(); !s)
                        return s;
                }
                if (!conferirAoVoltar && campoAnteriorDaPagina(controle, saida.destination(), conteudo))
                    return {};
                if (const QString texto = recusa(*m_conjuntos.empresas); !texto.isEmpty()) {
                    platform::ui::showError(this, texto);
                    return platform::ui::silentAbort();
                }
                return {};
            });
        };
        conferir(m_controles.value(fiscal::campos::CGC_MF), &cadastros::RecusaCnpjEmpresa, true);
        conferir(m_controles.value(fiscal::campos::Inscricao_Estadual), &cadastros::RecusaInscricaoEmpresa, false);
    }
    if (pagina == 2) {
        QWidget *regime = m_controles.value(fiscal::campos::Regime);
        // A regra do regime vale a cada tecla, antes de o texto chegar ao campo.
        if (auto *texto = qobject_cast<QLineEdit *>(regime))
            connect(texto, &QLineEdit::textEdited, this, [this](const QString &digitado) {
                platform::logFailure(cadastros::AoMudarRegime(*m_conjuntos.empresas, digitado),
                                     u"cadastro de empresas: mudança de regime");
            });
        m_verificacoes->attach(regime, [this, regime](platform::ui::FieldExit &) -> platform::Status {
            if (auto *fc = dynamic_cast<FieldControl *>(regime)) {
                if (platform::Status s = fc->commit(); !s)
                    return s;
            }
            return cadastros::AoSairRegime(*m_conjuntos.empresas);
        });
    }
    layout->addStretch();
    area->setWidget(conteudo);
    return area;
}

void TCadastraEmpresa::montarCampo(const DefCampoEmpresa &c, QWidget *quadro, QFormLayout *form)
{
    if (c.tipo == Tipo::Nota) {
        auto *nota = new QLabel(u(c.rotulo), quadro);
        nota->setWordWrap(true);
        form->addRow(nota);
        return;
    }
    if (c.tipo == Tipo::Ajuda) {
        auto *impeditivas = botaoSemPadrao(u(c.rotulo), quadro);
        impeditivas->setObjectName(QStringLiteral("Label60"));
        impeditivas->setFlat(true);
        // O Tab chega a ele como a qualquer botão: a ajuda abre também pelo espaço.
        impeditivas->setCursor(Qt::PointingHandCursor);
        connect(impeditivas, &QPushButton::clicked, this, [this] {
            TFrmAjuda ajuda(this, cadastros::TextoAtividadesImpeditivas());
            ajuda.exec();
        });
        form->addRow(impeditivas);
        return;
    }

    const QString campo = u(c.campo);
    // Um campo com quadro próprio fica dentro dele, com a legenda no lugar do rótulo.
    QGroupBox *quadroCampo = c.quadro ? new QGroupBox(u(c.rotulo), quadro) : nullptr;
    QWidget *pai = quadroCampo ? static_cast<QWidget *>(quadroCampo) : quadro;
    QWidget *w = nullptr;
    FieldControl *fc = nullptr;
    switch (c.tipo) {
    case Tipo::Data: {
        auto *e = new DbDateEdit(pai);
        e->setTypingAid([](const QString &texto, int cursor) {
            const comum::TextoDigitado r = comum::FacilitaDigitacaoCampoData({texto, cursor});
            return std::make_pair(r.texto, static_cast<int>(r.cursor));
        });
        w = e;
        fc = e;
        break;
    }
    case Tipo::Moeda: {
        auto *e = new DbCurrencyEdit(pai);
        w = e;
        fc = e;
        break;
    }
    case Tipo::SimNao:
    case Tipo::Logico: {
        auto *e = new DbCheckBox(u(c.rotulo), pai);
        w = e;
        fc = e;
        break;
    }
    case Tipo::Combo: {
        auto *e = new DbComboBox(pai);
        // O campo guarda só o código da frente quando é mais estreito que a linha:
        // a caixa editável mostra o que está guardado.
        e->setEditable(true);
        e->addItems(c.itens);
        w = e;
        fc = e;
        break;
    }
    case Tipo::Leitura: {
        auto *e = new CampoLeitura(pai);
        w = e;
        fc = e;
        break;
    }
    default: {
        auto *e = new DbLineEdit(pai);
        if (c.tipo == Tipo::Senha)
            platform::ui::hideTypedSecret(e);
        w = e;
        fc = e;
        break;
    }
    }
    fc->bind(m_fonte, campo);
    if (*c.dica)
        w->setToolTip(u(c.dica));
    // A tecla decimal, os nomes do SPED ao entrar e a página seguinte ao sair.
    if (cadastros::UsaTeclaDecimal(campo) || campo == fiscal::campos::RazaoSocial60
        || campo == fiscal::campos::Fantasia || cadastros::PaginaAoSairDoCampo(campo))
        w->installEventFilter(this);
    if (cadastros::CampoCodificado(campo) || campo == fiscal::campos::COD_MUN) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { mostrarMenuContexto(w->mapToGlobal(p)); });
    }
    m_controles.insert(campo, w);

    QAbstractButton *botao = nullptr;
    if (campo == fiscal::campos::CNAE) {
        // A cópia para a folha fica ao lado do CNAE antigo, antes do porte no Tab.
        auto *folha = botaoSemPadrao(QStringLiteral("VornFolha"), pai);
        folha->setObjectName(QStringLiteral("BttnVornFolha"));
        connect(folha, &QPushButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return BttnVornFolhaClick(); }); });
        botao = folha;
    } else if (campo == fiscal::campos::SN_AnexoPrincipal) {
        auto *anexo = botaoSemPadrao(QStringLiteral("..."), pai);
        anexo->setObjectName(QStringLiteral("Button1"));
        connect(anexo, &QPushButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return Button1Click(); }); });
        botao = anexo;
    } else if (*c.escolha || campo == fiscal::campos::COD_MUN) {
        QToolButton *escolha = botaoEscolha(pai);
        const QString dialogo = u(c.escolha);
        if (campo == fiscal::campos::COD_MUN) {
            escolha->setEnabled(static_cast<bool>(m_servicos.pesquisarMunicipio));
            connect(escolha, &QToolButton::clicked, this,
                    [this] { platform::ui::runCommand(this, [this] { return pesquisarMunicipio(); }); });
        } else {
            connect(escolha, &QToolButton::clicked, this, [this, dialogo] {
                platform::ui::runCommand(this, [this, dialogo] { return escolher(dialogo); });
            });
        }
        m_botoes.insert(campo, escolha);
        m_botaoDoControle.insert(w, escolha);
        botao = escolha;
    }

    const bool caixa = c.tipo == Tipo::SimNao || c.tipo == Tipo::Logico;
    QLayout *linhaCampo = nullptr;
    if (botao) {
        auto *linha = new QHBoxLayout;
        linha->addWidget(w);
        linha->addWidget(botao);
        // A caixa tem a largura do campo; o botão fica junto dela.
        linha->addStretch(1);
        linhaCampo = linha;
    }
    if (quadroCampo) {
        auto *l = new QVBoxLayout(quadroCampo);
        if (linhaCampo)
            l->addLayout(linhaCampo);
        else
            l->addWidget(w);
        form->addRow(quadroCampo);
    } else if (linhaCampo) {
        form->addRow(u(c.rotulo), linhaCampo);
    } else if (caixa) {
        form->addRow(w);
    } else {
        form->addRow(u(c.rotulo), w);
    }
}

QWidget *TCadastraEmpresa::montarInscricoesSubstituto(QWidget *pai)
{
    auto *grupo = new QGroupBox(
        QStringLiteral(" Inscrição Estadual de Contribuinte Substituto em outras Unidades da Federação "), pai);
    auto *l = new QVBoxLayout(grupo);
    if (!m_conjuntos.ieStUf) {
        grupo->setEnabled(false);
        return grupo;
    }
    m_fonteIe = new DataSource(m_conjuntos.ieStUf, this);
    // A grade edita as inscrições: a UF escolhida na lista ("SP - São Paulo") fica
    // com as duas letras, que é o que cabe no campo.
    m_gradeIe = new platform::ui::DbGrid(grupo);
    platform::ui::DatasetModel::Column uf(fiscal::campos::UF_ST, QStringLiteral("UF"));
    uf.pickList = cadastros::UnidadesFederacao();
    m_gradeIe->setDataSource(m_fonteIe, {uf, platform::ui::DatasetModel::Column(fiscal::campos::IE_ST,
                                                                                 QStringLiteral("Insc. Estadual ST"))});
    m_gradeIe->setReadOnly(false);
    l->addWidget(m_gradeIe);
    auto *navegador = new platform::ui::Navigator(grupo);
    navegador->setDataSource(m_fonteIe);
    l->addWidget(navegador);
    return grupo;
}

void TCadastraEmpresa::ligarCodigo()
{
    m_verificacoes->attach(m_codigo, [this](platform::ui::FieldExit &saida) -> platform::Status {
        platform::db::Dataset &ds = *m_conjuntos.empresas;
        if (!ds.isEditing())
            return {};
        const QString codigo = m_codigo->text();
        const cadastros::SituacaoCodigo situacao = cadastros::ConferirFormatoCodigo(codigo);
        if (situacao != cadastros::SituacaoCodigo::Valido) {
            platform::ui::showPlain(this, cadastros::MensagemSituacaoCodigo(situacao));
            return platform::ui::silentAbort();
        }
        if (ds.state() == platform::db::DatasetState::Insert && m_conjuntos.codigos) {
            const platform::Result<bool> existe = cadastros::CodigoJaExiste(*m_conjuntos.codigos, codigo, std::nullopt);
            if (!existe)
                return existe.error();
            if (*existe) {
                // Uma vez por código digitado: sair de novo com o mesmo código não
                // repete o aviso (a gravação ainda o recusa). O foco volta com o
                // código selecionado, e o que já foi digitado nos outros campos fica.
                if (codigo.compare(m_codigoAvisado, Qt::CaseInsensitive) != 0) {
                    m_codigoAvisado = codigo;
                    platform::ui::showPlain(this, cadastros::MensagemCodigoJaExistente());
                    saida.keepFocus();
                    QTimer::singleShot(0, m_codigo, [this] { m_codigo->selectAll(); });
                }
            }
        }
        return {};
    });
}

platform::Status TCadastraEmpresa::DBNavigator1BeforeAction(Action acao)
{
    // Neste cadastro o navegador não pergunta nada; a exclusão pergunta no módulo de dados.
    QWidget *razao = m_controles.value(fiscal::campos::Razao_Social);
    switch (acao) {
    case Action::Insert: m_codigoAvisado.clear(); break;
    case Action::Edit:
        if (razao && razao->isVisible())
            razao->setFocus();
        break;
    case Action::Post:
        if (razao && razao->isVisible())
            razao->setFocus();
        // Sem código, o módulo de dados recusa a gravação com a sua mensagem: fechada
        // ela, o foco está no código, onde o usuário vai digitá-lo (e não na razão
        // social). O código ganha o foco da janela enquanto a mensagem está aberta, sem
        // que a conferência de sair dele rode.
        if (m_codigo->isVisible() && !m_codigo->isReadOnly() && m_codigo->text().trimmed().isEmpty())
            QTimer::singleShot(0, this, [this] {
                platform::db::Dataset *ds = m_conjuntos.empresas;
                if (ds && ds->state() == platform::db::DatasetState::Insert && m_codigo->text().trimmed().isEmpty()) {
                    m_paginas->setCurrentIndex(0);
                    m_codigo->setFocus();
                }
            });
        break;
    default: break;
    }
    return {};
}

void TCadastraEmpresa::DBNavigator1Click(Action acao)
{
    if (acao != Action::Insert)
        return;
    m_paginas->setCurrentIndex(0);
    if (m_codigo->isVisible())
        m_codigo->setFocus();
}

QStringList TCadastraEmpresa::camposForaDaCopia() const { return {fiscal::campos::CodAcessoRFB}; }

void TCadastraEmpresa::atualizarRodape()
{
    const platform::db::Dataset *ds = m_conjuntos.empresas;
    m_razaoRodape->setText(ds && ds->isActive() ? m_conjuntos.empresas->field(fiscal::campos::Razao_Social).asString()
                                                : QString());
}

platform::Status TCadastraEmpresa::SpeedButton2Click()
{
    platform::db::Dataset &ds = *m_conjuntos.empresas;
    if (ds.isEditing()) {
        platform::ui::showPlain(this, QStringLiteral("         Opção indisponível.         "));
        return platform::ui::silentAbort();
    }
    if (ds.isEmpty()) {
        platform::ui::showPlain(this, QStringLiteral("Não existe empresa cadastrada no sistema"));
        return platform::ui::silentAbort();
    }
    if (m_servicos.pesquisarEmpresa)
        m_servicos.pesquisarEmpresa(this);
    return {};
}

platform::Status TCadastraEmpresa::Button1Click()
{
    platform::db::Dataset &ds = *m_conjuntos.empresas;
    if (ds.isEmpty())
        return platform::ui::silentAbort();
    if (ds.state() == platform::db::DatasetState::Browse) {
        if (platform::Status s = ds.edit(); !s)
            return s;
    }
    TFrmAnexosSimplesNacional anexos(this, QStringLiteral("CadastroEmpresas"), &ds);
    anexos.exec();
    return {};
}

platform::Status TCadastraEmpresa::escolher(const QString &dialogo)
{
    if (platform::Status s = m_fonte->updateRecord(); !s)
        return s;
    MostrarEscolha(this, dialogo, *m_conjuntos.empresas);
    return {};
}

platform::Status TCadastraEmpresa::pesquisarMunicipio()
{
    platform::db::Dataset &ds = *m_conjuntos.empresas;
    if (ds.state() == platform::db::DatasetState::Browse) {
        if (platform::Status s = ds.edit(); !s)
            return s;
    }
    const auto achado = m_servicos.pesquisarMunicipio(this);
    if (achado && !achado->first.isEmpty()) {
        if (!ds.field(fiscal::campos::COD_MUN).setAsString(achado->first)
            || !ds.field(fiscal::campos::Municipio).setAsString(achado->second))
            return ds.lastError();
    }
    if (QWidget *municipio = m_controles.value(fiscal::campos::Municipio))
        municipio->setFocus();
    return {};
}

void TCadastraEmpresa::PopupMenu1Popup()
{
    const QString campo = m_controles.key(QApplication::focusWidget());
    m_pesquisaCampo->setEnabled(!campo.isEmpty() && cadastros::CampoCodificado(campo));
}

void TCadastraEmpresa::mostrarMenuContexto(const QPoint &onde)
{
    PopupMenu1Popup();
    m_menuContexto->popup(onde);
}

void TCadastraEmpresa::focarPagina(int pagina)
{
    if (pagina < 0 || pagina >= m_paginas->count())
        return;
    QWidget *alvo = m_controles.value(cadastros::CampoAoMostrarPagina(static_cast<cadastros::PaginaEmpresa>(pagina)));
    // Só quando o campo pode receber o foco (janela à vista, campo visível e ligado).
    if (!alvo || !alvo->isVisible() || !alvo->isEnabled())
        return;
    if (auto *radio = dynamic_cast<DbRadioLogico *>(alvo))
        radio->focar();
    else
        alvo->setFocus(Qt::OtherFocusReason);
}

void TCadastraEmpresa::ordenarUltimoCampo(int pagina)
{
    QWidget *raiz = m_paginas->widget(pagina);
    QWidget *ultimoCampo = nullptr;
    for (auto it = m_controles.cbegin(); it != m_controles.cend(); ++it) {
        if (cadastros::PaginaAoSairDoCampo(it.key()) && raiz->isAncestorOf(it.value()))
            ultimoCampo = it.value();
    }
    if (!ultimoCampo)
        return;
    // O campo que leva à página seguinte é o último do Tab na sua página.
    QWidget *ultimo = nullptr;
    for (QWidget *w = raiz->nextInFocusChain(); w != raiz && raiz->isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w != ultimoCampo)
            ultimo = w;
    }
    if (ultimo)
        QWidget::setTabOrder(ultimo, ultimoCampo);
}

void TCadastraEmpresa::showEvent(QShowEvent *evento)
{
    TModelForm::showEvent(evento);
    QTimer::singleShot(0, this, [this] { focarPagina(m_paginas->currentIndex()); });
}

void TCadastraEmpresa::PesquisaCampoClick()
{
    QToolButton *botao = m_botaoDoControle.value(QApplication::focusWidget());
    if (botao && botao->isEnabled())
        botao->click();
}

platform::Status TCadastraEmpresa::BttnVornFolhaClick()
{
    if (platform::Status s = m_fonte->updateRecord(); !s)
        return s;
    cadastros::DialogosCopiaFolha dialogos;
    dialogos.confirmar = [this](const QString &t) { return platform::ui::askYesCancel(this, t); };
    dialogos.perguntar = [this](const QString &titulo, const QString &pergunta, const QString &padrao) {
        return platform::ui::inputQuery(this, titulo, pergunta, padrao);
    };
    dialogos.informar = [this](const QString &t) { platform::ui::showInformation(this, t); };
    return cadastros::CopiarEmpresaParaFolha(*m_conjuntos.empresas, *m_tbEmpresasCad, dialogos);
}

bool TCadastraEmpresa::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *edit = qobject_cast<QLineEdit *>(objeto);
    if (edit && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Period
        && !edit->isReadOnly() && cadastros::UsaTeclaDecimal(m_controles.key(edit))) {
        // O ponto não entra: a vírgula vai para o fim do texto, como se digitada.
        edit->end(false);
        QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
        QApplication::sendEvent(edit, &virgula);
        return true;
    }
    auto *alvo = qobject_cast<QWidget *>(objeto);
    if (alvo && evento->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(evento)->reason() == Qt::TabFocusReason) {
        if (const auto pagina = cadastros::PaginaAoSairDoCampo(m_controles.key(alvo))) {
            // Depois que o foco terminou de sair do campo.
            QTimer::singleShot(0, this, [this, indice = static_cast<int>(*pagina)] {
                if (m_paginas->currentIndex() == indice)
                    focarPagina(indice);
                else
                    m_paginas->setCurrentIndex(indice);
            });
        }
    }
    if (edit && evento->type() == QEvent::FocusIn) {
        const QString campo = m_controles.key(edit);
        if (campo == fiscal::campos::RazaoSocial60)
            platform::logFailure(
                cadastros::PreencherNomeSped(*m_conjuntos.empresas, campo, fiscal::campos::Razao_Social),
                u"cadastro de empresas: nome para o SPED");
        else if (campo == fiscal::campos::Fantasia)
            platform::logFailure(
                cadastros::PreencherNomeSped(*m_conjuntos.empresas, campo, fiscal::campos::Nome_Fantasia),
                u"cadastro de empresas: nome fantasia para o SPED");
    }
    return TModelForm::eventFilter(objeto, evento);
}

platform::Status MostrarCadastroEmpresas(QWidget *principal, ConjuntosCadastroEmpresa conjuntos,
                                         const QString &exercicio, ServicosCadastroEmpresa servicos)
{
    if (!conjuntos.empresas)
        return platform::makeError(QStringLiteral("Cadastro de empresas não aberto."));
    if (platform::Status s = cadastros::PrepararPesquisa(*conjuntos.empresas); !s)
        return s;
    auto *janela = new TCadastraEmpresa(principal, conjuntos, exercicio, std::move(servicos));
    janela->exec();
    return {};
}

} // namespace fiscal::janelas
