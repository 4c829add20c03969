// Rotinas de campo comuns às regras de gravação.
#include "fiscal/regras/camposregras.h"


#include "fiscal/regras/ambienteregras.h"
#include "common/interacao/interacao.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <QFileInfo>
#include "platform/plain/currency.h"

#include <cmath>

namespace fiscal::regras {

using platform::db::Dataset;
using platform::db::Field;
using platform::db::FieldKind;
using platform::text::Currency;
using platform::Status;

namespace {

// Número digitado à brasileira ("1.234,5") ou com ponto decimal.
std::optional<double> numeroDeTexto(QString texto)
{
    texto = texto.trimmed();
    if (texto.contains(QLatin1Char(','))) {
        texto.remove(QLatin1Char('.'));
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

} // namespace

void ZerarCampos(Dataset &dataset, const std::function<void(const QString &)> &avisar)
{
    if (!dataset.isEditing())
        return;
    for (int i = dataset.fieldCount() - 1; i >= 0; --i) {
        platform::db::Field &f = dataset.field(i);
        if (f.isCalculated())
            continue;
        const FieldKind tipo = f.kind();
        const bool numerico = tipo == FieldKind::SmallInt || tipo == FieldKind::Integer || tipo == FieldKind::Number
                              || tipo == FieldKind::Money;
        if (!numerico)
            continue;
        bool ok = true;
        if (f.isNull()) {
            ok = f.setValue(0);
        } else if (tipo == FieldKind::Money) {
            // O valor vai primeiro ao décimo de milésimo (a precisão da moeda) e só
            // então ao centavo, metade para o centavo par.
            const Currency arredondado = Currency::fromDouble(f.asFloat()).roundedHalfEven(2);
            ok = f.setAsCurrency(arredondado);
        }
        if (!ok && avisar)
            avisar(QStringLiteral("Erro ao zerar o campo ") + f.name() + QStringLiteral(" - ") + QStringLiteral("Valor: ")
                   + f.asString());
    }
}

void ZerarCampos(Dataset &dados, common::Interacao *avisos)
{
    ZerarCampos(dados, [avisos](const QString &texto) {
        if (avisos)
            avisos->informar(texto);
    });
}

double TruncaCasaDecimalValor(double valor)
{
    // Ao décimo de milésimo primeiro, como o tipo moeda guarda; depois meio centavo
    // afastando do zero e o resto descartado: o negativo arredonda como o positivo
    // (-30,00 fica -30,00, -1,235 dá -1,24).
    const std::int64_t raw = Currency::fromDouble(valor).raw();
    const std::int64_t meio = raw < 0 ? -50 : 50;  // 0,005 em décimos de milésimo
    const std::int64_t centavos = (raw + meio) / 100;  // divisão que trunca para o zero
    return static_cast<double>(centavos) / 100.0;
}

platform::Status TruncaCasaDecimal(Field &campo)
{
    if (campo.kind() != FieldKind::Money || campo.isNull())
        return {};
    const double atual = campo.asFloat();
    const double cortado = TruncaCasaDecimalValor(atual);
    if (Currency::fromDouble(cortado) == Currency::fromDouble(atual))
        return {};
    Field::Handler evento = campo.onChange();
    campo.setOnChange({});
    const bool ok = campo.setAsFloat(cortado);
    campo.setOnChange(std::move(evento));
    if (!ok)
        return platform::Status(campo.dataset().lastError());
    return {};
}

platform::Status VerData(Field &campo)
{
    if (campo.kind() != FieldKind::Date || campo.isNull())
        return {};
    const QDate data = campo.asDate();
    int ano = data.year();
    if (ano < 1950)
        ano += 100;
    else if (ano > 2050)
        ano -= 100;
    else
        return {};
    const QDate nova(ano, data.month(), data.day());
    // 29/02 de um ano bissexto pode não existir cem anos depois (1900, 2100): fica o valor.
    if (!nova.isValid())
        return {};
    if (!campo.setAsDate(nova))
        return platform::Status(campo.dataset().lastError());
    return {};
}

platform::Status SalvaRede(Dataset &dados)
{
    if (!dados.isActive())
        return {};
    return dados.refresh();
}

platform::Status ApagaRede(Dataset &dados)
{
    if (!dados.isActive())
        return {};
    return dados.refresh();
}

platform::Status Aborta(Dataset &) { return platform::Status(platform::db::abortError()); }

platform::Status RecusaErro(common::Interacao *avisos, const QString &texto)
{
    if (avisos)
        avisos->erro(texto);
    return platform::Status(platform::db::abortError());
}

platform::Status RecusaInformacao(common::Interacao *avisos, const QString &texto)
{
    if (avisos)
        avisos->informar(texto);
    return platform::Status(platform::db::abortError());
}

QString Texto(Dataset &dados, const QString &campo)
{
    Field *f = dados.findField(campo);
    return f ? f->asString() : QString();
}

void Gravar(Dataset &dados, const QString &campo, const QString &valor)
{
    Field *f = dados.findField(campo);
    if (!f)
        return;
    if (valor.isEmpty()) {
        f->clear();
        return;
    }
    if (platform::db::isFloatKind(f->kind())) {
        if (const auto n = numeroDeTexto(valor))
            f->setAsFloat(*n);
        return;
    }
    if (platform::db::isIntegerKind(f->kind())) {
        if (const auto n = numeroDeTexto(valor))
            f->setAsInteger(static_cast<qint64>(std::llround(*n)));
        return;
    }
    f->setAsString(valor);
}

void GravarSeVazio(Dataset &dados, const QString &campo, const QString &valor)
{
    Field *f = dados.findField(campo);
    if (f && f->isNull())
        Gravar(dados, campo, valor);
}

platform::Result<std::unique_ptr<platform::db::Table>> SegundoCursor(Dataset &dados, bool mesmoFiltro)
{
    const QFileInfo arquivo(dados.filePath());
    auto cursor = std::make_unique<platform::db::Table>(&dados.session());
    cursor->setName(dados.name() + QStringLiteral(" (consulta)"));
    cursor->setDatabaseName(arquivo.absolutePath());
    cursor->setTableName(arquivo.fileName());
    if (mesmoFiltro && dados.isFiltered() && !dados.filter().isEmpty()) {
        if (Status s = cursor->setFilter(dados.filter()); !s)
            return s.error();
        if (Status s = cursor->setFiltered(true); !s)
            return s.error();
    }
    if (Status s = cursor->open(); !s)
        return s.error();
    return cursor;
}

platform::Result<std::unique_ptr<platform::db::Table>> CursorVizinho(Dataset &dados, const QString &arquivo)
{
    const QString pasta = QFileInfo(dados.filePath()).absolutePath();
    auto cursor = std::make_unique<platform::db::Table>(&dados.session());
    cursor->setDatabaseName(pasta);
    cursor->setTableName(arquivo);
    if (!cursor->exists())
        return std::unique_ptr<platform::db::Table>();
    if (Status s = cursor->open(); !s)
        return s.error();
    return cursor;
}

platform::Status ApagarFaixa(Dataset &dados, const QString &indice, const QVariantList &chave)
{
    auto cursor = SegundoCursor(dados);
    if (!cursor)
        return cursor.error();
    platform::db::Table &t = **cursor;
    if (!indice.isEmpty())
        if (Status s = t.setIndexName(indice); !s)
            return s;
    if (Status s = t.setRange(chave, chave); !s)
        return s;
    {
        platform::db::Transaction transacao(t);
        if (!transacao.status())
            return transacao.status();
        if (Status s = t.first(); !s)
            return s;
        while (!t.isEmpty())
            if (Status s = t.deleteRecord(); !s)
                return s;
        if (Status s = transacao.commit(); !s)
            return s;
    }
    t.close();
    if (dados.isActive() && !dados.isEditing())
        return dados.refresh();
    return {};
}

platform::Result<std::unique_ptr<platform::db::Transaction>> TransacaoNoArquivo(Dataset &dados)
{
    auto conexao = dados.session().connection(dados.filePath());
    if (!conexao)
        return conexao.error();
    auto transacao = std::make_unique<platform::db::Transaction>(*conexao);
    if (!transacao->status())
        return transacao->status().error();
    return transacao;
}

QString AmbienteRegras::empresa(const QString &campo) const
{
    if (!empresas || !empresas->isActive() || empresas->isEmpty())
        return {};
    return Texto(*empresas, campo);
}

QString AmbienteRegras::preferencia(const QString &campo) const
{
    if (!preferencias || !preferencias->isActive() || preferencias->isEmpty())
        return {};
    return Texto(*preferencias, campo);
}

void AmbienteRegras::informar(const QString &texto) const
{
    if (avisos)
        avisos->informar(texto);
}

void AmbienteRegras::erro(const QString &texto) const
{
    if (avisos)
        avisos->erro(texto);
}

} // namespace fiscal::regras
