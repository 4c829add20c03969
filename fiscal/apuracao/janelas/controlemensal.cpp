// As janelas de controle mensal dos tributos.
#include "fiscal/apuracao/janelas/controlemensal.h"

#include "platform/ui/servicehooks.h"

#include "fiscal/apuracao/calculos.h"
#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/tabelas/campos.h"
#include "common/interacao/interacao.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/servicehooks.h"

#include <QAction>

#include <algorithm>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

using platform::Status;
using platform::db::Table;
using Col = DefinicaoControleMensal::Coluna;
using Bot = DefinicaoControleMensal::Botao;

// A conta de uma tabela sem período.
Bot botao(const char *texto, Status (*conta)(Table &))
{
    return {QString::fromUtf8(texto), [conta](Table &t, const QString &) { return conta(t); }};
}

// A conta do IRPJ ou da CSLL, que segue o período da empresa.
Bot botaoPeriodo(const char *texto, Status (*conta)(Table &, const QString &))
{
    return {QString::fromUtf8(texto), [conta](Table &t, const QString &p) { return conta(t, p); }};
}

// As colunas das janelas dos impostos: imposto, redução, adições, a recolher, acumulado.
std::vector<Col> colunasImposto(const QString &imposto, const QString &reducao, const QString &aRecolher,
                                const QString &acumulado)
{
    return {{imposto, imposto},
            {reducao, reducao},
            {fiscal::campos::Adicoes, fiscal::campos::Adicoes},
            {aRecolher, QStringLiteral("Valor a Recolher")},
            {acumulado, QStringLiteral("Acumulado no ano"), QStringLiteral("VALOR ACUMULADO")}};
}

