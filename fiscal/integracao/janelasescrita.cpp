// O registro das janelas da escrituração dos livros na janela principal.
#include "fiscal/integracao/janelasescrita.h"

#include "common/janelas/janelaprevia.h"
#include "fiscal/escrita/comandoslivros.h"
#include "fiscal/escrita/errossaidas.h"
#include "fiscal/escrita/pagarentradas.h"
#include "fiscal/escrita/relatoriodiferencial.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/janelascadastros.h"
#include "fiscal/integracao/janelasestoque.h"
#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/janelas/livros.h"
#include "fiscal/escrita/janelas/nfconsumidor.h"
#include "fiscal/pesquisas/janelas/pesquisacfop.h"
#include "fiscal/pesquisas/janelas/pesquisasql.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace fiscal::integracao {

namespace {

namespace esc = fiscal::escrita;

// O arquivo da empresa `prefixo` existe na pasta do exercício.
bool arquivoDaEmpresaExiste(const QString &pastaExercicio, const QString &prefixo, const QString &codigo)
{
    // A name that can't be formed counts as a missing file, and isFile also rejects a folder that
    // happens to carry the name.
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
    // Anything other than Saidas is treated as Entradas, here and in the other choices by book. A
    // third book would need each of these tests changed.
    c.notas = livro == esc::Livro::Saidas ? &dm2.Saidas : &dm2.Entradas;
    c.mesmaNota = livro == esc::Livro::Saidas ? &dm2.SaidasAliq : &dm2.EntradasAliq;
    c.rcpe = &dm2.RCPE;
    c.modelos = &dm1.TbNFMod();
    c.novoCfop = &dm1.NovoCFOP();
    c.cfopAntigo = &dm1.CFOP();
    c.fornecedores = &dm1.Fornecedores();
    c.empresas = &dm1.Empresas();
    c.preferencias = &dados.Preferencia();
    // The year is handed over as a function, so it is read when needed and not frozen now. It
    // gives an empty string once the main window is gone.
    c.exercicio = [janela] { return janela ? janela->estado().ExercicioAtual : QString(); };
    // Os complementos da nota que o comando do livro abriu ligados a ela.
    dados::TDM3 &dm3 = dados.dm3();
    // A closed table is passed as nullptr, which lets the entry window tell a complement it can
    // use from one that wasn't opened. The test is made now, so this function must run after the
    // tables are opened.
    const auto aberta = [](platform::db::Table &t) -> platform::db::Dataset * { return t.isActive() ? &t : nullptr; };
    c.nfRf = aberta(dm3.TbNFRf);
    c.pcRf = aberta(dm3.TbPCRf);
    c.doRf = aberta(dm3.TbDORf);
    c.cfRf = aberta(dm3.TbCFRf);
    // The split mirrors the one in abrirComplementos: four more tables for Saidas and one for
    // Entradas. A complement added there must also be assigned here, or the entry window won't
    // receive it.
    if (livro == esc::Livro::Saidas) {
        c.nfTb = aberta(dm3.TbNFTb);
        c.ccRc = aberta(dm3.TbCCRC);
        c.ccAc = aberta(dm3.TbCCAC);
        c.ccAr = aberta(dm3.TbCCAR);
    } else {
        c.opIm = aberta(dm3.TbOpIm);
    }
    c.situacoes = aberta(dm1.TbSitDocF());
    return c;
}

// Os complementos da nota para o SPED, como detalhes do livro: referências (e, nas
// saídas, serviços e transportes; nas entradas, importações), nos arquivos da empresa.
platform::Status abrirComplementos(esc::Livro livro, ModulosFiscais &dados, const QPointer<janelas::TEFPrinc> &janela)
{
    dados::TDM2 &dm2 = dados.dm2();
    dados::TDM3 &dm3 = dados.dm3();
    // The main table picked here becomes the master of each complement opened below.
    platform::db::Table &notas = livro == esc::Livro::Saidas ? dm2.Saidas : dm2.Entradas;
    std::vector<std::pair<platform::db::Table *, const char *>> complementos{
        {&dm3.TbNFRf, "NFRF"}, {&dm3.TbPCRf, "PCRF"}, {&dm3.TbDORf, "DORF"}, {&dm3.TbCFRf, "CFRF"}};
    if (livro == esc::Livro::Saidas)
        complementos.insert(complementos.end(),
                            {{&dm3.TbNFTb, "NFTB"}, {&dm3.TbCCRC, "CCRC"}, {&dm3.TbCCAC, "CCAC"}, {&dm3.TbCCAR, "CCAR"}});
    else
        complementos.push_back({&dm3.TbOpIm, "OPIM"});
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    for (const auto &[tabela, prefixo] : complementos) {
        // A bad name ends the whole sequence with its error. Complements opened in earlier turns
        // of the loop stay open.
        const auto arquivo = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigo);
        if (!arquivo)
            return arquivo.error();
        // The link to the book is set before the file is opened, so that the table follows the
        // current note from the start instead of showing rows of other notes.
        dm3.DefinirLivro(*tabela, notas);
        shell::PedidoAbertura pedido;
        // The data set name is built from the table's own name: if name() gives TbNFRf, the
        // request asks for DM3.TbNFRf.
        pedido.conjunto = QStringLiteral("DM3.") + tabela->name();
        // The window pointer is used here without a test; abrirLivro makes that test before
        // calling.
        pedido.pasta = janela->estado().PastaExercicio;
        pedido.arquivo = *arquivo;
        if (auto s = dados.AbrirTabela(pedido); !s)
            return s;
    }
    // This table doesn't depend on the company, so it is opened once and left alone if it is
    // already active.
    platform::db::Table &situacoes = dados.dm1().TbSitDocF();
    if (!situacoes.isActive())
        return situacoes.open();
    return {};
}

