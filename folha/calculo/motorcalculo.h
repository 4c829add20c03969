// Os motores de cálculo da folha: cada linha da folha (uma verba de um funcionário
// numa competência) tem o valor calculado pela rotina da verba ("Rotina mensal" do
// cadastro de verbas), por um passo de referência (base de cálculo, proposta e
// pergunta) e um passo de cálculo (referência e valor). Antes de cada linha a
// passagem dos reservatórios soma as linhas do funcionário no contexto.
//
// O motor lê as linhas do funcionário da tabela que a janela lhe dá (já filtrada na
// competência e ligada ao funcionário), calcula em memória e grava de volta cada
// linha inteira: uma linha cujo cálculo falha fica como estava. A gravação arredonda
// "Valor" e "Base de Cálculo" a centavos (o meio centavo ao centavo par) e grava
// "0" numa referência vazia, como a gravação de uma linha de folha faz, antes que a
// próxima passagem some a linha.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/calculo/contextocalculo.h"
#include "folha/calculo/numeroscalculo.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace folha::calculo {

/// As tabelas que o motor lê e grava, com os nomes dos datasets dos módulos de
/// dados. As linhas do motor ficam na tabela do seu tipo de folha (`Paga` na mensal
/// e nas do 13º, `PagQ` na semanal, `PgF2` nas férias, `PagR` na rescisão); as
/// outras só são lidas quando uma rotina precisa delas. Uma tabela nula vale como
/// vazia.
struct TabelasCalculo {
    platform::db::Table *Paga = nullptr;   ///< mensal e 13º: as linhas do funcionário na competência
    platform::db::Table *PagQ = nullptr;   ///< semanal: as linhas do funcionário no intervalo
    platform::db::Table *PgF2 = nullptr;   ///< férias: as linhas do funcionário
    platform::db::Table *PagR = nullptr;   ///< rescisão: as linhas do funcionário
    platform::db::Table *Pg = nullptr;     ///< as linhas do funcionário de todas as competências (arredondamento)
    platform::db::Table *PgF = nullptr;    ///< férias de todas as competências (arredondamento das férias)
    platform::db::Table *PgR = nullptr;    ///< rescisões de todas as competências (arredondamento da rescisão)
    platform::db::Table *PagF = nullptr;   ///< a folha de férias da competência (base do INSS das férias)
    platform::db::Table *PagaMensal = nullptr;  ///< férias: a folha mensal (INSS do mês; faltas do período aquisitivo)
    platform::db::Table *PagC = nullptr;   ///< semanal: o intervalo de dias atual
    platform::db::Table *Verbas = nullptr;
    platform::db::Table *Func = nullptr;   ///< o funcionário atual
    platform::db::Table *Empresas = nullptr;  ///< a empresa atual
    platform::db::Table *SalAltr = nullptr;
    platform::db::Table *Dependentes = nullptr;
    platform::db::Table *TabINSS = nullptr;
    platform::db::Table *TabIRRF = nullptr;
    platform::db::Table *TabSalFam = nullptr;
    platform::db::Table *TabSalMin = nullptr;
    platform::db::Table *Setup = nullptr;
    platform::db::Table *CFerias = nullptr;     ///< as férias do funcionário (a atual nas férias)
    platform::db::Table *Adiantamento = nullptr;
    platform::db::Table *PontoEletronico = nullptr;
    platform::db::Table *Rescisao = nullptr;    ///< a rescisão do funcionário
    platform::db::Table *Adian13 = nullptr;     ///< 1ª parcela do 13º (PagD), todas as linhas
    platform::db::Table *Adian13Ferias = nullptr;  ///< folhas de férias (PagF), todas as linhas
};

/// O estado da janela de folha que os passos leem.
struct JanelaCalculo {
    QString PanelCompetencia;            ///< "MM/AA"
    bool ProcessamentoAutomatico = false;  ///< mensal e semanal: a referência vem do ponto
    QString PnelComp1, PnelComp2;        ///< férias: as duas competências do gozo
    bool CalcularSaldoSalario = false;   ///< rescisão
    Moeda DiasSaldoSalario;              ///< rescisão: dias de saldo de salário (até 30)
    bool AvisoTrintaDias = false;        ///< rescisão
    bool RateioPendente = false;         ///< férias: marcado a cada verba recalculada
    /// "&Lançar verbas": insere as verbas padrão do funcionário que não tem linhas.
    std::function<platform::Status()> LancarVerbas;
};

/// A linha da folha que faz uma pergunta: o funcionário e a verba.
struct LinhaPerguntada {
    QString funcionario, verba, descricao;
};

/// A pergunta que o motor faz ao usuário: uma caixa de entrada de uma linha com
/// título, enunciado e o texto proposto; nada quando o usuário cancela. Os avisos
/// vão pela interação comum.
class PerguntaCalculo {
public:
    virtual ~PerguntaCalculo() = default;
    virtual std::optional<QString> perguntar(const QString &titulo, const QString &enunciado,
                                             const QString &proposta) = 0;
    /// A pergunta com a linha que a faz (uma corrida sem janela responde por ela);
    /// sem versão própria, a pergunta simples.
    virtual std::optional<QString> perguntarLinha(const LinhaPerguntada & /*linha*/, const QString &titulo,
                                                  const QString &enunciado, const QString &proposta)
    {
        return perguntar(titulo, enunciado, proposta);
    }
};