std::vector<DefinicaoControleMensal> montarDefinicoes()
{
    namespace c = fiscal::campos;
    namespace a = fiscal::apuracao;
    std::vector<DefinicaoControleMensal> d;

    DefinicaoControleMensal rece;
    rece.classe = QStringLiteral("TReceitaAcumulada");
    rece.nome = QStringLiteral("Receita Bruta");
    rece.titulo = QStringLiteral("Base de Cálculo para incidência dos impostos");
    rece.colunas = {{c::Receita_Bruta, QStringLiteral("Vendas")},
                    {c::ReceitaServicos, QStringLiteral("Serviços")},
                    {c::Estornos, c::Estornos},
                    {c::Devolucoes, c::Devolucoes, QStringLiteral("DVLC.")},
                    {c::Outros_Acrescimos, QStringLiteral("Acréscimos"), QStringLiteral("ACRÉSC.")},
                    {c::Base_de_Calculo, c::Base_de_Calculo, QStringLiteral("B.C.")},
                    {c::Base_de_Calculo_acumulada, QStringLiteral("B.C. acumulada"), QStringLiteral("B.C. ACUM.")},
                    {c::ReceitaAcumServicos, QStringLiteral("Serviços Acum."), QStringLiteral("SERV. ACUM.")}};
    rece.botoes = {botao("&Base de Cálculo", a::CalcularBaseCalculoReceita),
                   botao("B.C. Acu&mulada", a::CalcularBaseCalculoAcumulada)};
    rece.botaoDoZerar = 1;
    rece.observacaoAutomatica = true;
    rece.totais = {c::Receita_Bruta, c::ReceitaServicos, c::Estornos, c::Devolucoes, c::Outros_Acrescimos};
    rece.relatorio = QStringLiteral("CONTROLE DA RECEITA BRUTA ACUMULADA");
    rece.nomeJpg = QStringLiteral("RecBrutaAcum");
    d.push_back(rece);

    DefinicaoControleMensal comp;
    comp.classe = QStringLiteral("TCompraMercadoria");
    comp.nome = QStringLiteral("Compra de Merc.");
    comp.titulo = QStringLiteral("Compra de mercadorias");
    comp.colunas = {{c::Compras, c::Compras},
                    {c::Estornos, c::Estornos},
                    {c::Devolucoes, c::Devolucoes},
                    {c::Outros_Acrescimos, QStringLiteral("Outros Acrésc.")},
                    {c::Compras_de_mercadorias, QStringLiteral("Compras de merc."), QStringLiteral("TOTAL")},
                    {c::ComprasAcumuladas, QStringLiteral("Acumulado"), QString(), false}};
    comp.botoes = {botao("Co&mpras de Merc.", a::CalcularComprasMercadorias),
                   botao("Acumulado", a::CalcularComprasAcumuladas)};
    comp.botaoDoZerar = 0;
    comp.observacaoAutomatica = true;
    comp.totais = {c::Compras, c::Estornos, c::Devolucoes, c::Outros_Acrescimos, c::Compras_de_mercadorias};
    comp.relatorio = QStringLiteral("CONTROLE DE COMPRAS DE MERCADORIAS");
    comp.nomeJpg = QStringLiteral("ComprasAcum");
    d.push_back(comp);

    const auto imposto = [&](const char *classe, const char *nome, const char *titulo, const char *relatorio,
                             const char *nomeJpg, const QString &campo,
                             const QString &reducao, const QString &aRecolher, const QString &acumulado, Bot recolher,
                             Bot acumular, bool automatico) {
        DefinicaoControleMensal t;
        t.classe = QString::fromLatin1(classe);
        t.nome = QString::fromUtf8(nome);
        t.titulo = QString::fromUtf8(titulo);
        t.colunas = colunasImposto(campo, reducao, aRecolher, acumulado);
        t.botoes = {std::move(recolher), std::move(acumular)};
        t.botaoDoZerar = 1;
        t.observacaoAutomatica = automatico;
        t.semItensGravacao = true;
        t.totais = {campo, reducao, c::Adicoes};
        t.relatorio = QString::fromUtf8(relatorio);
        t.nomeJpg = QString::fromLatin1(nomeJpg);
        return t;
    };
    auto simp = imposto("TSimplesAcumulado", "Simples / Simples Nacional", "Imposto  Simples / Simples Nacional",
                        "CONTROLE DO SIMPLES FEDERAL", "SimplesAcum",
                        c::Simples, c::Compensacoes, c::Simples_a_recolher, c::Simples_acumulado_no_ano,
                        botao("A &recolher", a::CalcularSimplesARecolher),
                        botao("Acu&mulado", a::CalcularSimplesAcumulado), true);
    simp.aviso = QStringLiteral("A partir de 01/07/2007 o sistema calcula o imposto na\n"
                                "sistemática do Simples Nacional - Lei 123/2006");
    d.push_back(simp);
    auto irpj = imposto("TIRPJacumulado", "I.R.P.J.", "Imposto de Renda Pessoa Jurídica",
                        "CONTROLE DO IMPOSTO DE RENDA PESSOA JURÍDICA", "IRPJAcum", c::IRPJ, c::Compensacoes,
                        c::IRPJ_a_recolher, c::IRPJ_acumulado_no_ano,
                        botaoPeriodo("A &recolher", a::CalcularIRPJARecolher),
                        botao("Acu&mulado", a::CalcularIRPJAcumulado), true);
    irpj.aviso = QStringLiteral("O Adicional de 10% somente é calculado sobre o valor da parcela do lucro presumido "
                                "que exceder a R$ 20.000,00 mensal ou R$ 60.000,00 trimestral.");
    d.push_back(irpj);
    d.push_back(imposto("TConsocAcumulado", "Contribuição Social", "Contribuição Social",
                        "CONTROLE DA CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO", "CSSLAcum", c::CSSL, c::Compensacoes,
                        c::CSSL_a_recolher, c::CSSL_acumulada_no_ano,
                        botaoPeriodo("A &recolher", a::CalcularCSSLARecolher),
                        botao("Acu&mulado", a::CalcularCSSLAcumulada), true));
    d.push_back(imposto("TCofinsAcumulado", "Cofins", "Cofins", "CONTROLE DO COFINS", "CofinsAcum", c::COFINS, c::Compensacoes, c::COFINS_a_recolher,
                        c::COFINS_acumulado_no_ano, botao("A &recolher", a::CalcularCofinsARecolher),
                        botao("Acu&mulado", a::CalcularCofinsAcumulado), true));
    d.push_back(imposto("TPISAcumulado", "PIS", "Pis", "CONTROLE DO PIS", "PISAcum", c::PIS, c::Compensacoes, c::PIS_a_recolher,
                        c::PIS_acumulado_no_ano, botao("A &recolher", a::CalcularPISARecolher),
                        botao("Acu&mulado", a::CalcularPISAcumulado), true));
    d.push_back(imposto("TIPIAcumulado", "IPI", "I.P.I.", "CONTROLE DO IPI", "IPIAcum", c::IPI, c::Deducoes, c::IPI_a_recolher,
                        c::IPI_acumulado_no_ano, botao("A &recolher", a::CalcularIPIARecolher),
                        botao("Acu&mulado", a::CalcularIPIAcumulado), false));
    auto icms = imposto("TICMSAcumulado", "ICMS", "I.C.M.S.", "CONTROLE DE ICMS", "ICMSAcum", c::ICMS, c::Deducoes, c::ICMS_a_recolher,
                        c::ICMS_acumulado_no_ano, botao("A &recolher", a::CalcularICMSARecolher),
                        botao("Acu&mulado", a::CalcularICMSAcumulado), false);
    icms.semItensGravacao = false;
    d.push_back(icms);

    DefinicaoControleMensal cipi;
    cipi.classe = QStringLiteral("TCompensaIPI");
    cipi.nome = QStringLiteral("IPI");
    cipi.titulo = QStringLiteral("Compensações de I.P.I.");
    cipi.colunas = {{c::IPI_M_1D, QStringLiteral("Mensal / 1º Decêndio"), QStringLiteral("MENSAL/1o. DECÊNDIO")},
                    {c::IPI_2D, QStringLiteral("2º Decêndio"), QStringLiteral("2o. DECÊNDIO")},
                    {c::IPI_3D, QStringLiteral("3º Decêndio"), QStringLiteral("3o. DECÊNDIO")}};
    cipi.botoes = {botao("A co&mpensar", a::ZerarCompensacoesIPI)};
    cipi.botaoDoZerar = 0;
    cipi.relatorio = QStringLiteral("COMPENSAÇÕES DO IPI");
    cipi.nomeJpg = QStringLiteral("CompIPIAcum");
    d.push_back(cipi);

    DefinicaoControleMensal cicm;
    cicm.classe = QStringLiteral("TCompensaICMS");
    cicm.nome = QStringLiteral("ICMS");
    cicm.titulo = QStringLiteral("Compensações de I.C.M.S.");
    cicm.colunas = {{c::ICMS_M_1D, QStringLiteral("Mensal / 1º Decêndio"), QStringLiteral("MENSAL/1o. DECÊNDIO")},
                    {c::ICMS_2D, QStringLiteral("2º Decêndio"), QStringLiteral("2o. DECÊNDIO")},
                    {c::ICMS_3D, QStringLiteral("3º Decêndio"), QStringLiteral("3o. DECÊNDIO")}};
    cicm.botoes = {botao("A co&mpensar", a::ZerarCompensacoesICMS)};
    cicm.zerosDoZerar = {c::ICMS_M_1D, c::ICMS_2D, c::ICMS_3D};
    cicm.mesEditavel = true;
    cicm.relatorio = QStringLiteral("COMPENSAÇÕES DO ICMS");
    cicm.nomeJpg = QStringLiteral("CompICMSAcum");
    d.push_back(cicm);
    return d;
}

} // namespace

