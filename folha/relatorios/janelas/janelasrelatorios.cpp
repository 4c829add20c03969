// As janelas dos resumos da folha e dos relatórios diversos.
#include "folha/relatorios/janelas/janelasrelatorios.h"

#include "folha/shell/competencia.h"
#include "folha/shell/janelas/campocompetencia.h"
#include "platform/text/brdate.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

using relatorios::FolhaResumo;

namespace {

QString anoCurto(const QString &competencia) { return competencia.trimmed().mid(3, 2); }

// A caixa de uma competência do período: a barra entra sozinha depois do mês.
platform::ui::CompetenceEdit *campoCompetencia(QWidget *dono, const QString &texto,
                                               platform::ui::CompetenceEdit::Rules regras)
{
    auto *campo = new platform::ui::CompetenceEdit(std::move(regras), dono);
    campo->setText(texto);
    campo->edit()->setToolTip(QStringLiteral("Competência Inicial para relatório. Exemplo: 12/00"));
    return campo;
}

QHBoxLayout *linhaCompetencias(QWidget *dono, platform::ui::CompetenceEdit *inicial, platform::ui::CompetenceEdit *final)
{
    final->edit()->setToolTip(QStringLiteral("Competência Final para relatório. Exemplo: 12/00"));
    auto *l = new QHBoxLayout;
    l->addWidget(new QLabel(QStringLiteral("Comp. Inicial"), dono));
    l->addWidget(inicial);
    l->addWidget(new QLabel(QStringLiteral("Comp. Final"), dono));
    l->addWidget(final);
    l->addStretch();
    return l;
}

QString periodoDe(const ContextoRelatorios &c, const QString &inicial, const QString &final)
{
    return c.codigoEmpresa + QStringLiteral("  ") + c.razaoSocial.trimmed() + QStringLiteral(" - ") + inicial
           + QStringLiteral(" a ") + final;
}

// Confere as duas competências; a final vazia fica igual à inicial.
bool conferirCompetencias(const ContextoRelatorios &c, QLineEdit *inicial, QLineEdit *final)
{
    if (final->text().remove(QLatin1Char('/')).trimmed().isEmpty())
        final->setText(inicial->text());
    for (QLineEdit *e : {inicial, final})
        if (auto erro = shell::ErroCompetencia(e->text(), QString::fromUtf16(shell::kExemploCompetencia))) {
            if (c.ui)
                c.ui->mensagem(*erro);
            e->setFocus();
            return false;
        }
    if (c.definirCompetencia)
        c.definirCompetencia(final->text());
    return true;
}

QHBoxLayout *botoesImprimirFechar(QDialog *dono, QPushButton *&imprimir, QPushButton **botaoFechar = nullptr)
{
    auto *l = new QHBoxLayout;
    l->addStretch();
    imprimir = new QPushButton(QStringLiteral("&Imprimir"), dono);
    imprimir->setToolTip(QStringLiteral("Imprime a cópia do resumo por funcionário"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), dono);
    if (botaoFechar)
        *botaoFechar = fechar;
    l->addWidget(imprimir);
    l->addWidget(fechar);
    QObject::connect(fechar, &QPushButton::clicked, dono, &QDialog::reject);
    return l;
}

} // namespace

QString MensagemSemFolha() { return QStringLiteral("Selecione ao menos um tipo de folha."); }

