// As pesquisas incrementais (plano de contas, centros de custo, CCA, modelos de
// nota e históricos padrões do caixa): cada tecla digitada num campo de pesquisa
// leva o conjunto à primeira linha cujo campo começa com o texto, sem distinguir
// maiúsculas; um texto que não acha nada deixa a linha onde estava. Quem abre a janela lê a linha atual depois.
#pragma once

#include "platform/errors/result.h"

#include <QList>
#include <QPair>
#include <QString>

namespace platform::db {
class Dataset;
}

namespace fiscal::pesquisas {

enum class TipoPesquisaIncremental { PlanoContas, CentroCusto, CCA, ModeloNF, Historico, ContaCaixa };

struct CampoBusca {
    QString rotulo;
    QString campo;
    int tamanhoMaximo = 0;  ///< 0: sem limite
    QString dica = {};      ///< a dica do campo (vazia: nenhuma)
};

struct DefinicaoPesquisaIncremental {
    QString titulo;
    QList<CampoBusca> buscas;
    QList<QPair<QString, QString>> colunas;  ///< campo, título
    QString instrucao;
    bool textoVazioLocaliza;  ///< só o plano de contas procura também com o campo vazio
    bool centralizada;
    int campoInicial = 0;        ///< o campo de pesquisa com o foco quando a janela aparece
    bool barraProgresso = false; ///< a barra que corre a cada procura (contas do caixa)
};

const DefinicaoPesquisaIncremental &Definicao(TipoPesquisaIncremental tipo);

/// Leva `conjunto` à primeira linha cujo `campo` começa com `texto` (sem distinguir
/// maiúsculas). Texto vazio: nada faz, salvo com `vazioLocaliza`. Devolve se achou;
/// sem achar, a linha atual não muda.
platform::Result<bool> LocalizarInicio(platform::db::Dataset &conjunto, const QString &campo, const QString &texto,
                                       bool vazioLocaliza);

} // namespace fiscal::pesquisas
