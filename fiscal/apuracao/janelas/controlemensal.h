// As janelas de controle mensal dos tributos: uma grade com os doze meses de uma
// tabela de controle da empresa (receitas, compras, Simples, IRPJ, CSLL, COFINS,
// PIS, IPI, ICMS e as compensações), os botões que refazem as contas do ano e o
// item que zera a tabela e lança os doze meses de novo. Uma só classe, configurada
// pela definição de cada janela; a de receitas tem ainda a aba do Simples Nacional.
#pragma once

#include "fiscal/apuracao/relatoriocontrole.h"
#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/plain/currency.h"

#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QTabWidget;

namespace common {
class Interacao;
}
namespace platform::db {
class Table;
}
namespace platform::ui {
class DbGrid;
}

namespace fiscal::apuracao {
using platform::text::Currency;
}

namespace fiscal::janelas {

/// Uma janela da família.
struct DefinicaoControleMensal {
    QString classe;         ///< "TSimplesAcumulado"
    QString nome;           ///< o nome no painel ("Simples / Simples Nacional")
    QString titulo;         ///< o título da tabela
    struct Coluna {
        QString campo, titulo;
        QString impresso;  ///< o título no relatório; vazio: o da grade em maiúsculas
        bool noRelatorio = true;  ///< falso: só na grade (o acumulado das compras)
    };
    std::vector<Coluna> colunas;  ///< depois da coluna do mês
    struct Botao {
        QString texto;
        /// A conta; recebe o período de apuração do IRPJ e da CSLL da empresa.
        std::function<platform::Status(platform::db::Table &, const QString &periodo)> executar;
    };
    std::vector<Botao> botoes;
    /// O botão que o zerar aperta depois de lançar os meses (-1: nenhum).
    int botaoDoZerar = -1;
    /// Campos que o zerar grava com zero em cada mês (a tabela de compensações do ICMS).
    std::vector<QString> zerosDoZerar;
    /// O título do grupo dos botões das contas (vazio: o grupo sem título).
    QString tituloBotoes;
    /// A empresa em negrito acima da grade.
    bool empresaEmNegrito = false;
    /// A janela sem o navegador: a grade só se percorre pelas suas teclas.
    bool semNavegador = false;
    bool mesEditavel = false;
    /// Sem os itens "&Grava alterações" e "&Cancela alterações" no menu.
    bool semItensGravacao = false;
    bool observacaoAutomatica = false;  ///< "Os valores acima são apurados automaticamente"
    QString aviso;                      ///< texto a mais (Simples, IRPJ)
    /// Os campos somados na linha de totais.
    std::vector<QString> totais;
    /// O cabeçalho do relatório ("CONTROLE DO SIMPLES FEDERAL") e o nome das páginas
    /// exportadas como imagem ("SimplesAcum").
    QString relatorio, nomeJpg;
};

/// As onze janelas, pela classe.
const std::vector<DefinicaoControleMensal> &DefinicoesControleMensal();
const DefinicaoControleMensal *DefinicaoControleMensalDaClasse(const QString &classe);

/// Um valor em reais como a tela o mostra: "120.000,00".
QString TextoReais(apuracao::Currency valor);

/// As colunas do relatório da tabela, com os seus títulos impressos; as dos totais
/// são somadas.
std::vector<apuracao::ColunaRelatorioControle> ColunasRelatorioControle(const DefinicaoControleMensal &definicao);

/// Texto do item do menu "&Arquivo" que zera a tabela.
QString TextoZerarControle();

/// O aviso de uma tabela ainda sem os doze meses: o que rodar para lançá-los (a
/// totalização, nas tabelas que ela preenche; o zerar, nas demais).
QString TextoTabelaSemMeses(const DefinicaoControleMensal &definicao);

class TControleMensal : public TModelForm {
    Q_OBJECT
public:
    /// A janela sobre `tabela` (aberta na tabela da empresa e do exercício), com a
    /// empresa no cabeçalho. `periodoIRPJ` dá o período de apuração da empresa para os
    /// botões do IRPJ e da CSLL. As perguntas e avisos vão por `interacao`.
    TControleMensal(QWidget *parent, const DefinicaoControleMensal &definicao, platform::db::Table &tabela,
                    const QString &codigoEmpresa, const QString &razaoSocial, const QString &periodoIRPJ,
                    common::Interacao &interacao);

    /// Aperta o botão `indice` (a conta do Part do botão) e mostra a tabela de novo.
    platform::Status apertarBotao(int indice);
    /// "Excluir todos registros e lançar novamente (zerar)": pergunta antes; com Sim,
    /// apaga as linhas, lança os doze meses com zero e refaz a conta do ano.
    platform::Status Zerar();
    /// Quem imprime a tabela ("&Imprimir"); sem ele, o botão não aparece.
    using Impressao = std::function<platform::Status(const DefinicaoControleMensal &, platform::db::Table &)>;
    void definirImpressao(Impressao imprimir);
    /// "&Imprimir".
    platform::Status Imprimir();
    /// Na aba do Simples Nacional da receita: quem imprime a planilha (" Planilha ",
    /// "&Imprimir") e quem relaciona os códigos de acesso das empresas (" Códigos de
    /// Acesso  ", "&Relacionar"); sem eles, os grupos não aparecem.
    void definirPlanilhaSimplesNacional(Impressao planilha, std::function<platform::Status()> listagem);
    platform::Status ImprimirPlanilha();
    platform::Status RelacionarCodigosAcesso();
    /// A linha de totais como está na tela.
    QString textoTotais() const;
    QTabWidget *abas() const { return m_abas; }
    platform::ui::DbGrid *grade() const { return m_grade; }
    const DefinicaoControleMensal &definicao() const { return m_def; }

protected:
    platform::Status DBNavigator1BeforeAction(Action acao) override;
    void showEvent(QShowEvent *evento) override;

private:
    void atualizarTotais();

    DefinicaoControleMensal m_def;
    platform::db::Table &m_tabela;
    common::Interacao &m_interacao;
    QString m_periodo;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    platform::ui::DbGrid *m_gradeSimplesNacional = nullptr;
    QTabWidget *m_abas = nullptr;
    QLabel *m_totais = nullptr;
    QWidget *m_grupoRelatorio = nullptr;
    Impressao m_imprimir;
    Impressao m_imprimirPlanilha;
    std::function<platform::Status()> m_listagemCodigos;
    QWidget *m_grupoPlanilha = nullptr;
    QWidget *m_grupoCodigos = nullptr;
    bool m_servicosDeclarados = false;
};

} // namespace fiscal::janelas
