// A janela dos documentos do escritório preenchidos com os dados da folha.
#include "folha/documentos/janelas/tfrmword.h"

#include "common/interacao/janelas/dialogoabertura.h"
#include "common/regras/pastagravacao.h"
#include "common/tabelas/camposfolha.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/ui/servicehooks.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;

platform::Result<QString> PreencherEAbrir(const ContextoDocumentos &contexto, const QString &modelo)
{
    if (modelo.trimmed().isEmpty())
        return platform::makeError(QStringLiteral("Informe o caminho para o documento."));
    if (!platform::settings::makeFolder(contexto.pastaCopias))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta das cópias preenchidas."),
                                   contexto.pastaCopias);
    const QString destino = documentos::CaminhoCopia(modelo.trimmed(), contexto.pastaCopias, contexto.agora());
    const auto substituicoes = documentos::SubstituicoesDasFontes(contexto.lerFontes());
    if (platform::Status s = documentos::PreencherModelo(modelo.trimmed(), destino, substituicoes); !s)
        return s.error();
    if (contexto.abrirDocumento && !contexto.abrirDocumento(destino))
        return platform::makeError(QStringLiteral("Erro ao abrir o editor de textos. O documento preenchido foi "
                                                  "gravado em ")
                                   + comum::CaminhoDoEscritorio(destino));
    return destino;
}

TFrmWord_Ajuda::TFrmWord_Ajuda(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("CORINGAS"));
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(documentos::LinhasAjudaCoringas().join(u'\n'));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    auto *direita = new QVBoxLayout;
    direita->addWidget(fechar);
    direita->addStretch();
    auto *l = new QHBoxLayout(this);
    l->addWidget(memo, 1);
    l->addLayout(direita);
    resize(640, 480);
}

