#include "fiscal/ecf/janelas/frmcadecf.h"

#include "fiscal/ecf/reducoes.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;
using platform::Status;

namespace {

QString campoCadEcf(const char *campo) { return QString::fromUtf8(campo); }

} // namespace

TFrmCadECF::TFrmCadECF(QWidget *parent, platform::db::Table &cadastro, const QString &codigoEmpresa,
                       const QString &razaoSocial,
                       std::function<std::optional<std::pair<QString, QString>>()> escolherEmpresa)
    : QDialog(parent), m_cadastro(cadastro)
{
    platform::ui::declareHooks(this, {{"escolherEmpresa", bool(escolherEmpresa)}});
    setWindowTitle(QStringLiteral("Cadastro de Equipamentos emissores de Cupom Fiscal - ECF"));
    m_fonte = new platform::ui::DataSource(&m_cadastro, this);
    // Fechar (Esc, o botão da barra de título) com uma linha em digitação não sai nem
    // pergunta: o usuário grava ou cancela pelo navegador antes, e nada do que digitou
    // se perde.
    m_fonte->setWindowLeave([this]() -> Status {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        return platform::ui::silentAbort();
    });
    auto *layout = new QVBoxLayout(this);
    auto *empresa = new QGroupBox(QStringLiteral(" Selecione uma empresa "), this);
    auto *le = new QHBoxLayout(empresa);
    m_codigo = new QLineEdit(codigoEmpresa, this);
    m_razao = new QLineEdit(razaoSocial, this);
    for (QLineEdit *e : {m_codigo, m_razao}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_codigo->setMaximumWidth(60);
    le->addWidget(m_codigo);
    le->addWidget(m_razao, 1);
    if (escolherEmpresa) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
        b->setToolTip(QStringLiteral("Pesquisa empresa"));
        b->setAutoDefault(false);
        le->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, escolherEmpresa] {
            if (const auto e = escolherEmpresa()) {
                m_codigo->setText(e->first);
                m_razao->setText(e->second);
            }
        });
    }
    layout->addWidget(empresa);

    m_navegador = new platform::ui::Navigator(this);
    m_navegador->setDataSource(m_fonte);
    layout->addWidget(m_navegador);
    auto *grade = new QGridLayout;
    const std::pair<const char *, const char *> campos[] = {{"Cód. ECF", c::CodECF},
                                                           {"Cód. Mod. ECF", c::Cod_Mod},
                                                           {"Modelo do Equipamento", c::ECF_Mod},
                                                           {"Nº de série de fabricação do ECF", c::ECF_Fab},
                                                           {"Nº Caixa onde é usado", c::ECF_Cx}};
    int linha = 0;
    for (const auto &[rotulo, campo] : campos) {
        auto *e = new platform::ui::DbLineEdit(this);
        e->bind(m_fonte, campoCadEcf(campo));
        auto *r = new QLabel(QString::fromUtf8(rotulo), this);
        r->setBuddy(e);
        grade->addWidget(r, linha, 0);
        grade->addWidget(e, linha++, 1);
        m_controles.insert(campoCadEcf(campo), e);
    }
    m_controles.value(campoCadEcf(c::Cod_Mod))->setToolTip(QStringLiteral("Exemplo: 2D"));
    layout->addLayout(grade);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setToolTip(QStringLiteral("Fechar esta tela"));
    m_fechar->setAutoDefault(false);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);
    connect(m_fechar, &QPushButton::clicked, this, [this] { reject(); });

    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(m_fechar);
    m_verificacoes->addSkipTarget(m_navegador);
    QWidget *codigo = controle(campoCadEcf(c::CodECF));
    m_verificacoes->attach(codigo, [this](platform::ui::FieldExit &) -> Status {
        if (!m_cadastro.isEditing())
            return {};
        if (Status s = m_fonte->updateRecord(); !s)
            return s;
        platform::db::Field &f = m_cadastro.field(campoCadEcf(c::CodECF));
        const QString completo = ecf::CompletarZeros(f.asString(), 3);
        if (completo != f.asString())
            f.setAsString(completo);
        return {};
    });
}

void TFrmCadECF::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_verificacoes->setClosing(false);
}

void TFrmCadECF::reject()
{
    platform::logFailure(m_fonte->updateRecord(), u"cadastro de ECF: valores digitados ao fechar");
    if (m_cadastro.isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
        return;
    }
    m_verificacoes->setClosing(true);
    QDialog::reject();
}

TPesquisaECF::TPesquisaECF(QWidget *parent, platform::db::Dataset &cadastro) : LookupDialog(parent), m_cadastro(cadastro)
{
    setWindowTitle(QStringLiteral("Pesquisar ECF"));
    auto *layout = new QVBoxLayout(this);
    QList<platform::ui::DatasetModel::Column> colunas;
    for (const auto &[campo, titulo] : std::initializer_list<std::pair<const char *, const char *>>{
             {c::CodECF, "Cód. ECF"}, {c::Cod_Mod, "Cód. Mod."}, {c::ECF_Mod, "Modelo Equipamento"},
             {c::ECF_Fab, "Nº Série Fabricação"}, {c::ECF_Cx, "Caixa"}}) {
        platform::ui::DatasetModel::Column coluna(campoCadEcf(campo), QString::fromUtf8(titulo));
        coluna.readOnly = true;
        colunas.append(coluna);
    }
    setDataset(m_cadastro, colunas, false);
    layout->addWidget(grid(), 1);
    layout->addWidget(new QLabel(QStringLiteral("Home= primeiro registro     PgUp= registro anterior     PgDn= "
                                                "próximo registro     End= último registro"),
                                 this));
    createButtons(QStringLiteral("&OK"), QStringLiteral("&Cancelar"));
    layout->addLayout(buttonRow());
    chooseOnDoubleClick();
    addRecordKeys(grid());
}

TPesquisaECF::~TPesquisaECF() { releaseGrid(); }

bool TPesquisaECF::confirm()
{
    m_escolhido = hasRecords() ? m_cadastro.field(campoCadEcf(c::CodECF)).asString() : QString();
    return true;
}

TFormNFMod::TFormNFMod(QWidget *parent, platform::db::Table &modelos) : TModelForm(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de modelos de NF"));
    Panel4()->setText(QStringLiteral("Modelos de N.F."));
    ScrollBox1()->hide();
    auto *fonte = new platform::ui::DataSource(&modelos, this);
    setDataSource(fonte);
    auto *grade = m_grade = new platform::ui::DbGrid(this);
    grade->setReadOnly(false);
    grade->setDataSource(fonte, {platform::ui::DatasetModel::Column(campoCadEcf(c::Especie_SemAcento),
                                                                    QStringLiteral("Espécie")),
                                 platform::ui::DatasetModel::Column(campoCadEcf(c::Modelo), QStringLiteral("Modelo")),
                                 platform::ui::DatasetModel::Column(campoCadEcf(c::Descricao_SemAcento),
                                                                    QStringLiteral("Descrição")),
                                 platform::ui::DatasetModel::Column(campoCadEcf(c::RegSintegra),
                                                                    QStringLiteral("Reg. Sintegra"))});
    corpo()->addWidget(grade, 1);
    resize(700, 480);
}

} // namespace fiscal::janelas
