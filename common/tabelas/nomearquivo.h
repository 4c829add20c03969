// Nomes de arquivo das tabelas por empresa: prefixo + código da empresa + ".DB".
// O código da empresa entra em nomes de arquivo e em nomes de tabela nas consultas;
// por isso é sempre conferido aqui, e todo nome de arquivo de empresa sai daqui.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringView>

namespace common::tabelas {

/// O código de uma empresa: exatamente quatro letras ou algarismos ASCII.
bool CodigoEmpresaValido(QStringView codigo);

/// Nome do arquivo da tabela de prefixo `prefixo` ("Entr", "ENTR" ou "ENTR.DB") para a
/// empresa `codigo`: "ENTR0001.DB". Com o código vazio, o modelo ("ENTR.DB").
/// Recusa um código que não seja de quatro letras ou algarismos e um prefixo que
/// não seja só de letras, algarismos e "_".
platform::Result<QString> NomeArquivoEmpresa(QStringView prefixo, QStringView codigo);

} // namespace common::tabelas
