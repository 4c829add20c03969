// O contato do suporte do rodapé da janela principal e o endereço do site.
#include "common/regras/contatosuporte.h"
#include "platform/settings/registry.h"

#include <QStringList>

namespace comum {

QString TextoContatoSuporte(const QString &uf, const QString &cidade,
                            const std::function<QString(const QString &nome)> &contato)
{
    QStringList nomes;
    if (!uf.trimmed().isEmpty() && !cidade.trimmed().isEmpty())
        nomes << uf.trimmed().toUpper() + u'/' + cidade.trimmed().toUpper();
    if (!uf.trimmed().isEmpty())
        nomes << uf.trimmed().toUpper();
    nomes << QStringLiteral("Geral");
    if (contato)
        for (const QString &nome : nomes)
            if (const QString texto = contato(nome).trimmed(); !texto.isEmpty())
                return texto;
    return QStringLiteral("Suporte técnico: Ctrl+O (Orientador Vorn + Suporte Técnico)");
}

QString EnderecoSite()
{
    using namespace platform::settings;
    const auto chave =
        RegistryKey::open(Hive::LocalMachine, QStringLiteral("Software\\Vorn\\VornEscrita"), RegistryKey::Mode::Existing);
    return chave ? chave->readString(u"EnderecoSite").trimmed() : QString();
}

} // namespace comum
