// Pesquisa de empresa.
#include "common/cadastros/pesquisaempresa.h"

#include "platform/db/table.h"

namespace common::cadastros {

// Finds a company by the start of a field, readies the dataset for choosing one and works out each
// step of a gliding pointer, keeping no state of its own between calls.
platform::Result<bool> PesquisarEmpresa(platform::db::Dataset &empresas, const QString &campo, const QString &texto)
{
    if (texto.isEmpty() || !empresas.isActive())
        return false;
    platform::db::LocateOptions opcoes;
    opcoes.caseInsensitive = true;
    opcoes.partialKey = true;
    return empresas.locate(campo, {texto}, opcoes);
}

platform::Status PrepararPesquisa(platform::db::Dataset &empresas, const QString &indice)
{
    // Outside Browse the refresh is skipped but a table still gets its index; a failed refresh
    // returns before the index changes.
    if (empresas.state() == platform::db::DatasetState::Browse) {
        if (platform::Status s = empresas.refresh(); !s)
            return s;
    }
    if (auto *tabela = dynamic_cast<platform::db::Table *>(&empresas))
        return tabela->setIndexName(indice);
    return {};
}

QPoint PassoDoPonteiro(QPoint atual, QPoint ultimo, QPoint alvo)
{
    QPoint p = atual;
    // A zero in ultimo switches the check off on that axis. With atual (5,5), ultimo (4,5) and
    // alvo (9,9), p becomes (9,9) and the step leaves it there.
    if ((ultimo.x() != 0 && ultimo.x() != p.x()) || (ultimo.y() != 0 && ultimo.y() != p.y()))
        p = alvo;
    const auto passo = [](int de, int para) { return de < para ? de + 1 : de > para ? de - 1 : de; };
    return {passo(p.x(), alvo.x()), passo(p.y(), alvo.y())};
}

} // namespace common::cadastros
