/*
 * Runs the window that prints the seguro-desemprego form for the current company and employee, and
 * edits the text that says where each item falls on the page. The first activation loads that text
 * into the editor and parses it into m_posicoes; saving writes the file and loads it again by the
 * same route. Printing combines the current rows of both tables, the bank and margin boxes and
 * m_posicoes, so text typed but not yet saved has no effect on the printed form. Hooks in the
 * context replace the common message boxes and supply the searches and the viewer.
 */
#include "folha/grrf/janelas/janelasegdes.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/settings/registry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::grrf::janelas {

namespace cf = folha::campos;

namespace {

// Shared by the margin reads in FormShow and the writes in BttnSalvarClick, so both must keep
// using the same section.
const QString kSecaoSegDes = QStringLiteral("SegDes");

// Copies the current record into a map keyed by field name. A null, closed or empty table gives an
// empty map, and looking up a missing key there yields an empty text, so callers need no check of
// their own.
QVariantMap linhaAtual(platform::db::Dataset *tabela)
{
    QVariantMap m;
    if (!tabela || !tabela->isActive() || tabela->isEmpty())
        return m;
    for (int i = 0; i < tabela->fieldCount(); ++i) {
        platform::db::Field &f = tabela->field(i);
        m.insert(f.name(), f.value());
    }
    return m;
}

// Accepts negative margins too. The box is created without a parent; the layout it is added to
// gives it an owner.
QSpinBox *margem()
{
    auto *s = new QSpinBox;
    s->setRange(-10000, 10000);
    return s;
}

} // namespace

