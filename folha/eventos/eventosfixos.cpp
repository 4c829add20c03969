// Os eventos fixos da folha e a importação do ponto eletrônico.
#include "folha/eventos/eventosfixos.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace folha::eventos {

namespace cf = folha::campos;
using platform::makeError;

// Checks the time clock file, reads and writes the fixed payroll events in PONTO.DB, and draws the
// sheet that describes the file. AnalisarArquivoPonto() touches no table: it turns bytes into
// events, which importar() appends later. importar() does not look for repeated events itself, so
// the keys handed to the analysis must come from the same company and competence that will be
// written. Each table operation opens its own Table on the shared session, and those that write
// several rows run inside numaTransacao().
QString MensagemErroImportacao()
{
    return QStringLiteral("     Erro na importação dos dados.\nVerifique se a estrutura do arquivo está\n   de acordo "
                          "com o leiaute do sistema.");
}

namespace {

/// O valor do arquivo: algarismos com vírgula decimal, brancos nas pontas e o sinal
/// na frente. Só algarismos: expoentes ("1e308"), "nan" e "inf", que a conversão de
/// números aceitaria, ficam de fora, e o valor nunca passa do que cabe nos 10
/// caracteres do campo.
std::optional<double> valorDoArquivo(const QString &texto)
{
    // Digits may stand on either side of the comma, so "12", "12," and ",5" pass. A lone comma,
    // "1.234,5" and "- 5" do not, since no point or inner blank is accepted.
    static const QRegularExpression kValor(QStringLiteral("^[+-]?(?:[0-9]+(?:,[0-9]*)?|,[0-9]+)$"));
    QString t = texto.trimmed();
    if (!kValor.match(t).hasMatch())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) >= MaiorQuantidadeEvento)
        return std::nullopt;
    return v;
}

QString linhaN(int n) { return QStringLiteral("Linha %1: ").arg(n); }

} // namespace

// Tests each line in a fixed order: length, value, company, employee, verba, repetition. A bad
// value or a repeated event ends the analysis with `erro` set and no events, while an unknown code
// only adds to `ignoradas`. As the value comes before the company, a bad value stops the import
// even on a line of another company.
AnalisePonto AnalisarArquivoPonto(const QByteArray &conteudo, const QString &empresa, const QString &competencia,
                                  const QSet<QString> &funcionarios, const QHash<QString, QString> &verbas,
                                  const QSet<QString> &existentes)
{
    AnalisePonto r;
    // Starting from the keys already in the table lets one lookup find both an event stored
    // earlier and one repeated within the file.
    QSet<QString> vistas = existentes;
    const QList<QByteArray> linhas = conteudo.split('\n');
    for (int i = 0; i < linhas.size(); ++i) {
        QByteArray bruta = linhas.at(i);
        // The split is on the line feed alone, so a file with CR LF line ends leaves a CR here;
        // with it a good line would measure 23 and be skipped.
        if (bruta.endsWith('\r'))
            bruta.chop(1);
        // Latin-1 maps one byte to one character, so the length and the column positions below
        // count bytes of the file.
        const QString l = QString::fromLatin1(bruta);
        // Also drops the empty piece that split() leaves after a final line feed.
        if (l.size() != 22)
            continue;
        EventoFixo e;
        // Counts from 1 and includes the skipped lines, so the number in a message matches the one
        // a text editor shows.
        e.linha = i + 1;
        // "0001002301000000012,50" splits into company 0001, employee 0023, verba 0100 and value
        // "0000012,50". The codes keep their padding blanks in the event; only the comparisons
        // below trim them.
        e.empresa = l.mid(0, 4);
        e.funcionario = l.mid(4, 4);
        e.verba = l.mid(8, 4);
        e.competencia = competencia;
        const auto valor = valorDoArquivo(l.mid(12, 10));
        if (!valor) {
            r.erro = MensagemErroImportacao() + QStringLiteral("\n\n") + linhaN(e.linha)
                     + QStringLiteral("valor inválido \"") + l.mid(12, 10) + u'"';
            // Events from earlier lines are dropped, so a result with `erro` set carries none.
            r.eventos.clear();
            return r;
        }
        e.quantidade = *valor;
        if (e.empresa.trimmed() != empresa.trimmed()) {
            r.ignoradas << linhaN(e.linha) + QStringLiteral("empresa ") + e.empresa + QStringLiteral(" não é a escolhida");
            continue;
        }
        if (!funcionarios.contains(e.funcionario.trimmed())) {
            r.ignoradas << linhaN(e.linha) + QStringLiteral("funcionário ") + e.funcionario
                               + QStringLiteral(" não cadastrado nesta empresa");
            continue;
        }
        // The map is searched by trimmed code, so its keys must have no blanks around them.
        const auto verba = verbas.constFind(e.verba.trimmed());
        if (verba == verbas.cend()) {
            r.ignoradas << linhaN(e.linha) + QStringLiteral("verba ") + e.verba + QStringLiteral(" não cadastrada");
            continue;
        }
        // The description registered for the verba becomes the event's remark, since the file has
        // no column for it.
        e.observacoes = *verba;
        const QString chave = ChaveEvento(e.funcionario, e.verba);
        if (vistas.contains(chave)) {
            r.erro = MensagemErroImportacao() + QStringLiteral("\n\n") + linhaN(e.linha) + QStringLiteral("o evento ")
                     + e.verba + QStringLiteral(" do funcionário ") + e.funcionario
                     + QStringLiteral(" já existe na competência ") + competencia;
            r.eventos.clear();
            return r;
        }
        vistas.insert(chave);
        r.eventos.push_back(std::move(e));
    }
    return r;
}

