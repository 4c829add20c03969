// As janelas das cartas e avisos do departamento pessoal.
#include "folha/cartas/janelas/tfrmcarta.h"

#include "common/tabelas/camposfolha.h"
#include "platform/ui/servicehooks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

void DeclararServicosCartas(QObject *janela, const ContextoCartas &c)
{
    platform::ui::declareHooks(janela, {{"lerEmpresa", bool(c.lerEmpresa)},
                                        {"lerFuncionario", bool(c.lerFuncionario)},
                                        {"lerDependentes", bool(c.lerDependentes)},
                                        {"haEmpresas", bool(c.haEmpresas)},
                                        {"haFuncionarios", bool(c.haFuncionarios)},
                                        {"escolherEmpresa", bool(c.escolherEmpresa)},
                                        {"escolherFuncionario", bool(c.escolherFuncionario)},
                                        {"mostrarRelatorio", bool(c.mostrarRelatorio)},
                                        {"mensagem", bool(c.mensagem)},
                                        {"agora", bool(c.agora)},
                                        {"lerConfiguracao", bool(c.lerConfiguracao)},
                                        {"gravarConfiguracao", bool(c.gravarConfiguracao)}});
}

namespace cf = folha::campos;
using cartas::TipoCarta;

namespace {

CampoCarta texto(const char *nome, const QString &rotulo, const QString &padrao = {}, int tamanho = 0)
{
    return {QString::fromLatin1(nome), rotulo, padrao, tamanho, CampoCarta::Tipo::Texto, {}};
}

CampoCarta marca(const char *nome, const QString &rotulo, bool marcada)
{
    return {QString::fromLatin1(nome), rotulo, marcada ? QStringLiteral("S") : QString(), 0, CampoCarta::Tipo::Caixa, {}};
}

// Um campo na linha do anterior, depois do separador.
CampoCarta junto(const char *nome, const QString &separador, int tamanho = 0)
{
    CampoCarta c = texto(nome, separador, {}, tamanho);
    c.mesmaLinha = true;
    return c;
}

CampoCarta noQuadro(CampoCarta c, const QString &quadro)
{
    c.quadro = quadro;
    return c;
}

const QString kLocalData = QStringLiteral("Local e data de emissão    (por extenso):");
const QString kBarra = QStringLiteral("/");
const QString kVirgula = QStringLiteral(",");
const QString kDe = QStringLiteral("de");

const std::map<QString, ModeloJanelaCarta> &modelos()
{
    static const std::map<QString, ModeloJanelaCarta> m = [] {
        std::map<QString, ModeloJanelaCarta> r;
        // A data de emissão em três caixas separadas por "/"; o local e a data por
        // extenso numa linha só, como sai no documento: "local, dia de mês de ano".
        r[QStringLiteral("TFormAdvertencia")] = {
            TipoCarta::Advertencia,
            QStringLiteral("Advertência para o empregado"),
            {texto("Edit1", QStringLiteral("O empregado fica advertido pelas faltas abaixo:   (Discriminar)")),
             texto("Edit2", QString()), texto("Edit3", QString()), texto("Edit4", kLocalData),
             junto("Edit5", kVirgula), junto("Edit6", kDe), junto("Edit7", kDe, 4)},
            PreenchimentoCarta::Nenhum, {}, false, QStringLiteral("Imprime a advertência")};
        CampoCarta faltaDe = marca("CheckBox2", QStringLiteral("Falta de"), false);
        CampoCarta diasCorridos = texto("Edit2", QString(), QStringLiteral("7"), 2);
        diasCorridos.mesmaLinha = true;
        diasCorridos.depois = QStringLiteral("dias corridos");
        r[QStringLiteral("TFormAvisoPrevio1")] = {
            TipoCarta::AvisoEmpregador,
            QStringLiteral("Aviso Prévio de Empregador para Empregado"),
            {texto("Edit4", QStringLiteral("Data de emissão"), {}, 2), junto("Edit5", kBarra, 2),
             junto("Edit6", kBarra, 4),
             texto("Edit1", QStringLiteral("Qtde. de dias  (duração do aviso prévio)"), QStringLiteral("30"), 2),
             noQuadro(marca("CheckBox1", QStringLiteral("Redução de 2 horas diárias"), true), QStringLiteral(" Opção ")),
             noQuadro(faltaDe, QStringLiteral(" Opção ")), noQuadro(diasCorridos, QStringLiteral(" Opção "))},
            PreenchimentoCarta::DataDoAviso,
            {QStringLiteral("Edit4"), QStringLiteral("Edit5"), QStringLiteral("Edit6")},
            false,
            QStringLiteral("Imprime o Aviso")};
        r[QStringLiteral("TFormAvisoPrevio2")] = {
            TipoCarta::AvisoEmpregado,
            QStringLiteral("Aviso Prévio de Empregado para Empregador"),
            {texto("Edit1", QStringLiteral("Qtde. de dias  (duração do aviso prévio)"), QStringLiteral("30"), 2),
             texto("Edit4", kLocalData), junto("Edit5", kVirgula, 2), junto("Edit6", kDe), junto("Edit7", kDe, 4)},
            PreenchimentoCarta::DataDoAviso,
            {QStringLiteral("Edit5"), QStringLiteral("Edit6"), QStringLiteral("Edit7")},
            false,
            QStringLiteral("Imprime o Aviso")};
        r[QStringLiteral("TFrmAvisoPrevio3")] = {
            TipoCarta::DispensaJustaCausa,
            QStringLiteral("Comunicado de Dispensa COM JUSTA CAUSA"),
            {texto("Edit4", QStringLiteral("Data de emissão"), {}, 2), junto("Edit5", kBarra, 2),
             junto("Edit6", kBarra, 4), noQuadro(texto("EdtMotivoLinha1", QString()), QStringLiteral(" Motivo ")),
             noQuadro(texto("EdtMotivoLinha2", QString()), QStringLiteral(" Motivo "))},
            PreenchimentoCarta::DataDoAviso,
            {QStringLiteral("Edit4"), QStringLiteral("Edit5"), QStringLiteral("Edit6")},
            false,
            QStringLiteral("Imprime o Comunicado")};
        r[QStringLiteral("TFormCartaDemissao")] = {
            TipoCarta::PedidoDemissao,
            QStringLiteral("Pedido de demissão"),
            {texto("EdtLcal", kLocalData), junto("EdtDia", kVirgula, 2), junto("EdtMes", kDe),
             junto("EdtAno", kDe, 4)},
            PreenchimentoCarta::Nenhum, {}, false, QStringLiteral("Imprime o pedido")};
        const CampoCarta localData = texto("EdtLocalData", QStringLiteral("Local e Data"));
        r[QStringLiteral("TFrmReqAbonoPecuniario")] = {TipoCarta::AbonoPecuniario,
                                                       QStringLiteral("Requerimento de Abono Pecuniário de Férias"),
                                                       {localData},
                                                       PreenchimentoCarta::LocalEData,
                                                       {},
                                                       true,
                                                       {}};
        r[QStringLiteral("TFrmPreposto")] = {
            TipoCarta::Preposto,
            QStringLiteral("Carta de Preposto"),
            {texto("EdtDadosProcesso", QStringLiteral("Dados do processo"),
                   QStringLiteral("17/11/2020, às 14:00 hs., perante a 10ª Vara do Trabalho de São Paulo, ref. ao "
                                  "processo nº 00000/00.")),
             localData},
            PreenchimentoCarta::LocalEData, {}, true, {}};
        r[QStringLiteral("TFrmCartaAbandonoEmprego")] = {
            TipoCarta::AbandonoEmprego,
            QStringLiteral("Carta de Abandono de Emprego"),
            {texto("EdtDtAusencia", QStringLiteral("Ausência injustificada desde"), QStringLiteral("01/01/2000")),
             localData},
            PreenchimentoCarta::LocalEData, {}, true, {}};
        r[QStringLiteral("TFrmConvocacaoHomologacaoResc")] = {
            TipoCarta::ConvocacaoHomologacao,
            QStringLiteral("Convocação para Homologação de Rescisão"),
            {texto("EdtDados", QStringLiteral("Data, hora e local para homologação"),
                   QStringLiteral("00/00/0000 às 14:00 hs. no Sindicato dos Empregados no Comércio")),
             localData},
            PreenchimentoCarta::LocalEData, {}, true, {}};
        r[QStringLiteral("TFormTermSalFam")] = {TipoCarta::TermoSalarioFamilia,
                                                QStringLiteral("Vorn"),
                                                {texto("Edit1", QStringLiteral("Local e data"))},
                                                PreenchimentoCarta::CidadeEData,
                                                {},
                                                false,
                                                QStringLiteral("Imprimir o Termo")};
        r[QStringLiteral("TFormTermSalFam")].painel = QStringLiteral("Termo de Resp. Sal. Família");
        r[QStringLiteral("TFrmRcboCtps")] = {
            TipoCarta::ReciboCtps,
            QStringLiteral("Recibo de entrega e devolução de Ctps"),
            {{QStringLiteral("EdtLocalData"), QStringLiteral(" Local e data "), {}, 0, CampoCarta::Tipo::Texto, {}},
             {QStringLiteral("Finalidade"), QStringLiteral(" Finalidade "), QStringLiteral("0"), 0,
              CampoCarta::Tipo::Opcoes,
              {QStringLiteral("Entrega da Ctps pelo(a) funcionário(a)"),
               QStringLiteral("Devolução da Ctps pelo(a) empregador(a)")}},
             {QStringLiteral("CmBxMotivoAnotacao"), QStringLiteral("Especifique no campo abaixo o motivo:"), {}, 0,
              CampoCarta::Tipo::Lista,
              {QStringLiteral("registro de contrato de trabalho (admissão)"),
               QStringLiteral("aumento de salário (dissídio coletivo)"), QStringLiteral("aumento de salário"),
               QStringLiteral("contribuição sindical"), QStringLiteral("férias"),
               QStringLiteral("baixa de contrato de trabalho (demissão)")}}},
            PreenchimentoCarta::CidadeEData,
            {},
            false,
            {}};
        ModeloJanelaCarta autorizacao{
            TipoCarta::AutorizacaoNumerario,
            QStringLiteral("Autorização p/ transf. de numerário"),
            {texto("EdtBnco", QStringLiteral("Banco"), QStringLiteral("Banco Itaú S.A.")),
             texto("EdtGrnt", QStringLiteral("Nome do gerente (com tratamento: Sr./Sra./Sta)")),
             texto("EdtEdrcBnco", QStringLiteral("Endereço do banco")),
             texto("EdtRfrn", QStringLiteral("Referente a"), QStringLiteral("Autorização para transferência de numerário")),
             texto("EdtCtaCrrt", QStringLiteral("Conta corrente nº")),
             texto("EdtDtTrsf", QStringLiteral("Data da transferência")),
             texto("EdtLcalDt", QStringLiteral("Local e data da autorização"), QStringLiteral("São Paulo, 21 de abril de 2001.")),
             {QStringLiteral("MargemTopo"), QStringLiteral("Margem superior"), QStringLiteral("10"), 0,
              CampoCarta::Tipo::Numero, {}, 200}},
            PreenchimentoCarta::Nenhum,
            {},
            true,
            QStringLiteral("Imprime a autorização")};
        autorizacao.secaoConfiguracao = QStringLiteral("FrmAutzNmra");
        autorizacao.mostrarFuncionario = false;
        r[QStringLiteral("TFrmAutzNmra")] = autorizacao;
        r[QStringLiteral("TFrmSuspensaoFuncionario")] = {
            TipoCarta::Suspensao,
            QStringLiteral("Comunicado de Suspensão de Funcionário"),
            {texto("EdtMotivo", QStringLiteral("Motivo")), localData,
             texto("EdtQtdeDias", QStringLiteral("Qtde. Dias"), QStringLiteral("1 dia"))},
            PreenchimentoCarta::LocalEData, {}, true, {}};
        return r;
    }();
    return m;
}

} // namespace

