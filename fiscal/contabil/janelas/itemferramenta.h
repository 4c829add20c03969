// O item de menu que roda uma ferramenta da contabilidade: a ferramenta recebe o seu
// contexto montado com quem fala com o usuário pela janela, e uma falha é mostrada.
#pragma once

#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace fiscal::janelas {

template <class Contexto>
QAction *ItemFerramenta(QWidget *janela, QMenu *menu, const QString &texto, platform::Status (*ferramenta)(Contexto &),
                        std::function<Contexto(common::Interacao &)> contexto, QList<QAction *> &itens)
{
    QAction *a = menu->addAction(texto);
    itens << a;
    QObject::connect(a, &QAction::triggered, janela, [janela, ferramenta, contexto] {
        common::InteracaoJanelas ui(janela);
        Contexto c = contexto(ui);
        const platform::Status s = ferramenta(c);
        if (!s && !platform::ui::isSilentAbort(s.error()))
            platform::ui::showError(janela, s.error().text());
    });
    return a;
}

} // namespace fiscal::janelas
