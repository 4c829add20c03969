// A contabilização da folha ligada aos destinos dos menus: a integração com o diário
// e a integração com o livro caixa do programa fiscal, na empresa atual e com os
// funcionários da competência; o programa fiscal a chama pela partida "ItgrCtbl".
#include "folha/integracao/programafolha.h"

#include "common/tabelas/camposfolha.h"
#include "folha/contabilizacao/janelas/janelaintegracaocaixa.h"
#include "folha/contabilizacao/janelas/janelaintegracaocontabil.h"
#include "folha/cadastros/janelas/cadastrosauxiliares.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/integracao/previafolha.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QApplication>
#include <QDir>

namespace folha::integracao {

namespace {

// Os funcionários ativos na competência enquanto a janela está aberta.
class FuncionariosDaCompetencia {
public:
    FuncionariosDaCompetencia(platform::db::Table &func, const QString &competencia) : m_func(func)
    {
        m_status = func.isActive() ? platform::Status() : func.open();
        if (m_status)
            m_status = shell::FiltrarFuncionariosParaCompetencia(func, competencia);
    }
    ~FuncionariosDaCompetencia()
    {
        platform::logFailure(shell::CancelarFiltroFuncionarios(m_func), u"Contabilização: filtro dos funcionários");
    }
    const platform::Status &status() const { return m_status; }

private:
    platform::db::Table &m_func;
    platform::Status m_status;
};

} // namespace

void ProgramaFolha::registrarJanelasContabilizacao()
{
    const auto dono = [this]() -> QWidget * {
        return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_principal.get();
    };
    // A empresa atual, os funcionários da competência e as pastas dos dois programas.
    const auto contexto = [this](const QString &competencia) {
        contabilizacao::ContextoEmpresa c;
        c.sessao = &m_sessao;
        c.empresa = &m_dm1->Empresas;
        c.funcionarios = &m_dm2->Func;
        c.pastaDados = m_pastas.dados;
        c.pastaEmpresa = QDir(m_pastas.dados).filePath(m_dm1->CodigoEmpresa());
        c.pastaFiscal = m_ambiente.pastaDadosFiscal;
        c.competencia = competencia;
        return c;
    };
    m_principal->registrarJanela(
        QStringLiteral("TFrmItgrCtbl"),
        [this, dono, contexto](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            FuncionariosDaCompetencia funcionarios(m_dm2->Func, competencia);
            if (!funcionarios.status())
                return funcionarios.status();
            if (!m_dm1->SalAltr.isActive())
                platform::logFailure(m_dm1->SalAltr.open(), u"Contabilização: histórico de salários");
            contabilizacao::janelas::ContextoIntegracaoContabil c;
            static_cast<contabilizacao::ContextoEmpresa &>(c) = contexto(competencia);
            c.ui = m_interacao.get();
            // A pesquisa mostra todos os funcionários da empresa; depois dela os
            // funcionários voltam aos da competência.
            c.escolherFuncionario = [this, competencia](QWidget *pai) -> std::optional<QString> {
                std::optional<QString> escolhido;
                {
                    janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, pai);
                    if (pesquisa.exec() == QDialog::Accepted && m_dm2->Func.isActive() && !m_dm2->Func.isEmpty())
                        escolhido = m_dm2->Func.field(folha::campos::Codigo_do_funcionario).asString().trimmed();
                }
                platform::logFailure(shell::FiltrarFuncionariosParaCompetencia(m_dm2->Func, competencia),
                                     u"Contabilização: filtro dos funcionários");
                return escolhido;
            };
            // O salário-base pelo histórico do funcionário atual, que acompanha o cadastro.
            c.salarioBase = [this, competencia](platform::db::Dataset &func) {
                return shell::SalarioBaseCompetencia(m_dm1->SalAltr, func, competencia);
            };
            contabilizacao::janelas::TFrmItgrCtbl janela(std::move(c), dono());
            janela.exec();
            return {};
        });
    m_principal->registrarJanela(
        QStringLiteral("TFrmItgrCx"),
        [this, dono, contexto](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            FuncionariosDaCompetencia funcionarios(m_dm2->Func, competencia);
            if (!funcionarios.status())
                return funcionarios.status();
            contabilizacao::janelas::ContextoIntegracaoCaixa c;
            static_cast<contabilizacao::ContextoEmpresa &>(c) = contexto(competencia);
            c.configuracao = &m_configuracao;
            c.ui = m_interacao.get();
            c.visualizar = [this, dono](const platform::report::Document &doc, const QString &titulo) {
                comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
                comum::JanelaPrevia previa(doc, contexto, dono());
                previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
                previa.exec();
            };
            c.calendario = [](QWidget *pai) {
                janelas::TCalendario calendario(pai);
                calendario.exec();
            };
            contabilizacao::janelas::TFrmItgrCx janela(std::move(c), dono());
            janela.exec();
            return {};
        });
}

} // namespace folha::integracao