QString TextoReais(apuracao::Currency valor)
{
    QString s = QString::fromStdString(valor.toPlainString(2));
    const bool negativo = s.startsWith(u'-');
    if (negativo)
        s.remove(0, 1);
    QString inteiro = s.section(u'.', 0, 0);
    const QString centavos = s.section(u'.', 1, 1);
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, u'.');
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + u',' + centavos;
}

const std::vector<DefinicaoControleMensal> &DefinicoesControleMensal()
{
    static const std::vector<DefinicaoControleMensal> definicoes = montarDefinicoes();
    return definicoes;
}

const DefinicaoControleMensal *DefinicaoControleMensalDaClasse(const QString &classe)
{
    for (const DefinicaoControleMensal &d : DefinicoesControleMensal())
        if (d.classe == classe)
            return &d;
    return nullptr;
}

QString TextoZerarControle()
{
    return QStringLiteral("Excluir todos registros e lançar novamente (zerar)");
}

std::vector<apuracao::ColunaRelatorioControle> ColunasRelatorioControle(const DefinicaoControleMensal &d)
{
    std::vector<apuracao::ColunaRelatorioControle> colunas;
    for (const auto &c : d.colunas) {
        if (!c.noRelatorio)
            continue;
        const bool somar = std::find(d.totais.begin(), d.totais.end(), c.campo) != d.totais.end();
        colunas.push_back({c.campo, c.impresso.isEmpty() ? c.titulo.toUpper() : c.impresso, somar});
    }
    return colunas;
}

