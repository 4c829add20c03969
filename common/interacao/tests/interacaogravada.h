// O usuário dos testes de lógica: anota cada chamada feita à Interacao, responde às
// perguntas de uma fila, na ordem, e faz o teste falhar quando chega uma pergunta
// sem resposta na fila ou uma resposta do tipo errado (um texto para um Sim/Não).
// Avisos, andamento, ampulheta e barra de estado não precisam de resposta.
#pragma once

#include "common/interacao/interacao.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace common::testes {

class InteracaoGravada : public Interacao {
public:
    enum class Pedido {
        Mostrar, SimNao, SimCancelar, OkCancelar, Perguntar, EscolherPasta, EscolherArquivo,
        MostrarTabela, Andamento, Ampulheta, BarraDeEstado, AreaTransferencia,
    };

    /// Uma chamada anotada.
    struct Chamada {
        Pedido pedido = Pedido::Mostrar;
        Tipo tipo = Tipo::Simples;  ///< avisos
        QString titulo;             ///< avisos com título, caixas de entrada e escolhas
        QString texto;              ///< texto do aviso, da pergunta ou da caixa de entrada
        QString proposta;           ///< escolhas: a pasta de partida; caixas de entrada: o texto proposto
        bool mascarada = false;     ///< caixas de entrada
        int posicao = 0, maximo = 0;
        bool ligada = false;        ///< ampulheta
        bool resposta = false;      ///< perguntas: true para Sim/OK
    };

    /// A próxima pergunta Sim/Não, Sim/Cancelar ou OK/Cancelar é respondida Sim (OK).
    InteracaoGravada &sim() { return enfileirar({Resposta::Sim, {}}); }
    /// A próxima pergunta é respondida Não ou Cancelar (caixas de entrada e escolhas:
    /// canceladas).
    InteracaoGravada &nao() { return enfileirar({Resposta::Nao, {}}); }
    InteracaoGravada &cancelar() { return nao(); }
    /// A próxima caixa de entrada (ou escolha de pasta ou arquivo) é confirmada com `texto`.
    InteracaoGravada &digitar(const QString &texto) { return enfileirar({Resposta::Texto, texto}); }

    /// Tecla Shift pressionada, para shiftPressionado().
    bool shift = false;

    const std::vector<Chamada> &chamadas() const { return m_chamadas; }
    /// Os textos mostrados ou perguntados, na ordem: avisos, perguntas e os
    /// enunciados das caixas de entrada (nas escolhas, o título).
    QStringList textos() const
    {
        QStringList t;
        for (const Chamada &c : m_chamadas)
            if (ehDialogo(c.pedido))
                t << c.texto;
        return t;
    }
    /// Os textos dos avisos, de qualquer tipo.
    QStringList mensagens() const
    {
        QStringList t;
        for (const Chamada &c : m_chamadas)
            if (c.pedido == Pedido::Mostrar)
                t << c.texto;
        return t;
    }
    /// Os textos das perguntas Sim/Não, Sim/Cancelar e OK/Cancelar.
    QStringList perguntas() const
    {
        QStringList t;
        for (const Chamada &c : m_chamadas)
            if (c.pedido == Pedido::SimNao || c.pedido == Pedido::SimCancelar || c.pedido == Pedido::OkCancelar)
                t << c.texto;
        return t;
    }
    /// Os textos dos avisos de um tipo.
    QStringList avisos(Tipo tipo) const
    {
        QStringList t;
        for (const Chamada &c : m_chamadas)
            if (c.pedido == Pedido::Mostrar && c.tipo == tipo)
                t << c.texto;
        return t;
    }
    /// As chamadas de um pedido.
    std::vector<Chamada> de(Pedido pedido) const
    {
        std::vector<Chamada> r;
        for (const Chamada &c : m_chamadas)
            if (c.pedido == pedido)
                r.push_back(c);
        return r;
    }
    /// Respostas da fila ainda não usadas.
    int pendentes() const { return static_cast<int>(m_fila.size()); }
    /// Ampulhetas ligadas e ainda não desligadas.
    int ampulhetasLigadas() const { return m_ampulhetas; }
    /// A última barra de estado e a área de transferência.
    QString barra, areaTransferencia;
    /// Esquece as chamadas anotadas (a fila fica).
    void esquecer() { m_chamadas.clear(); }

