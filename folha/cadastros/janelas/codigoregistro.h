// O código de um registro já gravado (a empresa, o funcionário) nomeia pastas,
// arquivos e as linhas que dependem dele: nas janelas de registro só se digita numa
// inclusão.
#pragma once

class QLineEdit;

namespace folha::janelas {

/// A caixa do código aceita digitação só quando `novo` (o registro está sendo
/// incluído); fora disso fica só para leitura, com o fundo prateado.
void LiberarCodigoRegistro(QLineEdit *codigo, bool novo);

} // namespace folha::janelas
