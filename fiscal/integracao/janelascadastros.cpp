// O registro das janelas dos cadastros na janela principal.
#include "fiscal/integracao/janelascadastros.h"

#include "fiscal/cadastros/janelas/cadastrofornecedores.h"
#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/cadastros/janelas/catalogossped.h"
#include "fiscal/cadastros/janelas/duplicatas.h"
#include "fiscal/servicos/janelas/lancamentoservico.h"
#include "fiscal/integracao/janelasescrita.h"
#include "fiscal/shell/exercicio.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/pesquisas/janelas/pesquisasql.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/db/tablefile.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QPointer>

#include <memory>
#include <tuple>

namespace fiscal::integracao {

namespace {

// Código e nome escolhidos numa pesquisa por descrição (município ou país), ou nada.
janelas::PesquisaCodigoNome pesquisaCadastroCodigoNome(const QPointer<janelas::TEFPrinc> &janela,
                                                       ModulosFiscais &dados, pesquisas::TipoPesquisa tipo)
{
    return [janela, &dados, tipo](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        if (!janela)
            return std::nullopt;
        shell::EstadoPrincipal &estado = janela->estado();
        const tabelas::PastasFiscais &pastas = dados.pastas();
        janelas::ExecutarPesquisa(dono, tipo,
                                  pesquisas::LocalPesquisa{pastas.dados, pastas.exercicio,
                                                           dados.empresaAtual().codigoEmpresaAtual()},
                                  estado);
        const bool municipio = tipo == pesquisas::TipoPesquisa::Municipio;
        const QString codigo = municipio ? estado.CodMunPesquisado : estado.CodPaisPesquisado;
        if (codigo.isEmpty())
            return std::nullopt;
        return std::make_pair(codigo, municipio ? estado.NomeMunPesquisado : estado.NomePaisPesquisado);
    };
}

// O plano de contas da empresa sem o seu filtro: a conta da linha escolhida e o seu grau.
janelas::PesquisaConta pesquisaCadastroConta(ModulosFiscais &dados)
{
    return [&dados](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        platform::db::Table &plano = dados.dm2().PesqPlanCont;
        if (!plano.isActive())
            return std::nullopt;
        const bool filtrado = plano.isFiltered();
        platform::logFailure(plano.setFiltered(false), QStringLiteral("Tirando o filtro do plano de contas"));
        janelas::TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::PlanoContas, plano);
        const bool escolhida = pesquisa.exec() == QDialog::Accepted && !plano.isEmpty();
        std::optional<std::pair<QString, QString>> r;
        if (escolhida)
            r = std::make_pair(plano.field(fiscal::campos::CodCta).asString(),
                               plano.field(fiscal::campos::GrauCta).asString());
        platform::logFailure(plano.setFiltered(filtrado), QStringLiteral("Devolvendo o filtro do plano de contas"));
        return r;
    };
}

janelas::ServicosFornecedor servicosFornecedor(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janelas::ServicosFornecedor s;
    s.pesquisarMunicipio = pesquisaCadastroCodigoNome(janela, dados, pesquisas::TipoPesquisa::Municipio);
    s.pesquisarPais = pesquisaCadastroCodigoNome(janela, dados, pesquisas::TipoPesquisa::Pais);
    s.pesquisarConta = pesquisaCadastroConta(dados);
    s.municipios = &dados.dm1().Munic();
    return s;
}

cadastros::TabelasFornecedor tabelasFornecedor(ModulosFiscais &dados)
{
    return {&dados.dm1().Fornecedores(), &dados.dm1().Forn_Alt()};
}

// O cadastro de participantes fica aberto durante toda a execução; o comando o abre
// quando ainda não está.
platform::Status abrirParticipantes(ModulosFiscais &dados)
{
    for (platform::db::Table *t : {&dados.dm1().Fornecedores(), &dados.dm1().Forn_Alt()})
        if (!t->isActive())
            if (platform::Status s = t->open(); !s)
                return s;
    return {};
}

void registrarFornecedores(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TFornecedor"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (platform::Status s = abrirParticipantes(dados); !s)
            return s;
        // As janelas-modelo se liberam ao fechar.
        QPointer<janelas::TFornecedor> consulta =
            new janelas::TFornecedor(janela, tabelasFornecedor(dados), servicosFornecedor(janela, dados));
        consulta->exec();
        return {};
    });
}

platform::Status abrirUnidades(ModulosFiscais &dados)
{
    platform::db::Table &u = dados.dm1().UnddMdda();
    return u.isActive() ? platform::Status{} : u.open();
}

