// O registro das janelas do estoque na janela principal.
#include "fiscal/integracao/janelasestoque.h"
#include "platform/errors/logfailure.h"
#include "fiscal/integracao/aberturaempresa.h"

#include "common/janelas/janelaprevia.h"
#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracao/janelascadastros.h"
#include "fiscal/integracao/janelasescrita.h"
#include "fiscal/pesquisas/janelas/pesquisacfop.h"
#include "fiscal/estoque/custo.h"
#include "fiscal/estoque/inventario.h"
#include "fiscal/estoque/janelas/dialogosestoque.h"
#include "fiscal/estoque/janelas/inventario.h"
#include "fiscal/estoque/janelas/lancarcpe.h"
#include "fiscal/estoque/livrosestoque.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/db/tablefile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace fiscal::integracao {

namespace {

namespace est = fiscal::estoque;
namespace ej = fiscal::estoque::janelas;
namespace cp = fiscal::campos;

// O cadastro de unidades de medida, modal: a unidade em que ele ficou.
std::function<std::optional<QString>(QWidget *)> CadastroDeUnidades(ModulosFiscais &dados)
{
    return [&dados](QWidget *dono) -> std::optional<QString> {
        // The lambda works on the shared units table of `dados`, not on a copy, so the cursor the
        // dialog leaves behind is what the lines below read.
        platform::db::Dataset &unidades = dados.dm1().UnddMdda();
        QPointer<janelas::TFrmUnddMdda> cadastro = new janelas::TFrmUnddMdda(dono, unidades);
        cadastro->exec();
        // The result of `exec()` is not consulted: however the dialog was closed, the unit at the
        // cursor is returned. A closed or empty table has no current record to read, hence the
        // empty optional.
        if (!unidades.isActive() || unidades.isEmpty())
            return std::nullopt;
        return unidades.field(cp::UnddMdda).asString();
    };
}

// O cadastro de fornecedores e clientes com o CNPJ digitado.
std::function<void(QWidget *, const QString &)> CadastroDeParticipante(janelas::TEFPrinc &principal,
                                                                      ModulosFiscais &dados)
{
    // The participant search is built once, here, and copied into the returned function, which
    // passes on the CNPJ and gives nothing back to its caller.
    EscolhaParticipante participante = PesquisaParticipante(principal, dados);
    return [participante](QWidget *dono, const QString &cnpj) { participante(dono, cnpj); };
}
using platform::Status;
using platform::db::Table;

// Reads one field of the current record of the companies table, trimmed. With the table closed or
// empty it gives an empty text instead of touching a record that is not there, so the callers need
// no check of their own.
QString campoEmpresaEst(ModulosFiscais &dados, const QString &campo)
{
    Table &e = dados.dm1().Empresas();
    return e.isActive() && !e.isEmpty() ? e.field(campo).asString().trimmed() : QString();
}

// Code and name are a snapshot taken when the dialog is built. `escolher` runs the company choice
// and then reads both again from `empresaAtual()`, so the dialog gets the new pair, or nothing if
// the choice was given up. The actions registered below ignore the text the dialog hands them and
// work on the company current in `dados`.
ej::EmpresaDialogo empresaDoDialogo(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    ej::EmpresaDialogo e;
    e.codigo = dados.empresaAtual().codigoEmpresaAtual();
    e.razaoSocial = dados.empresaAtual().razaoSocialAtual();
    e.escolher = [janela, &dados](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        if (!EscolherEmpresa(janela, dados, dono))
            return std::nullopt;
        return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
    };
    return e;
}

// Gathers the heading data for the printed books at the moment of printing, so a company chosen
// inside the dialog is the one that appears.
est::EmpresaEstoque empresaDoLivro(ModulosFiscais &dados)
{
    Table &contador = dados.dm1().Contador();
    // The values are matched to the members of the structure by position: name, state
    // registration, CNPJ, accountant, state. Reordering them would still compile, as they are
    // texts. Without an accountant record the accountant's name is left empty.
    return {dados.empresaAtual().razaoSocialAtual(), campoEmpresaEst(dados, cp::Inscricao_Estadual),
            campoEmpresaEst(dados, cp::CGC_MF),
            contador.isActive() && !contador.isEmpty() ? contador.field(cp::Razao_Social).asString() : QString(),
            campoEmpresaEst(dados, cp::UF)};
}

// Abre pela casca a tabela `conjunto` da empresa atual no exercício.
Status abrirTabelaEstoque(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const char *conjunto,
                      const char *prefixo, const QString &indice)
{
    // `janela` must still point to the window, because the folder of the fiscal year is read from
    // its state at each call. A change of year in the shell therefore takes effect at the next
    // opening.
    return AbrirTabelaDaEmpresa(dados, janela->estado().PastaExercicio, QString::fromLatin1(conjunto),
                                QString::fromLatin1(prefixo), indice);
}

// O RCPE como tabela própria (sem livro mestre), com o cadastro de itens.
Status abrirRcpe(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const QString &indice)
{
    // The items come first: the RCPE entry, the inventory integration and the RCPE book use
    // `Itens` right after this function and rely on it being open.
    if (auto s = abrirTabelaEstoque(janela, dados, "DM2.Itens", "Item", QStringLiteral("DSCRITEM INDEX")); !s)
        return s;
    Table &rcpe = dados.dm2().RCPE;
    rcpe.close();
    // The table may still be tied to a master record from an earlier use. Without undoing the
    // link, the routines that go through the whole RCPE would see just the records of that master.
    // It is closed first, so that the link changes on an inactive table.
    if (auto s = rcpe.setMasterSource(nullptr, {}, {}); !s)
        return s;
    return abrirTabelaEstoque(janela, dados, "DM2.RCPE", "RCPE", indice);
}

// One slot for the whole program, returned by reference so that the same function serves to read
// and to replace it. It starts empty, which means showing the preview.
std::function<void(platform::report::Document)> &destinoDosLivrosEstoque()
{
    static std::function<void(platform::report::Document)> destino;
    return destino;
}

// Common exit of the stock reports: the document goes to the registered destination, if there is
// one, or else to the preview. A document without pages is dropped silently, before either path is
// chosen.
void mostrarDocumento(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono,
                      platform::report::Document documento, const QString &nome)
{
    if (!janela || documento.pageCount() == 0)
        return;
    if (destinoDosLivrosEstoque()) {
        // The document is handed over by move and the function ends here, so on this path `nome`
        // is not recorded in the state.
        destinoDosLivrosEstoque()(std::move(documento));
        return;
    }
    shell::EstadoPrincipal &estado = janela->estado();
    // The name has to be in the state before the preview opens, since the preview context is built
    // from that same state.
    estado.NomeRltrJpg = nome;
    comum::MostrarPrevia(std::move(documento), ContextoPreviaFiscal(estado, dados), true, dono);
}

// Finds the file of a complement table for the current company. The catalogue entry is recognised
// by the address of the table object, its structure supplies the prefix, and prefix and company
// code form the name. An empty text means that no name could be formed, and the caller then goes
// without that complement.
QString arquivoDoComplemento(ModulosFiscais &dados, const Table &tabela)
{
    for (const auto &r : dados.dm3().Tabelas())
        if (r.tabela == &tabela)
            if (const auto *def = tabelas::CarregarEstrutura(r.catalogo.toUtf8().constData())) {
                const auto nome = tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def),
                                                              dados.empresaAtual().codigoEmpresaAtual());
                return nome ? *nome : QString();
            }
    return {};
}

