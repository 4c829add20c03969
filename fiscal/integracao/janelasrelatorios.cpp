// Os relatórios avulsos ligados à janela principal.
#include "fiscal/integracao/janelasrelatorios.h"
#include "fiscal/integracao/janelasescrita.h"
#include "fiscal/integracao/aberturaempresa.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/janelas/janelaprevia.h"
#include "common/maladireta/janelas/tfrmmailing.h"
#include "common/relatorios/fontedataset.h"
#include "common/relatoriosusuario/janelas/tfrmestatisticausoporempresa.h"
#include "common/relatoriosusuario/janelas/tfrmmeusrelatorios.h"
#include "fiscal/apuracao/relatoriocontrole.h"
#include "fiscal/cadastros/janelas/cadastrofornecedores.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracao/janelaslalur.h"
#include "fiscal/integracao/janelasbalancos.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/relatorios/demonstrativos.h"
#include "fiscal/relatorios/janelas/dadosperiodo.h"
#include "fiscal/relatorios/janelas/imprimelivros.h"
#include "fiscal/relatorios/janelas/listagemnotasjanela.h"
#include "fiscal/relatorios/janelas/simplespaulista.h"
#include "fiscal/relatorios/listagemnotas.h"
#include "fiscal/relatorios/listagensperiodo.h"
#include "fiscal/relatorios/mapafiscal.h"
#include "fiscal/relatorios/termos.h"
#include "fiscal/relatorios/consultafiscal.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

