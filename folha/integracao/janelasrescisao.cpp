// A rescisão ligada ao menu "&Rescisão": o funcionário escolhido (também os que não
// estão mais ativos), o diálogo dos dados da rescisão e, dele, a folha de rescisão,
// o termo e a guia rescisória do FGTS.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"
#include "folha/integracao/escolhaverba.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/janelas/cadastrosauxiliares.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/movimento/aberturafolha.h"
#include "folha/rescisao/corridarescisao.h"
#include "folha/rescisao/janelas/janelasrescisao.h"
#include "folha/shell/competencia.h"
#include "folha/tabelas/abrirtabela.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <QApplication>
#include <QDir>

namespace folha::integracao {

namespace {

/// O contexto de cálculo da rescisão vive enquanto o programa.
calculo::ContextoCalculo &contextoDaRescisao()
{
    static calculo::ContextoCalculo rescisao;
    return rescisao;
}

/// O filtro dos funcionários durante a rescisão: sem filtro para escolher (também os
/// demitidos); ao fechar, o das situações 01, 05 e 07, o que grava o funcionário.
class FiltroRescisao {
public:
    explicit FiltroRescisao(platform::db::Table &func) : m_func(func) {}
    ~FiltroRescisao()
    {
        if (m_func.isEditing())
            platform::logFailure(m_func.post(), u"Rescisão: funcionário demitido");
        platform::logFailure(m_func.setFilter(shell::FiltroSituacoesFixas()), u"Rescisão: filtro dos funcionários");
        platform::logFailure(m_func.setFiltered(true), u"Rescisão: filtro dos funcionários");
    }

private:
    platform::db::Table &m_func;
};

} // namespace

void ProgramaFolha::registrarJanelasRescisao()
{
    m_principal->registrarJanela(QStringLiteral("TDadosResc"), [this](const shell::ComandoFolha &,
                                                                      const QString &) -> platform::Status {
        dados::TDM1 &d1 = *m_dm1;
        dados::TDM2 &d2 = *m_dm2;
        tabelas::AberturaTabelas abertura(m_principal->interacao(), *m_criacao, m_pastas, [this] {
            return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                         m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                             ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                             : QString()};
        });
        // O que a folha e o motor leem (a lista é a da corrida da rescisão).
        rescisao::TabelasPropriasRescisao proprias(m_sessao);
        if (platform::Status s = rescisao::AbrirTabelasRescisao(d1, d2, abertura, proprias); !s)
            return s;
        // A tabela de impressão do termo (RESCCOMP) da pasta de dados.
        platform::db::Table resccomp(&m_sessao);
        {
            tabelas::PedidoAbertura p;
            p.tabela = &resccomp;
            p.base = QStringLiteral("RescComp");
            platform::logFailure(abertura.AbrirTabela(p), u"Rescisão: tabela de impressão do termo");
        }

        // O funcionário: todos, também os que não estão mais ativos.
        if (!d2.Func.isActive())
            if (platform::Status s = d2.Func.open(); !s)
                return s;
        FiltroRescisao filtro(d2.Func);
        if (platform::Status s = d2.Func.setFiltered(false); !s)
            return s;
        {
            janelas::TPesquisaFuncionario pesquisa(d1, d2, m_principal.get());
            if (pesquisa.exec() != QDialog::Accepted || d2.Func.isEmpty())
                return platform::ui::silentAbort();
        }
        if (d2.Func.isEmpty()) {
            m_principal->interacao().mensagem(QStringLiteral("Primeiramente, cadastre um funcionário."));
            return platform::ui::silentAbort();
        }

        janelas::ContextoRescisao c;
        c.ui = &m_principal->interacao();
        c.dm1 = &d1;
        c.dm2 = &d2;
        c.Resccomp = resccomp.isActive() ? &resccomp : nullptr;
        c.PagaMensal = &proprias.PagaMensal;
        c.criarFolha = [this, &proprias](calculo::PerguntaCalculo &pergunta) {
            if (!m_setup) {
                m_setup = std::make_unique<platform::db::Table>(&m_sessao);
                m_setup->setDatabaseName(QString::fromUtf16(shell::kApelidoInstalacao));
                m_setup->setTableName(QStringLiteral("SETUP.db"));
            }
            if (!m_setup->isActive())
                platform::logFailure(m_setup->open(), u"Rescisão: abertura de SETUP.db");
            return rescisao::CriarFolhaRescisao(*m_dm1, *m_dm2, m_setup->isActive() ? m_setup.get() : nullptr,
                                                proprias, contextoDaRescisao(), m_principal->interacao(), pergunta);
        };
        c.teveFolhaSalarios = [this](const QString &competencia) {
            const QString empresa = m_dm1->CodigoEmpresa();
            auto r = rescisao::TeveFolhaSalariosNaCompetencia(
                m_sessao, QDir(m_pastas.dados).filePath(empresa), empresa,
                m_dm2->Func.field(folha::campos::Codigo_do_funcionario).asString(), competencia);
            if (!r) {
                platform::logFailure(r.error(), u"Rescisão: folha do mês anterior");
                return false;
            }
            return *r;
        };
        c.escolherConjunto = [this](QWidget *dono) -> std::optional<QString> {
            janelas::TPesqPadronVerbas pesquisa(*m_dm2, dono);
            if (pesquisa.exec() != QDialog::Accepted || m_dm2->CodPVerb.isEmpty())
                return std::nullopt;
            return QStringLiteral("%1").arg(m_dm2->CodPVerb.field(folha::campos::CodigoPadronizacaoVerba).asInteger(), 3,
                                            10, QLatin1Char('0'));
        };
        c.escolherVerba = [this](QWidget *dono) { return EscolherVerba(*m_dm2, dono); };
        c.mostrarAfastamentos = [this](QWidget *dono) {
            janelas::ContextoFuncionarios cf;
            cf.dm1 = m_dm1.get();
            cf.verbas.dm2 = m_dm2.get();
            cf.verbas.ui = &m_principal->interacao();
            janelas::TFrmAfastamentosFunc janela(cf, dono);
            janela.exec();
        };
        c.validarCompetencia = [this](const QString &competencia) {
            return shell::VerComp(m_principal->interacao(), competencia, m_estado.ExemploCompetencia).ok();
        };
        c.competenciaMudou = [this](const QString &competencia) { m_estado.CompetenciaAtual = competencia; };
        c.visualizar = [this](const platform::report::Document &doc, const QString &titulo,
                              const QString &nomeImagens) {
            if (!nomeImagens.isEmpty()) {
                // O termo vai em imagens para a subpasta das rescisões, com o nome do funcionário.
                m_estado.TipoRltrJpg = QStringLiteral("Rescisao");
                m_estado.NomeRltrJpg = nomeImagens;
            }
            comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
            comum::JanelaPrevia previa(doc, contexto, QApplication::activeModalWidget());
            previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
            previa.exec();
        };
        c.hojePorExtenso = [] { return shell::DataPorExtenso(QDate::currentDate()); };
        c.mostrarCalendario = [](QWidget *dono) {
            janelas::TCalendario calendario(dono);
            calendario.exec();
        };
        janelas::TDadosResc dialogo(c, m_principal.get());
        dialogo.exec();
        return platform::Status{};
    });
}

} // namespace folha::integracao
