// Regras de gravação comuns aos conjuntos de dados da folha.
#include "folha/dados/regrasgravacao.h"

#include "common/tabelas/apagararquivos.h"
#include "common/tabelas/reparotabela.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transactiongroup.h"
#include "platform/plain/currency.h"

#include <QDir>

#include <memory>

namespace folha::dados {

using platform::Status;
using platform::db::FieldKind;

// The invalid QVariant of the default branch is a signal, not a value to store: ZerarCampos tests
// isValid() and leaves such a field null.
QVariant ValorDoCampoVazio(FieldKind tipo)
{
    switch (tipo) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Number:
    case FieldKind::Money:
        return 0;
    case FieldKind::Logical:
        return true;
    default:
        return {};
    }
}

void ZerarCampos(platform::db::Dataset &dados)
{
    if (!dados.isEditing())
        return;
    for (int i = dados.fieldCount() - 1; i >= 0; --i) {
        platform::db::Field &f = dados.field(i);
        // Calculated fields are skipped, since their content is not typed into the row.
        if (f.isCalculated())
            continue;
        if (f.isNull()) {
            if (const QVariant vazio = ValorDoCampoVazio(f.kind()); vazio.isValid())
                f.setValue(vazio);
        } else if (f.kind() == FieldKind::Money) {
            // The field is written only when rounding changes it: 10.50 is left untouched, while
            // 10.125 is set to 10.13.
            if (const auto valor = f.asCurrency(); valor.roundedHalfUp(2) != valor)
                f.setAsCurrency(valor.roundedHalfUp(2));
        }
    }
}

void TirarEspacosInicioFim(platform::db::Dataset &dados)
{
    if (!dados.isEditing())
        return;
    for (int i = dados.fieldCount() - 1; i >= 0; --i) {
        platform::db::Field &f = dados.field(i);
        // Null texts are skipped, so they stay null instead of becoming empty strings.
        if (f.isCalculated() || f.kind() != FieldKind::Text || f.isNull())
            continue;
        const QString texto = f.asString();
        if (texto.trimmed() != texto)
            f.setAsString(texto.trimmed());
    }
}

// The shift is a single step of 100 years, not a loop: 1925 becomes 2025 and 2060 becomes 1960.
// Years from 1950 to 2050 return early without writing to the field, as do null fields and those
// that are not dates.
Status VerData(platform::db::Field &campo)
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
    QDate nova(ano, data.month(), data.day());
    // Century years make this necessary: 29/02/1600 moves to 1700, which has no 29 February, so
    // the date becomes 28/02/1700.
    if (!nova.isValid())  // 29/02 de um ano que não é bissexto
        nova = QDate(ano, data.month(), 28);
    if (!campo.setAsDate(nova))
        return campo.dataset().lastError();
    return {};
}

void InstalarErroGravacao(platform::db::Table &tabela, TipoErroGravacao tipo, common::Interacao &ui)
{
    // The handler keeps references to the table and to the user interface, so both must live as
    // long as the event can fire. It replaces any earlier onPostError of that table.
    tabela.events().onPostError = [&tabela, tipo, &ui](platform::db::Dataset &, const platform::Error &erro) {
        // Type C skips the repair because there a repeated key is taken as a CNPJ already
        // registered, not as a counter that fell behind. For A and B the repair is tried first,
        // and only if it does not succeed does the type matter.
        if (tipo != TipoErroGravacao::C && common::tabelas::RepararChaveViolada(ui, tabela, erro))
            return platform::db::ErrorAction::Retry;
        if (tipo == TipoErroGravacao::C)
            ui.informar(QStringLiteral("Este CNPJ já foi cadastrado anteriormente."));
        if (tipo == TipoErroGravacao::B)
            return platform::db::ErrorAction::Fail;
        // A mensagem comum já disse por que a linha não foi gravada: a gravação falha
        // calada, sem uma segunda caixa com o mesmo erro.
        ui.informar(common::tabelas::TextoErroGravacao(tabela, erro));
        return platform::db::ErrorAction::Abort;
    };
}

Status ApagarJuntos(platform::db::Session &sessao, const std::vector<LinhasAApagar> &alvos, const QStringList &arquivos)
{
    // Uma transação sobre todos os arquivos, destruída (e desfeita, se não
    // confirmada) antes das tabelas: as linhas saem de todos ou de nenhum.
    std::vector<std::unique_ptr<platform::db::Table>> tabelas;
    platform::db::TransactionGroup transacao;
    for (const LinhasAApagar &alvo : alvos) {
        if (!platform::db::TableFile(alvo.pasta, alvo.arquivo).exists())
            continue;
        tabelas.push_back(std::make_unique<platform::db::Table>(&sessao));
        // The raw pointer stays good while the vector grows, because the vector moves the
        // unique_ptrs and not the tables themselves.
        platform::db::Table *t = tabelas.back().get();
        t->setName(alvo.arquivo);
        t->setDatabaseName(alvo.pasta);
        t->setTableName(alvo.arquivo);
        if (Status s = t->open(); !s)
            return s;
        // The connection joins the group before the first deletion, so every row removed below
        // belongs to the shared transaction.
        if (Status s = transacao.add(t->connection()); !s)
            return s;
        // The filter keeps its own copy of the key, so it does not depend on the caller's vector.
        const auto chave = alvo.chave;
        // A row passes only if all the pairs match, with case taken into account. An empty `chave`
        // would let every row through and empty the file, so each target needs at least one pair.
        if (Status s = t->setFilterCallback([chave](platform::db::Dataset &d) {
                for (const auto &[campo, valor] : chave)
                    if (d.field(campo).asString().trimmed() != valor.trimmed())
                        return false;
                return true;
            });
            !s)
            return s;
        if (Status s = t->setFiltered(true); !s)
            return s;
        // Each pass goes back to the first row still accepted by the filter, since the deleted one
        // has left the set. The loop ends when the filtered table is empty.
        for (Status s = t->first(); !t->isEmpty(); s = t->first()) {
            if (!s)
                return s;
            if (Status apagada = t->deleteRecord(); !apagada)
                return apagada;
        }
    }
    std::unique_ptr<common::tabelas::ArquivosDeLado> deLado;
    if (!arquivos.isEmpty()) {
        // The files are set aside before the commit. If that fails, the return destroys the open
        // group and the deleted rows come back.
        auto lado = common::tabelas::ArquivosDeLado::por(arquivos);
        if (!lado)
            return lado.error();
        deLado = std::move(*lado);
    }
    if (Status s = transacao.commit(); !s)
        return s;
    // Files are erased only once the rows are confirmed, because erasing has no rollback. The
    // pointer is null when no files were asked for.
    if (deLado)
        deLado->apagar();
    return {};
}

} // namespace folha::dados
