// Gravação tudo ou nada de lotes e linhas.
#include "fiscal/contabil/gravacaodiario.h"

#include "fiscal/regras/camposregras.h"
#include "platform/db/session.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/logfailure.h"

namespace fiscal::contabil {

// Joins the connections behind LotD and Diario in one transaction group, so lots and lines are
// saved together or not at all. The caller edits the datasets while the object lives and then
// calls confirmar; destruction without a successful confirmar rolls back. A constructor failure is
// kept in m_status and returned by confirmar.
GravacaoDiario::GravacaoDiario(dados::TDM2 &dm2) : m_dm2(dm2)
{
    auto grupo = std::make_unique<platform::db::TransactionGroup>();
    for (platform::db::Dataset *d : {static_cast<platform::db::Dataset *>(&dm2.LotD),
                                     static_cast<platform::db::Dataset *>(&dm2.Diario)}) {
        auto conexao = d->session().connection(d->filePath());
        if (!conexao) {
            m_status = conexao.error();
            return;
        }
        if (platform::Status s = grupo->add(*conexao); !s) {
            m_status = s;
            return;
        }
    }
    // Stored only after both connections have joined; after an early return it stays null and the
    // destructor has nothing to undo.
    m_grupo = std::move(grupo);
}

GravacaoDiario::~GravacaoDiario()
{
    if (m_confirmada || !m_grupo)
        return;
    m_grupo->rollback();
    // Os conjuntos ainda mostram o que a transação gravou: voltam ao que está no arquivo.
    for (platform::db::Dataset *d : {static_cast<platform::db::Dataset *>(&m_dm2.Diario),
                                     static_cast<platform::db::Dataset *>(&m_dm2.LotD)}) {
        if (d->isEditing())
            platform::logFailure(d->cancel(), u"Diário: cancela a edição desfeita");
        if (d->isActive())
            platform::logFailure(d->refresh(), u"Diário: relê depois de desfazer");
    }
}

platform::Status GravacaoDiario::confirmar()
{
    if (!m_status)
        return m_status;
    // A failed commit leaves m_confirmada false, so the destructor still rolls back and rereads.
    if (platform::Status s = m_grupo->commit(); !s)
        return s;
    m_confirmada = true;
    return {};
}

platform::Status ApagarLinhasDoLote(dados::TDM2 &dm2, const std::function<bool(platform::db::Dataset &)> &apagar,
                                    int *apagadas)
{
    platform::db::Dataset &linha = dm2.Diario;
    for (;;) {
        // Each deletion restarts the scan, so apagar must give the same answer when asked again:
        // with lines A, B, C and only C to delete, A and B are tested twice.
        if (platform::Status s = linha.first(); !s)
            return s;
        while (!linha.eof() && !apagar(linha))
            if (platform::Status s = linha.next(); !s)
                return s;
        if (linha.eof())
            return {};
        if (platform::Status s = linha.deleteRecord(); !s)
            return s;
        // Adds to the caller's count without resetting it, so totals can run across several lots.
        if (apagadas)
            ++*apagadas;
    }
}

void RelatarNaAreaDeTransferencia(common::Interacao &ui, const QStringList &linhas, const QString &semLinhas,
                                  const QString &copiadas)
{
    // An empty list leaves the clipboard untouched.
    if (linhas.isEmpty()) {
        ui.mostrar(common::Interacao::Tipo::Informacao, semLinhas);
        return;
    }
    ui.copiarParaAreaTransferencia(linhas.join(QStringLiteral("\r\n")));
    ui.mostrar(common::Interacao::Tipo::Informacao, copiadas);
}

} // namespace fiscal::contabil
