// Regras de gravação dos complementos de documentos (livros e estoque), dos
// equipamentos dos postos e do livro de movimentação de combustíveis.
#pragma once

#include "fiscal/regras/ambienteregras.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <map>
#include <memory>
#include <vector>

namespace platform::db {
class TransactionGroup;
}

namespace fiscal::regras {

using platform::Status;
using Conjunto = platform::db::Dataset;

/// Os campos do documento do livro e, na mesma ordem, os do complemento que o seguem.
QString CamposMestreComplemento();
QString CamposDetalheComplemento();

/// Chave do documento do livro mestre e o tipo ("E", "S", "R"; vazio com outro mestre).
Status ComplementoLivroAposInserir(Conjunto &complemento, const QString &tipoNF);
/// Zera os campos numéricos vazios; o ID do documento novo, que só existe depois de
/// gravado, fica vazio (a linha continua na nota que está sendo digitada).
Status ComplementoLivroAntesGravar(Conjunto &complemento, const AmbienteRegras &ambiente);

/// As linhas de complementos digitadas para um documento novo, antes de ele ser
/// gravado pela primeira vez: gravado o documento, elas passam para ele (o ID e a
/// chave com que foi gravado); descartado o documento, são apagadas com ele. A
/// gravação do documento e a passagem das linhas vão juntas sobre os arquivos (o do
/// livro e os dos complementos): ficam as duas ou nenhuma, também numa parada no meio.
class ComplementosDeNotaNova {
public:
    ComplementosDeNotaNova();
    ~ComplementosDeNotaNova();

    /// Depois de gravar uma linha do complemento: anota-a quando o documento é novo.
    void Anotar(Conjunto &complemento);
    /// Antes de gravar o documento `livro` (depois das suas conferências): com linhas
    /// anotadas dele, começa a gravação conjunta do livro e dos seus complementos.
    Status Preparar(Conjunto &livro);
    /// Depois de gravar o documento `livro`: as linhas anotadas dos seus complementos
    /// recebem a chave dele, e a gravação conjunta se confirma (ou se desfaz inteira).
    Status Religar(Conjunto &livro);
    /// Depois de cancelar o documento `livro`: as linhas anotadas são apagadas.
    Status Descartar(Conjunto &livro);
    /// A gravação do documento `livro` falhou: a gravação conjunta se desfaz.
    void Desfazer(Conjunto &livro);
    /// Esquece as linhas anotadas (os complementos deixam de existir).
    void Esquecer() { m_linhas.clear(); }

private:
    Status paraCada(Conjunto &livro, const std::function<Status(Conjunto &)> &acao);
    struct Linha {
        Conjunto *complemento;
        platform::db::Bookmark marca;
    };
    std::vector<Linha> m_linhas;
    std::map<const Conjunto *, std::unique_ptr<platform::db::TransactionGroup>> m_gravacoes;
};
/// Chave do documento do estoque mestre.
Status ComplementoEstoqueAposInserir(Conjunto &complemento);
/// Só uma linha por documento do livro.
Status UmaLinhaPorNota(Conjunto &complemento, const AmbienteRegras &ambiente);
/// Sem dia do LMC no item atual, a inclusão é cancelada sem mensagem.
Status LMCDetalheAntesInserir(Conjunto &lmc1);
Status LMC1AposInserir(Conjunto &lmc1, Conjunto &itens, const AmbienteRegras &ambiente);
Status LMCDetalheAposInserir(Conjunto &detalhe, Conjunto &lmc1, const AmbienteRegras &ambiente);
/// Volume vendido = leitura de fechamento − leitura de abertura − volume aferido.
Status LMC4AntesGravar(Conjunto &lmc4, const AmbienteRegras &ambiente);
/// Cria a linha de estoque de fechamento do tanque `tanque` quando o dia não a tem.
Status GarantirFechamento(Conjunto &lmc5, const QVariant &tanque, const QVariant &dtFech);
/// Apaga todas as linhas (visíveis) de `detalhe`, pelas regras dele.
Status ApagarDetalhes(Conjunto &detalhe);

} // namespace fiscal::regras