void mostrarUnidades(QWidget *dono, ModulosFiscais &dados)
{
    if (platform::Status s = abrirUnidades(dados); !s) {
        platform::ui::showError(dono, s.error());
        return;
    }
    QPointer<janelas::TFrmUnddMdda> unidades = new janelas::TFrmUnddMdda(dono, dados.dm1().UnddMdda());
    unidades->exec();
}

// O arquivo de itens de outro exercício: o ano, a empresa escolhida no seletor (a
// empresa atual volta a ser a de antes) e o arquivo, que precisa existir.
std::function<platform::Result<QString>(QWidget *)> arquivoImportacaoItens(const QPointer<janelas::TEFPrinc> &janela,
                                                                         ModulosFiscais &dados)
{
    return [janela, &dados](QWidget *dono) -> platform::Result<QString> {
        if (!janela)
            return platform::ui::silentAbort();
        shell::EstadoPrincipal &estado = janela->estado();
        const auto ano = platform::ui::inputQuery(dono, QStringLiteral("Cópia do Cad. de Itens"),
                                                  QStringLiteral("Informe o exercício:"), estado.ExercicioAtual);
        if (!ano)
            return platform::ui::silentAbort();
        const shell::VerificacaoExercicio v = shell::ExercicioFalso(estado, ano->trimmed());
        for (const QString &m : v.mensagens)
            platform::ui::showPlain(dono, m);
        if (v.falso)
            return platform::ui::silentAbort();
        tabelas::EmpresaAtual &empresa = dados.empresaAtual();
        const QString anterior = empresa.codigoEmpresaAtual();
        const bool escolhida = empresa.escolherEmpresa();
        const QString codigo = empresa.codigoEmpresaAtual();
        empresa.posicionarEmpresa(anterior);
        if (!escolhida)
            return platform::ui::silentAbort();
        auto nome = tabelas::NomeArquivoEmpresa(u"Item", codigo);
        if (!nome)
            return nome.error();
        // A pasta de dados desta máquina (o estado guarda a forma do escritório, "C:\...").
        const platform::db::TableFile arquivo(QDir(dados.pastas().dados).filePath(ano->trimmed()), *nome);
        if (!arquivo.exists()) {
            platform::ui::showPlain(dono, QStringLiteral("Tabela inexistente."));
            return platform::ui::silentAbort();
        }
        return arquivo.path();
    };
}

janelas::ServicosItens servicosItens(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janelas::ServicosItens s;
    s.abrirUnidades = [&dados](QWidget *dono) { mostrarUnidades(dono, dados); };
    s.escolherFornecedor = [janela, &dados](QWidget *dono, const QString &cnpj) -> std::optional<QString> {
        if (!janela || !abrirParticipantes(dados))
            return std::nullopt;
        return janelas::EscolherFornecedor(dono, tabelasFornecedor(dados), cnpj, servicosFornecedor(janela, dados));
    };
    s.arquivoImportacao = arquivoImportacaoItens(janela, dados);
    s.consulta = &dados.dm1().QuryQlqrUso();
    s.pastaExercicio = dados.pastas().exercicio;
    s.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
    s.nomeEmpresa = dados.empresaAtual().razaoSocialAtual();
    s.alteracoes = &dados.dm2().TbItem_Alt;
    return s;
}

void registrarItens(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TFrmUnddMdda"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (platform::Status s = abrirUnidades(dados); !s)
            return s;
        QPointer<janelas::TFrmUnddMdda> unidades = new janelas::TFrmUnddMdda(janela, dados.dm1().UnddMdda());
        unidades->exec();
        return {};
    });
    janela->registrarJanela(QStringLiteral("TFrmCadItens"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (platform::Status s = abrirUnidades(dados); !s)
            return s;
        if (platform::Status s = abrirParticipantes(dados); !s)
            return s;
        platform::db::Table &itens = dados.dm2().Itens;
        // O segundo cursor sobre o mesmo arquivo, só para procurar códigos repetidos;
        // vive enquanto a janela (que se libera ao fechar).
        auto pesquisa = std::make_shared<platform::db::Table>(&itens.session());
        pesquisa->setDatabaseName(itens.databaseName());
        pesquisa->setTableName(itens.tableName());
        if (platform::Status s = pesquisa->open(); !s)
            return s;
        QPointer<janelas::TFrmCadItens> cadastro =
            new janelas::TFrmCadItens(janela, itens, *pesquisa, dados.dm1().UnddMdda(), dados.dm1().Fornecedores(),
                                      servicosItens(janela, dados));
        QObject::connect(cadastro, &QObject::destroyed, [pesquisa] { pesquisa->close(); });
        cadastro->exec();
        return {};
    });
}

