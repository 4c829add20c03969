// A exportação para o MANAD/SINCO: a janela sobre a empresa atual, com a pasta das
// tabelas de entrada e o programa exportador tirados da configuração (seção
// "Tabelas"): "PastaEntradaMANAD", por padrão a pasta C:\Vorn\Manad_Sinco\Input sob
// a raiz de dados, e "ProgramaMANAD", vazio até que o escritório o informe.
#include "fiscal/integracao/janelasmanad.h"

#include "fiscal/integracao/aberturaempresa.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/manad/janelas/janelamanad.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>

namespace fiscal::integracao {

namespace {

namespace C = fiscal::campos;
using manad::janelas::ServicosManad;

const QString kSecao = QStringLiteral("Tabelas");

QString pastaEntrada(ModulosFiscais &dados)
{
    const QString padrao =
        platform::settings::Paths::nativePath(u"C:\\Vorn\\Manad_Sinco\\Input").valueOr(QString());
    return dados.configuracao().readString(kSecao, QStringLiteral("PastaEntradaMANAD"), padrao);
}

void lerEmpresa(ModulosFiscais &dados, ServicosManad &s)
{
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    s.codigoEmpresa = empresas.field(C::Codigo).asString();
    s.razaoSocial = empresas.field(C::Razao_Social).asString();
}

/// A empresa e o contabilista das linhas atuais do cadastro.
manad::PedidoManad pedido(ModulosFiscais &dados)
{
    manad::PedidoManad p;
    platform::db::Dataset &e = dados.dm1().Empresas();
    p.codigoEmpresa = e.field(C::Codigo).asString();
    p.codEmpresaDP = e.field(C::CodEmpresaDP).asString().trimmed();
    p.empresa = {e.field(C::CGC_MF).asString(),
                 e.field(C::CEI_INSS).asString(),
                 e.field(C::UF).asString(),
                 e.field(C::Razao_Social).asString(),
                 e.field(C::Inscricao_Estadual).asString(),
                 e.field(C::COD_MUN).asString(),
                 e.field(C::Inscricao_Municipal).asString(),
                 e.field(C::Suframa).asString(),
                 e.field(C::Tipo_de_estabelecimento).asString()};
    platform::db::Dataset &c = dados.dm1().Contador();
    if (c.isActive() && !c.isEmpty())
        p.contador = {c.field(C::CGC_CEI).asString(),     c.field(C::CPF).asString(),
                      c.field(C::CRC).asString(),         c.field(C::Razao_Social).asString(),
                      c.field(C::Endereco).asString(),    c.field(C::Numero).asString(),
                      c.field(C::Complemento).asString(), c.field(C::Bairro).asString(),
                      c.field(C::Cep).asString(),         c.field(C::Estado).asString(),
                      c.field(C::Telefone).asString(),    c.field(C::Fax).asString(),
                      c.field(C::Email).asString()};
    return p;
}

ServicosManad servicos(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    ServicosManad s;
    lerEmpresa(dados, s);
    s.exercicio = dados.pastas().exercicioAtual;
    s.empresaAtual = [&dados](ServicosManad &x) { lerEmpresa(dados, x); };
    s.pesquisarEmpresa = [janela, &dados](QWidget *dono) { return janela && EscolherEmpresa(janela, dados, dono); };
    s.lerConfiguracao = [&dados](const QString &chave, const QString &padrao) {
        return dados.configuracao().readString(kSecao, chave, padrao);
    };
    s.gravarConfiguracao = [&dados](const QString &chave, const QString &valor) {
        platform::logFailure(dados.configuracao().writeString(kSecao, chave, valor),
                             u"gravando as datas da exportação do MANAD/SINCO");
    };
    s.pastaEntrada = pastaEntrada(dados);
    s.programaExportador = dados.configuracao().readString(kSecao, QStringLiteral("ProgramaMANAD"), QString());
    // O exportador é um programa à parte: iniciado pelo caminho, sem shell, na sua pasta.
    s.iniciarExportador = [](const QString &programa) {
        return QProcess::startDetached(programa, {}, QFileInfo(programa).absolutePath());
    };
    s.exportar = [janela, &dados](const manad::PeriodoManad &periodo,
                                  const manad::AndamentoManad &andamento) -> platform::Result<manad::ResultadoManad> {
        if (!janela)
            return platform::ui::silentAbort();
        manad::PedidoManad p = pedido(dados);
        p.sessao = &dados.dm1().sessao();
        p.pastaDados = dados.pastas().dados;
        p.pastaExercicio = dados.pastas().exercicio;
        p.exercicio = dados.pastas().exercicioAtual;
        const auto folha = dados.dm1().sessao().resolveFolder(QStringLiteral("JubFolha2"));
        if (!folha)
            return folha.error();
        p.pastaFolha = *folha;
        p.pastaEntrada = pastaEntrada(dados);
        p.periodo = periodo;
        return manad::ExportarManad(p, andamento);
    };
    return s;
}

} // namespace

void RegistrarJanelasManad(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    // A empresa já foi conferida e escolhida pelo comando do menu.
    principal.registrarJanela(QStringLiteral("TFrmManadSinco"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        // O plano, os centros de custo e o diário da empresa, como a casca os abre: a
        // tabela que falta é criada depois de perguntar; a que não abre já falou.
        const QString pastaExercicio = janela->estado().PastaExercicio;
        if (!AbrirTabelaDaEmpresa(dados, pastaExercicio, QStringLiteral("DM2.PlanCont"), u"Cont",
                                  QStringLiteral("CODIGO E DESCRICAO")))
            return platform::ui::silentAbort();
        shell::PedidoAbertura centros;
        centros.conjunto = QStringLiteral("DM2.CentCust");
        centros.pasta = janela->estado().PastaDados;
        centros.arquivo = QStringLiteral("CentCust.DB");
        if (!dados.AbrirTabela(centros))
            return platform::ui::silentAbort();
        if (!AbrirTabelaDaEmpresa(dados, pastaExercicio, QStringLiteral("DM2.Diario"), u"Diar",
                                  QStringLiteral("LOTE INDEX")))
            return platform::ui::silentAbort();
        manad::janelas::MostrarManadSinco(janela, servicos(janela, dados));
        return {};
    });
}

} // namespace fiscal::integracao
