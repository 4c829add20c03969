// Os relatórios contábeis ligados à janela principal: cada comando lê o que o diálogo
// dos dados de impressão guardou, apura os saldos na memória com a janelinha do
// fechamento e mostra as páginas na visualização. Uma apuração cancelada não imprime.
#include "fiscal/integracao/janelasbalancos.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/balancos/balancete.h"
#include "fiscal/balancos/arquivoscontabeis.h"
#include "fiscal/balancos/balanco.h"
#include "fiscal/balancos/contabilizacaoautomatica.h"
#include "fiscal/balancos/diario.h"
#include "fiscal/balancos/demonstracao.h"
#include "fiscal/balancos/janelas/contabautom.h"
#include "fiscal/balancos/janelas/democontab.h"
#include "fiscal/balancos/janelas/dialogofechamento.h"
#include "fiscal/balancos/janelas/dialogorazao.h"
#include "fiscal/balancos/janelas/transportesaldo.h"
#include "fiscal/balancos/janelas/visualizarrazaoporconta.h"
#include "fiscal/balancos/listagenscontabeis.h"
#include "fiscal/integracao/janelascontabil.h"
#include "fiscal/integracao/saldoscontabeis.h"
#include "fiscal/shell/exercicio.h"
#include "fiscal/balancos/planocontas.h"
#include "fiscal/balancos/razao2.h"
#include "fiscal/cadastros/copiaplanilha.h"
#include "fiscal/cadastros/dadosimpressao.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "fiscal/integracao/aberturaempresa.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/dialogosrelatorio.h"
#include "fiscal/regras/regrasitens.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brdate.h"
#include "platform/settings/paths.h"
#include "platform/ui/inputbox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace fiscal::integracao {

namespace cmp = fiscal::campos;

