// A retenção de 11 % ligada aos destinos dos menus: o cadastro de contratantes e
// cedentes, o demonstrativo mensal das notas, a alocação de trabalhadores aos
// tomadores, o demonstrativo impresso de cada tipo e as GPS de cada cedente.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/guias/guiagps.h"
#include "folha/guias/janelas/janelasguias.h"
#include "folha/retencao/janelas/janelasretencao.h"
#include "folha/retencao/retencao11.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "folha/tabelas/abrirtabela.h"
#include "folha/verbas/janelas/modelformfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QCheckBox>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::integracao {

namespace {

using platform::Status;
namespace cf = folha::campos;

QString textoEmpresaRetencao(platform::db::Table &empresas, const QString &campo)
{
    return empresas.isActive() && !empresas.isEmpty() ? empresas.field(campo).asString() : QString();
}

/// "Contratantes/Cedentes de Mão-de-Obra": a janela de registro sobre a grade
/// editável do cadastro, com o navegador e o menu "&Arquivo"; "&OK" grava o que está
/// em edição e fecha (uma gravação recusada é mostrada e a janela fica), e Esc ou o
/// fechamento com algo por gravar perguntam antes.
void CadastroContratantesCedentes(platform::db::Table &contrCede, QWidget *dono)
{
    using Coluna = platform::ui::DatasetModel::Column;
    if (!contrCede.isActive())
        platform::logFailure(contrCede.open(), u"Cadastro de contratantes/cedentes");
    // A fonte vive mais que a janela, que a usa até fechar.
    platform::ui::DataSource fonte(&contrCede);
    janelas::TModelFormFolha janela(QStringLiteral("Contratantes/Cedentes de Mão-de-Obra"), dono);
    janela.setObjectName(QStringLiteral("TCadContrCede"));
    janela.setWindowTitle(QStringLiteral("Contratantes/Cedentes de Mão-de-Obra"));
    auto *grade = new platform::ui::DbGrid(&janela);
    grade->setDataSource(&fonte, {Coluna(cf::Codigo_SemAcento, QStringLiteral("Cód.")),
                                  Coluna(cf::RazaoSocial, QStringLiteral("Razão Social/Nome")),
                                  Coluna(cf::CnpjCei, QStringLiteral("Cnpj/Cei (sem pontos/traços)")),
                                  Coluna(cf::CodigoPagamentoGps, QStringLiteral("Cód.Rec.Gps")),
                                  Coluna(cf::Endereco_SemAcento, {}), Coluna(cf::Bairro, {}),
                                  Coluna(cf::Municipio_SemAcento, {}), Coluna(cf::UF, {}), Coluna(cf::Cep, {})});
    grade->setReadOnly(false);
    janela.corpo()->addWidget(grade, 1);
    janela.setDataSource(&fonte);
    janela.resize(900, 450);
    grade->setFocus();
    janela.exec();
}

} // namespace

