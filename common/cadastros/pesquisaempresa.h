// A pesquisa de empresa dos dois programas: a procura incremental num campo do
// cadastro de empresas (razão social ou código) e o preparo do cadastro para o
// seletor. A linha atual do cadastro quando o seletor fecha é a empresa com que o
// comando trabalha. Os nomes dos campos são os do cadastro de cada programa.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QPoint>
#include <QString>

namespace common::cadastros {

/// Torna atual a primeira empresa (na ordem do índice atual) cujo `campo` começa por
/// `texto`, sem distinção de maiúsculas. O texto é só um valor procurado: nunca entra
/// numa expressão. Nada encontrado (ou texto vazio): a linha atual fica. True quando
/// mudou para uma encontrada.
platform::Result<bool> PesquisarEmpresa(platform::db::Dataset &empresas, const QString &campo, const QString &texto);

/// Prepara o cadastro para o seletor: relê quando está navegando (para ver as
/// gravações de outras estações) e ordena pelo índice `indice` quando o conjunto é
/// uma tabela.
platform::Status PrepararPesquisa(platform::db::Dataset &empresas, const QString &indice);

/// Um passo do ponteiro que desliza até o OK do seletor: `ultimo` é a posição que o
/// seletor pôs no passo anterior. Se o usuário mexeu o ponteiro desde então (`atual`
/// diferente de `ultimo`), o ponteiro salta para o `alvo`; depois anda um ponto em cada
/// eixo na direção do alvo. Devolve a nova posição (igual ao alvo: chegou).
QPoint PassoDoPonteiro(QPoint atual, QPoint ultimo, QPoint alvo);

} // namespace common::cadastros