QString TextoTabelaSemMeses(const DefinicaoControleMensal &d)
{
    if (d.observacaoAutomatica)
        return QStringLiteral("Esta tabela ainda não tem os meses do exercício: eles são lançados pela totalização. "
                              "Rode \"Controle de Tributos > Totalização das Notas Fiscais:   apurar impostos\" "
                              "para esta empresa.");
    return QStringLiteral("Esta tabela ainda não tem os meses do exercício. Para lançá-los, use \"")
           + TextoZerarControle() + QStringLiteral("\" no menu Arquivo.");
}

TControleMensal::TControleMensal(QWidget *parent, const DefinicaoControleMensal &definicao, Table &tabela,
                                 const QString &codigoEmpresa, const QString &razaoSocial, const QString &periodoIRPJ,
                                 common::Interacao &interacao)
    : TModelForm(parent), m_def(definicao), m_tabela(tabela), m_interacao(interacao), m_periodo(periodoIRPJ)
{
    setObjectName(m_def.classe);
    setWindowTitle(m_def.nome);
    Panel4()->setText(m_def.nome);
    // A área de rolagem da janela-modelo não é usada: a grade ocupa o corpo.
    ScrollBox1()->hide();
    auto *empresa = new QLabel(codigoEmpresa + QStringLiteral(" - ") + razaoSocial, this);
    empresa->setObjectName(QStringLiteral("Empresa"));
    if (m_def.empresaEmNegrito) {
        QFont f = empresa->font();
        f.setBold(true);
        empresa->setFont(f);
    }
    if (m_def.semNavegador)
        GroupBox1()->hide();
    corpo()->addWidget(empresa);
    m_fonte = new platform::ui::DataSource(&m_tabela, this);
    setDataSource(m_fonte);

    auto *titulo = new QLabel(m_def.titulo, this);
    titulo->setObjectName(QStringLiteral("TituloTabela"));
    titulo->setAlignment(Qt::AlignCenter);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);

    QList<platform::ui::DatasetModel::Column> colunas;
    platform::ui::DatasetModel::Column mes{fiscal::campos::Mes, fiscal::campos::Mes};
    mes.readOnly = !m_def.mesEditavel;
    colunas << mes;
    for (const auto &c : m_def.colunas)
        colunas << platform::ui::DatasetModel::Column{c.campo, c.titulo};
    m_grade = new platform::ui::DbGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setReadOnly(false);
    m_grade->setDataSource(m_fonte, colunas);
    // Os doze meses à vista.
    m_grade->setMinimumHeight(m_grade->verticalHeader()->defaultSectionSize() * 13 + 8);

    auto *geral = new QWidget(this);
    auto *lg = new QVBoxLayout(geral);
    lg->addWidget(titulo);
    lg->addWidget(m_grade, 1);
    m_totais = new QLabel(geral);
    m_totais->setObjectName(QStringLiteral("Totais"));
    lg->addWidget(m_totais);
    if (m_def.observacaoAutomatica)
        lg->addWidget(new QLabel(QStringLiteral("Os valores acima são apurados automaticamente\n"
                                                "realizando-se a Totalização de Notas Fiscais"),
                                 geral));
    if (!m_def.aviso.isEmpty()) {
        auto *aviso = new QLabel(m_def.aviso, geral);
        aviso->setWordWrap(true);
        lg->addWidget(aviso);
    }
    auto *grupo = new QGroupBox(m_def.tituloBotoes, geral);
    grupo->setObjectName(QStringLiteral("GrupoBotoes"));
    auto *lb = new QHBoxLayout(grupo);
    for (int i = 0; i < int(m_def.botoes.size()); ++i) {
        auto *b = new QPushButton(m_def.botoes[size_t(i)].texto, grupo);
        b->setAutoDefault(false);
        lb->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { platform::ui::runCommand(this, [this, i] {
            return apertarBotao(i);
        }); });
    }
    lb->addStretch();
    auto *linhaGrupos = new QHBoxLayout;
    linhaGrupos->addWidget(grupo, 1);
    m_grupoRelatorio = new QGroupBox(QStringLiteral(" Relatório "), geral);
    auto *lr = new QHBoxLayout(m_grupoRelatorio);
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), m_grupoRelatorio);
    imprimir->setObjectName(QStringLiteral("Imprimir"));
    imprimir->setAutoDefault(false);
    lr->addWidget(imprimir);
    connect(imprimir, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return Imprimir(); }); });
    m_grupoRelatorio->setVisible(false);
    linhaGrupos->addWidget(m_grupoRelatorio);
    lg->addLayout(linhaGrupos);

    if (m_def.classe == u"TReceitaAcumulada") {
        m_abas = new QTabWidget(this);
        m_abas->addTab(geral, QStringLiteral("Geral"));
        auto *sn = new QWidget(m_abas);
        auto *ls = new QVBoxLayout(sn);
        namespace c = fiscal::campos;
        m_gradeSimplesNacional = new platform::ui::DbGrid(sn);
        m_gradeSimplesNacional->setObjectName(QStringLiteral("DBGrid2"));
        m_gradeSimplesNacional->setReadOnly(false);
        platform::ui::DatasetModel::Column mesSn{c::Mes, c::Mes};
        mesSn.readOnly = true;
        m_gradeSimplesNacional->setDataSource(m_fonte, {mesSn,
                                                         {c::FatAnexoI, QStringLiteral("Anexo I")},
                                                         {c::FatAnexoII, QStringLiteral("Anexo II")},
                                                         {c::FatAnexoIII, QStringLiteral("Anexo III")},
                                                         {c::FatAnexoIV, QStringLiteral("Anexo IV")},
                                                         {c::FatAnexoV, QStringLiteral("Anexo V")},
                                                         {c::FatUltm12, QStringLiteral("Fat. Últimos 12 mêses")},
                                                         {c::TotalFolhaUltm12, QStringLiteral("Total Folha")},
                                                         {c::RelacaoFolhaFat, QStringLiteral("Relação Folha/Fat.")}});
        m_gradeSimplesNacional->setMinimumHeight(m_grade->minimumHeight());
        ls->addWidget(m_gradeSimplesNacional);
        auto *linhaSn = new QHBoxLayout;
        m_grupoPlanilha = new QGroupBox(QStringLiteral(" Planilha "), sn);
        auto *lp = new QHBoxLayout(m_grupoPlanilha);
        auto *planilha = new QPushButton(QStringLiteral("&Imprimir"), m_grupoPlanilha);
        planilha->setObjectName(QStringLiteral("ImprimirPlanilha"));
        planilha->setAutoDefault(false);
        lp->addWidget(planilha);
        connect(planilha, &QPushButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return ImprimirPlanilha(); }); });
        m_grupoCodigos = new QGroupBox(QStringLiteral(" Códigos de Acesso  "), sn);
        auto *lc = new QHBoxLayout(m_grupoCodigos);
        auto *relacionar = new QPushButton(QStringLiteral("&Relacionar"), m_grupoCodigos);
        relacionar->setObjectName(QStringLiteral("Relacionar"));
        relacionar->setAutoDefault(false);
        lc->addWidget(relacionar);
        connect(relacionar, &QPushButton::clicked, this,
                [this] { platform::ui::runCommand(this, [this] { return RelacionarCodigosAcesso(); }); });
        m_grupoPlanilha->setVisible(false);
        m_grupoCodigos->setVisible(false);
        linhaSn->addStretch();
        linhaSn->addWidget(m_grupoPlanilha);
        linhaSn->addWidget(m_grupoCodigos);
        ls->addLayout(linhaSn);
        m_abas->addTab(sn, QStringLiteral("Simples Nacional"));
        corpo()->addWidget(m_abas, 1);
        // O menu da grade faz o mesmo que o item do menu "&Arquivo".
        m_grade->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *zerarGrade = new QAction(QStringLiteral("Excluir todos registros e lançar novamente (zerados)"), m_grade);
        connect(zerarGrade, &QAction::triggered, this, [this] { platform::ui::runCommand(this, [this] { return Zerar(); }); });
        m_grade->addAction(zerarGrade);
    } else {
        corpo()->addWidget(geral, 1);
    }

    menuArquivo()->addSeparator();
    QAction *zerar = menuArquivo()->addAction(TextoZerarControle());
    zerar->setObjectName(QStringLiteral("Zerar"));
    connect(zerar, &QAction::triggered, this, [this] { platform::ui::runCommand(this, [this] { return Zerar(); }); });
    // As tabelas têm sempre os doze meses: incluir e excluir uma linha não valem aqui.
    for (Action a : {Action::Insert, Action::Delete})
        if (QAction *item = itemMenu(a))
            item->setVisible(false);
    if (m_def.semItensGravacao)
        for (Action a : {Action::Post, Action::Cancel})
            if (QAction *item = itemMenu(a))
                item->setVisible(false);
    resize(900, 680);
    platform::logFailure(m_tabela.first(), u"mostrar o primeiro mês");
    atualizarTotais();
}

