// As listas de empregados ligadas aos destinos do menu Outros: o controle de fim de
// aviso prévio de todas as empresas pede a competência (mesmo fixada) e vai à
// visualização.
#include "folha/integracao/programafolha.h"

#include "common/janelas/janelaprevia.h"
#include "folha/listas/fimavisoprevio.h"
#include "folha/shell/competencia.h"
#include "platform/errors/abort.h"
#include "platform/ui/inputbox.h"

namespace folha::integracao {

void ProgramaFolha::registrarJanelasListas()
{
    m_principal->registrarJanela(
        QStringLiteral("TRelaQuick"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            const QString exemplo = QString::fromUtf16(shell::kExemploCompetencia);
            const auto competencia = platform::ui::inputQuery(
                m_principal.get(), QStringLiteral("Competência"),
                QStringLiteral("Digite o mês e o ano para folha.  Exemplo: ") + exemplo, m_estado.CompetenciaAtual);
            if (!competencia)
                return platform::ui::silentAbort();
            if (platform::Status s = shell::VerComp(m_principal->interacao(), *competencia, exemplo); !s)
                return s;
            auto linhas = listas::AvisosQueTerminamNoMes(m_sessao, m_pastas.dados, *competencia);
            if (!linhas)
                return linhas.error();
            const QDateTime agora = m_ambiente.agora ? m_ambiente.agora() : QDateTime::currentDateTime();
            comum::MostrarPrevia(listas::ControleFimAvisoPrevio(*linhas, *competencia, agora), comum::ContextoPrevia(),
                                 true, m_principal.get());
            return {};
        });
}

} // namespace folha::integracao
