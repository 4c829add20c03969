// O adaptador único entre os achados das regras e o usuário.
#include "common/interacao/achados.h"

#include "platform/errors/abort.h"

namespace common {

platform::Status Apresentar(Interacao *interacao, const Achados &achados)
{
    bool impedido = false;
    for (const Achado &a : achados) {
        impedido = impedido || a.impede;
        if (!interacao)
            continue;
        if (a.aceitar) {
            if (interacao->simCancelar(a.mensagem))
                a.aceitar();
        } else {
            interacao->mostrar(a.tipo, a.mensagem);
        }
    }
    if (impedido)
        return platform::ui::silentAbort();
    return {};
}

} // namespace common
