// Utilidades da janela principal da folha.
#include "folha/shell/utilitariosprincipal.h"

#include "common/regras/textograde.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/registry.h"

namespace folha::shell {

std::vector<LinhaListagemMenuFolha> LinhasListagemMenu(const MenuFolha &menu)
{
    std::vector<LinhaListagemMenuFolha> linhas;
    const auto texto = [&menu](int i) {
        const ItemMenuFolha &item = menu.item(i);
        return item.separador() ? QStringLiteral("-") : SemAceleradorFolha(item.legenda);
    };
    for (int topo : menu.menusTopo()) {
        if (menu.item(topo).oculto)
            continue;
        linhas.push_back({texto(topo), {}, {}});
        for (int item : menu.item(topo).filhos) {
            if (menu.item(item).oculto)
                continue;
            linhas.push_back({{}, texto(item), {}});
            for (int sub : menu.item(item).filhos)
                if (!menu.item(sub).oculto)
                    linhas.push_back({{}, {}, texto(sub)});
        }
    }
    return linhas;
}

platform::Result<QString> CopiarDBGrid(platform::db::Dataset &dados, const QStringList &campos)
{
    if (!dados.isActive() || dados.isEmpty())
        return QString();
    const platform::db::Bookmark marca = dados.bookmark();
    QList<QStringList> linhas;
    platform::Status s = dados.first();
    while (s && !dados.eof()) {
        QStringList linha;
        for (const QString &campo : campos)
            linha << dados.field(campo).displayText();
        linhas << linha;
        s = dados.next();
    }
    platform::logFailure(dados.gotoBookmark(marca), u"Cópia da grade: volta à linha");
    if (!s)
        return s.error();
    return comum::TextoGradeAreaTransferencia(linhas);
}

QString DocChave(const QString &cgcCei)
{
    static const QString retirados = QStringLiteral(".;:/-_+= ,<>!&#\\|()");
    QString chave;
    for (QChar c : cgcCei)
        if (!retirados.contains(c))
            chave += c;
    return chave;
}

platform::Status GravarIdentificacaoEscritorio(platform::settings::RegistryIni &configuracao,
                                               const DadosEscritorio &escritorio)
{
    const std::pair<const char16_t *, QString> valores[] = {
        {u"NomeEscritorio", escritorio.razaoSocial},
        {u"EnderecoCompleto", escritorio.endereco + QStringLiteral(", ") + escritorio.numero},
        {u"MunicipioUF", escritorio.cidade + QStringLiteral(", ") + escritorio.estado},
        {u"Doc_Chave", DocChave(escritorio.cgcCei)}};
    for (const auto &[chave, valor] : valores)
        if (platform::Status s = configuracao.writeString(u"Identif", chave, valor); !s)
            return s;
    return {};
}

} // namespace folha::shell
