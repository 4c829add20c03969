// Os resumos da folha e os relatórios diversos ligados aos destinos dos menus: o
// resumo por verba, a ficha financeira por funcionário, o resumo para a DIRF e os
// catorze modelos dos relatórios diversos, todos mostrados na visualização.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/emaillog.h"
#include "common/janelas/janelaprevia.h"
#include "common/maladireta/janelas/tfrmmailing.h"
#include "common/relatoriosusuario/janelas/tfrmestatisticauso.h"
#include "common/relatoriosusuario/janelas/tfrmestatisticausoporempresa.h"
#include "common/relatoriosusuario/janelas/tfrmmeusrelatorios.h"
#include "common/relatoriosusuario/registrouso.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/fechamentomes.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/relatorios/janelas/janelasrelatorios.h"
#include "folha/shell/competencia.h"
#include "folha/shell/estadofolha.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/ui/inputbox.h"

#include <QApplication>
#include <QDir>

namespace folha::integracao {

namespace {

using platform::Status;
namespace cf = folha::campos;

QString textoDaTabelaRelatorios(platform::db::Table &t, const QString &campo)
{
    return t.isActive() && !t.isEmpty() ? t.field(campo).asString() : QString();
}

} // namespace

void ProgramaFolha::registrarJanelasRelatorios()
{
    // O registro de uso: cada item do menu conta na competência atual, quando as
    // tabelas de uso existem na pasta de instalação.
    m_principal->comandos().aoUsarMenu([this](const QString &legenda, const QString &competencia) {
        comum::ContextoRegistroUso ctx;
        ctx.info1 = &m_dm1->Info1;
        ctx.info2 = &m_dm1->Info2;
        ctx.contabilista = [this] { return textoDaTabelaRelatorios(m_dm1->Contador, cf::Razao_Social); };
        ctx.fotografar = [this] { return comum::FotografarUso(m_sessao, m_pastas.dados); };
        platform::logFailure(comum::RegistrarUso(ctx, legenda, competencia, QStringLiteral("M")),
                             u"Registro de uso");
    });
    m_principal->registrarJanela(QStringLiteral("TFrmEstatisticaUso"), [this](const shell::ComandoFolha &,
                                                                            const QString &) {
        comum::janelas::TFrmEstatisticaUso janela(
            [this] { return comum::ContarEstatisticaGeral(m_sessao, m_pastas.dados); }, m_principal.get());
        janela.exec();
        return Status();
    });
    // Os cálculos da folha de uma empresa, ou de todas, numa competência.
    m_principal->registrarJanela(QStringLiteral("TFrmEstatisticaUsoPorEmpresa"), [this](const shell::ComandoFolha &,
                                                                                      const QString &) {
        comum::janelas::ContextoEstatistica ctx;
        ctx.sessao = &m_sessao;
        ctx.livros = comum::CalculosFolhaEstatistica();
        ctx.empresaAtual = [this] {
            return std::make_pair(m_dm1->CodigoEmpresa(), textoDaTabelaRelatorios(m_dm1->Empresas, cf::Razao_Social));
        };
        ctx.haEmpresas = [this] { return m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty(); };
        ctx.escolherEmpresa = [this](QWidget *) { escolherEmpresa(); };
        ctx.codigosEmpresas = [this] {
            QStringList codigos;
            platform::db::Table &e = m_dm1->Empresas;
            if (!e.isActive() || e.isEmpty())
                return codigos;
            const auto marca = e.bookmark();
            platform::logFailure(e.first(), u"Estatística de uso: empresas");
            while (!e.eof()) {
                codigos << e.field(cf::Codigo).asString().trimmed();
                if (!platform::logFailure(e.next(), u"Estatística de uso: empresas"))
                    break;
            }
            platform::logFailure(e.gotoBookmark(marca), u"Estatística de uso: empresa atual");
            return codigos;
        };
        ctx.dadosEmpresa = [this] {
            const auto c = [this](const QString &campo) { return textoDaTabelaRelatorios(m_dm1->Empresas, campo); };
            comum::EmpresaEstatistica e;
            e.cnpj = c(cf::CGC_MF);
            e.razaoSocial = c(cf::Razao_Social);
            e.endereco = c(cf::Endereco);
            e.numero = c(cf::Numero);
            e.complemento = c(cf::Complemento);
            e.bairro = c(cf::Bairro);
            e.municipio = c(cf::Municipio);
            e.uf = c(cf::UF);
            e.cep = c(cf::Cep);
            return e;
        };
        ctx.mostrar = [this](platform::report::Document doc, QWidget *dono) {
            comum::MostrarPrevia(std::move(doc), ContextoPreviaFolha(m_estado, *m_dm1), true, dono);
        };
        comum::janelas::PeriodoCompetencia periodo;
        periodo.inicial = [this] { return m_estado.CompetenciaAtual; };
        periodo.anterior = &shell::CompetenciaAnteriorCurta;
        periodo.proxima = &shell::ProximaCompetenciaCurta;
        periodo.valida = [](const QString &comp) {
            return !shell::ErroCompetencia(comp, QString::fromUtf16(shell::kExemploCompetencia));
        };
        periodo.contar = [this](const QString &codigo, const QString &comp) {
            return comum::ContarCalculosFolha(m_sessao, QDir(m_pastas.dados).filePath(codigo), codigo, comp);
        };
        ctx.competencia = std::move(periodo);
        comum::janelas::TFrmEstatisticaUsoPorEmpresa janela(std::move(ctx), m_principal.get());
        janela.exec();
        return Status();
    });
    // "Meus relatórios": os relatórios do escritório sobre a empresa, o escritório
    // e o funcionário atuais.
    // A mala direta pela conta de e-mail do escritório; cada envio vai para o histórico.
    m_principal->registrarJanela(QStringLiteral("TFrmMailing"), [this](const shell::ComandoFolha &, const QString &) {
        auto ctx = comum::janelas::ContextoMailingDaConta(QString::fromUtf16(shell::kChaveConfiguracao),
                                                          comum::ArquivoEmailLogFolha());
        ctx.haEmpresas = [this] { return m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty(); };
        ctx.empresasEmEdicao = [this] { return m_dm1->Empresas.isEditing(); };
        // O "Sim" à conta de e-mail não configurada: as preferências, modal.
        ctx.abrirPreferencias = [this](QWidget *) { m_principal->abrirJanela(QStringLiteral("TSETUP")); };
        ctx.escolherEmpresa = [this](QWidget *) -> std::optional<std::pair<QString, QString>> {
            if (!escolherEmpresa() || !m_dm1->Empresas.isActive() || m_dm1->Empresas.isEmpty())
                return std::nullopt;
            return std::make_pair(m_dm1->CodigoEmpresa(), textoDaTabelaRelatorios(m_dm1->Empresas, cf::Razao_Social));
        };
        for (platform::db::Table *t : {&m_dm1->TbMailing, &m_dm1->TbGrpMail, &m_dm1->TbEmail})
            if (!t->isActive())
                if (Status s = t->open(); !s)
                    return s;
        comum::janelas::TFrmMailing janela(m_dm1->TbMailing, m_dm1->TbGrpMail, m_dm1->TbEmail, std::move(ctx),
                                           m_principal.get());
        janela.exec();
        return Status();
    });
    m_principal->registrarJanela(QStringLiteral("TFrmMeusRelatorios"), [this](const shell::ComandoFolha &,
                                                                            const QString &) {
        comum::janelas::ContextoMeusRelatorios ctx;
        ctx.pastaRelatorios =
            platform::settings::Paths::nativePath(u"C:\\Jub\\Vezav\\RltrUser").valueOr(QString());
        // A pasta só serve de ponto de partida da escolha do arquivo.
        if (!ctx.pastaRelatorios.isEmpty())
            (void)platform::settings::makeFolder(ctx.pastaRelatorios);
        ctx.escolherEmpresa = [this](QWidget *) { return escolherEmpresa(); };
        ctx.escolherFuncionario = [this](QWidget *dono) {
            janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, dono);
            return pesquisa.exec() == QDialog::Accepted && m_dm2->Func.isActive() && !m_dm2->Func.isEmpty();
        };
        ctx.campos = comum::janelas::CamposDeDatasets({{QStringLiteral("Empresas"), &m_dm1->Empresas},
                                                       {QStringLiteral("Contador"), &m_dm1->Contador},
                                                       {QStringLiteral("Funcionario"), &m_dm2->Func}});
        ctx.mostrar = [this](platform::report::Document doc, QWidget *dono) {
            comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
            comum::JanelaPrevia previa(doc, contexto, dono);
            previa.setWindowTitle(comum::LegendaPrevia(doc.title, doc.pageCount()));
            previa.exec();
        };
        comum::janelas::TFrmMeusRelatorios janela(m_dm2->TbMenuUsr1, m_dm2->TbMenuUsr2, std::move(ctx),
                                                  m_principal.get());
        janela.exec();
        return Status();
    });

