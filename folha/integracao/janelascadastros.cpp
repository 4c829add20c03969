// As janelas dos cadastros da folha ligadas aos destinos dos menus: o seletor de
// empresa dos comandos, o cadastro de empresas (com a cópia para o fiscal), o
// escritório, os sindicatos, o calendário e a listagem das opções do menu.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/emaillog.h"
#include "common/janelas/janelaprevia.h"
#include "common/regras/conversaotexto.h"
#include "common/relatorios/fontedataset.h"
#include "common/relatorios/listagemmenu.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/janelas/cadastroempresa.h"
#include "folha/cadastros/janelas/cadastrosauxiliares.h"
#include "folha/cadastros/janelas/seletorempresafolha.h"
#include "folha/cadastros/regrasempresafolha.h"
#include "folha/shell/utilitariosprincipal.h"
#include "folha/tabelas/abrirtabela.h"
#include "platform/db/table.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>

namespace folha::integracao {

namespace {

namespace cf = folha::campos;

// Abre a tabela quando está fechada.
platform::Status garantirAberta(platform::db::Dataset &t)
{
    return t.isActive() ? platform::Status{} : t.open();
}

} // namespace

bool ProgramaFolha::escolherEmpresa()
{
    if (!m_dm1->Empresas.isActive())
        return false;
    janelas::TPesquisaEmpresa seletor(m_principal.get(), m_dm1->Empresas,
                                      janelas::DefinicaoSeletorFolha([this] { return m_estado.FiltrarEmpresasInativas; }),
                                      [this] { return m_estado.FixarEmpresa; });
    return seletor.exec() == QDialog::Accepted;
}

void ProgramaFolha::registrarJanelasCadastros()
{
    m_principal->registrarJanela(QStringLiteral("TCadastraEmpresa"), [this](const shell::ComandoFolha &, const QString &) {
        platform::db::Table &empresas = m_dm1->Empresas;
        if (auto s = garantirAberta(empresas); !s)
            return s;
        // O cadastro mostra também as empresas inativas; volta à empresa de antes.
        const QString codigo = empresas.isEmpty() ? QString() : empresas.field(cf::Codigo).asString();
        if (empresas.state() == platform::db::DatasetState::Browse)
            platform::logFailure(empresas.refresh(), u"Cadastro de empresas: releitura");
        if (auto s = cadastros::DesligarFiltroEmpresas(empresas); !s)
            return s;
        platform::logFailure(empresas.setFilter(QString()), u"Cadastro de empresas: filtro");
        // Sem o filtro o cursor volta à primeira; o cadastro abre na empresa atual.
        if (!codigo.isEmpty())
            if (const auto achou = empresas.locate(cf::Codigo, {codigo}); !achou)
                platform::logFailure(platform::Status(achou.error()), u"Cadastro de empresas: empresa atual");
        for (platform::db::Dataset *d : {static_cast<platform::db::Dataset *>(&m_dm1->Codigos),
                                         static_cast<platform::db::Dataset *>(&m_dm2->Socios),
                                         static_cast<platform::db::Dataset *>(&m_dm2->Autonomos)})
            platform::logFailure(garantirAberta(*d), u"Cadastro de empresas: abertura");
        platform::logFailure(garantirAberta(m_dm1->Munic), u"Cadastro de empresas: municípios");
        platform::logFailure(garantirAberta(m_dm1->NatJur), u"Cadastro de empresas: naturezas jurídicas");
        // O cadastro de empresas do fiscal, na pasta de dados do fiscal.
        platform::db::Table fiscal(&m_sessao);
        fiscal.setDatabaseName(m_ambiente.pastaDadosFiscal);
        fiscal.setTableName(QStringLiteral("Empresa2.DB"));

        janelas::ConjuntosCadastroEmpresaFolha conjuntos;
        conjuntos.empresas = &empresas;
        conjuntos.codigos = &m_dm1->Codigos;
        conjuntos.socios = m_dm2->Socios.isActive() ? &m_dm2->Socios : nullptr;
        conjuntos.autonomos = m_dm2->Autonomos.isActive() ? &m_dm2->Autonomos : nullptr;
        conjuntos.municipios = m_dm1->Munic.isActive() ? &m_dm1->Munic : nullptr;
        conjuntos.naturezas = m_dm1->NatJur.isActive() ? &m_dm1->NatJur : nullptr;
        conjuntos.empresasFiscal = m_ambiente.pastaDadosFiscal.isEmpty() ? nullptr : &fiscal;
        janelas::ServicosCadastroEmpresaFolha servicos;
        servicos.pesquisarEmpresa = [this](QWidget *) { return escolherEmpresa(); };
        servicos.escolherSindicato = [this](QWidget *janela) {
            if (!garantirAberta(m_dm1->CadSind))
                return QString();
            janelas::TFrmCadSindicatos sindicatos(janela, m_sessao, m_pastas.dados, m_dm1->CadSind);
            sindicatos.exec();
            return sindicatos.CnpjSindicatoEscolhido();
        };
        servicos.pesquisarCBO = [this](QWidget *janela, const QString &destino) {
            platform::db::Dataset *alvo = destino == u"Socio"   ? static_cast<platform::db::Dataset *>(&m_dm2->Socios)
                                          : destino == u"Auton" ? &m_dm2->Autonomos
                                                                : &m_dm2->Func;
            janelas::TPesquisaCBO cbo(janela, m_sessao, m_pastas.dados, [alvo] { return alvo; });
            cbo.exec();
        };
        servicos.converterTexto = [](const QString &t) { return comum::ConverteTexto(t, comum::OpcaoConversao::TudoMaiusculo); };
        servicos.importarSefip = [this](QWidget *janela) { abrirImportacaoSefip(janela); };
        servicos.aberto = [this](bool aberto) { m_estado.FiltrarEmpresasInativas = !aberto; };
        servicos.verificarReferencias = [this](QWidget *janela) -> platform::Status {
            // As três tabelas de itens da empresa atual, abertas aqui e inteiras (todos os
            // funcionários); uma que não abre encerra o exame com a sua mensagem.
            if (m_dm1->CodigoEmpresa().isEmpty())
                return platform::makeError(QStringLiteral("Primeiramente, cadastre um empregador."));
            tabelas::AberturaTabelas abertura(m_principal->interacao(), *m_criacao, m_pastas, [this] {
                return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                             m_dm1->Empresas.field(folha::campos::Razao_Social).asString()};
            });
            platform::db::Table paga(&m_sessao), pagf(&m_sessao), pagr(&m_sessao);
            for (const auto &[tabela, base] : {std::pair{&paga, u"Paga"}, std::pair{&pagf, u"PagF"}, std::pair{&pagr, u"PagR"}}) {
                tabelas::PedidoAbertura p;
                p.tabela = tabela;
                p.tabelaEmpresa = true;
                p.base = QString::fromUtf16(base);
                p.indice = QStringLiteral("Codigo Funcionario");
                if (platform::Status s = abertura.AbrirTabela(p); !s)
                    return s;
            }
            std::vector<cadastros::ItensExame> tabelas = {
                {QStringLiteral("Folha de Salários - Funcionário: "), &paga},
                {QStringLiteral("Folha de Férias - Funcionário: "), &pagf},
                {QStringLiteral("Folha de Rescisão - Funcionário: "), &pagr}};
            const auto r = cadastros::ExaminarReferencias(tabelas, [] { return QDateTime::currentDateTime(); });
            if (!r)
                return r.error();
            if (r->erros == 0) {
                platform::ui::showInformation(janela, cadastros::MensagemSemErroReferencia());
                return {};
            }
            QApplication::clipboard()->setText(r->texto);
            platform::ui::showInformation(janela, cadastros::MensagemErrosReferenciaCopiados());
            return {};
        };
        {
            janelas::TCadastraEmpresa janela(m_principal.get(), conjuntos, std::move(servicos));
            // Enquanto aberta, o módulo de dados trava e libera o código por ela e mostra
            // nela o andamento da exclusão.
            m_janelasDados->definirCadastroEmpresa(&janela);
            janela.exec();
            m_janelasDados->definirCadastroEmpresa(nullptr);
        }
        // O filtro das ativas volta, e com ele a empresa de antes.
        platform::Status filtrou = cadastros::LigarFiltroEmpresasAtivas(empresas);
        m_estado.FiltrarEmpresasInativas = true;
        if (!codigo.isEmpty())
            if (const auto voltou = empresas.locate(cf::Codigo, {codigo}); !voltou)
                platform::logFailure(platform::Status(voltou.error()), u"Cadastro de empresas: volta à empresa");
        m_principal->atualizarCabecalho();
        return filtrou;
    });

