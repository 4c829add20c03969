// A empresa atual do programa fiscal: o código e a razão social mostrados, a troca
// pelo código e o seletor de empresas. Uma só interface para a casca (os comandos e
// a janela principal) e para a manutenção de tabelas; o primeiro módulo de dados
// (TDM1) é a única implementação.
#pragma once

#include <QString>

namespace fiscal::tabelas {

class EmpresaAtual {
public:
    virtual ~EmpresaAtual() = default;

    /// "Código" da empresa atual, como mostrado; vazio sem empresa.
    virtual QString codigoEmpresaAtual() const = 0;
    /// "Razão Social" da empresa atual; vazia sem empresa.
    virtual QString razaoSocialAtual() const = 0;
    /// True quando a tabela de empresas está aberta.
    virtual bool empresasAberta() const = 0;
    /// True quando o cadastro de empresas tem ao menos uma empresa.
    virtual bool haEmpresas() = 0;
    /// Torna atual a empresa de código `codigo`; false quando não a acha.
    virtual bool posicionarEmpresa(const QString &codigo) = 0;
    /// Mostra o seletor de empresas; true quando o usuário escolhe uma (ela fica atual).
    virtual bool escolherEmpresa() = 0;
};

} // namespace fiscal::tabelas
