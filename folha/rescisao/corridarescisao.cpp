// A corrida da rescisão sem janela e a abertura das tabelas da folha de rescisão.
#include "folha/rescisao/corridarescisao.h"

#include "common/tabelas/camposfolha.h"
#include "folha/funcionarios/regrasfuncionarios.h"
#include "folha/movimento/aberturafolha.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <QDir>

namespace folha::rescisao {

namespace cf = folha::campos;
using movimento::ResultadoCorrida;
using movimento::TabelaAAbrir;

QString MensagemSemRescisaoNaCompetencia() { return QStringLiteral("Não há rescisão na competência."); }

Status AbrirTabelasRescisao(dados::TDM1 &dm1, dados::TDM2 &dm2, tabelas::AberturaTabelas &abertura,
                            TabelasPropriasRescisao &proprias)
{
    std::vector<TabelaAAbrir> lista = movimento::TabelasDeTaxas(dm2);
    lista.insert(lista.end(), {{&dm2.FunV, true, "FunV", "CODIGO EMPRESA FUNC"},
                               {&dm2.Paga, true, "Paga", "Codigo Funcionario"},
                               {&dm2.PagR, true, "PagR", "Codigo Funcionario"},
                               {&dm2.PgR, true, "PagR", "Codigo Funcionario"},
                               {&dm2.Adiantamento, true, "PagN", "Codigo Funcionario"},
                               {&dm2.Fech, true, "Fech", "Codigo funcionario"},
                               {&dm2.FechPGR, true, "PagR", ""},
                               {&dm2.CFerias, true, "Feri", ""},
                               {&dm2.Rescisao, true, "Resc", ""},
                               {&dm2.Verbas, false, "Verbas", "CODIGO INDEX"},
                               {&dm2.Dependentes, false, "Depen", ""},
                               {&dm2.PagF, true, "PagF", "Codigo Funcionario"},
                               {&dm2.PgF, true, "PagF", "Codigo Funcionario"},
                               {&dm2.Pg, true, "Paga", "Codigo Funcionario"},
                               {&proprias.PagaMensal, true, "Paga", ""},
                               {&proprias.Adian13, true, "PagD", ""},
                               {&proprias.Adian13Ferias, true, "PagF", ""}});
    // As tabelas próprias voltam a ser lidas a cada abertura (outra empresa, outro mês).
    for (Table *t : {&proprias.PagaMensal, &proprias.Adian13, &proprias.Adian13Ferias})
        t->close();
    if (Status s = movimento::AbrirTabelasESalarios(lista, dm1, abertura); !s)
        return s;
    for (Table *t : {&dm2.CodPVerb, &dm2.Verb, &dm1.Afastam, &dm1.GRFC})
        if (!t->isActive())
            if (Status s = t->open(); !s)
                return s;
    return {};
}

std::unique_ptr<FolhaRescisao> CriarFolhaRescisao(dados::TDM1 &dm1, dados::TDM2 &dm2, Table *setup,
                                                  TabelasPropriasRescisao &proprias, calculo::ContextoCalculo &contexto,
                                                  common::Interacao &ui, calculo::PerguntaCalculo &pergunta)
{
    TabelasRescisao t;
    t.PagR = &dm2.PagR;
    t.Func = &dm2.Func;
    t.Verbas = &dm2.Verbas;
    t.CodPVerb = &dm2.CodPVerb;
    t.Verb = &dm2.Verb;
    t.Rescisao = &dm2.Rescisao;
    t.Empresas = &dm1.Empresas;
    calculo::TabelasCalculo tc = movimento::TabelasDoMotor(dm1, dm2, setup);
    tc.Adian13 = &proprias.Adian13;
    tc.Adian13Ferias = &proprias.Adian13Ferias;
    return std::make_unique<FolhaRescisao>(contexto, t, tc, ui, pergunta);
}

platform::Result<ResultadoCorrida> CorridaRescisao(movimento::ModulosCorrida &m, const movimento::PedidoCorrida &pedido,
                                                   common::Interacao &ui, calculo::PerguntaCalculo &pergunta)
{
    if (!calculo::CompetenciaValida(pedido.competencia))
        return platform::makeError(QStringLiteral("Competência inválida: ") + pedido.competencia);
    if (Status s = movimento::PosicionarEmpresa(m, pedido.empresa); !s)
        return s.error();
    TabelasPropriasRescisao proprias(m.dm2.Func.session());
    if (Status s = AbrirTabelasRescisao(m.dm1, m.dm2, m.abertura, proprias); !s)
        return s.error();
    movimento::FiltroFuncionariosCorrida filtro(m.dm2.Func);
    if (Status s = filtro.todos(); !s)
        return s.error();
    Table &func = m.dm2.Func;
    Table &rescisoes = m.dm2.Rescisao;
    const auto codigos = movimento::FuncionariosComRegistro(func, rescisoes, pedido);
    if (!codigos)
        return codigos.error();
    ResultadoCorrida r;
    const QString empresa = pedido.empresa;
    const QString pastaEmpresa = QDir(m.pastaDados).filePath(empresa);
    const auto umFuncionario = [&](const QString &codigo) -> Status {
        auto tem = movimento::RegistroDaCompetencia(rescisoes, pedido.competencia);
        if (!tem)
            return tem.error();
        if (!*tem) {
            r.deixados.push_back({codigo, MensagemSemRescisaoNaCompetencia()});
            return platform::ui::silentAbort();
        }
        // Um afastamento antes da admissão não é gravado como demissão, como no diálogo.
        const QString recusa = funcionarios::RecusaDemissao(func.field(cf::Data_de_admissao).asDate(),
                                                            rescisoes.field(cf::Data_do_Afastamento).asDate());
        if (!recusa.isEmpty()) {
            r.deixados.push_back({codigo, recusa});
            return platform::ui::silentAbort();
        }
        // "&Verbas" do diálogo: o funcionário demitido e gravado.
        auto competencia =
            PrepararVerbasEGravarDemissao({&rescisoes, &func, &m.dm1.Afastam, &m.dm2.PagR, &m.dm2.Fech}, ui);
        if (!competencia)
            return competencia.error();
        calculo::ContextoCalculo contexto;
        contexto.IniciarJanela();
        auto folha = CriarFolhaRescisao(m.dm1, m.dm2, m.setup, proprias, contexto, ui, pergunta);
        if (Status s = folha->AplicarCompetencia(*competencia); !s)
            return s;
        // O saldo de salário e o aviso, como a janela os acerta ao se mostrar.
        const QString anterior = CompetenciaAnterior(*competencia);
        auto teve = TeveFolhaSalariosNaCompetencia(func.session(), pastaEmpresa, empresa, codigo, anterior);
        if (!teve)
            return teve.error();
        folha->AcertarSaldoSalario(*teve);
        return movimento::CalcularNaMoldura(folha->moldura(), codigo, r);
    };
    if (Status s = movimento::ParaCadaFuncionario(func, *codigos, r, umFuncionario); !s)
        return s.error();
    return r;
}

} // namespace folha::rescisao
