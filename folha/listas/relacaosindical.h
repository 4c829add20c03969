// A relação de descontos da contribuição sindical de uma empresa na competência, em
// modo texto para a impressora matricial: os descontos das verbas "09" e "9A" da
// folha mensal, das férias e das rescisões, nessa ordem, cada bloco fechado por um
// traço. O empregado é procurado no cadastro inteiro da empresa: o demitido que teve
// o desconto na rescisão também sai na relação.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/textprint/textdocument.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace platform::db {
class Dataset;
class Session;
}

namespace folha::listas {

/// Um desconto sindical lido de uma tabela de verbas.
struct DescontoSindical {
    QString codigoFuncionario;
    platform::text::Currency valor;
};

/// Os descontos das três tabelas (mensal, férias, rescisão), na ordem do código do empregado.
using DescontosSindicais = std::array<std::vector<DescontoSindical>, 3>;

/// Uma linha impressa.
struct LinhaSindical {
    QString nome, ctps;
    QDate admissao;
    platform::text::Currency salario, valor;
};

using LinhasSindicais = std::array<std::vector<LinhaSindical>, 3>;

struct EmpresaSindical {
    QString cnpj, razaoSocial, endereco, numero, complemento, bairro, municipio, uf, cep;
};

QString MensagemEmpresaSemFuncionarios();

/// Lê as verbas "09" e "9A" da competencia ("MM/AA") nas tabelas "Paga", "PagF" e
/// "PagR" da empresa. Uma tabela que não existe não tem descontos.
platform::Result<DescontosSindicais> LerDescontosSindicais(platform::db::Session &sessao, const QString &pastaDados,
                                                           const QString &codigoEmpresa, const QString &competencia);

/// O salário-base de um empregado na competência (o cadastro está nele).
using SalarioDoEmpregado = std::function<platform::Result<platform::text::Currency>(platform::db::Dataset &func)>;

/// Monta as linhas procurando cada empregado em `func` sem filtro nenhum (o filtro que
/// ele tinha volta no fim); o desconto de um código que não está no cadastro fica de fora.
platform::Result<LinhasSindicais> MontarLinhasSindicais(const DescontosSindicais &descontos,
                                                        platform::db::Dataset &func,
                                                        const SalarioDoEmpregado &salario);

/// A relação em páginas de 66 linhas; o que passa da página continua noutra, com o cabeçalho.
platform::textprint::TextDocument RelacaoSindical(const EmpresaSindical &empresa, const QString &competencia,
                                                  const LinhasSindicais &linhas);

} // namespace folha::listas
