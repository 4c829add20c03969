// As janelas dos livros de entradas e de saídas ligadas aos itens do menu
// "Lançamentos": cada comando prepara as tabelas da empresa escolhida e mostra a
// lista do livro, de onde se abre a janela de lançamento; a venda a consumidor final
// e os relatórios do diferencial de alíquotas.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

#include <QPointer>

namespace fiscal::integracao {

/// Registra "TSaidas", "TEntradas", "TFrmNFConsumidorFinal" e "TFrmDifAliqIcms" em `principal`. `principal` e `dados` vivem
/// enquanto as janelas puderem abrir.
void RegistrarJanelasEscrita(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// Abre uma janela de outra área (livro caixa, contas a receber ou a pagar) pelo item
/// do menu `comando`, que leva ao seu destino registrado; sem quem abra o destino, o
/// aviso de janela indisponível em `dono`.
void AbrirDestinoPeloMenu(const QPointer<janelas::TEFPrinc> &janela, QWidget *dono, const QString &destino,
                          const QString &comando);

} // namespace fiscal::integracao
