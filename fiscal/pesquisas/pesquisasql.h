// As quatro pesquisas por descrição (município, país, natureza da operação e
// informações complementares de notas): o usuário digita parte da descrição e a
// consulta lista as linhas cuja descrição, em maiúsculas, contém esse texto,
// ordenadas pela descrição. O texto digitado vai sempre como parâmetro da
// consulta, nunca dentro do texto SQL: um apóstrofo ou um "%" digitado é só texto.
//
// Municípios e países ficam na pasta de dados; naturezas e informações
// complementares são da empresa atual, nos arquivos dela na pasta do exercício.
#pragma once

#include "platform/errors/result.h"

#include <QList>
#include <QString>

namespace platform::db {
class Query;
}

namespace fiscal::pesquisas {

enum class TipoPesquisa { Municipio, Pais, NaturezaOperacao, InformacoesComplementares };

struct ColunaPesquisa {
    QString campo;
    QString titulo;
};

/// O que distingue cada pesquisa: textos da janela, colunas e campos do resultado.
struct DefinicaoPesquisa {
    QString titulo;          ///< legenda da janela
    QString pergunta;        ///< rótulo sobre o campo de pesquisa
    QList<ColunaPesquisa> colunas;
    QString campoCodigo;     ///< campo copiado para o código pesquisado
    QString campoNome;       ///< campo copiado para o nome pesquisado (vazio: não há)
    bool limpaAoMostrar;     ///< esvazia os resultados ao abrir a janela
    bool centralizada;       ///< abre no centro da tela
};

const DefinicaoPesquisa &Definicao(TipoPesquisa tipo);

/// Onde estão as tabelas pesquisadas: pastas (caminho desta máquina ou apelido da
/// sessão) e o código da empresa atual.
struct LocalPesquisa {
    QString pastaDados;
    QString pastaExercicio;
    QString codigoEmpresa;
};

/// A consulta pronta: pasta, texto SQL com o parâmetro :Padrao e o valor dele.
struct ConsultaPesquisa {
    QString pasta;
    QString sql;
    QString padrao;
};

/// O padrão de LIKE que acha `texto` em qualquer posição: o texto em maiúsculas,
/// com "\", "%" e "_" escapados por "\", entre "%".
QString PadraoContem(const QString &texto);

/// Monta a consulta da pesquisa `tipo` para o texto digitado. Falha quando a
/// pesquisa é de uma tabela da empresa e não há empresa válida escolhida.
platform::Result<ConsultaPesquisa> MontarPesquisa(TipoPesquisa tipo, const QString &texto, const LocalPesquisa &local);

/// Fecha `consulta`, põe nela a pesquisa montada e a abre.
platform::Status AbrirPesquisa(platform::db::Query &consulta, const ConsultaPesquisa &pesquisa);

} // namespace fiscal::pesquisas
