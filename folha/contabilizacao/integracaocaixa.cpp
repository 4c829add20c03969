// Os pagamentos da folha no livro caixa do fiscal.
#include "folha/contabilizacao/integracaocaixa.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "folha/shell/competencia.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace folha::contabilizacao {

namespace cf = folha::campos;
using platform::Status;
using platform::db::Dataset;

// The type constants are used as indexes into this table and into LinhasCaixa, so the rows must
// stay in the order of those constants.
const std::array<TipoPagamentoCaixa, kQtdeTiposCaixa> kTiposCaixa = {{
    {u"Folha de Salários", u"FolhaSalarios", u"Folha de Salários", u"Pagto. da Folha de Salários comp. "},
    {u"Folha de Adiantamentos", u"FolhaAdiantamento", u"Folha de Adiantamentos", u"Adiantamento de Salário comp. "},
    {u"Férias -", u"Ferias", u"Férias", u"Pagto. Férias comp. "},
    {u"Rescisões -", u"Rescisoes", u"Rescisões", u"Pagto. Rescisão comp. "},
    {u"Folha 13o. Salário 1a. Parcela", u"13Salario1Parcela", u"13o. Salário 1a. parcela",
     u"1a. parcela 13o. Salário comp. "},
    {u"Folha 13o. Salário 2a. Parcela", u"Salario2Parcela", u"13o. Salário 2a. parcela",
     u"2a. parcela 13o. Salário comp. "},
    {u"Folha de Pro-Labore", u"ProLabore", u"Folha de Pro-Labore", u"Pagto. Pro-Labore comp. "},
    {u"Folha de Autônomos", u"Autonomos", u"Folha de Autônomos", u"Pagto. Autonômo comp. "},
    {u"GPS INSS", u"GpsInss", u"GPS INSS", u"Pagto. Gps Inss comp. "},
    {u"GPS INSS 13o. Salário", u"GpsInss13", u"GPS INSS 13o.", u"Pagto. Gps Inss 13o. comp. "},
    {u"FGTS", u"Fgts", u"FGTS", u"Depósito Fgts comp. "},
    {u"IRRF", u"Irrf", u"IRRF", u"Recolhimento Irrf comp. "},
    {u"Sindical", u"Sindical", u"Sindical", u"Recolhimento Guia Sindical comp. "},
}};

namespace {

// Os avisos desta janela são de informação.
Status recusarCaixa(common::Interacao &ui, const QString &mensagem)
{
    return Recusar(ui, mensagem, common::Interacao::Tipo::Informacao);
}

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");


// This text is both what IntegrarNoCaixa writes in the cash book and what it looks for to detect
// an earlier posting, for example "Depósito Fgts comp. 03/24". If the wording changes, lines
// posted with the old one are no longer recognised.
QString descricao(int tipo, const QString &competencia)
{
    return QString::fromUtf16(kTiposCaixa[static_cast<size_t>(tipo)].descricao) + competencia;
}

// "0000" is what the cash book row gets for a missing code, so a line that carries it is treated
// like a blank one.
bool semCodigo(const QString &codigo) { return codigo.isEmpty() || codigo == QLatin1String("0000"); }

QStringList pedacos(const QString &lista)
{
    // The empty list is handled apart because split would return one empty piece for it. A doubled
    // separator in the middle does leave an empty piece, which LerDatas and LerValores then
    // reject.
    const QString limpa = TirarPontoVirgula(lista);
    return limpa.isEmpty() ? QStringList() : limpa.split(QLatin1Char(';'));
}

// Soma um campo das linhas de uma tabela que `aceita` escolhe; arquivo que falta soma zero.
platform::Result<Currency> somar(platform::db::Session *sessao, const QString &pasta, const QString &arquivo,
                                 const QString &campo, const std::function<bool(Dataset &)> &aceita)
{
    // The sum starts at zero and takes in the rows the predicate accepts, so the caller cannot
    // tell "no matching row" from "rows that add up to zero".
    Currency soma;
    const Status s = PercorrerArquivo(sessao, pasta, arquivo, [&](Dataset &t) {
        if (aceita(t))
            soma += t.field(campo).asCurrency();
    });
    if (!s)
        return s.error();
    return soma;
}

} // namespace

