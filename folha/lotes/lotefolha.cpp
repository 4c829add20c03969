#include "folha/lotes/lotefolha.h"

#include "common/tabelas/camposfolha.h"
#include "folha/movimento/aberturafolha.h"
#include "platform/errors/logfailure.h"

namespace folha::lotes {

namespace cf = folha::campos;
using movimento::FolhaPessoas;
using platform::Status;
using platform::db::Table;

QString CodigoDaLinha(const QString &linha)
{
    return linha.left(4).trimmed();
}

QString LinhaDaEmpresa(const QString &codigo, const QString &razaoSocial)
{
    return codigo.leftJustified(4, QLatin1Char(' ')) + QStringLiteral(" - ") + razaoSocial;
}

QString MensagemEmpresaNaoEncontrada()
{
    return QStringLiteral("Empresa não encontrada no cadastro de empresas.");
}

QString MensagemLoteCancelado()
{
    return QStringLiteral("Lote cancelado pelo usuário.");
}

QString MensagemErroLote(FolhaPessoas tipo)
{
    return tipo == FolhaPessoas::ProLabore ? QStringLiteral("Erro na geração da folha de pro-labore dos sócios.")
                                           : QStringLiteral("Erro na geração da folha de autonômos.");
}

QString MensagemSemCandidatas(FolhaPessoas tipo)
{
    return (tipo == FolhaPessoas::ProLabore ? QStringLiteral("Não existe empresa com sócios cadastrados.")
                                            : QStringLiteral("Não existe empresa com autonômos cadastrados."))
           + QStringLiteral("\r    Verifique o Cadastro de Empresas.     ");
}

ResultadoLote ParaCadaEmpresa(const QStringList &linhas, const std::function<bool(const QString &codigo)> &existe,
                              const std::function<platform::Result<QStringList>(const QString &codigo)> &umaEmpresa,
                              const QString &mensagemErro, const AndamentoLote &andamento)
{
    ResultadoLote r;
    if (andamento.inicio)
        andamento.inicio(int(linhas.size()));
    int passos = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString codigo = CodigoDaLinha(linhas.at(i));
        if (andamento.cancelado && andamento.cancelado()) {
            r.cancelado = true;
            for (qsizetype j = i; j < linhas.size(); ++j)
                r.puladas.push_back({CodigoDaLinha(linhas.at(j)), MensagemLoteCancelado()});
            break;
        }
        if (codigo.isEmpty() || !existe(codigo)) {
            r.puladas.push_back({codigo, MensagemEmpresaNaoEncontrada()});
        } else {
            const auto feito = umaEmpresa(codigo);
            if (feito.ok())
                r.feitas.push_back({codigo, *feito});
            else
                r.puladas.push_back({codigo, feito.error().text().isEmpty()
                                                 ? mensagemErro
                                                 : mensagemErro + QLatin1Char(' ') + feito.error().text()});
        }
        if (andamento.passo)
            andamento.passo(++passos, codigo);
    }
    return r;
}

namespace {

/// O cadastro de empresas volta, no fim, à empresa em que estava.
class VoltaEmpresa {
public:
    explicit VoltaEmpresa(movimento::ModulosCorrida &m)
        : m_m(m),
          m_codigo(m.dm1.Empresas.isActive() && !m.dm1.Empresas.isEmpty() ? m.dm1.Empresas.field(cf::Codigo).asString()
                                                                          : QString())
    {
    }
    ~VoltaEmpresa()
    {
        if (!m_codigo.isEmpty())
            platform::logFailure(movimento::PosicionarEmpresa(m_m, m_codigo), u"Lote: volta à empresa atual");
    }
    VoltaEmpresa(const VoltaEmpresa &) = delete;
    VoltaEmpresa &operator=(const VoltaEmpresa &) = delete;

private:
    movimento::ModulosCorrida &m_m;
    QString m_codigo;
};

} // namespace

platform::Result<QStringList> EmpresasCandidatas(movimento::ModulosCorrida &m, FolhaPessoas tipo)
{
    Table &empresas = m.dm1.Empresas;
    if (!empresas.isActive())
        if (Status s = empresas.open(); !s)
            return s.error();
    // As pessoas são detalhe do cadastro de empresas: andar nas empresas basta.
    Table &pessoas = tipo == FolhaPessoas::ProLabore ? m.dm2.Socios : m.dm2.Autonomos;
    if (!pessoas.isActive())
        if (Status s = pessoas.open(); !s)
            return s.error();
    const QString atual = empresas.isEmpty() ? QString() : empresas.field(cf::Codigo).asString();
    QStringList linhas;
    for (Status s = empresas.first(); !empresas.eof() && !empresas.isEmpty(); s = empresas.next()) {
        if (!s)
            return s.error();
        if (Status p = pessoas.first(); !p)
            return p.error();
        if (!pessoas.isEmpty())
            linhas << LinhaDaEmpresa(empresas.field(cf::Codigo).asString(),
                                     empresas.field(cf::Razao_Social).asString());
    }
    if (!atual.isEmpty())
        if (const auto achou = empresas.locate(cf::Codigo, {atual}); !achou)
            return achou.error();
    return linhas;
}

