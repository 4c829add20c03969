#include "fiscal/notas/janelas/pesquisaavancada.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/query.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace fiscal::notas::janelas {

using platform::Status;

namespace {

/// A data digitada por último nas trocas de data, para toda a execução.
QString &ultimaDataNF()
{
    static QString data;
    return data;
}

constexpr LivroNF kLivrosJanela[] = {LivroNF::Entradas, LivroNF::Saidas, LivroNF::Servicos, LivroNF::RCPE};

namespace fc = fiscal::campos;

/// Uma coluna de uma grade: o campo e o título.
struct ColunaNF {
    const char16_t *campo, *titulo;
};

// As colunas das grades, na ordem em que aparecem.
constexpr ColunaNF kColunasEntradasSaidas[] = {
    {fc::Nota, u"Nota: de"},
    {fc::NotaA, u"Nota: até"},
    {fc::Data, u"Data"},
    {fc::Emissao, u"Emissão"},
    {fc::CFOP, u"Cfop"},
    {fc::UF, u"UF"},
    {fc::Valor_Contabil, u"Vlr Contábil"},
    {fc::Base_de_Calculo_do_ICMS, u"BC Icms"},
    {fc::Aliquota_do_ICMS, u"% Icms"},
    {fc::ICMS, u"Vlr Icms"},
    {fc::Isento_de_ICMS, u"Isento Icms"},
    {fc::Outras_ICMS, u"Outras Icms"},
    {fc::Base_de_Calculo_do_IPI, u"BC Ipi"},
    {fc::Aliquota_do_IPI, u"% Ipi"},
    {fc::IPI, u"Vlr Ipi"},
    {fc::Isento_de_IPI, u"Isento Ipi"},
    {fc::Outras_IPI, u"Outras Ipi"},
    {fc::IPI_nao_aproveitavel, u"Ipi não aprov."},
    {fc::IMPFONTE, u"Imp. ret. fonte"},
    {fc::BC_Dif_de_Aliquotas, u"BC Dif. Alíq."},
    {fc::CGCCPF, u"CNPJ"},
    {fc::Inscricao_Estadual, u"Insc. Estadual"},
    {fc::CODCONTA, u"CCA"},
    {fc::Especie, u"Espécie"},
    {fc::Serie, u"Série"},
};
constexpr ColunaNF kColunasServicos[] = {
    {fc::Nota, u"Nota: de"},
    {fc::NotaA, u"Nota: até"},
    {fc::Data, u"Data"},
    {fc::Emissao, u"Emissão"},
    {fc::UF, u"UF"},
    {fc::Valor_Contabil, u"Vlr Contábil"},
    {fc::Base_de_Calculo_do_ISS, u"BC Iss"},
    {fc::Aliquota_do_ISS, u"% Iss"},
    {fc::ISS, u"Vlr Iss"},
    {fc::Isento_de_ISS, u"Isento Iss"},
    {fc::IMPFONTE, u"Imp. ret. fonte"},
    {fc::CGCCPF, u"CNPJ"},
    {fc::Inscricao_Estadual, u"Insc. Estadual"},
    {fc::CODCONTA, u"CCA"},
    {fc::Especie, u"Espécie"},
    {fc::Serie, u"Série"},
};
constexpr ColunaNF kColunasRcpe[] = {
    {fc::Nota, u"Nota: de"},
    {fc::NotaA, u"Nota: até"},
    {fc::TipoNF, u"Tipo NF"},
    {fc::Data, u"Data"},
    {fc::CFOP, u"Cfop"},
    {fc::UF, u"UF"},
    {fc::Qtde, u"Qtde"},
    {fc::VlrUntr, u"Vlr Unitário"},
    {fc::VlrContabil, u"Vlr Contábil"},
    {fc::VlrDesc, u"Vlr Desc."},
    {fc::BCIcms, u"BC Icms"},
    {fc::AliqIcms, u"% Icms"},
    {fc::VlrIcms, u"Vlr Icms"},
    {fc::BCIpi, u"BC Ipi"},
    {fc::AliqIpi, u"% Ipi"},
    {fc::VlrIpi, u"Vlr Ipi"},
    {fc::CNPJ, u"CNPJ"},
    {fc::InscricaoEstadual, u"Insc. Estadual"},
    {fc::CodgItem, u"Cód. Item"},
    {fc::CodgItemForn, u"Cód. Forn."},
    {fc::DscrItem, u"Descrição do Item"},
    {fc::VlrContabil, u"Vlr Contábil"},
};

QList<platform::ui::DatasetModel::Column> colunasDoLivro(LivroNF livro)
{
    const auto lista = [](const auto &colunas) {
        QList<platform::ui::DatasetModel::Column> cs;
        for (const ColunaNF &c : colunas)
            cs.append(platform::ui::DatasetModel::Column(QString::fromUtf16(c.campo), QString::fromUtf16(c.titulo)));
        return cs;
    };
    switch (livro) {
    case LivroNF::Servicos:
        return lista(kColunasServicos);
    case LivroNF::RCPE:
        return lista(kColunasRcpe);
    case LivroNF::Entradas:
    case LivroNF::Saidas:
        break;
    }
    return lista(kColunasEntradasSaidas);
}

} // namespace

