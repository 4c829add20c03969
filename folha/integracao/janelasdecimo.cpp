// As janelas das duas parcelas do 13º salário ligadas aos destinos dos menus.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/escolhaverba.h"

#include "common/tabelas/camposfolha.h"
#include "folha/decimo/corridadecimo.h"
#include "folha/decimo/janelas/janelasdecimo.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/movimento/aberturafolha.h"
#include "folha/movimento/janelas/janelasfolha.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "folha/tabelas/abrirtabela.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QApplication>

namespace folha::integracao {

void ProgramaFolha::registrarJanelasDecimo()
{
    const auto folhaDoDecimo = [this](decimo::Parcela parcela) {
        return [this, parcela](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            tabelas::AberturaTabelas abertura(m_principal->interacao(), *m_criacao, m_pastas, [this] {
                return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                             m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                                 ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                                 : QString()};
            });
            const QString comp = competencia.isEmpty() ? m_estado.CompetenciaAtual : competencia;
            // O filtro de funcionários da competência sai quando a janela fecha.
            struct SemFiltro {
                platform::db::Table &func;
                ~SemFiltro() { platform::logFailure(shell::CancelarFiltroFuncionarios(func), u"Folha: filtro dos funcionários"); }
            } semFiltro{m_dm2->Func};
            if (!m_setup) {
                m_setup = std::make_unique<platform::db::Table>(&m_sessao);
                m_setup->setDatabaseName(QString::fromUtf16(shell::kApelidoInstalacao));
                m_setup->setTableName(QStringLiteral("SETUP.db"));
            }
            if (!m_setup->isActive())
                platform::logFailure(m_setup->open(), u"Folha: abertura de SETUP.db");
            static calculo::ContextoCalculo primeira, segunda;
            janelas::PerguntaCalculoJanela pergunta(m_principal.get());
            // A parcela aberta como a corrida a abre.
            movimento::ModulosCorrida modulos{*m_dm1, *m_dm2, abertura, m_setup->isActive() ? m_setup.get() : nullptr,
                                              m_pastas.dados};
            auto aberto = decimo::AbrirFolhaDecimo(modulos, parcela, comp,
                                                   parcela == decimo::Parcela::Primeira ? primeira : segunda,
                                                   m_principal->interacao(), pergunta);
            if (!aberto)
                return aberto.error();
            decimo::FolhaDecimo &folha = *aberto->folha;
            movimento::FiltroFuncionariosCorrida &filtro = *aberto->filtro;
            folha.moldura().EscolherVerba = [this] { return EscolherVerba(*m_dm2, DonoDaPesquisa(m_principal.get())); };
            janelas::ContextoJanelaDecimo c;
            c.folha = &folha;
            c.ui = &m_principal->interacao();
            c.Func = &m_dm2->Func;
            c.Empresas = &m_dm1->Empresas;
            c.perguntarCompetencia = [this]() -> std::optional<QString> {
                return m_principal->FazerPergunta(QStringLiteral("Competência"),
                                                  QStringLiteral("Digite o mês e o ano para folha.  Exemplo: ")
                                                      + m_estado.ExemploCompetencia);
            };
            c.competenciaMudou = [this, &filtro](const QString &nova) {
                m_estado.CompetenciaAtual = nova;
                platform::logFailure(filtro.competencia(nova), u"Folha: funcionários da competência");
            };
            c.pesquisarFuncionario = [this]() {
                QWidget *dono = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_principal.get();
                janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, dono);
                return pesquisa.exec() == QDialog::Accepted;
            };
            if (parcela == decimo::Parcela::Primeira) {
                janelas::TFolha13Salario janela(c, m_principal.get());
                pergunta.setDono(&janela);
                janela.exec();
            } else {
                janelas::TFolha13Salario2 janela(c, m_principal.get());
                pergunta.setDono(&janela);
                janela.exec();
            }
            return platform::Status{};
        };
    };
    m_principal->registrarJanela(QStringLiteral("TFolha13Salario"), folhaDoDecimo(decimo::Parcela::Primeira));
    m_principal->registrarJanela(QStringLiteral("TFolha13Salario2"), folhaDoDecimo(decimo::Parcela::Segunda));
}

} // namespace folha::integracao
