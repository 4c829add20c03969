// As linhas com que algumas tabelas do programa são entregues. A tabela de
// impressão IMPR.DB tem uma única linha, com ParaImpressao verdadeiro: os livros a
// usam como conjunto mestre filtrado nesse campo, e sem ela não imprimem nada. A
// lista ARQUIVOS.DB tem os prefixos das tabelas de cada empresa do catálogo ("Entr",
// "Said"...), que a exclusão de uma empresa percorre. As
// tabelas de referência (CFOP, espécies de documento, situações do documento,
// unidades, UF, municípios, países e os históricos padrão da contabilidade) vêm dos
// arquivos de referência do programa.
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

/// Os campos que distinguem as linhas de referência da tabela `nomeCatalogo`: os da
/// chave primária, ou, numa tabela cuja chave é um contador (os históricos padrão), o
/// código que a carga compara. Vazio quando ela não é uma tabela de referência.
QStringList CamposChaveReferencia(const QString &nomeCatalogo);

/// As tabelas do sistema do catálogo que são entregues com linhas, na ordem do catálogo.
QStringList TabelasDoSistemaComLinhasIniciais();

/// Grava no arquivo `caminho` da tabela `nomeCatalogo` as linhas de entrega que
/// faltam: a linha de IMPR.DB quando ele está vazio; os prefixos de ARQUIVOS.DB que
/// ele não tem; as linhas de referência pela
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
/// tem. Depois, as contas que uma versão nova mudou (AtualizarContasEntregues). As
/// contas que o escritório mudou nunca mudam.
platform::Status GarantirPlanoGeral(platform::db::Session &sessao, const QString &caminho);

/// As contas do plano entregue que uma versão posterior mudou, como a versão anterior
/// as gravou (planogeral_anteriores.tsv).
platform::Result<common::tabelas::LinhasReferencia> LinhasAnterioresDoPlanoGeral();

/// Leva aos valores do plano entregue de agora as contas do plano `caminho` (o geral,
/// "Cont.DB", ou o de uma empresa, "Cont0007.DB") que continuam exatamente como uma
/// versão anterior do plano entregue as gravou (mesmo código, grau e descrição), sem
/// linhas no diário da empresa (o "Diar0007.DB" da mesma pasta) e, quando passam a
/// analíticas, sem contas abaixo delas. Só mudam os campos que a versão nova mudou;
/// as contas superiores que a conta nova pede e o plano não tem entram como no plano
/// entregue (uma que ele tem com outro grau deixa a conta como está). Tudo numa
/// transação. Devolve quantas contas mudaram; um arquivo que não existe fica como está.
platform::Result<int> AtualizarContasEntregues(platform::db::Session &sessao, const QString &caminho);

} // namespace fiscal::tabelas
