// As janelas das apurações ligadas à janela principal.
#include "fiscal/integracao/janelasapuracao.h"

#include "fiscal/apuracao/apuracaoicms.h"
#include "fiscal/apuracao/janelas/apuracaoicmsjanela.h"
#include "fiscal/apuracao/janelas/controlemensal.h"
#include "fiscal/apuracao/janelas/fechamentodados.h"
#include "fiscal/apuracao/relatoriocontrole.h"
#include "fiscal/apuracao/relatoriosimples.h"
#include "fiscal/integracao/comandoscasca.h"
#include "common/janelas/janelaprevia.h"
#include "common/relatorios/fontedataset.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/mesesmensais.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <QDialog>
#include <QDir>
#include <QPointer>

#include <algorithm>

namespace fiscal::integracao {

namespace {

using platform::Status;

// A tabela de cada janela de controle: o conjunto do segundo módulo, o prefixo do
// arquivo e, nas do IPI, a operação das doze linhas que o comando roda antes.
struct TabelaControle {
    const char *classe;
    const char *conjunto;
    platform::db::Table dados::TDM2::*tabela;
    const char *prefixo;
    const char *semear;
};

const TabelaControle kTabelasControle[] = {
    {"TReceitaAcumulada", "DM2.Receitas", &dados::TDM2::Receitas, "Rece", nullptr},
    {"TCompraMercadoria", "DM2.Compras", &dados::TDM2::Compras, "Comp", nullptr},
    {"TSimplesAcumulado", "DM2.Simples", &dados::TDM2::Simples, "Simp", nullptr},
    {"TIRPJacumulado", "DM2.IRPJ", &dados::TDM2::IRPJ, "IRPJ", nullptr},
    {"TConsocAcumulado", "DM2.CSSL", &dados::TDM2::CSSL, "CSSL", nullptr},
    {"TCofinsAcumulado", "DM2.COFINS", &dados::TDM2::COFINS, "Cofi", nullptr},
    {"TPISAcumulado", "DM2.PIS", &dados::TDM2::PIS, "PIS", nullptr},
    {"TIPIAcumulado", "DM2.RIPI", &dados::TDM2::RIPI, "RIPI", "CriaCampoRIPI"},
    {"TCompensaIPI", "DM2.CIPI", &dados::TDM2::CIPI, "CIPI", "CriaCampoCIPI"},
    {"TICMSAcumulado", "DM2.RICMS", &dados::TDM2::RICMS, "RICM", nullptr},
    {"TCompensaICMS", "DM2.CICMS", &dados::TDM2::CICMS, "CICM", nullptr},
};

// As pastas do exercício atual e a da folha, pelo apelido da folha.
apuracao::ParametrosFechamento parametrosFechamento(janelas::TEFPrinc &janela, ModulosFiscais &dados)
{
    apuracao::ParametrosFechamento p;
    const tabelas::PastasFiscais &pastas = dados.pastas();
    p.exercicio = janela.estado().ExercicioAtual;
    p.pastaExercicio = pastas.exercicio;
    bool ok = false;
    const int ano = p.exercicio.toInt(&ok);
    if (ok)
        p.pastaExercicioAnterior = QDir(pastas.dados).filePath(QString::number(ano - 1));
    const auto folha = dados.dm1().Empresas().session().resolveFolder(QStringLiteral("JubFolha2"));
    p.pastaFolha = folha.ok() ? *folha : QString();
    return p;
}

void registrarFechamento(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TFechamentoDados"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        dados::TDM1 &dm1 = dados.dm1();
        janelas::ServicosFechamento s;
        s.conjuntos.empresas = &dm1.Empresas();
        s.conjuntos.novoCfop = &dm1.NovoCFOP();
        s.conjuntos.cfopFat = &dm1.CFOPFat();
        s.conjuntos.cfopFatD = &dm1.CFOPFatD();
        s.conjuntos.cfopComp = &dm1.CFOPComp();
        s.conjuntos.cfopComD = &dm1.CFOPComD();
        s.conjuntos.dm2 = &dados.dm2();
        s.conjuntos.sessao = &dm1.Empresas().session();
        s.parametros = parametrosFechamento(*janela, dados);
        s.pesquisarEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
        s.lerUltimoMes = [&dados] { return dados.configuracao().readString(u"Tabelas", u"UltmMes", QStringLiteral("1")); };
        s.gravarUltimoMes = [&dados](const QString &mes) {
            platform::logFailure(dados.configuracao().writeString(u"Tabelas", u"UltmMes", mes), u"gravar o último mês fechado");
        };
        common::InteracaoJanelas ui(janela.data());
        janelas::TFechamentoDados fechamento(janela, std::move(s), ui);
        fechamento.exec();
        janela->atualizarCabecalho();
        return {};
    });
}

