// O arquivo do IPM e as janelas da DFC/GI do Paraná e da DES ligados ao menu "Ferramentas".
#include "fiscal/integracao/janelasdeclaracoes.h"

#include "fiscal/des/janelas/janelades.h"
#include "fiscal/dfcpr/janelas/janeladfcgi.h"
#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/integracao/aberturaempresa.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/ipm/ipm.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace fiscal::integracao {

namespace {

// "Arquivo TXT para IPM": a empresa escolhida, o livro de saídas do exercício e o
// arquivo gravado onde o usuário pedir.
platform::Status exportarIpm(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    if (dados.dm1().Empresas().isEmpty()) {
        platform::ui::showInformation(janela, QStringLiteral("Primeiramente, cadastre uma empresa."));
        return platform::ui::silentAbort();
    }
    if (!EscolherEmpresa(janela, dados, janela))
        return platform::ui::silentAbort();
    const ipm::EmpresaIpm empresa = ipm::LerEmpresaIpm(dados.dm1().Empresas());
    if (const auto s = ipm::ConferirEmpresaIpm(empresa); !s) {
        platform::ui::showInformation(janela, s.error().message);
        return platform::ui::silentAbort();
    }
    const QString pastaExercicio = janela->estado().PastaExercicio;
    if (const auto s = AbrirTabelaDaEmpresa(dados, pastaExercicio, QStringLiteral("DM2.Saidas"), u"Said",
                                            QStringLiteral("DATA INDEX"));
        !s)
        return platform::ui::silentAbort();
    const auto arquivo =
        ipm::ExportarIpm(&dados.dm1().sessao(), dados.pastas().exercicio, dados.pastas().exercicioAtual, empresa);
    if (!arquivo) {
        platform::ui::showError(janela, declaracoes::MensagemErroExportacao(arquivo.error()));
        return platform::ui::silentAbort();
    }
    const QString nome = declaracoes::SomenteNumero(empresa.inscricaoEstadual) + QStringLiteral(".TXT");
    const QString caminho = QFileDialog::getSaveFileName(janela, QStringLiteral("Salvar"), nome,
                                                         QStringLiteral("Arquivos de texto (*.txt)"));
    if (caminho.isEmpty())
        return {};
    if (const auto s = declaracoes::GravarArquivoDeclaracao(caminho, arquivo->conteudo); !s) {
        platform::ui::showError(janela, declaracoes::MensagemErroExportacao(s.error()));
        return platform::ui::silentAbort();
    }
    platform::ui::showInformation(janela, ipm::MensagemFimIpm(*arquivo));
    return {};
}

// A configuração da janela na seção "Tabelas" das preferências do programa.
template <class Servicos>
void ligarConfiguracao(Servicos &s, ModulosFiscais &dados, const char16_t *contexto)
{
    s.lerConfiguracao = [&dados](const QString &chave, const QString &padrao) {
        return dados.configuracao().readString(u"Tabelas", chave, padrao);
    };
    s.gravarConfiguracao = [&dados, contexto](const QString &chave, const QString &valor) {
        platform::logFailure(dados.configuracao().writeString(u"Tabelas", chave, valor), contexto);
    };
}

// O diálogo de gravar do arquivo `nome`, aberto na pasta lembrada.
std::function<std::optional<QString>(QWidget *, const QString &)> salvarNaPasta(const QString &titulo,
                                                                                const QString &nome)
{
    return [titulo, nome](QWidget *dono, const QString &pasta) -> std::optional<QString> {
        const QString escolhido =
            QFileDialog::getSaveFileName(dono, titulo, pasta.isEmpty() ? nome : QDir(pasta).filePath(nome),
                                         QStringLiteral("Arquivos de texto (*.txt);;Todos (*.*)"));
        if (escolhido.isEmpty())
            return std::nullopt;
        return escolhido;
    };
}

void lerEmpresaDes(ModulosFiscais &dados, des::janelas::ServicosDes &s)
{
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    s.codigoEmpresa = empresas.field(fiscal::campos::Codigo).asString();
    s.razaoSocial = empresas.field(fiscal::campos::Razao_Social).asString();
}

des::janelas::ServicosDes servicosDes(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    des::janelas::ServicosDes s;
    lerEmpresaDes(dados, s);
    s.exercicio = dados.pastas().exercicioAtual;
    s.empresaAtual = [&dados](des::janelas::ServicosDes &x) { lerEmpresaDes(dados, x); };
    s.pesquisarEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
    ligarConfiguracao(s, dados, u"gravando a configuração da exportação da DES");
    s.salvarComo = salvarNaPasta(QStringLiteral("Salvar DES"), QStringLiteral("DES.txt"));
    s.exportar = [janela, &dados](const des::PeriodoDes &periodo) -> platform::Result<des::ArquivoDes> {
        if (!janela)
            return platform::ui::silentAbort();
        // O menu da DES não pede empresa: sem nenhuma cadastrada, não há livro a ler.
        if (dados.dm1().Empresas().isEmpty()) {
            platform::ui::showInformation(janela, QStringLiteral("Primeiramente, cadastre uma empresa."));
            return platform::ui::silentAbort();
        }
        const QString pastaExercicio = janela->estado().PastaExercicio;
        if (const auto s = AbrirTabelaDaEmpresa(dados, pastaExercicio, QStringLiteral("DM2.Servicos"), u"Serv",
                                                QStringLiteral("DATA INDEX"));
            !s)
            return s.error();
        platform::db::Dataset &empresas = dados.dm1().Empresas();
        des::OrigemDes origem;
        origem.sessao = &dados.dm1().sessao();
        origem.pastaDados = dados.pastas().dados;
        origem.pastaExercicio = dados.pastas().exercicio;
        origem.empresa.codigo = empresas.field(fiscal::campos::Codigo).asString();
        origem.empresa.inscricaoMunicipal = empresas.field(fiscal::campos::Inscricao_Municipal).asString();
        return des::ExportarDes(origem, periodo);
    };
    return s;
}

void lerEmpresaDfc(ModulosFiscais &dados, dfcpr::janelas::ServicosDfcGi &s)
{
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    s.codigoEmpresa = empresas.field(fiscal::campos::Codigo).asString();
    s.razaoSocial = empresas.field(fiscal::campos::Razao_Social).asString();
}

dfcpr::janelas::ServicosDfcGi servicosDfcGi(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    dfcpr::janelas::ServicosDfcGi s;
    lerEmpresaDfc(dados, s);
    s.exercicio = dados.pastas().exercicioAtual;
    s.empresaAtual = [&dados](dfcpr::janelas::ServicosDfcGi &x) { lerEmpresaDfc(dados, x); };
    s.pesquisarEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
    ligarConfiguracao(s, dados, u"gravando a configuração da exportação da DFC/GI");
    s.crcContador = [&dados] { return dados.dm1().Contador().field(fiscal::campos::CRC).asString(); };
    s.salvarComo = salvarNaPasta(QStringLiteral("Salvar DFC/GI"), QStringLiteral("DFC_GI.txt"));
    s.exportar = [janela, &dados](const dfcpr::PedidoDfcGi &pedido) -> platform::Result<dfcpr::ArquivoDfcGi> {
        if (!janela)
            return platform::ui::silentAbort();
        const QString pastaExercicio = janela->estado().PastaExercicio;
        // As tabelas que faltam são criadas pela janela principal, depois de perguntar.
        for (const auto &[conjunto, prefixo] : {std::pair{u"DM2.Entradas", u"Entr"}, std::pair{u"DM2.Saidas", u"Said"},
                                                std::pair{u"DM2.Receitas", u"Rece"}})
            if (const auto s = AbrirTabelaDaEmpresa(dados, pastaExercicio, QString::fromUtf16(conjunto), prefixo); !s)
                return platform::ui::silentAbort();
        platform::db::Dataset &empresas = dados.dm1().Empresas();
        dfcpr::OrigemDfcGi origem;
        origem.sessao = &dados.dm1().sessao();
        origem.pastaExercicio = dados.pastas().exercicio;
        origem.empresa.codigo = empresas.field(fiscal::campos::Codigo).asString();
        origem.empresa.inscricaoEstadual = empresas.field(fiscal::campos::Inscricao_Estadual).asString();
        origem.empresa.cnpj = empresas.field(fiscal::campos::CGC_MF).asString();
        origem.empresa.optanteSimples = empresas.field(fiscal::campos::Optante_pelo_Simples).asBool();
        return dfcpr::ExportarDfcGi(origem, pedido);
    };
    return s;
}

} // namespace

void RegistrarJanelasDeclaracoesFerramentas(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TFrmIPM"),
                              [janela, &dados](int, bool) -> platform::Status { return exportarIpm(janela, dados); });
    // A empresa já foi conferida e escolhida pelo comando do menu.
    principal.registrarJanela(QStringLiteral("TExportaDFC_GI_PR"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        dfcpr::janelas::MostrarExportaDfcGi(janela, servicosDfcGi(janela, dados));
        return {};
    });
    principal.registrarJanela(QStringLiteral("TExportaDES"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        des::janelas::MostrarExportaDes(janela, servicosDes(janela, dados));
        return {};
    });
}

} // namespace fiscal::integracao