// As tabelas da empresa que o comando do livro abre, com o RCPE ligado ao livro.
platform::Status prepararTabelas(esc::ComandoLivro comando, const QPointer<janelas::TEFPrinc> &janela,
                                 ModulosFiscais &dados)
{
    // The caller must already have checked that the window exists, as abrirLivro and
    // abrirVendaConsumidor do.
    shell::EstadoPrincipal &estado = janela->estado();
    dados::TDM2 &dm2 = dados.dm2();
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    const QString pastaExercicio = dados.pastas().exercicio;
    // Only Entradas selects the entries table. VendaConsumidor falls to the other side and works
    // on Saidas, like the Saidas command itself.
    platform::db::Table &notas = comando == esc::ComandoLivro::Entradas ? dm2.Entradas : dm2.Saidas;

    esc::PreparoLivro preparo;
    preparo.pastaDados = estado.PastaDados;
    preparo.pastaExercicio = estado.PastaExercicio;
    preparo.codigoEmpresa = codigo;
    // These two flags tell PrepararLivro whether the company has its own HCCA and DCCA files in
    // the year's folder. They are computed separately because one file can exist without the
    // other.
    preparo.hccaDaEmpresa = arquivoDaEmpresaExiste(pastaExercicio, QStringLiteral("HCCA"), codigo);
    preparo.dccaDaEmpresa = arquivoDaEmpresaExiste(pastaExercicio, QStringLiteral("DCCA"), codigo);
    // RCPE is closed before its master changes, because it may still be tied to the other book
    // from an earlier window. The callback doesn't reopen it. Its references go to tables of the
    // data module and not to locals, so they stay valid after this function returns.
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
    // The folder is copied into the callback, whereas the state is reached through the window on
    // each call.
    const QString pastaDados = dados.pastas().dados;
    return [janela, pastaDados](QWidget *dono) -> std::optional<QString> {
        if (!janela || !janelas::ExecutarPesquisaCFOP(dono, janela->estado(), pastaDados))
            return std::nullopt;
        const QString cfop = janela->estado().CFOPPesquisado;
        // Cancelling and choosing an empty code both end as nullopt, so the entry window has a
        // single case to handle.
        return cfop.isEmpty() ? std::nullopt : std::optional<QString>(cfop);
    };
}

