// A configuração das verbas para o diário (ItgrCtbl.DB, uma tabela para todas as
// empresas): uma linha por empresa, funcionário, origem e verba, com o valor a lançar,
// as contas e os históricos da provisão e do pagamento e as duas datas. "Preparar"
// zera os valores dos funcionários da competência e traz as verbas pagas nas cinco
// folhas da competência, com a sugestão de datas e de contas.
//
// Verba repetida na mesma folha do mesmo funcionário tem os valores somados. As
// contas e os históricos sugeridos só entram nos campos vazios: o que o usuário
// configurou fica. Verba de rescisão de funcionário sem data de demissão leva as
// datas da folha, nunca uma data vazia.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace folha::contabilizacao {

/// Uma folha de onde vêm as verbas: o prefixo do arquivo da empresa e a origem.
struct OrigemVerba {
    const char *prefixo;
    const char16_t *origem;
};
extern const std::array<OrigemVerba, 5> kOrigensVerbas;

/// A origem da folha mensal como gravada em ItgrCtbl.DB; outros programas e regras
/// leem este valor, que fica como está. O usuário lê `TextoOrigem`.
inline constexpr char16_t kOrigemMensal[] = u"Vezav mensal";
inline constexpr char16_t kOrigemFerias[] = u"Férias";
inline constexpr char16_t kOrigemRescisao[] = u"Rescisão";

/// A origem gravada como o usuário a lê: a folha mensal é "Folha mensal"; as demais
/// como estão.
QString TextoOrigem(const QString &origem);

/// As datas da empresa que a sugestão usa.
struct DatasEmpresa {
    QDate provisao, adiantamento, folha, inss13, fgts, irrf, sindical;
};
DatasEmpresa LerDatasEmpresa(platform::db::Dataset &empresa);

/// Sugere as datas da linha atual da configuração (em edição) pela origem e pela
/// rotina; `demissao` é a do funcionário.
void SugerirDatas(platform::db::Dataset &configuracao, const DatasEmpresa &datas, const QDate &demissao);
/// Sugere contas e históricos do plano padrão na linha atual (em edição), só nos
/// campos vazios; `contaCaixa` é a conta de caixa ou banco dos pagamentos.
void SugerirContas(platform::db::Dataset &configuracao, const QString &contaCaixa);

/// A primeira conferência de "Preparar" que falha, ou nada: cada opção marcada pede as
/// suas contas, tenha a empresa ou não movimento daquele tipo na competência.
std::optional<QString> ErroPreparacao(platform::db::Dataset &empresa);

struct ContextoPreparacao : ContextoEmpresa {
    platform::db::Table *configuracao = nullptr;  ///< ItgrCtbl.DB, aberta
    bool sugerirDatas = true, sugerirContas = true;
    std::function<void(int feitos, int total)> andamento;
};

/// "Preparar", tudo ou nada na tabela da configuração. As conferências que falham
/// mostram a sua mensagem e devolvem o cancelamento silencioso.
platform::Status PrepararVerbas(const ContextoPreparacao &c, common::Interacao &ui);

/// "Copiar Configuração": as contas, os históricos e as datas das linhas do
/// funcionário `origem` passam às linhas de mesma verba e origem de `destino`.
platform::Status CopiarConfiguracao(platform::db::Table &configuracao, const QString &empresa, const QString &origem,
                                    const QString &destino);

} // namespace folha::contabilizacao
