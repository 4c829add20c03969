// A parte A do LALUR: os ajustes do mês (adições, exclusões e compensações), a
// demonstração do lucro real com os seus seis totais e as trinta linhas de "Outras
// Informações" que o cálculo do imposto de renda escreve.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace fiscal::lalur {

using platform::Result;
using platform::Status;
using platform::text::Currency;

/// Uma linha do registro de ajustes (Lalu<código>.DB).
struct Ajuste {
    QDate Data;
    QString Historico, Complemento;
    Currency Adicoes, Exclusoes, Compensacoes;
};

enum class ColunaAjuste { Adicoes, Exclusoes, Compensacoes };

constexpr int kLinhasInformacao = 30;
using LinhasInformacao = std::array<QString, kLinhasInformacao>;

/// A demonstração do lucro real de um mês (a coluna "2" de Lal2<código>.DB).
struct Demonstracao {
    QString Mes;
    Currency LucroPrejuizoLiqExerc, TotalAdicoes, TotalExclusoes, SubTotal, TotalCompensacoes, LucroReal;
    LinhasInformacao Historico;
};

/// A soma de uma coluna dos ajustes.
Currency SomaAjustes(const std::vector<Ajuste> &ajustes, ColunaAjuste coluna);

/// Linha 4 = lucro líquido + adições - exclusões; linha 6 = linha 4 - compensações.
void RecalcularLucroReal(Demonstracao &d);

/// O que o cálculo do imposto de renda lê além da demonstração. As alíquotas e o
/// valor mínimo do adicional saem nas linhas como foram digitados.
struct DadosImpostoRenda {
    int ufirAtual = 0;               ///< "Ufir p/Conversão"
    QString aliquotaIR;              ///< a alíquota do IR do cadastro da empresa
    QString aliquotaAdicional = QStringLiteral("10");
    QString valorMinimoAdicional = QStringLiteral("20000,00");
    QString municipio, contato, contabilista, crc;
    QString mes;                     ///< "01".."12"
    int exercicio = 0;
};

/// O imposto e o adicional calculados, com as trinta linhas de informações.
struct ImpostoRenda {
    Currency ufir, imposto, adicional;
    LinhasInformacao linhas;
};

/// "Percentual inválido. Não use caracteres especiais."
QString MensagemPercentualInvalido();
/// "Valor mínimo p/ cálculo do adicional de IR inválido.\r           Não use caracteres especiais."
QString MensagemValorMinimoInvalido();

/// O cálculo do botão "&Imp. de Renda" sobre o lucro real `lucroReal`. Uma Ufir zero
/// com lucro real diferente de zero é recusada (a conversão não existe), como as
/// alíquotas e o valor mínimo que não são números.
Result<ImpostoRenda> CalcularImpostoRenda(Currency lucroReal, const DadosImpostoRenda &dados);

/// O mês "01".."12" digitado com dois algarismos; outro texto dá nada.
std::optional<int> MesDoisDigitos(const QString &texto);

// --- Sobre os conjuntos das tabelas ---

/// As linhas do conjunto dos ajustes (no intervalo que estiver posto), na sua ordem.
Result<std::vector<Ajuste>> LerAjustes(platform::db::Dataset &ajustes);

/// Põe na linha do mês `mes` o conjunto das demonstrações; quando não há, acrescenta
/// uma com o mês e os valores zerados. Devolve verdadeiro quando a linha foi criada.
Result<bool> AbrirMesDemonstracao(platform::db::Dataset &demonstracoes, const QString &mes);

/// A demonstração da linha atual do conjunto.
Demonstracao LerDemonstracao(platform::db::Dataset &demonstracoes);
/// Grava os totais e as linhas na linha atual do conjunto.
Status GravarDemonstracao(platform::db::Dataset &demonstracoes, const Demonstracao &d);

} // namespace fiscal::lalur
