// A seleção de várias empresas para uma operação em lote (exportações, folhas de
// pró-labore e de autônomos em lote): a lista escolhida, guardada em EmprSel.log na
// pasta de instalação para a próxima vez, e o percurso do lote pela lista.
//
// Cada linha da lista é o código da empresa com brancos até quatro caracteres, " - "
// e a razão social; quem lê compara só os quatro primeiros caracteres.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace folha::cadastros {

/// "0001 - EMPRESA MODELO LTDA".
QString LinhaEmpresaSelecionada(const QString &codigo, const QString &razaoSocial);
/// O código (os quatro primeiros caracteres, sem brancos) de uma linha da lista.
QString CodigoDaLinha(const QString &linha);

/// Grava a lista (uma linha por empresa, CR LF), substituindo o arquivo.
platform::Status GravarEmprSel(const QString &caminho, const QStringList &linhas);
/// Lê a lista da última vez; sem arquivo, lista vazia.
QStringList LerEmprSel(const QString &caminho);

/// Como a filtragem de empresas ("Filtragem de empresas") fechou: com OK ou não, e a
/// lista "Selecionadas" como o usuário a deixou.
struct FechamentoFiltragem {
    bool confirmado = false;
    QStringList selecionadas;
};

/// O fechamento da filtragem, o mesmo para todas as exportações que a abrem: a lista
/// "Selecionadas" substitui o arquivo da última seleção a cada fechamento, com OK ou
/// com Cancelar (a próxima filtragem parte dela); a escolha volta só com OK (nada
/// quando cancelada). Sem gravar o arquivo, o erro, e nada escolhido.
platform::Result<std::optional<QStringList>> ConcluirFiltragem(const QString &caminho,
                                                               const FechamentoFiltragem &fechamento);

/// O resultado do lote.
struct ResultadoLote {
    QStringList processadas;  ///< códigos feitos
    QStringList ausentes;     ///< códigos que não estão mais no cadastro
};

/// Percorre a lista: `posicionar` leva o cadastro à empresa (false quando ela não
/// existe mais); uma empresa ausente é avisada e o lote segue com as seguintes;
/// `processar` roda para cada empresa encontrada e, com erro, para o lote.
platform::Result<ResultadoLote> PercorrerEmpresasSelecionadas(
    const QStringList &linhas, common::Interacao &ui, const std::function<bool(const QString &)> &posicionar,
    const std::function<platform::Status(const QString &)> &processar);

/// "Empresa 0002 não encontrada no cadastro: ela fica fora desta operação."
QString MensagemEmpresaAusente(const QString &codigo);

} // namespace folha::cadastros
