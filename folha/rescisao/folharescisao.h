// A folha de rescisão sem janela: as verbas rescisórias de um funcionário na
// competência da rescisão, sobre a moldura das folhas (folha/movimento) e o motor da
// rescisão. Aqui ficam o que é só da rescisão: a tabela das causas, o saldo de
// salário e o aviso que o motor lê, o lançamento do conjunto padrão com as regras do
// aviso e a 1ª parcela do 13º, e os passos do diálogo dos dados da rescisão (a
// competência tirada do afastamento, a demissão do funcionário, os códigos do CAGED e
// do FGTS, o afastamento e os filtros das linhas).
#pragma once

#include "common/interacao/interacao.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/movimento/folhamovimento.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace folha::rescisao {

using platform::Status;
using platform::db::Table;

/// Uma causa de rescisão: o código, o item da lista do diálogo, o texto da janela e
/// do campo 23 do termo, o tipo de movimentação do CAGED e o código de movimentação
/// do FGTS.
struct CausaRescisao {
    const char16_t *codigo, *itemLista, *texto, *caged, *movimentoFgts;
};

/// As causas, na ordem da lista.
const std::vector<CausaRescisao> &CausasRescisao();
/// A causa pelos dois primeiros caracteres de "Causa Rescisão"; nula fora da tabela.
const CausaRescisao *CausaDoCampo(const QString &causaRescisao);
/// O texto da causa para a janela ("" fora da tabela).
QString TextoDaCausa(const QString &causaRescisao);

/// O saldo de salário e o aviso que o motor da rescisão lê, e a caixa de impressão
/// da data do aviso, como a janela os acerta ao se mostrar.
struct SaldoSalario {
    bool imprimirDataAviso = false;
    bool calcularSaldoSalario = false;
    calculo::Moeda diasSaldoSalario;
    bool avisoTrintaDias = false;
};
/// `teveFolhaMesAnterior`: o funcionário tem linhas na folha mensal da competência
/// anterior à da rescisão (só lida quando as datas não caem no mesmo mês).
SaldoSalario CalcularSaldoSalario(const QDate &aviso, const QDate &afastamento, bool teveFolhaMesAnterior);

/// "MM/AA" de uma data; "" numa data vazia.
QString CompetenciaDaData(const QDate &data);
/// A competência anterior a "MM/AA" (01/10 → 12/09); "" numa competência inválida.
QString CompetenciaAnterior(const QString &competencia);

/// Se o funcionário tem linhas na folha mensal (Paga da empresa) numa competência:
/// uma consulta com o funcionário e a competência como parâmetros.
platform::Result<bool> TeveFolhaSalariosNaCompetencia(platform::db::Session &sessao, const QString &pastaEmpresa,
                                                      const QString &codigoEmpresa, const QString &funcionario,
                                                      const QString &competencia);

/// As tabelas da folha de rescisão, dos módulos de dados.
struct TabelasRescisao {
    Table *PagR = nullptr;      ///< as linhas do funcionário atual (filtradas na competência)
    Table *Func = nullptr;
    Table *Verbas = nullptr;
    Table *CodPVerb = nullptr;  ///< os conjuntos padrão
    Table *Verb = nullptr;      ///< as verbas do conjunto atual (detalhe de CodPVerb)
    Table *Rescisao = nullptr;  ///< a rescisão atual do funcionário
    Table *Empresas = nullptr;
};

class FolhaRescisao {
public:
    FolhaRescisao(calculo::ContextoCalculo &contexto, TabelasRescisao tabelas, calculo::TabelasCalculo tabelasCalculo,
                  common::Interacao &ui, calculo::PerguntaCalculo &pergunta);

    movimento::FolhaMovimento &moldura() { return *m_moldura; }
    QString competencia() const { return m_moldura->competencia(); }

    /// A competência da rescisão; filtra as linhas nela.
    Status AplicarCompetencia(const QString &competencia);
    /// O saldo de salário e o aviso da rescisão atual para o motor (ao mostrar a janela).
    SaldoSalario AcertarSaldoSalario(bool teveFolhaMesAnterior);
    const SaldoSalario &saldoSalario() const { return m_saldo; }

    /// "&Lançar verbas": as verbas do conjunto padrão "Tipo Rescisão" pagas no mês da
    /// competência, com as regras do aviso (77 só com aviso trabalhado, 78 só com aviso
    /// indenizado), e a 1ª parcela do 13º (5003) na ordem dos códigos. Uma verba que
    /// não está no cadastro de verbas (do conjunto ou a 5003) não é lançada: o
    /// lançamento diz quais ficaram de fora.
    Status LancarVerbas();

    static QString CodigoPrimeiraParcela() { return QStringLiteral("5003"); }
    static QString DescricaoPrimeiraParcela() { return QStringLiteral("1ª PARC. 13º SALÁRIO"); }

private:
    Status lancar();
    bool localizarVerba(const QString &codigo);

    TabelasRescisao m_t;
    common::Interacao &m_ui;
    std::unique_ptr<movimento::FolhaMovimento> m_moldura;
    SaldoSalario m_saldo;
};

// --- o diálogo dos dados da rescisão -------------------------------------------------

/// Ao sair de "Data do Afastamento": com a data dada e a competência vazia, a
/// competência passa a ser a do afastamento (o registro entra em edição).
Status CompetenciaPeloAfastamento(Table &rescisao);

/// As tabelas que "&Verbas" escreve.
struct TabelasDadosRescisao {
    Table *Rescisao = nullptr;
    Table *Func = nullptr;
    Table *Afastam = nullptr;
    Table *PagR = nullptr;
    Table *Fech = nullptr;
};

/// "&Verbas" até abrir a folha: recusa sem afastamento ou sem competência (esta é
/// então preenchida pelo afastamento), demite o funcionário (fica em edição) com o tipo
/// de movimentação do CAGED e a causa da demissão da RAIS pela causa da rescisão, grava
/// o afastamento com o código do FGTS quando ainda não há um na data, e filtra as
/// linhas da rescisão e o fechamento na competência. Devolve a competência da rescisão.
platform::Result<QString> PrepararVerbasRescisao(const TabelasDadosRescisao &t, common::Interacao &ui);
/// "&Verbas" como o diálogo e a corrida o fazem: PrepararVerbasRescisao e o funcionário
/// demitido gravado logo, também quando a preparação para depois de demiti-lo. O que o
/// programa escreve antes de abrir a folha não fica pendente: a folha de rescisão fecha
/// sem perguntar, e nenhum "Não" desfaz a demissão. O cadastro de funcionários está sem
/// o filtro das situações (um demitido gravado sairia da vista).
platform::Result<QString> PrepararVerbasEGravarDemissao(const TabelasDadosRescisao &t, common::Interacao &ui);

QString MensagemSemAfastamento();
QString MensagemSemCompetencia();

} // namespace folha::rescisao
