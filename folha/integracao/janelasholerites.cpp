// Os recibos de pagamento de salários ligados ao seu destino no menu: a janela de
// impressão sobre a empresa escolhida, com a pesquisa de funcionários, a seleção de
// empresas do lote, o salário-base pelo histórico e a visualização.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/emaillog.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/holerites/janelas/janelaholerites.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QApplication>
#include <QDir>

namespace folha::integracao {

void ProgramaFolha::registrarJanelasHolerites()
{
    m_principal->registrarJanela(
        QStringLiteral("TFechaHollerith"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            janelas::ContextoHolerites c;
            c.ui = &m_principal->interacao();
            c.configuracao = &m_configuracao;
            c.empresaAtual = [this] {
                return std::pair<QString, QString>(m_dm1->CodigoEmpresa(),
                                                   m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                                       ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                                       : QString());
            };
            c.escolherEmpresa = [this] { return m_dados->escolherEmpresa(); };
            c.escolherFuncionario = [this]() -> std::optional<QString> {
                janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, QApplication::activeModalWidget());
                if (pesquisa.exec() != QDialog::Accepted || !m_dm2->Func.isActive() || m_dm2->Func.isEmpty())
                    return std::nullopt;
                return m_dm2->Func.field(folha::campos::Codigo_do_funcionario).asString().trimmed();
            };
            c.selecionarEmpresas = [this] { return empresasDoLote(); };
            c.competencia = m_estado.CompetenciaAtual;
            c.competencia13Parcela1 = m_estado.Competencia13Parcela1;
            c.competencia13Parcela2 = m_estado.Competencia13Parcela2;
            c.competenciaMudou = [this](const QString &comp) { m_estado.CompetenciaAtual = comp; };
            c.montar = [this](const QString &empresa, const QString &comp, const holerites::OpcoesHolerite &o,
                              holerites::OrdemHolerites ordem) {
                // O salário-base pelo histórico, quando a empresa é a atual (o
                // histórico acompanha o cadastro aberto); senão o do cadastro.
                holerites::SalarioBase salario;
                if (empresa == m_dm1->CodigoEmpresa())
                    salario = holerites::SalarioBasePeloHistorico(m_dm2->Func, m_dm1->SalAltr, comp);
                auto recibos = holerites::MontarHolerites(m_sessao, {m_pastas.dados, empresa}, comp, o, ordem, salario);
                // Os recibos da impressão ficam na tabela de trabalho até a próxima.
                if (recibos)
                    platform::logFailure(holerites::GuardarHolerites(m_sessao, m_pastas.dados, *recibos),
                                         u"Recibos: tabela de trabalho");
                return recibos;
            };
            c.marcarCopias = [this](const QString &tipo, const QString &periodo) {
                m_estado.TipoRltrJpg = tipo;
                m_estado.NomeRltrJpg = periodo;
            };
            c.visualizar = [this](const platform::report::Document &doc, const QString &titulo) {
                comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
                comum::JanelaPrevia previa(doc, contexto, QApplication::activeModalWidget());
                previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
                previa.exec();
            };
            c.imprimir = [this](const platform::report::Document &doc, const QString &titulo) {
                comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
                comum::JanelaPrevia previa(doc, contexto, QApplication::activeModalWidget());
                previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
                previa.btnPrintClick();
            };
            janelas::TFechaHollerith janela(std::move(c), m_principal.get());
            janela.exec();
            return platform::Status{};
        });
}

} // namespace folha::integracao
