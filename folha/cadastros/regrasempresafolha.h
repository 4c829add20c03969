// As regras do cadastro de empresas da folha que não dependem de janelas: o filtro
// das empresas inativas, a conferência do código ao sair do campo, a vírgula dos
// valores, o código do município pelo nome e o exame do campo referência dos itens
// de folha, férias e rescisão.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/errors/result.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace folha::cadastros {

/// "[EmpresaInativa]<>'S'": as empresas ativas.
QString FiltroEmpresasAtivas();

/// O seletor, ao aparecer, repõe o filtro das inativas quando `filtrar` (o cadastro de
/// empresas não está aberto) e o filtro não é o das ativas: volta à mesma linha.
platform::Status ReporFiltroEmpresasAtivas(platform::db::Dataset &empresas, bool filtrar);
/// O fechamento do cadastro de empresas: o filtro das ativas de volta.
platform::Status LigarFiltroEmpresasAtivas(platform::db::Dataset &empresas);
/// A abertura do cadastro de empresas: sem filtro, as inativas aparecem.
platform::Status DesligarFiltroEmpresas(platform::db::Dataset &empresas);

enum class SituacaoCodigoFolha { Valido, Tamanho, Repetido };

/// O código ao sair do campo: quatro caracteres; numa inclusão, sem outra empresa
/// com o mesmo código em `codigos` (a segunda visão do cadastro, relida aqui).
platform::Result<SituacaoCodigoFolha> ConferirCodigoEmpresa(const QString &codigo, platform::db::Dataset &codigos,
                                                            bool incluindo);
QString MensagemCodigoTamanho();
QString MensagemCodigoExistente();

/// O ponto digitado num valor: o texto com a vírgula no fim (onde estiver o cursor).
QString TextoComVirgulaNoFim(const QString &texto);

/// O código do município de nome `nome` (sem distinção de maiúsculas, nome inteiro)
/// na tabela de municípios; vazio quando não há.
platform::Result<QString> CodigoMunicipioPorNome(platform::db::Dataset &municipios, const QString &nome);

/// A mensagem do CNPJ (ou CPF, com onze algarismos) da empresa recusado pelos dígitos
/// verificadores; vazio quando ele confere ou está em branco.
QString RecusaInscricaoEmpresa(const QString &inscricao);

/// O telefone digitado num cadastro: aceitos os jeitos de sempre ("(11) 3333-4444",
/// "011 3333-4444", "11 93333-4444", "1133334444"), que dão DDD e número, e o campo
/// vazio; a mensagem do que não dá (vazia quando aceito).
QString RecusaTelefone(const QString &telefone);

/// A referência de um item converte em número (vírgula decimal); vazia não converte.
bool ReferenciaValida(const QString &referencia);

/// Uma tabela de itens examinada e o prefixo das suas linhas de erro.
struct ItensExame {
    QString prefixo;  ///< "Folha de Salários - Funcionário: "
    platform::db::Dataset *itens = nullptr;
};

struct ResultadoExameReferencia {
    int erros = 0;
    QString texto;
};

/// Percorre as tabelas na ordem e relaciona os itens cuja referência não converte.
/// `agora` dá a hora do começo e do fim. Uma tabela fechada é um erro: o exame não
/// diz que não há erro sem ter olhado.
platform::Result<ResultadoExameReferencia> ExaminarReferencias(const std::vector<ItensExame> &tabelas,
                                                               const std::function<QDateTime()> &agora);
QString MensagemSemErroReferencia();
QString MensagemErrosReferenciaCopiados();

/// O padrão LIKE que acha `texto` em qualquer ponto, com "%", "_" e "\" do texto
/// escapados por "\" (o texto é sempre um parâmetro, nunca parte do comando).
QString PadraoLikeContem(const QString &texto);

/// A pesquisa de sindicatos por parte do nome: o comando com o parâmetro do padrão.
platform::Status PesquisarSindicatos(platform::db::Query &consulta, const QString &nome);
/// O comando inicial da pesquisa de sindicatos (todos).
platform::Status TodosSindicatos(platform::db::Query &consulta);
/// A pesquisa de CBO por parte do nome da ocupação (sem distinção de maiúsculas).
platform::Status PesquisarCBO(platform::db::Query &consulta, const QString &atividade);
QString MensagemInformeAtividade();

} // namespace folha::cadastros
