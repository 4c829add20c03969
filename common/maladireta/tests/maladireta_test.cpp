/*
 * Checks the mailing rules in isolation and then the whole sending loop. The first two tests run
 * tables of cases through the selection, the wildcard replacement and the interval, with no ports
 * involved. The third sends through a real SmtpClient to a local STARTTLS server and compares what
 * the server received with what the ports collected. The last one replaces the transport with a
 * function that fails, to see that the error comes back and no contact is marked.
 */
#include "common/maladireta/maladireta.h"

#include "platform/mail/smtpclient.h"
#include "platform/mail/tests/testsmtpserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using comum::ContatoMailing;
using comum::MensagemMailing;

ContatoMailing contato(qint64 id, const QString &nome, const QString &grupos)
{
    ContatoMailing c;
    c.id = id;
    c.nome = nome;
    c.idGrupo = grupos;
    c.sexo = u"M"_s;
    c.rcbrEmailPbct = u"S"_s;
    c.email = nome.toLower() + u"@cliente.com.br"_s;
    return c;
}

TEST(MalaDireta, SelecaoDosContatos)
{
    // The group lists are chosen to tell a whole item from a piece of text: 3 alone, 13 which
    // contains the digit 3, and 3 in the middle of a longer list.
    auto tres = contato(1, u"A"_s, u";3;"_s), treze = contato(2, u"B"_s, u";13;"_s),
         varios = contato(3, u"C"_s, u";1;3;6;"_s);
    treze.sexo = u"F"_s;
    varios.dtNasc = QDate(1980, 3, 5);
    varios.idEmpresa = u"0007"_s;
    // Belongs to group 3 but declines mailings, so it is absent from the group cases and shows up
    // just when the acceptance filter is "N".
    auto recusa = contato(4, u"D"_s, u";3;"_s);
    recusa.rcbrEmailPbct = u"N"_s;

    struct Caso { const char *nome; MensagemMailing m; std::vector<qint64> esperados; };
    // The default arguments repeat the defaults of MensagemMailing, which lets a case name only
    // the destination and its value.
    const auto msg = [](const char *opc, const char *vlr, const char *sexo = "3", const char *aceita = "S") {
        MensagemMailing m;
        m.opcEmail = QString::fromLatin1(opc);
        m.opcEmailVlr = QString::fromLatin1(vlr);
        m.filtroSexo = QString::fromLatin1(sexo);
        m.filtroRcbrEmailPbct = QString::fromLatin1(aceita);
        return m;
    };
    const Caso casos[] = {
        // O grupo 3 não escolhe o grupo 13.
        {"grupo 3", msg("03", "3"), {1, 3}},
        {"grupo ;3;", msg("03", ";3;"), {1, 3}},
        {"grupo 13", msg("03", "13"), {2}},
        {"grupo vazio", msg("03", ""), {}},
        {"todos", msg("99", ""), {1, 2, 3}},
        {"todos, também quem não aceita", msg("99", "", "3", "N"), {1, 2, 3, 4}},
        {"mulheres", msg("99", "", "2"), {2}},
        {"homens", msg("99", "", "1"), {1, 3}},
        // Aniversário por dia e mês, qualquer que seja a escrita da data.
        {"aniversário 05/03", msg("02", "05/03"), {3}},
        {"aniversário 5/3 não é data", msg("02", "31/02"), {}},
        {"empresa", msg("01", " 0007 "), {3}},
        {"contato", msg("04", "2"), {2}},
        {"contato inválido", msg("04", "2' OR '1'='1"), {}},
    };
    // The contacts are visited in id order, so the expected lists must be ascending for the
    // vectors to compare equal.
    for (const auto &c : casos) {
        std::vector<qint64> escolhidos;
        for (const auto *ct : {&tres, &treze, &varios, &recusa})
            if (comum::ContatoSelecionado(*ct, c.m))
                escolhidos.push_back(ct->id);
        EXPECT_EQ(escolhidos, c.esperados) << c.nome;
    }
}

