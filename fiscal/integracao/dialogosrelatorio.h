// O diálogo dos dados de impressão como os comandos de relatório o pedem: disposto
// para um mês ou para as datas inicial e final, com ou sem o centro de custo, com os
// valores lembrados na configuração do usuário (seção "DadosImpressao") e o mês do
// último balancete e o período dos relatórios guardados pela janela principal.
#pragma once

#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/shell/arvoremenu.h"
#include "fiscal/shell/estadoprincipal.h"
#include "platform/errors/result.h"

#include <functional>
#include <optional>

class QWidget;

namespace platform::settings {
class RegistryIni;
}

namespace fiscal::integracao {

/// Dispõe o diálogo para um relatório: `tipo` "Mes" mostra o mês e esconde as datas;
/// qualquer outro texto ("Anual", "Data Inicial e Data Final") mostra as datas e
/// esconde o mês. O centro de custo e a sua nota aparecem só com `mostrarCentroCusto`.
void TipoDadosImpressao(janelas::TDadosImpressao &dialogo, const QString &tipo, bool mostrarCentroCusto);

/// O contexto do diálogo ligado à configuração do usuário, ao mês do balancete do
/// estado da janela principal e a `periodo` (o período que o seletor de período muda).
janelas::ContextoDadosImpressao ContextoDadosImpressaoDoPrograma(shell::EstadoPrincipal &estado,
                                                                 platform::settings::RegistryIni &configuracao,
                                                                 comum::PeriodoImpressao &periodo);

/// Cria o diálogo com `dono`, dispõe-no como `dialogo` pede e o mostra (modal). O
/// período escolhido no seletor volta ao estado da janela principal (DtInicImpressao,
/// DtFinlImpressao) também quando o diálogo é cancelado. Cancelado: o cancelamento
/// silencioso; OK: sucesso. `pesquisarCentroCusto` é a pesquisa do F2 no centro de custo.
platform::Status MostrarDadosImpressao(QWidget *dono, shell::EstadoPrincipal &estado,
                                       platform::settings::RegistryIni &configuracao,
                                       const shell::DialogoComando &dialogo,
                                       std::function<std::optional<QString>(QWidget *)> pesquisarCentroCusto = {});

} // namespace fiscal::integracao
