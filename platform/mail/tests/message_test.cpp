// The message value: attachment types guessed by extension, envelope order.
#include "platform/mail/message.h"

#include <gtest/gtest.h>

using namespace platform::mail;

namespace {

// Checks the parts of a message that need no MIME text: the type guessed from a file name, what an
// attachment made from a path holds, and the order of the recipients. The type cases come from a
// table, and none of the tests creates a file.
struct TypeCase {
    const char *name;
    QString fileName;
    QString expected;
};

void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << c.name;
}

class MailMimeTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(MailMimeTypeTest, ByExtensionOnly)
{
    EXPECT_EQ(guessMimeType(GetParam().fileName), GetParam().expected);
}

// Upper and lower case extensions count the same. An unknown one such as ".001", or none at all,
// falls back to application/octet-stream.
INSTANTIATE_TEST_SUITE_P(
    Tipos, MailMimeTypeTest,
    ::testing::Values(
        TypeCase{"Jpeg", QStringLiteral("Pagina1.jpg"), QStringLiteral("image/jpeg")},
        TypeCase{"JpegMaiusculo", QStringLiteral("PAGINA12.JPG"), QStringLiteral("image/jpeg")},
        TypeCase{"Pdf", QStringLiteral("Relatório.pdf"), QStringLiteral("application/pdf")},
        TypeCase{"Texto", QStringLiteral("SPED.txt"), QStringLiteral("text/plain")},
        TypeCase{"Zip", QStringLiteral("notas.zip"), QStringLiteral("application/zip")},
        TypeCase{"VolumeDeBackup", QStringLiteral("VornEscrita.001"), QStringLiteral("application/octet-stream")},
        TypeCase{"SemExtensao", QStringLiteral("LEIAME"), QStringLiteral("application/octet-stream")},
        // Judged by the name only: a path that does not exist still gets its type.
        TypeCase{"CaminhoInexistente", QStringLiteral("/nao/existe/Pagina2.jpg"), QStringLiteral("image/jpeg")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MailAttachmentTest, FromFileKeepsThePathAndShowsOnlyTheName)
{
    const Attachment a = Attachment::fromFile(QStringLiteral("/tmp/Temp/Pagina3.jpg"));
    EXPECT_EQ(a.fileName, QStringLiteral("Pagina3.jpg"));
    EXPECT_EQ(a.filePath, QStringLiteral("/tmp/Temp/Pagina3.jpg"));
    EXPECT_EQ(a.mimeType, QStringLiteral("image/jpeg"));
    // The contents are not loaded at this point; the path stands for them. An attachment made from
    // data works the other way round.
    EXPECT_TRUE(a.data.isEmpty());
}

TEST(MailMessageTest, RecipientsAreToThenCcThenBcc)
{
    Message m;
    m.to = {{{}, QStringLiteral("a@x.com")}};
    m.cc = {{{}, QStringLiteral("b@x.com")}};
    m.bcc = {{{}, QStringLiteral("c@x.com")}};
    // One address in each list is enough to show the order, since the comparison is by position.
    // Blind copies belong to this list because the server needs them, though the headers leave
    // them out.
    const QList<Address> expected{{{}, QStringLiteral("a@x.com")}, {{}, QStringLiteral("b@x.com")}, {{}, QStringLiteral("c@x.com")}};
    EXPECT_EQ(m.recipients(), expected);
}

} // namespace
