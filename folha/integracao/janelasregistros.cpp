// As janelas dos registros da folha ligadas aos destinos dos menus: o cadastro de
// funcionários, as verbas, as rotinas de cálculo, a padronização de verbas, as
// tabelas de alíquotas e a repetição delas, a ficha mestra e as relações de
// controle do escritório.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/emaillog.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/janelas/cadastrosauxiliares.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/funcionarios/janelas/pesquisacontrcede.h"
#include "folha/funcionarios/regrasfuncionarios.h"
#include "folha/funcionarios/relatoriosfuncionarios.h"
#include "folha/shell/competencia.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "folha/verbas/regrasverbas.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QPointer>

namespace folha::integracao {

namespace {

using platform::Status;

} // namespace

void ProgramaFolha::registrarJanelasRegistros()
{
    // Nenhuma verba fica com o código de outra, seja qual for a janela que grava.
    verbas::InstalarCodigoUnicoVerba(*m_dm2, *m_interacao);

    const auto contextoVerbas = [this] {
        janelas::ContextoVerbas c;
        c.dm2 = m_dm2.get();
        c.ui = &m_principal->interacao();
        c.PercVerdadeiro = m_ambiente.PercVerdadeiro;
        c.VerComp = m_ambiente.VerComp;
        c.perguntarCompetencia = [this](const QString &titulo, const QString &pergunta) {
            return m_principal->FazerPergunta(titulo, pergunta + m_estado.ExemploCompetencia);
        };
        c.competenciaAtual = [this] { return m_estado.CompetenciaAtual; };
        c.definirCompetencia = [this](const QString &competencia) {
            m_estado.CompetenciaAtual = competencia;
            platform::logFailure(shell::GravarVornComp(m_caminhoVornComp, competencia), u"Competência da estação");
            m_principal->atualizarCabecalho();
        };
        c.mostrarRelatorio = [this](platform::report::Document documento, QWidget *dono) {
            comum::MostrarPrevia(std::move(documento), ContextoPreviaFolha(m_estado, *m_dm1), true, dono);
        };
        c.agora = [] { return QDateTime::currentDateTime(); };
        return c;
    };
    const auto contextoFuncionarios = [this, contextoVerbas] {
        janelas::ContextoFuncionarios c;
        c.dm1 = m_dm1.get();
        c.verbas = contextoVerbas();
        c.escolherEmpresa = [this] { return m_dados->escolherEmpresa(); };
        c.pesquisarCBO = [this](QWidget *janela) {
            platform::db::Dataset *func = &m_dm2->Func;
            janelas::TPesquisaCBO cbo(janela, m_sessao, m_pastas.dados, [func] { return func; });
            cbo.exec();
        };
        c.imprimirCBO = [this](QWidget *janela) {
            if (!m_dm1->CBO.isActive())
                if (Status s = m_dm1->CBO.open(); !s) {
                    platform::logFailure(s, u"Relação de CBO");
                    return;
                }
            auto lista = funcionarios::RelacaoCBO(m_dm1->CBO, QDateTime::currentDateTime());
            if (!lista) {
                platform::logFailure(lista.error(), u"Relação de CBO");
                return;
            }
            comum::MostrarPrevia(lista->relatorio->run(), ContextoPreviaFolha(m_estado, *m_dm1), true, janela);
        };
        c.escolherSindicato = [this](QWidget *janela) {
            if (!m_dm1->CadSind.isActive())
                if (Status s = m_dm1->CadSind.open(); !s) {
                    platform::logFailure(s, u"Seleção de sindicatos");
                    return QString();
                }
            janelas::TFrmCadSindicatos sindicatos(janela, m_sessao, m_pastas.dados, m_dm1->CadSind);
            sindicatos.exec();
            return sindicatos.CnpjSindicatoEscolhido();
        };
        c.pesquisarTomador = [this](QWidget *janela) -> std::optional<QString> {
            janelas::TPesquisaContrCede pesquisa(m_dm2->ContrCede, janela);
            if (pesquisa.exec() != QDialog::Accepted || pesquisa.CodigoEscolhido().isEmpty())
                return std::nullopt;
            return pesquisa.CodigoEscolhido();
        };
        return c;
    };
    // As tabelas da empresa atual (verbas fixas, férias) ficam nos arquivos dela.
    const auto apontarEmpresa = [this]() -> Status {
        // As tabelas que faltam na pasta da empresa são criadas dos modelos antes.
        if (Status s = m_criacao->CriarTabelasEmpresa(m_dm1->CodigoEmpresa()); !s)
            return s;
        if (Status s = m_dm2->ApontarEmpresa(m_dm1->CodigoEmpresa()); !s)
            return s;
        return funcionarios::LigarHistoricosAoFuncionario(*m_dm1, *m_dm2);
    };

    m_principal->registrarJanela(QStringLiteral("TFuncionarios"),
                                 [this, contextoFuncionarios, apontarEmpresa](const shell::ComandoFolha &, const QString &) {
                                     if (Status s = apontarEmpresa(); !s)
                                         return s;
                                     janelas::TFuncionarios janela(contextoFuncionarios(), m_principal.get());
                                     janela.exec();
                                     return Status();
                                 });
    m_principal->registrarJanela(QStringLiteral("TCadastraVerbas"), [this, contextoVerbas](const shell::ComandoFolha &,
                                                                                          const QString &) {
        janelas::TCadastraVerbas janela(contextoVerbas(), m_principal.get());
        janela.exec();
        return Status();
    });
    m_principal->registrarJanela(QStringLiteral("TRotinaCalcMensal"), [this, contextoVerbas](const shell::ComandoFolha &,
                                                                                            const QString &) {
        janelas::TRotinaCalcMensal janela(contextoVerbas(), m_principal.get());
        janela.exec();
        return Status();
    });
    m_principal->registrarJanela(QStringLiteral("TPadronizacaoVerbasGeral"),
                                 [this, contextoVerbas](const shell::ComandoFolha &, const QString &) {
                                     janelas::TPadronizacaoVerbasGeral janela(contextoVerbas(), m_principal.get());
                                     janela.exec();
                                     return Status();
                                 });
    const std::pair<const char16_t *, verbas::TabelaAliquota> tabelas[] = {
        {u"TTabelaINSS", verbas::TabelaAliquota::INSS},
        {u"TTabelaClasseINSS", verbas::TabelaAliquota::ClasseINSS},
        {u"TTabelaIRRF", verbas::TabelaAliquota::IRRF},
        {u"TTabelaSalFam", verbas::TabelaAliquota::SalarioFamilia},
        {u"TTabelaSalarioMinimo", verbas::TabelaAliquota::SalarioMinimo}};
    for (const auto &[destino, tabela] : tabelas) {
        const verbas::TabelaAliquota qual = tabela;
        m_principal->registrarJanela(QString::fromUtf16(destino), [this, contextoVerbas, qual](const shell::ComandoFolha &,
                                                                                               const QString &) {
            janelas::TTabelaAliquota janela(qual, contextoVerbas(), m_principal.get());
            janela.exec();
            return Status();
        });
    }
    m_principal->registrarJanela(QStringLiteral("TRepeticaoTabelas"), [this, contextoVerbas](const shell::ComandoFolha &,
                                                                                            const QString &) {
        janelas::TRepeticaoTabelas janela(contextoVerbas(), m_principal.get());
        janela.exec();
        return Status();
    });
    m_principal->registrarJanela(QStringLiteral("TFrmFichaMestra"), [this, contextoFuncionarios](const shell::ComandoFolha &,
                                                                                                const QString &) {
        janelas::TFrmFichaMestra janela(contextoFuncionarios(), m_principal.get());
        janela.exec();
        return Status();
    });
    m_principal->registrarJanela(QStringLiteral("TFrmAfastamentosFunc"),
                                 [this, contextoFuncionarios, apontarEmpresa](const shell::ComandoFolha &, const QString &) {
                                     if (Status s = apontarEmpresa(); !s)
                                         return s;
                                     janelas::TFrmAfastamentosFunc janela(contextoFuncionarios(), m_principal.get());
                                     janela.exec();
                                     return Status();
                                 });
    // As três listas de controle: o nome do tratador do item diz qual sai.
    m_principal->registrarJanela(QStringLiteral("TRelacaoControle"), [this](const shell::ComandoFolha &comando,
                                                                           const QString &competencia) -> Status {
        const QDateTime agora = QDateTime::currentDateTime();
        platform::Result<verbas::Listagem> lista = platform::makeError(QStringLiteral("Relação desconhecida."));
        if (comando.nome.contains(QStringLiteral("Retencao"), Qt::CaseInsensitive)
            || comando.nome.contains(QStringLiteral("Reteno"), Qt::CaseInsensitive)) {
            if (!m_dm2->ServAuton.isActive())
                if (Status s = m_dm2->ServAuton.open(); !s)
                    return s;
            lista = funcionarios::DemonstrativoRetencaoAutonomos(
                m_dm2->ServAuton, m_dm1->Empresas, competencia.isEmpty() ? m_estado.CompetenciaAtual : competencia, agora);
        } else if (comando.nome.contains(QStringLiteral("CNPJ"), Qt::CaseInsensitive)) {
            lista = funcionarios::RelacaoEmpresasCNPJ(m_dm1->Empresas, agora);
        } else {
            lista = funcionarios::RelacaoEmpresasControle(m_dm1->Empresas, agora);
        }
        if (!lista)
            return lista.error();
        comum::MostrarPrevia(lista->relatorio->run(), ContextoPreviaFolha(m_estado, *m_dm1), true, m_principal.get());
        return Status();
    });
}

} // namespace folha::integracao
