// A guia de recolhimento rescisório do FGTS e da contribuição social (GRRF) do
// empregado: os campos 02 a 34 calculados da empresa, do empregado, da rescisão e
// das linhas da folha de rescisão, a linha da guia (GRFC) e a demonstração impressa.
// A guia em si é gerada pelo programa do governo; a demonstração só mostra os valores.
#pragma once

#include "folha/rescisao/termorescisao.h"

namespace folha::rescisao {

/// A linha da guia. Os valores sem linha de origem ficam vazios.
struct GuiaGrfc {
    QString razaoSocial, cnpjCei, pessoaContato, dddContato, telefoneContato, endereco, bairro, municipio, uf, cep;
    QString tomadorCnpj, tomadorRazaoSocial, fpas, simples, cnae;
    QString nomeFunc, pis, dtAdmissao, categoria, dtMovimentacao, codMovimentacao, avisoPrevio, recDissidioAcordo;
    QString dtNascimento, carteiraTrabalho, dtOpcao;
    std::optional<Moeda> mesAnteriorRescisao, mesRescisao, avisoPrevioIndenizado, saldoFinsRescisorios, somatorio;
    std::optional<Moeda> rMesAnteriorRescisao, rMesRescisao, rAvisoPrevioIndenizado, rMultaRescisoria, rTotalRecolher;
    QString localData;
};

/// O registro da empresa na guia, pelo tipo de inscrição: "2" o CEI como digitado;
/// senão o CNPJ como "99.999.999/9999-99" ou o CPF como "999.999.999-99" (a empresa
/// sem inscrição fica em branco).
QString InscricaoGuia(const QString &tipoInscricao, const QString &cgc, const QString &cei);

/// Alíquota do FGTS da guia: 8,5 % de 10/2001 a 10/2006 fora do Simples; senão 8 %.
double AliquotaFgtsGrrf(const QDate &competencia, bool optanteSimples);
/// Alíquota da multa rescisória: 50 % de 10/2001 a 03/2014; senão 40 %.
double AliquotaMultaGrrf(const QDate &competencia);

/// Os campos de identificação (02 a 24 e o local e data) das linhas correntes.
GuiaGrfc IdentificacaoGuia(platform::db::Dataset &empresa, platform::db::Dataset &funcionario,
                           platform::db::Dataset &rescisao);

struct EntradaValoresGuia {
    QDate competencia;           ///< primeiro dia da competência da rescisão
    QDate dataAfastamento;
    bool optanteSimples = false;
    Moeda saldoMulta40;          ///< "Saldo 40% Multa FGTS" da rescisão
    std::vector<VerbaRescisao> verbasRescisao;     ///< folha de rescisão da competência
    std::vector<VerbaRescisao> verbasMesAnterior;  ///< folha mensal da competência anterior
};

/// Os campos 20 e 25 a 34.
void CalcularValoresGuia(GuiaGrfc &guia, const EntradaValoresGuia &entrada);

/// Apaga as guias do empregado e grava esta (CodgEmpr e CodgFunc dados).
Status GravarGuia(platform::db::Table &grfc, const QString &codigoEmpresa, const QString &codigoFuncionario,
                  const GuiaGrfc &guia);

/// A guia como está gravada (com as correções do usuário), para a demonstração.
GuiaGrfc LerGuia(platform::db::Dataset &grfc);

/// A mensagem mostrada antes de toda demonstração.
QString MensagemDemonstracaoGuia();

/// O nome da imagem da guia: os dígitos do PIS + "-dd-mm-aaaa" da movimentação.
QString NomeImagemGuia(const QString &pis, const QString &dtMovimentacao);

/// A demonstração impressa da guia (uma página).
platform::report::Document DocumentoGuia(const GuiaGrfc &guia);

/// "&Recalcular": a guia do empregado corrente na competência da rescisão "MM/AA",
/// das linhas correntes da empresa, do empregado e da rescisão, da folha de rescisão
/// (`pagr`) e da folha mensal (`paga`, para o mês anterior), gravada em `grfc`.
platform::Result<GuiaGrfc> RecalcularGuia(platform::db::Dataset &empresa, platform::db::Dataset &funcionario,
                                          platform::db::Dataset &rescisao, platform::db::Dataset &pagr,
                                          platform::db::Dataset &paga, const QString &competencia,
                                          platform::db::Table &grfc);

} // namespace folha::rescisao