Status TControleMensal::DBNavigator1BeforeAction(Action acao)
{
    if (acao == Action::Insert || acao == Action::Delete) {
        m_interacao.mostrar(common::Interacao::Tipo::Informacao,
                            QStringLiteral("A tabela tem sempre os doze meses. Para recomeçar, use \"") +
                                TextoZerarControle() + QStringLiteral("\" no menu Arquivo."));
        return platform::ui::silentAbort();
    }
    return TModelForm::DBNavigator1BeforeAction(acao);
}

Status TControleMensal::apertarBotao(int indice)
{
    if (indice < 0 || indice >= int(m_def.botoes.size()))
        return {};
    if (m_tabela.isActive() && m_tabela.isEmpty()) {
        m_interacao.mostrar(common::Interacao::Tipo::Informacao, TextoTabelaSemMeses(m_def));
        return platform::ui::silentAbort();
    }
    if (m_tabela.isEditing())
        if (Status s = m_tabela.post(); !s)
            return s;
    const Status s = m_def.botoes[size_t(indice)].executar(m_tabela, m_periodo);
    atualizarTotais();
    return s;
}

Status TControleMensal::Zerar()
{
    // Apaga os doze meses digitados: a pergunta abre no Não.
    if (!m_interacao.simNaoSeguro(QStringLiteral("Todos os meses desta tabela serão excluídos e lançados novamente "
                                                 "com valores zerados.\nDeseja continuar?")))
        return platform::ui::silentAbort();
    if (m_tabela.isEditing())
        platform::logFailure(m_tabela.cancel(), u"cancelar a edição antes de zerar");
    {
        platform::db::Transaction transacao(m_tabela);
        if (!transacao.status())
            return transacao.status();
        if (Status s = m_tabela.emptyTable(); !s)
            return s;
        for (int m = 1; m <= 12; ++m) {
            if (Status s = m_tabela.append(); !s)
                return s;
            m_tabela.field(fiscal::campos::Mes).setAsString(apuracao::TextoMes(m));
            for (const QString &campo : m_def.zerosDoZerar)
                m_tabela.field(campo).setAsCurrency({});
            if (Status s = m_tabela.post(); !s) {
                platform::logFailure(m_tabela.cancel(), u"cancelar o mês lançado");
                return s;
            }
        }
        if (Status s = transacao.commit(); !s)
            return s;
    }
    if (Status s = m_tabela.first(); !s)
        return s;
    if (m_def.botaoDoZerar >= 0)
        return apertarBotao(m_def.botaoDoZerar);
    atualizarTotais();
    return {};
}

