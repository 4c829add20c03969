// As tabelas de preparação do SINTEGRA (SINTEG10.DB e as demais, do sistema, na pasta
// de dados): uma por tipo de registro, com o leiaute do registro nos campos. Cada
// exportação as esvazia e guarda nelas os registros do arquivo que montou, que ficam
// até a exportação seguinte, gravado ou não o arquivo.
#pragma once

#include "fiscal/declaracoes/sintegra.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

namespace platform::db {
class Session;
}

namespace fiscal::declaracoes {

/// As tabelas de preparação, na ordem em que a exportação as esvazia.
QStringList TabelasPreparacaoSintegra();

/// Esvazia as tabelas de preparação da pasta de dados e guarda em cada uma os
/// registros do seu tipo no arquivo montado, um por linha, na ordem do arquivo, cada
/// campo com o valor do registro (os dos exercícios até 2002 no leiaute atual). Os
/// registros 54 são montados de novo das suas origens; as linhas de Mato Grosso do Sul
/// e da Paraíba, gravadas direto, não têm tabela. Tudo ou nada.
platform::Status GuardarTabelasSintegra(platform::db::Session &sessao, const QString &pastaDados,
                                        const ArquivoSintegra &arquivo);

} // namespace fiscal::declaracoes
