#include "common/relatoriosusuario/janelas/editorrelatorio.h"

#include "common/regras/pastagravacao.h"
#include "common/relatoriosusuario/janelas/tfrmcriaprmt.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace comum::janelas {

using namespace Qt::StringLiterals;

namespace {
const TipoBanda kTiposBanda[] = {TipoBanda::Titulo, TipoBanda::Cabecalho, TipoBanda::Detalhe, TipoBanda::Sumario,
                                 TipoBanda::Rodape};
const QString kNomesBanda[] = {u"Título"_s, u"Cabeçalho de página"_s, u"Dados"_s, u"Sumário"_s,
                               u"Rodapé de página"_s};

QString nomeBanda(TipoBanda t)
{
    for (int i = 0; i < 5; ++i)
        if (kTiposBanda[i] == t)
            return kNomesBanda[i];
    return {};
}
} // namespace

EditorRelatorio::EditorRelatorio(DefinicaoRelatorio definicao, QString caminho, QString pastaRelatorios,
                                 Visualizar visualizar, QWidget *parent)
    : QDialog(parent), m_def(std::move(definicao)), m_caminho(std::move(caminho)),
      m_pasta(std::move(pastaRelatorios)), m_visualizar(std::move(visualizar))
{
    platform::ui::declareHooks(this, {{"visualizar", bool(m_visualizar)}});
    setWindowTitle(u"Vorn Gerador de Relatórios"_s);
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);

    auto *topo = new QFormLayout;
    m_titulo = new QLineEdit(m_def.titulo, this);
    m_orientacao = new QComboBox(this);
    m_orientacao->addItems({u"Retrato"_s, u"Paisagem"_s});
    m_orientacao->setCurrentIndex(m_def.paisagem ? 1 : 0);
    topo->addRow(u"&Título"_s, m_titulo);
    topo->addRow(u"&Orientação"_s, m_orientacao);
    layout->addLayout(topo);
    connect(m_titulo, &QLineEdit::textChanged, this, [this](const QString &t) { m_def.titulo = t; });
    connect(m_orientacao, &QComboBox::currentIndexChanged, this, [this](int i) { m_def.paisagem = i == 1; });

    auto *meio = new QHBoxLayout;
    // Bandas.
    auto *grupoBandas = new QGroupBox(u" Bandas "_s, this);
    auto *lb = new QVBoxLayout(grupoBandas);
    m_bandas = new QListWidget(grupoBandas);
    lb->addWidget(m_bandas);
    auto *altura = new QFormLayout;
    m_alturaBanda = new QDoubleSpinBox(grupoBandas);
    m_alturaBanda->setRange(1, 280);
    m_alturaBanda->setSuffix(u" mm"_s);
    altura->addRow(u"Altura"_s, m_alturaBanda);
    lb->addLayout(altura);
    m_tipoNovaBanda = new QComboBox(grupoBandas);
    for (const auto &n : kNomesBanda)
        m_tipoNovaBanda->addItem(n);
    m_tipoNovaBanda->setCurrentIndex(2);
    auto *novaB = new QPushButton(u"Nova &banda"_s, grupoBandas);
    auto *excluiB = new QPushButton(u"Excluir banda"_s, grupoBandas);
    lb->addWidget(m_tipoNovaBanda);
    lb->addWidget(novaB);
    lb->addWidget(excluiB);
    meio->addWidget(grupoBandas);
    connect(novaB, &QPushButton::clicked, this,
            [this] { novaBanda(kTiposBanda[m_tipoNovaBanda->currentIndex()], 20); });
    connect(excluiB, &QPushButton::clicked, this, [this] {
        const int i = m_bandas->currentRow();
        if (i < 0)
            return;
        m_def.bandas.erase(m_def.bandas.begin() + i);
        atualizarBandas();
    });
    connect(m_bandas, &QListWidget::currentRowChanged, this, [this] {
        m_carregando = true;
        if (auto *b = bandaAtual())
            m_alturaBanda->setValue(b->altura);
        m_carregando = false;
        atualizarTextos();
    });
    connect(m_alturaBanda, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (auto *b = bandaAtual(); b && !m_carregando) {
            b->altura = v;
            m_bandas->currentItem()->setText(nomeBanda(b->tipo) + u" ("_s + QString::number(v) + u" mm)"_s);
        }
    });

    // Textos da banda.
    auto *grupoTextos = new QGroupBox(u" Textos da banda "_s, this);
    auto *lt = new QVBoxLayout(grupoTextos);
    m_textos = new QListWidget(grupoTextos);
    lt->addWidget(m_textos);
    auto *novoT = new QPushButton(u"Novo te&xto"_s, grupoTextos);
    auto *excluiT = new QPushButton(u"Excluir texto"_s, grupoTextos);
    lt->addWidget(novoT);
    lt->addWidget(excluiT);
    meio->addWidget(grupoTextos);
    connect(novoT, &QPushButton::clicked, this, &EditorRelatorio::novoTexto);
    connect(excluiT, &QPushButton::clicked, this, [this] {
        auto *b = bandaAtual();
        const int i = m_textos->currentRow();
        if (!b || i < 0)
            return;
        b->objetos.erase(b->objetos.begin() + i);
        atualizarTextos();
    });
    connect(m_textos, &QListWidget::currentRowChanged, this, &EditorRelatorio::carregarTexto);

    // Propriedades do texto.
    auto *grupoProp = new QGroupBox(u" Texto "_s, this);
    auto *lp = new QFormLayout(grupoProp);
    const QString nomesMedidas[4] = {u"Esquerda"_s, u"Topo"_s, u"Largura"_s, u"Altura"_s};
    for (int i = 0; i < 4; ++i) {
        m_medidas[i] = new QDoubleSpinBox(grupoProp);
        m_medidas[i]->setRange(0, 400);
        m_medidas[i]->setSuffix(u" mm"_s);
        lp->addRow(nomesMedidas[i], m_medidas[i]);
        connect(m_medidas[i], &QDoubleSpinBox::valueChanged, this, &EditorRelatorio::gravarTexto);
    }
    m_fonte = new QFontComboBox(grupoProp);
    m_tamanho = new QSpinBox(grupoProp);
    m_tamanho->setRange(4, 72);
    m_negrito = new QCheckBox(u"Negrito"_s, grupoProp);
    m_italico = new QCheckBox(u"Itálico"_s, grupoProp);
    m_alinhamento = new QComboBox(grupoProp);
    m_alinhamento->addItems({u"Esquerda"_s, u"Centro"_s, u"Direita"_s});
    m_texto = new QPlainTextEdit(grupoProp);
    auto *parametro = new QPushButton(u"&Parâmetro"_s, grupoProp);
    lp->addRow(u"Fonte"_s, m_fonte);
    lp->addRow(u"Tamanho"_s, m_tamanho);
    lp->addRow(m_negrito, m_italico);
    lp->addRow(u"Alinhamento"_s, m_alinhamento);
    lp->addRow(u"T&exto"_s, m_texto);
    lp->addRow(new QLabel(u"Campos: [Empresas.\"Razão Social\"]  Funções: DIGITOVLR, DIGITOTXT, VLREXTENSO"_s,
                          grupoProp));
    lp->addRow(parametro);
    meio->addWidget(grupoProp, 1);
    layout->addLayout(meio, 1);
    connect(m_fonte, &QFontComboBox::currentFontChanged, this, &EditorRelatorio::gravarTexto);
    connect(m_tamanho, &QSpinBox::valueChanged, this, &EditorRelatorio::gravarTexto);
    connect(m_negrito, &QCheckBox::toggled, this, &EditorRelatorio::gravarTexto);
    connect(m_italico, &QCheckBox::toggled, this, &EditorRelatorio::gravarTexto);
    connect(m_alinhamento, &QComboBox::currentIndexChanged, this, &EditorRelatorio::gravarTexto);
    connect(m_texto, &QPlainTextEdit::textChanged, this, &EditorRelatorio::gravarTexto);
    connect(parametro, &QPushButton::clicked, this, &EditorRelatorio::inserirParametro);

    auto *botoes = new QHBoxLayout;
    auto *visualizarB = new QPushButton(u"&Visualizar"_s, this);
    auto *salvarB = new QPushButton(u"&Salvar"_s, this);
    auto *fecharB = new QPushButton(u"&Fechar"_s, this);
    botoes->addStretch();
    botoes->addWidget(visualizarB);
    botoes->addWidget(salvarB);
    botoes->addWidget(fecharB);
    layout->addLayout(botoes);
    connect(visualizarB, &QPushButton::clicked, this, [this] {
        if (m_visualizar)
            m_visualizar(m_def, this);
    });
    connect(salvarB, &QPushButton::clicked, this, [this] { salvar(); });
    connect(fecharB, &QPushButton::clicked, this, &QDialog::accept);

    atualizarBandas();
}

