// O contrato de trabalho a título de experiência do empregado: os campos que a
// janela preenche do cadastro (função, seção, salário e o seu extenso em duas
// linhas, período de pagamento, horário, início e vencimento, local e data), o
// corpo justificado com as palavras no gênero do empregado e a página impressa.
#pragma once

#include "folha/cartas/cartastrabalhistas.h"

namespace folha::cartas {

/// O extenso do salário partido em duas linhas: no primeiro branco entre as posições
/// 45 e 89 (contadas de 1), que fica na primeira; sem branco nelas, tudo na primeira.
/// Uma primeira linha que começa por "e " perde essas duas letras.
std::pair<QString, QString> ExtensoEmDuasLinhas(const QString &extenso);

/// A palavra do período de pagamento pelo "Tipo Pagamento" ("1" mês ... "6" tarefa);
/// vazia para qualquer outro valor, inclusive vazio ou não numérico.
QString PalavraPeriodoPagamento(const QString &tipoPagamento);

/// Os campos da janela preenchidos do empregado ("EditFuncao1", "EditSalario"...).
/// Um salário fora do intervalo do extenso deixa as duas linhas do extenso vazias e
/// põe em `aviso` a mensagem para o usuário.
ValoresCarta CamposContratoExperiencia(const Registro &empresa, const Registro &funcionario,
                                       QString *aviso = nullptr);

/// O corpo do contrato, com uma quebra de linha entre as cláusulas.
QString CorpoContrato(const Registro &empresa, const Registro &funcionario, const ValoresCarta &campos);

/// A página do contrato (Carta, uma via).
platform::report::Document ContratoExperiencia(const Registro &empresa, const Registro &funcionario,
                                               const ValoresCarta &campos, const QDateTime &agora);

} // namespace folha::cartas
