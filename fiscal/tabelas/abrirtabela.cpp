// Abertura de tabelas com criação do conjunto da empresa e nova tentativa após
// refazer os índices.
#include "fiscal/tabelas/abrirtabela.h"
#include "common/tabelas/reparotabela.h"
#include "platform/errors/logfailure.h"

#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/paths.h"

#include <QFile>

namespace fiscal::tabelas {

using platform::Status;
using platform::db::DbErrorCode;

// AbrirTabela leads the work: it offers to create a missing company file, calls apontarEAbrir, and
// after an index error has the tables rebuilt and calls it once more. Both objects are kept by
// reference, so they must outlive this one.
AberturaTabelas::AberturaTabelas(ManutencaoSistema &manutencao, CriacaoTabelas &criacao)
    : m_manutencao(manutencao), m_criacao(criacao)
{
}

QString AberturaTabelas::TextoDiagnostico(const PedidoAbertura &pedido, const QString &mensagem)
{
    // The filter appears only when the request sets one; with Manter or Limpar the line stays
    // empty, even if the table has a filter of its own.
    const QString filtro = pedido.escolhaFiltro == EscolhaFiltro::Definir ? pedido.filtro : QString();
    // A pasta como o escritório a conhece (C:\...), não o caminho desta máquina; um alias
    // fica como está.
    const QString pasta = platform::settings::Paths::windowsPath(pedido.pasta).value_or(pedido.pasta);
    return QStringLiteral("Alias: ") + pasta + QStringLiteral("\rTabela: ") + pedido.arquivo
           + QStringLiteral("\rÍndice: ") + pedido.indice + QStringLiteral("\rFiltro: ") + filtro
           + QStringLiteral("\r\rMensagem para suporte: \r") + mensagem;
}

QString AberturaTabelas::MensagemTabelaDoSistemaAusente(const QString &arquivo)
{
    // Só a verificação do sistema cria a tabela que falta: abrir o programa de novo
    // apenas reabre as tabelas que existem.
    return QStringLiteral("A tabela ") + arquivo
           + QStringLiteral(" do sistema não existe.\r\rPara criá-la, entre no menu Ferramentas, em Manutenção no "
                            "Banco de Dados, e escolha \"Criar/Reindexar tabelas (sistema)\".");
}

bool AberturaTabelas::ErroDeIndice(const platform::Error &erro)
{
    return common::tabelas::ErroDeIndice(erro);
}

// Points the table, opens it, then applies filter and index, stopping at the first failure. It can
// run twice for one request, as each step compares with the current state before changing it. The
// table pointer must not be null; AbrirTabela checks that.
Status AberturaTabelas::apontarEAbrir(const PedidoAbertura &pedido)
{
    platform::db::Table &t = *pedido.tabela;
    // A table already open under the same names skips this block, which is what keeps it on its
    // current row.
    if (t.databaseName() != pedido.pasta || t.tableName() != pedido.arquivo || !t.isActive()) {
        // O mesmo arquivo aberto por outro nome (o apelido da pasta, outra grafia) se
        // reabre pelo nome pedido, e volta à linha em que estava.
        const auto aberto = t.session().tablePath(t.databaseName(), t.tableName());
        const auto pedida = t.session().tablePath(pedido.pasta, pedido.arquivo);
        // The bookmark has to be taken before close(), and only if both names resolve to the same
        // file; a row of another table would mean nothing here.
        const platform::db::Bookmark linha =
            t.isActive() && aberto && pedida && *aberto == *pedida ? t.bookmark() : platform::db::Bookmark{};
        t.close();
        t.setDatabaseName(pedido.pasta);
        t.setTableName(pedido.arquivo);
        if (Status s = t.open(); !s)
            return s;
        // Failing to return to the row is only logged, because the table itself is open and
        // usable.
        if (linha.isValid() && t.bookmarkValid(linha))
            platform::logFailure(t.gotoBookmark(linha), u"Abertura de tabelas: volta à linha atual");
    }
    // The text is set only when it changes. Manter enters neither branch.
    if (pedido.escolhaFiltro == EscolhaFiltro::Limpar && !t.filter().isEmpty()) {
        if (Status s = t.setFilter(QString()); !s)
            return s;
    } else if (pedido.escolhaFiltro == EscolhaFiltro::Definir && pedido.filtro != t.filter()) {
        if (Status s = t.setFilter(pedido.filtro); !s)
            return s;
    }
    // Runs for all three choices: a text that is not empty switches filtering on, even if it had
    // been switched off, and an empty one switches it off.
    if (Status s = t.setFiltered(!t.filter().isEmpty()); !s)
        return s;
    if (!pedido.indice.isEmpty() && pedido.indice != t.indexName())
        if (Status s = t.setIndexName(pedido.indice); !s)
            return s;
    return {};
}

Status AberturaTabelas::AbrirTabela(const PedidoAbertura &pedido)
{
    common::Interacao &ui = m_manutencao.ui();
    ModulosDados &modulos = m_manutencao.modulos();
    const PastasFiscais &pastas = m_manutencao.pastas();
    ui.ampulheta(true);
    // The destructor takes the hourglass away on every return below, including the early ones.
    struct Cursor {
        common::Interacao &ui;
        ~Cursor() { ui.ampulheta(false); }
    } cursor{ui};

    if (!pedido.tabela)
        return platform::makeError(QStringLiteral("Tabela não informada."));
    // The test for an empty exercise folder comes first, so that an empty folder in the request
    // does not pass for the company's folder.
    if (!pastas.exercicio.isEmpty() && pedido.pasta == pastas.exercicio
        && !QFile::exists(platform::db::tablePath(pastas.exercicio, pedido.arquivo))) {
        if (!ui.simCancelar(QStringLiteral("O sistema precisa criar algumas tabelas para a empresa \r")
                          + modulos.razaoSocialAtual() + QStringLiteral("\rno exercício de ") + pastas.exercicioAtual
                          + QStringLiteral(". \rDeseja criá-las agora?")))
            return platform::db::abortError();
        // Creates the company's whole set, not just the file requested. An error and a false
        // result both end as a silent cancellation.
        auto r = m_criacao.VerificarTabelas(modulos.codigoEmpresaAtual());
        if (!r || !*r)
            return platform::db::abortError();
    }

    // This first status is kept to the end: if the second attempt also fails, the diagnosis still
    // shows the original error.
    Status primeira = apontarEAbrir(pedido);
    if (primeira)
        return {};
    bool repetiu = false;
    if (ErroDeIndice(primeira.error())) {
        // The folder decides what is rebuilt: the exercise folder means the current company's
        // tables, the data folder the system's, requested with an empty code. For other folders
        // nothing is rebuilt and there is no second attempt.
        if (!pastas.exercicio.isEmpty() && pedido.pasta == pastas.exercicio) {
            ui.informar(QStringLiteral("O sistema irá  reindexar os índices\r   da empresa selecionada apenas.  \r"
                                      "É necessário que ele esteja fechado\r     nos outros micros da rede.    \r"
                                      " Clique em OK para reindexar agora."));
            // A failed rebuild is logged and does not stop here, as the new attempt to open
            // decides the outcome.
            platform::valueOrLogged(m_criacao.VerificarTabelas(modulos.codigoEmpresaAtual()), false,
                                    u"Abertura de tabelas: reindexação das tabelas da empresa");
            repetiu = true;
        } else if (pedido.pasta == pastas.dados) {
            ui.informar(QStringLiteral("O sistema irá reindexar os índices.É necessário que ele esteja fechado\r"
                                      "     nos outros micros da rede.    \r Clique em OK para reindexar agora."));
            platform::valueOrLogged(m_criacao.VerificarTabelas(QString()), false,
                                    u"Abertura de tabelas: reindexação das tabelas do sistema");
            repetiu = true;
        }
    }
    if (repetiu && apontarEAbrir(pedido))
        return {};
    // The table counts as missing by the error code or by the absence of the file, since the first
    // error may have been of another kind.
    const bool ausente = platform::db::isError(primeira.error(), DbErrorCode::TableNotFound)
                         || !QFile::exists(platform::db::tablePath(pedido.pasta, pedido.arquivo));
    if (ausente) {
        // As tabelas do sistema não foram criadas (a criação recusada na primeira
        // partida): uma mensagem só, que diz o que fazer.
        ui.mensagem(MensagemTabelaDoSistemaAusente(pedido.arquivo));
        return platform::db::abortError();
    }
    // A mensagem já disse tudo: quem chamou para em silêncio, sem outra caixa.
    ui.mensagem(TextoDiagnostico(pedido, primeira.error().message));
    // The caller receives only a cancellation, so the real cause has to be logged here or it would
    // be lost.
    platform::logFailure(primeira, u"Abertura de tabelas");
    return platform::db::abortError();
}

} // namespace fiscal::tabelas
