// O que a SEFIP de uma competência lê de cada empresa e as opções da exportação.
// Os valores vêm das tabelas da folha (leiturasefip.h) ou, nos testes, de um
// cenário montado à mão; as regras dos registros só conhecem estes tipos.
#pragma once

#include <functional>

#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace folha::sefip {

using Moeda = platform::text::Currency;

/// O escritório que entrega o arquivo (CONTADOR.DB).
struct ContadorSefip {
    QString tipoInscricao, cgcCei, razaoSocial, nomeContabilista, endereco, numero, complemento, bairro, cep, cidade,
        estado, telefone;
};

/// A empresa (EMPRESAS.DB).
struct EmpresaSefip {
    QString codigo, razaoSocial, endereco, numero, complemento, bairro, municipio, uf, cep, telefone;
    QString tipoInscricao, cgcMf, ceiInss, codigoGps, cnae7, percentualSat, codigoCentralizacao, fpas,
        codigoTerceiros;
    bool alteracaoEndereco = false, alteracaoCnae = false, optanteSimples = false;
};

/// Uma linha do fechamento do funcionário (vazio: o campo não tem valor).
struct FechSefip {
    QString competencia;
    std::optional<Moeda> bcInss, bcFgts, salarioFamilia, salarioMaternidade, parcela1, parcela2;
};

/// Uma linha de afastamento (AFASTAM.DB).
struct AfastamentoSefip {
    QDate de, a, maternidadeDe, maternidadeA;
    QString codMovFgts;
    bool indicativoRecFgts = false;
};

/// Um funcionário da competência, com o seu fechamento de todas as competências.
struct FuncionarioSefip {
    QString codigo, pis, nomeCompleto, tipoFgts, carteira, serieCtps, novoCbo, ocorrenciaFgts, situacao;
    QDate admissao, demissao, opcao, nascimento, maternidadeDe;
    bool indicativoRecFgts = false;  ///< o do cadastro
    std::vector<AfastamentoSefip> afastamentos;
    std::vector<FechSefip> fech;
};

/// Um sócio (SOCIOS.DB) ou autônomo (AUTON.DB).
struct PessoaSefip {
    QString nome, inscricaoInss, novoCbo, categoria, ocorrencia, codMov;
    QDate nascimento, dataPagamento, dtOpcao, afastDe, afastA, dtSaida;
    bool calcFgts = false;
};

/// Uma linha do pró-labore (FOLHPROL.DB) ou dos serviços de autônomos (FOLHSERV.DB):
/// bruto é "Valor Bruto" ou "Serviços", inss é "I.N.S.S." ou "Carnê I.N.S.S.".
struct PagamentoSefip {
    QString nome, competencia;
    std::optional<Moeda> bruto, inss;
};

/// Uma alocação de funcionário ao tomador (ALOC.DB).
struct AlocacaoSefip {
    QString codFunc;
    std::optional<Moeda> remunSem13, remun13, bcInssAfastado;
};

/// Um tomador de serviço da competência (TOMA.DB), com as suas alocações.
struct TomadorSefip {
    QString codigo, cnpjCei, razaoSocial, exportarRegistro21, compensacaoPerInic, compensacaoPerFinl;
    Moeda salarioFamilia, contribDescEmpreg, vlrDevidoInss13, vlrRetencao, faturasEmitidas, compensacao,
        recCompAntInss, recCompAntTerceiros;
    std::vector<AlocacaoSefip> alocacoes;
};

/// Um contratante ou cedente (CTRCED.DB).
struct ContratanteSefip {
    QString codigo, endereco, bairro, cep, municipio, uf, codigoPagamentoGps;
};

/// Uma GPS da empresa (PSAC.DB).
struct GpsSefip {
    QDate data;
    Moeda segurados, empresa, terceiros, totalLiquido, sSegurados, sEmpresa, sTerceiros, sTotalLiquido;
};

/// As informações adicionais da SEFIP (SEFIPADI.DB).
struct AdicionalSefip {
    QDate dataCompetencia;
    Moeda deducao13Maternidade, receitaEvento, prodRuralPF, prodRuralPJ;
    QString indicativoOrigemReceita, processo, vara, periodoInicio, periodoFim;
};

/// Tudo o que os registros de uma empresa leem.
struct DadosEmpresaSefip {
    EmpresaSefip empresa;
    std::vector<FuncionarioSefip> funcionarios;  ///< só os da competência
    std::vector<PessoaSefip> socios, autonomos;
    std::vector<PagamentoSefip> proLabore, servicos;
    std::vector<TomadorSefip> tomadores;  ///< só os da competência, na ordem do código
    std::vector<ContratanteSefip> contratantes;
    std::vector<GpsSefip> gps;
    std::vector<AdicionalSefip> adicionais;
};

/// As opções da janela.
struct OpcoesSefip {
    QString competencia;  ///< "MM/AA"
    bool salario13 = false;
    bool fgtsEmAtraso = false;
    QString dataFgts;  ///< "DD/MM/AAAA"
    bool inssEmAtraso = false;
    QString dataInss, indiceInss;
    QString codigoRecolhimento;  ///< o texto do combo; o código são os três primeiros caracteres
    QString modalidade;          ///< o texto do combo; vale o primeiro caractere
    bool informacoesAdicionais = false;
    bool propriaEmpresaTomadora = false;
    QString cnpjFornecedor;  ///< o CNPJ de quem fornece o programa, das preferências
    /// A etapa da montagem de cada empresa (7 o registro 00 … 22 o fim), que a janela
    /// mostra para o suporte saber onde uma exportação parou; vazia, nada é avisado.
    std::function<void(int etapa)> etapa;

    QString codigo() const { return codigoRecolhimento.left(3); }
    bool comTomador() const { return codigo() == u"150" || codigo() == u"155"; }
};

} // namespace folha::sefip
