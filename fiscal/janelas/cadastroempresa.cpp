// O cadastro de empresas.
#include "fiscal/janelas/cadastroempresa.h"

#include "fiscal/cadastros/codigoempresa.h"
#include "fiscal/cadastros/copiaempresafolha.h"
#include "fiscal/cadastros/pesquisaempresa.h"
#include "fiscal/cadastros/escolhasempresa.h"
#include "fiscal/cadastros/regrasempresa.h"
#include "fiscal/janelas/escolhas.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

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

// O campo do código: editável só enquanto a janela o libera (numa inclusão).
class CampoCodigo : public DbLineEdit {
public:
    using DbLineEdit::DbLineEdit;
    void liberar(bool liberado)
    {
        m_liberado = liberado;
        setEditAllowed(m_podeEditar);
    }

protected:
    void setEditAllowed(bool editavel) override
    {
        m_podeEditar = editavel;
        setReadOnly(!editavel || !m_liberado);
        setBackgroundRole(m_liberado ? QPalette::Base : QPalette::Button);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Base, m_liberado ? QApplication::palette().color(QPalette::Base)
                                              : QApplication::palette().color(QPalette::Button));
        setPalette(p);
    }

private:
    bool m_liberado = false;
    bool m_podeEditar = false;
};

// Um campo mostrado e preenchido só pelo seu diálogo.
class CampoLeitura : public DbLineEdit {
public:
    using DbLineEdit::DbLineEdit;

protected:
    void setEditAllowed(bool) override { setReadOnly(true); }
};

enum class Tipo { Texto, Data, Moeda, Numero, Leitura, SimNao, Logico, Combo, Senha };

struct DefCampo {
    const char *rotulo;
    const char *campo;
    Tipo tipo = Tipo::Texto;
    const char *escolha = "";  // diálogo de escolha ("TAliqLP"...) ou "" quando não há
    const char *dica = "";
    QStringList itens = {};
};

// Os numéricos onde o ponto vira vírgula.
bool usaTeclaDecimal(Tipo t) { return t == Tipo::Moeda || t == Tipo::Numero; }

