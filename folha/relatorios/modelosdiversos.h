// Os "Relatórios Diversos": catorze listas e formulários prontos sobre os
// funcionários de uma empresa (declarações e recibos de vale-transporte, encargos
// de família, dependentes, aniversariantes, empresas, contratos de experiência,
// planilha, PCMSO, cesta básica e vale-refeição). As linhas vêm dos cadastros de
// funcionários, dependentes e empresas por consultas com parâmetros: o intervalo
// de códigos e a empresa nunca entram no texto da consulta.
#pragma once

#include "platform/errors/result.h"
#include "platform/report/datasource.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform::db {
class Session;
}

namespace folha::relatorios {

/// Os modelos, na ordem do grupo de opções da janela.
enum class ModeloDiverso {
    DeclaracaoValeTransporte,
    EncargosFamilia,
    DependentesPorFuncionario,
    Aniversariantes,
    Empresas,
    ContratoExperiencia,
    ProrrogacaoExperiencia,
    PlanilhaFuncionarios,
    ControleMedico,
    MapaValeTransporte,
    DesistenciaValeTransporte,
    ReciboValeTransporte,
    ReciboCestaBasica,
    ReciboValeRefeicao
};
inline constexpr int kQuantidadeModelos = 14;

/// Os textos do grupo "Relatórios", na ordem dos modelos.
QStringList NomesModelosDiversos();

struct ParametrosModelo {
    QString pastaDados, codigoEmpresa;
    QString funcionarioDe = QStringLiteral("0000"), funcionarioAte = QStringLiteral("9999");
    QString mesAno;          ///< "MM/AA"
    QDate dataDeclaracao;    ///< a data da declaração do vale-transporte
};

/// As linhas do modelo: funcionários (com a empresa), dependentes (com o funcionário
/// e a empresa) ou empresas, filtradas e ordenadas como o modelo pede.
platform::Result<std::unique_ptr<platform::report::MemoryDataSource>>
ConsultarModeloDiverso(platform::db::Session &sessao, ModeloDiverso modelo, const ParametrosModelo &parametros);

/// "Não existem registros para serem exibidos."
QString MensagemSemRegistros();

/// O estado civil por extenso: 1 "Casado", 2 "Solteiro", 3 "Divorciado", 4 "Viúvo",
/// 9 "Outros"; o resto em branco.
QString EstadoCivilPorExtenso(const QString &codigo);

/// O modelo impresso sobre as linhas da consulta.
platform::report::Document ImprimirModeloDiverso(ModeloDiverso modelo, platform::report::MemoryDataSource &linhas,
                                                 const ParametrosModelo &parametros, const QDateTime &agora);

} // namespace folha::relatorios
