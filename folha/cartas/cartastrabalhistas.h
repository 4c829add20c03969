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

#include <vector>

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
/// "Município, dd/mm/aaaa" da empresa e do dia.
QString CidadeEData(const Registro &empresa, const QDate &hoje);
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
    Suspensao,             ///< TFrmSuspensaoFuncionario
    TermoSalarioFamilia,   ///< TFormTermSalFam
    ReciboCtps,            ///< TFrmRcboCtps
    AutorizacaoNumerario   ///< TFrmAutzNmra
};

/// Os dez pares (nome, nascimento) do termo de salário-família: os dez primeiros
/// dependentes com cota, e o par de um dependente inativo fica em branco. Vazio
/// quando nenhum dependente tem cota.
std::vector<std::pair<QString, QString>> ParesTermoSalarioFamilia(const std::vector<Registro> &dependentes);
/// "Este funcionário não tem dependente".
QString MensagemSemDependente();

/// O documento pronto para a visualização.
/// O documento pronto para a visualização; `dependentes` só conta no termo de
/// salário-família.
platform::report::Document ImprimirCarta(TipoCarta tipo, const Registro &empresa, const Registro &funcionario,
                                         const ValoresCarta &valores, const QDateTime &agora,
                                         const std::vector<Registro> &dependentes = {});

} // namespace folha::cartas
