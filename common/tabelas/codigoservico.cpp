// Código de serviço do dia: regra fixa ou chave do escritório, e o registro de usos.
#include "common/tabelas/codigoservico.h"

#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>

namespace common::tabelas {

namespace {

QString cincoAlgarismos(quint64 valor)
{
    return QStringLiteral("%1").arg(valor % 100000, 5, 10, QLatin1Char('0'));
}

QByteArray chaveDaMaquina(QStringView secao)
{
    auto chave = platform::settings::RegistryKey::open(platform::settings::Hive::LocalMachine, secao);
    if (!chave)
        return {};
    return chave->readString(u"ChaveSite").trimmed().toUtf8();
}

} // namespace

QString CodigoServicoRegraFixa(const QDate &dia)
{
    const quint64 d = quint64(dia.day()), m = quint64(dia.month()), a = quint64(dia.year());
    return cincoAlgarismos(a * m * d + 7919 * d + 104729 * m + a);
}

QString CodigoServicoComChave(const QDate &dia, const QByteArray &chave)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(dia.toString(QStringLiteral("yyyy-MM-dd")).toLatin1(),
                                                            chave, QCryptographicHash::Sha256);
    quint64 valor = 0;
    for (int i = 0; i < 8; ++i)
        valor = (valor << 8) | quint8(mac[i]);
    return cincoAlgarismos(valor);
}

QString CodigoServicoDoDia(QStringView secaoSuporte, const QDate &dia)
{
    const QByteArray chave = chaveDaMaquina(secaoSuporte);
    return chave.isEmpty() ? CodigoServicoRegraFixa(dia) : CodigoServicoComChave(dia, chave);
}

QString ArquivoRegistroSuporte()
{
    return QDir(platform::settings::Paths::root()).filePath(QStringLiteral("suporte.log"));
}

bool ConferirCodigoServico(QStringView secaoSuporte, const QString &digitado, const QString &operacao,
                           const QDate &dia)
{
    const bool aceito = !digitado.isEmpty() && digitado == CodigoServicoDoDia(secaoSuporte, dia);
    QFile registro(ArquivoRegistroSuporte());
    (void)platform::settings::makeFolder(QFileInfo(registro).absolutePath());
    const bool novo = !registro.exists();
    if (registro.open(QIODevice::Append | QIODevice::Text)) {
        // Cada usuário do grupo acrescenta ao mesmo registro.
        if (novo)
            platform::settings::takeFolderPermissions(registro.fileName());
        QString usuario = qEnvironmentVariable("USER");
        if (usuario.isEmpty())
            usuario = qEnvironmentVariable("USERNAME");
        const QString linha = QDateTime::currentDateTime().toString(Qt::ISODate) + u'\t' + usuario + u'\t'
                              + operacao + u'\t' + (aceito ? QStringLiteral("aceito") : QStringLiteral("recusado"))
                              + u'\n';
        registro.write(linha.toUtf8());
    }
    return aceito;
}

} // namespace common::tabelas
