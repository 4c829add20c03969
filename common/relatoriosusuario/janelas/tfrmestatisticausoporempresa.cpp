#include "common/relatoriosusuario/janelas/tfrmestatisticausoporempresa.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/errors/abort.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace comum::janelas {

using namespace Qt::StringLiterals;

TFrmEstatisticaUsoPorEmpresa::TFrmEstatisticaUsoPorEmpresa(ContextoEstatistica contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"empresaAtual", bool(m_ctx.empresaAtual)},
                                      {"haEmpresas", bool(m_ctx.haEmpresas)},
                                      {"escolherEmpresa", bool(m_ctx.escolherEmpresa)},
                                      {"codigosEmpresas", bool(m_ctx.codigosEmpresas)},
                                      {"dadosEmpresa", bool(m_ctx.dadosEmpresa)},
                                      {"mostrar", bool(m_ctx.mostrar)}});
    if (m_ctx.competencia)
        platform::ui::declareHooks(this, {{"competencia.inicial", bool(m_ctx.competencia->inicial)},
                                          {"competencia.anterior", bool(m_ctx.competencia->anterior)},
                                          {"competencia.proxima", bool(m_ctx.competencia->proxima)},
                                          {"competencia.valida", bool(m_ctx.competencia->valida)},
                                          {"competencia.contar", bool(m_ctx.competencia->contar)}});
    setWindowTitle(u"Estatística de Uso por empresa"_s);
    auto *layout = new QVBoxLayout(this);
    auto *empresa = new QFormLayout;
    auto *linhaCodigo = new QHBoxLayout;
    m_codigo = new QLabel(this);
    auto *escolher = new QToolButton(this);
    escolher->setText(u"..."_s);
    linhaCodigo->addWidget(m_codigo);
    linhaCodigo->addWidget(escolher);
    linhaCodigo->addStretch();
    m_razao = new QLabel(this);
    empresa->addRow(u"Código"_s, linhaCodigo);
    empresa->addRow(u"Razão Social"_s, m_razao);
    layout->addLayout(empresa);
    m_todas = new QCheckBox(u"Todas empresas"_s, this);
    layout->addWidget(m_todas);

    auto *grupo = new QGroupBox(u" Qtde. Lançamentos  "_s, this);
    auto *contagens = new QFormLayout(grupo);
    for (const auto &livro : m_ctx.livros) {
        auto *l = new QLabel(u"0"_s, grupo);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        contagens->addRow(livro.rotulo, l);
        m_contagens.push_back(l);
    }
    m_total = new QLabel(u"0"_s, grupo);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contagens->addRow(u"TOTAL"_s, m_total);
    layout->addWidget(grupo);
    m_maisEventos = new QLabel(this);
    layout->addWidget(m_maisEventos);

    auto *periodo = new QFormLayout;
    if (m_ctx.competencia) {
        platform::ui::CompetenceEdit::Rules regras;
        regras.aid = &comum::BarraDoDiaMesNoCampo;
        regras.valid = m_ctx.competencia->valida;
        regras.invalidMessage = u"   Competência inválida.   "_s;
        regras.previous = m_ctx.competencia->anterior;
        regras.next = m_ctx.competencia->proxima;
        m_competencia = new platform::ui::CompetenceEdit(std::move(regras), this);
        m_competencia->setText(m_ctx.competencia->inicial ? m_ctx.competencia->inicial() : QString());
        periodo->addRow(u"Competência"_s, m_competencia);
    } else {
        const QString ano = QString::number(m_ctx.exercicio);
        m_inicial = new QLineEdit(u"01/01/"_s + ano, this);
        m_final = new QLineEdit(u"31/12/"_s + ano, this);
        platform::ui::installDateTyping(m_inicial, comum::BarraDaDataNoCampo);
        platform::ui::installDateTyping(m_final, comum::BarraDaDataNoCampo);
        periodo->addRow(u"Data Inicial"_s, m_inicial);
        periodo->addRow(u"Data Final"_s, m_final);
    }
    layout->addLayout(periodo);

    auto *botoes = new QHBoxLayout;
    auto *executar = new QPushButton(u"&Executar"_s, this);
    m_imprimir = new QPushButton(u"&Imprimir"_s, this);
    m_imprimir->setEnabled(false);
    auto *fechar = new QPushButton(u"&Fechar"_s, this);
    botoes->addWidget(executar);
    botoes->addWidget(m_imprimir);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);

    // O período é conferido ao sair de cada campo (para qualquer lugar menos
    // "&Fechar"), com a mensagem de "&Executar", e o cursor fica no campo.
    auto *conferencias = new platform::ui::ExitChecks(this);
    conferencias->addSkipTarget(fechar);
    if (m_competencia) {
        m_competencia->attachCheck(conferencias);
    } else {
        const auto data = [this](QLineEdit *campo, const QString &mensagem) {
            return [this, campo, mensagem](platform::ui::FieldExit &) -> platform::Status {
                if (QDate::fromString(campo->text().trimmed(), u"dd/MM/yyyy"_s).isValid())
                    return {};
                platform::ui::showError(this, mensagem);
                return platform::ui::silentAbort();
            };
        };
        conferencias->attach(m_inicial, data(m_inicial, u"Data inicial inválida."_s));
        conferencias->attach(m_final, data(m_final, u"Data final inválida."_s));
    }

    connect(escolher, &QToolButton::clicked, this, [this] {
        if (m_ctx.haEmpresas && !m_ctx.haEmpresas()) {
            platform::ui::showError(this, u"Primeiramente, cadastre uma empresa no sistema"_s);
            return;
        }
        if (m_ctx.escolherEmpresa)
            m_ctx.escolherEmpresa(this);
        atualizarEmpresa();
    });
    connect(executar, &QPushButton::clicked, this, &TFrmEstatisticaUsoPorEmpresa::BttnExecutarClick);
    connect(m_imprimir, &QPushButton::clicked, this, &TFrmEstatisticaUsoPorEmpresa::BttnImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    atualizarEmpresa();
}