std::vector<DefCampo> camposDaPagina(int pagina)
{
    switch (pagina) {
    case 0:
        return {
            {"Razão Social", "Razão Social"},
            {"Nome Fantasia", "Nome Fantasia"},
            {"Cód. da natureza jurídica", "Cód. da natureza jurídica"},
            {"CNAE", "NovoCNAE"},
            {"Mensalidade do Contabilista", "Vlr. Honorário Contador", Tipo::Moeda, "",
             "Valor cobrado pelo Contabilista mensalmente"},
            {"Telefone", "Telefone"},
            {"Fax", "Fax"},
            {"Endereço", "Endereço"},
            {"Número", "Número"},
            {"Complemento", "Complemento"},
            {"Bairro", "Bairro"},
            {"Cód. Mun. (F2)", "COD_MUN"},
            {"Município", "Município"},
            {"UF", "UF"},
            {"Cep", "Cep"},
            {"Caixa Postal", "Caixa Postal"},
            {"Correio Eletrônico  -  E-Mail", "Correio Eletrônico"},
            {"Nome do Titular/Sócio Gerente", "Pessoa p/ Contato"},
            {"CNPJ/MF", "CGC/MF"},
            {"CEI/INSS", "CEI/INSS"},
            {"Insc. Estadual", "Inscrição Estadual"},
            {"Insc. Municipal", "Inscrição Municipal"},
            {"NIRE", "NIRC"},
            {"Data Insc. Junta", "Data de reg. na Junta", Tipo::Data},
            {"Capital Nominal", "Capital Nominal", Tipo::Moeda},
            {"Capital Integralizado", "Capital Integralizado", Tipo::Moeda},
            {"Descrição do porte", "Descrição do porte", Tipo::Leitura, "TPorte"},
            {"CNAE Ant.", "CNAE"},
        };
    case 1:
        return {
            {"% acrésc.:", "Perc. de acréscimo", Tipo::Numero},
            {"Fat. do ano ant.", "Fat. do ano anterior", Tipo::Moeda},
            {" Alíq. do Simples ", "Alíq. do Simples", Tipo::Texto, "TTabelaSimples"},
            {"Acrescentar 50% na alíq. do simples", "AdicReceServ", Tipo::SimNao, "",
             "se a receita de serviços acumulada for superior a 30% do faturamento total acumulado"},
            {" Tipo de empresa ", "Tipo de empresa", Tipo::Texto, "TTipodeEmpresa"},
            {" Tipo de Estab. ", "Tipo de estabelecimento", Tipo::Texto, "TTipodeEstabelecimento"},
            {"L. Presumido", "Alíq. do Lucro Presumido", Tipo::Numero, "TAliqLP"},
            {"IRPJ", "Alíq. do IR", Tipo::Numero, "TAliqIRPJ"},
            {"BC da Contrib. Social", "Alíq. da BC da CS", Tipo::Numero, "TBCdaCS"},
            {"Contrib. Social", "Alíq. da CS", Tipo::Numero, "TAliqCS"},
            {"Cofins", "Alíq. do Cofins", Tipo::Numero, "TAliqCofins"},
            {"PIS", "Alíq. do PIS", Tipo::Numero, "TAliqPIS"},
            {"Apurar IRPJ/CSSL", "IRPJ p/ lançamento", Tipo::Logico, "", "Para empresas com várias alíquotas de IRPJ"},
            {"Cofins não cumulativo", "CofinsNaoCumulativo", Tipo::SimNao, "", "Aproveita o crédito do imposto nas compras"},
            {"Pis não cumulativo", "PisNaoCumulativo", Tipo::SimNao, "", "Aproveita o crédito do imposto nas compras"},
            {"Período de apuração IRPJ/CSSL", "PrdoAprcIRPJCSSL", Tipo::Combo, "", "",
             {u("10- Mensal"), u("30- Trimestral")}},
            {" Cód. Empresa Matriz ", "CodEmprMatriz"},
            {"Anexo Principal", "SN_AnexoPrincipal", Tipo::Leitura},
            {"Fat. Ano Anterior", "SN_FatAnoAnterior", Tipo::Moeda},
            {"Alíquota", "SN_UltmAliq", Tipo::Numero},
            {"Cód. Acesso Portal Simples Nacional", "CodAcessoRFB", Tipo::Senha},
            {"Múltiplos anexos", "SN_VariosAnexos", Tipo::SimNao},
            {"IRPJ", "SN_AliqIRPJ", Tipo::Numero},
            {"CSLL", "SN_AliqCSLL", Tipo::Numero},
            {"Cofins", "SN_AliqCofins", Tipo::Numero},
            {"Pis", "SN_AliqPis", Tipo::Numero},
            {"Inss", "SN_AliqInss", Tipo::Numero},
            {"Icms", "SN_AliqIcms", Tipo::Numero},
            {"Ipi", "SN_AliqIpi", Tipo::Numero},
            {"Iss", "SN_AliqIss", Tipo::Numero},
            {"Contribuinte do Ipi", "Contribuinte do IPI", Tipo::Logico},
        };
    case 2:
        return {
            {"Contribuinte do ICMS", "Contribuinte do ICMS", Tipo::Logico},
            {"Contribuinte do ISS", "Contribuinte do ISS", Tipo::Logico},
            {"Alíquota ISS %", "AliqISS", Tipo::Numero},
            {"Alíquota ICMS %", "AliqIcms", Tipo::Numero},
            {"Redução de BC no ICMS", "Redução de BC no ICMS", Tipo::Logico},
            {"ICMS Ret. S. Trib.", "ICMS Ret. S. Trib.", Tipo::Logico},
            {"ICMS fixado p/ período", "ICMS fixado p/ período", Tipo::Moeda},
            {" Regime ", "Regime", Tipo::Texto, "TRegimeICMS"},
            {"Sintegra: Registro 88", "ExportaRegistro88", Tipo::SimNao},
            {"Registro 88 sem movimento", "Registro88SemMov", Tipo::SimNao},
            {"Optante Simples Paulista", "Optante Simples Estadual", Tipo::Logico},
            {"BC Simples Paulista", "BC Simples Estadual", Tipo::Numero},
            {"Aliq. Simples Paulista", "Aliq. Simples Estadual", Tipo::Numero},
            {"Classe Simples Paulista  (A ou B - Preencher somente para EPP)", "Classe Simples Estadual"},
        };
    case 3:
        return {
            {"Cód. Empresa no VornFolha", "CodEmpresaDP"},
            {"Cód. Empresa no WebVorn", "CodgEmprRedoZazo"},
            {"Exporta imagem no formato jpg? (S/N)", "ExptImgRedoZazo"},
            {"Nome do sócio", "Blco_NomeSocio"},
            {"Cargo", "Blco_CargoSocio"},
            {"CPF (sem pontos)", "CPFSocio"},
            {"RG", "RGSocio"},
            {"Nº Último IRPF", "NumrReciboUltmIRPF", Tipo::Texto, "",
             "Número do último recibo de entrega da declaração de IRPF"},
            {"Nome do contabilista", "Blco_NomeContador"},
            {"Cargo", "Blco_CargoContador"},
            {"CPF (sem pontos)", "CPFContador"},
            {"RG", "RGContador"},
        };
    default:
        return {
            {"Cód. da Finalidade  do Arquivo", "Sped_Cod_Fin", Tipo::Combo, "", "",
             {u("0 - Remessa do arquivo original"), u("1 - Remessa do arquivo substituto")}},
            {"Data inicial", "Sped_Dt_Ini", Tipo::Data},
            {"Data final", "Sped_Dt_Fin", Tipo::Data},
            {"Inscrição Suframa", "Suframa"},
            {"Razão Social com até 60 caracteres", "RazaoSocial60"},
            {"Nome Fantasia com até 60 caracteres", "Fantasia"},
            {"Perfil de apresentação do arquivo", "Sped_Ind_Perfil", Tipo::Combo, "", "",
             {u("A - Perfil A"), u("B - Perfil B"), u("C - Perfil C")}},
            {"Indicador de tipo de atividade", "Sped_Ind_Ativ", Tipo::Combo, "", "",
             {u("0 - Industrial ou equiparado a industrial"), u("1 - Outros")}},
            {"Exporta para o SPED", "ExportaSped", Tipo::SimNao},
            {"Período Apuração do IPI", "Sped_Ind_PerApurIpi", Tipo::Combo, "", "",
             {u("   - Não apura IPI"), u("0 - Mensal"), u("1 - Decendial")}},
            {"Conta contábil analítica padrão", "Sped_Cod_Cta_Padr"},
            {"Emitente", "CtaRP_Ind_Emit", Tipo::Combo, "", "", {u("0 - Emissão própria"), u("1 - Terceiros")}},
            {"Tipo de Título", "CtaRP_Ind_Tit", Tipo::Combo, "", "",
             {u("00 - Duplicata"), u("01 - Cheque"), u("02 - Promissória"), u("03 - Recibo"),
              u("99 - Outros (use o campo descrição)")}},
            {"Descrição (somente quando tipo igual a 99)", "CtaRP_Descr_Tit"},
        };
    }
}

