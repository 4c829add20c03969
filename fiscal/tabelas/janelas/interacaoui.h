// As perguntas e avisos das operações de tabelas feitos com as caixas de diálogo da
// plataforma (que os testes respondem com o respondedor de diálogos).
#pragma once

#include "fiscal/tabelas/interacao.h"

#include <functional>

class QWidget;

namespace fiscal::tabelas {

class InteracaoUi : public Interacao {
public:
    explicit InteracaoUi(QWidget *janela = nullptr);
    ~InteracaoUi() override;

    void mostrar(Tipo tipo, const QString &texto, const QString &titulo = {}) override;
    bool confirmar(const QString &texto) override;
    bool confirmarOk(const QString &texto) override;
    std::optional<QString> perguntar(const QString &titulo, const QString &pergunta) override;
    /// Com o respondedor de diálogos instalado, a pasta é a resposta a um pedido de
    /// texto com o título dado.
    std::optional<QString> escolherPasta(const QString &titulo, const QString &raiz) override;
    /// Com o respondedor de diálogos instalado, o arquivo é a resposta a um pedido de
    /// texto com o título dado.
    std::optional<QString> escolherArquivo(const QString &titulo, const QString &filtro, const QString &pasta) override;
    void mostrarTabela(const QString &nome) override;
    void andamento(int posicao, int maximo) override;
    void ampulheta(bool ligada) override;

    /// A janela principal liga aqui o seu rótulo de tabela e a sua barra de andamento.
    std::function<void(const QString &texto)> aoMostrarTabela;
    std::function<void(int posicao, int maximo)> aoAndamento;

private:
    QWidget *m_janela;
    int m_ampulhetas = 0;
};

} // namespace fiscal::tabelas
