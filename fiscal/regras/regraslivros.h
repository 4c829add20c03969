// Regras de gravação dos livros fiscais (entradas, saídas e serviços), do livro
// caixa, das tabelas mensais de controle de impostos, dos resumos de ICMS e IPI e do
// inventário. Cada função é o evento de um conjunto de dados; os valores da empresa
// vêm da empresa atual e o ano vem do exercício atual.
#pragma once

#include "fiscal/regras/ambienteregras.h"
#include "platform/errors/result.h"

#include <QDate>

#include <optional>

namespace platform::db {
class Dataset;
}

namespace fiscal::regras {

using platform::Status;
using Conjunto = platform::db::Dataset;

/// Entradas: padrões da nota nova (zerados os números, livro "01", dados de entrega
/// da empresa...).
Status EntradasAposInserir(Conjunto &entradas, const AmbienteRegras &ambiente);
/// Entradas: completa tipo de emissão, frete, modalidade e local de entrega vazios.
Status EntradasAoEditar(Conjunto &entradas, const AmbienteRegras &ambiente);
/// Entradas: "Data" a partir de "Dia / Mês" no exercício (data inválida recusa a
/// gravação com o erro de conversão), zera os números e limpa a descrição do CFOP
/// (fica só o primeiro caractere nos CFOP terminados em 99).
Status EntradasAntesGravar(Conjunto &entradas, const AmbienteRegras &ambiente);

Status SaidasAposInserir(Conjunto &saidas, const AmbienteRegras &ambiente);
Status SaidasAoEditar(Conjunto &saidas, const AmbienteRegras &ambiente);
Status SaidasAntesGravar(Conjunto &saidas, const AmbienteRegras &ambiente);

Status ServicosAposInserir(Conjunto &servicos, const AmbienteRegras &ambiente);

/// Livro caixa ao abrir: as linhas sem conta debitada ou creditada recebem "0000" e
/// são gravadas; a tabela volta à primeira linha.
Status CaixaAoAbrir(Conjunto &caixa, const AmbienteRegras &ambiente);
Status CaixaAposInserir(Conjunto &caixa);
/// Zera, marca "S" quando há saída (senão "E") e completa as contas com "0000".
Status CaixaAntesGravar(Conjunto &caixa, const AmbienteRegras &ambiente);

/// Gravação que só zera os números (tabelas mensais, resumos, serviços...).
Status ZerarAntesGravar(Conjunto &dados, const AmbienteRegras &ambiente);

Status InventarioAposInserir(Conjunto &inventario, const AmbienteRegras &ambiente);
/// Zera e, para bens da própria empresa (Ind_Prop "0"), esvazia o CNPJ do proprietário.
Status InventarioAntesGravar(Conjunto &inventario, const AmbienteRegras &ambiente);

/// "Dia / Mês" + "/" + exercício como data; nada quando não forma uma data válida.
std::optional<QDate> DataDoDiaMes(const QString &diaMes, const QString &exercicio);

} // namespace fiscal::regras
