// As janelas da retenção de 11 %.
#include "folha/retencao/janelas/janelasretencao.h"

#include "folha/funcionarios/janelas/pesquisacontrcede.h"

#include "common/tabelas/camposfolha.h"
#include "folha/retencao/retencao11.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using platform::Status;
using Moeda = platform::text::Currency;
using Coluna = platform::ui::DatasetModel::Column;

namespace {

// Keeps an empty field apart from a typed zero. CalcularNota receives both amounts in this form,
// and an empty retention is what asks for the calculation.
std::optional<Moeda> moedaDoCampo(platform::db::Dataset &d, const QString &campo)
{
    platform::db::Field &f = d.field(campo);
    return f.isNull() ? std::nullopt : std::optional<Moeda>(f.asCurrency());
}

// Returns the text as stored, without trimming, so callers that compare codes trim the result
// themselves.
QString textoRet(platform::db::Dataset &d, const QString &campo) { return d.field(campo).asString(); }

/// Um quadro com os campos digitados da linha atual de `fonte`: cada par é a legenda
/// e o campo; um campo de competência ("MM/AA") vai numa caixa de texto, os demais
/// são valores. Cada caixa se chama `prefixo` + o nome do campo.
QGroupBox *QuadroDeCampos(const QString &titulo, const QString &prefixo, platform::ui::DataSource *fonte,
                          std::initializer_list<std::pair<const char16_t *, common::tabelas::NomeCampo>> campos, QWidget *dono,
                          std::initializer_list<const char *> competencias = {})
{
    auto *g = new QGroupBox(titulo, dono);
    auto *f = new QFormLayout(g);
    // The kind of box is chosen by field name: a field listed in `competencias` gets plain text
    // and the rest get a currency editor. Both are handled as DbLineEdit from there on, so naming,
    // binding and width are set in one place.
    for (const auto &[legenda, campo] : campos) {
        bool texto = false;
        for (const char *c : competencias)
            texto = texto || campo.texto() == QLatin1String(c);
        platform::ui::DbLineEdit *e =
            texto ? new platform::ui::DbLineEdit(g) : new platform::ui::DbCurrencyEdit(g);
        // The prefix keeps names apart when both tabs show the same field: SalFam appears in a
        // "Toma" box and in an "Aloc" box.
        e->setObjectName(prefixo + campo.texto());
        e->bind(fonte, campo.texto());
        // Cabe um valor de milhões inteiro, por mais quadros que dividam a linha.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("9.999.999,99")) + 16);
        // The legend is read up to its terminating zero, so it must be a u"..." literal or an
        // equally terminated text.
        f->addRow(QString::fromUtf16(legenda), e);
    }
    return g;
}

// A new row that has not been posted counts as editing, just like a changed one. The windows use
// this test before posting, and the retention window also uses it to choose between cancelling and
// deleting.
bool editando(platform::db::Dataset &d)
{
    return d.state() == platform::db::DatasetState::Edit || d.state() == platform::db::DatasetState::Insert;
}

} // namespace

// Asked by TFrmAlocTrab::alocarTrabalhador when the chosen employee's register names another
// tomador. The \r characters break the lines and the blanks after them indent the text.
QString PerguntaOutroTomador()
{
    return QStringLiteral("O código do tomador informado no cadastro do\r  funcionário é diferente do tomador atual.\r"
                          "       Deseja continuar mesmo assim?");
}

// Reads the row the register is on at that moment, so the caller must have positioned it first;
// alocarTomador does so through the search dialog. The texts are copied untrimmed.
retencao::TomadorServico TomadorDoCadastro(platform::db::Table &c)
{
    retencao::TomadorServico t;
    t.codigo = textoRet(c, cf::Codigo_SemAcento);
    t.razaoSocial = textoRet(c, cf::RazaoSocial);
    t.cnpjCei = textoRet(c, cf::CnpjCei);
    t.endereco = textoRet(c, cf::Endereco_SemAcento);
    t.municipio = textoRet(c, cf::Municipio_SemAcento);
    t.uf = textoRet(c, cf::UF);
    return t;
}