TEST(MalaDireta, CoringasEmQualquerCaixaEIntervalo)
{
    auto c = contato(1, u"Maria"_s, {});
    c.dtNasc = QDate(1990, 12, 1);
    c.dtUltmEmailPbct = QDateTime(QDate(2026, 12, 17), QTime(0, 0));
    auto semEnvio = c;
    semEnvio.dtUltmEmailPbct = {};
    auto enviadoAsTarde = c;
    enviadoAsTarde.dtUltmEmailPbct = QDateTime(QDate(2026, 12, 17), QTime(15, 42, 7));
    // Cada campo como a tela o mostra: as datas sem a hora.
    const struct {
        // The contact is held by reference: c must keep its values until the loop below ends, and
        // the interval checks change it only afterwards.
        const char *nome;
        const ContatoMailing &contato;
        const char16_t *texto;
        const char16_t *esperado;
    } casos[] = {
        {"qualquer caixa", c, u"Prezado ***nome***, ***NOME*** ***DtNasc*** ***Obsv***.", u"Prezado Maria, Maria 01/12/1990 ."},
        {"último envio", c, u"Último envio: ***DtUltmEmailPbct***", u"Último envio: 17/12/2026"},
        {"último envio com hora", enviadoAsTarde, u"***dtultmemailpbct***|***DtNasc***", u"17/12/2026|01/12/1990"},
        {"nunca enviado", semEnvio, u"[***DtUltmEmailPbct***]", u"[]"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(comum::SubstituirCoringas(QString::fromUtf16(caso.texto), caso.contato),
                  QString::fromUtf16(caso.esperado))
            << caso.nome;

    // With an interval of 3 days the limit is 07/03 12:00. A send two days ago (08/03) is after it
    // and blocks, unless the interval is off; one four days ago (06/03) is before it and passes,
    // as does a contact with no send date.
    const QDateTime agora(QDate(2026, 3, 10), QTime(12, 0));
    c.dtUltmEmailPbct = agora.addDays(-2);
    EXPECT_FALSE(comum::EnviaParaEsteCadastro(c, true, 3, agora));
    EXPECT_TRUE(comum::EnviaParaEsteCadastro(c, false, 3, agora));
    c.dtUltmEmailPbct = agora.addDays(-4);
    EXPECT_TRUE(comum::EnviaParaEsteCadastro(c, true, 3, agora));
    c.dtUltmEmailPbct = {};
    EXPECT_TRUE(comum::EnviaParaEsteCadastro(c, true, 3, agora));
}

// A mala direta a um grupo, enviada a um servidor SMTP local com STARTTLS: cada
// contato recebe o seu e-mail com os dois anexos; quem recebeu há dois dias fica
// de fora; o histórico recebe o assunto e o endereço, nunca a senha.
TEST(MalaDireta, EnviaAoGrupoPeloServidorLocal)
{
    // Holds the certificate and the attachments, and removes them when destroyed, so it is
    // declared first to outlive the server and the sends.
    QTemporaryDir dir;
    using platform::mail::fixtures::TestSmtpServer;
    TestSmtpServer::Options o;
    o.mode = TestSmtpServer::Mode::StartTls;
    o.certificate = platform::mail::fixtures::TestCertificate::make(dir.path(), u"servidor"_s, u"localhost"_s);
    TestSmtpServer servidor(o);
    ASSERT_NE(servidor.port(), 0);

    platform::mail::SmtpSettings smtp;
    smtp.host = u"localhost"_s;
    smtp.port = servidor.port();
    smtp.user = u"escritorio"_s;
    smtp.password = u"segredo-da-conta"_s;
    smtp.security = platform::mail::Security::StartTls;
    // The client receives the test server's own certificate as its authority file, since no system
    // authority would know it.
    smtp.caFile = o.certificate.certFile;
    smtp.connectTimeoutSeconds = 15;
    smtp.responseTimeoutSeconds = 15;

    QStringList anexos;
    // Each QFile closes at the end of its turn, which writes the buffered content to disk before
    // the mailing reads the attachments by path.
    for (const char *nome : {"tabela.txt", "boleto.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo ");
        f.write(nome);
        anexos << f.fileName();
    }

    const QDateTime agora(QDate(2026, 3, 10), QTime(12, 0));
    std::vector<ContatoMailing> contatos = {contato(1, u"Ana"_s, u";3;"_s), contato(2, u"Bia"_s, u";13;"_s),
                                            contato(3, u"Caio"_s, u";3;5;"_s), contato(4, u"Davi"_s, u";3;"_s)};
    // Davi is in group 3 but falls within the default interval of 3 days. He is therefore
    // selected, counted in the total, and then skipped; Bia, in group 13, is not even selected.
    contatos[3].dtUltmEmailPbct = agora.addDays(-2);
    MensagemMailing m;
    m.asnt = u"Novidades"_s;
    m.msg = u"Prezado ***nome***"_s;
    m.opcEmail = u"03"_s;
    m.opcEmailVlr = u"3"_s;
    comum::OpcoesMailing opcoes;
    opcoes.anexos = anexos;
    opcoes.remetente = {u"Escritório"_s, u"contato@escritorio.com.br"_s};

    QStringList historico;
    std::vector<qint64> marcados;
    comum::PortasMailing portas;
    // A new client is built for each message, hence the two connections expected further down.
    portas.enviar = [&](const platform::mail::Message &msg) { return platform::mail::SmtpClient(smtp).send(msg); };
    portas.marcarEnviado = [&](const ContatoMailing &c, const QDateTime &) {
        marcados.push_back(c.id);
        return platform::Status();
    };
    portas.registrar = [&](const QString &assunto, const QString &email, const QDateTime &quando) {
        historico << assunto + u'|' + email + u'|' + quando.toString(Qt::ISODate);
    };
    // A fixed clock makes both the interval decision and the time written in the history
    // predictable.
    portas.agora = [agora] { return agora; };
    QStringList linhas;
    portas.enviado = [&](int atual, int total) { linhas << QStringLiteral("%1 de %2 enviado").arg(atual).arg(total); };

    const auto r = comum::EnviarMailing(contatos, m, opcoes, portas);
    // Stops here on failure, because the checks that follow read the summary inside the result.
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->enviados, 2);
    // A linha de andamento depois de cada envio, na posição do contato entre os escolhidos.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 de 3 enviado"), QStringLiteral("2 de 3 enviado")}));
    EXPECT_EQ(r->naoEnviados, 0);
    // Marks follow the order of the contact list, and neither Bia nor Davi appears.
    EXPECT_EQ(marcados, (std::vector<qint64>{1, 3}));
    const auto rec = servidor.record();
    EXPECT_EQ(rec.connections, 2);
    EXPECT_TRUE(rec.tlsEstablished);
    EXPECT_TRUE(rec.authOverTls);
    EXPECT_EQ(rec.rcptTo, (QList<QByteArray>{"<ana@cliente.com.br>", "<caio@cliente.com.br>"}));
    // The text "Prezado Caio" has 12 bytes, a multiple of three, so its base64 form has no padding
    // and can be searched as it is.
    const QString dados = QString::fromUtf8(rec.data);
    // O corpo HTML vai em base64: "Prezado Caio", com o coringa trocado.
    EXPECT_TRUE(dados.contains(QString::fromLatin1(QByteArray("Prezado Caio").toBase64()))) << dados.toStdString();
    EXPECT_TRUE(dados.contains(u"To: Caio <caio@cliente.com.br>"));
    EXPECT_TRUE(dados.contains(u"tabela.txt") && dados.contains(u"boleto.txt"));
    // The size is asserted before indexing, since an empty history would make the next line read
    // out of range.
    ASSERT_EQ(historico.size(), 2);
    EXPECT_EQ(historico[0], u"Novidades|ana@cliente.com.br|2026-03-10T12:00:00");
    EXPECT_FALSE(historico.join(u'\n').contains(u"segredo"));
    // Davi appears in neither quantity: a contact skipped by the interval is not counted as
    // unsent.
    EXPECT_EQ(comum::TextoConclusaoMailing(*r),
              u"Operação concluída!\n\nQtde. emails enviados: 2\nQtde. emails não enviados: 0");
}

// Both contacts are selected by the default message, and neither has a previous send to hold it
// back. The failure on the first ends the call, and the zero count shows that marking waits for a
// successful send. The ports left empty also exercise the loop without history, progress or a
// supplied clock.
TEST(MalaDireta, FalhaDoEnvioEncerraComOErro)
{
    std::vector<ContatoMailing> contatos = {contato(1, u"Ana"_s, {}), contato(2, u"Bia"_s, {})};
    int marcados = 0;
    comum::PortasMailing portas;
    portas.enviar = [](const platform::mail::Message &) {
        return platform::Status(platform::makeError(u"Falha na autenticação."_s));
    };
    portas.marcarEnviado = [&](const ContatoMailing &, const QDateTime &) {
        ++marcados;
        return platform::Status();
    };
    const auto r = comum::EnviarMailing(contatos, MensagemMailing{}, {}, portas);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, u"Falha na autenticação.");
    EXPECT_EQ(marcados, 0);
}

} // namespace
