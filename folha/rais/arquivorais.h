// A RAIS de uma empresa e de um ano-base: o registro do responsável (0), o do
// estabelecimento (1), um por empregado do ano (2) e o de encerramento (9), cada
// linha com 550 caracteres. As regras trabalham sobre os dados lidos das tabelas
// (leiturarais.h); as mensagens de conferência das contribuições não param a
// exportação e voltam com o arquivo.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace folha::rais {

using Moeda = platform::text::Currency;

/// As quatro contribuições (associativa, sindical, assistencial, confederativa).
struct Contribuicoes {
    std::array<QString, 4> cnpj;
    std::array<std::optional<Moeda>, 4> valor;
};

struct ContadorRais {
    QString tipoInscricao, cgcCei, razaoSocial, endereco, numero, complemento, bairro, cep, cidade, estado, telefone;
};

struct EmpresaRais {
    QString codigo, tipoInscricao, cgcMf, ceiInss, prefixo, razaoSocial, endereco, numero, complemento, bairro, cep,
        codigoMunicipio, municipio, uf, telefone, email, cnae7, naturezaJuridica, proprietarios, database, porte,
        participaPat, ativSindAnoBase, informacaoExclusiva;
    bool optanteSimples = false;
    Contribuicoes contribuicoes;
};

/// Uma linha do fechamento do empregado.
struct FechRais {
    QString competencia;
    Moeda bcRais, parcela1, parcela2;
    QString mesParcela1, mesParcela2;
};

/// O adiantamento do 13º pago com as férias (rotina "35" das verbas de férias): o
/// fechamento não o guarda, e a 2ª parcela e a rescisão o descontam.
struct Adiantamento13Ferias {
    QString competencia;
    Moeda valor;
};

/// Uma verba de horas extras (rotina "02") das folhas mensal, de férias e de rescisão.
struct HoraExtraRais {
    QString competencia, verba, referencia;
};

struct EmpregadoRais {
    QString codigo, pis, nome, nacionalidade, instrucao, cpf, carteira, serieCtps, tipoRais, tipoPagamento,
        horasSemanais, novoCbo, vinculo, causaDemissao, racaCor, municipioLocal, informacaoExclusiva;
    QString qttvBancoHoras, qttvDissidio, qttvOutrasGratif;
    QDate nascimento, admissao, demissao;
    bool sexoMasculino = false;
    Moeda salarioContratual;  ///< o salário-base que vale no fim do ano-base (ou na demissão)
    std::optional<Moeda> feriasIndenizadas, bancoHoras, dissidio, outrasGratif;
    Contribuicoes contribuicoes;
    std::vector<FechRais> fech;
    /// O aviso prévio indenizado das verbas de rescisão (rotina "78", provento); vazio
    /// quando não há.
    std::optional<Moeda> avisoPrevio;
    std::vector<HoraExtraRais> horasExtras;  ///< só as verbas do reservatório 07
    std::vector<Adiantamento13Ferias> adiantamentos13Ferias;
    /// O adiantamento do 13º descontado nas rescisões do ano-base (rotina "35" das
    /// verbas de rescisão): o 13º da rescisão vem inteiro no fechamento, e o
    /// adiantamento pago antes já está nele.
    Moeda adiantamento13DescontadoNaRescisao;
};

struct DadosRais {
    ContadorRais contador;
    EmpresaRais empresa;
    std::vector<EmpregadoRais> empregados;  ///< todos os da empresa, na ordem do cadastro
};

struct OpcoesRais {
    int anoBase = 0;
    QString codigoMunicipioResponsavel;
    QDate dataGeracao;
};

struct ArquivoRais {
    QStringList linhas;
    QStringList avisos;  ///< as mensagens das contribuições, na ordem em que surgem
    /// O último passo da montagem ("Registro 1 - Valor Conf." sem empregados; o das horas
    /// extras do último empregado), que a janela põe na área de transferência.
    QString etapa;
};

/// Empregado do ano: admitido até 31/12 e não demitido antes de 1º/01.
bool EmpregadoDoAno(const EmpregadoRais &e, int anoBase);

/// Monta o arquivo. Uma referência de horas extras que não é número para a exportação
/// com a mensagem que nomeia o empregado.
platform::Result<ArquivoRais> MontarArquivoRais(const DadosRais &dados, const OpcoesRais &opcoes);

/// As três tabelas intermediárias da RAIS ("RAIS0.DB", "RAIS1.DB", "RAIS2.DB") e a de
/// cada linha, pelo tipo do registro (o 23º caractere); o registro 9 não tem tabela.
QStringList TabelasIntermediariasRais();
QString TabelaDaLinhaRais(const QString &linha);

} // namespace folha::rais
