// A escolha de empresa no programa fiscal: o seletor comum aos dois programas, nas
// colunas do cadastro fiscal (código, CNPJ, razão social, inscrição estadual), e a
// filtragem de empresas comum.
//
// Com "FIXAR EMPRESA (Ctrl+E)" marcado na janela principal, o seletor se confirma
// sozinho pouco depois de aparecer, na empresa atual, para que o usuário rode opção
// após opção na mesma empresa sem escolhê-la de novo.
#pragma once

#include "common/cadastros/janelas/seletorempresa.h"
#include "fiscal/cadastros/listaselecao.h"

namespace fiscal::janelas {

/// As colunas e os campos de pesquisa do cadastro fiscal.
common::janelas::DefinicaoSeletorEmpresa DefinicaoSeletorFiscal();

class TPesquisaEmpresa : public common::janelas::TPesquisaEmpresa {
    Q_OBJECT
public:
    /// `empresas`: o cadastro (DM1.Empresas); `fixarEmpresa`: lê a caixa "FIXAR
    /// EMPRESA (Ctrl+E)" da janela principal (vazio: nunca fixada).
    TPesquisaEmpresa(QWidget *parent, platform::db::Dataset &empresas, std::function<bool()> fixarEmpresa = {});
};

using common::janelas::TSelEmpresas;

} // namespace fiscal::janelas
