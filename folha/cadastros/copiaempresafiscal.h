// A cópia da empresa atual do cadastro da folha para o cadastro de empresas do
// programa fiscal (botão "VornEscrita" do cadastro): pergunta o código no fiscal,
// confere que o fiscal está instalado pela tabela que de fato se abre e que o código
// está livre, e cria a empresa no fiscal com os dados de identificação, as alíquotas
// padrão de uma empresa do Simples ou não e a marca de indústria. Nada volta para a
// empresa da folha.
#pragma once

#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>
#include <optional>

namespace folha::cadastros {

/// Como a cópia fala com o usuário.
struct DialogosCopiaFiscal {
    /// Confirmação com Sim e Cancelar: true para Sim.
    std::function<bool(const QString &texto)> confirmar;
    /// Caixa de entrada (título, pergunta, resposta proposta); nada quando cancelada.
    std::function<std::optional<QString>(const QString &titulo, const QString &pergunta, const QString &padrao)>
        perguntar;
    /// Informação com OK.
    std::function<void(const QString &texto)> informar;
};

/// A razão social indica uma indústria: em maiúsculas, contém "IND.", "FAB.", "FÁB.",
/// "FABRICA" ou "FÁBRICA".
bool RazaoSocialDeIndustria(const QString &razaoSocial);

/// Copia a linha atual de `empresa` (DM1.Empresas) para `fiscal` (Empresa2.DB da pasta
/// de dados do fiscal, fechada ou aberta). Desistência, fiscal não instalado, código
/// que não é de quatro letras ou algarismos, ou já usado: mensagem (quando há) e o
/// cancelamento silencioso, sem nada gravado. Falha ao gravar: o erro, sem a linha.
/// A tabela fiscal fica aberta depois de uma cópia feita.
platform::Status CopiarEmpresaParaFiscal(platform::db::Dataset &empresa, platform::db::Table &fiscal,
                                         const DialogosCopiaFiscal &dialogos);

QString MensagemFiscalNaoInstalado();
QString MensagemCodigoFiscalInvalido();

} // namespace folha::cadastros
