// As listas de empregados da empresa por uma data de referência: os períodos
// aquisitivos de férias vencidos, os contratos a prazo que terminam no mês (em
// lista e em comunicação interna, uma por empregado), os avisos prévios e os
// aniversários do mês; e o cadastro de funcionários com o salário-base da
// competência. As linhas saem da memória; as das listas por data de referência
// ficam também na tabela de trabalho da pasta de dados até a lista seguinte
// (folha/relatorios/tabelalistas.h).
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"
#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Session;
}

namespace folha::listas {

enum class ListaEmpregados { FeriasVencidas, FimContratos, ComunicacaoExpiracao, FimAvisoPrevio, Aniversariantes };

/// O título da janela de parâmetros de cada lista ("Férias Vencidas"...).
QString TituloLista(ListaEmpregados lista);
/// A mensagem da lista vazia, já com a data de referência.
QString MensagemListaVazia(ListaEmpregados lista, const QDate &referencia);

/// Um empregado como as listas o leem do cadastro.
struct EmpregadoLista {
    QString empresa, razaoSocial;
    QString codigo, nome, setor, centroCusto, cargo, situacao;
    QDate admissao, nascimento, fimContrato, fimAviso;
};

/// Uma linha de lista: o empregado e as datas próprias da lista.
struct LinhaLista {
    EmpregadoLista e;
    QDate data;            ///< fim do contrato, fim do aviso ou nascimento
    QDate pade, paa, pga;  ///< período aquisitivo e prazo de concessão (férias)
};

/// O último dia do período aquisitivo em aberto: admissão + 364 dias, passando para
/// o PAA + 365 de cada férias registrada (na ordem dada) cujo PAA não é anterior ao
/// fim corrente.
QDate PeriodoAquisitivoAberto(const QDate &admissao, const std::vector<QDate> &paasRegistrados);

/// As linhas da lista na ordem dos empregados. `paas` são os PAA das férias de cada
/// empregado pelo código (só a lista de férias os usa).
std::vector<LinhaLista> SelecionarLista(ListaEmpregados lista, const std::vector<EmpregadoLista> &empregados,
                                        const QDate &referencia,
                                        const QHash<QString, std::vector<QDate>> &paas = {});

/// Os empregados do conjunto, da linha atual em diante até o fim, com a razão social
/// dada (o conjunto fica no fim).
platform::Result<std::vector<EmpregadoLista>> LerEmpregadosLista(platform::db::Dataset &func,
                                                                 const QString &razaoSocial);
/// Os empregados de todas as empresas, empresa por empresa na ordem do cadastro de
/// empresas, só os das situações 01, 05 e 07, cada um com a razão social da sua empresa.
platform::Result<std::vector<EmpregadoLista>> LerEmpregadosTodasEmpresas(platform::db::Session &sessao,
                                                                         const QString &pastaDados);
/// Os PAA das férias registradas na tabela `nomeTabela` da pasta, por empregado.
platform::Result<QHash<QString, std::vector<QDate>>> LerFeriasRegistradas(platform::db::Session &sessao,
                                                                          const QString &pasta,
                                                                          const QString &nomeTabela);

struct EmpresaLista {
    QString codigo, razaoSocial, cnpj, inscricaoEstadual;
};

/// O relatório da lista (a comunicação interna sai uma por página).
platform::report::Document RelatorioLista(ListaEmpregados lista, const std::vector<LinhaLista> &linhas,
                                          const EmpresaLista &empresa, const QDate &referencia,
                                          const QDateTime &agora);

// --- cadastro de funcionários ---

enum class OrdemCadastro { Codigo, Nome, Admissao };

struct FichaCadastro {
    QString codigo, nome, situacao, cargo, ctps, serieCtps, ufCtps, cpf, cbo, pis, rg, contaCorrente;
    QDate admissao, nascimento;
    platform::text::Currency salario;  ///< zero quando não calculado
};

/// Os empregados do conjunto (todos, sem filtro) com o salário-base da competência
/// pelo histórico. Com `incluirInativos`, todos saem e só os das situações 01, 05 e
/// 07 têm salário; sem, os da situação 02 ficam de fora. Na ordem pedida.
platform::Result<std::vector<FichaCadastro>> LerCadastroFuncionarios(platform::db::Dataset &func,
                                                                     platform::db::Dataset &historico,
                                                                     const QString &competencia, bool incluirInativos,
                                                                     OrdemCadastro ordem);

/// "CADASTRO DE FUNCIONÁRIOS" da empresa.
platform::report::Document CadastroFuncionarios(const QString &razaoSocial, const std::vector<FichaCadastro> &fichas,
                                                const QDateTime &agora);

} // namespace folha::listas
