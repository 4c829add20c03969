/*
 * Turns a book command into an ordered list of table-opening requests and then carries them out.
 * PedidosDoLivro only builds the list, from the company code and the folders in PreparoLivro;
 * PrepararLivro walks it and hands each request to the shell, linking the RCPE just before its own
 * turn. The link joins two field lists by position, and SeguirNotaNoRcpe renews it while a note is
 * being typed. The first failure stops the work and is returned.
 */
#include "fiscal/escrita/comandoslivros.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"

namespace fiscal::escrita {

namespace cp = fiscal::campos;
using shell::FiltroTabela;
using shell::PedidoAbertura;

// Each name here pairs with the name at the same position in CamposDetalheRcpe, so a field is
// added, removed or moved in both lists together.
QString CamposMestreRcpe()
{
    return QStringList{cp::Data, cp::Especie, cp::Serie, cp::Nota, cp::NotaA, cp::CGCCPF, cp::CFOP,
                       cp::No_de_Ordem_do_Lancamento}
        .join(u';');
}

QString CamposDetalheRcpe()
{
    return QStringList{cp::Data, cp::Especie_SemAcento, cp::Serie_SemAcento, cp::Nota, cp::NotaA, cp::CNPJ, cp::CFOP,
                       cp::NrOrdemLancamento}
        .join(u';');
}

platform::Status SeguirNotaNoRcpe(platform::db::Dataset &rcpe, platform::db::Dataset &notas)
{
    if (rcpe.masterSource() != &notas || !rcpe.isActive() || rcpe.state() != platform::db::DatasetState::Browse
        || !notas.isEditing())
        return {};
    // Setting the same link again is what makes the detail take the key values now on the screen.
    return rcpe.setMasterSource(&notas, CamposMestreRcpe(), CamposDetalheRcpe());
}

platform::Result<std::vector<PedidoAbertura>> PedidosDoLivro(ComandoLivro comando, const PreparoLivro &p)
{
    std::vector<PedidoAbertura> pedidos;
    // Um pedido de tabela da empresa: o código entra no nome só conferido.
    const auto daEmpresa = [&](const char *conjunto, const QString &prefixo, const QString &indice,
                               FiltroTabela filtro = FiltroTabela::Manter,
                               const QString &textoFiltro = {}) -> platform::Status {
        const auto arquivo = tabelas::NomeArquivoEmpresa(prefixo, p.codigoEmpresa);
        if (!arquivo)
            return arquivo.error();
        pedidos.push_back({QString::fromLatin1(conjunto), p.pastaExercicio, *arquivo, indice, filtro, textoFiltro, {}});
        return {};
    };
    // Without a company file, the request points to the common one in the data folder: HCCA with
    // the flag false gives HCCA.DB in pastaDados.
    const auto contabilizacao = [&](const char *conjunto, const QString &prefixo, bool daEmpresaExiste) {
        if (daEmpresaExiste)
            return daEmpresa(conjunto, prefixo, QStringLiteral("CCA INDEX"));
        pedidos.push_back({QString::fromLatin1(conjunto), p.pastaDados, prefixo + QStringLiteral(".DB"),
                           QStringLiteral("CCA INDEX"), FiltroTabela::Manter, {}, {}});
        return platform::Status{};
    };
    // Only Entradas takes the purchase side; Saidas and VendaConsumidor both end up with the Said
    // file and the sales datasets.
    const bool entradas = comando == ComandoLivro::Entradas;
    const QString livro = entradas ? QStringLiteral("Entr") : QStringLiteral("Said");
    const char *dsLivro = entradas ? "DM2.Entradas" : "DM2.Saidas";
    const char *dsAliq = entradas ? "DM2.EntradasAliq" : "DM2.SaidasAliq";
    const QString dataIndex = QStringLiteral("DATA INDEX");
    // This filter keeps only rows whose note is the text "?", so the dsAliq dataset opens on the
    // book's file without showing ordinary notes.
    const QString notaNenhuma = QLatin1Char('[') + cp::Nota + QStringLiteral("] = '?'");
    const QString grau5 = QLatin1Char('[') + cp::GrauCta + QStringLiteral("]='5'");

    // The calls inside the braces run left to right and all finish before the loop looks at a
    // result; on a failure the partial list is dropped.
    for (const platform::Status &s :
         {daEmpresa("DM2.Caixa", QStringLiteral("Caix"), QStringLiteral("DATA E/S INDEX")),
          daEmpresa("DM2.PesqPlanCont", QStringLiteral("Cont"), QStringLiteral("CODIGO E DESCRICAO"),
                    FiltroTabela::Definir, grau5)})
        if (!s)
            return s.error();
    if (entradas) {
        for (const platform::Status &s :
             {daEmpresa("DM2.CtasPgar", QStringLiteral("Pgar"), QStringLiteral("CNPJCPF INDEX")),
              daEmpresa(dsLivro, livro, dataIndex),
              daEmpresa(dsAliq, livro, dataIndex, FiltroTabela::Definir, notaNenhuma),
              daEmpresa("DM2.Itens", QStringLiteral("Item"), QStringLiteral("DSCRITEM INDEX")),
              daEmpresa("DM2.RCPE", QStringLiteral("RCPE"), dataIndex)})
            if (!s)
                return s.error();
    } else {
        for (const platform::Status &s :
             {daEmpresa("DM2.Itens", QStringLiteral("Item"), QStringLiteral("DSCRITEM INDEX")),
              daEmpresa("DM2.RCPE", QStringLiteral("RCPE"), dataIndex),
              daEmpresa("DM2.CtasRcbr", QStringLiteral("Rcbr"), QStringLiteral("CNPJCPF INDEX")),
              daEmpresa(dsLivro, livro, dataIndex),
              daEmpresa(dsAliq, livro, dataIndex, FiltroTabela::Definir, notaNenhuma)})
            if (!s)
                return s.error();
    }
    if (auto s = contabilizacao("DM2.HCCA", QStringLiteral("HCCA"), p.hccaDaEmpresa); !s)
        return s.error();
    if (auto s = contabilizacao("DM2.DCCA", QStringLiteral("DCCA"), p.dccaDaEmpresa); !s)
        return s.error();
    return pedidos;
}

platform::Status PrepararLivro(shell::AberturaTabelas &abertura, ComandoLivro comando, const PreparoLivro &preparo)
{
    // The whole list is ready before the first table opens, so a code that cannot form a file name
    // leaves the tables untouched.
    const auto pedidos = PedidosDoLivro(comando, preparo);
    if (!pedidos)
        return pedidos.error();
    for (const PedidoAbertura &p : *pedidos) {
        // ligarRcpe is optional; when set, its failure returns before the RCPE is opened.
        if (p.conjunto == u"DM2.RCPE" && preparo.ligarRcpe)
            if (auto s = preparo.ligarRcpe(); !s)
                return s;
        if (auto s = abertura.AbrirTabela(p); !s)
            return s;
    }
    return {};
}

} // namespace fiscal::escrita
