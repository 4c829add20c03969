// O LMC impresso: leitura do mês, folhas por dia (com as de continuação) e a página.
#include "fiscal/combustiveis/livrolmc.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/text/brformat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace fiscal::combustiveis {

namespace c = fiscal::campos;
using platform::report::Align;
using platform::report::mmRect;

namespace {

// Turns a month of stored LMC rows for one fuel into a printable book. Five tables are scanned
// into one record per day, the days are cut into sheets of fixed capacity, and a report with one
// detail row per sheet draws the page. The page is laid out once, with expressions that ask for
// the current sheet while the report runs; the row position of the data source selects it. Sheets
// keep pointers to their days, so the day list must be in its final place before the sheets are
// built and must outlive them.
QString nomeLivroLmc(const char *campo) { return QString::fromUtf8(campo); }

double realLivroLmc(Conjunto &d, const char *campo) { return d.field(nomeLivroLmc(campo)).asFloat(); }

// Narrows to int, which suits tank and nozzle numbers; the row IDs that link the tables are read
// with asInteger directly.
int inteiroLivroLmc(Conjunto &d, const char *campo) { return static_cast<int>(d.field(nomeLivroLmc(campo)).asInteger()); }

QString litrosLmc(double v) { return platform::text::BrFormat::format(v, u"0.000"); }
QString reaisLmc(double v) { return platform::text::BrFormat::format(v, u"0.00"); }
QString dataLmc(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

/// A fatia `parte` (de `tamanho` linhas) de `linhas`.
template <typename T>
std::vector<T> fatiaLmc(const std::vector<T> &linhas, int parte, int tamanho)
{
    // With 8 rows and a size of 6, part 1 starts at 6 and ends at min(8, 12) = 8, giving the last
    // 2 rows.
    const size_t inicio = static_cast<size_t>(parte) * static_cast<size_t>(tamanho);
    // The sheet count follows the longest list of the day, so a shorter list is asked for parts
    // past its end. Those must come back empty, since the iterators below would otherwise run
    // beyond the vector.
    if (inicio >= linhas.size())
        return {};
    const size_t fim = std::min(linhas.size(), inicio + static_cast<size_t>(tamanho));
    return std::vector<T>(linhas.begin() + static_cast<std::ptrdiff_t>(inicio),
                          linhas.begin() + static_cast<std::ptrdiff_t>(fim));
}

// Ceiling division: 8 rows at 7 per sheet give (8 + 6) / 7 = 2, 7 rows give 13 / 7 = 1 and no rows
// give 0. porFolha must be greater than zero.
int folhasPara(size_t linhas, int porFolha)
{
    return static_cast<int>((linhas + static_cast<size_t>(porFolha) - 1) / static_cast<size_t>(porFolha));
}

} // namespace

// The first pass, over lmc1, decides which days exist; the four that follow only attach detail
// rows to them, so lmc1 has to be read first. An error in one pass ends the reading and is
// returned without partial data.
Result<std::vector<DiaImpressoLMC>> LerMesLMC(const TabelasLMC &t, const ParametrosLMC &p)
{
    const QDate inicio(p.exercicio, p.mes, 1);
    // The last day comes from the calendar, so February 2024 ends on the 29th and February 2023 on
    // the 28th.
    const QDate fim(p.exercicio, p.mes, inicio.daysInMonth());
    std::vector<DiaImpressoLMC> dias;
    // Maps the lmc1 ID to an index in dias, not to a pointer, because push_back may reallocate the
    // vector while the days are being collected.
    std::map<qint64, size_t> porId;
    if (Status s = PercorrerLinhas(*t.lmc1, [&] {
            Conjunto &d = *t.lmc1;
            const QDate data = d.field(nomeLivroLmc(c::DtFech)).asDate();
            // Product and period are tested here because the whole table is walked. Both ends of
            // the month are included.
            if (d.field(nomeLivroLmc(c::CodgItem)).asString() != p.codigoItem || data < inicio || data > fim)
                return Status();
            DiaImpressoLMC dia;
            dia.data = data;
            // The totals are taken as stored in lmc1; they are not summed again from the tank,
            // invoice and nozzle rows.
            dia.totalAbertura = realLivroLmc(d, c::TotalEstoqueAbertura);
            dia.totalRecebido = realLivroLmc(d, c::TotalVolumeRecebido);
            dia.disponivel = realLivroLmc(d, c::TotalVolumeDisponivel);
            dia.vendasDia = realLivroLmc(d, c::TotalVendasNoDia);
            dia.escritural = realLivroLmc(d, c::EstoqueEscritural);
            dia.fechamento = realLivroLmc(d, c::EstoqueFechamento);
            dia.perdas = realLivroLmc(d, c::AjustePerdas);
            dia.ganhos = realLivroLmc(d, c::AjusteGanhos);
            dia.vlrVendasDia = realLivroLmc(d, c::VlrVendasDia);
            dia.vlrAcumuladoMes = realLivroLmc(d, c::VlrAcumuladoMes);
            dia.observacoes = d.field(nomeLivroLmc(c::Observacoes_SemAcento)).asString();
            // The size before push_back is the index the new day will get: 0 for the first one, 1
            // for the next. Registering it after the push would be off by one.
            porId[d.field(nomeLivroLmc(c::ID)).asInteger()] = dias.size();
            dias.push_back(std::move(dia));
            return Status();
        });
        !s)
        return s.error();
    // Finds the day that owns a detail row through ID_LMC1. Rows of another fuel or month have no
    // entry in porId and give nullptr, which makes the callers skip them. The pointer is usable
    // because dias no longer grows at this stage.
    const auto doDia = [&porId, &dias](Conjunto &d) -> DiaImpressoLMC * {
        const auto it = porId.find(d.field(nomeLivroLmc(c::ID_LMC1)).asInteger());
        return it == porId.end() ? nullptr : &dias[it->second];
    };
    // Tank stocks go through EmMililitros here and back through EmLitros when printed, whereas the
    // day totals stay as doubles in litres.
    if (Status s = PercorrerLinhas(*t.lmc2, [&] {
            if (DiaImpressoLMC *dia = doDia(*t.lmc2))
                dia->aberturas.push_back({inteiroLivroLmc(*t.lmc2, c::Tanque),
                                          EmMililitros(realLivroLmc(*t.lmc2, c::EstoqueAbertura))});
            return Status();
        });
        !s)
        return s.error();
    if (Status s = PercorrerLinhas(*t.lmc3, [&] {
            Conjunto &d = *t.lmc3;
            if (DiaImpressoLMC *dia = doDia(d))
                dia->recebimentos.push_back({d.field(nomeLivroLmc(c::Nota)).asString(),
                                             d.field(nomeLivroLmc(c::DtNota)).asDate(),
                                             inteiroLivroLmc(d, c::TanqueDescarga),
                                             EmMililitros(realLivroLmc(d, c::VolumeRecebido))});
            return Status();
        });
        !s)
        return s.error();
    // The braces fill BicoImpresso by position: tank, nozzle, closing, opening, calibration and
    // sales. The last four are doubles, so swapping two of them would still compile and print
    // under the wrong column.
    if (Status s = PercorrerLinhas(*t.lmc4, [&] {
            Conjunto &d = *t.lmc4;
            if (DiaImpressoLMC *dia = doDia(d))
                dia->bicos.push_back({inteiroLivroLmc(d, c::Tanque), inteiroLivroLmc(d, c::Bico),
                                      realLivroLmc(d, c::Val_Fecha), realLivroLmc(d, c::Val_Abert),
                                      realLivroLmc(d, c::Vol_Aferi), realLivroLmc(d, c::Vol_Vendas)});
            return Status();
        });
        !s)
        return s.error();
    // Closing stocks reuse the opening type, so its estoque member holds the closing volume in
    // this list.
    if (Status s = PercorrerLinhas(*t.lmc5, [&] {
            if (DiaImpressoLMC *dia = doDia(*t.lmc5))
                dia->fechamentos.push_back({inteiroLivroLmc(*t.lmc5, c::Tanque),
                                            EmMililitros(realLivroLmc(*t.lmc5, c::EstoqueFechamento))});
            return Status();
        });
        !s)
        return s.error();
    // Sorting has to come last, since it moves the days and the indexes in porId stop matching.
    // Being stable, it keeps days with the same date in the order they were read.
    std::stable_sort(dias.begin(), dias.end(),
                     [](const DiaImpressoLMC &a, const DiaImpressoLMC &b) { return a.data < b.data; });
    return dias;
}

// The sheets returned point into dias, so the caller must keep that vector alive and unchanged in
// size and order for as long as it uses them.
std::vector<FolhaLMC> MontarFolhasLMC(const std::vector<DiaImpressoLMC> &dias, const ParametrosLMC &p)
{
    std::vector<FolhaLMC> folhas;
    // Numbering runs on through continuation sheets: starting at 2, a first day with two sheets
    // takes 2 and 3, and the next day starts at 4.
    int numero = p.folhaInicial;
    for (const DiaImpressoLMC &dia : dias) {
        // The box that needs most sheets sets the count, and the 1 guarantees a sheet for a day
        // without detail rows. With 2 tanks, 4 invoices and 15 nozzles the needs are 1, 2 and 3,
        // so the day takes 3 sheets.
        const int partes = std::max({1, folhasPara(dia.aberturas.size(), kAberturasPorFolha),
                                     folhasPara(dia.recebimentos.size(), kNotasPorFolha),
                                     folhasPara(dia.bicos.size(), kBicosPorFolha),
                                     folhasPara(dia.fechamentos.size(), kFechamentosPorFolha)});
        for (int parte = 0; parte < partes; ++parte) {
            FolhaLMC f;
            f.numero = numero++;
            f.produto = p.descricaoItem;
            f.data = dia.data;
            f.continuacao = parte;
            // The same part number cuts the four lists, so a list that has already run out leaves
            // its box blank on the later sheets.
            f.aberturas = fatiaLmc(dia.aberturas, parte, kAberturasPorFolha);
            f.recebimentos = fatiaLmc(dia.recebimentos, parte, kNotasPorFolha);
            f.bicos = fatiaLmc(dia.bicos, parte, kBicosPorFolha);
            f.fechamentos = fatiaLmc(dia.fechamentos, parte, kFechamentosPorFolha);
            // Must be the address of the caller's element, which is why the loop takes dia by
            // reference; a copy would leave a dangling pointer.
            f.dia = &dia;
            folhas.push_back(std::move(f));
        }
    }
    return folhas;
}

// Negative when losses exceed gains. A gain of 3.127 with no loss becomes 312.7, rounds to 313 and
// returns 3.13; halves round away from zero.
double PerdasGanhos(const DiaImpressoLMC &dia) { return std::round((dia.ganhos - dia.perdas) * 100.0) / 100.0; }

namespace {

/// A página de uma folha: os quadros do modelo, preenchidos pela folha atual.
class PaginaLMC {
public:
    // Receives a function instead of a sheet because the band is laid out before there is a
    // current row.
    PaginaLMC(platform::report::Band &banda, const std::function<const FolhaLMC *()> &atual)
        : m_banda(banda), m_atual(atual)
    {
    }

