// O registro dos relatórios enviados por e-mail ("Email.log") como a janela do
// histórico o mostra e grava: o arquivo inteiro como texto, lido e escrito em
// Windows-1252 com linhas terminadas em CR LF, e as contagens de linhas e
// caracteres que a janela mostra.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace comum {

/// O texto do registro (caminho desta máquina); vazio quando o arquivo ainda não
/// existe. As linhas voltam separadas por "\n".
platform::Result<QString> LerHistoricoEmails(const QString &arquivo);

/// Grava `texto` como o registro inteiro (cada linha terminada em CR LF; um texto
/// vazio deixa o arquivo vazio), criando a pasta quando falta. Caracteres que o
/// Windows-1252 não tem viram "?".
platform::Status GravarHistoricoEmails(const QString &arquivo, const QString &texto);

/// "Linhas: N" e "Caracteres: N" do texto como a janela o mostra.
int LinhasDoTexto(const QString &texto);

} // namespace comum
