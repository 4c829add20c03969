#include "fiscal/combustiveis/janelas/tanquesbombas.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::combustiveis::janelas {

namespace c = fiscal::campos;
using platform::Status;

namespace {

QString campoEquip(const char *campo) { return QString::fromUtf8(campo); }

/// As chaves de um grupo: só de escrita na inclusão.
void travarChaves(const QList<QWidget *> &chaves, bool travadas)
{
    for (QWidget *w : chaves)
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(travadas);
}

/// O identificador de medição da bomba: a lista mostra o algarismo com o que ele
/// quer dizer; o campo guarda só o algarismo.
class ComboMedicao : public platform::ui::DbComboBox {
public:
    explicit ComboMedicao(QWidget *parent) : platform::ui::DbComboBox(parent)
    {
        addItem(QStringLiteral("0 - analógico"), QStringLiteral("0"));
        addItem(QStringLiteral("1 - digital"), QStringLiteral("1"));
    }

protected:
    void showValue(platform::db::Field *campo) override
    {
        const QString valor = campo ? campo->asString() : QString();
        setCurrentIndex(valor.isEmpty() ? -1 : findData(valor));
    }
    Status storeValue(platform::db::Field &campo) override
    {
        if (campo.setAsString(currentData().toString()))
            return {};
        return campo.dataset().lastError();
    }
};

} // namespace

TFrmTanquesBombasBicos::TFrmTanquesBombasBicos(QWidget *parent, const TabelasEquipamentos &tabelas,
                                               const QString &nomeEmpresa,
                                               std::function<std::optional<qint64>()> escolherItem)
    : TModelForm(parent), m_tabelas(tabelas), m_escolherItem(std::move(escolherItem))
{
    platform::ui::declareHooks(this, {{"escolherItem", bool(m_escolherItem)}});
    setWindowTitle(QStringLiteral("Postos de Combustíveis"));
    Panel4()->setText(QStringLiteral("Tanques, Bombas, Lacres e Bicos"));
    ScrollBox1()->hide();
    platform::db::Table *conjuntos[4] = {m_tabelas.tanques, m_tabelas.bombas, m_tabelas.lacres, m_tabelas.bicos};
    platform::ui::DataSource *fontes[4] = {};
    for (int i = 0; i < 4; ++i)
        fontes[i] = new platform::ui::DataSource(conjuntos[i], this);
    setDataSource(fontes[0]);
    corpo()->addWidget(new QLabel(nomeEmpresa, this));

    struct Grupo {
        const char *titulo;
        std::vector<std::pair<const char *, const char *>> campos;  // rótulo, campo
    };
    const Grupo grupos[4] = {
        {" Tanques de combustíveis ", {{"Tanque", c::Tanque}, {"Localizacao", c::Localizacao}}},
        {" Bombas ",
         {{"Série", c::Serie_SemAcento},
          {"Fabricante", c::Fabricante},
          {"Modelo", c::Modelo},
          {"Identificador de medição", c::Tipo_Medicao}}},
        {" Lacres ",
         {{"Número do Lacre associado na Bomba", c::Num_Lacre}, {"Data de aplicação do Lacre", c::Dt_Aplicacao}}},
        {" Bicos ", {{"Número do bico", c::Num_Bico}, {"Código do item comercializado no bico (F2)", c::CodgItem}}},
    };
    const char *nomes[4] = {"tanques", "bombas", "lacres", "bicos"};
    for (int g = 0; g < 4; ++g) {
        auto *caixa = new QGroupBox(QString::fromUtf8(grupos[g].titulo), this);
        auto *grade = new QGridLayout(caixa);
        int linha = 0;
        // Cada grupo com o seu navegador; o dos tanques segue as regras do navegador da
        // janela, que também anda pelos tanques.
        auto *n = new platform::ui::Navigator(this);
        n->setDataSource(fontes[g]);
        if (g > 0) {
            m_navegadores[g - 1] = n;
            fontes[g]->setBeforeAction([this, g](Action a) { return antesDaAcao(g + 1, a); });
        } else {
            m_navegadorTanques = n;
        }
        grade->addWidget(n, linha++, 0, 1, 2);
        for (const auto &[rotulo, campo] : grupos[g].campos) {
            QWidget *w = nullptr;
            if (campo == static_cast<const char *>(c::Tipo_Medicao)) {
                auto *combo = new ComboMedicao(this);
                combo->bind(fontes[g], campoEquip(campo));
                w = combo;
            } else {
                const bool data = campo == static_cast<const char *>(c::Dt_Aplicacao);
                platform::ui::DbLineEdit *e =
                    data ? new platform::ui::DbDateEdit(this) : new platform::ui::DbLineEdit(this);
                if (data)
                    e->setTypingAid(comum::BarraDaDataNoCampo);
                e->bind(fontes[g], campoEquip(campo));
                w = e;
            }
            auto *r = new QLabel(QString::fromUtf8(rotulo), this);
            r->setBuddy(w);
            grade->addWidget(r, linha, 0);
            grade->addWidget(w, linha++, 1);
            m_controles.insert(QString::fromLatin1(nomes[g]) + u'.' + campoEquip(campo), w);
        }
        corpo()->addWidget(caixa);
    }
    // As chaves do tanque e da bomba só se digitam enquanto a linha é nova: uma
    // gravação recusada (tanque ou bomba repetidos) deixa a chave aberta para correção.
    const QList<QWidget *> chaves[2] = {{controle(QStringLiteral("tanques"), campoEquip(c::Tanque))},
                                        {controle(QStringLiteral("bombas"), campoEquip(c::Serie_SemAcento)),
                                         controle(QStringLiteral("bombas"), campoEquip(c::Fabricante))}};
    for (int g = 0; g < 2; ++g) {
        platform::db::Table *tabela = conjuntos[g];
        const QList<QWidget *> chavesDoGrupo = chaves[g];
        const auto conforme = [tabela, chavesDoGrupo] {
            travarChaves(chavesDoGrupo, tabela->state() != platform::db::DatasetState::Insert);
        };
        connect(fontes[g], &platform::ui::DataSource::changed, this, [conforme](int mudanca, int) {
            if (mudanca == static_cast<int>(platform::db::DatasetChange::State)
                || mudanca == static_cast<int>(platform::db::DatasetChange::Data))
                conforme();
        });
        conforme();
    }
    controle(QStringLiteral("bicos"), campoEquip(c::CodgItem))->installEventFilter(this);
}

