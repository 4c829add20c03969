// As janelas do livro caixa ligadas aos menus do programa fiscal.
#include "fiscal/integracao/janelascaixa.h"
#include "fiscal/integracao/aberturaempresa.h"

#include "common/regras/contatosuporte.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/caixa/janelas/janelalivrocaixa.h"
#include "fiscal/caixa/janelas/cadastrocaixa.h"
#include "fiscal/caixa/janelas/integracaixa.h"
#include "fiscal/caixa/janelas/itgrdiariocaixa.h"
#include "fiscal/caixa/janelas/selecionacaixa.h"
#include "fiscal/caixa/listascadastro.h"
#include "fiscal/caixa/verificalivros.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracao/janelascadastros.h"
#include "fiscal/cadastros/janelas/cadastrofornecedores.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/titulos/janelas/contas.h"
#include "fiscal/titulos/janelas/rltrctas.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/messagebox.h"
#include "platform/db/tablefile.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>

namespace fiscal::integracao {

namespace {

namespace c = fiscal::campos;

/// O cadastro do sistema aberto (o erro volta para o limite do comando).
platform::Status abrirCadastro(platform::db::Table &t)
{
    return t.isActive() ? platform::Status() : t.open();
}

/// A pesquisa incremental de `tipo` sobre `conjunto`: o `campo` da linha escolhida.
std::function<std::optional<QString>(QWidget *)> pesquisa(platform::db::Table &conjunto,
                                                          pesquisas::TipoPesquisaIncremental tipo,
                                                          const QString &campo)
{
    return [&conjunto, tipo, campo](QWidget *dono) -> std::optional<QString> {
        if (!conjunto.isActive())
            return std::nullopt;
        janelas::TPesquisaIncremental p(dono, tipo, conjunto);
        if (p.exec() != QDialog::Accepted || conjunto.isEmpty())
            return std::nullopt;
        return conjunto.field(campo).asString();
    };
}

janelas::ServicosLancaCaixa servicosLancamento(ModulosFiscais &dados)
{
    janelas::ServicosLancaCaixa s;
    s.pesquisarHistorico =
        pesquisa(dados.dm1().Historic(), pesquisas::TipoPesquisaIncremental::Historico, c::CodHist);
    s.pesquisarConta = pesquisa(dados.dm1().ContasCx(), pesquisas::TipoPesquisaIncremental::ContaCaixa, c::CodConta);
    return s;
}

/// Um campo da empresa atual.
QString campoEmpresa(ModulosFiscais &dados, const QString &campo)
{
    platform::db::Table &empresas = dados.dm1().Empresas();
    return empresas.isActive() && !empresas.isEmpty() ? empresas.field(campo).asString().trimmed() : QString();
}

/// Lê o livro do pedido no caixa da empresa atual e mostra as folhas na prévia.
platform::Status imprimirLivroCaixa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono,
                                    const caixa::PedidoLivroCaixa &pedido)
{
    if (!janela)
        return platform::ui::silentAbort();
    shell::EstadoPrincipal &estado = janela->estado();
    if (!AbrirTabelaDaEmpresa(dados, estado.PastaExercicio, QStringLiteral("DM2.Caixa"), u"Caix",
                              QStringLiteral("DATA E/S INDEX")))
        return platform::ui::silentAbort();
    const bool cadastros = pedido.leiaute != caixa::LeiauteCaixa::Simples;
    if (cadastros)
        for (platform::db::Table *t : {&dados.dm1().Historic(), &dados.dm1().ContasCx()})
            if (platform::Status s = abrirCadastro(*t); !s)
                return s;
    auto livro = caixa::LerLivroCaixa(dados.dm2().Caixa, cadastros ? &dados.dm1().Historic() : nullptr,
                                      cadastros ? &dados.dm1().ContasCx() : nullptr, pedido);
    if (!livro)
        return livro.error();
    const caixa::EmpresaLivroCaixa empresa{dados.empresaAtual().razaoSocialAtual(), campoEmpresa(dados, c::CGC_MF),
                                           campoEmpresa(dados, c::Inscricao_Estadual),
                                           campoEmpresa(dados, c::CEI_INSS), estado.NomeEscritorio,
                                           campoEmpresa(dados, c::UF), comum::EnderecoSite()};
    auto documento = caixa::ImprimirLivroCaixa(*livro, empresa, pedido);
    // As cópias das páginas: o nome do relatório e o período (nenhuma no analítico por conta).
    switch (pedido.leiaute) {
    case caixa::LeiauteCaixa::Simples: estado.TipoRltrJpg = QStringLiteral("LivroCaixaC"); break;
    case caixa::LeiauteCaixa::Analitico: estado.TipoRltrJpg = QStringLiteral("LivroCaixaH"); break;
    case caixa::LeiauteCaixa::AnaliticoPorConta: estado.TipoRltrJpg.clear(); break;
    default: estado.TipoRltrJpg = QStringLiteral("LivroCaixaS"); break;
    }
    estado.NomeRltrJpg = estado.TipoRltrJpg.isEmpty() ? QString() : caixa::SufixoPeriodoCaixa(pedido.final);
    comum::MostrarPrevia(std::move(documento), ContextoPreviaFiscal(estado, dados), true, dono);
    return {};
}

platform::Status abrirImpressao(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, bool comHistorico)
{
    if (!janela)
        return platform::ui::silentAbort();
    janelas::TSelecionaCaixa *dialogo = nullptr;
    janelas::ImpressaoCaixa imprimir = [janela, &dados, &dialogo](const caixa::PedidoLivroCaixa &p) {
        return imprimirLivroCaixa(janela, dados, dialogo, p);
    };
    janelas::EscolhaEmpresaCaixa escolher = [janela, &dados, &dialogo]() -> std::optional<std::pair<QString, QString>> {
        if (!EscolherEmpresa(janela, dados, dialogo))
            return std::nullopt;
        return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
    };
    janelas::TSelecionaCaixa selecao(janela.data(), comHistorico, janela->estado().ExercicioAtual,
                                     dados.empresaAtual().codigoEmpresaAtual(),
                                     dados.empresaAtual().razaoSocialAtual(), imprimir, escolher);
    dialogo = &selecao;
    selecao.exec();
    if (dados.dm2().Caixa.isActive())
        platform::logFailure(dados.dm2().Caixa.cancelRange(), u"livro caixa: levantar a faixa");
    return {};
}

/// Os históricos e os modelos de descrição das preferências.
caixa::PreferenciasIntegracao preferenciasIntegracao(ModulosFiscais &dados)
{
    caixa::PreferenciasIntegracao p;
    if (!dados.tabelaPreferencias().abrir())
        return p;
    platform::db::Table &t = dados.tabelaPreferencias().Table1();
    if (t.isEmpty())
        return p;
    p.codHistCompra = t.field(c::CodHistCompra).asString().trimmed();
    p.codHistVenda = t.field(c::CodHistVenda).asString().trimmed();
    p.codHistVendaServ = t.field(c::CodHistVendaServ).asString().trimmed();
    p.modeloCompra = t.field(c::Integra_Caixa_1).asString();
    p.modeloVenda = t.field(c::Integra_Caixa_2).asString();
    p.modeloServico = t.field(c::Integra_Caixa_3).asString();
    return p;
}

/// A integração no caixa da empresa `destino` (o do módulo de dados, com as regras
/// do caixa), lendo os livros e os títulos da empresa atual.
caixa::Result<caixa::ResultadoIntegracaoCaixa> integrarCaixa(const QPointer<janelas::TEFPrinc> &janela,
                                                             ModulosFiscais &dados,
                                                             const caixa::PedidoIntegracaoCaixa &pedido,
                                                             const QString &destino)
{
    if (!janela)
        return platform::ui::silentAbort();
    // Os livros antigos da origem com a conta estreita passam a quatro caracteres antes
    // de abrir qualquer tabela.
    if (auto v = caixa::VerificaLivros(dados.dm2().Caixa.session(), dados.pastas().exercicio,
                                       dados.empresaAtual().codigoEmpresaAtual(),
                                       [&janela](const QString &m) { platform::ui::showError(janela.data(), m); });
        !v)
        return v.error();
    const auto arquivo = tabelas::NomeArquivoEmpresa(u"Caix", destino);
    if (!arquivo)
        return arquivo.error();
    shell::PedidoAbertura abertura;
    abertura.conjunto = QStringLiteral("DM2.Caixa");
    abertura.pasta = janela->estado().PastaExercicio;
    abertura.arquivo = *arquivo;
    abertura.indice = QStringLiteral("DATA E/S INDEX");
    if (!dados.AbrirTabela(abertura))
        return platform::ui::silentAbort();
    for (platform::db::Table *t : {&dados.dm1().Historic(), &dados.dm1().Fornecedores()})
        if (platform::Status s = abrirCadastro(*t); !s)
            return s.error();
    platform::db::Table &caixaDestino = dados.dm2().Caixa;
    caixa::ArquivosIntegracaoCaixa arquivos{&caixaDestino.session(), dados.pastas().exercicio,
                                            dados.empresaAtual().codigoEmpresaAtual(), &caixaDestino,
                                            &dados.dm1().Historic(), &dados.dm1().Fornecedores()};
    // As reduções Z vão para o livro de saídas da empresa de origem, com as regras do livro.
    if (pedido.ecf) {
        if (!AbrirTabelaDaEmpresa(dados, janela->estado().PastaExercicio, QStringLiteral("DM2.Saidas"), u"Said",
                                  QStringLiteral("DATA INDEX")))
            return platform::ui::silentAbort();
        if (platform::Status s = abrirCadastro(dados.dm1().TbNFMod()); !s)
            return s.error();
        arquivos.saidas = &dados.dm2().Saidas;
        arquivos.modelos = &dados.dm1().TbNFMod();
        arquivos.ufEmpresa = campoEmpresa(dados, c::UF);
    }
    return caixa::IntegrarLivroCaixa(arquivos, preferenciasIntegracao(dados), pedido);
}

platform::Status abrirIntegracao(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    QPointer<QWidget> dono;
    janelas::ServicosIntegraCaixa servicos;
    servicos.integrar = [janela, &dados](const caixa::PedidoIntegracaoCaixa &p, const QString &destino) {
        return integrarCaixa(janela, dados, p, destino);
    };
    servicos.preferencias = [&dados] { return preferenciasIntegracao(dados); };
    servicos.escolherOrigem = [janela, &dados, &dono]() -> std::optional<std::pair<QString, QString>> {
        if (!EscolherEmpresa(janela, dados, dono))
            return std::nullopt;
        return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
    };
    // O destino é escolhido no mesmo seletor; a empresa atual volta a ser a de antes.
    servicos.escolherDestino = [janela, &dados, &dono]() -> std::optional<std::pair<QString, QString>> {
        const QString antes = dados.empresaAtual().codigoEmpresaAtual();
        if (!EscolherEmpresa(janela, dados, dono))
            return std::nullopt;
        auto escolhida =
            std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
        dados.dm1().posicionarEmpresa(antes);
        return escolhida;
    };
    const shell::EstadoPrincipal &estado = janela->estado();
    janelas::TIntegraCaixa integracao(janela.data(), estado.ExercicioAtual, dados.empresaAtual().codigoEmpresaAtual(),
                                      dados.empresaAtual().razaoSocialAtual(), estado.DtInicImpressao,
                                      estado.DtFinlImpressao, servicos);
    dono = &integracao;
    integracao.exec();
    return {};
}

/// A listagem dos títulos de `lado` da empresa atual, com a escolha da empresa.
platform::Status abrirListagemTitulos(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono,
                                      titulos::LadoTitulos lado)
{
    if (!janela)
        return platform::ui::silentAbort();
    QPointer<QWidget> dialogo;
    const auto imprimir = [janela, &dados, &dialogo, lado](const titulos::PedidoListagemTitulos &p) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        const auto arquivo = tabelas::NomeArquivoEmpresa(lado == titulos::LadoTitulos::Receber ? u"Rcbr" : u"Pgar",
                                                         dados.empresaAtual().codigoEmpresaAtual());
        if (!arquivo)
            return arquivo.error();
        platform::db::Table tabela(&dados.dm2().Caixa.session());
        tabela.setDatabaseName(dados.pastas().exercicio);
        tabela.setTableName(*arquivo);
        if (platform::Status s = tabela.open(); !s)
            return s;
        if (platform::Status s = abrirCadastro(dados.dm1().Fornecedores()); !s)
            return s;
        auto listagem = titulos::LerListagemTitulos(tabela, &dados.dm1().Fornecedores(), p);
        if (!listagem)
            return listagem.error();
        comum::MostrarPrevia(titulos::ImprimirListagemTitulos(*listagem, p,
                                                              dados.empresaAtual().codigoEmpresaAtual()
                                                                  + QStringLiteral(" - ")
                                                                  + dados.empresaAtual().razaoSocialAtual(),
                                                              QDateTime::currentDateTime()),
                             ContextoPreviaFiscal(janela->estado(), dados), true, dialogo);
        return {};
    };
    const auto escolher = [janela, &dados, &dialogo]() -> std::optional<std::pair<QString, QString>> {
        if (!EscolherEmpresa(janela, dados, dialogo))
            return std::nullopt;
        return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
    };
    janelas::TFrmRltrCtas selecao(dono, lado, dados.empresaAtual().codigoEmpresaAtual(),
                                  dados.empresaAtual().razaoSocialAtual(), imprimir, escolher);
    dialogo = &selecao;
    selecao.exec();
    return {};
}

