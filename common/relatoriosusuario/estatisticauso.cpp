#include "common/relatoriosusuario/estatisticauso.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"

#include <QDir>

namespace comum {

using namespace Qt::StringLiterals;

namespace {

// Conta, em cada tabela da empresa (prefixo + código), as linhas que a condição
// do livro escolhe. Livro sem tabela conta 0.
platform::Result<ContagemLivros> contarTabelas(platform::db::Session &sessao, const QString &pasta,
                                               const QString &codigo, const std::vector<LivroEstatistica> &livros,
                                               const std::function<QString(const LivroEstatistica &)> &condicao,
                                               const QVariantMap &parametros)
{
    ContagemLivros r;
    for (const auto &livro : livros) {
        qint64 n = 0;
        const auto arquivo = common::tabelas::NomeArquivoEmpresa(livro.prefixo, codigo);
        if (!arquivo)
            return arquivo.error();
        if (platform::db::TableFile(pasta, *arquivo).exists()) {
            // Os valores vão como parâmetros; o nome da tabela vem do código conferido.
            platform::db::Query q(&sessao);
            q.setDatabaseName(pasta);
            q.setSql(u"SELECT COUNT(*) QtdeLancamentos FROM \""_s + *arquivo + u"\" Tabela WHERE "_s +
                     condicao(livro));
            for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
                q.setParam(it.key(), it.value());
            if (auto s = q.open(); !s)
                return platform::makeError(s.error().message, *arquivo);
            n = q.field(u"QtdeLancamentos"_s).asInteger();
            q.close();
        }
        r.contagens.push_back(n);
        r.total += n;
    }
    return r;
}

} // namespace

platform::Result<ContagemLivros> ContarLancamentosEmpresa(platform::db::Session &sessao, const QString &pastaExercicio,
                                                         const QString &codigo, QDate inicio, QDate fim,
                                                         const std::vector<LivroEstatistica> &livros)
{
    return contarTabelas(
        sessao, pastaExercicio, codigo, livros,
        [](const LivroEstatistica &livro) {
            return u"(Tabela.\""_s + livro.campoData + u"\" >= :Inicio) AND (Tabela.\""_s + livro.campoData +
                   u"\" <= :Fim)"_s;
        },
        {{u"Inicio"_s, inicio}, {u"Fim"_s, fim}});
}

platform::Result<EstatisticaTodas> SomarEmpresas(const QStringList &codigos, size_t livros,
                                                 const std::function<platform::Result<ContagemLivros>(const QString &)> &contar,
                                                 bool guardaPrimeira)
{
    EstatisticaTodas r;
    r.somas.contagens.assign(livros, 0);
    bool primeira = guardaPrimeira;
    for (const QString &codigo : codigos) {
        auto c = contar(codigo);
        if (!c)
            return c.error();
        for (size_t i = 0; i < livros && i < c->contagens.size(); ++i)
            r.somas.contagens[i] += c->contagens[i];
        r.somas.total += c->total;
        if (primeira || c->total > r.totalMaisEventos) {
            r.empresaMaisEventos = codigo;
            r.totalMaisEventos = c->total;
            primeira = false;
        }
    }
    return r;
}

platform::Result<EstatisticaTodas> ContarLancamentosTodas(platform::db::Session &sessao, const QString &pastaExercicio,
                                                         const QStringList &codigos, QDate inicio, QDate fim,
                                                         const std::vector<LivroEstatistica> &livros)
{
    return SomarEmpresas(
        codigos, livros.size(),
        [&](const QString &codigo) {
            return ContarLancamentosEmpresa(sessao, pastaExercicio, codigo, inicio, fim, livros);
        },
        true);
}

const std::vector<LivroEstatistica> &CalculosFolhaEstatistica()
{
    static const std::vector<LivroEstatistica> calculos = {
        {u"Índice Folha Pagto."_s, u"PAGA"_s, {}},
        {u"Índice Férias"_s, u"PAGF"_s, {}},
        {u"Índice Rescisão"_s, u"PAGR"_s, {}},
        {u"Índice 13o. Salário 1a. parcela"_s, u"PAGD"_s, {}},
        {u"Índice 13o. Salário 2a. parcela"_s, u"PGD2"_s, {}},
    };
    return calculos;
}

platform::Result<ContagemLivros> ContarCalculosFolha(platform::db::Session &sessao, const QString &pastaEmpresa,
                                                    const QString &codigo, const QString &competencia)
{
    // Cada cálculo feito deixa uma linha do total "9997" na competência.
    return contarTabelas(
        sessao, pastaEmpresa, codigo, CalculosFolhaEstatistica(),
        [](const LivroEstatistica &) {
            return u"(Tabela.\""_s + QString(folha::campos::Competencia_SemAcento) + u"\" = :Comp) AND (Tabela.\""_s +
                   QString(folha::campos::Codigo_da_verba_SemAcento) + u"\" = :Verba)"_s;
        },
        {{u"Comp"_s, competencia}, {u"Verba"_s, u"9997"_s}});
}

namespace {

// A página: o título com o período, a empresa (ou todas), uma linha por livro e o total.
platform::textprint::TextDocument imprimirEstatistica(const std::vector<LivroEstatistica> &livros,
                                                      const ContagemLivros &contagem, const QString &periodo,
                                                      const EmpresaEstatistica *empresa)
{
    using platform::textprint::TextAlign;
    const int ultima = int(livros.size()) + 7;
    platform::textprint::PageFormat formato;
    formato.lines = ultima;
    platform::textprint::TextDocument doc(formato);
    doc.setTitle(u"Estatística de Uso por empresa"_s);
    const QString regua(79, u'-');
    const auto imprimir = [&doc](int linha, int coluna, const QString &texto, TextAlign a = TextAlign::Left,
                                 platform::textprint::TextStyle estilo = {}) {
        platform::logFailure(doc.print(linha, coluna, texto, a, estilo), u"Estatística de uso: impressão"_s);
    };
    imprimir(1, 1, regua);
    if (!empresa) {
        imprimir(2, 40, u"ESTATÍSTICA DE USO GERAL - TODAS AS EMPRESAS - PERIODO: "_s + periodo, TextAlign::Center);
        imprimir(3, 1, regua);
    } else {
        imprimir(2, 40, u"ESTATÍSTICA DE USO - PERIODO: "_s + periodo, TextAlign::Center);
        imprimir(3, 1, u"CNPJ/CEI: "_s + empresa->cnpj);
        imprimir(3, 28, u"Empresa: "_s + empresa->razaoSocial);
        imprimir(4, 1, u"Endereço: "_s);
        platform::textprint::TextStyle condensado;
        condensado.pitch = platform::textprint::Pitch::Cpi17;
        imprimir(4, 11,
                 empresa->endereco + u", "_s + empresa->numero + u' ' + empresa->complemento + u" - "_s +
                     empresa->bairro + u" - "_s + empresa->municipio + u'/' + empresa->uf + u" - "_s + empresa->cep,
                 TextAlign::Left, condensado);
        imprimir(5, 1, regua);
    }
    for (size_t i = 0; i < livros.size(); ++i) {
        imprimir(6 + int(i), 1, livros[i].rotulo);
        imprimir(6 + int(i), 60, QString::number(i < contagem.contagens.size() ? contagem.contagens[i] : 0), TextAlign::Right);
    }
    imprimir(ultima - 1, 1, u"TOTAL"_s);
    imprimir(ultima - 1, 60, QString::number(contagem.total), TextAlign::Right);
    imprimir(ultima, 1, regua);
    return doc;
}

} // namespace

platform::textprint::TextDocument ImprimirEstatistica(const std::vector<LivroEstatistica> &livros,
                                                      const ContagemLivros &contagem, QDate inicio, QDate fim,
                                                      const EmpresaEstatistica *empresa)
{
    return imprimirEstatistica(livros, contagem,
                               inicio.toString(u"dd/MM/yyyy"_s) + u" a "_s + fim.toString(u"dd/MM/yyyy"_s), empresa);
}

platform::textprint::TextDocument ImprimirEstatisticaFolha(const ContagemLivros &contagem, const QString &competencia,
                                                           const EmpresaEstatistica *empresa)
{
    return imprimirEstatistica(CalculosFolhaEstatistica(), contagem, competencia, empresa);
}

} // namespace comum
