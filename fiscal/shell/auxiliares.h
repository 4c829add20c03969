// Ajudantes que a janela principal publica às outras janelas e que trabalham
// sobre um conjunto de dados: a conversão de maiúsculas e minúsculas de um campo
// de descrição nas linhas seguintes, o texto das linhas de uma grade para a área
// de transferência, o contato do suporte mostrado no rodapé da janela e onde um
// caminho do programa fica nesta máquina.
#pragma once

#include "common/regras/contatosuporte.h"
#include "common/regras/conversaotexto.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fiscal::shell {

/// A escolha da janela "CONVERSÃO DE DADOS"; nada quando cancelada.
using EscolhaConversao = std::function<std::optional<comum::OpcaoConversao>()>;

/// Converte o campo `nomeCampo` da linha atual de `tabela` e das seguintes, até
/// `quantidade` linhas ou o fim da tabela, pela opção que `escolher` devolve. Só a
/// linha cujo texto muda entra em edição; passar à linha seguinte grava a anterior.
/// A última linha convertida fica atual e, quando mudou, em edição (quem chamou a
/// grava). Tabela sem linhas, `quantidade` zero ou escolha cancelada: o
/// cancelamento silencioso, sem perguntar nada nos dois primeiros casos.
platform::Status ConverteString(platform::db::Dataset &tabela, const QString &nomeCampo, int quantidade,
                                const EscolhaConversao &escolher);

/// As linhas de `conjunto`, da primeira à última, com o texto dos `campos` na
/// ordem dada, unidas por tabulação e terminadas por CR LF. Os controles ligados
/// ao conjunto não acompanham a passagem, e a linha atual volta a ser a de antes.
platform::Result<QString> TextoLinhasGrade(platform::db::Dataset &conjunto, const QStringList &campos);

using comum::TextoContatoSuporte;

/// Para as mensagens que mostram um caminho do programa ("C:\Jub\DuroDazu\Dados\2005"):
/// onde ele fica neste computador, "Nesta máquina: " + a pasta sob a raiz de dados
/// (VORN_ROOT ou ~/.local/share/vorn). Vazio quando o texto não é um caminho do programa.
QString LocalNestaMaquina(const QString &caminhoWindows);

} // namespace fiscal::shell
