// A corrida de uma parcela do 13º salário sem janela.
#include "folha/decimo/corridadecimo.h"

#include "folha/movimento/aberturafolha.h"

namespace folha::decimo {

platform::Result<movimento::ResultadoCorrida> CorridaDecimo(movimento::ModulosCorrida &m,
                                                             const movimento::PedidoCorrida &pedido, Parcela parcela,
                                                             common::Interacao &ui, calculo::PerguntaCalculo &pergunta)
{
    if (!calculo::CompetenciaValida(pedido.competencia))
        return platform::makeError(QStringLiteral("Competência inválida: ") + pedido.competencia);
    if (Status s = movimento::PosicionarEmpresa(m, pedido.empresa); !s)
        return s.error();
    // Os adiantamentos já pagos: a 1ª parcela e as férias de todas as competências.
    Table adian13(&m.dm2.Func.session()), adian13Ferias(&m.dm2.Func.session());
    if (Status s = AbrirTabelasDecimo(parcela, m.dm1, m.dm2, m.abertura, &adian13, &adian13Ferias); !s)
        return s.error();
    movimento::FiltroFuncionariosCorrida filtro(m.dm2.Func);
    if (Status s = filtro.competencia(pedido.competencia); !s)
        return s.error();
    calculo::ContextoCalculo contexto;
    FolhaDecimo folha(parcela, contexto, movimento::TabelasDaFolha(movimento::TipoFolha::Mensal, m.dm1, m.dm2),
                      TabelasDoMotorDecimo(m.dm1, m.dm2, m.setup, &adian13, &adian13Ferias),
                      TabelasDoDecimo(m.dm1, m.dm2), ui, pergunta);
    if (Status s = folha.moldura().AplicarCompetencia(pedido.competencia); !s)
        return s.error();
    movimento::ResultadoCorrida r;
    if (Status s = movimento::ParaCadaFuncionario(
            m.dm2.Func, pedido.funcionarios, r,
            [&](const QString &codigo) { return movimento::CalcularNaMoldura(folha.moldura(), codigo, r); });
        !s)
        return s.error();
    return r;
}

} // namespace folha::decimo
