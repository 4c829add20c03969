/*
 * Moves through the rows of a fiscal book to delete them, fill them in or find a note. Both
 * deletions go through one sweep that receives the rule choosing the rows and runs inside a
 * transaction; the fills edit and post row by row and stop at the first error. Nothing is kept
 * between calls except the position of the caller's cursor, which these functions move and which
 * two of them take as their starting point. The month typed by the user is checked separately,
 * before the deletion that relies on it.
 */
#include "fiscal/escrita/operacoeslivro.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"

namespace fiscal::escrita {

namespace cp = fiscal::campos;

// ExcluirLancamentosDoMes does not check its month, so this check belongs before it. The length
// matters as much as the range, because the month is later compared as text: "3" would never equal
// the "03" cut out of "15/03".
std::optional<QString> RecusaMesExclusao(const QString &mes)
{
    if (mes.size() != 2)
        return QStringLiteral("O mês deve ser informado com dois dígitos.");
    bool ok = false;
    const int m = mes.toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return QStringLiteral("O mês deve estar compreendido entre 01 e 12.");
    return std::nullopt;
}

QString PerguntaExclusaoMes(const QString &mes)
{
    return QStringLiteral("Tem certeza que deseja excluir os lançamentos do mês ") + mes + u'?';
}

namespace {

// Exclui, numa transação, as linhas que `exclui` aceita; a falha desfaz tudo.
template <typename Regra>
platform::Result<int> excluirLinhas(platform::db::Table &livro, Regra exclui)
{
    // Every return before the commit leaves the transaction uncommitted, which is what undoes the
    // rows already deleted.
    platform::db::Transaction transacao(livro);
    if (!transacao.status())
        return transacao.status().error();
    int excluidas = 0;
    if (auto s = livro.first(); !s)
        return s.error();
    while (!livro.isEmpty() && !livro.eof()) {
        if (exclui(livro)) {
            if (auto s = livro.deleteRecord(); !s)
                return s.error();
            ++excluidas;
            // No next() after a deletion: the loop counts on the cursor already standing on the
            // row that followed. Advancing here would skip that row without testing it.
            continue;
        }
        if (auto s = livro.next(); !s)
            return s.error();
    }
    if (auto s = transacao.commit(); !s)
        return s.error();
    // Reread only after the commit, so the caller's table shows the book without the deleted rows.
    if (auto s = livro.refresh(); !s)
        return s.error();
    return excluidas;
}

} // namespace

platform::Result<int> ExcluirLancamentosDoMes(platform::db::Table &livro, const QString &mes)
{
    return excluirLinhas(livro, [&mes](platform::db::Table &t) {
        // The day/month is text such as "15/03": two characters from index 3 give "03".
        return t.field(cp::Dia_Mes).asString().mid(3, 2) == mes;
    });
}

platform::Result<int> ExcluirTodosLancamentos(platform::db::Table &livro)
{
    return excluirLinhas(livro, [](platform::db::Table &) { return true; });
}

platform::Result<bool> LocalizarNotaPorPrefixo(platform::db::Dataset &livro, const QString &numero)
{
    // An empty search text means the first row, so only an empty book answers false here.
    if (numero.isEmpty()) {
        if (livro.isEmpty())
            return false;
        if (auto s = livro.first(); !s)
            return s.error();
        return true;
    }
    platform::db::LocateOptions opcoes;
    opcoes.caseInsensitive = true;
    opcoes.partialKey = true;
    return livro.locate(cp::Nota, {numero}, opcoes);
}

// Unlike the prefix search, an empty number finds nothing and leaves the cursor where it was.
// Without options, neither partial nor case-insensitive matching is asked for.
platform::Result<bool> LocalizarNotaExata(platform::db::Dataset &livro, const QString &numero)
{
    if (numero.isEmpty())
        return false;
    return livro.locate(cp::Nota, {numero});
}

platform::Result<int> PreencherCnpjsEmBranco(platform::db::Table &livro, const QString &ufEmpresa)
{
    int mudadas = 0;
    if (auto s = livro.first(); !s)
        return s.error();
    while (!livro.isEmpty() && !livro.eof()) {
        // Only a truly empty CNPJ selects the row; the name, registration and UF it already had
        // are then overwritten together with it.
        if (livro.field(cp::CGCCPF).asString().isEmpty()) {
            if (auto s = livro.edit(); !s)
                return s.error();
            livro.field(cp::CGCCPF).setAsString(QStringLiteral("00.000.000/0000-00"));
            livro.field(cp::Razao_Social).setAsString(QStringLiteral("CONSUMIDOR FINAL"));
            livro.field(cp::Inscricao_Estadual).setAsString(QStringLiteral("ISENTO"));
            livro.field(cp::UF).setAsString(ufEmpresa);
            if (auto s = livro.post(); !s)
                return s.error();
            ++mudadas;
        }
        if (auto s = livro.next(); !s)
            return s.error();
    }
    return mudadas;
}

// There is no first() here on purpose of the contract: rows before the current one keep their CCA,
// so the caller must position the table first.
platform::Result<int> PadronizarCcas(platform::db::Table &livro, bool aVista, const QString &cca,
                                     const QString &marcaAVista)
{
    int mudadas = 0;
    while (!livro.isEmpty() && !livro.eof()) {
        // Comparing the two booleans serves both cases. With the mark "02" and aVista false, a row
        // holding "01" gives false == false and is changed, while a row holding "02" is left
        // alone.
        if ((livro.field(cp::Jub).asString() == marcaAVista) == aVista) {
            if (auto s = livro.edit(); !s)
                return s.error();
            livro.field(cp::CODCONTA).setAsString(cca);
            if (auto s = livro.post(); !s)
                return s.error();
            ++mudadas;
        }
        if (auto s = livro.next(); !s)
            return s.error();
    }
    return mudadas;
}

platform::Result<int> PreencherAnexoPrincipal(platform::db::Table &livro, const QString &anexo)
{
    if (auto s = livro.first(); !s)
        return s.error();
    int mudadas = 0;
    while (!livro.isEmpty() && !livro.eof()) {
        if (auto s = livro.edit(); !s)
            return s.error();
        livro.field(cp::SN_CodAnexo).setAsString(anexo);
        if (auto s = livro.post(); !s)
            return s.error();
        ++mudadas;
        if (auto s = livro.next(); !s)
            return s.error();
    }
    return mudadas;
}

platform::Status LocalizarAdiante(platform::db::Table &livro, const QString &campo, const QString &valor)
{
    if (livro.isEmpty())
        return {};
    // Stepping off a row that already matches lets repeated calls walk from one match to the next
    // instead of staying on the same one.
    if (livro.field(campo).asString() == valor)
        if (auto s = livro.next(); !s)
            return s;
    while (!livro.eof()) {
        if (livro.field(campo).asString() == valor)
            return {};
        if (auto s = livro.next(); !s)
            return s;
    }
    // Reaching the end is also a success, so the status does not tell whether the value was found;
    // the caller has to look at the current row.
    return {};
}

} // namespace fiscal::escrita
