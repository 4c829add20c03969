#include "folha/importacaosefip/janelas/janelaimportacaosefip.h"

#include "common/interacao/janelas/dialogoabertura.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/dataset.h"
#include "platform/settings/paths.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::importacaosefip::janelas {

namespace cf = folha::campos;

namespace {

QString nativo(const QString &windows)
{
    const auto n = platform::settings::Paths::nativePath(windows);
    return n ? *n : windows;
}

QString texto(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString();
}

void preencher(QTableWidget *grade, const std::vector<const ValoresCampos *> &linhas)
{
    grade->clear();
    grade->setRowCount(0);
    if (linhas.empty()) {
        grade->setColumnCount(0);
        return;
    }
    QStringList titulos;
    for (const auto &[campo, valor] : *linhas.front())
        titulos << campo;
    grade->setColumnCount(static_cast<int>(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < static_cast<int>(linhas.size()); ++r) {
        int col = 0;
        for (const auto &[campo, valor] : *linhas[static_cast<std::size_t>(r)])
            grade->setItem(r, col++, new QTableWidgetItem(texto(valor)));
    }
    grade->resizeColumnsToContents();
}

QTableWidget *novaGrade(QWidget *pai)
{
    auto *g = new QTableWidget(pai);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    return g;
}

} // namespace

TImportaSefip::TImportaSefip(ContextoImportacaoSefip contexto, QWidget *parent)
    : QDialog(parent)
    , m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"criarTabelasEmpresa", bool(m_c.criarTabelasEmpresa)},
                                      {"escolherArquivo", bool(m_c.escolherArquivo), true},
                                      {"pedirCodigo", bool(m_c.pedirCodigo)},
                                      {"avisar", bool(m_c.avisar)}});
    setObjectName(QStringLiteral("TImportaSefip"));
    setWindowTitle(QStringLiteral("Importar cadastro de empresas e funcionários do arquivo Sefip.re"));
    paginas = new QStackedWidget(this);
    const auto navegacao = [this](QVBoxLayout *l, int voltar, int avancar, QPushButton *ultimo = nullptr) {
        auto *linha = new QHBoxLayout;
        linha->addStretch();
        if (voltar >= 0) {
            auto *b = new QPushButton(QStringLiteral("&Voltar"), this);
            connect(b, &QPushButton::clicked, this, [this, voltar] { paginas->setCurrentIndex(voltar); });
            linha->addWidget(b);
        }
        if (avancar >= 0) {
            auto *b = new QPushButton(QStringLiteral("&Avançar"), this);
            connect(b, &QPushButton::clicked, this, [this, avancar] { paginas->setCurrentIndex(avancar); });
            linha->addWidget(b);
        }
        if (ultimo)
            linha->addWidget(ultimo);
        l->addLayout(linha);
    };

    auto *intro = new QWidget(paginas);
    auto *li = new QVBoxLayout(intro);
    li->addWidget(new QLabel(QStringLiteral("Introdução"), intro));
    auto *explica = new QLabel(QStringLiteral("Importa as empresas, os funcionários, os sócios e os autônomos de um "
                                              "arquivo Sefip.re gerado por outro sistema de folha de pagamento."),
                               intro);
    explica->setWordWrap(true);
    li->addWidget(explica, 1);
    navegacao(li, -1, 1);
    paginas->addWidget(intro);

    auto *arquivo = new QWidget(paginas);
    auto *la = new QVBoxLayout(arquivo);
    la->addWidget(new QLabel(QStringLiteral("Arquivo Sefip.re"), arquivo));
    auto *linhaArquivo = new QHBoxLayout;
    EdtArquivo = new QLineEdit(nativo(QStringLiteral("C:\\Caixa\\Sefip\\Sefip.re")), arquivo);
    auto *abrir = new QToolButton(arquivo);
    abrir->setText(QStringLiteral("..."));
    BttnImportar = new QPushButton(QStringLiteral("&Importar"), arquivo);
    linhaArquivo->addWidget(EdtArquivo, 1);
    linhaArquivo->addWidget(abrir);
    linhaArquivo->addWidget(BttnImportar);
    la->addLayout(linhaArquivo);
    m_progressoArquivo = new QProgressBar(arquivo);
    la->addWidget(m_progressoArquivo);
    Memo = new QPlainTextEdit(arquivo);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    la->addWidget(Memo, 1);
    navegacao(la, 0, 2);
    paginas->addWidget(arquivo);

    auto *visual = new QWidget(paginas);
    auto *lv = new QVBoxLayout(visual);
    abas = new QTabWidget(visual);
    gradeEmpresas = novaGrade(abas);
    gradeFuncionarios = novaGrade(abas);
    gradeSocios = novaGrade(abas);
    gradeAutonomos = novaGrade(abas);
    abas->addTab(gradeEmpresas, QStringLiteral("&Empresas"));
    abas->addTab(gradeFuncionarios, QStringLiteral("&Funcionários"));
    abas->addTab(gradeSocios, QStringLiteral("&Sócios"));
    abas->addTab(gradeAutonomos, QStringLiteral("Auto&nômos"));
    lv->addWidget(abas, 3);
    lv->addWidget(new QLabel(QStringLiteral("Linhas do arquivo que ficaram de fora:"), visual));
    ocorrencias = new QListWidget(visual);
    lv->addWidget(ocorrencias, 1);
    navegacao(lv, 1, 3);
    paginas->addWidget(visual);
    auto *alterar = new QAction(QStringLiteral("Alterar código da empresa"), this);
    auto *apagar = new QAction(QStringLiteral("Apagar registro"), this);
    apagar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QTableWidget *g : {gradeEmpresas, gradeFuncionarios, gradeSocios, gradeAutonomos}) {
        g->addAction(alterar);
        g->addAction(apagar);
    }
    connect(alterar, &QAction::triggered, this, &TImportaSefip::AlterarcdigoEmpresaouFuncionrio1Click);
    connect(apagar, &QAction::triggered, this, &TImportaSefip::Apagarregistro1Click);
    connect(gradeEmpresas, &QTableWidget::currentCellChanged, this, [this] { mostrarTrabalhadores(); });

    auto *confirmacao = new QWidget(paginas);
    auto *lc = new QVBoxLayout(confirmacao);
    m_processo = new QLabel(QStringLiteral("Processo atual: "), confirmacao);
    lc->addWidget(m_processo);
    m_empresaAtual = new QLabel(confirmacao);
    lc->addWidget(m_empresaAtual);
    m_progressoConclusao = new QProgressBar(confirmacao);
    lc->addWidget(m_progressoConclusao);
    lc->addStretch();
    BttnConcluir = new QPushButton(QStringLiteral("&Concluir"), confirmacao);
    navegacao(lc, 2, -1, BttnConcluir);
    paginas->addWidget(confirmacao);

    (new QVBoxLayout(this))->addWidget(paginas);
    resize(860, 560);

    connect(abrir, &QToolButton::clicked, this, [this] {
        const QString pasta = nativo(QStringLiteral("C:\\Caixa\\Sefip"));
        const QString escolhido =
            m_c.escolherArquivo
                ? m_c.escolherArquivo(this, pasta)
                : comum::ArquivoParaAbrir(this, QStringLiteral("Arquivo Sefip gerado por sistema de folha de pagamento"),
                                          QDir(pasta).filePath(QStringLiteral("Sefip.re")),
                                          QStringLiteral("Arquivos Sefip (*.re *.txt)"));
        if (!escolhido.isEmpty())
            EdtArquivo->setText(escolhido);
    });
    connect(BttnImportar, &QPushButton::clicked, this, &TImportaSefip::BttnImportarClick);
    connect(BttnConcluir, &QPushButton::clicked, this, &TImportaSefip::Button4Click);
}

