// Como a lógica fala com o usuário: avisos, perguntas (Sim/Não, Sim/Cancelar,
// OK/Cancelar, uma resposta digitada), a escolha de uma pasta ou de um arquivo, o
// andamento, a ampulheta, a barra de estado, a área de transferência e a tecla
// Shift. A lógica conhece só esta interface; a versão com janelas fica em
// janelas/interacaojanelas.h e os testes de lógica usam a gravada
// (tests/interacaogravada.h), que anota cada chamada e responde de uma fila.
#pragma once

#include <QString>

#include <optional>

namespace common {

class Interacao {
public:
    /// O ícone e o título padrão de um aviso.
    enum class Tipo { Simples, Informacao, Aviso, Erro };

    virtual ~Interacao() = default;

    /// Mostra um aviso com o botão OK. O texto pode quebrar linhas com "\r".
    virtual void mostrar(Tipo tipo, const QString &texto, const QString &titulo = {}) = 0;
    /// Aviso simples (o nome do programa no título).
    void mensagem(const QString &texto) { mostrar(Tipo::Simples, texto); }
    /// Caixa de informação.
    void informar(const QString &texto) { mostrar(Tipo::Informacao, texto); }
    /// Caixa de erro.
    void erro(const QString &texto) { mostrar(Tipo::Erro, texto); }

    /// Pergunta com Sim e Não: true para Sim.
    virtual bool simNao(const QString &texto) = 0;
    /// Pergunta com Sim e Cancelar: true para Sim.
    virtual bool simCancelar(const QString &texto) = 0;
    /// Pergunta com OK e Cancelar: true para OK.
    virtual bool okCancelar(const QString &texto) = 0;
    /// Confirmação com os botões Sim e Abortar, cujo Sim apaga: abre no Abortar;
    /// verdadeiro para Sim (sem janelas, a resposta de simCancelar).
    virtual bool simAbortar(const QString &texto) { return simCancelar(texto); }
    /// Pergunta com Sim e Não cujo Sim apaga ou refaz muitas linhas: abre no Não, e o
    /// Enter não apaga nada; verdadeiro para Sim (sem janelas, a resposta de simNao).
    virtual bool simNaoSeguro(const QString &texto) { return simNao(texto); }
    /// Caixa de entrada de uma linha; `mascarada` mostra "*" no lugar do que se
    /// digita. Nada quando o usuário cancela.
    virtual std::optional<QString> perguntar(const QString &titulo, const QString &pergunta, bool mascarada = false) = 0;
    /// Caixa de entrada que já traz `proposta` escrita (o usuário confirma ou muda).
    /// Nada quando o usuário cancela. Sem uma versão própria, pergunta sem a proposta.
    virtual std::optional<QString> perguntarComProposta(const QString &titulo, const QString &pergunta,
                                                        const QString & /*proposta*/)
    {
        return perguntar(titulo, pergunta);
    }
    /// Escolha de uma pasta a partir de `raiz`; nada quando o usuário cancela.
    virtual std::optional<QString> escolherPasta(const QString &titulo, const QString &raiz) = 0;
    /// Escolha de um arquivo a partir de `pasta`, com o filtro de tipos `filtro`
    /// ("DB Files (*.db)"); nada quando o usuário cancela.
    virtual std::optional<QString> escolherArquivo(const QString &titulo, const QString &filtro,
                                                   const QString &pasta) = 0;

    /// Mostra o nome da tabela em trabalho ("Tabela: " + nome).
    virtual void mostrarTabela(const QString &nome) = 0;
    /// Andamento de uma passagem: posição de 0 a `maximo`; `maximo` < 0 esconde a barra.
    virtual void andamento(int posicao, int maximo) = 0;
    /// A janela da criação das tabelas de uma empresa, com a razão social dela e o
    /// andamento de 0 a 100; `posicao` < 0 a esconde. Sem uma versão própria, só o
    /// andamento.
    virtual void criacaoTabelas(const QString & /*razaoSocial*/, int posicao)
    {
        andamento(posicao < 0 ? 0 : posicao, posicao < 0 ? -1 : 100);
    }
    /// Cursor de espera ligado ou desligado; as chamadas se aninham.
    virtual void ampulheta(bool ligada) = 0;
    /// O primeiro painel da barra de estado da janela principal.
    virtual void barraDeEstado(const QString &texto) = 0;
    virtual void copiarParaAreaTransferencia(const QString &texto) = 0;
    /// A tecla Shift está pressionada agora.
    virtual bool shiftPressionado() = 0;
};

/// A ampulheta ligada enquanto o objeto vive (nada quando `interacao` é nulo).
class Ampulheta {
public:
    explicit Ampulheta(Interacao *interacao) : m_interacao(interacao)
    {
        if (m_interacao)
            m_interacao->ampulheta(true);
    }
    explicit Ampulheta(Interacao &interacao) : Ampulheta(&interacao) {}
    ~Ampulheta()
    {
        if (m_interacao)
            m_interacao->ampulheta(false);
    }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;

private:
    Interacao *m_interacao;
};

} // namespace common
