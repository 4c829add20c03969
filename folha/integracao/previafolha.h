// A visualização dos relatórios da folha: a chave da configuração (a conta de email
// e as preferências das imagens que a janela de preferências grava), o registro dos
// emails, o email da empresa atual, o que a empresa atual diz das cópias em imagem
// e a marca dessas cópias que o estado da janela principal guarda. Toda
// visualização da folha pega o seu contexto aqui.
#pragma once

#include "common/janelas/emaillog.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/dados/tdm1.h"
#include "folha/shell/competencia.h"
#include "folha/shell/estadofolha.h"

namespace folha::integracao {

inline comum::ContextoPrevia ContextoPreviaFolha(shell::EstadoFolha &estado, dados::TDM1 &dm1)
{
    comum::ContextoPrevia c;
    c.chaveConfiguracao = QString::fromUtf16(shell::kChaveConfiguracao);
    c.arquivoEmailLog = comum::ArquivoEmailLogFolha();
    if (dm1.Empresas.isActive() && !dm1.Empresas.isEmpty()) {
        c.CorreioEletronico = dm1.Empresas.field(folha::campos::Correio_Eletronico).asString();
        c.empresa.CodgEmprRedoZazo = dm1.Empresas.field(folha::campos::CodgEmprRedoZazo).asString().trimmed();
        c.empresa.ExptImgRedoZazo = dm1.Empresas.field(folha::campos::ExptImgRedoZazo).asString().trimmed();
    }
    c.TipoRltrJpg = &estado.TipoRltrJpg;
    c.NomeRltrJpg = &estado.NomeRltrJpg;
    return c;
}

/// Marca as cópias em JPEG do próximo relatório visualizado: a subpasta `tipo` e
/// o nome-base, a competência "MM/AA" escrita "MM-AAAA".
inline void MarcarCopiasFolha(shell::EstadoFolha &estado, const QString &tipo, const QString &competencia)
{
    estado.TipoRltrJpg = tipo;
    estado.NomeRltrJpg = shell::PeriodoComTraco(competencia);
}

} // namespace folha::integracao
