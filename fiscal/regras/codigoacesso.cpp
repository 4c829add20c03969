// O código de acesso ao portal do Simples Nacional no cofre de senhas.
#include "fiscal/regras/codigoacesso.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/secrets/secretstore.h"

#include <utility>
#include <vector>

namespace fiscal::regras {

namespace {

const QString kColuna = fiscal::campos::CodAcessoRFB.texto();
const QString kCodigo = fiscal::campos::Codigo.texto();

} // namespace

QString MarcaCodigoNoCofre()
{
    return QStringLiteral("*COFRE*");
}

QString NomeCodigoAcessoNoCofre(const QString &empresa)
{
    return QStringLiteral("VornEscrita\\Empresas\\") + empresa.trimmed() + QStringLiteral("\\CodAcessoRFB");
}

platform::Result<QString> CodigoAcessoDaEmpresa(const QString &empresa, const QString &valorDaColuna)
{
    const QString valor = valorDaColuna.trimmed();
    if (valor != MarcaCodigoNoCofre())
        return valor;
    auto guardado = platform::secrets::secretStore().read(NomeCodigoAcessoNoCofre(empresa));
    if (!guardado)
        return guardado.error();
    return guardado->value_or(QString());
}

platform::Status GuardarCodigoAcesso(platform::db::Dataset &empresas)
{
    platform::db::Field *coluna = empresas.findField(kColuna);
    if (!coluna)
        return {};
    const QString empresa = empresas.field(kCodigo).asString().trimmed();
    const QString marca = MarcaCodigoNoCofre();
    QString valor = coluna->asString().trimmed();
    if (valor == marca)
        return {};
    // A caixa mascarada não deixa ver a marca: o que se digita depois dela é o código novo.
    if (valor.startsWith(marca))
        valor = valor.mid(marca.size()).trimmed();
    const QString nome = NomeCodigoAcessoNoCofre(empresa);
    if (valor.isEmpty()) {
        if (platform::Status s = platform::secrets::secretStore().remove(nome); !s)
            return s;
        coluna->setAsString(QString());
        return {};
    }
    if (platform::Status s = platform::secrets::secretStore().write(nome, valor); !s)
        return s;
    coluna->setAsString(marca);
    return {};
}

platform::Status MoverCodigosAcessoParaCofre(platform::db::Table &empresas)
{
    if (!empresas.isActive() || !empresas.findField(kColuna))
        return {};
    const QString marca = MarcaCodigoNoCofre();
    std::vector<std::pair<qint64, QVariant>> marcar;
    const platform::db::Bookmark posicao = empresas.bookmark();
    empresas.disableControls();
    platform::Status s = empresas.first();
    while (s && !empresas.eof()) {
        const QString valor = empresas.field(kColuna).asString().trimmed();
        if (!valor.isEmpty() && valor != marca) {
            const QString empresa = empresas.field(kCodigo).asString();
            s = platform::secrets::secretStore().write(NomeCodigoAcessoNoCofre(empresa), valor);
            if (!s)
                break;
            marcar.emplace_back(empresas.bookmark().rowId, QVariant(marca));
        }
        s = empresas.next();
    }
    if (posicao.isValid())
        platform::logFailure(empresas.gotoBookmark(posicao), u"voltar à empresa depois de guardar os códigos de acesso");
    empresas.enableControls();
    // Os códigos já guardados saem da tabela mesmo que um depois deles falhe.
    if (!marcar.empty())
        if (platform::Status m = empresas.updateField(kColuna, marcar); !m)
            return m;
    return s;
}

} // namespace fiscal::regras
