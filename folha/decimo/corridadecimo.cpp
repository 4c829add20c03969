// A corrida de uma parcela do 13º salário sem janela.
#include "folha/decimo/corridadecimo.h"

#include "folha/movimento/aberturafolha.h"

namespace folha::decimo {

platform::Result<DecimoAberto> AbrirFolhaDecimo(movimento::ModulosCorrida &m, Parcela parcela,
                                                const QString &competencia, calculo::ContextoCalculo &contexto,
                                                common::Interacao &ui, calculo::PerguntaCalculo &pergunta)
{
    DecimoAberto d;
    platform::db::Session &sessao = m.dm2.Func.session();
    d.adian13 = std::make_unique<Table>(&sessao);
    d.adian13Ferias = std::make_unique<Table>(&sessao);
    if (Status s = AbrirTabelasDecimo(parcela, m.dm1, m.dm2, m.abertura, d.adian13.get(), d.adian13Ferias.get()); !s)
        return s.error();
    if (!m.dm2.Func.isActive())
        if (Status s = m.dm2.Func.open(); !s)
            return s.error();
    d.filtro = std::make_unique<movimento::FiltroFuncionariosCorrida>(m.dm2.Func);
    if (Status s = d.filtro->competencia(competencia); !s)
        return s.error();
    d.folha = std::make_unique<FolhaDecimo>(
        parcela, contexto, movimento::TabelasDaFolha(movimento::TipoFolha::Mensal, m.dm1, m.dm2),
        TabelasDoMotorDecimo(m.dm1, m.dm2, m.setup, d.adian13.get(), d.adian13Ferias.get()), TabelasDoDecimo(m.dm1, m.dm2),
        ui, pergunta);
    if (Status s = d.folha->moldura().AplicarCompetencia(competencia); !s)
        return s.error();
    return d;
}

platform::Result<movimento::ResultadoCorrida> CorridaDecimo(movimento::ModulosCorrida &m,
                                                             const movimento::PedidoCorrida &pedido, Parcela parcela,
                                                             common::Interacao &ui, calculo::PerguntaCalculo &pergunta)
{
    if (!calculo::CompetenciaValida(pedido.competencia))
        return platform::makeError(QStringLiteral("Competência inválida: ") + pedido.competencia);
    if (Status s = movimento::PosicionarEmpresa(m, pedido.empresa); !s)
        return s.error();
    calculo::ContextoCalculo contexto;
    auto aberto = AbrirFolhaDecimo(m, parcela, pedido.competencia, contexto, ui, pergunta);
    if (!aberto)
        return aberto.error();
    FolhaDecimo &folha = *aberto->folha;
    movimento::ResultadoCorrida r;
    if (Status s = movimento::ParaCadaFuncionario(
            m.dm2.Func, pedido.funcionarios, r,
            [&](const QString &codigo) { return movimento::CalcularNaMoldura(folha.moldura(), codigo, r); });
        !s)
        return s.error();
    return r;
}

} // namespace folha::decimo
