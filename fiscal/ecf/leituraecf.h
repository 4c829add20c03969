// Leitura do arquivo texto do emissor de cupom fiscal (ECF): registros de posição
// fixa, um por linha, com o tipo nas três primeiras posições. Só os registros E01
// (período), E12 (redução Z), E13 (totalizador parcial da redução) e E14 (cupom) são
// lidos; os outros tipos são ignorados. A leitura confere o arquivo inteiro antes de
// qualquer gravação: uma linha com data, número ou tamanho errado devolve o erro com
// o número da linha, e nada é gravado.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace fiscal::ecf {

using platform::text::Currency;

/// Registro E01: o período do arquivo.
struct PeriodoArquivoEcf {
    int linha = 0;
    QDate inicio, fim;
};

/// Registro E12: uma redução Z.
struct ReducaoArquivoEcf {
    int linha = 0;
    QString serie;     ///< posições 4-21
    QString coo;       ///< posições 53-58, seis algarismos
    QDate data;        ///< posições 73-80
    Currency vendas;   ///< posições 87-100, centavos
};

/// Registro E13: um totalizador parcial da última redução lida. Só os códigos que
/// dão uma situação tributária chegam aqui (os outros são ignorados na leitura).
struct TotalizadorArquivoEcf {
    int linha = 0;
    QString codigo;        ///< posições 53-59
    QString situacao;      ///< "0", "5", "6", "7", "8", "9" ou "1"
    Currency aliquota;     ///< só no código tributado "T"
    Currency valor;        ///< posições 60-72, centavos
    QByteArray texto;      ///< a linha, para as mensagens
};

/// Registro E14: um cupom fiscal.
struct CupomArquivoEcf {
    int linha = 0;
    QString coo;          ///< posições 53-58
    QDate data;           ///< posições 59-66
    Currency total;       ///< posições 109-122, centavos
    bool cancelado = false;  ///< posição 123 = "S"
    QString comprador;    ///< posições 178-191, só algarismos (vazio quando em branco)
};

/// Um registro lido, na ordem do arquivo.
struct RegistroArquivoEcf {
    enum class Tipo { Periodo, Reducao, Totalizador, Cupom } tipo;
    int indice = 0;  ///< posição na lista do tipo
};

struct ArquivoEcf {
    QList<PeriodoArquivoEcf> periodos;
    QList<ReducaoArquivoEcf> reducoes;
    QList<TotalizadorArquivoEcf> totalizadores;
    QList<CupomArquivoEcf> cupons;
    QList<RegistroArquivoEcf> ordem;
};

/// Os registros que uma importação lê: a das reduções lê todos; a dos cupons só os E14
/// (os outros tipos ficam de fora, mesmo malformados).
enum class RegistrosEcf { Todos, SoCupons };

/// Lê o conteúdo do arquivo (Windows-1252, linhas terminadas em CRLF ou LF).
platform::Result<ArquivoEcf> LerArquivoEcf(const QByteArray &conteudo, RegistrosEcf quais = RegistrosEcf::Todos);
/// Lê o arquivo `caminho` escolhido pelo usuário.
platform::Result<ArquivoEcf> AbrirArquivoEcf(const QString &caminho, RegistrosEcf quais = RegistrosEcf::Todos);

/// A situação tributária e a alíquota de um código de totalizador (posições 53-59),
/// pelas regras em ordem (a última que casa vale); nada quando nenhuma casa ou quando
/// a alíquota de um código "T" não é numérica.
struct SituacaoTotalizador {
    QString situacao;
    Currency aliquota;
};
std::optional<SituacaoTotalizador> SituacaoDoTotalizador(const QByteArray &codigo);

/// CNPJ/CPF do comprador pontuado: catorze zeros dão "000.000.000-00"; começando por
/// "000", um CPF com os onze algarismos seguintes; senão um CNPJ. Vazio fica vazio.
QString CompradorPontuado(const QString &algarismos);

} // namespace fiscal::ecf
