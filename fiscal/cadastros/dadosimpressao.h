// Os dados de impressão dos relatórios (mês, folha inicial, datas e centro de
// custo): a conferência do mês, os valores propostos ao abrir, lembrados da última
// vez ou tirados do mês do último balancete, e a gravação ao fechar (também depois
// de cancelar).
#pragma once

#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <functional>

namespace fiscal::cadastros {

struct ValoresDadosImpressao {
    QString FolhaInicial;
    QString Mes;
    QString EdtCodgCentroCusto;
    QString DataInicial;
    QString DataFinal;
    friend bool operator==(const ValoresDadosImpressao &, const ValoresDadosImpressao &) = default;
};

/// Lê um valor da seção "DadosImpressao" da configuração (com o padrão dado).
using LerDadosImpressao = std::function<QString(const QString &nome, const QString &padrao)>;
/// Grava um valor na seção "DadosImpressao".
using GravarDadosImpressao = std::function<platform::Status(const QString &nome, const QString &valor)>;

/// O mês é válido com exatamente dois caracteres formando um número de 1 a 12.
bool VerificaMes(const QString &mes);

/// "Mês Inválido."
QString MensagemMesInvalido();

/// A data é válida digitada "dd/mm/aaaa" inteira (dez caracteres) e existente.
bool VerificaData(const QString &data);

/// "Data Inicial inválida." ou "Data Final inválida.".
QString MensagemDataInvalida(bool inicial);

/// Os valores ao abrir: os lembrados (folha "2" e as datas do mês de `hoje` no
/// `exercicio` na falta); sem mês lembrado e com `mesBalancete`, o mês do balancete
/// com as suas datas (e folha 2 em janeiro); ainda sem mês, o mês de `hoje`.
ValoresDadosImpressao ValoresIniciaisDadosImpressao(const LerDadosImpressao &ler, const QString &exercicio,
                                                    const QString &mesBalancete,
                                                    const QDate &hoje = QDate::currentDate());

/// Ao fechar, por qualquer botão: com mês válido ele passa a ser `mesBalancete`;
/// depois os cinco valores são gravados.
platform::Status GravarValoresDadosImpressao(const GravarDadosImpressao &gravar, const ValoresDadosImpressao &valores,
                                             QString &mesBalancete);

} // namespace fiscal::cadastros
