// O controle do Simples Paulista.
#include "fiscal/relatorios/janelas/simplespaulista.h"

#include "fiscal/apuracao/calculos.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::relatorios::janelas {

namespace cps = fiscal::campos;

const fiscal::janelas::DefinicaoControleMensal &DefinicaoSimplesPaulista()
{
    static const fiscal::janelas::DefinicaoControleMensal d = [] {
        fiscal::janelas::DefinicaoControleMensal t;
        t.classe = QStringLiteral("TSimplesPaulista");
        t.nome = QStringLiteral("Simples Paulista");
        t.titulo = QStringLiteral("Imposto  \"Simples Paulista\"");
        t.colunas = {{cps::Simples_Paulista, cps::Simples_Paulista},
                     {cps::Compensacoes, cps::Compensacoes},
                     {cps::Adicoes, cps::Adicoes},
                     {cps::Simples_a_recolher, QStringLiteral("Valor a Recolher")},
                     {cps::Simples_acumulado_no_ano, QStringLiteral("Acumulado no ano")}};
        t.botoes = {{QStringLiteral("A &recolher"),
                     [](platform::db::Table &tab, const QString &) {
                         return fiscal::apuracao::CalcularSimplesPaulistaARecolher(tab);
                     }},
                    {QStringLiteral("Acu&mulado"), [](platform::db::Table &tab, const QString &) {
                         return fiscal::apuracao::CalcularSimplesPaulistaAcumulado(tab);
                     }}};
        t.botaoDoZerar = 1;
        t.tituloBotoes = QStringLiteral(" Recalcular \"Simples Paulista\" ");
        t.empresaEmNegrito = true;
        t.semNavegador = true;
        t.observacaoAutomatica = true;
        t.aviso = QStringLiteral("Para contribuintes do ICMS - Estado SP");
        t.totais = {cps::Simples_Paulista, cps::Compensacoes, cps::Adicoes};
        t.relatorio = QStringLiteral("CONTROLE DO SIMPLES PAULISTA");
        t.nomeJpg = QStringLiteral("SimplesPAcum");
        return t;
    }();
    return d;
}

std::vector<fiscal::apuracao::ColunaRelatorioControle> ColunasRelatorioSimplesPaulista()
{
    return {{cps::Simples_Paulista, QStringLiteral("SIMPLES PAULISTA"), true},
            {cps::Compensacoes, QStringLiteral("COMPENSAÇÕES"), true},
            {cps::Adicoes, QStringLiteral("ADIÇÕES"), true},
            {cps::Simples_a_recolher, QStringLiteral("VALOR A RECOLHER"), false},
            {cps::Simples_acumulado_no_ano, QStringLiteral("VALOR ACUMULADO"), false}};
}

} // namespace fiscal::relatorios::janelas
