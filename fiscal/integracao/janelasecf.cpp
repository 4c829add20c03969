// As janelas do emissor de cupom fiscal ligadas aos menus do programa fiscal.
#include "fiscal/integracao/janelasecf.h"
#include "fiscal/integracao/aberturaempresa.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracao/janelasestoque.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/ecf/janelas/frmimportaecf.h"
#include "fiscal/ecf/janelas/frmimportaecf2.h"
#include "fiscal/ecf/janelas/frmimportarsintegra.h"
#include "fiscal/ecf/janelas/frmcadecf.h"
#include "fiscal/ecf/janelas/frmlancaecf.h"
#include "fiscal/cadastros/janelas/escolhas.h"
#include "fiscal/pesquisas/janelas/pesquisacfop.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/pesquisas/janelas/pesquisasql.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"
#include "platform/db/tablefile.h"

#include <QFile>
#include <QPointer>

namespace fiscal::integracao {

namespace {

/// Abre uma tabela da empresa atual no exercício; false quando não abriu (a abertura
/// já avisou).
bool abrirTabelaEcf(janelas::TEFPrinc &janela, ModulosFiscais &dados, const QString &conjunto, const QString &prefixo)
{
    // The status is reduced to yes or no here, so the cause doesn't travel further. The registered
    // windows answer false with silentAbort, which spares the user a second message about the same
    // failure.
    return AbrirTabelaDaEmpresa(dados, janela.estado().PastaExercicio, conjunto, prefixo).ok();
}

/// Um campo da empresa atual.
QString campoEmpresaEcf(ModulosFiscais &dados, const QString &campo)
{
    platform::db::Table &empresas = dados.dm1().Empresas();
    // A closed or empty company table gives an empty string instead of a read on a missing row.
    // The trim matters to exact comparisons: a stored "S " comes back as "S" and so passes the
    // several-annexes test made when TFrmLancaECF opens.
    return empresas.isActive() && !empresas.isEmpty() ? empresas.field(campo).asString().trimmed() : QString();
}

/// O exercício, a UF e o anexo da empresa atual, para os cupons importados.
ecf::OpcoesCuponsEcf cuponsDaEmpresaEcf(janelas::TEFPrinc &janela, ModulosFiscais &dados)
{
    ecf::OpcoesCuponsEcf empresa;
    // toInt gives 0 when the year text is empty or not a number; no error is raised at this point.
    empresa.exercicio = janela.estado().ExercicioAtual.toInt();
    empresa.uf = campoEmpresaEcf(dados, fiscal::campos::UF);
    empresa.anexo = campoEmpresaEcf(dados, fiscal::campos::SN_AnexoPrincipal);
    return empresa;
}

/// O botão "..." da empresa nas importações: sem empresa cadastrada, recusa; a
/// empresa escolhida passa a ser a atual e as tabelas da janela (pares conjunto e
/// prefixo) passam às dela. Quando uma delas não abre, a janela fecha, para que
/// nada se grave nas tabelas da empresa anterior.
janelas::GrupoEmpresa::Pesquisa pesquisaEmpresaEcf(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                                   const QList<std::pair<QString, QString>> &tabelas)
{
    // The closure runs later, from the dialog's button, when the arguments of this call are gone.
    // It therefore keeps the window in a QPointer and the table list by value, while dados is held
    // by reference and must outlive the dialog.
    return [janela, &dados, tabelas](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
        if (!janela)
            return std::nullopt;
        if (!dados.empresaAtual().haEmpresas()) {
            common::InteracaoJanelas(dono).informar(QStringLiteral("Primeiramente, cadastre uma empresa."));
            return std::nullopt;
        }
        // On a false result the function leaves before it touches the header or the tables, so the
        // dialog goes on with the tables it already had.
        if (!EscolherEmpresa(janela, dados, dono))
            return std::nullopt;
        janela->atualizarCabecalho();
        // The current company has already changed when this loop starts. The first failure stops
        // it: if ECFM opens and ECFA doesn't, the two tables no longer belong to the same company,
        // so the dialog can't be allowed to continue.
        for (const auto &[conjunto, prefixo] : tabelas)
            if (!abrirTabelaEcf(*janela, dados, conjunto, prefixo)) {
                // The owner arrives as a plain QWidget and only a QDialog can be rejected. With
                // any other widget the caller just gets nullopt.
                if (auto *dialogo = qobject_cast<QDialog *>(dono))
                    dialogo->reject();
                return std::nullopt;
            }
        // Code and name are read after the switch, so the pair describes the newly chosen company.
        return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
    };
}

/// A tabela do sistema aberta (o erro volta para o limite do comando).
platform::Status abrirTabelaSistemaEcf(platform::db::Table &t)
{
    // A default Status counts as success. A table that is already active is left as it is, not
    // reopened, so other users of the same shared table aren't disturbed.
    return t.isActive() ? platform::Status() : t.open();
}

/// Abre a tabela dos códigos de contabilização automática: a da empresa no exercício
/// quando existe, senão a geral da pasta de dados.
bool abrirCcaEcf(janelas::TEFPrinc &janela, ModulosFiscais &dados, const QString &conjunto, const QString &prefixo)
{
    // When no file name can be formed for this company, the function gives up at once and doesn't
    // fall back to the general file.
    const auto arquivo = tabelas::NomeArquivoEmpresa(prefixo, dados.empresaAtual().codigoEmpresaAtual());
    if (!arquivo)
        return false;
    shell::PedidoAbertura pedido;
    pedido.conjunto = conjunto;
    // For prefix HCCA without a company file, the request names HCCA.DB in PastaDados. The
    // existence test looks in pastas().exercicio while the request uses PastaExercicio, so both
    // must lead to the same folder for the test to speak about the file that gets opened.
    if (platform::db::TableFile(dados.pastas().exercicio, *arquivo).exists()) {
        pedido.pasta = janela.estado().PastaExercicio;
        pedido.arquivo = *arquivo;
    } else {
        pedido.pasta = janela.estado().PastaDados;
        pedido.arquivo = prefixo + QStringLiteral(".DB");
    }
    // Both the company file and the general one are opened on this index, so each of them has to
    // carry it.
    pedido.indice = QStringLiteral("CCA INDEX");
    return dados.AbrirTabela(pedido).ok();
}

/// As pesquisas e a consulta de CFOP do lançamento das reduções.
janelas::ServicosLancaECF servicosLancaEcf(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janelas::ServicosLancaECF s;
    // The data folder is copied when the services are built. The CFOP search keeps this copy and
    // won't notice a later change in dados.pastas().
    const QString pastaDados = dados.pastas().dados;
    // "&RCPE": o lançamento do RCPE sobre os itens da redução atual.
    s.abrirRcpe = [janela, &dados](QWidget *dono) {
        if (janela)
            AbrirRcpeDaNota(dono, *janela, dados);
    };
    s.pesquisarCfop = [janela, pastaDados](QWidget *dono) -> std::optional<QString> {
        if (!janela || !janelas::ExecutarPesquisaCFOP(dono, janela->estado(), pastaDados))
            return std::nullopt;
        // The search leaves its choice in the window's shared state, not in a return value. An
        // empty code is turned into nullopt so that the caller never takes it for a chosen CFOP.
        const QString cfop = janela->estado().CFOPPesquisado;
        return cfop.isEmpty() ? std::nullopt : std::optional<QString>(cfop);
    };
    s.pesquisarCca = [&dados](QWidget *dono) -> std::optional<QString> {
        // HCCA is opened by abrirCcaEcf before the entry window appears. If it is closed, the
        // search ends without a dialog.
        platform::db::Table &hcca = dados.dm2().HCCA;
        if (!hcca.isActive())
            return std::nullopt;
        janelas::TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::CCA, hcca);
        // The result is read from the row on which the dialog leaves the table, so an accepted
        // search over an empty table must stop here, before the field is read.
        if (pesquisa.exec() != QDialog::Accepted || hcca.isEmpty())
            return std::nullopt;
        return hcca.field(fiscal::campos::CCA).asString();
    };
    s.pesquisarAnexo = [&dados](QWidget *dono) -> std::optional<QString> {
        // The dialog receives TbECFA itself and no text is handed back: the callback returns
        // nullopt whatever happens in the dialog.
        janelas::TFrmAnexosSimplesNacional anexos(dono, QStringLiteral("LanctoECF"), &dados.dm2().TbECFA);
        anexos.exec();
        return std::nullopt;
    };
    s.pesquisarMunicipio = [janela, &dados](QWidget *dono) -> std::optional<QString> {
        if (!janela)
            return std::nullopt;
        // State and folders are looked up on each call, so the search uses the company that is
        // current at the moment of the click, not the one from when the services were built.
        shell::EstadoPrincipal &estado = janela->estado();
        const tabelas::PastasFiscais &pastas = dados.pastas();
        janelas::ExecutarPesquisa(dono, pesquisas::TipoPesquisa::Municipio,
                                  pesquisas::LocalPesquisa{pastas.dados, pastas.exercicio,
                                                           dados.empresaAtual().codigoEmpresaAtual()},
                                  estado);
        if (estado.CodMunPesquisado.isEmpty())
            return std::nullopt;
        return estado.CodMunPesquisado;
    };
    s.consultarCfop = [&dados](const QString &cfop) -> std::optional<QString> {
        platform::db::Table &novos = dados.dm1().NovoCFOP();
        // The table is opened on demand and stays open for later calls. If it can't be opened, the
        // answer is the same nullopt as for a CFOP that isn't found.
        if (!novos.isActive() && !novos.open())
            return std::nullopt;
        // O CFOP existe quando a linha é achada; o anexo pode estar vazio (os CFOPs
        // da instalação não trazem anexo do Simples Nacional).
        const QVariant achado =
            novos.lookup(fiscal::campos::CFOP, {cfop}, QString(fiscal::campos::CFOP) + u';' + QString(fiscal::campos::SN_CodAnexo));
        // Two fields are requested, so a hit must give a list of two values. A hit with a blank
        // annex returns an empty but present string, whereas a miss returns nullopt; callers have
        // to tell these two apart and can't test for emptiness alone.
        const QVariantList valores = achado.toList();
        if (!achado.isValid() || valores.size() != 2)
            return std::nullopt;
        return valores.at(1).toString();
    };
    return s;
}

} // namespace

