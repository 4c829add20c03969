// As guias da folha ligadas aos destinos dos menus: o controle mensal da GPS da
// empresa (com o recálculo e o demonstrativo), a guia GPS da empresa, a dos sócios e
// os DARF da folha, todos impressos pela visualização.
#include "folha/integracao/programafolha.h"
#include "folha/dados/exibicaocampos.h"
#include "folha/integracao/previafolha.h"

#include "common/guias/impressaodarf.h"
#include "common/interacao/interacao.h"
#include "common/janelas/emaillog.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/senhamenu.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/guias/janelas/janelasguias.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"

#include <QDir>

namespace folha::integracao {

namespace {

namespace cf = folha::campos;

QString codigoEmpresaAtual(platform::db::Table &empresas)
{
    return empresas.isActive() && !empresas.isEmpty() ? empresas.field(cf::Codigo).asString().trimmed() : QString();
}

// As empresas do cadastro na ordem dele, a partir da atual (ou da primeira).
std::vector<guias::EmpresaGps> empresasDaGuia(platform::db::Table &empresas, bool daAtual)
{
    std::vector<guias::EmpresaGps> todas;
    const QString atual = codigoEmpresaAtual(empresas);
    const auto marca = empresas.bookmark();
    for (auto s = empresas.first(); s && !empresas.eof() && !empresas.isEmpty(); s = empresas.next())
        todas.push_back(guias::LerEmpresaGps(empresas));
    platform::logFailure(empresas.gotoBookmark(marca), u"GPS: volta à empresa atual");
    if (!daAtual)
        return todas;
    auto it = std::find_if(todas.begin(), todas.end(), [&](const guias::EmpresaGps &e) { return e.codigo == atual; });
    return std::vector<guias::EmpresaGps>(it, todas.end());
}

} // namespace

void ProgramaFolha::registrarJanelasGuias()
{
    const auto visualizar = [this](const platform::report::Document &doc, const QString &titulo) {
        // As cópias em imagem das páginas seguem a marca posta no estado (vazia: nenhuma).
        const comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
        comum::JanelaPrevia previa(doc, contexto, QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                                    : m_principal.get());
        previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
        previa.exec();
    };
    const auto conferir = [this](const QString &comp) {
        if (!shell::VerComp(m_principal->interacao(), comp, m_estado.ExemploCompetencia))
            return false;
        m_estado.CompetenciaAtual = comp;
        return true;
    };

    // O demonstrativo da GPS acumulada: todas as linhas do controle da empresa, em ordem de data.
    const auto demonstrativo = [=, this](const QString &codigo, const guias::EmpresaGps &empresa) {
        auto controle = guias::LerControleGps(m_sessao, m_pastas.dados, codigo);
        if (!controle) {
            m_principal->interacao().mensagem(controle.error().text());
            return;
        }
        visualizar(guias::DemonstrativoGps(empresa, *controle, QDateTime::currentDateTime()),
                   QStringLiteral("DEMONSTRATIVO DE GPS ACUMULADA"));
    };
    m_principal->registrarJanela(QStringLiteral("TGpsDemonstra"), [=, this](const shell::ComandoFolha &,
                                                                             const QString &) {
        const QString codigo = codigoEmpresaAtual(m_dm1->Empresas);
        if (!codigo.isEmpty())
            demonstrativo(codigo, guias::LerEmpresaGps(m_dm1->Empresas));
        return platform::Status();
    });

    // O controle mensal da GPS da empresa escolhida no seletor.
    m_principal->registrarJanela(QStringLiteral("TGPSAcumEmp"), [=, this](const shell::ComandoFolha &, const QString &) {
        // A senha do menu do programa, pedida a cada abertura do controle.
        common::tabelas::SenhaMenu senha(m_configuracao);
        if (senha.definida()) {
            common::Interacao &ui = m_principal->interacao();
            const auto digitada =
                ui.perguntar(QStringLiteral("Segurança"), QStringLiteral("Digite sua senha de 4 dígitos:"), true);
            if (!digitada || !senha.confere(*digitada)) {
                ui.erro(QStringLiteral("Senha inválida!  Entre em contato\r com o administrador do sistema. "));
                return platform::Status();
            }
        }
        const QString codigo = codigoEmpresaAtual(m_dm1->Empresas);
        auto arquivo = common::tabelas::NomeArquivoEmpresa(QStringLiteral("PSAC"), codigo);
        if (!arquivo || codigo.isEmpty())
            return platform::Status();
        platform::db::Table psac(&m_sessao);
        psac.setDatabaseName(QDir(m_pastas.dados).filePath(codigo));
        psac.setTableName(*arquivo);
        // As regras e a exibição do controle (a máscara da data) são as do conjunto PSAC.
        psac.setName(QStringLiteral("PSAC"));
        dados::LigarRegrasPsac(psac);
        dados::AplicarExibicoesCampos({&psac});
        if (platform::Status s = psac.setIndexName(QStringLiteral("DATA INDEX")); !s)
            return s;
        if (platform::Status s = psac.open(); !s) {
            m_principal->interacao().mensagem(s.error().text());
            return platform::Status();
        }
        platform::logFailure(psac.last(), u"GPS: última linha do controle");
        const guias::EmpresaGps empresa = guias::LerEmpresaGps(m_dm1->Empresas);
        janelas::TGPSAcumEmp::Acoes acoes;
        acoes.recalcular = [this, &psac] {
            platform::Status s = guias::RecalcularGps(psac);
            if (s)
                s = psac.refresh();
            if (!s)
                m_principal->interacao().mensagem(s.error().text());
            return s;
        };
        acoes.demonstrativo = [=] { demonstrativo(codigo, empresa); };
        janelas::TGPSAcumEmp janela(psac, codigo, empresa.razaoSocial, acoes, m_principal.get());
        janela.exec();
        if (psac.isEditing())
            platform::logFailure(psac.post(), u"GPS: gravação do controle");
        return platform::Status();
    });

    // A guia da empresa (e das seguintes).
    m_principal->registrarJanela(QStringLiteral("TFechaGPS"), [=, this](const shell::ComandoFolha &, const QString &) {
        janelas::ContextoFechaGPS c;
        c.empresaAtual = [this] {
            return std::make_pair(codigoEmpresaAtual(m_dm1->Empresas),
                                  m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                      ? m_dm1->Empresas.field(cf::Razao_Social).asString()
                                      : QString());
        };
        c.escolherEmpresa = [this] { return escolherEmpresa(); };
        c.conferirCompetencia = conferir;
        c.mensagem = [this](const QString &t) { m_principal->interacao().mensagem(t); };
        c.competencia = m_estado.CompetenciaAtual;
        c.subsequentes = m_configuracao.readString(u"Telas", u"GpsEmpresasSubsequentes", QStringLiteral("N")) == u"S";
        c.abaixoDoMinimo = m_configuracao.readString(u"Telas", u"GpsValorInferior", QStringLiteral("N")) == u"S";
        c.montar = [this](const guias::PedidoGuiaEmpresa &p,
                          bool subsequentes) -> platform::Result<std::vector<guias::GuiaGps>> {
            const auto empresas = empresasDaGuia(m_dm1->Empresas, true);
            std::vector<guias::GuiaGps> r;
            for (size_t i = 0; i < (subsequentes ? empresas.size() : std::min<size_t>(1, empresas.size())); ++i) {
                const guias::EmpresaGps &e = empresas[i];
                auto arquivo = common::tabelas::NomeArquivoEmpresa(QStringLiteral("PSAC"), e.codigo);
                const QString pasta = QDir(m_pastas.dados).filePath(e.codigo);
                if (i == 0 && (!arquivo || !QDir(pasta).exists() || !platform::db::TableFile(pasta, *arquivo).exists())) {
                    m_principal->interacao().mensagem(
                        QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \r"
                                       "  através do Cadastro de Empregadores."));
                    return platform::makeError(QString());
                }
                auto controle = guias::LerControleGps(m_sessao, m_pastas.dados, e.codigo);
                if (!controle) {
                    m_principal->interacao().mensagem(controle.error().text());
                    return controle.error();
                }
                r.push_back(guias::GuiaEmpresa(e, p, guias::LinhaDaGuia(*controle, p.competencia, p.decimoTerceiro)));
            }
            return r;
        };
        c.imprimir = [=, this](const std::vector<guias::GuiaGps> &g) {
            // Uma guia só: as cópias em imagem levam o nome da guia da empresa e o período.
            if (g.size() == 1) {
                m_estado.TipoRltrJpg = QStringLiteral("GPSEmpr");
                m_estado.NomeRltrJpg = shell::PeriodoComTraco(m_estado.CompetenciaAtual);
            }
            visualizar(guias::ImpressaoGps(g), QStringLiteral("G.P.S."));
        };
        janelas::TFechaGPS janela(std::move(c), m_principal.get());
        janela.exec();
        platform::logFailure(m_configuracao.writeString(u"Telas", u"GpsEmpresasSubsequentes",
                                                        janela.Subsequentes()->isChecked() ? u"S" : u"N"),
                             u"GPS: preferência");
        platform::logFailure(m_configuracao.writeString(u"Telas", u"GpsValorInferior",
                                                        janela.AbaixoDoMinimo()->isChecked() ? u"S" : u"N"),
                             u"GPS: preferência");
        return platform::Status();
    });

