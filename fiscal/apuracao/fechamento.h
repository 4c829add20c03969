// O fechamento mensal ("Totalização das notas fiscais"): os livros de entradas,
// saídas e serviços de um mês de uma empresa viram as tabelas mensais de controle do
// exercício. Soma a receita bruta, as devoluções, os serviços, a receita de cada
// anexo do Simples Nacional, a receita e a folha dos últimos doze meses e as
// compras; calcula o Simples federal ou o Simples Nacional, o IRPJ, a CSLL, a
// COFINS, o PIS e o Simples Paulista; e, depois de cada valor do mês, as contas do
// ano (calculos.h), para que o imposto a recolher e os acumulados fiquem em dia.
//
// É lógica: não pergunta nada. O que há para dizer ao usuário volta como achados
// (achados()), e o lote de empresas (ExecutarFechamento) recebe do chamador a
// pergunta de continuar depois de uma empresa que não abre.
#pragma once

#include "common/interacao/achados.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace platform::db {
class Session;
class Table;
} // namespace platform::db

namespace fiscal::dados {
class TDM2;
}

namespace fiscal::apuracao {

using platform::Status;
using platform::text::Currency;

/// Os conjuntos que o fechamento usa: o cadastro de empresas (a linha atual é a
/// empresa a fechar), a tabela de CFOP com as marcas de totalização (a partir de
/// 2003), as quatro listas de CFOP (até 2002) e o segundo módulo de dados, cujas
/// tabelas de empresa o fechamento aponta e abre.
struct ConjuntosFechamento {
    platform::db::Table *empresas = nullptr;
    platform::db::Table *novoCfop = nullptr;
    platform::db::Table *cfopFat = nullptr;
    platform::db::Table *cfopFatD = nullptr;
    platform::db::Table *cfopComp = nullptr;
    platform::db::Table *cfopComD = nullptr;
    dados::TDM2 *dm2 = nullptr;
    platform::db::Session *sessao = nullptr;
};

/// O mês a fechar e as pastas.
struct ParametrosFechamento {
    int mes = 1;                  ///< 1 a 12
    QString exercicio;            ///< "2010"
    QString pastaExercicio;       ///< as tabelas das empresas no exercício
    QString pastaExercicioAnterior;  ///< as do exercício anterior (a receita dos doze meses)
    QString pastaFolha;           ///< a pasta de dados da folha de pagamento
    /// Simples Paulista pelo percentual direto sobre o faturamento (senão, pelo ICMS
    /// do livro de saídas).
    bool simplesPaulistaDireto = false;
};

/// Soma de um livro no mês, por CFOP, anexo do Simples Nacional e percentual do DARF.
struct GrupoLivro {
    QString cfop;
    QString anexo;
    QString percentualDarf;
    Currency valor;
    Currency icms;
};

/// As marcas de totalização de um CFOP.
struct MarcasCfop {
    bool faturamento = false;
    bool devolucaoFaturamento = false;
    bool compra = false;
    bool devolucaoCompra = false;
};

/// O que uma empresa deixou: os totais do fechamento (para a conferência) e o erro
/// de abertura, quando as tabelas não abriram.
struct TotaisFechamento {
    Currency receita, devolucoes, servicos, compras, devolucoesCompras;
    std::array<Currency, 5> anexos{};
    Currency receita12Meses, folha12Meses, relacaoFolha;
};

class FechamentoMensal {
public:
    FechamentoMensal(ConjuntosFechamento conjuntos, ParametrosFechamento parametros);

    /// A empresa atual: abre e repara as tabelas e roda os passos em ordem. Um erro na
    /// abertura volta com abriu() falso; um erro num passo termina a empresa (o que
    /// já foi gravado fica). `andamento` recebe 0 a 200.
    Status FecharEmpresa(const std::function<void(int)> &andamento = {});
    /// A última FecharEmpresa parou na abertura das tabelas.
    bool falhouNaAbertura() const { return m_falhouAbertura; }
    /// A abertura parou numa tabela cujo arquivo não existe.
    bool faltouTabela() const { return m_faltouTabela; }
    /// O texto "Tabela: ..." da tabela que estava sendo aberta.
    const QString &tabelaAtual() const { return m_tabelaAtual; }
    /// Chamada com o texto "Tabela: ..." a cada tabela que a abertura começa a abrir.
    void aoAbrirTabela(std::function<void(const QString &)> f) { m_aoAbrirTabela = std::move(f); }

    /// Os avisos da última empresa (limite da EPP, teto do Simples Nacional, folha
    /// que não pôde ser lida...), que não impedem o fechamento.
    const common::Achados &achados() const { return m_achados; }
    const TotaisFechamento &totais() const { return m_totais; }