void RegistrarJanelasEcf(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    // Each handler below copies this QPointer. It turns null when the main window is destroyed,
    // which is why the handlers test it before anything else.
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TFrmImportaECF"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        // The || stops at the first table that fails, so ECFA isn't tried when ECFM didn't open.
        if (!abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.TbECFM"), QStringLiteral("ECFM")) ||
            !abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.TbECFA"), QStringLiteral("ECFA")))
            return platform::ui::silentAbort();
        common::InteracaoJanelas ui(janela.data());
        janelas::TFrmImportaECF importacao(dados.dm2().TbECFM, dados.dm2().TbECFA,
                                           dados.empresaAtual().codigoEmpresaAtual(),
                                           dados.empresaAtual().razaoSocialAtual(), ui, janela.data());
        // This list repeats the pairs opened above. They have to stay in step: a table missing
        // here would keep pointing to the previous company after a change made inside the dialog.
        importacao.definirPesquisaEmpresa(pesquisaEmpresaEcf(
            janela, dados, {{QStringLiteral("DM2.TbECFM"), QStringLiteral("ECFM")},
                            {QStringLiteral("DM2.TbECFA"), QStringLiteral("ECFA")}}));
        // exec blocks until the window closes, so ui and importacao can live on the stack. ui is
        // declared first and is therefore destroyed last, after the dialog that refers to it.
        importacao.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmImportaECF2"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (!abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.Saidas"), QStringLiteral("Said")))
            return platform::ui::silentAbort();
        // Unlike the company tables, a failure here returns the real status, because
        // abrirTabelaSistemaEcf shows no message itself.
        if (platform::Status s = abrirTabelaSistemaEcf(dados.dm1().TbNFMod()); !s)
            return s;
        platform::settings::RegistryIni &configuracao = dados.configuracao();
        common::InteracaoJanelas ui(janela.data());
        // The path of the last file is read from the settings when the dialog is built and written
        // back through the callback. A failed write is only logged, so it can't interrupt an
        // import.
        janelas::TFrmImportaECF2 importacao(
            dados.dm2().Saidas, dados.dm1().TbNFMod(), cuponsDaEmpresaEcf(*janela, dados),
            dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual(),
            configuracao.readString(u"ECF", u"UltmPathArqvE14"), ui,
            [&configuracao](const QString &caminho) {
                platform::logFailure(configuracao.writeString(u"ECF", u"UltmPathArqvE14", caminho),
                                     u"importação do ECF: guardar o último arquivo");
            },
            janela.data());
        // The second callback rebuilds the options after a company change, since state and annex
        // belong to the company. Without it, receipts would be imported with the values of the one
        // before. If the main window is gone, default options are returned.
        importacao.definirPesquisaEmpresa(
            pesquisaEmpresaEcf(janela, dados, {{QStringLiteral("DM2.Saidas"), QStringLiteral("Said")}}),
            [janela, &dados] { return janela ? cuponsDaEmpresaEcf(*janela, dados) : ecf::OpcoesCuponsEcf(); });
        importacao.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmImportarLancamentosSintegra"),
                              [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        const std::pair<const char16_t *, const char16_t *> tabelasEmpresa[] = {
            {u"DM2.Entradas", u"Entr"}, {u"DM2.Saidas", u"Said"}, {u"DM2.TbECFM", u"ECFM"}, {u"DM2.TbECFA", u"ECFA"}};
        // All the company tables must be open before the dialog exists, since it receives their
        // addresses in destinos and not a way to open them.
        for (const auto &[conjunto, prefixo] : tabelasEmpresa)
            if (!abrirTabelaEcf(*janela, dados, QString::fromUtf16(conjunto), QString::fromUtf16(prefixo)))
                return platform::ui::silentAbort();
        for (platform::db::Table *t : {&dados.dm1().Fornecedores(), &dados.dm1().TbNFMod()})
            if (platform::Status s = abrirTabelaSistemaEcf(*t); !s)
                return s;
        dados::TDM2 &dm2 = dados.dm2();
        // The structure only points to tables that belong to the data modules. Its values are
        // given by position, so their order must follow the order of its fields.
        ecf::DestinosSintegra destinos{&dm2.Entradas, &dm2.Saidas, &dm2.TbECFM, &dm2.TbECFA,
                                       &dados.dm1().Fornecedores(), &dados.dm1().TbNFMod()};
        // Company data is copied once. No company search is installed in this window, so the copy
        // doesn't have to be refreshed while it is open.
        janelas::EmpresaSintegra empresa{dados.empresaAtual().codigoEmpresaAtual(),
                                         dados.empresaAtual().razaoSocialAtual(),
                                         campoEmpresaEcf(dados, fiscal::campos::CGC_MF),
                                         janela->estado().ExercicioAtual.toInt()};
        common::InteracaoJanelas ui(janela.data());
        janelas::TFrmImportarLancamentosSintegra importacao(destinos, empresa, ui, janela.data());
        importacao.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmCadECF"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        platform::db::Table &cadastro = dados.dm1().TbCad_ECF();
        if (platform::Status s = abrirTabelaSistemaEcf(cadastro); !s)
            return s;
        // The company search here changes the current company but reopens no table, because the
        // register is a system table and not one file per company.
        janelas::TFrmCadECF cadEcf(janela.data(), cadastro, dados.empresaAtual().codigoEmpresaAtual(),
                                   dados.empresaAtual().razaoSocialAtual(),
                                   [&dados]() -> std::optional<std::pair<QString, QString>> {
                                       if (!dados.empresaAtual().escolherEmpresa())
                                           return std::nullopt;
                                       return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(),
                                                             dados.empresaAtual().razaoSocialAtual());
                                   });
        cadEcf.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFormNFMod"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        platform::db::Table &modelos = dados.dm1().TbNFMod();
        if (platform::Status s = abrirTabelaSistemaEcf(modelos); !s)
            return s;
        // A janela-modelo se libera ao fechar.
        auto *janelaModelos = new janelas::TFormNFMod(janela.data(), modelos);
        // After exec returns the window may already have deleted itself, so the pointer must not
        // be used again.
        janelaModelos->exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmLancaECF"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        // HCCA is the one table opened through abrirCcaEcf, since it may come from the general
        // data folder. The others exist only as files of the company in the year.
        if (!abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.TbECFM"), QStringLiteral("ECFM")) ||
            !abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.TbECFA"), QStringLiteral("ECFA")) ||
            !abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.TbECFT"), QStringLiteral("ECFT")) ||
            !abrirCcaEcf(*janela, dados, QStringLiteral("DM2.HCCA"), QStringLiteral("HCCA")))
            return platform::ui::silentAbort();
        platform::db::Table &cadastro = dados.dm1().TbCad_ECF();
        if (platform::Status s = abrirTabelaSistemaEcf(cadastro); !s)
            return s;
        // Desde que o lançamento abriu nesta execução, cada redução nova lembra os seus
        // números para a próxima da empresa.
        dados.janelasDasRegras().cupomAberta = [] { return true; };
        dados::TDM2 &dm2 = dados.dm2();
        // The cursor goes to the last row before the window is created. If that fails, the fact is
        // logged and the window still opens on whatever row is current.
        platform::logFailure(dm2.TbECFM.last(), u"lançamento de ECF: última redução");
        // The comparison is exact: only "S" turns several annexes on. An empty field or a closed
        // company table counts as no.
        janelas::OpcoesLancaECF opcoes{janela->estado().ExercicioAtual.toInt(), dados.empresaAtual().razaoSocialAtual(),
                                       campoEmpresaEcf(dados, fiscal::campos::SN_VariosAnexos) == u"S"};
        // A janela-modelo se libera ao fechar.
        auto *lancamento = new janelas::TFrmLancaECF(janela.data(), {&dm2.TbECFM, &dm2.TbECFA, &dm2.TbECFT, &cadastro},
                                                     servicosLancaEcf(janela, dados), opcoes);
        // The services and options were passed at construction, so nothing has to be done with the
        // pointer once the window has closed and released itself.
        lancamento->exec();
        return {};
    });
}

} // namespace fiscal::integracao
