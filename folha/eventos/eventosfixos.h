// Os eventos fixos da folha (PONTO.DB): quantidades ou valores de verbas por
// empregado e competência, digitados, importados do arquivo do ponto eletrônico ou
// copiados para outra competência. A importação confere o arquivo inteiro antes de
// gravar: só entram linhas da empresa escolhida, de empregados e verbas cadastrados;
// as outras são listadas, e um valor inválido ou um evento repetido não grava nada.
#pragma once

#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace platform::db {
class Session;
}

namespace folha::eventos {

struct EventoFixo {
    QString empresa, funcionario, competencia, verba;
    double quantidade = 0;
    QString observacoes;
    int linha = 0;  ///< a linha do arquivo importado (1 a primeira)
};

/// Acima disto (em valor absoluto) uma quantidade é recusada: dez algarismos sem
/// vírgula, a largura do valor no arquivo do ponto.
inline constexpr double MaiorQuantidadeEvento = 1e10;

/// O que a conferência do arquivo achou.
struct AnalisePonto {
    std::vector<EventoFixo> eventos;  ///< as linhas que serão gravadas
    QStringList ignoradas;            ///< "Linha 3: ..." as que ficaram de fora
    QString erro;                     ///< não vazio: nada é gravado
};

/// "     Erro na importação dos dados.\rVerifique se a estrutura..." com as quebras de linha.
QString MensagemErroImportacao();

/// Confere o arquivo do ponto (linhas de 22 caracteres: empresa, empregado, verba e o
/// valor com vírgula decimal). Linhas de outro tamanho são ignoradas sem aviso, como
/// no leiaute; linhas de outra empresa, de empregado ou verba sem cadastro são
/// listadas e ficam de fora. `existentes` são as chaves "empregado|verba" que a
/// competência já tem.
AnalisePonto AnalisarArquivoPonto(const QByteArray &conteudo, const QString &empresa, const QString &competencia,
                                  const QSet<QString> &funcionarios, const QHash<QString, QString> &verbas,
                                  const QSet<QString> &existentes);

/// A chave de um evento dentro da empresa e da competência.
inline QString ChaveEvento(const QString &funcionario, const QString &verba)
{
    return funcionario.trimmed() + u'|' + verba.trimmed();
}

/// O acesso aos eventos na tabela da pasta de dados; toda escrita de várias linhas
/// corre numa transação.
class EventosFixos {
public:
    EventosFixos(platform::db::Session &sessao, QString pastaDados);

    /// Os eventos do empregado na competência (funcionario vazio: todos da empresa).
    platform::Result<std::vector<EventoFixo>> eventos(const QString &empresa, const QString &funcionario,
                                                      const QString &competencia) const;
    /// Inclui ou altera (pela chave) um evento.
    platform::Status gravar(const EventoFixo &evento);
    /// Apaga um evento; false quando não havia.
    platform::Result<bool> excluir(const EventoFixo &evento);
    /// Apaga os eventos da competência do empregado (vazio: de todos da empresa);
    /// devolve quantos.
    platform::Result<int> excluirTodos(const QString &empresa, const QString &funcionario,
                                       const QString &competencia);
    /// Grava os eventos conferidos numa só transação; devolve quantos.
    platform::Result<int> importar(const AnalisePonto &analise, const QString &competencia);
    /// Copia para `destino` os eventos de `origem` dos empregados dados que ainda não
    /// estão lá; as quantidades existentes ficam. Devolve quantos foram copiados.
    platform::Result<int> gerarNovaCompetencia(const QString &empresa, const QStringList &funcionarios,
                                               const QString &origem, const QString &destino);

private:
    platform::db::Session &m_sessao;
    QString m_pasta;
};

/// O conteúdo do arquivo do ponto; um arquivo que não abre volta como o erro da importação.
platform::Result<QByteArray> LerArquivoPonto(const QString &caminho);

/// "Leiaute para importação de dados do Ponto Eletrônico".
platform::report::Document LeiautePonto(const QDateTime &agora);

} // namespace folha::eventos
