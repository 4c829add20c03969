// O resumo da senha do menu: PBKDF2-HMAC-SHA256 como a norma o define (os vetores de
// teste conhecidos), de modo que os resumos já guardados continuem conferindo; sal
// novo a cada resumo; nunca o texto digitado.
#include "common/tabelas/senhamenu.h"

#include <gtest/gtest.h>

using namespace common::tabelas;

namespace {

struct VetorPbkdf2 {
    const char *senha;
    const char *sal;
    int iteracoes;
    const char *resumoHex;
};

TEST(ResumoSenhaComum, ConfereOsVetoresConhecidosDoPbkdf2Sha256)
{
    for (const VetorPbkdf2 &v :
         {VetorPbkdf2{"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
          VetorPbkdf2{"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
          VetorPbkdf2{"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"}}) {
        const QString guardado = QStringLiteral("pbkdf2-sha256$") + QString::number(v.iteracoes) + u'$'
                                 + QString::fromLatin1(QByteArray(v.sal).toBase64()) + u'$'
                                 + QString::fromLatin1(QByteArray::fromHex(v.resumoHex).toBase64());
        EXPECT_TRUE(ConfereSenha(QString::fromLatin1(v.senha), guardado)) << v.iteracoes;
        EXPECT_FALSE(ConfereSenha(QStringLiteral("passwore"), guardado)) << v.iteracoes;
    }
}

TEST(ResumoSenhaComum, SalNovoACadaResumoENuncaOTexto)
{
    const QString a = ResumoSenha(QStringLiteral("1234"));
    const QString b = ResumoSenha(QStringLiteral("1234"));
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(QStringLiteral("1234")));
    EXPECT_TRUE(ConfereSenha(QStringLiteral("1234"), a));
    EXPECT_FALSE(ConfereSenha(QStringLiteral("4321"), b));
}

} // namespace
