// Conversão das declarações do catálogo para definições da camada de dados.
#include "common/tabelas/definicaotabela.h"

#include "platform/db/errors.h"
#include "platform/db/tablefile.h"

namespace common::tabelas {

namespace {

platform::db::FieldKind tipoCamada(TipoCampo tipo)
{
    using platform::db::FieldKind;
    switch (tipo) {
    case TipoCampo::Texto: return FieldKind::Text;
    case TipoCampo::Moeda: return FieldKind::Money;
    case TipoCampo::Numero: return FieldKind::Number;
    case TipoCampo::Logico: return FieldKind::Logical;
    case TipoCampo::Data: return FieldKind::Date;
    case TipoCampo::AutoIncremento: return FieldKind::AutoIncrement;
    case TipoCampo::Inteiro: return FieldKind::Integer;
    case TipoCampo::Hora: return FieldKind::Time;
    case TipoCampo::Memo: return FieldKind::Memo;
    case TipoCampo::Grafico: return FieldKind::Graphic;
    }
    return FieldKind::Text;
}

} // namespace

platform::db::TableDef DefinicaoTabela(const DefTabela &tabela)
{
    platform::db::TableDef def;
    for (const DefCampo &c : tabela.listaCampos()) {
        platform::db::FieldDef f;
        f.name = QString::fromUtf8(c.nome);
        f.kind = tipoCamada(c.tipo);
        // O tamanho do memo é só a parte guardada no registro do formato antigo:
        // aqui o memo não tem limite.
        f.size = c.tipo == TipoCampo::Texto ? c.tamanho : 0;
        def.fields.push_back(f);
    }
    for (const DefIndice &i : tabela.listaIndices()) {
        platform::db::IndexDef ix;
        ix.name = QString::fromUtf8(i.nome);
        ix.fields = platform::db::IndexDef::splitFields(QString::fromUtf8(i.campos));
        ix.primary = i.primario();
        ix.unique = i.primario();
        ix.caseInsensitive = !i.primario();
        ix.descending = i.descendente;
        def.indexes.push_back(ix);
    }
    return def;
}

QString PrefixoTabela(const DefTabela &tabela)
{
    QString nome = QString::fromUtf8(tabela.nome);
    if (nome.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        nome.chop(3);
    return nome;
}

QString TextoErroCriacao(const QString &caminho, const QString &mensagem)
{
    return QStringLiteral("Erro na criação da tabela: \r") + caminho + QStringLiteral("\r\rMensagem para suporte: \r")
           + mensagem;
}

QString TextoErroIndice(const QString &caminho, const QString &mensagem)
{
    return QStringLiteral("Erro na criação do índice da tabela: \r") + caminho
           + QStringLiteral("\r\rMensagem para suporte: \r") + mensagem;
}

namespace {

// O arquivo já tem `indice` como declarado (o mesmo nome, ou a chave primária, com os
// mesmos campos e opções).
bool TemIndice(const platform::db::TableDef &arquivo, platform::db::IndexDef indice)
{
    if (indice.primary)
        indice.unique = true;
    const platform::db::IndexDef *existente = indice.primary ? arquivo.primaryKey() : arquivo.index(indice.name);
    if (!existente)
        return false;
    indice.name = existente->name;
    return *existente == indice;
}

} // namespace

std::optional<QString> AcrescentarIndices(const QString &caminho, const std::vector<platform::db::IndexDef> &indices)
{
    const platform::db::TableFile arquivo(caminho);
    for (const platform::db::IndexDef &ix : indices) {
        const platform::Status s = arquivo.addIndex(ix);
        if (s)
            continue;
        if (!platform::db::isError(s.error(), platform::db::DbErrorCode::TableInUse))
            return TextoErroIndice(caminho, s.error().message);
        if (const auto atual = arquivo.definition(); atual && TemIndice(*atual, ix))
            continue;
        return TextoErroIndice(caminho,
                               QStringLiteral("A tabela está aberta em outro programa (o sistema fiscal, a folha) ou em "
                                              "outra estação e não pôde ser reindexada. Feche os programas nas outras "
                                              "estações e use \"Criar/Reindexar tabelas (sistema)\" em Manutenção no "
                                              "Banco de Dados."));
    }
    return std::nullopt;
}

} // namespace common::tabelas
