// O controle de fim de aviso prévio de todas as empresas: os empregados cujo aviso
// termina no mês da competência, em qualquer empresa, na ordem da empresa e do nome.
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

namespace folha::listas {

struct LinhaFimAviso {
    QString empresa, razaoSocial, nome, funcionario;
    QDate fimAviso;
};

/// Os avisos que terminam entre o primeiro e o último dia do mês da competência
/// "MM/AA", os dois incluídos, lidos dos cadastros da pasta de dados.
platform::Result<std::vector<LinhaFimAviso>> AvisosQueTerminamNoMes(platform::db::Session &sessao,
                                                                    const QString &pastaDados,
                                                                    const QString &competencia);

/// "Controle de Fim de Aviso Prévio" "(todas empresas)", em A4.
platform::report::Document ControleFimAvisoPrevio(const std::vector<LinhaFimAviso> &linhas,
                                                  const QString &competencia, const QDateTime &agora);

} // namespace folha::listas
