// O comando que mostra a janela de reorganização de tabelas no programa fiscal.
#include "fiscal/tabelas/janelas/reparotabela.h"

#include "platform/db/errors.h"
#include "platform/settings/paths.h"

namespace fiscal::janelas {

platform::Status ReorganizarTabelaEspecifica(tabelas::ManutencaoSistema &manutencao, QWidget *parent)
{
    common::Interacao &ui = manutencao.ui();
    if (!ui.simCancelar(QStringLiteral("Para executar esta opção é necessário\rque o Sistema de Contabilidade e Escrita "
                                     "Fiscal esteja\rfechado em todas as estações da rede, se for o caso.\rEsta opção "
                                     "deve ser executada no servidor.\rContinuar?")))
        return platform::db::abortError();
    // Reabrir o cadastro de empresas o põe na empresa gravada na última saída; o
    // usuário continua na que escolheu nesta execução.
    tabelas::EmpresaAtual &empresa = manutencao.modulos();
    const QString empresaEscolhida = empresa.codigoEmpresaAtual();
    manutencao.DesconectarTudo();
    {
        TMainFormUtil32 janela(QStringLiteral("VornEscrita - Reorganização de Tabelas"), manutencao.sessao(), ui,
                               platform::settings::Paths::root(), parent);
        janela.exec();
    }
    if (manutencao.ReabrirSistemaEPreferencias() && !empresaEscolhida.isEmpty())
        empresa.posicionarEmpresa(empresaEscolhida);
    return {};
}

} // namespace fiscal::janelas
