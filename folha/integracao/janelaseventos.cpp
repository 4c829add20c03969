// Os eventos fixos e a importação do ponto eletrônico ligados ao destino
// TDadosPontoEletronico do menu Movimento, na competência que o menu pediu.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/escolhaverba.h"
#include "folha/integracao/previafolha.h"

#include "common/interacao/janelas/dialogoabertura.h"
#include "common/regras/pastagravacao.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/eventos/janelas/tdadospontoeletronico.h"
#include "folha/formularios/formulariosfolha.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/inputbox.h"

#include <QDir>

namespace folha::integracao {

namespace cf = folha::campos;

void ProgramaFolha::registrarJanelasEventos()
{
    m_principal->registrarJanela(
        QStringLiteral("TDadosPontoEletronico"),
        [this](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            platform::db::Table &func = m_dm2->Func;
            if (!func.isActive())
                if (platform::Status s = func.open(); !s)
                    return s;
            platform::logFailure(shell::TirarFiltroFuncionarios(func), u"Eventos fixos: filtro dos funcionários");
            if (!m_dm2->Verbas.isActive())
                platform::logFailure(m_dm2->Verbas.open(), u"Eventos fixos: verbas");
            eventos::EventosFixos eventos(m_sessao, m_pastas.dados);
            janelas::ContextoEventos c;
            c.eventos = &eventos;
            const formularios::Registro empresa = formularios::LerRegistro(m_dm1->Empresas);
            c.empresa = m_dm1->CodigoEmpresa();
            c.razaoSocial = empresa[cf::Razao_Social];
            c.competencia = competencia;
            c.funcionarioAtual = [this]() {
                if (!m_dm2->Func.isActive() || m_dm2->Func.isEmpty())
                    return std::make_pair(QString(), QString());
                return std::make_pair(m_dm2->Func.field(cf::Codigo_do_funcionario).asString().trimmed(),
                                      m_dm2->Func.field(cf::Nome).asString());
            };
            c.funcionarios = &func;
            c.escolherFuncionario = [this](QWidget *dono) {
                janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, dono);
                return pesquisa.exec() == QDialog::Accepted;
            };
            c.funcionariosDaEmpresa = [this]() {
                QStringList r;
                for (const formularios::Registro &f : formularios::LerRegistros(m_dm2->Func))
                    r << f[cf::Codigo_do_funcionario].trimmed();
                return r;
            };
            c.verbas = [this]() {
                QHash<QString, QString> r;
                for (const formularios::Registro &v : formularios::LerRegistros(m_dm2->Verbas))
                    r.insert(v[cf::Codigo_SemAcento].trimmed(), v[cf::Descricao]);
                return r;
            };
            c.escolherVerba = [this](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
                const auto verba = EscolherVerba(*m_dm2, dono);
                if (!verba)
                    return std::nullopt;
                return std::make_pair(verba->codigo, verba->descricao);
            };
            // A pergunta da competência da janela principal: confere a resposta e a
            // guarda como a atual.
            c.perguntarCompetencia = [this](QWidget *, const QString &titulo, const QString &) -> std::optional<QString> {
                return m_principal->FazerPergunta(titulo, QStringLiteral("Digite o mês e o ano.  Exemplo: ")
                                                              + QString::fromUtf16(shell::kExemploCompetencia));
            };
            // O diálogo começa em C:\Jub\Vezav do escritório; um nome digitado na forma do
            // escritório ("C:\ponto.txt") é o caminho tomado.
            c.escolherArquivo = [](QWidget *dono) {
                return comum::ArquivoParaAbrir(
                    dono, QStringLiteral("Importação de dados do Ponto Eletrônico"),
                    comum::PastaInicialGravacao(QString(), QStringLiteral("C:\\Jub\\Vezav")),
                    QStringLiteral("Arquivos de Texto (*.txt);;Todos os arquivos (*)"));
            };
            c.mensagem = [this](const QString &texto) { m_principal->interacao().mensagem(texto); };
            c.erro = [this](const QString &texto) { m_principal->interacao().erro(texto); };
            c.confirmar = [this](const QString &texto) { return m_principal->interacao().simNao(texto); };
            c.mostrarRelatorio = [this](platform::report::Document doc, QWidget *dono) {
                comum::MostrarPrevia(std::move(doc), ContextoPreviaFolha(m_estado, *m_dm1), true, dono);
            };
            if (m_ambiente.agora)
                c.agora = m_ambiente.agora;
            janelas::TDadosPontoEletronico janela(std::move(c), m_principal.get());
            janela.exec();
            // Fechada a janela, as seguintes oferecem só os funcionários em atividade.
            platform::logFailure(shell::CancelarFiltroFuncionarios(func), u"Eventos fixos: filtro dos funcionários");
            return {};
        });
}

} // namespace folha::integracao
