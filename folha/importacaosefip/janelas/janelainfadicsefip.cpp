#include "folha/importacaosefip/janelas/janelainfadicsefip.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::importacaosefip::janelas {

namespace cf = folha::campos;
using Column = platform::ui::DatasetModel::Column;

TSefipInfAdic::TSefipInfAdic(platform::db::Table &sefipAdic, platform::db::Table &empresas,
                             std::function<void(QWidget *)> escolherEmpresa, QWidget *parent)
    : QDialog(parent)
    , m_sefipAdic(sefipAdic)
    , m_empresas(empresas)
    , m_escolherEmpresa(std::move(escolherEmpresa))
{
    platform::ui::declareHooks(this, {{"escolherEmpresa", bool(m_escolherEmpresa)}});
    setObjectName(QStringLiteral("TSefipInfAdic"));
    setWindowTitle(QStringLiteral("Informações Adicionais para Sefip - Fgts"));
    // Modal desde que aparece: a janela principal não recebe cliques por trás dela.
    setWindowModality(Qt::ApplicationModal);
    m_fonteEmpresas = new platform::ui::DataSource(&m_empresas, this);
    m_fonte = new platform::ui::DataSource(&m_sefipAdic, this);
    // Fechar a janela grava o valor corrigido na grade.
    m_fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Post);

    auto *consulta = new QGroupBox(QStringLiteral("Consulta / Atualização"), this);
    auto *nav = new platform::ui::Navigator(consulta);
    nav->setDataSource(m_fonteEmpresas);
    using A = platform::ui::Navigator::Action;
    nav->setVisibleActions({A::First, A::Prior, A::Next, A::Last});
    (new QHBoxLayout(consulta))->addWidget(nav);

    auto *identificacao = new QGroupBox(QStringLiteral("Identificação"), this);
    auto *li = new QHBoxLayout(identificacao);
    m_codigo = new QLabel(identificacao);
    m_razao = new QLabel(identificacao);
    auto *escolher = new QPushButton(QStringLiteral("..."), identificacao);
    escolher->setAutoDefault(false);
    li->addWidget(m_codigo);
    li->addWidget(m_razao, 1);
    li->addWidget(escolher);

    // A competência e a data identificam a linha: não se editam na grade.
    const auto soLeitura = [](Column c) {
        c.readOnly = true;
        return c;
    };
    auto *grade = new platform::ui::DbGrid(this);
    Grade = grade;
    grade->setDataSource(m_fonte, {soLeitura(Column(cf::Competencia_SemAcento, QStringLiteral("Mês/Ano"))),
                                   Column(cf::Deducao13SalMaternidade, QStringLiteral("Ded.13º Sal.Matern.")),
                                   Column(cf::ReceitaEvento, QStringLiteral("Receita Evento")),
                                   Column(cf::IndicativoOrigemReceita, QStringLiteral("Ind.Orig.Receita")),
                                   Column(cf::ComercProdRuralPF, QStringLiteral("Com.Prod.Rural PF")),
                                   Column(cf::ComercProdRuralPJ, QStringLiteral("Com.Prod.Rural PJ")),
                                   Column(cf::Observacoes_SemAcento, QStringLiteral("Obs. (Receitas Ev.Desport.e Com.Prod.Rural)")),
                                   Column(cf::OutrasInformProcesso, QStringLiteral("Outras Inform. Processo")),
                                   Column(cf::OutrasInformVaraJCJ, QStringLiteral("Outras Inform. Vara JCJ")),
                                   Column(cf::OutrasInformPerInicio, QStringLiteral("Outras Inf.Per.Início")),
                                   Column(cf::OutrasInformPerFim, QStringLiteral("Outras Inf.Per.Fim")),
                                   soLeitura(Column(cf::DataCompetencia, QStringLiteral("Data")))});
    grade->setReadOnly(false);

    Button3 = new QPushButton(QStringLiteral("&Excluir"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Fechar"), this);
    // A janela não tem botão padrão: Enter na grade só confirma a célula digitada;
    // "&Excluir" e "&Fechar" vão pelo clique, pela tecla de atalho ou pelo espaço.
    Button3->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Dica:  Para atualizar estas Informações Adicionais basta imprimir o "
                                                "resumo da folha\nde pagtº que o sistema automaticamente exportará os "
                                                "dados para esta tela."),
                                 this),
                      1);
    botoes->addWidget(Button3);
    botoes->addWidget(BitBtn2);

    auto *cima = new QHBoxLayout;
    cima->addWidget(consulta);
    cima->addWidget(identificacao, 1);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(cima);
    tudo->addWidget(grade, 1);
    tudo->addLayout(botoes);

    connect(escolher, &QPushButton::clicked, this, &TSefipInfAdic::SpeedButton2Click);
    connect(Button3, &QPushButton::clicked, this, &TSefipInfAdic::Button3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(m_fonteEmpresas, &platform::ui::DataSource::changed, this, [this] { mostrarEmpresa(); });
    mostrarEmpresa();
    resize(1000, 600);
}

TSefipInfAdic::~TSefipInfAdic()
{
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void TSefipInfAdic::mostrarEmpresa()
{
    const bool tem = m_empresas.isActive() && !m_empresas.isEmpty();
    m_codigo->setText(tem ? m_empresas.field(cf::Codigo).asString() : QString());
    m_razao->setText(tem ? m_empresas.field(cf::Razao_Social).asString() : QString());
}

void TSefipInfAdic::SpeedButton2Click()
{
    if (m_empresas.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("  Opção indisponível. Primeiramente grave os seus dados"));
        return;
    }
    if (m_escolherEmpresa)
        m_escolherEmpresa(this);
    mostrarEmpresa();
}

void TSefipInfAdic::Button3Click()
{
    if (m_sefipAdic.isEditing()) {
        platform::logFailure(m_sefipAdic.cancel(), u"Informações adicionais: cancelar");
        return;
    }
    if (!m_sefipAdic.isActive() || m_sefipAdic.isEmpty())
        return;
    if (auto s = m_sefipAdic.deleteRecord(); !s)
        platform::ui::showError(this, s.error());
}

void TSefipInfAdic::closeEvent(QCloseEvent *event)
{
    // A célula que está sendo digitada vai para a linha antes da gravação.
    if (auto s = m_fonte->updateRecord(); !s) {
        platform::ui::showError(this, s.error());
        event->ignore();
        return;
    }
    if (m_sefipAdic.isEditing())
        if (auto s = m_sefipAdic.post(); !s) {
            platform::ui::showError(this, s.error());
            event->ignore();
            return;
        }
    event->accept();
}

} // namespace folha::importacaosefip::janelas