// Builds the data sets and services of the entry dialog and runs it modally. With `daNota` the
// RCPE stays exactly as the caller left it, position and master link included; `abrirRcpe` would
// close it and undo that link. The caller must then have the RCPE and the items ready.
Status abrirLancamentoRcpe(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono,
                           bool daNota)
{
    if (!daNota)
        if (auto s = abrirRcpe(janela, dados, QStringLiteral("DATA INDEX")); !s)
            return s;
    dados::TDM3 &dm3 = dados.dm3();
    Table &rcpe = dados.dm2().RCPE;
    // The two lists are paired by position: the first RCPE field with the first field of the
    // complement, and so on through the seventh. Species and series use different field constants
    // on each side, so a change in one list needs the same change, at the same place, in the
    // other.
    const QString mestre = QStringList{cp::ID, cp::Data, cp::Especie_SemAcento, cp::Serie_SemAcento, cp::Nota,
                                       cp::NotaA, cp::CNPJ}.join(u';');
    const QString detalhe = QStringList{cp::ID, cp::Data, cp::Especie, cp::Serie, cp::Nota, cp::NotaA, cp::CNPJ}.join(u';');
    ej::ConjuntosRcpe c;
    // `complementos` and `destino` run in parallel: position `i` in one belongs to position `i` in
    // the other. With `i` = 1, `TbOpMd` ends up in `c.medicamentos`.
    Table *complementos[] = {&dm3.TbSdCb, &dm3.TbOpMd, &dm3.TbOpAF, &dm3.TbOpVc};
    platform::db::Dataset **destino[] = {&c.combustiveis, &c.medicamentos, &c.armas, &c.veiculos};
    for (int i = 0; i < 4; ++i) {
        Table &t = *complementos[i];
        // Closed before it gets another folder and file, and also when it is skipped below, so
        // that the data of a previously used company does not stay open.
        t.close();
        const QString arquivo = arquivoDoComplemento(dados, t);
        // The complements are optional. Without a file in the year's folder, or if linking or
        // opening fails further down, the slot in `c` is not filled and the entry goes on with the
        // others.
        if (arquivo.isEmpty() || !platform::db::TableFile(dados.pastas().exercicio, arquivo).exists())
            continue;
        t.setDatabaseName(dados.pastas().exercicio);
        t.setTableName(arquivo);
        if (!t.setMasterSource(&rcpe, mestre, detalhe) || !t.open())
            continue;
        *destino[i] = &t;
    }
    const QString exercicio = janela->estado().ExercicioAtual;
    c.rcpe = &rcpe;
    c.itens = &dados.dm2().Itens;
    c.unidades = &dados.dm1().UnddMdda();
    c.modelos = &dados.dm1().TbNFMod();
    c.fornecedores = &dados.dm1().Fornecedores();
    c.exercicio = exercicio;
    c.ufEmpresa = campoEmpresaEst(dados, cp::UF);
    c.razaoEmpresa = dados.empresaAtual().razaoSocialAtual();
    // The previous year's RCPE lies in the sibling folder of the year before: with the year
    // "2024", the path is built inside "2023" of the data folder. Only the path is formed here;
    // whether the file exists is not checked.
    if (const auto nome = tabelas::NomeArquivoEmpresa(QStringLiteral("RCPE"), dados.empresaAtual().codigoEmpresaAtual()))
        c.arquivoAnterior = platform::db::TableFile(QDir(dados.pastas().dados).filePath(QString::number(exercicio.toInt() - 1)), *nome).path();
    ej::ServicosRcpe servicos;
    servicos.areaTransferencia = [](const QString &texto) { QApplication::clipboard()->setText(texto); };
    // The search runs on the shared items table and leaves its cursor on the chosen item, whose ID
    // is read afterwards. Giving up, or an empty table, returns nothing.
    servicos.pesquisarItem = [&dados](QWidget *dono) -> std::optional<qint64> {
        platform::db::Dataset &itens = dados.dm2().Itens;
        janelas::TPesquisaItens pesquisa(dono, itens);
        if (pesquisa.exec() != QDialog::Accepted || itens.isEmpty())
            return std::nullopt;
        return itens.field(cp::ID).asInteger();
    };
    servicos.cadastroUnidades = CadastroDeUnidades(dados);
    // The CFOP search does not return the code itself: it leaves it in `CFOPPesquisado` of the
    // window state, from where it is fetched after acceptance. An empty code counts as no choice.
    servicos.pesquisarCfop = [janela, &dados](QWidget *dono) -> std::optional<QString> {
        if (!janela || !janelas::ExecutarPesquisaCFOP(dono, janela->estado(), dados.pastas().dados))
            return std::nullopt;
        const QString cfop = janela->estado().CFOPPesquisado;
        return cfop.isEmpty() ? std::nullopt : std::optional<QString>(cfop);
    };
    servicos.pesquisarModelo = PesquisaModeloNF(dados);
    if (janela) {
        // O fornecedor cadastrado fica gravado: ao sair de novo do CNPJ, o lançamento o acha.
        servicos.cadastrarParticipante = CadastroDeParticipante(*janela, dados);
        // "Cadastro de Itens": o cadastro de itens da empresa atual, como o item do menu.
        servicos.cadastroItens = [janela](QWidget *dono) {
            AbrirDestinoPeloMenu(janela, dono, QStringLiteral("TFrmCadItens"), QStringLiteral("CadastroDeItensClick"));
        };
    }
    c.deDocumento = daNota;
    QPointer<ej::TLancaRCPE> lancamento = new ej::TLancaRCPE(dono, c, servicos);
    // With this attribute the dialog is destroyed when `exec()` ends, so it has to be on the heap
    // and must not be used after that line.
    lancamento->setAttribute(Qt::WA_DeleteOnClose);
    lancamento->exec();
    return {};
}

