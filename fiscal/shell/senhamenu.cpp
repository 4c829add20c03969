// Senha do menu guardada como resumo salgado, e as regras da troca de senha.
#include "fiscal/shell/senhamenu.h"

namespace fiscal::shell {

ResultadoTrocaSenha AvaliarTrocaSenha(SenhaMenu &senha, const QString &atual, const QString &nova,
                                      const QString &confirmacao)
{
    if (!senha.confere(atual))
        return ResultadoTrocaSenha::SenhaAtualNaoConfere;
    if (!nova.isEmpty() && nova.size() != 4)
        return ResultadoTrocaSenha::TamanhoInvalido;
    if (confirmacao != nova)
        return ResultadoTrocaSenha::ConfirmacaoNaoConfere;
    if (nova == atual)
        return ResultadoTrocaSenha::SemAlteracao;
    return ResultadoTrocaSenha::Confirmar;
}

QString MensagemTrocaSenha(ResultadoTrocaSenha resultado)
{
    switch (resultado) {
    case ResultadoTrocaSenha::SenhaAtualNaoConfere:
        return QStringLiteral("A senha atual (campo 1) não confere.");
    case ResultadoTrocaSenha::TamanhoInvalido:
        return QStringLiteral("A nova senha (campo 2) deve ter 4 dígitos.");
    case ResultadoTrocaSenha::ConfirmacaoNaoConfere:
        return QStringLiteral("A confirmação da senha (campo 3) não confere.");
    case ResultadoTrocaSenha::SemAlteracao:
    case ResultadoTrocaSenha::Confirmar:
        break;
    }
    return {};
}

} // namespace fiscal::shell