    const auto contexto = [this]() {
        janelas::ContextoRelatorios c;
        c.sessao = &m_sessao;
        c.pastaDados = m_pastas.dados;
        c.codigoEmpresa = m_dm1->CodigoEmpresa();
        c.razaoSocial = textoDaTabelaRelatorios(m_dm1->Empresas, cf::Razao_Social);
        const QString cgc = textoDaTabelaRelatorios(m_dm1->Empresas, cf::CGC_MF).trimmed();
        c.cgcCei = cgc.isEmpty() ? textoDaTabelaRelatorios(m_dm1->Empresas, cf::CEI_INSS) : cgc;
        c.ui = &m_principal->interacao();
        c.competenciaAtual = m_estado.CompetenciaAtual;
        c.definirCompetencia = [this](const QString &comp) { m_estado.CompetenciaAtual = comp; };
        c.mostrarRelatorio = [this](platform::report::Document doc, QWidget *dono) {
            comum::MostrarPrevia(std::move(doc), ContextoPreviaFolha(m_estado, *m_dm1), true, dono);
        };
        c.verbaInicial = textoDaTabelaRelatorios(m_dm2->Verbas, cf::Codigo_SemAcento).trimmed();
        c.descricaoVerbaInicial = textoDaTabelaRelatorios(m_dm2->Verbas, cf::Descricao);
        c.escolherVerba = [this](QWidget *dono) -> std::optional<std::pair<QString, QString>> {
            janelas::TPesquisaVerba pesquisa(*m_dm2, dono);
            if (pesquisa.exec() != QDialog::Accepted || !m_dm2->Verbas.isActive() || m_dm2->Verbas.isEmpty())
                return std::nullopt;
            return std::make_pair(m_dm2->Verbas.field(cf::Codigo_SemAcento).asString().trimmed(),
                                  m_dm2->Verbas.field(cf::Descricao).asString());
        };
        c.escolherFuncionario = [this](QWidget *dono) -> std::optional<QString> {
            janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, dono);
            if (pesquisa.exec() != QDialog::Accepted || !m_dm2->Func.isActive() || m_dm2->Func.isEmpty())
                return std::nullopt;
            return m_dm2->Func.field(cf::Codigo_do_funcionario).asString().trimmed();
        };
        c.escolherEmpresa = [this](QWidget *) -> std::optional<janelas::ContextoRelatorios::EmpresaEscolhida> {
            if (!escolherEmpresa() || !m_dm1->Empresas.isActive() || m_dm1->Empresas.isEmpty())
                return std::nullopt;
            janelas::ContextoRelatorios::EmpresaEscolhida e;
            e.codigo = m_dm1->CodigoEmpresa();
            e.razaoSocial = textoDaTabelaRelatorios(m_dm1->Empresas, cf::Razao_Social);
            // Os funcionários da empresa na ordem do código: o primeiro e o último.
            platform::db::Query q(&m_sessao);
            q.setDatabaseName(m_pastas.dados);
            q.setSql(QStringLiteral("SELECT T.\"") + QString(cf::Codigo_do_funcionario)
                     + QStringLiteral("\" AS Cod FROM \"FUNC.DB\" T WHERE T.\"") + QString(cf::Codigo_da_empresa)
                     + QStringLiteral("\" = :CodEmpresa ORDER BY T.\"") + QString(cf::Codigo_do_funcionario)
                     + QStringLiteral("\""));
            q.setParam(QStringLiteral("CodEmpresa"), e.codigo);
            if (platform::Status s = q.open(); !s) {
                m_principal->interacao().mensagem(s.error().text());
                return e;
            }
            if (platform::Status s = q.first(); s && !q.isEmpty()) {
                e.primeiroFuncionario = q.field(QStringLiteral("Cod")).asString().trimmed();
                platform::logFailure(q.last(), u"Relatórios diversos: último funcionário");
                e.ultimoFuncionario = q.field(QStringLiteral("Cod")).asString().trimmed();
            }
            return e;
        };
        c.guardarPeriodoVerba = [this](const QString &inicial, const QString &final) {
            platform::logFailure(m_configuracao.writeString(u"Outros1", u"DtInicResumoVerbaPer", inicial),
                                 u"Resumo por verba: competência inicial");
            platform::logFailure(m_configuracao.writeString(u"Outros1", u"DtFinlResumoVerbaPer", final),
                                 u"Resumo por verba: competência final");
        };
        c.perguntarDataDeclaracao = [](QWidget *dono) {
            return platform::ui::inputQuery(dono, QStringLiteral("Data da Declaração"),
                                            QStringLiteral("Informe a data no formato dd/mm/aaaa:"),
                                            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        };
        return c;
    };

