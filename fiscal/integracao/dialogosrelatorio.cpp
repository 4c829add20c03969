// O diálogo dos dados de impressão pedido pelos comandos de relatório.
#include "fiscal/integracao/dialogosrelatorio.h"

#include "platform/settings/registry.h"
#include "platform/errors/abort.h"

namespace fiscal::integracao {

void TipoDadosImpressao(janelas::TDadosImpressao &dialogo, const QString &tipo, bool mostrarCentroCusto)
{
    dialogo.dispor(tipo == u"Mes", mostrarCentroCusto);
}

janelas::ContextoDadosImpressao ContextoDadosImpressaoDoPrograma(shell::EstadoPrincipal &estado,
                                                                 platform::settings::RegistryIni &configuracao,
                                                                 comum::PeriodoImpressao &periodo)
{
    janelas::ContextoDadosImpressao c;
    c.ler = [&configuracao](const QString &nome, const QString &padrao) {
        return configuracao.readString(u"DadosImpressao", nome, padrao);
    };
    c.gravar = [&configuracao](const QString &nome, const QString &valor) {
        return configuracao.writeString(u"DadosImpressao", nome, valor);
    };
    c.exercicio = estado.ExercicioAtual;
    c.mesBalancete = &estado.MesBalancete;
    c.periodo = &periodo;
    return c;
}

platform::Status MostrarDadosImpressao(QWidget *dono, shell::EstadoPrincipal &estado,
                                       platform::settings::RegistryIni &configuracao,
                                       const shell::DialogoComando &dialogo,
                                       std::function<std::optional<QString>(QWidget *)> pesquisarCentroCusto)
{
    comum::PeriodoImpressao periodo{estado.DtInicImpressao, estado.DtFinlImpressao};
    janelas::ContextoDadosImpressao contexto = ContextoDadosImpressaoDoPrograma(estado, configuracao, periodo);
    contexto.pesquisarCentroCusto = std::move(pesquisarCentroCusto);
    janelas::TDadosImpressao DadosImpressao(dono, std::move(contexto));
    TipoDadosImpressao(DadosImpressao, dialogo.tipo, dialogo.centroCusto);
    const int resultado = DadosImpressao.exec();
    estado.DtInicImpressao = periodo.DtInicImpressao;
    estado.DtFinlImpressao = periodo.DtFinlImpressao;
    if (resultado != QDialog::Accepted)
        return platform::ui::silentAbort();
    return {};
}

} // namespace fiscal::integracao
