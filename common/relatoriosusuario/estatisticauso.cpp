#include "common/relatoriosusuario/estatisticauso.h"

#include "common/tabelas/nomearquivo.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"

#include <QDir>

namespace comum {

using namespace Qt::StringLiterals;

platform::Result<ContagemLivros> ContarLancamentosEmpresa(platform::db::Session &sessao, const QString &pastaExercicio,
                                                         const QString &codigo, QDate inicio, QDate fim,
                                                         const std::vector<LivroEstatistica> &livros)
{
    ContagemLivros r;
    for (const auto &livro : livros) {
        qint64 n = 0;
        const auto arquivo = common::tabelas::NomeArquivoEmpresa(livro.prefixo, codigo);
        if (!arquivo)
            return arquivo.error();
        if (platform::db::TableFile(pastaExercicio, *arquivo).exists()) {
            // As datas vão como parâmetros; o nome da tabela vem do código conferido.
            platform::db::Query q(&sessao);
            q.setDatabaseName(pastaExercicio);
            q.setSql(u"SELECT COUNT(*) QtdeLancamentos FROM \""_s + *arquivo + u"\" Tabela WHERE (Tabela.\""_s +
                     livro.campoData + u"\" >= :Inicio) AND (Tabela.\""_s + livro.campoData + u"\" <= :Fim)"_s);
            q.setParam(u"Inicio"_s, inicio);
            q.setParam(u"Fim"_s, fim);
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

platform::Result<EstatisticaTodas> ContarLancamentosTodas(platform::db::Session &sessao, const QString &pastaExercicio,
                                                         const QStringList &codigos, QDate inicio, QDate fim,
                                                         const std::vector<LivroEstatistica> &livros)
{
    EstatisticaTodas r;
    r.somas.contagens.assign(livros.size(), 0);
    bool primeira = true;
    for (const QString &codigo : codigos) {
        auto c = ContarLancamentosEmpresa(sessao, pastaExercicio, codigo, inicio, fim, livros);
        if (!c)
            return c.error();
        for (size_t i = 0; i < livros.size(); ++i)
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

platform::textprint::TextDocument ImprimirEstatistica(const std::vector<LivroEstatistica> &livros,
                                                      const ContagemLivros &contagem, QDate inicio, QDate fim,
                                                      const EmpresaEstatistica *empresa)
{
    using platform::textprint::TextAlign;
    platform::textprint::PageFormat formato;
    formato.lines = 16;
    platform::textprint::TextDocument doc(formato);
    doc.setTitle(u"Estatística de Uso por empresa"_s);
    const QString regua(79, u'-');
    const QString periodo = inicio.toString(u"dd/MM/yyyy"_s) + u" a "_s + fim.toString(u"dd/MM/yyyy"_s);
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
    for (size_t i = 0; i < livros.size() && i < 9; ++i) {
        imprimir(6 + int(i), 1, livros[i].rotulo);
        imprimir(6 + int(i), 60, QString::number(contagem.contagens.at(i)), TextAlign::Right);
    }
    imprimir(15, 1, u"TOTAL"_s);
    imprimir(15, 60, QString::number(contagem.total), TextAlign::Right);
    imprimir(16, 1, regua);
    return doc;
}

} // namespace comum