    // As guias dos sócios pela tabela das classes do INSS.
    m_principal->registrarJanela(QStringLiteral("TFechaGPS2"), [=, this](const shell::ComandoFolha &, const QString &) {
        janelas::ContextoFechaGPS2 c;
        c.conferirCompetencia = conferir;
        c.competencia = m_estado.CompetenciaAtual;
        auto socioDaAtual = std::make_shared<bool>(false);
        c.montar = [this, socioDaAtual](const QString &comp, const QString &linhaCodigo,
                                        bool subsequentes) -> platform::Result<std::vector<guias::GuiaGps>> {
            *socioDaAtual = !subsequentes;
            std::vector<guias::ClasseInssGps> classes;
            {
                platform::db::Query q(&m_sessao);
                q.setDatabaseName(m_pastas.dados);
                q.setSql(QStringLiteral("SELECT * FROM \"CLASINSS.DB\" T ORDER BY T.\"") + QString(cf::Data)
                         + QStringLiteral("\", T.\"") + QString(cf::ID) + QStringLiteral("\""));
                if (platform::Status s = q.open(); !s) {
                    m_principal->interacao().mensagem(s.error().text());
                    return s.error();
                }
                for (auto s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
                    guias::ClasseInssGps l;
                    l.competencia = q.field(cf::Competencia_SemAcento).asString();
                    for (int i = 0; i < 10; ++i)
                        if (auto *f = q.findField(QStringLiteral("Contrib %1").arg(i + 1)))
                            l.contribuicao[i] = f->asCurrency();
                    classes.push_back(l);
                }
            }
            std::vector<guias::GuiaGps> r;
            for (const guias::EmpresaGps &e : empresasDaGuia(m_dm1->Empresas, !subsequentes)) {
                platform::db::Query q(&m_sessao);
                q.setDatabaseName(m_pastas.dados);
                q.setSql(QStringLiteral("SELECT * FROM \"SOCIOS.DB\" T WHERE T.\"") + QString(cf::Codigo_da_empresa)
                         + QStringLiteral("\" = :CodEmpresa ORDER BY T.\"") + QString(cf::ID) + QStringLiteral("\""));
                q.setParam(QStringLiteral("CodEmpresa"), e.codigo);
                if (platform::Status s = q.open(); !s) {
                    m_principal->interacao().mensagem(s.error().text());
                    return s.error();
                }
                for (auto s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
                    guias::SocioGps so;
                    so.nome = q.field(cf::Nome_Socio).asString().trimmed();
                    so.endereco = q.field(cf::Endereco).asString().trimmed();
                    so.bairro = q.field(cf::Bairro).asString().trimmed();
                    so.cidade = q.field(cf::Cidade).asString().trimmed();
                    so.uf = q.field(cf::UF).asString().trimmed();
                    so.cep = q.field(cf::Cep).asString().trimmed();
                    so.inscricaoInss = q.field(cf::No_Insc_INSS).asString().trimmed();
                    so.classeInss = int(q.field(cf::Classe_INSS).asInteger());
                    r.push_back(guias::GuiaSocio(so, e.telefone, linhaCodigo, comp,
                                                 guias::ContribuicaoDaClasse(classes, comp, so.classeInss)));
                }
                if (!subsequentes)
                    break;
            }
            return r;
        };
        c.imprimir = [=, this](const std::vector<guias::GuiaGps> &g) {
            // Os sócios da empresa atual: as cópias em imagem com o nome das guias dos sócios.
            if (*socioDaAtual) {
                m_estado.TipoRltrJpg = QStringLiteral("GPSSocios");
                m_estado.NomeRltrJpg = shell::PeriodoComTraco(m_estado.CompetenciaAtual);
            }
            visualizar(guias::ImpressaoGps(g), QStringLiteral("G.P.S."));
        };
        janelas::TFechaGPS2 janela(std::move(c), m_principal.get());
        janela.exec();
        return platform::Status();
    });

