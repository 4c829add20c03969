#include "fiscal/pesquisas/janelas/cadastrocfop.h"

#include "fiscal/cadastros/janelas/escolhas.h"
#include "fiscal/pesquisas/janelas/pesquisacfop.h"
#include "fiscal/pesquisas/localizacfop.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/command.h"
#include "platform/ui/servicehooks.h"

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TFormCFOP::TFormCFOP(QWidget *parent, platform::db::Dataset &novoCfop, platform::db::Dataset &cfop,
                     shell::EstadoPrincipal &estado, PesquisaCFOP pesquisarCfop)
    : TModelForm(parent), m_novoCfop(novoCfop), m_cfop(cfop), m_estado(estado),
      m_pesquisarCfop(std::move(pesquisarCfop))
{
    platform::ui::declareHooks(this, {{"pesquisarCfop", bool(m_pesquisarCfop), true}});
    setWindowTitle(QStringLiteral("Cfop"));
    Panel4()->setText(QStringLiteral("Cfop"));
    Panel4()->setToolTip(QStringLiteral("Código Fiscal de Operações e Prestações"));
    m_fonteNovo = new platform::ui::DataSource(&m_novoCfop, this);
    m_fonteAntigo = new platform::ui::DataSource(&m_cfop, this);

    // As duas grades ocupam o corpo inteiro: a área de rolagem herdada fica escondida.
    ScrollBox1()->hide();
    corpo()->addWidget(new QLabel(QStringLiteral("Ctrl + Del    Apaga registro"), this));

    auto *novos = new QGroupBox(QStringLiteral("Novo CFOP (utilização a partir de 01/01/2003)"), this);
    auto *ln = new QVBoxLayout(novos);
    // As marcas de totalização escolhem "S= Sim" ou "N= Não"; o campo de um
    // caractere guarda a letra.
    const auto marca = [](const char *campo, const char *titulo) {
        platform::ui::DatasetModel::Column c{QString::fromUtf8(campo), QString::fromUtf8(titulo)};
        c.pickList = {QStringLiteral("S= Sim"), QStringLiteral("N= Não")};
        return c;
    };
    platform::ui::DatasetModel::Column anexo{fiscal::campos::SN_CodAnexo, QStringLiteral("Anexo SN")};
    anexo.button = true;
    m_grade1 = new platform::ui::DbGrid(novos);
    m_grade1->setReadOnly(false);
    m_grade1->setDataSource(m_fonteNovo, {{fiscal::campos::CFOP, fiscal::campos::CFOP},
                                          {fiscal::campos::Descricao, fiscal::campos::Descricao},
                                          marca(fiscal::campos::CfTotFat, "Fat."),
                                          marca(fiscal::campos::CfTotDevFat, "Dev. Fat."),
                                          marca(fiscal::campos::CfTotCmpr, "Compra"),
                                          marca(fiscal::campos::CfTotDevCmpr, "Dev. Compra"),
                                          anexo});
    ln->addWidget(m_grade1);
    auto *acoes = new QHBoxLayout;
    m_localizar = new QPushButton(QStringLiteral("&Localizar"), novos);
    m_localizar->setAutoDefault(false);
    acoes->addStretch();
    acoes->addWidget(m_localizar);
    ln->addLayout(acoes);
    corpo()->addWidget(novos, 2);

    auto *antigos = new QGroupBox(QStringLiteral("CFOP utilizado até 31/12/2002"), this);
    auto *la = new QVBoxLayout(antigos);
    m_grade2 = new platform::ui::DbGrid(antigos);
    m_grade2->setReadOnly(false);
    m_grade2->setDataSource(m_fonteAntigo, {{fiscal::campos::CFOP, QStringLiteral("C.F.O.P.")}, {fiscal::campos::Descricao, fiscal::campos::Descricao}});
    la->addWidget(m_grade2);
    corpo()->addWidget(antigos, 1);

    m_grade1->installEventFilter(this);
    m_grade2->installEventFilter(this);
    connect(m_grade1, &platform::ui::DbGrid::editButtonClicked, this, [this](const QString &campo) {
        if (campo == fiscal::campos::SN_CodAnexo)
            platform::ui::runCommand(this, [this] { return DBGrid1EditButtonClick(); });
    });
    connect(m_localizar, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return BttnLocalizarClick(); }); });
    if (!m_pesquisarCfop) {
        m_pesquisarCfop = [this](QWidget *janela) {
            ExecutarPesquisaCFOP(janela, m_estado, QFileInfo(m_novoCfop.filePath()).absolutePath(),
                                 &m_novoCfop.session());
        };
    }

    // O navegador começa nos CFOP novos.
    setDataSource(m_fonteNovo);
}

bool TFormCFOP::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == m_grade1)
            DBGrid1Enter();
        else if (objeto == m_grade2)
            DBGrid2Enter();
    }
    return TModelForm::eventFilter(objeto, evento);
}

void TFormCFOP::DBGrid1Enter() { setDataSource(m_fonteNovo); }

void TFormCFOP::DBGrid2Enter() { setDataSource(m_fonteAntigo); }

platform::Status TFormCFOP::DBGrid1EditButtonClick()
{
    if (m_novoCfop.state() == platform::db::DatasetState::Browse) {
        const platform::Status editando = m_novoCfop.edit();
        if (!editando)
            return editando;
    }
    TFrmAnexosSimplesNacional anexos(this, QStringLiteral("NovoCFOP"), &m_novoCfop);
    anexos.exec();
    return {};
}

platform::Status TFormCFOP::BttnLocalizarClick()
{
    // A pesquisa deixa o código escolhido; sem escolha, nada se move.
    m_estado.CFOPPesquisado.clear();
    if (m_pesquisarCfop)
        m_pesquisarCfop(this);
    auto achou = pesquisas::LocalizarCFOP(m_novoCfop, m_estado.CFOPPesquisado);
    if (!achou)
        return achou.error();
    return {};
}

} // namespace fiscal::janelas
