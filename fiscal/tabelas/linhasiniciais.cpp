// As linhas de entrega das tabelas do programa.
#include "fiscal/tabelas/linhasiniciais.h"
#include "platform/errors/logfailure.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "platform/db/table.h"

#include <QFileInfo>

namespace fiscal::tabelas {

// Os arquivos de referência do programa, gerados de fiscal/tabelas/referencias.
extern const common::tabelas::ArquivoEmbutido kReferenciasFiscais[];
extern const std::size_t kReferenciasFiscaisQuantidade;

namespace {

QString SemExtensao(const QString &nome)
{
    QString base = nome.trimmed().toUpper();
    if (base.endsWith(QStringLiteral(".DB")))
        base.chop(3);
    return base;
}

// O arquivo de referência de uma tabela e se ele é dos dois programas.
struct Referencia {
    const char16_t *tabela;
    const char16_t *arquivo;
    bool comum;
};

constexpr Referencia kReferencias[] = {
    {u"NOVOCFOP", u"novocfop.tsv", false}, {u"NFMOD", u"nfmod.tsv", false},
    {u"SITDOCF", u"sitdocf.tsv", false},   {u"UNDDMDDA", u"unddmdda.tsv", false},
    {u"TABUF", u"ufs.tsv", true},          {u"TB7MUNIC", u"municipios.tsv", true},
    {u"MUNIC", u"municipios.tsv", true},   {u"PAISES", u"paises.tsv", false},
};

const Referencia *ReferenciaDe(const QString &nomeCatalogo)
{
    const QString base = SemExtensao(nomeCatalogo);
    for (const Referencia &r : kReferencias)
        if (base == QStringView(r.tabela))
            return &r;
    return nullptr;
}

platform::Status GarantirLinhaImpressao(platform::db::Session &sessao, const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    platform::db::Table tabela(&sessao);
    tabela.setDatabaseName(arquivo.absolutePath());
    tabela.setTableName(arquivo.fileName());
    if (platform::Status s = tabela.open(); !s)
        return s;
    if (tabela.recordCount() > 0)
        return {};
    if (platform::Status s = tabela.append(); !s)
        return s;
    if (!tabela.field(fiscal::campos::ParaImpressao).setAsBool(true)) {
        platform::Error erro = tabela.lastError();
        platform::logFailure(tabela.cancel(), QString(QStringLiteral("Linhas iniciais ") + tabela.name() + QStringLiteral(": cancelamento")));
        return erro;
    }
    return tabela.post();
}

} // namespace

bool TemLinhasIniciais(const QString &nomeCatalogo)
{
    return SemExtensao(nomeCatalogo) == QStringLiteral("IMPR") || ReferenciaDe(nomeCatalogo);
}

platform::Result<common::tabelas::LinhasReferencia> LinhasDeReferencia(const QString &nomeCatalogo)
{
    const Referencia *r = ReferenciaDe(nomeCatalogo);
    if (!r)
        return platform::makeError(QStringLiteral("A tabela não é entregue com linhas de referência."), nomeCatalogo);
    const QString arquivo = QString::fromUtf16(r->arquivo);
    return r->comum ? common::tabelas::ReferenciaComum(arquivo)
                    : common::tabelas::LerReferenciaEmbutida(kReferenciasFiscais, kReferenciasFiscaisQuantidade, arquivo);
}

QStringList TabelasDoSistemaComLinhasIniciais()
{
    QStringList nomes;
    for (const DefTabela &t : Catalogo()) {
        const QString nome = QString::fromUtf8(t.nome);
        if (t.escopo == EscopoTabela::Sistema && TemLinhasIniciais(nome))
            nomes << nome;
    }
    return nomes;
}

platform::Status GarantirLinhasIniciais(platform::db::Session &sessao, const QString &caminho,
                                        const QString &nomeCatalogo)
{
    if (SemExtensao(nomeCatalogo) == QStringLiteral("IMPR"))
        return GarantirLinhaImpressao(sessao, caminho);
    if (!ReferenciaDe(nomeCatalogo))
        return {};
    auto linhas = LinhasDeReferencia(nomeCatalogo);
    if (!linhas)
        return linhas.error();
    auto carga = common::tabelas::CarregarReferencia(sessao, caminho, *linhas);
    if (!carga)
        return carga.error();
    return {};
}

platform::Result<common::tabelas::LinhasReferencia> LinhasDoPlanoGeral()
{
    return common::tabelas::LerReferenciaEmbutida(kReferenciasFiscais, kReferenciasFiscaisQuantidade,
                                                  QStringLiteral("planogeral.tsv"));
}

platform::Status GarantirPlanoGeral(platform::db::Session &sessao, const QString &caminho)
{
    auto linhas = LinhasDoPlanoGeral();
    if (!linhas)
        return linhas.error();
    // A chave do plano é um contador: as contas se distinguem pelo código.
    auto carga = common::tabelas::CarregarReferencia(sessao, caminho, *linhas, {QString(fiscal::campos::CodCta)});
    if (!carga)
        return carga.error();
    return {};
}

} // namespace fiscal::tabelas
