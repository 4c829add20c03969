// Se um trabalhador entra na competência da SEFIP e se algo lhe aconteceu nela
// (demissão, afastamento, licença-maternidade) que pede o registro de movimentação.
// A competência é "MM/AA".
#pragma once

#include "folha/sefip/dadossefip.h"

namespace folha::sefip {

/// Os campos de movimentação do funcionário tirados dos afastamentos da competência.
struct MovimentoFuncionario {
    QDate afastamentoDe, afastamentoA, maternidadeDe, maternidadeA;
    QString codMovFgts;
    bool indicativoRecFgts = false;
};

/// Os campos refeitos de um funcionário, que a exportação grava no cadastro dele.
struct MovimentoDoFuncionario {
    QString funcionario;  ///< o código do funcionário
    MovimentoFuncionario movimento;
};

/// Alocado a algum tomador da competência: o funcionário vai declarado sob o tomador.
bool FuncionarioAlocado(const FuncionarioSefip &f, const std::vector<TomadorSefip> &tomadores);

/// Não demitido antes do primeiro dia da competência, nem admitido depois do último,
/// nem alocado a um dos tomadores da competência.
bool FuncParticipaMovimento(const FuncionarioSefip &f, const QString &competencia,
                            const std::vector<TomadorSefip> &tomadores);

/// Os campos de movimentação refeitos: vazios, e cada afastamento que toca a
/// competência (ou qualquer um, quando a demissão cai no mês) copia os seus, o último
/// valendo; "Afastamento a" vira a data da demissão quando há demissão.
MovimentoFuncionario AtualizarMovimentacaoFuncionario(const FuncionarioSefip &f, const QString &competencia);

/// O funcionário se movimentou na competência, pelos campos refeitos.
bool TrabalhadorMovimentou(const FuncionarioSefip &f, const MovimentoFuncionario &m, const QString &competencia);
bool SocioMovimentou(const PessoaSefip &p, const QString &competencia);
bool AutonomoMovimentou(const PessoaSefip &p, const QString &competencia);

/// Primeiro e último dia da competência (o ano de dois dígitos: 50 a 99 são 19xx).
QDate PrimeiroDiaCompetencia(const QString &competencia);
QDate UltimoDiaCompetencia(const QString &competencia);

/// Mês e ano (dois dígitos) da data iguais aos da competência.
bool CaiNoMes(const QDate &data, const QString &competencia);

/// "MM/AA" com mês de 01 a 12 e ano de dois algarismos.
bool CompetenciaValida(const QString &competencia);

} // namespace folha::sefip
