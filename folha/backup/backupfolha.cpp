// A cópia de segurança do programa da folha.
#include "folha/backup/backupfolha.h"

#include <QDir>
#include <QRegularExpression>

namespace folha::backup {

QString TituloBackupFolha()
{
    return QStringLiteral("Backup do Vorn Departamento Pessoal");
}

common::backup::ConfiguracaoCopia ConfiguracaoBackupFolha(const QString &pastaDados)
{
    common::backup::ConfiguracaoCopia c;
    c.titulo = TituloBackupFolha();
    c.nivel = common::backup::TCompressionLevel::clFastest;
    c.pastaDados = pastaDados;
    c.nomePadrao = QStringLiteral("VornDP.001");
    c.nomeSistema = QStringLiteral("VornFolha");
    return c;
}

QStringList EmpresasDaPasta(const QString &pastaDados)
{
    static const QRegularExpression codigo(QStringLiteral("^[A-Za-z0-9]{4}$"));
    QStringList r;
    for (const QString &nome : QDir(pastaDados).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (codigo.match(nome).hasMatch())
            r << nome;
    return r;
}

QStringList MascarasBackupFolha(bool geral, bool indices, const QString &pastaDados, const QStringList &empresas,
                                const QString &atual)
{
    const QStringList padroes = indices ? QStringList{QStringLiteral("*.*")}
                                        : QStringList{QStringLiteral("*.db"), QStringLiteral("*.mb")};
    QStringList pastas{pastaDados};
    if (geral) {
        for (const QString &e : empresas)
            pastas << pastaDados + u'\\' + e;
    } else if (!atual.isEmpty()) {
        pastas << pastaDados + u'\\' + atual;
    }
    QStringList r;
    for (const QString &p : pastas)
        for (const QString &padrao : padroes)
            r << p + u'\\' + padrao;
    r.sort(Qt::CaseInsensitive);
    return r;
}

void DepoisDaRestauracaoFolha(const QStringList &restaurados, bool incluiIndices, const std::function<void()> &reabrir)
{
    bool semIndicePrimario = true;
    for (const QString &nome : restaurados)
        if (nome.toUpper().contains(QStringLiteral(".PX")))
            semIndicePrimario = false;
    if (semIndicePrimario && !incluiIndices && reabrir)
        reabrir();
}

platform::Status RestaurarArquivoEspecificoFolha(const QString &pastaDados, common::Interacao &ui,
                                                 const std::function<void()> &desligar,
                                                 const std::function<void()> &reabrir)
{
    common::backup::ConfiguracaoCopia cfg = ConfiguracaoBackupFolha(pastaDados);
    return common::backup::RestaurarArquivoEspecifico(cfg, ui, desligar, reabrir);
}

std::function<platform::Status(common::Interacao &, const std::function<void()> &, const std::function<void()> &)>
RestauracaoArquivoFolha(const QString &pastaDados)
{
    return [pastaDados](common::Interacao &ui, const std::function<void()> &desligar,
                        const std::function<void()> &reabrir) {
        return RestaurarArquivoEspecificoFolha(pastaDados, ui, desligar, reabrir);
    };
}

} // namespace folha::backup