// The positions start from the built-in defaults, so m_posicoes is usable before a layout has been
// loaded. The context is moved into m_c, which is why the body reads m_c and not the parameter.
TFrmSeguroDesemprego::TFrmSeguroDesemprego(ContextoSegDes contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto)), m_posicoes(posicoesPadraoSegDes())
{
    // Declares which hooks were supplied. The two entries with the extra true have a fallback in
    // this class: avisar and BttnAtualizarClick use the common boxes when the hook is empty. The
    // two searches and the viewer simply do nothing without theirs.
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_c.pesquisarEmpresa)},
                                      {"pesquisarFuncionario", bool(m_c.pesquisarFuncionario)},
                                      {"visualizar", bool(m_c.visualizar)},
                                      {"avisar", bool(m_c.avisar), true},
                                      {"confirmar", bool(m_c.confirmar), true}});
    setWindowTitle(QStringLiteral("Formulário Seguro Desemprego"));

    auto *empresa = new QGroupBox(QStringLiteral(" Empresa "));
    auto *SpeedButton2 = new QToolButton;
    SpeedButton2->setText(QStringLiteral("..."));
    auto *le = new QHBoxLayout(empresa);
    auto *lblEmpresa = new QLabel;
    le->addWidget(SpeedButton2);
    le->addWidget(lblEmpresa, 1);

    auto *funcionario = new QGroupBox(QStringLiteral(" Funcionário "));
    auto *SpeedButton1 = new QToolButton;
    SpeedButton1->setText(QStringLiteral("..."));
    auto *lf = new QHBoxLayout(funcionario);
    auto *lblFuncionario = new QLabel;
    lf->addWidget(SpeedButton1);
    lf->addWidget(lblFuncionario, 1);

    auto *banco = new QGroupBox(QStringLiteral(" Domicílio bancário "));
    // Bank and agency are kept as text from here to the report options, so the leading zero of
    // "03003" survives. The limits cap the length but do not require digits.
    EdtBanco = new QLineEdit(QStringLiteral("104"));
    EdtBanco->setMaxLength(3);
    EdtAgencia = new QLineEdit(QStringLiteral("03003"));
    EdtAgencia->setMaxLength(5);
    auto *lb = new QHBoxLayout(banco);
    lb->addWidget(new QLabel(QStringLiteral("Banco")));
    lb->addWidget(EdtBanco);
    lb->addWidget(new QLabel(QStringLiteral("Agência")));
    lb->addWidget(EdtAgencia);

    auto *margens = new QGroupBox(QStringLiteral(" Configuração das margens "));
    SpnMargemTopo = margem();
    SpnMargemEsquerda = margem();
    RdBttnVia1 = new QRadioButton(QStringLiteral("1a. via"));
    RdBttnVia2 = new QRadioButton(QStringLiteral("2a. via"));
    // Both radio buttons end up under the same group box, which makes them exclusive; with this
    // one checked from the start, testing RdBttnVia1 alone is enough to know the chosen copy.
    RdBttnVia1->setChecked(true);
    auto *lm = new QHBoxLayout(margens);
    lm->addWidget(new QLabel(QStringLiteral("Topo")));
    lm->addWidget(SpnMargemTopo);
    lm->addWidget(new QLabel(QStringLiteral("Esquerda")));
    lm->addWidget(SpnMargemEsquerda);
    lm->addWidget(RdBttnVia1);
    lm->addWidget(RdBttnVia2);

    BttnImpr = new QPushButton(QStringLiteral("&Imprimir"));
    BttnFechar = new QPushButton(QStringLiteral("&Fechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BttnImpr);
    botoes->addWidget(BttnFechar);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(empresa);
    esquerda->addWidget(funcionario);
    esquerda->addWidget(banco);
    esquerda->addWidget(margens);
    esquerda->addLayout(botoes);
    esquerda->addWidget(new QLabel(QStringLiteral("Obs.: Os dados serão extraídos do cadastro do funcionário (ver paleta Sefip)")));

    auto *editor = new QGroupBox(QStringLiteral("Configuração de Leiaute (Coluna x Linha)"));
    Memo1 = new QPlainTextEdit;
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setMinimumSize(369, 148);
    BttnAtualizar = new QPushButton(QStringLiteral("Atualizar"));
    BttnSalvar = new QPushButton(QStringLiteral("Salvar"));
    BttnLocalizar = new QPushButton(QStringLiteral("&Localizar"));
    LbelPosicao = new QLabel(QStringLiteral("- - -"));
    auto *bl = new QHBoxLayout;
    bl->addWidget(BttnAtualizar);
    bl->addWidget(BttnSalvar);
    bl->addWidget(BttnLocalizar);
    bl->addWidget(LbelPosicao, 1);
    auto *ledit = new QVBoxLayout(editor);
    ledit->addWidget(Memo1, 1);
    ledit->addLayout(bl);

    auto *principal = new QHBoxLayout(this);
    principal->addLayout(esquerda);
    principal->addWidget(editor, 1);
    resize(789, 240);

    // Reads the tables again on each call instead of keeping the values, because the current
    // record can change while the window is open. With no record, the label holds just the two
    // separating spaces.
    const auto mostrarAtuais = [this, lblEmpresa, lblFuncionario]() {
        const QVariantMap e = linhaAtual(m_c.empresas);
        const QVariantMap f = linhaAtual(m_c.funcionarios);
        lblEmpresa->setText(e.value(cf::Codigo.texto()).toString() + QStringLiteral("  ")
                            + e.value(cf::Razao_Social.texto()).toString());
        lblFuncionario->setText(f.value(cf::Codigo_do_funcionario.texto()).toString() + QStringLiteral("  ")
                                + f.value(cf::Nome.texto()).toString());
    };
    mostrarAtuais();
    // The label is refreshed after the search returns, since the search may have moved the current
    // record.
    connect(SpeedButton2, &QToolButton::clicked, this, [this, mostrarAtuais] {
        SpeedButton2Click();
        mostrarAtuais();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this, mostrarAtuais] {
        SpeedButton1Click();
        mostrarAtuais();
    });
    connect(BttnImpr, &QPushButton::clicked, this, &TFrmSeguroDesemprego::BttnImprClick);
    connect(BttnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BttnAtualizar, &QPushButton::clicked, this, &TFrmSeguroDesemprego::BttnAtualizarClick);
    connect(BttnSalvar, &QPushButton::clicked, this, &TFrmSeguroDesemprego::BttnSalvarClick);
    connect(BttnLocalizar, &QPushButton::clicked, this, &TFrmSeguroDesemprego::BttnLocalizarClick);
    // Tied to the cursor and not to the mouse, so moving with the keyboard updates the position as
    // well.
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, &TFrmSeguroDesemprego::Memo1Click);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TFrmSeguroDesemprego::atualizarSalvar);
    BttnImpr->setFocus();
}

