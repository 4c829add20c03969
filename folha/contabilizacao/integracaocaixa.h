// Os pagamentos da folha de uma competência no livro caixa que o programa fiscal
// mantém para a mesma empresa: treze tipos de pagamento (líquidos de cada folha, GPS,
// FGTS, IRRF e contribuição sindical), cada um com a sua marca, conta e histórico do
// caixa, uma lista de datas e uma lista de valores (a n-ésima data paga o n-ésimo
// valor). Cada par vira uma linha de saída do caixa com a operação "44".
//
// Só os tipos marcados são lançados, e cada data da lista é uma data de dez
// caracteres. A gravação é tudo ou nada; tipo desta competência que já está no
// caixa é recusado, em vez de lançado de novo.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace folha::contabilizacao {

using platform::text::Currency;

/// Um tipo de pagamento: a marca, o sufixo dos nomes (caixas e configuração), o
/// rótulo do resumo e o texto da descrição no caixa (seguido da competência).
struct TipoPagamentoCaixa {
    const char16_t *marca, *sufixo, *rotulo, *descricao;
};
inline constexpr int kQtdeTiposCaixa = 13;
extern const std::array<TipoPagamentoCaixa, kQtdeTiposCaixa> kTiposCaixa;
enum TipoCaixa {
    Salarios, Adiantamento, Ferias, Rescisoes, Decimo1, Decimo2, ProLabore, Autonomos, Gps, Gps13, Fgts, Irrf, Sindical
};

/// O que a janela tem de um tipo.
struct LinhaCaixa {
    bool marcada = true;
    QString conta, historico, datas, valores = QStringLiteral("0,00");
};
using LinhasCaixa = std::array<LinhaCaixa, kQtdeTiposCaixa>;

/// A data padrão do tipo na competência "MM/AA" ("DD/MM/AAAA", montada como texto);
/// a do IRRF, a primeira quarta-feira depois da data dos salários `datasSalarios`
/// (só quando ela tem dez caracteres e é data).
QString DataPadraoCaixa(int tipo, const QString &competencia, const QString &datasSalarios);
/// As datas padrão em todas as caixas, ou só nas vazias.
void SugerirDatasCaixa(LinhasCaixa &linhas, const QString &competencia, bool soVazias);

/// Tira um ";" do começo e um do fim.
QString TirarPontoVirgula(const QString &lista);
/// As datas da lista, cada uma "DD/MM/AAAA" válida; senão nada.
std::optional<std::vector<QDate>> LerDatas(const QString &lista);
/// Os valores da lista (vírgula decimal, sem separador de milhar); senão nada.
std::optional<std::vector<Currency>> LerValores(const QString &lista);
/// O valor em texto de edição: "15200,00".
QString TextoValor(Currency valor);

/// A caixa que falhou na conferência.
struct ErroCaixa {
    enum Caixa { Conta, Historico, Datas, Valores };
    int tipo;
    Caixa caixa;
};
/// Confere os tipos marcados, de baixo para cima; devolve a última caixa que falhou.
/// Conta e histórico vazios ou "0000" passam sem consulta.
std::optional<ErroCaixa> ConferirLinhasCaixa(const LinhasCaixa &linhas,
                                             const std::function<bool(const QString &)> &contaExiste,
                                             const std::function<bool(const QString &)> &historicoExiste);

using ContextoCaixa = ContextoEmpresa;

/// O livro caixa do fiscal da empresa de código `codigoFiscal` no exercício da
/// competência: pasta "20" + AA e arquivo "Caix" + código.
platform::Result<std::pair<QString, QString>> LivroCaixaFiscal(const QString &pastaFiscal, const QString &codigoFiscal,
                                                                const QString &competencia);

/// "Integrar". As recusas mostram a mensagem e devolvem o cancelamento silencioso; a
/// caixa a focar vai em `foco`. Com sucesso, os tipos lançados ficam desmarcados e as
/// suas listas consumidas (o que sobra da lista mais longa fica na caixa).
/// `andamento` recebe 8 só depois de todas as conferências, com o caixa aberto para
/// lançar, e depois de cada tipo 16, 24, … 88, 92, 98 e 100; uma recusa não o chama.
platform::Status IntegrarNoCaixa(const ContextoCaixa &c, LinhasCaixa &linhas,
                                 const std::function<bool(const QString &)> &contaExiste,
                                 const std::function<bool(const QString &)> &historicoExiste, common::Interacao &ui,
                                 std::optional<ErroCaixa> *foco = nullptr,
                                 const std::function<void(int)> &andamento = {});

/// "Informar Valores": os valores dos tipos e as datas de férias e rescisões pelas
/// tabelas da folha; todas as marcas voltam; as datas vazias recebem o padrão.
platform::Status ReunirValoresCaixa(const ContextoCaixa &c, LinhasCaixa &linhas);

} // namespace folha::contabilizacao
