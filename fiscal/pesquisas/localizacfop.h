// A pesquisa de CFOP e o "Localizar" do cadastro de CFOP.
//
// A pesquisa acha um código fiscal de operação pelo código (igual) ou por palavras
// da descrição (contidas, sem diferença de maiúsculas), na tabela de CFOP do
// exercício: de 2003 em diante os códigos de quatro algarismos de "NovoCfop.db",
// até 2002 os de três de "Cfop.db". O texto digitado vai sempre como parâmetro da
// consulta, nunca dentro do texto SQL: um apóstrofo ou um "%" digitado é só texto.
// O código escolhido é entregue como está gravado; até 2002, como o primeiro
// algarismo, um "." e os dois seguintes ("1.12").
//
// O "Localizar" do cadastro leva o cadastro dos CFOP de quatro algarismos à linha
// cujo código é exatamente o entregue pela pesquisa.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace platform::db {
class Dataset;
class Query;
}

namespace fiscal::pesquisas {

/// Leva `novoCfop` à linha de "CFOP" igual a `codigo`. Código vazio ou não achado:
/// devolve false e a linha atual não muda.
platform::Result<bool> LocalizarCFOP(platform::db::Dataset &novoCfop, const QString &codigo);

/// True quando o exercício (o ano, em texto) é de 2002 ou anterior: valem os
/// códigos de três algarismos. Um exercício que não é um ano usa os códigos novos.
bool ExercicioCfopAntigo(const QString &exercicio);

/// O arquivo da tabela de CFOP do exercício: "NovoCfop.db" ou "Cfop.db".
QString TabelaCFOP(const QString &exercicio);

/// A consulta pronta: texto SQL com os parâmetros :Codigo ou :Padrao e os valores deles.
struct ConsultaCFOP {
    QString sql;
    QString codigo;  ///< o código procurado (vazio: não se procura por código)
    QString padrao;  ///< o padrão de LIKE da descrição (vazio: não se procura por descrição)
};

/// Monta a pesquisa: pelo código quando há código (espaços das pontas não contam),
/// senão pelas palavras da descrição, senão todos os códigos; sempre em ordem de CFOP.
ConsultaCFOP MontarPesquisaCFOP(const QString &codigo, const QString &descricao, const QString &exercicio);

/// Fecha `consulta`, põe nela a pesquisa montada sobre a pasta (caminho ou apelido)
/// `pasta` e a abre. A recusa da consulta volta como erro.
platform::Status AbrirPesquisaCFOP(platform::db::Query &consulta, const QString &pasta, const ConsultaCFOP &pesquisa);

/// True quando o último comando da janela principal (`menuClicado`) é um dos que
/// lançam saídas: a pesquisa começa então no primeiro CFOP iniciado por "5".
bool PesquisaDeSaidas(const QString &menuClicado);

/// Leva a consulta aberta ao primeiro CFOP iniciado por "5"; sem nenhum, fica onde está.
platform::Status PosicionarSaidas(platform::db::Query &consulta);

/// O código da linha escolhida como a pesquisa o entrega: até 2002 "1.12" para 112.
QString CodigoEntregue(const QString &cfop, const QString &exercicio);

} // namespace fiscal::pesquisas
