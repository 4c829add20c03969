// A moldura das folhas de pagamento sem janela.
#include "folha/movimento/folhamovimento.h"

#include "common/tabelas/camposfolha.h"
#include "folha/calculo/numeroscalculo.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <set>

namespace folha::movimento {

namespace cf = folha::campos;
using platform::db::Dataset;
using platform::db::Transaction;

namespace {

// A missing column and an empty value both come back as an empty string, so callers can read
// optional columns without testing for them first.
QString textoDe(Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString() : QString();
}

// A full copy of the current row, which lets IncluirNovaVerba delete the row and write it again
// later. Valor and Base de Cálculo are kept as raw variants, so a null survives until anexarLinha
// turns it into zero.
LinhaItem lerLinhaItem(Table &t)
{
    LinhaItem l;
    l.verba = textoDe(t, cf::Codigo_da_verba_SemAcento);
    l.descricao = textoDe(t, cf::Descricao_da_verba);
    l.provDesc = textoDe(t, cf::Provento_Desconto);
    l.rotina = textoDe(t, cf::Codigo_rotina_mensal);
    l.instrucao = textoDe(t, cf::Instrucao);
    l.referencia = textoDe(t, cf::Referencia);
    l.centroCusto = textoDe(t, cf::Centro_de_Custo);
    l.setor = textoDe(t, cf::Setor);
    l.valor = t.field(cf::Valor).value();
    l.base = t.field(cf::Base_de_Calculo).value();
    return l;
}

/// O código da verba lido como número inteiro (o que não é número vale zero).
int codigoNumerico(const QString &codigo)
{
    // Spaces around the code are ignored and leading zeros drop out: "0205" gives 205. A code such
    // as "A12" gives 0, so it counts as lower than any positive code when a new line looks for its
    // place.
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? n : 0;
}

/// Um dia de intervalo digitado: dois algarismos de 01 a 31.
std::optional<int> diaDeIntervalo(const QString &dia)
{
    // The width is checked as well as the value because FiltrarIntervalo compares days as text:
    // "7" would sort after "10", while "07" sorts before it.
    if (dia.size() != 2 || !dia.at(0).isDigit() || !dia.at(1).isDigit())
        return std::nullopt;
    const int d = dia.toInt();
    if (d < 1 || d > 31)
        return std::nullopt;
    return d;
}

} // namespace

QString FolhaMovimento::MensagemSemIntervalo() { return QStringLiteral("Primeiramente, informe o intervalo de dias."); }
QString FolhaMovimento::MensagemExcluaVerbas() { return QStringLiteral("Primeiramente exclua as verbas atuais."); }
QString FolhaMovimento::MensagemVerbasForaDoCadastro(const QStringList &codigos)
{
    return QStringLiteral("Verbas que não estão no cadastro de verbas e não foram lançadas: %1.")
        .arg(codigos.join(QStringLiteral(", ")));
}

QString FolhaMovimento::MensagemInativo() { return QStringLiteral("Este funcionário está inativo"); }

// Plugs the table of lines into the engine slot that belongs to the payroll type, completes the
// engine's other tables, creates the engine and hooks the table events. The hooks capture this
// object, so it must stay at the same address until the destructor puts the previous handlers
// back.
FolhaMovimento::FolhaMovimento(TipoFolha tipo, calculo::ContextoCalculo &contexto, TabelasMovimento tabelas,
                               calculo::TabelasCalculo tabelasCalculo, common::Interacao &ui,
                               calculo::PerguntaCalculo &pergunta)
    : m_tipo(tipo), m_ctx(contexto), m_t(tabelas), m_tc(tabelasCalculo), m_ui(ui), m_pergunta(pergunta)
{
    if (m_tipo == TipoFolha::Mensal)
        m_tc.Paga = m_t.Linhas;
    else if (m_tipo == TipoFolha::Ferias)
        m_tc.PgF2 = m_t.Linhas;
    else if (m_tipo == TipoFolha::Rescisao)
        m_tc.PagR = m_t.Linhas;
    else {
        // The weekly/fortnightly payroll is the remaining case, and the only one that also hands
        // the engine its table of intervals.
        m_tc.PagQ = m_t.Linhas;
        m_tc.PagC = m_t.PagC;
    }
    // A table the caller already placed in the engine's set is kept; from here on only the empty
    // slots receive the one used by the payroll itself.
    if (!m_tc.Func)
        m_tc.Func = m_t.Func;
    if (!m_tc.Verbas)
        m_tc.Verbas = m_t.Verbas;
    if (!m_tc.Empresas)
        m_tc.Empresas = m_t.Empresas;
    if (!m_tc.PontoEletronico)
        m_tc.PontoEletronico = m_t.PontoEletronico;
    if (!m_tc.CFerias)
        m_tc.CFerias = m_t.CFerias;
    // Placeholder until AplicarCompetencia runs. Its two characters fail the length test in the
    // afterInsert hook below, so "00" is not written into a new row.
    m_janela.PanelCompetencia = QStringLiteral("00");
    // The engine receives lancar() and not LancarVerbas(): the public recalculation methods have
    // already run GuardaIntervalo before handing control over, so the interval is not checked a
    // second time.
    m_janela.LancarVerbas = [this] { return lancar(); };
    const calculo::Motor motor = m_tipo == TipoFolha::Mensal     ? calculo::Motor::CalcVerb
                                 : m_tipo == TipoFolha::Ferias   ? calculo::Motor::CalcFeri
                                 : m_tipo == TipoFolha::Rescisao ? calculo::Motor::CalcResc
                                                                 : calculo::Motor::CalcVrbM;
    m_motor = std::make_unique<calculo::MotorCalculo>(motor, m_ctx, m_tc, m_janela, m_ui, m_pergunta);
    m_ctx.IniciarJanela();
    if (m_t.Linhas) {
        // Uma linha nova da grade é da competência que a janela mostra: sem ela, a linha
        // gravada sumiria da janela e ficaria no arquivo sem competência.
        m_depoisIncluirLinha = m_t.Linhas->events().afterInsert;
        // The handler that was there before runs first, and its failure stops the insertion. The
        // competence is then filled in only if that handler left it empty.
        m_t.Linhas->events().afterInsert = [this](Dataset &ds) {
            if (m_depoisIncluirLinha)
                if (Status s = m_depoisIncluirLinha(ds); !s)
                    return s;
            platform::db::Field *c = ds.findField(cf::Competencia_SemAcento);
            if (c && c->asString().isEmpty() && competencia().size() == 5)
                c->setAsString(competencia());
            return Status();
        };
    }
    if (m_tipo == TipoFolha::Semanal && m_t.PagC) {
        // Os dias de um intervalo são conferidos antes de gravar, além da regra do módulo.
        m_antesGravarIntervalo = m_t.PagC->events().beforePost;
        // The order matters: an interval refused by the check does not reach the module's own
        // rule, and an accepted one still has to satisfy it.
        m_t.PagC->events().beforePost = [this](Dataset &ds) {
            if (Status s = conferirIntervaloAoGravar(ds); !s)
                return s;
            return m_antesGravarIntervalo ? m_antesGravarIntervalo(ds) : Status();
        };
    }
}

// For payrolls that bring their own engine and their own way of launching lines. It builds
// everything as a monthly payroll, so the lines go into the Paga slot and the monthly hooks apply,
// and then replaces the engine.
FolhaMovimento::FolhaMovimento(calculo::Motor motor, std::function<Status()> lancamentoSemRecusas,
                               calculo::ContextoCalculo &contexto, TabelasMovimento tabelas,
                               calculo::TabelasCalculo tabelasCalculo, common::Interacao &ui,
                               calculo::PerguntaCalculo &pergunta)
    : FolhaMovimento(TipoFolha::Mensal, contexto, std::move(tabelas), std::move(tabelasCalculo), ui, pergunta)
{
    // Once this is set, lancar() hands over to it at once and none of the refusals or launching
    // steps there are run.
    m_lancamentoSemRecusas = std::move(lancamentoSemRecusas);
    m_motor = std::make_unique<calculo::MotorCalculo>(motor, m_ctx, m_tc, m_janela, m_ui, m_pergunta);
}

// The tables belong to the caller and may go on being used, so the handlers that point to this
// object have to leave with it. Two of these objects on the same table must be destroyed in the
// reverse order of creation, since each puts back the handler it found.
FolhaMovimento::~FolhaMovimento()
{
    if (m_t.Linhas)
        m_t.Linhas->events().afterInsert = m_depoisIncluirLinha;
    if (m_tipo == TipoFolha::Semanal && m_t.PagC)
        m_t.PagC->events().beforePost = m_antesGravarIntervalo;
    // The interval predicate also captures this object. A destructor has no Status to return, so a
    // failure here is only logged.
    if (m_t.Linhas && m_filtroIntervalo)
        platform::logFailure(m_t.Linhas->setFilterCallback({}), u"Folha: filtro do intervalo");
}

// A null, closed or empty table gives an empty string, so callers can compare the result directly
// without checking the table first.
QString FolhaMovimento::campoTexto(Table *t, const QString &campo) const
{
    return t && t->isActive() && !t->isEmpty() ? textoDe(*t, campo) : QString();
}

// Moves the whole payroll to another competence. In the weekly/fortnightly one the intervals are
// filtered before the lines, because FiltrarIntervalo at the end takes its days from the current
// interval row.
Status FolhaMovimento::AplicarCompetencia(const QString &competencia)
{
    // Checked before anything changes: a refused value leaves the panel and the filters as they
    // were.
    if (!calculo::CompetenciaValida(competencia))
        return platform::makeError(QStringLiteral("Competência inválida: %1").arg(competencia));
    m_janela.PanelCompetencia = competencia;
    // A competência foi conferida acima: só algarismos e a barra entram no filtro.
    const QString filtro = QStringLiteral("(%1 = '%2')").arg(cf::Competencia_SemAcento, competencia);
    if (m_tipo == TipoFolha::Semanal && m_t.PagC) {
        if (Status s = m_t.PagC->setFilter(filtro); !s)
            return s;
        if (Status s = m_t.PagC->setFiltered(true); !s)
            return s;
        // Settles on the first interval of the competence, whose days FiltrarIntervalo will apply
        // to the lines.
        if (m_t.PagC->isActive())
            if (Status s = m_t.PagC->first(); !s)
                return s;
    }
    if (Status s = m_t.Linhas->setFilter(filtro); !s)
        return s;
    // As férias que o INSS do motor lê: as da competência, nas duas folhas.
    if (m_tc.PagF && m_tc.PagF != m_t.Linhas) {
        // Skipped when the payroll's own lines are this same table, as in the vacation payroll,
        // since they receive the filter anyway.
        if (Status s = m_tc.PagF->setFilter(filtro); !s)
            return s;
        if (Status s = m_tc.PagF->setFiltered(true); !s)
            return s;
    }
    if (Status s = m_t.Linhas->setFiltered(true); !s)
        return s;
    if (m_tipo == TipoFolha::Semanal)
        return FiltrarIntervalo();
    return {};
}

// Copies the days of the current interval into m_diaInic and m_diaFinl and limits the lines to
// them. anexarLinha writes the same two values into new rows, so a row it adds falls inside the
// interval being shown.
Status FolhaMovimento::FiltrarIntervalo()
{
    Table *pagc = m_t.PagC;
    const bool temIntervalo = pagc && pagc->isActive() && !pagc->isEmpty();
    const QString diaInic = temIntervalo ? textoDe(*pagc, cf::DiaInic) : QString();
    const QString diaFinl = temIntervalo ? textoDe(*pagc, cf::DiaFinl) : QString();
    // O intervalo já aplicado: filtrar de novo levaria as linhas à primeira sem que a
    // grade mostrasse, e o recálculo iria para outra linha. A linha atual fica.
    if (m_filtroIntervalo && diaInic == m_diaInic && diaFinl == m_diaFinl)
        return {};
    // The days are stored before the predicate is installed because it reads these members each
    // time it tests a row. The flag separates "no interval applied yet" from "applied with empty
    // days", which the strings alone could not tell apart.
    m_diaInic = diaInic;
    m_diaFinl = diaFinl;
    m_filtroIntervalo = true;
    // With no interval registered the day restriction is lifted. The operations that change lines
    // are still stopped, by GuardaIntervalo.
    if (!temIntervalo)
        return m_t.Linhas->setFilterCallback({});
    // Os dias entram por um predicado, nunca no texto do filtro.
    return m_t.Linhas->setFilterCallback([this](Dataset &ds) {
        // Text comparison works because the days have two digits. For the interval "01" to "15", a
        // row of "08" to "14" stays and one of "10" to "20" goes, since a row must fit entirely
        // inside.
        return textoDe(ds, cf::DiaInic) >= m_diaInic && textoDe(ds, cf::DiaFinl) <= m_diaFinl;
    });
}

// An empty optional means the interval is accepted. Equal days are valid, so "15" to "15" is an
// interval of one day.
std::optional<QString> FolhaMovimento::ErroIntervalo(const QString &diaInicial, const QString &diaFinal)
{
    const auto ini = diaDeIntervalo(diaInicial);
    const auto fim = diaDeIntervalo(diaFinal);
    if (!ini || !fim)
        return QStringLiteral("Informe os dias do intervalo com dois algarismos, de 01 a 31.");
    if (*ini > *fim)
        return QStringLiteral("O dia inicial do intervalo não pode ser depois do dia final.");
    return std::nullopt;
}

// Runs inside beforePost, for a new interval and for an edited one. The user is told the reason
// here, and the returned error is what keeps the row from being written.
Status FolhaMovimento::conferirIntervaloAoGravar(Dataset &ds)
{
    // Um intervalo novo é da competência da folha.
    if (platform::db::Field *c = ds.findField(cf::Competencia_SemAcento); c && c->asString().isEmpty())
        c->setAsString(competencia());
    if (auto erro = ErroIntervalo(textoDe(ds, cf::DiaInic), textoDe(ds, cf::DiaFinl))) {
        m_ui.informar(*erro);
        return platform::db::abortError();
    }
    return {};
}

// The public operations on lines call this first. Other payroll types pass straight through; the
// weekly/fortnightly one needs an interval, because the lines are read and written with its days.
Status FolhaMovimento::GuardaIntervalo()
{
    if (m_tipo != TipoFolha::Semanal)
        return {};
    if (!m_t.PagC || !m_t.PagC->isActive() || m_t.PagC->isEmpty()) {
        m_ui.informar(MensagemSemIntervalo());
        return platform::ui::silentAbort();
    }
    // An interval still being typed is posted first, which runs the checks of beforePost. The
    // lines are then filtered again, since its days may have changed.
    if (m_t.PagC->isEditing()) {
        if (Status s = m_t.PagC->post(); !s)
            return s;
        return FiltrarIntervalo();
    }
    return {};
}

bool FolhaMovimento::TemLinhas()
{
    return m_t.Linhas && m_t.Linhas->isActive() && !m_t.Linhas->isEmpty();
}

// Walks the rows the filters leave in view, in table order, and then returns to the row that was
// current, so callers do not see the cursor move. Failing to return is logged and the list is
// still delivered.
std::vector<LinhaItem> FolhaMovimento::LinhasDoFuncionario()
{
    std::vector<LinhaItem> r;
    if (!TemLinhas())
        return r;
    Table &t = *m_t.Linhas;
    const auto marca = t.bookmark();
    for (Status s = t.first(); s && !t.eof(); s = t.next())
        r.push_back(lerLinhaItem(t));
    if (marca.isValid())
        platform::logFailure(t.gotoBookmark(marca), u"Folha: volta à linha atual");
    return r;
}

// Besides answering, it leaves the verba table on the row found, and callers read description,
// type and routine from there right afterwards. A lookup error counts as not found.
bool FolhaMovimento::localizarVerba(const QString &codigo)
{
    if (!m_t.Verbas || !m_t.Verbas->isActive())
        return false;
    auto r = m_t.Verbas->locate(cf::Codigo_SemAcento, {codigo});
    return r.ok() && *r;
}

// Adds one row at the end, taking the competence, the employee and the interval from the current
// state and the rest from the item. The ID is not part of the item, so a row that is deleted and
// appended again does not carry its old one over. Grouping several rows in a transaction is up to
// the caller.
Status FolhaMovimento::anexarLinha(const LinhaItem &l)
{
    Table &t = *m_t.Linhas;
    if (Status s = t.append(); !s)
        return s;
    t.field(cf::Competencia_SemAcento).setAsString(competencia());
    t.field(cf::Codigo_do_funcionario_SemAcento).setAsString(campoTexto(m_t.Func, cf::Codigo_do_funcionario));
    if (m_tipo == TipoFolha::Semanal) {
        t.field(cf::DiaInic).setAsString(m_diaInic);
        t.field(cf::DiaFinl).setAsString(m_diaFinl);
    }
    t.field(cf::Codigo_da_verba_SemAcento).setAsString(l.verba);
    t.field(cf::Descricao_da_verba).setAsString(l.descricao);
    t.field(cf::Provento_Desconto).setAsString(l.provDesc);
    // Empty optional texts are not assigned, so whatever the insertion put in those fields stays.
    if (!l.rotina.isEmpty())
        t.field(cf::Codigo_rotina_mensal).setAsString(l.rotina);
    if (!l.instrucao.isEmpty())
        t.field(cf::Instrucao).setAsString(l.instrucao);
    if (!l.referencia.isEmpty())
        t.field(cf::Referencia).setAsString(l.referencia);
    if (!l.centroCusto.isEmpty())
        t.field(cf::Centro_de_Custo).setAsString(l.centroCusto);
    if (!l.setor.isEmpty())
        t.field(cf::Setor).setAsString(l.setor);
    // Amounts are written even when the item has none: a new verba starts at 0.0 until the engine
    // calculates it.
    t.field(cf::Valor).setValue(l.valor.isValid() ? l.valor : QVariant(0.0));
    t.field(cf::Base_de_Calculo).setValue(l.base.isValid() ? l.base : QVariant(0.0));
    return t.post();
}

Status FolhaMovimento::LancarVerbas()
{
    if (Status s = GuardaIntervalo(); !s)
        return s;
    return lancar();
}

// Launches the lines of an employee who has none: first the events of the time clock, then the
// standard verbas. It then drops what is not paid in the month, fills in the routines and removes
// neighbouring duplicates. Each refusal ends in a silent abort, after a message where there is
// something to tell.
Status FolhaMovimento::lancar()
{
    if (m_lancamentoSemRecusas)
        return m_lancamentoSemRecusas();
    if (!m_t.Func || !m_t.Func->isActive() || m_t.Func->isEmpty())
        return platform::ui::silentAbort();
    // Launching on top of existing lines would add the standard verbas a second time, so the
    // current ones have to be deleted first.
    if (TemLinhas()) {
        m_ui.mensagem(MensagemExcluaVerbas());
        return platform::ui::silentAbort();
    }
    if (campoTexto(m_t.Func, cf::Situacao) == QStringLiteral("02")) {
        m_ui.mensagem(MensagemInativo());
        return platform::ui::silentAbort();
    }
    // A payroll with its own launching comes in here: it keeps the three refusals above and
    // replaces everything below.
    if (LancamentoAposRecusas)
        return LancamentoAposRecusas();
    const QString empresa = campoTexto(m_t.Func, cf::Codigo_da_empresa);
    const QString funcionario = campoTexto(m_t.Func, cf::Codigo_do_funcionario);
    Table &linhas = *m_t.Linhas;
    {
        // All the passes share this transaction and the commit comes after the last one, so a
        // return on error in between leaves nothing committed.
        Transaction tx(linhas);
        if (!tx.status())
            return tx.status();
        // Os eventos do ponto da competência que ainda não têm linha.
        std::set<QString> lancadas;
        if (Table *p = m_t.PontoEletronico; p && p->isActive()) {
            for (Status s = p->first(); s && !p->eof() && !p->isEmpty(); s = p->next()) {
                // The walk starts from the first row of the table, so competence, company and
                // employee are all compared here. A code enters once however many clock rows it
                // has: events 0101, 0101 and 0205 give two lines.
                if (textoDe(*p, cf::Competencia_SemAcento) != competencia()
                    || textoDe(*p, cf::CodigoEmpresa) != empresa || textoDe(*p, cf::CodigoFuncionario) != funcionario)
                    continue;
                const QString codigo = textoDe(*p, cf::CodigoEventoVerba);
                if (lancadas.count(codigo))
                    continue;
                LinhaItem l;
                l.verba = codigo;
                // A code missing from the verba table still gets its line, with no description or
                // type, and the routine pass below leaves it in place.
                if (localizarVerba(codigo)) {
                    l.descricao = textoDe(*m_t.Verbas, cf::Descricao);
                    l.provDesc = textoDe(*m_t.Verbas, cf::Provento_Desconto);
                }
                if (Status a = anexarLinha(l); !a)
                    return a;
                lancadas.insert(codigo);
            }
        }
        // As verbas padrão do funcionário, na ordem dos códigos.
        if (Table *v = m_t.FunV; v && v->isActive()) {
            // A failed refresh is not fatal: the launch continues with the standard verbas as they
            // were last loaded.
            platform::logFailure(v->refresh(), u"Folha: verbas padrão");
            for (Status s = v->first(); s && !v->eof() && !v->isEmpty(); s = v->next()) {
                LinhaItem l;
                l.verba = textoDe(*v, cf::Codigo_da_verba);
                l.descricao = textoDe(*v, cf::Descricao_da_verba);
                l.provDesc = textoDe(*v, cf::Provento_Desconto);
                if (Status a = anexarLinha(l); !a)
                    return a;
            }
        }
        // As verbas que não são pagas no mês da competência saem; as outras ganham a rotina.
        const QString mes = competencia().left(2);
        // The loop header has no step because a deletion already brings the following row under
        // the cursor. Calling next() as well would skip that row.
        for (Status s = linhas.first(); s && !linhas.eof() && !linhas.isEmpty();) {
            if (!localizarVerba(textoDe(linhas, cf::Codigo_da_verba_SemAcento))) {
                // Fora do cadastro: a linha fica, sem rotina; o motor avisa ao calcular.
                s = linhas.next();
                continue;
            }
            if (!m_t.Verbas->field(mes).asBool()) {
                s = linhas.deleteRecord();
                continue;
            }
            const QString rotina = textoDe(*m_t.Verbas, cf::Rotina_mensal);
            if (textoDe(linhas, cf::Codigo_rotina_mensal) != rotina) {
                if (Status e = linhas.edit(); !e)
                    return e;
                linhas.field(cf::Codigo_rotina_mensal).setAsString(rotina);
                if (Status p = linhas.post(); !p)
                    return p;
            }
            s = linhas.next();
        }
        // As repetidas vizinhas saem.
        QString anterior;
        // The flag keeps a first row with an empty code from matching the empty starting value of
        // `anterior`. Only neighbours are compared: 0101, 0101, 0205, 0101 becomes 0101, 0205,
        // 0101.
        bool primeira = true;
        for (Status s = linhas.first(); s && !linhas.eof() && !linhas.isEmpty();) {
            const QString codigo = textoDe(linhas, cf::Codigo_da_verba_SemAcento);
            if (!primeira && codigo == anterior) {
                s = linhas.deleteRecord();
                continue;
            }
            primeira = false;
            anterior = codigo;
            s = linhas.next();
        }
        // Committed before the union contribution is handled, because IncluirNovaVerba opens a
        // transaction of its own on the same table. If that step fails, the lines launched so far
        // remain.
        if (Status c = tx.commit(); !c)
            return c;
    }
    // A contribuição sindical: em março para todos, nos outros meses para quem tem
    // o mês da contribuição na competência.
    if (m_tipo == TipoFolha::Mensal
        && (competencia().left(2) == QStringLiteral("03")
            || campoTexto(m_t.Func, cf::Mes_Contrib_Sindical) == competencia())) {
        // Só a verba que o cadastro tem: fora dele a linha não seria calculada.
        if (!localizarVerba(QStringLiteral("5009"))) {
            // The missing verba is only reported; the launch itself still counts as done, with the
            // cursor on the first line.
            m_ui.informar(MensagemVerbasForaDoCadastro({QStringLiteral("5009")}));
            return linhas.first();
        }
        // Reached by everyone in "03/24", but in "07/24" only by an employee whose contribution
        // month is "07/24". The line goes into its place by code and stays current, while the
        // other paths end on the first line.
        return IncluirNovaVerba(false, QStringLiteral("5009"), QStringLiteral("D"), QStringLiteral("SINDICAL"));
    }
    return linhas.first();
}

// Inserts one verba in its place by code. New rows go to the end of the table, so the lines that
// must follow it are deleted and appended again after it. With 0101, 0205 and 5009, a new 0300
// takes position 2: 5009 is removed, 0300 is written, and 5009 is written back.
Status FolhaMovimento::IncluirNovaVerba(bool interativa, const QString &codigo, const QString &provDesc,
                                        const QString &descricao)
{
    if (Status s = GuardaIntervalo(); !s)
        return s;
    if (!m_t.Func || !m_t.Func->isActive() || m_t.Func->isEmpty())
        return platform::ui::silentAbort();
    VerbaEscolhida nova{codigo, provDesc, descricao};
    if (interativa) {
        // With no selection function installed the result is the same as a user who cancels:
        // nothing is included.
        const auto escolhida = EscolherVerba ? EscolherVerba() : std::nullopt;
        if (!escolhida)
            return platform::ui::silentAbort();
        nova = *escolhida;
        // As verbas padrão acompanham a folha quando o funcionário já tem a verba da
        // linha atual entre elas.
        if (m_tipo == TipoFolha::Mensal && IncluirVerbaNovaNoPadrao && m_t.FunV && m_t.FunV->isActive() && TemLinhas()) {
            // The line that was current before the insertion decides. If its verba is among the
            // employee's standard ones, the chosen verba joins them too. This is posted before the
            // transaction on the lines begins and is not part of it.
            const QString daLinha = textoDe(*m_t.Linhas, cf::Codigo_da_verba_SemAcento);
            auto achou = m_t.FunV->locate(cf::Codigo_da_verba, {daLinha});
            if (achou.ok() && *achou) {
                if (Status s = m_t.FunV->append(); !s)
                    return s;
                m_t.FunV->field(cf::Codigo_da_empresa).setAsString(campoTexto(m_t.Func, cf::Codigo_da_empresa));
                m_t.FunV->field(cf::Codigo_do_funcionario).setAsString(campoTexto(m_t.Func, cf::Codigo_do_funcionario));
                m_t.FunV->field(cf::Codigo_da_verba).setAsString(nova.codigo);
                m_t.FunV->field(cf::Descricao_da_verba).setAsString(nova.descricao);
                m_t.FunV->field(cf::Provento_Desconto).setAsString(nova.provDesc);
                if (Status s = m_t.FunV->post(); !s)
                    return s;
            }
        }
    }
    // A verba nova entra antes da primeira linha de código igual ou maior. Só as
    // linhas dali em diante são regravadas (a ordem das linhas é a da gravação),
    // inteiras e numa transação: nenhuma linha nem campo se perde.
    const std::vector<LinhaItem> linhas = LinhasDoFuncionario();
    // The list read just above is the only copy of the lines about to be deleted, so it has to be
    // complete before the first deletion.
    const int codigoNovo = codigoNumerico(nova.codigo);
    // Starts at "after the last one": when no code is equal or greater, or there are no lines at
    // all, nothing is deleted and the verba is simply appended.
    size_t posicao = linhas.size();
    for (size_t i = 0; i < linhas.size(); ++i)
        if (codigoNumerico(linhas[i].verba) >= codigoNovo) {
            posicao = i;
            break;
        }
    Table &t = *m_t.Linhas;
    Transaction tx(t);
    if (!tx.status())
        return tx.status();
    if (posicao < linhas.size()) {
        if (Status s = t.first(); !s)
            return s;
        if (Status s = t.moveBy(static_cast<int>(posicao)); !s)
            return s;
        // Each deletion brings the next line under the cursor, so repeating it without moving
        // removes exactly the lines from `posicao` to the end.
        for (size_t i = posicao; i < linhas.size(); ++i)
            if (Status s = t.deleteRecord(); !s)
                return s;
    }
    LinhaItem l;
    l.verba = nova.codigo;
    l.descricao = nova.descricao;
    l.provDesc = nova.provDesc;
    if (Status s = anexarLinha(l); !s)
        return s;
    // Read while the new row is still current; the lines appended next move the cursor away from
    // it.
    const qint64 idNova = t.field(cf::ID).asInteger();
    for (size_t i = posicao; i < linhas.size(); ++i)
        if (Status s = anexarLinha(linhas[i]); !s)
            return s;
    // Cada linha com a rotina do cadastro.
    for (Status s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
        // A line whose verba is not registered keeps the routine it had, as there is nothing to
        // replace it with.
        if (!localizarVerba(textoDe(t, cf::Codigo_da_verba_SemAcento)))
            continue;
        const QString rotina = textoDe(*m_t.Verbas, cf::Rotina_mensal);
        if (textoDe(t, cf::Codigo_rotina_mensal) == rotina)
            continue;
        if (Status e = t.edit(); !e)
            return e;
        t.field(cf::Codigo_rotina_mensal).setAsString(rotina);
        if (Status p = t.post(); !p)
            return p;
    }
    if (Status c = tx.commit(); !c)
        return c;
    // A linha atual é a nova.
    auto achou = t.locate(cf::ID, {idNova});
    if (!achou)
        return achou.error();
    return {};
}

// Asks before recalculating a month that accounting has already received. With "05/24" as the last
// integrated competence, "03/24" and "05/24" ask and "06/24" goes ahead. Refusing is a silent
// abort.
Status FolhaMovimento::ConfirmaRecalculoIntegrado()
{
    if (m_tipo != TipoFolha::Mensal || !m_t.Empresas || !m_t.Empresas->isActive() || m_t.Empresas->isEmpty())
        return {};
    platform::db::Field *campo = m_t.Empresas->findField(cf::ItgrUltmComp);
    const QString integrada = campo ? campo->asString().trimmed() : QString();
    // Compared as dates because the text would mislead: "12/23" is greater than "01/24" as a
    // string. A blank or invalid competence on either side means there is nothing to ask about.
    if (!calculo::CompetenciaValida(integrada) || !calculo::CompetenciaValida(competencia())
        || calculo::PrimeiroDiaCompetencia(integrada) < calculo::PrimeiroDiaCompetencia(competencia()))
        return {};
    if (m_ui.simNao(MensagemRecalculoIntegrado(competencia(), integrada)))
        return {};
    return platform::ui::silentAbort();
}

QString FolhaMovimento::MensagemRecalculoIntegrado(const QString &competencia, const QString &integrada)
{
    return QStringLiteral("A folha da competência %1 já foi fechada e integrada à contabilidade (última competência "
                          "integrada: %2).\rRecalculada, ela deixa de conferir com os lançamentos já feitos.\r\r"
                          "Deseja recalcular assim mesmo?")
        .arg(competencia, integrada);
}

// The interval is settled first, because a pending one may change which lines are in view. The
// question about accounting comes next, and only then does the engine touch the current line.
Status FolhaMovimento::RecalcularVerba()
{
    if (Status s = GuardaIntervalo(); !s)
        return s;
    if (Status s = ConfirmaRecalculoIntegrado(); !s)
        return s;
    return m_motor->RecalcularVerba();
}

Status FolhaMovimento::RecalcularVerbas()
{
    if (Status s = GuardaIntervalo(); !s)
        return s;
    if (Status s = ConfirmaRecalculoIntegrado(); !s)
        return s;
    return m_motor->RecalcularVerbas();
}

// Deletes the current line without asking. When the option to keep the standard verbas in step is
// on, the same verba also leaves the employee's standard list.
Status FolhaMovimento::ExcluirVerbaAtual()
{
    if (Status s = GuardaIntervalo(); !s)
        return s;
    if (!TemLinhas())
        return {};
    if (m_tipo == TipoFolha::Mensal && IncluirVerbaNovaNoPadrao && m_t.FunV && m_t.FunV->isActive()) {
        // This comes before the line is deleted because the code is read from the line itself;
        // afterwards another row would be current.
        auto achou = m_t.FunV->locate(cf::Codigo_da_verba, {textoDe(*m_t.Linhas, cf::Codigo_da_verba_SemAcento)});
        if (achou.ok() && *achou)
            if (Status s = m_t.FunV->deleteRecord(); !s)
                return s;
    }
    return m_t.Linhas->deleteRecord();
}

// Deletes every row in view, so the competence, interval and employee selection must already be
// right. The deletions are committed together: either all of the employee's lines go or none do.
Status FolhaMovimento::apagarLinhasFuncionario()
{
    Table &t = *m_t.Linhas;
    if (t.isEmpty())
        return {};
    Transaction tx(t);
    if (!tx.status())
        return tx.status();
    while (t.isActive() && !t.isEmpty())
        if (Status s = t.deleteRecord(); !s)
            return s;
    return tx.commit();
}

// Having no lines is not an error and brings no question; declining the question is a silent
// abort.
Status FolhaMovimento::ExcluirLancamentosFuncionario()
{
    if (Status s = GuardaIntervalo(); !s)
        return s;
    if (!TemLinhas())
        return {};
    if (!m_ui.okCancelar(QStringLiteral(" Confirma a exclusão dos lançamentos deste funcionário?")))
        return platform::ui::silentAbort();
    return apagarLinhasFuncionario();
}

// One confirmation covers the whole list. Moving the employee table changes whose lines are in
// view, and each employee is deleted in a separate transaction: a failure on the third leaves the
// first two already deleted.
Status FolhaMovimento::ExcluirLancamentosTodos()
{
    if (Status s = GuardaIntervalo(); !s)
        return s;
    if (!TemLinhas())
        return {};
    if (!m_ui.okCancelar(QStringLiteral("   Confirma a exclusão dos lançamentos para todos funcionários?")))
        return platform::ui::silentAbort();
    Table &func = *m_t.Func;
    // The status is tested inside the loop, so a failed move is returned to the caller and not
    // mistaken for the end of the list.
    for (Status s = func.first(); !func.eof(); s = func.next()) {
        if (!s)
            return s;
        if (Status a = apagarLinhasFuncionario(); !a)
            return a;
    }
    return {};
}

// Advances only when the row stays, since a deletion already puts the next one under the cursor.
Status FolhaMovimento::excluirZeradasFuncionario()
{
    Table &t = *m_t.Linhas;
    for (Status s = t.first(); s && !t.eof() && !t.isEmpty();) {
        if (t.field(cf::Valor).asCurrency() == platform::text::Currency())
            s = t.deleteRecord();
        else
            s = t.next();
    }
    return {};
}

Status FolhaMovimento::ExcluirVerbasZeradas(bool todos)
{
    if (Status s = GuardaIntervalo(); !s)
        return s;
    if (!todos)
        return excluirZeradasFuncionario();
    Table &func = *m_t.Func;
    for (Status s = func.first(); !func.eof(); s = func.next()) {
        if (!s)
            return s;
        if (Status a = excluirZeradasFuncionario(); !a)
            return a;
    }
    return {};
}

// Gives the vacation notice for the current competence, or an empty text. It is enough for either
// end to fall in the month: 28/03/2024 to 10/04/2024 appears in both "03/24" and "04/24". If
// several records match, the last one read is shown.
QString FolhaMovimento::VerificaFerias()
{
    QString aviso;
    Table *f = m_t.CFerias;
    if (!f || !f->isActive())
        return aviso;
    // The date is reduced to the same "MM/AA" shape as the panel, so equal strings mean the same
    // month. An invalid date does not match.
    const auto daCompetencia = [this](const QDate &d) {
        return d.isValid() && d.toString(QStringLiteral("MM/yy")) == competencia();
    };
    // Só as férias do funcionário atual: as linhas de outro (a tabela ainda não seguiu
    // o cadastro) não dão aviso.
    const QString funcionario = m_t.Func && m_t.Func->isActive() && !m_t.Func->isEmpty()
                                    ? textoDe(*m_t.Func, cf::Codigo_do_funcionario)
                                    : QString();
    platform::db::Field *codigo = f->findField(cf::Codigo_do_Funcionario);
    for (Status s = f->first(); s && !f->eof() && !f->isEmpty(); s = f->next()) {
        // The comparison is skipped when there is no current employee or the column does not
        // exist; the records are then taken as they come.
        if (codigo && !funcionario.isEmpty() && codigo->asString() != funcionario)
            continue;
        const QDate de = f->field(cf::PGDE).asDate();
        const QDate a = f->field(cf::PGA).asDate();
        if (daCompetencia(de) || daCompetencia(a))
            aviso = QStringLiteral("Férias: de ") + de.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                    + a.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return aviso;
}

// The lookup in the condition also positions the verba table, so everything below describes the
// registered verba and not the amounts of the line. No line, or a verba that is not registered,
// gives an empty text.
QString FolhaMovimento::TextoInformacoesVerba()
{
    if (!TemLinhas() || !localizarVerba(textoDe(*m_t.Linhas, cf::Codigo_da_verba_SemAcento)))
        return {};
    Table &v = *m_t.Verbas;
    const auto simNao = [&v](const QString &campo) {
        return v.field(campo).asBool() ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    };
    QString t;
    t += QStringLiteral("Verba: ") + textoDe(v, cf::Codigo_SemAcento) + QStringLiteral(" - ") + textoDe(v, cf::Descricao)
         + QLatin1Char('\r');
    t += QStringLiteral("Rotina: ") + textoDe(v, cf::Rotina_mensal) + QStringLiteral("     Provento/Desconto: ")
         + textoDe(v, cf::Provento_Desconto) + QLatin1Char('\r');
    t += QStringLiteral("Percentual: ") + textoDe(v, cf::Percentual_Informacoes) + QStringLiteral("      Valor Fixo: ")
         + textoDe(v, cf::ValorFixo) + QLatin1Char('\r');
    t += QStringLiteral("Código Tabela: ") + textoDe(v, cf::Codigo_da_Tabela)
         + QStringLiteral("       Incidir s/ reserv.: ") + textoDe(v, cf::Incidir_s_reservatorio) + QLatin1Char('\r');
    t += QLatin1Char('\r');
    t += QStringLiteral("Bases: ") + QLatin1Char('\r');
    // The text lists the bases in the order of this table; each entry pairs a label with the
    // yes/no column it shows, so a new base needs only a new pair.
    const std::pair<const char16_t *, QString> bases[] = {
        {u"RAIS: ", cf::Base_para_RAIS},         {u"INSS: ", cf::Base_para_INSS},
        {u"IRRF: ", cf::Base_para_IRRF},         {u"FGTS: ", cf::Base_para_FGTS},
        {u"Sal. Família: ", cf::Base_para_Salario_Familia}, {u"13º Salário: ", cf::Base_para_13o_Salario},
        {u"Reservatório 01: ", cf::Reservatorio_01}, {u"Reservatório 02: ", cf::Reservatorio_02},
        {u"Reservatório 03: ", cf::Reservatorio_03}, {u"Reservatório 04: ", cf::Reservatorio_04},
        {u"Reservatório 05: ", cf::Reservatorio_05}, {u"Reservatório 06: ", cf::Reservatorio_06},
        {u"Reservatório 07: ", cf::Reservatorio_07}, {u"Reservatório 08: ", cf::Reservatorio_08},
        {u"Reservatório 09: ", cf::Reservatorio_09}, {u"Reservatório 10: ", cf::Reservatorio_10}};
    for (const auto &[rotulo, campo] : bases)
        t += QString::fromUtf16(rotulo) + simNao(campo) + QLatin1Char('\r');
    return t;
}

QString FolhaMovimento::TextoRastreamento() const { return m_motor->TextoRastreamento(); }

} // namespace folha::movimento