// ---------------------------------------------------------------------------------
TFrmResumoPorVerba::TFrmResumoPorVerba(ContextoRelatorios contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto)), m_verba(m_ctx.verbaInicial)
{
    platform::ui::declareHooks(this, {{"definirCompetencia", bool(m_ctx.definirCompetencia)},
                                      {"mostrarRelatorio", bool(m_ctx.mostrarRelatorio)},
                                      {"guardarPeriodoVerba", bool(m_ctx.guardarPeriodoVerba)},
                                      {"agora", bool(m_ctx.agora)}});
    setWindowTitle(QStringLiteral("Resumo de verba por período"));
    auto *layout = new QVBoxLayout(this);
    const QString ano = anoCurto(m_ctx.competenciaAtual);
    // Aqui as competências são conferidas só na impressão.
    const auto regras = folha::janelas::RegrasCompetencia([](const QString &) {}, false);
    auto *inicial = campoCompetencia(this, QStringLiteral("01/") + ano, regras);
    auto *final = campoCompetencia(this, QStringLiteral("12/") + ano, regras);
    m_inicial = inicial->edit();
    m_final = final->edit();
    layout->addLayout(linhaCompetencias(this, inicial, final));
    auto *grupo = new QGroupBox(QStringLiteral("Folhas"), this);
    auto *lg = new QVBoxLayout(grupo);
    const struct {
        const char16_t *legenda;
        bool marcada;
    } caixas[] = {{u"Pagamento mensal", true},
                  {u"Férias", true},
                  {u"Rescisão", true},
                  {u"13o. Salário - 1a. parcela", false},
                  {u"13o. Salário - 2a. parcela", false}};
    for (int i = 0; i < 5; ++i) {
        m_caixas[i] = new QCheckBox(QString::fromUtf16(caixas[i].legenda), grupo);
        m_caixas[i]->setChecked(caixas[i].marcada);
        lg->addWidget(m_caixas[i]);
    }
    layout->addWidget(grupo);
    auto *lv = new QHBoxLayout;
    lv->addWidget(new QLabel(QStringLiteral("Verba:"), this));
    m_rotuloVerba = new QLabel(m_ctx.verbaInicial + QStringLiteral(" ") + m_ctx.descricaoVerbaInicial, this);
    QFont f = m_rotuloVerba->font();
    f.setBold(true);
    m_rotuloVerba->setFont(f);
    m_rotuloVerba->setStyleSheet(QStringLiteral("color: red"));
    lv->addWidget(m_rotuloVerba, 1);
    auto *pesquisar = new QToolButton(this);
    pesquisar->setText(QStringLiteral("..."));
    pesquisar->setToolTip(QStringLiteral("Pesquisar verbas"));
    lv->addWidget(pesquisar);
    layout->addLayout(lv);
    layout->addLayout(botoesImprimirFechar(this, m_imprimir));
    connect(pesquisar, &QToolButton::clicked, this, [this] {
        if (!m_ctx.escolherVerba)
            return;
        if (auto v = m_ctx.escolherVerba(this)) {
            m_verba = v->first;
            m_rotuloVerba->setText(v->first + QStringLiteral(" ") + v->second);
        }
    });
    connect(m_imprimir, &QPushButton::clicked, this, &TFrmResumoPorVerba::imprimir);
}

void TFrmResumoPorVerba::imprimir()
{
    std::vector<FolhaResumo> folhas;
    for (int i = 0; i < 5; ++i)
        if (m_caixas[i]->isChecked())
            folhas.push_back(static_cast<FolhaResumo>(i));
    if (folhas.empty()) {
        if (m_ctx.ui)
            m_ctx.ui->erro(MensagemSemFolha());
        return;
    }
    for (QLineEdit *e : {m_inicial, m_final})
        if (auto erro = shell::ErroCompetencia(e->text(), QString::fromUtf16(shell::kExemploCompetencia))) {
            if (m_ctx.ui)
                m_ctx.ui->mensagem(*erro);
            return;
        }
    relatorios::FiltroResumo filtro{m_ctx.pastaDados, m_ctx.codigoEmpresa, m_inicial->text(), m_final->text()};
    auto linhas = relatorios::LinhasResumoPorVerba(*m_ctx.sessao, filtro, folhas, m_verba);
    if (!linhas) {
        if (m_ctx.ui)
            m_ctx.ui->erro(linhas.error().message);
        return;
    }
    if (m_ctx.mostrarRelatorio)
        m_ctx.mostrarRelatorio(relatorios::RelatorioResumoPorVerba(
                                   *linhas, periodoDe(m_ctx, m_inicial->text(), m_final->text()), m_ctx.agora()),
                               this);
    m_inicial->setFocus();
}

// ---------------------------------------------------------------------------------
TFrmResumoFechamento::TFrmResumoFechamento(ContextoRelatorios contexto, bool dirf, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto)), m_dirf(dirf)
{
    platform::ui::declareHooks(this, {{"mostrarRelatorio", bool(m_ctx.mostrarRelatorio)},
                                      {"agora", bool(m_ctx.agora)}});
    setWindowTitle(dirf ? QStringLiteral("Resumo para Dirf") : QStringLiteral("Resumo"));
    auto *layout = new QVBoxLayout(this);
    // O ano inteiro da competência atual.
    const QString ano = anoCurto(m_ctx.competenciaAtual);
    // Cada competência é conferida ao sair da caixa (menos para "&Fechar"): inválida,
    // a mensagem e o foco fica; válida, vira a competência atual. A final vazia fica
    // igual à inicial.
    const auto regras = [this](bool final) {
        auto r = folha::janelas::RegrasCompetencia(
            [this](const QString &m) {
                if (m_ctx.ui)
                    m_ctx.ui->mensagem(m);
            },
            false);
        r.refusal = [this, final](const QString &texto) {
            if (final && QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty())
                m_final->setText(m_inicial->text());
            return shell::ErroCompetencia(final ? m_final->text() : texto, QString::fromUtf16(shell::kExemploCompetencia));
        };
        r.accepted = [this, final](platform::ui::FieldExit &) {
            if (m_ctx.definirCompetencia)
                m_ctx.definirCompetencia(final ? m_final->text() : m_inicial->text());
        };
        return r;
    };
    auto *inicial = campoCompetencia(this, QStringLiteral("01/") + ano, regras(false));
    auto *final = campoCompetencia(this, QStringLiteral("12/") + ano, regras(true));
    m_inicial = inicial->edit();
    m_final = final->edit();
    layout->addLayout(linhaCompetencias(this, inicial, final));
    layout->addLayout(botoesImprimirFechar(this, m_imprimir, &m_fechar));
    connect(m_imprimir, &QPushButton::clicked, this, &TFrmResumoFechamento::imprimir);
    m_conferencias = new platform::ui::ExitChecks(this);
    m_conferencias->addSkipTarget(m_fechar);
    inicial->attachCheck(m_conferencias);
    final->attachCheck(m_conferencias);
}

