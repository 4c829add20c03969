// Importação de um arquivo no layout Sintegra para os livros da empresa atual: os
// documentos (registro 50) nas entradas ou nas saídas, completados pelo IPI (51) e
// pela substituição tributária (53); as reduções Z (60M) e seus totais analíticos
// (60A) no ECF; o participante que falta no cadastro. O arquivo inteiro é conferido
// antes, e a gravação roda numa transação em cada arquivo de destino: nada fica pela
// metade.
#pragma once

#include "fiscal/ecf/leiturasintegra.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QStringList>

#include <functional>

#include <optional>

namespace fiscal::ecf {

struct OpcoesSintegra {
    bool entradas = true;        ///< "Reg. de Entradas"
    bool saidas = true;          ///< "Reg. de Saídas"
    bool ecf = true;             ///< "Reg. de ECF"
    bool caixaEntradas = false;  ///< "Caixa: à vista" das entradas
    bool caixaSaidas = false;    ///< "Caixa: à vista" das saídas
    QChar trib = u'1';           ///< primeiro caractere de " Tipo Trib. "
    int exercicio = 0;           ///< ano do exercício atual
    /// O andamento da leitura, de 0 a 100, depois de cada linha (vazio: nada mostra).
    std::function<void(int)> andamento;
};

/// As tabelas de destino, abertas por quem chama.
struct DestinosSintegra {
    platform::db::Dataset *entradas = nullptr;
    platform::db::Dataset *saidas = nullptr;
    platform::db::Dataset *ecfm = nullptr;
    platform::db::Dataset *ecfa = nullptr;
    platform::db::Dataset *fornecedores = nullptr;
    platform::db::Dataset *nfmod = nullptr;
};

struct ResumoSintegra {
    int entradas = 0, saidas = 0, reducoes = 0, analiticos = 0, participantes = 0;
    int ipis = 0, substituicoes = 0;
    /// Documentos e reduções que já estavam nos livros (não gravados de novo).
    int existentes = 0;
    /// Documentos de fora do exercício (não gravados, nem com a data trocada).
    QStringList foraDoExercicio;
    /// Linhas não aplicadas, uma mensagem por linha.
    QStringList avisos;
};

/// A pergunta do registro 10 quando o CNPJ do arquivo não é o da empresa; nada
/// quando é (ou quando o arquivo não traz registro 10).
std::optional<QString> PerguntaInformanteSintegra(const ArquivoSintegra &arquivo, const QString &cnpjEmpresa,
                                                  const QString &codigoEmpresa, const QString &razaoSocial,
                                                  const QString &caminho);

/// Grava o arquivo. Erro (nada gravado) numa gravação recusada.
platform::Result<ResumoSintegra> ImportarSintegra(const ArquivoSintegra &arquivo, const OpcoesSintegra &opcoes,
                                                  const DestinosSintegra &destinos);

} // namespace fiscal::ecf
