// Os dados que vêm com o programa da folha: o cadastro padrão de verbas, os conjuntos
// padrão (1, 31, 61, 91 e os tipos de rescisão), as tabelas de INSS, IRRF,
// salário-família e salário mínimo de cada competência, as ocupações da CBO e as listas
// de códigos da RAIS (causas de desligamento e nacionalidades). Vêm dos
// arquivos de folha/verbas/dados (com as fontes oficiais em FONTES.md), compilados no
// programa, e são gravados nas tabelas do sistema da pasta de dados.
//
// A carga nunca troca nem repete uma linha que a tabela já tem (a chave de cada
// tabela diz o que é "a mesma linha") e guarda, num arquivo ao lado das tabelas, o que
// já entregou: uma linha entregue que o escritório apagou não volta, e uma versão nova
// do programa acrescenta só o que traz de novo. Uma tabela vazia (criada agora ou
// recriada) recebe tudo outra vez.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace common {
class Interacao;
}

namespace folha::verbas {

/// A última competência das tabelas de alíquotas que vêm com o programa; depois dela
/// o escritório repete as tabelas.
inline constexpr int kAnoFinalTabelas = 2026;

/// O nome do arquivo, na pasta de dados, com o que a carga já entregou.
QString ArquivoDadosEntregues();

/// Uma linha a gravar: a chave (o texto que a identifica na tabela) e os valores dos
/// campos, pelo nome do campo.
struct LinhaInstalada {
    QString chave;
    std::vector<std::pair<QString, QVariant>> valores;
};

/// Um valor que uma versão anterior entregou errado: a linha da chave que ainda tem
/// o valor antigo no campo passa ao novo; a que o escritório já mudou fica como está.
struct CorrecaoInstalada {
    QString chave;
    QString campo;
    QVariant antigo, novo;
};

/// As linhas de uma tabela que vêm com o programa.
struct TabelaInstalada {
    QString arquivo;          ///< o nome do arquivo na pasta de dados ("VERBAS.DB")
    QStringList camposChave;  ///< os campos cujos textos, juntos por "|", formam a chave
    std::vector<LinhaInstalada> linhas;
    QString versao;           ///< muda quando o conteúdo muda
    std::vector<CorrecaoInstalada> correcoes;  ///< aplicadas quando a versão muda
};

/// As tabelas que vêm com o programa, na ordem da carga. Uma falha ao ler um arquivo
/// de dados (compilação com os recursos errados) volta como erro.
platform::Result<std::vector<TabelaInstalada>> TabelasInstaladas();

/// O resultado da carga de uma tabela.
struct CargaTabela {
    QString arquivo;
    int incluidas = 0;  ///< linhas gravadas agora
};

/// Grava na pasta de dados `pastaDados` as linhas que faltam de cada tabela instalada,
/// cada tabela numa transação. Uma tabela cujo arquivo não existe fica de fora (a
/// verificação das tabelas a cria antes). `andamento` recebe o nome de cada tabela
/// antes da carga dela, e a posição e o total das tabelas.
platform::Result<std::vector<CargaTabela>> CarregarDadosInstalados(
    const QString &pastaDados,
    const std::function<void(const QString &tabela, int posicao, int total)> &andamento = {});

/// A carga com o andamento mostrado em `ui` (o nome de cada tabela e a barra), como a
/// verificação das tabelas a faz.
platform::Status CarregarDadosInstalados(const QString &pastaDados, common::Interacao &ui);

/// A carga de uma tabela só (para os testes e para quem cria uma tabela vazia). Com
/// uma versão nova, as correções da tabela valem também para as linhas já gravadas.
platform::Result<CargaTabela> CarregarTabelaInstalada(const QString &pastaDados, const TabelaInstalada &tabela);

} // namespace folha::verbas
