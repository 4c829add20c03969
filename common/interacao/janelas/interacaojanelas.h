// A conversa com o usuário feita com as caixas de diálogo da plataforma (que os
// testes de janelas respondem com o respondedor de diálogos). A janela principal
// liga aqui o seu rótulo de tabela, a sua barra de andamento e a sua barra de estado.
#pragma once

#include "platform/errors/result.h"

#include "common/interacao/interacao.h"

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace common {

class InteracaoJanelas : public Interacao {
public:
    explicit InteracaoJanelas(QWidget *janela = nullptr);
    ~InteracaoJanelas() override;
    InteracaoJanelas(const InteracaoJanelas &) = delete;
    InteracaoJanelas &operator=(const InteracaoJanelas &) = delete;

    /// A janela sobre a qual as caixas abrem (pode ser nula).
    void definirJanela(QWidget *janela) { m_janela = janela; }

    void mostrar(Tipo tipo, const QString &texto, const QString &titulo = {}) override;
    bool simNao(const QString &texto) override;
    bool simCancelar(const QString &texto) override;
    bool okCancelar(const QString &texto) override;
    bool simAbortar(const QString &texto) override;
    bool simNaoSeguro(const QString &texto) override;
    std::optional<QString> perguntar(const QString &titulo, const QString &pergunta, bool mascarada = false) override;
    std::optional<QString> perguntarComProposta(const QString &titulo, const QString &pergunta,
                                                const QString &proposta) override;
    /// Com o respondedor de diálogos instalado, a pasta é a resposta a um pedido de
    /// texto com o título dado.
    std::optional<QString> escolherPasta(const QString &titulo, const QString &raiz) override;
    /// Com o respondedor de diálogos instalado, o arquivo é a resposta a um pedido de
    /// texto com o título dado.
    std::optional<QString> escolherArquivo(const QString &titulo, const QString &filtro, const QString &pasta) override;
    void mostrarTabela(const QString &nome) override;
    void andamento(int posicao, int maximo) override;
    void ampulheta(bool ligada) override;
    void barraDeEstado(const QString &texto) override;
    void copiarParaAreaTransferencia(const QString &texto) override;
    bool shiftPressionado() override;

    std::function<void(const QString &texto)> aoMostrarTabela;
    std::function<void(int posicao, int maximo)> aoAndamento;
    std::function<void(const QString &texto)> aoBarraDeEstado;

private:
    QWidget *m_janela;
    int m_ampulhetas = 0;
};

/// O painel da barra de estado da janela principal, o primeiro, à esquerda: o texto de
/// um comando fica nele até o próximo. A dica de um menu ou de um controle só o cobre
/// enquanto aparece, e apagá-la (o menu que fecha, a caixa que toma o foco) não o apaga.
void EscreverPainelDeEstado(QMainWindow *janela, const QString &texto);
/// O texto do painel (vazio enquanto ninguém escreveu nele).
QString TextoPainelDeEstado(const QMainWindow *janela);

/// As dicas dos controles de todas as janelas do programa na barra de estado da
/// janela principal: enquanto o ponteiro está sobre um controle com dica (a dele ou,
/// sem ela, a do primeiro que o contém), a dica cobre o painel; ao sair, o painel
/// volta a aparecer com o que tinha.
void MostrarDicasNaBarraDeEstado(QMainWindow *principal);

/// A calculadora dos programas: o valor confirmado, ou "0" quando cancelada, vai para
/// a área de transferência.
void MostrarCalculadora(QWidget *dono, Interacao &ui);

/// Acrescenta ao menu o item "Calculadora" (F9, atalho de toda a janela), que abre
/// MostrarCalculadora.
QAction *AdicionarCalculadora(QWidget *janela, QMenu *menu, Interacao *ui);

/// O prompt de comando dos programas ("Prompt do MS-DOS"): o terminal da área de
/// trabalho numa janela à parte. Sem terminal que se possa iniciar, o erro o diz.
platform::Status AbrirPromptComando();

} // namespace common
