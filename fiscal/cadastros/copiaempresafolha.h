// A cópia da empresa atual do cadastro fiscal para o cadastro de empresas da folha
// (botão "VornFolha"): pergunta o código na folha, confere que a folha está
// instalada pela tabela que de fato se abre e que o código está livre, cria a
// empresa na folha com os dados de identificação e os padrões da folha, e só depois
// de gravada lá guarda o código da folha na empresa fiscal.
#pragma once

#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>
#include <optional>

namespace fiscal::cadastros {

/// Como a cópia fala com o usuário.
struct DialogosCopiaFolha {
    /// Confirmação com Sim e Cancelar: true para Sim.
    std::function<bool(const QString &texto)> confirmar;
    /// Caixa de entrada (título, pergunta, resposta proposta); nada quando cancelada.
    std::function<std::optional<QString>(const QString &titulo, const QString &pergunta, const QString &padrao)>
        perguntar;
    /// Informação com OK.
    std::function<void(const QString &texto)> informar;
};

/// Copia a linha atual de `empresa` (DM1.Empresas) para `folha` (a tabela Empresas.DB
/// da folha, apelido JubFolha2, fechada ou aberta). Desistência do usuário, folha não
/// instalada, código inválido ou já usado: mensagem (quando há) e o cancelamento
/// silencioso, sem nada gravado. Falha ao gravar na folha: o erro, sem a linha da
/// folha e sem mudar a empresa fiscal. Campos que a tabela da folha não tenha ficam
/// de fora. A tabela da folha fica aberta no fim.
platform::Status CopiarEmpresaParaFolha(platform::db::Dataset &empresa, platform::db::Table &folha,
                                        const DialogosCopiaFolha &dialogos);

} // namespace fiscal::cadastros