TFrmSeguroDesemprego::~TFrmSeguroDesemprego() = default;

void TFrmSeguroDesemprego::avisar(bool erro, const QString &texto)
{
    if (m_c.avisar)
        m_c.avisar(this, erro, texto);
    else if (erro)
        platform::ui::showError(this, texto);
    else
        platform::ui::showInformation(this, texto);
}

// A window can be shown more than once; the flag limits FormShow to the first time, so hiding and
// showing it again keeps margins changed in the meantime.
void TFrmSeguroDesemprego::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

// The base class handles the event first and its answer is what gets returned; the activation is
// only observed here, not consumed.
bool TFrmSeguroDesemprego::event(QEvent *event)
{
    const bool r = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return r;
}

// Margins are stored as text. Surrounding spaces are dropped, text that is not a number becomes 0,
// and the box clamps to its range: " 25 " gives 25 and "20000" gives 10000. Without a
// configuration the boxes stay at 0.
void TFrmSeguroDesemprego::FormShow()
{
    if (!m_c.configuracao)
        return;
    SpnMargemTopo->setValue(m_c.configuracao->readString(kSecaoSegDes, u"MrgmTopo", QStringLiteral("12")).trimmed().toInt());
    SpnMargemEsquerda->setValue(
        m_c.configuracao->readString(kSecaoSegDes, u"MrgmEsqr", QStringLiteral("16")).trimmed().toInt());
}

void TFrmSeguroDesemprego::FormActivate()
{
    // O arquivo é lido na abertura; voltar à janela (também depois de um aviso) não
    // troca o texto digitado e ainda não salvo pelo do arquivo: isso só o "Atualizar".
    if (m_leiauteLido)
        return;
    // Set before loading, because the load can show a warning and closing that box activates this
    // window again; set afterwards, the second activation would start another load inside the
    // first.
    m_leiauteLido = true;
    carregarLeiaute();
}

// Asks only when the editor holds unsaved changes. Refusing leaves both the text and the parsed
// positions as they were.
void TFrmSeguroDesemprego::BttnAtualizarClick()
{
    if (Memo1->document()->isModified()) {
        const QString pergunta = QStringLiteral("O leiaute foi alterado e não foi salvo. Descartar as alterações?");
        const bool sim = m_c.confirmar ? m_c.confirmar(this, pergunta) : platform::ui::askYesNo(this, pergunta);
        if (!sim)
            return;
    }
    carregarLeiaute();
}

// Replaces the editor's text with the file's and parses the result into m_posicoes. It is the
// common path of first activation, "Atualizar" and "Salvar", so the positions used for printing
// follow the last load.
void TFrmSeguroDesemprego::carregarLeiaute()
{
    // Carregar o texto não é um clique no editor: a posição mostrada fica como estava.
    const QSignalBlocker semPosicao(Memo1);
    Memo1->clear();
    const auto texto = lerLeiauteSegDes(m_c.caminhoLeiaute);
    // Kept after the method ends: atualizarSalvar consults it on later edits, until a load
    // succeeds.
    m_cargaFalhou = !texto.ok();
    if (m_cargaFalhou) {
        avisar(true, QStringLiteral("Não foi possível localizar o arquivo de configuração."));
        // Sem o arquivo, o editor recebe o leiaute padrão, a salvar; um arquivo que
        // existe mas não abre (bloqueado) deixa o editor vazio e o "Salvar" desligado.
        if (!QFileInfo::exists(m_c.caminhoLeiaute)) {
            Memo1->setPlainText(linhasLeiaute(leiautePadraoSegDes()).join(u'\n'));
            // O leiaute padrão fica gravado: a mensagem aparece só na primeira vez.
            const bool gravado = gravarLeiauteSegDes(m_c.caminhoLeiaute, Memo1->toPlainText()).ok();
            // If the default could not be written, the text counts as modified, so "Atualizar"
            // asks before discarding it.
            Memo1->document()->setModified(!gravado);
        }
    } else {
        QString t = *texto;
        // The pair must be replaced before the lone carriage return. In the other order "a\r\nb"
        // would become "a\n\nb", with an extra empty line.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        Memo1->setPlainText(t);
        Memo1->document()->setModified(false);
    }
    // Needed explicitly because the editor's signals are blocked here, so textChanged does not
    // reach this method during the load.
    atualizarSalvar();
    // The lines come from the editor's blocks, so what is parsed is what the user sees, whether it
    // came from the file, from the default layout or is empty.
    QStringList linhas;
    for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next())
        linhas << b.text();
    if (!aplicarLeiauteSegDes(linhas, m_posicoes))
        avisar(true, QStringLiteral("Existe erro(s) no arquivo de configuração."));
}