void TImportaSefip::avisar(bool erro, const QString &t)
{
    if (m_c.avisar)
        m_c.avisar(this, erro, t);
    else if (erro)
        platform::ui::showError(this, t);
    else
        platform::ui::showInformation(this, t);
}

QStringList TImportaSefip::codigosCadastro() const
{
    QStringList codigos;
    platform::db::Dataset &e = *m_c.empresas;
    if (!e.isActive())
        return codigos;
    const auto marca = e.bookmark();
    for (auto s = e.first(); s && !e.eof() && !e.isEmpty(); s = e.next())
        codigos << e.field(cf::Codigo).asString().trimmed();
    if (marca.isValid())
        (void)e.gotoBookmark(marca).ok();
    return codigos;
}

void TImportaSefip::BttnImportarClick()
{
    m_preparacao.reset();
    mostrarEmpresas();
    ocorrencias->clear();
    QFile f(EdtArquivo->text());
    if (!f.exists()) {
        avisar(true, QStringLiteral("Arquivo Sefip não encontrado."));
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        avisar(true, f.errorString());
        return;
    }
    const QByteArray bytes = f.readAll();
    Memo->setPlainText(QString::fromLatin1(bytes).remove(QLatin1Char('\r')));
    m_progressoArquivo->setValue(0);
    auto lido = LerArquivoSefipRe(bytes);
    if (!lido) {
        avisar(true, lido.error().text());
        return;
    }
    auto preparada = PreparacaoSefip::Preparar(std::move(*lido), codigosCadastro());
    if (!preparada) {
        avisar(true, preparada.error().text());
        return;
    }
    m_preparacao = std::move(*preparada);
    m_progressoArquivo->setValue(m_progressoArquivo->maximum());
    ocorrencias->addItems(ResumoDaLeitura(m_preparacao->resumo()));
    mostrarEmpresas();
}