TFrmPesquisaAvancadaNF::TFrmPesquisaAvancadaNF(QWidget *parent, Opcoes opcoes)
    : QDialog(parent), m_opcoes(std::move(opcoes)), m_consultas(m_opcoes.sessao)
{
    platform::ui::declareHooks(this, {{"escolherAbrir", bool(m_opcoes.escolherAbrir)},
                                      {"escolherSalvar", bool(m_opcoes.escolherSalvar)},
                                      {"agora", bool(m_opcoes.agora), true}});
    setWindowTitle(QStringLiteral("Pesquisa Avançada de NF"));
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QMenuBar(this);
    QMenu *menu = barra->addMenu(QStringLiteral("Al&terações"));
    m_alterarData = menu->addAction(QStringLiteral("Alterar data de todas NFs Entradas/Saídas/Serviços/RCPE"));
    m_alterarEmissao = menu->addAction(QStringLiteral("Alterar Emissão de todas NFs Entradas/Saídas/Serviços/RCPE"));
    layout->setMenuBar(barra);
    connect(m_alterarData, &QAction::triggered, this, [this] { AlterarDatas(MudancaData::Data); });
    connect(m_alterarEmissao, &QAction::triggered, this, [this] { AlterarDatas(MudancaData::Emissao); });

    auto *topo = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("NF nr."), this);
    m_numero = new QLineEdit(this);
    m_numero->setMaxLength(6);
    m_numero->setMaximumWidth(90);
    rotulo->setBuddy(m_numero);
    auto *anterior = new QPushButton(QStringLiteral("<<"), this);
    anterior->setToolTip(QStringLiteral("Retroceder número de NF"));
    auto *pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    auto *proximo = new QPushButton(QStringLiteral(">>"), this);
    proximo->setToolTip(QStringLiteral("Avançar número de NF"));
    for (QWidget *w : {static_cast<QWidget *>(rotulo), static_cast<QWidget *>(m_numero), static_cast<QWidget *>(anterior),
                       static_cast<QWidget *>(pesquisar), static_cast<QWidget *>(proximo)})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(new QLabel(QStringLiteral("Tipo NF:   1- Entrada   2- Saída   3- ECF"), this));
    layout->addLayout(topo);
    connect(pesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
    connect(anterior, &QPushButton::clicked, this, [this] { VizinhoClick(-1); });
    connect(proximo, &QPushButton::clicked, this, [this] { VizinhoClick(1); });
    connect(m_numero, &QLineEdit::returnPressed, this, [this] { PesquisarClick(); });

    const char16_t *titulos[] = {u"LIVRO REG. ENTRADAS", u"LIVRO REG. SAÍDAS", u"LIVRO REG. PREST. SERVIÇOS",
                                 u"LIVRO REG. CONTROLE ESTOQUE E PRODUÇÃO RCPE"};
    auto *grades = new QGridLayout;
    for (LivroNF livro : kLivrosJanela) {
        const size_t i = size_t(livro);
        m_titulos[i] = new QLabel(QString::fromUtf16(titulos[i]), this);
        QFont f = m_titulos[i]->font();
        f.setBold(true);
        m_titulos[i]->setFont(f);
        m_fontes[i] = new platform::ui::DataSource(&m_consultas.consulta(livro), this);
        m_grades[i] = new platform::ui::DbGrid(this);
        m_grades[i]->setDataSource(m_fontes[i], colunasDoLivro(livro));
        m_grades[i]->setReadOnly(true);
        grades->addWidget(m_titulos[i], int(i / 2) * 2, int(i % 2));
        grades->addWidget(m_grades[i], int(i / 2) * 2 + 1, int(i % 2));
    }
    layout->addLayout(grades, 1);

    m_historico = new QPlainTextEdit(this);
    m_historico->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_historico);
    auto *rodape = new QHBoxLayout;
    auto *abrir = new QPushButton(QStringLiteral("&Abrir"), this);
    auto *salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    m_salvar = new QCheckBox(QStringLiteral("Salvar"), this);
    m_salvar->setChecked(true);
    rodape->addWidget(abrir);
    rodape->addWidget(salvar);
    rodape->addWidget(m_salvar);
    rodape->addWidget(new QLabel(QStringLiteral("automaticamente"), this));
    rodape->addStretch();
    layout->addLayout(rodape);
    for (QPushButton *b : {anterior, pesquisar, proximo, abrir, salvar})
        b->setAutoDefault(false);
    connect(abrir, &QPushButton::clicked, this, [this] { AbrirClick(); });
    connect(salvar, &QPushButton::clicked, this, [this] { SalvarClick(); });
    mostrarLuzes();
    resize(1100, 760);
}