// ---------------------------------------------------------------------------------
TDemoRetencao11::TDemoRetencao11(ContextoRetencao contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto))
{
    // The context is moved into m_ctx before this body runs, so the code below must read m_ctx and
    // not the parameter. The tables it points to are dereferenced without a null test and have to
    // exist for as long as the window does.
    setWindowTitle(QStringLiteral("Folha de Contratantes ou Cedentes de Mão-de-Obra"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Demonstrativo de Retenção Inss - 11%"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    layout->addWidget(titulo);
    auto *grupo = new QGroupBox(QStringLiteral(" Demonstrativo de empresa "), this);
    auto *radios = new QHBoxLayout(grupo);
    m_contratante = new QRadioButton(QStringLiteral("Contratante de Mão-de-Obra"), grupo);
    m_cedente = new QRadioButton(QStringLiteral("Cedente de Mão-de-Obra"), grupo);
    radios->addWidget(m_contratante);
    radios->addWidget(m_cedente);
    layout->addWidget(grupo);

    platform::db::Table &ret = *m_ctx.retencao11;
    // The table belongs to the context and may already be open, in which case it is used as it is.
    // A failure to open is logged and the window is still built.
    if (!ret.isActive())
        platform::logFailure(ret.open(), u"Demonstrativo de retenção");
    m_fonte = new platform::ui::DataSource(&ret, this);
    m_grid = new platform::ui::DbGrid(this);
    // Built apart from the list because its read-only mark has to be set before the column is
    // handed to the grid. The number comes from the register, copied in by adicionar().
    Coluna cnpj(cf::CnpjCei, QStringLiteral("Cnpj/Cei"));
    cnpj.readOnly = true;
    m_grid->setDataSource(m_fonte, {Coluna(cf::Codigo_SemAcento, QStringLiteral("Cód.")),
                                     Coluna(cf::RazSoc, QStringLiteral("Razão Social/Nome")), cnpj,
                                     Coluna(cf::CodigoPagamentoGps, QStringLiteral("Cód.Gps")),
                                     Coluna(cf::DataEmissaoNF, QStringLiteral("Data NF")),
                                     Coluna(cf::NumeroNF, QStringLiteral("Nº NF")),
                                     Coluna(cf::ValorBruto, QStringLiteral("Valor Bruto")),
                                     Coluna(cf::Retencao, QStringLiteral("Retenção")),
                                     Coluna(cf::ValorLiquido, QStringLiteral("Valor Líquido"))});
    m_grid->setReadOnly(false);
    layout->addWidget(m_grid, 1);
    // This link drives the automatic calculation: a change announced by the source reaches
    // campoMudou, which picks out the changes of field value.
    connect(m_fonte, &platform::ui::DataSource::changed, this, &TDemoRetencao11::campoMudou);

    auto *botoes = new QHBoxLayout;
    m_adicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    m_gravar = new QPushButton(QStringLiteral("&Gravar"), this);
    m_excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    m_excluir->setToolTip(QStringLiteral("Ctrl+Del também exclui registro"));
    auto *cadastro = new QPushButton(QStringLiteral("&Cad.Ctr./Ced."), this);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    for (QPushButton *b : {m_adicionar, m_gravar, m_excluir, cadastro, ok})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    layout->addWidget(new QLabel(m_ctx.codigoEmpresa + QStringLiteral(" - ") + m_ctx.razaoSocial, this));

    // The numbers are the ones tipo() returns and the ContratanteOuCedente field stores: 1 for the
    // contratante and 2 for the cedente.
    connect(m_contratante, &QRadioButton::clicked, this, [this] { escolherTipo(1); });
    connect(m_cedente, &QRadioButton::clicked, this, [this] { escolherTipo(2); });
    // The search dialog works on the register table itself, so after it is accepted the current
    // row of that table is the choice, and adicionar() copies from there. Cancelling it adds
    // nothing.
    connect(m_adicionar, &QPushButton::clicked, this, [this] {
        TPesquisaContrCede pesquisa(*m_ctx.contrCede, this);
        if (pesquisa.exec() == QDialog::Accepted)
            if (Status s = adicionar(); !s && m_ctx.ui)
                m_ctx.ui->mensagem(s.error().text());
    });
    // With no note being edited there is nothing to post and the click does nothing. A silent
    // abort is not shown, since that kind of refusal has already told the user why.
    connect(m_gravar, &QPushButton::clicked, this, [this] {
        if (editando(*m_ctx.retencao11))
            if (Status s = gravar(); !s && m_ctx.ui && !platform::db::isSilentAbort(s.error()))
                m_ctx.ui->mensagem(s.error().text());
    });
    connect(m_excluir, &QPushButton::clicked, this, [this] {
        platform::db::Table &t = *m_ctx.retencao11;
        if (!t.isActive() || t.isEmpty())
            return;
        // While a note is being added or changed, this button only drops those changes; the stored
        // row stays. To delete a stored note it must be out of edit state.
        platform::logFailure(editando(t) ? t.cancel() : t.deleteRecord(), u"Demonstrativo de retenção");
    });
    // The callback is optional; without it the button does nothing.
    connect(cadastro, &QPushButton::clicked, this, [this] {
        if (m_ctx.cadastrarContrCede)
            m_ctx.cadastrarContrCede(this);
    });
    // Closing with OK also saves a pending note. With no edit in progress the window is accepted
    // directly.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (editando(*m_ctx.retencao11))
            if (Status s = gravar(); !s) {
                // A recusa da gravação já disse o porquê (a data da nota que falta).
                if (m_ctx.ui && !platform::db::isSilentAbort(s.error()))
                    m_ctx.ui->mensagem(s.error().text());
                // Leaves the window open with the note still there, so the user can correct it;
                // going on to accept() would close over a note that was not saved.
                return;
            }
        accept();
    });
    resize(1120, 480);
    // setChecked does not emit clicked, the signal the radio buttons are connected to, so the
    // first filter has to be applied by the explicit call that follows.
    m_contratante->setChecked(true);
    escolherTipo(1);
}