void TImportaSefip::mostrarEmpresas()
{
    std::vector<const ValoresCampos *> linhas;
    if (m_preparacao)
        for (const EmpresaPreparada &e : m_preparacao->empresas())
            linhas.push_back(&e.lida.valores);
    preencher(gradeEmpresas, linhas);
    if (!linhas.empty())
        gradeEmpresas->setCurrentCell(0, 0);
    mostrarTrabalhadores();
}

void TImportaSefip::mostrarTrabalhadores()
{
    const int linha = gradeEmpresas->currentRow();
    const EmpresaPreparada *e = m_preparacao && linha >= 0 && linha < static_cast<int>(m_preparacao->empresas().size())
                                    ? &m_preparacao->empresas()[static_cast<std::size_t>(linha)]
                                    : nullptr;
    const auto lista = [e](const std::vector<TrabalhadorLido> EmpresaLida::*membro) {
        std::vector<const ValoresCampos *> v;
        if (e)
            for (const TrabalhadorLido &t : e->lida.*membro)
                v.push_back(&t.valores);
        return v;
    };
    preencher(gradeFuncionarios, lista(&EmpresaLida::empregados));
    preencher(gradeSocios, lista(&EmpresaLida::socios));
    preencher(gradeAutonomos, lista(&EmpresaLida::autonomos));
}

void TImportaSefip::AlterarcdigoEmpresaouFuncionrio1Click()
{
    if (abas->currentWidget() != gradeEmpresas) {
        abas->setCurrentWidget(gradeEmpresas);
        return;
    }
    const int linha = gradeEmpresas->currentRow();
    if (!m_preparacao || linha < 0)
        return;
    const QString atual = m_preparacao->empresas()[static_cast<std::size_t>(linha)].codigo;
    const std::optional<QString> novo =
        m_c.pedirCodigo ? m_c.pedirCodigo(this, atual)
                        : platform::ui::inputQuery(this, QStringLiteral("Alteração de código"),
                                                   QStringLiteral("Informe o novo código:"), atual);
    if (!novo || *novo == atual)
        return;
    if (auto s = m_preparacao->AlterarCodigo(static_cast<std::size_t>(linha), *novo, codigosCadastro()); !s) {
        avisar(true, s.error().text());
        return;
    }
    mostrarEmpresas();
    gradeEmpresas->setCurrentCell(linha, 0);
}

void TImportaSefip::Apagarregistro1Click()
{
    if (!m_preparacao)
        return;
    const int empresa = gradeEmpresas->currentRow();
    if (empresa < 0)
        return;
    QTableWidget *grade = qobject_cast<QTableWidget *>(abas->currentWidget());
    if (grade == gradeEmpresas) {
        m_preparacao->ApagarEmpresa(static_cast<std::size_t>(empresa));
        mostrarEmpresas();
        return;
    }
    const int tipo = grade == gradeFuncionarios ? 0 : grade == gradeSocios ? 1 : 2;
    if (grade->currentRow() < 0)
        return;
    m_preparacao->ApagarTrabalhador(static_cast<std::size_t>(empresa), tipo, static_cast<std::size_t>(grade->currentRow()));
    mostrarTrabalhadores();
}

void TImportaSefip::Button4Click()
{
    if (!m_preparacao || m_preparacao->empresas().empty()) {
        avisar(true, QStringLiteral("Não existe registro de empresa para importar."));
        return;
    }
    CadastrosFolha c{*m_c.empresas, *m_c.funcionarios, *m_c.socios, *m_c.autonomos, m_c.criarTabelasEmpresa,
                     [this](const QString &processo) { m_processo->setText(processo); },
                     [this](const QString &razaoSocial) { m_empresaAtual->setText(razaoSocial); },
                     [this](int feitos, int total) {
                         // Um passo sem linhas já está completo.
                         m_progressoConclusao->setRange(0, std::max(total, 1));
                         m_progressoConclusao->setValue(total == 0 ? 1 : feitos);
                         m_progressoConclusao->repaint();
                     }};
    const auto r = ConcluirImportacao(c, *m_preparacao);
    if (!r) {
        avisar(true, r.error().text());
        return;
    }
    QString fim = QStringLiteral("Importação concluída.");
    if (!r->isEmpty())
        fim += QStringLiteral("\r\r") + r->join(QLatin1Char('\r'));
    avisar(false, fim);
    accept();
}

} // namespace folha::importacaosefip::janelas
