#include "fiscal/cadastros/itens.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QHash>
#include <QSet>

namespace fiscal::cadastros {

namespace c = fiscal::campos;
using platform::Result;
using platform::Status;
using platform::db::Dataset;

namespace {

QString nomeItem(const char *campo) { return QString::fromUtf8(campo); }
QString textoItem(Dataset &ds, const char *campo) { return ds.field(nomeItem(campo)).asString(); }

// Percorre os itens do primeiro ao último; grava os que `mudar` alterou.
template <typename Mudar>
Status percorrerItens(Dataset &itens, Mudar mudar)
{
    if (Status s = itens.first(); !s)
        return s;
    while (!itens.eof()) {
        if (Status s = itens.edit(); !s)
            return s;
        if (mudar(itens)) {
            if (Status s = itens.post(); !s) {
                platform::logFailure(itens.cancel(), QStringLiteral("Cancelando a correção do item"));
                return s;
            }
        } else if (Status s = itens.cancel(); !s) {
            return s;
        }
        if (Status s = itens.next(); !s)
            return s;
    }
    return {};
}

} // namespace

const QStringList &ItensSituacaoTributaria()
{
    static const QStringList itens = [] {
        const char *origens[] = {"Nacional ", "Estrangeira - Importação direta - ",
                                 "Estrangeira - Adquirida Merc. Interno - "};
        const std::pair<const char *, const char *> situacoes[] = {
            {"00", "tributada integralmente."},
            {"10", "tributada e com cobranca do ICMS por ST."},
            {"20", "com reducao de base de calculo."},
            {"30", "isenta ou nao tributada e com cobranca do ICMS por ST."},
            {"40", "isenta."},
            {"41", "não tributada."},
            {"50", "com suspensao."},
            {"51", "com diferimento."},
            {"60", "ICMS cobrado anteriormente por ST."},
            {"70", "com reducao de base de calculo e cobranca do ICMS por ST."},
            {"90", "outras."},
        };
        const QSet<QString> vaziaDepois = {QStringLiteral("060"), QStringLiteral("141"), QStringLiteral("210"),
                                           QStringLiteral("260")};
        QStringList r;
        for (int o = 0; o < 3; ++o)
            for (const auto &[codigo, texto] : situacoes) {
                const QString cst = QString::number(o) + QString::fromLatin1(codigo);
                r << cst + QStringLiteral("        ") + QString::fromUtf8(origens[o]) + QString::fromUtf8(texto);
                if (vaziaDepois.contains(cst))
                    r << QString();
            }
        return r;
    }();
    return itens;
}

const QStringList &ItensCodigoValorFiscal()
{
    static const QStringList itens = {QStringLiteral("1 - Produto Tributado"), QStringLiteral("2 - Produto Isento"),
                                      QStringLiteral("3 - Produto Outras")};
    return itens;
}

const QStringList &ItensTipoItemSped()
{
    static const QStringList itens = {
        QStringLiteral("00 - Mercadoria para Revenda"), QStringLiteral("01 - Matéria-Prima"),
        QStringLiteral("02 - Embalagem"),               QStringLiteral("03 - Produto em Processo"),
        QStringLiteral("04 - Produto Acabado"),         QStringLiteral("05 - Subproduto"),
        QStringLiteral("06 - Produto Intermediário"),   QStringLiteral("07 - Material de Uso e Consumo"),
        QStringLiteral("08 - Ativo Imobilizado"),       QStringLiteral("09 - Serviços")};
    return itens;
}

const QStringList &ItensIndicadorPropriedade()
{
    static const QStringList itens = {
        QStringLiteral("0 - Item de propriedade do informante e em seu poder"),
        QStringLiteral("1 - Item de propriedade do informante em posse de terceiros"),
        QStringLiteral("2 - Item de propriedade de terceiros em posse do informante")};
    return itens;
}

Result<bool> UnidadeCadastrada(Dataset &unidades, const QString &unidade)
{
    if (!unidades.isActive())
        if (Status s = unidades.open(); !s)
            return s.error();
    return unidades.locate(nomeItem(c::UnddMdda), {unidade});
}

QString PerguntaUnidadeNaoCadastrada()
{
    return QStringLiteral(" Unidade de medida não cadastrada.  \rDeseja cadastrar esta unidade agora?");
}

QString PerguntaFornecedorDoItem(const QString &id, const QString &cnpj)
{
    return QStringLiteral("Tabela: Cadastro Itens:\r\rID Item: ") + id + QStringLiteral("\rFornecedor não cadastrado. \rCNPJ: ")
           + cnpj + QStringLiteral("\rDeseja cadastrá-lo agora ?");
}

Result<std::optional<qint64>> ItemComMesmoCodigo(Dataset &itens, const QString &campo, const QString &codigo,
                                                 qint64 idAtual)
{
    if (!itens.isActive())
        if (Status s = itens.open(); !s)
            return s.error();
    if (Status s = itens.refresh(); !s)
        return s.error();
    if (Status s = itens.first(); !s)
        return s.error();
    while (!itens.eof()) {
        const qint64 id = itens.field(nomeItem(c::ID)).asInteger();
        if (id != idAtual && itens.field(campo).asString() == codigo)
            return std::optional<qint64>(id);
        if (Status s = itens.next(); !s)
            return s.error();
    }
    return std::optional<qint64>();
}

QString AvisoCodigoRepetido(qint64 id)
{
    return QStringLiteral("O item registrado com o ID ") + QString::number(id)
           + QStringLiteral(" possui este mesmo código.\rVerifique para que não haja cadastro em duplicidade.");
}

QString RecusaSituacaoUnica(const QString &situacao)
{
    if (situacao.size() != 3)
        return QStringLiteral("A Situação Tributária deve ser informada com 3 dígitos");
    return {};
}

Status PreencherSituacaoTributaria(Dataset &itens, const QString &situacao)
{
    return percorrerItens(itens, [&](Dataset &ds) {
        ds.field(nomeItem(c::StucTrbt)).setAsString(situacao);
        return true;
    });
}

Status PreencherCnpjEmBranco(Dataset &itens)
{
    return percorrerItens(itens, [](Dataset &ds) {
        if (!textoItem(ds, c::CNPJForn).isEmpty())
            return false;
        ds.field(nomeItem(c::CNPJForn)).setAsString(QStringLiteral("00.000.000/0000-00"));
        return true;
    });
}

Status CopiarCodigosItens(Dataset &itens)
{
    return percorrerItens(itens, [](Dataset &ds) {
        const QString id = textoItem(ds, c::ID);
        bool mudou = false;
        if (textoItem(ds, c::CodgItem).isEmpty()) {
            if (!textoItem(ds, c::CodgItemForn).isEmpty()) {
                ds.field(nomeItem(c::CodgItem)).setAsString(textoItem(ds, c::CodgItemForn));
            } else {
                ds.field(nomeItem(c::CodgItem)).setAsString(id);
                ds.field(nomeItem(c::CodgItemForn)).setAsString(id);
            }
            mudou = true;
        }
        if (textoItem(ds, c::CodgItemForn).isEmpty()) {
            const QString venda = textoItem(ds, c::CodgItem);
            ds.field(nomeItem(c::CodgItemForn)).setAsString(venda.isEmpty() ? id : venda);
            mudou = true;
        }
        return mudou;
    });
}

Status RecodificarItens(Dataset &itens)
{
    return percorrerItens(itens, [](Dataset &ds) {
        const QString id = textoItem(ds, c::ID);
        ds.field(nomeItem(c::CodgItem)).setAsString(id);
        ds.field(nomeItem(c::CodgItemForn)).setAsString(id);
        return true;
    });
}

Result<int> ImportarItens(platform::db::Table &destino, Dataset &origem, ImportacaoItens modo)
{
    if (!origem.isActive())
        if (Status s = origem.open(); !s)
            return s.error();
    // Os campos comuns aos dois arquivos, menos o ID (o item novo tem o seu).
    QStringList campos;
    for (const QString &nome : origem.fieldNames())
        if (nome != nomeItem(c::ID) && destino.findField(nome))
            campos << nome;
    // Os itens já cadastrados, pela chave da importação.
    const auto chave = [modo](Dataset &ds) {
        return modo == ImportacaoItens::PorId ? textoItem(ds, c::ID)
                                              : textoItem(ds, c::DscrItem) + QChar(0x1f) + textoItem(ds, c::Undd);
    };
    QSet<QString> existentes;
    if (Status s = destino.first(); !s)
        return s.error();
    while (!destino.eof()) {
        existentes.insert(chave(destino));
        if (Status s = destino.next(); !s)
            return s.error();
    }
    int importados = 0;
    if (Status s = origem.first(); !s)
        return s.error();
    while (!origem.eof()) {
        const QString k = chave(origem);
        if (!existentes.contains(k)) {
            if (Status s = destino.append(); !s)
                return s.error();
            for (const QString &nome : campos)
                destino.field(nome).setValue(origem.field(nome).value());
            if (Status s = destino.post(); !s) {
                platform::logFailure(destino.cancel(), QStringLiteral("Cancelando o item importado"));
                return s.error();
            }
            existentes.insert(k);
            ++importados;
        }
        if (Status s = origem.next(); !s)
            return s.error();
    }
    return importados;
}

Result<EstoqueItem> ConsultarEstoque(platform::db::Query &consulta, const QString &pasta, const QString &codigoEmpresa,
                                     qint64 idItem)
{
    auto arquivo = tabelas::NomeArquivoEmpresa(u"RCPE", codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    consulta.close();
    consulta.setDatabaseName(pasta);
    consulta.setSql(QStringLiteral("SELECT SUM(") + nomeItem(c::EtrdQtdeConv) + QStringLiteral(") - SUM(")
                    + nomeItem(c::SaidQtdeConv) + QStringLiteral(") AS SALDO, MAX(") + nomeItem(c::EtrdCustUntr)
                    + QStringLiteral(") AS CUSTUNTRMAXIMO FROM \"") + *arquivo + QStringLiteral("\" WHERE (")
                    + nomeItem(c::IDItem) + QStringLiteral(" = :IdItem)"));
    consulta.clearParams();
    consulta.setParam(QStringLiteral("IdItem"), idItem);
    if (Status s = consulta.open(); !s)
        return s.error();
    EstoqueItem r;
    if (!consulta.isEmpty()) {
        r.saldo = consulta.field(0).asString();
        r.custoUnitarioMaximo = consulta.field(1).asString();
    }
    consulta.close();
    return r;
}

QString TextoEstoque(const EstoqueItem &estoque)
{
    return QStringLiteral("Saldo em estoque: ") + estoque.saldo + QStringLiteral("   -   Custo unitário máximo: ")
           + estoque.custoUnitarioMaximo;
}

} // namespace fiscal::cadastros