    void montar();

private:
    void rotulo(double x, double y, double w, double h, const QString &texto, Align a = Align::Left, bool negrito = false,
                double tamanho = 7)
    {
        auto &e = m_banda.addLabel(mmRect(x, y, w, h), texto, a);
        e.font.setBold(negrito);
        e.font.setPointSizeF(tamanho);
    }
    // Registers an expression that is evaluated while the report runs, so one layout serves all
    // the sheets.
    void valor(double x, double y, double w, double h, std::function<QString(const FolhaLMC &)> texto,
               Align a = Align::Right)
    {
        // Copied into a local so that the lambda does not capture this: the PaginaLMC object is a
        // temporary that is gone before the report runs.
        auto atual = m_atual;
        auto &e = m_banda.addExpression(
            mmRect(x, y, w, h),
            [atual, texto = std::move(texto)]() -> QString {
                // Without a current sheet, as in a month with no days, the field prints blank and
                // the labels and boxes remain.
                const FolhaLMC *f = atual();
                return f ? texto(*f) : QString();
            },
            a);
        e.font.setPointSizeF(8);
    }
    /// Um valor do dia, só na primeira folha dele.
    void total(double x, double y, double w, double h, std::function<QString(const DiaImpressoLMC &)> texto)
    {
        // Leaving the totals blank on continuation sheets keeps a day's figures from appearing
        // twice. The pointer test comes first, so texto is never given a missing day.
        valor(x, y, w, h, [texto = std::move(texto)](const FolhaLMC &f) {
            return f.dia && f.continuacao == 0 ? texto(*f.dia) : QString();
        });
    }
    void caixa(double x, double y, double w, double h) { m_banda.addBox(mmRect(x, y, w, h)); }