// Abre uma tabela de empresa do exercício pelo pedido da casca, com o nome conferido.
platform::Status abrirDaEmpresa(ModulosFiscais &dados, const QPointer<janelas::TEFPrinc> &janela, const char *conjunto,
                                QStringView prefixo, const QString &indice, bool geralQuandoFalta = false)
{
    shell::EstadoPrincipal &estado = janela->estado();
    auto arquivo = tabelas::NomeArquivoEmpresa(prefixo, dados.empresaAtual().codigoEmpresaAtual());
    if (!arquivo)
        return arquivo.error();
    shell::PedidoAbertura pedido;
    pedido.conjunto = QString::fromLatin1(conjunto);
    pedido.pasta = estado.PastaExercicio;
    pedido.arquivo = *arquivo;
    pedido.indice = indice;
    // Os códigos de contabilização da empresa, quando existem; senão os gerais.
    if (geralQuandoFalta && !platform::db::TableFile(dados.pastas().exercicio, *arquivo).exists()) {
        pedido.pasta = estado.PastaDados;
        pedido.arquivo = prefixo.toString() + QStringLiteral(".DB");
    }
    return dados.AbrirTabela(pedido);
}

void registrarServicos(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TServicos"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (platform::Status s = abrirParticipantes(dados); !s)
            return s;
        for (auto [conjunto, prefixo, indice, geral] :
             {std::tuple{"DM2.Servicos", u"Serv", "DATA INDEX", false}, std::tuple{"DM2.HCCA", u"HCCA", "CCA INDEX", true},
              std::tuple{"DM2.DCCA", u"DCCA", "CCA INDEX", true}})
            if (!abrirDaEmpresa(dados, janela, conjunto, prefixo, QString::fromLatin1(indice), geral))
                return platform::ui::silentAbort();
        dados::TDM1 &dm1 = dados.dm1();
        dados::TDM2 &dm2 = dados.dm2();
        janelas::ContextoServicos ctx;
        ctx.servicos = &dm2.Servicos;
        ctx.empresas = &dm1.Empresas();
        ctx.fornecedores = &dm1.Fornecedores();
        ctx.hcca = &dm2.HCCA;
        ctx.dcca = &dm2.DCCA;
        ctx.planoContas = dm2.PesqPlanCont.isActive() ? &dm2.PesqPlanCont : nullptr;
        ctx.exercicio = janela->estado().ExercicioAtual;
        if (dados.Preferencia().isActive())
            ctx.especiePadrao = dados.Preferencia().field(fiscal::campos::Especie_Saidas).asString();
        ctx.ultimaAliquota = [&dados] {
            const QString ultima =
                dados.configuracao().readString(QStringLiteral("Aliquotas"), QStringLiteral("UltmAliqIss"));
            return ultima.isEmpty() ? QStringLiteral("5") : ultima;
        };
        ctx.gravarUltimaAliquota = [&dados](const QString &aliquota) {
            platform::logFailure(
                dados.configuracao().writeString(QStringLiteral("Aliquotas"), QStringLiteral("UltmAliqIss"), aliquota),
                QStringLiteral("Guardando a última alíquota do ISS"));
        };
        ctx.escolherParticipante = PesquisaParticipante(*janela, dados);
        ctx.pesquisarCca = PesquisaCca(dados);
        ctx.contasReceber = [janela](QWidget *dono) {
            AbrirDestinoPeloMenu(janela, dono, QStringLiteral("TFrmContasAReceber"), QStringLiteral("ContasaReceber1Click"));
        };
        ctx.livroCaixa = [janela](QWidget *dono) {
            AbrirDestinoPeloMenu(janela, dono, QStringLiteral("TLivroCaixa"), QStringLiteral("Lanamentos4Click"));
        };
        QPointer<janelas::TServicos> livro = new janelas::TServicos(janela, std::move(ctx));
        livro->exec();
        return {};
    });
}

