// A importação dos documentos fiscais do sistema de gestão (VERereda.001): o backup
// é conferido pelo título e restaurado numa pasta nova e vazia (nada de uma
// importação anterior entra), as tabelas Paradox exportadas são lidas e as linhas
// vão para as reduções e os itens de ECF, as saídas e as entradas da empresa atual,
// e o participante da exportação para o cadastro de participantes quando ainda não
// está lá. Cada linha passa pelos eventos da tabela de destino.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>

namespace fiscal::importacao {

/// "Dados de NFs do VornGestão".
QString TituloGestao();

/// As tabelas de destino, abertas por quem chama.
struct DestinosGestao {
    platform::db::Dataset *ecfm = nullptr;
    platform::db::Dataset *ecfa = nullptr;
    platform::db::Dataset *saidas = nullptr;
    platform::db::Dataset *entradas = nullptr;
    platform::db::Dataset *fornecedores = nullptr;
};

struct OpcoesGestao {
    bool entradas = true;  ///< "Reg. de Entradas"
    bool saidas = true;    ///< "Reg. de Saídas"
    bool ecf = true;       ///< "Reg. de ECF"
};

struct ResumoGestao {
    int reducoes = 0, itensEcf = 0, saidas = 0, entradas = 0;
    bool participanteIncluido = false;
};

/// Importa o backup `arquivo`. Pergunta a confirmação depois de restaurar (Cancelar:
/// cancelamento silencioso, nada importado); `andamento` recebe a posição e o máximo
/// de cada passo. Erro (já mostrado) para um backup de outro sistema, danificado,
/// incompleto, sem uma tabela pedida, ou numa gravação recusada (as linhas já
/// gravadas ficam). No sucesso mostra "Importação realizada com sucesso.".
platform::Result<ResumoGestao> ImportarGestao(const QString &arquivo, const OpcoesGestao &opcoes,
                                              const DestinosGestao &destinos, common::Interacao &ui,
                                              const std::function<void(int posicao, int maximo)> &andamento = {});

} // namespace fiscal::importacao