const ModeloJanelaCarta *ModeloJanelaCartaPorNome(const QString &nome)
{
    const auto it = modelos().find(nome);
    return it == modelos().end() ? nullptr : &it->second;
}

QStringList NomesJanelasCartas()
{
    QStringList r;
    for (const auto &[nome, modelo] : modelos())
        r << nome;
    return r;
}

TFrmCarta::TFrmCarta(const ModeloJanelaCarta &modelo, ContextoCartas contexto, QWidget *parent)
    : QDialog(parent), m_modelo(modelo), m_contexto(std::move(contexto))
{
    DeclararServicosCartas(this, m_contexto);
    setWindowTitle(m_modelo.legenda);
    auto *principal = new QVBoxLayout(this);
    if (!m_modelo.painel.isEmpty()) {
        auto *painel = new QLabel(m_modelo.painel, this);
        painel->setObjectName(QStringLiteral("Painel"));
        painel->setAlignment(Qt::AlignCenter);
        QFont fonte = painel->font();
        fonte.setBold(true);
        fonte.setPointSizeF(fonte.pointSizeF() * 1.5);
        painel->setFont(fonte);
        principal->addWidget(painel);
    }
    const auto grupoFonte = [&](const QString &titulo, QLabel *&codigo, QLabel *&nome, const QString &objeto,
                                void (TFrmCarta::*acao)(), const QString &rotuloCodigo, const QString &rotuloNome) {
        auto *g = new QGroupBox(titulo, this);
        auto *l = new QGridLayout(g);
        codigo = new QLabel(g);
        nome = new QLabel(g);
        for (QLabel *r : {codigo, nome}) {
            r->setFrameShape(QFrame::Panel);
            r->setFrameShadow(QFrame::Sunken);
        }
        auto *b = new QToolButton(g);
        b->setText(QStringLiteral("..."));
        b->setObjectName(objeto);
        b->setToolTip(QStringLiteral("Razão Social"));
        connect(b, &QToolButton::clicked, this, acao);
        if (!rotuloCodigo.isEmpty())
            l->addWidget(new QLabel(rotuloCodigo, g), 0, 0);
        if (!rotuloNome.isEmpty())
            l->addWidget(new QLabel(rotuloNome, g), 0, 2);
        l->addWidget(codigo, 1, 0);
        l->addWidget(b, 1, 1);
        l->addWidget(nome, 1, 2);
        l->setColumnStretch(2, 1);
        principal->addWidget(g);
    };
    if (m_modelo.seletorEmpresa)
        grupoFonte(QStringLiteral(" Empresa "), m_codigoEmpresa, m_nomeEmpresa, QStringLiteral("SpeedButtonEmpresa"),
                   &TFrmCarta::SpeedButtonEmpresaClick, {}, {});
    if (m_modelo.mostrarFuncionario)
        grupoFonte(QStringLiteral(" Funcionário "), m_codigoFuncionario, m_nomeFuncionario,
                   QStringLiteral("SpeedButton2"), &TFrmCarta::SpeedButton2Click, QStringLiteral("Código"),
                   QStringLiteral("Nome do empregado"));

    // Os quadros na ordem do primeiro campo de cada um; " Dados " quando o campo não diz.
    std::vector<std::pair<QString, QFormLayout *>> quadros;
    const auto formDo = [&](const CampoCarta &c) {
        const QString titulo = c.quadro.isEmpty() ? QStringLiteral(" Dados ") : c.quadro;
        for (const auto &[t, f] : quadros)
            if (t == titulo)
                return f;
        auto *g = new QGroupBox(titulo, this);
        auto *f = new QFormLayout(g);
        principal->addWidget(g);
        quadros.emplace_back(titulo, f);
        return f;
    };
    // A linha do campo: nova, com o rótulo à esquerda (a caixa de marcar é o próprio
    // rótulo), ou a do campo anterior, depois do separador.
    std::vector<QHBoxLayout *> linhas;
    const auto porNaLinha = [&](const CampoCarta &c, QWidget *controle, bool rotuloNoControle) {
        QFormLayout *form = formDo(c);
        if (c.mesmaLinha && !linhas.empty()) {
            if (!c.rotulo.isEmpty())
                linhas.back()->addWidget(new QLabel(c.rotulo, controle->parentWidget()));
            linhas.back()->addWidget(controle);
        } else {
            auto *linha = new QHBoxLayout;
            linha->addWidget(controle);
            linhas.push_back(linha);
            if (rotuloNoControle || (c.rotulo.isEmpty() && c.tamanho == 0)) {
                form->addRow(linha);
            } else if (c.rotulo.size() > 30 && c.tamanho == 0) {
                // Um rótulo longo ("... (Discriminar)", "Local e data ...") fica
                // sobre as caixas, que ocupam a largura toda.
                form->addRow(new QLabel(c.rotulo, controle->parentWidget()));
                form->addRow(linha);
            } else {
                form->addRow(c.rotulo, linha);
            }
        }
        if (!c.depois.isEmpty())
            linhas.back()->addWidget(new QLabel(c.depois, controle->parentWidget()));
    };
    for (const CampoCarta &c : m_modelo.campos) {
        QWidget *dados = formDo(c)->parentWidget();
        if (c.tipo == CampoCarta::Tipo::Opcoes) {
            auto *grupo = new QGroupBox(c.rotulo, dados);
            auto *lg = new QVBoxLayout(grupo);
            auto *botoes = new QButtonGroup(grupo);
            for (int i = 0; i < c.opcoes.size(); ++i) {
                auto *rb = new QRadioButton(c.opcoes.at(i), grupo);
                rb->setChecked(QString::number(i) == c.padrao);
                botoes->addButton(rb, i);
                lg->addWidget(rb);
            }
            formDo(c)->addRow(grupo);
            m_leitores[c.nome] = [botoes]() { return QString::number(botoes->checkedId()); };
            m_escritores[c.nome] = [botoes](const QString &v) {
                if (QAbstractButton *b = botoes->button(v.toInt()))
                    b->setChecked(true);
            };
            continue;
        }
        if (c.tipo == CampoCarta::Tipo::Lista) {
            auto *lista = new QComboBox(dados);
            lista->setObjectName(c.nome);
            lista->setEditable(true);
            lista->addItems(c.opcoes);
            lista->setCurrentText(c.padrao);
            formDo(c)->addRow(c.rotulo, lista);
            m_leitores[c.nome] = [lista]() { return lista->currentText(); };
            m_escritores[c.nome] = [lista](const QString &v) { lista->setCurrentText(v); };
            continue;
        }
        if (c.tipo == CampoCarta::Tipo::Caixa) {
            auto *cx = new QCheckBox(c.rotulo, dados);
            cx->setObjectName(c.nome);
            cx->setChecked(c.padrao == u"S");
            porNaLinha(c, cx, true);
            m_caixas[c.nome] = cx;
            continue;
        }
        const QString inicial = !m_modelo.secaoConfiguracao.isEmpty() && m_contexto.lerConfiguracao
                                    ? m_contexto.lerConfiguracao(m_modelo.secaoConfiguracao, c.nome, c.padrao)
                                    : c.padrao;
        if (c.tipo == CampoCarta::Tipo::Numero) {
            // Um número inteiro de 0 ao máximo; o que não é número volta ao padrão.
            auto *n = new QSpinBox(dados);
            n->setObjectName(c.nome);
            n->setRange(0, c.maximo);
            bool ok = false;
            const int valor = inicial.trimmed().toInt(&ok);
            n->setValue(ok && valor >= 0 && valor <= c.maximo ? valor : c.padrao.toInt());
            formDo(c)->addRow(c.rotulo, n);
            m_numeros[c.nome] = n;
            continue;
        }
        auto *e = new QLineEdit(inicial, dados);
        e->setObjectName(c.nome);
        if (c.tamanho > 0) {
            e->setMaxLength(c.tamanho);
            // A caixa curta do tamanho do que cabe nela.
            e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(c.tamanho + 2, u'0')) + 12);
        }
        porNaLinha(c, e, false);
        m_edits[c.nome] = e;
    }
    // Uma linha só de caixas curtas fica à esquerda; uma caixa longa ocupa a linha.
    for (QHBoxLayout *linha : linhas) {
        bool longa = false;
        for (int i = 0; i < linha->count(); ++i)
            if (auto *e = qobject_cast<QLineEdit *>(linha->itemAt(i)->widget()))
                longa = longa || e->maximumWidth() == QWIDGETSIZE_MAX;
        if (!longa)
            linha->addStretch();
    }

    auto *botoes = new QHBoxLayout;
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("Button1"));
    imprimir->setToolTip(m_modelo.dicaImprimir);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("Button2"));
    fechar->setToolTip(QStringLiteral("Fecha esta janela"));
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    principal->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, &TFrmCarta::Button1Click);
    connect(fechar, &QPushButton::clicked, this, &TFrmCarta::Button2Click);

    mostrarFontes();
    preencher();
    resize(620, sizeHint().height());
}

