// Estatística de uso por empresa: quantos lançamentos o escritório fez em cada
// livro do exercício dentro de um período, para uma empresa ou para todas, e a
// página de texto que a imprime.
#pragma once

#include "platform/errors/result.h"
#include "platform/textprint/textdocument.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform::db {
class Session;
}

namespace comum {

struct LivroEstatistica {
    QString rotulo;     ///< "Livro Reg. Entradas"
    QString prefixo;    ///< "ENTR": a tabela é ENTR<código>.DB
    QString campoData;  ///< O campo de data que escolhe o período.
};

struct ContagemLivros {
    std::vector<qint64> contagens;  ///< Uma por livro, na ordem dos livros.
    qint64 total = 0;
};

/// As contagens de uma empresa na pasta do exercício. Livro sem tabela conta 0;
/// início depois do fim conta 0 em tudo.
platform::Result<ContagemLivros> ContarLancamentosEmpresa(platform::db::Session &sessao, const QString &pastaExercicio,
                                                         const QString &codigo, QDate inicio, QDate fim,
                                                         const std::vector<LivroEstatistica> &livros);

struct EstatisticaTodas {
    ContagemLivros somas;
    QString empresaMaisEventos;  ///< A primeira com o maior total (vazio sem empresa).
    qint64 totalMaisEventos = 0;
};

/// As somas de todas as empresas, na ordem dada.
platform::Result<EstatisticaTodas> ContarLancamentosTodas(platform::db::Session &sessao, const QString &pastaExercicio,
                                                         const QStringList &codigos, QDate inicio, QDate fim,
                                                         const std::vector<LivroEstatistica> &livros);

/// Soma as contagens de cada empresa (`contar`), na ordem dada. Fica com a empresa
/// cujo total passa todos os anteriores; `guardaPrimeira` falso: a partir de zero
/// (uma empresa sem nada nunca fica).
platform::Result<EstatisticaTodas> SomarEmpresas(
    const QStringList &codigos, size_t livros,
    const std::function<platform::Result<ContagemLivros>(const QString &)> &contar, bool guardaPrimeira);

/// Os cálculos da folha contados por empresa: a folha mensal, as férias, as
/// rescisões e as duas parcelas do 13º salário.
const std::vector<LivroEstatistica> &CalculosFolhaEstatistica();

/// Quantos cálculos de cada tipo a empresa fez na competência ("MM/AA"), na
/// pasta da empresa. Cálculo sem tabela conta 0.
platform::Result<ContagemLivros> ContarCalculosFolha(platform::db::Session &sessao, const QString &pastaEmpresa,
                                                    const QString &codigo, const QString &competencia);

struct EmpresaEstatistica {
    QString cnpj, razaoSocial, endereco, numero, complemento, bairro, municipio, uf, cep;
};

/// A página de 16 linhas; `empresa` vazio: o título de todas as empresas.
platform::textprint::TextDocument ImprimirEstatistica(const std::vector<LivroEstatistica> &livros,
                                                      const ContagemLivros &contagem, QDate inicio, QDate fim,
                                                      const EmpresaEstatistica *empresa);

/// A página de 12 linhas dos cálculos da folha na competência.
platform::textprint::TextDocument ImprimirEstatisticaFolha(const ContagemLivros &contagem, const QString &competencia,
                                                           const EmpresaEstatistica *empresa);

} // namespace comum
