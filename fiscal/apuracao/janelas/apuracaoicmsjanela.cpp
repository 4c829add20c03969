// A janela da apuração do ICMS.
#include "fiscal/apuracao/janelas/apuracaoicmsjanela.h"

#include "fiscal/apuracao/janelas/controlemensal.h"
#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "fiscal/apuracao/livroicms.h"
#include "fiscal/apuracao/mesescontrole.h"

#include "common/interacao/achados.h"
#include "common/interacao/interacao.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fiscal::janelas {

using platform::Status;

namespace {

QString linha(const char *texto, apuracao::Currency v)
{
    return QString::fromUtf8(texto).leftJustified(58, u'.') + TextoReais(v).rightJustified(16);
}

} // namespace

QString TextoResumoIcms(const apuracao::SaldoIcms &s, int mes, const QString &exercicio, int folhaInicial)
{
    QStringList l;
    l << QStringLiteral("RESUMO DA APURAÇÃO DO IMPOSTO");
    l << QStringLiteral("MÊS/ANO: ") + apuracao::NomeMesLivro(mes) + exercicio +
             QStringLiteral("      FOLHA Nº ") + QStringLiteral("%1").arg(folhaInicial + 1, 4, 10, QLatin1Char('0'));
    l << QString();
    l << QStringLiteral("DÉBITO DO IMPOSTO");
    l << linha("004 - SUBTOTAL DOS DÉBITOS", s.debitos);
    l << QStringLiteral("CRÉDITO DO IMPOSTO");
    l << linha("008 - SUBTOTAL DOS CRÉDITOS", s.creditos);
    l << linha("009 - SALDO CREDOR DO PERÍODO ANTERIOR", s.saldoAnterior);
    l << linha("010 - TOTAL", s.creditos + s.saldoAnterior);
    l << QStringLiteral("APURAÇÃO DO SALDO");
    l << linha("011 - SALDO DEVEDOR (DÉBITO MENOS CRÉDITO)", s.saldoDevedor);
    l << linha("012 - DEDUÇÕES", s.deducoes);
    l << linha("013 - IMPOSTO A RECOLHER", s.impostoARecolher);
    l << linha("014 - SALDO CREDOR A TRANSPORTAR P/ O PERÍODO SEGUINTE", s.saldoATransportar);
    return l.join(u'\n');
}

TApuraDados::TApuraDados(QWidget *parent, ServicosApuracaoIcms servicos)
    : QDialog(parent), m_servicos(std::move(servicos))
{
    // Os serviços da apuração inteira, que o diálogo passa à janela da apuração.
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_servicos.pesquisarEmpresa)},
                                      {"conferirEmpresa", bool(m_servicos.conferirEmpresa)},
                                      {"abrirTabelas", bool(m_servicos.abrirTabelas)},
                                      {"mostrarLivro", bool(m_servicos.mostrarLivro)}});
    setObjectName(QStringLiteral("TApuraDados"));
    setWindowTitle(QStringLiteral("Vorn"));
    auto *principal = new QVBoxLayout(this);
    m_empresa = new GrupoEmpresa(QStringLiteral(" Seleção de empresa p/ apuração do ICMS "), this);
    m_empresa->mostrar(m_servicos.codigo, m_servicos.razaoSocial);
    if (m_servicos.pesquisarEmpresa) {
        m_empresa->definirPesquisa([this](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
            const auto e = m_servicos.pesquisarEmpresa(dono);
            if (!e)
                return std::nullopt;
            m_servicos.codigo = e->codigo;
            m_servicos.razaoSocial = e->razaoSocial;
            m_servicos.inscricaoEstadual = e->inscricaoEstadual;
            m_servicos.cnpj = e->cnpj;
            m_servicos.uf = e->uf;
            return std::pair{e->codigo, e->razaoSocial};
        });
    }
    principal->addWidget(m_empresa);
    auto *grupo = new QGroupBox(this);
    auto *lg = new QGridLayout(grupo);
    lg->addWidget(new QLabel(QStringLiteral("Mês"), grupo), 0, 0);
    m_mes = new QSpinBox(grupo);
    m_mes->setRange(1, 12);
    m_mes->setValue(1);
    lg->addWidget(m_mes, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral("Folha Inicial"), grupo), 1, 0);
    m_folha = new QSpinBox(grupo);
    m_folha->setRange(1, 30000);
    m_folha->setValue(2);
    lg->addWidget(m_folha, 1, 1);
    principal->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setAutoDefault(false);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(cancelar);
    principal->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TApuraICMS::TApuraICMS(QWidget *parent, const TApuraDados &dialogo, common::Interacao &interacao)
    : QDialog(parent), m_dialogo(dialogo), m_servicos(dialogo.servicos()), m_interacao(interacao)
{
    setObjectName(QStringLiteral("TApuraICMS"));
    setWindowTitle(QStringLiteral("Vorn  -  Escrita Fiscal"));
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(new QLabel(QStringLiteral("Apuração do ICMS ..."), this));
    m_andamento = new QProgressBar(this);
    m_andamento->setRange(0, 200);
    m_andamento->setValue(0);
    principal->addWidget(m_andamento);
    m_resumo = new QPlainTextEdit(this);
    m_resumo->setReadOnly(true);
    principal->addWidget(m_resumo, 1);
    auto *botoes = new QHBoxLayout;
    m_botao = new QPushButton(QStringLiteral("&Iniciar"), this);
    m_botao->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(m_botao);
    principal->addLayout(botoes);
    // A empresa da apuração no painel de baixo.
    auto *painel = new QLabel(m_servicos.codigo + QStringLiteral("  -  ") + m_servicos.razaoSocial, this);
    painel->setObjectName(QStringLiteral("PainelEmpresa"));
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Sunken);
    principal->addWidget(painel);
    connect(m_botao, &QPushButton::clicked, this, [this] { platform::ui::runCommand(this, [this] { return BitBtn1Click(); }); });
    resize(620, 420);
}

