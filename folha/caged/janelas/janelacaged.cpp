#include "folha/caged/janelas/janelacaged.h"

#include "common/tabelas/camposfolha.h"
#include "folha/caged/exportacaocaged.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/campocompetencia.h"
#include "platform/db/table.h"
#include "platform/settings/paths.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/searchlabel.h"
#include "platform/ui/servicehooks.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::caged::janelas {

namespace cf = folha::campos;

TExportaCaged::TExportaCaged(ContextoCaged contexto, QWidget *parent)
    : QDialog(parent)
    , m_c(std::move(contexto))
{
    setObjectName(QStringLiteral("TExportaCaged"));
    platform::ui::declareHooks(this, {{"sessao", m_c.sessao != nullptr},
                                      {"empresas", m_c.empresas != nullptr},
                                      {"pesquisarEmpresa", bool(m_c.pesquisarEmpresa)},
                                      {"imprimirTodas", bool(m_c.imprimirTodas)},
                                      // Sem eles, o diálogo de gravação e as mensagens da própria janela.
                                      {"escolherArquivo", bool(m_c.escolherArquivo), true},
                                      {"avisar", bool(m_c.avisar), true}});
    setWindowTitle(QStringLiteral("Exportação para o Caged - Lei 4.923/65"));

    auto *identificacao = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto *li = new QHBoxLayout(identificacao);
    m_codigo = new QLabel(identificacao);
    auto *legendaRazao = new QLabel(QStringLiteral("&Razão Social:"), identificacao);
    m_razao = new QLabel(identificacao);
    m_razao->setTextFormat(Qt::PlainText);
    auto *pesquisa = new QPushButton(QStringLiteral("..."), identificacao);
    pesquisa->setToolTip(QStringLiteral("Razão Social"));
    pesquisa->setAutoDefault(false);
    pesquisa->setEnabled(static_cast<bool>(m_c.pesquisarEmpresa));
    // O rótulo "Razão Social" (pela letra ou pelo clique) e o nome da empresa abrem a
    // pesquisa de empresas, como o botão.
    platform::ui::linkSearchLabel(legendaRazao, pesquisa, {m_razao});
    li->addWidget(m_codigo);
    li->addWidget(legendaRazao);
    li->addWidget(m_razao, 1);
    li->addWidget(pesquisa);

    auto *gComp = new QGroupBox(QStringLiteral(" Competência "), this);
    // A barra entra sozinha depois do mês; a competência é conferida ao sair da caixa.
    auto *competencia = new platform::ui::CompetenceEdit(
        folha::janelas::RegrasCompetencia([this](const QString &m) { avisar(true, m); }, false), gComp);
    EditComp = competencia->edit();
    EditComp->setObjectName(QStringLiteral("EditComp"));
    EditComp->setText(m_c.competencia);
    (new QVBoxLayout(gComp))->addWidget(competencia);
    auto *gTipo = new QGroupBox(QStringLiteral("Tipo Transmissão"), this);
    tptransmissao = new QComboBox(gTipo);
    tptransmissao->setEditable(true);
    tptransmissao->addItems({QStringLiteral("Normal"), QStringLiteral("Acerto")});
    (new QVBoxLayout(gTipo))->addWidget(tptransmissao);
    auto *gAut = new QGroupBox(QStringLiteral(" Nº Autorização "), this);
    Autorizacao = new QLineEdit(gAut);
    Autorizacao->setInputMask(QStringLiteral("000000-0;_"));
    Autorizacao->setText(QStringLiteral("0000000"));
    (new QVBoxLayout(gAut))->addWidget(Autorizacao);

    BttnImprimir = new QPushButton(QStringLiteral("&Imprimir Todas"), this);
    BttnImprimir->setEnabled(static_cast<bool>(m_c.imprimirTodas));
    Exportar = new QPushButton(QStringLiteral("&Exportar"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BttnImprimir, Exportar, BitBtn2}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    m_progresso = new QProgressBar(this);
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);

    auto *linha = new QHBoxLayout;
    linha->addWidget(gComp);
    linha->addWidget(gTipo);
    linha->addWidget(gAut);
    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(identificacao);
    tudo->addLayout(linha);
    tudo->addWidget(new QLabel(QStringLiteral("Obs.: O Caged não aceita responsável com CPF apenas. Deve haver CEI ou CNPJ."), this));
    tudo->addWidget(m_progresso);
    tudo->addLayout(botoes);

    connect(pesquisa, &QPushButton::clicked, this, [this] {
        m_c.pesquisarEmpresa(this);
        mostrarEmpresa();
    });
    connect(BttnImprimir, &QPushButton::clicked, this, [this] {
        const QString competencia = EditComp->text();
        if (const auto erro = shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia))) {
            avisar(true, *erro);
            EditComp->setFocus();
            return;
        }
        m_c.imprimirTodas(this, competencia);
    });
    connect(Exportar, &QPushButton::clicked, this, &TExportaCaged::ExportarClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Saindo para fechar a janela, a competência não é conferida.
    auto *conferencias = new platform::ui::ExitChecks(this);
    conferencias->addSkipTarget(BitBtn2);
    competencia->attachCheck(conferencias);
    mostrarEmpresa();
}