    platform::report::Band &m_banda;
    std::function<const FolhaLMC *()> m_atual;
};

// Coordinates are millimetres inside the detail band. The slots of each box are created for its
// full capacity, so raising one of the per-sheet constants also requires making room here.
void PaginaLMC::montar()
{
    rotulo(0, 0, 160, 7, QStringLiteral("LIVRO DE MOVIMENTAÇÃO DE COMBUSTÍVEL - (LMC)"), Align::Center, true, 11);
    rotulo(160, 1, 14, 5, QStringLiteral("Fl. Nrº"));
    valor(174, 1, 16, 5, [](const FolhaLMC &f) { return QString::number(f.numero); });

    caixa(0, 9, 190, 9);
    rotulo(2, 11, 22, 5, QStringLiteral("1 - Produto:"), Align::Left, true);
    valor(24, 11, 100, 5, [](const FolhaLMC &f) { return f.produto; }, Align::Left);
    rotulo(135, 11, 18, 5, QStringLiteral("2 - Data:"), Align::Left, true);
    valor(153, 11, 35, 5, [](const FolhaLMC &f) { return dataLmc(f.data); }, Align::Left);

    // 3: abertura por tanque.
    caixa(0, 20, 190, 20);
    rotulo(2, 21, 140, 5, QStringLiteral("3 - Estoque de abertura (Medição do Início do dia)"), Align::Left, true);
    for (int i = 0; i < kAberturasPorFolha; ++i) {
        // The sixth slot starts at 2 + 5 * 25 = 127 and its stock field ends at 150, just before
        // the opening total at 155.
        const double x = 2 + i * 25;
        rotulo(x, 27, 8, 5, QStringLiteral("TQ - "));
        // The index is captured by value and compared with the list size at print time, so unused
        // slots show only their label.
        valor(x + 8, 27, 15, 5, [i](const FolhaLMC &f) {
            return i < int(f.aberturas.size()) ? QString::number(f.aberturas[size_t(i)].tanque) : QString();
        }, Align::Left);
        valor(x, 33, 23, 5, [i](const FolhaLMC &f) {
            return i < int(f.aberturas.size()) ? litrosLmc(EmLitros(f.aberturas[size_t(i)].estoque)) : QString();
        });
    }
    rotulo(155, 27, 33, 5, QStringLiteral("3.1 - Estoque Abertura"));
    total(155, 33, 33, 5, [](const DiaImpressoLMC &d) { return litrosLmc(d.totalAbertura); });

    // 4: recebimentos.
    caixa(0, 42, 190, 34);
    rotulo(2, 43, 120, 5, QStringLiteral("4 - Volume Recebido no dia (em litros)"), Align::Left, true);
    rotulo(80, 49, 30, 5, QStringLiteral("4.1 - Nº TQ Descarga"));
    rotulo(112, 49, 33, 5, QStringLiteral("4.2 - Volume Recebido"));
    for (int i = 0; i < kNotasPorFolha; ++i) {
        // The three invoice lines fall at 55, 61 and 67, and the last ends at 72, inside the box
        // that closes at 76.
        const double y = 55 + i * 6;
        rotulo(2, y, 22, 5, QStringLiteral("Nota Fiscal nº"));
        valor(24, y, 28, 5, [i](const FolhaLMC &f) {
            return i < int(f.recebimentos.size()) ? f.recebimentos[size_t(i)].nota : QString();
        }, Align::Left);
        rotulo(52, y, 5, 5, QStringLiteral("de"));
        valor(57, y, 20, 5, [i](const FolhaLMC &f) {
            return i < int(f.recebimentos.size()) ? dataLmc(f.recebimentos[size_t(i)].dataNota) : QString();
        }, Align::Left);
        valor(80, y, 20, 5, [i](const FolhaLMC &f) {
            return i < int(f.recebimentos.size()) ? QString::number(f.recebimentos[size_t(i)].tanqueDescarga) : QString();
        });
        valor(112, y, 30, 5, [i](const FolhaLMC &f) {
            return i < int(f.recebimentos.size()) ? litrosLmc(EmLitros(f.recebimentos[size_t(i)].volume)) : QString();
        });
    }
    rotulo(155, 49, 33, 5, QStringLiteral("4.3 - Total Recebido"));
    total(155, 55, 33, 5, [](const DiaImpressoLMC &d) { return litrosLmc(d.totalRecebido); });
    rotulo(155, 62, 33, 4, QStringLiteral("4.4 - Vol. Disponivel"));
    rotulo(155, 66, 33, 4, QStringLiteral("(3.1 + 4.3)"));
    total(155, 70, 33, 5, [](const DiaImpressoLMC &d) { return litrosLmc(d.disponivel); });

    // 5: vendas nos bicos.
    caixa(0, 78, 190, 62);
    rotulo(2, 79, 120, 5, QStringLiteral("5 - Volume Vendido no dia (em litros)"), Align::Left, true);
    const char16_t *colunas[] = {u"5.1 - TQ", u"5.2 - Bico", u"5.3 - + Fechamento", u"5.4 - Abertura",
                                 u"5.5 - Aferições", u"5.6 - = Vendas Bico"};
    // xs, ws and colunas are parallel arrays shared by the headings and the nozzle rows. The last
    // column ends at 147 + 41 = 188, within the 190 mm box.
    const double xs[] = {2, 22, 42, 77, 112, 147};
    const double ws[] = {18, 18, 33, 33, 33, 41};
    for (int col = 0; col < 6; ++col)
        rotulo(xs[col], 85, ws[col], 5, QString::fromUtf16(colunas[col]), Align::Right);
    for (int i = 0; i < kBicosPorFolha; ++i) {
        // The seventh row starts at 91 + 6 * 6 = 127 and ends at 132, leaving 2 mm before the
        // sales total at 134.
        const double y = 91 + i * 6;
        // Returns the nozzle of this row or nullptr when the sheet has fewer. The six column
        // expressions below each hold their own copy of this lambda.
        const auto bico = [i](const FolhaLMC &f) -> const BicoImpresso * {
            return i < int(f.bicos.size()) ? &f.bicos[size_t(i)] : nullptr;
        };
        valor(xs[0], y, ws[0], 5, [bico](const FolhaLMC &f) { auto b = bico(f); return b ? QString::number(b->tanque) : QString(); });
        valor(xs[1], y, ws[1], 5, [bico](const FolhaLMC &f) { auto b = bico(f); return b ? QString::number(b->bico) : QString(); });
        valor(xs[2], y, ws[2], 5, [bico](const FolhaLMC &f) { auto b = bico(f); return b ? litrosLmc(b->fechamento) : QString(); });
        valor(xs[3], y, ws[3], 5, [bico](const FolhaLMC &f) { auto b = bico(f); return b ? litrosLmc(b->abertura) : QString(); });
        valor(xs[4], y, ws[4], 5, [bico](const FolhaLMC &f) { auto b = bico(f); return b ? litrosLmc(b->afericoes) : QString(); });
        valor(xs[5], y, ws[5], 5, [bico](const FolhaLMC &f) { auto b = bico(f); return b ? litrosLmc(b->vendas) : QString(); });
    }
    rotulo(112, 134, 33, 5, QStringLiteral("5.7 - Vendas no dia"));
    total(147, 134, 41, 5, [](const DiaImpressoLMC &d) { return litrosLmc(d.vendasDia); });

    // 6, 7, 8.
    caixa(0, 142, 190, 20);
    rotulo(2, 143, 90, 5, QStringLiteral("6 - Estoque Escritural (4.4 - 5.7)"), Align::Left, true);
    total(147, 143, 41, 5, [](const DiaImpressoLMC &d) { return litrosLmc(d.escritural); });
    rotulo(2, 149, 90, 5, QStringLiteral("7 - Estoque Fechamento (9.1)"), Align::Left, true);
    total(147, 149, 41, 5, [](const DiaImpressoLMC &d) { return litrosLmc(d.fechamento); });
    rotulo(2, 155, 90, 5, QStringLiteral("8 -            - Perdas + Ganhos (*)"), Align::Left, true);
    total(147, 155, 41, 5, [](const DiaImpressoLMC &d) { return litrosLmc(PerdasGanhos(d)); });

    // 9: fechamento físico por tanque.
    caixa(0, 164, 190, 20);
    rotulo(2, 165, 30, 5, QStringLiteral("9 - Fechamento "), Align::Left, true);
    rotulo(2, 170, 30, 5, QStringLiteral("Físico"), Align::Left, true);
    for (int i = 0; i < kFechamentosPorFolha; ++i) {
        // The sixth tank starts at 30 + 5 * 21 = 135 and its stock ends at 155, clear of the total
        // at 158.
        const double x = 30 + i * 21;
        rotulo(x, 166, 8, 5, QStringLiteral("TQ - "));
        valor(x + 8, 166, 12, 5, [i](const FolhaLMC &f) {
            return i < int(f.fechamentos.size()) ? QString::number(f.fechamentos[size_t(i)].tanque) : QString();
        }, Align::Left);
        valor(x, 172, 20, 5, [i](const FolhaLMC &f) {
            return i < int(f.fechamentos.size()) ? litrosLmc(EmLitros(f.fechamentos[size_t(i)].estoque)) : QString();
        });
    }
    rotulo(158, 166, 16, 5, QStringLiteral("TOTAL"));
    rotulo(174, 166, 14, 5, QStringLiteral("9.1"), Align::Right);
    // Prints the same stored value as box 7, so the two agree even when the tanks are spread over
    // several sheets.
    total(158, 172, 30, 5, [](const DiaImpressoLMC &d) { return litrosLmc(d.fechamento); });
    rotulo(2, 178, 60, 5, QStringLiteral("Conciliação dos Estoques"));

    // 10: valores.
    caixa(0, 186, 190, 20);
    rotulo(2, 187, 80, 5, QStringLiteral("10 - Valor das Vendas R$"), Align::Left, true);
    rotulo(2, 193, 50, 5, QStringLiteral("10.1 - Valor de vendas do dia"));
    rotulo(52, 193, 40, 5, QStringLiteral("(5.7 X Preço Bomba)"));
    total(92, 193, 35, 5, [](const DiaImpressoLMC &d) { return reaisLmc(d.vlrVendasDia); });
    rotulo(2, 199, 50, 5, QStringLiteral("10.2 - Valor Acumulo Mês"));
    total(92, 199, 35, 5, [](const DiaImpressoLMC &d) { return reaisLmc(d.vlrAcumuladoMes); });

    // 11, 12.
    caixa(0, 208, 95, 26);
    rotulo(2, 209, 90, 5, QStringLiteral("11 - Para uso do Revendedor"), Align::Left, true);
    caixa(95, 208, 95, 26);
    rotulo(97, 209, 90, 5, QStringLiteral("12 - Destinado à fiscalização"), Align::Left, true);
    rotulo(97, 215, 40, 5, QStringLiteral("DNC"));
    rotulo(140, 215, 48, 5, QStringLiteral("OUTROS ÓRGÃO FISCAIS"));

    // 13: observações (as da continuação dizem de qual dia ela é).
    caixa(0, 236, 190, 24);
    rotulo(2, 237, 60, 5, QStringLiteral("13 - Observações"), Align::Left, true);
    // A continuation sheet uses this single line to name its day; the first sheet shows up to 60
    // characters of the day's remarks.
    valor(2, 243, 186, 5, [](const FolhaLMC &f) -> QString {
        if (f.continuacao > 0)
            return QStringLiteral("Continuação da folha de ") + dataLmc(f.data);
        return f.dia ? f.dia->observacoes.left(60) : QString();
    }, Align::Left);

    rotulo(0, 263, 190, 5,
           QStringLiteral("(*) ATENÇÃO - SE O RESULTADO FOR NEGATIVO, PODE ESTAR HAVENDO VAZAMENTO DE PRODUTO PARA O "
                          "MEIO AMBIENTE"),
           Align::Left, false, 6.5);
}

} // namespace

Result<LivroLMCImpresso> ImprimirLivroLMC(const TabelasLMC &tabelas, const ParametrosLMC &parametros)
{
    LivroLMCImpresso r;
    auto dias = LerMesLMC(tabelas, parametros);
    if (!dias)
        return dias.error();
    // The days move into the result before the sheets are built, because the sheets store
    // addresses of elements of r.dias. Copying the result later would leave the copy's sheets
    // pointing at the original's days.
    r.dias = std::move(*dias);
    r.folhas = MontarFolhasLMC(r.dias, parametros);
    for (const DiaImpressoLMC &d : r.dias) {
        // Sheets are matched by the address of their day, not by date, so two records with the
        // same date are counted apart.
        const auto n = std::count_if(r.folhas.begin(), r.folhas.end(),
                                     [&d](const FolhaLMC &f) { return f.dia == &d; });
        if (n > 1)
            r.continuacoes << dataLmc(d.data) + QStringLiteral(": ") + QString::number(n) + QStringLiteral(" folhas");
    }

    // One row per sheet drives the detail band. The page never reads the stored number; it relies
    // on the row position alone.
    platform::report::MemoryDataSource fonte(QStringList{QStringLiteral("folha")});
    for (int i = 0; i < int(r.folhas.size()); ++i)
        fonte.append({QVariant(i)});
    platform::report::Report relatorio;
    relatorio.title = QStringLiteral("LMC");
    relatorio.page.paper = platform::report::Paper::A4;
    relatorio.page.orientation = platform::report::Orientation::Portrait;
    relatorio.data = &fonte;
    const std::vector<FolhaLMC> *folhas = &r.folhas;
    const auto atual = [folhas, &fonte]() -> const FolhaLMC * {
        // The position is checked at both ends because it may not correspond to a sheet, for
        // instance when the source has no rows.
        const int i = fonte.position();
        return i >= 0 && i < int(folhas->size()) ? &(*folhas)[size_t(i)] : nullptr;
    };
    platform::report::Band &banda = relatorio.detail();
    // The last line of the page ends at 263 + 5 = 268 mm, so 270 holds the whole model. Two such
    // bands cannot fit in the 297 mm of an A4 page.
    banda.height = platform::report::mm(270);
    PaginaLMC(banda, atual).montar();
    // Runs after the layout is complete and while fonte still exists, since the expressions reach
    // it by reference through atual.
    r.documento = relatorio.run();
    return r;
}

} // namespace fiscal::combustiveis
