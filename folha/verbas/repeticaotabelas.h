// A repetição das tabelas de alíquotas de uma competência para outra: a linha de
// uma competência de INSS, classes do contribuinte individual, IRRF, salário-família
// e salário mínimo copiada numa linha nova com outra competência. Uma competência
// nunca fica duas vezes na mesma tabela: quando o destino já existe, a tabela fica
// como está e o resultado diz isso. A repetição de todas as tabelas diz o que
// aconteceu com cada uma.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

namespace platform::db {
class Table;
}

namespace folha::dados {
class TDM2;
}

namespace folha::verbas {

/// As tabelas na ordem em que a repetição de todas as visita.
enum class TabelaAliquota { INSS, ClasseINSS, IRRF, SalarioFamilia, SalarioMinimo };

/// As cinco, na ordem da repetição.
const std::vector<TabelaAliquota> &TabelasAliquota();
/// O conjunto do segundo módulo de dados da tabela.
platform::db::Table &ConjuntoDaTabela(dados::TDM2 &dm2, TabelaAliquota tabela);
/// Uma competência de origem ou de destino da repetição: "MM/AA" com o mês de 1 a 12.
bool CompetenciaDeCopiaValida(const QString &competencia);
/// O campo da competência ("MM/AA") da tabela.
QString CampoCompetenciaTabela(TabelaAliquota tabela);
/// Os campos que a repetição copia (sem a competência e o primeiro dia do mês; o IRRF
/// sem `XTIPOTAB` e `Valor mínimo`).
QStringList CamposRepetidos(TabelaAliquota tabela);
/// O nome da tabela no relatório da repetição ("I.N.S.S.", "I.R.R.F." ...).
QString NomeTabelaAliquota(TabelaAliquota tabela);
/// "INSS-Competência origem para cópia não encontrada." e as demais.
QString MensagemOrigemNaoEncontrada(TabelaAliquota tabela);

enum class ResultadoRepeticao {
    Copiada,              ///< a linha nova foi gravada
    DestinoJaExiste,      ///< a competência de destino já estava na tabela: nada mudou
    OrigemNaoEncontrada,  ///< nenhuma linha com a competência de origem
    TabelaVazia,          ///< a tabela não tem linhas
    NaoMarcada,           ///< a tabela não foi escolhida
    Falhou,               ///< a gravação falhou (mensagem em `erro`)
};

struct RepeticaoTabela {
    TabelaAliquota tabela;
    ResultadoRepeticao resultado;
    QString erro;
};

/// Repete a linha da competência `de` de cada tabela marcada numa linha nova de
/// competência `para`, na ordem das tabelas. Cada tabela é independente: a falta da
/// origem ou a presença do destino numa não impede as outras. `andamento` recebe 0,
/// 20, 40, 60 e 90 antes de cada tabela e 100 no fim.
std::vector<RepeticaoTabela> RepetirTabelas(dados::TDM2 &dm2, const QString &de, const QString &para,
                                            const std::set<TabelaAliquota> &marcadas,
                                            const std::function<void(int)> &andamento = {});

/// O aviso do fim da repetição. Com todas as tabelas marcadas copiadas, "As tabelas
/// de X foram copiadas para Y com sucesso."; senão uma linha por tabela marcada com
/// o que aconteceu com ela.
QString MensagemRepeticao(const std::vector<RepeticaoTabela> &resultados, const QString &de, const QString &para);

/// A competência `competencia` já está em alguma linha da tabela.
platform::Result<bool> CompetenciaNaTabela(platform::db::Table &tabela, TabelaAliquota qual, const QString &competencia);

/// "A competência MM/AA já existe nesta tabela. Nada foi copiado."
QString MensagemCompetenciaJaExiste(const QString &competencia);

/// A repetição de uma janela de tabela: os valores da linha atual numa linha nova
/// de competência `para`, gravada quando `gravar` (as classes do contribuinte
/// individual ficam em inclusão, para o usuário confirmar). Recusa, com o erro
/// MensagemCompetenciaJaExiste, uma competência que a tabela já tem.
platform::Status RepetirLinhaAtual(platform::db::Table &tabela, TabelaAliquota qual, const QString &para, bool gravar);

} // namespace folha::verbas