BandaRelatorio *EditorRelatorio::bandaAtual()
{
    const int i = m_bandas->currentRow();
    return i >= 0 && i < int(m_def.bandas.size()) ? &m_def.bandas[size_t(i)] : nullptr;
}

ObjetoTexto *EditorRelatorio::textoAtual()
{
    auto *b = bandaAtual();
    const int i = m_textos->currentRow();
    return b && i >= 0 && i < int(b->objetos.size()) ? &b->objetos[size_t(i)] : nullptr;
}

void EditorRelatorio::atualizarBandas()
{
    const int atual = m_bandas->currentRow();
    m_bandas->clear();
    for (const auto &b : m_def.bandas)
        m_bandas->addItem(nomeBanda(b.tipo) + u" ("_s + QString::number(b.altura) + u" mm)"_s);
    if (!m_def.bandas.empty())
        m_bandas->setCurrentRow(qBound(0, atual, int(m_def.bandas.size()) - 1));
    atualizarTextos();
}

void EditorRelatorio::atualizarTextos()
{
    m_carregando = true;
    m_textos->clear();
    if (auto *b = bandaAtual())
        for (const auto &o : b->objetos)
            m_textos->addItem(o.texto.section(u'\n', 0, 0).left(40));
    m_carregando = false;
    if (m_textos->count() > 0)
        m_textos->setCurrentRow(0);
    carregarTexto();
}

