// As rotinas de cálculo das verbas: o código de dois caracteres que diz aos motores
// como calcular cada verba, na ordem da lista do cadastro de verbas e da janela de
// consulta, e a lista impressa, mais curta e com quatro textos antigos.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace folha::verbas {

struct RotinaCalculo {
    QString codigo;     ///< dois caracteres, comparados como texto exato ("0A" não é "0a")
    QString descricao;
};

/// As 58 rotinas da lista do cadastro e da consulta, na ordem da lista.
const std::vector<RotinaCalculo> &RotinasCalculoMensal();

/// As 46 linhas da lista impressa: sem as rotinas acrescentadas depois dela e com os
/// textos antigos de 12, 18, 79 e 81.
const std::vector<RotinaCalculo> &RotinasCalculoImpressas();

/// A linha da lista: código, dois brancos, "-", dois brancos e a descrição
/// ("00  -  Salário Base").
QString LinhaRotina(const RotinaCalculo &rotina);

/// As linhas de todas as rotinas da lista do cadastro.
QStringList LinhasRotinas();

/// O código que a escolha de uma linha grava: os dois primeiros caracteres.
QString CodigoDaLinhaRotina(const QString &linha);

/// A rotina de código `codigo` (exato), ou nullptr.
const RotinaCalculo *RotinaDeCodigo(const QString &codigo);

} // namespace folha::verbas
