// Ajudantes da janela principal sobre conjuntos de dados.
#include "fiscal/shell/auxiliares.h"

#include "common/regras/textograde.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"

#include <QDir>

namespace fiscal::shell {

using platform::Status;

Status ConverteString(platform::db::Dataset &tabela, const QString &nomeCampo, int quantidade,
                      const EscolhaConversao &escolher)
{
    if (tabela.isEmpty() || quantidade <= 0)
        return platform::ui::silentAbort();
    const std::optional<comum::OpcaoConversao> opcao = escolher ? escolher() : std::nullopt;
    if (!opcao)
        return platform::ui::silentAbort();
    platform::db::Field &campo = tabela.field(nomeCampo);
    if (!campo.isValid())
        return platform::makeError(QStringLiteral("Campo inexistente: ") + nomeCampo, tabela.name());
    while (quantidade > 0 && !tabela.eof()) {
        const QString atual = campo.asString();
        const QString convertido = comum::ConverteTexto(atual, *opcao);
        if (convertido != atual) {
            if (!tabela.isEditing())
                if (auto s = tabela.edit(); !s)
                    return s;
            if (!campo.setAsString(convertido))
                return tabela.lastError();
        }
        --quantidade;
        if (quantidade > 0)
            if (auto s = tabela.next(); !s)
                return s;
    }
    return {};
}

platform::Result<QString> TextoLinhasGrade(platform::db::Dataset &conjunto, const QStringList &campos)
{
    QList<QStringList> linhas;
    conjunto.disableControls();
    const platform::db::Bookmark marca = conjunto.bookmark();
    Status passagem = conjunto.first();
    while (passagem && !conjunto.eof()) {
        QStringList textos;
        for (const QString &nome : campos)
            textos << conjunto.field(nome).asString();
        linhas << textos;
        passagem = conjunto.next();
    }
    if (marca.isValid())
        platform::logFailure(conjunto.gotoBookmark(marca), u"Cópia da grade: volta à linha de antes");
    conjunto.enableControls();
    if (!passagem)
        return passagem.error();
    return comum::TextoGradeAreaTransferencia(linhas);
}

QString LocalNestaMaquina(const QString &caminhoWindows)
{
    const auto nativo = platform::settings::Paths::nativePath(caminhoWindows);
    if (!nativo)
        return {};
    return QStringLiteral("Nesta máquina: ") + QDir::toNativeSeparators(*nativo);
}

} // namespace fiscal::shell
