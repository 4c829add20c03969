// A corrida das férias sem janela.
#include "folha/ferias/corridaferias.h"

#include "common/tabelas/camposfolha.h"
#include "folha/ferias/folhaferias.h"
#include "folha/movimento/aberturafolha.h"
#include "platform/errors/abort.h"

namespace folha::ferias {

namespace cf = folha::campos;
using movimento::ResultadoCorrida;

std::unique_ptr<FolhaFerias> CriarFolhaFerias(dados::TDM1 &dm1, dados::TDM2 &dm2, Table *setup,
                                              const QString &pastaDados, calculo::ContextoCalculo &contexto,
                                              common::Interacao &ui, calculo::PerguntaCalculo &pergunta)
{
    return std::make_unique<FolhaFerias>(contexto, TabelasDasFerias(dm1, dm2), movimento::TabelasDoMotor(dm1, dm2, setup),
                                         OrigemDasMedias(dm1, dm2, pastaDados), ui, pergunta);
}

QString MensagemSemFeriasNaCompetencia() { return QStringLiteral("Não há férias começando na competência."); }

platform::Result<ResultadoCorrida> CorridaFerias(movimento::ModulosCorrida &m, const movimento::PedidoCorrida &pedido,
                                                 common::Interacao &ui, calculo::PerguntaCalculo &pergunta)
{
    if (!calculo::CompetenciaValida(pedido.competencia))
        return platform::makeError(QStringLiteral("Competência inválida: ") + pedido.competencia);
    if (Status s = movimento::PosicionarEmpresa(m, pedido.empresa); !s)
        return s.error();
    if (Status s = AbrirTabelasFerias(m.dm1, m.dm2, m.abertura); !s)
        return s.error();
    // Também os funcionários que já estão em férias.
    movimento::FiltroFuncionariosCorrida filtro(m.dm2.Func);
    if (Status s = filtro.todos(); !s)
        return s.error();
    Table &func = m.dm2.Func;
    Table &registros = m.dm2.CFerias;
    const auto codigos = movimento::FuncionariosComRegistro(func, registros, pedido);
    if (!codigos)
        return codigos.error();
    ResultadoCorrida r;
    calculo::ContextoCalculo contexto;
    const auto umFuncionario = [&](const QString &codigo) -> Status {
        auto tem = movimento::RegistroDaCompetencia(registros, pedido.competencia);
        if (!tem)
            return tem.error();
        if (!*tem) {
            r.deixados.push_back({codigo, MensagemSemFeriasNaCompetencia()});
            return platform::ui::silentAbort();
        }
        const auto criada = CriarFolhaFerias(m.dm1, m.dm2, m.setup, m.pastaDados, contexto, ui, pergunta);
        FolhaFerias &folha = *criada;
        if (Status s = folha.AbrirNoRegistroAtual(); !s) {
            if (platform::ui::isSilentAbort(s))
                r.deixados.push_back({codigo, QStringLiteral("O registro de férias foi recusado.")});
            return s;
        }
        if (folha.Linhas().empty()) {
            if (Status s = folha.LancarVerbas(); !s)
                return s;
            r.lancados << codigo;
        }
        const Status s = folha.RecalcularVerbas();
        for (const calculo::LinhaDeixada &d : folha.moldura().LinhasDeixadas())
            r.linhasDeixadas.push_back(d);
        if (!s)
            return s;
        return folha.RatearTodasVerbas();
    };
    if (Status s = movimento::ParaCadaFuncionario(func, *codigos, r, umFuncionario); !s)
        return s.error();
    return r;
}

} // namespace folha::ferias
