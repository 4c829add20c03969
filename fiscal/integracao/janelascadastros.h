// As janelas dos cadastros de participantes, itens, unidades, duplicatas, serviços
// e tabelas do SPED ligadas aos destinos da árvore de menus, e as pesquisas que as
// janelas de lançamento usam para escolher um participante ou um item.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace fiscal::integracao {

/// Registra em `principal` os destinos "TFornecedor", "TFrmCadItens", "TFrmUnddMdda",
/// "TFrmCodSitDoc", "TFrmCadNatOper", "TFrmInfComplementar", "TFrmObsvLanctoFiscal",
/// "TDuplicatas" e "TServicos" (os que esta versão tem).
void RegistrarJanelasCadastros(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// A pesquisa/cadastro de participantes para as janelas de lançamento: abre a edição
/// com `numero` digitado e devolve o CNPJ/CPF gravado, ou nada quando cancelada.
using EscolhaParticipante = std::function<std::optional<QString>(QWidget *janela, const QString &numero)>;
EscolhaParticipante PesquisaParticipante(janelas::TEFPrinc &principal, ModulosFiscais &dados);
/// A mesma edição aberta com o que o documento já tem do participante novo: a UF.
using CadastroParticipante =
    std::function<std::optional<QString>(QWidget *janela, const QString &numero, const QString &uf)>;
CadastroParticipante CadastroParticipanteDoDocumento(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// A pesquisa de itens da empresa (DM2.Itens aberto pelo comando que a usa): o ID
/// do item escolhido, ou nada quando cancelada.
using EscolhaItem = std::function<std::optional<qint64>(QWidget *janela)>;
EscolhaItem PesquisaItem(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// A pesquisa de CCA (DM2.HCCA aberto pelo comando do livro): o código escolhido, ou
/// nada quando cancelada ou sem a tabela.
using EscolhaCodigo = std::function<std::optional<QString>(QWidget *janela)>;
EscolhaCodigo PesquisaCca(ModulosFiscais &dados);

/// A pesquisa de modelos de nota (DM1.NFMod): espécie e modelo escolhidos, ou nada.
using EscolhaModelo = std::function<std::optional<std::pair<QString, QString>>(QWidget *janela)>;
EscolhaModelo PesquisaModeloNF(ModulosFiscais &dados);

} // namespace fiscal::integracao