QString DataPadraoCaixa(int tipo, const QString &competencia, const QString &datasSalarios)
{
    // Month and year are put after a fixed day, either from this competência or from the next. For
    // 03/24, salaries suggest 05/04/2024 and the advance 20/03/2024.
    const QString este = shell::CompAno4(competencia);
    const QString seguinte = shell::CompAno4(shell::ProximaCompetenciaCurta(competencia));
    switch (tipo) {
    case Salarios:
    case ProLabore:
    case Autonomos:
        return QStringLiteral("05/") + seguinte;
    case Adiantamento:
    case Decimo2:
    case Gps13:
        return QStringLiteral("20/") + este;
    case Ferias:
    case Rescisoes:
        return QStringLiteral("01/") + este;
    case Decimo1:
        return QStringLiteral("30/") + este;
    case Gps:
        return QStringLiteral("01/") + seguinte;
    case Fgts:
        return QStringLiteral("07/") + seguinte;
    case Sindical:
        return QStringLiteral("30/") + seguinte;
    // The IRRF date derives from the salary date, and just one date will do: two dates joined by a
    // semicolon have 21 characters, so the result is empty, as it is for ten characters that form
    // no valid date.
    case Irrf: {
        if (datasSalarios.size() != 10)
            return {};
        const QDate salarios = QDate::fromString(datasSalarios, kFormatoData);
        return salarios.isValid() ? shell::CalcularDataVencimentoIrrf(salarios).toString(kFormatoData) : QString();
    }
    default:
        return {};
    }
}

void SugerirDatasCaixa(LinhasCaixa &linhas, const QString &competencia, bool soVazias)
{
    // The ascending order matters: the salary line is filled before the IRRF line is reached, so
    // the IRRF default is calculated from the new salary date.
    for (int t = 0; t < kQtdeTiposCaixa; ++t) {
        LinhaCaixa &l = linhas[static_cast<size_t>(t)];
        if (soVazias && !l.datas.isEmpty())
            continue;
        const QString padrao = DataPadraoCaixa(t, competencia, linhas[Salarios].datas);
        // An empty default for IRRF means that it could not be calculated, and the date already in
        // the line is then kept.
        if (t != Irrf || !padrao.isEmpty())
            l.datas = padrao;
    }
}

// Takes at most one separator from each end: ";a;b;" becomes "a;b" and a lone ";" becomes empty.
QString TirarPontoVirgula(const QString &lista)
{
    QString r = lista;
    if (r.startsWith(QLatin1Char(';')))
        r.remove(0, 1);
    if (r.endsWith(QLatin1Char(';')))
        r.chop(1);
    return r;
}

// One bad date rejects the whole list, but an empty list is accepted and gives an empty vector.
// LerValores differs: it refuses an empty list.
std::optional<std::vector<QDate>> LerDatas(const QString &lista)
{
    std::vector<QDate> datas;
    for (const QString &p : pedacos(lista)) {
        // The length test demands the leading zeros, so "5/4/2024" is refused.
        const QDate d = p.size() == 10 ? QDate::fromString(p, kFormatoData) : QDate();
        if (!d.isValid())
            return std::nullopt;
        datas.push_back(d);
    }
    return datas;
}

std::optional<std::vector<Currency>> LerValores(const QString &lista)
{
    // Digits with an optional minus and decimal comma. "1234,56" passes, while "1.234,56" is
    // refused because of the thousands dot.
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]+(,[0-9]+)?$"));
    std::vector<Currency> valores;
    const QStringList ps = pedacos(lista);
    if (ps.isEmpty())
        return std::nullopt;
    for (const QString &p : ps) {
        const auto v = forma.match(p).hasMatch() ? platform::text::BrFormat::parseCurrency(p) : std::nullopt;
        if (!v)
            return std::nullopt;
        valores.push_back(*v);
    }
    return valores;
}

