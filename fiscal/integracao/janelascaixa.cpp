// As janelas do livro caixa ligadas aos menus do programa fiscal.
#include "fiscal/integracao/janelascaixa.h"
#include "fiscal/integracao/aberturaempresa.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/caixa/janelas/janelalivrocaixa.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"

#include <QPointer>

namespace fiscal::integracao {

namespace {

namespace c = fiscal::campos;

/// O cadastro do sistema aberto (o erro volta para o limite do comando).
platform::Status abrirCadastro(platform::db::Table &t)
{
    return t.isActive() ? platform::Status() : t.open();
}

/// A pesquisa incremental de `tipo` sobre `conjunto`: o `campo` da linha escolhida.
std::function<std::optional<QString>(QWidget *)> pesquisa(platform::db::Table &conjunto,
                                                          pesquisas::TipoPesquisaIncremental tipo,
                                                          const QString &campo)
{
    return [&conjunto, tipo, campo](QWidget *dono) -> std::optional<QString> {
        if (!conjunto.isActive())
            return std::nullopt;
        janelas::TPesquisaIncremental p(dono, tipo, conjunto);
        if (p.exec() != QDialog::Accepted || conjunto.isEmpty())
            return std::nullopt;
        return conjunto.field(campo).asString();
    };
}

janelas::ServicosLancaCaixa servicosLancamento(ModulosFiscais &dados)
{
    janelas::ServicosLancaCaixa s;
    s.pesquisarHistorico =
        pesquisa(dados.dm1().Historic(), pesquisas::TipoPesquisaIncremental::Historico, c::CodHist);
    s.pesquisarConta = pesquisa(dados.dm1().ContasCx(), pesquisas::TipoPesquisaIncremental::ContaCaixa, c::CodConta);
    return s;
}

} // namespace

void RegistrarJanelasCaixa(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TLivroCaixa"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        const QString pasta = janela->estado().PastaExercicio;
        if (!AbrirTabelaDaEmpresa(dados, pasta, QStringLiteral("DM2.Caixa"), u"Caix", QStringLiteral("DATA E/S INDEX")))
            return platform::ui::silentAbort();
        for (platform::db::Table *t : {&dados.dm1().Historic(), &dados.dm1().ContasCx()})
            if (platform::Status s = abrirCadastro(*t); !s)
                return s;
        common::InteracaoJanelas ui(janela.data());
        janelas::TLivroCaixa livro(janela.data(), dados.dm2().Caixa, dados.dm1().Historic(), dados.dm1().ContasCx(),
                                   dados.empresaAtual().razaoSocialAtual(), janela->estado().ExercicioAtual,
                                   servicosLancamento(dados), &ui);
        livro.setWindowState(Qt::WindowMaximized);
        livro.exec();
        return {};
    });
}

} // namespace fiscal::integracao
