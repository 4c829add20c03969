// As férias ligadas ao seu destino no menu: as tabelas das férias abertas, o
// funcionário escolhido na pesquisa, o diálogo dos dados de férias e, dele, a folha
// de férias com o motor das férias e a visualização do aviso e recibo.
#include "folha/integracao/programafolha.h"
#include "folha/shell/competencia.h"
#include "folha/integracao/previafolha.h"
#include "folha/integracao/escolhaverba.h"

#include "common/janelas/emaillog.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/ferias/corridaferias.h"
#include "folha/ferias/janelas/janelasferias.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/movimento/aberturafolha.h"
#include "folha/shell/funcionariosfolha.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QApplication>

namespace folha::integracao {

namespace {

/// O contexto de cálculo das férias vive enquanto o programa, como o das outras folhas.
calculo::ContextoCalculo &contextoDasFerias()
{
    static calculo::ContextoCalculo ferias;
    return ferias;
}

/// A contagem das faltas não pergunta nada.
class SemPergunta : public calculo::PerguntaCalculo {
public:
    std::optional<QString> perguntar(const QString &, const QString &, const QString &proposta) override
    {
        return proposta;
    }
};

} // namespace

void ProgramaFolha::registrarJanelasFerias()
{
    m_principal->registrarJanela(
        QStringLiteral("TDadosFerias"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            tabelas::AberturaTabelas abertura(m_principal->interacao(), *m_criacao, m_pastas, [this] {
                return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                             m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                                 ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                                 : QString()};
            });
            if (platform::Status s = ferias::AbrirTabelasFerias(*m_dm1, *m_dm2, abertura); !s)
                return s;
            if (!m_dm2->Func.isActive())
                if (platform::Status s = m_dm2->Func.open(); !s)
                    return s;
            // Os funcionários em atividade, em férias ou afastados; o filtro anterior volta depois.
            const QString filtroAntes = m_dm2->Func.filter();
            const bool filtradoAntes = m_dm2->Func.isFiltered();
            struct Volta {
                platform::db::Table &f;
                QString filtro;
                bool ligado;
                ~Volta()
                {
                    platform::logFailure(f.setFilter(filtro), u"Férias: filtro dos funcionários");
                    platform::logFailure(f.setFiltered(ligado), u"Férias: filtro dos funcionários");
                }
            } volta{m_dm2->Func, filtroAntes, filtradoAntes};
            if (platform::Status s =
                    m_dm2->Func.setFilter(shell::FiltroSituacoesFixas());
                !s)
                return s;
            if (platform::Status s = m_dm2->Func.setFiltered(true); !s)
                return s;
            if (m_dm2->Func.isEmpty()) {
                m_principal->interacao().mensagem(QStringLiteral("Primeiramente, cadastre um funcionário."));
                return {};
            }
            {
                // A pesquisa mostra só os funcionários que o filtro das férias deixa.
                janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, m_principal.get(), shell::SituacoesFixas());
                if (pesquisa.exec() != QDialog::Accepted)
                    return {};
            }
            if (!m_setup) {
                m_setup = std::make_unique<platform::db::Table>(&m_sessao);
                m_setup->setDatabaseName(QString::fromUtf16(shell::kApelidoInstalacao));
                m_setup->setTableName(QStringLiteral("SETUP.db"));
            }
            if (!m_setup->isActive())
                platform::logFailure(m_setup->open(), u"Férias: abertura de SETUP.db");
            platform::db::Table *setup = m_setup->isActive() ? m_setup.get() : nullptr;

            janelas::ContextoFerias c;
            c.ui = &m_principal->interacao();
            c.Func = &m_dm2->Func;
            c.CFerias = &m_dm2->CFerias;
            c.Empresas = &m_dm1->Empresas;
            c.cancelarFiltroFuncionarios = [this] { return shell::CancelarFiltroFuncionarios(m_dm2->Func); };
            c.criarFolha = [this, setup](calculo::PerguntaCalculo &pergunta) {
                return ferias::CriarFolhaFerias(*m_dm1, *m_dm2, setup, m_pastas.dados, contextoDasFerias(),
                                                m_principal->interacao(), pergunta);
            };
            c.contarFaltas = [this, setup](QDate inicio, QDate fim) -> platform::Result<calculo::Moeda> {
                SemPergunta pergunta;
                calculo::JanelaCalculo janela;
                calculo::ContextoCalculo contexto;
                calculo::MotorCalculo motor(calculo::Motor::CalcFeri, contexto,
                                            movimento::TabelasDoMotor(*m_dm1, *m_dm2, setup), janela,
                                            m_principal->interacao(), pergunta);
                return motor.ContarFaltasPeriodoAquisitivo(inicio, fim);
            };
            c.escolherVerba = [this] { return EscolherVerba(*m_dm2, DonoDaPesquisa(m_principal.get())); };
            c.visualizar = [this](const platform::report::Document &doc, const QString &titulo,
                                  const QString &nomeImagens) {
                // As imagens das páginas vão para a subpasta das férias, com o nome do funcionário.
                m_estado.TipoRltrJpg = QStringLiteral("Ferias");
                m_estado.NomeRltrJpg = nomeImagens;
                comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
                platform::report::Document copia = doc;
                copia.title = titulo;
                comum::MostrarPrevia(std::move(copia), std::move(contexto), true,
                                     QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                       : m_principal.get());
            };
            janelas::TDadosFerias dialogo(std::move(c), m_principal.get());
            dialogo.exec();
            return {};
        });
}

} // namespace folha::integracao
