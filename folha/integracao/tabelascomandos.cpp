// As tabelas que cada comando do menu abre antes da sua janela, depois do seletor de
// empresa (são sempre as da empresa escolhida), e os filtros da competência escolhida.
#include "folha/integracao/programafolha.h"

#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "folha/tabelas/abrirtabela.h"
#include "platform/db/table.h"

#include <QHash>

namespace folha::integracao {

namespace {

// Uma abertura: o conjunto, arquivo da empresa ou do sistema, o nome-base e o índice.
struct Abertura {
    // Address of a dataset that is a member of TDM1 or TDM2. The entry does not own it, so the two
    // modules must outlive the list.
    platform::db::Table *tabela;
    // True for a file of the chosen company, false for a system file. It goes unchanged into the
    // opening request as tabelaEmpresa.
    bool empresa;
    const char16_t *base;
    const char16_t *indice;
};

constexpr const char16_t *kCodigoFuncionario = u"Codigo Funcionario";
constexpr const char16_t *kCodigoEmpresaFunc = u"CODIGO EMPRESA FUNC";
constexpr const char16_t *kSemIndice = u"";

} // namespace

// Works in two stages: the command name selects a list of entries, then a single loop opens them
// in list order through AberturaTabelas. The first failure ends the loop and is returned; entries
// already handled are not closed here. The company must already be chosen, because its code is
// read from m_dm1 and not passed in.
platform::Status ProgramaFolha::abrirTabelasComando(const shell::ComandoFolha &comando)
{
    dados::TDM1 &d1 = *m_dm1;
    dados::TDM2 &d2 = *m_dm2;
    // As tabelas de alíquotas (R), na ordem.
    const std::vector<Abertura> r = {{&d2.TabINSS, false, u"Inss", u"COMP INDEX"},
                                     {&d2.TabIRRF, false, u"Irrf", u"COMP INDEX"},
                                     {&d2.TabSalFam, false, u"SalFam", u"COMP INDEX"},
                                     {&d2.TabSalMin, false, u"SalMin", u"COMP INDEX"},
                                     {&d2.ClasseINSS, false, u"ClasINSS", u"DATA INDEX"}};
    // Puts the five rate tables ahead of the command's own entries, so they are opened first. It
    // works on a copy, leaving r intact for the branches that pick from it by position; reordering
    // r changes what those branches open.
    const auto comR = [&r](std::vector<Abertura> outras) {
        std::vector<Abertura> todas = r;
        todas.insert(todas.end(), outras.begin(), outras.end());
        return todas;
    };
    // Names are compared exactly, case included. A renamed command matches no branch, leaves the
    // list empty and still returns success, with no table opened.
    const QString &n = comando.nome;
    std::vector<Abertura> lista;
    if (n == u"Empregados1Click") {
        // Eight system tables come first, then two company tables. Of the ten, only FunV asks for
        // an index.
        lista = {{&d1.Nacion, false, u"Nacion", kSemIndice},   {&d1.CBO, false, u"CBO", kSemIndice},
                 {&d1.Vinculo, false, u"Vinculo", kSemIndice}, {&d1.Munic, false, u"Munic", kSemIndice},
                 {&d1.NatJur, false, u"NatJur", kSemIndice},   {&d1.TPADM, false, u"TPADM", kSemIndice},
                 {&d1.Instrucao, false, u"Instruc", kSemIndice}, {&d1.Deslig, false, u"Deslig", kSemIndice},
                 {&d2.CFerias, true, u"Feri", kSemIndice},     {&d2.FunV, true, u"FunV", kCodigoEmpresaFunc}};
    } else if (n == u"CadastroEnviodeMalaDiretaviainternetmailing1Click") {
        lista = {{&d1.TbMailing, false, u"Mailing", kSemIndice}, {&d1.TbGrpMail, false, u"GrpMail", kSemIndice},
                 {&d1.TbEmail, false, u"Email", kSemIndice}};
    } else if (n == u"INSS1Click") {
        lista = {r[0]};
    } else if (n == u"IRRF1Click") {
        lista = {r[4]};
    } else if (n == u"INSSEmpregadoresAutonomos1Click") {
        lista = {r[1]};
    } else if (n == u"SalrioFamlia1Click") {
        lista = {r[2]};
    } else if (n == u"SalrioMnimo1Click") {
        lista = {r[3]};
    } else if (n == u"RepetirTabelasClick") {
        lista = r;
    } else if (n == u"ImportarDadosCartodePontoEletrnico1Click") {
        lista = {{&d2.PontoEletronico, false, u"Ponto", kSemIndice}};
    } else if (n == u"Pagtosalriosempregados1Click") {
        lista = {{&d2.PontoEletronico, false, u"Ponto", kSemIndice}};
        // The time-clock table is already in the list, so it precedes the rates: 1 + 5 + 8 gives
        // 14 entries. Paga, Pg and FechPG are separate datasets over the same base, each with its
        // own index choice and filter; aplicarCompetenciaComando filters Paga but not the other
        // two.
        const auto resto = comR({{&d2.FunV, true, u"FunV", kCodigoEmpresaFunc}, {&d2.Adiantamento, true, u"PagN", kCodigoFuncionario},
                      {&d2.Fech, true, u"Fech", kCodigoFuncionario},  {&d2.Paga, true, u"Paga", kCodigoFuncionario},
                      {&d2.Pg, true, u"Paga", kCodigoFuncionario},    {&d2.PagF, true, u"PagF", kCodigoFuncionario},
                      {&d2.FechPG, true, u"Paga", kSemIndice},        {&d2.CFerias, true, u"Feri", kSemIndice}});
        lista.insert(lista.end(), resto.begin(), resto.end());
    } else if (n == u"Adiantamentomensal1Click") {
        // A folha de adiantamento abre (ou cria) a tabela da empresa antes de perguntar
        // a competência.
        lista = {{&d2.Adiantamento, true, u"PagN", kCodigoFuncionario}};
    } else if (n == u"PagtoAdiantamentoSalrioE1Click") {
        lista = comR({{&d2.Adiantamento, true, u"PagN", kCodigoFuncionario}, {&d2.Fech, true, u"Fech", kCodigoFuncionario}});
    } else if (n == u"Frias1Click") {
        // Four datasets share the base PagF: PagF, PagF2, PgF and FechPGF, the last without an
        // employee index. PgF2 has a base of its own. With the rates, 15 entries are opened.
        lista = comR({{&d2.FunV, true, u"FunV", kCodigoEmpresaFunc}, {&d2.Paga, true, u"Paga", kCodigoFuncionario},
                      {&d2.PagF, true, u"PagF", kCodigoFuncionario},  {&d2.PagF2, true, u"PagF", kCodigoFuncionario},
                      {&d2.PgF2, true, u"PgF2", kCodigoFuncionario},  {&d2.PgF, true, u"PagF", kCodigoFuncionario},
                      {&d2.Adiantamento, true, u"PagN", kCodigoFuncionario}, {&d2.Fech, true, u"Fech", kCodigoFuncionario},
                      {&d2.FechPGF, true, u"PagF", kSemIndice},       {&d2.CFerias, true, u"Feri", kSemIndice}});
    } else if (n == u"Resciso1Click") {
        lista = comR({{&d2.FunV, true, u"FunV", kCodigoEmpresaFunc}, {&d2.Paga, true, u"Paga", kCodigoFuncionario},
                      {&d2.PagR, true, u"PagR", kCodigoFuncionario},  {&d2.PgR, true, u"PagR", kCodigoFuncionario},
                      {&d2.Adiantamento, true, u"PagN", kCodigoFuncionario}, {&d2.Fech, true, u"Fech", kCodigoFuncionario},
                      {&d2.FechPGR, true, u"PagR", kSemIndice},       {&d2.CFerias, true, u"Feri", kSemIndice},
                      {&d2.Rescisao, true, u"Resc", kSemIndice}});
    } else if (n == u"N1Parcela1Click") {
        // The same members that serve the monthly payroll are pointed here at PagD, and at PgD2
        // for the second instalment. What d2.Paga holds therefore depends on the last command that
        // opened it, not on its name.
        lista = comR({{&d2.FunV, true, u"FunV", kCodigoEmpresaFunc}, {&d2.Paga, true, u"PagD", kCodigoFuncionario},
                      {&d2.Pg, true, u"PagD", kCodigoFuncionario},    {&d2.FechPG, true, u"PagD", kSemIndice},
                      {&d2.Fech, true, u"Fech", kCodigoFuncionario}});
    } else if (n == u"N2Parcela1Click") {
        lista = comR({{&d2.FunV, true, u"FunV", kCodigoEmpresaFunc}, {&d2.Paga, true, u"PgD2", kCodigoFuncionario},
                      {&d2.Pg, true, u"PgD2", kCodigoFuncionario},    {&d2.FechPG, true, u"PgD2", kSemIndice},
                      {&d2.Fech, true, u"Fech", kCodigoFuncionario}});
    } else if (n == u"ProLabore2Click" || n == u"SpeedButton8Click" || n == u"Serviosdeautonmos1Click") {
        lista = r;
    }
    // Leaves before the opener is built, so commands without tables do not touch the main window's
    // interaction object.
    if (lista.empty())
        return {};
    // The company is supplied by a callback that reads the code and name whenever it is called.
    // With Empresas closed or empty the name is a null string, which avoids reading a field
    // without a record; the code is requested regardless.
    tabelas::AberturaTabelas abertura(m_principal->interacao(), *m_criacao, m_pastas, [this] {
        return tabelas::EmpresaFolha{m_dm1->CodigoEmpresa(), m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                                                                 ? m_dm1->Empresas.field(folha::campos::Razao_Social).asString()
                                                                 : QString()};
    });
    for (const Abertura &a : lista) {
        tabelas::PedidoAbertura pedido;
        pedido.tabela = a.tabela;
        pedido.tabelaEmpresa = a.empresa;
        pedido.base = QString::fromUtf16(a.base);
        pedido.indice = QString::fromUtf16(a.indice);
        if (auto s = abertura.AbrirTabela(pedido); !s)
            return s;
    }
    return {};
}

// Narrows the command's tables to the chosen competence, and for payroll and both instalments the
// employees too. Commands not listed here return success with no filter changed.
platform::Status ProgramaFolha::aplicarCompetenciaComando(const shell::ComandoFolha &comando, const QString &competencia)
{
    dados::TDM2 &d2 = *m_dm2;
    const QString &n = comando.nome;
    std::vector<platform::db::Dataset *> filtrados;
    bool funcionarios = false;
    if (n == u"Pagtosalriosempregados1Click") {
        filtrados = {&d2.PontoEletronico, &d2.Paga, &d2.PagF, &d2.Fech};
        funcionarios = true;
    } else if (n == u"ImportarDadosCartodePontoEletrnico1Click") {
        // The import filters only the time-clock table; the employee flag stays false, so Func
        // keeps whatever filter it had.
        filtrados = {&d2.PontoEletronico};
    } else if (n == u"N1Parcela1Click" || n == u"N2Parcela1Click") {
        filtrados = {&d2.Paga, &d2.Fech};
        funcionarios = true;
    }
    for (platform::db::Dataset *d : filtrados) {
        // A closed table is skipped rather than treated as an error, so it gets no filter from
        // this call.
        if (!d->isActive())
            continue;
        // The expression is set before filtering is switched on, so that filtering is not enabled
        // here with the expression of an earlier competence.
        if (auto s = d->setFilter(shell::FiltroCompetencia(competencia)); !s)
            return s;
        if (auto s = d->setFiltered(true); !s)
            return s;
    }
    // Reached only when every open table accepted its filter. An earlier failure leaves the
    // employees untouched, while tables filtered before it keep the new competence.
    if (funcionarios)
        return shell::FiltrarFuncionariosParaCompetencia(d2.Func, competencia);
    return {};
}

} // namespace folha::integracao
