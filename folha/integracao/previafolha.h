// A visualização dos relatórios da folha: a chave da configuração, o registro dos
// emails, o email da empresa atual e a marca das cópias em imagem das páginas que o
// estado da janela principal guarda.
#pragma once

#include "common/janelas/emaillog.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/dados/tdm1.h"
#include "folha/shell/estadofolha.h"

namespace folha::integracao {

inline comum::ContextoPrevia ContextoPreviaFolha(shell::EstadoFolha &estado, dados::TDM1 &dm1)
{
    comum::ContextoPrevia c;
    c.chaveConfiguracao = QString::fromUtf16(shell::kChaveConfiguracao);
    c.arquivoEmailLog = comum::ArquivoEmailLogFolha();
    if (dm1.Empresas.isActive() && !dm1.Empresas.isEmpty())
        c.CorreioEletronico = dm1.Empresas.field(folha::campos::Correio_Eletronico).asString();
    c.TipoRltrJpg = &estado.TipoRltrJpg;
    c.NomeRltrJpg = &estado.NomeRltrJpg;
    return c;
}

} // namespace folha::integracao
