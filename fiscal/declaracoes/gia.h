// A GIA de São Paulo (versão 4.0 do programa do estado): para cada empresa
// contribuinte do ICMS com regime informado, a apuração do ICMS do período pelos
// livros (uma linha por CFOP e o resumo por grupo), e um registro de 2.333
// caracteres com a frente da guia, o verso (24 linhas de 5 colunas por CFOP) e
// CR LF, em Windows-1252, cada campo alinhado à direita na sua largura.
//
// A montagem não grava nada: devolve o arquivo completo, ou a falha com a empresa
// e o campo, e então nenhum arquivo é gravado.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace fiscal::declaracoes {

using platform::text::Currency;

/// As somas de uma linha da apuração por CFOP (ou de um grupo do resumo).
struct SomasIcms {
    Currency valorContabil, baseCalculo, icms, isentas, outras;
    SomasIcms &operator+=(const SomasIcms &o);
};

/// Uma linha de livro para a apuração: o CFOP e os valores.
struct LinhaApuracao {
    QString cfop;
    SomasIcms valores;
};

/// A apuração do ICMS do período: uma linha por CFOP (entradas e saídas juntas) e o resumo.
struct ApuracaoIcms {
    std::map<QString, SomasIcms> porCfop;  ///< pelo texto do CFOP
    SomasIcms grupo[8];                    ///< pelo primeiro algarismo (1, 2, 3, 5, 6, 7)
    SomasIcms entradas, saidas;            ///< grupos 1+2+3 e 5+6+7
    Currency creditos, debitos, saldoDevedor, impostoARecolher, saldoATransportar;
};

/// A apuração das linhas dos livros do período (entradas e saídas).
ApuracaoIcms ApurarIcms(const std::vector<LinhaApuracao> &linhas);

/// Uma empresa da GIA com o que o registro lê dela.
struct EmpresaGia {
    QString codigo, razaoSocial, inscricao, tipoGia, regime, motivoSubstituicao;
    bool contribuinteIcms = false, giaAnteriorEmDisquete = false;
    Currency icmsFixado;
    double empregadosProducao = 0, empregadosOutros = 0;
    std::vector<LinhaApuracao> livros;    ///< as linhas dos livros no período
    std::map<int, Currency> baseReceita;  ///< "Base de Cálculo" da receita, por mês
    std::map<int, Currency> compensacao;  ///< "ICMS M/1D" das compensações, por mês

    /// Regime informado e contribuinte do ICMS.
    bool exporta() const { return contribuinteIcms && !regime.trimmed().isEmpty(); }
};

/// As escolhas do diálogo da GIA.
struct OpcoesGia {
    QDate inicio, fim;
    QDate dataUfesp;
    Currency valorUfesp;
    bool verso = false;
};

/// O arquivo montado e os avisos que não impediram o arquivo (CFOP que não é número).
struct ArquivoGia {
    QByteArray conteudo;
    int empresas = 0;
    QStringList avisos;
};

/// Confere o pedido do diálogo: as datas no exercício (as mensagens do SINTEGRA) e o
/// valor da UFESP, lido como valor ("1,5" é R$ 1,50).
platform::Result<OpcoesGia> ConferirPedidoGia(const QString &dataInicial, const QString &dataFinal,
                                              const QString &exercicio, const QDate &dataUfesp,
                                              const QString &valorUfesp, bool verso);

/// Monta o arquivo das empresas que exportam, na ordem dada. Sem nenhuma empresa que
/// exporte, falha com "Nenhuma empresa a exportar: ...", e nenhum arquivo é gravado.
platform::Result<ArquivoGia> MontarGia(const std::vector<EmpresaGia> &empresas, const OpcoesGia &opcoes);

} // namespace fiscal::declaracoes
