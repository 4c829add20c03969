// As cartas e avisos trabalhistas ligados aos destinos do menu Formulários: cada
// destino abre a janela do seu modelo sobre a empresa e o empregado atuais; o
// contrato de experiência tem a sua própria janela.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/janelaprevia.h"
#include "folha/cartas/janelas/tcontratoexperiencia.h"
#include "folha/cartas/janelas/tfrmcarta.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/shell/competencia.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

namespace folha::integracao {

void ProgramaFolha::registrarJanelasCartas()
{
    const auto contexto = [this]() {
        janelas::ContextoCartas c;
        c.lerEmpresa = [this]() { return formularios::LerRegistro(m_dm1->Empresas); };
        c.lerFuncionario = [this]() { return formularios::LerRegistro(m_dm2->Func); };
        c.lerDependentes = [this]() {
            if (!m_dm2->Dependentes.isActive())
                platform::logFailure(m_dm2->Dependentes.open(), u"Cartas: abertura dos dependentes");
            return formularios::LerRegistros(m_dm2->Dependentes);
        };
        c.haEmpresas = [this]() { return m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty(); };
        c.haFuncionarios = [this]() { return m_dm2->Func.isActive() && !m_dm2->Func.isEmpty(); };
        c.escolherEmpresa = [this](QWidget *) { return escolherEmpresa(); };
        c.escolherFuncionario = [this](QWidget *dono, bool todasAsSituacoes) {
            // A pesquisa oferece os funcionários em atividade, em férias ou afastados
            // (ou todos, quando a carta pede); cancelada, o empregado atual volta a ser
            // o de antes.
            platform::db::Table &func = m_dm2->Func;
            const platform::db::Bookmark antes =
                func.isActive() && !func.isEmpty() ? func.bookmark() : platform::db::Bookmark{};
            bool confirmada = false;
            {
                janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, dono,
                                                        todasAsSituacoes ? QStringList() : shell::SituacoesFixas());
                confirmada = pesquisa.exec() == QDialog::Accepted;
            }
            if (!confirmada && antes.isValid())
                platform::logFailure(func.gotoBookmark(antes), u"Cartas: empregado atual");
            return confirmada;
        };
        c.mostrarRelatorio = [this](platform::report::Document doc, QWidget *dono) {
            comum::MostrarPrevia(std::move(doc), ContextoPreviaFolha(m_estado, *m_dm1), true, dono);
        };
        c.mensagem = [this](const QString &texto) { m_principal->interacao().mensagem(texto); };
        if (m_ambiente.agora)
            c.agora = m_ambiente.agora;
        c.lerConfiguracao = [this](const QString &secao, const QString &chave, const QString &padrao) {
            return m_configuracao.readString(secao, chave, padrao);
        };
        c.gravarConfiguracao = [this](const QString &secao, const QString &chave, const QString &valor) {
            platform::logFailure(m_configuracao.writeString(secao, chave, valor), u"Cartas: configuração");
        };
        return c;
    };
    for (const QString &nome : janelas::NomesJanelasCartas()) {
        m_principal->registrarJanela(nome, [this, contexto, nome](const shell::ComandoFolha &, const QString &) {
            if (!m_dm2->Func.isActive())
                platform::logFailure(m_dm2->Func.open(), u"Cartas: abertura dos funcionários");
            janelas::TFrmCarta janela(*janelas::ModeloJanelaCartaPorNome(nome), contexto(), m_principal.get());
            janela.exec();
            return platform::Status();
        });
    }
    m_principal->registrarJanela(QStringLiteral("TContratoExperiencia"),
                                 [this, contexto](const shell::ComandoFolha &, const QString &) {
                                     if (!m_dm2->Func.isActive())
                                         platform::logFailure(m_dm2->Func.open(), u"Contrato: abertura dos funcionários");
                                     janelas::TContratoExperiencia janela(contexto(), m_principal.get());
                                     janela.exec();
                                     return platform::Status();
                                 });
}

} // namespace folha::integracao
