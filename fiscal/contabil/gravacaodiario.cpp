// Gravação tudo ou nada de lotes e linhas.
#include "fiscal/contabil/gravacaodiario.h"

#include "fiscal/regras/camposregras.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

namespace fiscal::contabil {

GravacaoDiario::GravacaoDiario(dados::TDM2 &dm2) : m_dm2(dm2)
{
    auto lotes = regras::TransacaoNoArquivo(dm2.LotD);
    if (!lotes) {
        m_status = lotes.error();
        return;
    }
    auto linhas = regras::TransacaoNoArquivo(dm2.Diario);
    if (!linhas) {
        m_status = linhas.error();
        return;
    }
    m_lotes = std::move(*lotes);
    m_linhas = std::move(*linhas);
}

GravacaoDiario::~GravacaoDiario()
{
    if (m_confirmada || !m_lotes)
        return;
    m_linhas->rollback();
    m_lotes->rollback();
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
    if (platform::Status s = m_linhas->commit(); !s)
        return s;
    if (platform::Status s = m_lotes->commit(); !s)
        return s;
    m_confirmada = true;
    return {};
}

platform::Status ApagarLinhasDoLote(dados::TDM2 &dm2, const std::function<bool(platform::db::Dataset &)> &apagar,
                                    int *apagadas)
{
    platform::db::Dataset &linha = dm2.Diario;
    for (;;) {
        if (platform::Status s = linha.first(); !s)
            return s;
        while (!linha.eof() && !apagar(linha))
            if (platform::Status s = linha.next(); !s)
                return s;
        if (linha.eof())
            return {};
        if (platform::Status s = linha.deleteRecord(); !s)
            return s;
        if (apagadas)
            ++*apagadas;
    }
}

void RelatarNaAreaDeTransferencia(common::Interacao &ui, const QStringList &linhas, const QString &semLinhas,
                                  const QString &copiadas)
{
    if (linhas.isEmpty()) {
        ui.mostrar(common::Interacao::Tipo::Informacao, semLinhas);
        return;
    }
    ui.copiarParaAreaTransferencia(linhas.join(QStringLiteral("\r\n")));
    ui.mostrar(common::Interacao::Tipo::Informacao, copiadas);
}

} // namespace fiscal::contabil