// O que a janela de lançamento pede: as pesquisas de CFOP, de CCA e de modelos, o
// cadastro de participantes, o livro caixa e as contas a receber (saídas) ou a pagar
// (entradas) e, nas entradas, a conferência das contas a pagar.
janelas::ServicosLancamento servicosLancamento(esc::Livro livro, const QPointer<janelas::TEFPrinc> &janela,
                                               ModulosFiscais &dados)
{
    janelas::ServicosLancamento servicos;
    servicos.pesquisarCfop = pesquisaCfop(janela, dados);
    servicos.pesquisarCca = PesquisaCca(dados);
    servicos.pesquisarModelo = PesquisaModeloNF(dados);
    // The registration service needs a reference to a living window. Without one it stays unset,
    // and the rest of the services are still filled in.
    if (janela) {
        CadastroParticipante participante = CadastroParticipanteDoDocumento(*janela, dados);
        servicos.cadastrarParticipante = [participante](QWidget *dono, const QString &cnpj, const QString &uf) {
            // O CNPJ/CPF gravado fica no cadastro: a nota o acha nele.
            participante(dono, cnpj, uf);
        };
    }
    // This builds one callback per search type, so the three searches below share the same code
    // and differ only in tipo. The inner lambda copies tipo, because the outer call has ended by
    // the time the button is pressed.
    const auto pesquisaSql = [janela, &dados](pesquisas::TipoPesquisa tipo) {
        return [janela, &dados, tipo](QWidget *dono) -> std::optional<QString> {
            if (!janela)
                return std::nullopt;
            shell::EstadoPrincipal &estado = janela->estado();
            const tabelas::PastasFiscais &pastas = dados.pastas();
            janelas::ExecutarPesquisa(dono, tipo,
                                      pesquisas::LocalPesquisa{pastas.dados, pastas.exercicio,
                                                               dados.empresaAtual().codigoEmpresaAtual()},
                                      estado);
            // Each search type leaves its code in its own field of the state. For Municipio the
            // value comes from CodMunPesquisado; any type without a branch of its own falls to
            // CodInfCPesquisado, so a new search type needs a new branch here.
            const QString codigo = tipo == pesquisas::TipoPesquisa::Municipio ? estado.CodMunPesquisado
                                   : tipo == pesquisas::TipoPesquisa::NaturezaOperacao ? estado.CodNatPesquisado
                                                                                      : estado.CodInfCPesquisado;
            return codigo.isEmpty() ? std::nullopt : std::optional<QString>(codigo);
        };
    };
    servicos.pesquisarMunicipio = pesquisaSql(pesquisas::TipoPesquisa::Municipio);
    servicos.pesquisarNatureza = pesquisaSql(pesquisas::TipoPesquisa::NaturezaOperacao);
    servicos.pesquisarInformacao = pesquisaSql(pesquisas::TipoPesquisa::InformacoesComplementares);
    // "&RCPE": o lançamento do RCPE sobre os itens da nota atual.
    servicos.rcpe = [janela, &dados, livro](QWidget *dono) {
        if (!janela)
            return;
        // O RCPE abre sobre os itens da nota como está na tela (a nota nova ainda sem gravar).
        dados::TDM2 &dm2 = dados.dm2();
        // The table is chosen again inside the callback, because only livro was captured.
        platform::db::Table &notas = livro == esc::Livro::Saidas ? dm2.Saidas : dm2.Entradas;
        // RCPE has to be moved to the note on screen before its window opens. If this step fails,
        // the error is shown and the window isn't opened, otherwise items could be entered against
        // a different note.
        if (platform::Status s = esc::SeguirNotaNoRcpe(dm2.RCPE, notas); !s) {
            platform::ui::showError(dono, s.error());
            return;
        }
        AbrirRcpeDaNota(dono, *janela, dados);
    };
    // The first name is the registered window, used to check that it is available; the second is
    // the menu command that is actually run.
    servicos.livroCaixa = [janela](QWidget *dono) {
        AbrirDestinoPeloMenu(janela, dono, QStringLiteral("TLivroCaixa"), QStringLiteral("Lanamentos4Click"));
    };
    // The book decides both names together. For Saidas they are TFrmContasAReceber and
    // ContasaReceber1Click; mixing the two pairs would test one window and open another. The
    // strings are copied into the callback because these locals end with the function.
    const bool saidas = livro == esc::Livro::Saidas;
    const QString contas = saidas ? QStringLiteral("TFrmContasAReceber") : QStringLiteral("TFrmContasAPagar");
    const QString comandoContas = saidas ? QStringLiteral("ContasaReceber1Click") : QStringLiteral("ContasaPagar1Click");
    servicos.contas = [janela, contas, comandoContas](QWidget *dono) {
        AbrirDestinoPeloMenu(janela, dono, contas, comandoContas);
    };
    // For Saidas this service stays unset. The company code is fixed when the services are built,
    // while the year's folder is read on each call.
    if (livro == esc::Livro::Entradas)
        servicos.conferirPagar = [&dados, codigo = dados.empresaAtual().codigoEmpresaAtual()] {
            dados::TDM2 &dm2 = dados.dm2();
            return esc::ConferirPagarComEntradas(dm2.QuryQlqrUso, dm2.Entradas, dados.pastas().exercicio, codigo);
        };
    return servicos;
}