/// A nota em edição num livro: saídas ou serviços para os títulos a receber, entradas
/// para os a pagar.
std::optional<titulos::NotaEmLancamento> notaEmLancamento(ModulosFiscais &dados, bool receber)
{
    dados::TDM2 &dm2 = dados.dm2();
    const auto daNota = [](platform::db::Table &livro, const QString &diaMes) -> std::optional<titulos::NotaEmLancamento> {
        if (!livro.isActive() || !livro.isEditing())
            return std::nullopt;
        return titulos::NotaEmLancamento{livro.field(c::Nota).asString(), livro.field(diaMes).asString(),
                                         livro.field(c::CODCONTA).asString()};
    };
    if (!receber)
        return daNota(dm2.Entradas, c::Emissao);
    if (auto n = daNota(dm2.Saidas, c::Dia_Mes))
        return n;
    return daNota(dm2.Servicos, c::Dia_Mes);
}

/// A lista dos erros possíveis da integração contábil dos títulos de `lado` da
/// empresa atual: o cadastro de participantes percorrido (os títulos o seguem), um
/// segundo cursor sobre ele para achar o participante de cada título, os CCA abertos
/// com a janela e as contas analíticas do plano da empresa.
platform::Result<QStringList> listarErrosTitulos(ModulosFiscais &dados, titulos::LadoTitulos lado,
                                                 const std::function<void()> &aoPassarParticipante)
{
    const bool receber = lado == titulos::LadoTitulos::Receber;
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    dados::TDM2 &dm2 = dados.dm2();
    platform::db::Table &participantes = dados.dm1().Fornecedores();
    platform::db::Table consulta(&participantes.session());
    consulta.setDatabaseName(participantes.databaseName());
    consulta.setTableName(participantes.tableName());
    if (platform::Status s = consulta.open(); !s)
        return s.error();
    const auto arquivoPlano = tabelas::NomeArquivoEmpresa(QStringLiteral("Cont"), codigo);
    if (!arquivoPlano)
        return arquivoPlano.error();
    platform::db::Table plano(&participantes.session());
    plano.setDatabaseName(dados.pastas().exercicio);
    plano.setTableName(*arquivoPlano);
    // Sem plano de contas na empresa, nenhuma conta é achada.
    const bool temPlano = plano.exists();
    if (temPlano) {
        if (platform::Status s = plano.open(); !s)
            return s.error();
        if (platform::Status s = plano.setFilter(QStringLiteral("[GrauCta]='5'")); !s)
            return s.error();
        if (platform::Status s = plano.setFiltered(true); !s)
            return s.error();
    }
    titulos::TabelasErrosTitulos t;
    t.lado = lado;
    t.participantes = &participantes;
    t.titulos = receber ? &dm2.CtasRcbr : &dm2.CtasPgar;
    t.hcca = &dm2.HCCA;
    t.consultaParticipantes = &consulta;
    t.planoContas = temPlano ? &plano : nullptr;
    t.consulta = &dm2.QuryQlqrUso;
    t.pastaExercicio = dados.pastas().exercicio;
    t.codigoEmpresa = codigo;
    t.agora = QDateTime::currentDateTime();
    t.aoPassarParticipante = aoPassarParticipante;
    return titulos::ListarErrosTitulos(t);
}