    // Os DARF da folha.
    m_principal->registrarJanela(QStringLiteral("TDarf"), [=, this](const shell::ComandoFolha &, const QString &) {
        platform::db::Table &darf = m_dm1->DARFNormal;
        if (!darf.isActive())
            if (platform::Status s = darf.open(); !s)
                return s;
        janelas::ContextoDarf c;
        c.preImpresso = m_configuracao.readString(u"Outros1", u"DARFNormalPreImpresso", QStringLiteral("S")) != u"N";
        c.importar = [this, &darf](guias::ImportacaoDarf tipo) {
            common::Interacao &ui = m_principal->interacao();
            if (!m_dm1->Empresas.isActive() || m_dm1->Empresas.isEmpty()) {
                ui.mensagem(QStringLiteral("Primeiramente, cadastre um empregador."));
                return false;
            }
            if (!escolherEmpresa())
                return false;
            const QString codigo = codigoEmpresaAtual(m_dm1->Empresas);
            if (guias::DefinicaoImportacao(tipo).exigeFuncionarios
                && !guias::EmpresaTemFuncionarios(m_sessao, m_pastas.dados, codigo).valueOr(false)) {
                ui.mensagem(QStringLiteral("Esta empresa não possui funcionários registrados."));
                return false;
            }
            // Cancelar a pergunta encerra a importação.
            const auto comp = m_principal->FazerPergunta(QStringLiteral("Competência"),
                                                         QStringLiteral("Informe a competência (Ex.: ")
                                                             + m_estado.ExemploCompetencia + QStringLiteral("):"));
            if (!comp)
                return false;
            auto soma = guias::SomaImportacaoDarf(m_sessao, m_pastas.dados, codigo, *comp, tipo);
            if (!soma) {
                ui.mensagem(soma.error().text());
                return false;
            }
            const guias::EmpresaDarf empresa{m_dm1->Empresas.field(cf::Razao_Social).asString().trimmed(),
                                             m_dm1->Empresas.field(cf::Telefone).asString().trimmed(),
                                             m_dm1->Empresas.field(cf::CGC_MF).asString().trimmed()};
            if (platform::Status s = guias::GravarImportacaoDarf(darf, empresa, *comp, tipo,
                                                                 guias::PrincipalImportado(tipo, *soma));
                !s) {
                ui.mensagem(s.error().text());
                return false;
            }
            ui.informar(QStringLiteral("Importação de dados finalizada. O vencimento\rdeste Darf deve ser informado "
                                       "manualmente."));
            return true;
        };
        c.imprimir = [=, this, &darf](bool preImpresso) {
            auto linhas = guias::LerDarfsFolha(darf);
            if (!linhas) {
                m_principal->interacao().mensagem(linhas.error().text());
                return;
            }
            const auto doc = common::guias::ImpressaoDarf(*linhas, false, preImpresso);
            visualizar(doc, doc.title);
        };
        janelas::TDarf janela(darf, std::move(c), m_principal.get());
        janela.exec();
        platform::logFailure(m_configuracao.writeString(u"Outros1", u"DARFNormalPreImpresso",
                                                        janela.DARFPreImpresso()->isChecked() ? u"S" : u"N"),
                             u"DARF: preferência");
        return platform::Status();
    });
}

} // namespace folha::integracao
