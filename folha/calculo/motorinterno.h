// Interno dos motores: o estado de uma operação (as linhas do funcionário em
// memória, o cadastro de verbas, o funcionário, as tabelas de taxas achadas) e os
// passos das rotinas, repartidos em arquivos por assunto.
#pragma once

#include "folha/calculo/motorcalculo.h"
#include "platform/errors/logfailure.h"

#include <QHash>

#include <memory>
#include <optional>

namespace folha::calculo {

/// Falha de um passo: termina o despacho da linha, que fica como estava.
struct FalhaPasso {
    platform::Error erro;
    QString motivo;  ///< o que fica na lista das linhas deixadas (a mensagem já mostrada)
    QString tabela;  ///< a tabela que faltou, quando foi uma tabela
};

/// O empregado atual, como os passos o leem.
struct MotorCalculo::Funcionario {
    QString codigo, empresa, situacao, tipoSalario, horasMensais, horasDiarias, ocorrenciaFgts, tipoFgts;
    QDate admissao, demissao;
    bool optanteFgts = false;
    double cotaSalarioFamilia = 0;
    double dependentes = 0;
};

class MotorCalculo::Estado {
public:
    Estado(Motor motor, ContextoCalculo &ctx, const TabelasCalculo &t, JanelaCalculo &janela,
           common::Interacao &ui, PerguntaCalculo &pergunta);

    Motor motor;
    ContextoCalculo &ctx;
    TabelasCalculo t;
    JanelaCalculo &janela;
    common::Interacao &ui;
    PerguntaCalculo &pergunta;

    // --- a operação em curso -------------------------------------------------------
    QHash<QString, ItemVerba> catalogo;
    bool catalogoCarregado = false;
    /// O cadastro de verbas de onde o catálogo foi lido: o catálogo vale entre as
    /// operações do motor (um funcionário atrás do outro) enquanto o cadastro é o
    /// mesmo arquivo, com a mesma vista, sem gravação desde a leitura.
    struct OrigemCatalogo {
        std::shared_ptr<platform::db::Connection> conexao;
        quint64 gravacoes = 0;
        QString filtro;
        bool filtrado = false;
        bool operator==(const OrigemCatalogo &) const = default;
    };
    std::optional<OrigemCatalogo> origemCatalogo;
    std::optional<OrigemCatalogo> origemAtualCatalogo() const;
    Funcionario func;
    bool funcCarregado = false;
    std::optional<double> salarioCompetencia;
    std::vector<LinhaFolha> linhas;
    std::vector<platform::db::Bookmark> excluidas;
    int atual = -1;
    QHash<QString, platform::db::Dataset::Row> linhasTaxa;  // tabela|competência → linha
    bool manterTaxas = false;  ///< linhasTaxa vale entre as operações de uma corrida
    /// As linhas de uma tabela agrupadas pelo funcionário, lidas uma vez por operação
    /// (histórico de salários, dependentes, férias, ponto): os valores dos campos
    /// pedidos, na ordem da tabela.
    struct PorFuncionario {
        bool carregado = false;
        QHash<QString, std::vector<QVariantList>> linhas;
    };
    PorFuncionario cacheSalarios, cacheDependentes, cacheFerias, cachePonto;
    const std::vector<QVariantList> &linhasDoFuncionario(PorFuncionario &cache, platform::db::Table *tabela,
                                                         const QString &campoFuncionario, const QStringList &campos,
                                                         const QString &chave);
    struct EventoRastreamento {
        int rastreamento;
        bool soma;
        const ItemVerba *item;
    };
    std::vector<EventoRastreamento> eventos;

    platform::db::Table *tabelaLinhas() const;
    /// "Recalcular verb&as" de vários funcionários: as linhas da competência lidas de
    /// uma vez numa tabela própria sobre o mesmo arquivo, por funcionário, e gravadas
    /// por ela; o cadastro de funcionários anda sem que as linhas da janela o sigam.
    struct LinhasEmBloco {
        std::unique_ptr<platform::db::Table> tabela;
        QHash<QString, std::vector<platform::db::Dataset::Row>> porFuncionario;
    };
    std::optional<LinhasEmBloco> bloco;
    platform::Status lerEmBloco();
    platform::db::Table *tabelaEscrita() const { return bloco ? bloco->tabela.get() : tabelaLinhas(); }
    QString competencia() const { return janela.PanelCompetencia; }

    // --- carga e gravação -------------------------------------------------------------
    platform::Status carregarCatalogo();
    platform::Status carregarFuncionario();
    platform::Status carregarLinhas();
    /// O catálogo, o funcionário atual e as suas linhas, nessa ordem.
    platform::Status carregarFuncionarioELinhas();
    platform::Status gravarLinhas();
    void postar(LinhaFolha &l);
    void postarPendentes();
    void iniciarOperacao();