/// A janela dos títulos de `lado` da empresa atual, sobre o cadastro de participantes.
platform::Status abrirContas(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, titulos::LadoTitulos lado)
{
    if (!janela)
        return platform::ui::silentAbort();
    const bool receber = lado == titulos::LadoTitulos::Receber;
    if (platform::Status s = abrirCadastro(dados.dm1().Fornecedores()); !s)
        return s;
    if (!AbrirTabelaDaEmpresa(dados, janela->estado().PastaExercicio,
                              receber ? QStringLiteral("DM2.CtasRcbr") : QStringLiteral("DM2.CtasPgar"),
                              receber ? u"Rcbr" : u"Pgar", QStringLiteral("CNPJCPF INDEX")))
        return platform::ui::silentAbort();
    platform::db::Table &tabela = receber ? dados.dm2().CtasRcbr : dados.dm2().CtasPgar;
    // Pelo menu, os CCA da empresa (ou os gerais, quando ela não tem os seus) abrem aqui,
    // para o F2 no CCA; pela nota, o livro já os abriu.
    if (!notaEmLancamento(dados, receber))
        for (const QString &prefixo : {QStringLiteral("HCCA"), QStringLiteral("DCCA")}) {
            const auto arquivo = tabelas::NomeArquivoEmpresa(prefixo, dados.empresaAtual().codigoEmpresaAtual());
            if (!arquivo)
                return arquivo.error();
            shell::PedidoAbertura pedido;
            pedido.conjunto = QStringLiteral("DM2.") + prefixo;
            if (platform::db::TableFile(dados.pastas().exercicio, *arquivo).exists()) {
                pedido.pasta = janela->estado().PastaExercicio;
                pedido.arquivo = *arquivo;
            } else {
                pedido.pasta = janela->estado().PastaDados;
                pedido.arquivo = prefixo + QStringLiteral(".DB");
            }
            pedido.indice = QStringLiteral("CCA INDEX");
            if (platform::Status s = dados.AbrirTabela(pedido); !s)
                return s;
        }
    janelas::ServicosContas servicos;
    // F2 fora do CCA: a pesquisa e cadastro de participantes (um cliente ou fornecedor
    // novo se cadastra ali); a linha do cadastro em que ela fecha é a da janela.
    servicos.escolherParticipante = [participante = PesquisaParticipante(*janela, dados)](QWidget *dono) {
        participante(dono, QString());
    };
    servicos.pesquisarCca = pesquisa(dados.dm2().HCCA, pesquisas::TipoPesquisaIncremental::CCA, c::CCA);
    servicos.relatorios = [janela, &dados, lado](QWidget *dono) {
        if (platform::Status s = abrirListagemTitulos(janela, dados, dono, lado); !s && !platform::ui::isSilentAbort(s.error()))
            platform::ui::showError(dono, s.error());
    };
    servicos.notaEmLancamento = [&dados, receber] { return notaEmLancamento(dados, receber); };
    servicos.exercicio = janela->estado().ExercicioAtual;
    servicos.listarErros = [&dados, lado](const std::function<void()> &aoPassarParticipante) {
        return listarErrosTitulos(dados, lado, aoPassarParticipante);
    };
    // Aberta pela janela de uma nota em edição: começa num título novo dessa nota.
    const bool daNota = notaEmLancamento(dados, receber).has_value();
    common::InteracaoJanelas ui(janela.data());
    janelas::TFrmContas contas(janela.data(), lado, tabela, dados.dm1().Fornecedores(), servicos, &ui);
    if (daNota)
        contas.IncluirTitulo();
    contas.exec();
    return {};
}

} // namespace