void ProgramaFolha::registrarJanelasRetencao()
{
    const auto contexto = [this]() {
        janelas::ContextoRetencao c;
        c.sessao = &m_sessao;
        c.pastaDados = m_pastas.dados;
        c.codigoEmpresa = m_dm1->CodigoEmpresa();
        c.razaoSocial = textoEmpresaRetencao(m_dm1->Empresas, cf::Razao_Social);
        c.retencao11 = &m_dm2->Retencao11;
        c.contrCede = &m_dm2->ContrCede;
        c.ui = &m_principal->interacao();
        c.cadastrarContrCede = [this](QWidget *dono) { CadastroContratantesCedentes(m_dm2->ContrCede, dono); };
        c.escolherFuncionario = [this](QWidget *dono) -> std::optional<janelas::FuncionarioEscolhido> {
            janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, dono);
            if (pesquisa.exec() != QDialog::Accepted || !m_dm2->Func.isActive() || m_dm2->Func.isEmpty())
                return std::nullopt;
            platform::db::Table &f = m_dm2->Func;
            return janelas::FuncionarioEscolhido{f.field(cf::Codigo_do_funcionario).asString().trimmed(),
                                                 f.field(cf::Nome).asString(), f.field(cf::CodTomador).asString()};
        };
        return c;
    };
    // A competência do comando, ou a perguntada (a atual como proposta, conferida e
    // guardada pela pergunta).
    const auto competenciaRetencao = [this](const QString &dada, const QString &titulo) -> std::optional<QString> {
        QString comp = dada;
        // Com a competência fixada na janela principal, nada é perguntado.
        if (comp.isEmpty() && m_principal->CkBxFixarCompetencia()->isChecked())
            comp = m_estado.CompetenciaAtual;
        if (comp.isEmpty())
            return m_principal->FazerPergunta(titulo, QStringLiteral("Digite o mês e o ano.  Exemplo: ")
                                                          + m_estado.ExemploCompetencia);
        if (!shell::VerComp(m_principal->interacao(), comp, m_estado.ExemploCompetencia))
            return std::nullopt;
        m_estado.CompetenciaAtual = comp;
        return comp;
    };

    m_principal->registrarJanela(QStringLiteral("TCadContrCede"), [this](const shell::ComandoFolha &, const QString &) {
        CadastroContratantesCedentes(m_dm2->ContrCede, m_principal.get());
        return Status();
    });
    m_principal->registrarJanela(QStringLiteral("TDemoRetencao11"),
                                 [this, contexto](const shell::ComandoFolha &, const QString &) {
                                     if (!m_dm2->ContrCede.isActive())
                                         if (Status s = m_dm2->ContrCede.open(); !s)
                                             return s;
                                     janelas::TDemoRetencao11 janela(contexto(), m_principal.get());
                                     janela.exec();
                                     return Status();
                                 });
    m_principal->registrarJanela(
        QStringLiteral("TFrmAlocTrab"),
        [this, contexto, competenciaRetencao](const shell::ComandoFolha &, const QString &competencia) -> Status {
            const auto comp = competenciaRetencao(competencia, QStringLiteral("Competência"));
            if (!comp)
                return {};
            // As tabelas da empresa que faltam são criadas depois de perguntar, com a
            // janela da criação à vista; a recusa encerra o comando.
            tabelas::AberturaTabelas abertura(m_principal->interacao(), *m_criacao, m_pastas, [this] {
                return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(),
                                             m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                                 ? m_dm1->Empresas.field(cf::Razao_Social).asString()
                                                 : QString()};
            });
            for (const QString base : {QStringLiteral("Toma"), QStringLiteral("Aloc"), QStringLiteral("Fech")})
                if (Status s = abertura.GarantirTabelaEmpresa(base); !s)
                    return s;
            if (!m_dm2->ContrCede.isActive())
                if (Status s = m_dm2->ContrCede.open(); !s)
                    return s;
            retencao::AlocacaoTrabalhadores alocacao(m_sessao, m_pastas.dados, m_dm1->CodigoEmpresa(), *comp);
            if (Status s = alocacao.abrir(); !s)
                return s;
            janelas::TFrmAlocTrab janela(contexto(), alocacao, m_principal.get());
            janela.exec();
            return {};
        });
    // O demonstrativo de cada tipo: o comando dos cedentes imprime o tipo 2.
    m_principal->registrarJanela(
        QStringLiteral("TDemonstracaoRetencao"),
        [this, competenciaRetencao](const shell::ComandoFolha &comando, const QString &competencia) -> Status {
            const auto comp = competenciaRetencao(competencia, QStringLiteral("Competência (para impressão)"));
            if (!comp)
                return {};
            const auto tipo = comando.nome == QStringLiteral("CedentesdeModeObra1Click") ? retencao::TipoRetencao::Cedente
                                                                                           : retencao::TipoRetencao::Contratante;
            auto notas = retencao::LerNotas(m_sessao, m_pastas.dados, m_dm1->CodigoEmpresa(), tipo, *comp);
            if (!notas)
                return notas.error();
            // A consolidação com a linha do total fica na tabela de trabalho até o
            // comando seguinte.
            if (Status s = retencao::GuardarConsolidacao(m_sessao, m_pastas.dados, retencao::Consolidar(*notas), false);
                !s)
                return s;
            platform::db::Table &e = m_dm1->Empresas;
            retencao::EmpresaRetencao empresa{m_dm1->CodigoEmpresa(),
                                              textoEmpresaRetencao(e, cf::Razao_Social),
                                              textoEmpresaRetencao(e, cf::CGC_MF),
                                              textoEmpresaRetencao(e, cf::Endereco),
                                              textoEmpresaRetencao(e, cf::Numero),
                                              textoEmpresaRetencao(e, cf::Bairro),
                                              textoEmpresaRetencao(e, cf::Municipio)};
            comum::MostrarPrevia(
                retencao::DemonstrativoRetencao(empresa, tipo, *comp, *notas, QDateTime::currentDateTime()),
                ContextoPreviaFolha(m_estado, *m_dm1), true, m_principal.get());
            return {};
        });
    m_principal->registrarJanela(
        QStringLiteral("TGPSRetencao11"),
        [this, competenciaRetencao](const shell::ComandoFolha &, const QString &competencia) -> Status {
            const auto comp = competenciaRetencao(competencia, QStringLiteral("Competência (para impressão)"));
            if (!comp)
                return {};
            auto notas = retencao::LerNotas(m_sessao, m_pastas.dados, m_dm1->CodigoEmpresa(),
                                            retencao::TipoRetencao::Cedente, *comp);
            if (!notas)
                return notas.error();
            // A consolidação por cedente, com os dados da guia de cada um, fica na
            // tabela de trabalho até o comando seguinte.
            if (Status s = retencao::GuardarConsolidacao(m_sessao, m_pastas.dados, retencao::Consolidar(*notas, false),
                                                         true);
                !s)
                return s;
            // As guias dos cedentes passam pela edição das guias e saem no formulário da GPS
            // em duas vias, sem mínimo, multa nem juros.
            std::vector<guias::GuiaGps> gps;
            for (const retencao::GuiaCedente &c :
                 retencao::GuiasPorCedente(*notas, textoEmpresaRetencao(m_dm1->Empresas, cf::Razao_Social))) {
                guias::GuiaGps g;
                g.campo1a = c.campo1a;
                g.campo1b = c.campo1b;
                g.campo1c = c.campo1c;
                g.campo3 = c.campo3;
                g.campo4 = c.campo4;
                g.campo5 = c.campo5;
                g.campo6 = c.campo6;
                g.campo11Valor = c.campo11;
                gps.push_back(std::move(g));
            }
            // As guias ficam na tabela das guias até a próxima GPS, com as correções
            // feitas na edição.
            if (Status s = retencao::GuardarGuias(m_sessao, m_pastas.dados, gps); !s)
                return s;
            janelas::TGPSImprimida editor(
                std::move(gps),
                [this](const std::vector<guias::GuiaGps> &g) {
                    comum::MostrarPrevia(guias::ImpressaoGps(g), ContextoPreviaFolha(m_estado, *m_dm1), true,
                                         QApplication::activeModalWidget());
                },
                m_principal.get());
            editor.exec();
            return retencao::GuardarGuias(m_sessao, m_pastas.dados, editor.guias());
        });
}

} // namespace folha::integracao