QLineEdit *TFrmCarta::edit(const QString &nome) const
{
    const auto it = m_edits.find(nome);
    return it == m_edits.end() ? nullptr : it->second;
}

QCheckBox *TFrmCarta::caixa(const QString &nome) const
{
    const auto it = m_caixas.find(nome);
    return it == m_caixas.end() ? nullptr : it->second;
}

cartas::ValoresCarta TFrmCarta::valores() const
{
    cartas::ValoresCarta v;
    for (const auto &[nome, e] : m_edits)
        v.insert(nome, e->text());
    for (const auto &[nome, c] : m_caixas)
        v.insert(nome, c->isChecked() ? QStringLiteral("S") : QString());
    for (const auto &[nome, n] : m_numeros)
        v.insert(nome, QString::number(n->value()));
    for (const auto &[nome, ler] : m_leitores)
        v.insert(nome, ler());
    return v;
}

void TFrmCarta::escolher(const QString &nome, const QString &valor)
{
    if (const auto it = m_escritores.find(nome); it != m_escritores.end())
        it->second(valor);
}

void TFrmCarta::mostrarFontes()
{
    if (m_codigoEmpresa) {
        const formularios::Registro e = m_contexto.lerEmpresa ? m_contexto.lerEmpresa() : formularios::Registro{};
        m_codigoEmpresa->setText(e[cf::Codigo].trimmed());
        m_nomeEmpresa->setText(e[cf::Razao_Social]);
    }
    m_funcionario = m_contexto.lerFuncionario ? m_contexto.lerFuncionario() : formularios::Registro{};
    if (m_modelo.tipo == cartas::TipoCarta::TermoSalarioFamilia)
        m_dependentes = m_contexto.lerDependentes ? m_contexto.lerDependentes() : std::vector<formularios::Registro>{};
    if (!m_codigoFuncionario)
        return;
    m_codigoFuncionario->setText(m_funcionario[cf::Codigo_do_funcionario].trimmed());
    m_nomeFuncionario->setText(m_funcionario[cf::Nome]);
}

