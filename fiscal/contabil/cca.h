// Os códigos de contabilização automática (CCA): a conferência das chamadas entre
// códigos e a cópia de um conjunto (o geral ou o de outra empresa ou exercício) para
// o conjunto aberto.
#pragma once

#include "fiscal/dados/tdm2.h"

#include <QString>
#include <QStringList>

namespace fiscal::contabil {

/// A primeira sequência inválida do conjunto aberto em `hcca`/`dcca`: um código que
/// chama a si mesmo pela cadeia ou chama um código que não existe. Vazio quando todas
/// servem; senão, a mensagem inteira ("      Sequência inválida.      0001\r0001 e 0002").
platform::Result<QString> ConferirSequenciaCCA(platform::db::Dataset &hcca, platform::db::Dataset &dcca);

/// Copia para o conjunto de `hcca`/`dcca` os cabeçalhos (com as suas linhas) dos
/// arquivos `arquivoCabecalhos`/`arquivoLinhas` cujos códigos faltam; os que existem
/// ficam como estão. Uma variável vazia vira "00". Tudo ou nada. Devolve quantos
/// códigos entraram.
/// Se o arquivo de cabeçalhos `arquivoCabecalhos` (aberto na sessão de `vizinho`) tem algum código.
platform::Result<bool> TemCCA(platform::db::Dataset &vizinho, const QString &arquivoCabecalhos);

platform::Result<int> CopiarCCA(platform::db::Dataset &hcca, platform::db::Dataset &dcca,
                                const QString &arquivoCabecalhos, const QString &arquivoLinhas);

/// Os itens da lista do "Cód. Integração" de uma linha: o número do valor que a
/// integração põe na linha e o nome dele; o último pede o código de outro CCA.
QStringList ListaIntegracaoCCA();

/// O que a linha guarda do "Cód. Integração" escolhido ou digitado: um item da lista,
/// também quando só o número dele foi digitado ("13" guarda "13 - Icms"); ou os quatro
/// algarismos de outro CCA, digitados sozinhos ou no lugar de "????" do último item
/// (a linha chama aquele código). Vazio guarda "00". Outro texto é recusado, com a
/// mensagem que diz o que a célula aceita.
platform::Result<QString> IntegracaoDigitadaCCA(const QString &texto);

} // namespace fiscal::contabil