void RegistrarJanelasCaixa(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TLivroCaixa"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        const QString pasta = janela->estado().PastaExercicio;
        if (!AbrirTabelaDaEmpresa(dados, pasta, QStringLiteral("DM2.Caixa"), u"Caix", QStringLiteral("DATA E/S INDEX")))
            return platform::ui::silentAbort();
        for (platform::db::Table *t : {&dados.dm1().Historic(), &dados.dm1().ContasCx()})
            if (platform::Status s = abrirCadastro(*t); !s)
                return s;
        common::InteracaoJanelas ui(janela.data());
        janelas::TLivroCaixa livro(janela.data(), dados.dm2().Caixa, dados.dm1().Historic(), dados.dm1().ContasCx(),
                                   dados.empresaAtual().razaoSocialAtual(), janela->estado().ExercicioAtual,
                                   servicosLancamento(dados), &ui);
        livro.setWindowState(Qt::WindowMaximized);
        livro.exec();
        return {};
    });
    const auto cadastro = [janela, &dados](janelas::TCadastroCaixa::Tipo tipo) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        const bool contas = tipo == janelas::TCadastroCaixa::Tipo::Contas;
        platform::db::Table &tabela = contas ? dados.dm1().ContasCx() : dados.dm1().Historic();
        for (platform::db::Table *t : {&dados.dm1().Historic(), &dados.dm1().ContasCx()})
            if (platform::Status s = abrirCadastro(*t); !s)
                return s;
        const auto servicos = servicosLancamento(dados);
        const auto pesquisar = contas ? servicos.pesquisarConta : servicos.pesquisarHistorico;
        const auto relacao = contas ? caixa::CadastroCaixa::Contas : caixa::CadastroCaixa::Historicos;
        const auto imprimir = [janela, &dados, &tabela, relacao](QWidget *dono) {
            if (!janela)
                return;
            auto linhas = caixa::LerRelacaoCaixa(tabela, relacao);
            if (!linhas) {
                platform::ui::showError(dono, linhas.error());
                return;
            }
            // "Processado por:" com o escritório, como no livro caixa.
            comum::MostrarPrevia(caixa::ImprimirRelacaoCaixa(relacao, *linhas, {}, janela->estado().NomeEscritorio),
                                 ContextoPreviaFiscal(janela->estado(), dados), true, dono);
        };
        // A moldura dos cadastros se libera ao fechar.
        QPointer<janelas::TCadastroCaixa> janelaCadastro = new janelas::TCadastroCaixa(
            janela.data(), tipo, tabela, [pesquisar](QWidget *dono) { (void)pesquisar(dono); },
            contas ? nullptr : servicos.pesquisarConta, imprimir);
        janelaCadastro->exec();
        return {};
    };
    principal.registrarJanela(QStringLiteral("TContasCaixa"), [cadastro](int, bool) {
        return cadastro(janelas::TCadastroCaixa::Tipo::Contas);
    });
    principal.registrarJanela(QStringLiteral("THistoricosPadroes"), [cadastro](int, bool) {
        return cadastro(janelas::TCadastroCaixa::Tipo::Historicos);
    });
    principal.registrarJanela(QStringLiteral("TFrmItgrDiarioCaixa"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        const QString pasta = janela->estado().PastaExercicio;
        dados::TDM2 &dm2 = dados.dm2();
        if (!AbrirTabelaDaEmpresa(dados, pasta, QStringLiteral("DM2.LotD"), u"LotD", QStringLiteral("DATA LOTE INDEX")) ||
            !AbrirTabelaDaEmpresa(dados, pasta, QStringLiteral("DM2.Diario"), u"Diar", QStringLiteral("LOTE INDEX")) ||
            !AbrirTabelaDaEmpresa(dados, pasta, QStringLiteral("DM2.Caixa"), u"Caix", QStringLiteral("DATA E/S INDEX")))
            return platform::ui::silentAbort();
        janelas::TFrmItgrDiarioCaixa integracao(
            janela.data(), dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual(),
            [&dm2](const caixa::PedidoDiarioCaixa &p, const std::function<void(int, int)> &andamento) {
                return caixa::IntegrarDiarioNoCaixa(dm2.LotD, dm2.Diario, dm2.Caixa, p, andamento);
            });
        integracao.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmContasAReceber"), [janela, &dados](int, bool) {
        return abrirContas(janela, dados, titulos::LadoTitulos::Receber);
    });
    principal.registrarJanela(QStringLiteral("TFrmContasAPagar"), [janela, &dados](int, bool) {
        return abrirContas(janela, dados, titulos::LadoTitulos::Pagar);
    });
    principal.registrarJanela(QStringLiteral("TFrmRltrCtasRcbr"), [janela, &dados](int, bool) {
        return abrirListagemTitulos(janela, dados, janela.data(), titulos::LadoTitulos::Receber);
    });
    principal.registrarJanela(QStringLiteral("TFrmRltrCtasPgar"), [janela, &dados](int, bool) {
        return abrirListagemTitulos(janela, dados, janela.data(), titulos::LadoTitulos::Pagar);
    });
    principal.registrarJanela(QStringLiteral("TIntegraCaixa"), [janela, &dados](int, bool) {
        return abrirIntegracao(janela, dados);
    });
    principal.registrarJanela(QStringLiteral("TSelecionaCaixa"), [janela, &dados](int, bool) {
        return abrirImpressao(janela, dados, false);
    });
    principal.registrarJanela(QStringLiteral("TSelecionaCaixaHist"), [janela, &dados](int, bool) {
        return abrirImpressao(janela, dados, true);
    });
}

} // namespace fiscal::integracao