void TExportaCaged::avisar(bool erro, const QString &texto)
{
    if (m_c.avisar)
        m_c.avisar(this, erro, texto);
    else if (erro)
        platform::ui::showError(this, texto);
    else
        platform::ui::showInformation(this, texto);
}

void TExportaCaged::mostrarEmpresa()
{
    const bool tem = m_c.empresas && m_c.empresas->isActive() && !m_c.empresas->isEmpty();
    m_codigo->setText(tem ? m_c.empresas->field(cf::Codigo).asString() : QString());
    m_razao->setText(tem ? m_c.empresas->field(cf::Razao_Social).asString() : QString());
}

QString TExportaCaged::pastaInicial() const
{
    for (const char *p : {"C:\\Lei\\AciWin", "C:\\Lei\\Aci"}) {
        const auto nativo = platform::settings::Paths::nativePath(QString::fromLatin1(p));
        if (nativo && QFileInfo(*nativo).isDir())
            return *nativo;
    }
    const auto c = platform::settings::Paths::nativePath(u"C:\\");
    return c ? *c : QDir::homePath();
}

void TExportaCaged::ExportarClick()
{
    const QString competencia = EditComp->text();
    if (const auto erro = shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia))) {
        avisar(true, *erro);
        EditComp->setFocus();
        return;
    }
    ParametrosCaged p;
    p.pastaDados = m_c.pastaDados;
    p.empresa = m_codigo->text().trimmed();
    p.competencia = competencia;
    p.tipoTransmissao = tptransmissao->currentText();
    p.autorizacao = Autorizacao->text().remove(QLatin1Char('-'));
    m_progresso->setValue(20);
    const auto r = ExportarCaged(*m_c.sessao, p);
    m_progresso->setValue(100);
    if (!r) {
        m_progresso->setValue(0);
        avisar(true, r.error().text());
        return;
    }
    for (const QString &a : r->avisos)
        avisar(false, a);
    if (r->semMovimento) {
        avisar(false, MensagemSemMovimentoCaged());
        m_progresso->setValue(0);
        return;
    }
    const QString sugerido = QDir(pastaInicial()).filePath(NomeArquivoCaged(competencia));
    const QString caminho =
        m_c.escolherArquivo ? m_c.escolherArquivo(this, sugerido)
                            : QFileDialog::getSaveFileName(this, QStringLiteral("Exportação para o Caged"), sugerido,
                                                           QStringLiteral("Arquivo Caged (*.txt)"));
    if (!caminho.isEmpty())
        if (auto s = GravarArquivoCaged(*m_c.sessao, m_c.pastaDados, caminho); !s)
            avisar(true, s.error().text());
    m_progresso->setValue(0);
}

} // namespace folha::caged::janelas