TDemoRetencao11::~TDemoRetencao11()
{
    // The grid goes before the source it displays. Both are children of the window, and deleting
    // them here takes them off its child list, so QDialog does not delete them a second time. It
    // also ends the source's signals before the rest of the window is torn down.
    delete m_grid;
    delete m_fonte;
}

// Anything other than a checked cedente button gives 1, so the result is valid even with neither
// button checked.
int TDemoRetencao11::tipo() const { return m_cedente->isChecked() ? 2 : 1; }

// Shows only the notes of one kind. For tipo 2 the filter text becomes [ContratanteOuCedente]='2';
// every other value falls back to '1'. Failures are logged, not shown to the user.
void TDemoRetencao11::escolherTipo(int tipo)
{
    platform::db::Table &t = *m_ctx.retencao11;
    if (editando(t))
        return;  // recusado em silêncio enquanto uma nota está sendo editada
    // O tipo entra no filtro como número conferido (1 ou 2), nunca como texto digitado.
    platform::logFailure(t.setFilter(tipo == 2 ? QStringLiteral("[ContratanteOuCedente]='2'")
                                               : QStringLiteral("[ContratanteOuCedente]='1'")),
                         u"Demonstrativo de retenção");
    // The text above only defines the condition; this call turns the filtering on.
    platform::logFailure(t.setFiltered(true), u"Demonstrativo de retenção");
}

