// A exportação da GRRF: os registros 00 (escritório), 10 (cada empresa escolhida),
// 40 (cada trabalhador demitido no período) e 90 montados como linhas das tabelas de
// preparação GRFC_R00 a GRFC_R90, que a janela mostra e deixa corrigir, e o arquivo
// GRRF.RE gravado dessas linhas na ordem dos índices.
#pragma once

#include "platform/errors/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::db {
class Session;
class Dataset;
}

namespace folha::grrf {

/// O que a exportação pede: as pastas, o período das demissões, a data de
/// recolhimento, o tipo de remessa como a janela o mostra ("2 - GRRF") e os códigos
/// das empresas escolhidas, na ordem da escolha.
struct ParametrosGrrf {
    QString pastaDados;        ///< pasta de dados da folha (cadastros e pastas das empresas)
    QString pastaPreparacao;   ///< pasta das tabelas GRFC_R00 a GRFC_R90
    QDate inicio;
    QDate fim;
    QDate recolhimento;
    QString tipoRemessa;
    QStringList empresas;
};

/// O que a exportação achou: cada aviso como a janela o mostra, e as empresas
/// exportadas sem nenhum trabalhador («inscrição nome»).
struct ResultadoGrrf {
    QStringList avisos;
    QStringList semMovimento;
    int trabalhadores = 0;
};

/// O texto do aviso das empresas sem movimento, com as linhas delas.
QString MensagemSemMovimento(const QStringList &linhas);

/// "Instrução" no código da GRRF: "A" dá "11", "B" dá "12", o resto leva um "0" na frente.
QString GrauInstrucaoGrrf(const QString &instrucao);

/// DDD e número do telefone digitado, só com os algarismos e zeros na frente até doze
/// ("(11) 3333-4444" e "011 3333-4444" dão "001133334444"); vazio quando o texto não
/// dá DDD e número (10 ou 11 algarismos sem o zero de longa distância): o campo fica
/// em branco e a exportação avisa.
QString TelefoneGrrf(const QString &telefone);

/// O aviso prévio do registro 40: o tipo ("1" trabalhado, "2" indenizado ou sem
/// aviso, "3" fim de contrato) e a data de início (DDMMAAAA ou vazia).
struct AvisoPrevioGrrf {
    QString tipo;
    QString inicio;
};
AvisoPrevioGrrf RegraAvisoPrevio(const QDate &dataAviso, const QDate &dataAfastamento, bool rotina77, bool rotina78,
                                 const QString &codMovFgts);

/// Esvazia as quatro tabelas de preparação e monta nelas os registros das empresas
/// escolhidas. Uma empresa que falha não deixa linha nenhuma; uma empresa com a
/// mesma inscrição de outra já exportada é recusada com aviso. Grava em FUNC.DB os
/// campos do último afastamento de cada trabalhador exportado.
platform::Result<ResultadoGrrf> ExportarGrrf(platform::db::Session &sessao, const ParametrosGrrf &p);

/// As linhas do arquivo das tabelas de preparação como estão: o registro 00, cada
/// registro 10 seguido dos seus registros 40, pela ordem dos índices, e o 90.
platform::Result<QStringList> LinhasGrrf(platform::db::Session &sessao, const QString &pastaPreparacao);

/// Grava o arquivo GRRF das tabelas de preparação, em Windows-1252 com CR LF.
platform::Status GravarArquivoGrrf(platform::db::Session &sessao, const QString &pastaPreparacao,
                                   const QString &caminho);

/// Os campos que a limpeza de nomes e endereços acompanha em cada tabela de
/// preparação; a janela limpa-os ao gravar uma correção.
void LimparCamposGrrf(platform::db::Dataset &registro, const QString &tabela);

} // namespace folha::grrf