const char *const kTitulosPaginas[] = {"&Identificação", "Impostos Federais", "Icms/Iss", "Outras informações",
                                       "Sped"};

} // namespace

TCadastraEmpresa::TCadastraEmpresa(QWidget *parent, ConjuntosCadastroEmpresa conjuntos, const QString &exercicio,
                                   ServicosCadastroEmpresa servicos)
    : TModelForm(parent), m_conjuntos(conjuntos), m_servicos(std::move(servicos))
{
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

    auto *pesquisa = new QAction(QStringLiteral("Pesquisar no campo atual"), this);
    pesquisa->setShortcut(QKeySequence(Qt::Key_F2));
    pesquisa->setShortcutContext(Qt::WindowShortcut);
    addAction(pesquisa);
    connect(pesquisa, &QAction::triggered, this, [this] { PesquisaCampoClick(); });

    connect(m_fonte, &DataSource::changed, this, [this](int mudanca, int indice) {
        atualizarRodape();
        auto *ds = m_conjuntos.empresas;
        if (mudanca == static_cast<int>(platform::db::DatasetChange::FieldValue) && indice >= 0
            && indice < ds->fieldCount() && ds->field(indice).name() == QLatin1String("Regime"))
            (void)cadastros::AoMudarRegime(*ds);
    });
    setDataSource(m_fonte);
    ligarCodigo();
    atualizarRodape();
}