// Starts a note from the register's current row and leaves it in insert state: nothing is stored
// until gravar() posts it. The date, number and amounts are left for the user to type in the grid.
Status TDemoRetencao11::adicionar()
{
    platform::db::Table &t = *m_ctx.retencao11;
    platform::db::Table &c = *m_ctx.contrCede;
    if (Status s = t.append(); !s)
        return s;
    t.field(cf::Codigo_SemAcento).setAsString(textoRet(c, cf::Codigo_SemAcento));
    // The name is held under different fields in the two tables: RazSoc in the notes and
    // RazaoSocial in the register.
    t.field(cf::RazSoc).setAsString(textoRet(c, cf::RazaoSocial));
    t.field(cf::CnpjCei).setAsString(textoRet(c, cf::CnpjCei));
    t.field(cf::CodigoPagamentoGps).setAsString(textoRet(c, cf::CodigoPagamentoGps));
    t.field(cf::Endereco_SemAcento).setAsString(textoRet(c, cf::Endereco_SemAcento));
    t.field(cf::Municipio_SemAcento).setAsString(textoRet(c, cf::Municipio_SemAcento));
    t.field(cf::UF).setAsString(textoRet(c, cf::UF));
    t.field(cf::CodigoEmpresa).setAsString(m_ctx.codigoEmpresa);
    // Takes the kind from the checked button, which is also what the filter was set from, so that
    // the new note belongs to the list on display.
    t.field(cf::ContratanteOuCedente).setAsInteger(tipo());
    m_grid->setFocus();
    return {};
}

// Requires the table to be in edit or insert state, since it writes to fields; both callers test
// editando() first. The company and kind are written again here, so a row that did not come
// through adicionar() gets them too. The status of the post goes back to the caller, which decides
// whether to show it.
Status TDemoRetencao11::gravar()
{
    platform::db::Table &t = *m_ctx.retencao11;
    t.field(cf::CodigoEmpresa).setAsString(m_ctx.codigoEmpresa);
    t.field(cf::ContratanteOuCedente).setAsInteger(tipo());
    return t.post();
}

void TDemoRetencao11::campoMudou(int mudanca, int)
{
    platform::db::Table &t = *m_ctx.retencao11;
    // Recalculates only for a field value that changes while a note is being edited; moving
    // between rows or opening the table must not write anything. m_recalculando stops the
    // re-entry: the two assignments below change field values themselves and would bring control
    // back here.
    if (m_recalculando || !t.isActive() || mudanca != static_cast<int>(platform::db::DatasetChange::FieldValue)
        || !editando(t))
        return;
    // Ao sair de qualquer coluna da nota: a retenção ainda vazia sai do bruto, com o
    // líquido; a que já está preenchida (calculada ou digitada) não se refaz.
    const auto v = retencao::CalcularNota(moedaDoCampo(t, cf::ValorBruto), moedaDoCampo(t, cf::Retencao));
    // Without a result from the calculation, both fields stay as the user left them.
    if (!v)
        return;
    // Has to be set before the first assignment and cleared after the last one. If it stayed set,
    // later changes to the note would no longer be calculated.
    m_recalculando = true;
    t.field(cf::Retencao).setAsCurrency(v->retencao);
    t.field(cf::ValorLiquido).setAsCurrency(v->liquido);
    m_recalculando = false;
}

