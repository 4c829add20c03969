// Os termos de abertura e de encerramento dos livros: a tabela dos livros (código,
// cabeçalho, nome nos textos, modelo padrão e a linha do convênio), os textos de
// cada termo e as páginas. Os textos saem dos dados da empresa e do que o usuário
// informa no diálogo; nada é gravado.
#pragma once

#include "platform/report/page.h"

#include <QDate>
#include <QString>

#include <vector>

namespace fiscal::relatorios {

struct LivroTermo {
    QString item;       ///< "01- Livro Reg. de Entradas" (os dois primeiros caracteres são o código)
    QString cabecalho;  ///< "REGISTRO DE ENTRADAS"
    QString nome;       ///< "Livro Reg. de Entradas"
    QString modelo;     ///< "P1/A"; vazio quando não há
    bool convenio = false;
};

/// Os dez livros, na ordem da lista "Tipo".
const std::vector<LivroTermo> &LivrosTermo();
/// "(Convênio ICMS nº 57/95, Cláusula Vigésima Terceira)".
QString LinhaConvenio();

/// Os dados do cadastro da empresa que os termos imprimem.
struct EmpresaTermo {
    QString razaoSocial, razaoSocial60;
    QString endereco, numero, complemento, bairro, municipio, uf;
    QString cnpj, nirc;
    QDate registroJunta;
    QString inscricaoEstadual, inscricaoMunicipal;
    QString nomeSocio, cargoSocio, cpfSocio, rgSocio;
    QString nomeContador, cargoContador, cpfContador, rgContador;
};

struct PedidoTermo {
    QDate dataInicial, dataFinal;
    int livro = 0;  ///< índice em LivrosTermo()
    QString modelo, numeroOrdem = QStringLiteral("1"), vezavFinal = QStringLiteral("003");
    QString registradoEm = QStringLiteral("Junta Comercial do Estado de São Paulo");
    bool abertura = true;
};

struct TextosTermo {
    QString titulo;          ///< "TERMO DE ABERTURA" ou "TERMO DE ENCERRAMENTO"
    QString linhaFolha;      ///< "Folha nº 001" na abertura, a última folha no encerramento
    QString cabecalho, linhaModelo, linhaOrdem, linhaRegistro;
    QString convenio;        ///< só no encerramento dos livros marcados
    QString corpo;
    QString nomeEmpresa;     ///< RazaoSocial60 quando maior que a razão social
    QString linhaEndereco, linhaCnpj;
    QStringList declaracaoMS;  ///< as duas linhas, só para empresas de MS
    QString localData;
};

/// "São Paulo, 05 de Março de 2010".
QString LocalEData(const QString &municipio, const QDate &data);
TextosTermo TextosDoTermo(const EmpresaTermo &empresa, const PedidoTermo &pedido);

/// A página do termo (carta, margens de 10 mm), impressa uma vez.
platform::report::Document ImprimirTermo(const EmpresaTermo &empresa, const PedidoTermo &pedido);

} // namespace fiscal::relatorios
