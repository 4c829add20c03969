// Leitura do arquivo no layout Sintegra: registros de posição fixa, um por linha,
// com o tipo nas posições 1-2 (60M e 60A nas posições 1-3). São lidos os registros 10
// (informante), 50 (documento), 51 (IPI do documento), 53 (substituição tributária do
// documento), 60M (redução Z) e 60A (total analítico da redução); os outros são
// ignorados. O arquivo inteiro é conferido antes de qualquer gravação: uma linha com
// data, número ou tamanho errado devolve o erro com o número da linha.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace fiscal::ecf {

using platform::text::Currency;

struct Informante10 {
    int linha = 0;
    QString cnpj;  ///< posições 3-16
    QString nome;  ///< posições 31-65
};

struct Documento50 {
    int linha = 0;
    QString cnpj, inscricao;  ///< 3-16, 17-30
    QDate data;               ///< 31-38
    QString uf, modelo, serie, numero, cfop;  ///< 39-40, 41-42, 43-45, 46-51, 52-55
    Currency valor, base, icms, isentas, outras;  ///< 57-69, 70-82, 83-95, 96-108, 109-121
    Currency aliquota;        ///< 122-125, dois decimais
    bool cancelado = false;   ///< 126 = "S"
};

struct Ipi51 {
    int linha = 0;
    QString cnpj, serie, numero, cfop;  ///< 3-16, 41-43, 44-49, 50-53
    Currency ipi;                       ///< 67-79
};

struct Substituicao53 {
    int linha = 0;
    QString cnpj, serie, numero, cfop;  ///< 3-16, 43-45, 46-51, 52-55
    Currency base, retido;              ///< 57-69, 70-82
};

struct Reducao60M {
    int linha = 0;
    QDate data;                 ///< 4-11
    QString serie, maquina, modelo, cooInicial, cooFinal, contador;  ///< 12-31, 32-34, 35-36, 37-42, 43-48, 49-54
    Currency vendas, grandeTotal;  ///< 58-73, 74-89
};

struct Analitico60A {
    int linha = 0;
    QDate data;          ///< 4-11
    QString serie;       ///< 12-31
    QString situacao;    ///< de 32-35: "0", "1", "5", "6", "7", "8" ou "9"
    Currency aliquota;   ///< 32-35 quando são algarismos
    Currency valor;      ///< 36-47
};

struct RegistroSintegra {
    enum class Tipo { Informante, Documento, Ipi, Substituicao, Reducao, Analitico } tipo;
    int indice = 0;
};

struct ArquivoSintegra {
    QList<Informante10> informantes;
    QList<Documento50> documentos;
    QList<Ipi51> ipis;
    QList<Substituicao53> substituicoes;
    QList<Reducao60M> reducoes;
    QList<Analitico60A> analiticos;
    QList<RegistroSintegra> ordem;
};

/// Lê o conteúdo do arquivo (Windows-1252, linhas terminadas em CRLF ou LF).
platform::Result<ArquivoSintegra> LerArquivoSintegra(const QByteArray &conteudo);
/// Lê o arquivo `caminho` escolhido pelo usuário.
platform::Result<ArquivoSintegra> AbrirArquivoSintegra(const QString &caminho);

/// "dd.ddd.ddd/dddd-dd" de catorze algarismos (outro texto fica como está).
QString CnpjPontuado(const QString &algarismos);

} // namespace fiscal::ecf
