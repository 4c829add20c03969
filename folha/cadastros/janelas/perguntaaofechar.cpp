// A pergunta ao fechar uma janela de registro com alterações por gravar.
#include "folha/cadastros/janelas/perguntaaofechar.h"

#include "platform/db/dataset.h"
#include "platform/ui/messagebox.h"

namespace folha::janelas {

RespostaAoFechar PerguntarAoFechar(QWidget *janela, const std::vector<const platform::db::Dataset *> &conjuntos)
{
    bool pendente = false;
    for (const platform::db::Dataset *d : conjuntos)
        pendente = pendente || (d && d->isEditing() && d->isModified());
    if (!pendente)
        return RespostaAoFechar::NadaPendente;
    switch (platform::ui::showMessage(janela, platform::ui::MessageKind::Confirmation,
                                      QStringLiteral("Deseja salvar estes dados?"),
                                      platform::ui::Button::Yes | platform::ui::Button::No | platform::ui::Button::Cancel)) {
    case platform::ui::Button::Yes:
        return RespostaAoFechar::Gravar;
    case platform::ui::Button::No:
        return RespostaAoFechar::Descartar;
    default:
        return RespostaAoFechar::Ficar;
    }
}

} // namespace folha::janelas
