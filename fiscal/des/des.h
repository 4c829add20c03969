// O arquivo da DES (declaração eletrônica de serviços): um registro "H" com a
// inscrição municipal da empresa e um registro "E" de 667 caracteres por nota do
// livro de prestação de serviços no período, em Windows-1252, cada linha com CR LF.
//
// Os registros têm o leiaute das tabelas de preparação DESH.DB e DESE.DB do
// catálogo, mas são montados na memória, só desta execução: duas estações que
// exportam ao mesmo tempo não misturam as suas notas. Os dados que faltam numa nota
// viram mensagens e não impedem o arquivo; uma nota de valor negativo impede.
#pragma once

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace platform::db {
class Session;
}

namespace fiscal::des {

using platform::text::Currency;

struct EmpresaDes {
    QString codigo, inscricaoMunicipal;
};

/// Uma nota do livro de prestação de serviços.
struct ServicoDes {
    QDate data;
    QString serie, nota, notaA, natzOprc, tipoRecolhimentoIss, aliquotaIss, cgccpf, cnaeAtiv, subSerieNF,
        munpPrestServ, ufPrestServ, nfCanc, observacoes;
    Currency valorContabil;
};

/// O tomador do cadastro de fornecedores e clientes.
struct FornecedorDes {
    QString cgc, razaoSocial, inscMunp, tipoRua, edrc, numr, cmpl, brro, munp, estado, cep;
};

/// Os tomadores pelo texto exato do "CGC".
using FornecedoresDes = std::map<QString, FornecedorDes>;

struct ArquivoDes {
    QByteArray conteudo;
    QStringList mensagens;  ///< os dados que faltaram, na ordem em que apareceram
    int notas = 0;
};

struct PeriodoDes {
    QDate inicio, fim;
};

/// As datas digitadas ("dd/mm/aaaa"); falha com "Data Inicial inválida!" (código 1)
/// ou "Data Final inválida!" (código 2). As datas não precisam estar no exercício.
platform::Result<PeriodoDes> ConferirPeriodoDes(const QString &dataInicial, const QString &dataFinal);

/// A conversão de campo da DES: como a dos demais arquivos, mas o valor ("V") sai
/// com duas casas e vírgula, com zeros à esquerda ("0001234,56" em 10); zero dá só
/// zeros.
QString ConvDES(QStringView texto, declaracoes::TipoConv tipo, int largura, Currency valor = {});

/// O arquivo da empresa com as notas dadas, na ordem dada.
platform::Result<ArquivoDes> MontarDes(const EmpresaDes &empresa, const std::vector<ServicoDes> &servicos,
                                       const FornecedoresDes &fornecedores);

struct OrigemDes {
    platform::db::Session *sessao = nullptr;
    QString pastaDados, pastaExercicio;
    EmpresaDes empresa;
};

/// Lê as notas do período do livro Serv<código>.DB da pasta do exercício, em ordem
/// de data, e os tomadores delas em FORNECED.DB da pasta de dados, e monta o
/// arquivo. Falha quando uma tabela não abre, nomeando-a.
platform::Result<ArquivoDes> ExportarDes(const OrigemDes &origem, const PeriodoDes &periodo);

} // namespace fiscal::des
