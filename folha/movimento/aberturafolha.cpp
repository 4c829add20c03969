// As tabelas que cada folha abre.
#include "folha/movimento/aberturafolha.h"

namespace folha::movimento {

std::vector<TabelaAAbrir> TabelasDeTaxas(dados::TDM2 &dm2)
{
    return {{&dm2.TabINSS, false, "Inss", "COMP INDEX"},
            {&dm2.TabIRRF, false, "Irrf", "COMP INDEX"},
            {&dm2.TabSalFam, false, "SalFam", "COMP INDEX"},
            {&dm2.TabSalMin, false, "SalMin", "COMP INDEX"},
            {&dm2.ClasseINSS, false, "ClasINSS", "DATA INDEX"}};
}

Status AbrirTabelasESalarios(const std::vector<TabelaAAbrir> &lista, dados::TDM1 &dm1,
                             tabelas::AberturaTabelas &abertura)
{
    for (const TabelaAAbrir &a : lista) {
        tabelas::PedidoAbertura p;
        p.tabela = a.tabela;
        p.tabelaEmpresa = a.empresa;
        p.base = QString::fromLatin1(a.base);
        p.indice = QString::fromLatin1(a.indice);
        if (Status s = abertura.AbrirTabela(p); !s)
            return s;
    }
    if (!dm1.SalAltr.isActive()) {
        tabelas::PedidoAbertura p;
        p.tabela = &dm1.SalAltr;
        p.base = QStringLiteral("SalAltr");
        p.indice = QStringLiteral("INDEX_DATA");
        if (Status s = abertura.AbrirTabela(p); !s)
            return s;
    }
    return {};
}

Status AbrirTabelasFolha(AberturaFolha folha, dados::TDM1 &dm1, dados::TDM2 &dm2, tabelas::AberturaTabelas &abertura)
{
    std::vector<TabelaAAbrir> lista = TabelasDeTaxas(dm2);
    switch (folha) {
    case AberturaFolha::Mensal:
    case AberturaFolha::Semanal:
        lista.insert(lista.end(), {{&dm2.Verbas, false, "Verbas", "CODIGO INDEX"},
                                   {&dm2.PontoEletronico, false, "Ponto", ""},
                                   {&dm2.Dependentes, false, "Depen", ""},
                                   {&dm2.FunV, true, "FunV", "CODIGO EMPRESA FUNC"},
                                   {&dm2.Adiantamento, true, "PagN", "Codigo Funcionario"},
                                   {&dm2.Fech, true, "Fech", "Codigo funcionario"},
                                   {&dm2.PagF, true, "PagF", "Codigo Funcionario"},
                                   {&dm2.PgF, true, "PagF", "Codigo Funcionario"},
                                   {&dm2.Pg, true, "Paga", "Codigo Funcionario"},
                                   {&dm2.CFerias, true, "Feri", "CODIGO FUNC INDEX"}});
        if (folha == AberturaFolha::Mensal)
            lista.push_back({&dm2.Paga, true, "Paga", "Codigo Funcionario"});
        else {
            lista.push_back({&dm2.PagC, true, "PagC", "COMPETENCIA DIAS INDEX"});
            lista.push_back({&dm2.PagQ, true, "PagQ", "Codigo Funcionario"});
        }
        break;
    case AberturaFolha::Adiantamento:
        lista.push_back({&dm2.Adiantamento, true, "PagN", "Codigo Funcionario"});
        lista.push_back({&dm2.Fech, true, "Fech", "Codigo funcionario"});
        break;
    case AberturaFolha::ProLabore:
        lista.push_back({&dm2.Socios, false, "Socios", "EMPRESA INDEX"});
        lista.push_back({&dm2.ProLabore, false, "FolhProL", "EMPRESA INDEX"});
        break;
    case AberturaFolha::Autonomos:
        lista.push_back({&dm2.Autonomos, false, "Auton", "EMPRESA INDEX"});
        lista.push_back({&dm2.ServAuton, false, "FolhServ", "EMPRESA INDEX"});
        break;
    }
    return AbrirTabelasESalarios(lista, dm1, abertura);
}

TabelasMovimento TabelasDaFolha(TipoFolha tipo, dados::TDM1 &dm1, dados::TDM2 &dm2)
{
    TabelasMovimento t;
    t.Linhas = tipo == TipoFolha::Mensal ? &dm2.Paga : &dm2.PagQ;
    t.PagC = tipo == TipoFolha::Semanal ? &dm2.PagC : nullptr;
    t.Func = &dm2.Func;
    t.FunV = &dm2.FunV;
    t.Verbas = &dm2.Verbas;
    t.PontoEletronico = &dm2.PontoEletronico;
    t.CFerias = &dm2.CFerias;
    t.Empresas = &dm1.Empresas;
    return t;
}

calculo::TabelasCalculo TabelasDoMotor(dados::TDM1 &dm1, dados::TDM2 &dm2, Table *setup)
{
    calculo::TabelasCalculo t;
    t.Pg = &dm2.Pg;
    t.PgF = &dm2.PgF;
    t.PgR = &dm2.PgR;
    t.PagF = &dm2.PagF;
    t.PagaMensal = &dm2.Pg;
    t.Verbas = &dm2.Verbas;
    t.Func = &dm2.Func;
    t.Empresas = &dm1.Empresas;
    t.SalAltr = &dm1.SalAltr;
    t.Dependentes = &dm2.Dependentes;
    t.TabINSS = &dm2.TabINSS;
    t.TabIRRF = &dm2.TabIRRF;
    t.TabSalFam = &dm2.TabSalFam;
    t.TabSalMin = &dm2.TabSalMin;
    t.Setup = setup;
    t.CFerias = &dm2.CFerias;
    t.Adiantamento = &dm2.Adiantamento;
    t.PontoEletronico = &dm2.PontoEletronico;
    return t;
}

TabelasAdiantamento TabelasDoAdiantamento(dados::TDM1 &dm1, dados::TDM2 &dm2)
{
    return {&dm2.Adiantamento, &dm2.Func, &dm1.SalAltr};
}

TabelasPessoas TabelasDasPessoas(FolhaPessoas tipo, dados::TDM1 &dm1, dados::TDM2 &dm2)
{
    const bool proLabore = tipo == FolhaPessoas::ProLabore;
    TabelasPessoas t;
    t.Folha = proLabore ? &dm2.ProLabore : &dm2.ServAuton;
    t.Pessoas = proLabore ? &dm2.Socios : &dm2.Autonomos;
    t.Empresas = &dm1.Empresas;
    t.TabINSS = &dm2.TabINSS;
    t.TabIRRF = &dm2.TabIRRF;
    t.TabSalMin = &dm2.TabSalMin;
    t.ClasseINSS = &dm2.ClasseINSS;
    return t;
}

} // namespace folha::movimento