// Um relatório dos doze meses de uma tabela de controle, na visualização.
Status imprimirMeses(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, const QString &titulo,
                     const std::vector<apuracao::ColunaRelatorioControle> &colunas, const QString &nomeJpg,
                     platform::db::Table &meses)
{
    if (!janela)
        return platform::ui::silentAbort();
    platform::db::Table &empresas = dados.dm1().Empresas();
    apuracao::CabecalhoRelatorioControle cabecalho;
    cabecalho.titulo = titulo;
    cabecalho.empresa = dados.empresaAtual().razaoSocialAtual();
    cabecalho.cnpj = empresas.isActive() && !empresas.isEmpty() ? empresas.field(fiscal::campos::CGC_MF).asString()
                                                                : QString();
    cabecalho.exercicio = janela->estado().ExercicioAtual;
    const platform::db::Bookmark marca = meses.bookmark();
    comum::FonteDataset fonte(meses);
    auto relatorio = apuracao::RelatorioControleMensal(fonte, cabecalho, colunas);
    meses.disableControls();
    platform::report::Document documento = relatorio->run();
    if (marca.isValid())
        platform::logFailure(meses.gotoBookmark(marca), u"voltar ao mês da grade depois do relatório");
    meses.enableControls();
    if (documento.pageCount() == 0)
        return {};
    // As cópias em JPEG: a subpasta do relatório e o exercício no nome dos arquivos.
    janela->estado().TipoRltrJpg = nomeJpg;
    janela->estado().NomeRltrJpg = janela->estado().ExercicioAtual;
    comum::MostrarPrevia(std::move(documento), ContextoPreviaFiscal(janela->estado(), dados), true, janela);
    return {};
}

// O relatório da tabela de controle, na visualização.
Status imprimirControle(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                        const janelas::DefinicaoControleMensal &d, platform::db::Table &meses)
{
    return imprimirMeses(janela, dados, d.relatorio, janelas::ColunasRelatorioControle(d), d.nomeJpg, meses);
}

// A listagem dos códigos de acesso ao portal do Simples Nacional de todas as empresas.
// Sem cópias em JPEG nem registro: os códigos só vão para a folha visualizada.
Status relacionarCodigosAcesso(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    auto lista = apuracao::LerCodigosAcesso(dados.dm1().Empresas());
    if (!lista)
        return lista.error();
    janela->estado().TipoRltrJpg.clear();
    janela->estado().NomeRltrJpg.clear();
    comum::MostrarPrevia(apuracao::ListagemCodigosAcesso(*lista), ContextoPreviaFiscal(janela->estado(), dados), true,
                         janela);
    return {};
}

void registrarControles(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    for (const TabelaControle &t : kTabelasControle) {
        janela->registrarJanela(QString::fromLatin1(t.classe), [janela, &dados, t](int, bool) -> Status {
            if (!janela)
                return platform::ui::silentAbort();
            const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
            auto arquivo = tabelas::NomeArquivoEmpresa(QString::fromLatin1(t.prefixo), codigo);
            if (!arquivo)
                return arquivo.error();
            shell::PedidoAbertura pedido;
            pedido.conjunto = QString::fromLatin1(t.conjunto);
            pedido.pasta = janela->estado().PastaExercicio;
            pedido.arquivo = *arquivo;
            pedido.indice = QStringLiteral("MES INDEX");
            if (Status s = dados.AbrirTabela(pedido); !s)
                return s;
            platform::db::Table &tabela = dados.dm2().*(t.tabela);
            if (t.semear) {
                // As doze linhas sem perder os meses que a tabela já tem.
                const tabelas::TabelaMensal *mensal = tabelas::TabelaMensalDaOperacao(QString::fromLatin1(t.semear));
                auto ajuste = tabelas::GarantirDozeMeses(tabela, *mensal, dados.pastas().exercicio, codigo);
                if (!ajuste)
                    return ajuste.error();
                if (Status s = tabela.setIndexName(QStringLiteral("MES INDEX")); !s)
                    return s;
            }
            const janelas::DefinicaoControleMensal *def =
                janelas::DefinicaoControleMensalDaClasse(QString::fromLatin1(t.classe));
            const QString periodo =
                dados.dm1().Empresas().field(fiscal::campos::PrdoAprcIRPJCSSL).asString();
            common::InteracaoJanelas ui(janela.data());
            janelas::TControleMensal controle(janela, *def, tabela, codigo, dados.empresaAtual().razaoSocialAtual(),
                                              periodo, ui);
            controle.setAttribute(Qt::WA_DeleteOnClose, false);
            controle.definirImpressao([janela, &dados](const janelas::DefinicaoControleMensal &d,
                                                       platform::db::Table &meses) -> Status {
                return imprimirControle(janela, dados, d, meses);
            });
            if (def->classe == u"TReceitaAcumulada")
                controle.definirPlanilhaSimplesNacional(
                    [janela, &dados](const janelas::DefinicaoControleMensal &, platform::db::Table &meses) -> Status {
                        return imprimirMeses(janela, dados, apuracao::TituloPlanilhaSimplesNacional(),
                                             apuracao::ColunasPlanilhaSimplesNacional(),
                                             QStringLiteral("PlanilhaSimplesNac"), meses);
                    },
                    [janela, &dados] { return relacionarCodigosAcesso(janela, dados); });
            controle.exec();
            return {};
        });
    }
}

