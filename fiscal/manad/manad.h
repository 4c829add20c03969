// As linhas das tabelas de entrada do MANAD/SINCO que vêm do cadastro da empresa,
// do contabilista e da contabilidade: Empresa, Contador, Contas, CentCust e
// Diario. Só a montagem dos valores; quem grava é TabelaDbf.
#pragma once

#include "fiscal/manad/tabeladbf.h"
#include "platform/plain/currency.h"

#include <QDate>

namespace fiscal::manad {

using platform::text::Currency;

/// O período da exportação, como digitado ("dd/mm/aaaa").
struct PeriodoManad {
    QString inicial, final;
};

struct EmpresaManad {
    QString cgcMf, ceiInss, uf, razaoSocial, inscricaoEstadual, codMun, inscricaoMunicipal, suframa;
    QString tipoEstabelecimento;   ///< "1" único, "2" matriz, "3" filial, "4" outro
};

struct ContadorManad {
    QString cgcCei, cpf, crc, razaoSocial, endereco, numero, complemento, bairro, cep, estado, telefone, fax, email;
};

struct ContaManad {
    QString codCta, descrCta, codCtaGrupo, natCta;
    int grauCta = 0;
    Currency saldoInicial;
};

struct LancamentoManad {
    QDate data;
    QString codCta, centroCusto, debCred, codOperacao;
    Currency valorDeb, valorCred;
    int lote = 0;
    QString historicos[5];
};

/// Um valor como as tabelas de entrada o recebem: vírgula decimal, sem zeros inúteis.
QString TextoValor(const Currency &v);
/// Uma data "dd/mm/aaaa"; vazia quando a data é nula.
QString TextoData(const QDate &d);

/// A natureza da conta pelo código: 1 ativo, 2 passivo, 3 patrimônio líquido
/// (códigos "280" e "281"), 4 resultado ("3"), 5 ("4"), 9 as demais.
QString IndicadorNatureza(const QString &codCta);
/// A centralização pelo tipo de estabelecimento: "0" único ou matriz, "2" filial,
/// vazio nos demais.
QString IndicadorCentralizacao(const QString &tipoEstabelecimento);

LinhaDbf LinhaEmpresa(const EmpresaManad &e, const PeriodoManad &p);
LinhaDbf LinhaContador(const ContadorManad &c, const PeriodoManad &p);
LinhaDbf LinhaConta(const ContaManad &c, const PeriodoManad &p);
LinhaDbf LinhaCentroCusto(const QString &codigo, const QString &descricao, const PeriodoManad &p);
LinhaDbf LinhaDiario(const LancamentoManad &l);

} // namespace fiscal::manad