TFrmWord::TFrmWord(ContextoDocumentos contexto, QWidget *parent) : QDialog(parent), m_contexto(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"lerFontes", bool(m_contexto.lerFontes)},
                                      {"escolherEmpresa", bool(m_contexto.escolherEmpresa)},
                                      {"escolherFuncionario", bool(m_contexto.escolherFuncionario)},
                                      {"moverSocio", bool(m_contexto.moverSocio)},
                                      {"moverAutonomo", bool(m_contexto.moverAutonomo)},
                                      {"abrirDocumento", bool(m_contexto.abrirDocumento)},
                                      {"mensagem", bool(m_contexto.mensagem)},
                                      {"agora", bool(m_contexto.agora)}});
    setWindowTitle(QStringLiteral("Abrir Formulário/Documento do Microsoft Word"));
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(new QLabel(QStringLiteral("Informe o caminho para o documento"), this));
    auto *linhaDoc = new QHBoxLayout;
    EdtDocumento = new QLineEdit(this);
    EdtDocumento->setObjectName(QStringLiteral("EdtDocumento"));
    auto *selDoc = new QPushButton(QStringLiteral("..."), this);
    selDoc->setObjectName(QStringLiteral("BttnSelecionarDocumento"));
    selDoc->setToolTip(QStringLiteral("clique aqui para selecionar o documento"));
    linhaDoc->addWidget(EdtDocumento, 1);
    linhaDoc->addWidget(selDoc);
    principal->addLayout(linhaDoc);

    auto *grupo = new QGroupBox(QStringLiteral(" Fontes de Dados "), this);
    auto *grade = new QGridLayout(grupo);
    const auto linha = [&](int r, const QString &rotulo, QLabel *(&campos)[2]) {
        grade->addWidget(new QLabel(rotulo, grupo), r, 0);
        for (int i = 0; i < 2; ++i) {
            campos[i] = new QLabel(grupo);
            campos[i]->setFrameShape(QFrame::Panel);
            campos[i]->setFrameShadow(QFrame::Sunken);
            grade->addWidget(campos[i], r, 1 + i);
        }
    };
    linha(0, QStringLiteral("Empresa:"), m_empresa);
    linha(1, QStringLiteral("Sócio:"), m_socio);
    linha(2, QStringLiteral("Autonômo:"), m_autonomo);
    linha(3, QStringLiteral("Funcionário:"), m_funcionario);
    grade->setColumnStretch(2, 1);
    const auto botao = [&](const QString &texto, const QString &nome, const QString &dica) {
        auto *b = new QPushButton(texto, grupo);
        b->setObjectName(nome);
        b->setToolTip(dica);
        b->setMaximumWidth(32);
        return b;
    };
    auto *selEmpresa = botao(QStringLiteral("..."), QStringLiteral("BttnSelecionarEmpresa"),
                             QStringLiteral("selecionar a empresa"));
    auto *socioAnt = botao(QStringLiteral("<"), QStringLiteral("BttnSocioPrior"), QStringLiteral("sócio anterior"));
    auto *socioProx = botao(QStringLiteral(">"), QStringLiteral("BttnSocioNext"), QStringLiteral("próximo sócio"));
    auto *autAnt =
        botao(QStringLiteral("<"), QStringLiteral("BttnAutonomoPrior"), QStringLiteral("autonômo anterior"));
    auto *autProx =
        botao(QStringLiteral(">"), QStringLiteral("BttnAutonomoNext"), QStringLiteral("próximo autonômo"));
    auto *selFunc = botao(QStringLiteral("..."), QStringLiteral("BttnSelecionarFuncionario"),
                          QStringLiteral("selecionar o funcionário"));
    grade->addWidget(selEmpresa, 0, 3);
    grade->addWidget(socioAnt, 1, 3);
    grade->addWidget(socioProx, 1, 4);
    grade->addWidget(autAnt, 2, 3);
    grade->addWidget(autProx, 2, 4);
    grade->addWidget(selFunc, 3, 3);
    principal->addWidget(grupo);

    auto *botoes = new QHBoxLayout;
    BttnExecutar = new QPushButton(QStringLiteral("Executar"), this);
    BttnExecutar->setObjectName(QStringLiteral("BttnExecutar"));
    auto *ajuda = new QPushButton(QStringLiteral("Ajuda"), this);
    ajuda->setObjectName(QStringLiteral("BttnAjuda"));
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BttnFechar"));
    botoes->addStretch();
    botoes->addWidget(BttnExecutar);
    botoes->addWidget(ajuda);
    botoes->addWidget(fechar);
    principal->addLayout(botoes);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    principal->addWidget(ProgressBar1);

    const auto comProgressoZerado = [this](auto acao) {
        return [this, acao]() {
            ProgressBar1->setValue(0);
            acao();
            atualizarFontes();
        };
    };
    connect(selDoc, &QPushButton::clicked, this, comProgressoZerado([this]() {
                // Começa no C:\ do escritório; o escolhido fica na forma do escritório.
                const QString escolhido = comum::ArquivoParaAbrir(
                    this, QStringLiteral("Selecione o Formulário/Documento"), comum::PastaInicialAbertura(QString()),
                    QStringLiteral("Documentos (*.docx *.odt);;Microsoft Word (*.doc);;Todos os arquivos (*)"));
                if (!escolhido.isEmpty())
                    EdtDocumento->setText(comum::CaminhoDoEscritorio(escolhido));
            }));
    connect(selEmpresa, &QPushButton::clicked, this, comProgressoZerado([this]() {
                if (m_contexto.escolherEmpresa)
                    m_contexto.escolherEmpresa(this);
            }));
    connect(selFunc, &QPushButton::clicked, this, comProgressoZerado([this]() {
                if (m_contexto.escolherFuncionario)
                    m_contexto.escolherFuncionario(this);
            }));
    const auto mover = [&](QPushButton *b, std::function<void(int)> ContextoDocumentos::*funcao, int passo) {
        connect(b, &QPushButton::clicked, this, comProgressoZerado([this, funcao, passo]() {
                    if (m_contexto.*funcao)
                        (m_contexto.*funcao)(passo);
                }));
    };
    mover(socioAnt, &ContextoDocumentos::moverSocio, -1);
    mover(socioProx, &ContextoDocumentos::moverSocio, 1);
    mover(autAnt, &ContextoDocumentos::moverAutonomo, -1);
    mover(autProx, &ContextoDocumentos::moverAutonomo, 1);
    connect(BttnExecutar, &QPushButton::clicked, this, &TFrmWord::BttnExecutarClick);
    connect(ajuda, &QPushButton::clicked, this, [this]() {
        TFrmWord_Ajuda janela(this);
        janela.exec();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    atualizarFontes();
    resize(560, sizeHint().height());
}

void TFrmWord::atualizarFontes()
{
    const documentos::FontesDocumento f = m_contexto.lerFontes ? m_contexto.lerFontes() : documentos::FontesDocumento{};
    const auto mostrar = [](QLabel *(&campos)[2], const std::optional<formularios::Registro> &r, const QString &codigo,
                            const QString &nome) {
        campos[0]->setText(r ? (*r)[codigo].trimmed() : QString());
        campos[1]->setText(r ? (*r)[nome] : QString());
    };
    mostrar(m_empresa, f.empresa, cf::Codigo, cf::Razao_Social);
    mostrar(m_socio, f.socio, cf::ID, cf::Nome_Socio);
    mostrar(m_autonomo, f.autonomo, cf::ID, cf::Nome_do_Autonomo);
    mostrar(m_funcionario, f.funcionario, cf::Codigo_do_funcionario, cf::Nome);
}

void TFrmWord::BttnExecutarClick()
{
    // Cada execução começa do zero: uma recusa não deixa a barra de uma execução anterior.
    ProgressBar1->setValue(0);
    const auto copia = PreencherEAbrir(m_contexto, comum::CaminhoDigitado(EdtDocumento->text()));
    if (!copia) {
        if (m_contexto.mensagem)
            m_contexto.mensagem(copia.error().message);
        return;
    }
    m_ultimaCopia = *copia;
    ProgressBar1->setValue(100);
}

} // namespace folha::janelas
