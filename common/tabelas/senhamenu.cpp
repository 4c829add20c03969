// Senha do menu guardada como resumo salgado.
#include "common/tabelas/senhamenu.h"

#include "platform/errors/logfailure.h"
#include "platform/settings/registry.h"

#include <QRandomGenerator>
#include <QStringList>

// O SHA-256 de baixo nível, sem alocação, ficou marcado como antigo na biblioteca.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>

namespace common::tabelas {

namespace {

const QString kPrefixo = QStringLiteral("pbkdf2-sha256");
constexpr int kIteracoes = 120000;
constexpr int kTamanhoSal = 16;
constexpr int kTamanhoResumo = 32;

/// PBKDF2-HMAC-SHA256 (RFC 8018) com um bloco: o resumo tem o tamanho de um SHA-256.
/// O HMAC é feito à mão sobre o SHA-256 da biblioteca de criptografia do sistema: os
/// estados já com as chaves interna e externa ficam prontos e são copiados a cada
/// iteração, sem alocar memória, e o SHA-256 da biblioteca usa as instruções do
/// processador. (As funções de alto nível da biblioteca alocam um contexto por
/// iteração, o que, sob os verificadores de memória dos testes, custa dez vezes mais.)
QByteArray derivarPbkdf2(const QString &senha, const QByteArray &sal, int iteracoes)
{
    static_assert(kTamanhoResumo == SHA256_DIGEST_LENGTH);
    constexpr int kBloco = SHA256_CBLOCK;
    unsigned char chave[kBloco] = {};
    const QByteArray utf8 = senha.toUtf8();
    if (utf8.size() > kBloco)
        SHA256(reinterpret_cast<const unsigned char *>(utf8.constData()), static_cast<std::size_t>(utf8.size()), chave);
    else
        std::copy(utf8.begin(), utf8.end(), chave);
    unsigned char interna[kBloco], externa[kBloco];
    for (int i = 0; i < kBloco; ++i) {
        interna[i] = static_cast<unsigned char>(chave[i] ^ 0x36);
        externa[i] = static_cast<unsigned char>(chave[i] ^ 0x5c);
    }
    SHA256_CTX dentroPronto, foraPronto;
    SHA256_Init(&dentroPronto);
    SHA256_Update(&dentroPronto, interna, kBloco);
    SHA256_Init(&foraPronto);
    SHA256_Update(&foraPronto, externa, kBloco);
    const auto hmac = [&](const unsigned char *a, std::size_t na, const unsigned char *b, std::size_t nb,
                          unsigned char *saida) {
        SHA256_CTX ctx = dentroPronto;
        SHA256_Update(&ctx, a, na);
        if (nb > 0)
            SHA256_Update(&ctx, b, nb);
        unsigned char meio[SHA256_DIGEST_LENGTH];
        SHA256_Final(meio, &ctx);
        ctx = foraPronto;
        SHA256_Update(&ctx, meio, sizeof meio);
        SHA256_Final(saida, &ctx);
    };
    unsigned char u[kTamanhoResumo];
    static const unsigned char kBloco1[4] = {0, 0, 0, 1};
    hmac(reinterpret_cast<const unsigned char *>(sal.constData()), static_cast<std::size_t>(sal.size()), kBloco1,
         sizeof kBloco1, u);
    QByteArray t(reinterpret_cast<const char *>(u), kTamanhoResumo);
    char *acumulado = t.data();
    for (int i = 1; i < iteracoes; ++i) {
        hmac(u, kTamanhoResumo, nullptr, 0, u);
        for (int j = 0; j < kTamanhoResumo; ++j)
            acumulado[j] = static_cast<char>(acumulado[j] ^ static_cast<char>(u[j]));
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

QByteArray DerivarPbkdf2Sha256(const QString &senha, const QByteArray &sal, int iteracoes)
{
    return derivarPbkdf2(senha, sal, iteracoes);
}

QString ResumoSenha(const QString &senha)
{
    QByteArray sal(kTamanhoSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(sal.data()),
                                         reinterpret_cast<quint32 *>(sal.data() + sal.size()));
    return kPrefixo + QLatin1Char('$') + QString::number(kIteracoes) + QLatin1Char('$')
           + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$')
           + QString::fromLatin1(derivarPbkdf2(senha, sal, kIteracoes).toBase64());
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
    return iguaisTempoConstante(derivarPbkdf2(digitada, sal, iteracoes), esperado);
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

ResultadoTrocaSenha AvaliarTrocaSenha(SenhaMenu &senha, const QString &atual, const QString &nova,
                                      const QString &confirmacao)
{
    if (!senha.confere(atual))
        return ResultadoTrocaSenha::SenhaAtualNaoConfere;
    if (!nova.isEmpty() && nova.size() != 4)
        return ResultadoTrocaSenha::TamanhoInvalido;
    if (confirmacao != nova)
        return ResultadoTrocaSenha::ConfirmacaoNaoConfere;
    if (nova == atual)
        return ResultadoTrocaSenha::SemAlteracao;
    return ResultadoTrocaSenha::Confirmar;
}

QString MensagemTrocaSenha(ResultadoTrocaSenha resultado)
{
    switch (resultado) {
    case ResultadoTrocaSenha::SenhaAtualNaoConfere:
        return QStringLiteral("A senha atual (campo 1) não confere.");
    case ResultadoTrocaSenha::TamanhoInvalido:
        return QStringLiteral("A nova senha (campo 2) deve ter 4 dígitos.");
    case ResultadoTrocaSenha::ConfirmacaoNaoConfere:
        return QStringLiteral("A confirmação da senha (campo 3) não confere.");
    case ResultadoTrocaSenha::SemAlteracao:
    case ResultadoTrocaSenha::Confirmar:
        break;
    }
    return {};
}

} // namespace common::tabelas
