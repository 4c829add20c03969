// O que os módulos de dados da folha pedem às janelas que eles acionam: o cadastro
// de empresas (o código que só se digita numa empresa nova, a barra de andamento da
// exclusão), o cadastro de funcionários (a primeira página, o código do
// funcionário) e a competência que cada janela de folha mostra, de onde as linhas
// novas de itens tiram a sua. As janelas implementam esta interface quando existem;
// sem janela, a versão vazia diz que nenhuma está aberta e os passos que dependem
// dela ficam de fora.
#pragma once

#include <QString>

namespace folha::dados {

/// As janelas de folha de onde uma linha nova de itens tira a competência.
enum class JanelaFolha {
    Mensal,           ///< folha de pagamento mensal (Paga)
    DecimoTerceiro1,  ///< 1ª parcela do 13º salário (PagD)
    DecimoTerceiro2,  ///< 2ª parcela do 13º salário (PgD2)
    Ferias,           ///< folha de férias, competência (PagF, PgF2)
    FeriasSeguinte,   ///< folha de férias, segunda competência (PagF2)
    Rescisao,         ///< folha de rescisão (PagR)
    Semanal,          ///< folha semanal ou quinzenal (PagQ, PagC)
};

class JanelasFolha {
public:
    virtual ~JanelasFolha() = default;

    // Cadastro de empresas.
    virtual bool cadastroEmpresaAberto() const { return false; }
    /// O código da empresa fica editável (true, numa empresa nova) ou só para leitura.
    virtual void liberarCodigoEmpresa(bool) {}
    /// Posição da barra de andamento da exclusão de uma empresa (0 a 100).
    virtual void andamentoExclusaoEmpresa(int) {}

    // Cadastro de funcionários.
    virtual bool cadastroFuncionarioAberto() const { return false; }
    /// Mostra a primeira página ("&1- Identificação").
    virtual void mostrarPrimeiraPaginaFuncionario() {}
    /// O código do funcionário fica editável (true, num funcionário novo) ou só para leitura.
    virtual void liberarCodigoFuncionario(bool) {}

    /// A competência ("MM/AA") que a janela de folha `janela` mostra; vazio quando a
    /// janela não está aberta.
    virtual QString competenciaDaJanela(JanelaFolha) const { return {}; }
};

} // namespace folha::dados
