// A janela do contrato de experiência.
#include "folha/cartas/janelas/tcontratoexperiencia.h"

#include "common/tabelas/camposfolha.h"
#include "folha/cartas/contratoexperiencia.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;

TContratoExperiencia::TContratoExperiencia(ContextoCartas contexto, QWidget *parent)
    : QDialog(parent), m_contexto(std::move(contexto))
{
    DeclararServicosCartas(this, m_contexto);
    setWindowTitle(QStringLiteral("Contrato de Experiência"));
    auto *principal = new QVBoxLayout(this);
    auto *grupoFunc = new QGroupBox(QStringLiteral(" Funcionário "), this);
    auto *lf = new QHBoxLayout(grupoFunc);
    m_codigo = new QLabel(grupoFunc);
    m_nome = new QLabel(grupoFunc);
    for (QLabel *r : {m_codigo, m_nome}) {
        r->setFrameShape(QFrame::Panel);
        r->setFrameShadow(QFrame::Sunken);
    }
    auto *escolher = new QToolButton(grupoFunc);
    escolher->setText(QStringLiteral("..."));
    escolher->setObjectName(QStringLiteral("SpeedButton2"));
    connect(escolher, &QToolButton::clicked, this, &TContratoExperiencia::SpeedButton2Click);
    lf->addWidget(m_codigo);
    lf->addWidget(escolher);
    lf->addWidget(m_nome, 1);
    principal->addWidget(grupoFunc);

    auto *dados = new QGroupBox(QStringLiteral(" Dados para impressão "), this);
    auto *g = new QGridLayout(dados);
    int linha = 0;
    const auto campo = [&](const char *nome, int coluna, int largura = 1) {
        auto *e = new QLineEdit(dados);
        e->setObjectName(QString::fromLatin1(nome));
        m_edits[e->objectName()] = e;
        g->addWidget(e, linha, coluna, 1, largura);
        return e;
    };
    const auto rotulo = [&](const QString &t, int coluna = 0, int largura = 1) {
        g->addWidget(new QLabel(t, dados), linha, coluna, 1, largura);
    };
    rotulo(QStringLiteral("1 - O empregado trabalhará para a Empregadora, exercendo as funções de"), 0, 6);
    ++linha;
    campo("EditFuncao1", 0, 3);
    campo("EditFuncao2", 3, 3);
    ++linha;
    rotulo(QStringLiteral("na seção "));
    campo("EditSecao", 1);
    rotulo(QStringLiteral("percebendo o salário de R$"), 2);
    campo("EditSalario", 3);
    rotulo(QStringLiteral("por"), 4);
    campo("EditPorMes", 5);
    ++linha;
    campo("EditSalarioExtenso1", 0, 6);
    ++linha;
    campo("EditSalarioExtenso2", 0, 6);
    ++linha;
    rotulo(QStringLiteral("2 - O horário a ser obedecido será o seguinte: "), 0, 6);
    ++linha;
    campo("EditHorario1", 0, 6);
    ++linha;
    campo("EditHorario2", 0, 6);
    ++linha;
    rotulo(QStringLiteral("3 - Este contrato tem início a partir de"), 0, 2);
    campo("EditPartirDia", 2);
    campo("EditPartirMes", 3);
    campo("EditPartirAno", 4);
    ++linha;
    rotulo(QStringLiteral("Vencendo-se em "), 0, 2);
    campo("EditVencendoDia", 2);
    campo("EditVencendoMes", 3);
    campo("EditVencendoAno", 4);
    ++linha;
    rotulo(QStringLiteral(",podendo ser prorrogado,  obedecido o disposto no Parágrafo Único"), 0, 6);
    ++linha;
    campo("EditData", 0, 3);
    ++linha;
    rotulo(QStringLiteral("DATA"));
    principal->addWidget(dados);

    auto *botoes = new QHBoxLayout;
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("Button1"));
    imprimir->setToolTip(QStringLiteral("Imprime o Aviso"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("Button2"));
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    principal->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, &TContratoExperiencia::Button1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    PreencheCampos();
    resize(700, sizeHint().height());
}

QLineEdit *TContratoExperiencia::edit(const QString &nome) const
{
    const auto it = m_edits.find(nome);
    return it == m_edits.end() ? nullptr : it->second;
}

cartas::ValoresCarta TContratoExperiencia::valores() const
{
    cartas::ValoresCarta v;
    for (const auto &[nome, e] : m_edits)
        v.insert(nome, e->text());
    return v;
}

void TContratoExperiencia::PreencheCampos()
{
    if (m_contexto.haFuncionarios && !m_contexto.haFuncionarios())
        return;
    m_funcionario = m_contexto.lerFuncionario();
    const formularios::Registro &f = m_funcionario;
    m_codigo->setText(f[cf::Codigo_do_funcionario].trimmed());
    m_nome->setText(f[cf::Nome]);
    QString aviso;
    const cartas::ValoresCarta v = cartas::CamposContratoExperiencia(m_contexto.lerEmpresa(), f, &aviso);
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        if (QLineEdit *e = edit(it.key()))
            e->setText(it.value());
    if (!aviso.isEmpty() && m_contexto.mensagem)
        m_contexto.mensagem(aviso);
}

void TContratoExperiencia::SpeedButton2Click()
{
    // Cancelada, a pesquisa não troca o empregado da janela nem o do contrato.
    if (m_contexto.escolherFuncionario && m_contexto.escolherFuncionario(this, false))
        PreencheCampos();
}

void TContratoExperiencia::Button1Click()
{
    m_contexto.mostrarRelatorio(cartas::ContratoExperiencia(m_contexto.lerEmpresa(), m_funcionario,
                                                            valores(), m_contexto.agora()),
                                this);
}

} // namespace folha::janelas
