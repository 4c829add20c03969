// A GRRF, o CAGED, as informações adicionais da SEFIP e a importação do SEFIP.RE
// ligados aos destinos dos menus: a janela da GRRF com as tabelas de preparação da
// pasta fixa, a do CAGED na empresa atual, a grade das informações adicionais da
// empresa atual e o assistente da importação, aberto pelo cadastro de empresas; o
// formulário do Seguro Desemprego do funcionário atual, com o leiaute SEGDES.INI.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/caged/janelas/janelacaged.h"
#include "folha/caged/relacaomovimento.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/grrf/janelas/janelagrrf.h"
#include "folha/grrf/janelas/janelasegdes.h"
#include "folha/importacaosefip/janelas/janelaimportacaosefip.h"
#include "folha/importacaosefip/janelas/janelainfadicsefip.h"
#include "folha/tabelas/abrirtabela.h"
#include "folha/tabelas/criacaotabelas.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"

#include <QApplication>

namespace folha::integracao {

void ProgramaFolha::registrarJanelasGrrf()
{
    const auto dono = [this]() -> QWidget * {
        return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_principal.get();
    };
    m_principal->registrarJanela(QStringLiteral("TExportaGrrf"),
                                 [this, dono](const shell::ComandoFolha &, const QString &) -> platform::Status {
                                     grrf::janelas::ContextoGrrf c;
                                     c.sessao = &m_sessao;
                                     c.empresas = &m_dm1->Empresas;
                                     c.configuracao = &m_configuracao;
                                     c.pastaDados = m_pastas.dados;
                                     c.pastaPreparacao = m_pastas.fixa;
                                     const auto log = platform::settings::Paths::nativePath(u"C:\\Jub\\Vezav\\EmprSel.log");
                                     if (!log)
                                         return log.error();
                                     c.arquivoEmprSel = *log;
                                     grrf::janelas::TExportaGrrf janela(std::move(c), dono());
                                     janela.exec();
                                     return {};
                                 });
    m_principal->registrarJanela(
        QStringLiteral("TExportaCaged"), [this, dono](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            caged::janelas::ContextoCaged c;
            c.sessao = &m_sessao;
            c.empresas = &m_dm1->Empresas;
            c.pastaDados = m_pastas.dados;
            // O item não pergunta a competência: sem a fixa, a janela abre com a atual.
            c.competencia = competencia.isEmpty() ? m_estado.CompetenciaAtual : competencia;
            c.pesquisarEmpresa = [this](QWidget *) { escolherEmpresa(); };
            c.imprimirTodas = [this](QWidget *pai, const QString &comp) {
                auto linhas = caged::MovimentoDoMes(m_sessao, m_pastas.dados, comp);
                if (!linhas) {
                    m_principal->interacao().erro(linhas.error().text());
                    return;
                }
                const QDateTime agora = m_ambiente.agora ? m_ambiente.agora() : QDateTime::currentDateTime();
                comum::MostrarPrevia(caged::RelacaoEmpregadosDesempregados(*linhas, comp, agora),
                                     ContextoPreviaFolha(m_estado, *m_dm1), true, pai);
            };
            caged::janelas::TExportaCaged janela(std::move(c), dono());
            janela.exec();
            return {};
        });
    m_principal->registrarJanela(
        QStringLiteral("TFrmSeguroDesemprego"), [this, dono](const shell::ComandoFolha &, const QString &) -> platform::Status {
            if (!m_dm2->Func.isActive())
                if (platform::Status s = m_dm2->Func.open(); !s)
                    return s;
            const auto leiaute = platform::settings::Paths::nativePath(u"C:\\Jub\\Vezav\\SEGDES.INI");
            if (!leiaute)
                return leiaute.error();
            grrf::janelas::ContextoSegDes c;
            c.empresas = &m_dm1->Empresas;
            c.funcionarios = &m_dm2->Func;
            c.configuracao = &m_configuracao;
            c.caminhoLeiaute = *leiaute;
            c.pesquisarEmpresa = [this](QWidget *) { escolherEmpresa(); };
            c.pesquisarFuncionario = [this](QWidget *pai) {
                janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, pai);
                pesquisa.exec();
            };
            c.visualizar = [this, dono](const platform::report::Document &doc, const QString &titulo) {
                comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
                comum::JanelaPrevia previa(doc, contexto, dono());
                previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
                previa.exec();
            };
            grrf::janelas::TFrmSeguroDesemprego janela(std::move(c), dono());
            janela.exec();
            return {};
        });
    m_principal->registrarJanela(
        QStringLiteral("TSefipInfAdic"), [this, dono](const shell::ComandoFolha &, const QString &) -> platform::Status {
            if (!m_dm2->SefipAdic.isActive())
                if (platform::Status s = m_dm2->SefipAdic.open(); !s)
                    return s;
            importacaosefip::janelas::TSefipInfAdic janela(m_dm2->SefipAdic, m_dm1->Empresas,
                                                            [this](QWidget *) { escolherEmpresa(); }, dono());
            janela.showMaximized();
            janela.exec();
            return {};
        });
}