namespace {

using platform::Status;
namespace bal = fiscal::balancos;
namespace cpb = fiscal::campos;

/// A pasta desta máquina de uma pasta escrita como no Windows ("C:\\Jub\\...").
QString nativa(const QString &pastaWindows)
{
    return platform::settings::Paths::nativePath(pastaWindows).valueOr(pastaWindows);
}

QString campoDe(platform::db::Table &t, const QString &campo)
{
    if (!t.isActive() || t.isEmpty() || !t.findField(campo))
        return {};
    return t.field(campo).asString().trimmed();
}

bal::EmpresaContabil empresaContabil(ModulosFiscais &dados)
{
    platform::db::Table &e = dados.dm1().Empresas();
    const auto c = [&](const QString &campo) { return campoDe(e, campo); };
    bal::EmpresaContabil r;
    r.codigo = dados.empresaAtual().codigoEmpresaAtual();
    r.razaoSocial = c(cpb::Razao_Social);
    r.razaoSocial60 = c(cpb::RazaoSocial60);
    // O cadastro guarda só os algarismos; os cabeçalhos mostram o CNPJ com a máscara.
    r.cnpj = fiscal::regras::FormatarCnpjCpf(c(cpb::CGC_MF));
    r.nirc = c(cpb::NIRC);
    r.inscricaoEstadual = c(cpb::Inscricao_Estadual);
    r.uf = c(cpb::UF);
    if (e.isActive() && !e.isEmpty())
        r.registroJunta = e.field(cpb::Data_de_reg_na_Junta).asDate();
    r.nomeSocio = c(cpb::Blco_NomeSocio);
    r.cargoSocio = c(cpb::Blco_CargoSocio);
    r.cpfSocio = c(cpb::CPFSocio);
    r.rgSocio = c(cpb::RGSocio);
    r.nomeContador = c(cpb::Blco_NomeContador);
    r.cargoContador = c(cpb::Blco_CargoContador);
    r.cpfContador = c(cpb::CPFContador);
    r.rgContador = c(cpb::RGContador);
    r.escritorio = campoDe(dados.dm1().Contador(), cpb::Razao_Social);
    return r;
}

/// O que o diálogo dos dados de impressão guardou para o relatório.
cadastros::ValoresDadosImpressao valoresDialogo(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    auto &config = dados.configuracao();
    return cadastros::ValoresIniciaisDadosImpressao(
        [&config](const QString &nome, const QString &padrao) {
            return config.readString(u"DadosImpressao", nome, padrao);
        },
        janela->estado().ExercicioAtual, janela->estado().MesBalancete);
}

bal::PedidoSaldos pedidoSaldos(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                               const QString &centro = {})
{
    bal::PedidoSaldos p;
    p.pastaExercicio = nativa(janela->estado().PastaExercicio);
    p.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
    p.exercicio = janela->estado().ExercicioAtual.toInt();
    p.centroCusto = centro;
    p.apurarSaldoCompleto = janela->estado().ApurarSaldoCompleto;
    return p;
}

QDate data(const QString &texto) { return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")); }

std::function<void(platform::report::Document)> &destinoDosBalancos()
{
    static std::function<void(platform::report::Document)> destino;
    return destino;
}

Status mostrar(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, platform::report::Document doc,
               const QString &tipoJpg, const QString &nomeJpg, QWidget *dono = nullptr)
{
    if (!janela)
        return platform::ui::silentAbort();
    if (destinoDosBalancos()) {
        destinoDosBalancos()(std::move(doc));
        return {};
    }
    shell::EstadoPrincipal &estado = janela->estado();
    estado.TipoRltrJpg = tipoJpg;
    estado.NomeRltrJpg = nomeJpg;
    comum::MostrarPrevia(std::move(doc), ContextoPreviaFiscal(estado, dados), true,
                         dono ? dono : static_cast<QWidget *>(janela.data()));
    return {};
}

QString dataArquivo(const QDate &d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

const QString kCopiado = QStringLiteral("Os dados foram copiados para a área de transferência.\rBasta abrir uma nova "
                                        "planilha e pressionar Ctrl+V para\r              colar as as informações.");

/// A apuração com a janelinha do fechamento à vista.
template <class F>
auto comFechamento(QWidget *dono, F &&apurar)
{
    bal::janelas::DialogoFechamento janelinha(dono);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = apurar(janelinha.continuar());
    QApplication::restoreOverrideCursor();
    janelinha.hide();
    return r;
}

/// O motor de saldos com o seu diálogo e, apurados, os saldos gravados no plano da
/// empresa: o plano guarda os saldos da última apuração, a de um relatório também.
template <typename F>
platform::Result<bal::SaldosPlano> apurarNoPlano(QWidget *dono, ModulosFiscais &dados, F &&apurar)
{
    auto saldos = comFechamento(dono, std::forward<F>(apurar));
    if (!saldos)
        return saldos;
    if (Status s = GuardarSaldosDaEmpresa(dados, *saldos); !s)
        return s.error();
    return saldos;
}

Status balancete(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    const QString comando = janela->arvore().no(no).comando.nome;
    const auto v = valoresDialogo(janela, dados);
    const QDate inicio = data(v.DataInicial), fim = data(v.DataFinal);
    common::InteracaoJanelas ui(janela.data());
    if (!inicio.isValid() || !fim.isValid()) {
        ui.mostrar(common::Interacao::Tipo::Erro, QStringLiteral("Erro no intervalo de datas."));
        return platform::ui::silentAbort();
    }
    auto pedido = pedidoSaldos(janela, dados, v.EdtCodgCentroCusto.trimmed());
    // O balancete antes do encerramento deixa de fora os lançamentos de encerramento.
    pedido.apurarSaldoCompleto = comando != u"BalancetedeVerificaoantesdoencerramento1Click";
    auto saldos = apurarNoPlano(janela.data(), dados, [&](const bal::Continuar &c) {
        return bal::FechamentoBalanco(&dados.dm1().Empresas().session()).BalanceteVerificacao(pedido, inicio, fim, c);
    });
    if (!saldos)
        return saldos.error();
    const auto linhas = bal::LinhasBalancete(*saldos);
    if (comando == u"ExportarBalanceteVerificacaoExcelClick") {
        ui.copiarParaAreaTransferencia(bal::BalanceteParaPlanilha(linhas));
        ui.mostrar(common::Interacao::Tipo::Informacao, kCopiado);
        return {};
    }
    bal::PedidoBalancete p{inicio, fim, pedido.centroCusto, v.FolhaInicial.toInt()};
    return mostrar(janela, dados, bal::ImprimirBalancete(linhas, empresaContabil(dados), p),
                   QStringLiteral("BalancVerif"), dataArquivo(fim));
}

Status balanco(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    const shell::NoMenu &item = janela->arvore().no(no);
    const auto v = valoresDialogo(janela, dados);
    bal::PedidoBalanco p;
    p.mes = v.Mes.toInt();
    p.exercicio = janela->estado().ExercicioAtual.toInt();
    p.centroCusto = v.EdtCodgCentroCusto.trimmed();
    p.folhaInicial = v.FolhaInicial.toInt();
    if (item.comando.nome == u"BalanodeAbertura1Click")
        p.tipo = bal::TipoBalanco::Abertura;
    else if (item.comando.nome == u"BalanoPatrimonialSomenteContasSintticas1Click")
        p.tipo = bal::TipoBalanco::SomenteSinteticas;
    else if (QString(item.legenda).remove(u'&') == u"Balancete Mensal")
        p.tipo = bal::TipoBalanco::BalanceteMensal;
    common::InteracaoJanelas ui(janela.data());
    if (p.mes < 1 || p.mes > 12) {
        ui.mostrar(common::Interacao::Tipo::Erro, cadastros::MensagemMesInvalido());
        return platform::ui::silentAbort();
    }
    if (p.tipo != bal::TipoBalanco::Abertura)
        p.imprimirSaldoAnterior = ui.simNao(QStringLiteral("Deseja imprimir o Saldo Anterior no Balanço?"));
    auto saldos = apurarNoPlano(janela.data(), dados, [&](const bal::Continuar &c) {
        return bal::FechamentoBalanco(&dados.dm1().Empresas().session()).Fechou(pedidoSaldos(janela, dados, p.centroCusto),
                                                               bal::DataBalanco(p), c);
    });
    if (!saldos)
        return saldos.error();
    const auto linhas = bal::LinhasBalanco(*saldos, p.tipo);
    // Um balanço cujos lados não conferem não é assinado: a pergunta vem antes.
    if (const QString aviso = bal::AvisoBalancoNaoConfere(linhas, p); !aviso.isEmpty() && !ui.simNao(aviso))
        return platform::ui::silentAbort();
    return mostrar(janela, dados, bal::ImprimirBalanco(linhas, empresaContabil(dados), p),
                   bal::TipoImagemBalanco(p), bal::NomeImagemBalanco(p));
}

bool variosHistoricosPorLote(ModulosFiscais &dados)
{
    platform::db::Table &pref = dados.Preferencia();
    return campoDe(pref, QString(cpb::VariosHistoricosPorLote)) != u"N";
}

Status diario(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    const QString comando = janela->arvore().no(no).comando.nome;
    const auto v = valoresDialogo(janela, dados);
    const QDate inicio = data(v.DataInicial), fim = data(v.DataFinal);
    common::InteracaoJanelas ui(janela.data());
    if (!inicio.isValid() || !fim.isValid()) {
        ui.mostrar(common::Interacao::Tipo::Erro, QStringLiteral("Erro no intervalo de datas."));
        return platform::ui::silentAbort();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto linhas = bal::LerDiario(&dados.dm1().Empresas().session(), nativa(janela->estado().PastaExercicio),
                                 dados.empresaAtual().codigoEmpresaAtual(), inicio, fim, variosHistoricosPorLote(dados));
    QApplication::restoreOverrideCursor();
    if (!linhas)
        return linhas.error();
    bal::PedidoDiario p{inicio, fim, v.FolhaInicial.toInt()};
    if (Status s = mostrar(janela, dados, bal::ImprimirDiario(*linhas, empresaContabil(dados), p),
                           QStringLiteral("LivroDiario"), dataArquivo(fim));
        !s)
        return s;
    if (comando == u"ExportarLivroDirioparaMicrosoftExcelClick") {
        ui.copiarParaAreaTransferencia(bal::DiarioParaPlanilha(*linhas));
        ui.mostrar(common::Interacao::Tipo::Informacao, kCopiado);
    }
    return {};
}

/// O último dia do mês do diálogo no exercício atual: a data das listagens.
QDate ultimoDiaDoMes(const QPointer<janelas::TEFPrinc> &janela, const cadastros::ValoresDadosImpressao &v)
{
    const int ano = janela->estado().ExercicioAtual.toInt();
    const int mes = std::clamp(v.Mes.toInt(), 1, 12);
    return QDate(ano, mes, 1).addMonths(1).addDays(-1);
}

Status planoContas(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    const QString comando = janela->arvore().no(no).comando.nome;
    const auto v = valoresDialogo(janela, dados);
    const QDate ultimo = ultimoDiaDoMes(janela, v);
    std::vector<bal::LinhaPlano> linhas;
    if (comando == u"PlanodeContasUtilizadas1Click") {
        // O diálogo desta listagem não pede centro de custo: o guardado é o do último
        // balancete e não vale aqui; as contas usadas somam todos os centros de custo.
        auto saldos = apurarNoPlano(janela.data(), dados, [&](const bal::Continuar &c) {
            return bal::FechamentoBalanco(&dados.dm1().Empresas().session())
                .Fechou(pedidoSaldos(janela, dados), ultimo, c);
        });
        if (!saldos)
            return saldos.error();
        linhas = bal::ContasUtilizadas(*saldos);
    } else {
        const auto arquivo = bal::ArquivoPlano(dados.empresaAtual().codigoEmpresaAtual());
        if (!arquivo)
            return arquivo.error();
        auto plano = bal::LerPlano(&dados.dm1().Empresas().session(), nativa(janela->estado().PastaExercicio), *arquivo);
        if (!plano)
            return plano.error();
        linhas = std::move(*plano);
    }
    bal::PedidoListagemPlano p{ultimo, QDate::currentDate(), v.FolhaInicial.toInt(), false};
    return mostrar(janela, dados, bal::ImprimirPlanoContas(linhas, empresaContabil(dados), p), {}, {});
}

/// A planilha de lançamentos, a relação de CCA e a dos históricos padrões.
Status listagemContabil(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const QString &comando)
{
    const bal::EmpresaContabil empresa = empresaContabil(dados);
    if (comando == u"PlanilhadeLanamentos1Click")
        return mostrar(janela, dados, bal::ImprimirPlanilhaLancamentos(empresa), {}, {});
    const auto v = valoresDialogo(janela, dados);
    const bal::PedidoListagemContabil p{ultimoDiaDoMes(janela, v), std::max(1, v.FolhaInicial.toInt())};
    if (comando == u"RelacaoCCAClick") {
        auto linhas = bal::LerRelacaoCCA(&dados.dm1().Empresas().session(), nativa(janela->estado().PastaExercicio),
                                         dados.empresaAtual().codigoEmpresaAtual());
        if (!linhas)
            return linhas.error();
        return mostrar(janela, dados, bal::ImprimirRelacaoCCA(*linhas, empresa, p), {}, {});
    }
    // Os históricos são da pasta de dados, os mesmos para todas as empresas.
    shell::PedidoAbertura abertura;
    abertura.conjunto = QStringLiteral("DM2.HistCont");
    abertura.arquivo = QStringLiteral("HistCont");
    abertura.pasta = janela->estado().PastaDados;
    abertura.indice = QStringLiteral("CODHIST INDEX");
    if (Status s = dados.AbrirTabela(abertura); !s)
        return s;
    auto historicos = bal::LerHistoricosPadroes(dados.dm2().HistCont);
    if (!historicos)
        return historicos.error();
    return mostrar(janela, dados, bal::ImprimirHistoricosPadroes(*historicos, empresa, p), {}, {});
}

/// O plano da empresa (`DM2.PesqPlanCont`, o plano inteiro) e os centros de custo da
/// pasta de dados (`DM2.CentCust`) abertos para as pesquisas do F2.
Status abrirTabelasDasPesquisas(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    auto plano = tabelas::NomeArquivoEmpresa(QStringLiteral("Cont"), dados.empresaAtual().codigoEmpresaAtual());
    if (!plano)
        return plano.error();
    shell::PedidoAbertura p;
    p.conjunto = QStringLiteral("DM2.PesqPlanCont");
    p.arquivo = *plano;
    p.pasta = janela->estado().PastaExercicio;
    p.indice = QStringLiteral("CODIGO E DESCRICAO");
    p.filtro = shell::FiltroTabela::Limpar;
    if (Status s = dados.AbrirTabela(p); !s)
        return s;
    shell::PedidoAbertura c;
    c.conjunto = QStringLiteral("DM2.CentCust");
    c.arquivo = QStringLiteral("CentCust");
    c.pasta = janela->estado().PastaDados;
    return dados.AbrirTabela(c);
}

/// As pesquisas (F2) de conta e de centro de custo das janelas do razão. `abrir`: as
/// tabelas das pesquisas são abertas antes (as janelas do menu principal); sem ele,
/// valem as que a janela de origem abriu (o diário).
void ligarPesquisasRazao(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                         std::function<std::optional<QString>(QWidget *)> &conta,
                         std::function<std::optional<QString>(QWidget *)> *centro, bool abrir = true)
{
    conta = [janela, &dados, abrir](QWidget *dono) -> std::optional<QString> {
        if (!janela || (abrir && !abrirTabelasDasPesquisas(janela, dados)))
            return std::nullopt;
        const auto c = janelas::PesquisarContaPlano(dono, dados.dm2(), !abrir);
        return c ? std::optional<QString>(c->codigo) : std::nullopt;
    };
    if (centro)
        *centro = [janela, &dados](QWidget *dono) -> std::optional<QString> {
            if (!janela || !abrirTabelasDasPesquisas(janela, dados))
                return std::nullopt;
            return janelas::PesquisarCentroCusto(dono, dados.dm2());
        };
}

Status razao(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, bool segundo)
{
    common::InteracaoJanelas ui(janela.data());
    ui.barraDeEstado(segundo ? QStringLiteral("Impressão do Livro Razão (2o. modelo)")
                             : QStringLiteral("Impressão do Livro Razão"));
    auto &config = dados.configuracao();
    bal::janelas::ServicosRazao s;
    s.exercicio = janela->estado().ExercicioAtual.toInt();
    s.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
    s.razaoSocial = dados.empresaAtual().razaoSocialAtual();
    s.lerConfiguracao = [&config](const QString &k, const QString &p) {
        return config.readString(u"DadosImpressao", k, p);
    };
    s.gravarConfiguracao = [&config](const QString &k, const QString &v) {
        (void)config.writeString(u"DadosImpressao", k, v);
    };
    s.informar = [janela](const QString &t) {
        common::InteracaoJanelas(janela.data()).mostrar(common::Interacao::Tipo::Informacao, t);
    };
    ligarPesquisasRazao(janela, dados, s.pesquisarConta, &s.pesquisarCentroCusto);
    bal::janelas::DialogoRazao *dialogo = nullptr;
    s.imprimir = [janela, &dados, segundo, &dialogo](const bal::PedidoRazao &pedidoTela, bool planilha) -> Status {
        bal::PedidoRazao p = pedidoTela;
        p.variosHistoricosPorLote = variosHistoricosPorLote(dados);
        const auto empresa = pedidoSaldos(janela, dados);
        const bal::EmpresaContabil cab = empresaContabil(dados);
        if (segundo) {
            auto r = comFechamento(dialogo, [&](const bal::Continuar &c) {
                return bal::MontarRazao2(&dados.dm1().Empresas().session(), empresa, p, c);
            });
            if (!r)
                return r.error();
            if (Status st = mostrar(janela, dados, bal::ImprimirRazao2(*r, cab, p), {}, {}, dialogo); !st)
                return st;
            if (planilha) {
                common::InteracaoJanelas ui(dialogo);
                ui.copiarParaAreaTransferencia(bal::Razao2ParaPlanilha(*r, p.variosHistoricosPorLote));
                ui.mostrar(common::Interacao::Tipo::Informacao, kCopiado);
            }
            return {};
        }
        auto r = comFechamento(dialogo, [&](const bal::Continuar &c) {
            return bal::MontarRazao(&dados.dm1().Empresas().session(), empresa, p, c);
        });
        if (!r)
            return r.error();
        if (p.formatoCaixa)
            return mostrar(janela, dados, bal::ImprimirCaixa(*r, cab, p), {}, {}, dialogo);
        return mostrar(janela, dados, bal::ImprimirRazao(*r, cab, p), QStringLiteral("LivroRazao"),
                       dataArquivo(p.dataFinal), dialogo);
    };
    bal::janelas::DialogoRazao d(janela, segundo, std::move(s));
    dialogo = &d;
    janelas::AdicionarCalculadoraF9(&d);
    d.exec();
    ui.barraDeEstado(QStringLiteral("Pronto"));
    return {};
}

Status contabilizacaoAutomatica(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    common::InteracaoJanelas ui(janela.data());
    shell::EstadoPrincipal &estado = janela->estado();
    ui.barraDeEstado(QStringLiteral("Contabilização Automática de Pagamentos"));
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    const auto arquivo = bal::ArquivoPlano(codigo);
    if (!arquivo)
        return arquivo.error();
    if (!platform::db::TableFile(nativa(estado.PastaExercicio), *arquivo).exists()) {
        ui.mostrar(common::Interacao::Tipo::Simples,
                   bal::MensagemSemPlano(dados.empresaAtual().razaoSocialAtual(), estado.ExercicioAtual.toInt()));
        ui.barraDeEstado(QStringLiteral("Pronto"));
        return platform::ui::silentAbort();
    }
    const auto mesTexto = ui.perguntarComProposta(QStringLiteral("Contabilização Automática"),
                                                  QStringLiteral("Informe o mês de pagto. com 2 dígitos"),
                                                  estado.MesBalancete);
    if (!mesTexto) {
        ui.barraDeEstado(QStringLiteral("Pronto"));
        return platform::ui::silentAbort();
    }
    bool numero = false;
    const int mes = mesTexto->toInt(&numero);
    if (!numero || mesTexto->size() != 2 || mes < 1 || mes > 12) {
        ui.mostrar(common::Interacao::Tipo::Simples, QStringLiteral("Mês inválido."));
        return platform::ui::silentAbort();
    }
    estado.MesBalancete = *mesTexto;
    const int ano = estado.ExercicioAtual.toInt();
    const QDate corte = QDate(ano, mes, 1).addMonths(1).addDays(-1);
    // Os saldos no último dia do mês ficam no plano inteiro, como toda apuração.
    auto saldos = apurarNoPlano(janela.data(), dados, [&](const bal::Continuar &c) {
        bal::PedidoSaldos p = pedidoSaldos(janela, dados);
        p.apurarSaldoCompleto = true;
        return bal::FechamentoBalanco(&dados.dm1().Empresas().session()).Fechou(p, corte, c);
    });
    if (!saldos)
        return saldos.error();
    dados::TDM2 &dm2 = dados.dm2();
    const auto apontar = [&](const char *conjunto, const char16_t *prefixo, const QString &indice) {
        return AbrirTabelaDaEmpresa(dados, estado.PastaExercicio, QString::fromLatin1(conjunto), prefixo, indice);
    };
    if (Status s = apontar("DM2.PlanCont", u"Cont", QStringLiteral("CODIGO E DESCRICAO")); !s)
        return s;
    (void)dm2.PlanCont.setFiltered(false);
    auto comValor = bal::PrepararContabilizacao(dm2.PlanCont, *saldos, mes, ano);
    if (!comValor)
        return comValor.error();
    if (*comValor == 0) {
        ui.mostrar(common::Interacao::Tipo::Simples,
                   QStringLiteral("Não existe conta com opção de contabilização automática \rmarcada, ou não existe "
                                  "saldo a baixar."));
        return platform::ui::silentAbort();
    }
    shell::PedidoAbertura historicos;
    historicos.conjunto = QStringLiteral("DM2.HistCont");
    historicos.pasta = estado.PastaDados;
    historicos.arquivo = QStringLiteral("HistCont.DB");
    historicos.indice = QStringLiteral("CODHIST INDEX");
    for (Status s : {apontar("DM2.PesqPlanCont", u"Cont", QStringLiteral("CODIGO E DESCRICAO")),
                     dados.AbrirTabela(historicos), apontar("DM2.LotD", u"LotD", QStringLiteral("DATA LOTE INDEX")),
                     apontar("DM2.Diario", u"Diar", QStringLiteral("LOTE INDEX"))})
        if (!s)
            return s;
    (void)dm2.PlanCont.setFilter(bal::FiltroContasABaixar());
    (void)dm2.PlanCont.setFiltered(true);

    bal::janelas::ServicosContabAutom s;
    s.listar = [&dm2] { return bal::LerContasAutomaticas(dm2.PlanCont); };
    s.gravar = [&dm2](const bal::ContaAutomatica &c) { return bal::GravarContaAutomatica(dm2.PlanCont, c); };
    s.naoBaixar = [&dm2](const bal::ContaAutomatica &c) { return bal::NaoBaixarConta(dm2.PlanCont, c.UsoVorn); };
    s.descricaoConta = [&dm2](const QString &c) {
        const QVariant v = dm2.PesqPlanCont.lookup(QString(cmp::CodCta), {c}, QString(cmp::DescrCta));
        return v.isValid() ? v.toString() : QString();
    };
    s.historicoPadrao = [&dm2](const QString &c) -> std::optional<std::array<QString, 5>> {
        const QVariant v = dm2.HistCont.lookup(QString(cmp::CodHist), {c},
                                               QStringLiteral("DescrHist1;DescrHist2;DescrHist3;DescrHist4;DescrHist5"));
        if (!v.isValid())
            return std::nullopt;
        const QVariantList l = v.toList();
        std::array<QString, 5> r;
        for (int i = 0; i < 5 && i < l.size(); ++i)
            r[static_cast<size_t>(i)] = l[i].toString();
        return r;
    };
    s.contabilizar = [&dm2](const bal::Continuar &c) {
        return bal::Contabilizar({&dm2.PlanCont, &dm2.PesqPlanCont, &dm2.LotD, &dm2.Diario}, c);
    };
    s.pesquisarConta = [&dm2](QWidget *dono) -> std::optional<QString> {
        const auto c = janelas::PesquisarContaPlano(dono, dm2, true);
        return c ? std::optional<QString>(c->codigo) : std::nullopt;
    };
    s.pesquisarHistorico = [&dm2](QWidget *dono) -> std::optional<QString> {
        if (!janelas::PesquisarHistoricoPadrao(dono, dm2))
            return std::nullopt;
        return dm2.HistCont.field(cmp::CodHist).asString();
    };
    s.calculadora = [janela] {
        common::InteracaoJanelas ui(janela.data());
        common::MostrarCalculadora(janela.data(), ui);
    };
    s.razaoDaConta = [&dados, &estado, codigo](const QString &conta) -> platform::Result<std::vector<bal::MovimentoRazao>> {
        auto r = bal::LevantaRazao(&dados.dm1().Empresas().session(), nativa(estado.PastaExercicio), codigo, variosHistoricosPorLote(dados));
        if (!r)
            return r.error();
        std::vector<bal::MovimentoRazao> daConta;
        for (auto &m : *r)
            if (m.CodCta == conta)
                daConta.push_back(std::move(m));
        return daConta;
    };
    s.erro = [janela](const QString &t) {
        common::InteracaoJanelas(janela.data()).mostrar(common::Interacao::Tipo::Erro, t);
    };
    bal::janelas::TContabAutom w(janela, bal::TituloContabilizacaoAutomatica(mes, ano), std::move(s));
    w.exec();
    return {};
}

/// Onde ficam as demonstrações e o plano que a janela delas usa.
struct ArquivosDemonstracao {
    QString pasta, demo, plano;
};

/// As demonstrações contábeis da empresa ou, no modelo geral, as da pasta de dados.
Status demonstracoes(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    const bool geral = janela->arvore().no(no).comando.nome == u"DemonstraesContbeis1Click";
    dados::TDM2 &dm2 = dados.dm2();
    bal::janelas::ServicosDemonstracao s;
    s.exercicio = janela->estado().ExercicioAtual.toInt();
    s.geral = geral;
    s.demo = &dm2.Demo;
    s.razaoSocial = campoDe(dados.dm1().Empresas(), cpb::Razao_Social);
    s.selecionar = [&dm2](const QString &codDemo, const QString &periodo) -> Status {
        // O código vem da tabela das demonstrações e o período da lista dos períodos.
        if (!bal::TipoDemonstracaoPorCodigo(codDemo) || periodo.size() > 2 ||
            !std::all_of(periodo.begin(), periodo.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            return platform::makeError(QStringLiteral("Primeiramente, selecione uma demonstração."));
        dm2.Estado.CodDemoAtual = codDemo;
        dm2.Estado.PeriodoDemo = periodo;
        if (auto r = dm2.Demo.setFilter(QStringLiteral("[CodDemo]='") + codDemo + QStringLiteral("' and [Periodo]='") +
                                        periodo + QStringLiteral("'"));
            !r.ok())
            return r;
        if (auto r = dm2.Demo.setFiltered(true); !r.ok())
            return r;
        return dm2.Demo.first();
    };
    s.pedirImportacao = [janela, &dados](const bal::PeriodoDemonstracao &periodo)
        -> std::optional<bal::janelas::ImportacaoDemonstracao> {
        // O diálogo parte das datas do período e traz o centro de custo. Sem mês
        // gravado o diálogo trocaria as datas pelas do mês do balancete: grava-se o
        // mesmo mês que ele mostraria.
        auto &config = dados.configuracao();
        for (const auto &[chave, d] :
             {std::pair{cpb::DataInicial, periodo.inicio}, std::pair{cpb::DataFinal, periodo.fim}})
            platform::logFailure(
                config.writeString(u"DadosImpressao", QString(chave), platform::text::BrDate::formatDate(d)),
                u"Demonstrações: datas propostas à importação");
        if (config.readString(u"DadosImpressao", u"Mes").isEmpty() && !janela->estado().MesBalancete.isEmpty())
            platform::logFailure(config.writeString(u"DadosImpressao", u"Mes", janela->estado().MesBalancete),
                                 u"Demonstrações: mês do diálogo da importação");
        shell::DialogoComando pedidoDialogo;
        pedidoDialogo.dialogo = QStringLiteral("TDadosImpressao");
        pedidoDialogo.tipo = QStringLiteral("Data Inicial e Data Final");
        pedidoDialogo.centroCusto = true;
        QWidget *dono = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : janela.data();
        if (!MostrarDadosImpressao(dono, janela->estado(), config, pedidoDialogo, {}))
            return std::nullopt;
        const auto v = valoresDialogo(janela, dados);
        const QDate inicio = data(v.DataInicial), fim = data(v.DataFinal);
        if (!inicio.isValid() || !fim.isValid()) {
            common::InteracaoJanelas(dono).mostrar(common::Interacao::Tipo::Erro,
                                                   QStringLiteral("Erro no intervalo de datas."));
            return std::nullopt;
        }
        return bal::janelas::ImportacaoDemonstracao{inicio, fim, v.EdtCodgCentroCusto.trimmed()};
    };
    if (!geral) {
        // A importação deixa de fora os lançamentos de encerramento do resultado; os
        // valores são sempre apurados (e ficam no plano, como os de toda apuração).
        s.apurar = [janela, &dados](const bal::janelas::ImportacaoDemonstracao &importacao)
            -> platform::Result<bal::SaldosPlano> {
            auto pedido = pedidoSaldos(janela, dados, importacao.centroCusto);
            pedido.apurarSaldoCompleto = false;
            // Sobre a janela das demonstrações, quando aberta, para que "&Cancelar" atenda.
            QWidget *dono = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : janela.data();
            return apurarNoPlano(dono, dados, [&](const bal::Continuar &c) {
                return bal::FechamentoBalanco(&dados.dm1().Empresas().session())
                    .BalanceteVerificacao(pedido, importacao.inicio, importacao.fim, c);
            });
        };
    }
    s.contas = [&dm2](const QString &coluna, const bal::SaldosPlano &saldos) {
        return bal::ContasVinculadas(dm2.PlanCont, coluna, saldos);
    };
    s.informar = [janela](const QString &t) {
        common::InteracaoJanelas(janela.data()).mostrar(common::Interacao::Tipo::Informacao, t);
    };
    bal::janelas::TDemoContab *w = nullptr;
    s.imprimir = [janela, &dados, &w](const std::vector<bal::LinhaDemonstracao> &linhas,
                                      const bal::TipoDemonstracao &tipo) -> Status {
        // O mês da data da demonstração e a folha inicial, no diálogo dos dados de
        // impressão; depois o título, que o usuário pode trocar.
        shell::DialogoComando pedidoDialogo;
        pedidoDialogo.dialogo = QStringLiteral("TDadosImpressao");
        pedidoDialogo.tipo = QStringLiteral("Mes");
        pedidoDialogo.centroCusto = true;
        if (Status st = MostrarDadosImpressao(w ? static_cast<QWidget *>(w) : janela.data(), janela->estado(),
                                              dados.configuracao(), pedidoDialogo, {});
            !st)
            return st;
        const auto v = valoresDialogo(janela, dados);
        bal::PedidoDemonstracao p;
        p.exercicio = janela->estado().ExercicioAtual.toInt();
        p.mes = v.Mes.toInt();
        if (p.mes < 1 || p.mes > 12) {
            common::InteracaoJanelas(w).mostrar(common::Interacao::Tipo::Erro, cadastros::MensagemMesInvalido());
            return platform::ui::silentAbort();
        }
        const auto titulo = platform::ui::inputQuery(w, QStringLiteral("Título do relatório"),
                                                     QStringLiteral("Digite o título do relatório:"), tipo.titulo);
        p.titulo = titulo && !titulo->trimmed().isEmpty() ? *titulo : tipo.titulo;
        p.folhaInicial = v.FolhaInicial.toInt();
        if (p.folhaInicial < 1)
            p.folhaInicial = 1;
        p.contato = campoDe(dados.dm1().Empresas(), cpb::Pessoa_p_Contato);
        p.crc = campoDe(dados.dm1().Contador(), cpb::CRC);
        return mostrar(janela, dados, bal::ImprimirDemonstracao(linhas, empresaContabil(dados), p), tipo.imagem,
                       QStringLiteral("%1-%2.jpg").arg(p.mes, 2, 10, QLatin1Char('0')).arg(p.exercicio), w);
    };
    // No modelo geral, as demonstrações e o plano gerais da pasta de dados.
    const auto arquivos = [janela, &dados, geral]() -> platform::Result<ArquivosDemonstracao> {
        const QString codigo = geral ? QString() : dados.empresaAtual().codigoEmpresaAtual();
        const auto demo = geral ? platform::Result<QString>(QStringLiteral("Demo.DB"))
                                : tabelas::NomeArquivoEmpresa(u"Demo", codigo);
        const auto plano = geral ? platform::Result<QString>(QStringLiteral("Cont.DB")) : bal::ArquivoPlano(codigo);
        if (!demo)
            return demo.error();
        if (!plano)
            return plano.error();
        return ArquivosDemonstracao{nativa(geral ? janela->estado().PastaDados : janela->estado().PastaExercicio),
                                    *demo, *plano};
    };
    platform::db::Session &sessao = dados.dm1().Empresas().session();
    s.contasDaLinha = [arquivos, &sessao](const bal::TipoDemonstracao &tipo, const QString &codigoLinha,
                                          const bal::SaldosPlano *saldos)
        -> platform::Result<std::vector<bal::ContaDaLinha>> {
        const auto a = arquivos();
        if (!a)
            return a.error();
        return bal::LerContasDaLinha(&sessao, a->pasta, a->plano, tipo, codigoLinha, saldos);
    };
    s.escolherConta = [&dm2, &w]() -> std::optional<QString> {
        const auto conta = janelas::PesquisarContaPlano(w, dm2, false);
        return conta ? std::optional<QString>(conta->codigo) : std::nullopt;
    };
    s.vincular = [arquivos, &sessao](const bal::TipoDemonstracao &tipo, const QString &conta,
                                     const QString &codigoLinha) -> Status {
        const auto a = arquivos();
        if (!a)
            return a.error();
        platform::db::Table plano(&sessao);
        plano.setDatabaseName(a->pasta);
        plano.setTableName(a->plano);
        if (Status s = plano.open(); !s)
            return s;
        return bal::VincularConta(plano, tipo, conta, codigoLinha);
    };
    s.perguntarGrau = [&w] {
        return platform::ui::inputQuery(w, QStringLiteral("Informe o grau mínimo:"),
                                        QStringLiteral("Considerar somente contas com grau igual ou superior a:"),
                                        QStringLiteral("5"));
    };
    s.contasNaoConfiguradas = [arquivos, &sessao](const bal::TipoDemonstracao &tipo, int grau,
                                                  const bal::SaldosPlano *saldos) -> platform::Result<QStringList> {
        const auto a = arquivos();
        if (!a)
            return a.error();
        return bal::ContasNaoConfiguradas(&sessao, a->pasta, a->plano, tipo, grau, saldos);
    };
    s.copiarParaAreaTransferencia = [&w](const QString &texto) {
        common::InteracaoJanelas(w).copiarParaAreaTransferencia(texto);
    };
    s.imprimirConfiguracao = [janela, &dados, arquivos, &sessao, &w](const bal::TipoDemonstracao &tipo,
                                                                     const QString &periodo) -> Status {
        const auto a = arquivos();
        if (!a)
            return a.error();
        auto linhas = bal::LerConfiguracaoDemonstracao(&sessao, a->pasta, a->demo, a->plano, tipo, periodo);
        if (!linhas)
            return linhas.error();
        return mostrar(janela, dados,
                       bal::ImprimirConfiguracaoDemonstracao(*linhas, empresaContabil(dados),
                                                             bal::TituloConfiguracao(tipo), QDateTime::currentDateTime()),
                       {}, {}, w);
    };
    s.confirmar = [&w](const QString &pergunta) { return common::InteracaoJanelas(w).simCancelar(pergunta); };
    s.linhasGerais = [janela, &dados](const QString &codDemo) {
        return bal::LerLinhasParaCopia(&dados.dm1().Empresas().session(), nativa(janela->estado().PastaDados),
                                       QStringLiteral("Demo.DB"), codDemo, std::nullopt);
    };
    s.linhasOutraEmpresa = [janela, &dados, &w](const QString &codDemo, const QString &periodo)
        -> platform::Result<std::vector<bal::LinhaDemonstracao>> {
        common::InteracaoJanelas ui(w);
        const auto exercicio = platform::ui::inputQuery(w, QStringLiteral("Cópia de Demonstração"),
                                                        QStringLiteral("Informe o exercício:"),
                                                        janela->estado().ExercicioAtual);
        if (!exercicio)
            return platform::ui::silentAbort();
        const shell::VerificacaoExercicio v = shell::ExercicioFalso(janela->estado(), *exercicio);
        for (const QString &m : v.mensagens)
            ui.mostrar(common::Interacao::Tipo::Erro, m);
        if (v.falso)
            return platform::ui::silentAbort();
        const auto arquivo = PlanoDeOutraEmpresa(janela, dados, w, *exercicio, QStringLiteral("Demo"));
        if (!arquivo)
            return platform::ui::silentAbort();
        const QFileInfo info(*arquivo);
        if (!info.exists()) {
            ui.mostrar(common::Interacao::Tipo::Erro, QStringLiteral("Tabela inexistente."));
            return platform::ui::silentAbort();
        }
        return bal::LerLinhasParaCopia(&dados.dm1().Empresas().session(), info.path(), info.fileName(), codDemo,
                                       periodo);
    };
    s.exportarPlanilha = [&dm2, &w]() -> Status {
        auto texto = cadastros::TextoConjuntoParaPlanilha(dm2.Demo);
        if (!texto)
            return texto.error();
        common::InteracaoJanelas ui(w);
        ui.copiarParaAreaTransferencia(*texto);
        ui.mostrar(common::Interacao::Tipo::Informacao, cadastros::MensagemDadosCopiados());
        return {};
    };
    s.pesquisar = [&dm2, &w](const QString &legenda) -> Status {
        // A pesquisa move o conjunto já filtrado pela demonstração e pelo período.
        janelas::TPesquisaDemonstracao pesquisa(w, dm2.Demo, legenda);
        pesquisa.exec();
        return {};
    };
    s.calculadora = [&w] {
        common::InteracaoJanelas ui(w);
        common::MostrarCalculadora(w, ui);
    };
    bal::janelas::TDemoContab janelaDemo(janela, std::move(s));
    w = &janelaDemo;
    janelaDemo.exec();
    return {};
}

/// As linhas de uma conta do diário da empresa, com a exclusão pelo conjunto do diário.
void visualizarRazaoPorConta(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono)
{
    if (!janela)
        return;
    dados::TDM2 &dm2 = dados.dm2();
    const QString pasta = nativa(janela->estado().PastaExercicio);
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    common::InteracaoJanelas ui(dono);
    bal::janelas::ServicosRazaoPorConta s;
    s.linhas = [&dados, pasta, codigo](const QString &conta) {
        return bal::LinhasDaConta(&dados.dm1().Empresas().session(), pasta, codigo, conta);
    };
    s.descricaoConta = [&dm2](const QString &c) {
        const QVariant v = dm2.PlanCont.lookup(QString(cmp::CodCta), {c}, QString(cmp::DescrCta));
        return v.isValid() ? v.toString().trimmed() : QString();
    };
    s.confirmar = [&ui](const QString &p) { return ui.simCancelar(p); };
    s.excluir = [&dm2](const bal::LinhaRazaoConta &l) { return bal::ExcluirLinhaDoDiario(dm2.LotD, dm2.Diario, l); };
    s.informar = [&ui](const QString &t) { ui.mostrar(common::Interacao::Tipo::Erro, t); };
    ligarPesquisasRazao(janela, dados, s.pesquisarConta, nullptr, false);
    bal::janelas::TFrmVisualizarRazaoPorConta w(dono, std::move(s));
    w.exec();
}

} // namespace

bal::EmpresaContabil EmpresaContabilAtual(ModulosFiscais &dados) { return empresaContabil(dados); }

/// "Transportar saldo final do exercício anterior": os saldos do ano anterior, refeitos
/// em 31/12, vão para o saldo inicial do plano da empresa aberto no plano de contas.
void transportarSaldo(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono)
{
    if (!janela)
        return;
    const int anterior = janela->estado().ExercicioAtual.toInt() - 1;
    bal::janelas::ServicosTransporte s;
    s.transportar = [janela, &dados, anterior, dono](const bal::Continuar &continuar) {
        bal::PedidoTransporte p;
        p.pastaExercicioAnterior = QDir(nativa(janela->estado().PastaDados)).filePath(QString::number(anterior));
        p.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
        p.exercicioAnterior = anterior;
        p.confirmar = [dono](const QString &pergunta) {
            common::InteracaoJanelas pergunta_ui(dono);
            return pergunta_ui.simNao(pergunta);
        };
        return bal::TransportarSaldoAnterior(&dados.dm1().Empresas().session(), dados.dm2().PlanCont, p, continuar);
    };
    s.erro = [dono](const QString &texto) {
        common::InteracaoJanelas(dono).mostrar(common::Interacao::Tipo::Erro, texto);
    };
    s.informar = [dono](const QString &texto) {
        common::InteracaoJanelas(dono).mostrar(common::Interacao::Tipo::Informacao, texto);
    };
    s.copiar = [dono](const QString &texto) { common::InteracaoJanelas(dono).copiarParaAreaTransferencia(texto); };
    QPointer<bal::janelas::TFrmTrnspSldoAnteriorContabil> transporte =
        new bal::janelas::TFrmTrnspSldoAnteriorContabil(dono, std::move(s));
    transporte->setAttribute(Qt::WA_DeleteOnClose);
    transporte->exec();
}

/// "Verificar configuração da DRE": o período e o centro de custo no diálogo, os
/// saldos do período sem o encerramento e a conferência das contas de resultado.
void verificarDRE(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono)
{
    if (!janela)
        return;
    common::InteracaoJanelas ui(dono);
    ui.mostrar(common::Interacao::Tipo::Informacao,
               QStringLiteral("Atenção! Antes de executar esta opção é necessário\r  realizar a apuração do período "
                              "desejado para o \r              perfeito levantamento."));
    shell::DialogoComando pedidoDialogo;
    pedidoDialogo.dialogo = QStringLiteral("TDadosImpressao");
    pedidoDialogo.tipo = QStringLiteral("Data Inicial e Data Final");
    pedidoDialogo.centroCusto = true;
    if (!MostrarDadosImpressao(dono, janela->estado(), dados.configuracao(), pedidoDialogo, {}))
        return;
    const auto v = valoresDialogo(janela, dados);
    const QDate inicio = data(v.DataInicial), fim = data(v.DataFinal);
    if (!inicio.isValid() || !fim.isValid()) {
        ui.mostrar(common::Interacao::Tipo::Erro, QStringLiteral("Erro no intervalo de datas."));
        return;
    }
    auto pedido = pedidoSaldos(janela, dados, v.EdtCodgCentroCusto.trimmed());
    pedido.apurarSaldoCompleto = false;
    auto saldos = apurarNoPlano(dono, dados, [&](const bal::Continuar &c) {
        return bal::FechamentoBalanco(&dados.dm1().Empresas().session()).BalanceteVerificacao(pedido, inicio, fim, c);
    });
    if (!saldos) {
        ui.mostrar(common::Interacao::Tipo::Erro, platform::ui::isSilentAbort(saldos.error())
                                                      ? QStringLiteral("A apuração do saldo atualizado foi cancelada.")
                                                      : saldos.error().text());
        return;
    }
    auto configuracao = bal::LerConfiguracaoDRE(&dados.dm1().Empresas().session(), pedido.pastaExercicio,
                                                pedido.codigoEmpresa);
    if (!configuracao) {
        ui.mostrar(common::Interacao::Tipo::Erro, configuracao.error().text());
        return;
    }
    const QStringList erros = bal::ConferirConfiguracaoDRE(*saldos, configuracao->first, configuracao->second);
    if (!erros.isEmpty())
        ui.copiarParaAreaTransferencia(erros.join(QString()));
    ui.mostrar(common::Interacao::Tipo::Informacao, bal::MensagemConferenciaDRE(erros));
}

/// "Imprimir Plano de Contas Geral" do plano de contas: o mês no diálogo e a listagem
/// do plano geral da pasta de dados, com o código referencial ("Ref.").
Status imprimirPlanoGeral(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono)
{
    if (!janela)
        return platform::ui::silentAbort();
    shell::DialogoComando pedidoDialogo;
    pedidoDialogo.dialogo = QStringLiteral("TDadosImpressao");
    pedidoDialogo.tipo = QStringLiteral("Mes");
    pedidoDialogo.textoStatus = QStringLiteral("Listagem de Plano de Contas");
    if (!MostrarDadosImpressao(dono, janela->estado(), dados.configuracao(), pedidoDialogo, {}))
        return platform::ui::silentAbort();
    const auto v = valoresDialogo(janela, dados);
    auto plano = bal::LerPlano(&dados.dm1().Empresas().session(), nativa(janela->estado().PastaDados),
                               QStringLiteral("Cont.DB"));
    if (!plano)
        return plano.error();
    bal::PedidoListagemPlano p{ultimoDiaDoMes(janela, v), QDate::currentDate(), v.FolhaInicial.toInt(), true};
    return mostrar(janela, dados, bal::ImprimirPlanoContas(*plano, empresaContabil(dados), p), {}, {}, dono);
}

cadastros::ValoresDadosImpressao ValoresDialogoContabil(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    return valoresDialogo(janela, dados);
}

Status MostrarRelatorioContabil(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                platform::report::Document doc, const QString &tipoJpg, const QString &nomeJpg,
                                QWidget *dono)
{
    return mostrar(janela, dados, std::move(doc), tipoJpg, nomeJpg, dono);
}

std::optional<Status> AbrirListagemContabil(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                            int no)
{
    if (!janela)
        return platform::ui::silentAbort();
    const QString comando = janela->arvore().no(no).comando.nome;
    if (comando != u"PlanilhadeLanamentos1Click" && comando != u"RelacaoCCAClick" &&
        comando != u"RelatHistoricosPadroesClick")
        return std::nullopt;
    return listagemContabil(janela, dados, comando);
}

void DefinirDestinoDosBalancos(std::function<void(platform::report::Document)> destino)
{
    destinoDosBalancos() = std::move(destino);
}

void RegistrarJanelasBalancos(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    const auto registrar = [&](const char *classe, std::function<Status(int)> acao) {
        principal.registrarJanela(QString::fromLatin1(classe), [janela, acao](int no, bool) -> Status {
            if (!janela)
                return platform::ui::silentAbort();
            return acao(no);
        });
    };
    registrar("TBalancete", [janela, &dados](int no) { return balancete(janela, dados, no); });
    registrar("TBalancoPatrimonial", [janela, &dados](int no) { return balanco(janela, dados, no); });
    registrar("TImprimeDiario", [janela, &dados](int no) { return diario(janela, dados, no); });
    registrar("TImprimePlanoContas", [janela, &dados](int no) { return planoContas(janela, dados, no); });
    registrar("TApuraRazao", [janela, &dados](int) { return razao(janela, dados, false); });
    registrar("TApuraRazao2", [janela, &dados](int) { return razao(janela, dados, true); });
    Ganchos().visualizarRazaoPorConta = [janela](ModulosFiscais &d, QWidget *dono) {
        visualizarRazaoPorConta(janela, d, dono);
    };
    Ganchos().transportarSaldo = [janela](ModulosFiscais &d, QWidget *dono) { transportarSaldo(janela, d, dono); };
    Ganchos().verificarDRE = [janela](ModulosFiscais &d, QWidget *dono) { verificarDRE(janela, d, dono); };
    Ganchos().imprimirPlanoGeral = [janela](ModulosFiscais &d, QWidget *dono) {
        const Status s = imprimirPlanoGeral(janela, d, dono);
        if (!s && !platform::ui::isSilentAbort(s.error()))
            common::InteracaoJanelas(dono).mostrar(common::Interacao::Tipo::Erro, s.error().text());
    };
    registrar("TDemoContab", [janela, &dados](int no) { return demonstracoes(janela, dados, no); });
    registrar("TContabAutom", [janela, &dados](int) { return contabilizacaoAutomatica(janela, dados); });
}

} // namespace fiscal::integracao
