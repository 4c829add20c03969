// As regras do cadastro de funcionários.
#include "folha/funcionarios/regrasfuncionarios.h"

#include "common/regras/verificacnpjcpf.h"
#include "common/tabelas/camposfolha.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QHash>

#include <map>

namespace folha::funcionarios {

namespace campos = folha::campos;
using platform::Status;
using platform::db::Dataset;
using platform::db::FieldKind;
using platform::db::Table;
using platform::text::Currency;

// Gathers the rules of the employee registration: values derived from dates and quantities, checks
// on documents, and bulk operations on the employee and pay item tables. The calculations work on
// plain values or on the current row, while the bulk operations walk the shared tables and move
// their cursors. Searches that must see the whole employee file open a second cursor, so the
// caller's row and filter stay as they were. Checks return an empty text when there is nothing to
// refuse, and table failures come back as a status.
QString MesContribSindical(const QDate &admissao)
{
    // Desde 11/11/2017 (Lei nº 13.467/2017) a contribuição só é descontada com a
    // autorização do empregado: o mês fica para o escritório informar.
    if (!admissao.isValid() || admissao >= QDate(2017, 11, 11))
        return {};
    const auto ano2 = [](int ano) { return QStringLiteral("%1").arg(ano % 100, 2, 10, QLatin1Char('0')); };
    // The comparison is with 31 March of the admission year itself: 15/02/2010 gives "03/10".
    if (admissao <= QDate(admissao.year(), 3, 31))
        return QStringLiteral("03/") + ano2(admissao.year());
    // December has to be caught before the general case, where month + 1 would give 13: 20/12/2009
    // gives "01/10".
    if (admissao.month() == 12)
        return QStringLiteral("01/") + ano2(admissao.year() + 1);
    return QStringLiteral("%1/").arg(admissao.month() + 1, 2, 10, QLatin1Char('0')) + ano2(admissao.year());
}

QString Ctps2DaCarteira(const QString &carteira)
{
    // The size test also keeps the number of zeros from going negative. "12345" becomes
    // "00012345".
    return carteira.size() >= 8 ? carteira : QString(8 - carteira.size(), u'0') + carteira;
}

namespace {

// A dataset without the field is accepted, and a value already filled in is kept.
void zeroSeVazio(Dataset &ds, const QString &campo)
{
    if (auto *f = ds.findField(campo); f && f->isNull())
        f->setValue(0);
}

Currency moeda(Dataset &ds, const QString &campo) { return ds.field(campo).asCurrency(); }

} // namespace

// The daily total is settled before the monthly one, which depends on it: 2 tickets at 4,50 give
// 9,00 a day, and 22 days give 198,00. When a factor is not positive, the total already in the row
// stays, so a daily total typed by hand still feeds the monthly one.
void TotaisValeTransporte(Dataset &func)
{
    for (const QString &c : {QString(campos::ValeTransp_QtdeDia), QString(campos::ValeTransp_VlrUntr),
                             QString(campos::ValeTransp_VlrTotlDia), QString(campos::ValeTransp_QtdeMes),
                             QString(campos::ValeTransp_VlrTotlMes)})
        zeroSeVazio(func, c);
    const qint64 porDia = func.field(campos::ValeTransp_QtdeDia).asInteger();
    const Currency preco = moeda(func, campos::ValeTransp_VlrUntr);
    if (porDia > 0 && preco > Currency())
        func.field(campos::ValeTransp_VlrTotlDia).setAsCurrency(preco * porDia);
    const qint64 dias = func.field(campos::ValeTransp_QtdeMes).asInteger();
    // Read only now, so that it picks up the daily total just written.
    const Currency valorDia = moeda(func, campos::ValeTransp_VlrTotlDia);
    if (dias > 0 && valorDia > Currency())
        func.field(campos::ValeTransp_VlrTotlMes).setAsCurrency(valorDia * dias);
}

void TotalValeRefeicao(Dataset &func)
{
    for (const QString &c : {QString(campos::ValeRef_VlrUntr), QString(campos::ValeRef_QtdeMes),
                             QString(campos::ValeRef_VlrTotlMes)})
        zeroSeVazio(func, c);
    const qint64 qtde = func.field(campos::ValeRef_QtdeMes).asInteger();
    const Currency unitario = moeda(func, campos::ValeRef_VlrUntr);
    // Without two positive factors, a monthly total typed by hand survives.
    if (qtde > 0 && unitario > Currency())
        func.field(campos::ValeRef_VlrTotlMes).setAsCurrency(unitario * qtde);
}

QString ProximoCodigoFuncionario(const QString &ultimo)
{
    bool ok = false;
    const int n = ultimo.trimmed().toInt(&ok);
    if (!ok)
        return ultimo;
    // Four is a minimum width, not a limit: "0041" gives "0042" and "9999" gives "10000".
    return QStringLiteral("%1").arg(n + 1, 4, 10, QLatin1Char('0'));
}

namespace {

/// Um cursor próprio sobre o arquivo de `original`, sem filtro nem faixa.
Status abrirCopiaFunc(Table &copia, const Table &original)
{
    // Only the database and table names are taken over, so rows hidden by the original's filter
    // are visible to the copy.
    copia.setDatabaseName(original.databaseName());
    copia.setTableName(original.tableName());
    return copia.open();
}

} // namespace

platform::Result<bool> CodigoFuncionarioEmUso(const Table &func, const QString &empresa, const QString &codigo)
{
    Table copia(&func.session());
    if (Status s = abrirCopiaFunc(copia, func); !s)
        return s.error();
    for (Status s = copia.first(); !copia.eof() && !copia.isEmpty(); s = copia.next()) {
        if (!s)
            return s.error();
        // Both sides are trimmed, so padding cannot hide a code that is already taken.
        if (copia.field(campos::Codigo_da_empresa).asString().trimmed() == empresa.trimmed()
            && copia.field(campos::Codigo_do_funcionario).asString().trimmed() == codigo.trimmed())
            return true;
    }
    return false;
}

QString MensagemCodigoFuncionarioJaExiste()
{
    return QStringLiteral("       Código já existente.       ");
}

QString MensagemNovoCodigoJaExiste()
{
    return QStringLiteral("O novo código informado já existe no cadastro");
}

Status CopiarFuncionario(dados::TDM2 &dm2, const QString &novoCodigo)
{
    Table &f = dm2.Func;
    if (!f.isActive() || f.isEmpty())
        return platform::makeError(QStringLiteral("Nenhum funcionário para copiar."));
    const QString empresa = f.field(campos::Codigo_da_empresa).asString();
    // Checked before anything is posted, so a refused code leaves a pending edit on the current
    // row as it was.
    const auto emUso = CodigoFuncionarioEmUso(f, empresa, novoCodigo);
    if (!emUso)
        return emUso.error();
    if (*emUso)
        return platform::makeError(MensagemNovoCodigoJaExiste());
    // Pending changes are saved first so that the copy includes them.
    if (f.isEditing())
        if (Status s = f.post(); !s)
            return s;
    // The values are held in memory because after the append the fields belong to the new, blank
    // row.
    std::vector<std::pair<QString, QVariant>> valores;
    for (int i = 0; i < f.fieldCount(); ++i) {
        const platform::db::Field &campo = f.field(i);
        if (campo.isCalculated() || campo.kind() == FieldKind::AutoIncrement || campo.kind() == FieldKind::Graphic
            || campo.name() == campos::ID)
            continue;
        valores.emplace_back(campo.name(), campo.value());
    }
    if (Status s = f.append(); !s)
        return s;
    for (const auto &[nome, valor] : valores)
        f.field(nome).setValue(valor);
    // Must follow the loop, which has just written the source employee's code into this field.
    f.field(campos::Codigo_do_funcionario).setAsString(novoCodigo);
    if (Status s = f.post(); !s) {
        // Leaves insert mode, so the refused row does not stay pending in the shared table.
        platform::logFailure(f.cancel(), u"Cópia de funcionário: inclusão recusada desfeita");
        return s;
    }
    return {};
}

namespace {

// Replaces the rows of FunV with one row for each row of Verb. It deletes whatever FunV shows, so
// FunV must be restricted to the current employee before this runs; nothing here applies that
// restriction.
Status importarDoFuncionarioAtual(dados::TDM2 &dm2)
{
    if (!dm2.FunV.isActive())
        if (Status s = dm2.FunV.open(); !s)
            return s;
    // There is no call to next: each deletion shortens the set until it is empty, and a failed
    // deletion leaves the loop through the return.
    while (!dm2.FunV.isEmpty())
        if (Status s = dm2.FunV.deleteRecord(); !s)
            return s;
    for (Status s = dm2.Verb.first(); !dm2.Verb.eof() && !dm2.Verb.isEmpty(); s = dm2.Verb.next()) {
        if (!s)
            return s;
        if (Status a = dm2.FunV.append(); !a)
            return a;
        dm2.FunV.field(campos::Codigo_da_empresa).setAsString(dm2.Func.field(campos::Codigo_da_empresa).asString());
        dm2.FunV.field(campos::Codigo_do_funcionario)
            .setAsString(dm2.Func.field(campos::Codigo_do_funcionario).asString());
        dm2.FunV.field(campos::Codigo_da_verba).setAsString(dm2.Verb.field(campos::Codigo_da_verba).asString());
        dm2.FunV.field(campos::Descricao_da_verba).setAsString(dm2.Verb.field(campos::Descricao_da_Verba).asString());
        dm2.FunV.field(campos::Provento_Desconto).setAsString(dm2.Verb.field(campos::Provento_Desconto).asString());
        if (Status p = dm2.FunV.post(); !p)
            return p;
    }
    return {};
}

} // namespace

Status ImportarVerbasPadrao(dados::TDM2 &dm2, bool todos)
{
    if (!dm2.Func.isActive() || dm2.Func.isEmpty())
        return {};
    for (Table *t : {&dm2.CodPVerb, &dm2.Verb})
        if (!t->isActive())
            if (Status s = t->open(); !s)
                return s;
    // This runs before any deletion, so a missing set leaves the employees' items intact. It also
    // positions CodPVerb on set 1, and the import reads Verb without filtering it, so Verb has to
    // follow that position.
    const auto achou = dm2.CodPVerb.locate(campos::CodigoPadronizacaoVerba, {1});
    if (!achou)
        return achou.error();
    if (!*achou)
        return platform::makeError(QStringLiteral("A padronização de verbas número 1 não foi encontrada."));
    if (!todos)
        return importarDoFuncionarioAtual(dm2);
    // The loop below leaves the cursor at the end, hence the bookmark for the way back.
    const auto atual = dm2.Func.bookmark();
    for (Status s = dm2.Func.first(); !dm2.Func.eof() && !dm2.Func.isEmpty(); s = dm2.Func.next()) {
        if (!s)
            return s;
        if (Status i = importarDoFuncionarioAtual(dm2); !i)
            return i;
    }
    return dm2.Func.gotoBookmark(atual);
}

// Compares each item only with the last one kept, so equal codes must be adjacent, which depends
// on FunV being ordered by code. With codes 10, 10, 10, 20, the first 10 and the 20 remain.
Status ExcluirVerbasRepetidas(dados::TDM2 &dm2)
{
    if (!dm2.Func.isActive() || dm2.Func.isEmpty())
        return {};
    if (!dm2.FunV.isActive())
        if (Status s = dm2.FunV.open(); !s)
            return s;
    const auto atual = dm2.Func.bookmark();
    for (Status s = dm2.Func.first(); !dm2.Func.eof() && !dm2.Func.isEmpty(); s = dm2.Func.next()) {
        if (!s)
            return s;
        QString anterior;
        // Without this flag a first item with a blank code would equal the initial empty text and
        // be deleted.
        bool primeira = true;
        Status v = dm2.FunV.first();
        while (v && !dm2.FunV.eof() && !dm2.FunV.isEmpty()) {
            const QString codigo = dm2.FunV.field(campos::Codigo_da_verba).asString().trimmed();
            if (!primeira && codigo == anterior) {
                // A exclusão deixa a linha seguinte como atual.
                if (Status d = dm2.FunV.deleteRecord(); !d)
                    return d;
                // Calling next here would skip a row. The remembered code stays the same, so a
                // third repetition is caught as well.
                continue;
            }
            primeira = false;
            anterior = codigo;
            v = dm2.FunV.next();
        }
        // A failure of first or next ends the inner loop, and is reported here instead of passing
        // for the end of the items.
        if (!v)
            return v;
    }
    return dm2.Func.gotoBookmark(atual);
}

// Settles and posts the source row first, then reads the values back and writes them to every
// other row the table shows. The reach is therefore set by the table's current filter and range.
Status CopiarValeParaTodos(dados::TDM2 &dm2, Vale vale)
{
    Table &f = dm2.Func;
    if (!f.isActive() || f.isEmpty())
        return {};
    const QStringList nomes =
        vale == Vale::Transporte
            ? QStringList{campos::ValeTransp_QtdeDia, campos::ValeTransp_QtdeMes, campos::ValeTransp_VlrUntr,
                          campos::ValeTransp_VlrTotlDia, campos::ValeTransp_VlrTotlMes}
            : QStringList{campos::ValeRef_QtdeMes, campos::ValeRef_VlrUntr, campos::ValeRef_VlrTotlMes};
    if (!f.isEditing())
        if (Status s = f.edit(); !s)
            return s;
    if (vale == Vale::Transporte)
        TotaisValeTransporte(f);
    else
        TotalValeRefeicao(f);
    if (Status s = f.post(); !s)
        return s;
    const auto origem = f.bookmark();
    // Kept in the same order as the field names, since the loop below pairs the two lists by
    // index.
    std::vector<QVariant> valores;
    for (const QString &n : nomes)
        valores.push_back(f.field(n).value());
    for (Status s = f.first(); !f.eof() && !f.isEmpty(); s = f.next()) {
        if (!s)
            return s;
        // The source row already holds these values.
        if (f.bookmark() == origem)
            continue;
        if (Status e = f.edit(); !e)
            return e;
        for (int i = 0; i < nomes.size(); ++i)
            f.field(nomes.at(i)).setValue(valores.at(static_cast<std::size_t>(i)));
        if (Status p = f.post(); !p)
            return p;
    }
    return f.first();
}

platform::Result<QStringList> ListarPISDuplicados(const Table &func)
{
    Table copia(&func.session());
    if (Status s = abrirCopiaFunc(copia, func); !s)
        return s.error();
    struct Titular {
        QString empresa, codigo, nome;
    };
    // The map keeps the numbers sorted, so the group of blank ones comes first; within a group the
    // employees stay in reading order.
    std::map<QString, std::vector<Titular>> porPis;
    for (Status s = copia.first(); !copia.eof() && !copia.isEmpty(); s = copia.next()) {
        if (!s)
            return s.error();
        porPis[copia.field(campos::PIS_PASEP).asString().trimmed()].push_back(
            {copia.field(campos::Codigo_da_empresa).asString(), copia.field(campos::Codigo_do_funcionario).asString(),
             copia.field(campos::Nome).asString()});
    }
    QStringList linhas;
    for (const auto &[pis, titulares] : porPis) {
        if (titulares.size() < 2)
            continue;
        for (const Titular &t : titulares)
            linhas << (pis.isEmpty() ? QStringLiteral("Campo PIS em branco: ") : QString(pis + QStringLiteral(" está sendo usado por: ")))
                          + t.codigo + u' ' + t.nome + QStringLiteral(" Emp.: ") + t.empresa;
    }
    // The heading is added only when there is something to list, so callers can take an empty list
    // to mean no repetition.
    if (!linhas.isEmpty())
        linhas.prepend(QStringLiteral("SE HOUVEREM RESULTADOS SERÃO LISTADOS ABAIXO: "));
    return linhas;
}

Status LigarHistoricosAoFuncionario(dados::TDM1 &dm1, dados::TDM2 &dm2)
{
    // The two lists are paired by position, company with company and employee with employee, so
    // their order must match.
    const QString mestre = campos::Codigo_da_empresa + QLatin1Char(';') + campos::Codigo_do_funcionario;
    const QString detalhe = campos::CodgEmpr + QLatin1Char(';') + campos::CodgFunc;
    for (Table *t : {&dm1.SalAltr, &dm1.Afastam})
        if (t->masterSource() != &dm2.Func)
            if (Status s = t->setMasterSource(&dm2.Func, mestre, detalhe); !s)
                return s;
    return {};
}

Status TirarFiltroSituacao(Table &func)
{
    // Only switches filtering off; the expression itself stays in the table.
    return func.setFiltered(false);
}

Status RestaurarFiltroSituacao(Table &func)
{
    // The expression is written again rather than just switched on, because
    // AbrirPesquisaFuncionario clears it.
    if (Status s = func.setFilter(QStringLiteral("[Situação]='01' or [Situação]='05' or [Situação]='07'")); !s)
        return s;
    return func.setFiltered(true);
}

bool PISValido(const QString &pis)
{
    QString d;
    for (QChar c : pis)
        if (c.isDigit())
            d += c;
    // Counted after the punctuation is dropped, so "120.00000.00-4" has the required eleven
    // digits.
    if (d.size() != 11)
        return false;
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += d.at(i).digitValue() * pesos[i];
    // For 12000000004 the sum is 1 × 3 + 2 × 2 = 7, the remainder is 7 and the check digit is 11 -
    // 7 = 4. Remainders 0 and 1 would give 11 and 10, which are not single digits, so they map to
    // 0.
    const int resto = soma % 11;
    const int digito = resto < 2 ? 0 : 11 - resto;
    return d.at(10).digitValue() == digito;
}

QString RecusaCPF(const QString &cpf)
{
    if (cpf.trimmed().isEmpty())
        return {};
    comum::TVerificaCnpjCpf verifica(cpf);
    // Passing the check is not enough: a number recognised as another kind of document is refused
    // too.
    if (verifica.Verifica() && verifica.TipoDocumento() == u"Cpf")
        return {};
    return QStringLiteral("Cpf/Mf ") + cpf.trimmed() + QStringLiteral(" inválido!");
}

QString RecusaPIS(const QString &pis)
{
    // The blank test is needed because PISValido rejects text without eleven digits, while an
    // unfilled field is acceptable here.
    if (pis.trimmed().isEmpty() || PISValido(pis))
        return {};
    return QStringLiteral("PIS/PASEP ") + pis.trimmed() + QStringLiteral(" inválido!");
}

QString RecusaDemissao(const QDate &admissao, const QDate &demissao)
{
    // Dismissal on the admission day itself is accepted.
    if (!admissao.isValid() || !demissao.isValid() || demissao >= admissao)
        return {};
    return QStringLiteral("A data de demissão não pode ser anterior à data de admissão.");
}

} // namespace folha::funcionarios
