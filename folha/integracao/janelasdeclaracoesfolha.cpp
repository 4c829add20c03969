// Os arquivos do governo da folha ligados aos seus destinos no menu: a exportação
// para a SEFIP (as empresas do código escolhidas no diálogo de filtragem, lembradas
// em EmprSel.log), a da RAIS da empresa atual e o acúmulo das contribuições
// sindicais do ano com a lista das verbas usadas no ano. Os programas do governo são os das preferências (seção
// "Outros1"), iniciados com o caminho do programa e nenhum texto de comando.
#include "folha/integracao/programafolha.h"

#include "folha/cadastros/janelas/seletorempresafolha.h"
#include "common/regras/pastagravacao.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/selecaoempresas.h"
#include "folha/integracao/escolhaverba.h"
#include "folha/integracao/previafolha.h"
#include "folha/rais/janelas/janelarais.h"
#include "folha/sefip/tabelasintermediarias.h"
#include "folha/sefip/janelas/janelasefip.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>

namespace folha::integracao {

namespace {

bool programaExiste(const QString &programa) { return QFileInfo(programa).isFile(); }

platform::Status iniciarPrograma(const QString &programa)
{
    if (!programaExiste(programa))
        return platform::makeError(QStringLiteral("Programa não encontrado."), programa);
    if (!QProcess::startDetached(programa, {}, QFileInfo(programa).absolutePath()))
        return platform::makeError(QStringLiteral("Não foi possível iniciar o programa."), programa);
    return {};
}

/// A pasta do programa da Sefip: a de "Arquivos de programas" quando o programa está
/// lá, senão C:\Caixa\Sefip\.
QString pastaSefip()
{
    const QString programas = QStringLiteral("C:\\Arquivos de programas\\CAIXA\\SEFIP\\");
    const QString programa =
        platform::settings::Paths::nativePath(programas + QStringLiteral("Sefip.exe")).valueOr(QString());
    if (!programa.isEmpty() && QFileInfo(programa).isFile())
        return programas;
    return QStringLiteral("C:\\Caixa\\Sefip\\");
}

std::optional<QString> escolherGravacao(const QString &titulo, const QString &pasta, const QString &nome,
                                        const QString &filtro)
{
    const QString inicio = QDir(pasta.isEmpty() ? QDir::homePath() : pasta).filePath(nome);
    const QString caminho = QFileDialog::getSaveFileName(QApplication::activeModalWidget(), titulo, inicio, filtro,
                                                         nullptr, QFileDialog::DontConfirmOverwrite);
    if (caminho.isEmpty())
        return std::nullopt;
    return caminho;
}

} // namespace

void ProgramaFolha::registrarJanelasDeclaracoes()
{
    namespace cf = folha::campos;
    const auto empresaAtual = [this] {
        const bool ha = m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty();
        return std::pair<QString, QString>(m_dm1->CodigoEmpresa(),
                                           ha ? m_dm1->Empresas.field(cf::Razao_Social).asString().trimmed() : QString());
    };

    m_principal->registrarJanela(
        QStringLiteral("TExportaSefip"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            const QString secao = QStringLiteral("Outros1");
            const QString emprSel = QDir(m_pastas.instalacao).filePath(QStringLiteral("EmprSel.log"));
            janelas::ContextoSefip c;
            c.ui = &m_principal->interacao();
            c.competencia = m_estado.CompetenciaAtual;
            c.competenciaMudou = [this](const QString &comp) { m_estado.CompetenciaAtual = comp; };
            c.codigoGravado = m_configuracao.readString(secao, u"Sefip_Cod", QStringLiteral("115"));
            c.modalidadeGravada = m_configuracao.readString(secao, u"Sefip_Mod", QStringLiteral("0"));
            c.gravarOpcoes = [this, secao](const QString &codigo, const QString &modalidade) {
                platform::logFailure(m_configuracao.writeString(secao, u"Sefip_Cod", codigo), u"Sefip: Sefip_Cod");
                platform::logFailure(m_configuracao.writeString(secao, u"Sefip_Mod", modalidade), u"Sefip: Sefip_Mod");
            };
            c.empresasDoCodigo = [this](const QString &codigo) {
                return sefip::EmpresasDoCodigoSefip(m_sessao, m_pastas.dados, codigo);
            };
            c.lerSelecaoAnterior = [emprSel]() -> std::optional<QStringList> {
                if (!QFileInfo::exists(emprSel))
                    return std::nullopt;
                return cadastros::LerEmprSel(emprSel);
            };
            c.selecionarEmpresas = [emprSel](const QStringList &disponiveis,
                                             const QStringList &selecionadas) -> std::optional<QStringList> {
                return folha::janelas::FiltrarEmpresasGravando(QApplication::activeModalWidget(), disponiveis, selecionadas,
                                                        emprSel);
            };
            c.exportar = [this](const QStringList &codigos, const sefip::OpcoesSefip &op,
                                const std::function<void(const QString &, int)> &andamento) {
                std::vector<sefip::EntradaEmpresaSefip> entradas;
                for (int i = 0; i < codigos.size(); ++i) {
                    const sefip::EntradaEmpresaSefip lida =
                        sefip::LerEmpresaSefip(m_sessao, m_pastas.dados, codigos.at(i), op.competencia);
                    // A linha das informações adicionais da data de referência fica para a
                    // janela que as edita, como a do resumo da folha.
                    if (const platform::Status s = sefip::AcrescentarAdicionalSefip(
                            m_sessao, m_pastas.dados, codigos.at(i), lida.razaoSocial, op.competencia, op.salario13);
                        !s && lida.dados)
                        entradas.push_back({lida.codigo, lida.razaoSocial, std::nullopt, s.error().text()});
                    else
                        entradas.push_back(lida);
                    andamento(codigos.at(i) + QStringLiteral(" - ") + entradas.back().razaoSocial, i + 1);
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
                auto contador = sefip::LerContadorSefip(m_sessao, m_pastas.dados);
                if (!contador) {
                    sefip::ResultadoSefip r;
                    for (const QString &codigo : codigos)
                        r.recusadas.push_back({codigo, {}, contador.error().text()});
                    return r;
                }
                sefip::ResultadoSefip r = sefip::MontarArquivoSefip(*contador, entradas, op);
                // As linhas ficam nas tabelas intermediárias até a exportação seguinte.
                if (const platform::Status s = sefip::GuardarNasTabelasIntermediarias(
                        m_sessao, m_pastas.dados, sefip::TabelasIntermediariasSefip(), r.linhas,
                        sefip::TabelaDaLinhaSefip, sefip::CamposForaDaLinhaSefip());
                    !s)
                    r.avisos << QStringLiteral("As tabelas intermediárias da Sefip não foram gravadas: ")
                                    + s.error().text();
                // A exportação refaz os campos de movimentação dos funcionários no cadastro.
                if (const platform::Status s = sefip::GravarMovimentacaoSefip(m_sessao, m_pastas.dados, r.movimentos); !s)
                    r.avisos << QStringLiteral("Os campos de movimentação dos funcionários não foram gravados: ")
                                    + s.error().text();
                return r;
            };
            c.escolherArquivo = [this, secao] {
                return escolherGravacao(QStringLiteral("Exportação para Sefip"),
                                        comum::PastaInicialGravacao(
                                            m_configuracao.readString(secao, u"Sefip_Pasta"), pastaSefip()),
                                        QStringLiteral("SEFIP.RE"),
                                        QStringLiteral("Arquivo Sefip (*.re)"));
            };
            c.cnpjFornecedor = m_configuracao.readString(secao, u"Sefip_CnpjFornecedor");
            c.programaSefip = m_configuracao.readString(secao, u"Sefip_Programa");
            c.programaConectividade = m_configuracao.readString(secao, u"Conectividade_Programa");
            c.programaExiste = programaExiste;
            c.iniciarPrograma = iniciarPrograma;
            janelas::TExportaSefip janela(std::move(c), m_principal.get());
            janela.exec();
            return platform::Status{};
        });

    m_principal->registrarJanela(
        QStringLiteral("TExportaRais"),
        [this, empresaAtual](const shell::ComandoFolha &, const QString &) -> platform::Status {
            janelas::ContextoRais c;
            c.ui = &m_principal->interacao();
            c.empresaAtual = empresaAtual;
            c.escolherEmpresa = [this] { return escolherEmpresa(); };
            c.municipioDaEmpresa = [this]() -> QString {
                if (!m_dm1->Empresas.isActive() || m_dm1->Empresas.isEmpty())
                    return {};
                return rais::CodigoMunicipio(m_sessao, m_pastas.dados,
                                             m_dm1->Empresas.field(folha::campos::Municipio).asString())
                    .valueOr(QString());
            };
            c.lerDados = [this](int ano) { return rais::LerDadosRais(m_sessao, m_pastas.dados, m_dm1->CodigoEmpresa(), ano); };
            c.guardarTabelas = [this](const QStringList &linhas) {
                return sefip::GuardarNasTabelasIntermediarias(m_sessao, m_pastas.dados, rais::TabelasIntermediariasRais(),
                                                              linhas, rais::TabelaDaLinhaRais);
            };
            c.escolherArquivo = [this] {
                return escolherGravacao(QStringLiteral("Exportação para Rais"),
                                        comum::PastaInicialGravacao(
                                            m_configuracao.readString(u"Outros1", u"Rais_Pasta"), QStringLiteral("C:\\")),
                                        QStringLiteral("RAIS.TXT"),
                                        QStringLiteral("Arquivo Rais (*.txt)"));
            };
            c.anoAtual = QDate::currentDate().year();
            c.hoje = QDate::currentDate();
            janelas::TExportaRais janela(std::move(c), m_principal.get());
            janela.exec();
            return platform::Status{};
        });

    m_principal->registrarJanela(
        QStringLiteral("TFrmAcumularContribSindic"),
        [this, empresaAtual](const shell::ComandoFolha &, const QString &) -> platform::Status {
            janelas::ContextoAcumularContrib c;
            c.ui = &m_principal->interacao();
            c.empresaAtual = empresaAtual;
            c.escolherEmpresa = [this] { return escolherEmpresa(); };
            c.pesquisarVerba = [this](QWidget *dono) -> std::optional<QString> {
                if (!m_dm2->Verbas.isActive()
                    && !platform::logFailure(m_dm2->Verbas.open(), u"Rais: cadastro de verbas"))
                    return std::nullopt;
                const auto verba = EscolherVerba(*m_dm2, dono);
                if (!verba)
                    return std::nullopt;
                return verba->codigo;
            };
            c.acumular = [this](int ano, const rais::VerbasContribuicao &verbas, bool zerar) {
                platform::Status s =
                    rais::AcumularContribuicoes(m_sessao, m_pastas.dados, m_dm1->CodigoEmpresa(), ano, verbas, zerar);
                if (s && m_dm2->Func.isActive())
                    platform::logFailure(m_dm2->Func.refresh(), u"Rais: releitura dos funcionários");
                return s;
            };
            janelas::TFrmAcumularContribSindic janela(std::move(c), m_principal.get());
            janela.exec();
            return platform::Status{};
        });

    m_principal->registrarJanela(
        QStringLiteral("TFrmListarVerbasAnoBase"),
        [this, empresaAtual](const shell::ComandoFolha &, const QString &) -> platform::Status {
            janelas::ContextoListarVerbas c;
            c.ui = &m_principal->interacao();
            c.empresaAtual = empresaAtual;
            c.escolherEmpresa = [this] { return escolherEmpresa(); };
            c.verbas = [this](int ano) { return rais::VerbasUsadasNoAno(m_sessao, m_pastas.dados, m_dm1->CodigoEmpresa(), ano); };
            c.visualizar = [this](const platform::report::Document &doc, const QString &titulo) {
                comum::JanelaPrevia previa(doc, ContextoPreviaFolha(m_estado, *m_dm1), QApplication::activeModalWidget());
                previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
                previa.exec();
            };
            janelas::TFrmListarVerbasAnoBase janela(std::move(c), m_principal.get());
            janela.exec();
            return platform::Status{};
        });
}

} // namespace folha::integracao
