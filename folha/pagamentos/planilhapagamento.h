// A planilha de pagamento: os funcionários da empresa numa grade de texto (código,
// admissão, salário da competência e nome), com as colunas vazias dos códigos das
// verbas escolhidas (até 7 proventos e 4 descontos), três linhas por funcionário em
// páginas de 66 linhas. As verbas escolhidas ficam entre um uso e outro em PPP.txt e
// PPD.txt na pasta de dados.
#pragma once

#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/textprint/textdocument.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace folha::pagamentos {

enum class ListaPlanilha { Proventos, Descontos };

/// 7 proventos, 4 descontos.
int MaximoItensPlanilha(ListaPlanilha lista);
/// O arquivo da lista na pasta de dados: "PPP.txt" ou "PPD.txt".
QString ArquivoItensPlanilha(const QString &pastaInstalacao, ListaPlanilha lista);
/// Código + "- " + descrição.
QString TextoItemPlanilha(const QString &codigo, const QString &descricao);
/// Acrescenta o item quando a lista tem menos de `maximo`; false quando cheia.
bool AdicionarItemPlanilha(QStringList &lista, int maximo, const QString &item);
/// As linhas do arquivo (Windows-1252); vazio quando o arquivo não existe.
QStringList LerItensPlanilha(const QString &arquivo);
/// Regrava o arquivo inteiro, uma linha por item, CR LF, Windows-1252.
platform::Status GravarItensPlanilha(const QString &arquivo, const QStringList &itens);

struct EmpresaPlanilha {
    QString cnpj, razaoSocial, endereco;
};
/// "Endereço, Número Complemento - Bairro - Município/UF - Cep".
QString EnderecoPlanilha(const QString &endereco, const QString &numero, const QString &complemento,
                         const QString &bairro, const QString &municipio, const QString &uf, const QString &cep);

struct FuncionarioPlanilha {
    QString codigo, nome;
    QDate admissao;
    platform::text::Currency salario;
};

/// Os funcionários da lista `func`, do primeiro, na ordem e com o filtro que ela
/// tem, com o salário-base da competência; a lista volta ao funcionário atual.
platform::Result<std::vector<FuncionarioPlanilha>> LerFuncionariosPlanilha(platform::db::Table &func,
                                                                           platform::db::Table *salAltr,
                                                                           const QString &competencia);

/// As páginas da planilha (66 linhas de 80 colunas).
platform::Result<platform::textprint::TextDocument>
DocumentoPlanilha(const QString &competencia, const EmpresaPlanilha &empresa, const QStringList &proventos,
                  const QStringList &descontos, const std::vector<FuncionarioPlanilha> &funcionarios);

} // namespace folha::pagamentos
