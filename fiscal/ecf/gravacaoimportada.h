// A gravação de uma importação: uma transação que cobre os arquivos de todos os
// conjuntos de destino e é confirmada uma vez no fim, em todos ou em nenhum. Sem
// confirmar (uma falha no meio), tudo o que a importação gravou é desfeito e os
// conjuntos são relidos. Se a confirmação parar depois de um arquivo já gravado,
// o erro diz exatamente o que ficou gravado.
#pragma once

#include "platform/db/dataset.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/result.h"

#include <QHash>

#include <functional>
#include <vector>

namespace fiscal::ecf {

class GravacaoImportada {
public:
    explicit GravacaoImportada(std::vector<platform::db::Dataset *> destinos);
    ~GravacaoImportada();
    GravacaoImportada(const GravacaoImportada &) = delete;
    GravacaoImportada &operator=(const GravacaoImportada &) = delete;

    /// Abre a transação nos arquivos (espera outro gravador até o limite da sessão).
    platform::Status iniciar();
    /// Inclui uma linha em `destino`: append, `preencher`, post; cancela numa falha.
    platform::Status incluir(platform::db::Dataset &destino, const std::function<void()> &preencher);
    /// Confirma a transação em todos os arquivos. Numa falha depois de algum arquivo
    /// gravado (DbErrorCode::PartlyWritten), a mensagem diz quantas linhas foram
    /// incluídas em cada arquivo gravado e quantas ficaram de fora.
    platform::Status confirmar();

private:
    std::vector<platform::db::Dataset *> m_destinos;
    platform::db::TransactionGroup m_transacao;
    QHash<QString, int> m_incluidas;  // por arquivo
    bool m_iniciada = false;
    bool m_confirmada = false;
};

/// O texto de uma importação recusada: a mensagem do erro e "Nada foi importado.",
/// salvo quando o erro deixou parte dela gravada (a mensagem já diz o quê).
QString MensagemImportacaoRecusada(const platform::Error &erro);

} // namespace fiscal::ecf
