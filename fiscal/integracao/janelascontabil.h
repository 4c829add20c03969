// As janelas da contabilidade ligadas aos menus do programa fiscal: o diário, o
// desfazimento dos lançamentos automáticos, os planos de contas, os históricos
// padrões, os centros de custo, os códigos de contabilização automática e os
// honorários.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

#include <QDate>

#include <QPointer>

#include <functional>
#include <optional>

namespace fiscal::integracao {

/// O que outras áreas dão à contabilidade, ligado por quem monta o programa.
struct GanchosContabeis {
    /// A apuração dos saldos do plano da empresa atual até a data, sem centro de
    /// custo: true quando terminou, false quando foi cancelada. Vazia: as ferramentas
    /// que dependem dela param sem mexer no plano.
    std::function<platform::Result<bool>(ModulosFiscais &dados, const QDate &ate)> apurarSaldos;
    /// "Visualizar Razão por Conta" do diário da empresa atual. Vazia: o item não faz nada.
    std::function<void(ModulosFiscais &dados, QWidget *dono)> visualizarRazaoPorConta;
    /// A janela do transporte do saldo final do exercício anterior para o plano da
    /// empresa atual. Vazia: o item avisa que não está disponível.
    std::function<void(ModulosFiscais &dados, QWidget *dono)> transportarSaldo;
    /// "Verificar configuração da DRE" do plano da empresa atual. Vazia: o item avisa.
    std::function<void(ModulosFiscais &dados, QWidget *dono)> verificarDRE;
    /// "Imprimir Plano de Contas Geral" do plano de contas. Vazia: o item avisa.
    std::function<void(ModulosFiscais &dados, QWidget *dono)> imprimirPlanoGeral;
};
GanchosContabeis &Ganchos();

/// Para a cópia de outra empresa: escolhe a empresa (a atual volta a ser a de antes)
/// e devolve o arquivo `prefixo` + código dela na pasta do `exercicio`; nada quando
/// a escolha foi cancelada.
std::optional<QString> PlanoDeOutraEmpresa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                           QWidget *dono, const QString &exercicio, const QString &prefixo);

/// Registra em `principal` as janelas "TLancamentosDiario", "TFormDesfazLancto",
/// "TPlanoContas", "THistContab", "TCentroCusto", "TCriaCodContabAutom" e
/// "THonorariosContador".
void RegistrarJanelasContabil(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
