// A gravação de uma importação em transações.
#include "fiscal/ecf/gravacaoimportada.h"

#include "fiscal/regras/camposregras.h"
#include "platform/errors/logfailure.h"

namespace fiscal::ecf {

GravacaoImportada::GravacaoImportada(std::vector<platform::db::Dataset *> destinos) : m_destinos(std::move(destinos))
{
}

GravacaoImportada::~GravacaoImportada()
{
    if (m_confirmada || m_transacoes.empty())
        return;
    for (platform::db::Dataset *d : m_destinos)
        if (d->isEditing())
            platform::logFailure(d->cancel(), u"importação: cancelar a linha em edição");
    for (auto &t : m_transacoes)
        t->rollback();
    // Os conjuntos mostravam as linhas desfeitas.
    for (platform::db::Dataset *d : m_destinos)
        if (d->isActive())
            platform::logFailure(d->refresh(), u"importação: reler depois de desfazer");
}

platform::Status GravacaoImportada::iniciar()
{
    for (platform::db::Dataset *d : m_destinos) {
        auto t = fiscal::regras::TransacaoNoArquivo(*d);
        if (!t)
            return t.error();
        m_transacoes.push_back(std::move(*t));
    }
    return {};
}

platform::Status GravacaoImportada::incluir(platform::db::Dataset &destino, const std::function<void()> &preencher)
{
    if (platform::Status s = destino.append(); !s)
        return s;
    preencher();
    if (platform::Status s = destino.post(); !s) {
        if (destino.isEditing())
            platform::logFailure(destino.cancel(), u"importação: cancelar a linha recusada");
        return s;
    }
    return {};
}

platform::Status GravacaoImportada::confirmar()
{
    for (auto &t : m_transacoes)
        if (platform::Status s = t->commit(); !s)
            return s;
    m_confirmada = true;
    return {};
}

} // namespace fiscal::ecf