    // Os passos, na ordem do fechamento; cada um supõe as tabelas abertas.
    Status AbrirTabelas(const std::function<void(int)> &andamento = {});
    Status ReceitaBruta();
    Status Compras();
    Status SimplesFederal();
    Status SimplesNacional();
    Status IRPJ();
    Status CSLL();
    Status Cofins();
    Status Pis();
    Status SimplesPaulista();

    /// O primeiro dia do mês ("01/03/2010") e o último ("31/03/2010").
    QString primeiroDia() const;
    QString ultimoDia() const;

private:
    std::function<void(const QString &)> m_aoAbrirTabela;
    Status carregarLivros();
    Status carregarCfop();
    Status receitaNovoCfop();
    Status receitaListas();
    Status receita12Meses();
    Status folha12Meses();
    /// O IRPJ documento a documento: pelas marcas do CFOP (a partir de 2003) ou pelas listas.
    Status irpjPorDocumento(bool comMarcas, Currency &total);
    /// Grava "0" no "Perc. de Fat. p/ DARF" vazio dos documentos do mês com esses CFOPs.
    Status zerarPercentualVazio(const char *prefixo, const QSet<QString> &cfops);
    Status contribuicao(const QString &campoAliquota, const QString &campoNaoCumulativo, platform::db::Table &tabela,
                        const QString &campoImposto, const QString &campoRetido);
    Currency deducaoSimplesPaulista(Currency base) const;
    bool optanteSimples() const;
    bool novoCfop() const;
    QString periodoIRPJ() const;
    QSet<QString> lista(platform::db::Table *tabela) const;
    Status gravarEmpresa(const std::vector<std::pair<QString, QString>> &textos);
    /// A alíquota (texto com vírgula) do campo da empresa; vazio vale 0.
    platform::Result<double> aliquotaEmpresa(const QString &campo) const;

    ConjuntosFechamento m_c;
    ParametrosFechamento m_p;
    QString m_codigo, m_razao;
    bool m_falhouAbertura = false;
    bool m_faltouTabela = false;
    QString m_tabelaAtual;
    common::Achados m_achados;
    TotaisFechamento m_totais;
    std::vector<GrupoLivro> m_saidas, m_entradas, m_servicos;
    QHash<QString, MarcasCfop> m_cfop;
    // Retenções dos serviços do mês; vazias quando o mês não tem serviços.
    std::optional<Currency> m_irFonte, m_retidoCssl, m_retidoCofins, m_retidoPis;
};

/// Como o lote terminou.
enum class FimFechamento { Concluido, Cancelado, Interrompido };

/// O que o lote de empresas pede ao chamador.
struct RetornosFechamento {
    /// Uma empresa não abriu: a mensagem do erro; sim continua com a próxima.
    std::function<bool(const QString &mensagem)> continuarComProxima;
    /// O usuário pediu para parar (visto antes de cada empresa do lote).
    std::function<bool()> cancelado;
    std::function<void(int)> andamento;
    /// O texto "Tabela: " + arquivo de cada tabela que começa a ser aberta.
    std::function<void(const QString &)> tabela;
    /// Avisos de uma empresa fechada, e o da tabela inexistente de uma empresa que não
    /// abriu (mostrado antes da pergunta de continuarComProxima).
    std::function<void(const common::Achados &)> avisos;
};

/// O resultado do lote: quantas empresas fechadas e como terminou; com um erro num
/// passo, o erro (e o fim Interrompido).
struct ResultadoFechamento {
    int fechadas = 0;
    FimFechamento fim = FimFechamento::Concluido;
    std::optional<platform::Error> erro;
};

/// O fechamento da empresa atual ou, com `subsequentes`, dela e de todas as que vêm
/// depois no cadastro. Antes de cada empresa do lote olha o pedido de cancelamento;
/// a empresa em curso sempre termina. Depois de uma empresa que não abre, pergunta se
/// continua com a próxima.
ResultadoFechamento ExecutarFechamento(const ConjuntosFechamento &conjuntos, const ParametrosFechamento &parametros,
                                       bool subsequentes, const RetornosFechamento &retornos);

/// O texto do fim do lote: "Concluído.", "Cancelado (n empresas fechadas)." ou vazio.
QString TextoFimFechamento(const ResultadoFechamento &resultado);
/// A mensagem da empresa sem o arquivo de uma das tabelas do fechamento.
QString MensagemTabelaInexistente();

} // namespace fiscal::apuracao