Status TFrmTanquesBombasBicos::DBNavigator1BeforeAction(Action acao)
{
    if (Status s = TModelForm::DBNavigator1BeforeAction(acao); !s)
        return s;
    return antesDaAcao(1, acao);
}

Status TFrmTanquesBombasBicos::antesDaAcao(int navegador, Action acao)
{
    const auto focar = [this](const char *grupo, const char *campo) {
        QWidget *w = controle(QString::fromLatin1(grupo), campoEquip(campo));
        QTimer::singleShot(0, w, [w] { w->setFocus(); });
    };
    const bool inclui = acao == Action::Insert;
    const bool edita = acao == Action::Edit;
    if (!inclui && !edita)
        return {};
    switch (navegador) {
    case 1:
        travarChaves({controle(QStringLiteral("tanques"), campoEquip(c::Tanque))}, !inclui);
        focar("tanques", inclui ? c::Tanque : c::Localizacao);
        break;
    case 2:
        travarChaves({controle(QStringLiteral("bombas"), campoEquip(c::Serie_SemAcento)),
                      controle(QStringLiteral("bombas"), campoEquip(c::Fabricante))},
                     !inclui);
        focar("bombas", inclui ? c::Serie_SemAcento : c::Modelo);
        break;
    case 3:
        if (inclui)
            focar("lacres", c::Num_Lacre);
        break;
    default:
        if (inclui)
            focar("bicos", c::Num_Bico);
        break;
    }
    return {};
}

void TFrmTanquesBombasBicos::PesquisaItemBico()
{
    if (!m_tabelas.bicos->isEditing() || !m_escolherItem)
        return;
    if (const auto id = m_escolherItem())
        m_tabelas.bicos->field(campoEquip(c::CodgItem)).setAsString(QString::number(*id));
}

void TFrmTanquesBombasBicos::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F2 && focusWidget() == controle(QStringLiteral("bicos"), campoEquip(c::CodgItem))) {
        PesquisaItemBico();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        // Esc é o "&OK" herdado: grava e fecha.
        if (BitBtn2()->isEnabled() && BitBtn2()->isVisible())
            BitBtn2()->click();
        return;
    }
    TModelForm::keyPressEvent(evento);
}

} // namespace fiscal::combustiveis::janelas
