// Os ajustes da apuração do ICMS que não vêm dos livros (outros débitos e
// créditos, estornos, deduções e débitos especiais, com o código de ajuste de cada
// linha) e a lista dos códigos de ajuste do estado, lida do arquivo
// ICMSAJ<UF>.txt da pasta SPED da instalação: o código é o começo de cada linha (8
// caracteres), o resto a descreve.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace platform::db {
class Table;
}

namespace fiscal::guias {

/// Um grupo de ajustes da janela: o rótulo, os campos dos três históricos, dos três
/// valores e dos três códigos, e o total com o seu rótulo.
struct GrupoAjustes {
    const char16_t *rotulo;
    std::array<const char *, 3> historicos, valores, codigos;
    const char *total;
    const char16_t *rotuloTotal;
};

/// Os seis grupos, na ordem da janela.
const std::vector<GrupoAjustes> &GruposAjustes();

/// As siglas dos estados e do Distrito Federal.
bool UfValida(const QString &uf);

/// O arquivo da lista de códigos do estado na pasta das listas (a pasta SPED da
/// instalação): "ICMSAJ" + UF + ".txt"
/// (sem distinção de caixa no nome). Uma UF que não está na lista dos estados é
/// recusada antes de formar o caminho.
platform::Result<QString> ArquivoCodigosAjuste(const QString &pastaListas, const QString &uf);

/// As linhas do arquivo (Windows-1252), sem as vazias do fim.
platform::Result<QStringList> LerCodigosAjuste(const QString &arquivo);

/// O código de uma linha da lista: os 8 primeiros caracteres (a linha inteira quando
/// é menor).
QString CodigoDaLinhaAjuste(const QString &linha);

/// A primeira linha cujo código é `codigo`; -1 quando nenhuma.
int LinhaDoCodigoAjuste(const QStringList &linhas, const QString &codigo);

/// "Excluir todos registros e lançar novamente (zerar)": apaga as linhas da tabela
/// de ajustes aberta e lança os meses "01" a "12", numa transação.
platform::Status ZerarAjustes(platform::db::Table &icmo);

} // namespace fiscal::guias
