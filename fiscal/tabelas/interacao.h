// O que as operações de tabelas pedem ao usuário: mensagens, confirmações, uma
// resposta digitada, a escolha de uma pasta e o andamento. A lógica fala só com
// esta interface; a versão com janelas fica em interacaoui.h, e os testes usam a
// mesma versão com o respondedor de diálogos da plataforma.
#pragma once

#include <QString>

#include <optional>

namespace fiscal::tabelas {

class Interacao {
public:
    enum class Tipo { Simples, Informacao, Erro };

    virtual ~Interacao() = default;

    /// Mostra um aviso com o botão OK. O texto pode quebrar linhas com "\r".
    virtual void mostrar(Tipo tipo, const QString &texto, const QString &titulo = {}) = 0;
    /// Confirmação com os botões Sim e Cancelar: true para Sim.
    virtual bool confirmar(const QString &texto) = 0;
    /// Confirmação com os botões OK e Cancelar: true para OK.
    virtual bool confirmarOk(const QString &texto) = 0;
    /// Caixa de entrada de uma linha; nada quando o usuário cancela.
    virtual std::optional<QString> perguntar(const QString &titulo, const QString &pergunta) = 0;
    /// Escolha de uma pasta a partir de `raiz`; nada quando o usuário cancela.
    virtual std::optional<QString> escolherPasta(const QString &titulo, const QString &raiz) = 0;
    /// Escolha de um arquivo a partir de `pasta`, com o filtro de tipos `filtro`
    /// ("DB Files (*.db)"); nada quando o usuário cancela.
    virtual std::optional<QString> escolherArquivo(const QString & /*titulo*/, const QString & /*filtro*/,
                                                   const QString & /*pasta*/)
    {
        return std::nullopt;
    }
    /// Mostra o nome da tabela em trabalho ("Tabela: " + nome).
    virtual void mostrarTabela(const QString &) {}
    /// Andamento de uma passagem: posição de 0 a `maximo`; `maximo` < 0 esconde a barra.
    virtual void andamento(int /*posicao*/, int /*maximo*/) {}
    /// Cursor de espera ligado ou desligado.
    virtual void ampulheta(bool) {}
};

} // namespace fiscal::tabelas
