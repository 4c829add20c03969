// Senha do menu guardada como resumo salgado.
#include "common/tabelas/senhamenu.h"

#include "platform/errors/logfailure.h"
#include "platform/settings/registry.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace common::tabelas {

namespace {

const QString kPrefixo = QStringLiteral("pbkdf2-sha256");
constexpr int kIteracoes = 120000;
constexpr int kTamanhoSal = 16;
constexpr int kTamanhoResumo = 32;

/// PBKDF2-HMAC-SHA256 (RFC 8018) com um bloco: o resumo tem o tamanho de um SHA-256.
/// O HMAC é feito à mão sobre o SHA-256, com as chaves internas e externas prontas,
/// para que cada uma das muitas iterações não aloque memória.
QByteArray derivar(const QString &senha, const QByteArray &sal, int iteracoes)
{
    static_assert(kTamanhoResumo == 32);
    constexpr int kBloco = 64;
    QByteArray chave = senha.toUtf8();
    if (chave.size() > kBloco)
        chave = QCryptographicHash::hash(chave, QCryptographicHash::Sha256);
    chave.resize(kBloco, '\0');
    QByteArray interna(kBloco, '\0'), externa(kBloco, '\0');
    for (int i = 0; i < kBloco; ++i) {
        interna[i] = static_cast<char>(chave[i] ^ 0x36);
        externa[i] = static_cast<char>(chave[i] ^ 0x5c);
    }
    QCryptographicHash dentro(QCryptographicHash::Sha256), fora(QCryptographicHash::Sha256);
    const auto hmac = [&](QByteArrayView a, QByteArrayView b, char *saida) {
        dentro.reset();
        dentro.addData(interna);
        dentro.addData(a);
        dentro.addData(b);
        fora.reset();
        fora.addData(externa);
        fora.addData(dentro.resultView());
        const QByteArrayView r = fora.resultView();
        std::copy(r.begin(), r.end(), saida);
    };
    char u[kTamanhoResumo];
    hmac(sal, QByteArrayView("\0\0\0\1", 4), u);
    QByteArray t(u, kTamanhoResumo);
    char *acumulado = t.data();
    for (int i = 1; i < iteracoes; ++i) {
        hmac(QByteArrayView(u, kTamanhoResumo), {}, u);
        for (int j = 0; j < kTamanhoResumo; ++j)
            acumulado[j] = static_cast<char>(acumulado[j] ^ u[j]);
    }
    return t;
}

bool iguaisTempoConstante(const QByteArray &a, const QByteArray &b)
{
    unsigned diferenca = static_cast<unsigned>(a.size() ^ b.size());
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        diferenca |= static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
    return diferenca == 0;
}

} // namespace

QString ResumoSenha(const QString &senha)
{
    QByteArray sal(kTamanhoSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(sal.data()),
                                         reinterpret_cast<quint32 *>(sal.data() + sal.size()));
    return kPrefixo + QLatin1Char('$') + QString::number(kIteracoes) + QLatin1Char('$')
           + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$')
           + QString::fromLatin1(derivar(senha, sal, kIteracoes).toBase64());
}

bool SenhaEmClaro(const QString &guardada)
{
    return !guardada.isEmpty() && !guardada.startsWith(kPrefixo + QLatin1Char('$'));
}

bool ConfereSenha(const QString &digitada, const QString &guardada)
{
    if (guardada.isEmpty())
        return digitada.isEmpty();
    if (SenhaEmClaro(guardada))
        return iguaisTempoConstante(digitada.toUtf8(), guardada.toUtf8());
    const QStringList partes = guardada.split(QLatin1Char('$'));
    if (partes.size() != 4)
        return false;
    bool numero = false;
    const int iteracoes = partes[1].toInt(&numero);
    if (!numero || iteracoes < 1 || iteracoes > 10'000'000)
        return false;
    const QByteArray sal = QByteArray::fromBase64(partes[2].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes[3].toLatin1());
    if (sal.isEmpty() || esperado.isEmpty())
        return false;
    return iguaisTempoConstante(derivar(digitada, sal, iteracoes), esperado);
}

SenhaMenu::SenhaMenu(platform::settings::RegistryIni &configuracao) : m_cfg(configuracao) {}

bool SenhaMenu::definida() const
{
    return !m_cfg.readString(u"Sgnc", u"Pswd").isEmpty();
}

bool SenhaMenu::confere(const QString &digitada)
{
    const QString guardada = m_cfg.readString(u"Sgnc", u"Pswd");
    const bool ok = ConfereSenha(digitada, guardada);
    if (ok && SenhaEmClaro(guardada))
        platform::logFailure(gravar(digitada), u"Senha do menu: gravação da senha");
    return ok;
}

platform::Status SenhaMenu::gravar(const QString &nova)
{
    if (nova.isEmpty())
        return m_cfg.deleteValue(u"Sgnc", u"Pswd");
    return m_cfg.writeString(u"Sgnc", u"Pswd", ResumoSenha(nova));
}

} // namespace common::tabelas
