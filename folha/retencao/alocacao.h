// A alocação dos trabalhadores aos tomadores de serviço de uma competência (as
// tabelas Toma e Aloc da empresa, que o arquivo da SEFIP lê): os tomadores vindos do
// cadastro de contratantes/cedentes, os trabalhadores alocados a cada um, e o
// "Buscar Informações" que traz os valores do fechamento do mês e das retenções.
//
// Um trabalhador fica uma só vez em cada tomador da competência: alocar de novo
// atualiza a linha que já existe, e a SEFIP nunca o conta duas vezes.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::db {
class Session;
class Table;
}

namespace folha::retencao {

using Moeda = platform::text::Currency;

/// O que a linha de fechamento do funcionário traz para a alocação.
struct FechTrabalhador {
    Moeda bcFgts, bcInss, primeiraParcela13, segundaParcela13, salarioFamilia;
    QString mesPrimeiraParcela, mesSegundaParcela;
};

/// Os valores de uma linha de alocação.
struct ValoresAlocacao {
    Moeda remunSem13, remun13, salFam, bcInssAfastado, cmplFgts;
};

/// Os valores da alocação pela linha de fechamento: afastado (situação "03" ou "04")
/// só tem a base do INSS de afastado; os outros têm a remuneração sem 13º limitada à
/// base do INSS, com o que passa dela no complemento do FGTS; o 13º pago no mês da
/// competência (a 2ª parcela vence a 1ª) e o salário-família. O que não se aplica
/// fica como estava em `atual`.
ValoresAlocacao ValoresTrabalhador(ValoresAlocacao atual, const FechTrabalhador &fech, const QString &situacao,
                                   const QString &competencia);

/// Um tomador, como o cadastro de contratantes/cedentes o traz.
struct TomadorServico {
    QString codigo, razaoSocial, cnpjCei, endereco, municipio, uf;
};

/// As tabelas de tomadores e de alocações da empresa, só com as linhas da
/// competência ("MM/AA").
class AlocacaoTrabalhadores {
public:
    AlocacaoTrabalhadores(platform::db::Session &sessao, QString pastaDados, QString codigoEmpresa,
                          QString competencia);
    ~AlocacaoTrabalhadores();

    /// Abre as duas tabelas da empresa; recusa um código de empresa malformado.
    platform::Status abrir();
    platform::db::Table &tomadores();
    platform::db::Table &alocacoes();
    const QString &competencia() const { return m_competencia; }

    /// Inclui o tomador na competência (um que já está fica) e busca as informações
    /// dele. True quando incluiu.
    platform::Result<bool> alocarTomador(const TomadorServico &tomador);
    /// O salário-família dos alocados ao tomador e a soma das retenções (tipo 1) das
    /// notas do tomador na competência, gravados na linha do tomador.
    platform::Status buscarInformacoesTomador(const QString &tomador);
    /// Aloca o funcionário ao tomador; um já alocado não ganha segunda linha. Busca as
    /// informações dele e as do tomador. True quando incluiu.
    platform::Result<bool> alocarTrabalhador(const QString &tomador, const QString &codFunc, const QString &nome);
    /// O que "Alocar Todos Trab." fez: quantos funcionários foram incluídos e, na
    /// ordem das alocações do tomador, os que não têm linha de fechamento na
    /// competência (a janela avisa de cada um).
    struct AlocacaoDeTodos {
        int incluidos = 0;
        QStringList semFechamento;
    };
    /// Aloca os funcionários da empresa ativos na competência cujo tomador no
    /// cadastro é `tomador` (um já alocado não ganha segunda linha) e busca depois as
    /// informações de cada alocação do tomador, as novas e as que já estavam.
    platform::Result<AlocacaoDeTodos> alocarTodos(const QString &tomador);
    /// Os valores do fechamento do funcionário gravados na alocação; false quando a
    /// competência não tem linha de fechamento dele (a alocação fica como estava).
    platform::Result<bool> buscarInformacoesTrabalhador(const QString &tomador, const QString &codFunc);
    platform::Status excluirTrabalhador(const QString &tomador, const QString &codFunc);
    platform::Status excluirTodos(const QString &tomador);
    /// Exclui o tomador e, antes, as alocações dele.
    platform::Status excluirTomador(const QString &tomador);

private:
    platform::Result<bool> posicionarAlocacao(const QString &tomador, const QString &codFunc);
    /// Inclui a linha do funcionário no tomador, quando ainda não está; true quando incluiu.
    platform::Result<bool> incluirAlocacao(const QString &tomador, const QString &codFunc, const QString &nome);

    platform::db::Session &m_sessao;
    QString m_pastaDados, m_empresa, m_competencia;
    std::unique_ptr<platform::db::Table> m_toma, m_aloc;
};

/// "Os valores deste funcionário não foram encontrados. ..." em três linhas.
QString MensagemSemFechamento();

} // namespace folha::retencao
