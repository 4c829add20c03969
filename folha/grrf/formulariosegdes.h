// O formulário do Seguro Desemprego impresso sobre o impresso oficial: um item por
// quadrinho (um caractere cada, ou um texto curto num só), nas posições do leiaute,
// com os dados da empresa e do funcionário atuais e o domicílio bancário digitado.
#pragma once

#include "folha/grrf/leiautesegdes.h"
#include "platform/report/report.h"

#include <QVariantMap>

#include <array>
#include <memory>

namespace folha::grrf {

/// Os quadrinhos do número de inscrição (itens 191 a 204) ficam ligados ao último
/// tipo "1" ou "2" impresso na mesma janela; começam no CNPJ.
enum class LigacaoInscricao { Cnpj, Cei };

struct OpcoesSegDes {
    QString banco = QStringLiteral("104");
    QString agencia = QStringLiteral("03003");
    int margemTopo = 12;      ///< Milímetros.
    int margemEsquerda = 16;  ///< Milímetros.
    bool segundaVia = false;  ///< A repetição do PIS e do nome na parte de baixo só na 2a. via.
};

/// Os valores armazenados da linha atual de cada cadastro, pelo nome do campo
/// (EMPRESAS.DB e Func.DB); um campo ausente conta como nulo.
struct DadosSegDes {
    QVariantMap empresa;
    QVariantMap funcionario;
};

using TextosSegDes = std::array<QString, kItensSegDes>;

/// Os dígitos de um valor em quadrinhos: duas casas, sem vírgula nem ponto, os
/// centavos por último; vazio quando nulo.
QString digitosValorSegDes(const QVariant &valor);

/// O texto de cada item. Atualiza `ligacao` pelo tipo de inscrição da empresa.
TextosSegDes textosSegDes(const DadosSegDes &dados, const OpcoesSegDes &opcoes, LigacaoInscricao &ligacao);

/// O relatório pronto para a visualização: A4 retrato, as margens das opções, uma
/// banda de título com os 354 itens nas posições dadas.
std::unique_ptr<platform::report::Report> relatorioSegDes(const DadosSegDes &dados, const OpcoesSegDes &opcoes,
                                                         const PosicoesSegDes &posicoes, LigacaoInscricao &ligacao);

} // namespace folha::grrf