void ProgramaFolha::abrirImportacaoSefip(QWidget *pai)
{
    // Os trabalhadores entram pelos cadastros dos módulos de dados, como se fossem
    // digitados: o nome completo, as horas e as verbas padrão do conjunto 1 vêm das
    // regras de gravação dos cadastros.
    for (platform::db::Table *t : {&m_dm2->Func, &m_dm2->Socios, &m_dm2->Autonomos, &m_dm2->CodPVerb, &m_dm2->Verb})
        if (!t->isActive() && !platform::logFailure(t->open(), u"Importação Sefip: cadastros"))
            return;
    if (!m_dm1->Empresas.isActive() && !platform::logFailure(m_dm1->Empresas.open(), u"Importação Sefip: empresas"))
        return;
    if (auto achou = m_dm2->CodPVerb.locate(campos::CodigoPadronizacaoVerba, {1}); !achou || !*achou)
        platform::logFailure(platform::Status(platform::makeError(QStringLiteral("Conjunto padrão 1 não encontrado."))),
                             u"Importação Sefip: verbas padrão");
    const QString empresaAtual = m_dm1->CodigoEmpresa();
    importacaosefip::janelas::ContextoImportacaoSefip c;
    c.empresas = &m_dm1->Empresas;
    c.funcionarios = &m_dm2->Func;
    c.socios = &m_dm2->Socios;
    c.autonomos = &m_dm2->Autonomos;
    // Cada empresa importada ganha as suas tabelas com a janela da criação à vista,
    // com a razão social dela (a linha recém-acrescentada é a atual do cadastro).
    c.criarTabelasEmpresa = [this](const QString &codigo) {
        platform::db::Table &e = m_dm1->Empresas;
        const bool atual = e.isActive() && !e.isEmpty() && e.field(campos::Codigo).asString().trimmed() == codigo;
        const tabelas::EmpresaFolha empresa{codigo, atual ? e.field(campos::Razao_Social).asString() : QString()};
        tabelas::AberturaTabelas abertura(m_principal->interacao(), *m_criacao, m_pastas,
                                          [empresa] { return empresa; });
        return abertura.CriarTabelasComJanela(empresa);
    };
    importacaosefip::janelas::TImportaSefip janela(std::move(c), pai);
    janela.exec();
    // As verbas padrão de cada importado apontaram as tabelas da empresa para ele.
    if (!empresaAtual.isEmpty())
        platform::logFailure(m_dm2->ApontarEmpresa(empresaAtual), u"Importação Sefip: empresa atual");
    for (platform::db::Table *d : {&m_dm2->Func, &m_dm2->Socios, &m_dm2->Autonomos})
        if (d->isActive())
            platform::logFailure(d->refresh(), u"Importação Sefip: releitura");
}

} // namespace folha::integracao
