// As janelas da integração da escrita com a contabilidade ligadas aos menus.
#include "fiscal/integracao/janelasintegracaocontabil.h"

#include "fiscal/caixa/verificalivros.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracaocontabil/janelas/apuracaoresultado.h"
#include "fiscal/integracaocontabil/janelas/integracaocontabilescrita.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brdate.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QPointer>

namespace fiscal::integracao {

namespace {

using platform::Status;
namespace ic = fiscal::integracaocontabil;

/// Abre `conjunto` sobre o arquivo `prefixo` da empresa `codigo` no exercício, sem
/// filtro; a abertura que falha já falou com o usuário.
Status abrirContabilDaEmpresa(janelas::TEFPrinc &janela, ModulosFiscais &dados, const char16_t *conjunto,
                      const char16_t *prefixo, const QString &codigo, const QString &indice,
                      shell::FiltroTabela filtro = shell::FiltroTabela::Limpar, const QString &textoFiltro = {})
{
    const auto arquivo = tabelas::NomeArquivoEmpresa(QStringView(prefixo), codigo);
    if (!arquivo)
        return arquivo.error();
    shell::PedidoAbertura p;
    p.conjunto = QString::fromUtf16(conjunto);
    p.pasta = janela.estado().PastaExercicio;
    p.arquivo = *arquivo;
    p.indice = indice;
    p.filtro = filtro;
    p.textoFiltro = textoFiltro;
    return dados.AbrirTabela(p);
}

Status abrirHistoricosContabeis(janelas::TEFPrinc &janela, ModulosFiscais &dados)
{
    shell::PedidoAbertura p;
    p.conjunto = QStringLiteral("DM2.HistCont");
    p.pasta = janela.estado().PastaDados;
    p.arquivo = QStringLiteral("HistCont.DB");
    p.indice = QStringLiteral("CODHIST INDEX");
    p.filtro = shell::FiltroTabela::Limpar;
    return dados.AbrirTabela(p);
}

/// Os lotes e as linhas da empresa `codigo`, inteiros (sem faixa nem filtro).
Status abrirDiarioDestino(janelas::TEFPrinc &janela, ModulosFiscais &dados, const QString &codigo)
{
    if (Status s = abrirContabilDaEmpresa(janela, dados, u"DM2.LotD", u"LotD", codigo, QStringLiteral("DATA LOTE INDEX")); !s)
        return s;
    if (Status s = abrirContabilDaEmpresa(janela, dados, u"DM2.Diario", u"Diar", codigo, QStringLiteral("LOTE INDEX")); !s)
        return s;
    return dados.dm2().LotD.cancelRange();
}

ic::janelas::EscolhaEmpresa escolhaEmpresaIntegracao(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                           QPointer<QWidget> &dono, bool voltarAtual)
{
    return [janela, &dados, &dono, voltarAtual]() -> std::optional<std::pair<QString, QString>> {
        const QString antes = dados.empresaAtual().codigoEmpresaAtual();
        if (!EscolherEmpresa(janela, dados, dono))
            return std::nullopt;
        auto escolhida =
            std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
        // O destino é escolhido no mesmo seletor; a empresa atual (a origem) não muda.
        if (voltarAtual)
            dados.dm1().posicionarEmpresa(antes);
        return escolhida;
    };
}

Status abrirIntegracaoEscrita(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    dados::TDM2 &dm2 = dados.dm2();
    const QString atual = dados.empresaAtual().codigoEmpresaAtual();
    // Os livros de versões antigas ganham o código de contabilização de 4 caracteres.
    if (auto v = caixa::VerificaLivros(dm2.LotD.session(), dados.pastas().exercicio, atual,
                                       [&janela](const QString &m) { platform::ui::showError(janela.data(), m); });
        !v)
        return v.error();
    if (Status s = abrirHistoricosContabeis(*janela, dados); !s)
        return s;
    if (Status s = dados.dm1().Fornecedores().isActive() ? Status() : dados.dm1().Fornecedores().open(); !s)
        return s;
    for (const auto &[conjunto, prefixo] : {std::pair{u"DM2.HCCA", u"HCCA"}, std::pair{u"DM2.DCCA", u"DCCA"}})
        if (Status s = abrirContabilDaEmpresa(*janela, dados, conjunto, prefixo, atual, QStringLiteral("CCA INDEX")); !s)
            return s;

    QPointer<QWidget> dono;
    QPointer<ic::janelas::TIntegracaoContabilEscrita> tela;
    ic::janelas::ServicosIntegracaoContabil s;
    s.integrar = [janela, &dados, &dm2, &tela](const ic::PedidoIntegracao &p, const QString &origem,
                                                const QString &destino) -> ic::Result<ic::ResultadoIntegracao> {
        if (!janela)
            return platform::ui::silentAbort();
        // Cada tabela aberta aparece no rótulo de andamento da janela.
        const auto mostrar = [&tela](const QString &tabela) {
            if (!tela)
                return;
            tela->Status()->setText(tabela);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        for (const char16_t *prefixo : {u"DIAR", u"LOTD"})
            if (auto nome = tabelas::NomeArquivoEmpresa(QString::fromUtf16(prefixo), destino))
                mostrar(*nome);
        if (Status st = abrirDiarioDestino(*janela, dados, destino); !st)
            return st.error();
        auto docs = ic::LerDocumentos({&dm2.LotD.session(), dados.pastas().exercicio, origem, mostrar}, p);
        if (!docs)
            return docs.error();
        auto codigos = ic::CodigosContabilizacao::Ler({&dm2.HCCA, &dm2.DCCA, &dm2.HistCont, &dados.dm1().Fornecedores()});
        if (!codigos)
            return codigos.error();
        return ic::IntegrarEscrita(dm2, *codigos, *docs);
    };
    s.escolherOrigem = escolhaEmpresaIntegracao(janela, dados, dono, false);
    s.escolherDestino = escolhaEmpresaIntegracao(janela, dados, dono, true);
    shell::EstadoPrincipal &estado = janela->estado();
    // O período escolhido antes, quando é do exercício aberto; senão o mês atual dele.
    std::pair<QDate, QDate> proposto{estado.DtInicImpressao, estado.DtFinlImpressao};
    const int exercicio = estado.ExercicioAtual.toInt();
    if (proposto.first.year() != exercicio || proposto.second.year() != exercicio)
        proposto = estado.MesAtualDoExercicio();
    ic::janelas::TIntegracaoContabilEscrita w(janela.data(), atual, dados.empresaAtual().razaoSocialAtual(),
                                              proposto.first, proposto.second, std::move(s));
    dono = &w;
    tela = &w;
    w.exec();
    // As datas ficam para as outras janelas de período.
    if (janela) {
        const QDate inicio = platform::text::BrDate::parseDate(w.DataInicial()->text());
        const QDate fim = platform::text::BrDate::parseDate(w.DataFinal()->text());
        if (inicio.isValid())
            janela->estado().DtInicImpressao = inicio;
        if (fim.isValid())
            janela->estado().DtFinlImpressao = fim;
    }
    return {};
}

Status abrirApuracaoResultado(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!janela)
        return platform::ui::silentAbort();
    dados::TDM2 &dm2 = dados.dm2();
    shell::EstadoPrincipal &estado = janela->estado();
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    const QString grau5 = QStringLiteral("[GrauCta]='5'");
    const QString indicePlano = QStringLiteral("CODIGO E DESCRICAO");
    using F = shell::FiltroTabela;
    for (Status s : {abrirHistoricosContabeis(*janela, dados), abrirDiarioDestino(*janela, dados, codigo),
                     abrirContabilDaEmpresa(*janela, dados, u"DM2.PlanCont", u"Cont", codigo, indicePlano, F::Definir, grau5),
                     abrirContabilDaEmpresa(*janela, dados, u"DM2.PesqPlanCont", u"Cont", codigo, indicePlano, F::Definir,
                                    grau5),
                     abrirContabilDaEmpresa(*janela, dados, u"DM2.LalurParteA", u"Lalu", codigo, QStringLiteral("DATA INDEX")),
                     abrirContabilDaEmpresa(*janela, dados, u"DM2.LalurADemo", u"Lal2", codigo, {})})
        if (!s)
            return s;
    ic::janelas::ServicosApuracaoResultado s;
    s.encerrar = [janela, &dados, &dm2, codigo](const ic::PedidoEncerramento &p) -> ic::Result<ic::ResultadoEncerramento> {
        if (!janela)
            return platform::ui::silentAbort();
        return ic::EncerrarContasResultado({&dm2, &dm2.LotD.session(), dados.pastas().exercicio, codigo,
                                            janela->estado().ExercicioAtual.toInt()},
                                           p);
    };
    s.pesquisarConta = [&dm2](QWidget *dono) -> std::optional<QString> {
        platform::db::Table &plano = dm2.PesqPlanCont;
        janelas::TPesquisaIncremental pesquisa(dono, pesquisas::TipoPesquisaIncremental::PlanoContas, plano);
        if (pesquisa.exec() != QDialog::Accepted || plano.isEmpty())
            return std::nullopt;
        return plano.field(fiscal::campos::CodCta).asString();
    };
    // Os históricos padrões da contabilidade (HistCont), não os do livro caixa.
    s.pesquisarHistorico = [&dm2](QWidget *dono) -> std::optional<QString> {
        if (!fiscal::janelas::PesquisarHistoricoPadrao(dono, dm2))
            return std::nullopt;
        return dm2.HistCont.field(fiscal::campos::CodHist).asString();
    };
    // A data final guardada pelos dados de impressão; sem ela, o fim do exercício.
    QString data = dados.configuracao().readString(u"DadosImpressao", QStringLiteral("DataFinal")).trimmed();
    if (data.isEmpty())
        data = QStringLiteral("31/12/") + estado.ExercicioAtual;
    ic::janelas::TApuracaoResultadoExercicio w(janela.data(), data, std::move(s));
    w.exec();
    return {};
}

} // namespace

void RegistrarJanelasIntegracaoContabil(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TIntegracaoContabilEscrita"),
                              [janela, &dados](int, bool) { return abrirIntegracaoEscrita(janela, dados); });
    principal.registrarJanela(QStringLiteral("TApuracaoResultadoExercicio"),
                              [janela, &dados](int, bool) { return abrirApuracaoResultado(janela, dados); });
}

} // namespace fiscal::integracao
