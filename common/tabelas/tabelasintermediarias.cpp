#include "common/tabelas/tabelasintermediarias.h"

#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/db/transactiongroup.h"

#include <memory>
#include <vector>

namespace common::tabelas {

namespace {

// Um campo da linha: onde o valor vai e quantos caracteres ele ocupa.
struct CampoDaLinha {
    platform::db::Field *campo;
    int largura;
};

struct TabelaAberta {
    std::unique_ptr<platform::db::Table> tabela;
    std::vector<CampoDaLinha> campos;
};

} // namespace

platform::Status GuardarNasTabelasIntermediarias(platform::db::Session &sessao, const QString &pastaDados,
                                                 const QStringList &tabelas, const DeclaracaoTabela &declaracao,
                                                 const std::function<platform::Status(const GuardarLinha &guardar)> &linhas,
                                                 const QStringList &foraDaLinha)
{
    std::vector<TabelaAberta> abertas;
    abertas.reserve(static_cast<std::size_t>(tabelas.size()));
    platform::db::TransactionGroup grupo;
    for (const QString &nome : tabelas) {
        const DefTabela *def = declaracao(nome);
        if (!def)
            return platform::makeError(QStringLiteral("Tabela fora do catálogo: ") + nome);
        TabelaAberta a{std::make_unique<platform::db::Table>(&sessao), {}};
        platform::db::Table &t = *a.tabela;
        t.setDatabaseName(pastaDados);
        t.setTableName(nome);
        if (platform::Status s = t.open(); !s)
            return s;
        if (platform::Status s = grupo.add(t.connection()); !s)
            return s;
        if (platform::Status s = t.emptyTable(); !s)
            return s;
        // Os campos que a linha leva, uma vez por tabela: a chave e os que o registro
        // não tem ficam de fora.
        for (const DefCampo &c : def->listaCampos()) {
            const QString campo = QString::fromUtf8(c.nome);
            if (c.tipo != TipoCampo::Texto || foraDaLinha.contains(nome + u'.' + campo, Qt::CaseInsensitive))
                continue;
            a.campos.push_back({&t.field(campo), c.tamanho});
        }
        abertas.push_back(std::move(a));
    }
    const GuardarLinha guardar = [&abertas](int tabela, QStringView linha) -> platform::Status {
        if (tabela < 0 || tabela >= static_cast<int>(abertas.size()))
            return {};
        TabelaAberta &a = abertas[static_cast<std::size_t>(tabela)];
        if (platform::Status s = a.tabela->append(); !s)
            return s;
        qsizetype posicao = 0;
        for (const CampoDaLinha &c : a.campos) {
            c.campo->setAsString(linha.mid(posicao, c.largura).trimmed().toString());
            posicao += c.largura;
        }
        return a.tabela->post();
    };
    if (platform::Status s = linhas(guardar); !s)
        return s;
    return grupo.commit();
}

} // namespace common::tabelas
