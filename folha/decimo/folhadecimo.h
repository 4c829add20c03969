// As folhas do 13º salário sem janela: a 1ª parcela (conjunto padrão 61, motor
// CalcDeci) e a 2ª parcela (conjunto padrão 91, motor CalcDec2, com as médias das
// verbas variáveis do ano). As linhas, o recálculo e as exclusões são os da moldura
// das folhas (folha/movimento); aqui ficam o lançamento das verbas padrão da parcela,
// as médias e a abertura das tabelas.
//
// As médias vêm da consulta de folha/rescisao (parâmetros ligados, competências
// comparadas como ano e mês); o período acompanha a quantidade de meses da média.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "folha/movimento/folhamovimento.h"
#include "folha/rescisao/mediasvariaveis.h"
#include "folha/tabelas/abrirtabela.h"
#include "platform/db/session.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace folha::decimo {

using platform::Status;
using platform::db::Table;

enum class Parcela { Primeira, Segunda };

/// O conjunto padrão de verbas de cada parcela.
int ConjuntoDaParcela(Parcela parcela);

/// O período e o divisor das médias da 2ª parcela.
struct PeriodoMedia {
    QDate inicio, fim;
    int meses = 12;
};

/// O período das médias para a competência "MM/AA" e a resposta à quantidade de
/// meses: termina em novembro do ano da competência e começa em dezembro do ano
/// anterior (em janeiro quando a resposta é 11); a resposta é o divisor das médias.
/// Nada quando a resposta não é um número inteiro de 1 a 12 ou a competência é
/// inválida.
std::optional<PeriodoMedia> PeriodoDaMedia(const QString &competencia, const QString &resposta);

/// Uma referência digitada lida como número: "10,5" e "10.5" são 10,5; "10:30" (horas
/// e minutos) é 10,5 horas; o que sobra de outros caracteres é descartado.
double ReferenciaComoNumero(const QString &referencia);

/// A descrição da linha de média: sem "/FÉRIAS" e com "/13ºSAL.", no tamanho do campo.
QString DescricaoDaMedia(const QString &descricao);

/// Uma linha de média a lançar: o valor (rotinas 01 e 05) ou a referência.
struct VerbaMedia {
    QString codigo, descricao, rotina;
    double media = 0;
    bool noValor = false;  ///< true: a média vai para "Valor"; false: para "Referência"
};

/// As médias por verba das linhas da consulta: a soma do período (valor nas rotinas
/// 01 e 05, referência nas outras) dividida pelos meses; uma soma que não é positiva
/// não dá linha.
std::vector<VerbaMedia> CalcularMedias(const std::vector<rescisao::LinhaMedia> &linhas, const PeriodoMedia &periodo);

/// A média escrita na referência: o número com vírgula, cortado em seis caracteres.
QString TextoReferenciaMedia(double media);

/// O que a folha do 13º lê além das tabelas da moldura.
struct TabelasDecimo {
    Table *Conjuntos = nullptr;   ///< VERB.DB: as verbas dos conjuntos padrão
    Table *SalAltr = nullptr;     ///< histórico de salários (base do horista)
    QString pastaEmpresa;         ///< pasta das tabelas da empresa (a consulta das médias)
    QString codigoEmpresa;        ///< código conferido da empresa
};

class FolhaDecimo {
public:
    FolhaDecimo(Parcela parcela, calculo::ContextoCalculo &contexto, movimento::TabelasMovimento tabelas,
                calculo::TabelasCalculo tabelasCalculo, TabelasDecimo decimo, common::Interacao &ui,
                calculo::PerguntaCalculo &pergunta);
    FolhaDecimo(const FolhaDecimo &) = delete;
    FolhaDecimo &operator=(const FolhaDecimo &) = delete;

    Parcela parcela() const { return m_parcela; }
    movimento::FolhaMovimento &moldura() { return *m_moldura; }

    /// "&Lançar verbas": as verbas do conjunto da parcela, na ordem do conjunto, sem as
    /// que não são pagas no mês da competência; na 2ª parcela, as médias logo depois
    /// da primeira verba e a base do horista e do diarista. Recusa com mensagem o
    /// funcionário que já tem linhas ou que está inativo.
    Status LancarVerbas();

    /// As médias das verbas variáveis do ano (2ª parcela), lançadas no fim das linhas.
    Status IncluirVerbasPagasPorMedia();

    static QString TituloMeses();
    static QString PerguntaMeses();

private:
    Status lancar();
    Status lancarMedias(const PeriodoMedia &periodo);
    Status baseHorista(const PeriodoMedia &periodo);
    std::optional<PeriodoMedia> perguntarMeses();
    QString texto(Table *t, const QString &campo) const;
    Status anexar(const QString &verba, const QString &descricao, const QString &provDesc, const QString &rotina);

    Parcela m_parcela;
    movimento::TabelasMovimento m_t;
    calculo::TabelasCalculo m_tc;
    TabelasDecimo m_d;
    common::Interacao &m_ui;
    calculo::PerguntaCalculo &m_pergunta;
    std::unique_ptr<movimento::FolhaMovimento> m_moldura;
};

/// As tabelas do motor do 13º: as do motor da folha com as linhas da parcela em Pg e,
/// na 2ª parcela, os adiantamentos já pagos.
calculo::TabelasCalculo TabelasDoMotorDecimo(dados::TDM1 &dm1, dados::TDM2 &dm2, Table *setup, Table *adian13,
                                             Table *adian13Ferias);
/// Os conjuntos padrão, o histórico de salários e a pasta e o código da empresa atual.
TabelasDecimo TabelasDoDecimo(dados::TDM1 &dm1, dados::TDM2 &dm2);

/// As tabelas que as folhas do 13º abrem: as taxas, o cadastro de verbas e os
/// conjuntos padrão, as verbas e os dependentes do funcionário, as linhas da parcela
/// (PagD ou PgD2) em Paga, Pg e FechPG, o fechamento, as férias e o histórico de
/// salários; na 2ª parcela, `adian13` na 1ª parcela (PagD) e `adian13Ferias` nas
/// férias por competência (PagF), sem filtro.
Status AbrirTabelasDecimo(Parcela parcela, dados::TDM1 &dm1, dados::TDM2 &dm2, tabelas::AberturaTabelas &abertura,
                          Table *adian13, Table *adian13Ferias);

} // namespace folha::decimo
