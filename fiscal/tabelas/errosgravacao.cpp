// Mensagem comum de falha de gravação e reparo do contador de autoincremento.
#include "fiscal/tabelas/errosgravacao.h"

#include "common/tabelas/reparotabela.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"

namespace fiscal::tabelas {

using platform::db::ErrorAction;

QString TextoErroGravacao(const platform::db::Table &tabela, const platform::Error &erro)
{
    return common::tabelas::TextoErroGravacao(tabela, erro);
}

QString TextoSituacaoRepetida()
{
    return QStringLiteral("Os valores desta situação tributária \r  já foram lançados anteriormente.   ");
}

ErrosGravacao::ErrosGravacao(common::Interacao &ui) : m_ui(ui)
{
}

void ErrosGravacao::Instalar(platform::db::Table &tabela, TipoEventoErro tipo)
{
    if (tipo == TipoEventoErro::E) {
        tabela.events().onPostError = {};
        return;
    }
    tabela.events().onPostError = [this, &tabela, tipo](platform::db::Dataset &, const platform::Error &erro) {
        return TratarErroGravacao(tabela, erro, tipo);
    };
}

platform::Result<platform::db::AutoIncrementRepair> ErrosGravacao::CorrigirKeyViolation(const QString &caminho)
{
    return common::tabelas::CorrigirAutoIncremento(m_ui, caminho);
}

ErrorAction ErrosGravacao::TratarErroGravacao(platform::db::Table &tabela, const platform::Error &erro,
                                              TipoEventoErro tipo)
{
    if (tipo == TipoEventoErro::E)
        return ErrorAction::Fail;
    // Só o texto exato da chave violada leva ao reparo.
    if (tipo != TipoEventoErro::C && erro.message == platform::db::keyViolationText()) {
        auto reparo = CorrigirKeyViolation(tabela.filePath());
        if (reparo && reparo->changed)
            return ErrorAction::Retry;
    }
    // A mensagem do tipo já disse ao usuário por que a linha não foi gravada: a
    // gravação falha calada, sem uma segunda caixa com o mesmo erro.
    if (tipo == TipoEventoErro::A || tipo == TipoEventoErro::C) {
        m_ui.informar(TextoErroGravacao(tabela, erro));
        return ErrorAction::Abort;
    }
    if (tipo == TipoEventoErro::D) {
        m_ui.erro(TextoSituacaoRepetida());
        return ErrorAction::Abort;
    }
    return ErrorAction::Fail;
}

} // namespace fiscal::tabelas
