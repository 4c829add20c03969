// As linhas pagas que entram nas médias das férias e do 13º salário: os proventos das
// rotinas pedidas, com referência, do empregado, na folha mensal da empresa (e, nas
// férias, nas férias já pagas), com a competência entre dois meses. A consulta leva o
// empregado e as rotinas como parâmetros, e o período é comparado como ano e mês
// (AAAAMM), nunca como texto de data.
#pragma once

#include "platform/db/session.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

#include <vector>

namespace folha::rescisao {

struct LinhaMedia {
    QString competencia;   ///< "MM/AA" como gravada
    int anoMes = 0;        ///< AAAAMM da competência
    QString codigoVerba;
    QString descricao;
    QString rotina;
    QString referencia;
    platform::text::Currency valor;
    QString origem;        ///< a tabela lida ("PAGA", "PGF2", "PAGF")
};

/// AAAAMM da competência "MM/AA" (ano na janela 1950-2049) ou "MM/AAAA"; 0 quando inválida.
int AnoMesMedia(const QString &competencia);

struct ConsultaMedias {
    QString pastaEmpresa;      ///< pasta das tabelas da empresa
    QString codigoEmpresa;     ///< código conferido (quatro letras ou algarismos)
    QString codigoFuncionario;
    QStringList rotinas;       ///< "01", "02"...
    bool incluirFeriasPagas = false;  ///< também as férias já pagas (PGF2)
    bool incluirFeriasCompetencia = false;  ///< também as férias por competência (PAGF)
    QDate inicio, fim;         ///< só o mês e o ano contam
};

/// As linhas da média, por verba e competência. Linhas iguais da mesma tabela contam
/// uma vez; as de tabelas diferentes (a folha do mês e as férias) são pagamentos
/// distintos e contam cada uma.
platform::Result<std::vector<LinhaMedia>> LinhasParaMedia(platform::db::Session &sessao, const ConsultaMedias &c);

/// A referência de uma linha paga lida como quantidade: "2,5" ou "2.5"; horas digitadas
/// como h:mm valem em horas ("10:30" é 10,5). Outro texto (letras, minutos de 60 em
/// diante, dois separadores) não é lido: nada.
std::optional<double> ReferenciaParaMedia(const QString &referencia);

/// Os meses da média do 13º salário da competência "MM/AA": terminam em novembro do ano
/// da competência e voltam tantos meses quantos dividem a soma, de 1 a 12 (12 começa
/// em dezembro do ano anterior, 11 em janeiro). Outra quantidade: nada.
struct PeriodoMedia {
    QDate inicio, fim;  ///< primeiro dia do primeiro mês e último dia do último
    int divisor = 0;
};
std::optional<PeriodoMedia> PeriodoMedia13(const QString &competencia, int meses);

/// A média de uma verba: a soma dos valores (rotinas 01 e 05) ou das referências (as
/// outras) das linhas da verba, dividida pelo divisor.
struct MediaVerba {
    QString codigoVerba, descricao, rotina;
    double soma = 0;
    double media = 0;
    bool emValor = false;  ///< rotinas 01 e 05: a média vai no valor; senão na referência
};
struct MediasCalculadas {
    std::vector<MediaVerba> medias;          ///< só as de soma positiva, na ordem das verbas
    std::vector<LinhaMedia> naoLidas;        ///< linhas cuja referência não é quantidade
};
MediasCalculadas CalcularMedias(const std::vector<LinhaMedia> &linhas, int divisor);

} // namespace folha::rescisao