void TFrmResumoFechamento::EditCompInicialExit() { conferirAoSair(m_inicial); }

void TFrmResumoFechamento::EditCompFinalExit() { conferirAoSair(m_final); }

void TFrmResumoFechamento::conferirAoSair(QLineEdit *caixa)
{
    if (QApplication::focusWidget() == m_fechar || m_fechar->isDown())
        return;
    qobject_cast<platform::ui::CompetenceEdit *>(caixa->parentWidget())->confirm(QApplication::focusWidget());
}

void TFrmResumoPorVerba::done(int resultado)
{
    // As duas competências ficam na configuração do usuário ao fechar.
    if (m_ctx.guardarPeriodoVerba)
        m_ctx.guardarPeriodoVerba(m_inicial->text(), m_final->text());
    QDialog::done(resultado);
}

void TFrmResumoFechamento::imprimir()
{
    if (!conferirCompetencias(m_ctx, m_inicial, m_final))
        return;
    if (anoCurto(m_inicial->text()) != anoCurto(m_final->text())) {
        if (m_ctx.ui)
            m_ctx.ui->mensagem(relatorios::MensagemAnosDiferentes());
        return;
    }
    relatorios::FiltroResumo filtro{m_ctx.pastaDados, m_ctx.codigoEmpresa, m_inicial->text(), m_final->text()};
    auto linhas = relatorios::LinhasFechamento(*m_ctx.sessao, filtro);
    if (!linhas) {
        if (m_ctx.ui)
            m_ctx.ui->mensagem(linhas.error().text());
        return;
    }
    auto doc = m_dirf ? relatorios::RelatorioResumoDirf(*linhas, periodoDe(m_ctx, m_inicial->text(), m_final->text()),
                                                        m_ctx.agora())
                      : relatorios::RelatorioFichaFinanceira(*linhas, m_ctx.razaoSocial, m_ctx.cgcCei, m_ctx.agora());
    if (m_ctx.mostrarRelatorio)
        m_ctx.mostrarRelatorio(std::move(doc), this);
    m_inicial->setFocus();
}