namespace fiscal::integracao {

namespace {

using platform::Status;
namespace rel = fiscal::relatorios;
namespace cpr = fiscal::campos;

// Um campo da empresa atual (vazio sem cadastro aberto).
QString campoEmpresaRel(ModulosFiscais &dados, const QString &campo)
{
    platform::db::Table &e = dados.dm1().Empresas();
    if (!e.isActive() || e.isEmpty() || !e.findField(campo))
        return {};
    return e.field(campo).asString().trimmed();
}

// O escritório do "Processado por:" das listagens: o contador cadastrado, como nos
// livros; sem contador, a linha não sai.
QString escritorioRel(ModulosFiscais &dados) { return dados.escritorio().razaoSocial.trimmed(); }

// Mostra o documento na visualização com a marca das cópias em imagem.
Status mostrarRel(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, platform::report::Document doc,
                  const QString &tipoJpg, const QString &nomeJpg, QWidget *dono = nullptr)
{
    if (!janela || doc.pageCount() == 0)
        return {};
    shell::EstadoPrincipal &estado = janela->estado();
    estado.TipoRltrJpg = tipoJpg;
    estado.NomeRltrJpg = nomeJpg;
    comum::MostrarPrevia(std::move(doc), ContextoPreviaFiscal(estado, dados), true,
                         dono ? dono : static_cast<QWidget *>(janela.data()));
    return {};
}

// O seletor de empresas dos diálogos: a empresa escolhida passa a ser a atual.
std::function<std::optional<std::pair<QString, QString>>(QWidget *)>
seletorRel(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    return [janela, &dados](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        if (!EscolherEmpresa(janela, dados, dono))
            return std::nullopt;
        if (janela)
            janela->atualizarCabecalho();
        return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
    };
}

rel::EmpresaTermo empresaDoTermo(ModulosFiscais &dados)
{
    const auto c = [&](const QString &campo) { return campoEmpresaRel(dados, campo); };
    rel::EmpresaTermo e;
    e.razaoSocial = c(cpr::Razao_Social);
    e.razaoSocial60 = c(cpr::RazaoSocial60);
    e.endereco = c(cpr::Endereco);
    e.numero = c(cpr::Numero);
    e.complemento = c(cpr::Complemento);
    e.bairro = c(cpr::Bairro);
    e.municipio = c(cpr::Municipio);
    e.uf = c(cpr::UF);
    e.cnpj = c(cpr::CGC_MF);
    e.nirc = c(cpr::NIRC);
    platform::db::Table &t = dados.dm1().Empresas();
    if (t.isActive() && !t.isEmpty())
        e.registroJunta = t.field(cpr::Data_de_reg_na_Junta).asDate();
    e.inscricaoEstadual = c(cpr::Inscricao_Estadual);
    e.inscricaoMunicipal = c(cpr::Inscricao_Municipal);
    e.nomeSocio = c(cpr::Blco_NomeSocio);
    e.cargoSocio = c(cpr::Blco_CargoSocio);
    e.cpfSocio = c(cpr::CPFSocio);
    e.rgSocio = c(cpr::RGSocio);
    e.nomeContador = c(cpr::Blco_NomeContador);
    e.cargoContador = c(cpr::Blco_CargoContador);
    e.cpfContador = c(cpr::CPFContador);
    e.rgContador = c(cpr::RGContador);
    return e;
}

// Os termos de abertura e de encerramento: o diálogo fica aberto para outros termos.
Status abrirTermos(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    common::InteracaoJanelas ui(janela.data());
    if (dados.empresaAtual().codigoEmpresaAtual().isEmpty()) {
        ui.mostrar(common::Interacao::Tipo::Informacao, QStringLiteral("Primeiramente, cadastre uma empresa."));
        return platform::ui::silentAbort();
    }
    relatorios::janelas::ServicosTermos s;
    s.escolherEmpresa = seletorRel(janela, dados);
    relatorios::janelas::TImprimeLivros *dialogo = nullptr;
    s.imprimir = [janela, &dados, &dialogo](const QString &, const rel::PedidoTermo &p) {
        // A empresa do termo é a atual: o seletor do diálogo a troca.
        platform::report::Document doc = rel::ImprimirTermo(empresaDoTermo(dados), p);
        platform::logFailure(mostrarRel(janela, dados, std::move(doc), {}, {}, dialogo), u"termo dos livros");
    };
    relatorios::janelas::TImprimeLivros d(janela, dados.empresaAtual().codigoEmpresaAtual(),
                                          dados.empresaAtual().razaoSocialAtual(), s,
                                          janela->estado().ExercicioAtual.toInt());
    dialogo = &d;
    d.exec();
    return {};
}

// Abre uma tabela mensal da empresa num conjunto do segundo módulo, no índice do mês.
Status abrirMensalRel(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const char *conjunto,
                      const char *prefixo, const QString &indice)
{
    return AbrirTabelaDaEmpresa(dados, janela->estado().PastaExercicio, QString::fromLatin1(conjunto),
                                QString::fromLatin1(prefixo), indice);
}

// O Simples Paulista: a janela dos doze meses e o relatório anual.
Status abrirSimplesPaulista(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (Status s = abrirMensalRel(janela, dados, "DM2.SimplesP", "SiPa", QStringLiteral("MES INDEX")); !s)
        return s;
    platform::db::Table &sipa = dados.dm2().SimplesP;
    common::InteracaoJanelas ui(janela.data());
    fiscal::janelas::TControleMensal controle(janela, relatorios::janelas::DefinicaoSimplesPaulista(), sipa,
                                              dados.empresaAtual().codigoEmpresaAtual(),
                                              dados.empresaAtual().razaoSocialAtual(), QString(), ui);
    controle.setAttribute(Qt::WA_DeleteOnClose, false);
    controle.definirImpressao([janela, &dados, &controle](const fiscal::janelas::DefinicaoControleMensal &,
                                                          platform::db::Table &meses) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        apuracao::CabecalhoRelatorioControle cab;
        cab.titulo = QStringLiteral("CONTROLE DO SIMPLES PAULISTA");
        cab.empresa = dados.empresaAtual().razaoSocialAtual();
        cab.empresaCentrada = true;
        cab.cnpj = campoEmpresaRel(dados, cpr::CGC_MF);
        cab.exercicio = janela->estado().ExercicioAtual;
        const platform::db::Bookmark marca = meses.bookmark();
        comum::FonteDataset fonte(meses);
        auto r = apuracao::RelatorioControleMensal(fonte, cab, relatorios::janelas::ColunasRelatorioSimplesPaulista());
        meses.disableControls();
        platform::report::Document doc = r->run();
        if (marca.isValid())
            platform::logFailure(meses.gotoBookmark(marca), u"voltar ao mês da grade depois do relatório");
        meses.enableControls();
        return mostrarRel(janela, dados, std::move(doc), QStringLiteral("SimplesPAcum"), cab.exercicio, &controle);
    });
    controle.exec();
    return {};
}

rel::CabecalhoDemonstrativo cabecalhoDemonstrativo(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    rel::CabecalhoDemonstrativo c;
    c.razaoSocial = dados.empresaAtual().razaoSocialAtual();
    c.endereco = campoEmpresaRel(dados, cpr::Endereco) + QStringLiteral(", ") + campoEmpresaRel(dados, cpr::Numero);
    c.cnpj = campoEmpresaRel(dados, cpr::CGC_MF);
    c.inscricaoEstadual = campoEmpresaRel(dados, cpr::Inscricao_Estadual);
    c.uf = campoEmpresaRel(dados, cpr::UF);
    c.pessoaContato = campoEmpresaRel(dados, cpr::Pessoa_p_Contato);
    c.exercicio = janela->estado().ExercicioAtual;
    c.escritorio = escritorioRel(dados);
    return c;
}

// Os demonstrativos mensais e os relatórios do ativo, pelo comando do item.
Status abrirRelFatu(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    const QString comando = janela->arvore().no(no).comando.nome;
    const rel::CabecalhoDemonstrativo cab = cabecalhoDemonstrativo(janela, dados);
    dados::TDM2 &dm2 = dados.dm2();
    if (comando == u"RelaoFaturamento1Click") {
        if (Status s = abrirMensalRel(janela, dados, "DM2.Receitas", "Rece", QStringLiteral("MES INDEX")); !s)
            return s;
        auto r = rel::ImprimirFaturamentoMensal(dm2.Receitas, cab);
        if (!r)
            return r.error();
        return mostrarRel(janela, dados, std::move(r->documento), QStringLiteral("FatuMensal"), cab.exercicio);
    }
    const bool fichas = comando == u"FichasdosBensdoAtivo1Click";
    if (!fichas && comando != u"FichaparaControledeDepreciaoAmortizExausto1Click") {
        platform::ui::showPlain(janela, shell::MensagemJanelaIndisponivel());
        return {};
    }
    if (Status s = abrirMensalRel(janela, dados, "DM2.BensAtivo", "Bens", {}); !s)
        return s;
    auto r = fichas ? rel::ImprimirFichasBens(dm2.BensAtivo, cab) : rel::ImprimirControleDepreciacao(dm2.BensAtivo, cab);
    if (!r)
        return r.error();
    return mostrarRel(janela, dados, std::move(*r),
                      fichas ? QStringLiteral("FichaBensAtivo") : QStringLiteral("CtrlDepreciacao"), cab.exercicio);
}

Status abrirRelCompras(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (Status s = abrirMensalRel(janela, dados, "DM2.Compras", "Comp", QStringLiteral("MES INDEX")); !s)
        return s;
    const rel::CabecalhoDemonstrativo cab = cabecalhoDemonstrativo(janela, dados);
    auto r = rel::ImprimirComprasMensais(dados.dm2().Compras, cab);
    if (!r)
        return r.error();
    return mostrarRel(janela, dados, std::move(r->documento), QStringLiteral("CompraMensal"), cab.exercicio);
}

// O diálogo da data inicial e final; cancelado: nada.
std::optional<rel::PeriodoListagem> pedirPeriodoRel(const QPointer<janelas::TEFPrinc> &janela)
{
    relatorios::janelas::TDadosImpressaoDtInicFinl d(janela);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    janela->estado().DtInicImpressao = d.dataInicial();
    janela->estado().DtFinlImpressao = d.dataFinal();
    return rel::PeriodoListagem{d.dataInicial(), d.dataFinal()};
}

// O resumo fiscal por UF e CFOP do período pedido.
Status abrirResumoUFCFOP(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    const auto periodo = pedirPeriodoRel(janela);
    if (!periodo || !janela)
        return platform::ui::silentAbort();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto linhas = rel::ConsultarResumoUFCFOP(dados.dm2().QuryQlqrUso, dados.pastas().exercicio,
                                            dados.empresaAtual().codigoEmpresaAtual(), *periodo);
    QApplication::restoreOverrideCursor();
    if (!linhas)
        return linhas.error();
    if (linhas->empty()) {
        common::InteracaoJanelas(janela.data()).mostrar(common::Interacao::Tipo::Informacao, rel::MensagemSemRegistros());
        return {};
    }
    return mostrarRel(janela, dados,
                      rel::ImprimirResumoUFCFOP(*linhas, dados.empresaAtual().razaoSocialAtual(),
                                                rel::PeriodoResumoUFCFOP(*periodo), {}, escritorioRel(dados)),
                      {}, {});
}

// O mapa das retenções federais do período pedido.
Status abrirMapaRetencoes(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    const auto periodo = pedirPeriodoRel(janela);
    if (!periodo || !janela)
        return platform::ui::silentAbort();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto linhas = rel::ConsultarRetencoes(dados.dm2().QuryQlqrUso, dados.pastas().exercicio,
                                         dados.empresaAtual().codigoEmpresaAtual(), *periodo);
    QApplication::restoreOverrideCursor();
    if (!linhas)
        return linhas.error();
    const QString fim = rel::DataCurta(periodo->fim);
    return mostrarRel(janela, dados,
                      rel::ImprimirMapaRetencoes(*linhas, dados.empresaAtual().razaoSocialAtual(),
                                                 QStringLiteral("Período: ") + rel::DataCurta(periodo->inicio)
                                                     + QStringLiteral(" a ") + fim,
                                                 {}, escritorioRel(dados)),
                      QStringLiteral("MapaRetencaoImpFederais"), rel::DataComTracos(fim));
}

// O período que o diálogo dos dados de impressão guardou (os textos como digitados).
std::optional<std::pair<QString, QString>> periodoDadosImpressao(ModulosFiscais &dados)
{
    const QString inicio = dados.configuracao().readString(u"DadosImpressao", QStringLiteral("DataInicial"));
    const QString fim = dados.configuracao().readString(u"DadosImpressao", QStringLiteral("DataFinal"));
    if (!rel::LerData(inicio).isValid() || !rel::LerData(fim).isValid())
        return std::nullopt;
    return std::make_pair(inicio, fim);
}

// O mapa fiscal das saídas: o período do diálogo, a pergunta das notas e o mapa.
Status abrirMapaFiscal(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    const auto textos = periodoDadosImpressao(dados);
    if (!textos)
        return platform::makeError(QStringLiteral("Período inválido."));
    common::InteracaoJanelas ui(janela.data());
    const bool notas = ui.simNao(rel::PerguntaNotasMapaFiscal());
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    platform::db::Session &sessao = dados.dm1().Empresas().session();
    platform::db::Table ecfm(&sessao), ecfa(&sessao), saidas(&sessao), mapa(&sessao);
    const std::pair<platform::db::Table *, const char *> daEmpresa[] = {
        {&ecfm, "ECFM"}, {&ecfa, "ECFA"}, {&saidas, "Said"}};
    for (const auto &[t, prefixo] : daEmpresa) {
        auto nome = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigo);
        if (!nome)
            return nome.error();
        t->setDatabaseName(dados.pastas().exercicio);
        t->setTableName(*nome);
    }
    mapa.setDatabaseName(dados.pastas().dados);
    mapa.setTableName(QStringLiteral("MAPAFISC.DB"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = rel::ImprimirMapaFiscal({&ecfm, &ecfa, &saidas, &mapa}, rel::LerData(textos->first),
                                     rel::LerData(textos->second), notas,
                                     rel::TituloMapaFiscal(dados.empresaAtual().razaoSocialAtual(), textos->first,
                                                           textos->second));
    QApplication::restoreOverrideCursor();
    if (!r)
        return r.error();
    return mostrarRel(janela, dados, std::move(r->documento), {}, {});
}

// Os itens que abrem "TImprimeLalur": o mapa fiscal, o mapa das retenções, os termos
// do menu contábil, as impressões do LALUR e as listagens contábeis; os demais
// relatórios dessa janela ainda não existem.
Status abrirImprimeLalur(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    const QString comando = janela->arvore().no(no).comando.nome;
    if (comando == u"MapaFiscalNFsdeSadas1Click")
        return abrirMapaFiscal(janela, dados);
    if (comando == u"MapaControledeRetenodeImpostosFederais1Click")
        return abrirMapaRetencoes(janela, dados);
    if (comando == u"TermosAberturaEncerramentoClick")
        return abrirTermos(janela, dados);
    if (ComandoImpressaoLalur(comando))
        return ImprimirLalur(janela, dados, comando);
    if (auto listagem = AbrirListagemContabil(janela, dados, no))
        return *listagem;
    platform::ui::showPlain(janela, shell::MensagemJanelaIndisponivel());
    return {};
}

// A listagem de notas de entradas e de saídas da empresa atual.
Status abrirListagemNotas(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    relatorios::janelas::ServicosListagemNotas s;
    s.escolherEmpresa = seletorRel(janela, dados);
    s.pesquisarParticipante = [&dados](QWidget *dono) -> std::optional<QString> {
        platform::db::Table &forn = dados.dm1().Fornecedores();
        if (!forn.isActive())
            return std::nullopt;
        janelas::TPesquisaFornecedor pesquisa(dono, forn);
        if (pesquisa.exec() != QDialog::Accepted || forn.isEmpty())
            return std::nullopt;
        return forn.field(cpr::CGC).asString();
    };
    relatorios::janelas::TFrmListagemNFsEntradasSaidas *janelaListagem = nullptr;
    s.imprimir = [janela, &dados, &janelaListagem](const QString &, const rel::FiltroListagemNotas &f) {
        if (!janela)
            return;
        common::InteracaoJanelas ui(janelaListagem);
        auto notas = rel::ConsultarNotasListagem(dados.dm2().QuryQlqrUso, dados.pastas().exercicio,
                                                 dados.empresaAtual().codigoEmpresaAtual(), f);
        if (!notas) {
            platform::ui::showError(janelaListagem, notas.error());
            return;
        }
        if (notas->empty()) {
            ui.mostrar(common::Interacao::Tipo::Informacao, rel::MensagemListagemVazia());
            return;
        }
        const QString exercicio = janela->estado().ExercicioAtual;
        platform::logFailure(mostrarRel(janela, dados,
                                        rel::ImprimirListagemNotas(*notas, f.saidas,
                                                                   rel::LinhaFiltroListagem(f, exercicio), {},
                                                                   escritorioRel(dados)),
                                        QStringLiteral("NFFornClie"), rel::NomeJpgListagem(f.dataFinal), janelaListagem),
                             u"listagem de notas");
    };
    relatorios::janelas::TFrmListagemNFsEntradasSaidas w(janela, dados.empresaAtual().codigoEmpresaAtual(),
                                                         dados.empresaAtual().razaoSocialAtual(), s);
    janelaListagem = &w;
    w.exec();
    return {};
}

// "Meus relatórios": os relatórios do escritório sobre a empresa atual e o escritório.
Status abrirMeusRelatorios(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    comum::janelas::ContextoMeusRelatorios ctx;
    ctx.pastaRelatorios =
        platform::settings::Paths::nativePath(u"C:\\Jub\\DuroDazu\\RltrUser").valueOr(QString());
    // A pasta só serve de ponto de partida da escolha do arquivo.
    if (!ctx.pastaRelatorios.isEmpty())
        (void)platform::settings::makeFolder(ctx.pastaRelatorios);
    ctx.escolherEmpresa = [janela, &dados](QWidget *dono) {
        const bool ok = EscolherEmpresa(janela, dados, dono);
        if (ok && janela)
            janela->atualizarCabecalho();
        return ok;
    };
    ctx.campos = comum::janelas::CamposDeDatasets(
        {{QStringLiteral("Empresas"), &dados.dm1().Empresas()}, {QStringLiteral("Contador"), &dados.dm1().Contador()}});
    ctx.mostrar = [janela, &dados](platform::report::Document doc, QWidget *dono) {
        platform::logFailure(mostrarRel(janela, dados, std::move(doc), QStringLiteral("MeusRelatorios"),
                                        QStringLiteral("MeusRelatorios"), dono),
                             u"Meus relatórios: visualização");
    };
    comum::janelas::TFrmMeusRelatorios w(dados.dm2().TbMenuUsr1, dados.dm2().TbMenuUsr2, std::move(ctx), janela);
    w.exec();
    return {};
}

// "Estatísticas de uso por empresa": os lançamentos dos livros do exercício atual.
Status abrirEstatisticaUso(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    shell::EstadoPrincipal &estado = janela->estado();
    comum::janelas::ContextoEstatistica ctx;
    ctx.sessao = &dados.dm1().sessao();
    auto pasta = platform::settings::Paths::nativePath(estado.PastaExercicio);
    if (!pasta)
        return pasta.error();
    ctx.pastaExercicio = *pasta;
    ctx.exercicio = estado.ExercicioAtual.toInt();
    ctx.livros = {
        {u"Livro Reg. Entradas"_qs, u"ENTR"_qs, cpr::Data},   {u"Livro Reg. Saídas"_qs, u"SAID"_qs, cpr::Data},
        {u"Livro Reg. Serviços"_qs, u"SERV"_qs, cpr::Data},   {u"Reg. ECF"_qs, u"ECFM"_qs, cpr::DtEmissao},
        {u"Contas a Receber"_qs, u"RCBR"_qs, u"DtVnda"_qs},   {u"Contas a Pagar"_qs, u"PGAR"_qs, u"DtCmpr"_qs},
        {u"Inventário"_qs, u"INVE"_qs, cpr::Data},            {u"Livro Caixa"_qs, u"CAIX"_qs, cpr::Data},
        {u"Livro Diário"_qs, u"DIAR"_qs, cpr::Data},
    };
    ctx.empresaAtual = [&dados] {
        return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
    };
    ctx.haEmpresas = [&dados] { return dados.empresaAtual().haEmpresas(); };
    ctx.escolherEmpresa = [janela, &dados](QWidget *dono) {
        if (EscolherEmpresa(janela, dados, dono) && janela)
            janela->atualizarCabecalho();
    };
    // Os códigos na ordem da tabela; a empresa atual do programa não muda.
    ctx.codigosEmpresas = [&dados] {
        QStringList codigos;
        platform::db::Table &e = dados.dm1().Empresas();
        if (!e.isActive() || e.isEmpty())
            return codigos;
        const auto marca = e.bookmark();
        platform::logFailure(e.first(), u"Estatística de uso: empresas");
        while (!e.eof()) {
            codigos << e.field(cpr::Codigo).asString().trimmed();
            if (!platform::logFailure(e.next(), u"Estatística de uso: empresas"))
                break;
        }
        platform::logFailure(e.gotoBookmark(marca), u"Estatística de uso: empresa atual");
        return codigos;
    };
    ctx.dadosEmpresa = [&dados] {
        const auto c = [&](const QString &campo) { return campoEmpresaRel(dados, campo); };
        comum::EmpresaEstatistica e;
        e.cnpj = c(cpr::CGC_MF);
        e.razaoSocial = c(cpr::Razao_Social);
        e.endereco = c(cpr::Endereco);
        e.numero = c(cpr::Numero);
        e.complemento = c(cpr::Complemento);
        e.bairro = c(cpr::Bairro);
        e.municipio = c(cpr::Municipio);
        e.uf = c(cpr::UF);
        e.cep = c(cpr::Cep);
        return e;
    };
    ctx.mostrar = [janela, &dados](platform::report::Document doc, QWidget *dono) {
        platform::logFailure(mostrarRel(janela, dados, std::move(doc), QStringLiteral("EstatisticaUso"),
                                        QStringLiteral("EstatisticaUso"), dono),
                             u"Estatística de uso: visualização");
    };
    comum::janelas::TFrmEstatisticaUsoPorEmpresa w(std::move(ctx), janela);
    w.exec();
    return {};
}

// A mala direta pela conta de e-mail do escritório; cada envio vai para o histórico.
Status abrirMailing(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    const comum::ContextoPrevia previa = ContextoPreviaFiscal(janela->estado(), dados);
    auto ctx = comum::janelas::ContextoMailingDaConta(previa.chaveConfiguracao, previa.arquivoEmailLog);
    ctx.haEmpresas = [&dados] { return dados.empresaAtual().haEmpresas(); };
    ctx.escolherEmpresa = seletorRel(janela, dados);
    ctx.empresasEmEdicao = [&dados] { return dados.dm1().Empresas().isEditing(); };
    // O "Sim" à conta de e-mail não configurada: a janela de preferências, modal.
    ctx.abrirPreferencias = [janela](QWidget *dono) {
        AbrirDestinoPeloMenu(janela, dono, QStringLiteral("TSETUP"), QStringLiteral("ConfiguraodoSistema2Click"));
    };
    for (platform::db::Table *t : {&dados.dm1().TbMailing(), &dados.dm1().TbGrpMail(), &dados.dm1().TbEmail()})
        if (!t->isActive())
            if (Status s = t->open(); !s)
                return s;
    comum::janelas::TFrmMailing w(dados.dm1().TbMailing(), dados.dm1().TbGrpMail(), dados.dm1().TbEmail(),
                                  std::move(ctx), janela);
    w.exec();
    return {};
}

} // namespace

void RegistrarJanelasRelatorios(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    const auto registrar = [&](const char *destino, std::function<Status(int)> abrir) {
        principal.registrarJanela(QString::fromLatin1(destino), [janela, abrir](int no, bool) -> Status {
            if (!janela)
                return platform::ui::silentAbort();
            return abrir(no);
        });
    };
    registrar("TImprimeLivros", [janela, &dados](int) { return abrirTermos(janela, dados); });
    registrar("TImprimeLalur", [janela, &dados](int no) { return abrirImprimeLalur(janela, dados, no); });
    registrar("TSimplesPaulista", [janela, &dados](int) { return abrirSimplesPaulista(janela, dados); });
    registrar("TRelFatu", [janela, &dados](int no) { return abrirRelFatu(janela, dados, no); });
    registrar("TRelCompras", [janela, &dados](int) { return abrirRelCompras(janela, dados); });
    registrar("TFrmRltr", [janela, &dados](int) { return abrirResumoUFCFOP(janela, dados); });
    registrar("TFrmListagemNFsEntradasSaidas", [janela, &dados](int) { return abrirListagemNotas(janela, dados); });
    registrar("TFrmMeusRelatorios", [janela, &dados](int) { return abrirMeusRelatorios(janela, dados); });
    registrar("TFrmMailing", [janela, &dados](int) { return abrirMailing(janela, dados); });
    registrar("TFrmEstatisticaUsoPorEmpresa", [janela, &dados](int) { return abrirEstatisticaUso(janela, dados); });
}

} // namespace fiscal::integracao