QWidget *TCadastraEmpresa::montarPagina(int pagina)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    auto *conteudo = new QWidget;
    auto *layout = new QVBoxLayout(conteudo);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    if (pagina == 0) {
        auto *linha = new QHBoxLayout;
        m_codigo = new CampoCodigo(conteudo);
        m_codigo->bind(m_fonte, QStringLiteral("Código"));
        m_codigo->setMaxLength(4);
        m_controles.insert(QStringLiteral("Código"), m_codigo);
        m_botaoPesquisa = new QToolButton(conteudo);
        m_botaoPesquisa->setText(QStringLiteral("..."));
        connect(m_botaoPesquisa, &QToolButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return SpeedButton2Click(); }); });
        linha->addWidget(m_codigo);
        linha->addWidget(m_botaoPesquisa);
        form->addRow(QStringLiteral("Código"), linha);
    }
    if (pagina == 1) {
        auto *optante = new DbRadioLogico(QStringLiteral(" Apuração de Impostos Federais  "),
                                          QStringLiteral("Optante pelo Simples/Simples Nacional"),
                                          QStringLiteral("Não Optante"), conteudo);
        optante->bind(m_fonte, QStringLiteral("Optante pelo Simples"));
        m_controles.insert(QStringLiteral("Optante pelo Simples"), optante);
        form->addRow(optante);
    }

    for (const DefCampo &c : camposDaPagina(pagina)) {
        const QString campo = u(c.campo);
        QWidget *w = nullptr;
        FieldControl *fc = nullptr;
        switch (c.tipo) {
        case Tipo::Data: {
            auto *e = new DbDateEdit(conteudo);
            w = e;
            fc = e;
            break;
        }
        case Tipo::Moeda: {
            auto *e = new DbCurrencyEdit(conteudo);
            w = e;
            fc = e;
            break;
        }
        case Tipo::SimNao:
        case Tipo::Logico: {
            auto *e = new DbCheckBox(u(c.rotulo), conteudo);
            w = e;
            fc = e;
            break;
        }
        case Tipo::Combo: {
            auto *e = new DbComboBox(conteudo);
            // O campo guarda só o código da frente quando é mais estreito que a linha:
            // a caixa editável mostra o que está guardado.
            e->setEditable(true);
            e->addItems(c.itens);
            w = e;
            fc = e;
            break;
        }
        case Tipo::Leitura: {
            auto *e = new CampoLeitura(conteudo);
            w = e;
            fc = e;
            break;
        }
        default: {
            auto *e = new DbLineEdit(conteudo);
            if (c.tipo == Tipo::Senha)
                e->setEchoMode(QLineEdit::Password);
            w = e;
            fc = e;
            break;
        }
        }
        fc->bind(m_fonte, campo);
        if (*c.dica)
            w->setToolTip(u(c.dica));
        if (usaTeclaDecimal(c.tipo))
            w->installEventFilter(this);
        if (campo == QLatin1String("RazaoSocial60") || campo == QLatin1String("Fantasia"))
            w->installEventFilter(this);
        m_controles.insert(campo, w);

        QToolButton *botao = nullptr;
        if (*c.escolha || campo == QLatin1String("COD_MUN")) {
            botao = new QToolButton(conteudo);
            botao->setText(QStringLiteral("..."));
            const QString dialogo = u(c.escolha);
            if (campo == QLatin1String("COD_MUN")) {
                botao->setEnabled(static_cast<bool>(m_servicos.pesquisarMunicipio));
                connect(botao, &QToolButton::clicked, this,
                        [this] { platform::ui::runCommand(this, [this] { return pesquisarMunicipio(); }); });
            } else {
                connect(botao, &QToolButton::clicked, this, [this, dialogo] {
                    platform::ui::runCommand(this, [this, dialogo] { return escolher(dialogo); });
                });
            }
            m_botoes.insert(campo, botao);
            m_botaoDoControle.insert(w, botao);
        }
        const bool caixa = c.tipo == Tipo::SimNao || c.tipo == Tipo::Logico;
        if (botao) {
            auto *linha = new QHBoxLayout;
            linha->addWidget(w);
            linha->addWidget(botao);
            form->addRow(u(c.rotulo), linha);
        } else if (caixa) {
            form->addRow(w);
        } else {
            form->addRow(u(c.rotulo), w);
        }
    }

    if (pagina == 0) {
        // A razão social tem no F2 o seletor de empresa.
        m_botaoDoControle.insert(m_controles.value(QStringLiteral("Razão Social")), m_botaoPesquisa);
        auto *folha = new QPushButton(QStringLiteral("VornFolha"), conteudo);
        folha->setObjectName(QStringLiteral("BttnVornFolha"));
        connect(folha, &QPushButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return BttnVornFolhaClick(); }); });
        form->addRow(folha);
    }
    if (pagina == 1) {
        auto *anexo = new QPushButton(QStringLiteral("..."), conteudo);
        anexo->setObjectName(QStringLiteral("Button1"));
        connect(anexo, &QPushButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return Button1Click(); }); });
        form->addRow(QStringLiteral("Anexo Principal (escolher)"), anexo);
        auto *impeditivas = new QPushButton(QStringLiteral("Atividades impeditivas"), conteudo);
        impeditivas->setFlat(true);
        connect(impeditivas, &QPushButton::clicked, this, [this] {
            TFrmAjuda ajuda(this, cadastros::TextoAtividadesImpeditivas());
            ajuda.exec();
        });
        form->addRow(impeditivas);
        form->addRow(new QLabel(QStringLiteral("AJUSTES NA ALÍQUOTA DO SIMPLES NACIONAL:\nObs.: Os ajustes podem ser "
                                               "positivos ou negativos"),
                                conteudo));
    }
    if (pagina == 2) {
        layout->addWidget(montarInscricoesSubstituto());
        QWidget *regime = m_controles.value(QStringLiteral("Regime"));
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

QWidget *TCadastraEmpresa::montarInscricoesSubstituto()
{
    auto *grupo = new QGroupBox(
        QStringLiteral(" Inscrição Estadual de Contribuinte Substituto em outras Unidades da Federação "));
    auto *l = new QVBoxLayout(grupo);
    if (!m_conjuntos.ieStUf) {
        grupo->setEnabled(false);
        return grupo;
    }
    m_fonteIe = new DataSource(m_conjuntos.ieStUf, this);
    auto *grade = new platform::ui::DbGrid(grupo);
    grade->setDataSource(m_fonteIe);
    l->addWidget(grade);
    auto *linha = new QHBoxLayout;
    auto *uf = new DbComboBox(grupo);
    uf->setEditable(true);
    uf->addItems(cadastros::UnidadesFederacao());
    uf->bind(m_fonteIe, QStringLiteral("UF_ST"));
    auto *ie = new DbLineEdit(grupo);
    ie->bind(m_fonteIe, QStringLiteral("IE_ST"));
    auto *navegador = new platform::ui::Navigator(grupo);
    navegador->setDataSource(m_fonteIe);
    linha->addWidget(uf);
    linha->addWidget(ie, 1);
    linha->addWidget(navegador);
    l->addLayout(linha);
    m_controles.insert(QStringLiteral("UF_ST"), uf);
    m_controles.insert(QStringLiteral("IE_ST"), ie);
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
                platform::ui::showPlain(this, cadastros::MensagemCodigoJaExistente());
                saida.keepFocus();
            }
        }
        return {};
    });
}