// ---------------------------------------------------------------------------------
TFrmAlocTrab::TFrmAlocTrab(ContextoRetencao contexto, retencao::AlocacaoTrabalhadores &alocacao, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto)), m_aloc(alocacao)
{
    // The allocation object is held by reference and must outlive the window. Its abrir() must
    // already have succeeded, because the sources below take its tables, which do not exist before
    // that.
    setWindowTitle(QStringLiteral("Retenção 11% - Alocação de Trabalhadores/Tomadores"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Competência: ") + m_aloc.competencia(), this));
    m_abas = new QTabWidget(this);
    layout->addWidget(m_abas, 1);

    // Besides creating and connecting the button, this records it in m_botoes, where the botao()
    // method finds it by its legend. It returns the button so that a tooltip can be added in the
    // same statement.
    const auto botao = [this](QWidget *dono, QHBoxLayout *linha, const QString &legenda, auto acao) {
        auto *b = new QPushButton(legenda, dono);
        linha->addWidget(b);
        connect(b, &QPushButton::clicked, this, acao);
        m_botoes.push_back(b);
        return b;
    };

    auto *tomadores = new QWidget(m_abas);
    auto *lt = new QVBoxLayout(tomadores);
    // The grid and the boxes below share this source, so the boxes follow the row selected in the
    // grid and edit the same record.
    m_fonteToma = new platform::ui::DataSource(&m_aloc.tomadores(), this);
    m_gridToma = new platform::ui::DbGrid(tomadores);
    m_gridToma->setDataSource(m_fonteToma,
                              {Coluna(cf::Codigo_SemAcento, QStringLiteral("Código")),
                               Coluna(cf::RazaoSocial, QStringLiteral("Razão Social do Tomador de Serviços")),
                               Coluna(cf::CnpjCei, QStringLiteral("Cnpj/Cei")),
                               Coluna(cf::Endereco_SemAcento, QStringLiteral("Endereço")),
                               Coluna(cf::Municipio_SemAcento, QStringLiteral("Município")), Coluna(cf::UF, {}),
                               Coluna(cf::SalFam, QStringLiteral("Salário Família")),
                               Coluna(cf::VlrRetencao, QStringLiteral("Retenção 11%"))});
    lt->addWidget(m_gridToma, 1);
    // Os valores que o usuário digita para a Sefip do tomador da linha atual.
    auto *quadrosToma = new QHBoxLayout;
    auto *colunaToma = new QVBoxLayout;
    colunaToma->addWidget(QuadroDeCampos(QStringLiteral(" Deduções "), QStringLiteral("Toma"), m_fonteToma,
                                         {{u"Salário Família", cf::SalFam}, {u"Retenção 11%", cf::VlrRetencao}},
                                         tomadores));
    colunaToma->addWidget(QuadroDeCampos(QStringLiteral(" Declaração para o INSS - Competência 13 "), QStringLiteral("Toma"), m_fonteToma,
                                         {{u"Contrib. Descontada Segurados", cf::ContribDescEmpreg},
                                          {u"Valor Devido à Prev. Social", cf::VlrDevidoInss13}},
                                         tomadores));
    colunaToma->addWidget(QuadroDeCampos(QStringLiteral(" Cooperativas de Trabalho "), QStringLiteral("Toma"), m_fonteToma,
                                         {{u"Faturas Emitidas", cf::FaturasEmitidasTom}}, tomadores));
    quadrosToma->addLayout(colunaToma);
    auto *adicionais =
        new QGroupBox(QStringLiteral(" Dados Adicionais do Tomador de Serviços/Obra de Construção Civil "), tomadores);
    auto *la21 = new QVBoxLayout(adicionais);
    auto *naoExportar = new platform::ui::DbCheckBox(QStringLiteral("Não exportar estes dados adicionais"), adicionais);
    naoExportar->setObjectName(QStringLiteral("Toma") + cf::ExportarRegistro21.texto());
    // The legend is a negative while the field says whether to export, so the values are given in
    // reverse: "N" goes with the marked box. New tomadores are created with "N".
    naoExportar->setTextValues(QStringLiteral("N"), QStringLiteral("S"));
    naoExportar->bind(m_fonteToma, cf::ExportarRegistro21.texto());
    la21->addWidget(naoExportar);
    la21->addWidget(QuadroDeCampos(
        QStringLiteral(" Compensação de valores não recolhidos anteriormente por não terem atingido R$ 29,00 "),
        QStringLiteral("Toma"), m_fonteToma, {{u"Valor Inss", cf::RecCompAntVlrInss}, {u"Outras Entidades", cf::RecCompAntVlrTerceiros}},
        adicionais));
    // The initial and final periods are named in the last argument so that they get text boxes: a
    // value such as "05/24" is a month and a year, not an amount.
    la21->addWidget(QuadroDeCampos(
        QStringLiteral(" Compensação de valores recolhidos indevidamente ou a maior em competências anteriores "),
        QStringLiteral("Toma"), m_fonteToma,
        {{u"Valor Corrigido", cf::CompensacaoVlrCorrigido},
         {u"Comp. Inicial", cf::CompensacaoPerInic},
         {u"Comp. Final", cf::CompensacaoPerFinl}},
        adicionais, {cf::CompensacaoPerInic, cf::CompensacaoPerFinl}));
    quadrosToma->addWidget(adicionais, 1);
    lt->addLayout(quadrosToma);
    auto *bt = new QHBoxLayout;
    botao(tomadores, bt, QStringLiteral("Alocar Tomador"), [this] { alocarTomador(); });
    // An empty code means there is no current tomador, and then the button does nothing. When the
    // search works, the new sums show up in the grid without a message.
    botao(tomadores, bt, QStringLiteral("Buscar Informações"), [this] {
        if (!tomadorAtual().isEmpty())
            mostrar(m_aloc.buscarInformacoesTomador(tomadorAtual()));
    });
    // Posts what was typed in the grid or in the boxes; outside edit state there is nothing to
    // save.
    botao(tomadores, bt, QStringLiteral("Salvar Informações"), [this] {
        if (editando(m_aloc.tomadores()))
            mostrar(m_aloc.tomadores().post());
    });
    // Takes the tomador's allocations along with it, as excluirTomador deletes those first.
    botao(tomadores, bt, QStringLiteral("Excluir Tomador"), [this] {
        if (!tomadorAtual().isEmpty())
            mostrar(m_aloc.excluirTomador(tomadorAtual()));
    });
    lt->addLayout(bt);
    m_abas->addTab(tomadores, QStringLiteral("Tomadores"));

    auto *trabalhadores = new QWidget(m_abas);
    auto *la = new QVBoxLayout(trabalhadores);
    // Left empty here; the tab change handler at the end fills it with the current tomador.
    m_tomador = new QLabel(trabalhadores);
    la->addWidget(m_tomador);
    // A second source, over the allocations table: this tab has its own current row, independent
    // of the one in the tomadores grid.
    m_fonteAloc = new platform::ui::DataSource(&m_aloc.alocacoes(), this);
    m_gridAloc = new platform::ui::DbGrid(trabalhadores);
    m_gridAloc->setDataSource(m_fonteAloc, {Coluna(cf::CodFunc, QStringLiteral("Código")),
                                            Coluna(cf::NomeFunc, QStringLiteral("Nome do Trabalhador")),
                                            Coluna(cf::RemunSem13, QStringLiteral("Remuneração Sem 13o.")),
                                            Coluna(cf::Remun13, QStringLiteral("13o. Salário")),
                                            Coluna(cf::SalFam, QStringLiteral("Salário Família")),
                                            Coluna(cf::BCInssEmpregAfastado, QStringLiteral("Afastamentos")),
                                            Coluna(cf::CmplFgts, QStringLiteral("Compl. Fgts"))});
    la->addWidget(m_gridAloc, 1);
    // Os valores do trabalhador da linha atual, digitados ou buscados do fechamento.
    auto *quadrosAloc = new QHBoxLayout;
    quadrosAloc->addWidget(QuadroDeCampos(QStringLiteral(" Remunerações "), QStringLiteral("Aloc"), m_fonteAloc,
                                          {{u"Remuneração Sem 13o.", cf::RemunSem13},
                                           {u"13o. Salário", cf::Remun13},
                                           {u"Salário Família", cf::SalFam},
                                           {u"Compl. Fgts", cf::CmplFgts}},
                                          trabalhadores));
    quadrosAloc->addWidget(QuadroDeCampos(QStringLiteral(" Previdência Social  - Afastamentos "), QStringLiteral("Aloc"), m_fonteAloc,
                                          {{u"Base de Cálculo", cf::BCInssEmpregAfastado}}, trabalhadores));
    quadrosAloc->addWidget(QuadroDeCampos(QStringLiteral(" Previdência Social "), QStringLiteral("Aloc"), m_fonteAloc,
                                          {{u"Contrib. Descontada Segurado", cf::ContribDescEmpreg}}, trabalhadores));
    quadrosAloc->addWidget(QuadroDeCampos(QStringLiteral(" Base de Cálculo 13o. Salário Previdência Social "),
                                          QStringLiteral("Aloc"), m_fonteAloc,
                                          {{u"Competência do Movimento", cf::BCInss13Mov},
                                           {u"Gps da Competência 13", cf::BCInss13Gps}},
                                          trabalhadores));
    la->addLayout(quadrosAloc);
    auto *ba = new QHBoxLayout;
    botao(trabalhadores, ba, QStringLiteral("Alocar Trabalhador"), [this] { alocarTrabalhador(); })
        ->setToolTip(QStringLiteral("Aloca um Trabalhador em específico"));
    botao(trabalhadores, ba, QStringLiteral("Alocar Todos Trab."), [this] { alocarTodos(); })
        ->setToolTip(QStringLiteral("Aloca todos os trabalhadores que possuem o mesmo cód. tomador"));
    botao(trabalhadores, ba, QStringLiteral("Buscar Informações"), [this] { buscarTrabalhador(); });
    botao(trabalhadores, ba, QStringLiteral("Salvar Informações"), [this] {
        if (editando(m_aloc.alocacoes()))
            mostrar(m_aloc.alocacoes().post());
    });
    // The key comes from two places: the tomador from the current row of the first tab and the
    // worker from the current row of this one.
    botao(trabalhadores, ba, QStringLiteral("Excluir Trabalhador"), [this] {
        platform::db::Table &a = m_aloc.alocacoes();
        if (a.isActive() && !a.isEmpty())
            mostrar(m_aloc.excluirTrabalhador(tomadorAtual(), textoRet(a, cf::CodFunc)));
    });
    botao(trabalhadores, ba, QStringLiteral("Excluir Todos"), [this] {
        if (!tomadorAtual().isEmpty())
            mostrar(m_aloc.excluirTodos(tomadorAtual()));
    });
    la->addLayout(ba);
    m_abas->addTab(trabalhadores, QStringLiteral("Trabalhadores"));

    // A aba dos trabalhadores mostra os alocados ao tomador atual.
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int aba) {
        // The index 1 is the workers' tab because it was added second; inserting or reordering
        // tabs means changing this number.
        if (aba != 1)
            return;
        // Both texts are copied into the callback, which goes on being called for each row after
        // this handler has returned.
        const QString tomador = tomadorAtual(), competencia = m_aloc.competencia();
        m_tomador->setText(tomador + QStringLiteral(" - ") + textoRet(m_aloc.tomadores(), cf::RazaoSocial));
        platform::db::Table &a = m_aloc.alocacoes();
        // Replaces the filter that abrir() installed, which tested only the competência, so that
        // test has to be repeated here or other months would appear. Filtering was already turned
        // on by abrir(). The tomador is fixed when the tab is entered and the filter is rebuilt on
        // the next entry.
        platform::logFailure(a.setFilterCallback([tomador, competencia](platform::db::Dataset &d) {
                                 return d.field(cf::Competencia_SemAcento).asString().trimmed() == competencia
                                        && d.field(cf::Codigo_SemAcento).asString().trimmed() == tomador.trimmed();
                             }),
                             u"Alocação de trabalhadores");
    });
    resize(900, 500);
}