// Opens the tables of the inventory, sets up the services and runs the window modally. Unlike the
// RCPE entry, it has the main window itself as parent.
Status abrirInventario(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    const QString indice = QStringLiteral("DISCRIMINACAO INDEX");
    // `Inventario` and `PesqInv` are two table objects opened with the same prefix and index, so a
    // search can move through the book without shifting the record being edited. The first failure
    // ends the opening, and the tables opened before it stay open.
    for (const auto &[conjunto, prefixo, ind] :
         {std::tuple{"DM2.Inventario", "Inve", indice}, std::tuple{"DM2.PesqInv", "Inve", indice},
          std::tuple{"DM2.Itens", "Item", QStringLiteral("DSCRITEM INDEX")}})
        if (auto s = abrirTabelaEstoque(janela, dados, conjunto, prefixo, ind); !s)
            return s;
    dados::TDM2 &dm2 = dados.dm2();
    ej::ConjuntosInventario c{&dm2.Inventario, &dm2.PesqInv, &dm2.Itens, &dados.dm1().Fornecedores(),
                              janela->estado().ExercicioAtual};
    c.razaoEmpresa = dados.empresaAtual().razaoSocialAtual();
    ej::ServicosInventario s;
    s.cadastroUnidades = CadastroDeUnidades(dados);
    if (janela)
        s.cadastrarParticipante = CadastroDeParticipante(*janela, dados);
    // Brings `PesqInv` back to the current company and year, undoing the redirection made by
    // `abrirOrigemImportacao`. The table received is not used. As the service returns nothing, a
    // failure goes just to the log.
    s.reabrirPesquisa = [janela, &dados](Table &) {
        if (janela)
            platform::logFailure(abrirTabelaEstoque(janela, dados, "DM2.PesqInv", "Inve",
                                                    QStringLiteral("DISCRIMINACAO INDEX")),
                                 u"inventário: reabrir a pesquisa");
    };
    // Points the search table at the inventory of another year and company, to copy from it. It
    // returns true only with the source open; each `false` before `pesquisa.close()` leaves the
    // search table untouched.
    s.abrirOrigemImportacao = [janela, &dados](QWidget *dono, Table &pesquisa) -> bool {
        const auto ano = platform::ui::inputQuery(dono, QStringLiteral("Cópia de Inventário"),
                                                  QStringLiteral("Informe o exercício:"), janela->estado().ExercicioAtual);
        if (!ano)
            return false;
        const QString pastaAno = QDir(dados.pastas().dados).filePath(*ano);
        // The year must have exactly four characters and a folder of its own under the data
        // folder: "23" is refused by its length, and "2023" passes only if that folder exists.
        if (ano->size() != 4 || !QDir(pastaAno).exists()) {
            platform::ui::showError(dono, QStringLiteral("Exercício inválido."));
            return false;
        }
        // The selector moves the cursor of the shared companies table, and the current company
        // follows it. The order matters: keep the code, let the user choose, read the source code,
        // go back. Starting at company "0012" and choosing "0030", `origem` becomes "0030" and
        // `locate` returns to "0012".
        const QString codigoAtual = dados.empresaAtual().codigoEmpresaAtual();
        janelas::TPesquisaEmpresa seletor(dono, dados.dm1().Empresas());
        const bool escolheu = seletor.exec() == QDialog::Accepted;
        const QString origem = dados.empresaAtual().codigoEmpresaAtual();
        // The return comes before the test of `escolheu`, so that giving up the choice also puts
        // the user's company back. If it fails, this is logged and the copy goes on.
        platform::valueOrLogged(dados.dm1().Empresas().locate(cp::Codigo, {codigoAtual}), false,
                                u"cópia de inventário: voltar à empresa atual");
        if (!escolheu)
            return false;
        const auto nome = tabelas::NomeArquivoEmpresa(QStringLiteral("Inve"), origem);
        if (!nome || !platform::db::TableFile(pastaAno, *nome).exists()) {
            platform::ui::showInformation(dono, QStringLiteral("Tabela inexistente."));
            return false;
        }
        // From here on the table leaves its former book. It is closed first because folder and
        // file are exchanged, and the index is set again before opening.
        pesquisa.close();
        pesquisa.setDatabaseName(pastaAno);
        pesquisa.setTableName(*nome);
        if (!pesquisa.setIndexName(QStringLiteral("DISCRIMINACAO INDEX")) || !pesquisa.open())
            return false;
        return true;
    };
    QPointer<ej::TInventario> inventario = new ej::TInventario(janela, c, s);
    inventario->setAttribute(Qt::WA_DeleteOnClose);
    inventario->exec();
    return {};
}

