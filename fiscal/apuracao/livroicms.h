// O livro "REGISTRO DE APURAÇÃO DO ICMS" de um mês: a primeira folha com as linhas
// do resumo do mês por CFOP (entradas e saídas) e os subtotais dos grupos 1.00 a
// 7.00; a folha seguinte com o resumo da apuração do imposto (débito, crédito e
// saldo em quadros, 001 a 014) e as informações complementares.
#pragma once

#include "fiscal/apuracao/apuracaoicms.h"
#include "platform/report/page.h"

#include <QDateTime>

#include <array>
#include <vector>

namespace fiscal::apuracao {

/// As cinco colunas de valores do livro.
struct ValoresLivroIcms {
    Currency valorContabil, base, icms, isentas, outras;
    ValoresLivroIcms &operator+=(const ValoresLivroIcms &o);
};

struct LinhaCfopLivro {
    QString cfop;
    ValoresLivroIcms valores;
};

/// Um dos quadros de outros valores do mês (outros débitos, estornos, deduções):
/// três históricos com os valores na coluna auxiliar e o total na coluna das somas.
struct OutrosValoresLivro {
    std::array<QString, 3> historicos;
    std::array<Currency, 3> valores{};
    Currency total;
};

struct DadosLivroIcms {
    QString razaoSocial, inscricaoEstadual, cnpj, exercicio;
    QString uf;  ///< a UF da empresa: a máscara da inscrição estadual
    int mes = 1;
    int folhaInicial = 2;
    std::vector<LinhaCfopLivro> cfops;  ///< o resumo do mês, entradas e saídas
    OutrosValoresLivro outrosDebitos, estornoCreditos, outrosCreditos, estornoDebitos, deducoes;
    SaldoIcms saldo;                    ///< o saldo da apuração do mês
};

/// Os subtotais de um grupo (1, 2, 3, 5, 6 ou 7): as linhas cujo CFOP começa pelo
/// algarismo.
ValoresLivroIcms GrupoLivroIcms(const DadosLivroIcms &d, int digito);

/// Lê, depois da apuração do mês, o resumo do mês por CFOP e os outros valores do
/// mês (históricos e totais). A empresa, as folhas e o saldo ficam por conta de quem
/// chama.
platform::Result<DadosLivroIcms> LerDadosLivroIcms(const ConjuntosApuracaoIcms &conjuntos, int mes);

/// O número da folha com quatro algarismos: 7 → "0007".
QString NumeroFolhaLivro(int folha);

/// Monta e pagina o livro (carta, retrato). `agora` vazio: o relógio.
platform::report::Document LivroApuracaoIcms(const DadosLivroIcms &dados, const QDateTime &agora = {});

} // namespace fiscal::apuracao
