// Regras de gravação do cadastro de itens (códigos de valor fiscal, CNPJ/CPF do
// fornecedor, unidade de medida, padrões do próximo item), do histórico de descrições
// do item e do livro de registro de controle da produção e do estoque: dados da nota
// de origem, conferência do lançamento, conversão de unidades e atualização do preço
// e das alíquotas do item.
#pragma once

#include "common/interacao/achados.h"
#include "fiscal/regras/ambienteregras.h"
#include "platform/errors/result.h"

#include <QString>

#include <array>

namespace platform::db {
class Dataset;
}

namespace fiscal::regras {

using platform::Status;
using Conjunto = platform::db::Dataset;

/// Os padrões do próximo item, na ordem dos campos de PadroesItem::campos().
struct PadroesItem {
    std::array<QString, 10> valores{QStringLiteral("UN"), QStringLiteral("3"),  QStringLiteral("3"),
                                    QStringLiteral("18"), QStringLiteral("18"), QStringLiteral("3"),
                                    QStringLiteral("3"),  QStringLiteral("10"), QStringLiteral("10"),
                                    QString()};
    static const std::array<QString, 10> &campos();
};

/// Os livros de onde o estoque copia a nota em digitação.
struct LivrosOrigem {
    Conjunto *entradas = nullptr;
    Conjunto *saidas = nullptr;
    Conjunto *ecfm = nullptr;
    Conjunto *ecfa = nullptr;
};

/// 11 caracteres: CPF 999.999.999-99; 14 caracteres sem "." no quarto: CNPJ
/// 99.999.999/9999-99; o resto fica como está.
QString FormatarCnpjCpf(const QString &texto);

Status ItensAposInserir(Conjunto &itens, const PadroesItem &padroes);
/// O fornecedor do item: formata o CNPJ/CPF e, quando o fornecedor não está no
/// cadastro, devolve a oferta de cadastrá-lo (que não impede a gravação). Não fala
/// com o usuário: quem chama apresenta o achado.
common::Achados FornecedorDoItem(Conjunto &itens, const AmbienteRegras &ambiente);
/// Zera, confere os códigos de valor fiscal, formata o CNPJ/CPF do fornecedor,
/// oferece cadastrar o fornecedor desconhecido e recusa unidade não cadastrada.
Status ItensAntesGravar(Conjunto &itens, const AmbienteRegras &ambiente);
/// Guarda os padrões do próximo item, dá ao item novo sem código o seu número e relê.
Status ItensAposGravar(Conjunto &itens, PadroesItem &padroes);

Status ItemAltAposInserir(Conjunto &itemAlt, Conjunto &itens);

Status RCPEAposInserir(Conjunto &rcpe, const LivrosOrigem &livros, const AmbienteRegras &ambiente);
Status RCPEAntesGravar(Conjunto &rcpe, Conjunto &itens, const AmbienteRegras &ambiente);
/// Leva preço unitário e alíquotas do lançamento ao item.
Status RCPEAposGravar(Conjunto &rcpe, Conjunto &itens, const AmbienteRegras &ambiente);

} // namespace fiscal::regras