// A lista do livro, depois das tabelas da empresa preparadas.
platform::Status abrirLivro(esc::Livro livro, const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    // From here livro and comando must agree: one selects the tables to prepare and the other the
    // tables handed to the windows.
    const esc::ComandoLivro comando = livro == esc::Livro::Saidas ? esc::ComandoLivro::Saidas : esc::ComandoLivro::Entradas;
    // The order matters: the book's tables are prepared first, and the complements are then
    // attached to them as details. An error in either step goes back to the caller before any
    // window exists.
    if (auto s = prepararTabelas(comando, janela, dados); !s)
        return s;
    if (auto s = abrirComplementos(livro, dados, janela); !s)
        return s;
    dados::TDM2 &dm2 = dados.dm2();
    platform::db::Table &notas = livro == esc::Livro::Saidas ? dm2.Saidas : dm2.Entradas;

    // The services are built once, and the list's entry callback keeps its own copy, so it doesn't
    // depend on this local.
    const janelas::ServicosLancamento servicos = servicosLancamento(livro, janela, dados);
    const QString uf = dados.dm1().Empresas().field(fiscal::campos::UF).asString();
    // A lista se libera ao fechar (janela-modelo).
    QPointer<janelas::TLivros> lista = new janelas::TLivros(
        janela, livro, notas, uf,
        [livro, janela, &dados, servicos](QWidget *dono) {
            // The sets are gathered again each time an entry window is opened, so they show which
            // complements are open at that moment and not when the list was created.
            const esc::ConjuntosLancamento c = conjuntosDoLivro(livro, dados, janela);
            if (livro == esc::Livro::Saidas) {
                // Each entry window lives on the stack and ends with its exec. It refers to the
                // sets in c, which are declared outside the branch and so outlive it.
                janelas::TLancaSaida lancamento(dono, c, servicos);
                lancamento.exec();
            } else {
                janelas::TLancaEntrada lancamento(dono, c, servicos);
                lancamento.exec();
            }
        },
        [janela] {
            // The window is tested again because this callback can run while the application is
            // shutting down.
            if (janela)
                janela->estado().MenuClicado.clear();
        });
    // This and the other settings of the list have to come before exec, which doesn't return until
    // the list is closed.
    lista->definirAnexoPrincipal(dados.dm1().Empresas().field(fiscal::campos::SN_AnexoPrincipal).asString());
    lista->definirNomeEmpresa(dados.dm1().Empresas().field(fiscal::campos::Razao_Social).asString());
    // The structure is filled anew on each request, so the folder and the time are current. The
    // company code, on the other hand, is the one the list was opened with.
    lista->definirListaErros([livro, &dados, codigo = dados.empresaAtual().codigoEmpresaAtual()] {
            dados::TDM2 &dm2 = dados.dm2();
            esc::TabelasErrosSaidas t;
            t.livro = livro;
            // Despite its name, the field receives the entries table when the list shows Entradas;
            // t.livro tells the two cases apart.
            t.saidas = livro == esc::Livro::Saidas ? &dm2.Saidas : &dm2.Entradas;
            t.hcca = &dm2.HCCA;
            t.dcca = &dm2.DCCA;
            t.fornecedores = &dados.dm1().Fornecedores();
            t.planoContas = &dm2.PesqPlanCont;
            // The payables check uses this same query object, so one must have finished with its
            // result before the other runs.
            t.consulta = &dm2.QuryQlqrUso;
            t.pastaExercicio = dados.pastas().exercicio;
            t.codigoEmpresa = codigo;
            t.agora = QDateTime::currentDateTime();
            return esc::ListarErrosSaidas(t);
        });
    if (livro == esc::Livro::Entradas) {
        // O segundo cursor sobre o arquivo de entradas, para a pesquisa de notas; vive
        // enquanto a lista (que se libera ao fechar).
        auto pesquisa = std::make_shared<platform::db::Table>(&notas.session());
        // Session, database and file name are taken from the list's table, so both cursors see the
        // same data while each keeps its own position. A search can then move freely without
        // changing the row selected in the list.
        pesquisa->setDatabaseName(notas.databaseName());
        pesquisa->setTableName(notas.tableName());
        // If the index can't be set, this is logged and the list still opens. The table isn't
        // opened here, only prepared.
        platform::logFailure(pesquisa->setIndexName(QStringLiteral("DATA INDEX")), u"entradas: índice da pesquisa");
        // The list gets a raw pointer and doesn't own the table, so something else must keep the
        // table alive for as long as the list exists.
        lista->definirTabelaPesquisa(pesquisa.get());
        // The connection's lambda holds the shared pointer beyond the end of this block. Without
        // that copy the table would be destroyed at the closing brace and the list would keep a
        // dangling pointer. When the list is destroyed, the cursor is closed and the last
        // reference goes away with the connection.
        QObject::connect(lista, &QObject::destroyed, [pesquisa] { pesquisa->close(); });
    }
    // The same check is also offered to the entry window through servicosLancamento. Here it is
    // given to the list, so it can be called with no entry window open.
    if (livro == esc::Livro::Entradas)
        lista->definirConferenciaPagar([&dados, codigo = dados.empresaAtual().codigoEmpresaAtual()] {
            dados::TDM2 &dm2 = dados.dm2();
            return esc::ConferirPagarComEntradas(dm2.QuryQlqrUso, dm2.Entradas, dados.pastas().exercicio, codigo);
        });
    // The list deletes itself on closing and the QPointer then becomes null, so nothing may use
    // lista after this line.
    lista->exec();
    return {};
}

