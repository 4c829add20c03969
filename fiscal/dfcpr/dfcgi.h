// O arquivo da DFC e da GI do Paraná: um registro de cabeçalho e um registro por
// campo numerado, cada um com o total em reais inteiros.
//
// A DFC (tipos 21, 22 e 24) soma os livros de entradas e de saídas por grupos de
// CFOP, e a base da receita de cada mês para a empresa do Simples; a GI (tipos 31,
// 32 e 33) soma os livros pelo estado da operação. Cada valor é cortado aos reais
// antes de somado; os totais são de 64 bits. Os campos saem na ordem em que foram
// usados pela primeira vez.
//
// A montagem não grava nada. Um CFOP que não tem quatro algarismos não entra em
// grupo nenhum e vai para a lista de problemas; um total negativo ou de mais de 15
// algarismos impede o arquivo.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace platform::db {
class Session;
}

namespace fiscal::dfcpr {

using platform::text::Currency;

/// Uma linha de um livro, com o que os dois arquivos leem dela.
struct LinhaLivroDfc {
    QDate data;
    QString nota, cfop, uf, cgccpf;
    Currency valorContabil, baseIcms, isentas, outras, impFonte;
};

struct EmpresaDfc {
    QString codigo, inscricaoEstadual, cnpj;
    bool optanteSimples = false;
};

/// O que a janela pede, já conferido.
struct PedidoDfcGi {
    QDate inicio, fim;
    int tipoDocumento = 21;   ///< 21, 22, 24 (DFC); 31, 32, 33 (GI); outro: só o cabeçalho
    QChar modelo = u' ';      ///< o primeiro caractere do modelo; branco na GI
    QString crcContador;
};

struct ArquivoDfcGi {
    QByteArray conteudo;
    int campos = 0;
    QStringList problemas;  ///< as linhas que ficaram fora por um CFOP malformado
};

/// Confere as datas digitadas (no exercício) e o tipo do documento (os dois
/// primeiros caracteres do texto da caixa). Na GI o modelo fica em branco. As
/// mensagens de data são as da janela; o código do erro diz a caixa (1, 2, 3 o tipo).
platform::Result<PedidoDfcGi> ConferirPedidoDfcGi(const QString &dataInicial, const QString &dataFinal,
                                                  const QString &exercicio, const QString &tipoDocumento,
                                                  const QString &modelo, bool gi, const QString &crcContador);

/// O arquivo, das linhas do período (em ordem de data) e da base da receita de cada
/// mês ("01".."12").
platform::Result<ArquivoDfcGi> MontarDfcGi(const PedidoDfcGi &pedido, const EmpresaDfc &empresa,
                                           const std::vector<LinhaLivroDfc> &entradas,
                                           const std::vector<LinhaLivroDfc> &saidas,
                                           const std::vector<std::pair<QString, Currency>> &receitas);

struct OrigemDfcGi {
    platform::db::Session *sessao = nullptr;
    QString pastaExercicio;
    EmpresaDfc empresa;
};

/// Lê os livros de entradas e saídas do período e a tabela da receita da empresa na
/// pasta do exercício e monta o arquivo. Falha quando uma tabela não abre.
platform::Result<ArquivoDfcGi> ExportarDfcGi(const OrigemDfcGi &origem, const PedidoDfcGi &pedido);

} // namespace fiscal::dfcpr
