// As listas de empregados ligadas aos destinos dos menus: o controle de fim de aviso
// prévio de todas as empresas pede a competência (mesmo fixada); a provisão de 13º e
// férias usa a última competência dada a ela quando a competência está fixada; o
// comunicado do salário-família recalcula as cotas de todas as empresas depois da
// confirmação; o quadro de verbas por período abre para a empresa atual; o recibo
// de autônomo exige as tabelas da empresa e deixa a sua competência como a atual; a
// declaração de opção pelo FGTS sai para o empregado escolhido na pesquisa; a relação
// sindical pede a competência sem trocar a atual e sai na prévia do modo texto. As
// listas por data de referência pedem a data (e a empresa) na janela de parâmetros; o
// cadastro de funcionários abre a sua janela na empresa escolhida.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/listas/fimavisoprevio.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/fechamentomes.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/listas/janelas/janelaslistas.h"
#include "folha/listas/janelas/tfrmresumoverbasporperiodo.h"
#include "folha/listas/listasempregados.h"
#include "folha/relatorios/tabelalistas.h"
#include "platform/print/printdocument.h"
#include "platform/ui/duallistdialog.h"
#include "folha/listas/opcaofgts.h"
#include "folha/listas/reciboautonomo.h"
#include "platform/db/tablefile.h"
#include "folha/listas/provisao.h"
#include "folha/listas/relacaosindical.h"
#include "folha/listas/salariofamilia.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "folha/shell/competencia.h"
#include "platform/errors/abort.h"
#include "platform/ui/inputbox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>

#include <memory>