// A venda a consumidor final: as tabelas das saídas, uma nota nova e a janela.
platform::Status abrirVendaConsumidor(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    // The complements aren't opened for this sale. conjuntosDoLivro passes as nullptr those that
    // are closed, and the window has to work without them.
    if (auto s = prepararTabelas(esc::ComandoLivro::VendaConsumidor, janela, dados); !s)
        return s;
    dados::TDM2 &dm2 = dados.dm2();
    // The table must be open before a row can be added, hence the order. A failure ends the
    // command before the window is built.
    if (auto s = dm2.Saidas.append(); !s)
        return s;
    const fiscal::regras::AmbienteRegras &ambiente = dm2.Ambiente();
    const janelas::ServicosLancamento servicos = servicosLancamento(esc::Livro::Saidas, janela, dados);
    // The settings functions come from the rules environment of the data module, so the window
    // reads and writes settings through the same functions as the rules do.
    janelas::TFrmNFConsumidorFinal venda(janela, conjuntosDoLivro(esc::Livro::Saidas, dados, janela),
                                         ambiente.lerConfiguracao, ambiente.gravarConfiguracao,
                                         dados.dm1().Empresas().field(fiscal::campos::UF).asString(), servicos);
    venda.exec();
    return {};
}

// Os relatórios do diferencial de alíquotas e os controles do ICMS retido e
// antecipado por substituição tributária, do período que o diálogo dos dados de
// impressão guardou.
platform::Status abrirDiferencial(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, int no)
{
    if (!janela)
        return platform::ui::silentAbort();
    // The report isn't chosen by the window name, which is the same for all of them, but by the
    // name of the menu command behind this node.
    const QString comando = janela->arvore().no(no).comando.nome;
    struct Substituicao {
        const char16_t *comando;
        esc::TipoSubstituicao tipo;
        const char *nomeJpg;
        const char *titulo;
    };
    // Commands are char16_t so that they compare directly with a QString. Titles carry accents and
    // are later decoded as UTF-8, while the short names are plain ASCII and can be read as
    // Latin-1.
    static const Substituicao substituicoes[] = {
        {u"ControledeIcmsretidoporSubstTributria1Click", esc::TipoSubstituicao::RetidoEntradas, "EntrIcmsST",
         "CONTROLE DE ICMS RETIDO POR SUBSTITUIÇÃO TRIBUTÁRIA - LIVRO REG. ENTRADAS"},
        {u"ControledeIcmsretidoporSubstTributriaLivroSadas1Click", esc::TipoSubstituicao::RetidoSaidas, "SaidIcmsST",
         "CONTROLE DE ICMS RETIDO POR SUBSTITUIÇÃO TRIBUTÁRIA - LIVRO REG. SAÍDAS"},
        {u"ControledeIcmsporSubstituioTributriaAntecipao1Click", esc::TipoSubstituicao::AntecipadoEntradas,
         "EntrIcmsAT", "CONTROLE DE ICMS ANTECIPADO POR SUBSTITUIÇÃO TRIBUTÁRIA - LIVRO REG. ENTRADAS"},
    };
    const Substituicao *substituicao = nullptr;
    // The loop doesn't stop at a match, which makes no difference as long as the command names in
    // the table are distinct. With no match the pointer stays null, and that leads to the
    // differential reports.
    for (const Substituicao &s : substituicoes)
        if (comando == QStringView(s.comando))
            substituicao = &s;
    const bool porEstado = comando == u"ClculodoDifdeAlquotasporEstado1Click";
    // An unknown command gets the notice and then a successful status, so the caller doesn't
    // report an error on top of it.
    if (!substituicao && !porEstado && comando != u"RelatorioClculodoDifdeAlquotas1Click") {
        platform::ui::showPlain(janela, shell::MensagemJanelaIndisponivel());
        return {};
    }
    shell::EstadoPrincipal &estado = janela->estado();
    const QString textoInicio = dados.configuracao().readString(u"DadosImpressao", QStringLiteral("DataInicial"));
    const QString textoFim = dados.configuracao().readString(u"DadosImpressao", QStringLiteral("DataFinal"));
    // Text that isn't a real date gives an invalid QDate: 31/02/2010 is rejected although it has
    // the right shape, and so is an empty setting. The error repeats both texts as stored, so the
    // user can see which one is wrong.
    const QDate inicio = QDate::fromString(textoInicio, QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(textoFim, QStringLiteral("dd/MM/yyyy"));
    if (!inicio.isValid() || !fim.isValid())
        return platform::makeError(QStringLiteral("Período inválido: ") + textoInicio + QStringLiteral(" a ") + textoFim);
    dados::TDM2 &dm2 = dados.dm2();
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    esc::CabecalhoRelatorioEscrita cabecalho;
    cabecalho.razaoSocial = dados.empresaAtual().razaoSocialAtual();
    cabecalho.periodo = QStringLiteral("Período: De ") + textoInicio + QStringLiteral(" a ") + textoFim;
    // The data source is declared outside the branches and before the report. It must still exist
    // when run() is called at the end, and it is destroyed after the report that was built on it.
    platform::report::MemoryDataSource fonte;
    std::unique_ptr<platform::report::Report> relatorio;
    if (substituicao) {
        // The error is returned before the state is touched, so a failed calculation leaves the
        // names for the JPEG copies as they were.
        const auto controle = esc::ControleIcmsSubstituicao(dm2.DemoContab, dados.pastas().exercicio, codigo,
                                                            substituicao->tipo, inicio, fim);
        if (!controle)
            return controle.error();
        estado.TipoRltrJpg = QString::fromLatin1(substituicao->nomeJpg);
        relatorio = esc::RelatorioSubstituicao(*controle, QString::fromUtf8(substituicao->titulo), cabecalho, fonte);
    } else {
        // The two calculations take the same arguments and differ only in grouping. porEstado must
        // also go to RelatorioDiferencial below, so that the layout fits the rows produced here.
        const auto calculo = porEstado
                                 ? esc::DiferencialPorEstado(dm2.DemoContab, dados.pastas().exercicio, codigo, inicio, fim)
                                 : esc::DiferencialPorDocumento(dm2.DemoContab, dados.pastas().exercicio, codigo,
                                                                inicio, fim);
        if (!calculo)
            return calculo.error();
        // By state the name is CalcDifAliqPorUF and by document CalcDifAliq, so the copies of the
        // two reports stay apart.
        estado.TipoRltrJpg = porEstado ? QStringLiteral("CalcDifAliqPorUF") : QStringLiteral("CalcDifAliq");
        relatorio = esc::RelatorioDiferencial(*calculo, porEstado, cabecalho, fonte);
    }
    // As cópias em JPEG: a subpasta do relatório e, no nome, o dia, o mês e o ano do início
    // como a data foi digitada, dia e mês com dois algarismos ("01-03-2010").
    estado.NomeRltrJpg = inicio.toString(QStringLiteral("dd-MM-yyyy"));
    // Both names for the copies must be in the state by now, because the preview context is built
    // from it on this line.
    comum::MostrarPrevia(relatorio->run(), ContextoPreviaFiscal(estado, dados), true, janela);
    return {};
}

} // namespace