TFrmAlocTrab::~TFrmAlocTrab()
{
    // Grids first, then the sources they read from. The sources point to tables owned by the
    // allocation object, which are not touched here.
    delete m_gridToma;
    delete m_gridAloc;
    delete m_fonteToma;
    delete m_fonteAloc;
}

// "Buscar Informações" and "Salvar Informações" exist in both tabs, so the current tab is searched
// first and the whole window only afterwards. The result is null when no button has that legend.
QPushButton *TFrmAlocTrab::botao(const QString &legenda) const
{
    for (QPushButton *b : m_botoes)
        if (b->text() == legenda && m_abas->currentWidget()->isAncestorOf(b))
            return b;
    for (QPushButton *b : m_botoes)
        if (b->text() == legenda)
            return b;
    return nullptr;
}

// An empty result stands for no tomador, whether the table is closed or has no rows, and most of
// the actions test for it before they go on. The code comes trimmed, ready to compare.
QString TFrmAlocTrab::tomadorAtual() const
{
    platform::db::Table &t = m_aloc.tomadores();
    return t.isActive() && !t.isEmpty() ? textoRet(t, cf::Codigo_SemAcento).trimmed() : QString();
}

// Success shows nothing, so a status can be passed in directly without testing it first. With no
// ui in the context an error goes unshown.
void TFrmAlocTrab::mostrar(const Status &s)
{
    if (!s && m_ctx.ui)
        m_ctx.ui->mensagem(s.error().text());
}

