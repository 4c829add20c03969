// A janela da mala direta lê os contatos e a mensagem das tabelas, envia e grava
// a data do envio em cada contato que recebeu.
#include "common/maladireta/janelas/tfrmmailing.h"

#include "platform/db/field.h"
#include "platform/db/tests/dbfixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace Qt::StringLiterals;
using namespace platform::db;
using namespace platform::db::fixtures;

class TFrmMailingTest : public DbFixture {};

TEST_F(TFrmMailingTest, EnviaAoGrupoEGravaAData)
{
    TableDef contatos;
    contatos.fields = {kind("ID", FieldKind::AutoIncrement), text("ID_Empresa", 4), text("ID_Grupo", 250),
                       text("RazaoSocialEmpresa", 50), text("Nome", 50), text("Sexo", 1), text("Cargo", 30),
                       text("Setor", 30), text("DDD", 4), text("Telefones", 70), kind("DtNasc", FieldKind::Date),
                       text("Email", 250), kind("DtUltmEmailPbct", FieldKind::Date), text("RcbrEmailPbct", 1),
                       text("Obsv", 250)};
    contatos.indexes = {primary("ID")};
    create("MAILING.DB", contatos);
    TableDef grupos;
    grupos.fields = {kind("ID", FieldKind::AutoIncrement), text("Grupo", 100)};
    grupos.indexes = {primary("ID")};
    create("GRPMAIL.DB", grupos);
    TableDef emails;
    emails.fields = {kind("ID", FieldKind::AutoIncrement), text("Asnt", 120), kind("Msg", FieldKind::Memo),
                     text("OpcEmail", 2), text("OpcEmailVlr", 30), text("FiltroSexo", 1),
                     text("FiltroRcbrEmailPbct", 1)};
    emails.indexes = {primary("ID")};
    create("EMAIL.DB", emails);
    auto mailing = openTable("MAILING.DB"), grp = openTable("GRPMAIL.DB"), email = openTable("EMAIL.DB");
    add(*mailing, {{"Nome", "Ana"}, {"ID_Grupo", ";3;"}, {"Sexo", "F"}, {"RcbrEmailPbct", "S"}, {"Email", "ana@c.br"}});
    add(*mailing, {{"Nome", "Bia"}, {"ID_Grupo", ";13;"}, {"Sexo", "F"}, {"RcbrEmailPbct", "S"}, {"Email", "bia@c.br"}});
    add(*email, {{"Asnt", "Aviso"}, {"Msg", "Olá ***Nome***"}, {"OpcEmail", "03"}, {"OpcEmailVlr", "3"},
                 {"FiltroSexo", "3"}, {"FiltroRcbrEmailPbct", "S"}});
    ASSERT_TRUE(mailing->first().ok());
    ASSERT_TRUE(email->first().ok());

    QStringList enviados, historico;
    comum::janelas::ContextoMailing ctx;
    ctx.enviar = [&](const platform::mail::Message &m) {
        enviados << m.to.value(0).email + u'|' + m.body;
        return platform::Status();
    };
    ctx.registrar = [&](const QString &a, const QString &e, const QDateTime &) { historico << a + u'|' + e; };
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Ok);
    comum::janelas::TFrmMailing janela(*mailing, *grp, *email, ctx);
    janela.BttnEnviarMailingClick();
    EXPECT_EQ(enviados, QStringList{u"ana@c.br|Olá Ana"_s});
    EXPECT_EQ(historico, QStringList{u"Aviso|ana@c.br"_s});
    EXPECT_EQ(dialogos.texts().value(0),
              u"Operação concluída!\n\nQtde. emails enviados: 1\nQtde. emails não enviados: 0");
    ASSERT_TRUE(mailing->first().ok());
    EXPECT_EQ(mailing->field(u"DtUltmEmailPbct"_s).asDate(), QDate::currentDate());
    EXPECT_EQ(mailing->field(u"Nome"_s).asString(), u"Ana");
    ASSERT_TRUE(mailing->next().ok());
    EXPECT_TRUE(mailing->field(u"DtUltmEmailPbct"_s).isNull());
}

} // namespace