/// Um item do cadastro de verbas, como os passos o leem.
struct ItemVerba {
    QString codigo, descricao, provDesc, rotina, percentual, codigoTabela, incidir;
    std::array<bool, 10> reservatorio{};
    bool baseINSS = false, baseIRRF = false, baseFGTS = false, baseSalarioFamilia = false;
    bool verbaPadrao = false;
    Moeda valorFixo;
    bool provento() const { return provDesc == QStringLiteral("P"); }
};

/// Uma linha da folha em memória.
struct LinhaFolha {
    platform::db::Bookmark marca;
    qint64 id = 0;
    QString competencia, funcionario, verba, descricao, provDesc, rotina, referencia, obsv;
    Moeda valor, base;
    bool valorVazio = false, baseVazia = false;
    const ItemVerba *item = nullptr;  ///< nulo: a verba não está no cadastro
    bool emEdicao = false;            ///< escrita desde a última gravação
    bool alterada = false;            ///< pode diferir do que está na tabela
    /// O valor antes de "Recalcular verb&as" zerar a linha (um valor digitado ou uma média).
    std::optional<Moeda> valorAnterior;
    /// Os campos como estão na tabela (para não regravar uma linha igual).
    struct Gravada {
        QString referencia, rotina, provDesc, obsv;
        Moeda valor, base;
        bool valorVazio = false, baseVazia = false;
    } gravada;
    bool igualAGravada() const
    {
        return !valorVazio && !baseVazia && !gravada.valorVazio && !gravada.baseVazia
            && referencia == gravada.referencia && rotina == gravada.rotina && provDesc == gravada.provDesc
            && obsv == gravada.obsv && valor == gravada.valor && base == gravada.base;
    }
};

/// Uma linha que o recálculo deixou como estava: o passo da rotina parou (uma tabela
/// de taxas sem a competência, uma resposta que não é número) e o resto seguiu.
struct LinhaDeixada {
    QString funcionario, verba, descricao, motivo;
    QString tabela;  ///< o arquivo da tabela de taxas sem a competência ("" noutras paradas)
};

/// O texto que termina um recálculo com linhas deixadas: uma linha por linha deixada.
QString TextoLinhasDeixadas(const std::vector<LinhaDeixada> &deixadas);

class MotorCalculo {
public:
    MotorCalculo(Motor motor, ContextoCalculo &contexto, const TabelasCalculo &tabelas, JanelaCalculo &janela,
                 common::Interacao &interacao, PerguntaCalculo &pergunta);
    ~MotorCalculo();

    Motor motor() const { return m_motor; }

    /// "&Recalcular": a linha atual da tabela de linhas. Sem linhas: o cancelamento
    /// silencioso.
    platform::Status RecalcularVerba();
    /// "Recalcular verb&as": as linhas do funcionário atual (com o processamento
    /// automático, também as dos funcionários seguintes). Cada linha é calculada
    /// depois das linhas que somam no que ela lê, e os totais por último, qualquer que
    /// seja o código das verbas; a ordem das linhas na tabela não muda. Um passo que
    /// para (uma tabela de taxas sem a competência) deixa só a sua linha como estava:
    /// o recálculo segue e termina com a lista das linhas deixadas.
    platform::Status RecalcularVerbas();

    /// As linhas que o último "Recalcular verb&as" deixou como estavam; o recálculo
    /// as mostra ao terminar.
    const std::vector<LinhaDeixada> &LinhasDeixadas() const;

    /// Numa corrida de vários funcionários (ligado pela corrida, desligado no fim
    /// dela): a linha da competência achada numa tabela de taxas vale para os
    /// funcionários seguintes, em vez de ser procurada de novo a cada operação. Uma
    /// tabela sem a competência é procurada (e avisada) em cada operação, como antes.
    void ManterTaxasDaCorrida(bool manter);

    /// Posiciona o cadastro de verbas na verba da linha atual; false (o cadastro fica
    /// onde estava) quando a verba não está cadastrada.
    bool LocalizarVerba();

    /// A passagem dos reservatórios sobre as linhas do funcionário, parada na linha
    /// atual; deixa os acumuladores e os rastreamentos no contexto.
    platform::Status AcumularReservatorios();
    /// Para as janelas: o passo de referência da rotina `codigo` na linha atual
    /// (depois da passagem), com a proposta em Resposta; false quando o motor não
    /// tem passo de referência para a rotina.
    platform::Result<bool> Referencia(const QString &codigo);
    /// O passo de cálculo da rotina `codigo` na linha atual, com a Resposta do contexto.
    /// Logo depois de Referencia() na mesma linha, sem nova passagem: o cálculo usa as
    /// bases como a referência as deixou.
    platform::Result<bool> Calcular(const QString &codigo);

    /// Os passos que o motor tem para uma rotina.
    static bool TemReferencia(Motor motor, const QString &codigo);
    static bool TemCalculo(Motor motor, const QString &codigo);

    /// O texto da cópia do rastreamento para a área de transferência, com os rótulos.
    QString TextoRastreamento() const;
    static QString MensagemRastreamento();

    /// Férias: as faltas não justificadas do período aquisitivo, contadas da folha
    /// mensal (`PagaMensal`: as linhas do funcionário de todas as competências). Uma
    /// referência que não é número conta zero e não é regravada.
    platform::Result<Moeda> ContarFaltasPeriodoAquisitivo(QDate inicio, QDate fim);

    /// Interno: o estado de uma operação e o empregado atual (motorinterno.h).
    struct Funcionario;
    class Estado;

private:
    std::unique_ptr<Estado> m_e;
    qint64 m_referenciaDaLinha = -1;
    Motor m_motor;
};

} // namespace folha::calculo