void TFrmSeguroDesemprego::atualizarSalvar()
{
    // Depois de uma leitura que falhou, um editor vazio não substitui o arquivo.
    BttnSalvar->setEnabled(!(m_cargaFalhou && Memo1->document()->isEmpty()));
}

void TFrmSeguroDesemprego::BttnSalvarClick()
{
    // A disabled button sends no clicks, but a direct call to this method would get past it; the
    // check keeps the same rule for both.
    if (!BttnSalvar->isEnabled())
        return;
    // On failure the text stays marked as modified and the margins are not stored, so the user can
    // try again without losing anything typed.
    if (platform::Status s = gravarLeiauteSegDes(m_c.caminhoLeiaute, Memo1->toPlainText()); !s) {
        avisar(true, s.error().message);
        return;
    }
    Memo1->document()->setModified(false);
    // Loading again is what brings the saved text into m_posicoes; without it, printing would go
    // on using the earlier positions.
    carregarLeiaute();
    if (m_c.configuracao) {
        (void)m_c.configuracao->writeString(kSecaoSegDes, u"MrgmTopo", QString::number(SpnMargemTopo->value()));
        (void)m_c.configuracao->writeString(kSecaoSegDes, u"MrgmEsqr", QString::number(SpnMargemEsquerda->value()));
    }
}

void TFrmSeguroDesemprego::Memo1Click()
{
    // Block numbers start at zero, so the first line shows "Pos.: 0".
    LbelPosicao->setText(QStringLiteral("Pos.: ") + QString::number(Memo1->textCursor().blockNumber()));
}

// Finds the next occurrence, selects it and returns whether there was one. m_ultimaOcorrencia
// holds the last match plus one, with 0 meaning start from the top. Searching "ab" in the lines
// "ab" and "cab": the first call matches at 0 and stores 1; the second starts at 1 - 1 + 2 = 2,
// matches at 5 and stores 6.
bool TFrmSeguroDesemprego::localizar(const QString &procurado)
{
    QString todo = Memo1->toPlainText();
    todo.replace(u'\n', QStringLiteral("\r\n"));
    const bool doComeco = m_ultimaOcorrencia == 0;
    const qsizetype de = doComeco ? 0 : m_ultimaOcorrencia - 1 + procurado.size();
    // An empty search text is treated as not found; indexOf would otherwise match it at once.
    const qsizetype achou = procurado.isEmpty() ? -1 : todo.indexOf(procurado, de, Qt::CaseSensitive);
    // Running out of matches returns the search to the top, so the next call starts over. The
    // message tells apart text that was not found from the top and text with no further
    // occurrence.
    if (achou < 0) {
        m_ultimaOcorrencia = 0;
        avisar(true, doComeco ? QString(QStringLiteral("Não foi possível achar: ") + procurado)
                              : QString(QStringLiteral("Não há nehuma ocorrência para \"") + procurado
                                        + QStringLiteral("\" no memo..")));
        return false;
    }
    m_ultimaOcorrencia = static_cast<int>(achou) + 1;
    // A posição no editor conta cada quebra de linha como um caractere só.
    const qsizetype quebras = todo.left(achou).count(u'\r');
    QTextCursor c = Memo1->textCursor();
    // In the example of "ab" and "cab", the match at 5 has one line break before it, so the editor
    // position is 4.
    c.setPosition(static_cast<int>(achou - quebras));
    // Moving with KeepAnchor extends the cursor from the start of the match to its end, which
    // produces the selection.
    c.setPosition(static_cast<int>(achou - quebras + procurado.size() - procurado.count(u'\r')), QTextCursor::KeepAnchor);
    Memo1->setTextCursor(c);
    Memo1->setFocus();
    return true;
}