// Writes two decimals in the form that LerValores reads back, so a calculated value can be
// integrated as it stands.
QString TextoValor(Currency valor) { return platform::text::BrFormat::format(valor, u"0.00"); }

std::optional<ErroCaixa> ConferirLinhasCaixa(const LinhasCaixa &linhas,
                                             const std::function<bool(const QString &)> &contaExiste,
                                             const std::function<bool(const QString &)> &historicoExiste)
{
    std::optional<ErroCaixa> erro;
    // Runs backwards and overwrites, so the error returned belongs to the first marked line with a
    // problem. Within one line the last failing check wins: a bad account together with bad values
    // is reported as Valores.
    for (int t = kQtdeTiposCaixa - 1; t >= 0; --t) {
        const LinhaCaixa &l = linhas[static_cast<size_t>(t)];
        if (!l.marcada)
            continue;
        if (!semCodigo(l.conta) && !contaExiste(l.conta))
            erro = ErroCaixa{t, ErroCaixa::Conta};
        if (!semCodigo(l.historico) && !historicoExiste(l.historico))
            erro = ErroCaixa{t, ErroCaixa::Historico};
        if (!LerDatas(l.datas))
            erro = ErroCaixa{t, ErroCaixa::Datas};
        // Blank values count as zero here, because LerValores would refuse the empty list.
        if (!LerValores(l.valores.isEmpty() ? QStringLiteral("0,00") : l.valores))
            erro = ErroCaixa{t, ErroCaixa::Valores};
    }
    return erro;
}

platform::Result<std::pair<QString, QString>> LivroCaixaFiscal(const QString &pastaFiscal, const QString &codigoFiscal,
                                                                const QString &competencia)
{
    if (!CompetenciaCompleta(competencia))
        return platform::Error{QStringLiteral("Competência inválida: ") + competencia};
    const auto arquivo = common::tabelas::NomeArquivoEmpresa(u"Caix", codigoFiscal);
    if (!arquivo)
        return arquivo.error();
    // The book lies in a folder named after the year, below the fiscal folder: competência 03/24
    // gives the folder 2024.
    return std::pair{QDir(pastaFiscal).filePath(QStringLiteral("20") + competencia.mid(3, 2)), *arquivo};
}

