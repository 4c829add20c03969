// A escolha da empresa pelos diálogos das janelas do programa.
#pragma once

#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

#include <QDialog>
#include <QPointer>

namespace fiscal::integracao {

/// O seletor de empresas sobre o cadastro, com a empresa fixada da janela principal:
/// a empresa escolhida passa a ser a atual; false quando cancelado.
inline bool EscolherEmpresa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono)
{
    janelas::TPesquisaEmpresa seletor(dono, dados.dm1().Empresas(), [janela] { return janela && janela->fixarEmpresa(); });
    return seletor.exec() == QDialog::Accepted;
}

} // namespace fiscal::integracao