    // --- protocolo ----------------------------------------------------------------------
    void passagem();
    void preencherRastreamentos();
    platform::Status despachar();
    /// A ordem do cálculo de todas as linhas (pelos ids), cada linha depois das que
    /// somam no que ela lê; os totais por último.
    std::vector<qint64> ordemDeCalculo() const;
    /// Os funcionários sem linhas que tiveram as verbas lançadas no recálculo em curso.
    int lancados = 0;
    /// O funcionário atual ficou de fora do recálculo de vários (lançamento recusado).
    bool pulado = false;
    /// As linhas que um passo deixou como estavam, na operação em curso.
    std::vector<LinhaDeixada> deixadas;
    /// As tabelas de taxas sem a competência, já avisadas nesta operação.
    QHash<QString, QString> taxasFaltando;
    platform::Status recalcularFuncionario(bool &parar);
    QString respostaPonto();
    /// A pergunta da linha atual.
    std::optional<QString> perguntar(const QString &titulo, const QString &enunciado, const QString &proposta);
    bool referencia(const QString &codigo, QString &proposta);
    void calcular(const QString &codigo);

    // --- leitura ------------------------------------------------------------------------
    LinhaFolha &L() { return linhas[static_cast<size_t>(atual)]; }
    const ItemVerba &V() const { return *linhas[static_cast<size_t>(atual)].item; }
    [[noreturn]] static void falhar(const QString &mensagem);
    static double numero(const QString &texto);
    static double dividir(double a, double b);
    double S();
    double horasMensais() const { return numero(func.horasMensais); }
    double horasDiarias() const { return numero(func.horasDiarias); }
    /// A remuneração do mês: o salário; o salário-hora × as horas do mês; a diária × 30.
    double remuneracaoMes()
    {
        if (func.tipoSalario == QStringLiteral("2"))
            return S() * horasMensais();
        if (func.tipoSalario == QStringLiteral("5"))
            return S() * 30;
        return S();
    }
    double resposta() const;  // Resposta como número; vazia dá 0
    bool tipo134() const;
    void base(double valor) { escrever().base = MoedaDe(valor); }
    void base(Moeda valor) { escrever().base = valor; }
    void valor(double v) { escrever().valor = MoedaDe(v); }
    void valor(Moeda v) { escrever().valor = v; }
    void referenciaLinha(const QString &texto) { escrever().referencia = texto.left(6); }
    LinhaFolha &escrever();
    /// A referência gravada na linha, lida como número (vazia: 0).
    double refLinha() const
    {
        const QString &r = linhas[static_cast<size_t>(atual)].referencia;
        return r.trimmed().isEmpty() ? 0.0 : numero(r);
    }
    double baseLinha() { return L().base.toDouble(); }
    void textos(const QString &texto, const QString &titulo)
    {
        ctx.TextoPergunta = texto;
        ctx.TituloPergunta = titulo;
    }
    Moeda reservatorio(const QString &incidir, bool &achou) const;
    void baseReservatorio();
    bool baseSalarioMinimo();
    double percentual() const { return numero(V().percentual); }
    QDate primeiroDia() const { return PrimeiroDiaCompetencia(competencia()); }
    QVariant campo(platform::db::Table *tabela, const QString &nome) const;
    double setupNumero(const QString &nome);

    // Tabelas de taxas: a linha da competência (com a mensagem e a parada quando falta).
    const platform::db::Dataset::Row &linhaTaxa(platform::db::Table *tabela, const QString &comp,
                                                 const QString &mensagem);
    double taxa(platform::db::Table *tabela, const platform::db::Dataset::Row &linha, const QString &campo) const;
    QString taxaTexto(platform::db::Table *tabela, const platform::db::Dataset::Row &linha,
                      const QString &campo) const;
    int quantidadeDependentesSalarioFamilia();
    double salarioBaseCompetencia(const QString &comp);

    // --- passos -------------------------------------------------------------------------
    QString ref00();
    void calc00();
    QString ref01();
    QString ref02();
    QString ref03();
    QString ref05();
    void calc05();
    void calc60(int dias);
    QString ref07();
    void calc07();
    QString ref09();
    QString ref9A();
    QString ref9B();
    QString ref15();
    QString ref16();
    QString ref18();
    void calc18();
    QString ref21();
    QString ref24();
    QString ref26();
    void calc26();
    QString ref30();
    QString ref36();
    QString refTotal(Moeda total);
    void calcSegundaPergunta(bool aulista);
    void calcRefVezesBase();
    void calcPercentualBase();
    void calcValorResposta();
    // impostos
    QString ref11();
    void calc11();
    QString ref11Ferias();
    void calc11Ferias();
    QString refIRRF(const QString &codigo);
    void calcIRRF(const QString &codigo);
    QString ref13();
    void calc13();
    QString ref14();
    // férias
    QString ref00Ferias();
    QString refTerco(bool abono, int divisor);
    // rescisão
    QString ref71(bool proporcionais);
    void calc72();
    QString ref73();
    QString ref75();
    QString ref79();
    QString ref70(bool umDozeAvos);
    void calc70();
    QString ref35Rescisao();
    void calc35Rescisao();
    // 13º
    int mesesDoAno();
    QString ref35Decimo();
    void calc35Decimo();
    QString ref00Decimo2();
    void calc00Decimo2();
    QString ref35Decimo2();

    // Proporção de base do IRRF achada no passo de referência.
    Moeda baseIRRFAchada;
    platform::db::Dataset::Row linhaIRRF;
    platform::db::Dataset::Row linhaINSS;
};

} // namespace folha::calculo