// Goes from checks to writing in a strict order: codes and lists, the fiscal company, the book
// itself, earlier postings, and only then the rows. The lines are normalised and may be unmarked
// along the way, so the caller sees them changed even if a later step refuses.
Status IntegrarNoCaixa(const ContextoCaixa &c, LinhasCaixa &linhas, const std::function<bool(const QString &)> &contaExiste,
                       const std::function<bool(const QString &)> &historicoExiste, common::Interacao &ui,
                       std::optional<ErroCaixa> *foco, const std::function<void(int)> &andamento)
{
    const auto avancar = [&andamento](int porcento) {
        if (andamento)
            andamento(porcento);
    };
    const QString codigo = c.empresa->field(cf::CodgEmprVNEF).asString().trimmed();
    if (codigo.size() < 4)
        return recusarCaixa(ui, QStringLiteral("Informe o código da empresa no VornEscrita."));
    // Comes before lines without value are unmarked, so a marked line with an unknown account
    // stops the operation even when its value is zero.
    if (const auto erro = ConferirLinhasCaixa(linhas, contaExiste, historicoExiste)) {
        if (foco)
            *foco = erro;
        return recusarCaixa(ui, QStringLiteral("Erro encontrado."));
    }
    // Só os tipos marcados: sem valor ou sem data, ficam de fora.
    for (LinhaCaixa &l : linhas) {
        if (l.valores.isEmpty())
            l.valores = QStringLiteral("0,00");
        l.datas = TirarPontoVirgula(l.datas);
        // Fewer than ten characters cannot hold a single dd/MM/yyyy date.
        if (l.marcada && (l.valores.startsWith(QStringLiteral("0,00")) || l.datas.size() < 10))
            l.marcada = false;
    }
    if (std::none_of(linhas.begin(), linhas.end(), [](const LinhaCaixa &l) { return l.marcada; }))
        return recusarCaixa(ui, QStringLiteral("Selecione uma opção."));
    if (Status s = ConferirEmpresaFiscal(*c.sessao, c.pastaFiscal, *c.empresa, codigo, QStringLiteral("VornEscrita"), ui);
        !s)
        return s;
    const auto livro = LivroCaixaFiscal(c.pastaFiscal, codigo, c.competencia);
    if (!livro)
        return recusarCaixa(ui, livro.error().message);
    platform::db::Table caixa(c.sessao);
    caixa.setDatabaseName(livro->first);
    caixa.setTableName(livro->second);
    // Tested before opening, so that a book not yet created for the year gives a message with
    // company and year instead of a database error.
    if (!caixa.exists())
        return recusarCaixa(ui, QStringLiteral("O livro caixa da empresa ") + codigo
                               + QStringLiteral(" não existe no VornEscrita para o exercício 20") + c.competencia.mid(3, 2)
                               + QStringLiteral("."));
    if (Status s = caixa.open(); !s)
        return s;
    platform::db::Transaction transacao(caixa);
    if (!transacao.status())
        return transacao.status();
    // Rereads the table inside the transaction, so the search for earlier postings below works on
    // its current rows.
    if (Status s = caixa.refresh(); !s)
        return s;
    // Um tipo desta competência que já está no caixa não entra de novo.
    QStringList lancados;
    for (Status s = caixa.first(); !caixa.eof(); s = caixa.next()) {
        if (!s)
            return s;
        // 44 is the operation code that this function writes, so lines entered in the book under
        // another code do not count as earlier postings.
        if (TextoCampo(caixa, cf::CodOperacao) != QLatin1String("44"))
            continue;
        const QString d = TextoCampo(caixa, cf::Descricao);
        for (int t = 0; t < kQtdeTiposCaixa; ++t)
            if (linhas[static_cast<size_t>(t)].marcada && d == descricao(t, c.competencia).trimmed()
                && !lancados.contains(d))
                lancados << d;
    }
    // One type already posted refuses the whole operation, including the types that are new.
    // Returning here is still before the first append.
    if (!lancados.isEmpty())
        return recusarCaixa(ui, QStringLiteral("Já estão no livro caixa do VornEscrita:\r") + lancados.join(QLatin1Char('\r'))
                               + QStringLiteral("\rNada foi lançado. Para lançar de novo, apague antes essas linhas do caixa."));
    // A barra anda só quando nada mais recusa o lançamento.
    avancar(8);
    // Percentage shown after each type, in table order. Unmarked types advance it as well, so the
    // bar reaches 100 whatever the selection.
    static constexpr std::array<int, kQtdeTiposCaixa> kAndamento{16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 92, 98, 100};
    // Remembers how many date and value pairs were written for each type; the lists are shortened
    // by this count after the commit.
    std::array<int, kQtdeTiposCaixa> pares{};
    for (int t = 0; t < kQtdeTiposCaixa; ++t) {
        LinhaCaixa &l = linhas[static_cast<size_t>(t)];
        if (!l.marcada) {
            avancar(kAndamento[static_cast<size_t>(t)]);
            continue;
        }
        // Both results can be dereferenced without a test because ConferirLinhasCaixa has already
        // parsed the lists of every marked line.
        const std::vector<QDate> datas = *LerDatas(l.datas);
        const std::vector<Currency> valores = *LerValores(l.valores);
        // Dates and values pair up by position and the longer list does not add rows: three dates
        // with two values make two entries.
        const size_t n = std::min(datas.size(), valores.size());
        for (size_t i = 0; i < n; ++i) {
            if (Status s = caixa.append(); !s)
                return s;
            // Rounded before it is stored and before the test below, so the S or E mark agrees
            // with the amount saved: 0,004 becomes zero and is marked E.
            const Currency saida = valores[i].roundedHalfUp(2);
            caixa.field(cf::Data).setAsDate(datas[i]);
            caixa.field(cf::Descricao).setAsString(descricao(t, c.competencia));
            caixa.field(cf::Entrada).setAsCurrency(Currency());
            caixa.field(cf::Saida).setAsCurrency(saida);
            caixa.field(cf::Diario_Conta_Debitada).setAsString(semCodigo(l.conta) ? QStringLiteral("0000") : l.conta);
            caixa.field(cf::Diario_Conta_Creditada)
                .setAsString(semCodigo(l.historico) ? QStringLiteral("0000") : l.historico);
            caixa.field(cf::CodOperacao).setAsString(QStringLiteral("44"));
            caixa.field(cf::Entrada_Saida).setAsString(saida != Currency() ? QStringLiteral("S") : QStringLiteral("E"));
            caixa.field(cf::Saldo).setAsCurrency(Currency());
            if (Status s = caixa.post(); !s) {
                // Drops the row that could not be posted. A failure of the cancel itself goes to
                // the log, so that the caller still receives the error of the post.
                platform::logFailure(caixa.cancel(), u"Integração do caixa: cancela a linha");
                return s;
            }
        }
        pares[static_cast<size_t>(t)] = static_cast<int>(n);
        avancar(kAndamento[static_cast<size_t>(t)]);
    }
    // The lists are cut after the commit succeeds, so a failed write leaves the dates and values
    // on the lines for another attempt.
    if (Status s = transacao.commit(); !s)
        return s;
    // As listas consumidas: fica só o que sobrou da lista mais longa.
    for (int t = 0; t < kQtdeTiposCaixa; ++t) {
        LinhaCaixa &l = linhas[static_cast<size_t>(t)];
        if (!l.marcada)
            continue;
        const int n = pares[static_cast<size_t>(t)];
        // With dates "05/04/2024;20/04/2024;30/04/2024" and two values, n is 2: "30/04/2024"
        // remains in the dates and the values end up empty.
        l.datas = pedacos(l.datas).mid(n).join(QLatin1Char(';'));
        l.valores = pedacos(l.valores).mid(n).join(QLatin1Char(';'));
        l.marcada = false;
    }
    ui.informar(QStringLiteral("Operação concluída."));
    return {};
}