// A empresa atual como o diálogo da apuração do ICMS a mostra e o livro a identifica.
janelas::EmpresaApuracaoIcms empresaAtualApuracaoIcms(ModulosFiscais &dados)
{
    janelas::EmpresaApuracaoIcms e{dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual(),
                                   {}, {}, {}};
    platform::db::Table &empresas = dados.dm1().Empresas();
    if (empresas.isActive() && !empresas.isEmpty()) {
        e.inscricaoEstadual = empresas.field(fiscal::campos::Inscricao_Estadual).asString();
        e.cnpj = empresas.field(fiscal::campos::CGC_MF).asString();
        e.uf = empresas.field(fiscal::campos::UF).asString();
    }
    return e;
}

// A empresa `codigo`, escolhida no diálogo, serve à apuração do ICMS? Contribuinte do
// ICMS, com a tabela de entradas no exercício. Sem servir, a mensagem já foi mostrada.
bool empresaServeApuracaoIcms(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                              common::Interacao &ui, const QString &codigo)
{
    if (!janela || codigo.isEmpty())
        return false;
    // O diálogo troca a empresa atual ao escolher; de todo modo a conferida é a dele.
    if (dados.empresaAtual().codigoEmpresaAtual() != codigo
        && !platform::valueOrLogged(dados.dm1().Empresas().locate(fiscal::campos::Codigo, {codigo}), false,
                                    u"apuração do ICMS: a empresa do diálogo"))
        return false;
    if (!dados.contribuinteIcms()) {
        ui.mostrar(common::Interacao::Tipo::Informacao,
                   QStringLiteral("    Esta firma não é contribuinte do ICMS.\r      Verifique o cadastro de "
                                  "empresa.        "));
        return false;
    }
    auto entradas = tabelas::NomeArquivoEmpresa(QStringLiteral("Entr"), codigo);
    platform::db::Table livro(&dados.dm1().Empresas().session());
    livro.setDatabaseName(dados.pastas().exercicio);
    if (entradas)
        livro.setTableName(*entradas);
    if (!entradas || !livro.exists()) {
        ui.mostrar(common::Interacao::Tipo::Informacao,
                   QStringLiteral("Não existe tabela para a empresa ") + dados.empresaAtual().razaoSocialAtual()
                       + QStringLiteral("\rno exercício de ") + janela->estado().ExercicioAtual
                       + QStringLiteral(". Entre na opção Criar Tabelas do menu\rFerramentas!"));
        return false;
    }
    return true;
}

void registrarApuracaoIcms(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TApuraDados"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        common::InteracaoJanelas ui(janela.data());
        if (dados.empresaAtual().codigoEmpresaAtual().isEmpty())
            return platform::ui::silentAbort();
        // O diálogo abre com a empresa atual, qualquer que seja: a conferência é feita
        // ao começar a apuração, sobre a empresa que o usuário deixou escolhida nele.
        const janelas::EmpresaApuracaoIcms empresa = empresaAtualApuracaoIcms(dados);
        janelas::ServicosApuracaoIcms s;
        s.codigo = empresa.codigo;
        s.razaoSocial = empresa.razaoSocial;
        s.inscricaoEstadual = empresa.inscricaoEstadual;
        s.cnpj = empresa.cnpj;
        s.uf = empresa.uf;
        s.exercicio = janela->estado().ExercicioAtual;
        // A empresa escolhida no diálogo passa a ser a atual: as tabelas abertas são as dela.
        s.pesquisarEmpresa = [janela, &dados](QWidget *dono) -> std::optional<janelas::EmpresaApuracaoIcms> {
            if (!janela || !EscolherEmpresa(janela, dados, dono))
                return std::nullopt;
            return empresaAtualApuracaoIcms(dados);
        };
        s.conferirEmpresa = [janela, &dados, &ui](const QString &codigo) {
            return empresaServeApuracaoIcms(janela, dados, ui, codigo);
        };
        s.abrirTabelas = [&dados] {
            return apuracao::AbrirTabelasApuracaoIcms(dados.dm2(), dados.pastas().exercicio, dados.pastas().dados,
                                                      dados.empresaAtual().codigoEmpresaAtual());
        };
        s.mostrarLivro = [janela, &dados](platform::report::Document livro, const QString &mes) -> Status {
            if (!janela)
                return platform::ui::silentAbort();
            janela->estado().TipoRltrJpg = QStringLiteral("LivroIcms");
            janela->estado().NomeRltrJpg = mes + QStringLiteral("-") + janela->estado().ExercicioAtual;
            comum::MostrarPrevia(std::move(livro), ContextoPreviaFiscal(janela->estado(), dados), true, janela);
            return {};
        };
        return janelas::ApurarIcmsPelasJanelas(janela, std::move(s), ui);
    });
}

} // namespace

void RegistrarJanelasApuracao(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    registrarFechamento(janela, dados);
    registrarControles(janela, dados);
    registrarApuracaoIcms(janela, dados);
}

} // namespace fiscal::integracao
