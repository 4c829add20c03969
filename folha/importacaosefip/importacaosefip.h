// A importação das empresas e dos trabalhadores lidos de um SEFIP.RE: a preparação
// (códigos novos depois do maior código do cadastro, códigos dos empregados de cada
// empresa, os valores fixos dos empregados importados), a troca do código de uma
// empresa preparada, a exclusão de uma empresa com os seus trabalhadores e a
// conclusão, que acrescenta tudo aos cadastros da folha pelas regras deles.
#pragma once

#include "folha/importacaosefip/leiturasefipre.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace folha::importacaosefip {

/// Uma empresa preparada: o código que recebe e o que foi lido, com os valores de
/// cada trabalhador já completos (empresa, código do empregado, valores fixos).
struct EmpresaPreparada {
    QString codigo;
    QString razaoSocial;
    EmpresaLida lida;
    int trabalhadores() const
    {
        return static_cast<int>(lida.empregados.size() + lida.socios.size() + lida.autonomos.size());
    }
};

/// As empresas preparadas de um arquivo, na ordem do arquivo.
class PreparacaoSefip {
public:
    /// Numera as empresas depois do maior código de `codigosCadastro` (um código que
    /// não é número conta como 1000). Maior código acima de 9000: o erro das
    /// empresas de teste, nada preparado.
    static platform::Result<PreparacaoSefip> Preparar(ArquivoSefipLido arquivo, const QStringList &codigosCadastro);

    const std::vector<EmpresaPreparada> &empresas() const { return m_empresas; }
    const ArquivoSefipLido &resumo() const { return m_resumo; }

    /// Troca o código da empresa `indice` e o dos seus trabalhadores. Recusa um código
    /// que não seja de quatro letras ou algarismos, um código do cadastro e um código
    /// de outra empresa preparada.
    platform::Status AlterarCodigo(std::size_t indice, const QString &novo, const QStringList &codigosCadastro);

    /// Apaga a empresa `indice` e os seus trabalhadores.
    void ApagarEmpresa(std::size_t indice);

    /// Apaga um trabalhador da empresa `indice`: `tipo` 0 empregado, 1 sócio, 2 autônomo.
    void ApagarTrabalhador(std::size_t indice, int tipo, std::size_t trabalhador);

private:
    std::vector<EmpresaPreparada> m_empresas;
    ArquivoSefipLido m_resumo;  // só as contagens e as linhas recusadas
};

/// Os cadastros da folha onde a conclusão acrescenta as linhas (os conjuntos do
/// módulo de dados, com as suas regras de inclusão e gravação) e a criação das
/// tabelas próprias de uma empresa nova.
struct CadastrosFolha {
    platform::db::Dataset &empresas;
    platform::db::Dataset &funcionarios;
    platform::db::Dataset &socios;
    platform::db::Dataset &autonomos;
    std::function<platform::Status(const QString &codigo)> criarTabelasEmpresa;
    std::function<void(const QString &processo)> andamento;
    /// A empresa que está sendo acrescentada (razão social).
    std::function<void(const QString &razaoSocial)> empresaAtual;
    /// O passo do processo atual: `feitos` de `total` linhas.
    std::function<void(int feitos, int total)> progresso;
};

/// Acrescenta as empresas preparadas, em ordem de código, e os seus trabalhadores.
/// Uma empresa cujo código o cadastro já tem fica de fora com os trabalhadores e
/// entra na lista devolvida. Um cadastro com alteração por gravar é recusado antes
/// de tudo. Um erro ao gravar termina a conclusão; o que já entrou fica.
platform::Result<QStringList> ConcluirImportacao(CadastrosFolha &cadastros, const PreparacaoSefip &preparacao);

} // namespace folha::importacaosefip
