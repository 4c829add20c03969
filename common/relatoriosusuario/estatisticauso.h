// Estatística de uso por empresa: quantos lançamentos o escritório fez em cada
// livro do exercício dentro de um período, para uma empresa ou para todas, e a
// página de texto que a imprime.
#pragma once

#include "platform/errors/result.h"
#include "platform/textprint/textdocument.h"

#include <QDate>
#include <QString>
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

struct EmpresaEstatistica {
    QString cnpj, razaoSocial, endereco, numero, complemento, bairro, municipio, uf, cep;
};

/// A página de 16 linhas; `empresa` vazio: o título de todas as empresas.
platform::textprint::TextDocument ImprimirEstatistica(const std::vector<LivroEstatistica> &livros,
                                                      const ContagemLivros &contagem, QDate inicio, QDate fim,
                                                      const EmpresaEstatistica *empresa);

} // namespace comum
