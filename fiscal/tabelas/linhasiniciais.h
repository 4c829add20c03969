// As linhas com que algumas tabelas do programa são entregues. A tabela de
// impressão IMPR.DB tem uma única linha, com ParaImpressao verdadeiro: os livros a
// usam como conjunto mestre filtrado nesse campo, e sem ela não imprimem nada. As
// tabelas de referência (CFOP, espécies de documento, situações do documento,
// unidades, UF, municípios e países) vêm dos arquivos de referência do programa.
// Criar ou reparar uma tabela completa as linhas que faltam, sem repetir, mudar nem
// apagar as que já estão lá (ver common/tabelas/cargareferencia.h).
#pragma once

#include "common/tabelas/cargareferencia.h"
#include "platform/db/session.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

namespace fiscal::tabelas {

/// True quando a tabela `nomeCatalogo` ("IMPR.DB", "NOVOCFOP.DB", qualquer caixa) é
/// entregue com linhas. Valem também as tabelas de referência de fora do catálogo:
/// "PAISES.DB" e "MUNIC.DB" (a da pasta de dados fiscal e a da folha).
bool TemLinhasIniciais(const QString &nomeCatalogo);

/// As linhas de referência da tabela `nomeCatalogo` ("NOVOCFOP.DB", "MUNIC.DB"...).
/// Erro quando ela não é uma tabela de referência ou o arquivo não se lê.
platform::Result<common::tabelas::LinhasReferencia> LinhasDeReferencia(const QString &nomeCatalogo);

/// As tabelas do sistema do catálogo que são entregues com linhas, na ordem do catálogo.
QStringList TabelasDoSistemaComLinhasIniciais();

/// Grava no arquivo `caminho` da tabela `nomeCatalogo` as linhas de entrega que
/// faltam: a linha de IMPR.DB quando ele está vazio; as linhas de referência pela
/// regra da carga (todas numa tabela vazia; numa tabela com linhas, só as de uma
/// versão dos dados ainda não carregada e de chave que ela não tem). Nada a fazer
/// para as demais tabelas. Erro quando o arquivo não abre ou a gravação falha.
platform::Status GarantirLinhasIniciais(platform::db::Session &sessao, const QString &caminho,
                                        const QString &nomeCatalogo);

/// O plano de contas geral entregue com o programa (planogeral.tsv).
platform::Result<common::tabelas::LinhasReferencia> LinhasDoPlanoGeral();

/// Completa o plano de contas geral da pasta de dados (o arquivo `caminho`, "Cont.DB")
/// com as contas do plano entregue, pela regra da carga: todas num plano vazio; num
/// plano com contas, só as de uma versão ainda não carregada e de código que ele não
/// tem. As contas do escritório nunca mudam.
platform::Status GarantirPlanoGeral(platform::db::Session &sessao, const QString &caminho);

} // namespace fiscal::tabelas