    m_principal->registrarJanela(QStringLiteral("TFrmResumoPorVerba"),
                                 [this, contexto](const shell::ComandoFolha &, const QString &) {
                                     if (!m_dm2->Verbas.isActive())
                                         if (Status s = m_dm2->Verbas.open(); !s)
                                             return s;
                                     janelas::TFrmResumoPorVerba janela(contexto(), m_principal.get());
                                     janela.exec();
                                     return Status();
                                 });
    m_principal->registrarJanela(QStringLiteral("TFrmResumoDirf"),
                                 [this, contexto](const shell::ComandoFolha &, const QString &) {
                                     janelas::TFrmResumoFechamento janela(contexto(), true, m_principal.get());
                                     janela.exec();
                                     return Status();
                                 });
    m_principal->registrarJanela(QStringLiteral("TFormResumoPorFunc"),
                                 [this, contexto](const shell::ComandoFolha &, const QString &) {
                                     // Sem a pasta da empresa ou sem a folha mensal dela, a janela não abre.
                                     const QString codigo = m_dm1->CodigoEmpresa();
                                     const QString pasta = QDir(m_pastas.dados).filePath(codigo);
                                     auto mensal = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Paga"), codigo);
                                     if (!mensal || !QDir(pasta).exists()
                                         || !platform::db::TableFile(pasta, *mensal).exists()) {
                                         m_principal->interacao().mensagem(fechamento::MensagemEmpresaSemTabelas());
                                         return Status();
                                     }
                                     janelas::TFrmResumoFechamento janela(contexto(), false, m_principal.get());
                                     janela.exec();
                                     return Status();
                                 });
    m_principal->registrarJanela(QStringLiteral("TFormSelec"), [this, contexto](const shell::ComandoFolha &,
                                                                               const QString &) {
        janelas::TFormSelec janela(contexto(), m_principal.get());
        janela.exec();
        return Status();
    });
}

} // namespace folha::integracao