void TCadastraEmpresa::liberarCodigo(bool liberado) { static_cast<CampoCodigo *>(m_codigo)->liberar(liberado); }

platform::Status TCadastraEmpresa::DBNavigator1BeforeAction(Action acao)
{
    // Neste cadastro o navegador não pergunta nada; a exclusão pergunta no módulo de dados.
    QWidget *razao = m_controles.value(QStringLiteral("Razão Social"));
    switch (acao) {
    case Action::Edit:
    case Action::Post:
        liberarCodigo(false);
        if (razao && razao->isVisible())
            razao->setFocus();
        break;
    case Action::Insert: liberarCodigo(true); break;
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

QStringList TCadastraEmpresa::camposForaDaCopia() const { return {QStringLiteral("CodAcessoRFB")}; }

void TCadastraEmpresa::atualizarRodape()
{
    const platform::db::Dataset *ds = m_conjuntos.empresas;
    m_razaoRodape->setText(ds && ds->isActive() ? m_conjuntos.empresas->field(QStringLiteral("Razão Social")).asString()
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
        if (!ds.field(QStringLiteral("COD_MUN")).setAsString(achado->first)
            || !ds.field(QStringLiteral("Município")).setAsString(achado->second))
            return ds.lastError();
    }
    if (QWidget *municipio = m_controles.value(QStringLiteral("Município")))
        municipio->setFocus();
    return {};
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
        && !edit->isReadOnly()) {
        // O ponto não entra: a vírgula vai para o fim do texto, como se digitada.
        edit->end(false);
        QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
        QApplication::sendEvent(edit, &virgula);
        return true;
    }
    if (edit && evento->type() == QEvent::FocusIn) {
        const QString campo = m_controles.key(edit);
        if (campo == QLatin1String("RazaoSocial60"))
            (void)cadastros::PreencherNomeSped(*m_conjuntos.empresas, campo, QStringLiteral("Razão Social"));
        else if (campo == QLatin1String("Fantasia"))
            (void)cadastros::PreencherNomeSped(*m_conjuntos.empresas, campo, QStringLiteral("Nome Fantasia"));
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
