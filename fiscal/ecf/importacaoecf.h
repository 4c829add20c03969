// Importação do arquivo do emissor de cupom fiscal para a empresa atual: as
// reduções Z (E12) e seus totalizadores parciais (E13) vão para as reduções e as
// linhas analíticas do ECF; os cupons (E14), para o livro de saídas. O arquivo inteiro
// é lido e conferido antes da gravação, e a gravação roda numa transação em cada
// arquivo de destino: uma falha não deixa nada importado pela metade.
#pragma once

#include "fiscal/ecf/leituraecf.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QStringList>

namespace fiscal::ecf {

/// O que a escolha do arquivo de reduções devolve para a janela.
struct ConferenciaArquivoEcf {
    /// Não vazia quando o arquivo é recusado (a data inicial já está lançada).
    QString recusa;
    QString tituloGrupo;  ///< " Arquivo ECF - Período de dd/mm/aaaa a dd/mm/aaaa "
    std::optional<QString> ultimoCoo;  ///< da redução do dia anterior, ou da última
    std::optional<Currency> ultimoGrandeTotal;
};

/// Confere o período (E01) do arquivo contra as reduções já lançadas em `ecfm`.
platform::Result<ConferenciaArquivoEcf> ConferirArquivoEcf(const ArquivoEcf &arquivo, platform::db::Dataset &ecfm);

struct OpcoesReducoesEcf {
    QString maquina = QStringLiteral("001");   ///< "Nº Máquina", também o `CodECF`
    QChar trib = u'2';                          ///< primeiro caractere de "Tributação"
    QString ultimoCoo = QStringLiteral("000000");  ///< "Último COO"
    Currency ultimoGrandeTotal;                 ///< "Últ. Vlr Grande Total"
};

struct ResumoReducoesEcf {
    int reducoes = 0;   ///< reduções incluídas
    int analiticos = 0; ///< linhas analíticas incluídas
    int reducoesExistentes = 0;  ///< E12 já lançados (ignorados, com seus E13)
    /// Linhas não importadas, uma mensagem por linha ("Erro na linha: ...").
    QStringList avisos;
    /// O encadeamento para a próxima importação na mesma janela.
    QString ultimoCoo;
    Currency ultimoGrandeTotal;
};

/// Grava as reduções e as linhas analíticas. Os E13 que seguem um E12 já lançado são
/// ignorados com ele. Uma segunda linha da mesma situação e alíquota na mesma redução
/// vai para os avisos. Erro (nada gravado) numa gravação recusada.
platform::Result<ResumoReducoesEcf> ImportarReducoesEcf(const ArquivoEcf &arquivo, const OpcoesReducoesEcf &opcoes,
                                                        platform::db::Dataset &ecfm, platform::db::Dataset &ecfa);

struct OpcoesCuponsEcf {
    QString cca = QStringLiteral("0200");  ///< "CCA padrão"
    QString especie = QStringLiteral("ECF");  ///< "Espécie NF"
    QString cfop = QStringLiteral("5102");  ///< "CFOP"
    int exercicio = 0;   ///< ano do exercício atual
    QString uf;          ///< UF da empresa
    QString anexo;       ///< `SN_AnexoPrincipal` da empresa ("01" quando vazio)
};

struct ResumoCuponsEcf {
    int cupons = 0;      ///< cupons incluídos
    int existentes = 0;  ///< já no livro (mesma data e número)
    /// Cupons não importados por serem de outro ano que o do exercício.
    QStringList foraDoExercicio;
};

/// Grava um documento de saída por cupom ainda não lançado. `nfmod` dá a série da
/// espécie; uma espécie que não existe é recusada com "Espécie NF não existente.".
/// Cupons de outro ano que o do exercício não são gravados (nem com a data trocada):
/// vão para `foraDoExercicio`.
platform::Result<ResumoCuponsEcf> ImportarCuponsEcf(const ArquivoEcf &arquivo, const OpcoesCuponsEcf &opcoes,
                                                    platform::db::Dataset &saidas, platform::db::Dataset &nfmod);

} // namespace fiscal::ecf
