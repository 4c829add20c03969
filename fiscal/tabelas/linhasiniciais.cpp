// As linhas de entrega das tabelas do programa.
#include "fiscal/tabelas/linhasiniciais.h"
#include "platform/errors/logfailure.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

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

// O arquivo de referência de uma tabela, se ele é dos dois programas e, numa tabela
// cuja chave primária é um contador, o campo que distingue as linhas.
struct Referencia {
    const char16_t *tabela;
    const char16_t *arquivo;
    bool comum;
    const common::tabelas::NomeCampo *chave = nullptr;
};

constexpr Referencia kReferencias[] = {
    {u"NOVOCFOP", u"novocfop.tsv", false}, {u"NFMOD", u"nfmod.tsv", false},
    {u"SITDOCF", u"sitdocf.tsv", false},   {u"UNDDMDDA", u"unddmdda.tsv", false},
    {u"TABUF", u"ufs.tsv", true},          {u"TB7MUNIC", u"municipios.tsv", true},
    {u"MUNIC", u"municipios.tsv", true},   {u"PAISES", u"paises.tsv", false},
    // Os históricos padrão que o encerramento e a integração da folha usam.
    {u"HISTCONT", u"historicos.tsv", false, &fiscal::campos::CodHist},
};

const Referencia *ReferenciaDe(const QString &nomeCatalogo)
{
    const QString base = SemExtensao(nomeCatalogo);
    for (const Referencia &r : kReferencias)
        if (base == QStringView(r.tabela))
            return &r;
    return nullptr;
}

/// Uma tabela aberta sobre o arquivo `caminho`.
platform::Status AbrirArquivo(platform::db::Table &tabela, const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    tabela.setDatabaseName(arquivo.absolutePath());
    tabela.setTableName(arquivo.fileName());
    return tabela.open();
}

platform::Status GarantirLinhaImpressao(platform::db::Session &sessao, const QString &caminho)
{
    platform::db::Table tabela(&sessao);
    if (platform::Status s = AbrirArquivo(tabela, caminho); !s)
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

/// A lista dos prefixos das tabelas de cada empresa (ARQUIVOS.DB), que a exclusão
/// de uma empresa percorre para apagar as tabelas dela: ganha os prefixos do
/// catálogo que não tem; os que já estão lá ficam como estão.
platform::Status GarantirPrefixosEmpresa(platform::db::Session &sessao, const QString &caminho)
{
    platform::db::Table tabela(&sessao);
    if (platform::Status s = AbrirArquivo(tabela, caminho); !s)
        return s;
    QStringList presentes;
    platform::Status lida;
    for (lida = tabela.first(); lida && !tabela.eof(); lida = tabela.next())
        presentes << tabela.field(fiscal::campos::Arquivo).asString().trimmed().toUpper();
    if (!lida)
        return lida;
    for (const DefTabela &t : Catalogo()) {
        if (t.escopo != EscopoTabela::Empresa)
            continue;
        const QString prefixo = PrefixoTabela(t);
        if (presentes.contains(prefixo.toUpper()))
            continue;
        presentes << prefixo.toUpper();
        if (platform::Status s = tabela.append(); !s)
            return s;
        if (!tabela.field(fiscal::campos::Arquivo).setAsString(prefixo)) {
            platform::Error erro = tabela.lastError();
            platform::logFailure(tabela.cancel(), QString(QStringLiteral("Linhas iniciais ") + tabela.name() + QStringLiteral(": cancelamento")));
            return erro;
        }
        if (platform::Status s = tabela.post(); !s)
            return s;
    }
    return {};
}

/// O diário da empresa do plano `caminho` ("Cont0007.DB" → "Diar0007.DB" da mesma
/// pasta); nada para o plano geral ("Cont.DB"), que não tem diário.
std::optional<QString> DiarioDoPlano(const QString &caminho)
{
    const QFileInfo arquivo(platform::db::TableFile(caminho).path());
    const QString nome = arquivo.fileName();
    if (!nome.startsWith(QStringLiteral("cont"), Qt::CaseInsensitive) || !nome.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive)
        || nome.size() <= 7)
        return std::nullopt;
    return QFileInfo(arquivo.absolutePath(), QStringLiteral("Diar") + nome.mid(4, nome.size() - 7) + QStringLiteral(".DB"))
        .filePath();
}

/// Alguma linha do diário `caminho` (quando ele existe) está na conta `codigo`.
platform::Result<bool> TemLinhasNaConta(platform::db::Session &sessao, const std::optional<QString> &caminho,
                                        const QString &codigo)
{
    if (!caminho || !platform::db::TableFile(*caminho).exists())
        return false;
    platform::db::Table diario(&sessao);
    if (platform::Status s = AbrirArquivo(diario, *caminho); !s)
        return s.error();
    return diario.locate(fiscal::campos::CodCta, {codigo});
}

/// Alguma conta do plano aberto tem `codigo` como conta de nível superior.
platform::Result<bool> TemContasAbaixo(platform::db::Table &plano, const QString &codigo)
{
    return plano.locate(fiscal::campos::CodCtaGrupo, {codigo});
}

} // namespace

