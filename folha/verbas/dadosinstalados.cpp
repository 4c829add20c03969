// Os dados que vêm com o programa da folha e a sua carga nas tabelas do sistema.
#include "folha/verbas/dadosinstalados.h"

#include "common/interacao/interacao.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <array>
#include <map>
#include <optional>
#include <set>

// Os recursos ficam numa biblioteca estática: sem a chamada o ligador os descarta.
static void iniciarRecursosDadosVerbas()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function sits outside
    // folha::verbas.
    Q_INIT_RESOURCE(dadosverbas);
}

namespace folha::verbas {

namespace campos = folha::campos;
using platform::Result;
using platform::Status;

namespace {

/// As linhas de dados de um arquivo, sem os comentários, cada uma dividida nas
/// colunas da tabulação.
Result<std::vector<QStringList>> LerArquivo(const QString &nome, QByteArray *conteudo = nullptr)
{
    iniciarRecursosDadosVerbas();
    QFile f(QStringLiteral(":/folha/verbas/dados/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(QStringLiteral("Dados do programa não encontrados: ") + nome);
    const QByteArray bytes = f.readAll();
    // The caller gets the raw bytes, comments included, so the version taken from them changes
    // even when only a comment line does.
    if (conteudo)
        *conteudo = bytes;
    std::vector<QStringList> linhas;
    for (const QString &linha : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString l = linha.endsWith(QLatin1Char('\r')) ? linha.chopped(1) : linha;
        // Only a # in the first column marks a comment; one further along the line is data. The
        // blank test also drops the empty piece left after the final line break.
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        // Empty columns are kept by the split, so a column keeps its index even when the ones
        // before it are blank.
        linhas.push_back(l.split(QLatin1Char('\t')));
    }
    return linhas;
}

QString Versao(const QByteArray &conteudo)
{
    // The first 16 hexadecimal digits of the hash, 64 bits, are enough to tell one edition of a
    // data file from another. Only the file counts: a change in the code that builds the rows
    // leaves the version as it was.
    return QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha1).toHex().left(16));
}

Status ErroLinha(const QString &arquivo, const QStringList &linha, const QString &motivo)
{
    return platform::makeError(QStringLiteral("Dados do programa: ") + arquivo + QStringLiteral(": ") + motivo,
                               linha.join(QLatin1Char('\t')));
}

/// Um valor em reais escrito com vírgula decimal ("1234,56").
std::optional<double> Valor(const QString &texto)
{
    bool ok = false;
    // "1234,56" becomes "1234.56" and is read as 1234.56. A thousands point is not accepted:
    // "1.234,56" becomes "1.234.56" and gives nullopt, as does an empty text.
    const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

/// A competência "MM/AAAA" de um texto "MM/AAAA", ou inválida.
QDate PrimeiroDia(const QString &mesAno)
{
    // "03/2024" becomes "01/03/2024", the first of March. An empty or incomplete text gives an
    // invalid date, which the callers test.
    return QDate::fromString(QStringLiteral("01/") + mesAno, QStringLiteral("dd/MM/yyyy"));
}

/// As tabelas de alíquotas vêm por vigência; cada competência, da vigência até a
/// véspera da seguinte (ou até dezembro do ano final), ganha a sua linha.
Result<TabelaInstalada> TabelaPorVigencia(const QString &nomeDados, const QString &arquivo, int colunasValor,
                                          const std::function<Status(const QStringList &, LinhaInstalada &)> &preencher)
{
    // Reads the data file, turns each row into one line per month and lets preencher add the value
    // columns. Any bad row ends the whole table with an error, so a caller never gets part of it.
    QByteArray bytes;
    auto linhas = LerArquivo(nomeDados, &bytes);
    if (!linhas)
        return linhas.error();
    TabelaInstalada t{arquivo, {campos::Competencia}, {}, Versao(bytes)};
    const QDate fim(kAnoFinalTabelas, 12, 1);
    for (size_t i = 0; i < linhas->size(); ++i) {
        const QStringList &l = (*linhas)[i];
        const QDate desde = PrimeiroDia(l.value(0));
        // Column 0 is the starting month, hence the + 1: a table with 8 value columns needs at
        // least 9. Extra columns are ignored.
        if (!desde.isValid() || l.size() < colunasValor + 1)
            return ErroLinha(nomeDados, l, QStringLiteral("linha mal formada")).error();
        QDate ate = fim;
        if (i + 1 < linhas->size()) {
            // With rows for 01/2024 and 05/2024, the first one runs to 04/2024. An invalid next
            // date stays invalid through addMonths, and a repeated or earlier month puts ate
            // before desde, so both stop here. The error quotes the current row, though the cause
            // may lie in the next.
            ate = PrimeiroDia((*linhas)[i + 1].value(0)).addMonths(-1);
            if (!ate.isValid() || ate < desde)
                return ErroLinha(nomeDados, l, QStringLiteral("vigências fora de ordem")).error();
        }
        // Both dates are the first of a month, so the steps land exactly on ate, which is
        // included. A last row that starts after the final year passes the checks and produces no
        // lines.
        for (QDate d = desde; d <= ate; d = d.addMonths(1)) {
            LinhaInstalada li;
            // The key is the same text that goes into Competencia, such as "03/24", because
            // ChaveAtual later rebuilds it from that field. Changing the format in one place would
            // make existing months look new.
            li.chave = d.toString(QStringLiteral("MM/yy"));
            li.valores = {{campos::Competencia, li.chave}, {campos::C1o_dia_do_mes, d}};
            if (Status s = preencher(l, li); !s)
                return s.error();
            t.linhas.push_back(std::move(li));
        }
    }
    return t;
}

/// Os valores em reais das colunas de `l`, na ordem de `nomes` (um nome vazio pula a coluna).
Status ValoresReais(const QString &arquivo, const QStringList &l, int primeira, const QStringList &nomes,
                    LinhaInstalada &li, const std::set<QString> &textos = {})
{
    for (int i = 0; i < nomes.size(); ++i) {
        const QString &nome = nomes[i];
        // A missing column reads as empty text here. For a numeric field that ends in the error
        // below; for a field listed in textos it is stored as it is.
        const QString texto = l.value(primeira + i).trimmed();
        if (nome.isEmpty())
            continue;
        // Fields named in textos keep the text of the file, comma included, instead of becoming a
        // number. The INSS and IRRF tables use this for their percentages.
        if (textos.count(nome)) {
            li.valores.emplace_back(nome, texto);
            continue;
        }
        const auto v = Valor(texto);
        if (!v)
            return ErroLinha(arquivo, l, QStringLiteral("valor inválido: ") + texto);
        li.valores.emplace_back(nome, *v);
    }
    return {};
}

Result<TabelaInstalada> TabelaINSS()
{
    // The order of the names is the order of the columns from 1 to 8: limit and rate for each of
    // four bands. Moving a name here moves the value to another field without any error.
    const QStringList nomes{campos::INSS1, campos::Percentual1, campos::INSS2, campos::Percentual2,
                            campos::INSS3, campos::Percentual3, campos::INSS4, campos::Percentual4};
    const std::set<QString> taxas{campos::Percentual1, campos::Percentual2, campos::Percentual3, campos::Percentual4};
    return TabelaPorVigencia(QStringLiteral("inss.tsv"), QStringLiteral("INSS.DB"), 8,
                             [&](const QStringList &l, LinhaInstalada &li) {
                                 return ValoresReais(QStringLiteral("inss.tsv"), l, 1, nomes, li, taxas);
                             });
}

Result<TabelaInstalada> TabelaIRRF()
{
    // Colunas: até, alíquota e dedução das faixas 1 a 4; alíquota e dedução da 5ª; dependente.
    const QStringList nomes{campos::Limite1,     campos::Percentual1, campos::Deducao1,   campos::Limite2,
                            campos::Percentual2, campos::Deducao2,    campos::Limite3,    campos::Percentual3,
                            campos::Deducao3,    campos::Limite4,     campos::Percentual4, campos::Deducao4,
                            campos::Percentual5, campos::Deducao5,    campos::Valor_por_dependente};
    const std::set<QString> taxas{campos::Percentual1, campos::Percentual2, campos::Percentual3, campos::Percentual4,
                                  campos::Percentual5};
    // The 15 value columns are three for each of the first four bands, two for the fifth and one
    // for the dependant.
    return TabelaPorVigencia(QStringLiteral("irrf.tsv"), QStringLiteral("IRRF.DB"), 15,
                             [&](const QStringList &l, LinhaInstalada &li) -> Status {
                                 if (Status s = ValoresReais(QStringLiteral("irrf.tsv"), l, 1, nomes, li, taxas); !s)
                                     return s;
                                 // A 5ª faixa começa acima do limite da 4ª: o mesmo limite.
                                 li.valores.emplace_back(campos::Limite5, *Valor(l.value(10)));
                                 return {};
                             });
}

Result<TabelaInstalada> TabelaSalarioFamilia()
{
    const QStringList nomes{campos::Limite1, campos::Salario1, campos::Limite2, campos::Salario2};
    return TabelaPorVigencia(QStringLiteral("salfam.tsv"), QStringLiteral("SALFAM.DB"), 4,
                             [&](const QStringList &l, LinhaInstalada &li) {
                                 return ValoresReais(QStringLiteral("salfam.tsv"), l, 1, nomes, li);
                             });
}

Result<TabelaInstalada> TabelaSalarioMinimo()
{
    const QStringList nomes{campos::Salario_Minimo};
    return TabelaPorVigencia(QStringLiteral("salmin.tsv"), QStringLiteral("SALMIN.DB"), 1,
                             [&](const QStringList &l, LinhaInstalada &li) {
                                 return ValoresReais(QStringLiteral("salmin.tsv"), l, 1, nomes, li);
                             });
}

const std::array<common::tabelas::NomeCampo, 10> &Reservatorios()
{
    // Position 0 holds Reservatorio_01, so reservoir n of the data file is found at n - 1.
    static const std::array<common::tabelas::NomeCampo, 10> r{
        campos::Reservatorio_01, campos::Reservatorio_02, campos::Reservatorio_03, campos::Reservatorio_04,
        campos::Reservatorio_05, campos::Reservatorio_06, campos::Reservatorio_07, campos::Reservatorio_08,
        campos::Reservatorio_09, campos::Reservatorio_10};
    return r;
}

/// O cadastro de verbas, e, para os conjuntos, a descrição e o P/D de cada código.
struct VerbaDados {
    QString descricao, pd, rotina;
};

// Builds the VERBAS.DB rows and, when porCodigo is given, fills the map from which
// TabelasConjuntos takes the description, P/D and routine of each code.
Result<TabelaInstalada> TabelaVerbas(std::map<QString, VerbaDados> *porCodigo)
{
    const QString arquivo = QStringLiteral("verbas.tsv");
    QByteArray bytes;
    auto linhas = LerArquivo(arquivo, &bytes);
    if (!linhas)
        return linhas.error();
    TabelaInstalada t{QStringLiteral("VERBAS.DB"), {campos::Codigo_SemAcento}, {}, Versao(bytes)};
    // The short names accepted in column 7 and the field each one turns on. A new base needs an
    // entry here before the data file can use it.
    const std::map<QString, QString> bases{{QStringLiteral("RAIS"), campos::Base_para_RAIS},
                                           {QStringLiteral("INSS"), campos::Base_para_INSS},
                                           {QStringLiteral("IRRF"), campos::Base_para_IRRF},
                                           {QStringLiteral("FGTS"), campos::Base_para_FGTS},
                                           {QStringLiteral("SF"), campos::Base_para_Salario_Familia},
                                           {QStringLiteral("13"), campos::Base_para_13o_Salario}};
    for (const QStringList &l : *linhas) {
        // Columns 0 to 11 are read by direct index below, which is only valid after this test.
        if (l.size() < 12)
            return ErroLinha(arquivo, l, QStringLiteral("faltam colunas")).error();
        const QString codigo = l[0].trimmed();
        const QString descricao = l[1].trimmed();
        // The P/D and routine columns are compared untrimmed, so a stray space in either is an
        // error. The description is measured after trimming and may have up to 26 characters.
        if (codigo.size() != 4 || descricao.isEmpty() || descricao.size() > 26
            || (l[2] != QLatin1String("P") && l[2] != QLatin1String("D")) || l[3].size() != 2)
            return ErroLinha(arquivo, l, QStringLiteral("verba mal formada")).error();
        LinhaInstalada li;
        li.chave = codigo;
        // The yes/no columns count as true only for exactly "S"; any other text, including an
        // empty one, gives false.
        li.valores = {{campos::Codigo_SemAcento, codigo},
                      {campos::Descricao, descricao},
                      {campos::Provento_Desconto, l[2]},
                      {campos::Rotina_mensal, l[3]},
                      {campos::Percentual_Informacoes, l[4].trimmed()},
                      {campos::Codigo_da_Tabela, l[5].trimmed()},
                      {campos::Incidir_s_reservatorio, l[6].trimmed()},
                      {campos::Calcula_DSR, l[9] == QLatin1String("S")},
                      {campos::Verba_padrao, l[10] == QLatin1String("S")},
                      {campos::Nao_pode_ser_excluida, l[11] == QLatin1String("S")},
                      {campos::ValorFixo, 0.0}};
        const QStringList marcadas = l[7].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &b : marcadas)
            if (!bases.count(b))
                return ErroLinha(arquivo, l, QStringLiteral("base desconhecida: ") + b).error();
        // Every base gets an explicit value: "INSS FGTS" sets those two to true and the other four
        // to false, so none is left null.
        for (const auto &[sigla, campo] : bases)
            li.valores.emplace_back(campo, marcadas.contains(sigla));
        std::array<bool, 10> reservatorio{};
        for (const QString &r : l[8].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // "1 10" marks positions 0 and 9. Text that is not a number makes toInt return 0,
            // which the range test refuses along with 11 and above.
            const int n = r.toInt();
            if (n < 1 || n > 10)
                return ErroLinha(arquivo, l, QStringLiteral("reservatório inválido: ") + r).error();
            reservatorio[static_cast<size_t>(n - 1)] = true;
        }
        for (size_t i = 0; i < 10; ++i)
            li.valores.emplace_back(Reservatorios()[i], reservatorio[i]);
        // Todas as verbas valem em todos os meses.
        for (int mes = 1; mes <= 12; ++mes)
            li.valores.emplace_back(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), true);
        if (porCodigo)
            (*porCodigo)[codigo] = {descricao, l[2], l[3]};
        t.linhas.push_back(std::move(li));
    }
    // O 13º da rescisão (4810) e o do aviso indenizado (4811) já vão à RAIS nos campos
    // do 13º; com a base da RAIS marcada, entravam também na remuneração do mês da
    // demissão, contados duas vezes. As versões antigas os entregaram marcados.
    for (const char16_t *codigo : {u"4810", u"4811"})
        t.correcoes.push_back({QString::fromUtf16(codigo), campos::Base_para_RAIS, true, false});
    return t;
}

/// Os conjuntos (CODPVERB.DB) e as suas verbas (VERB.DB).
Status TabelasConjuntos(const std::map<QString, VerbaDados> &verbas, TabelaInstalada &conjuntos,
                        TabelaInstalada &itens)
{
    const QString arquivo = QStringLiteral("conjuntos.tsv");
    QByteArray bytes;
    auto linhas = LerArquivo(arquivo, &bytes);
    if (!linhas)
        return linhas.error();
    conjuntos = {QStringLiteral("CODPVERB.DB"), {campos::CodigoPadronizacaoVerba}, {}, Versao(bytes)};
    itens = {QStringLiteral("VERB.DB"), {campos::CodigoPadronizacaoVerba, campos::Codigo_da_verba}, {}, Versao(bytes)};
    // The set that the following rows belong to. The file is read in order: a "conjunto" row opens
    // a set and the verba rows after it join it. Zero means no set has been opened yet, so a verba
    // row before the first header is an error.
    int atual = 0;
    for (const QStringList &l : *linhas) {
        if (l.value(0) == QLatin1String("conjunto")) {
            bool ok = false;
            atual = l.value(1).toInt(&ok);
            if (!ok || atual < 1 || atual > 199 || l.value(2).trimmed().isEmpty())
                return ErroLinha(arquivo, l, QStringLiteral("conjunto mal formado"));
            conjuntos.linhas.push_back({QString::number(atual),
                                        {{campos::CodigoPadronizacaoVerba, atual},
                                         {campos::DescricaoPadronizacao, l.value(2).trimmed()}}});
            continue;
        }
        const QString codigo = l.value(0).trimmed();
        const auto v = verbas.find(codigo);
        // A set may only use codes present in the standard register, which is why TabelaVerbas has
        // to run first and fill the map.
        if (atual == 0 || v == verbas.end())
            return ErroLinha(arquivo, l, QStringLiteral("verba fora do cadastro padrão"));
        // An empty second column takes the description from the register; a filled one replaces it
        // for this set only.
        const QString descricao = l.value(1).trimmed().isEmpty() ? v->second.descricao : l.value(1).trimmed();
        // The key joins both fields in the order of camposChave, as ChaveAtual does: verba 0001 in
        // set 7 gives "7|0001".
        itens.linhas.push_back({QString::number(atual) + QLatin1Char('|') + codigo,
                                {{campos::CodigoPadronizacaoVerba, atual},
                                 {campos::Codigo_da_verba, codigo},
                                 {campos::Descricao_da_Verba, descricao},
                                 {campos::Provento_Desconto, v->second.pd},
                                 {campos::RotinaMensal, v->second.rotina}}});
    }
    return {};
}

/// Uma lista de códigos oficiais que vem com o programa: código de largura fixa e nome.
struct ListaCodigos {
    const char16_t *dados;    ///< o arquivo em folha/verbas/dados
    const char16_t *arquivo;  ///< a tabela na pasta de dados
    common::tabelas::NomeCampo campoCodigo, campoNome;
    int largura;              ///< algarismos do código, o tamanho do campo
    int tamanhoNome;          ///< o tamanho do campo do nome: um nome maior seria cortado
    const char16_t *descricao;  ///< o que a linha é, para o erro
};

// One entry per code list. TabelasInstaladas goes through this list, so a new table of the same
// shape needs only its data file and an entry here.
const std::vector<ListaCodigos> &ListasCodigos()
{
    static const std::vector<ListaCodigos> listas{
        {u"cbo.tsv", u"CBO.DB", campos::CoCbo, campos::NoCbo, 6, 255, u"ocupação"},
        {u"deslig.tsv", u"DESLIG.DB", campos::CoCausaDesligamento, campos::NoCausaDesligamento, 2, 190,
         u"causa de desligamento"},
        {u"nacion.tsv", u"NACION.DB", campos::CoNacionalidade, campos::NoNacionalidade, 2, 30, u"nacionalidade"},
    };
    return listas;
}

Result<TabelaInstalada> TabelaCodigos(const ListaCodigos &lista)
{
    const QString arquivo = QString::fromUtf16(lista.dados);
    QByteArray bytes;
    auto linhas = LerArquivo(arquivo, &bytes);
    if (!linhas)
        return linhas.error();
    TabelaInstalada t{QString::fromUtf16(lista.arquivo), {lista.campoCodigo}, {}, Versao(bytes)};
    for (const QStringList &l : *linhas) {
        const QString codigo = l.value(0).trimmed();
        const QString nome = l.value(1).trimmed();
        // The width must match exactly and the code stays text, so a leading zero is kept: "07" is
        // valid in a two-digit list and "7" is refused.
        if (codigo.size() != lista.largura || nome.isEmpty() || nome.size() > lista.tamanhoNome)
            return ErroLinha(arquivo, l, QString::fromUtf16(lista.descricao) + QStringLiteral(" mal formada")).error();
        t.linhas.push_back({codigo, {{lista.campoCodigo, codigo}, {lista.campoNome, nome}}});
    }
    return t;
}

/// A chave da linha atual de `tabela`: os textos dos campos da chave, juntos por "|".
/// Números inteiros saem sem casas ("1", não "1.0").
QString ChaveAtual(platform::db::Table &tabela, const QStringList &campos)
{
    // The result must match LinhaInstalada::chave letter by letter. If the two forms drifted
    // apart, rows already in the table would no longer be recognised and would be added again.
    QStringList partes;
    for (const QString &c : campos) {
        const QVariant v = tabela.field(c).value();
        if (v.typeId() == QMetaType::Double && v.toDouble() == static_cast<double>(v.toLongLong()))
            partes << QString::number(v.toLongLong());
        else
            partes << v.toString().trimmed();
    }
    return partes.join(QLatin1Char('|'));
}

} // namespace