// Keeps a reference to the session, which must outlive this object.
EventosFixos::EventosFixos(platform::db::Session &sessao, QString pastaDados)
    : m_sessao(sessao), m_pasta(std::move(pastaDados))
{
}

namespace {

platform::Status abrir(platform::db::Table &t, platform::db::Session &sessao, const QString &pasta)
{
    t.setDatabaseName(pasta);
    t.setTableName(QStringLiteral("PONTO.DB"));
    return t.open();
}

// Copies the current record. `linha` stays 0, because it belongs to the imported file and has no
// field in the table.
EventoFixo lerEvento(platform::db::Table &t)
{
    EventoFixo e;
    e.empresa = t.field(cf::CodigoEmpresa).asString();
    e.funcionario = t.field(cf::CodigoFuncionario).asString();
    e.competencia = t.field(cf::Competencia_SemAcento).asString();
    e.verba = t.field(cf::CodigoEventoVerba).asString();
    e.quantidade = t.field(cf::QtdeHoras).asFloat();
    e.observacoes = t.field(cf::Observacoes_SemAcento).asString();
    return e;
}

// Callers put the table in append or edit mode first; this fills the fields and posts the record.
// `linha` is not stored.
platform::Status escrever(platform::db::Table &t, const EventoFixo &e)
{
    t.field(cf::CodigoEmpresa).setAsString(e.empresa);
    t.field(cf::CodigoFuncionario).setAsString(e.funcionario);
    t.field(cf::Competencia_SemAcento).setAsString(e.competencia);
    t.field(cf::CodigoEventoVerba).setAsString(e.verba);
    t.field(cf::QtdeHoras).setValue(e.quantidade);
    t.field(cf::Observacoes_SemAcento).setAsString(e.observacoes);
    return t.post();
}

/// As linhas da empresa (e do empregado, quando dado) na competência, pela chave.
platform::Status limitar(platform::db::Table &t, const QString &empresa, const QString &funcionario,
                         const QString &competencia)
{
    // The key runs company, employee, competence, verba. With the employee known, its first three
    // parts are fixed and the same values serve as both ends of the range, which leaves just the
    // verba free.
    if (!funcionario.isEmpty()) {
        const QVariantList k{empresa, funcionario, competencia};
        return t.setRange(k, k);
    }
    // Without an employee the competence cannot join the range, because the employee stands before
    // it in the key. The range covers the company and the filter below picks the competence.
    if (platform::Status s = t.setRange({empresa}, {empresa}); !s)
        return s;
    // Captures the competence by value: the table calls the filter after this function has
    // returned, when a reference could dangle.
    if (platform::Status s = t.setFilterCallback([competencia](platform::db::Dataset &d) {
            return d.field(cf::Competencia_SemAcento).asString() == competencia;
        });
        !s)
        return s;
    return t.setFiltered(true);
}

/// Abre a tabela, roda `trabalho` numa transação e confirma; uma falha desfaz tudo.
platform::Result<int> numaTransacao(platform::db::Session &sessao, const QString &pasta,
                                    const std::function<platform::Result<int>(platform::db::Table &)> &trabalho)
{
    platform::db::Table t(&sessao);
    if (platform::Status s = abrir(t, sessao, pasta); !s)
        return s.error();
    // Declared after the table, so on every return it is destroyed before the table it works on.
    platform::db::Transaction tx(t);
    if (!tx.status())
        return tx.status().error();
    auto r = trabalho(t);
    if (!r)
        return r;
    // The count reaches the caller only after the commit has succeeded.
    if (platform::Status s = tx.commit(); !s)
        return s.error();
    return r;
}

} // namespace

