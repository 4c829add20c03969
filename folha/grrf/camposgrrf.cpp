#include "folha/grrf/camposgrrf.h"

#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/plain/cp1252.h"

#include <QSaveFile>
#include <QStringList>

namespace folha::grrf {

QString Conv(const QString &texto, TipoConv tipo, int largura, Moeda valor)
{
    switch (tipo) {
    case TipoConv::AN:
        return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
    case TipoConv::N:
        return texto.left(largura).rightJustified(largura, QLatin1Char(' '));
    case TipoConv::V: {
        const std::int64_t centavos = valor.roundedHalfUp(2).raw() / (Moeda::kScale / 100);
        return CompletarEsquerda(QString::number(centavos), largura).left(largura);
    }
    }
    return {};
}

QString SomenteNumero(const QString &texto)
{
    static const QString tirar = QStringLiteral("-/.:; ,_=\\+|!()");
    QString r;
    for (const QChar c : texto)
        if (!tirar.contains(c))
            r.append(c);
    return r;
}

QString DataDDMMAAAA(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString();
}

QString CompletarEsquerda(const QString &texto, int largura, QChar preenchimento)
{
    return texto.rightJustified(largura, preenchimento);
}

QString LinhaDoRegistro(platform::db::Dataset &registro)
{
    QString linha;
    for (int i = 1; i < registro.fieldCount(); ++i) {
        const platform::db::Field &f = registro.field(i);
        linha += f.asString().leftJustified(f.size(), QLatin1Char(' '));
    }
    return linha;
}

platform::Status AbrirPreparacao(platform::db::Table &tabela, const QString &pasta, const QString &nome,
                                 const QString &indice)
{
    tabela.setDatabaseName(pasta);
    tabela.setTableName(nome);
    if (platform::Status s = tabela.open(); !s)
        return s;
    return indice.isEmpty() ? platform::Status{} : tabela.setIndexName(indice);
}

platform::Status AcrescentarRegistro(platform::db::Table &tabela, const Registro &registro,
                                     const std::function<void(platform::db::Dataset &)> &antesDeGravar)
{
    if (platform::Status s = tabela.append(); !s)
        return s;
    platform::Status s;
    for (const auto &[campo, valor] : registro)
        if (!tabela.field(campo).setAsString(valor)) {
            s = platform::makeError(QStringLiteral("Valor recusado no campo ") + campo, tabela.tableName());
            break;
        }
    if (s && antesDeGravar)
        antesDeGravar(tabela);
    if (s)
        s = tabela.post();
    if (!s && tabela.isEditing())
        platform::logFailure(tabela.cancel(), u"Preparação: cancelar a linha");
    return s;
}

platform::Result<QByteArray> BytesWindows1252(const QStringList &linhas)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const auto cod = platform::text::utf8ToCp1252(linhas[i].toStdString());
        if (!cod.ok())
            return platform::makeError(
                QStringLiteral("A linha %1 do arquivo tem um caractere que o arquivo não aceita.").arg(i + 1));
        bytes.append(cod.bytes.data(), static_cast<qsizetype>(cod.bytes.size()));
        bytes.append("\r\n");
    }
    return bytes;
}

platform::Status GravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        return platform::makeError(QStringLiteral("Não foi possível gravar o arquivo: ") + arquivo.errorString(), caminho);
    return {};
}

} // namespace folha::grrf
