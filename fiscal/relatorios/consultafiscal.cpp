// A consulta dos relatórios sobre os arquivos da empresa.
#include "fiscal/relatorios/consultafiscal.h"

namespace fiscal::relatorios {

platform::Status AbrirConsulta(platform::db::Query &consulta, const QString &pasta, const QString &sql,
                               const QVariantMap &parametros)
{
    consulta.close();
    consulta.setDatabaseName(pasta);
    consulta.setSql(sql);
    consulta.clearParams();
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        consulta.setParam(it.key(), it.value());
    return consulta.open();
}

platform::text::Currency MoedaDaLinha(const platform::db::Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f && !f->isNull() ? f->asCurrency() : platform::text::Currency();
}

QString TextoDaLinha(const platform::db::Dataset &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f ? f->asString() : QString();
}

platform::Result<QString> ArquivoNaConsulta(const QString &prefixo, const QString &codigoEmpresa)
{
    auto nome = tabelas::NomeArquivoEmpresa(prefixo, codigoEmpresa);
    if (!nome)
        return nome.error();
    return QString(u'"' + *nome + u'"');
}

QDate LerData(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

QString DataComTracos(const QString &texto)
{
    return texto.mid(0, 2) + u'-' + texto.mid(3, 2) + u'-' + texto.mid(6, 4);
}

} // namespace fiscal::relatorios
