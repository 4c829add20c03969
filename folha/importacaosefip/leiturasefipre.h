// A leitura de um arquivo SEFIP.RE gerado por outro sistema de folha: as empresas
// (registro 10) e os trabalhadores (registro 30: empregados, sócios e autônomos)
// lidos das posições fixas em valores dos campos dos cadastros. O arquivo é lido
// inteiro antes de qualquer gravação; uma linha que não pode ser lida fica de fora
// com o seu número e o motivo, e as linhas puladas são contadas.
#pragma once

#include "platform/errors/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace folha::importacaosefip {

/// Os valores de uma linha do arquivo, (campo do cadastro, valor), na ordem do leiaute.
using ValoresCampos = std::vector<std::pair<QString, QVariant>>;

/// Um trabalhador lido: a linha do arquivo e os seus valores.
struct TrabalhadorLido {
    int linha = 0;
    ValoresCampos valores;
};

/// Uma empresa lida, com os seus trabalhadores por tipo.
struct EmpresaLida {
    int linha = 0;
    ValoresCampos valores;
    std::vector<TrabalhadorLido> empregados;
    std::vector<TrabalhadorLido> socios;
    std::vector<TrabalhadorLido> autonomos;
};

/// O arquivo lido: as empresas, as linhas recusadas (número da linha e motivo) e as
/// contagens do que foi pulado de propósito.
struct ArquivoSefipLido {
    std::vector<EmpresaLida> empresas;
    QStringList recusadas;
    int outrosRegistros = 0;
    int outrasCategorias = 0;
};

/// Lê os bytes (Windows-1252; linhas terminadas por CR LF ou LF). Com uma linha ou
/// nenhuma: "Arquivo Sefip não possui registro a ser importado.".
platform::Result<ArquivoSefipLido> LerArquivoSefipRe(const QByteArray &bytes);

/// O resumo do que ficou de fora, com as contagens, para a lista mostrada ao usuário;
/// vazio quando nada ficou.
QStringList ResumoDaLeitura(const ArquivoSefipLido &arquivo);

} // namespace folha::importacaosefip
