// O resumo do mês por CFOP que os livros de entradas e de saídas e a apuração do
// IPI imprimem: as linhas de trabalho por CFOP (ICMS<código>.DB, IPI<código>.DB),
// os totais por UF (UFICMS.DB) e a linha única do resumo por grupo de CFOP
// (ICMSRESU.DB, IPIRESU.DB), com os subtotais dos grupos 100 a 700, os totais de
// entradas e de saídas e um valor extra (imposto retido na fonte ou IPI não
// aproveitável).
//
// As tabelas do resumo e UFICMS.DB são do sistema, uma para todas as empresas e
// estações: cada execução as refaz e imprime sob TravaResumos, para que duas
// estações imprimindo ao mesmo tempo não misturem os seus totais.
#pragma once

#include "fiscal/tabelas/travaresumos.h"

#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/db/tablelock.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace fiscal::livros {

using platform::Result;
using platform::Status;
using platform::text::Currency;

enum class ImpostoLivro { ICMS, IPI };

/// As cinco colunas fiscais de uma linha, de um CFOP, de uma UF ou de um grupo.
struct ValoresFiscais {
    Currency contabil, base, imposto, isentas, outras;

    ValoresFiscais &operator+=(const ValoresFiscais &o)
    {
        contabil += o.contabil;
        base += o.base;
        imposto += o.imposto;
        isentas += o.isentas;
        outras += o.outras;
        return *this;
    }
    friend bool operator==(const ValoresFiscais &, const ValoresFiscais &) = default;
};

/// O grupo do CFOP pelo primeiro caractere: 100, 200, 300, 500, 600, 700; 0 para
/// os demais (um "9" ou um CFOP em branco não entra em grupo nem em total).
int GrupoCFOP(const QString &cfop);

/// Os grupos na ordem do resumo.
inline constexpr std::array<int, 6> kGruposCFOP{100, 200, 300, 500, 600, 700};

struct LinhaCFOP {
    QString cfop;
    ValoresFiscais valores;
};

struct LinhaUF {
    QString uf;
    ValoresFiscais valores;
};

/// O resumo por grupo: os seis grupos na ordem de kGruposCFOP, os totais e o
/// valor extra.
struct ResumoCFOP {
    std::array<ValoresFiscais, 6> grupos{};
    ValoresFiscais entradas, saidas;
    Currency extra;

    const ValoresFiscais &grupo(int g) const;
};

/// O que um livro soma no mês: as linhas por CFOP (na ordem do CFOP), as por UF
/// (na ordem em que aparecem) e o valor extra.
struct ApuracaoLivro {
    std::vector<LinhaCFOP> cfops;
    std::vector<LinhaUF> ufs;
    Currency extra;
};

/// Os valores de imposto da linha atual de um livro (entradas ou saídas).
ValoresFiscais ValoresDaLinha(const platform::db::Dataset &livro, ImpostoLivro imposto);
/// Os valores de ICMS da linha atual, como UFICMS.DB os soma.
inline ValoresFiscais ValoresDaLinhaUF(const platform::db::Dataset &livro)
{
    return ValoresDaLinha(livro, ImpostoLivro::ICMS);
}

/// Soma as linhas do livro da primeira à última (as do mês: a faixa que o dataset
/// tem). `campoExtra` vazio: sem valor extra.
Result<ApuracaoLivro> ApurarLivro(platform::db::Dataset &livro, ImpostoLivro imposto, const QString &campoExtra);

/// Diz se a linha atual do livro entra na apuração; erro para uma linha que não se
/// pode classificar.
using FiltroLinha = std::function<Result<bool>(const platform::db::Dataset &livro)>;
/// Como ApurarLivro, só com as linhas que `filtro` aceita, somadas a `base` (as
/// linhas por CFOP de `base` continuam, na ordem do CFOP).
Result<ApuracaoLivro> ApurarLivro(platform::db::Dataset &livro, ImpostoLivro imposto, const QString &campoExtra,
                                  const FiltroLinha &filtro, ApuracaoLivro base = {});

/// Soma as linhas por grupo; os totais de entradas são 100 + 200 + 300, os de
/// saídas 500 + 600 + 700.
ResumoCFOP ResumirPorGrupo(const std::vector<LinhaCFOP> &cfops, Currency extra);

/// Esvazia a tabela de trabalho e grava uma linha por CFOP, com o mês ("01".."12")
/// e o decêndio "M".
Status GravarLinhasCFOP(platform::db::Table &trabalho, ImpostoLivro imposto, const std::vector<LinhaCFOP> &cfops,
                        const QString &mes);
/// Esvazia UFICMS.DB e grava uma linha por UF.
Status GravarLinhasUF(platform::db::Table &ufs, const std::vector<LinhaUF> &linhas);
/// Esvazia a tabela do resumo e grava a sua linha única. Com `comExtra` falso o
/// campo extra não é escrito (a apuração do IPI).
Status GravarResumo(platform::db::Table &resumo, ImpostoLivro imposto, const ResumoCFOP &r, bool comExtra = true);

/// O uso exclusivo das tabelas compartilhadas do resumo (a trava é a mesma da
/// apuração do ICMS, que grava o resumo do livro).
using tabelas::MensagemResumoEmUso;
using tabelas::TravaResumos;

} // namespace fiscal::livros
