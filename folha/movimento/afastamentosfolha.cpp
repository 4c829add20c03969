// Os afastamentos da competência copiados para cada funcionário da lista.
#include "folha/movimento/afastamentosfolha.h"

#include "folha/shell/funcionariosfolha.h"
#include "platform/errors/logfailure.h"

namespace folha::movimento {

platform::Status CopiarAfastamentosDaLista(platform::db::Table &func, platform::db::Dataset &afastamentos,
                                           const QString &competencia, common::Interacao &ui)
{
    if (!func.isActive() || func.isEmpty() || !afastamentos.isActive())
        return {};
    const auto marca = func.bookmark();
    platform::Status r;
    for (platform::Status s = func.first(); !func.eof(); s = func.next()) {
        if (!s) {
            r = s;
            break;
        }
        if (platform::Status c = shell::AtualizarMovimentacaoFuncionario(afastamentos, func, competencia, ui); !c) {
            r = c;
            break;
        }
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