bool TemLinhasIniciais(const QString &nomeCatalogo)
{
    const QString base = SemExtensao(nomeCatalogo);
    return base == QStringLiteral("IMPR") || base == QStringLiteral("ARQUIVOS") || ReferenciaDe(nomeCatalogo);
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

QStringList CamposChaveReferencia(const QString &nomeCatalogo)
{
    const Referencia *r = ReferenciaDe(nomeCatalogo);
    if (!r)
        return {};
    if (r->chave)
        return {QString(*r->chave)};
    const DefTabela *t = CarregarEstrutura(SemExtensao(nomeCatalogo).toStdString() + ".DB");
    if (!t)
        return {};
    const platform::db::TableDef definicao = DefinicaoTabela(*t);
    const platform::db::IndexDef *chave = definicao.primaryKey();
    return chave ? chave->fields : QStringList();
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
    if (SemExtensao(nomeCatalogo) == QStringLiteral("ARQUIVOS"))
        return GarantirPrefixosEmpresa(sessao, caminho);
    const Referencia *r = ReferenciaDe(nomeCatalogo);
    if (!r)
        return {};
    auto linhas = LinhasDeReferencia(nomeCatalogo);
    if (!linhas)
        return linhas.error();
    auto carga = r->chave ? common::tabelas::CarregarReferencia(sessao, caminho, *linhas, {QString(*r->chave)})
                          : common::tabelas::CarregarReferencia(sessao, caminho, *linhas);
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
    // A carga não muda as contas que o plano já tem: as que uma versão nova do plano
    // entregue mudou chegam aos valores novos por aqui.
    auto atualizadas = AtualizarContasEntregues(sessao, caminho);
    if (!atualizadas)
        return atualizadas.error();
    return {};
}

platform::Result<common::tabelas::LinhasReferencia> LinhasAnterioresDoPlanoGeral()
{
    return common::tabelas::LerReferenciaEmbutida(kReferenciasFiscais, kReferenciasFiscaisQuantidade,
                                                  QStringLiteral("planogeral_anteriores.tsv"));
}

platform::Result<int> AtualizarContasEntregues(platform::db::Session &sessao, const QString &caminho)
{
    namespace cp = fiscal::campos;
    if (!platform::db::TableFile(caminho).exists())
        return 0;
    auto anteriores = LinhasAnterioresDoPlanoGeral();
    if (!anteriores)
        return anteriores.error();
    // Valor de uma coluna de uma linha, pelo nome da coluna.
    using Linha = common::tabelas::LinhasReferencia::Linha;
    const auto valor = [](const common::tabelas::LinhasReferencia &r, const Linha &l, const QString &coluna) {
        return l.valores.value(r.colunas.indexOf(coluna));
    };

    platform::db::Table plano(&sessao);
    if (platform::Status s = AbrirArquivo(plano, caminho); !s)
        return s.error();
    const std::optional<QString> diario = DiarioDoPlano(caminho);
    const auto grau = [&plano] { return QString::number(static_cast<int>(plano.field(cp::GrauCta).asFloat())); };
    // Só a conta que continua como a versão anterior a gravou: o escritório não a mudou.
    const auto comoEntregue = [&](const Linha &antiga) -> platform::Result<bool> {
        auto achou = plano.locate(cp::CodCta, {valor(*anteriores, antiga, cp::CodCta)});
        if (!achou || !*achou)
            return achou;
        return grau() == valor(*anteriores, antiga, cp::GrauCta)
               && plano.field(cp::DescrCta).asString() == valor(*anteriores, antiga, cp::DescrCta);
    };
    // O plano que já não tem nenhuma conta antiga abre sem esperar pela escrita.
    bool alguma = false;
    for (const Linha &antiga : anteriores->linhas) {
        auto como = comoEntregue(antiga);
        if (!como)
            return como.error();
        alguma = alguma || *como;
    }
    if (!alguma)
        return 0;
    // As linhas do plano entregue de agora, pelo código da conta.
    auto atuais = LinhasDoPlanoGeral();
    if (!atuais)
        return atuais.error();
    QHash<QString, const Linha *> entregues;
    for (const Linha &l : atuais->linhas)
        entregues.insert(valor(*atuais, l, cp::CodCta), &l);
    // Relidas com a escrita reservada: outra estação que atualize ao mesmo tempo espera.
    platform::db::Transaction transacao(plano);
    if (!transacao.status())
        return transacao.status().error();
    if (platform::Status s = plano.refresh(); !s)
        return s.error();
    int mudadas = 0;
    // As contas que a versão nova tirou do plano entregue saem do plano geral, das
    // analíticas para as sintéticas, quando nenhuma outra conta está abaixo delas. O
    // plano de uma empresa fica com as suas: a folha pode tê-las gravado na empresa.
    if (!diario) {
        std::vector<const Linha *> tiradas;
        for (const Linha &antiga : anteriores->linhas)
            if (!entregues.contains(valor(*anteriores, antiga, cp::CodCta)))
                tiradas.push_back(&antiga);
        std::stable_sort(tiradas.begin(), tiradas.end(), [&](const Linha *a, const Linha *b) {
            return valor(*anteriores, *a, cp::GrauCta) > valor(*anteriores, *b, cp::GrauCta);
        });
        for (const Linha *antiga : tiradas) {
            auto como = comoEntregue(*antiga);
            if (!como)
                return como.error();
            if (!*como || valor(*anteriores, *antiga, cp::NatCta) != plano.field(cp::NatCta).asString()
                || valor(*anteriores, *antiga, cp::CodCtaGrupo) != plano.field(cp::CodCtaGrupo).asString())
                continue;
            const QString codigo = valor(*anteriores, *antiga, cp::CodCta);
            auto abaixo = TemContasAbaixo(plano, codigo);
            if (!abaixo)
                return abaixo.error();
            if (*abaixo)
                continue;
            auto volta = plano.locate(cp::CodCta, {codigo});
            if (!volta)
                return volta.error();
            if (!*volta)
                continue;
            if (platform::Status st = plano.deleteRecord(); !st)
                return st.error();
            ++mudadas;
        }
    }
    for (const Linha &antiga : anteriores->linhas) {
        const QString codigo = valor(*anteriores, antiga, cp::CodCta);
        const Linha *nova = entregues.value(codigo);
        if (!nova)
            continue;
        auto como = comoEntregue(antiga);
        if (!como)
            return como.error();
        if (!*como)
            continue;
        // Uma conta que passa a analítica não pode ter contas abaixo dela.
        if (valor(*atuais, *nova, cp::GrauCta) == u"5") {
            auto abaixo = TemContasAbaixo(plano, codigo);
            if (!abaixo)
                return abaixo.error();
            if (*abaixo)
                continue;
        }
        auto lancada = TemLinhasNaConta(sessao, diario, codigo);
        if (!lancada)
            return lancada.error();
        if (*lancada)
            continue;
        // As contas superiores da conta nova: as que faltam entram como no plano entregue;
        // uma que o plano tem com outro grau deixa a conta como está.
        std::vector<const Linha *> faltam;
        bool serve = true;
        for (QString acima = valor(*atuais, *nova, cp::CodCtaGrupo); !acima.isEmpty();) {
            const Linha *superior = entregues.value(acima);
            if (!superior)
                break;
            auto existe = plano.locate(cp::CodCta, {acima});
            if (!existe)
                return existe.error();
            if (*existe) {
                serve = grau() == valor(*atuais, *superior, cp::GrauCta);
                break;
            }
            faltam.push_back(superior);
            acima = valor(*atuais, *superior, cp::CodCtaGrupo);
        }
        if (!serve)
            continue;
        const platform::db::TableDef &definicao = plano.definition();
        for (auto s = faltam.rbegin(); s != faltam.rend(); ++s) {
            if (platform::Status st = plano.append(); !st)
                return st.error();
            for (int i = 0; i < atuais->colunas.size(); ++i)
                if (const platform::db::FieldDef *campo = definicao.field(atuais->colunas.at(i)))
                    if (!common::tabelas::GravarValorReferencia(plano.field(campo->name), campo->kind, (*s)->valores.at(i))) {
                        platform::logFailure(plano.cancel(), u"Plano entregue: cancelamento");
                        return platform::makeError(QStringLiteral("Valor inválido no plano entregue."),
                                                   atuais->origem + QStringLiteral(", ") + campo->name);
                    }
            if (platform::Status st = plano.post(); !st)
                return st.error();
        }
        // A conta leva só o que a versão nova mudou; o mais que o escritório pôs nela fica.
        auto volta = plano.locate(cp::CodCta, {codigo});
        if (!volta || !*volta)
            return volta ? platform::makeError(QStringLiteral("Conta não encontrada."), codigo) : volta.error();
        if (platform::Status st = plano.edit(); !st)
            return st.error();
        for (int i = 0; i < anteriores->colunas.size(); ++i) {
            const QString &coluna = anteriores->colunas.at(i);
            const QString novo = valor(*atuais, *nova, coluna);
            const platform::db::FieldDef *campo = definicao.field(coluna);
            if (!campo || novo == antiga.valores.at(i))
                continue;
            if (!common::tabelas::GravarValorReferencia(plano.field(campo->name), campo->kind, novo)) {
                platform::logFailure(plano.cancel(), u"Plano entregue: cancelamento");
                return platform::makeError(QStringLiteral("Valor inválido no plano entregue."),
                                           atuais->origem + QStringLiteral(", ") + codigo + QStringLiteral(", ") + coluna);
            }
        }
        if (platform::Status st = plano.post(); !st)
            return st.error();
        ++mudadas;
    }
    if (mudadas == 0)
        return 0;  // nada mudou: a transação sai sem gravar
    if (platform::Status s = transacao.commit(); !s)
        return s.error();
    return mudadas;
}

} // namespace fiscal::tabelas
