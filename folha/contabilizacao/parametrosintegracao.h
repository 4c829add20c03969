// A empresa da folha diante da contabilidade do programa fiscal: os pares de contas
// por evento, as opções e as datas da integração guardados no cadastro da empresa,
// as datas que mudam a cada competência, o plano de contas padrão sugerido, e as
// conferências antes de gravar nos arquivos do fiscal: a competência, o código da
// empresa no fiscal (que dá nome a arquivos) e que a empresa do fiscal com esse
// código é a mesma empresa (CNPJ ou CEI) da folha.
#pragma once

#include "common/interacao/interacao.h"
#include "common/tabelas/nomecampo.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>

namespace folha::contabilizacao {

using common::tabelas::NomeCampo;

/// O texto do campo, sem brancos nas pontas.
inline QString TextoCampo(platform::db::Dataset &d, const QString &campo) { return d.field(campo).asString().trimmed(); }
/// Mostra a recusa e devolve o cancelamento silencioso.
platform::Status Recusar(common::Interacao &ui, const QString &mensagem,
                         common::Interacao::Tipo tipo = common::Interacao::Tipo::Erro);

/// A empresa e a competência que a contabilização lê e grava.
struct ContextoEmpresa {
    platform::db::Session *sessao = nullptr;
    platform::db::Table *empresa = nullptr;         ///< o cadastro de empresas da folha, na empresa atual
    platform::db::Dataset *funcionarios = nullptr;  ///< os funcionários da competência
    QString pastaDados;    ///< a pasta de dados da folha (tabelas do sistema)
    QString pastaEmpresa;  ///< a pasta dos arquivos da empresa
    QString pastaFiscal;   ///< a pasta de dados do programa fiscal
    QString competencia;   ///< "MM/AA"
};

/// Percorre as linhas de um conjunto aberto, do começo.
platform::Status Percorrer(platform::db::Dataset &d, const std::function<void(platform::db::Dataset &)> &linha);
/// Percorre as linhas do arquivo `arquivo` da pasta; arquivo que não existe: nada.
platform::Status PercorrerArquivo(platform::db::Session *sessao, const QString &pasta, const QString &arquivo,
                                  const std::function<void(platform::db::Dataset &)> &linha);

/// Um par de contas da empresa: o quadro da aba de contas, os campos de débito e de
/// crédito e as contas do plano padrão (vazias: "Sugerir" deixa o par como está).
struct ParContas {
    const char16_t *grupo;
    NomeCampo debito, credito;
    const char16_t *sugeridaDebito, *sugeridaCredito;
};
extern const std::array<ParContas, 15> kParesContas;

/// Uma opção da integração (campo "S"/"N" da empresa) e o texto da sua marca.
struct OpcaoIntegracao {
    NomeCampo campo;
    const char16_t *texto;
};
extern const std::array<OpcaoIntegracao, 8> kOpcoesIntegracao;

/// Uma data da integração, o seu rótulo, o dia padrão e se cai no mês da competência
/// (senão, no mês seguinte). A data da provisão é sempre o último dia da competência.
struct DataIntegracao {
    NomeCampo campo;
    const char16_t *rotulo;
    const char16_t *diaPadrao;
    bool mesDaCompetencia;
};
extern const std::array<DataIntegracao, 9> kDatasPagamento;

/// A conta de caixa ou banco dos pagamentos: a conta de crédito do adiantamento, ou
/// "111.102-3" (bancos conta movimento do plano entregue) quando ela está vazia.
QString ContaCaixa(platform::db::Dataset &empresa);

/// Ao abrir a janela: as opções vazias viram "S", a data da provisão vira o último
/// dia da competência e as datas de pagamento mantêm o dia e vão para o mês da
/// competência ou o seguinte (o dia baixa até existir a data); vazias, o dia padrão.
platform::Status AjustarDatasIntegracao(platform::db::Dataset &empresa, const QString &competencia);
/// A data de pagamento `data` (pode ser inválida) levada à competência.
QDate DataNaCompetencia(const QDate &data, const DataIntegracao &regra, const QString &competencia);

/// "Sugerir": grava as contas do plano padrão nos treze pares que as têm.
platform::Status SugerirContasEmpresa(platform::db::Dataset &empresa);

/// A competência "MM/AA" com mês de 01 a 12 e ano de dois algarismos.
bool CompetenciaCompleta(const QString &competencia);

/// O CNPJ da empresa (só algarismos) ou, sem ele, o CEI.
QString InscricaoEmpresa(platform::db::Dataset &empresa);

/// Antes de gravar no fiscal: o código `codigoFiscal` é de quatro letras ou algarismos,
/// a empresa com esse código existe no cadastro de empresas do fiscal (na pasta
/// `pastaFiscal`) e tem o CNPJ (ou o CEI) da empresa da folha. Recusa com a mensagem
/// mostrada e o cancelamento silencioso. `programa` é o nome do programa fiscal nas
/// mensagens.
platform::Status ConferirEmpresaFiscal(platform::db::Session &sessao, const QString &pastaFiscal,
                                       platform::db::Dataset &empresaFolha, const QString &codigoFiscal,
                                       const QString &programa, common::Interacao &ui);

} // namespace folha::contabilizacao
