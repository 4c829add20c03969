// A folha de férias sem janela: as verbas das férias de um funcionário (PgF2) sob a
// competência principal, lançadas do conjunto padrão das férias com as médias das
// verbas variáveis do período aquisitivo e o abono pecuniário; recalculadas pelo
// motor das férias através da moldura das folhas; rateadas entre as duas
// competências do gozo (PagF e a segunda competência), que o fechamento do mês e as
// outras folhas leem; e as exclusões.
//
// As contas das verbas ficam no motor (folha/calculo); aqui só se põem e tiram
// linhas, se somam as médias e se rateia pela proporção dos dias.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "folha/movimento/folhamovimento.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "folha/tabelas/abrirtabela.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace folha::ferias {

using platform::Status;
using platform::db::Table;

/// O conjunto padrão das verbas de férias.
inline constexpr int kConjuntoFerias = 31;

/// As competências do gozo ("MM/AA"): a do primeiro dia e, quando o último dia cai
/// noutro mês, a dele (um gozo de três meses fica só com o primeiro e o último).
struct CompetenciasGozo {
    QString competencia, competencia2;
};
CompetenciasGozo CompetenciasDoGozo(const QDate &pgde, const QDate &pga);

/// O término proposto do período aquisitivo (364 dias depois do início) e o do gozo
/// (29 dias depois do início).
inline QDate TerminoAquisitivo(const QDate &pade) { return pade.isValid() ? pade.addDays(364) : QDate(); }
inline QDate TerminoGozo(const QDate &pgde) { return pgde.isValid() ? pgde.addDays(29) : QDate(); }

/// Os painéis da folha de férias, tirados do registro de férias.
struct PaineisFerias {
    QString PanelCompetencia;  ///< "MM/AA" do primeiro dia do gozo
    QString PnelComp1, PnelComp2;
    int PnelQtdeDias1 = 0, PnelQtdeDias2 = 0;
    int DiasGozo = 0;  ///< do primeiro ao último dia do gozo, os dois contados
};
PaineisFerias PaineisDoRegistro(const QDate &pgde, const QDate &pga, const QString &competencia,
                                const QString &competencia2);

/// Uma referência lida como quantidade: vírgula decimal, e "h:mm" como horas e
/// minutos ("10:30" são 10,5 horas). Texto que não é quantidade: nada.
std::optional<double> QuantidadeReferencia(const QString &referencia);

/// As tabelas da folha de férias, dos módulos de dados. As linhas seguem o
/// funcionário atual (detalhe de Func).
struct TabelasFerias {
    Table *PgF2 = nullptr;      ///< as verbas das férias (competência principal)
    Table *PagF = nullptr;      ///< o rateio da primeira competência
    Table *PagF2 = nullptr;     ///< o rateio da segunda competência (mesmo arquivo de PagF)
    Table *Func = nullptr;
    Table *Verbas = nullptr;    ///< o cadastro de verbas
    Table *CodPVerb = nullptr;  ///< os conjuntos padrão
    Table *Verb = nullptr;      ///< as verbas de um conjunto (detalhe de CodPVerb)
    Table *CFerias = nullptr;   ///< as férias do funcionário, na atual
    Table *Empresas = nullptr;  ///< a empresa atual
    Table *Paga = nullptr;      ///< a folha mensal, filtrada à competência das férias
    Table *Fech = nullptr;      ///< o fechamento do mês, filtrado à competência das férias
};

/// Onde a consulta das médias lê as folhas pagas da empresa.
struct OrigemMedias {
    platform::db::Session *sessao = nullptr;
    QString pastaEmpresa;
    QString codigoEmpresa;
};

/// As tabelas que a folha de férias abre (as da empresa atual, criadas quando
/// faltam). Uma falha já falou com o usuário.
Status AbrirTabelasFerias(dados::TDM1 &dm1, dados::TDM2 &dm2, tabelas::AberturaTabelas &abertura);
/// As tabelas da folha de férias e as do motor, dos módulos de dados.
TabelasFerias TabelasDasFerias(dados::TDM1 &dm1, dados::TDM2 &dm2);
/// As folhas pagas da empresa atual, para as médias.
OrigemMedias OrigemDasMedias(dados::TDM1 &dm1, dados::TDM2 &dm2, const QString &pastaDados);

