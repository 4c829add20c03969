// O que os módulos de dados da folha pedem às janelas, respondido pelas janelas
// abertas do programa: o cadastro de empresas (o código só editável numa empresa
// nova, a barra de andamento da exclusão). O cadastro de funcionários e as janelas
// de folha cuidam dos seus próprios passos (o código, os padrões, a competência das
// linhas novas), e para eles vale a versão vazia.
#pragma once

#include "folha/cadastros/janelas/cadastroempresa.h"
#include "folha/dados/janelasfolha.h"

#include <QPointer>

namespace folha::integracao {

class JanelasDadosFolha : public dados::JanelasFolha {
public:
    /// O cadastro de empresas aberto (nulo quando fechado).
    void definirCadastroEmpresa(janelas::TCadastraEmpresa *janela) { m_cadastroEmpresa = janela; }

    bool cadastroEmpresaAberto() const override { return !m_cadastroEmpresa.isNull(); }
    void liberarCodigoEmpresa(bool novo) override
    {
        if (m_cadastroEmpresa)
            m_cadastroEmpresa->liberarCodigo(novo);
    }
    void andamentoExclusaoEmpresa(int posicao) override
    {
        if (m_cadastroEmpresa)
            m_cadastroEmpresa->andamentoExclusao(posicao);
    }

private:
    QPointer<janelas::TCadastraEmpresa> m_cadastroEmpresa;
};

} // namespace folha::integracao