void registrarDuplicatasECatalogos(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TDuplicatas"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (!abrirDaEmpresa(dados, janela, "DM2.Duplicatas", u"Dupl", QStringLiteral("Ftur Index")))
            return platform::ui::silentAbort();
        QPointer<janelas::TDuplicatas> livro =
            new janelas::TDuplicatas(janela, dados.dm2().Duplicatas, dados.empresaAtual().razaoSocialAtual());
        livro->exec();
        return {};
    });
    // Os catálogos: a tabela de situações é do sistema; as outras três, o comando já
    // apontou para a empresa.
    const std::tuple<const char *, janelas::CatalogoSped, platform::db::Table &(dados::TDM1::*)()> catalogos[] = {
        {"TFrmCodSitDoc", janelas::CatalogoSped::SituacaoDocumento, &dados::TDM1::TbSitDocF},
        {"TFrmCadNatOper", janelas::CatalogoSped::NaturezaOperacao, &dados::TDM1::TbNatZ},
        {"TFrmInfComplementar", janelas::CatalogoSped::InformacaoComplementar, &dados::TDM1::TbInfC},
        {"TFrmObsvLanctoFiscal", janelas::CatalogoSped::ObservacaoLancamento, &dados::TDM1::TbObsv},
    };
    for (const auto &entrada : catalogos) {
        const janelas::CatalogoSped catalogo = std::get<1>(entrada);
        const auto tabela = std::get<2>(entrada);
        janela->registrarJanela(QString::fromLatin1(std::get<0>(entrada)),
                                [janela, &dados, catalogo, tabela](int, bool) -> platform::Status {
                                    if (!janela)
                                        return platform::ui::silentAbort();
                                    platform::db::Table &t = (dados.dm1().*tabela)();
                                    if (!t.isActive())
                                        if (platform::Status s = t.open(); !s)
                                            return s;
                                    janelas::TFrmCatalogoSped janelaCatalogo(janela, catalogo, t);
                                    janelaCatalogo.exec();
                                    return {};
                                });
    }
}

} // namespace

EscolhaCodigo PesquisaCca(ModulosFiscais &dados)
{
    return [&dados](QWidget *dono) -> std::optional<QString> {
        platform::db::Table &hcca = dados.dm2().HCCA;
        if (!hcca.isActive())
            return std::nullopt;
        janelas::TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::CCA, hcca);
        if (pesquisa.exec() != QDialog::Accepted || hcca.isEmpty())
            return std::nullopt;
        return hcca.field(fiscal::campos::CCA).asString();
    };
}

EscolhaModelo PesquisaModeloNF(ModulosFiscais &dados)
{
    return [&dados](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        platform::db::Table &modelos = dados.dm1().TbNFMod();
        if (!modelos.isActive())
            if (platform::Status s = modelos.open(); !s) {
                platform::ui::showError(dono, s.error());
                return std::nullopt;
            }
        janelas::TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::ModeloNF, modelos);
        if (pesquisa.exec() != QDialog::Accepted || modelos.isEmpty())
            return std::nullopt;
        return std::make_pair(modelos.field(fiscal::campos::Especie_SemAcento).asString(),
                              modelos.field(fiscal::campos::Modelo).asString());
    };
}

EscolhaItem PesquisaItem(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    return [janela, &dados](QWidget *dono) -> std::optional<qint64> {
        if (!janela || !dados.dm2().Itens.isActive())
            return std::nullopt;
        return janelas::EscolherItem(dono, dados.dm2().Itens, servicosItens(janela, dados));
    };
}

EscolhaParticipante PesquisaParticipante(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    return [janela, &dados](QWidget *dono, const QString &numero) -> std::optional<QString> {
        if (!janela || !abrirParticipantes(dados))
            return std::nullopt;
        return janelas::EscolherFornecedor(dono, tabelasFornecedor(dados), numero, servicosFornecedor(janela, dados));
    };
}

CadastroParticipante CadastroParticipanteDoDocumento(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    return [janela, &dados](QWidget *dono, const QString &numero, const QString &uf) -> std::optional<QString> {
        if (!janela || !abrirParticipantes(dados))
            return std::nullopt;
        cadastros::DadosFornecedor sugestao;
        sugestao.estado = uf.trimmed().toUpper();
        return janelas::EscolherFornecedor(dono, tabelasFornecedor(dados), numero, servicosFornecedor(janela, dados),
                                           sugestao);
    };
}

void RegistrarJanelasCadastros(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    registrarFornecedores(janela, dados);
    registrarItens(janela, dados);
    registrarServicos(janela, dados);
    registrarDuplicatasECatalogos(janela, dados);
    // O "Sim" à pergunta do fornecedor não cadastrado de um item: a edição de
    // participantes, modal sobre a janela ativa, com o CNPJ digitado; a gravação do
    // item segue depois dela.
    dados.janelasDasRegras().cadastrarFornecedor = [participante = PesquisaParticipante(principal, dados)](
                                                       const QString &cnpj) {
        participante(QApplication::activeWindow(), cnpj);
    };
}

} // namespace fiscal::integracao
