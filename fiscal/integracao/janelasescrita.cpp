// O registro das janelas da escrituração dos livros na janela principal.
#include "fiscal/integracao/janelasescrita.h"

#include "common/janelas/janelaprevia.h"
#include "fiscal/escrita/comandoslivros.h"
#include "fiscal/escrita/errossaidas.h"
#include "fiscal/escrita/pagarentradas.h"
#include "fiscal/escrita/relatoriodiferencial.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/janelasrelatorios.h"
#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/janelas/livros.h"
#include "fiscal/escrita/janelas/nfconsumidor.h"
#include "fiscal/pesquisas/janelas/pesquisacfop.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace fiscal::integracao {

namespace {

namespace esc = fiscal::escrita;

// O arquivo da empresa `prefixo` existe na pasta do exercício.
bool arquivoDaEmpresaExiste(const QString &pastaExercicio, const QString &prefixo, const QString &codigo)
{
    const auto nome = tabelas::NomeArquivoEmpresa(prefixo, codigo);
    return nome && QFileInfo(QDir(pastaExercicio).filePath(*nome)).isFile();
}

// Os conjuntos de um lançamento sobre os módulos de dados.
esc::ConjuntosLancamento conjuntosDoLivro(esc::Livro livro, ModulosFiscais &dados,
                                          const QPointer<janelas::TEFPrinc> &janela)
{
    dados::TDM1 &dm1 = dados.dm1();
    dados::TDM2 &dm2 = dados.dm2();
    esc::ConjuntosLancamento c;
    c.livro = livro;
    c.notas = livro == esc::Livro::Saidas ? &dm2.Saidas : &dm2.Entradas;
    c.mesmaNota = livro == esc::Livro::Saidas ? &dm2.SaidasAliq : &dm2.EntradasAliq;
    c.rcpe = &dm2.RCPE;
    c.modelos = &dm1.TbNFMod();
    c.novoCfop = &dm1.NovoCFOP();
    c.cfopAntigo = &dm1.CFOP();
    c.fornecedores = &dm1.Fornecedores();
    c.empresas = &dm1.Empresas();
    c.preferencias = &dados.Preferencia();
    c.exercicio = [janela] { return janela ? janela->estado().ExercicioAtual : QString(); };
    return c;
}

// As tabelas da empresa que o comando do livro abre, com o RCPE ligado ao livro.
platform::Status prepararTabelas(esc::ComandoLivro comando, const QPointer<janelas::TEFPrinc> &janela,
                                 ModulosFiscais &dados)
{
    shell::EstadoPrincipal &estado = janela->estado();
    dados::TDM2 &dm2 = dados.dm2();
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    const QString pastaExercicio = dados.pastas().exercicio;
    platform::db::Table &notas = comando == esc::ComandoLivro::Entradas ? dm2.Entradas : dm2.Saidas;

    esc::PreparoLivro preparo;
    preparo.pastaDados = estado.PastaDados;
    preparo.pastaExercicio = estado.PastaExercicio;
    preparo.codigoEmpresa = codigo;
    preparo.hccaDaEmpresa = arquivoDaEmpresaExiste(pastaExercicio, QStringLiteral("HCCA"), codigo);
    preparo.dccaDaEmpresa = arquivoDaEmpresaExiste(pastaExercicio, QStringLiteral("DCCA"), codigo);
    preparo.ligarRcpe = [&dm2, &notas] {
        dm2.RCPE.close();
        return dm2.RCPE.setMasterSource(&notas, esc::CamposMestreRcpe(), esc::CamposDetalheRcpe());
    };
    return esc::PrepararLivro(dados, comando, preparo);
}

// A pesquisa de CFOP da janela principal.
std::function<std::optional<QString>(QWidget *)> pesquisaCfop(const QPointer<janelas::TEFPrinc> &janela,
                                                             ModulosFiscais &dados)
{
    const QString pastaDados = dados.pastas().dados;
    return [janela, pastaDados](QWidget *dono) -> std::optional<QString> {
        if (!janela || !janelas::ExecutarPesquisaCFOP(dono, janela->estado(), pastaDados))
            return std::nullopt;
        const QString cfop = janela->estado().CFOPPesquisado;
        return cfop.isEmpty() ? std::nullopt : std::optional<QString>(cfop);
    };
}

// A lista do livro, depois das tabelas da empresa preparadas.
platform::Status abrirLivro(esc::Livro livro, const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    const esc::ComandoLivro comando = livro == esc::Livro::Saidas ? esc::ComandoLivro::Saidas : esc::ComandoLivro::Entradas;
    if (auto s = prepararTabelas(comando, janela, dados); !s)
        return s;
    dados::TDM2 &dm2 = dados.dm2();
    platform::db::Table &notas = livro == esc::Livro::Saidas ? dm2.Saidas : dm2.Entradas;

    janelas::ServicosLancamento servicos;
    servicos.pesquisarCfop = pesquisaCfop(janela, dados);
    const QString uf = dados.dm1().Empresas().field(fiscal::campos::UF).asString();
    // A lista se libera ao fechar (janela-modelo).
    QPointer<janelas::TLivros> lista = new janelas::TLivros(
        janela, livro, notas, uf,
        [livro, janela, &dados, servicos](QWidget *dono) {
            const esc::ConjuntosLancamento c = conjuntosDoLivro(livro, dados, janela);
            if (livro == esc::Livro::Saidas) {
                janelas::TLancaSaida lancamento(dono, c, servicos);
                lancamento.exec();
            } else {
                janelas::TLancaEntrada lancamento(dono, c, servicos);
                lancamento.exec();
            }
        },
        [janela] {
            if (janela)
                janela->estado().MenuClicado.clear();
        });
    lista->definirAnexoPrincipal(dados.dm1().Empresas().field(fiscal::campos::SN_AnexoPrincipal).asString());
    if (livro == esc::Livro::Saidas)
        lista->definirListaErros([&dados, codigo = dados.empresaAtual().codigoEmpresaAtual()] {
            dados::TDM2 &dm2 = dados.dm2();
            esc::TabelasErrosSaidas t;
            t.saidas = &dm2.Saidas;
            t.hcca = &dm2.HCCA;
            t.dcca = &dm2.DCCA;
            t.fornecedores = &dados.dm1().Fornecedores();
            t.planoContas = &dm2.PesqPlanCont;
            t.consulta = &dm2.QuryQlqrUso;
            t.pastaExercicio = dados.pastas().exercicio;
            t.codigoEmpresa = codigo;
            t.agora = QDateTime::currentDateTime();
            return esc::ListarErrosSaidas(t);
        });
    else
        lista->definirConferenciaPagar([&dados, codigo = dados.empresaAtual().codigoEmpresaAtual()] {
            dados::TDM2 &dm2 = dados.dm2();
            return esc::ConferirPagarComEntradas(dm2.QuryQlqrUso, dm2.Entradas, dados.pastas().exercicio, codigo);
        });
    lista->exec();
    return {};
}

// A venda a consumidor final: as tabelas das saídas, uma nota nova e a janela.
platform::Status abrirVendaConsumidor(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    if (auto s = prepararTabelas(esc::ComandoLivro::VendaConsumidor, janela, dados); !s)
        return s;
    dados::TDM2 &dm2 = dados.dm2();
    if (auto s = dm2.Saidas.append(); !s)
        return s;
    const fiscal::regras::AmbienteRegras &ambiente = dm2.Ambiente();
    janelas::ServicosLancamento servicos;
    servicos.pesquisarCfop = pesquisaCfop(janela, dados);
    janelas::TFrmNFConsumidorFinal venda(janela, conjuntosDoLivro(esc::Livro::Saidas, dados, janela),
                                         ambiente.lerConfiguracao, ambiente.gravarConfiguracao,
                                         dados.dm1().Empresas().field(fiscal::campos::UF).asString(), servicos);
    venda.exec();
    return {};
}

// Os relatórios do diferencial de alíquotas do período que o diálogo dos dados de
// impressão guardou; os controles do ICMS retido e antecipado são dos relatórios avulsos.
platform::Status abrirDiferencial(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    if (!janela)
        return platform::ui::silentAbort();
    const QString comando = janela->arvore().no(no).comando.nome;
    const bool porEstado = comando == u"ClculodoDifdeAlquotasporEstado1Click";
    if (!porEstado && comando != u"RelatorioClculodoDifdeAlquotas1Click")
        return AbrirControleSubstituicao(janela, dados, no);
    shell::EstadoPrincipal &estado = janela->estado();
    const QString textoInicio = dados.configuracao().readString(u"DadosImpressao", QStringLiteral("DataInicial"));
    const QString textoFim = dados.configuracao().readString(u"DadosImpressao", QStringLiteral("DataFinal"));
    const QDate inicio = QDate::fromString(textoInicio, QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(textoFim, QStringLiteral("dd/MM/yyyy"));
    if (!inicio.isValid() || !fim.isValid())
        return platform::makeError(QStringLiteral("Período inválido: ") + textoInicio + QStringLiteral(" a ") + textoFim);
    dados::TDM2 &dm2 = dados.dm2();
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    const auto calculo = porEstado ? esc::DiferencialPorEstado(dm2.DemoContab, dados.pastas().exercicio, codigo, inicio, fim)
                                   : esc::DiferencialPorDocumento(dm2.DemoContab, dados.pastas().exercicio, codigo,
                                                                  inicio, fim);
    if (!calculo)
        return calculo.error();
    estado.NomeRltrJpg = porEstado ? QStringLiteral("CalcDifAliqPorUF") : QStringLiteral("CalcDifAliq");
    esc::CabecalhoRelatorioEscrita cabecalho;
    cabecalho.razaoSocial = dados.empresaAtual().razaoSocialAtual();
    cabecalho.periodo = QStringLiteral("Período: De ") + textoInicio + QStringLiteral(" a ") + textoFim;
    platform::report::MemoryDataSource fonte;
    auto relatorio = esc::RelatorioDiferencial(*calculo, porEstado, cabecalho, fonte);
    comum::MostrarPrevia(relatorio->run(), ContextoPreviaFiscal(estado, dados), true, janela);
    return {};
}

} // namespace

void RegistrarJanelasEscrita(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TSaidas"), [janela, &dados](int, bool) {
        return abrirLivro(esc::Livro::Saidas, janela, dados);
    });
    principal.registrarJanela(QStringLiteral("TEntradas"), [janela, &dados](int, bool) {
        return abrirLivro(esc::Livro::Entradas, janela, dados);
    });
    principal.registrarJanela(QStringLiteral("TFrmNFConsumidorFinal"), [janela, &dados](int, bool) {
        return abrirVendaConsumidor(janela, dados);
    });
    principal.registrarJanela(QStringLiteral("TFrmDifAliqIcms"), [janela, &dados](int no, bool) {
        return abrirDiferencial(janela, dados, no);
    });
}

} // namespace fiscal::integracao
