// Códigos de contabilização automática.
#include "fiscal/contabil/cca.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/regras/camposregras.h"
#include "platform/db/transaction.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace fiscal::contabil {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Table;
using regras::Texto;

namespace {

platform::Result<std::unique_ptr<Table>> AbrirArquivo(platform::db::Dataset &vizinho, const QString &arquivo)
{
    const QFileInfo info(arquivo);
    auto t = std::make_unique<Table>(&vizinho.session());
    t->setDatabaseName(info.absolutePath());
    t->setTableName(info.fileName());
    if (Status s = t->open(); !s)
        return s.error();
    return t;
}

/// As linhas de cada código, na ordem do índice (débitos antes).
platform::Result<QHash<QString, QStringList>> VariaveisPorCodigo(Table &linhas)
{
    QHash<QString, QStringList> r;
    if (Status s = linhas.setIndexName(QStringLiteral("CCA INDEX")); !s)
        return s.error();
    for (Status s = linhas.first(); !linhas.eof(); s = linhas.next()) {
        if (!s)
            return s.error();
        r[Texto(linhas, cp::CCA)] << Texto(linhas, cp::Variavel).trimmed();
    }
    return r;
}

} // namespace

platform::Result<QString> ConferirSequenciaCCA(platform::db::Dataset &hcca, platform::db::Dataset &dcca)
{
    auto cabecalhos = regras::SegundoCursor(hcca);
    if (!cabecalhos)
        return cabecalhos.error();
    auto linhasCursor = regras::SegundoCursor(dcca);
    if (!linhasCursor)
        return linhasCursor.error();
    auto linhas = VariaveisPorCodigo(**linhasCursor);
    if (!linhas)
        return linhas.error();
    Table &h = **cabecalhos;
    QStringList codigos;
    for (Status s = h.first(); !h.eof(); s = h.next()) {
        if (!s)
            return s.error();
        codigos << Texto(h, cp::CCA);
    }
    const QSet<QString> existentes(codigos.begin(), codigos.end());
    for (const QString &codigo : codigos) {
        QStringList visitados;
        bool falhou = false;
        // A leitura segue a cadeia: cada chamada passa às linhas do código chamado.
        QStringList fila = linhas->value(codigo);
        while (!fila.isEmpty() && !falhou) {
            const QString variavel = fila.takeFirst();
            if (variavel.size() != 4)
                continue;
            falhou = visitados.contains(variavel) || !existentes.contains(variavel);
            visitados << variavel;
            if (!falhou)
                fila = linhas->value(variavel);
        }
        if (!falhou)
            continue;
        visitados.sort();
        QStringList nomes;
        for (const QString &v : visitados)
            if (!nomes.contains(v))
                nomes << v + (existentes.contains(v) ? QString() : QStringLiteral(" (não encontrado)"));
        QString lista = nomes.last();
        if (nomes.size() > 1)
            lista = nomes.mid(0, nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + nomes.last();
        return QString(QStringLiteral("      Sequência inválida.      ") + codigo + QStringLiteral("\r") + lista);
    }
    return QString();
}

platform::Result<bool> TemCCA(platform::db::Dataset &vizinho, const QString &arquivoCabecalhos)
{
    auto t = AbrirArquivo(vizinho, arquivoCabecalhos);
    if (!t)
        return t.error();
    return !(*t)->isEmpty();
}

platform::Result<int> CopiarCCA(platform::db::Dataset &hcca, platform::db::Dataset &dcca, const QString &arquivoCabecalhos,
                                const QString &arquivoLinhas)
{
    auto origemH = AbrirArquivo(hcca, arquivoCabecalhos);
    if (!origemH)
        return origemH.error();
    auto origemD = AbrirArquivo(dcca, arquivoLinhas);
    if (!origemD)
        return origemD.error();
    auto destinoH = regras::SegundoCursor(hcca);
    if (!destinoH)
        return destinoH.error();
    auto destinoD = regras::SegundoCursor(dcca);
    if (!destinoD)
        return destinoD.error();
    QSet<QString> existentes;
    for (Status s = (*destinoH)->first(); !(*destinoH)->eof(); s = (*destinoH)->next()) {
        if (!s)
            return s.error();
        existentes.insert(Texto(**destinoH, cp::CCA));
    }
    auto transH = regras::TransacaoNoArquivo(hcca);
    if (!transH)
        return transH.error();
    auto transD = regras::TransacaoNoArquivo(dcca);
    if (!transD)
        return transD.error();
    const auto copiar = [](Table &de, Table &para) -> Status {
        if (Status s = para.append(); !s)
            return s;
        for (int i = 0; i < de.fieldCount(); ++i)
            if (de.field(i).name() != cp::UsoVorn)
                if (platform::db::Field *f = para.findField(de.field(i).name()))
                    f->setValue(de.field(i).value());
        return {};
    };
    Table &oh = **origemH, &od = **origemD;
    if (Status s = od.setIndexName(QStringLiteral("CCA INDEX")); !s)
        return s.error();
    int copiados = 0;
    for (Status s = oh.first(); !oh.eof(); s = oh.next()) {
        if (!s)
            return s.error();
        const QString codigo = Texto(oh, cp::CCA);
        if (existentes.contains(codigo))
            continue;
        if (Status c = copiar(oh, **destinoH); !c)
            return c.error();
        if (Status c = (*destinoH)->post(); !c)
            return c.error();
        if (Status r = od.setRange({codigo}, {codigo}); !r)
            return r.error();
        for (Status l = od.first(); !od.eof(); l = od.next()) {
            if (!l)
                return l.error();
            if (Status c = copiar(od, **destinoD); !c)
                return c.error();
            if (Texto(**destinoD, cp::Variavel).isEmpty())
                regras::Gravar(**destinoD, cp::Variavel, QStringLiteral("00"));
            if (Status c = (*destinoD)->post(); !c)
                return c.error();
        }
        existentes.insert(codigo);
        ++copiados;
    }
    if (Status s = (*transD)->commit(); !s)
        return s.error();
    if (Status s = (*transH)->commit(); !s)
        return s.error();
    for (platform::db::Dataset *d : {&hcca, &dcca})
        if (d->isActive() && !d->isEditing())
            if (Status s = d->refresh(); !s)
                return s.error();
    return copiados;
}

namespace {

const QString kOutroCCA = QStringLiteral("???? - Outro CCA");

bool SoAlgarismos(const QString &texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

} // namespace

QStringList ListaIntegracaoCCA()
{
    return {QStringLiteral("00 - Valor Digitado"), QStringLiteral("01 - Valor Contábil"),
            QStringLiteral("11 - BC. Icms"),        QStringLiteral("12 - BC. Dif. Alíq."),
            QStringLiteral("13 - Icms"),            QStringLiteral("14 - Isentas Icms"),
            QStringLiteral("15 - Outras Icms"),     QStringLiteral("16 - Icms Retido"),
            QStringLiteral("31 - BC. Ipi"),         QStringLiteral("32 - Ipi"),
            QStringLiteral("33 - Isentas Ipi"),     QStringLiteral("34 - Outras Ipi"),
            QStringLiteral("35 - Ipi não aprov."),  QStringLiteral("51 - BC. Iss"),
            QStringLiteral("52 - Iss"),             QStringLiteral("53 - Isentas Iss"),
            QStringLiteral("54 - Ativ. Mista Iss"), QStringLiteral("55 - Subempreitada"),
            QStringLiteral("56 - IR Fonte Serv."),  QStringLiteral("71 - (01 - 13)"),
            QStringLiteral("72 - (01 - 32)"),       QStringLiteral("73 - (01 - 13 - 32)"),
            kOutroCCA};
}

platform::Result<QString> IntegracaoDigitadaCCA(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QStringLiteral("00");
    // Outro CCA: os quatro algarismos, sozinhos ou no lugar de "????".
    const QString resto = kOutroCCA.mid(4);
    if (SoAlgarismos(t.left(4)) && (t.size() == 4 || t.mid(4) == resto))
        return t.left(4);
    for (const QString &item : ListaIntegracaoCCA())
        if (item != kOutroCCA && (t == item || t == item.left(2)))
            return item;
    if (t.size() == 4)
        return platform::makeError(QStringLiteral("CCA inválido."));
    return platform::makeError(QStringLiteral("Código de integração inválido: escolha um item da lista ou troque ")
                               + QStringLiteral("\"????\" pelo código (4 algarismos) do CCA a chamar."));
}

} // namespace fiscal::contabil
