// A impressão da folha de pagamento e do resumo ligada ao seu destino no menu: a
// janela da competência, que fecha o mês da empresa escolhida a cada impressão, com
// a visualização, o seletor de empresa, as tabelas da empresa (criadas depois de
// perguntar) e o recálculo do acúmulo das GPS.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/janelaprevia.h"
#include "folha/fechamento/janelas/fechames.h"
#include "folha/guias/recalculogps.h"
#include "folha/movimento/afastamentosfolha.h"
#include "folha/shell/competencia.h"
#include "folha/tabelas/abrirtabela.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QApplication>

namespace folha::integracao {

void ProgramaFolha::registrarJanelasFechamento()
{
    m_principal->registrarJanela(
        QStringLiteral("TFechaMes"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            janelas::ContextoFechaMes c;
            c.ui = &m_principal->interacao();
            c.sessao = &m_sessao;
            c.pastaDados = m_pastas.dados;
            c.Empresas = &m_dm1->Empresas;
            c.competencia = m_estado.CompetenciaAtual;
            c.competencia13Parcela1 = m_estado.Competencia13Parcela1;
            c.competencia13Parcela2 = m_estado.Competencia13Parcela2;
            c.competenciaMudou = [this](const QString &comp) { m_estado.CompetenciaAtual = comp; };
            c.escolherEmpresa = [this] { return escolherEmpresa(); };
            c.posicionarEmpresa = [this](const QString &codigo) {
                auto r = m_dm1->Empresas.locate(folha::campos::Codigo, {codigo});
                return r.ok() && *r;
            };
            c.abrirTabelas = [this]() -> platform::Status {
                tabelas::AberturaTabelas abertura(m_principal->interacao(), *m_criacao, m_pastas, [this] {
                    return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                                 m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                                     ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                                     : QString()};
                });
                // Uma tabela da empresa que falta é criada, com as outras que faltam,
                // depois de perguntar; a recusa encerra a impressão.
                for (const auto &[tabela, base, indice] :
                     {std::tuple{&m_dm2->Fech, u"Fech", u"Codigo funcionario"},
                      std::tuple{&m_dm2->PSAC, u"PSAC", u"DATA INDEX"}}) {
                    tabelas::PedidoAbertura p;
                    p.tabela = tabela;
                    p.tabelaEmpresa = true;
                    p.base = QString::fromUtf16(base);
                    p.indice = QString::fromUtf16(indice);
                    if (platform::Status s = abertura.AbrirTabela(p); !s)
                        return s;
                }
                return {};
            };
            c.atualizarAfastamentos = [this](const QString &comp) -> platform::Status {
                if (!m_dm1->Afastam.isActive())
                    if (platform::Status s = m_dm1->Afastam.open(); !s)
                        return s;
                return movimento::AtualizarAfastamentosDaCompetencia(m_dm2->Func, m_dm1->Afastam, comp,
                                                                     m_principal->interacao());
            };
            c.fechamentoGravado = [this] {
                for (platform::db::Table *t : {&m_dm2->Fech, &m_dm2->PSAC})
                    if (t->isActive())
                        platform::logFailure(t->refresh(), u"Folha: releitura depois do fechamento");
            };
            c.recalcularGps = [this] {
                return guias::RecalcularGps(m_sessao, m_pastas.dados, m_dm1->CodigoEmpresa());
            };
            c.marcarCopias = [this](const QString &nome, const QString &comp) {
                MarcarCopiasFolha(m_estado, nome, comp);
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
                previa.setWindowTitle(titulo);
                previa.btnPrintClick();
            };
            c.caixaGps = m_configuracao.readString(u"Outros1", u"ImprTotlGpsRsmoFolh", QStringLiteral("S")) == u"S";
            janelas::TFechaMes janela(c, m_principal.get());
            janela.exec();
            return {};
        });
}

} // namespace folha::integracao