TFrmPesquisaAvancadaNF::~TFrmPesquisaAvancadaNF()
{
    for (auto &g : m_grades) {
        delete g;
        g = nullptr;
    }
    for (auto &f : m_fontes) {
        delete f;
        f = nullptr;
    }
}

void TFrmPesquisaAvancadaNF::mostrarFalha(const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(this, s.error());
}

void TFrmPesquisaAvancadaNF::mostrarLuzes()
{
    for (LivroNF livro : kLivrosJanela) {
        const size_t i = size_t(livro);
        const char *cor = m_luzes[i] == LuzLivro::Vermelha ? "red" : m_luzes[i] == LuzLivro::Verde ? "green" : "black";
        m_titulos[i]->setStyleSheet(QStringLiteral("color: ") + QString::fromLatin1(cor));
    }
}

void TFrmPesquisaAvancadaNF::PesquisarClick()
{
    if (m_historico->toPlainText().isEmpty())
        AbrirClick();
    const QString numero = NumeroNFPesquisado(m_numero->text());
    m_numero->setText(numero);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Status s = m_consultas.pesquisar(m_opcoes.pastaExercicio, m_opcoes.codigoEmpresa, numero);
    Result<LinhasNF> linhas = s ? m_consultas.linhas() : Result<LinhasNF>(s.error());
    QApplication::restoreOverrideCursor();
    if (!linhas)
        return mostrarFalha(linhas.error());
    const ConferenciaNF conferencia =
        ConferirNF(numero, *linhas, m_opcoes.ufEmpresa, m_opcoes.agora ? m_opcoes.agora() : QDateTime::currentDateTime());
    m_luzes = conferencia.luzes;
    mostrarLuzes();
    for (const QString &linha : conferencia.historico)
        m_historico->appendPlainText(linha);
    if (m_salvar->isChecked() && !m_historico->toPlainText().isEmpty() && !m_arquivo.isEmpty())
        mostrarFalha(GravarHistoricoNF(m_arquivo, m_historico->toPlainText()));
    m_numero->selectAll();
    m_numero->setFocus();
}

void TFrmPesquisaAvancadaNF::VizinhoClick(int passo)
{
    if (m_numero->text().isEmpty())
        return;
    const auto vizinho = NumeroNFVizinho(m_numero->text(), passo);
    if (!vizinho) {
        m_numero->clear();
        return;
    }
    m_numero->setText(*vizinho);
    PesquisarClick();
}

void TFrmPesquisaAvancadaNF::AbrirClick()
{
    if (!m_opcoes.escolherAbrir)
        return;
    const auto arquivo = m_opcoes.escolherAbrir(this);
    if (!arquivo)
        return;
    auto texto = LerHistoricoNF(*arquivo);
    if (!texto)
        return mostrarFalha(texto.error());
    m_historico->setPlainText(*texto);
    m_arquivo = *arquivo;
}

void TFrmPesquisaAvancadaNF::SalvarClick()
{
    if (m_historico->toPlainText().isEmpty() || !m_opcoes.escolherSalvar)
        return;
    const auto arquivo = m_opcoes.escolherSalvar(this);
    if (!arquivo)
        return;
    m_arquivo = *arquivo;
    mostrarFalha(GravarHistoricoNF(m_arquivo, m_historico->toPlainText()));
}

void TFrmPesquisaAvancadaNF::AlterarDatas(MudancaData mudanca)
{
    // Cancelar não muda nada; a data tem de ser uma data do exercício.
    const auto texto = platform::ui::inputQuery(this, QStringLiteral("Nova data (dd/mm/aaaa)"),
                                                QStringLiteral("Informe a nova data:"), ultimaDataNF());
    if (!texto)
        return;
    ultimaDataNF() = *texto;
    if (const auto recusa = RecusaNovaDataNF(*texto, m_opcoes.exercicio)) {
        platform::ui::showError(this, *recusa);
        return;
    }
    std::array<bool, kLivrosNF> livros{};
    for (LivroNF livro : kLivrosJanela)
        livros[size_t(livro)] = m_luzes[size_t(livro)] != LuzLivro::Preta;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto alteradas = AlterarDatasNF(m_opcoes.sessao, m_opcoes.pastaExercicio, m_opcoes.codigoEmpresa,
                                    m_numero->text().trimmed(), QDate::fromString(texto->trimmed(), QStringLiteral("dd/MM/yyyy")),
                                    mudanca, livros);
    QApplication::restoreOverrideCursor();
    if (!alteradas)
        return mostrarFalha(alteradas.error());
    // As grades mostram os documentos já com a data nova.
    for (LivroNF livro : kLivrosJanela)
        mostrarFalha(m_consultas.consulta(livro).refresh());
}

void TFrmPesquisaAvancadaNF::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_PageUp) {
        VizinhoClick(-1);
        return;
    }
    if (evento->key() == Qt::Key_PageDown) {
        VizinhoClick(1);
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace fiscal::notas::janelas