void TFrmCarta::preencher()
{
    if (m_modelo.preenchimento == PreenchimentoCarta::DataDoAviso && m_modelo.camposData.size() == 3) {
        const cartas::DataEmissao d = cartas::DataDoAvisoPrevio(m_funcionario);
        const QString partes[] = {d.dia, d.mes, d.ano};
        for (int i = 0; i < 3; ++i)
            if (QLineEdit *e = edit(m_modelo.camposData.at(i)))
                e->setText(partes[i]);
    } else if (m_modelo.preenchimento == PreenchimentoCarta::CidadeEData && !m_modelo.campos.isEmpty()) {
        if (QLineEdit *e = edit(m_modelo.campos.first().nome))
            e->setText(cartas::CidadeEData(m_contexto.lerEmpresa(), m_contexto.agora().date()));
    } else if (m_modelo.preenchimento == PreenchimentoCarta::LocalEData) {
        QLineEdit *e = edit(QStringLiteral("EdtLocalData"));
        if (e && e->text().isEmpty())
            e->setText(cartas::LocalEData(m_contexto.lerEmpresa(), m_contexto.agora().date()));
    }
}

void TFrmCarta::SpeedButton2Click()
{
    if (m_modelo.seletorEmpresa && m_contexto.haFuncionarios && !m_contexto.haFuncionarios()) {
        m_contexto.mensagem(QStringLiteral("Primeiramente, cadastre um funcionário para esta empresa."));
        return;
    }
    // Cancelada, a pesquisa não troca o empregado da janela nem o do documento.
    // As cartas com o seu próprio seletor de empresa chamam um empregado de qualquer
    // situação (a convocação para a homologação é de um demitido).
    if (!m_contexto.escolherFuncionario || !m_contexto.escolherFuncionario(this, m_modelo.seletorEmpresa))
        return;
    mostrarFontes();
    if (m_modelo.preenchimento == PreenchimentoCarta::DataDoAviso)
        preencher();
}

