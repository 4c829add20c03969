#include "fiscal/pesquisas/senhacontador.h"

#include "common/tabelas/senhamenu.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace fiscal::pesquisas {

namespace {

// 6 bytes de sal e 8 de resumo: 14 bytes, 19 caracteres em base64, mais o "$".
constexpr int kSal = 6;
constexpr int kResumo = 8;
constexpr int kIteracoes = 200000;
const auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray derivar(const QString &senha, const QByteArray &sal)
{
    return common::tabelas::DerivarPbkdf2Sha256(senha, sal, kIteracoes).left(kResumo);
}

bool iguais(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}

} // namespace

QString ResumoSenhaContador(const QString &senha)
{
    if (senha.isEmpty())
        return {};
    QByteArray sal(kSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(sal.begin(), sal.end());
    return QLatin1Char('$') + QString::fromLatin1(QByteArray(sal + derivar(senha, sal)).toBase64(kBase64));
}

bool ConfereSenhaContador(const QString &digitada, const QString &gravada)
{
    if (!gravada.startsWith(QLatin1Char('$')))
        return iguais(digitada.toUtf8(), gravada.toUtf8());
    const auto decodificado = QByteArray::fromBase64Encoding(gravada.mid(1).toLatin1(),
                                                             kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado || decodificado.decoded.size() != kSal + kResumo)
        return false;
    const QByteArray sal = decodificado.decoded.left(kSal);
    return iguais(derivar(digitada, sal), decodificado.decoded.mid(kSal));
}

QString RecusaConfirmacaoSenha(const QString &senha, const QString &confirmacao)
{
    if (senha != confirmacao)
        return QStringLiteral("Senha não confirmada corretamente !");
    return {};
}

} // namespace fiscal::pesquisas
