// As cartas e avisos do departamento pessoal para um empregado: advertência, aviso
// prévio do empregador e do empregado, dispensa com justa causa e pedido de demissão
// (duas vias numa página Carta), e o requerimento de abono pecuniário, a carta de
// preposto, a carta de abandono de emprego, a convocação para homologação e o
// comunicado de suspensão (uma via em A4). Nada é gravado: os textos fixos recebem
// os dados da empresa, do empregado e os valores digitados, que saem como foram
// digitados (vazios saem vazios).
#pragma once

#include "folha/formularios/formulariosfolha.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

namespace folha::cartas {

using formularios::Registro;
/// Os valores digitados na janela, pelo nome do controle ("Edit1", "EdtLocalData"...);
/// uma caixa marcada vale "S".
using ValoresCarta = QHash<QString, QString>;

/// O dia, o número do mês e o ano da data inicial do aviso prévio do empregado
/// (vazios quando não há data).
struct DataEmissao {
    QString dia, mes, ano;
};
DataEmissao DataDoAvisoPrevio(const Registro &funcionario);

/// A linha da CTPS: "Ctps2" (ou, sem ela, a carteira) + " - " + série + " " + UF.
QString LinhaCtps(const Registro &funcionario);
/// "Município-UF, 09 de Dezembro de 2010." da empresa e do dia.
QString LocalEData(const Registro &empresa, const QDate &hoje);

/// Os documentos, pelo nome da janela que os imprime.
enum class TipoCarta {
    Advertencia,           ///< TFormAdvertencia
    AvisoEmpregador,       ///< TFormAvisoPrevio1
    AvisoEmpregado,        ///< TFormAvisoPrevio2
    DispensaJustaCausa,    ///< TFrmAvisoPrevio3
    PedidoDemissao,        ///< TFormCartaDemissao
    AbonoPecuniario,       ///< TFrmReqAbonoPecuniario
    Preposto,              ///< TFrmPreposto
    AbandonoEmprego,       ///< TFrmCartaAbandonoEmprego
    ConvocacaoHomologacao, ///< TFrmConvocacaoHomologacaoResc
    Suspensao              ///< TFrmSuspensaoFuncionario
};

/// O documento pronto para a visualização.
platform::report::Document ImprimirCarta(TipoCarta tipo, const Registro &empresa, const Registro &funcionario,
                                         const ValoresCarta &valores, const QDateTime &agora);

} // namespace folha::cartas
