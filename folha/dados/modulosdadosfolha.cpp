// As tabelas dos módulos de dados da folha que a manutenção fecha e reabre.
#include "folha/dados/modulosdadosfolha.h"

#include <QDir>

namespace folha::dados {

using tabelas::TabelaReaberta;

// The modules and the extra tables are held by reference or bare pointer and never owned here, so
// all of them must outlive this object. The environment is kept as a copy instead: a folder
// changed later in the caller's AmbienteFolha does not reach the paths built by the two reopening
// lists.
ModulosDadosFolha::ModulosDadosFolha(TDM1 &dm1, TDM2 &dm2, const AmbienteFolha &ambiente,
                                     std::vector<platform::db::Dataset *> outrasParaFechar)
    : m_dm1(dm1), m_dm2(dm2), m_ambiente(ambiente), m_outras(std::move(outrasParaFechar))
{
}

// The list is built in layers: a fixed opening sequence, the tables received from the windows, two
// more fixed runs, and finally whatever the modules still report through Conjuntos(). The fixed
// runs set the closing order, and the last layer only fills the gaps. The pointers refer to live
// members of the modules, so the caller must not delete them.
std::vector<platform::db::Dataset *> ModulosDadosFolha::tabelasParaFechar()
{
    TDM1 &a = m_dm1;
    TDM2 &b = m_dm2;
    std::vector<platform::db::Dataset *> lista{
        &a.Empresas, &a.Contador, &a.CadSind,   &a.Nacion,     &a.CBO,        &a.Vinculo,   &a.Munic,
        &a.NatJur,   &a.TPADM,    &a.Instrucao, &a.Deslig,     &a.Info1,      &a.Info2,     &a.Afastam,
        &a.SalAltr,  &b.CodPVerb, &b.Verbas,    &b.Verb,       &b.CodVerba,   &b.ContrCede, &b.SefipAdic,
        &b.Retencao11, &b.Retencao11Hol, &b.FunV, &b.Socios,   &b.Autonomos,  &b.ProLabore, &b.ServAuton,
        &b.Dependentes, &b.CRPIRRF, &b.TbMenuUsr1, &b.TbMenuUsr2};
    lista.insert(lista.end(), m_outras.begin(), m_outras.end());
    // Codigos is a second table over EMPRESAS.DB, the file Empresas also uses. Closing Empresas
    // alone would leave that file open.
    for (platform::db::Dataset *d :
         {static_cast<platform::db::Dataset *>(&a.Codigos), static_cast<platform::db::Dataset *>(&a.Arquivos)})
        lista.push_back(d);
    // Spelling out the list type lets pointers to different dataset classes convert to the common
    // base and be walked in one loop.
    for (platform::db::Dataset *d : std::initializer_list<platform::db::Dataset *>{
             &b.PontoEletronico, &b.TabINSS, &b.TabIRRF, &b.TabSalFam, &b.TabSalMin, &b.ClasseINSS, &b.FechPG, &b.Pg,
             &b.Paga, &b.FechPGR, &b.PgR, &b.PagR, &b.QuryRltr, &b.Fech, &b.FechPGF, &b.PgF, &b.PagF, &b.CFerias,
             &b.Adiantamento, &b.Relatorios, &b.PSAC})
        lista.push_back(d);
    // As demais tabelas dos módulos também largam os arquivos.
    for (platform::db::Dataset *d : m_dm1.Conjuntos())
        if (std::find(lista.begin(), lista.end(), d) == lista.end())
            lista.push_back(d);
    // Together with the loop above, this means a table newly added to Conjuntos() gets closed
    // without touching the fixed runs. The search covers everything gathered so far, including the
    // window tables, so a dataset already listed is not added again.
    for (platform::db::Dataset *d : m_dm2.Conjuntos())
        if (std::find(lista.begin(), lista.end(), d) == lista.end())
            lista.push_back(d);
    return lista;
}

// Each entry pairs a table with the label used in messages. Info1 and Info2 add the path of the
// file that must exist, built from the installation folder, the same one TDM1::configurar points
// them at.
std::vector<TabelaReaberta> ModulosDadosFolha::tabelasDoSistema()
{
    TDM1 &a = m_dm1;
    TDM2 &b = m_dm2;
    const QDir instalacao(m_ambiente.pastas.instalacao);
    return {{&a.Empresas, QStringLiteral("Empresas.db")},
            {&a.Contador, QStringLiteral("Contador.db")},
            {&a.CadSind, QStringLiteral("CadSind.db")},
            {&a.Nacion, QStringLiteral("Nacion.db")},
            {&a.CBO, QStringLiteral("CBO.db")},
            {&a.Vinculo, QStringLiteral("Vinculo.db")},
            {&a.Munic, QStringLiteral("Munic.db")},
            {&a.NatJur, QStringLiteral("NatJur.db")},
            {&a.TPADM, QStringLiteral("TpAdm.db")},
            {&a.Instrucao, QStringLiteral("Instruc.db")},
            {&a.Deslig, QStringLiteral("Deslig.db")},
            {&a.Afastam, QStringLiteral("Afastam.db")},
            {&a.SalAltr, QStringLiteral("SalAltr.db")},
            {&b.Verbas, QStringLiteral("Verbas.db")},
            {&b.CodPVerb, QStringLiteral("CodPVerb.db")},
            {&a.Info1, QStringLiteral("Info1.db"), instalacao.filePath(QStringLiteral("INFO1.DB"))},
            {&a.Info2, QStringLiteral("Info2.db"), instalacao.filePath(QStringLiteral("INFO2.DB"))},
            {&b.Func, QStringLiteral("Func.db")}};
}

std::vector<TabelaReaberta> ModulosDadosFolha::tabelasDaEmpresa()
{
    TDM1 &a = m_dm1;
    TDM2 &b = m_dm2;
    // Os menus do usuário abrem quando o arquivo de menus existe na pasta de dados,
    // onde a tabela fica, qualquer que seja essa pasta.
    const QString menus = QDir(m_ambiente.pastas.dados).filePath(QStringLiteral("MENUUSR1.DB"));
    // Func heads the list, so Afastam and SalAltr, which TDM1::LigarSegundoModulo makes its
    // details, come after their master. Labels need not be unique: Verbas and CodVerba share one.
    // Both menu tables test the same path, so without MENUUSR1.DB neither TbMenuUsr1 nor
    // TbMenuUsr2 is reopened.
    return {{&b.Func, QStringLiteral("Func.db")},
            {&b.CodPVerb, QStringLiteral("CodPVerb.db")},
            {&b.Verbas, QStringLiteral("Verbas.db")},
            {&b.Verb, QStringLiteral("Verb.db")},
            {&b.CodVerba, QStringLiteral("Verbas.db")},
            {&b.ContrCede, QStringLiteral("ContrCede.db")},
            {&b.SefipAdic, QStringLiteral("SefipAdic.db")},
            {&b.Retencao11, QStringLiteral("Ret11.db")},
            {&b.Retencao11Hol, QStringLiteral("HolImpr.db")},
            {&b.FunV, QStringLiteral("FunV.db")},
            {&b.Socios, QStringLiteral("Socios.db")},
            {&b.Autonomos, QStringLiteral("Auton.db")},
            {&b.ProLabore, QStringLiteral("FolhProL.db")},
            {&b.ServAuton, QStringLiteral("FolhServ.db")},
            {&b.Dependentes, QStringLiteral("Depen.db")},
            {&b.CRPIRRF, QStringLiteral("CRPIRRF.db")},
            {&a.Afastam, QStringLiteral("Afastam.db")},
            {&a.SalAltr, QStringLiteral("SalAltr.db")},
            {&b.TbMenuUsr1, QStringLiteral("MenuUsr1.db"), menus, true},
            {&b.TbMenuUsr2, QStringLiteral("MenuUsr2.db"), menus, true}};
}

} // namespace folha::dados
