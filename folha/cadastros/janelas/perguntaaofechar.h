// A pergunta das janelas de registro da folha quando o usuário as fecha (Esc, o botão
// de fechar) com algo digitado e não gravado: gravar, descartar ou ficar.
#pragma once

#include <vector>

class QWidget;

namespace platform::db {
class Dataset;
}

namespace folha::janelas {

enum class RespostaAoFechar {
    NadaPendente,  ///< nenhum conjunto com alterações: fecha como sempre
    Gravar,        ///< "Sim": grava e fecha
    Descartar,     ///< "Não": descarta e fecha
    Ficar,         ///< "Cancelar": a janela continua aberta
};

/// Com algum dos `conjuntos` em edição ou inclusão com alterações (o que está nos
/// controles já lido pelo chamador), pergunta "Deseja salvar estes dados?".
RespostaAoFechar PerguntarAoFechar(QWidget *janela, const std::vector<const platform::db::Dataset *> &conjuntos);

} // namespace folha::janelas