QString TApuraICMS::resumo() const
{
    return m_resumo->toPlainText();
}

Status ApurarIcmsPelasJanelas(QWidget *parent, ServicosApuracaoIcms servicos, common::Interacao &interacao)
{
    const auto conferir = servicos.conferirEmpresa;
    TApuraDados dialogo(parent, std::move(servicos));
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    // A empresa conferida é a do diálogo: a que o usuário deixou escolhida nele. Uma
    // empresa que não serve encerra a apuração depois da mensagem: nada é apurado.
    if (conferir && !conferir(dialogo.servicos().codigo))
        return {};
    TApuraICMS janela(parent, dialogo, interacao);
    janela.exec();
    return {};
}

Status TApuraICMS::BitBtn1Click()
{
    if (m_botao->text() == u"&Fechar") {
        m_andamento->setValue(0);
        m_botao->setText(QStringLiteral("&Iniciar"));
        accept();
        return {};
    }
    m_andamento->setValue(0);
    const int mes = m_dialogo.mes()->value();
    const int folhaInicial = m_dialogo.folhaInicial()->value();
    auto conjuntos = m_servicos.abrirTabelas ? m_servicos.abrirTabelas()
                                             : platform::Result<apuracao::ConjuntosApuracaoIcms>(
                                                   platform::makeError(QStringLiteral("Sem tabelas.")));
    if (!conjuntos)
        return conjuntos.error();
    m_andamento->setValue(48);
    const auto r = apuracao::ApurarIcms(*conjuntos, mes);
    if (!r.ok())
        return common::Apresentar(&m_interacao, r.achados());
    m_andamento->setValue(195);
    m_resumo->setPlainText(TextoResumoIcms(r.valor(), mes, m_servicos.exercicio, folhaInicial));
    m_botao->setText(QStringLiteral("&Fechar"));

    // O livro do mês: o resumo por CFOP e os outros valores lidos depois da apuração.
    auto dados = apuracao::LerDadosLivroIcms(*conjuntos, mes);
    if (!dados)
        return dados.error();
    dados->razaoSocial = m_servicos.razaoSocial;
    dados->inscricaoEstadual = m_servicos.inscricaoEstadual;
    dados->cnpj = m_servicos.cnpj;
    dados->uf = m_servicos.uf;
    dados->exercicio = m_servicos.exercicio;
    dados->folhaInicial = folhaInicial;
    dados->saldo = r.valor();
    m_livro = apuracao::LivroApuracaoIcms(*dados);
    m_andamento->setValue(200);
    if (m_servicos.mostrarLivro)
        return m_servicos.mostrarLivro(m_livro, apuracao::TextoMes(mes));
    return {};
}

} // namespace fiscal::janelas
