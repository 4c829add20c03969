/*
 * Searches, checks, fills and lists receivable and payable titles through dataset cursors owned by
 * the caller. The side (`LadoTitulos`) picks the date field, the file prefix, the account field
 * and the wording, so one body of code serves both. For the printed listing, `LerListagemTitulos`
 * filters, totals and sorts the rows, and `ImprimirListagemTitulos` lays them out; both should get
 * the same request, since the headings are built from it and not from the rows.
 * `ListarErrosTitulos` walks participants and their titles to build report lines, and
 * `MensagemErrosTitulos` judges the outcome by the number of those lines. Both readers leave their
 * cursors moved, and the first failed cursor step ends the work with its error.
 */
#include "fiscal/titulos/titulos.h"

#include "fiscal/relatorios/tabelaimpressa.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QScopeGuard>

#include <algorithm>

namespace fiscal::titulos {

namespace c = fiscal::campos;
using platform::Status;

// Scans from the first record, so the result does not depend on where the cursor stood. A match
// leaves the cursor on the found title; a full scan without one goes back to the bookmark. A
// cursor error returns at once, without that step back.
Result<bool> LocalizarNF(platform::db::Dataset &titulos, const QString &nf)
{
    // An empty number is refused before any movement; otherwise it would match the first title
    // whose number is blank.
    if (titulos.isEmpty() || nf.isEmpty())
        return false;
    // Must be taken before `first()`, which loses the caller's position.
    const auto marca = titulos.bookmark();
    if (Status s = titulos.first(); !s)
        return s.error();
    while (!titulos.eof()) {
        if (titulos.field(c::NFNUMR).asString() == nf)
            return true;
        if (Status s = titulos.next(); !s)
            return s.error();
        if (titulos.eof())
            break;
    }
    (void)titulos.gotoBookmark(marca);
    return false;
}

// Advances before comparing, so the current title is never its own match and repeated calls walk
// through titles sharing a number. With numbers 10, 20, 10 and the cursor on the first, the call
// for 10 stops on the third; another call reaches the end, returns false and goes back to the
// third. The search does not wrap around to the beginning.
Result<bool> LocalizarProximaNF(platform::db::Dataset &titulos, const QString &nf)
{
    if (titulos.isEmpty() || nf.isEmpty())
        return false;
    const auto marca = titulos.bookmark();
    while (true) {
        if (Status s = titulos.next(); !s)
            return s.error();
        if (titulos.eof())
            break;
        if (titulos.field(c::NFNUMR).asString() == nf)
            return true;
    }
    (void)titulos.gotoBookmark(marca);
    return false;
}

// The value matters only when something is pending. The test is "different from zero", not
// "positive", so a pending -5.00 gives `Gravar`, and only an exact zero gives `Perguntar`.
FechamentoTitulo RegraFechamento(bool pendente, Currency valor)
{
    if (!pendente)
        return FechamentoTitulo::Fechar;
    return valor != Currency() ? FechamentoTitulo::Gravar : FechamentoTitulo::Perguntar;
}

Status ConferirParticipanteTitulo(platform::db::Dataset &titulo, LadoTitulos lado)
{
    // Trimmed first, so a CNPJ/CPF made only of spaces is refused like an empty one.
    if (!titulo.field(c::CNPJCPF).asString().trimmed().isEmpty())
        return {};
    return platform::makeError(lado == LadoTitulos::Receber
                                   ? QStringLiteral("Título sem cliente: selecione um Cliente (F2).")
                                   : QStringLiteral("Título sem fornecedor: selecione um Fornecedor (F2)."));
}

QString PerguntaValorZerado()
{
    return QStringLiteral("O valor do documento está zerado. Se você\n  continuar, este registro será apagado.  \n"
                          "           Deseja continuar?             ");
}

// Reads the whole table once, keeping the accepted rows and summing them along the way, then sorts
// in memory. The order of the table therefore matters only for breaking ties. `fornecedores` may
// be null: the rows then come out without CNPJ/CPF and name.
Result<ListagemTitulos> LerListagemTitulos(platform::db::Table &titulos, platform::db::Dataset *fornecedores,
                                           const PedidoListagemTitulos &p)
{
    ListagemTitulos l;
    const bool receber = p.lado == LadoTitulos::Receber;
    if (Status s = titulos.first(); !s)
        return s.error();
    while (!titulos.eof() && !titulos.isEmpty()) {
        const Currency valor = titulos.field(c::VALOR).asCurrency();
        const QDate pgto = titulos.field(c::DTPGTO).asDate();
        const QDate vcto = titulos.field(c::DTVCTO).asDate();
        // The same request flag chooses both the date compared with the period and the paid state
        // required below, so the two always agree.
        const QDate referencia = p.pagos ? pgto : vcto;
        const bool situacao = p.pagos ? pgto.isValid() : !pgto.isValid();
        // Both ends of the period are included, and zero or negative values stay out. For open
        // titles from 01/03 to 31/03, an unpaid 150.00 due on 31/03 enters; the same title with a
        // payment date does not, whatever that date is. In the paid listing the due date is not
        // tested and may be missing.
        if (valor > Currency() && situacao && referencia.isValid() && referencia >= p.inicial && referencia <= p.final) {
            LinhaListagemTitulos t;
            t.vencimento = vcto;
            t.pagamento = pgto;
            t.emissao = titulos.field(receber ? c::DTVNDA : c::DTCMPR).asDate();
            t.valor = valor;
            t.nf = titulos.field(c::NFNUMR).asString();
            t.documento = titulos.field(c::NUMRDOC).asString();
            t.cheque = titulos.field(c::NUMRCHEQUE).asString();
            const QString cnpj = titulos.field(c::CNPJCPF).asString();
            if (fornecedores && !cnpj.isEmpty()) {
                const QVariant razao = fornecedores->lookup(c::CGC, {cnpj}, c::Razao_Social);
                // The number is copied only together with the name: a CNPJ/CPF not found in the
                // register leaves both columns blank, though the title has it filled in.
                if (razao.isValid()) {
                    t.cnpj = cnpj;
                    t.razaoSocial = razao.toString();
                }
            }
            // Summed inside the filter, so the total covers exactly the rows listed.
            l.total += valor;
            l.linhas.push_back(std::move(t));
        }
        if (Status s = titulos.next(); !s)
            return s.error();
    }
    // Stable, so titles with equal dates keep the order in which the table gave them. Open titles
    // ordered by payment all have an invalid date, compare as equal and so keep the table order
    // throughout.
    std::stable_sort(l.linhas.begin(), l.linhas.end(), [&p](const auto &a, const auto &b) {
        return p.porPagamento ? a.pagamento < b.pagamento : a.vencimento < b.vencimento;
    });
    return l;
}

// Each call handles one field and writes only if that field is blank, so what the user has already
// typed survives going back to it.
void PreencherTituloDaNota(platform::db::Dataset &titulo, LadoTitulos lado, CampoDaNota campo,
                           const NotaEmLancamento &nota, const QString &exercicio)
{
    if (!titulo.isEditing())
        return;
    switch (campo) {
    case CampoDaNota::Nota:
        if (titulo.field(c::NFNUMR).asString().isEmpty())
            titulo.field(c::NFNUMR).setAsString(nota.nota.trimmed());
        break;
    case CampoDaNota::Data: {
        // The side decides which date is filled: the sale for a receivable, the purchase for a
        // payable.
        const QString nome = lado == LadoTitulos::Receber ? c::DTVNDA.texto() : c::DTCMPR.texto();
        // The note carries only day and month, so the year comes from `exercicio`: "05/03" with
        // "2024" is parsed as 05/03/2024. A text such as "31/02" parses to an invalid date.
        if (titulo.field(nome).isNull())
            titulo.field(nome).setAsDate(
                QDate::fromString(nota.diaMes.trimmed() + u'/' + exercicio.trimmed(), QStringLiteral("dd/MM/yyyy")));
        break;
    }
    case CampoDaNota::Conta:
        if (titulo.field(c::CCA).asString().isEmpty())
            titulo.field(c::CCA).setAsString(nota.conta.trimmed());
        break;
    }
}

namespace {

// A linha achada por igualdade exata de `campo` (o cursor de `d` vai até ela).
bool achaExato(platform::db::Dataset *d, const QString &campo, const QString &valor)
{
    // A missing or closed table counts as "not found", so optional tables can be passed as null.
    // An empty value is never searched for, which keeps it from matching a blank record.
    if (!d || !d->isActive() || valor.isEmpty())
        return false;
    const auto r = d->locate(campo, {valor});
    // A failed `locate` is also read as "not found" and does not interrupt the list.
    return r && *r;
}

} // namespace

// Two nested loops rely on the master-detail link: moving `participantes` changes which titles
// `titulos` shows. Those two pointers are required, as they are dereferenced unchecked; the other
// tables and the query may be null. A null `hcca`, for instance, makes each title with a CCA come
// out as not registered.
Result<QStringList> ListarErrosTitulos(const TabelasErrosTitulos &t)
{
    const bool receber = t.lado == LadoTitulos::Receber;
    const QString prefixo = receber ? QStringLiteral("RCBR") : QStringLiteral("PGAR");
    // Resolved before anything is read, so a company code that gives no file name fails without
    // moving a cursor.
    const auto arquivo = tabelas::NomeArquivoEmpresa(prefixo, t.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    // O que muda de um lado ao outro: o participante, a sua conta e os seus cadastros.
    const QString quem = receber ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor");
    const QString quemPlural = receber ? QStringLiteral("Clientes") : QStringLiteral("Fornecedores");
    const QString campoConta = receber ? c::CodCtaClie.texto() : c::CodCtaForn.texto();

    QStringList l;
    // Title and blank line are always present: these are the two lines that `MensagemErrosTitulos`
    // discounts.
    l << (receber ? QStringLiteral("CONTAS A RECEBER") : QStringLiteral("CONTAS A PAGAR"))
             + QStringLiteral(" - LISTAGEM DE ERROS POSSÍVEIS   -   Data: ")
             + t.agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Hora: ")
             + t.agora.time().toString(QStringLiteral("hh:mm:ss"))
      << QString();
    QStringList sintetica, cnpjsSinteticos;
    // Keeps one line per CNPJ/CPF, the first one offered. A participant with three titles and no
    // account yields three detailed lines but one here, showing the number of the first title.
    const auto sintetico = [&](const QString &cnpj, const QString &linha) {
        if (cnpjsSinteticos.contains(cnpj))
            return;
        cnpjsSinteticos << cnpj;
        sintetica << linha;
    };

    platform::db::Dataset &participantes = *t.participantes;
    platform::db::Dataset &titulos = *t.titulos;
    if (Status s = participantes.first(); !s)
        return s.error();
    while (!participantes.isEmpty() && !participantes.eof()) {
        // Os títulos seguem o participante atual (mestre e detalhe).
        if (Status s = titulos.first(); !s)
            return s.error();
        while (!titulos.isEmpty() && !titulos.eof()) {
            const QString id = QStringLiteral("ID: ") + titulos.field(c::ID).asString();
            const QString nf = titulos.field(c::NFNUMR).asString();
            const QString cnpj = titulos.field(c::CNPJCPF).asString();
            const QString cca = titulos.field(c::CCA).asString();
            const QString nfCnpj = QStringLiteral(" - NF Nr.: ") + nf + QStringLiteral("  CNPJ/CPF: ") + cnpj;
            // A title without CCA gets this single line; its participant and account are not
            // checked.
            if (cca.isEmpty()) {
                l << id + QStringLiteral(" - CCA não informado") + nfCnpj;
            } else {
                if (!achaExato(t.hcca, c::CCA, cca))
                    l << id + QStringLiteral(" - CCA não cadastrado") + nfCnpj;
                // Has to run before the account is read: success leaves the second cursor on the
                // title's participant, and the field below comes from that record. The master
                // cursor does not move, so the titles being walked stay the same.
                if (!achaExato(t.consultaParticipantes, c::CGC, cnpj)) {
                    l << id + QStringLiteral(" - ") + quem + QStringLiteral(" não cadastrado") + nfCnpj;
                } else {
                    const QString conta = t.consultaParticipantes->field(campoConta).asString();
                    // Only a nine-character account is looked up in the chart. Any other length,
                    // not just an empty one, goes to the "não informada" branch.
                    if (conta.size() == 9) {
                        if (!achaExato(t.planoContas, c::CodCta, conta)) {
                            l << id + QStringLiteral(" - Conta Contábil ") + quem
                                     + QStringLiteral(" não encontrada no Plano de Contas - CNPJ/CPF: ") + cnpj
                                     + QStringLiteral(" - NF Numr.: ") + nf;
                            sintetico(cnpj, QStringLiteral("CNPJ/CPF: ") + cnpj + QStringLiteral(" - NF Numr.: ") + nf
                                                + QStringLiteral(" - Conta Contábil não encontrada no Plano de Contas"));
                        }
                    } else {
                        l << id + QStringLiteral(" - Conta Contábil ") + quem
                                 + QStringLiteral(" não informada no Cadastro do ") + quem + nfCnpj;
                        sintetico(cnpj, QStringLiteral("CNPJ/CPF: ") + cnpj + QStringLiteral(" - NF Nr.: ") + nf
                                            + QStringLiteral(" - Conta Contábil não informada no cadastro de ")
                                            + quemPlural);
                    }
                }
            }
            if (Status s = titulos.next(); !s)
                return s.error();
        }
        // Called while the cursor is still on the participant just finished, including one without
        // titles. An empty `std::function` would throw if called, hence the test.
        if (t.aoPassarParticipante)
            t.aoPassarParticipante();
        // O cadastro fica no último participante.
        if (Status s = participantes.next(); !s)
            return s.error();
    }

    if (t.consulta) {
        // A consulta é dividida com outras janelas: volta à sua pasta no fim.
        platform::db::Query &q = *t.consulta;
        const QString pastaAnterior = q.databaseName();
        // Armed before the folder is changed, so the early error returns below also close the
        // query and restore the folder. The previous name is captured by value, having been read
        // before the switch.
        const auto restaurar = qScopeGuard([&q, pastaAnterior] {
            q.close();
            q.setDatabaseName(pastaAnterior);
        });
        const QString cca = prefixo + u'.' + c::CCA.texto();
        q.close();
        q.setDatabaseName(t.pastaExercicio);
        q.clearParams();
        // The prefix doubles as the table alias, so for receivables the column is qualified with
        // `RCBR`. Grouping gives one row per distinct CCA, and reading the file directly covers
        // the titles of all participants, not just the current one.
        q.setSql(QStringLiteral("SELECT ") + cca + QStringLiteral(" FROM \"") + *arquivo + QStringLiteral("\" ")
                 + prefixo + QStringLiteral(" GROUP BY ") + cca + QStringLiteral(" ORDER BY ") + cca);
        // A failure here returns only the error; the lines already gathered from the titles are
        // dropped.
        if (Status s = q.open(); !s)
            return s.error();
        if (Status s = q.first(); !s)
            return s.error();
        if (!q.isEmpty() && !q.eof())
            l << QString() << QStringLiteral("RESUMO DOS CCAs UTILIZADOS - TODOS OS PERÍODOS") << QString();
        while (!q.isEmpty() && !q.eof()) {
            l << QStringLiteral("CCA: ") + q.field(0).asString();
            if (Status s = q.next(); !s)
                return s.error();
        }
    }
    if (!sintetica.isEmpty())
        l << QString()
          << (receber ? QStringLiteral("LISTA SINTÉTICA DE CLIENTES COM CONTA CONTÁBIL EM BRANCO")
                      : QStringLiteral("LISTA SINTÉTICA DE FORNECEDORES COM CONTA CONTÁBIL EM BRANCO"))
          << sintetica;
    return l;
}

QString MensagemErrosTitulos(const QStringList &linhas)
{
    // Two lines are just the title and the blank that open each list, so a third means something
    // was added after them.
    if (linhas.size() < 3)
        return QStringLiteral("Nenhum erro foi encontrado.");
    return QStringLiteral("Os erros foram listados na área de transferência. Abra\ro Bloco de Notas e pressione Ctrl+V "
                          "para visuáliza-los.");
}

QString TituloListagem(const PedidoListagemTitulos &p)
{
    return (p.lado == LadoTitulos::Receber ? QStringLiteral("CONTAS A RECEBER: ") : QStringLiteral("CONTAS A PAGAR: "))
        + (p.pagos ? QStringLiteral("TÍTULOS PAGOS") : QStringLiteral("TÍTULOS EM ABERTO"));
}

// Only formats: filter, order and total come ready in `listagem`. The period is printed from the
// texts as typed, not from the dates used to filter.
platform::report::Document ImprimirListagemTitulos(const ListagemTitulos &listagem, const PedidoListagemTitulos &p,
                                                   const QString &empresa, const QDateTime &agora)
{
    using relatorios::ColunaTabela;
    using relatorios::LinhaCabecalho;
    using platform::report::Align;
    relatorios::TabelaImpressa t;
    t.titulo = TituloListagem(p);
    t.papel = platform::report::Paper::A4;
    t.orientacao = platform::report::Orientation::Landscape;
    LinhaCabecalho titulo(TituloListagem(p), Align::Center, true, platform::report::SystemField::DateTime,
                          QStringLiteral("Data/Hora: "));
    // The page number and its prefix must be set before `titulo` goes into `t.cabecalho`, which
    // takes a copy; later changes would not reach the sheet.
    titulo.sistemaEsquerda = platform::report::SystemField::PageNumber;
    titulo.prefixoEsquerda = QStringLiteral("Página: ");
    t.agora = agora;
    t.cabecalho = {titulo,
                   LinhaCabecalho(empresa + QStringLiteral(" - Período: de ") + p.textoInicial + QStringLiteral(" a ")
                                      + p.textoFinal + QStringLiteral(" - Ordem: ")
                                      + (p.porPagamento ? QStringLiteral("DtPgto") : QStringLiteral("DtVcto")),
                                  Align::Center)};
    // The order here fixes the meaning of each cell below: rows are plain lists matched by
    // position, so adding or moving a column requires the same change in the rows and perhaps in
    // the totals.
    t.colunas = {ColunaTabela(QStringLiteral("Vencimento"), 20), ColunaTabela(QStringLiteral("Valor"), 24, Align::Right),
                 ColunaTabela(QStringLiteral("Nr. NF"), 16),     ColunaTabela(QStringLiteral("Nr. Doc."), 30),
                 ColunaTabela(QStringLiteral("CNPJ/CPF"), 32),   ColunaTabela(QStringLiteral("Razão Social"), 70),
                 ColunaTabela(QStringLiteral("Emissão"), 20),    ColunaTabela(QStringLiteral("Data Pagto."), 20),
                 ColunaTabela(QStringLiteral("Nr. Cheque"), 25)};
    for (const auto &l : listagem.linhas)
        t.linhas.push_back({relatorios::DataCurta(l.vencimento), relatorios::Valor(l.valor), l.nf, l.documento, l.cnpj,
                            l.razaoSocial, relatorios::DataCurta(l.emissao), relatorios::DataCurta(l.pagamento),
                            l.cheque});
    t.rotuloTotais = QStringLiteral("Total");
    // The empty first cell skips the due date, so the total falls under the second column, the
    // value.
    t.totais = QStringList{QString(), relatorios::Valor(listagem.total)};
    return relatorios::ImprimirTabela(t);
}

} // namespace fiscal::titulos
