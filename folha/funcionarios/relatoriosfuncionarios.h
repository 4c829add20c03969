// Os relatórios em volta do cadastro de funcionários: as duas relações de
// empresas para o controle do escritório, o demonstrativo de retenção de INSS dos
// autônomos (totais por CPF) e a ficha mestra com o termo de abertura do registro
// de empregados.
#pragma once

#include "folha/verbas/listagens.h"
#include "platform/errors/result.h"
#include "platform/report/page.h"

#include <QDateTime>
#include <QString>

namespace platform::db {
class Table;
}

namespace folha::funcionarios {

/// "Relação de Empresas p/ Controle do Processamento": código, razão social e a
/// coluna "Atos" em branco, com "Mês:" e "Finalidade:" para preencher à mão; a data e
/// a hora no cabeçalho.
platform::Result<verbas::Listagem> RelacaoEmpresasControle(const platform::db::Table &empresas, const QDateTime &agora);

/// A mesma relação (o mesmo título, a data e a hora) com a razão social e o endereço,
/// CNPJ/CEI/IE, telefone, celular e email.
platform::Result<verbas::Listagem> RelacaoEmpresasCNPJ(const platform::db::Table &empresas, const QDateTime &agora);

/// A linha de endereço: Endereço + ", " + Número; " - " + Complemento quando há;
/// " - " + Bairro quando há; " - " + Município + "/" + UF + " - Cep: " + Cep. Vazia sem
/// endereço, número, município, UF e CEP.
QString LinhaEnderecoEmpresaFolha(const QString &endereco, const QString &numero, const QString &complemento,
                                  const QString &bairro, const QString &municipio, const QString &uf,
                                  const QString &cep);

/// "DEMONSTRATIVO DE RETENÇÃO DE INSS DE AUTÔNOMO" da competência `competencia`: as
/// linhas da folha de autônomos por CPF, cada uma com a empresa; os totais recomeçam
/// a cada CPF.
platform::Result<verbas::Listagem> DemonstrativoRetencaoAutonomos(const platform::db::Table &folhaServicos,
                                                                   const platform::db::Table &empresas,
                                                                   const QString &competencia,
                                                                   const QDateTime &agora);

/// O que a janela da ficha mestra preenche.
struct DadosFichaMestra {
    QString razaoSocial, endereco, numero;
    QString negocio, inscricaoINSS;
    QString fichaInicial, fichaInicialExtenso, fichaFinal, fichaFinalExtenso;
    QString livroAnterior, fichasAnterioresDe, fichasAnterioresA;
    QString cidade, dia, mes, ano, fichaNumero;
};

/// "LISTAGEM DO NOVO CBO": o código e a descrição de cada ocupação da tabela `cbo`,
/// com o nome do escritório, data, hora e página no cabeçalho.
platform::Result<verbas::Listagem> RelacaoCBO(const platform::db::Table &cbo, const QDateTime &agora);

/// O nome do mês ("Janeiro" ... "Dezembro").
QString NomeMes(int mes);

/// A ficha mestra: "REGISTRO DE EMPREGADOS", "FICHA MESTRA", o número da ficha, o
/// quadro de autenticação e o termo de abertura com os dados preenchidos.
platform::report::Document FichaMestra(const DadosFichaMestra &dados, const QDateTime &agora);

} // namespace folha::funcionarios
