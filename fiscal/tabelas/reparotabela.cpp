// A restauração de um arquivo de tabela escolhido pelo suporte, a partir de uma
// cópia de segurança do programa fiscal.
#include "fiscal/tabelas/reparotabela.h"

#include "common/backup/copia/copiaseguranca.h"

namespace fiscal::tabelas {

platform::Status RestaurarArquivoEspecificoDoBackup(ManutencaoSistema &manutencao)
{
    common::backup::ConfiguracaoCopia cfg;
    // Só um backup deste programa restaura a tabela.
    cfg.titulo = QStringLiteral("Backup do Vorn Contabilidade e Escrita Fiscal");
    cfg.pastaDados = manutencao.pastas().dados;
    cfg.nomeSistema = QStringLiteral("VornEscrita");
    return common::backup::RestaurarArquivoEspecifico(
        cfg, manutencao.ui(), [&manutencao] { manutencao.DesconectarTudo(); },
        [&manutencao] { manutencao.ReabrirSistemaEPreferencias(); });
}

} // namespace fiscal::tabelas