    m_principal->registrarJanela(QStringLiteral("TForm3"), [this](const shell::ComandoFolha &, const QString &) {
        if (auto s = garantirAberta(m_dm1->Contador); !s)
            return s;
        janelas::TForm3 janela(m_principal.get(), m_dm1->Contador);
        if (janela.exec() != QDialog::Accepted && (m_dm1->Contador.state() != platform::db::DatasetState::Browse))
            platform::logFailure(m_dm1->Contador.cancel(), u"Contabilista: cancelamento");
        return platform::Status{};
    });

    m_principal->registrarJanela(QStringLiteral("TFrmCadSindicatos"), [this](const shell::ComandoFolha &, const QString &) {
        if (auto s = garantirAberta(m_dm1->CadSind); !s)
            return s;
        janelas::TFrmCadSindicatos janela(m_principal.get(), m_sessao, m_pastas.dados, m_dm1->CadSind);
        janela.exec();
        return platform::Status{};
    });

    m_principal->registrarJanela(QStringLiteral("TCalendario"), [this](const shell::ComandoFolha &, const QString &) {
        janelas::TCalendario janela(m_principal.get());
        janela.exec();
        return platform::Status{};
    });

    m_principal->registrarJanela(QStringLiteral("TFrmRltr"), [this](const shell::ComandoFolha &, const QString &) {
        return listarOpcoesMenu();
    });
}