ResultadoLote LoteFolhaPessoas(movimento::ModulosCorrida &m, const QStringList &linhas, const QString &competencia,
                               FolhaPessoas tipo, bool dataPagamento, common::Interacao &ui,
                               const AndamentoLote &andamento)
{
    VoltaEmpresa volta(m);
    Table &folha = tipo == FolhaPessoas::ProLabore ? m.dm2.ProLabore : m.dm2.ServAuton;
    // As tabelas de taxas são do sistema, as mesmas para todas as empresas: a
    // pergunta vale para o lote todo.
    QStringList anteriores;
    if (Status s = movimento::AbrirTabelasFolha(tipo == FolhaPessoas::ProLabore ? movimento::AberturaFolha::ProLabore
                                                                                 : movimento::AberturaFolha::Autonomos,
                                                m.dm1, m.dm2, m.abertura);
        s) {
        anteriores = movimento::TabelasSemCompetencia(tipo, movimento::TabelasDasPessoas(tipo, m.dm1, m.dm2),
                                                      competencia);
        if (!movimento::ConfirmarTabelasAnteriores(anteriores, ui)) {
            ResultadoLote r;
            r.desistiu = true;
            return r;
        }
    }
    const auto existe = [&](const QString &codigo) {
        Table &empresas = m.dm1.Empresas;
        if (!empresas.isActive() && !empresas.open().ok())
            return false;
        const auto achou = empresas.locate(cf::Codigo, {codigo});
        return achou.ok() && *achou;
    };
    // As pessoas que já estavam na folha da competência (de um lote anterior).
    const auto jaNaFolha = [&](const QString &codigo) {
        QStringList nomes;
        if (!movimento::PosicionarEmpresa(m, codigo) || !folha.isActive())
            return nomes;
        for (Status s = folha.first(); s && !folha.eof() && !folha.isEmpty(); s = folha.next())
            if (folha.field(cf::Competencia_SemAcento).asString() == competencia)
                nomes << folha.field(cf::Nome).asString();
        return nomes;
    };
    const auto umaEmpresa = [&](const QString &codigo) -> platform::Result<QStringList> {
        const QStringList antes = jaNaFolha(codigo);
        auto r = movimento::CorridaPessoas(m, {codigo, competencia, {}}, tipo, dataPagamento, ui, false);
        if (folha.isEditing())
            platform::logFailure(folha.cancel(), u"Lote: linha da folha deixada pelo erro");
        if (!r.ok())
            return r.error();
        // Só as pessoas que este lote calculou contam na lista do fim.
        QStringList calculados = r->calculados;
        for (const QString &nome : antes)
            calculados.removeOne(nome);
        return calculados;
    };
    ResultadoLote r = ParaCadaEmpresa(linhas, existe, umaEmpresa, MensagemErroLote(tipo), andamento);
    for (EmpresaFeita &f : r.feitas)
        f.tabelasAnteriores = anteriores;
    return r;
}

QString TituloLote(FolhaPessoas tipo, const QString &competencia)
{
    return (tipo == FolhaPessoas::ProLabore ? QStringLiteral("Folha de pro-labore dos sócios")
                                            : QStringLiteral("Folha de autonômos"))
           + QStringLiteral(" - competência ") + competencia;
}

std::optional<ResultadoLote> ComandoLoteFolhaPessoas(movimento::ModulosCorrida &m, const QString &competencia,
                                                     FolhaPessoas tipo, bool dataPagamento, common::Interacao &ui,
                                                     const PassosComandoLote &passos)
{
    const auto candidatas = EmpresasCandidatas(m, tipo);
    if (!candidatas) {
        ui.erro(candidatas.error().text());
        return std::nullopt;
    }
    if (candidatas->isEmpty()) {
        ui.mostrar(common::Interacao::Tipo::Simples, MensagemSemCandidatas(tipo));
        return std::nullopt;
    }
    const auto escolhidas = passos.selecionar ? passos.selecionar(*candidatas) : std::optional<QStringList>();
    if (!escolhidas || escolhidas->isEmpty())
        return std::nullopt;
    // A ampulheta só depois da pergunta das tabelas, quando as empresas começam.
    bool ampulheta = false;
    AndamentoLote andamento = passos.andamento;
    andamento.inicio = [&ui, &ampulheta, inicio = passos.andamento.inicio](int total) {
        ui.ampulheta(true);
        ampulheta = true;
        if (inicio)
            inicio(total);
    };
    ResultadoLote r = LoteFolhaPessoas(m, *escolhidas, competencia, tipo, dataPagamento, ui, andamento);
    if (ampulheta)
        ui.ampulheta(false);
    if (r.desistiu)
        return std::nullopt;
    ui.mostrar(common::Interacao::Tipo::Simples, RelatorioLote(r, TituloLote(tipo, competencia)));
    return r;
}

QString RelatorioLote(const ResultadoLote &r, const QString &titulo)
{
    QStringList t;
    t << titulo;
    t << QStringLiteral("Empresas processadas: %1").arg(r.feitas.size());
    for (const EmpresaFeita &f : r.feitas) {
        QString linha = QStringLiteral("  %1 - %2 pessoa(s)").arg(f.empresa).arg(f.itens.size());
        if (!f.tabelasAnteriores.isEmpty())
            linha += QStringLiteral(" - com a última competência das tabelas: ") + f.tabelasAnteriores.join(u", ");
        t << linha;
    }
    t << QStringLiteral("Empresas não processadas: %1").arg(r.puladas.size());
    for (const EmpresaPulada &p : r.puladas)
        t << QStringLiteral("  %1 - %2").arg(p.empresa, p.motivo);
    if (r.cancelado)
        t << MensagemLoteCancelado();
    return t.join(u'\n');
}

} // namespace folha::lotes
