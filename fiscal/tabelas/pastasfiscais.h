// As três pastas das tabelas do programa fiscal: a de instalação, a de dados (as
// tabelas do sistema e os modelos das tabelas de empresa) e a do exercício (as
// tabelas de cada empresa no ano), como caminhos do sistema.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace fiscal::tabelas {

struct PastasFiscais {
    QString instalacao;  ///< "C:\Jub\DuroDazu"
    QString dados;       ///< a pasta do apelido JubFisc2 ("C:\Jub\DuroDazu\Dados")
    QString exercicio;   ///< dados + "/" + ano com quatro algarismos
    QString exercicioAtual;  ///< o ano, como texto; vazio antes da escolha
};

/// As pastas de costume sob a raiz de dados, para o exercício `ano` (vazio: sem exercício).
platform::Result<PastasFiscais> PastasPadrao(const QString &ano);

/// `pasta` com uma barra no fim, limpa ("a/b/").
QString ComBarra(const QString &pasta);

} // namespace fiscal::tabelas