QString ArquivoDadosEntregues()
{
    return QStringLiteral("DADOSPADRAO.INI");
}

Result<std::vector<TabelaInstalada>> TabelasInstaladas()
{
    std::vector<TabelaInstalada> tabelas;
    std::map<QString, VerbaDados> verbas;
    // The register comes first because it fills verbas, which the sets need. An error in any data
    // file returns no tables at all, so loading does not begin with an incomplete list.
    auto cadastro = TabelaVerbas(&verbas);
    if (!cadastro)
        return cadastro.error();
    TabelaInstalada conjuntos, itens;
    if (Status s = TabelasConjuntos(verbas, conjuntos, itens); !s)
        return s.error();
    tabelas.push_back(std::move(*cadastro));
    tabelas.push_back(std::move(conjuntos));
    tabelas.push_back(std::move(itens));
    for (auto fabrica : {&TabelaINSS, &TabelaIRRF, &TabelaSalarioFamilia, &TabelaSalarioMinimo}) {
        auto t = fabrica();
        if (!t)
            return t.error();
        tabelas.push_back(std::move(*t));
    }
    for (const ListaCodigos &lista : ListasCodigos()) {
        auto t = TabelaCodigos(lista);
        if (!t)
            return t.error();
        tabelas.push_back(std::move(*t));
    }
    return tabelas;
}

