// As corridas das folhas sem janela e o que elas repartem.
#include "folha/movimento/corridafolha.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/movimento/aberturafolha.h"
#include "folha/movimento/adiantamento.h"
#include "folha/movimento/afastamentosfolha.h"
#include "folha/shell/competencia.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <QSet>

namespace folha::movimento {

namespace cf = folha::campos;

QString MensagemFuncionarioForaDaLista()
{
    return QStringLiteral("O funcionário não está na lista da competência (inativo ou de outra empresa).");
}

Status PosicionarEmpresa(ModulosCorrida &m, const QString &empresa)
{
    if (!common::tabelas::CodigoEmpresaValido(empresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + empresa,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    Table &empresas = m.dm1.Empresas;
    if (!empresas.isActive())
        if (Status s = empresas.open(); !s)
            return s;
    const auto achou = empresas.locate(cf::Codigo, {empresa});
    if (!achou)
        return achou.error();
    if (!*achou)
        return platform::makeError(QStringLiteral("A empresa %1 não está cadastrada.").arg(empresa));
    if (Status s = m.dm2.ApontarEmpresa(empresa); !s)
        return s;
    if (!m.dm2.Func.isActive())
        return m.dm2.Func.open();
    return {};
}

FiltroFuncionariosCorrida::FiltroFuncionariosCorrida(Table &func)
    : m_func(func), m_filtro(func.filter()), m_ligado(func.isFiltered())
{
}

FiltroFuncionariosCorrida::~FiltroFuncionariosCorrida()
{
    platform::logFailure(m_func.setFilter(m_filtro), u"Folha: filtro dos funcionários");
    platform::logFailure(m_func.setFiltered(m_ligado), u"Folha: filtro dos funcionários");
}

Status FiltroFuncionariosCorrida::competencia(const QString &comp)
{
    if (Status s = m_func.setFilter(comp.isEmpty() ? m_filtro : shell::FiltroFuncionariosCompetencia(comp)); !s)
        return s;
    if (Status s = m_func.setFiltered(true); !s)
        return s;
    return m_func.isActive() && !m_func.isEmpty() ? m_func.first() : Status();
}

platform::Result<bool> FiltroFuncionariosCorrida::competencia(const QString &comp, const QString &funcionario)
{
    if (Status s = competencia(comp); !s)
        return s.error();
    if (funcionario.isEmpty() || !m_func.isActive() || m_func.isEmpty())
        return false;
    if (m_func.field(cf::Codigo_do_funcionario).asString() == funcionario)
        return true;
    return m_func.locate(cf::Codigo_do_funcionario, {funcionario});
}

Status FiltroFuncionariosCorrida::todos()
{
    if (Status s = m_func.setFiltered(false); !s)
        return s;
    return m_func.isActive() && !m_func.isEmpty() ? m_func.first() : Status();
}

Status ParaCadaFuncionario(Table &func, const QStringList &funcionarios, ResultadoCorrida &resultado,
                           const std::function<Status(const QString &)> &umFuncionario)
{
    // Os códigos a calcular, lidos antes: o cálculo de um funcionário pode mexer na lista.
    QStringList codigos = funcionarios;
    // Lida a lista inteira, cada código guarda a marca da sua linha: a volta a ela é
    // direta, sem procurar o código entre os funcionários de todas as empresas. Uma
    // linha que saiu da lista ou mudou de código, ou um código repetido, é procurado.
    std::vector<platform::db::Bookmark> marcas;
    if (codigos.isEmpty() && func.isActive() && !func.isEmpty()) {
        for (Status s = func.first(); !func.eof(); s = func.next()) {
            if (!s)
                return s;
            codigos << func.field(cf::Codigo_do_funcionario).asString();
            marcas.push_back(func.bookmark());
        }
        if (QSet<QString>(codigos.cbegin(), codigos.cend()).size() != codigos.size())
            marcas.clear();
    }
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        const QString &codigo = codigos.at(i);
        platform::Result<bool> achou = false;
        if (!marcas.empty() && marcas[std::size_t(i)].isValid() && func.gotoBookmark(marcas[std::size_t(i)]).ok())
            achou = func.field(cf::Codigo_do_funcionario).asString() == codigo;
        if (!*achou)
            achou = func.locate(cf::Codigo_do_funcionario, {codigo});
        if (!achou)
            return achou.error();
        if (!*achou) {
            resultado.deixados.push_back({codigo, MensagemFuncionarioForaDaLista()});
            continue;
        }
        const Status s = umFuncionario(codigo);
        if (s) {
            resultado.calculados << codigo;
            continue;
        }
        if (platform::ui::isSilentAbort(s) && !resultado.deixados.empty() && resultado.deixados.back().funcionario == codigo)
            continue;  // já anotado com o motivo
        if (platform::ui::isSilentAbort(s))
            return s;  // o usuário cancelou
        resultado.deixados.push_back({codigo, s.error().text()});
    }
    return {};
}

platform::Result<bool> RegistroDaCompetencia(Table &registros, const QString &competencia)
{
    if (!registros.isActive() || registros.isEmpty())
        return false;
    for (Status s = registros.first(); !registros.eof(); s = registros.next()) {
        if (!s)
            return s.error();
        if (registros.field(cf::Competencia_SemAcento).asString().trimmed() == competencia)
            return true;
    }
    return false;
}

platform::Result<QStringList> FuncionariosComRegistro(Table &func, Table &registros, const PedidoCorrida &pedido)
{
    if (!pedido.funcionarios.isEmpty())
        return pedido.funcionarios;
    QStringList codigos;
    for (Status s = func.first(); !func.eof() && !func.isEmpty(); s = func.next()) {
        if (!s)
            return s.error();
        auto tem = RegistroDaCompetencia(registros, pedido.competencia);
        if (!tem)
            return tem.error();
        if (*tem)
            codigos << func.field(cf::Codigo_do_funcionario).asString();
    }
    return codigos;
}

Status CalcularNaMoldura(FolhaMovimento &moldura, const QString &funcionario, ResultadoCorrida &resultado)
{
    if (!moldura.TemLinhas()) {
        if (Status s = moldura.LancarVerbas(); !s) {
            // As recusas do lançamento (funcionário inativo) já falaram com o usuário.
            if (platform::ui::isSilentAbort(s))
                resultado.deixados.push_back({funcionario, QStringLiteral("As verbas padrão não foram lançadas.")});
            return s;
        }
        resultado.lancados << funcionario;
    }
    const Status s = moldura.RecalcularVerbas();
    for (const calculo::LinhaDeixada &d : moldura.LinhasDeixadas())
        resultado.linhasDeixadas.push_back(d);
    // Uma pergunta cancelada para a corrida inteira, não só este funcionário.
    if (s && moldura.contexto().Cancelado)
        return platform::ui::silentAbort();
    return s;
}

platform::Result<FolhaPagamentoAberta> AbrirFolhaPagamento(ModulosCorrida &m, TipoFolha tipo,
                                                          const QString &competencia,
                                                          calculo::ContextoCalculo &contexto, common::Interacao &ui,
                                                          calculo::PerguntaCalculo &pergunta)
{
    if (tipo != TipoFolha::Mensal && tipo != TipoFolha::Semanal)
        return platform::makeError(QStringLiteral("Esta entrada calcula só a folha mensal e a semanal/quinzenal."));
    if (Status s = AbrirTabelasFolha(tipo == TipoFolha::Mensal ? AberturaFolha::Mensal : AberturaFolha::Semanal, m.dm1,
                                     m.dm2, m.abertura);
        !s)
        return s.error();
    if (!m.dm2.Func.isActive())
        if (Status s = m.dm2.Func.open(); !s)
            return s.error();
    FolhaPagamentoAberta f;
    f.filtro = std::make_unique<FiltroFuncionariosCorrida>(m.dm2.Func);
    if (Status s = f.filtro->competencia(competencia); !s)
        return s.error();
    f.moldura = std::make_unique<FolhaMovimento>(tipo, contexto, TabelasDaFolha(tipo, m.dm1, m.dm2),
                                                 TabelasDoMotor(m.dm1, m.dm2, m.setup), ui, pergunta);
    if (Status s = f.moldura->AplicarCompetencia(competencia); !s)
        return s.error();
    // Ao abrir, cada funcionário recebe o afastamento e o salário-maternidade que
    // cruzam a competência: o cálculo e a tela leem os do cadastro.
    if (!m.dm1.Afastam.isActive())
        if (Status s = m.dm1.Afastam.open(); !s)
            return s.error();
    if (Status s = CopiarAfastamentosDaLista(m.dm2.Func, m.dm1.Afastam, competencia, ui); !s)
        return s.error();
    return f;
}

platform::Result<ResultadoCorrida> CorridaFolhaPagamento(ModulosCorrida &m, const PedidoCorrida &pedido, TipoFolha tipo,
                                                         common::Interacao &ui, calculo::PerguntaCalculo &pergunta,
                                                         const IntervaloCorrida &intervalo)
{
    if (!calculo::CompetenciaValida(pedido.competencia))
        return platform::makeError(QStringLiteral("Competência inválida: ") + pedido.competencia);
    if (Status s = PosicionarEmpresa(m, pedido.empresa); !s)
        return s.error();
    calculo::ContextoCalculo contexto;
    auto aberta = AbrirFolhaPagamento(m, tipo, pedido.competencia, contexto, ui, pergunta);
    if (!aberta)
        return aberta.error();
    FolhaMovimento &moldura = *aberta->moldura;
    if (tipo == TipoFolha::Semanal) {
        // O intervalo pedido, entre os da competência.
        Table &pagc = m.dm2.PagC;
        bool achou = false;
        for (Status s = pagc.first(); !pagc.eof() && !pagc.isEmpty(); s = pagc.next()) {
            if (!s)
                return s.error();
            if (pagc.field(cf::DiaInic).asString() == intervalo.diaInicial
                && pagc.field(cf::DiaFinl).asString() == intervalo.diaFinal) {
                achou = true;
                break;
            }
        }
        if (!achou)
            return platform::makeError(FolhaMovimento::MensagemSemIntervalo(),
                                       QStringLiteral("Intervalo %1 a %2 da competência %3")
                                           .arg(intervalo.diaInicial, intervalo.diaFinal, pedido.competencia));
        if (Status s = moldura.FiltrarIntervalo(); !s)
            return s.error();
    }
    ResultadoCorrida r;
    // As taxas da competência são lidas uma vez na corrida (a moldura é só dela).
    moldura.ManterTaxasDaCorrida(true);
    // As linhas recalculadas da empresa numa transação só: gravadas todas ou nenhuma
    // (uma parada no meio volta às linhas de antes na abertura seguinte), e uma
    // gravação no disco por empresa, não uma por linha. O cancelamento pelo usuário
    // guarda o que já foi calculado, como guardava linha a linha.
    Table &linhas = tipo == TipoFolha::Mensal ? m.dm2.Paga : m.dm2.PagQ;
    platform::db::Transaction transacao(linhas);
    if (!transacao.status())
        return transacao.status().error();
    const auto desfazer = [&](const Status &falha) {
        transacao.rollback();
        platform::logFailure(linhas.refresh(), u"Corrida da folha: relê as linhas desfeitas");
        return falha.error();
    };
    const Status s = ParaCadaFuncionario(m.dm2.Func, pedido.funcionarios, r,
                                         [&](const QString &codigo) { return CalcularNaMoldura(moldura, codigo, r); });
    if (!s && !platform::ui::isSilentAbort(s))
        return desfazer(s);
    if (Status gravada = transacao.commit(); !gravada)
        return desfazer(gravada);
    if (!s)
        return s.error();
    return r;
}

platform::Result<ResultadoCorrida> CorridaAdiantamento(ModulosCorrida &m, const PedidoCorrida &pedido,
                                                       const QString &percentual, int dias)
{
    if (!calculo::CompetenciaValida(pedido.competencia))
        return platform::makeError(QStringLiteral("Competência inválida: ") + pedido.competencia);
    if (Status s = PosicionarEmpresa(m, pedido.empresa); !s)
        return s.error();
    if (Status s = AbrirTabelasFolha(AberturaFolha::Adiantamento, m.dm1, m.dm2, m.abertura); !s)
        return s.error();
    FiltroFuncionariosCorrida filtro(m.dm2.Func);
    if (Status s = filtro.competencia(pedido.competencia); !s)
        return s.error();
    const TabelasAdiantamento t = TabelasDoAdiantamento(m.dm1, m.dm2);
    ResultadoCorrida r;
    if (pedido.funcionarios.isEmpty()) {
        if (Status s = GerarAdiantamento(t, pedido.competencia, percentual, true); !s)
            return s.error();
        for (Status s = m.dm2.Func.first(); !m.dm2.Func.eof() && !m.dm2.Func.isEmpty(); s = m.dm2.Func.next())
            r.calculados << m.dm2.Func.field(cf::Codigo_do_funcionario).asString();
        return r;
    }
    if (Status s = ParaCadaFuncionario(m.dm2.Func, pedido.funcionarios, r,
                                       [&](const QString &) {
                                           return GerarAdiantamento(t, pedido.competencia, percentual, false, dias);
                                       });
        !s)
        return s.error();
    return r;
}

platform::Result<ResultadoCorrida> CorridaPessoas(ModulosCorrida &m, const PedidoCorrida &pedido, FolhaPessoas tipo,
                                                  bool dataPagamento, common::Interacao &ui, bool perguntarTabelas)
{
    if (!calculo::CompetenciaValida(pedido.competencia))
        return platform::makeError(QStringLiteral("Competência inválida: ") + pedido.competencia);
    if (Status s = PosicionarEmpresa(m, pedido.empresa); !s)
        return s.error();
    const bool proLabore = tipo == FolhaPessoas::ProLabore;
    if (Status s = AbrirTabelasFolha(proLabore ? AberturaFolha::ProLabore : AberturaFolha::Autonomos, m.dm1, m.dm2,
                                     m.abertura);
        !s)
        return s.error();
    const TabelasPessoas t = TabelasDasPessoas(tipo, m.dm1, m.dm2);
    if (Status s = perguntarTabelas ? GerarFolhaPessoas(tipo, t, pedido.competencia, dataPagamento, ui)
                                    : GravarFolhaPessoas(tipo, t, pedido.competencia, dataPagamento);
        !s)
        return s.error();
    ResultadoCorrida r;
    Table &folha = *t.Folha;
    for (Status s = folha.first(); !folha.eof() && !folha.isEmpty(); s = folha.next())
        if (folha.field(cf::Competencia_SemAcento).asString() == pedido.competencia)
            r.calculados << folha.field(cf::Nome).asString();
    return r;
}

} // namespace folha::movimento
