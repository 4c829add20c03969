// A relação de empregados e desempregados: os admitidos e os demitidos do mês da
// competência em todas as empresas, de qualquer situação, impressa pela janela do
// CAGED ("Imprimir Todas").
#pragma once

#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace platform::db {
class Session;
}

namespace folha::caged {

struct LinhaMovimento {
    QString empresa, razaoSocial, funcionario, nome;
    QDate admissao, demissao;
};

/// Os empregados com admissão cuja admissão ou demissão cai entre o primeiro e o
/// último dia do mês da competência "MM/AA" (os dois incluídos), de todas as
/// empresas, na ordem do cadastro, com a razão social do cadastro de empresas.
/// Competência inválida: erro.
platform::Result<std::vector<LinhaMovimento>> MovimentoDoMes(platform::db::Session &sessao, const QString &pastaDados,
                                                             const QString &competencia);

/// "RELAÇÃO DE EMPREGADOS E DESEMPREGADOS" (A4 retrato); `competencia` é o texto da
/// caixa da janela.
platform::report::Document RelacaoEmpregadosDesempregados(const std::vector<LinhaMovimento> &linhas,
                                                          const QString &competencia, const QDateTime &agora);

} // namespace folha::caged
