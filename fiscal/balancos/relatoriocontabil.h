// O que os relatórios contábeis repartem: os dados da empresa que o cabeçalho e o
// bloco de assinaturas imprimem, a regra do nome da empresa, o número da folha a
// partir da folha inicial e o formato "0.00" dos valores calculados.
#pragma once

#include "common/relatorios/paginarelatorio.h"
#include "platform/db/query.h"
#include "platform/plain/currency.h"
#include "platform/report/report.h"

#include <QDate>
#include <QString>

namespace fiscal::balancos {

using platform::text::Currency;

/// Os dados do cadastro da empresa (e do escritório) que os relatórios contábeis imprimem.
struct EmpresaContabil {
    QString codigo;
    QString razaoSocial, razaoSocial60;
    QString cnpj, nirc, inscricaoEstadual;
    QString uf;  ///< a UF do cadastro: a máscara da inscrição estadual
    QDate registroJunta;
    QString nomeSocio, cargoSocio, cpfSocio, rgSocio;
    QString nomeContador, cargoContador, cpfContador, rgContador;
    QString escritorio;  ///< "Processado por:"
};

/// As colunas de uma linha do diário que o livro diário e o razão leem, nesta ordem:
/// lote, data, conta, lado, débito, crédito, saldo do LALUR e os cinco históricos —
/// da linha quando o lote tem vários históricos, senão do lote ("LotD"). Sem vírgula
/// no fim.
QString ColunasLinhaDiarioSql(bool variosHistoricosPorLote);

/// Lê de `q` as colunas de `ColunasLinhaDiarioSql` (as doze primeiras) em `l`.
template <class Linha>
void LerColunasLinhaDiario(platform::db::Query &q, Linha &l)
{
    l.Lote = q.field(0).asInteger();
    l.Data = q.field(1).asDate();
    l.CodCta = q.field(2).asString();
    l.DebCred = q.field(3).asString();
    l.ValorDeb = q.field(4).asCurrency();
    l.ValorCred = q.field(5).asCurrency();
    l.LalurSaldo = q.field(6).asCurrency();
    for (int i = 0; i < 5; ++i)
        l.Hist[static_cast<size_t>(i)] = q.field(7 + i).asString();
}

/// A razão social de 60 caracteres quando ela é a maior das duas.
QString NomeEmpresaContabil(const EmpresaContabil &empresa);

/// "Folha inicial" + página - 1 com zeros à esquerda até quatro algarismos ("0005");
/// um número maior sai inteiro ("10000").
QString NumeroFolhaContabil(int folhaInicial, int pagina);

/// O valor com duas casas, vírgula decimal, sem separador de milhar e com o sinal de
/// menos ("-30,00"): o dos textos gravados, das telas e dos valores que um relatório
/// calcula (saldos, resumos, totais); as colunas de valores imprimem `ValorColuna`.
QString ValorContabil(Currency valor);

/// O valor das colunas de valores dos relatórios ("1.234,56").
QString ValorColuna(Currency valor);

/// "Processado por:" e o nome do escritório, na margem de cima de toda página; sem
/// escritório cadastrado, nada (a linha não sai vazia).
using comum::MargemProcessadoPor;

/// A página de todos os relatórios contábeis, a dos livros fiscais: a folha `papel`
/// em retrato, a margem de cima de 14 mm com "Processado por:" e o escritório; o
/// título e os dados.
void PaginaContabil(platform::report::Report &relatorio, const QString &titulo, const EmpresaContabil &empresa,
                    platform::report::DataSource *dados = nullptr,
                    platform::report::Paper papel = platform::report::Paper::Letter);

/// O título centrado e as linhas da empresa no alto do cabeçalho dos livros e
/// listagens: "EMPRESA:", "INSCR. EST." e "INSCR. CNPJ(MF):" (até a altura 41).
void CabecalhoEmpresaContabil(platform::report::Band &cabecalho, double largura, const QString &titulo,
                              const EmpresaContabil &empresa);

/// O número da folha como os relatórios contábeis o imprimem, num elemento de texto.
platform::report::Element &CampoFolha(platform::report::Band &faixa, const QRectF &caixa, int folhaInicial,
                                      const QString &prefixo);

} // namespace fiscal::balancos