// Carries the RCPE balances up to `data` into the inventory. It opens both tables itself, counts
// the items already there, asks before replacing them and then integrates, so the question comes
// before the integration starts.
Status integrarInventario(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono,
                          const QDate &data, bool negativos, const std::function<void(int, int)> &progresso)
{
    if (auto s = abrirTabelaEstoque(janela, dados, "DM2.Inventario", "Inve", QStringLiteral("DISCRIMINACAO INDEX")); !s)
        return s;
    if (auto s = abrirRcpe(janela, dados, QStringLiteral("DATA INDEX")); !s)
        return s;
    dados::TDM2 &dm2 = dados.dm2();
    // The members are filled by position. `substituir` starts as false and becomes true only after
    // the confirmation below. `Itens` needs no opening of its own, since `abrirRcpe` has just done
    // it.
    est::IntegracaoInventario p{&dm2.RCPE, &dm2.Itens, &dm2.Inventario, data, negativos, false, progresso};
    // Uma segunda integração não repete os itens: pergunta e substitui.
    auto ja = est::ItensJaNoInventario(p);
    // This tests for a failure of the count, not for a count of zero. Zero items go past the
    // question straight to the integration.
    if (!ja)
        return ja.error();
    if (*ja > 0) {
        // Takes off one wait cursor so that the question appears with the normal pointer. It is
        // put back before the answer is examined, so both answers leave the same number of
        // override cursors for the caller that set the first.
        QApplication::restoreOverrideCursor();
        const bool substituir = platform::ui::askYesCancelSafe(
            dono, QStringLiteral("O inventário já tem ") + QString::number(*ja)
                      + QStringLiteral(" item(ns) com o código de itens do RCPE.\rOs valores deles serão substituídos "
                                       "pelos saldos apurados até ")
                      + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".\rConfirma?"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!substituir)
            return platform::ui::silentAbort();
        p.substituir = true;
    }
    auto r = est::IntegrarRcpeInventario(p);
    if (!r)
        return r.error();
    return {};
}

} // namespace