namespace folha::integracao {

void ProgramaFolha::registrarJanelasListas()
{
    namespace cf = folha::campos;
    const auto empresaAtual = [this] {
        janelas::EmpresaJanela e;
        e.atual = [this] {
            const platform::db::Table &emp = m_dm1->Empresas;
            return std::pair{m_dm1->CodigoEmpresa(),
                             emp.isActive() && !emp.isEmpty() ? m_dm1->Empresas.field(cf::Razao_Social).asString()
                                                              : QString()};
        };
        e.pesquisar = [this](QWidget *) { escolherEmpresa(); };
        return e;
    };

    m_principal->registrarJanela(
        QStringLiteral("TRelaAniv"),
        [this, empresaAtual](const shell::ComandoFolha &comando, const QString &) -> platform::Status {
            using listas::ListaEmpregados;
            const QString &n = comando.nome;
            const ListaEmpregados lista = n == u"FriasPerodoAquisitivoConcessivo2Click"       ? ListaEmpregados::FeriasVencidas
                                          : n == u"Trminodecontratosaprazodeterminado1Click" ? ListaEmpregados::FimContratos
                                          : n == u"adsada1Click"            ? ListaEmpregados::ComunicacaoExpiracao
                                          : n == u"FimdeAvisoPrvio2Click" ? ListaEmpregados::FimAvisoPrevio
                                                                          : ListaEmpregados::Aniversariantes;
            common::Interacao &ui = m_principal->interacao();
            const QDate hoje = m_ambiente.hoje ? m_ambiente.hoje() : QDate::currentDate();
            janelas::TRelaAniv dialogo(listas::TituloLista(lista), lista == ListaEmpregados::FimContratos,
                                       QDate(hoje.year(), hoje.month(), hoje.daysInMonth()), empresaAtual(),
                                       m_principal.get());
            // A tabela de trabalho das listas fica vazia desde a abertura do diálogo;
            // a lista impressa deixa nela as suas linhas até a próxima.
            if (platform::Status s = relatorios::GuardarListaEmpregados(m_sessao, m_pastas.dados, lista, {}); !s)
                return s;
            if (dialogo.exec() != QDialog::Accepted)
                return platform::ui::silentAbort();
            const QDate referencia = dialogo.DateTimePicker1->date();
            platform::db::Table &e = m_dm1->Empresas;
            if (!e.isActive() || e.isEmpty())
                return platform::ui::silentAbort();
            listas::EmpresaLista empresa{m_dm1->CodigoEmpresa(), e.field(cf::Razao_Social).asString(),
                                         e.field(cf::CGC_MF).asString(), e.field(cf::Inscricao_Estadual).asString()};
            QHash<QString, std::vector<QDate>> paas;
            if (lista == ListaEmpregados::FeriasVencidas) {
                // As férias registradas da empresa escolhida na janela.
                const QString pasta = QDir(m_pastas.dados).filePath(empresa.codigo);
                auto ferias = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Feri"), empresa.codigo);
                if (!ferias || !platform::db::TableFile(pasta, *ferias).exists()) {
                    ui.mensagem(fechamento::MensagemEmpresaSemTabelas());
                    return platform::ui::silentAbort();
                }
                auto lidas = listas::LerFeriasRegistradas(m_sessao, pasta, *ferias);
                if (!lidas)
                    return lidas.error();
                paas = std::move(*lidas);
            }
            platform::Result<std::vector<listas::EmpregadoLista>> empregados = std::vector<listas::EmpregadoLista>{};
            if (lista == ListaEmpregados::FimContratos && dialogo.CkBxImprimirTodasEmpresas->isChecked()) {
                empregados = listas::LerEmpregadosTodasEmpresas(m_sessao, m_pastas.dados);
            } else {
                platform::db::Table &func = m_dm2->Func;
                if (!func.isActive())
                    if (platform::Status s = func.open(); !s)
                        return s;
                const auto marca = func.bookmark();
                empregados = listas::LerEmpregadosLista(func, empresa.razaoSocial);
                if (marca.isValid())
                    platform::logFailure(func.gotoBookmark(marca), u"Listas: funcionário atual");
            }
            if (!empregados)
                return empregados.error();
            const auto linhas = listas::SelecionarLista(lista, *empregados, referencia, paas);
            if (platform::Status s = relatorios::GuardarListaEmpregados(m_sessao, m_pastas.dados, lista, linhas); !s)
                return s;
            if (linhas.empty()) {
                ui.mensagem(listas::MensagemListaVazia(lista, referencia));
                return {};
            }
            const QDateTime agora = m_ambiente.agora ? m_ambiente.agora() : QDateTime::currentDateTime();
            comum::MostrarPrevia(listas::RelatorioLista(lista, linhas, empresa, referencia, agora),
                                 ContextoPreviaFolha(m_estado, *m_dm1), true, m_principal.get());
            return {};
        });

    m_principal->registrarJanela(
        QStringLiteral("TFrmRelFunc"), [this, empresaAtual](const shell::ComandoFolha &, const QString &) -> platform::Status {
            janelas::ContextoRelFunc c;
            c.empresa = empresaAtual();
            c.competencia = [this](QWidget *pai) -> std::optional<QString> {
                const QString exemplo = QString::fromUtf16(shell::kExemploCompetencia);
                QString competencia = m_estado.CompetenciaAtual;
                if (!m_principal->CkBxFixarCompetencia()->isChecked()) {
                    // A pergunta da competência da janela principal confere a resposta
                    // e a guarda como a atual.
                    const auto resposta = m_principal->FazerPergunta(
                        QStringLiteral("Competência"), QStringLiteral("Digite o mês e o ano para o relatório.  Exemplo: ") + exemplo);
                    if (!resposta)
                        return std::nullopt;
                    competencia = *resposta;
                }
                if (!shell::VerComp(m_principal->interacao(), competencia, exemplo))
                    return std::nullopt;
                m_estado.CompetenciaAtual = competencia;
                return competencia;
            };
            c.imprimir = [this](QWidget *pai, const QString &competencia, bool inativos, listas::OrdemCadastro ordem) {
                platform::db::Table &func = m_dm2->Func;
                if (!func.isActive() && !func.open())
                    return;
                if (!m_dm1->SalAltr.isActive())
                    platform::logFailure(m_dm1->SalAltr.open(), u"Cadastro de funcionários: histórico de salários");
                // Todos os empregados da empresa são lidos; o filtro das situações volta no fim.
                platform::logFailure(shell::TirarFiltroFuncionarios(func), u"Cadastro de funcionários: filtro");
                auto fichas = listas::LerCadastroFuncionarios(func, m_dm1->SalAltr, competencia, inativos, ordem);
                platform::logFailure(shell::CancelarFiltroFuncionarios(func), u"Cadastro de funcionários: filtro");
                if (!fichas) {
                    m_principal->interacao().erro(fichas.error().text());
                    return;
                }
                const QDateTime agora = m_ambiente.agora ? m_ambiente.agora() : QDateTime::currentDateTime();
                comum::MostrarPrevia(listas::CadastroFuncionarios(m_dm1->Empresas.field(cf::Razao_Social).asString(),
                                                                  *fichas, agora),
                                     ContextoPreviaFolha(m_estado, *m_dm1), true, pai);
            };
            janelas::TFrmRelFunc janela(std::move(c), m_principal.get());
            janela.exec();
            return {};
        });

    m_principal->registrarJanela(
        QStringLiteral("TRelaQuick"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            const QString exemplo = QString::fromUtf16(shell::kExemploCompetencia);
            // Perguntada mesmo com a competência fixa.
            const auto competencia = m_principal->FazerPergunta(
                QStringLiteral("Competência"), QStringLiteral("Digite o mês e o ano para folha.  Exemplo: ") + exemplo);
            if (!competencia)
                return platform::ui::silentAbort();
            if (platform::Status s = shell::VerComp(m_principal->interacao(), *competencia, exemplo); !s)
                return s;
            auto linhas = listas::AvisosQueTerminamNoMes(m_sessao, m_pastas.dados, *competencia);
            if (!linhas)
                return linhas.error();
            const QDateTime agora = m_ambiente.agora ? m_ambiente.agora() : QDateTime::currentDateTime();
            comum::MostrarPrevia(listas::ControleFimAvisoPrevio(*linhas, *competencia, agora), ContextoPreviaFolha(m_estado, *m_dm1),
                                 true, m_principal.get());
            return {};
        });

    // A competência da provisão vale enquanto o programa roda; vazia no começo.
    auto competenciaProvisao = std::make_shared<QString>();
    m_principal->registrarJanela(
        QStringLiteral("TRelaQuick4"),
        [this, competenciaProvisao](const shell::ComandoFolha &, const QString &) -> platform::Status {
            namespace cf = folha::campos;
            platform::db::Table &func = m_dm2->Func;
            if (!func.isActive())
                if (platform::Status s = func.open(); !s)
                    return s;
            // O comando já tirou o filtro dos funcionários (também os demitidos) e o
            // devolve quando a janela fecha.
            const QString exemplo = QString::fromUtf16(shell::kExemploCompetencia);
            if (!m_principal->CkBxFixarCompetencia()->isChecked()) {
                const auto resposta = m_principal->FazerPergunta(
                    QStringLiteral("Competência"), QStringLiteral("Digite o mês e o ano para o relatório.  Exemplo: ") + exemplo);
                if (!resposta)
                    return platform::ui::silentAbort();
                *competenciaProvisao = *resposta;
            } else {
                // Com a competência fixa, a do relatório é a atual.
                *competenciaProvisao = m_estado.CompetenciaAtual;
            }
            if (platform::Status s = shell::VerComp(m_principal->interacao(), *competenciaProvisao, exemplo); !s)
                return s;
            // A competência respondida passa a ser a atual.
            m_estado.CompetenciaAtual = *competenciaProvisao;
            if (!m_dm1->SalAltr.isActive())
                platform::logFailure(m_dm1->SalAltr.open(), u"Provisão: histórico de salários");
            platform::db::Table &e = m_dm1->Empresas;
            const double aliquota =
                listas::AliquotaInssProvisao(e.field(cf::Percentual_de_Empregador).asFloat(),
                                             e.field(cf::Percentual_de_Terceiros).asFloat(),
                                             e.field(cf::Percentual_de_SAT).asFloat());
            const bool simples = e.field(cf::Empresa_optante_Simples).asString() == u"True";
            std::vector<listas::LinhaProvisao> linhas;
            const auto marca = func.bookmark();
            for (platform::Status s = func.first(); s && !func.eof(); s = func.next()) {
                listas::LinhaProvisao l;
                l.nome = func.field(cf::Nome).asString();
                l.ativo = func.field(cf::Situacao).asString().trimmed() != u"02";
                if (l.ativo) {
                    auto salario = shell::SalarioBaseCompetencia(m_dm1->SalAltr, func, *competenciaProvisao);
                    if (!salario)
                        return salario.error();
                    l.valores = listas::CalcularProvisao(salario->toDouble(), aliquota, simples);
                }
                linhas.push_back(std::move(l));
            }
            if (marca.isValid())
                platform::logFailure(func.gotoBookmark(marca), u"Provisão: funcionário atual");
            const QDateTime agora = m_ambiente.agora ? m_ambiente.agora() : QDateTime::currentDateTime();
            comum::MostrarPrevia(listas::RelatorioProvisao(e.field(cf::Razao_Social).asString(), *competenciaProvisao,
                                                           linhas, agora),
                                 ContextoPreviaFolha(m_estado, *m_dm1), true, m_principal.get());
            return {};
        });

    m_principal->registrarJanela(
        QStringLiteral("QRComunicaSalFam"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            common::Interacao &ui = m_principal->interacao();
            if (!ui.simNao(QStringLiteral("Esta opção recalcula as quotas de salário família do\r"
                                               "registro de cada funcionário cadastrado no sistema em\r"
                                               "função de seus dependentes que atingiram 14 anos\r"
                                               "                 Deseja continuar?")))
                return platform::ui::silentAbort();
            const QString exemplo = QString::fromUtf16(shell::kExemploCompetencia);
            QString competencia = m_estado.CompetenciaAtual;
            if (!m_principal->CkBxFixarCompetencia()->isChecked()) {
                const auto resposta = m_principal->FazerPergunta(
                    QStringLiteral("Competência"), QStringLiteral("Digite o mês e o ano para impressão.  Exemplo: ") + exemplo);
                if (!resposta)
                    return platform::ui::silentAbort();
                competencia = *resposta;
            }
            if (platform::Status s = shell::VerComp(ui, competencia, exemplo); !s)
                return s;
            const QDate primeiro(shell::AnoCom4Digitos(competencia).toInt(), competencia.left(2).toInt(), 1);
            auto comunicados = listas::RecalcularSalarioFamilia(m_sessao, m_pastas.dados, primeiro);
            if (m_dm2->Func.isActive())
                platform::logFailure(m_dm2->Func.refresh(), u"Salário-família: funcionários");
            if (!comunicados)
                return comunicados.error();
            if (comunicados->empty()) {
                ui.mensagem(listas::MensagemSemComunicado());
                return {};
            }
            comum::MostrarPrevia(listas::ComunicadosSalarioFamilia(*comunicados), ContextoPreviaFolha(m_estado, *m_dm1), true,
                                 m_principal.get());
            return {};
        });

    m_principal->registrarJanela(
        QStringLiteral("TFrmResumoVerbasPorPeriodo"),
        [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            namespace cf = folha::campos;
            janelas::ContextoQuadroVerbas c;
            c.sessao = &m_sessao;
            c.pastaDados = m_pastas.dados;
            c.codigoEmpresa = m_dm1->CodigoEmpresa();
            c.razaoSocial = m_dm1->Empresas.field(cf::Razao_Social).asString();
            c.competenciaAtual = m_estado.CompetenciaAtual;
            c.erro = [this](const QString &texto) { m_principal->interacao().erro(texto); };
            c.mostrarRelatorio = [this](platform::report::Document doc, QWidget *dono) {
                comum::MostrarPrevia(std::move(doc), ContextoPreviaFolha(m_estado, *m_dm1), true, dono);
            };
            if (m_ambiente.agora)
                c.agora = m_ambiente.agora;
            janelas::TFrmResumoVerbasPorPeriodo janela(std::move(c), m_principal.get());
            janela.exec();
            return {};
        });

    m_principal->registrarJanela(
        QStringLiteral("QRReciboAuton"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            namespace cf = folha::campos;
            common::Interacao &ui = m_principal->interacao();
            const QString codigo = m_dm1->CodigoEmpresa();
            const QString pasta = QDir(m_pastas.dados).filePath(codigo);
            auto mensal = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Paga"), codigo);
            if (!mensal || !QDir(pasta).exists() || !platform::db::TableFile(pasta, *mensal).exists()) {
                ui.mensagem(fechamento::MensagemEmpresaSemTabelas());
                return platform::ui::silentAbort();
            }
            const QString exemplo = QString::fromUtf16(shell::kExemploCompetencia);
            QString competencia = m_estado.CompetenciaAtual;
            if (!m_principal->CkBxFixarCompetencia()->isChecked()) {
                const auto resposta = m_principal->FazerPergunta(
                    QStringLiteral("Competência - RPA"), QStringLiteral("Digite o mês e o ano para impressão. Exemplo: ") + exemplo);
                if (!resposta)
                    return platform::ui::silentAbort();
                competencia = *resposta;
            }
            if (platform::Status s = shell::VerComp(ui, competencia, exemplo); !s)
                return s;
            m_estado.CompetenciaAtual = competencia;
            const QDate primeiro(shell::AnoCom4Digitos(competencia).toInt(), competencia.left(2).toInt(), 1);
            auto servicos = listas::ServicosAutonomosDoMes(m_sessao, m_pastas.dados, codigo, primeiro);
            if (!servicos)
                return servicos.error();
            platform::db::Table &e = m_dm1->Empresas;
            listas::EmpresaRecibo empresa;
            empresa.razaoSocial = e.field(cf::Razao_Social).asString();
            empresa.cnpj = e.field(cf::CGC_MF).asString();
            empresa.municipio = e.field(cf::Municipio).asString();
            empresa.assinaturaEmpresa =
                m_configuracao.readString(u"Outros1", u"IncluirAssinaturaEmpresaRPA", QStringLiteral("N")) == u"S";
            MarcarCopiasFolha(m_estado, QStringLiteral("ReciboAuton"), competencia);
            comum::MostrarPrevia(listas::RecibosAutonomos(empresa, *servicos), ContextoPreviaFolha(m_estado, *m_dm1), true,
                                 m_principal.get());
            return {};
        });

    m_principal->registrarJanela(
        QStringLiteral("TRelacaoSindical"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            namespace cf = folha::campos;
            common::Interacao &ui = m_principal->interacao();
            platform::db::Table &func = m_dm2->Func;
            if (!func.isActive())
                if (platform::Status s = func.open(); !s)
                    return s;
            if (func.isEmpty()) {
                ui.mensagem(listas::MensagemEmpresaSemFuncionarios());
                return platform::ui::silentAbort();
            }
            const QString exemplo = QString::fromUtf16(shell::kExemploCompetencia);
            QString competencia = m_estado.CompetenciaAtual;
            if (!m_principal->CkBxFixarCompetencia()->isChecked())
                competencia = platform::ui::inputBox(m_principal.get(), QStringLiteral("Competência"),
                                                     QStringLiteral("Informe a competência (Ex.: ") + exemplo
                                                         + QStringLiteral(":"),
                                                     competencia)
                                  .trimmed();
            if (platform::Status s = shell::VerComp(ui, competencia, exemplo); !s)
                return s;
            const QString codigo = m_dm1->CodigoEmpresa();
            auto descontos = listas::LerDescontosSindicais(m_sessao, m_pastas.dados, codigo, competencia);
            if (!descontos)
                return descontos.error();
            if (!m_dm1->SalAltr.isActive())
                platform::logFailure(m_dm1->SalAltr.open(), u"Sindical: histórico de salários");
            auto linhas = listas::MontarLinhasSindicais(*descontos, func, [&](platform::db::Dataset &f) {
                return shell::SalarioBaseCompetencia(m_dm1->SalAltr, f, competencia);
            });
            if (!linhas)
                return linhas.error();
            platform::db::Table &e = m_dm1->Empresas;
            listas::EmpresaSindical empresa;
            empresa.cnpj = e.field(cf::CGC_MF).asString();
            empresa.razaoSocial = e.field(cf::Razao_Social).asString();
            empresa.endereco = e.field(cf::Endereco).asString();
            empresa.numero = e.field(cf::Numero).asString();
            empresa.complemento = e.field(cf::Complemento).asString();
            empresa.bairro = e.field(cf::Bairro).asString();
            empresa.municipio = e.field(cf::Municipio).asString();
            empresa.uf = e.field(cf::UF).asString();
            empresa.cep = e.field(cf::Cep).asString();
            comum::MostrarPrevia(listas::RelacaoSindical(empresa, competencia, *linhas).toDocument(),
                                 ContextoPreviaFolha(m_estado, *m_dm1), true, m_principal.get());
            return {};
        });

    m_principal->registrarJanela(
        QStringLiteral("TFormOptaFGTS"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            namespace cf = folha::campos;
            platform::db::Table &func = m_dm2->Func;
            if (!func.isActive())
                platform::logFailure(func.open(), u"Opção FGTS: abertura dos funcionários");
            if (func.isEmpty()) {
                m_principal->interacao().mensagem(QStringLiteral("Primeiramente, cadastre um funcionário."));
                return platform::ui::silentAbort();
            }
            janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, m_principal.get());
            if (pesquisa.exec() != QDialog::Accepted)
                return platform::ui::silentAbort();
            platform::db::Table &e = m_dm1->Empresas;
            listas::DadosOpcaoFgts d;
            d.razaoSocial = e.field(cf::Razao_Social).asString();
            d.endereco = e.field(cf::Endereco).asString();
            d.numero = e.field(cf::Numero).asString();
            d.complemento = e.field(cf::Complemento).asString();
            d.bairro = e.field(cf::Bairro).asString();
            d.municipio = e.field(cf::Municipio).asString();
            d.uf = e.field(cf::UF).asString();
            d.codigoAgenciaFgts = e.field(cf::FGTS_Codigo_Agencia).asString();
            d.agenciaFgts = e.field(cf::FGTS_Agencia).asString();
            // O cadastro de empresas não guarda o endereço da agência: a linha fica para
            // preencher à mão.
            d.nome = func.field(cf::Nome).asString();
            d.ctps = func.field(cf::Carteira_Profissional).asString();
            d.serieCtps = func.field(cf::Serie_da_CTPS).asString();
            d.ufCtps = func.field(cf::UF_da_CTPS).asString();
            if (!func.field(cf::Data_da_opcao).isNull())
                d.dataOpcao = func.field(cf::Data_da_opcao).asDate();
            comum::MostrarPrevia(listas::DeclaracaoOpcaoFgts(d), ContextoPreviaFolha(m_estado, *m_dm1), true, m_principal.get());
            return {};
        });
}

} // namespace folha::integracao
