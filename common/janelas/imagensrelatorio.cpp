// Cópias das páginas dos relatórios em JPEG: nomes, pasta do portal e gravação.
#include "common/janelas/imagensrelatorio.h"

#include "platform/report/render.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFileInfo>

namespace comum {

using platform::Error;
using platform::Result;
using platform::settings::Paths;

namespace {

const QString kSecao = QStringLiteral("Outros1");

bool ligado(const QString &valor)
{
    return valor == u"S";
}

} // namespace

PreferenciasImagens PreferenciasImagens::ler(const platform::settings::RegistryIni &configuracao)
{
    PreferenciasImagens p;
    p.SalvarRltrEmJpg = configuracao.readString(kSecao, u"SalvarRltrEmJpg", QStringLiteral("S"));
    p.PastaRltrJpg = configuracao.readString(kSecao, u"PastaRltrJpg", QStringLiteral("C:\\Vorn\\VornFTP\\Imagens"));
    return p;
}

QString MensagemPastaImagensInexistente()
{
    return QStringLiteral("A \"Pasta para gravação das imagens jpg\"\respecificada no Preferências não existe");
}

Result<bool> SalvarRltrEmJpg(const EtiquetaRltrJpg &etiqueta, const EmpresaImagens &empresa,
                             const PreferenciasImagens &preferencias)
{
    if (etiqueta.TipoRltrJpg.isEmpty() || !ligado(empresa.ExptImgRedoZazo) || !ligado(preferencias.SalvarRltrEmJpg))
        return false;
    // Uma pasta que nem se deixa mapear (texto vazio, "..") também é uma pasta que não existe.
    const auto pasta = Paths::nativePath(preferencias.PastaRltrJpg);
    if (!pasta.ok() || !QFileInfo(*pasta).isDir())
        return platform::makeError(MensagemPastaImagensInexistente());
    return true;
}

Result<QString> ArqRltrJpg(const EtiquetaRltrJpg &etiqueta, const EmpresaImagens &empresa,
                           const PreferenciasImagens &preferencias)
{
    const auto salvar = SalvarRltrEmJpg(etiqueta, empresa, preferencias);
    if (!salvar.ok())
        return salvar.error();
    if (!*salvar)
        return QString();

    // O nome-base vira parte do nome do arquivo; uma barra nele levaria as imagens
    // para outra pasta.
    if (etiqueta.NomeRltrJpg.contains(u'/') || etiqueta.NomeRltrJpg.contains(u'\\'))
        return platform::makeError(QStringLiteral("Nome inválido para as imagens do relatório: ") +
                                   etiqueta.NomeRltrJpg);

    // O código do portal é digitado no cadastro da empresa: o mapeamento recusa
    // ".." e mantém a pasta dentro da raiz.
    const QString windows = preferencias.PastaRltrJpg + u'\\' + empresa.CodgEmprRedoZazo + u'\\' + etiqueta.TipoRltrJpg;
    const auto pasta = Paths::nativePath(windows);
    if (!pasta.ok())
        return pasta.error();
    if (!platform::settings::makeFolder(*pasta))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta das imagens."), *pasta);
    return QString(*pasta + u'/' + etiqueta.NomeRltrJpg);
}

QString NomeImagemEmail(int pagina)
{
    return QStringLiteral("Pagina") + QString::number(pagina) + QStringLiteral(".jpg");
}

QString NomeImagemPortal(const QString &prefixo, int pagina)
{
    return prefixo + u'-' + QStringLiteral("%1").arg(pagina, 5, 10, QLatin1Char('0')) + QStringLiteral(".jpg");
}

Result<QStringList> GravarPaginasJpeg(const platform::report::Document &documento,
                                      const std::function<QString(int)> &nomeDaPagina,
                                      const AndamentoImagens &andamento)
{
    QStringList gravados;
    const int total = documento.pageCount();
    for (int n = 1; n <= total; ++n) {
        const QString caminho = nomeDaPagina(n);
        const auto gravou = platform::report::savePageJpeg(documento, n - 1, caminho, kQualidadeJpeg,
                                                          kPontosPorPolegadaImagem);
        if (!gravou.ok()) {
            Error erro = gravou.error();
            if (erro.context.isEmpty())
                erro.context = caminho;
            return erro;
        }
        gravados.append(caminho);
        if (andamento)
            andamento(n, total);
    }
    return gravados;
}

} // namespace comum