namespace {

// As linhas já gravadas que ainda têm um valor que uma versão anterior entregou errado.
Status aplicarCorrecoes(platform::db::Table &t, const TabelaInstalada &tabela)
{
    for (Status s = t.first(); !t.eof(); s = t.next()) {
        if (!s)
            return s;
        const QString chave = ChaveAtual(t, tabela.camposChave);
        for (const CorrecaoInstalada &c : tabela.correcoes) {
            const platform::db::Field &f = t.field(c.campo);
            // Booleans are compared through asBool and other types as variants, so a correction
            // must carry its old value in the type the field returns.
            const bool igual = c.antigo.typeId() == QMetaType::Bool ? f.asBool() == c.antigo.toBool()
                                                                      : f.value() == c.antigo;
            // A row changes only while it still holds the old delivered value; one the user has
            // already altered is left alone. A null field is skipped too, so it is not taken for
            // false.
            if (c.chave != chave || f.isNull() || !igual)
                continue;
            if (Status e = t.edit(); !e)
                return e;
            t.field(c.campo).setValue(c.novo);
            if (Status p = t.post(); !p) {
                platform::logFailure(t.cancel(), u"Dados do programa: correção recusada desfeita");
                return p;
            }
        }
    }
    return {};
}

} // namespace

Result<CargaTabela> CarregarTabelaInstalada(const QString &pastaDados, const TabelaInstalada &tabela)
{
    CargaTabela carga{tabela.arquivo, 0};
    // A table that does not exist in this folder is not an error: the count stays 0 and nothing is
    // recorded, so the load still happens if the file appears later.
    if (!platform::db::TableFile(pastaDados, tabela.arquivo).exists())
        return carga;
    QSettings entregues(QDir(pastaDados).filePath(ArquivoDadosEntregues()), QSettings::IniFormat);
    // The section name in the INI file, with the dot replaced: INSS.DB becomes INSS_DB.
    const QString grupo = QString(tabela.arquivo).replace(QLatin1Char('.'), QLatin1Char('_'));

    platform::db::Session sessao;
    platform::db::Table t(&sessao);
    t.setName(grupo);
    t.setDatabaseName(pastaDados);
    t.setTableName(tabela.arquivo);
    if (Status s = t.open(); !s)
        return s.error();
    // A mesma versão já entregue numa tabela com linhas: nada a fazer.
    if (!t.isEmpty() && entregues.value(grupo + QStringLiteral("/versao")).toString() == tabela.versao)
        return carga;

    {
        // As linhas que a tabela já tem são lidas dentro da transação, que segura a
        // gravação: duas estações que partem juntas não gravam a mesma linha duas vezes.
        platform::db::Transaction tx(t);
        if (!tx.status())
            return tx.status().error();
        // The table was opened before the transaction began, so another station may have added
        // rows in between. Reading again under the lock brings those rows into the comparison.
        if (Status s = t.refresh(); !s)
            return s.error();
        std::set<QString> conhecidas;
        if (!t.isEmpty()) {
            // Keys delivered in earlier loads count as known even when their row is gone, so a row
            // the user deleted does not come back. An empty table skips this and receives
            // everything again.
            for (const QVariant &c : entregues.value(grupo + QStringLiteral("/chaves")).toList())
                conhecidas.insert(c.toString());
            for (Status s = t.first(); !t.eof(); s = t.next()) {
                if (!s)
                    return s.error();
                // Rows already present are known by key alone: their other fields are not compared
                // or overwritten, so the user's changes survive a new version.
                conhecidas.insert(ChaveAtual(t, tabela.camposChave));
            }
        }
        // Corrections run before the inserts, so they go through only the rows that were there
        // already.
        if (!tabela.correcoes.empty() && !t.isEmpty())
            if (Status s = aplicarCorrecoes(t, tabela); !s)
                return s.error();
        for (const LinhaInstalada &l : tabela.linhas) {
            if (conhecidas.count(l.chave))
                continue;
            if (Status s = t.append(); !s)
                return s.error();
            for (const auto &[campo, valor] : l.valores)
                if (!t.field(campo).setValue(valor))
                    return platform::makeError(QStringLiteral("Dados do programa: valor recusado no campo ") + campo,
                                               tabela.arquivo + QStringLiteral(" ") + l.chave);
            if (Status s = t.post(); !s) {
                platform::logFailure(t.cancel(), u"Dados do programa: linha recusada desfeita");
                return s.error();
            }
            // Adding the key at once also covers a key repeated in the data: only its first row is
            // inserted.
            conhecidas.insert(l.chave);
            ++carga.incluidas;
        }
        // The commit has to come before the INI file is written. If the program stops between the
        // two, the next load finds the rows in the table itself; in the opposite order, keys could
        // be recorded as delivered for rows that were never saved.
        if (Status s = tx.commit(); !s)
            return s.error();
    }
    QVariantList chaves;
    for (const LinhaInstalada &l : tabela.linhas)
        chaves << l.chave;
    // Old keys that the current data no longer has are kept. If a code leaves the data and returns
    // in a later version, a user who deleted its row will not get it again.
    for (const QVariant &c : entregues.value(grupo + QStringLiteral("/chaves")).toList())
        if (!chaves.contains(c))
            chaves << c;
    entregues.setValue(grupo + QStringLiteral("/chaves"), chaves);
    entregues.setValue(grupo + QStringLiteral("/versao"), tabela.versao);
    // QSettings writes late by itself; sync forces the write now, so that the status tested next
    // reflects it.
    entregues.sync();
    if (entregues.status() != QSettings::NoError)
        return platform::makeError(QStringLiteral("Não foi possível gravar ") + ArquivoDadosEntregues(), pastaDados);
    return carga;
}

