// Os campos de valores das janelas do LALUR: a tecla "." não entra; a vírgula vai
// para o fim do texto e o cursor fica depois dela.
#pragma once

class QLineEdit;

namespace fiscal::lalur::janelas {

void PontoViraVirgula(QLineEdit *campo);

} // namespace fiscal::lalur::janelas
