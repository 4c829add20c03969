// As doze linhas de uma tabela mensal de controle de tributos (receitas, compras,
// Simples, IRPJ, CSLL, COFINS, PIS, ICMS, IPI e as compensações) lidas de uma vez:
// os valores dos campos pedidos de cada mês, em reais, e a gravação dos que mudaram.
// As contas do ano trabalham sobre esta cópia e gravam as doze linhas numa transação.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace platform::db {
class Table;
}

namespace fiscal::apuracao {

using platform::text::Currency;

/// Texto do mês com dois dígitos: 3 dá "03".
QString TextoMes(int mes);

/// Os campos pedidos das doze linhas de uma tabela mensal.
class MesesControle {
public:
    /// Lê `campos` das linhas da tabela aberta. A tabela precisa ter exatamente um
    /// registro para cada mês "01" a "12" (em qualquer ordem); senão, erro com o nome
    /// do arquivo, e nada é lido. Campos vazios valem zero.
    static platform::Result<MesesControle> Ler(platform::db::Table &tabela, const QStringList &campos);

    /// Valor do campo no mês (1 a 12).
    Currency valor(int mes, const QString &campo) const;
    /// O campo estava vazio na leitura.
    bool vazio(int mes, const QString &campo) const;
    /// Muda o valor do campo no mês; a gravação o arredonda a centavos.
    void definir(int mes, const QString &campo, Currency valor);

    /// Grava os valores definidos, arredondados a centavos (metade para o par), mês a
    /// mês numa só transação: uma falha desfaz as doze linhas e volta como erro. A
    /// tabela fica na primeira linha.
    platform::Status Gravar(platform::db::Table &tabela) const;

private:
    int indice(const QString &campo) const;

    QStringList m_campos;
    std::array<platform::db::Bookmark, 12> m_linhas{};
    std::array<std::vector<Currency>, 12> m_valores{};
    std::array<std::vector<bool>, 12> m_vazios{};
    std::array<std::vector<bool>, 12> m_mudados{};
};

/// Grava os pares campo/valor na linha do mês `mes` (1 a 12) da tabela mensal aberta,
/// arredondados a centavos. Erro quando o mês não tem linha.
platform::Status GravarMes(platform::db::Table &tabela, int mes,
                           const std::vector<std::pair<QString, Currency>> &valores);

/// Lê o campo da linha do mês `mes` da tabela mensal aberta; erro sem a linha.
platform::Result<Currency> LerMes(platform::db::Table &tabela, int mes, const QString &campo);

} // namespace fiscal::apuracao