platform::Result<std::vector<EventoFixo>> EventosFixos::eventos(const QString &empresa, const QString &funcionario,
                                                                const QString &competencia) const
{
    platform::db::Table t(&m_sessao);
    if (platform::Status s = abrir(t, m_sessao, m_pasta); !s)
        return s.error();
    if (platform::Status s = limitar(t, empresa, funcionario, competencia); !s)
        return s.error();
    std::vector<EventoFixo> r;
    for (platform::Status s = t.first(); s && !t.eof(); s = t.next())
        r.push_back(lerEvento(t));
    return r;
}

platform::Status EventosFixos::gravar(const EventoFixo &e)
{
    platform::db::Table t(&m_sessao);
    if (platform::Status s = abrir(t, m_sessao, m_pasta); !s)
        return s;
    // Looks up all four key parts. An event whose verba was changed is therefore another record
    // here, and the old one stays until excluir() removes it.
    auto achou = t.findKey({e.empresa, e.funcionario, e.competencia, e.verba});
    if (!achou)
        return achou.error();
    if (platform::Status s = *achou ? t.edit() : t.append(); !s)
        return s;
    return escrever(t, e);
}

platform::Result<bool> EventosFixos::excluir(const EventoFixo &e)
{
    platform::db::Table t(&m_sessao);
    if (platform::Status s = abrir(t, m_sessao, m_pasta); !s)
        return s.error();
    // A missing record is not an error: the result holds false, while a failed search or deletion
    // comes back as an error.
    auto achou = t.findKey({e.empresa, e.funcionario, e.competencia, e.verba});
    if (!achou)
        return achou.error();
    if (!*achou)
        return false;
    if (platform::Status s = t.deleteRecord(); !s)
        return s.error();
    return true;
}

platform::Result<int> EventosFixos::excluirTodos(const QString &empresa, const QString &funcionario,
                                                 const QString &competencia)
{
    return numaTransacao(m_sessao, m_pasta, [&](platform::db::Table &t) -> platform::Result<int> {
        if (platform::Status s = limitar(t, empresa, funcionario, competencia); !s)
            return s.error();
        int n = 0;
        // Goes back to the first record after each deletion instead of calling next(), since the
        // deleted one has left the range; the loop ends when nothing remains.
        for (platform::Status s = t.first(); s && !t.eof(); s = t.first()) {
            if (platform::Status d = t.deleteRecord(); !d)
                return d.error();
            ++n;
        }
        return n;
    });
}

platform::Result<int> EventosFixos::importar(const AnalisePonto &analise, const QString &competencia)
{
    // Refuses an analysis that failed before any table is opened.
    if (!analise.erro.isEmpty())
        return makeError(analise.erro);
    return numaTransacao(m_sessao, m_pasta, [&](platform::db::Table &t) -> platform::Result<int> {
        // Works on a copy, because the analysis is const and the competence is overwritten with
        // the one given here.
        for (EventoFixo e : analise.eventos) {
            e.competencia = competencia;
            // Appends without findKey(), as the analysis has already refused keys that exist.
            if (platform::Status s = t.append(); !s)
                return s.error();
            if (platform::Status s = escrever(t, e); !s)
                return makeError(MensagemErroImportacao(), s.error().text());
        }
        // Counts the events written; lines listed in `ignoradas` are not part of it.
        return static_cast<int>(analise.eventos.size());
    });
}

