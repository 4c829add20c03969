// Os lotes de empresas ligados aos destinos dos menus: as folhas de pró-labore
// e de autônomos de todas as empresas escolhidas, com a janela de seleção das
// empresas, o andamento (que pode ser cancelado entre uma empresa e outra) e a
// lista do fim.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "folha/cadastros/janelas/seletorempresafolha.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/selecaoempresas.h"
#include "folha/shell/janelas/empresaslote.h"
#include "common/janelas/janelaprevia.h"
#include "folha/guias/janelas/janelasguias.h"
#include "folha/retencao/retencao11.h"
#include "folha/lotes/gpsdomesticos.h"
#include "folha/lotes/impressaolote.h"
#include "folha/lotes/lotefolha.h"
#include "folha/movimento/corridafolha.h"
#include "folha/tabelas/abrirtabela.h"
#include "platform/errors/logfailure.h"
#include "platform/print/printdocument.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QProgressDialog>

#include <memory>

namespace folha::integracao {

// Registers, each under a window name, the handlers that run batches over several companies and
// the one that produces the GPS of domestic employees. Two local factories, lote and impressao,
// take a type and return a handler bound to it, so one body serves several names. Each handler
// receives the competência, ends without effect when it is empty, and reports failure through the
// returned Status. They share m_estado, m_dm1 and m_dm2 through the captured this, so a handler
// may run only while this object exists.
void ProgramaFolha::registrarJanelasLotes()
{
    // The outer lambda lives only during registration, but the handler it returns keeps its own
    // copy of tipo and so does not depend on it.
    const auto lote = [this](movimento::FolhaPessoas tipo) {
        return [this, tipo](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            if (competencia.isEmpty())
                return {};
            // A competência respondida passa a ser a atual, como na folha de uma empresa só.
            m_estado.CompetenciaAtual = competencia;
            // The callback reads the company when it is called, not when it is created, so it
            // follows whatever record is current in Empresas at that moment. The name is left
            // empty when the table is closed or has no record, because there is then no field to
            // read.
            auto abertura =
                std::make_shared<tabelas::AberturaTabelas>(m_principal->interacao(), *m_criacao, m_pastas, [this] {
                    return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                                 m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                                     ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                                     : QString()};
                });
            movimento::ModulosCorrida modulos{*m_dm1, *m_dm2, *abertura, nullptr, m_pastas.dados};
            const QString emprSel = QDir(m_pastas.instalacao).filePath(QStringLiteral("EmprSel.log"));
            // Null until inicio runs. It is declared outside the steps because they capture it by
            // reference and share it; for the same reason passos must not outlive this call. The
            // dialog is destroyed when the handler returns.
            std::unique_ptr<QProgressDialog> andamento;
            lotes::PassosComandoLote passos;
            passos.selecionar = [&](const QStringList &candidatas) -> std::optional<QStringList> {
                // Todas entram escolhidas: o usuário tira as que ficam de fora.
                return folha::janelas::FiltrarEmpresasGravando(m_principal.get(), {}, candidatas, emprSel);
            };
            passos.andamento.inicio = [&](int total) {
                andamento = std::make_unique<QProgressDialog>(lotes::TituloLote(tipo, competencia),
                                                              QStringLiteral("Cancelar"), 0, total, m_principal.get());
                andamento->setWindowModality(Qt::WindowModal);
                // By default QProgressDialog waits a few seconds before appearing; zero, together
                // with the setValue(0) below, shows it from the start, so even a short batch can
                // be cancelled.
                andamento->setMinimumDuration(0);
                andamento->setValue(0);
            };
            passos.andamento.passo = [&](int feitas, const QString &empresa) {
                // Without inicio there is no dialog, and the step is simply not displayed.
                if (!andamento)
                    return;
                andamento->setLabelText(lotes::TituloLote(tipo, competencia) + QStringLiteral("\nEmpresa ") + empresa);
                // With Qt's defaults, reaching the maximum resets and hides the dialog: for a
                // total of 5, setValue(5) closes it, while 4 leaves it open.
                andamento->setValue(feitas);
                QApplication::processEvents();
            };
            passos.andamento.cancelado = [&] {
                // The batch runs on the interface thread, so a click on Cancelar stays queued
                // until events are processed. Doing it before reading wasCanceled lets a click
                // made during the previous company count now. With no dialog the answer is false.
                QApplication::processEvents();
                return andamento && andamento->wasCanceled();
            };
            // Only pro-labore consults the setting, whose fallback is "S"; for autônomos the
            // result is false without reading the configuration.
            const bool dataPagamento =
                tipo == movimento::FolhaPessoas::ProLabore
                && m_configuracao.readString(u"Outros1", u"DtPgtoFolhaProlaboreServicos", QStringLiteral("S")) == u"S";
            lotes::ComandoLoteFolhaPessoas(modulos, competencia, tipo, dataPagamento, m_principal->interacao(), passos);
            return {};
        };
    };
    // A impressão em lote: as empresas do cadastro na lista dupla, cada relatório
    // direto para a impressora e, no fim, a lista do impresso e do pulado.
    const auto impressao = [this](lotes::ImpressaoLote tipo) {
        return [this, tipo](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            if (competencia.isEmpty())
                return {};
            // The advance payroll is printed for the given competência without making it the
            // current one. For the other types the change happens before the companies are chosen,
            // so it remains even if none is selected.
            if (tipo != lotes::ImpressaoLote::FolhaAdiantamento)
                m_estado.CompetenciaAtual = competencia;
            auto abertura =
                std::make_shared<tabelas::AberturaTabelas>(m_principal->interacao(), *m_criacao, m_pastas, [this] {
                    return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                                 m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                                     ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                                     : QString()};
                });
            movimento::ModulosCorrida modulos{*m_dm1, *m_dm2, *abertura, nullptr, m_pastas.dados};
            const auto escolhidas = janelas::SelecionarEmpresas(m_principal.get(), m_dm1->Empresas);
            // A failure in the selection goes back to the caller, whereas an empty list just ends
            // the command with nothing printed.
            if (!escolhidas)
                return escolhidas.error();
            if (escolhidas->isEmpty())
                return {};
            lotes::OpcoesImpressaoLote opcoes;
            opcoes.escritorio = m_dm1->Contador.isActive() && !m_dm1->Contador.isEmpty()
                                    ? m_dm1->Contador.field(folha::campos::Razao_Social).asString()
                                    : QString();
            // Here the fallback is "N", and the comparison is exact: only a capital "S" turns the
            // signature on.
            opcoes.assinaturaEmpresaRpa =
                m_configuracao.readString(u"Outros1", u"IncluirAssinaturaEmpresaRPA", QStringLiteral("N")) == u"S";
            // A function set in m_imprimirLote takes the place of the printer. Otherwise each
            // report creates its own QPrinter, which starts on the system's default printer, and
            // goes out as a separate job with no print dialog.
            const lotes::ImprimirRelatorio imprimir =
                m_imprimirLote ? m_imprimirLote : [](const platform::report::Document &doc, const QString &) {
                    QPrinter impressora;
                    return platform::print::printDocument(doc, impressora);
                };
            m_principal->interacao().ampulheta(true);
            const lotes::ResultadoLote r =
                lotes::LoteImpressao(modulos, *escolhidas, competencia, tipo, opcoes, imprimir);
            // Switched off before the message, otherwise the closing list would wait for the user
            // under the hourglass. No return may be placed between the two calls without also
            // restoring the cursor.
            m_principal->interacao().ampulheta(false);
            m_principal->interacao().mostrar(
                common::Interacao::Tipo::Simples,
                lotes::RelatorioLote(r,
                                     lotes::TituloImpressao(tipo) + QStringLiteral(" - competência ") + competencia));
            return {};
        };
    };
    // The names containing Form print the payrolls; the similar TLoteProLabore and TLoteServicos,
    // registered at the end, run the payroll batch instead.
    m_principal->registrarJanela(QStringLiteral("TLoteFormProLabore"), impressao(lotes::ImpressaoLote::FolhaProLabore));
    m_principal->registrarJanela(QStringLiteral("TLoteFormServicos"), impressao(lotes::ImpressaoLote::FolhaAutonomos));
    m_principal->registrarJanela(QStringLiteral("TLoteAdiantamentoImp"),
                                 impressao(lotes::ImpressaoLote::FolhaAdiantamento));
    m_principal->registrarJanela(QStringLiteral("TLoteQRProLab"), impressao(lotes::ImpressaoLote::ReciboProLabore));
    m_principal->registrarJanela(QStringLiteral("TLoteReciboAuton"), impressao(lotes::ImpressaoLote::ReciboAutonomos));
    // As GPS dos empregados domésticos da empresa escolhida, para a edição das guias.
    m_principal->registrarJanela(
        QStringLiteral("TGPSDomesticos"),
        [this](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            if (competencia.isEmpty())
                return {};
            platform::db::Table &func = m_dm2->Func;
            // The table is shared through m_dm2, so it is opened only if closed and stays open
            // afterwards. It may be on any record, hence the move to the first one before use.
            if (!func.isActive())
                if (platform::Status s = func.open(); !s)
                    return s;
            if (platform::Status s = func.first(); !s)
                return s;
            if (func.isEmpty()) {
                m_principal->interacao().mensagem(QStringLiteral("Primeiramente, cadastre um funcionário."));
                return {};
            }
            // Set only after the check for employees, so a company without any leaves the current
            // competência unchanged.
            m_estado.CompetenciaAtual = competencia;
            const QString codigoGps = m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                          ? m_dm1->Empresas.field(folha::campos::CodigoGps).asString()
                                          : QString();
            auto gps = lotes::GuiasDomesticos(func, codigoGps, competencia);
            if (!gps)
                return gps.error();
            // As guias ficam na tabela das guias até a próxima GPS, com as correções
            // feitas na edição, como as da retenção.
            if (platform::Status s = retencao::GuardarGuias(m_sessao, m_pastas.dados, *gps); !s)
                return s;
            // The guides are moved into the editor, so gps must not be read from here on; that is
            // why they are stored beforehand and later taken from editor.guias().
            janelas::TGPSImprimida editor(
                std::move(*gps),
                [this, competencia](const std::vector<guias::GuiaGps> &g) {
                    // Comes before the preview because the context on the next line is built from
                    // the same m_estado.
                    MarcarCopiasFolha(m_estado, QStringLiteral("GPSDomest"), competencia);
                    // The callback runs while the editor is open in exec(), so the active modal
                    // window, not the main one, is passed as parent.
                    comum::MostrarPrevia(guias::ImpressaoGps(g), ContextoPreviaFolha(m_estado, *m_dm1), true,
                                         QApplication::activeModalWidget());
                },
                m_principal.get());
            // The result of exec() is not consulted: however the window is closed, the guides the
            // editor then holds are stored again, and that storage decides the Status returned.
            editor.exec();
            return retencao::GuardarGuias(m_sessao, m_pastas.dados, editor.guias());
        });
    m_principal->registrarJanela(QStringLiteral("TLoteProLabore"), lote(movimento::FolhaPessoas::ProLabore));
    m_principal->registrarJanela(QStringLiteral("TLoteServicos"), lote(movimento::FolhaPessoas::Autonomos));
}

} // namespace folha::integracao
