// As janelas das folhas de pagamento ligadas aos destinos dos menus: a folha
// mensal, a semanal/quinzenal (com o seu diálogo de impressão), o adiantamento de
// salários e as folhas de pró-labore e de autônomos.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"
#include "folha/integracao/escolhaverba.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/movimento/aberturafolha.h"
#include "folha/movimento/corridafolha.h"
#include "folha/movimento/impressaosemanal.h"
#include "folha/movimento/janelas/janelasfolha.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "folha/tabelas/abrirtabela.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"

#include <QApplication>

namespace folha::integracao {

namespace {

/// Os contextos de cálculo vivem enquanto o programa: a resposta, os acumuladores e
/// os rastreamentos passam de uma janela para a seguinte.
calculo::ContextoCalculo &contextoDaFolha(movimento::TipoFolha tipo)
{
    static calculo::ContextoCalculo mensal, semanal;
    return tipo == movimento::TipoFolha::Mensal ? mensal : semanal;
}

/// O filtro dos funcionários enquanto uma janela de folha está aberta: o das
/// corridas, e o anterior volta quando ela fecha.
using FiltroFuncionarios = movimento::FiltroFuncionariosCorrida;

/// Os relatórios tirados pelo menu olham só as linhas da competência (ou, nos
/// recibos, as de data dentro do mês); o filtro anterior volta no fim.
class FiltroRelatorio {
public:
    explicit FiltroRelatorio(platform::db::Table &t) : m_t(t), m_filtro(t.filter()), m_ligado(t.isFiltered()) {}
    ~FiltroRelatorio()
    {
        platform::logFailure(m_t.setFilterCallback({}), u"Folha: filtro do relatório");
        platform::logFailure(m_t.setFilter(m_filtro), u"Folha: filtro do relatório");
        platform::logFailure(m_t.setFiltered(m_ligado), u"Folha: filtro do relatório");
    }
    platform::Status aplicar(std::function<bool(platform::db::Dataset &)> aceitar)
    {
        if (platform::Status s = m_t.setFilter(QString()); !s)
            return s;
        if (platform::Status s = m_t.setFilterCallback(std::move(aceitar)); !s)
            return s;
        return m_t.setFiltered(true);
    }

private:
    platform::db::Table &m_t;
    QString m_filtro;
    bool m_ligado;
};

} // namespace

void ProgramaFolha::registrarJanelasMovimento()
{
    const auto abertura = [this]() {
        return std::make_shared<tabelas::AberturaTabelas>(m_principal->interacao(), *m_criacao, m_pastas, [this] {
            return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                         m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                             ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                             : QString()};
        });
    };
    // A pesquisa de funcionários de uma janela sobre a lista filtrada: a pesquisa tira
    // o filtro da lista; a competência da janela (nenhuma: só os ativos) volta a
    // filtrá-la e o escolhido fica atual.
    const auto pesquisaNaLista = [this](FiltroFuncionarios &filtro, std::function<QString()> competencia) {
        return [this, &filtro, competencia = std::move(competencia)]() -> bool {
            // Sem escolha, o funcionário mostrado continua o atual.
            QString escolhido, mostrado;
            if (m_dm2->Func.isActive() && !m_dm2->Func.isEmpty())
                mostrado = m_dm2->Func.field(folha::campos::Codigo_do_funcionario).asString();
            {
                janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, QApplication::activeModalWidget()
                                                                            ? QApplication::activeModalWidget()
                                                                            : m_principal.get());
                if (pesquisa.exec() == QDialog::Accepted && !m_dm2->Func.isEmpty())
                    escolhido = m_dm2->Func.field(folha::campos::Codigo_do_funcionario).asString();
            }
            if (const auto achou = filtro.competencia(competencia(), escolhido.isEmpty() ? mostrado : escolhido); !achou)
                platform::logFailure(achou.error(), u"Folha: funcionário escolhido");
            return !escolhido.isEmpty();
        };
    };
    const auto perguntar = [this](const QString &titulo, const QString &pergunta) -> std::optional<QString> {
        return m_principal->FazerPergunta(titulo, pergunta + m_estado.ExemploCompetencia);
    };
    const auto setup = [this]() -> platform::db::Table * {
        if (!m_setup) {
            m_setup = std::make_unique<platform::db::Table>(&m_sessao);
            m_setup->setDatabaseName(QString::fromUtf16(shell::kApelidoInstalacao));
            m_setup->setTableName(QStringLiteral("SETUP.db"));
        }
        if (!m_setup->isActive())
            platform::logFailure(m_setup->open(), u"Folha: abertura de SETUP.db");
        return m_setup->isActive() ? m_setup.get() : nullptr;
    };
    const auto visualizar = [this](const platform::report::Document &doc, const QString &titulo) {
        comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
        comum::JanelaPrevia previa(doc, contexto, m_principal.get());
        previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
        previa.exec();
    };

    const auto folhaDePagamento = [=, this](movimento::TipoFolha tipo) {
        return [=, this](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            const bool mensal = tipo == movimento::TipoFolha::Mensal;
            auto ab = abertura();
            const QString comp = competencia.isEmpty() ? m_estado.CompetenciaAtual : competencia;
            janelas::PerguntaCalculoJanela pergunta(m_principal.get());
            // A folha aberta como a corrida a abre.
            movimento::ModulosCorrida modulos{*m_dm1, *m_dm2, *ab, setup(), m_pastas.dados};
            auto aberta = movimento::AbrirFolhaPagamento(modulos, tipo, comp, contextoDaFolha(tipo),
                                                         m_principal->interacao(), pergunta);
            if (!aberta)
                return aberta.error();
            FiltroFuncionarios &filtro = *aberta->filtro;
            movimento::FolhaMovimento &moldura = *aberta->moldura;
            // A verba nova vem da pesquisa de verbas; com OK, a escolhida é a linha atual do catálogo.
            moldura.EscolherVerba = [this] { return EscolherVerba(*m_dm2, DonoDaPesquisa(m_principal.get())); };
            janelas::ContextoJanelaFolha c;
            c.moldura = &moldura;
            c.ui = &m_principal->interacao();
            c.Func = &m_dm2->Func;
            c.Empresas = &m_dm1->Empresas;
            c.perguntarCompetencia = [=] {
                return perguntar(QStringLiteral("Competência"), QStringLiteral("Digite o mês e o ano para folha.  Exemplo: "));
            };
            c.competenciaMudou = [this, &filtro](const QString &nova) {
                m_estado.CompetenciaAtual = nova;
                platform::logFailure(filtro.competencia(nova), u"Folha: funcionários da competência");
            };
            if (!mensal)
                c.imprimir = [=, this, &moldura] {
                    janelas::ContextoImpressaoSemanal ci;
                    ci.ui = &m_principal->interacao();
                    ci.Func = &m_dm2->Func;
                    ci.Itens = &m_dm2->PagQ;
                    ci.PagC = &m_dm2->PagC;
                    ci.Verbas = &m_dm2->Verbas;
                    ci.Fech = &m_dm2->Fech;
                    ci.Empresas = &m_dm1->Empresas;
                    ci.competencia = moldura.competencia();
                    ci.filtrarIntervalo = [&moldura] { return moldura.FiltrarIntervalo(); };
                    ci.visualizar = visualizar;
                    janelas::TFrmImprFolhaHollerithSemQuinz dialogo(ci, m_principal.get());
                    dialogo.exec();
                };
            c.pesquisarFuncionario = pesquisaNaLista(filtro, [&moldura] { return moldura.competencia(); });
            if (mensal)
                c.abrirAfastamentos = [this] {
                    janelas::ContextoFuncionarios cf;
                    cf.dm1 = m_dm1.get();
                    cf.verbas.dm2 = m_dm2.get();
                    cf.verbas.ui = &m_principal->interacao();
                    janelas::TFrmAfastamentosFunc janela(cf, QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                                                : m_principal.get());
                    janela.exec();
                };
            janelas::TFolhaPagamento janela(c, m_principal.get());
            pergunta.setDono(&janela);
            janela.exec();
            return platform::Status{};
        };
    };
    m_principal->registrarJanela(QStringLiteral("TFolhaPagamentoMensal"), folhaDePagamento(movimento::TipoFolha::Mensal));
    m_principal->registrarJanela(QStringLiteral("TFolhaPagamentoSemQuinz"),
                                 folhaDePagamento(movimento::TipoFolha::Semanal));

    m_principal->registrarJanela(QStringLiteral("TFolhaAdiantamento"),
                                 [=, this](const shell::ComandoFolha &, const QString &) -> platform::Status {
                                     auto ab = abertura();
                                     if (platform::Status s = movimento::AbrirTabelasFolha(movimento::AberturaFolha::Adiantamento,
                                                                                 *m_dm1, *m_dm2, *ab);
                                         !s)
                                         return s;
                                     if (!m_dm2->Func.isActive())
                                         if (platform::Status s = m_dm2->Func.open(); !s)
                                             return s;
                                     // O comando abre sem filtro (para conferir se há funcionários); a
                                     // janela mostra só os em atividade (situações 01, 05 e 07), e é a
                                     // esse filtro que ela volta depois de uma geração.
                                     if (platform::Status s = shell::CancelarFiltroFuncionarios(m_dm2->Func); !s)
                                         return s;
                                     FiltroFuncionarios filtro(m_dm2->Func);
                                     janelas::ContextoAdiantamento c;
                                     c.ui = &m_principal->interacao();
                                     c.tabelas = movimento::TabelasDoAdiantamento(*m_dm1, *m_dm2);
                                     c.Empresas = &m_dm1->Empresas;
                                     c.competenciaAtual = m_estado.CompetenciaAtual;
                                     c.perguntarCompetencia = [=](const QString &t, const QString &p) {
                                         return perguntar(t, p);
                                     };
                                     c.filtrarFuncionarios = [&filtro](const QString &comp, const QString &funcionario) {
                                         return filtro.competencia(comp, funcionario);
                                     };
                                     c.competenciaMudou = [this](const QString &comp) { m_estado.CompetenciaAtual = comp; };
                                     // Com a competência fixada na janela principal, a geração não pergunta.
                                     c.competenciaFixada = [this]() -> std::optional<QString> {
                                         if (!m_principal->CkBxFixarCompetencia()->isChecked())
                                             return std::nullopt;
                                         return m_estado.CompetenciaAtual;
                                     };
                                     c.PercVerdadeiro = m_ambiente.PercVerdadeiro;
                                     c.pesquisarFuncionario = pesquisaNaLista(filtro, [] { return QString(); });
                                     c.visualizar = visualizar;
                                     janelas::TFolhaAdiantamento janela(c, m_principal.get());
                                     janela.exec();
                                     return platform::Status{};
                                 });

    const auto folhaDePessoas = [=, this](movimento::FolhaPessoas tipo) {
        return [=, this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            const bool proLabore = tipo == movimento::FolhaPessoas::ProLabore;
            auto ab = abertura();
            if (platform::Status s = movimento::AbrirTabelasFolha(proLabore ? movimento::AberturaFolha::ProLabore
                                                                  : movimento::AberturaFolha::Autonomos,
                                                        *m_dm1, *m_dm2, *ab);
                !s)
                return s;
            janelas::ContextoFolhaPessoas c;
            c.tipo = tipo;
            c.ui = &m_principal->interacao();
            c.tabelas = movimento::TabelasDasPessoas(tipo, *m_dm1, *m_dm2);
            // Cancelada, a pergunta responde vazio, e é a conferência da competência que
            // recusa a resposta vazia, com a sua mensagem.
            c.perguntarCompetencia = [this] {
                return m_principal->FazerPergunta(QStringLiteral("Competência"),
                                                  QStringLiteral("Digite o mês e o ano para folha.  Ex.: ")
                                                      + m_estado.ExemploCompetencia,
                                                  true);
            };
            c.dataPagamento =
                m_configuracao.readString(u"Outros1", u"DtPgtoFolhaProlaboreServicos", QStringLiteral("S")) == u"S";
            c.selecionarEmpresa = [this] { return m_dados->escolherEmpresa(); };
            c.visualizar = visualizar;
            c.escritorio = m_dm1->Contador.isActive() && !m_dm1->Contador.isEmpty()
                               ? m_dm1->Contador.field(folha::campos::Razao_Social).asString()
                               : QString();
            janelas::TFolhaPessoas janela(c, m_principal.get());
            janela.exec();
            return platform::Status{};
        };
    };
    m_principal->registrarJanela(QStringLiteral("TFolhaProLabore"), folhaDePessoas(movimento::FolhaPessoas::ProLabore));
    m_principal->registrarJanela(QStringLiteral("TFolhaServicos"), folhaDePessoas(movimento::FolhaPessoas::Autonomos));

    // Os relatórios das folhas pelo menu "Relatórios": a competência do prólogo do
    // comando (ou perguntada), conferida, na empresa escolhida.
    const auto competenciaRelatorio = [=, this](const QString &dada, const QString &titulo,
                                                const QString &pergunta) -> std::optional<QString> {
        if (dada.isEmpty())
            return perguntar(titulo, pergunta);
        if (!shell::VerComp(m_principal->interacao(), dada, m_estado.ExemploCompetencia))
            return std::nullopt;
        m_estado.CompetenciaAtual = dada;
        return dada;
    };
    m_principal->registrarJanela(
        QStringLiteral("TAdiantamentoImp"),
        [=, this](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            const auto comp = competenciaRelatorio(competencia, QStringLiteral("Competência (para impressão)"),
                                                   QStringLiteral("Digite o mês e o ano para folha.  Exemplo: "));
            if (!comp)
                return {};
            auto ab = abertura();
            if (platform::Status s =
                    movimento::AbrirTabelasFolha(movimento::AberturaFolha::Adiantamento, *m_dm1, *m_dm2, *ab);
                !s)
                return s;
            auto linhas = movimento::LerAdiantamento(m_dm2->Adiantamento, *comp);
            if (!linhas)
                return linhas.error();
            // A folha de adiantamento não se imprime vazia.
            if (linhas->empty())
                return {};
            const auto e = movimento::LerEmpresa(m_dm1->Empresas);
            MarcarCopiasFolha(m_estado, QStringLiteral("FolhaAdiant"), *comp);
            visualizar(movimento::DocumentoAdiantamento(e.razaoSocial, e.endereco + QStringLiteral(", ") + e.numero,
                                                        e.cnpj, e.municipio, *comp, *linhas),
                       QStringLiteral("FOLHA DE ADIANTAMENTO DE SALÁRIOS"));
            return {};
        });
    const auto relatorioDePessoas = [=, this](movimento::FolhaPessoas tipo, bool recibo) {
        return [=, this](const shell::ComandoFolha &, const QString &competencia) -> platform::Status {
            const bool proLabore = tipo == movimento::FolhaPessoas::ProLabore;
            const auto comp = competenciaRelatorio(
                competencia, recibo ? QStringLiteral("Competência - Recibo de Pro-Labore") : QStringLiteral("Competência"),
                recibo ? QStringLiteral("Digite o mês e o ano para impressão. Exemplo: ")
                       : QStringLiteral("Digite o mês e o ano para folha.  Exemplo: "));
            if (!comp)
                return {};
            auto ab = abertura();
            if (platform::Status s = movimento::AbrirTabelasFolha(proLabore ? movimento::AberturaFolha::ProLabore
                                                                            : movimento::AberturaFolha::Autonomos,
                                                                  *m_dm1, *m_dm2, *ab);
                !s)
                return s;
            platform::db::Table &folha = proLabore ? m_dm2->ProLabore : m_dm2->ServAuton;
            FiltroRelatorio filtro(folha);
            const QString c = *comp;
            platform::Status aplicado;
            if (recibo) {
                const QDate inicio = QDate::fromString(QStringLiteral("01/") + c, QStringLiteral("dd/MM/yy"))
                                         .addYears(c.mid(3).toInt() < 50 ? 100 : 0);
                const QDate fim = inicio.addMonths(1).addDays(-1);
                aplicado = filtro.aplicar([inicio, fim](platform::db::Dataset &d) {
                    const QDate data = d.field(folha::campos::Data).asDate();
                    return data.isValid() && data >= inicio && data <= fim;
                });
            } else {
                aplicado = filtro.aplicar([c](platform::db::Dataset &d) {
                    return d.field(folha::campos::Competencia_SemAcento).asString().trimmed() == c;
                });
            }
            if (!aplicado)
                return aplicado;
            const QString escritorio = m_dm1->Contador.isActive() && !m_dm1->Contador.isEmpty()
                                           ? m_dm1->Contador.field(folha::campos::Razao_Social).asString()
                                           : QString();
            MarcarCopiasFolha(m_estado,
                              recibo      ? QStringLiteral("ReciboProLabore")
                              : proLabore ? QStringLiteral("FolhaProLabore")
                                          : QStringLiteral("FolhaAuton"),
                              c);
            if (recibo) {
                // Cancelada, a pergunta fica na proposta; o número fica entre 1 e 2.
                const auto copias = m_principal->interacao().perguntarComProposta(
                    QStringLiteral("Quantidade de cópias do recibo"),
                    QStringLiteral("Confirme a quantidade de cópias (máximo 2):"), QStringLiteral("1"));
                bool inteiro = true;
                const int vias = copias ? copias->trimmed().toInt(&inteiro) : 1;
                // Uma resposta que não é número encerra o comando, sem recibo.
                if (!inteiro) {
                    m_principal->interacao().erro(platform::text::BrFormat::notAnInteger(*copias));
                    return platform::ui::silentAbort();
                }
                visualizar(movimento::DocumentoRecibosProLabore(folha, m_dm2->Socios, m_dm1->Empresas, vias),
                           QStringLiteral("Recibo de Pro-Labore"));
            }
            else
                visualizar(movimento::DocumentoFolhaPessoas(tipo, folha, m_dm1->Empresas, escritorio, c),
                           proLabore ? QStringLiteral("FOLHA DE PRO-LABORE") : QStringLiteral("FOLHA DE AUTONÔMOS"));
            return {};
        };
    };
    m_principal->registrarJanela(QStringLiteral("TFormProLabore"),
                                 relatorioDePessoas(movimento::FolhaPessoas::ProLabore, false));
    m_principal->registrarJanela(QStringLiteral("TFormServicos"),
                                 relatorioDePessoas(movimento::FolhaPessoas::Autonomos, false));
    m_principal->registrarJanela(QStringLiteral("TQRProLab"), relatorioDePessoas(movimento::FolhaPessoas::ProLabore, true));
}

} // namespace folha::integracao
