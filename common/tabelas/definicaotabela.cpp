// Conversão das declarações do catálogo para definições da camada de dados.
#include "common/tabelas/definicaotabela.h"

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

} // namespace common::tabelas
