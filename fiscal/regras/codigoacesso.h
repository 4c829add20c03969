// O código de acesso da empresa ao portal do Simples Nacional (CodAcessoRFB do
// cadastro de empresas) é uma credencial: fica no cofre de senhas do usuário
// (platform::secrets), nunca na tabela de empresas, que todas as estações leem. A
// coluna guarda só uma marca de que há código no cofre; a tela a mostra mascarada,
// e quem precisa do código (a listagem impressa) o pede ao cofre pela empresa.
//
// Códigos gravados em texto por versões anteriores vão para o cofre quando a tabela
// abre (MoverCodigosAcessoParaCofre) ou quando a linha é gravada.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace platform::db {
class Dataset;
class Table;
}

namespace fiscal::regras {

/// O que a coluna guarda quando o código da empresa está no cofre: curta, para que
/// um código digitado depois dela na caixa mascarada ainda caiba na coluna.
QString MarcaCodigoNoCofre();

/// O nome do código da empresa `empresa` no cofre.
QString NomeCodigoAcessoNoCofre(const QString &empresa);

/// O código da empresa a partir do que a coluna guarda: a marca vira o código do
/// cofre; um texto de versão anterior vale como está; vazio, nada.
platform::Result<QString> CodigoAcessoDaEmpresa(const QString &empresa, const QString &valorDaColuna);

/// Antes de gravar a linha atual de `empresas` (em edição ou inclusão): o código
/// digitado vai para o cofre e a coluna fica com a marca; a coluna vazia apaga o
/// código do cofre; a marca intacta não muda nada. Uma falha do cofre volta com a
/// mensagem dele, e a linha não é gravada.
platform::Status GuardarCodigoAcesso(platform::db::Dataset &empresas);

/// Leva para o cofre os códigos que a tabela (aberta) ainda guarda em texto e deixa
/// a marca no lugar, sem eventos nem regras; a posição da tabela volta à de antes.
/// Sem cofre que os aceite, os códigos ficam onde estão.
platform::Status MoverCodigosAcessoParaCofre(platform::db::Table &empresas);

} // namespace fiscal::regras
