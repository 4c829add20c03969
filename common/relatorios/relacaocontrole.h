// As relações de empresas para o controle do processamento: listas de todas as
// empresas clientes, na ordem do índice atual do cadastro, que o escritório
// imprime para marcar à mão, empresa por empresa, as etapas do mês. Uma traz o
// código, a razão social e cinco quadros de "Atos"; a outra, o endereço, o CNPJ,
// a inscrição estadual e o telefone.
#pragma once

#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <QString>
#include <memory>

namespace comum {

/// Os campos do endereço no cadastro de empresas, como gravados.
struct EnderecoEmpresa {
    QString Endereco;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Municipio;
    QString UF;
    QString Cep;  ///< Só os dígitos; sai com a máscara "99.999-999".

    /// O endereço da linha atual do cadastro de empresas.
    static EnderecoEmpresa daLinha(const platform::report::DataSource &empresas);
};

/// A linha de endereço: Endereço + ", " + Número; " - " + Complemento quando há;
/// " - " + Bairro quando há; " - " + Município + "/" + UF + " - Cep: " + Cep.
QString LinhaEnderecoEmpresa(const EnderecoEmpresa &endereco);

/// "Relação de Empresas p/ Controle do Processamento": código, razão social e cinco
/// quadros de atos por empresa. Na página carta dos relatórios, com "Processado por:" e
/// o `escritorio` quando há; sem empresas, sem páginas. `empresas` precisa viver
/// enquanto o relatório roda.
std::unique_ptr<platform::report::Report> RelacaoEmpresasControle(platform::report::DataSource &empresas,
                                                                  const QString &escritorio = {});

/// A mesma relação com razão social e endereço, o CNPJ (ou CPF) e a inscrição
/// estadual com as suas máscaras (a da inscrição pela UF da empresa), telefone.
std::unique_ptr<platform::report::Report> RelacaoEmpresasComCNPJ(platform::report::DataSource &empresas,
                                                                 const QString &escritorio = {});

} // namespace comum
