// Os DARF de um lote: a geração, empresa por empresa, dos DARF federais (IRPJ,
// CSLL, COFINS, PIS) e do Simples a partir das tabelas de controle que o
// fechamento mensal encheu, a inclusão dos dados cadastrais sem valores e a
// leitura das linhas para a impressão. As linhas vão para as tabelas do sistema
// DARFNORM e DARFSIMP, que guardam só o lote atual.
#pragma once

#include "common/guias/impressaodarf.h"
#include "common/interacao/achados.h"
#include "fiscal/guias/regrasguias.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform::db {
class Table;
}

namespace fiscal::guias {

enum class TipoDarf { Simples, IRPJ, CSSL, COFINS, PIS };

/// O que muda entre os DARF: a tabela de controle (prefixo do arquivo), o campo do
/// valor, o código da receita proposto, o campo do último período no cadastro, o
/// título da lista de empresas e o da janela de revisão, o nome das cópias em JPEG.
struct DefinicaoDarf {
    TipoDarf tipo;
    const char16_t *janela;       ///< "TImpostoIRPJ"
    const char16_t *legenda;      ///< "Darf IRPJ"
    const char *prefixo;          ///< "IRPJ"
    const char *campoValor;       ///< "IRPJ a recolher"
    const char16_t *codigo;       ///< "2089"
    const char *campoUltimoPeriodo;  ///< "UltmPeriodoIRPJ"
    const char16_t *tituloSelecao;   ///< "DARF IRPJ"
    const char16_t *tituloRevisao;   ///< "IRPJ"
    const char16_t *tipoJpg;         ///< "DarfIrpj"
    bool trimestral;
};

const DefinicaoDarf &DefinicaoDoDarf(TipoDarf tipo);

/// O campo do cadastro mostrado na terceira coluna da lista de empresas, pelo título
/// da lista ("DARF IRPJ" → UltmPeriodoIRPJ); outro título: o tipo de empresa.
QString CampoTerceiraColuna(const QString &tituloSelecao);

/// O texto de uma empresa na lista: o código completado com brancos até 4, " - ",
/// a razão social, " - ", a terceira coluna.
QString TextoEntradaEmpresa(const QString &codigo, const QString &razao, const QString &terceira);
/// O código da empresa de um texto da lista: os 4 primeiros caracteres sem os brancos do fim.
QString CodigoDaEntrada(const QString &entrada);

/// As entradas da lista de empresas, do cadastro na ordem em que está.
platform::Result<QStringList> EntradasEmpresas(platform::db::Table &empresas, const QString &tituloSelecao);

/// As duas listas da seleção de empresas, sempre em ordem.
class SelecaoEmpresas {
public:
    void carregar(QStringList entradas);
    const QStringList &naoSelecionadas() const { return m_esquerda; }
    const QStringList &selecionadas() const { return m_direita; }
    /// ">": as marcadas da esquerda passam à direita.
    void selecionar(const QList<int> &marcadas);
    /// ">>": todas quando menos de duas estão marcadas; senão, só as marcadas.
    void selecionarTodas(const QList<int> &marcadas);
    /// "<" e "<<", da direita para a esquerda.
    void desfazer(const QList<int> &marcadas);
    void desfazerTodas(const QList<int> &marcadas);
    /// Tira da direita a entrada já processada.
    void retirar(const QString &entrada);

private:
    static void mover(QStringList &de, QStringList &para, QList<int> marcadas);
    QStringList m_esquerda, m_direita;
};

/// Os parâmetros da janela do lote.
struct ParametrosDarf {
    TipoDarf tipo = TipoDarf::IRPJ;
    int exercicio = 0;
    int mes = 1;              ///< a competência
    int trimestre = 0;        ///< IRPJ e CSLL: 1 a 4; 0 é a apuração mensal
    QDate periodo;
    QDate vencimento;
    QString codigoReceita, referencia;
    QString multa, juros;     ///< percentuais digitados; vazio: sem multa ou juros
    bool compensaCofins = false;   ///< CSLL: menos um terço da COFINS a recolher
    bool imprimirInferior10 = false;  ///< Simples: grava também os menores que R$ 10,00
};

/// As tabelas do lote: o cadastro de empresas, a tabela do lote (DARFNORM ou
/// DARFSIMP, aberta) e as tabelas de controle, que o lote aponta para os arquivos
/// de cada empresa na pasta do exercício.
struct TabelasDarf {
    platform::db::Table *empresas = nullptr;
    platform::db::Table *darf = nullptr;
    platform::db::Table *controle = nullptr;   ///< IRPJ, CSSL, COFI, PIS ou SIMP
    platform::db::Table *cofins = nullptr;     ///< CSLL com a compensação
    platform::db::Table *receitas = nullptr;   ///< Simples: RECE
    QString pastaExercicio;
    /// Abre a tabela de controle `arquivo` da empresa atual do cadastro na pasta: a
    /// abertura do programa, que oferece criar as tabelas da empresa que faltam. Sem
    /// ela, a tabela é aberta como está.
    std::function<platform::Status(platform::db::Table &tabela, const QString &pasta, const QString &arquivo)> abrir;
};

struct ResultadoLoteDarf {
    int gravados = 0;
    int descartados = 0;       ///< Simples abaixo de R$ 10,00
    common::Achados achados;   ///< empresas puladas ou conferidas, com o motivo
};

/// O principal do DARF federal de uma empresa pelas tabelas de controle abertas:
/// o valor do mês ou a soma dos três meses do trimestre; na CSLL com a
/// compensação, menos um terço da COFINS a recolher de cada mês.
platform::Result<Currency> PrincipalFederal(const ParametrosDarf &p, platform::db::Table &controle,
                                            platform::db::Table *cofins);

/// O fator do acréscimo de serviços do Simples: 1,5 quando a empresa tem o
/// acréscimo ("S"), a receita de serviços acumulada é positiva e é pelo menos 30 %
/// da base de cálculo do mês. Sem base (zero ou negativa) não há conta: nada.
std::optional<bool> AcrescimoServicos(bool adicional, Currency servicosAcumulados, Currency baseMes);

/// Gera o lote: apaga as linhas da tabela do lote e grava uma por empresa de
/// `entradas` (textos da lista), tirando cada uma de `entradas` depois de gravada.
/// Uma empresa que não está no cadastro, cuja tabela de controle não tem o mês ou
/// cuja base do mês é zero (acréscimo de serviços) vira um achado, e o lote segue.
/// Um erro de tabela para o lote e volta; as linhas gravadas ficam.
platform::Result<ResultadoLoteDarf> GerarLoteDarf(const TabelasDarf &t, const ParametrosDarf &p, QStringList &entradas,
                                                  const std::function<void(int, int)> &andamento = {});

/// "Importar dados cadastrais (sem valores)": acrescenta ao DARFSIMP a linha da
/// empresa em que o cadastro está, com o período e o vencimento, sem valores.
platform::Status CadastrarDarfSemValores(platform::db::Table &empresas, platform::db::Table &darfSimples,
                                         const QDate &periodo, const QString &vencimento);

/// Uma linha de DARF para a impressão.
using LinhaDarf = common::guias::LinhaDarf;

/// As linhas da tabela do lote, na ordem dela.
platform::Result<std::vector<LinhaDarf>> LerLinhasDarf(platform::db::Table &darf, bool simples);

} // namespace fiscal::guias
