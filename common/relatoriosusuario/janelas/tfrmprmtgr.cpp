#include "common/relatoriosusuario/janelas/tfrmprmtgr.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/errors/abort.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace comum::janelas {

using namespace Qt::StringLiterals;

TFrmPrmtGR::TFrmPrmtGR(std::vector<ParametroRelatorio> &parametros, QWidget *parent)
    : QDialog(parent), m_parametros(parametros)
{
    setWindowTitle(u"Vorn: Informação de parâmetros"_s);
    resize(485, 316);
    auto *principal = new QVBoxLayout(this);
    auto *rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    auto *conteudo = new QWidget(rolagem);
    auto *linhas = new QVBoxLayout(conteudo);

    auto *calculadora = new QAction(u"Calculadora"_s, this);
    calculadora->setShortcut(QKeySequence(Qt::Key_F9));
    calculadora->setShortcutContext(Qt::WindowShortcut);
    connect(calculadora, &QAction::triggered, this, &TFrmPrmtGR::Calculadora1Click);
    auto *calendario = new QAction(u"Calendário"_s, this);
    calendario->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    calendario->setShortcutContext(Qt::WindowShortcut);
    connect(calendario, &QAction::triggered, this, &TFrmPrmtGR::Calendrio1Click);
    addAction(calculadora);
    addAction(calendario);

    for (const auto &p : m_parametros) {
        auto *linha = new QHBoxLayout;
        auto *rotulo = new QLabel(p.nome, conteudo);
        rotulo->setMinimumWidth(109);
        if (p.obrigatorio)
            rotulo->setStyleSheet(u"color: red"_s);
        rotulo->setToolTip(p.dica);
        auto *campo = new QLineEdit(conteudo);
        campo->setMinimumWidth(313);
        if (p.tamanho > 0)
            campo->setMaxLength(p.tamanho);
        campo->setText(p.padrao);
        campo->setToolTip(p.dica);
        campo->setContextMenuPolicy(Qt::ActionsContextMenu);
        campo->addAction(calculadora);
        campo->addAction(calendario);
        if (p.tipo == TipoCampoParametro::DATA)
            platform::ui::installDateTyping(campo, comum::BarraDaDataNoCampo);
        campo->installEventFilter(this);
        rotulo->setBuddy(campo);
        linha->addWidget(rotulo);
        linha->addWidget(campo, 1);
        linhas->addLayout(linha);
        m_campos.push_back(campo);
    }
    linhas->addStretch();
    rolagem->setWidget(conteudo);
    principal->addWidget(rolagem, 1);
    principal->addWidget(new QLabel(u"F9  Calculadora          Ctrl+F9  Calendário"_s, this));
    auto *botoes = new QHBoxLayout;
    m_ok = new QPushButton(u"&OK"_s, this);
    m_semParametros = new QPushButton(u"&Sem parâmetros"_s, this);
    m_ok->setAutoDefault(false);
    m_semParametros->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_semParametros);
    principal->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, &TFrmPrmtGR::BitBtnOKClick);
    connect(m_semParametros, &QPushButton::clicked, this, &QDialog::reject);
    // Cada campo se confere ao ser deixado; ir para "&Sem parâmetros" não confere: o
    // usuário está desistindo.
    m_checks = new platform::ui::ExitChecks(this);
    m_checks->addSkipTarget(m_semParametros);
    for (int i = 0; i < int(m_campos.size()); ++i)
        m_checks->attach(m_campos[size_t(i)], [this, i](platform::ui::FieldExit &) -> platform::Status {
            return validarCampo(i) ? platform::Status() : platform::ui::silentAbort();
        });
    if (!m_campos.empty())
        m_campos.front()->setFocus();
}

bool TFrmPrmtGR::eventFilter(QObject *objeto, QEvent *evento)
{
    if (std::find(m_campos.begin(), m_campos.end(), objeto) != m_campos.end() && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

bool TFrmPrmtGR::validarCampo(int i)
{
    QLineEdit *campo = m_campos.at(size_t(i));
    const auto r = ValidarValorParametro(m_parametros.at(size_t(i)), campo->text());
    if (!r) {
        platform::ui::showError(this, r.error().message);
        campo->setFocus();
        return false;
    }
    campo->setText(*r);
    return true;
}

void TFrmPrmtGR::BitBtnOKClick()
{
    for (int i = 0; i < int(m_campos.size()); ++i)
        if (!validarCampo(i))
            return;
    for (size_t i = 0; i < m_campos.size(); ++i)
        m_parametros[i].valor = m_campos[i]->text();
    accept();
}

void TFrmPrmtGR::Calculadora1Click()
{
    // A calculadora do próprio programa: nada é procurado nem executado em pastas.
    platform::ui::showCalculator(this);
}

void TFrmPrmtGR::Calendrio1Click()
{
    QDialog calendario(this);
    calendario.setWindowTitle(u"Calendário"_s);
    auto *layout = new QVBoxLayout(&calendario);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QCalendarWidget(&calendario));
    calendario.exec();
}

bool TFrmPrmtGR::Perguntar(std::vector<ParametroRelatorio> &parametros, QWidget *parent)
{
    TFrmPrmtGR janela(parametros, parent);
    return janela.exec() == QDialog::Accepted;
}

} // namespace comum::janelas
