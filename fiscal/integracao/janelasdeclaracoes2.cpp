// O arquivo do IPM e as janelas da DFC/GI do Paraná, da DES e do MANAD/SINCO ligados ao menu "Ferramentas".
#include "fiscal/integracao/janelasdeclaracoes.h"
#include "fiscal/balancos/fechamentobalanco.h"

#include "fiscal/damef/janelas/janeladamef.h"
#include "fiscal/des/janelas/janelades.h"
#include "fiscal/dfcpr/janelas/janeladfcgi.h"
#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/integracao/aberturaempresa.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/dialogosrelatorio.h"
#include "common/regras/calendario.h"
#include "common/regras/pastagravacao.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracao/janelasmanad.h"
#include "fiscal/ipm/ipm.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace fiscal::integracao {

namespace {

// "Arquivo TXT para IPM": a empresa escolhida, o livro de saídas do exercício e o
// arquivo gravado onde o usuário pedir.
platform::Status exportarIpm(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    if (dados.dm1().Empresas().isEmpty()) {
        platform::ui::showInformation(janela, QStringLiteral("Primeiramente, cadastre uma empresa."));
        return platform::ui::silentAbort();
    }
    if (!EscolherEmpresa(janela, dados, janela))
        return platform::ui::silentAbort();
    const ipm::EmpresaIpm empresa = ipm::LerEmpresaIpm(dados.dm1().Empresas());
    if (const auto s = ipm::ConferirEmpresaIpm(empresa); !s) {
        platform::ui::showInformation(janela, s.error().message);
        return platform::ui::silentAbort();
    }
    const QString pastaExercicio = janela->estado().PastaExercicio;
    if (const auto s = AbrirTabelaDaEmpresa(dados, pastaExercicio, QStringLiteral("DM2.Saidas"), u"Said",
                                            QStringLiteral("DATA INDEX"));
        !s)
        return platform::ui::silentAbort();
    const auto arquivo =
        ipm::ExportarIpm(&dados.dm1().sessao(), dados.pastas().exercicio, dados.pastas().exercicioAtual, empresa);
    if (!arquivo) {
        platform::ui::showError(janela, declaracoes::MensagemErroExportacao(arquivo.error()));
        return platform::ui::silentAbort();
    }
    const QString nome = declaracoes::SomenteNumero(empresa.inscricaoEstadual) + QStringLiteral(".TXT");
    // O diálogo começa no disquete do escritório ("A:\\").
    const QString inicio = QDir(comum::PastaInicialGravacao({}, QStringLiteral("A:\\"))).filePath(nome);
    const QString caminho = comum::ArquivoDoDialogo(
        QFileDialog::getSaveFileName(janela, QStringLiteral("Salvar"), inicio,
            QStringLiteral("Arquivos de texto (*.txt)")));
    if (caminho.isEmpty())
        return {};
    if (const auto s = declaracoes::GravarArquivoDeclaracao(caminho, arquivo->conteudo); !s) {
        platform::ui::showError(janela, declaracoes::MensagemErroExportacao(s.error()));
        return platform::ui::silentAbort();
    }
    platform::ui::showInformation(janela, ipm::MensagemFimIpm(*arquivo));
    return {};
}

// A configuração da janela na seção "Tabelas" das preferências do programa.
template <class Servicos>
void ligarConfiguracao(Servicos &s, ModulosFiscais &dados, const char16_t *contexto)
{
    s.lerConfiguracao = [&dados](const QString &chave, const QString &padrao) {
        return dados.configuracao().readString(u"Tabelas", chave, padrao);
    };
    s.gravarConfiguracao = [&dados, contexto](const QString &chave, const QString &valor) {
        platform::logFailure(dados.configuracao().writeString(u"Tabelas", chave, valor), contexto);
    };
}

// O diálogo de gravar do arquivo `nome`, aberto na pasta lembrada.
std::function<std::optional<QString>(QWidget *, const QString &)> salvarNaPasta(const QString &titulo,
                                                                                const QString &nome)
{
    return [titulo, nome](QWidget *dono, const QString &pasta) -> std::optional<QString> {
        const QString escolhido =
            comum::ArquivoDoDialogo(
                QFileDialog::getSaveFileName(dono, titulo, pasta.isEmpty() ? nome : QDir(pasta).filePath(nome),
                    QStringLiteral("Arquivos de texto (*.txt);;Todos (*.*)")));
        if (escolhido.isEmpty())
            return std::nullopt;
        return escolhido;
    };
}

void lerEmpresaDes(ModulosFiscais &dados, des::janelas::ServicosDes &s)
{
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    s.codigoEmpresa = empresas.field(fiscal::campos::Codigo).asString();
    s.razaoSocial = empresas.field(fiscal::campos::Razao_Social).asString();
}

des::janelas::ServicosDes servicosDes(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    des::janelas::ServicosDes s;
    lerEmpresaDes(dados, s);
    s.exercicio = dados.pastas().exercicioAtual;
    s.empresaAtual = [&dados](des::janelas::ServicosDes &x) { lerEmpresaDes(dados, x); };
    s.pesquisarEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
    ligarConfiguracao(s, dados, u"gravando a configuração da exportação da DES");
    s.salvarComo = salvarNaPasta(QStringLiteral("Salvar DES"), QStringLiteral("DES.txt"));
    s.exportar = [janela, &dados](const des::PeriodoDes &periodo) -> platform::Result<des::ArquivoDes> {
        if (!janela)
            return platform::ui::silentAbort();
        // O menu da DES não pede empresa: sem nenhuma cadastrada, não há livro a ler.
        if (dados.dm1().Empresas().isEmpty()) {
            platform::ui::showInformation(janela, QStringLiteral("Primeiramente, cadastre uma empresa."));
            return platform::ui::silentAbort();
        }
        const QString pastaExercicio = janela->estado().PastaExercicio;
        if (const auto s = AbrirTabelaDaEmpresa(dados, pastaExercicio, QStringLiteral("DM2.Servicos"), u"Serv",
                                                QStringLiteral("DATA INDEX"));
            !s)
            return s.error();
        platform::db::Dataset &empresas = dados.dm1().Empresas();
        des::OrigemDes origem;
        origem.sessao = &dados.dm1().sessao();
        origem.pastaDados = dados.pastas().dados;
        origem.pastaExercicio = dados.pastas().exercicio;
        origem.empresa.codigo = empresas.field(fiscal::campos::Codigo).asString();
        origem.empresa.inscricaoMunicipal = empresas.field(fiscal::campos::Inscricao_Municipal).asString();
        return des::ExportarDes(origem, periodo);
    };
    return s;
}

void lerEmpresaDfc(ModulosFiscais &dados, dfcpr::janelas::ServicosDfcGi &s)
{
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    s.codigoEmpresa = empresas.field(fiscal::campos::Codigo).asString();
    s.razaoSocial = empresas.field(fiscal::campos::Razao_Social).asString();
}

dfcpr::janelas::ServicosDfcGi servicosDfcGi(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    dfcpr::janelas::ServicosDfcGi s;
    lerEmpresaDfc(dados, s);
    s.exercicio = dados.pastas().exercicioAtual;
    s.empresaAtual = [&dados](dfcpr::janelas::ServicosDfcGi &x) { lerEmpresaDfc(dados, x); };
    s.pesquisarEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
    ligarConfiguracao(s, dados, u"gravando a configuração da exportação da DFC/GI");
    s.crcContador = [&dados] { return dados.dm1().Contador().field(fiscal::campos::CRC).asString(); };
    s.salvarComo = salvarNaPasta(QStringLiteral("Salvar DFC/GI"), QStringLiteral("DFC_GI.txt"));
    s.exportar = [janela, &dados](const dfcpr::PedidoDfcGi &pedido) -> platform::Result<dfcpr::ArquivoDfcGi> {
        if (!janela)
            return platform::ui::silentAbort();
        const QString pastaExercicio = janela->estado().PastaExercicio;
        // As tabelas que faltam são criadas pela janela principal, depois de perguntar.
        for (const auto &[conjunto, prefixo] : {std::pair{u"DM2.Entradas", u"Entr"}, std::pair{u"DM2.Saidas", u"Said"},
                                                std::pair{u"DM2.Receitas", u"Rece"}})
            if (const auto s = AbrirTabelaDaEmpresa(dados, pastaExercicio, QString::fromUtf16(conjunto), prefixo); !s)
                return platform::ui::silentAbort();
        platform::db::Dataset &empresas = dados.dm1().Empresas();
        dfcpr::OrigemDfcGi origem;
        origem.sessao = &dados.dm1().sessao();
        origem.pastaExercicio = dados.pastas().exercicio;
        origem.empresa.codigo = empresas.field(fiscal::campos::Codigo).asString();
        origem.empresa.inscricaoEstadual = empresas.field(fiscal::campos::Inscricao_Estadual).asString();
        origem.empresa.cnpj = empresas.field(fiscal::campos::CGC_MF).asString();
        origem.empresa.optanteSimples = empresas.field(fiscal::campos::Optante_pelo_Simples).asBool();
        return dfcpr::ExportarDfcGi(origem, pedido);
    };
    return s;
}

// A configuração da DAMEF da empresa atual (DAMEF_C): a linha é incluída quando a
// empresa ainda não tem uma, com a fonte das despesas pela opção pelo Simples.
// Com `gravar`, a configuração dada é gravada na linha.
platform::Result<damef::janelas::ConfiguracaoDamef>
configuracaoDamef(ModulosFiscais &dados, const damef::janelas::ConfiguracaoDamef *gravar)
{
    namespace C = fiscal::campos;
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    platform::db::Table t(&dados.dm1().sessao());
    t.setDatabaseName(dados.pastas().dados);
    t.setTableName(QStringLiteral("DAMEF_C.DB"));
    if (const auto r = t.open(); !r)
        return r.error();
    const QString codigo = empresas.field(C::Codigo).asString();
    const QStringList campos = damef::CamposDespesasDamef();
    const auto achou = t.findKey({codigo});
    if (!achou)
        return achou.error();
    if (!*achou || gravar) {
        if (const auto r = *achou ? t.edit() : t.append(); !r)
            return r.error();
        if (!*achou) {
            t.field(C::CodgEmpr).setValue(codigo);
            t.field(C::RazaoSocial).setValue(empresas.field(C::Razao_Social).asString());
            t.field(C::CNPJ).setValue(empresas.field(C::CGC_MF).asString());
            t.field(C::InscEstd).setValue(empresas.field(C::Inscricao_Estadual).asString());
            t.field(C::CodgEmprVornFolha).setValue(empresas.field(C::CodEmpresaDP).asString());
            t.field(C::ContabCaixa).setValue(empresas.field(C::Optante_pelo_Simples).asBool() ? QStringLiteral("X")
                                                                                              : QStringLiteral("C"));
        }
        if (gravar) {
            bool ok = t.field(C::ContabCaixa).setValue(gravar->contabCaixa);
            if (gravar->inicial.isValid())
                ok = ok && t.field(C::PeriodoDtInic).setValue(gravar->inicial);
            if (gravar->final.isValid())
                ok = ok && t.field(C::PeriodoDtFinl).setValue(gravar->final);
            for (int i = 0; ok && i < campos.size(); ++i)
                ok = t.field(campos[i]).setValue(gravar->contas.value(i));
            if (!ok) {
                (void)t.cancel();
                return platform::makeError(QStringLiteral("Não foi possível preencher a configuração da DAMEF."),
                                           QStringLiteral("DAMEF_C.DB"));
            }
        }
        if (const auto r = t.post(); !r) {
            (void)t.cancel();
            return r.error();
        }
    }
    damef::janelas::ConfiguracaoDamef c;
    c.contabCaixa = t.field(C::ContabCaixa).asString();
    c.inicial = t.field(C::PeriodoDtInic).asDate();
    c.final = t.field(C::PeriodoDtFinl).asDate();
    for (const QString &campo : campos)
        c.contas << t.field(campo).asString().trimmed();
    return c;
}

damef::EmpresaDamef empresaDamef(ModulosFiscais &dados)
{
    namespace C = fiscal::campos;
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    return {empresas.field(C::Codigo).asString(), empresas.field(C::Razao_Social).asString(),
            empresas.field(C::CGC_MF).asString(), empresas.field(C::Inscricao_Estadual).asString()};
}

/// A conta escolhida: do livro caixa, ou do plano de contas da empresa atual (aberto
/// a cada pesquisa, para seguir a troca de empresa dentro da janela).
std::optional<QString> pesquisarContaDamef(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                           QWidget *dono, bool caixa)
{
    if (!janela)
        return std::nullopt;
    if (caixa)
        return PesquisarCadastro(dono, dados.dm1().ContasCx(), pesquisas::TipoPesquisaIncremental::ContaCaixa,
                                 fiscal::campos::CodConta);
    if (!AbrirTabelaDaEmpresa(dados, janela->estado().PastaExercicio, QStringLiteral("DM2.PesqPlanCont"), u"Cont",
                              QStringLiteral("CODIGO E DESCRICAO")))
        return std::nullopt;
    const auto conta = janelas::PesquisarContaPlano(dono, dados.dm2(), true);
    if (!conta)
        return std::nullopt;
    return conta->codigo;
}

damef::janelas::ServicosDamef servicosDamef(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    damef::janelas::ServicosDamef s;
    s.empresa = empresaDamef(dados);
    s.exercicio = dados.pastas().exercicioAtual.toInt();
    if (const auto c = configuracaoDamef(dados, nullptr); !c)
        platform::logFailure(platform::Status(c.error()), u"lendo a configuração da DAMEF");
    else
        s.configuracao = *c;
    s.gerar = [janela, &dados](const QDate &de, const QDate &ate,
                               const damef::AndamentoDamef &andamento) -> platform::Result<damef::DeclaracaoDamef> {
        if (!janela)
            return platform::ui::silentAbort();
        const damef::EmpresaDamef empresa = empresaDamef(dados);
        auto *sessao = &dados.dm1().sessao();
        // Tudo é lido e somado antes de tocar nas linhas da declaração: uma falha
        // deixa a declaração gravada como estava.
        const auto livros = damef::LerLivrosDamef(sessao, dados.pastas().exercicio, empresa.codigo, de, ate, andamento);
        if (!livros)
            return livros.error();
        auto config = configuracaoDamef(dados, nullptr);
        if (!config)
            return config.error();
        config->inicial = de;
        config->final = ate;
        if (const auto r = configuracaoDamef(dados, &*config); !r)
            return r.error();
        std::map<QString, QString> contas;
        const QStringList campos = damef::CamposDespesasDamef();
        for (int i = 0; i < campos.size(); ++i)
            contas[campos[i]] = config->contas.value(i);
        std::map<QString, platform::text::Currency> saldos;
        if (config->contabCaixa == u"X") {
            const auto caixa = damef::SaidasCaixaPorConta(sessao, dados.pastas().exercicio, empresa.codigo, de, ate);
            if (!caixa)
                return caixa.error();
            saldos = *caixa;
        } else if (config->contabCaixa == u"C") {
            // Pela contabilidade: os saldos do plano nas datas e no centro de custo que o
            // diálogo dos dados de impressão pede (independentes do período da
            // declaração), sem os lançamentos de encerramento. Cancelar para sem mensagem.
            shell::DialogoComando dialogo;
            dialogo.dialogo = QStringLiteral("TDadosImpressao");
            dialogo.tipo = QStringLiteral("Data Inicial e Data Final");
            dialogo.centroCusto = true;
            QWidget *dono = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : janela.data();
            if (platform::Status s = MostrarDadosImpressao(dono, janela->estado(), dados.configuracao(), dialogo); !s)
                return s.error();
            const auto lido = [&dados](const char16_t *nome) {
                return dados.configuracao().readString(u"DadosImpressao", QString::fromUtf16(nome));
            };
            const auto inicioSaldos = comum::LerData(lido(u"DataInicial"));
            const auto fimSaldos = comum::LerData(lido(u"DataFinal"));
            if (!inicioSaldos || !fimSaldos)
                return platform::makeError(QStringLiteral("Datas inválidas no período dos saldos."));
            balancos::PedidoSaldos pedido;
            pedido.pastaExercicio = dados.pastas().exercicio;
            pedido.codigoEmpresa = empresa.codigo;
            pedido.exercicio = inicioSaldos->year();
            pedido.centroCusto = lido(u"EdtCodgCentroCusto").trimmed();
            pedido.apurarSaldoCompleto = false;
            auto plano = balancos::FechamentoBalanco(sessao).BalanceteVerificacao(pedido, *inicioSaldos, *fimSaldos);
            if (!plano)
                return plano.error();
            for (const balancos::SaldoConta &conta : plano->contas)
                saldos.emplace(conta.CodCta, conta.SaldoAtual);
        }
        damef::DeclaracaoDamef d = damef::GerarDamef(livros->entradas, livros->saidas, contas, saldos);
        if (const auto r = damef::GravarDamef(sessao, dados.pastas().dados, empresa, de, ate, d); !r)
            return r.error();
        return d;
    };
    s.ler = [&dados](const QDate &de, const QDate &ate) {
        return damef::LerDamef(&dados.dm1().sessao(), dados.pastas().dados, empresaDamef(dados).codigo, de, ate);
    };
    s.gravar = [&dados](const QDate &de, const QDate &ate, const damef::DeclaracaoDamef &d) {
        return damef::GravarDamef(&dados.dm1().sessao(), dados.pastas().dados, empresaDamef(dados), de, ate, d);
    };
    s.periodos = [&dados] {
        return damef::PeriodosDamef(&dados.dm1().sessao(), dados.pastas().dados, empresaDamef(dados).codigo);
    };
    s.excluir = [&dados](const QDate &de, const QDate &ate) {
        return damef::ExcluirDamef(&dados.dm1().sessao(), dados.pastas().dados, empresaDamef(dados).codigo, de, ate);
    };
    s.gravarConfiguracao = [&dados](const damef::janelas::ConfiguracaoDamef &c) -> platform::Status {
        if (const auto r = configuracaoDamef(dados, &c); !r)
            return r.error();
        return {};
    };
    s.pesquisarConta = [janela, &dados](QWidget *dono, bool caixa) {
        return pesquisarContaDamef(janela, dados, dono, caixa);
    };
    s.trocarEmpresa = [janela, &dados](QWidget *dono) -> std::optional<damef::janelas::ServicosDamef> {
        if (!janela || !EscolherEmpresa(janela, dados, dono))
            return std::nullopt;
        return servicosDamef(janela, dados);
    };
    s.mostrarPrevia = [janela, &dados](QWidget *dono, platform::report::Document documento) {
        if (!janela)
            return;
        shell::EstadoPrincipal &estado = janela->estado();
        estado.TipoRltrJpg = QStringLiteral("DAMEF");
        estado.NomeRltrJpg = estado.ExercicioAtual;
        comum::MostrarPrevia(std::move(documento), ContextoPreviaFiscal(estado, dados), true, dono);
    };
    return s;
}

} // namespace

void RegistrarJanelasDeclaracoesFerramentas(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TFrmIPM"),
                              [janela, &dados](int, bool) -> platform::Status { return exportarIpm(janela, dados); });
    // A empresa já foi conferida e escolhida pelo comando do menu.
    principal.registrarJanela(QStringLiteral("TExportaDFC_GI_PR"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        dfcpr::janelas::MostrarExportaDfcGi(janela, servicosDfcGi(janela, dados));
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmDamefMG"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        // O plano da empresa atual, aberto (ou criado, se o usuário quiser) antes da
        // janela: sem ele a janela não abre.
        if (!AbrirTabelaDaEmpresa(dados, janela->estado().PastaExercicio, QStringLiteral("DM2.PesqPlanCont"), u"Cont",
                                  QStringLiteral("CODIGO E DESCRICAO")))
            return platform::ui::silentAbort();
        damef::janelas::MostrarDamef(janela, servicosDamef(janela, dados));
        // o plano aberto pelas pesquisas (F2) da janela
        dados.dm2().PesqPlanCont.close();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TExportaDES"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        des::janelas::MostrarExportaDes(janela, servicosDes(janela, dados));
        return {};
    });
    RegistrarJanelasManad(principal, dados);
}

} // namespace fiscal::integracao
