// A apuração do ICMS de um mês da empresa: os documentos do mês dos livros de
// entradas e de saídas somados por CFOP (o resumo do mês, tabela ICMS), os grupos
// pelo primeiro algarismo do CFOP (o resumo do livro, ICMSResu), os débitos contra
// os créditos, o saldo credor do mês anterior e as deduções; o resultado vai para a
// linha do mês do controle do ICMS (RICM, com o acumulado do ano) e o saldo credor
// passa para o mês seguinte (CICM, "ICMS M/1D"), então os meses se apuram em ordem.
//
// Débitos e créditos se separam pelo livro: o ICMS de uma entrada é crédito e o de
// uma saída é débito, qualquer que seja o CFOP. Uma entrada sem CFOP impede a
// apuração até que o CFOP seja preenchido (a lista das notas volta como achados).
#pragma once

#include "common/interacao/achados.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>

namespace platform::db {
class Session;
class Table;
} // namespace platform::db

namespace fiscal::dados {
class TDM2;
}

namespace fiscal::apuracao {

using platform::text::Currency;

/// As tabelas da apuração, abertas nos arquivos da empresa (ICMSResumo na pasta de
/// dados): livros, resumo do mês por CFOP, outros valores do ICMS (IcmO), o resumo do
/// livro, as compensações (CICM) e o controle (RICM).
struct ConjuntosApuracaoIcms {
    platform::db::Table *entradas = nullptr;
    platform::db::Table *saidas = nullptr;
    platform::db::Table *resumoMes = nullptr;   ///< ICMS<código>.DB
    platform::db::Table *outrosValores = nullptr;  ///< IcmO<código>.DB
    platform::db::Table *resumoLivro = nullptr;  ///< ICMSResu.DB
    platform::db::Table *compensacoes = nullptr;  ///< CICM<código>.DB
    platform::db::Table *controle = nullptr;      ///< RICM<código>.DB
    platform::db::Session *sessao = nullptr;
};

/// Aponta as tabelas da apuração do segundo módulo para os arquivos da empresa
/// `codigo` (as da empresa em `pastaExercicio`, o resumo do livro em `pastaDados`),
/// garante os doze meses das compensações, do controle, do Simples Paulista e dos
/// outros valores (sem perder os meses que já existem) e abre tudo.
platform::Result<ConjuntosApuracaoIcms> AbrirTabelasApuracaoIcms(dados::TDM2 &dm2, const QString &pastaExercicio,
                                                                 const QString &pastaDados, const QString &codigo);

/// O saldo do mês, como no resumo do livro.
struct SaldoIcms {
    Currency debitos;          ///< ICMS das saídas + outros débitos + estornos de créditos
    Currency creditos;         ///< ICMS das entradas + outros créditos + estornos de débitos
    Currency saldoAnterior;    ///< saldo credor trazido do mês anterior
    Currency deducoes;
    Currency saldoDevedor;     ///< 011
    Currency impostoARecolher; ///< 013
    Currency saldoATransportar;  ///< 014
};

/// O saldo pelas parcelas: devedor quando débitos - (créditos + saldo anterior) -
/// deduções não é negativo; senão, credor, a transportar: (créditos + saldo anterior
/// + deduções não usadas) - débitos, sem nunca transportar deduções (o saldo credor
/// transportado é o crédito menos o débito, ou zero).
SaldoIcms CalcularSaldoIcms(Currency debitos, Currency creditos, Currency saldoAnterior, Currency deducoes);

/// Apura o mês `mes` (1 a 12): refaz o resumo do mês e o do livro, calcula o saldo,
/// grava o controle do mês (e as contas do ano do ICMS) e, de janeiro a novembro, o
/// saldo credor em "ICMS M/1D" do mês seguinte. Uma entrada sem CFOP impede a
/// apuração: os achados nomeiam as notas, e nada é gravado.
common::ResultadoRegra<SaldoIcms> ApurarIcms(const ConjuntosApuracaoIcms &conjuntos, int mes);

/// O nome do mês com a barra, para o cabeçalho do livro: "Março/".
QString NomeMesLivro(int mes);

} // namespace fiscal::apuracao
