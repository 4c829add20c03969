// Falhas de gravação das tabelas dos módulos de dados: a mensagem comum que nomeia a
// tabela, o objeto, a pasta e o texto do erro; o reparo do contador de
// autoincremento que ficou atrás das linhas (o que faz toda inclusão falhar com
// "Key violation."); e os cinco tipos de evento de erro que as tabelas usam.
//
// O reparo não fecha tabelas: o contador é corrigido no arquivo e a gravação é
// tentada de novo, de modo que a linha que o usuário digitou não se perde. Numa
// chave de fato repetida, a linha fica em edição para o usuário corrigir.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/dataset.h"
#include "platform/db/tablefile.h"

namespace platform::db {
class Table;
}

namespace fiscal::tabelas {

/// Tipos de evento de erro das tabelas dos módulos de dados.
enum class TipoEventoErro {
    A,  ///< reparo numa "Key violation.", depois a mensagem comum
    B,  ///< só o reparo numa "Key violation."
    C,  ///< só a mensagem comum, nunca o reparo
    D,  ///< reparo numa "Key violation.", depois a mensagem da situação tributária repetida
    E,  ///< sem evento de erro
};

/// A mensagem comum: "Erro ao salvar o registro.", "Tabela: ", "Objeto: ",
/// "Pasta/Alias: " e "Mensagem: ", em linhas separadas por "\r".
QString TextoErroGravacao(const platform::db::Table &tabela, const platform::Error &erro);
/// A mensagem do tipo D.
QString TextoSituacaoRepetida();

class ErrosGravacao {
public:
    explicit ErrosGravacao(common::Interacao &ui);

    /// Liga o evento de erro de gravação do tipo `tipo` em `tabela` (o tipo E desliga).
    void Instalar(platform::db::Table &tabela, TipoEventoErro tipo);
    /// O que o evento faz com o erro `erro` da gravação em `tabela`: Retry depois de
    /// corrigir o contador (a linha é gravada com o número seguinte); Abort (a falha
    /// calada) depois da mensagem do tipo, que já contou a falha; Fail quando o tipo
    /// não mostra mensagem (quem gravou mostra o erro).
    platform::db::ErrorAction TratarErroGravacao(platform::db::Table &tabela, const platform::Error &erro,
                                                 TipoEventoErro tipo);

    /// Corrige o contador de autoincremento do arquivo `caminho` quando está atrás do
    /// maior valor gravado. Falha de leitura ou gravação: mostra "Erro na recuperação
    /// do campo Auto-Incremento." (título "Atenção").
    platform::Result<platform::db::AutoIncrementRepair> CorrigirKeyViolation(const QString &caminho);

private:
    common::Interacao &m_ui;
};

} // namespace fiscal::tabelas