// ---------------------------------------------------------------------------------
TFormSelec::TFormSelec(ContextoRelatorios contexto, QWidget *parent) : QDialog(parent), m_ctx(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"mostrarRelatorio", bool(m_ctx.mostrarRelatorio)},
                                      {"escolherEmpresa", bool(m_ctx.escolherEmpresa)},
                                      {"perguntarDataDeclaracao", bool(m_ctx.perguntarDataDeclaracao)},
                                      {"agora", bool(m_ctx.agora)}});
    setWindowTitle(QStringLiteral("Relatórios Diversos"));
    auto *layout = new QHBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Relatórios"), this);
    auto *lg = new QVBoxLayout(grupo);
    const QStringList nomes = relatorios::NomesModelosDiversos();
    for (int i = 0; i < relatorios::kQuantidadeModelos; ++i) {
        m_modelos[i] = new QRadioButton(nomes.at(i), grupo);
        lg->addWidget(m_modelos[i]);
    }
    m_modelos[0]->setChecked(true);
    layout->addWidget(grupo, 2);

    auto *direita = new QVBoxLayout;
    auto *parametros = new QGroupBox(QStringLiteral("Parâmetros"), this);
    auto *lp = new QGridLayout(parametros);
    lp->addWidget(new QLabel(QStringLiteral("Código"), parametros), 0, 0);
    m_codigo = new QLabel(m_ctx.codigoEmpresa, parametros);
    m_razao = new QLabel(m_ctx.razaoSocial, parametros);
    lp->addWidget(m_codigo, 0, 1);
    auto *seletor = new QToolButton(parametros);
    seletor->setText(QStringLiteral("..."));
    seletor->setObjectName(QStringLiteral("SpeedButton1"));
    lp->addWidget(seletor, 0, 2);
    connect(seletor, &QToolButton::clicked, this, &TFormSelec::SpeedButton1Click);
    lp->addWidget(new QLabel(QStringLiteral("Empresa"), parametros), 1, 0);
    lp->addWidget(m_razao, 1, 1);
    m_de = new QLineEdit(QStringLiteral("0000"), parametros);
    m_ate = new QLineEdit(QStringLiteral("9999"), parametros);
    // A competência ganha a barra depois do mês; o modelo a confere ao visualizar.
    auto *mesAno = new platform::ui::CompetenceEdit(folha::janelas::RegrasCompetencia([](const QString &) {}, false),
                                                    parametros);
    m_mesAno = mesAno->edit();
    m_mesAno->setText(m_ctx.competenciaAtual);
    m_de->setMaxLength(4);
    m_ate->setMaxLength(4);
    int linha = 2;
    for (auto [rotulo, edit] : {std::pair{u"Funcionário de", m_de}, std::pair{u"Funcionário até", m_ate}}) {
        lp->addWidget(new QLabel(QString::fromUtf16(rotulo), parametros), linha, 0);
        lp->addWidget(edit, linha, 1);
        auto *b = new QToolButton(parametros);
        b->setText(QStringLiteral("..."));
        lp->addWidget(b, linha, 2);
        QLineEdit *destino = edit;
        connect(b, &QToolButton::clicked, this, [this, destino] {
            if (m_ctx.escolherFuncionario)
                if (auto c = m_ctx.escolherFuncionario(this))
                    destino->setText(*c);
        });
        ++linha;
    }
    lp->addWidget(new QLabel(QStringLiteral("Mês/Ano Comp."), parametros), linha, 0);
    lp->addWidget(mesAno, linha, 1);
    direita->addWidget(parametros);
    direita->addStretch();
    m_visualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    direita->addWidget(m_visualizar);
    direita->addWidget(fechar);
    layout->addLayout(direita, 1);
    connect(m_visualizar, &QPushButton::clicked, this, &TFormSelec::visualizar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSelec::SpeedButton1Click()
{
    if (!m_ctx.escolherEmpresa)
        return;
    const auto e = m_ctx.escolherEmpresa(this);
    if (!e)
        return;
    m_ctx.codigoEmpresa = e->codigo;
    m_ctx.razaoSocial = e->razaoSocial;
    m_codigo->setText(e->codigo);
    m_razao->setText(e->razaoSocial);
    m_de->setText(e->primeiroFuncionario);
    m_ate->setText(e->ultimoFuncionario);
}

void TFormSelec::visualizar()
{
    int escolhido = 0;
    for (int i = 0; i < relatorios::kQuantidadeModelos; ++i)
        if (m_modelos[i]->isChecked())
            escolhido = i;
    const auto modelo = static_cast<relatorios::ModeloDiverso>(escolhido);
    relatorios::ParametrosModelo p;
    p.pastaDados = m_ctx.pastaDados;
    p.codigoEmpresa = m_ctx.codigoEmpresa;
    p.funcionarioDe = m_de->text();
    p.funcionarioAte = m_ate->text();
    p.mesAno = m_mesAno->text();
    if (modelo == relatorios::ModeloDiverso::DeclaracaoValeTransporte && m_ctx.perguntarDataDeclaracao) {
        const auto data = m_ctx.perguntarDataDeclaracao(this);
        if (!data)
            return;
        p.dataDeclaracao = QDate::fromString(*data, QStringLiteral("dd/MM/yyyy"));
        if (!p.dataDeclaracao.isValid()) {
            if (m_ctx.ui)
                m_ctx.ui->mensagem(platform::text::BrDate::notADateMessage(*data));
            return;
        }
    }
    auto linhas = relatorios::ConsultarModeloDiverso(*m_ctx.sessao, modelo, p);
    if (!linhas) {
        if (m_ctx.ui)
            m_ctx.ui->mensagem(linhas.error().message);
        return;
    }
    if ((*linhas)->rowCount() == 0) {
        if (m_ctx.ui)
            m_ctx.ui->informar(relatorios::MensagemSemRegistros());
        return;
    }
    if (m_ctx.mostrarRelatorio)
        m_ctx.mostrarRelatorio(relatorios::ImprimirModeloDiverso(modelo, **linhas, p, m_ctx.agora()), this);
}

} // namespace folha::janelas
