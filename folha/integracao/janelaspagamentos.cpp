// Os documentos de pagamento ligados aos destinos do menu: a planilha de pagamento
// (a competência perguntada, salvo fixa) e a relação bancária da empresa escolhida.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"
#include "folha/integracao/escolhaverba.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/pagamentos/janelas/janelaspagamentos.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/print/printdocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QPrinter>

namespace folha::integracao {

void ProgramaFolha::registrarJanelasPagamentos()
{
    const auto previa = [this](const platform::report::Document &doc, const QString &titulo) {
        comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
        comum::JanelaPrevia janela(doc, contexto, QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                                    : m_principal.get());
        janela.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
        janela.exec();
    };

    m_principal->registrarJanela(
        QStringLiteral("TFrmPlanilhaDePagamento"),
        [this, previa](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            // Com a competência fixa na janela principal, nada é perguntado.
            QString comp = competencia;
            if (comp.isEmpty() && m_principal->CkBxFixarCompetencia()->isChecked())
                comp = m_estado.CompetenciaAtual;
            if (comp.isEmpty()) {
                const auto r = m_principal->FazerPergunta(QStringLiteral("Competência"),
                                                          QStringLiteral("Informe a competência (Ex.: ")
                                                              + m_estado.ExemploCompetencia + u':');
                // Cancelar fica com a competência proposta, a atual.
                comp = r ? *r : m_estado.CompetenciaAtual;
                if (comp.isEmpty())
                    return {};
            } else if (platform::Status s = shell::VerComp(m_principal->interacao(), comp, m_estado.ExemploCompetencia);
                       !s) {
                return s;
            }
            m_estado.CompetenciaAtual = comp;
            if (!m_dm2->Func.isActive())
                if (platform::Status s = m_dm2->Func.open(); !s)
                    return s;
            janelas::ContextoPlanilha c;
            c.ui = &m_principal->interacao();
            c.Empresas = &m_dm1->Empresas;
            c.Func = &m_dm2->Func;
            c.SalAltr = m_dm1->SalAltr.isActive() ? &m_dm1->SalAltr : nullptr;
            c.competencia = comp;
            c.pastaDados = m_pastas.dados;
            c.pastaInstalacao = m_pastas.instalacao;
            c.escolherVerba = [this]() -> std::optional<janelas::VerbaPlanilha> {
                if (!m_dm2->Verbas.isActive())
                    if (!m_dm2->Verbas.open())
                        return std::nullopt;
                const auto verba = EscolherVerba(*m_dm2, DonoDaPesquisa(m_principal.get()));
                if (!verba)
                    return std::nullopt;
                return janelas::VerbaPlanilha{verba->codigo, verba->provDesc, verba->descricao};
            };
            c.selecionarEmpresa = [this] { (void)m_dados->escolherEmpresa(); };
            c.visualizar = previa;
            janelas::TFrmPlanilhaDePagamento janela(c, m_principal.get());
            janela.exec();
            return {};
        });

    m_principal->registrarJanela(
        QStringLiteral("TFrmRelBanc"), [this, previa](const shell::ComandoFolha &, const QString &) -> platform::Status {
            janelas::ContextoRelBanc c;
            c.ui = &m_principal->interacao();
            c.sessao = &m_sessao;
            c.Empresas = &m_dm1->Empresas;
            c.pastaDados = m_pastas.dados;
            c.competencia = m_estado.CompetenciaAtual;
            c.conferirCompetencia = [this](const QString &comp) {
                return shell::VerComp(m_principal->interacao(), comp, m_estado.ExemploCompetencia).ok();
            };
            c.competenciaMudou = [this](const QString &comp) { m_estado.CompetenciaAtual = comp; };
            c.selecionarEmpresa = [this] { (void)m_dados->escolherEmpresa(); };
            c.marcarCopias = [this](const QString &tipo, const QString &comp) {
                MarcarCopiasFolha(m_estado, tipo, comp);
            };
            c.visualizar = [previa](const platform::report::Document &doc, const QString &titulo, bool naTela) {
                if (naTela) {
                    previa(doc, titulo);
                    return;
                }
                QPrinter impressora;
                platform::logFailure(platform::print::printDocument(doc, impressora), u"Relação bancária: impressão");
            };
            // O lote: as empresas do cadastro na lista dupla comum.
            c.selecionarEmpresas = [this] { return empresasDoLote(); };
            c.posicionarEmpresa = [this](const QString &codigo) {
                const auto achou = m_dm1->Empresas.locate(folha::campos::Codigo, {codigo});
                return achou.ok() && *achou;
            };
            janelas::TFrmRelBanc janela(c, m_principal.get());
            janela.exec();
            return {};
        });
}

} // namespace folha::integracao