// Each press restarts the search from the top. The dialog is built on first use and then reused,
// so the text searched before is still there, selected and ready to be typed over.
void TFrmSeguroDesemprego::BttnLocalizarClick()
{
    m_ultimaOcorrencia = 0;
    if (!FindDialog1) {
        FindDialog1 = new QDialog(this);
        FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
        FindDialog1->setWindowTitle(QStringLiteral("Localizar"));
        // Not modal, so the editor can still be used while the search is open.
        FindDialog1->setModal(false);
        EdtLocalizar = new QLineEdit(FindDialog1);
        BttnLocalizarProxima = new QPushButton(QStringLiteral("Localizar &próxima"), FindDialog1);
        BttnLocalizarProxima->setDefault(true);
        auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), FindDialog1);
        // An auto-default button takes over Enter when it gets the focus; turning that off leaves
        // Enter with the search button.
        cancelar->setAutoDefault(false);
        auto *l = new QHBoxLayout(FindDialog1);
        auto *rotulo = new QLabel(QStringLiteral("Locali&zar:"), FindDialog1);
        rotulo->setBuddy(EdtLocalizar);  // Alt+Z leva ao texto procurado; o & não aparece
        l->addWidget(rotulo);
        l->addWidget(EdtLocalizar, 1);
        auto *botoes = new QVBoxLayout;
        botoes->addWidget(BttnLocalizarProxima);
        botoes->addWidget(cancelar);
        l->addLayout(botoes);
        connect(BttnLocalizarProxima, &QPushButton::clicked, this, &TFrmSeguroDesemprego::FindDialog1Find);
        connect(cancelar, &QPushButton::clicked, FindDialog1, &QDialog::reject);
    }
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
    EdtLocalizar->setFocus();
    EdtLocalizar->selectAll();
}

void TFrmSeguroDesemprego::FindDialog1Find()
{
    // O editor fica com a seleção; o diálogo segue ativo para o próximo toque.
    localizar(EdtLocalizar->text());
}

// Without an open, non-empty table the search is not called and the user gets an information box,
// not an error.
void TFrmSeguroDesemprego::SpeedButton2Click()
{
    if (!m_c.empresas || !m_c.empresas->isActive() || m_c.empresas->isEmpty()) {
        avisar(false, QStringLiteral("Primeiramente, cadastre um empregador."));
        return;
    }
    if (m_c.pesquisarEmpresa)
        m_c.pesquisarEmpresa(this);
}

void TFrmSeguroDesemprego::SpeedButton1Click()
{
    if (!m_c.funcionarios || !m_c.funcionarios->isActive() || m_c.funcionarios->isEmpty()) {
        avisar(false, QStringLiteral("Primeiramente, cadastre um funcionário para esta empresa."));
        return;
    }
    if (m_c.pesquisarFuncionario)
        m_c.pesquisarFuncionario(this);
}

// The company comes first and the employee second; linhaAtual returns the same type for both, so
// the order is what tells them apart.
DadosSegDes TFrmSeguroDesemprego::lerDados() const
{
    return {linhaAtual(m_c.empresas), linhaAtual(m_c.funcionarios)};
}

// Takes the margins straight from the boxes, saved or not, while the positions come from the last
// loaded layout. The report is run even when there is no viewer; its document is then dropped.
void TFrmSeguroDesemprego::BttnImprClick()
{
    OpcoesSegDes o;
    o.banco = EdtBanco->text();
    o.agencia = EdtAgencia->text();
    o.margemTopo = SpnMargemTopo->value();
    o.margemEsquerda = SpnMargemEsquerda->value();
    o.segundaVia = !RdBttnVia1->isChecked();
    auto relatorio = relatorioSegDes(lerDados(), o, m_posicoes, m_ligacao);
    const platform::report::Document doc = relatorio->run();
    if (m_c.visualizar)
        m_c.visualizar(doc, relatorio->title);
}

} // namespace folha::grrf::janelas
