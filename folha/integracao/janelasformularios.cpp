// Os formulários de empregados ligados ao destino TFormFolha dos menus: o pedido de
// saldo de FGTS, os quadros de horários (maiores e menores de idade), a ficha de
// registro de empregados e a folha individual de ponto, cada um na visualização; a
// janela do DCT do PIS, preenchida com o empregado escolhido entre todos.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/janelaprevia.h"
#include "folha/formularios/formulariosfolha.h"
#include "folha/formularios/pisdct.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/listas/janelas/tfrmpis.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <QApplication>

namespace folha::integracao {

void ProgramaFolha::registrarJanelasFormularios()
{
    const auto visualizar = [this](const platform::report::Document &doc, const QString &titulo) {
        comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
        comum::JanelaPrevia previa(doc, contexto, m_principal.get());
        previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
        previa.exec();
    };
    const auto escolherFuncionario = [this]() {
        QWidget *dono = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_principal.get();
        janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, dono);
        return pesquisa.exec() == QDialog::Accepted && m_dm2->Func.isActive() && !m_dm2->Func.isEmpty();
    };
    m_principal->registrarJanela(
        QStringLiteral("TFrmPIS"), [this, visualizar](const shell::ComandoFolha &, const QString &) -> platform::Status {
            janelas::ContextoPis c;
            c.preencher = [this](QWidget *pai,
                                 const formularios::CamposDct &atual) -> std::optional<formularios::CamposDct> {
                platform::db::Table &func = m_dm2->Func;
                if (!func.isActive())
                    if (platform::Status s = func.open(); !s)
                        return std::nullopt;
                // Os demitidos também podem ser escolhidos; o filtro volta em seguida.
                platform::logFailure(func.setFiltered(false), u"DCT: filtro dos funcionários");
                janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, pai);
                const bool escolhido = pesquisa.exec() == QDialog::Accepted && !func.isEmpty();
                std::optional<formularios::CamposDct> r;
                if (escolhido)
                    r = formularios::PreencherDct(formularios::LerRegistro(m_dm1->Empresas),
                                                  formularios::LerRegistro(func), atual);
                platform::logFailure(func.setFiltered(true), u"DCT: filtro dos funcionários");
                return r;
            };
            c.imprimir = [this, visualizar](QWidget *, const formularios::CamposDct &campos) {
                visualizar(formularios::DocumentoDct(formularios::LerRegistro(m_dm1->Empresas), campos),
                           QStringLiteral("Pis-DCT"));
            };
            janelas::TFrmPIS janela(std::move(c), m_principal.get());
            janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
            janela.exec();
            return {};
        });
    m_principal->registrarJanela(
        QStringLiteral("TFormFolha"),
        [this, visualizar, escolherFuncionario](const shell::ComandoFolha &comando,
                                                const QString &competencia) -> platform::Status {
            platform::db::Table &func = m_dm2->Func;
            if (!func.isActive())
                if (platform::Status s = func.open(); !s)
                    return s;
            const formularios::Registro empresa = formularios::LerRegistro(m_dm1->Empresas);
            const QDate hoje = m_ambiente.hoje ? m_ambiente.hoje() : QDate::currentDate();
            const QDateTime agora = m_ambiente.agora ? m_ambiente.agora() : QDateTime::currentDateTime();
            const QString &n = comando.nome;
            if (n == u"PedidodeSaldodeFgts1Click") {
                // Todos os empregados da empresa podem ser escolhidos; o filtro de antes volta no fim.
                struct FiltroDeVolta {
                    platform::db::Table &func;
                    QString filtro;
                    bool ligado;
                    ~FiltroDeVolta()
                    {
                        platform::logFailure(func.setFilter(filtro), u"Formulários: filtro dos funcionários");
                        platform::logFailure(func.setFiltered(ligado), u"Formulários: filtro dos funcionários");
                    }
                } volta{func, func.filter(), func.isFiltered()};
                platform::logFailure(func.setFiltered(false), u"Formulários: filtro dos funcionários");
                if (!escolherFuncionario())
                    return platform::ui::silentAbort();
                visualizar(formularios::PedidoSaldoFgts(empresa, formularios::LerRegistro(func), agora),
                           QStringLiteral("Pedido de Saldo de Fgts"));
                return {};
            }
            if (n == u"QuadrodeHorrios1Click" || n == u"QuadrodeHorriosdeMenores1Click") {
                const bool menores = n == u"QuadrodeHorriosdeMenores1Click";
                // As cópias das páginas de cada quadro levam o seu próprio nome e o período.
                m_estado.TipoRltrJpg =
                    menores ? QStringLiteral("QuadroHorarioMenor18") : QStringLiteral("QuadroHorario");
                m_estado.NomeRltrJpg = shell::PeriodoComTraco(competencia);
                // O filtro dos empregados da competência fica, como a competência atual.
                if (platform::Status s = shell::FiltrarFuncionariosParaCompetencia(func, competencia); !s)
                    return s;
                visualizar(formularios::QuadroHorarios(empresa, formularios::LerRegistros(func), competencia, menores,
                                                       hoje, agora),
                           menores ? QStringLiteral("Quadro de Horários de Menores de Idade")
                                   : QStringLiteral("Quadro de Horários"));
                return {};
            }
            if (n == u"FichadeRegistrodeEmpregados1Click") {
                // Todos os empregados da empresa; depois, de novo só os em atividade.
                platform::logFailure(shell::TirarFiltroFuncionarios(func), u"Formulários: filtro dos funcionários");
                struct FiltroDeVolta {
                    platform::db::Table &func;
                    ~FiltroDeVolta()
                    {
                        platform::logFailure(shell::CancelarFiltroFuncionarios(func),
                                             u"Formulários: filtro dos funcionários");
                    }
                } filtroDeVolta{func};
                std::vector<formularios::Registro> lista;
                if (m_principal->interacao().simNao(
                        QStringLiteral("Deseja imprimir a Ficha de Registro de apenas um funcionário?"))) {
                    if (!escolherFuncionario())
                        return platform::ui::silentAbort();
                    lista.push_back(formularios::LerRegistro(func));
                } else {
                    lista = formularios::LerRegistros(func);
                }
                visualizar(formularios::FichasRegistro(empresa, lista, agora),
                           QStringLiteral("Ficha de Registro de Empregados"));
                return {};
            }
            // "Folha Individual de Ponto": os empregados em atividade na competência.
            if (platform::Status s = shell::FiltrarFuncionariosParaCompetencia(func, competencia); !s)
                return s;
            visualizar(formularios::FolhaIndividualPonto(empresa, formularios::LerRegistros(func), competencia, agora),
                       QStringLiteral("Folha Individual de Ponto"));
            return {};
        });
}

} // namespace folha::integracao
