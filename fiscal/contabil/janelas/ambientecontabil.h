// O que as janelas da contabilidade recebem de quem as abre: o módulo de dados com as
// tabelas já abertas, as pastas, a empresa e os atalhos para outras janelas.
#pragma once

#include "fiscal/dados/tdm2.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace fiscal::janelas {

struct AmbienteContabil {
    dados::TDM2 &dm2;
    QString pastaDados;
    QString pastaExercicio;
    QString exercicio;
    /// Empresa atual (vazio no plano e nos códigos gerais).
    QString codigoEmpresa;
    QString razaoSocial;
    /// Preferência VariosHistoricosPorLote ("S", "N" ou vazia).
    QString variosHistoricosPorLote;
    /// Pasta do usuário onde as listagens do diário são gravadas.
    QString pastaListagens;
    /// Abre um arquivo no programa do sistema.
    std::function<void(const QString &arquivo)> abrirArquivo;
    /// "Atalho para Cadastrar Contas no Plano": o plano da empresa, modal.
    std::function<void(QWidget *dono)> abrirPlanoContas;
    /// "Cadastrar CCA": os códigos de contabilização da empresa, modal.
    std::function<void(QWidget *dono)> abrirCCA;
    /// "Visualizar Razão por Conta": as linhas de uma conta do diário, modal.
    std::function<void(QWidget *dono)> visualizarRazaoPorConta;
    /// A apuração dos saldos do plano até a data; false quando foi cancelada. Vazia
    /// no plano geral, onde "&Recalcular" fica desabilitado (o geral não tem diário).
    std::function<platform::Result<bool>(const QDate &ate)> apurarSaldos;
    /// Converte maiúsculas e minúsculas do campo de `quantidade` linhas a partir da atual.
    std::function<platform::Status(platform::db::Dataset &tabela, const QString &campo, int quantidade)> converter;
    /// Calculadora (F9).
    std::function<void()> calculadora;
    /// "Transportar saldo final do exercício anterior": a janela do transporte para o
    /// plano da empresa, modal. Vazia no plano geral.
    std::function<void(QWidget *dono)> transportarSaldo;
    /// "Verificar configuração da DRE" do plano da empresa. Vazia no plano geral.
    std::function<void(QWidget *dono)> verificarDRE;
    /// "Imprimir Plano de Contas Geral": a listagem do plano geral com a coluna "Ref.".
    std::function<void(QWidget *dono)> imprimirPlanoGeral;
    /// O diálogo dos dados de impressão no modo do mês (o "&Recalcular" e a apuração das
    /// contas utilizadas do plano da empresa): o mês escolhido, nada quando cancelado.
    /// Vazio no plano geral.
    std::function<std::optional<int>(QWidget *dono)> pedirMes;
};

} // namespace fiscal::janelas