    // Interacao
    void mostrar(Tipo tipo, const QString &texto, const QString &titulo = {}) override
    {
        Chamada c;
        c.pedido = Pedido::Mostrar;
        c.tipo = tipo;
        c.texto = texto;
        c.titulo = titulo;
        m_chamadas.push_back(c);
    }
    bool simNao(const QString &texto) override { return confirmar(Pedido::SimNao, texto); }
    bool simCancelar(const QString &texto) override { return confirmar(Pedido::SimCancelar, texto); }
    bool okCancelar(const QString &texto) override { return confirmar(Pedido::OkCancelar, texto); }
    std::optional<QString> perguntar(const QString &titulo, const QString &pergunta, bool mascarada = false) override
    {
        Chamada c;
        c.pedido = Pedido::Perguntar;
        c.titulo = titulo;
        c.texto = pergunta;
        c.mascarada = mascarada;
        return responderTexto(c);
    }
    std::optional<QString> perguntarComProposta(const QString &titulo, const QString &pergunta,
                                                const QString &proposta) override
    {
        Chamada c;
        c.pedido = Pedido::Perguntar;
        c.titulo = titulo;
        c.texto = pergunta;
        c.proposta = proposta;
        return responderTexto(c);
    }
    std::optional<QString> escolherPasta(const QString &titulo, const QString &raiz) override
    {
        Chamada c;
        c.pedido = Pedido::EscolherPasta;
        c.titulo = c.texto = titulo;
        c.proposta = raiz;
        return responderTexto(c);
    }
    std::optional<QString> escolherArquivo(const QString &titulo, const QString & /*filtro*/,
                                           const QString &pasta) override
    {
        Chamada c;
        c.pedido = Pedido::EscolherArquivo;
        c.titulo = c.texto = titulo;
        c.proposta = pasta;
        return responderTexto(c);
    }
    void mostrarTabela(const QString &nome) override
    {
        Chamada c;
        c.pedido = Pedido::MostrarTabela;
        c.texto = nome;
        m_chamadas.push_back(c);
    }
    void andamento(int posicao, int maximo) override
    {
        Chamada c;
        c.pedido = Pedido::Andamento;
        c.posicao = posicao;
        c.maximo = maximo;
        m_chamadas.push_back(c);
    }
    void ampulheta(bool ligada) override
    {
        Chamada c;
        c.pedido = Pedido::Ampulheta;
        c.ligada = ligada;
        m_chamadas.push_back(c);
        if (ligada)
            ++m_ampulhetas;
        else if (m_ampulhetas > 0)
            --m_ampulhetas;
        else
            ADD_FAILURE() << "ampulheta desligada sem estar ligada";
    }
    void barraDeEstado(const QString &texto) override
    {
        Chamada c;
        c.pedido = Pedido::BarraDeEstado;
        c.texto = texto;
        m_chamadas.push_back(c);
        barra = texto;
    }
    void copiarParaAreaTransferencia(const QString &texto) override
    {
        Chamada c;
        c.pedido = Pedido::AreaTransferencia;
        c.texto = texto;
        m_chamadas.push_back(c);
        areaTransferencia = texto;
    }
    bool shiftPressionado() override { return shift; }

private:
    enum class Resposta { Sim, Nao, Texto };
    struct Item {
        Resposta resposta;
        QString texto;
    };

    static bool ehDialogo(Pedido p)
    {
        switch (p) {
        case Pedido::Mostrar: case Pedido::SimNao: case Pedido::SimCancelar: case Pedido::OkCancelar:
        case Pedido::Perguntar: case Pedido::EscolherPasta: case Pedido::EscolherArquivo:
            return true;
        default:
            return false;
        }
    }

    InteracaoGravada &enfileirar(Item item)
    {
        m_fila.push_back(std::move(item));
        return *this;
    }

    bool confirmar(Pedido pedido, const QString &texto)
    {
        Chamada c;
        c.pedido = pedido;
        c.texto = texto;
        if (m_fila.empty()) {
            ADD_FAILURE() << "pergunta inesperada: " << texto.toStdString();
        } else {
            const Item item = m_fila.front();
            m_fila.pop_front();
            if (item.resposta == Resposta::Texto)
                ADD_FAILURE() << "um texto foi preparado, mas veio a pergunta: " << texto.toStdString();
            c.resposta = item.resposta == Resposta::Sim;
        }
        m_chamadas.push_back(c);
        return c.resposta;
    }

    std::optional<QString> responderTexto(Chamada c)
    {
        std::optional<QString> resposta;
        if (m_fila.empty()) {
            ADD_FAILURE() << "pergunta inesperada: " << c.texto.toStdString();
        } else {
            const Item item = m_fila.front();
            m_fila.pop_front();
            if (item.resposta == Resposta::Sim)
                ADD_FAILURE() << "um Sim foi preparado, mas veio a caixa de entrada: " << c.texto.toStdString();
            else if (item.resposta == Resposta::Texto)
                resposta = item.texto;
        }
        c.resposta = resposta.has_value();
        m_chamadas.push_back(c);
        return resposta;
    }

    std::vector<Chamada> m_chamadas;
    std::deque<Item> m_fila;
    int m_ampulhetas = 0;
};

} // namespace common::testes
