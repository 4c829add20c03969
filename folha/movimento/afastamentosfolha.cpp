// Os afastamentos da competência copiados para cada funcionário da lista.
#include "folha/movimento/afastamentosfolha.h"

#include "folha/shell/funcionariosfolha.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

namespace folha::movimento {

platform::Status CopiarAfastamentosDaLista(platform::db::Table &func, platform::db::Dataset &afastamentos,
                                           const QString &competencia, common::Interacao &ui)
{
    if (!func.isActive() || func.isEmpty() || !afastamentos.isActive())
        return {};
    const auto marca = func.bookmark();
    // Os funcionários da empresa gravados numa só transação (na primeira folha da
    // empresa todos mudam): uma gravação no disco por empresa, não uma por
    // funcionário, e uma falha no meio não deixa a lista pela metade.
    platform::db::Transaction transacao(func);
    platform::Status r = transacao.status();
    for (platform::Status s = r ? func.first() : r; r && !func.eof(); s = func.next()) {
        if (!s) {
            r = s;
            break;
        }
        if (platform::Status c = shell::AtualizarMovimentacaoFuncionario(afastamentos, func, competencia, ui); !c) {
            r = c;
            break;
        }
    }
    if (r)
        r = transacao.commit();
    if (!r) {
        transacao.rollback();
        if (func.isEditing())
            platform::logFailure(func.cancel(), u"Folha: afastamentos não gravados");
        platform::logFailure(func.refresh(), u"Folha: releitura dos funcionários");
    }
    if (marca.isValid())
        platform::logFailure(func.gotoBookmark(marca), u"Folha: volta ao funcionário atual");
    return r;
}

platform::Status AtualizarAfastamentosDaCompetencia(platform::db::Table &func, platform::db::Dataset &afastamentos,
                                                    const QString &competencia, common::Interacao &ui)
{
    if (!func.isActive())
        return {};
    if (platform::Status s = shell::FiltrarFuncionariosParaCompetencia(func, competencia); !s)
        return s;
    return CopiarAfastamentosDaLista(func, afastamentos, competencia, ui);
}

} // namespace folha::movimento
