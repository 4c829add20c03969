// O que uma regra encontra e tem a dizer ao usuário, como dado: os livros, as
// apurações e os geradores de arquivo devolvem um resultado ou uma lista de achados
// (uma mensagem e, quando cabe, uma oferta: "Deseja cadastrá-lo agora?"), sem
// falar com o usuário. Um só adaptador, Apresentar, mostra as mensagens, faz as
// perguntas e roda o que o usuário aceitar (abrir uma janela, por exemplo); Aplicar
// roda a regra com a ampulheta ligada e apresenta os achados com ela desligada.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace common {

struct Achado {
    /// O ícone do aviso (sem oferta).
    Interacao::Tipo tipo = Interacao::Tipo::Erro;
    /// O texto mostrado ao usuário; com oferta, a pergunta inteira.
    QString mensagem;
    /// A oferta: com ela a mensagem vira uma pergunta Sim/Cancelar e, com Sim, esta
    /// ação roda. Vazia: só se avisa.
    std::function<void()> aceitar;
    /// O achado impede a operação (a gravação é recusada depois do aviso).
    bool impede = true;

    static Achado erro(QString texto) { return {Interacao::Tipo::Erro, std::move(texto), {}, true}; }
    static Achado informacao(QString texto) { return {Interacao::Tipo::Informacao, std::move(texto), {}, true}; }
    /// Uma pergunta que não impede a operação: com Sim, `aceitar` roda.
    static Achado oferta(QString pergunta, std::function<void()> aceitar)
    {
        return {Interacao::Tipo::Informacao, std::move(pergunta), std::move(aceitar), false};
    }
};

using Achados = std::vector<Achado>;

/// Um resultado de regra: o valor, ou os achados que o impediram. Achados que não
/// impedem viajam junto com o valor.
template <class T>
class ResultadoRegra {
public:
    ResultadoRegra(T valor, Achados avisos = {}) : m_valor(std::move(valor)), m_achados(std::move(avisos)) {}
    ResultadoRegra(Achados achados) : m_achados(std::move(achados)) {}

    bool ok() const { return m_valor.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &valor() const { return *m_valor; }
    T &valor() { return *m_valor; }
    const Achados &achados() const { return m_achados; }

private:
    std::optional<T> m_valor;
    Achados m_achados;
};

/// Mostra os achados na ordem: cada um como aviso ou, com oferta, como pergunta
/// Sim/Cancelar cujo Sim roda a oferta. Sem interação nada é mostrado nem aceito.
/// Devolve o cancelamento silencioso quando algum achado impede a operação: quem
/// chamou para sem outra mensagem.
platform::Status Apresentar(Interacao *interacao, const Achados &achados);

/// Roda `regra` (que devolve Achados) com a ampulheta ligada e apresenta o que ela
/// achou depois de desligá-la.
template <class Regra>
platform::Status Aplicar(Interacao *interacao, Regra &&regra)
{
    Achados achados;
    {
        Ampulheta ampulheta(interacao);
        achados = std::forward<Regra>(regra)();
    }
    return Apresentar(interacao, achados);
}

} // namespace common
