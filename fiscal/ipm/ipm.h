// O arquivo texto do IPM (índice de participação dos municípios): o registro "12"
// com o exercício, o registro "2" com a empresa e um registro "3" por saída do
// exercício para cliente do Rio de Janeiro, em Windows-1252, cada linha com CR LF.
//
// A montagem não grava nada: devolve o arquivo inteiro e o total das notas, ou a
// falha, e então nenhum arquivo é gravado. Cada campo sai exatamente na sua
// largura: um texto maior é cortado, para que os campos seguintes não saiam do
// lugar.
#pragma once

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

namespace platform::db {
class Dataset;
class Session;
}

namespace fiscal::ipm {

using platform::text::Currency;

/// O que o registro "2" lê do cadastro da empresa.
struct EmpresaIpm {
    QString codigo, inscricaoEstadual, cnpj, razaoSocial, endereco, numero, complemento, cep, telefone, fax,
        correioEletronico;
    bool contribuinteIcms = false;
};

/// Uma linha do livro de saídas.
struct SaidaIpm {
    QString uf, inscricaoEstadual, cgccpf, razaoSocial, nota;
    QDate data;
    Currency valorContabil;
};

struct ArquivoIpm {
    QByteArray conteudo;
    Currency total;   ///< soma do "Valor Contábil" das notas do arquivo
    int notas = 0;
};

/// O campo de largura `largura` pela conversão dos arquivos de declaração, cortado
/// à largura quando o texto é maior.
QString ConvIPM(QStringView texto, declaracoes::TipoConv tipo, int largura, Currency valor = {});

/// O texto sem acentos nem sinais, com os brancos repetidos reduzidos a um.
QString LimparTextoIPM(QStringView texto);

/// A empresa da linha atual do cadastro de empresas.
EmpresaIpm LerEmpresaIpm(platform::db::Dataset &empresas);

/// Falha com a mensagem de recusa quando a empresa não é contribuinte do ICMS.
platform::Status ConferirEmpresaIpm(const EmpresaIpm &empresa);

/// O arquivo do exercício `exercicio` ("2010") com as saídas dadas, na ordem dada;
/// só as de UF exatamente "RJ" entram. Uma nota de valor negativo recusa o arquivo
/// com a mensagem que a nomeia.
platform::Result<ArquivoIpm> MontarIpm(const QString &exercicio, const EmpresaIpm &empresa,
                                       const std::vector<SaidaIpm> &saidas);

/// Lê o livro de saídas da empresa (Said<código>.DB da pasta do exercício, em ordem
/// de data) e monta o arquivo. Falha quando o livro não abre, nomeando-o.
platform::Result<ArquivoIpm> ExportarIpm(platform::db::Session *sessao, const QString &pastaExercicio,
                                         const QString &exercicio, const EmpresaIpm &empresa);

/// A mensagem do fim: "Exportação realizada com sucesso.Valor total das NFs: 12,34".
QString MensagemFimIpm(const ArquivoIpm &arquivo);

} // namespace fiscal::ipm
