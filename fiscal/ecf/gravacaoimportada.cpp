// A gravação de uma importação numa transação sobre vários arquivos.
#include "fiscal/ecf/gravacaoimportada.h"

#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/errors/logfailure.h"

#include <QFileInfo>

namespace fiscal::ecf {

GravacaoImportada::GravacaoImportada(std::vector<platform::db::Dataset *> destinos) : m_destinos(std::move(destinos))
{
}

GravacaoImportada::~GravacaoImportada()
{
    if (m_confirmada || !m_iniciada)
        return;
    for (platform::db::Dataset *d : m_destinos)
        if (d->isEditing())
            platform::logFailure(d->cancel(), u"importação: cancelar a linha em edição");
    m_transacao.rollback();
    // Os conjuntos mostravam as linhas desfeitas.
    for (platform::db::Dataset *d : m_destinos)
        if (d->isActive())
            platform::logFailure(d->refresh(), u"importação: reler depois de desfazer");
}

platform::Status GravacaoImportada::iniciar()
{
    m_iniciada = true;
    for (platform::db::Dataset *d : m_destinos) {
        auto conexao = d->session().connection(d->filePath());
        if (!conexao)
            return conexao.error();
        if (platform::Status s = m_transacao.add(*conexao); !s)
            return s;
    }
    return {};
}

platform::Status GravacaoImportada::incluir(platform::db::Dataset &destino, const std::function<void()> &preencher)
{
    if (platform::Status s = destino.append(); !s)
        return s;
    preencher();
    if (platform::Status s = destino.post(); !s) {
        if (destino.isEditing())
            platform::logFailure(destino.cancel(), u"importação: cancelar a linha recusada");
        return s;
    }
    ++m_incluidas[QFileInfo(destino.filePath()).fileName()];
    return {};
}

platform::Status GravacaoImportada::confirmar()
{
    platform::Status s = m_transacao.commit();
    if (s) {
        m_confirmada = true;
        return s;
    }
    if (!platform::db::isError(s.error(), platform::db::DbErrorCode::PartlyWritten))
        return s;
    // Parte ficou gravada: a mensagem diz exatamente o quê.
    const auto linhas = [this](const QString &arquivo) {
        const QString nome = QFileInfo(arquivo).fileName();
        return QStringLiteral("%1 (%2 linhas incluídas)").arg(nome).arg(m_incluidas.value(nome));
    };
    QStringList gravados, naoGravados;
    for (const QString &arquivo : m_transacao.files())
        (m_transacao.written().contains(arquivo) ? gravados : naoGravados) << linhas(arquivo);
    m_confirmada = true;  // o que foi gravado não é desfeito; os conjuntos são relidos
    for (platform::db::Dataset *d : m_destinos)
        if (d->isActive())
            platform::logFailure(d->refresh(), u"importação: reler depois da gravação interrompida");
    platform::Error erro = s.error();
    erro.message = QStringLiteral("A importação foi gravada só em parte: a gravação parou no arquivo %1 (%2).\r"
                                  "Gravados: %3.\rNão gravados: %4.")
                       .arg(QFileInfo(erro.context).fileName(), m_transacao.stoppedBy().message,
                            gravados.join(QStringLiteral(", ")), naoGravados.join(QStringLiteral(", ")));
    return erro;
}

QString MensagemImportacaoRecusada(const platform::Error &erro)
{
    if (platform::db::isError(erro, platform::db::DbErrorCode::PartlyWritten))
        return erro.message;
    return erro.message + QStringLiteral("\rNada foi importado.");
}

} // namespace fiscal::ecf
