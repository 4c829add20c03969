/*
 * Decides who receives a message, fills each contact's data into the text and sends one e-mail at
 * a time. EnviarMailing drives the rest: it selects with ContatoSelecionado, then for each chosen
 * contact checks cancellation and the interval, builds the message, sends it, marks the contact
 * and records the history. Storage, mail transport and progress are reached through the functions
 * in PortasMailing, and no state is kept between calls. A function left empty is skipped or
 * replaced by a default.
 */
#include "common/maladireta/maladireta.h"

namespace comum {

using namespace Qt::StringLiterals;

namespace {

// O valor do grupo como item inteiro: "3", ";3" e ";3;" dão ";3;".
QString grupoComoItem(QString valor)
{
    valor = valor.trimmed();
    while (valor.startsWith(u';'))
        valor.remove(0, 1);
    while (valor.endsWith(u';'))
        valor.chop(1);
    return valor.isEmpty() ? QString() : u';' + valor + u';';
}

QString dataComoMostrada(const QDate &d) { return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString(); }

} // namespace

bool ContatoSelecionado(const ContatoMailing &c, const MensagemMailing &m)
{
    // The filters are cumulative and come before the destination. A contact with no sex recorded
    // fails both "1" and "2".
    if (m.filtroSexo == u"1" && c.sexo != u"M")
        return false;
    if (m.filtroSexo == u"2" && c.sexo != u"F")
        return false;
    if (m.filtroRcbrEmailPbct == u"S" && c.rcbrEmailPbct != u"S")
        return false;
    const QString valor = m.opcEmailVlr.trimmed();
    if (m.opcEmail == u"01")
        return c.idEmpresa.trimmed() == valor;
    if (m.opcEmail == u"02") {
        const QDate dia = QDate::fromString(valor + u"/2000"_s, u"dd/MM/yyyy"_s);
        return DiaMesValido(valor) && c.dtNasc.isValid() && c.dtNasc.day() == dia.day() &&
               c.dtNasc.month() == dia.month();
    }
    if (m.opcEmail == u"03") {
        // The contact's list is wrapped in separators too, so its first and last groups also
        // match: "1;3" becomes ";1;3;" and contains ";3;". The empty test matters because any
        // string contains the empty one, and a blank value would choose everyone.
        const QString item = grupoComoItem(valor);
        return !item.isEmpty() && (u';' + c.idGrupo + u';').contains(item);
    }
    if (m.opcEmail == u"04") {
        bool ok = false;
        const qint64 id = valor.toLongLong(&ok);
        // Without ok, text that is not a number would convert to 0 and match a contact whose id is
        // still 0.
        return ok && id == c.id;
    }
    // An unknown destination code selects nobody.
    return m.opcEmail == u"99";
}

QStringList NomesCoringas()
{
    return {u"***ID_Empresa***"_s, u"***RazaoSocialEmpresa***"_s, u"***Nome***"_s,      u"***DtNasc***"_s,
            u"***Cargo***"_s,      u"***Setor***"_s,              u"***DDD***"_s,       u"***Telefones***"_s,
            u"***Email***"_s,      u"***RcbrEmailPbct***"_s,      u"***DtUltmEmailPbct***"_s, u"***Obsv***"_s};
}

QString SubstituirCoringas(QString texto, const ContatoMailing &c)
{
    // Paired by index with NomesCoringas: both hold twelve entries in the same order, and a new
    // wildcard must enter both at the same position.
    const QString valores[] = {
        c.idEmpresa, c.razaoSocialEmpresa, c.nome, dataComoMostrada(c.dtNasc), c.cargo, c.setor, c.ddd, c.telefones,
        c.email,     c.rcbrEmailPbct,
        dataComoMostrada(c.dtUltmEmailPbct.date()), c.obsv,
    };
    const QStringList coringas = NomesCoringas();
    for (int i = 0; i < coringas.size(); ++i)
        texto.replace(coringas[i], valores[i], Qt::CaseInsensitive);
    return texto;
}

bool EnviaParaEsteCadastro(const ContatoMailing &c, bool usarIntervalo, int dias, const QDateTime &agora)
{
    if (!c.dtUltmEmailPbct.isValid() || !usarIntervalo)
        return true;
    // The comparison is strict and includes the time: with 3 days and now 10/03 12:00, a send of
    // 07/03 12:00 still waits and one of 07/03 11:59 passes.
    return agora.addDays(-dias) > c.dtUltmEmailPbct;
}

platform::Result<ResumoMailing> EnviarMailing(const std::vector<ContatoMailing> &contatos,
                                              const MensagemMailing &mensagem, const OpcoesMailing &opcoes,
                                              const PortasMailing &portas)
{
    // These point into contatos, which must stay unchanged until the sending ends.
    std::vector<const ContatoMailing *> selecionados;
    for (const auto &c : contatos)
        if (ContatoSelecionado(c, mensagem))
            selecionados.push_back(&c);
    ResumoMailing resumo;
    const int total = int(selecionados.size());
    for (int i = 0; i < total; ++i) {
        if (portas.cancelado && portas.cancelado()) {
            resumo.interrompido = true;
            break;
        }
        const ContatoMailing &c = *selecionados[size_t(i)];
        // One instant per contact serves the interval, the mark and the history, so the three
        // agree.
        const QDateTime agora = portas.agora ? portas.agora() : QDateTime::currentDateTime();
        if (!EnviaParaEsteCadastro(c, opcoes.usarIntervalo, opcoes.dias, agora))
            continue;
        if (portas.progresso)
            portas.progresso(i + 1, total, c.nome);
        platform::mail::Message m;
        m.from = opcoes.remetente;
        m.to = {platform::mail::Address{c.nome, c.email.trimmed()}};
        m.subject = mensagem.asnt;
        m.body = SubstituirCoringas(mensagem.msg, c);
        m.format = platform::mail::BodyFormat::Html;
        m.highestPriority = true;
        for (const QString &anexo : opcoes.anexos)
            m.attachments << platform::mail::Attachment::fromFile(anexo);
        if (auto s = portas.enviar ? portas.enviar(m) : platform::Status(); !s)
            return s.error();
        // Marking comes after the send, so a failed send leaves the date untouched. A failed mark
        // does not stop the mailing: the contact counts in naoEnviados and gets no history entry.
        if (portas.marcarEnviado)
            if (auto s = portas.marcarEnviado(c, agora); !s) {
                ++resumo.naoEnviados;
                continue;
            }
        if (portas.registrar)
            portas.registrar(mensagem.asnt, c.email.trimmed(), agora);
        ++resumo.enviados;
        if (portas.enviado)
            portas.enviado(i + 1, total);
    }
    return resumo;
}

bool DiaMesValido(const QString &diaMes)
{
    return QDate::fromString(diaMes + u"/2000"_s, u"dd/MM/yyyy"_s).isValid();
}

QString TextoConclusaoMailing(const ResumoMailing &r)
{
    return (r.interrompido ? u"Envio interrompido pelo usuário!"_s : u"Operação concluída!"_s) +
           u"\n\nQtde. emails enviados: "_s + QString::number(r.enviados) +
           u"\nQtde. emails não enviados: "_s + QString::number(r.naoEnviados);
}

} // namespace comum
