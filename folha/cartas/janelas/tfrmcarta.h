// As janelas das cartas e avisos do departamento pessoal: cada uma mostra a empresa
// (nas cartas em A4, com o seletor), o empregado atual com o botão de escolher
// outro, os valores a digitar com os seus padrões, e "&Imprimir" leva o documento à
// visualização. Os dez modelos de janela diferem só na legenda, nos campos e no
// preenchimento inicial, então uma classe serve a todos.
#pragma once

#include "folha/cartas/cartastrabalhistas.h"

#include <QDialog>

#include <functional>
#include <map>

class QCheckBox;
class QSpinBox;
class QLabel;
class QLineEdit;

namespace folha::janelas {

/// O que as janelas das cartas recebem do programa.
struct ContextoCartas {
    std::function<formularios::Registro()> lerEmpresa;
    std::function<formularios::Registro()> lerFuncionario;
    /// Os dependentes do empregado atual (o termo de salário-família).
    std::function<std::vector<formularios::Registro>()> lerDependentes;
    std::function<bool()> haEmpresas;
    std::function<bool()> haFuncionarios;
    /// Os seletores; true quando confirmados.
    std::function<bool(QWidget *)> escolherEmpresa;
    /// `todasAsSituacoes`: a pesquisa lista todos os empregados da empresa, também os
    /// demitidos; senão só os em atividade, em férias ou afastados.
    std::function<bool(QWidget *, bool todasAsSituacoes)> escolherFuncionario;
    std::function<void(platform::report::Document, QWidget *)> mostrarRelatorio;
    std::function<void(const QString &)> mensagem;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    /// Os valores guardados na configuração do usuário (seção, chave, padrão).
    std::function<QString(const QString &, const QString &, const QString &)> lerConfiguracao;
    std::function<void(const QString &, const QString &, const QString &)> gravarConfiguracao;
};

/// Registra na janela das cartas (`janela`) quais serviços de `c` o programa ligou.
void DeclararServicosCartas(QObject *janela, const ContextoCartas &c);

/// Um valor digitado: uma linha de texto, uma caixa de marcar, uma escolha entre
/// opções (o valor é o índice, "0" a primeira) ou uma lista que aceita outro texto.
struct CampoCarta {
    enum class Tipo { Texto, Caixa, Opcoes, Lista, Numero };
    QString nome;      ///< o nome do controle ("Edit1", "EdtLocalData")
    QString rotulo;
    QString padrao;    ///< o texto inicial; numa caixa, "S" marcada
    int tamanho = 0;   ///< limite de caracteres; 0 sem limite
    Tipo tipo = Tipo::Texto;
    QStringList opcoes;
    int maximo = 0;    ///< números: de 0 ao máximo, num controle de setas
    /// Na linha do campo anterior: o rótulo vai antes do controle, como separador
    /// ("/", ",", "de"), e a linha leva o rótulo do primeiro campo.
    bool mesmaLinha = false;
    /// O quadro do campo (" Opção ", " Motivo "); vazio: o quadro " Dados ".
    QString quadro;
    /// Um texto depois do controle, na mesma linha ("dias corridos").
    QString depois;
};

/// O que a janela preenche ao abrir.
enum class PreenchimentoCarta {
    Nenhum,
    DataDoAviso,  ///< dia, mês e ano do aviso prévio nos três primeiros campos de data
    LocalEData,   ///< "EdtLocalData" com a cidade da empresa e a data por extenso, quando vazio
    CidadeEData   ///< o primeiro campo com "Município, dd/mm/aaaa"
};

struct ModeloJanelaCarta {
    cartas::TipoCarta tipo;
    QString legenda;   ///< o título da janela
    QList<CampoCarta> campos;
    PreenchimentoCarta preenchimento = PreenchimentoCarta::Nenhum;
    QStringList camposData;   ///< os três campos da data do aviso prévio
    bool seletorEmpresa = false;
    QString dicaImprimir;
    /// A seção da configuração que guarda os valores entre um uso e outro (vazia: nada fica).
    QString secaoConfiguracao;
    bool mostrarFuncionario = true;
    /// O painel de título no alto da janela; vazio: nenhum.
    QString painel;
};

/// O modelo da janela pelo nome com que o menu a chama ("TFormAdvertencia"...);
/// nulo para um nome desconhecido.
const ModeloJanelaCarta *ModeloJanelaCartaPorNome(const QString &nome);
/// Os nomes de todas as janelas de cartas.
QStringList NomesJanelasCartas();

class TFrmCarta : public QDialog {
    Q_OBJECT
public:
    TFrmCarta(const ModeloJanelaCarta &modelo, ContextoCartas contexto, QWidget *parent = nullptr);

    QLineEdit *edit(const QString &nome) const;
    QCheckBox *caixa(const QString &nome) const;
    /// Escolhe a opção `indice` de um campo de opções, ou põe o texto de uma lista.
    void escolher(const QString &nome, const QString &valor);
    /// Os valores digitados, pelo nome do controle.
    cartas::ValoresCarta valores() const;
    /// "&Imprimir": monta o documento e o mostra.
    void Button1Click();
    /// O botão ao lado do código do empregado.
    void SpeedButton2Click();
    /// O botão da empresa (cartas em A4).
    void SpeedButtonEmpresaClick();
    /// "&Fechar": guarda os valores (quando o modelo os guarda) e fecha.
    void Button2Click();

private:
    /// Lê o empregado atual (com os dependentes, no termo) e mostra a empresa e o empregado.
    void mostrarFontes();
    void preencher();

    ModeloJanelaCarta m_modelo;
    ContextoCartas m_contexto;
    /// O empregado que a janela mostra e imprime: o atual ao abrir, trocado só por uma
    /// escolha confirmada (a pesquisa cancelada pode deixar outra linha como atual).
    formularios::Registro m_funcionario;
    /// Os dependentes desse empregado (só no termo de salário-família).
    std::vector<formularios::Registro> m_dependentes;
    std::map<QString, QLineEdit *> m_edits;
    std::map<QString, QCheckBox *> m_caixas;
    std::map<QString, QSpinBox *> m_numeros;
    std::map<QString, std::function<QString()>> m_leitores;
    std::map<QString, std::function<void(const QString &)>> m_escritores;
    QLabel *m_codigoEmpresa = nullptr;
    QLabel *m_nomeEmpresa = nullptr;
    QLabel *m_codigoFuncionario = nullptr;
    QLabel *m_nomeFuncionario = nullptr;
};

} // namespace folha::janelas