void TControleMensal::atualizarTotais()
{
    if (m_def.totais.empty() || !m_tabela.isActive()) {
        m_totais->clear();
        return;
    }
    if (m_tabela.isEmpty()) {
        m_totais->setText(TextoTabelaSemMeses(m_def));
        return;
    }
    auto meses = apuracao::MesesControle::Ler(m_tabela, QStringList(m_def.totais.begin(), m_def.totais.end()));
    platform::logFailure(m_tabela.first(), u"voltar ao primeiro mês");
    if (!meses) {
        m_totais->setText(meses.error().message);
        return;
    }
    QStringList partes;
    for (const QString &campo : m_def.totais) {
        apuracao::Currency soma;
        for (int m = 1; m <= 12; ++m)
            soma += meses->valor(m, campo);
        QString titulo = campo;
        for (const auto &c : m_def.colunas)
            if (c.campo == campo)
                titulo = c.titulo;
        partes << titulo + QStringLiteral(": ") + TextoReais(soma);
    }
    m_totais->setText(QStringLiteral("Totais:   ") + partes.join(QStringLiteral("    ")));
}

// A impressão e, na receita, a planilha do Simples Nacional são ligadas pelo abridor
// depois de construída a janela: declaram-se quando ela aparece.
void TControleMensal::showEvent(QShowEvent *evento)
{
    if (!m_servicosDeclarados) {
        m_servicosDeclarados = true;
        const bool comPlanilha = m_grupoPlanilha != nullptr;
        platform::ui::declareHooks(this, {{"imprimir", bool(m_imprimir)},
                                          {"imprimirPlanilha", bool(m_imprimirPlanilha), !comPlanilha},
                                          {"listagemCodigos", bool(m_listagemCodigos), !comPlanilha}});
    }
    TModelForm::showEvent(evento);
}