void TFrmCarta::Button2Click()
{
    if (!m_modelo.secaoConfiguracao.isEmpty() && m_contexto.gravarConfiguracao)
        for (const auto &[nome, e] : m_edits)
            m_contexto.gravarConfiguracao(m_modelo.secaoConfiguracao, nome, e->text());
    if (!m_modelo.secaoConfiguracao.isEmpty() && m_contexto.gravarConfiguracao)
        for (const auto &[nome, n] : m_numeros)
            m_contexto.gravarConfiguracao(m_modelo.secaoConfiguracao, nome, QString::number(n->value()));
    reject();
}

void TFrmCarta::SpeedButtonEmpresaClick()
{
    if (m_contexto.haEmpresas && !m_contexto.haEmpresas()) {
        m_contexto.mensagem(QStringLiteral("Primeiramente, cadastre um empregador."));
        return;
    }
    if (m_contexto.escolherEmpresa && m_contexto.escolherEmpresa(this))
        mostrarFontes();
}

void TFrmCarta::Button1Click()
{
    const formularios::Registro empresa = m_contexto.lerEmpresa ? m_contexto.lerEmpresa() : formularios::Registro{};
    if (m_modelo.tipo == cartas::TipoCarta::TermoSalarioFamilia
        && cartas::ParesTermoSalarioFamilia(m_dependentes).empty()) {
        m_contexto.mensagem(cartas::MensagemSemDependente());
        return;
    }
    m_contexto.mostrarRelatorio(
        cartas::ImprimirCarta(m_modelo.tipo, empresa, m_funcionario, valores(), m_contexto.agora(), m_dependentes),
        this);
}

} // namespace folha::janelas
