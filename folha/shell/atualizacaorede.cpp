// A releitura periódica das tabelas compartilhadas.
#include "folha/shell/atualizacaorede.h"

#include "platform/db/dataset.h"
#include "platform/errors/logfailure.h"

namespace folha::shell {

int AtualizarTabelasNavegacao(const std::vector<platform::db::Dataset *> &conjuntos)
{
    int relidos = 0;
    for (platform::db::Dataset *conjunto : conjuntos) {
        // Null entries are skipped too, so the list may have gaps.
        if (!conjunto || conjunto->state() != platform::db::DatasetState::Browse)
            continue;
        // The count rises even when the refresh fails, so it tells how many tables were tried.
        platform::logFailure(conjunto->refresh(), u"Releitura das tabelas compartilhadas");
        ++relidos;
    }
    return relidos;
}

AtualizacaoRede::AtualizacaoRede(std::function<std::vector<platform::db::Dataset *>()> conjuntos, int intervaloMs,
                                 QObject *parent)
    : QObject(parent), m_conjuntos(std::move(conjuntos))
{
    // This sets the interval without starting the clock; nothing is reread until iniciar().
    m_timer.setInterval(intervaloMs);
    connect(&m_timer, &QTimer::timeout, this, &AtualizacaoRede::AtualizaTimerTimer);
}

void AtualizacaoRede::AtualizaTimerTimer()
{
    // Calling an empty std::function would throw, hence the test.
    if (m_conjuntos)
        AtualizarTabelasNavegacao(m_conjuntos());
}

} // namespace folha::shell