void TFrmAlocTrab::alocarTomador()
{
    TPesquisaContrCede pesquisa(*m_ctx.contrCede, this);
    if (pesquisa.exec() != QDialog::Accepted)
        return;
    // The accepted search leaves the register on the chosen row, which is read here. Choosing a
    // tomador that is already in the competência adds no row and only refreshes its sums.
    auto r = m_aloc.alocarTomador(TomadorDoCadastro(*m_ctx.contrCede));
    if (!r)
        mostrar(r.error());
}

void TFrmAlocTrab::alocarTrabalhador()
{
    const QString tomador = tomadorAtual();
    // Without a current tomador, or without a way to choose an employee, there is nothing to
    // allocate.
    if (tomador.isEmpty() || !m_ctx.escolherFuncionario)
        return;
    const auto escolhido = m_ctx.escolherFuncionario(this);
    if (!escolhido)
        return;
    // Only the register's code needs trimming, since tomadorAtual() already trims its own: "12 "
    // against "12" asks nothing, while "15" against "12" asks. Without a ui the question is
    // skipped and the allocation goes ahead.
    if (escolhido->codTomador.trimmed() != tomador && m_ctx.ui && !m_ctx.ui->simCancelar(PerguntaOutroTomador()))
        return;
    auto r = m_aloc.alocarTrabalhador(tomador, escolhido->codigo, escolhido->nome);
    if (!r) {
        mostrar(r.error());
        return;
    }
    // The allocation above does not report a missing closing row, so the search goes through the
    // button's own path, which can give that warning.
    buscarTrabalhador();
}

