// O leiaute do formulário do Seguro Desemprego: o arquivo SEGDES.INI com uma linha
// por item impresso (colunas 1-6 a esquerda, 7 o ";", 8-13 o topo, em pixels de tela
// a 96 por polegada a partir do canto da banda), o leiaute padrão que acompanha o
// programa, a leitura, a gravação e a aplicação das posições na ordem do formulário.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace folha::grrf {

/// Itens impressos do formulário, numerados de 0 a 353 como as linhas do leiaute.
constexpr int kItensSegDes = 354;
/// Os itens de 0 a 340 têm as esquerdas aplicadas antes dos topos; de 341 em diante,
/// item a item.
constexpr int kPrimeiroItemIsolado = 341;

struct PosicaoItem {
    int esquerda = 0;
    int topo = 0;
    bool operator==(const PosicaoItem &) const = default;
};
using PosicoesSegDes = std::array<PosicaoItem, kItensSegDes>;

/// O texto do leiaute padrão que acompanha o programa (linhas separadas por CR LF).
QString leiautePadraoSegDes();
/// As posições de um formulário novo, antes de qualquer leiaute aplicado.
PosicoesSegDes posicoesPadraoSegDes();

/// As linhas de um texto: CR LF, CR sozinho ou LF sozinho terminam uma linha.
QStringList linhasLeiaute(const QString &texto);
/// O inteiro de um campo de seis caracteres: brancos à esquerda, sinal opcional e
/// dígitos, nada depois deles.
std::optional<int> campoLeiaute(QStringView campo);

/// Aplica as linhas às posições na ordem do formulário; para no primeiro campo
/// inválido (linha ausente, vazia ou curta inclusive), mantendo o que já foi aplicado.
/// Devolve verdadeiro quando todos os campos foram aplicados.
bool aplicarLeiauteSegDes(const QStringList &linhas, PosicoesSegDes &posicoes);

/// O texto inteiro do arquivo (Windows-1252); erro quando não abre.
platform::Result<QString> lerLeiauteSegDes(const QString &caminho);
/// Grava o texto como está, linhas separadas por CR LF e nada depois da última,
/// substituindo o arquivo; um caractere fora do Windows-1252 recusa a gravação.
platform::Status gravarLeiauteSegDes(const QString &caminho, const QString &texto);

} // namespace folha::grrf