void AbrirDestinoPeloMenu(const QPointer<janelas::TEFPrinc> &janela, QWidget *dono, const QString &destino,
                  const QString &comando)
{
    // Callers keep this function inside callbacks, so the window may be gone when a button is
    // pressed; in that case nothing happens.
    if (!janela)
        return;
    // The check is made on destino but the run is made on comando, so the caller has to pass two
    // names that belong together. Without a registered window the user gets the notice and no
    // command is run.
    if (!janela->destinoRegistrado(destino)) {
        platform::ui::showPlain(dono, shell::MensagemJanelaIndisponivel());
        return;
    }
    // A janela que pede o destino trabalha na empresa atual: o destino abre nela, sem
    // o seletor, e a empresa da janela principal não muda debaixo da janela aberta.
    if (platform::Status s = janela->comandos().executarNaEmpresaAtual(comando);
        !s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(dono, s.error());
}

void RegistrarJanelasEscrita(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    // The handlers don't test the pointer themselves: abrirLivro, abrirVendaConsumidor and
    // abrirDiferencial do it as their first step. dados is captured by reference and must live as
    // long as the handlers can be called.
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
    // This is the one handler here that uses the node number, because several menu commands lead
    // to this window and the node tells which report was asked for.
    principal.registrarJanela(QStringLiteral("TFrmDifAliqIcms"), [janela, &dados](int no, bool) {
        return abrirDiferencial(janela, dados, no);
    });
}

} // namespace fiscal::integracao