void TFrmAlocTrab::alocarTodos()
{
    const QString tomador = tomadorAtual();
    if (tomador.isEmpty())
        return;
    // An error ends the operation with its message, and the warnings below are not given in that
    // case.
    auto r = m_aloc.alocarTodos(tomador);
    if (!r) {
        mostrar(r.error());
        return;
    }
    // O "Buscar Informações" de cada alocação do tomador avisa de cada funcionário sem
    // os valores do fechamento, como o botão.
    for (qsizetype i = 0; i < r->semFechamento.size(); ++i)
        avisarSemFechamento();
}

// Uses informar rather than mensagem, which this window keeps for errors: a missing closing row is
// an expected outcome.
void TFrmAlocTrab::avisarSemFechamento()
{
    if (m_ctx.ui)
        m_ctx.ui->informar(retencao::MensagemSemFechamento());
}

// Works on the current row of the allocations table and tells three outcomes apart: an error shows
// its text, false gives the missing values warning, and true says nothing because the amounts are
// already in the grid.
void TFrmAlocTrab::buscarTrabalhador()
{
    platform::db::Table &a = m_aloc.alocacoes();
    if (!a.isActive() || a.isEmpty())
        return;
    auto r = m_aloc.buscarInformacoesTrabalhador(tomadorAtual(), textoRet(a, cf::CodFunc).trimmed());
    if (!r)
        mostrar(r.error());
    else if (!*r)
        avisarSemFechamento();
}

} // namespace folha::janelas