// Registers under each name the function that the main window runs to open it. The functions
// outlive this call: they hold `dados` by reference, so it must live as long as the windows can be
// opened, and the window through a `QPointer`, which becomes null when it is destroyed and is
// tested at the start of each one.
void RegistrarJanelasEstoque(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TLancaRCPE"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        return abrirLancamentoRcpe(janela, dados, janela, false);
    });
    principal.registrarJanela(QStringLiteral("TInventario"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        return abrirInventario(janela, dados);
    });
    principal.registrarJanela(QStringLiteral("TFrmItgrInventarioRCPE"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        // The dialog lives on the stack and `exec()` blocks, so the action passed to it runs only
        // during this call. The result of the dialog is not examined: closing it counts as
        // success.
        ej::TFrmItgrInventarioRCPE dialogo(
            janela, empresaDoDialogo(janela, dados),
            [janela, &dados](QWidget *dono, const QString &, const QDate &data, bool negativos,
                             const std::function<void(int, int)> &progresso) {
                return integrarInventario(janela, dados, dono, data, negativos, progresso);
            });
        dialogo.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmApuraCMV"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        auto &cfg = dados.configuracao();
        const QString secao = QStringLiteral("DadosImpressaoCMV");
        // The period last used comes from the configuration section as text and fills the dialog;
        // the action below writes to the same section and keys.
        ej::TFrmApuraCMV dialogo(
            janela, empresaDoDialogo(janela, dados), cfg.readString(secao, u"DataInicial"),
            cfg.readString(secao, u"DataFinal"),
            [janela, &dados, secao](const QString &, const QString &inicio, const QString &fim,
                                    const std::function<void(int, int, int)> &progresso)
                -> platform::Result<platform::text::Currency> {
                // The cost pass, the stock card and the RCPE book all open the RCPE by this index,
                // while the entry and the inventory integration use the one by date.
                if (auto s = abrirRcpe(janela, dados, QStringLiteral("ID DATA TIPONF INDEX")); !s)
                    return s.error();
                est::OpcoesCustoMedio o;
                o.arredondarQuantidades = true;
                o.progresso = progresso;
                // The average cost pass comes before the CMV, which is then computed from the same
                // RCPE. Its result is kept and tested only after the dates are written, so the
                // typed period is remembered even if the pass fails.
                const Status passagem = est::PassagemCustoMedio(dados.dm2().RCPE, o);
                platform::logFailure(dados.configuracao().writeString(secao, u"DataInicial", inicio), u"estoque: gravar a configuração");
                platform::logFailure(dados.configuracao().writeString(secao, u"DataFinal", fim), u"estoque: gravar a configuração");
                if (!passagem)
                    return passagem.error();
                const auto di = ej::DataDoTexto(inicio);
                const auto df = ej::DataDoTexto(fim);
                // The message quotes the text that could not be read: the end date if the start is
                // valid, otherwise the start. With both invalid, only the start is named.
                if (!di || !df)
                    return platform::makeError(QStringLiteral("'") + (di ? fim : inicio)
                                               + QStringLiteral("' não é uma data válida."));
                return est::CMVDoPeriodo(dados.dm2().RCPE, *di, *df);
            });
        dialogo.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmFichaEstoque"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        ej::TFrmFichaEstoque dialogo(janela, empresaDoDialogo(janela, dados),
                                     [janela, &dados](QWidget *dono, const QString &, const QDate &inicio,
                                                      const QDate &fim,
                                                      const std::function<void(int, int, int)> &progresso) -> Status {
                                         if (auto s = abrirRcpe(janela, dados, QStringLiteral("ID DATA TIPONF INDEX")); !s)
                                             return s;
                                         // Set only after the tables have opened and removed
                                         // before the result is tested, so no error return leaves
                                         // the wait cursor behind.
                                         QApplication::setOverrideCursor(Qt::WaitCursor);
                                         auto r = est::ImprimirFichaEstoque(dados.dm2().RCPE, empresaDoLivro(dados),
                                                                            inicio, fim, progresso);
                                         QApplication::restoreOverrideCursor();
                                         if (!r)
                                             return r.error();
                                         mostrarDocumento(janela, dados, dono, std::move(r->documento),
                                                          QStringLiteral("FichaEstoque"));
                                         return {};
                                     });
        dialogo.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TApuraDadosRCPE"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        // The year is fixed when the dialog opens and copied into the action, so the book and the
        // name of its document use the same one.
        const QString exercicio = janela->estado().ExercicioAtual;
        ej::TApuraDadosRCPE dialogo(
            janela, empresaDoDialogo(janela, dados), exercicio,
            [janela, &dados, exercicio](QWidget *dono, const QString &, int mes, int vezav) -> Status {
                if (auto s = abrirRcpe(janela, dados, QStringLiteral("ID DATA TIPONF INDEX")); !s)
                    return s;
                auto r = est::ImprimirLivroRcpe(dados.dm2().RCPE, dados.dm2().Itens, empresaDoLivro(dados), mes,
                                                exercicio.toInt(), vezav);
                if (!r)
                    return r.error();
                // The report type goes into the state before the document is shown, because the
                // preview context is built from that state.
                if (janela)
                    janela->estado().TipoRltrJpg = QStringLiteral("LivroRCPE");
                // The document name is the month in two digits and the year: month 3 of "2024"
                // gives "03-2024".
                mostrarDocumento(janela, dados, dono, std::move(r->documento),
                                 QString::number(mes).rightJustified(2, u'0') + u'-' + exercicio);
                return {};
            });
        dialogo.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TApuraDadosInventario"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        ej::TApuraDadosInventario dialogo(
            janela, empresaDoDialogo(janela, dados), janela->estado().ExercicioAtual,
            [janela, &dados](QWidget *dono, const QString &, const QDate &data, bool porClassificacao,
                             int vezav) -> Status {
                if (auto s = abrirTabelaEstoque(janela, dados, "DM2.Inventario", "Inve",
                                            QStringLiteral("DISCRIMINACAO INDEX"));
                    !s)
                    return s;
                // A table object just for this printing, in the same session as the companies. Its
                // file is in the general data folder, outside the year's, and its name carries no
                // company code, so every company uses the same file.
                Table resumo(&dados.dm1().Empresas().session());
                resumo.setDatabaseName(dados.pastas().dados);
                resumo.setTableName(QStringLiteral("INVERESU.DB"));
                auto r = est::ImprimirLivroInventario(dados.dm2().Inventario, resumo, empresaDoLivro(dados), data,
                                                      porClassificacao, vezav);
                if (!r)
                    return r.error();
                if (janela)
                    janela->estado().TipoRltrJpg = QStringLiteral("Inventario");
                mostrarDocumento(janela, dados, dono, std::move(r->documento),
                                 data.toString(QStringLiteral("dd-MM-yyyy")));
                return {};
            });
        dialogo.exec();
        return {};
    });
}

// Replaces the destination for the stock reports printed from now on. Passing an empty function
// restores the preview, since `mostrarDocumento` tests whether there is one.
void DefinirDestinoDosLivrosEstoque(std::function<void(platform::report::Document)> destino)
{
    destinoDosLivrosEstoque() = std::move(destino);
}

// Entry point for a note window that already has the RCPE positioned on its document, which is why
// `true` is passed and the tables are not reopened. Here there is no shell to receive the status,
// so an error is shown over `dono`, except for a silent abort.
void AbrirRcpeDaNota(QWidget *dono, janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    const Status s = abrirLancamentoRcpe(QPointer<janelas::TEFPrinc>(&principal), dados, dono, true);
    if (!s && !platform::ui::isSilentAbort(s))
        platform::ui::showError(dono, s.error());
}

} // namespace fiscal::integracao