Result<std::vector<CargaTabela>> CarregarDadosInstalados(
    const QString &pastaDados, const std::function<void(const QString &, int, int)> &andamento)
{
    auto tabelas = TabelasInstaladas();
    if (!tabelas)
        return tabelas.error();
    std::vector<CargaTabela> cargas;
    const int total = static_cast<int>(tabelas->size());
    int posicao = 0;
    for (const TabelaInstalada &t : *tabelas) {
        // Called before each table with a position from 0 to total - 1, so it announces the table
        // about to be loaded.
        if (andamento)
            andamento(t.arquivo, posicao, total);
        ++posicao;
        auto c = CarregarTabelaInstalada(pastaDados, t);
        // Stops at the first table that fails. Those before it are already committed and recorded,
        // so a new attempt passes over them quickly.
        if (!c)
            return c.error();
        cargas.push_back(*c);
    }
    if (andamento)
        andamento({}, total, total);
    return cargas;
}

Status CarregarDadosInstalados(const QString &pastaDados, common::Interacao &ui)
{
    auto cargas = CarregarDadosInstalados(pastaDados, [&ui](const QString &tabela, int posicao, int total) {
        // The closing call carries an empty name; without this test it would replace the last
        // table shown with nothing.
        if (!tabela.isEmpty())
            ui.mostrarTabela(tabela);
        ui.andamento(posicao, total);
    });
    // Comes before the error test so that it is sent after a failed load as well as a complete
    // one.
    ui.andamento(0, -1);
    if (!cargas)
        return cargas.error();
    return {};
}

} // namespace folha::verbas