void EditorRelatorio::carregarTexto()
{
    const ObjetoTexto *o = textoAtual();
    m_carregando = true;
    const ObjetoTexto vazio;
    const ObjetoTexto &t = o ? *o : vazio;
    m_medidas[0]->setValue(t.x);
    m_medidas[1]->setValue(t.y);
    m_medidas[2]->setValue(t.largura);
    m_medidas[3]->setValue(t.altura);
    m_fonte->setCurrentFont(QFont(t.fonte));
    m_tamanho->setValue(t.tamanho);
    m_negrito->setChecked(t.negrito);
    m_italico->setChecked(t.italico);
    m_alinhamento->setCurrentIndex(int(t.alinhamento));
    m_texto->setPlainText(t.texto);
    m_texto->setEnabled(o != nullptr);
    m_carregando = false;
}

void EditorRelatorio::gravarTexto()
{
    ObjetoTexto *o = textoAtual();
    if (m_carregando || !o)
        return;
    o->x = m_medidas[0]->value();
    o->y = m_medidas[1]->value();
    o->largura = m_medidas[2]->value();
    o->altura = m_medidas[3]->value();
    o->fonte = m_fonte->currentFont().family();
    o->tamanho = m_tamanho->value();
    o->negrito = m_negrito->isChecked();
    o->italico = m_italico->isChecked();
    o->alinhamento = AlinhamentoTexto(m_alinhamento->currentIndex());
    o->texto = m_texto->toPlainText();
    if (auto *item = m_textos->currentItem())
        item->setText(o->texto.section(u'\n', 0, 0).left(40));
}

void EditorRelatorio::novaBanda(TipoBanda tipo, double altura)
{
    m_def.bandas.push_back({tipo, altura, {}});
    atualizarBandas();
    m_bandas->setCurrentRow(int(m_def.bandas.size()) - 1);
}

void EditorRelatorio::novoTexto()
{
    auto *b = bandaAtual();
    if (!b) {
        platform::ui::showError(this, u"Primeiramente, crie uma banda."_s);
        return;
    }
    ObjetoTexto o;
    o.texto = u"Texto"_s;
    b->objetos.push_back(o);
    atualizarTextos();
    m_textos->setCurrentRow(int(b->objetos.size()) - 1);
    m_texto->setFocus();
    m_texto->selectAll();
}

void EditorRelatorio::inserirParametro()
{
    if (!textoAtual())
        return;
    TFrmCriaPrmt criacao(this);
    if (criacao.exec() == QDialog::Accepted)
        m_texto->insertPlainText(QGuiApplication::clipboard()->text());
    m_texto->setFocus();
}

bool EditorRelatorio::salvar()
{
    QString caminho = m_caminho;
    if (caminho.isEmpty()) {
        caminho = !m_nomeNovo.isEmpty()
                      ? m_nomeNovo
                      : comum::ArquivoDoDialogo(
                          QFileDialog::getSaveFileName(this, u"Vorn Gerador de Relatórios"_s, m_pasta,
                              u"Relatório Vorn (*.vrel)"_s));
        if (caminho.isEmpty())
            return false;
        if (!caminho.endsWith(u".vrel"_s, Qt::CaseInsensitive))
            caminho += u".vrel"_s;
    }
    if (const auto s = GravarDefinicao(m_def, caminho); !s) {
        platform::ui::showError(this, s.error());
        return false;
    }
    m_caminho = caminho;
    return true;
}

} // namespace comum::janelas
