// Senha do menu guardada como resumo salgado, e as regras da troca de senha.
#include "fiscal/shell/senhamenu.h"
#include "platform/errors/logfailure.h"

#include "platform/settings/registry.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace fiscal::shell {

namespace {

const QString kPrefixo = QStringLiteral("pbkdf2-sha256");
constexpr int kIteracoes = 120000;
constexpr int kTamanhoSal = 16;
constexpr int kTamanhoResumo = 32;

QByteArray derivar(const QString &senha, const QByteArray &sal, int iteracoes)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUtf8(), sal, iteracoes,
                                              kTamanhoResumo);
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

} // namespace fiscal::shell