void TFrmEstatisticaUsoPorEmpresa::atualizarEmpresa()
{
    const auto e = m_ctx.empresaAtual ? m_ctx.empresaAtual() : std::pair<QString, QString>{};
    m_codigo->setText(e.first);
    m_razao->setText(e.second);
}

void TFrmEstatisticaUsoPorEmpresa::mostrarContagem(const ContagemLivros &c)
{
    for (size_t i = 0; i < m_contagens.size(); ++i)
        m_contagens[i]->setText(QString::number(i < c.contagens.size() ? c.contagens[i] : 0));
    m_total->setText(QString::number(c.total));
}

QLineEdit *TFrmEstatisticaUsoPorEmpresa::caixaCompetencia() const
{
    return m_competencia ? m_competencia->edit() : nullptr;
}

void TFrmEstatisticaUsoPorEmpresa::competenciaAnterior()
{
    m_competencia->stepBack();
}

void TFrmEstatisticaUsoPorEmpresa::proximaCompetencia()
{
    m_competencia->stepForward();
}

void TFrmEstatisticaUsoPorEmpresa::BttnExecutarClick()
{
    // O período e a contagem de uma empresa nele: a competência (folha) ou as datas.
    std::function<platform::Result<ContagemLivros>(const QString &)> contarUma;
    QString comp;
    QDate inicio, fim;
    if (m_ctx.competencia) {
        comp = m_competencia->text();
        if (!m_competencia->isValid()) {
            platform::ui::showError(this, u"   Competência inválida.   "_s);
            m_competencia->setFocus();
            return;
        }
        contarUma = [this, comp](const QString &codigo) {
            return m_ctx.competencia->contar ? m_ctx.competencia->contar(codigo, comp)
                                             : platform::Result<ContagemLivros>(ContagemLivros{});
        };
    } else {
        inicio = QDate::fromString(m_inicial->text().trimmed(), u"dd/MM/yyyy"_s);
        if (!inicio.isValid()) {
            platform::ui::showError(this, u"Data inicial inválida."_s);
            return;
        }
        fim = QDate::fromString(m_final->text().trimmed(), u"dd/MM/yyyy"_s);
        if (!fim.isValid()) {
            platform::ui::showError(this, u"Data final inválida."_s);
            return;
        }
        contarUma = [this, inicio, fim](const QString &codigo) {
            return ContarLancamentosEmpresa(*m_ctx.sessao, m_ctx.pastaExercicio, codigo, inicio, fim, m_ctx.livros);
        };
    }
    // A folha parte de zero: empresa sem cálculo nunca é a de mais eventos.
    const bool guardaPrimeira = !m_ctx.competencia;
    m_maisEventos->clear();
    m_imprimir->setEnabled(true);
    mostrarContagem({});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool todas = m_todas->isChecked();
    platform::Result<ContagemLivros> contagem = ContagemLivros{};
    QString linhaMaisEventos;
    if (!todas) {
        contagem = contarUma(m_codigo->text());
    } else if (const auto r = SomarEmpresas(m_ctx.codigosEmpresas ? m_ctx.codigosEmpresas() : QStringList(),
                                            m_ctx.livros.size(), contarUma, guardaPrimeira)) {
        contagem = r->somas;
        if (!r->empresaMaisEventos.isEmpty() || !guardaPrimeira)
            linhaMaisEventos = r->empresaMaisEventos + u" com mais eventos: "_s + QString::number(r->totalMaisEventos);
    } else {
        contagem = r.error();
    }
    QApplication::restoreOverrideCursor();
    if (!contagem) {
        platform::ui::showError(this, contagem.error());
        return;
    }
    mostrarContagem(*contagem);
    m_maisEventos->setText(linhaMaisEventos);
    m_ultima = *contagem;
    m_ultimaTodas = todas;
    m_ultimoInicio = inicio;
    m_ultimoFim = fim;
    m_ultimaCompetencia = comp;
}

void TFrmEstatisticaUsoPorEmpresa::BttnImprimirClick()
{
    EmpresaEstatistica empresa;
    if (!m_ultimaTodas && m_ctx.dadosEmpresa)
        empresa = m_ctx.dadosEmpresa();
    if (!m_ultimaTodas && empresa.razaoSocial.isEmpty())
        empresa.razaoSocial = m_razao->text();
    const auto doc = m_ctx.competencia
                         ? ImprimirEstatisticaFolha(m_ultima, m_ultimaCompetencia, m_ultimaTodas ? nullptr : &empresa)
                         : ImprimirEstatistica(m_ctx.livros, m_ultima, m_ultimoInicio, m_ultimoFim,
                                               m_ultimaTodas ? nullptr : &empresa);
    if (m_ctx.mostrar)
        m_ctx.mostrar(doc.toDocument(), this);
}

} // namespace comum::janelas
