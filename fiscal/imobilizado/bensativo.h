// A tabela dos bens do ativo de uma empresa e os cálculos dos botões: os valores de
// um bem lidos da linha atual e escritos nela, as UFIR das preferências, o mês
// digitado nos pedidos, e a passagem do cálculo mensal ou anual sobre o bem atual ou
// sobre todos os bens ativos, em que um bem que não pode ser calculado fica de fora
// com o motivo e os outros seguem.
#pragma once

#include "common/tabelas/nomecampo.h"
#include "fiscal/imobilizado/calculobem.h"
#include "platform/db/dataset.h"

#include <QStringList>

#include <optional>

namespace fiscal::imobilizado {

/// As colunas de um mês a doze (índice 0 = janeiro).
using ColunasMes = std::array<common::tabelas::NomeCampo, kMesesAno>;
const ColunasMes &ColunasQuota();
const ColunasMes &ColunasDiferenca();
const ColunasMes &ColunasCorrecao();
/// As colunas da depreciação econômica (só guardadas: nenhum cálculo as usa).
const ColunasMes &ColunasQuotaEconomica();
const ColunasMes &ColunasDiferencaEconomica();

/// Os valores do bem da linha atual; campo vazio vale zero.
ValoresBem LerBem(platform::db::Dataset &bens);
/// Põe a linha atual em edição (quando não está) e escreve o valor legal inicial, os
/// totais atuais e as colunas dos doze meses.
platform::Status EscreverBem(platform::db::Dataset &bens, const ValoresBem &valores);

/// O motivo por que a linha atual não pode ser gravada sem as datas da depreciação
/// legal (o texto da regra da tabela); vazio quando as duas estão preenchidas.
QString DatasQueFaltam(platform::db::Dataset &bens);
/// "Bem <código>: ", o começo das mensagens sobre um bem da linha atual.
QString IdentificacaoBem(platform::db::Dataset &bens);

/// Outro bem (outra linha do arquivo que não a atual) já tem o código `codigo`
/// ("Já existe outro bem/direito cadastrado com este código."). Procura numa segunda
/// vista do arquivo: a linha atual não sai do lugar.
platform::Result<bool> CodigoDeOutroBem(platform::db::Dataset &bens, const QString &codigo);

/// As UFIR e a escolha "&Fazer" da linha das preferências.
Ufirs LerUfirs(platform::db::Dataset &preferencias);
/// Grava as três UFIR na linha das preferências.
platform::Status GravarUfirs(platform::db::Dataset &preferencias, const Ufirs &ufirs);

/// O mês de um pedido: dois caracteres de "01" a "12"; qualquer outro texto, nada
/// ("Mês inválido.").
std::optional<int> MesDigitado(const QString &texto);

/// Um cálculo pedido pelos botões "Mensal" e "Anual" dos dois grupos.
struct PedidoCalculo {
    TipoCalculo tipo = TipoCalculo::Depreciacao;
    int mes = 1;
    bool anual = false;
    /// "Inclusive todos os outros bens": todos os bens ativos, em ordem.
    bool todos = false;
    int exercicio = 0;
};

struct ResultadoCalculoBens {
    int calculados = 0;
    /// Um texto por bem deixado de fora ("Bem 001: ...").
    QStringList naoCalculados;
};

/// O cálculo pedido. Um bem: fica em edição, gravado pelo "&OK" da janela. Todos:
/// cada bem calculado é gravado; o que não tem as datas da depreciação, ou cuja
/// gravação falha, fica como estava e vai para a lista, e a passagem segue; o que não
/// deprecia no mês fica com o mês zerado. As UFIR que faltam passam a 1 e são
/// gravadas nas preferências antes.
platform::Result<ResultadoCalculoBens> CalcularBens(platform::db::Dataset &bens, platform::db::Dataset &preferencias,
                                                    const PedidoCalculo &pedido);

/// "Zerar": as quotas e diferenças (Depreciacao) ou as correções do bem atual vão a
/// zero e os totais são refeitos até janeiro. O bem fica em edição.
platform::Status ZerarColunasDoBem(platform::db::Dataset &bens, TipoCalculo tipo);
/// "Recalcular Totais": os totais do bem atual refeitos até `mes`. O bem fica em edição.
platform::Status RecalcularTotaisDoBem(platform::db::Dataset &bens, int mes);

} // namespace fiscal::imobilizado