platform::Status ProgramaFolha::listarOpcoesMenu()
{
    // A tabela da listagem só para esta estação enquanto a listagem roda.
    auto reserva = m_dm2->ReservarRltrTexto();
    if (!reserva) {
        // Em uso por outra estação: o aviso já foi mostrado.
        if (platform::db::isError(reserva.error(), platform::db::DbErrorCode::Busy))
            return platform::ui::silentAbort();
        return reserva.error();
    }
    platform::db::Table &textos = m_dm2->Rltr_Texto;
    struct Fechar {
        platform::db::Table &t;
        ~Fechar() { t.close(); }
    } fechar{textos};
    if (auto s = garantirAberta(textos); !s)
        return s;
    std::vector<comum::LinhaTextosRelatorio> linhas;
    for (const shell::LinhaListagemMenuFolha &l : shell::LinhasListagemMenu(shell::MenuFolha::padrao()))
        linhas.push_back({l.Texto1, l.Texto2, l.Texto3});
    if (auto s = comum::GravarTextosRelatorio(textos, linhas); !s)
        return s;
    comum::FonteDataset fonte(textos);
    auto relatorio = comum::ListagemOpcoesMenu(fonte, QStringLiteral("Sistema: VornFolha"));
    platform::report::Document documento = relatorio->run();
    if (documento.pageCount() == 0)
        return {};
    comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
    comum::MostrarPrevia(std::move(documento), std::move(contexto), true, m_principal.get());
    return {};
}

} // namespace folha::integracao
