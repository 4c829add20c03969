// Criação de arquivos de tabela a partir do catálogo: carregar a declaração de uma
// tabela, criar o arquivo, acrescentar os índices a um arquivo que já existe, a
// verificação de todas as tabelas do sistema ou das tabelas de uma empresa no
// exercício, e a recriação forçada de um arquivo, liberada pelo código de serviço.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "fiscal/tabelas/pastasfiscais.h"
#include "platform/db/session.h"
#include "platform/db/tabledef.h"
#include "platform/errors/result.h"

namespace fiscal::tabelas {

class CriacaoTabelas {
public:
    CriacaoTabelas(platform::db::Session &sessao, ManutencaoSistema &manutencao);

    /// Carrega a declaração da tabela `nome` (qualquer caixa, com ".DB") e mostra
    /// "Tabela: " + nome como foi escrito. Sem a tabela no catálogo, a declaração fica vazia.
    void CarregarEstrutura(const QString &nome);
    const platform::db::TableDef &estrutura() const { return m_estrutura; }

    /// Cria o arquivo `caminho` pela declaração carregada, substituindo um arquivo de
    /// mesmo nome, com as linhas de entrega da tabela (IMPR.DB). Numa falha mostra "Erro na criação da tabela: " com o caminho e a
    /// mensagem para o suporte, e devolve false.
    bool CriarTabela(const QString &caminho);
    /// Acrescenta ao arquivo existente `caminho` cada índice declarado, em ordem (um
    /// índice que já existe é refeito). Falha num índice: mostra "Erro na criação do
    /// índice da tabela: " e não faz os seguintes (devolve sucesso: a passagem segue).
    /// Devolve erro quando o arquivo não pode ser lido como tabela.
    platform::Status CriarIndice(const QString &caminho);

    /// A passagem de verificação. Código vazio: as tabelas de instalação, as do
    /// sistema e os modelos das tabelas de empresa na pasta de dados. Com código: as
    /// tabelas da empresa na pasta do exercício. Cria o que falta e refaz os índices do
    /// que existe, nunca recria um arquivo existente; uma tabela de entrega vazia
    /// (IMPR.DB) recebe de novo a sua linha. Depois fecha e reabre as tabelas
    /// do sistema e devolve a empresa atual à de antes. Recusa um código que não seja
    /// de quatro letras ou algarismos.
    platform::Result<bool> VerificarTabelas(const QString &codigo);

    /// Recriação forçada de um arquivo: confirmação, código de serviço, pasta, empresa
    /// (numa pasta de exercício) e nome da tabela. Desistências terminam com o
    /// cancelamento silencioso, sem mensagem.
    platform::Status ForcarCriacaoTabela();

    /// "Criar/Reindexar tabelas (sistema)": confirma, fecha, verifica e reabre.
    platform::Status ReindexarSistema();
    /// "Criar/Reindexar tabelas (por empresa)": escolhe a empresa e a verifica.
    platform::Status ReindexarEmpresa();
    /// Verificação por modo: "S" desliga todas as pastas e verifica o sistema, "E"
    /// desliga as pastas de exercício e verifica a empresa atual; outro texto verifica
    /// o sistema sem desligar nada.
    platform::Result<bool> CriaIndices(const QString &modo);

    /// Textos das caixas de falha.
    static QString TextoErroCriacao(const QString &caminho, const QString &mensagem);
    static QString TextoErroIndice(const QString &caminho, const QString &mensagem);

private:
    platform::db::Session &m_sessao;
    ManutencaoSistema &m_manutencao;
    platform::db::TableDef m_estrutura;
    QString m_nomeEstrutura;
};

} // namespace fiscal::tabelas