class FolhaFerias {
public:
    FolhaFerias(calculo::ContextoCalculo &contexto, TabelasFerias tabelas, calculo::TabelasCalculo tabelasCalculo,
                OrigemMedias medias, common::Interacao &ui, calculo::PerguntaCalculo &pergunta);
    ~FolhaFerias();
    FolhaFerias(const FolhaFerias &) = delete;
    FolhaFerias &operator=(const FolhaFerias &) = delete;

    /// Põe a folha nos painéis: as linhas na competência principal, o rateio em cada
    /// competência e as proporções dos dias no contexto. Uma competência principal
    /// fora da forma "MM/AA" é recusada; um gozo de mais de 30 dias (que o rateio em
    /// duas competências não cobre) ou que termina antes de começar é recusado com a
    /// mensagem.
    Status Abrir(const PaineisFerias &paineis);
    /// Abre nos painéis tirados do registro de férias atual (CFerias).
    Status AbrirNoRegistroAtual();
    const PaineisFerias &paineis() const { return m_p; }
    movimento::FolhaMovimento &moldura() { return *m_moldura; }
    const TabelasFerias &tabelas() const { return m_t; }

    /// Uma verba foi recalculada depois do último rateio; o rateio foi feito (ou o
    /// lembrete já foi mostrado).
    bool VerbasRecalculadas = false;
    bool VerbasRateadas = false;

    std::vector<movimento::LinhaItem> Linhas() { return m_moldura->LinhasDoFuncionario(); }
    std::vector<movimento::LinhaItem> LinhasRateio(int competencia);

    /// "&Lançar verbas": o conjunto padrão das férias, com as médias depois da
    /// primeira verba e o abono depois da verba 0001.
    Status LancarVerbas();
    /// As médias das verbas variáveis pagas no período aquisitivo.
    Status IncluirVerbasPagasPorMedia();
    /// O abono pecuniário (verba 0152), num gozo de até 29 dias.
    Status AdicionarAbonoPecuniario();
    /// "&Recalcular" e "Recalcular verb&as", pelo motor das férias.
    Status RecalcularVerba();
    Status RecalcularVerbas();
    /// "Ra&tear verbas": as linhas copiadas para cada competência e rateadas.
    Status RatearTodasVerbas();
    /// O rateio das linhas de uma competência (1 ou 2) pela sua proporção.
    Status RatearVerbas(Table &linhas, int competencia, double proporcao);
    /// "Fec&har": false depois do lembrete do rateio (a janela fica aberta).
    bool PodeFechar();
    /// "&Excluir" dos lançamentos (com a confirmação) e "E&xcluir" da verba atual.
    Status ExcluirLancamentos();
    Status ExcluirVerbaAtual();
    Status ExcluirVerbasZeradas() { return m_moldura->ExcluirVerbasZeradas(false); }
    /// "&Incluir verba nova", sem mexer nas verbas padrão do funcionário.
    Status IncluirNovaVerba() { return m_moldura->IncluirNovaVerba(true); }

    static QString MensagemRateio();
    static QString MensagemGozoLongo();
    static QString MensagemGozoInvertido();

private:
    QString funcionario() const;
    bool localizarVerba(const QString &codigo);
    Status anexar(Table &t, const QString &competencia, const movimento::LinhaItem &l);
    Status apagarDoFuncionario(Table &t, const QString &competencia);
    Status lancar();

    calculo::ContextoCalculo &m_ctx;
    TabelasFerias m_t;
    OrigemMedias m_origem;
    common::Interacao &m_ui;
    PaineisFerias m_p;
    std::unique_ptr<movimento::FolhaMovimento> m_moldura;
};

} // namespace folha::ferias