// Marks all types and collects their amounts from the payroll files. Those that end at "0,00" stay
// marked here and are unmarked by IntegrarNoCaixa, so nothing has to be filtered in this function.
Status ReunirValoresCaixa(const ContextoCaixa &c, LinhasCaixa &linhas)
{
    if (!CompetenciaCompleta(c.competencia))
        return platform::Error{QStringLiteral("Competência inválida: ") + c.competencia};
    const QString empresa = TextoCampo(*c.empresa, cf::Codigo);
    for (LinhaCaixa &l : linhas) {
        l.marcada = true;
        if (l.valores.isEmpty())
            l.valores = QStringLiteral("0,00");
        l.datas = TirarPontoVirgula(l.datas);
    }
    const auto arquivo = [&empresa](const char16_t *prefixo) {
        return common::tabelas::NomeArquivoEmpresa(QStringView(prefixo), empresa);
    };
    const auto daCompetencia = [&c](Dataset &d) { return TextoCampo(d, cf::Competencia_SemAcento) == c.competencia; };
    const auto daRotina = [daCompetencia](const char *rotina) {
        // The inner lambda keeps its own copy of the competência test because it outlives the call
        // that creates it. The routine is kept as a pointer, so it must be a string that lives
        // long enough, such as the literals used below.
        return [daCompetencia, rotina](Dataset &d) {
            return daCompetencia(d) && TextoCampo(d, cf::Codigo_rotina_mensal).left(2) == QLatin1String(rotina);
        };
    };
    // Soma de uma tabela da empresa; positiva, vai para a caixa do tipo.
    const auto colocar = [&](int tipo, const char16_t *prefixo, const QString &campo,
                             const std::function<bool(Dataset &)> &aceita) -> Status {
        const auto nome = arquivo(prefixo);
        if (!nome)
            return nome.error();
        const auto soma = somar(c.sessao, c.pastaEmpresa, *nome, campo, aceita);
        if (!soma)
            return soma.error();
        // A sum of zero or less leaves the line alone, so a value that was already there survives.
        if (*soma > Currency())
            linhas[static_cast<size_t>(tipo)].valores = TextoValor(*soma);
        return {};
    };
    if (Status s = colocar(Salarios, u"PAGA", cf::Valor, daRotina("93")); !s)
        return s;
    // Takes all rows of the competência, whereas the salaries above are limited to routine 93.
    if (Status s = colocar(Adiantamento, u"PAGN", cf::Valor, daCompetencia); !s)
        return s;

    // Férias e rescisões: uma entrada por registro da competência com líquido positivo.
    struct Registro {
        int tipo;
        const char16_t *registro, *itens;
        NomeCampo data;
        // Days added to the date of the record to get the cash date: a PGDE of 10/03/2024 with -2
        // gives 08/03/2024, and a Data_do_Afastamento of 10/03/2024 with 1 gives 11/03/2024.
        int dias;
    };
    const Registro registros[] = {{Ferias, u"Feri", u"PAGF", cf::PGDE, -2},
                                  {Rescisoes, u"Resc", u"PAGR", cf::Data_do_Afastamento, 1}};
    for (const Registro &r : registros) {
        LinhaCaixa &l = linhas[static_cast<size_t>(r.tipo)];
        QStringList datas, valores;
        const auto nomeRegistro = arquivo(r.registro), nomeItens = arquivo(r.itens);
        if (!nomeRegistro)
            return nomeRegistro.error();
        if (!nomeItens)
            return nomeItens.error();
        // As datas dos registros da competência e o líquido de cada funcionário.
        QHash<QString, QList<QDate>> datasDoFuncionario;
        // The dates come from the record file and the amounts from the item file, joined by
        // employee code. The date is a list because an employee can have several records in the
        // same competência.
        if (Status s = PercorrerArquivo(c.sessao, c.pastaEmpresa, *nomeRegistro,
                                        [&](Dataset &reg) {
                                            if (daCompetencia(reg))
                                                datasDoFuncionario[TextoCampo(reg, cf::Codigo_do_Funcionario)]
                                                    << reg.field(r.data).asDate().addDays(r.dias);
                                        });
            !s)
            return s;
        QHash<QString, Currency> liquido;
        if (Status s = PercorrerArquivo(c.sessao, c.pastaEmpresa, *nomeItens,
                                        [&](Dataset &item) {
                                            if (daRotina("93")(item))
                                                liquido[TextoCampo(item, cf::Codigo_do_funcionario_SemAcento)] +=
                                                    item.field(cf::Valor).asCurrency();
                                        });
            !s)
            return s;
        // Na ordem dos funcionários, uma entrada por registro com líquido positivo.
        if (Status s = Percorrer(*c.funcionarios,
                                 [&](Dataset &f) {
                                     const QString func = TextoCampo(f, cf::Codigo_do_funcionario);
                                     const Currency soma = liquido.value(func);
                                     // Employees without routine 93 items give zero here and are
                                     // left out, as are those with a negative sum.
                                     if (soma <= Currency())
                                         return;
                                     for (const QDate &data : datasDoFuncionario.value(func)) {
                                         // Value and date are appended together, so both lists
                                         // have the same length and pair up by position in
                                         // IntegrarNoCaixa. An employee with a positive sum but no
                                         // record in the competência adds nothing.
                                         valores << TextoValor(soma);
                                         datas << data.toString(kFormatoData);
                                     }
                                 });
            !s)
            return s;
        // Replaces what the line had, unlike the types handled by colocar. With no entries the
        // dates become empty and the call to SugerirDatasCaixa at the end fills in the default.
        l.datas = datas.join(QLatin1Char(';'));
        l.valores = valores.isEmpty() ? QStringLiteral("0,00") : valores.join(QLatin1Char(';'));
    }
    if (Status s = colocar(Decimo1, u"PAGD", cf::Valor, daRotina("93")); !s)
        return s;
    if (Status s = colocar(Decimo2, u"PGD2", cf::Valor, daRotina("93")); !s)
        return s;
    // Pró-labore e autônomos, nas tabelas do sistema.
    const std::pair<int, QString> sistema[] = {{ProLabore, QStringLiteral("FolhProl.DB")},
                                               {Autonomos, QStringLiteral("FolhServ.DB")}};
    for (const auto &[tipo, nome] : sistema) {
        const auto soma = somar(c.sessao, c.pastaDados, nome, cf::Liquido_a_receber, [&](Dataset &d) {
            // These two tables are read from the general data folder and hold rows of several
            // companies, so the company code is checked besides the competência.
            return daCompetencia(d) && TextoCampo(d, cf::Codigo_da_empresa_SemAcento) == empresa;
        });
        if (!soma)
            return soma.error();
        if (*soma > Currency())
            linhas[static_cast<size_t>(tipo)].valores = TextoValor(*soma);
    }
    // Contribuição sindical: a soma das três folhas substitui a caixa.
    Currency sindical;
    // The sum is gathered over the three files first because colocar replaces the value: calling
    // it for each file would leave just the last positive one.
    for (const char16_t *prefixo : {u"PAGA", u"PAGF", u"PAGR"}) {
        const auto nome = arquivo(prefixo);
        if (!nome)
            return nome.error();
        const auto soma = somar(c.sessao, c.pastaEmpresa, *nome, cf::Valor, daRotina("09"));
        if (!soma)
            return soma.error();
        sindical += *soma;
    }
    if (sindical > Currency())
        linhas[Sindical].valores = TextoValor(sindical);
    if (Status s = colocar(Fgts, u"Fech", cf::Valor_FGTS, daCompetencia); !s)
        return s;
    if (Status s = colocar(Irrf, u"Fech", cf::Valor_IRRF, daCompetencia); !s)
        return s;
    // As GPS pelas linhas acumuladas do último dia e do dia 20 da competência.
    {
        const auto nome = arquivo(u"PSAC");
        if (!nome)
            return nome.error();
        const QDate ultimo = QDate::fromString(shell::DataUltimoDiaMes(c.competencia), kFormatoData);
        // Same month and year as the last day. No month ends on day 20, so the two dates differ
        // and a row goes to either Gps or Gps13.
        const QDate dia20(ultimo.year(), ultimo.month(), 20);
        if (Status s = PercorrerArquivo(c.sessao, c.pastaEmpresa, *nome,
                                        [&](Dataset &psac) {
                                            const QDate d = psac.field(cf::Data).asDate();
                                            // The value is assigned and not added, so if several
                                            // rows have the same date the last one read stays.
                                            // Zero is written as well, with no test for a positive
                                            // amount.
                                            if (d == ultimo || d == dia20)
                                                linhas[d == ultimo ? Gps : Gps13].valores =
                                                    TextoValor(psac.field(cf::STotal_Liquido).asCurrency());
                                        });
            !s)
            return s;
    }
    // Comes last so that the vacation and rescission dates found above are kept: with true, only
    // lines whose dates are still empty receive a default.
    SugerirDatasCaixa(linhas, c.competencia, true);
    return {};
}

} // namespace folha::contabilizacao