platform::Result<int> EventosFixos::gerarNovaCompetencia(const QString &empresa, const QStringList &funcionarios,
                                                         const QString &origem, const QString &destino)
{
    std::vector<EventoFixo> copiar;
    for (const QString &f : funcionarios) {
        // Everything is read before the transaction starts. The codes in the list must not be
        // empty, since eventos() takes an empty one as all employees of the company.
        auto lista = eventos(empresa, f, origem);
        if (!lista)
            return lista.error();
        for (EventoFixo &e : *lista)
            copiar.push_back(std::move(e));
    }
    return numaTransacao(m_sessao, m_pasta, [&](platform::db::Table &t) -> platform::Result<int> {
        int n = 0;
        for (EventoFixo e : copiar) {
            // Searches with the destination competence. If 5 events are read and 2 are already
            // there, 3 are copied; a second run copies 0, and so does a destination equal to the
            // origin.
            auto achou = t.findKey({e.empresa, e.funcionario, destino, e.verba});
            if (!achou)
                return achou.error();
            if (*achou)
                continue;
            e.competencia = destino;
            if (platform::Status s = t.append(); !s)
                return s.error();
            if (platform::Status s = escrever(t, e); !s)
                return s.error();
            ++n;
        }
        return n;
    });
}

platform::Result<QByteArray> LerArquivoPonto(const QString &caminho)
{
    QFile f(caminho);
    // Opened without the text flag, so the bytes arrive unchanged and the analysis deals with the
    // CR itself.
    if (!f.open(QIODevice::ReadOnly))
        return makeError(MensagemErroImportacao(), caminho);
    return f.readAll();
}

platform::report::Document LeiautePonto(const QDateTime &agora)
{
    using namespace platform::report;
    Report r;
    r.title = QStringLiteral("Leiaute Ponto Eletrônico");
    r.setNow(agora);
    r.page.paper = Paper::Letter;
    Band &b = r.titleBand();
    b.height = mm(120);
    b.addLabel(mmRect(0, 0, 190, 7), QStringLiteral("Leiaute para importação de dados do Ponto Eletrônico"),
               Align::Center)
        .font.setBold(true);
    // In millimetres, each column begins where the one before ends: 0+50=50, 50+25=75, 75+20=95,
    // 95+20=115. The last ends at 190, the width of the title.
    const double colunas[] = {0, 50, 75, 95, 115};
    const double larguras[] = {50, 25, 20, 20, 75};
    const QStringList cabecalho = {QStringLiteral("Campo"), QStringLiteral("Pos. Inicial"), QStringLiteral("Tamanho"),
                                   QStringLiteral("Pos. Final"), QStringLiteral("Descrição")};
    // Positions count from 1, while mid() in AnalisarArquivoPonto() counts from 0: the value at 13
    // with size 10 is mid(12, 10) and ends at 13+10-1=22. These are plain texts, so a change of
    // columns there has to be repeated here.
    const QList<QStringList> linhas = {
        {QStringLiteral("Código da empresa"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("4"),
         QStringLiteral("Código da empresa igual ao do cadastro no sistema")},
        {QStringLiteral("Código do funcionário"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("8"),
         QStringLiteral("Código do funcionário igual ao do cadastro no sistema")},
        {QStringLiteral("Código da verba / evento"), QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("12"),
         QStringLiteral("Código da verba igual ao do cadastro no sistema")},
        {QStringLiteral("Valor / Qtde. Horas"), QStringLiteral("13"), QStringLiteral("10"), QStringLiteral("22"),
         QStringLiteral("Quantidade de horas")},
        {QStringLiteral("Final de Registro"), QStringLiteral("23"), QStringLiteral("1"), QStringLiteral("23"),
         QStringLiteral("Carriage return - line feed   ASCII = 13")}};
    double y = 14;
    for (int c = 0; c < 5; ++c)
        b.addLabel(mmRect(colunas[c], y, larguras[c], 5), cabecalho.at(c)).font.setBold(true);
    for (const QStringList &l : linhas) {
        // Advances before drawing, so the five rows fall at 21, 28, 35, 42 and 49 mm, below the
        // header at 14.
        y += 7;
        for (int c = 0; c < 5; ++c)
            b.addLabel(mmRect(colunas[c], y, larguras[c], 5), l.at(c));
    }
    return r.run();
}

} // namespace folha::eventos
