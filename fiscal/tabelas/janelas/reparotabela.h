// "Reorganizar Tabela Específica" do programa fiscal: a confirmação, as pastas
// desligadas e religadas em volta da janela de reorganização (common/janelas).
#pragma once

#include "common/janelas/reparotabela.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "platform/errors/result.h"

class QWidget;

namespace fiscal::janelas {

using common::janelas::TMainFormUtil32;

/// "Reorganizar Tabela Específica": pede confirmação (Cancelar termina com o
/// cancelamento silencioso), desliga as pastas de instalação, de dados e das
/// empresas, mostra a janela de reparo (modal, sobre `parent`) e, quando ela fecha,
/// reabre as tabelas do sistema e as de preferências.
platform::Status ReorganizarTabelaEspecifica(tabelas::ManutencaoSistema &manutencao, QWidget *parent = nullptr);

} // namespace fiscal::janelas
