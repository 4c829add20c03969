// Estatística de uso geral da folha (quantas empresas, funcionários, ativos,
// sócios e autônomos o escritório tem cadastrados) e o registro de uso: cada
// item do menu usado acrescenta uma linha ao log "Info2.db" e conta no resumo
// da competência em "Info1.db", com a fotografia dos volumes do escritório
// tirada no primeiro uso da competência.
#pragma once

#include "platform/errors/result.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace platform::db {
class Session;
class Table;
}

namespace comum {

struct EstatisticaGeral {
    qint64 empresas = 0;
    qint64 funcionarios = 0;
    qint64 funcionariosAtivos = 0;  ///< Sem data de demissão.
    qint64 socios = 0;
    qint64 autonomos = 0;
};

/// As contagens de todas as empresas, nas tabelas da pasta de dados.
platform::Result<EstatisticaGeral> ContarEstatisticaGeral(platform::db::Session &sessao, const QString &pastaDados);

/// Os volumes do escritório gravados na linha da competência em "Info1.db".
struct FotografiaUso {
    qint64 empresas = 0, empresasSimples = 0, empresasNaoSimples = 0;
    qint64 empresasRais = 0, empresasSefip = 0, empresasCaged = 0;
    qint64 socios = 0, autonomos = 0, funcionarios = 0, cotasSalarioFamilia = 0;
    double honorariosAutonomos = 0, salariosBase = 0;
    QDate ultimaTabelaInss, ultimaTabelaSalFam, ultimaTabelaIrrf;
};

platform::Result<FotografiaUso> FotografarUso(platform::db::Session &sessao, const QString &pastaDados);

struct ContextoRegistroUso {
    platform::db::Table *info1 = nullptr;
    platform::db::Table *info2 = nullptr;
    /// A razão social do escritório (o contabilista).
    std::function<QString()> contabilista;
    /// Chamada só quando a competência ainda não tem linha.
    std::function<platform::Result<FotografiaUso>()> fotografar;
    std::function<QDateTime()> agora;
};

/// Registra um uso: `tipo` "M" conta um clique de menu, "E" um erro. Sem as duas
/// tabelas abertas nada é gravado. `msg` vazio vira "Botão de atalho".
platform::Status RegistrarUso(const ContextoRegistroUso &ctx, QString msg, const QString &competencia,
                              const QString &tipo);

} // namespace comum
