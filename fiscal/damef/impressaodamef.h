// A impressão da DAMEF: o resumo das entradas, o das saídas e a declaração (os
// totais), três relatórios A4 em retrato, um depois do outro. O desenho das três
// folhas (quadros, linhas, rótulos e campos) é um só, o da impressão e o das páginas
// da janela. E o texto com que a janela confirma a colagem da configuração das
// contas de despesa.
#pragma once

#include "fiscal/damef/damef.h"
#include "platform/report/page.h"

namespace fiscal::damef {

/// Uma linha de um quadro da DAMEF: o rótulo e o campo de cada coluna de valores.
struct LinhaQuadroDamef {
    QString rotulo;
    QStringList campos;
    bool total = false;   ///< linha de total (em negrito)
};

/// Um quadro da DAMEF: o título, os cabeçalhos das colunas de valores e as linhas.
struct QuadroDamef {
    QString titulo;                 ///< vazio: o total geral, abaixo de um traço
    QStringList colunas;            ///< um cabeçalho por coluna de valores ("" sem cabeçalho)
    QList<LinhaQuadroDamef> linhas;
    int linhasPorColuna = 0;        ///< > 0: as linhas correm em duas colunas lado a lado
};

/// Os cabeçalhos da folha de entradas ou de saídas.
struct CabecalhoMovimentoDamef {
    QString secao;                  ///< "ENTRADAS" ou "SAÍDAS"
    QString comIcms, semIcms;       ///< os títulos sobre as colunas com e sem o ICMS
    QStringList colunas;            ///< "Natureza" e as quatro colunas de valores
};
CabecalhoMovimentoDamef CabecalhoMovimento(bool saidas);

/// Os quadros da folha de entradas (DAMEF_E) ou de saídas (DAMEF_S): "Do Estado",
/// "De Outros Estados", "Do Exterior" e o total geral. A folha impressa não tem as
/// transferências do exterior (nenhum CFOP as soma); a janela as mostra para que
/// sejam digitadas (`transferenciasExterior`).
QList<QuadroDamef> QuadrosMovimentoDamef(bool saidas, bool transferenciasExterior);

/// Os quadros da declaração (DAMEF_T): despesas operacionais, operações e
/// prestações, total de exclusões, VAF, exclusões e o VAF final.
QList<QuadroDamef> QuadrosDeclaracaoDamef();

/// Os rótulos das catorze contas de despesa, na ordem de CamposDespesasDamef().
QStringList RotulosDespesasDamef();

/// A pergunta que confirma a colagem das catorze contas copiadas (na ordem de
/// CamposDespesasDamef()), com cada conta após o seu rótulo.
QString TextoColarConfiguracao(const QStringList &contasCopiadas);

/// Os três relatórios da declaração da empresa no período, um após o outro.
platform::report::Document ImprimirDamef(const DeclaracaoDamef &declaracao, const EmpresaDamef &empresa,
                                         const QDate &de, const QDate &ate);

} // namespace fiscal::damef