void TControleMensal::definirImpressao(Impressao imprimir)
{
    m_imprimir = std::move(imprimir);
    m_grupoRelatorio->setVisible(static_cast<bool>(m_imprimir));
}

Status TControleMensal::Imprimir()
{
    if (!m_imprimir)
        return {};
    if (m_tabela.isEditing())
        if (Status s = m_tabela.post(); !s)
            return s;
    return m_imprimir(m_def, m_tabela);
}

void TControleMensal::definirPlanilhaSimplesNacional(Impressao planilha, std::function<Status()> listagem)
{
    m_imprimirPlanilha = std::move(planilha);
    m_listagemCodigos = std::move(listagem);
    if (m_grupoPlanilha)
        m_grupoPlanilha->setVisible(static_cast<bool>(m_imprimirPlanilha));
    if (m_grupoCodigos)
        m_grupoCodigos->setVisible(static_cast<bool>(m_listagemCodigos));
}

Status TControleMensal::ImprimirPlanilha()
{
    if (!m_imprimirPlanilha)
        return {};
    if (m_tabela.isEditing())
        if (Status s = m_tabela.post(); !s)
            return s;
    return m_imprimirPlanilha(m_def, m_tabela);
}

Status TControleMensal::RelacionarCodigosAcesso()
{
    if (!m_listagemCodigos)
        return {};
    return m_listagemCodigos();
}

QString TControleMensal::textoTotais() const
{
    return m_totais->text();
}

} // namespace fiscal::janelas
