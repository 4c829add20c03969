// O fechamento mensal ligado ao seu destino no menu: a competência perguntada (a
// atual como proposta) e as linhas de fechamento da empresa atual refeitas.
#include "folha/integracao/programafolha.h"

#include "folha/fechamento/fechamentomes.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/errors/logfailure.h"

namespace folha::integracao {

void ProgramaFolha::registrarJanelasFechamento()
{
    m_principal->registrarJanela(
        QStringLiteral("TFechaMes"), [this](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            QString comp = competencia;
            if (comp.isEmpty()) {
                auto r = janelas::FazerPergunta(m_principal->perguntaCompetencia(), QStringLiteral("Competência"),
                                                QStringLiteral("Digite o mês e o ano para folha.  Exemplo: ")
                                                    + m_estado.ExemploCompetencia,
                                                m_estado.CompetenciaAtual);
                if (!r)
                    return {};
                comp = *r;
            }
            if (platform::Status s = shell::VerComp(m_principal->interacao(), comp, m_estado.ExemploCompetencia); !s)
                return s;
            m_estado.CompetenciaAtual = comp;
            auto r = fechamento::FecharMes(m_sessao, {m_pastas.dados, m_dm1->CodigoEmpresa()}, comp);
            if (!r) {
                m_principal->interacao().mensagem(r.error().text());
                return {};
            }
            if (m_dm2->Fech.isActive())
                platform::logFailure(m_dm2->Fech.refresh(), u"Folha: releitura do fechamento");
            m_principal->interacao().informar(QStringLiteral("Fechamento da competência ") + comp
                                              + QStringLiteral(" concluído: %1 funcionário(s).").arg(r->size()));
            return {};
        });
}

} // namespace folha::integracao
