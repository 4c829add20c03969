// As rotinas de cálculo das verbas.
#include "folha/verbas/rotinascalculo.h"

#include <set>

namespace folha::verbas {

namespace {

// Turns the null-terminated UTF-16 pairs into QStrings that own their text, keeping the order in
// which they are written.
std::vector<RotinaCalculo> montarRotinas(std::initializer_list<std::pair<const char16_t *, const char16_t *>> linhas)
{
    std::vector<RotinaCalculo> lista;
    // The final size is known here, so the push_back calls below never reallocate.
    lista.reserve(linhas.size());
    for (const auto &[codigo, descricao] : linhas)
        lista.push_back({QString::fromUtf16(codigo), QString::fromUtf16(descricao)});
    return lista;
}

} // namespace

// Hands out one shared list by reference. RotinaDeCodigo returns pointers into it, so its elements
// must stay in place and unchanged for as long as the program runs.
const std::vector<RotinaCalculo> &RotinasCalculoMensal()
{
    // Built once, on the first call. The order is the display order, not a sort by code: "0A"
    // stands between "01" and "02", and "1A" follows "12". Each code needs exactly two characters,
    // because CodigoDaLinhaRotina cuts that many, and must be unique, because RotinaDeCodigo stops
    // at the first match.
    static const std::vector<RotinaCalculo> lista = montarRotinas({
        {u"00", u"Salário Base"},
        {u"01", u"Valor digitado"},
        {u"0A", u"Valor fixo para todos funcionários"},
        {u"02", u"Informações em horas"},
        {u"03", u"Informações em dias"},
        {u"04", u"Informações em quantidades"},
        {u"05", u"Cálculo sobre percentuais fixos"},
        {u"06", u"Salário Maternidade"},
        {u"A6", u"DSR Salário Maternidade"},
        {u"07", u"Cálculo Descanso Semanal Remunerado"},
        {u"08", u"Auxílio Natalidade"},
        {u"09", u"Contrib. Sindical Anual"},
        {u"9A", u"Contrib. Sindical Anual - Horista"},
        {u"9B", u"Contrib. Sindical Anual - Sobre Total Proventos - Sal. Fam."},
        {u"10", u"Adiantamento 13º Salário em Férias"},
        {u"11", u"I.N.S.S.  (Exceto Inss s/ 13º Salário na Rescisão)"},
        {u"12", u"I.R.R.F. (não tem retém valores menores que R$ 10,00)"},
        {u"1A", u"I.R.R.F. (força a retenção de valores menores que R$ 10,00)"},
        {u"13", u"Salário Família"},
        {u"14", u"Fundo de Garantia por Tempo de Serviço"},
        {u"15", u"Faltas p/ Horas Normal"},
        {u"16", u"Faltas p/ Dias Normal"},
        {u"17", u"Aulistas"},
        {u"18", u"Prêmios  (Anuênio, Biênio, Triênio)"},
        {u"19", u"1/3 Constitucional de Férias"},
        {u"20", u"Abono Pecuniário"},
        {u"2A", u"1/3 sobre Abono Pecuniário"},
        {u"21", u"Vale Transporte"},
        {u"22", u"Cálculo de pensão (percentual fixo)"},
        {u"23", u"Cálculo de pensão (valor digitado)"},
        {u"24", u"Arredondamento"},
        {u"26", u"D.S.R. Horista"},
        {u"30", u"Adiantamento salário mês"},
        {u"35", u"Adiantamento 13º Salário"},
        {u"36", u"Reflexos s/ Horas Adicionais"},
        {u"60", u"Cálculo de Anuênio (percentual fixo)"},
        {u"61", u"Cálculo de Biênio (percentual fixo)"},
        {u"62", u"Cálculo de Triênio (percentual fixo)"},
        {u"63", u"Cálculo de Quinquenio (percentual fixo)"},
        {u"70", u"Rescisão: 13º Salário"},
        {u"7B", u"Rescisão: 13º Salário - 1/12 do Aviso Indenizado"},
        {u"71", u"Rescisão: Férias Vencidas"},
        {u"72", u"Rescisão: Férias Proporcionais"},
        {u"73", u"Rescisão: Adic. 1/3 de Férias"},
        {u"75", u"Rescisão: Saldo de Salário"},
        {u"77", u"Rescisão: Aviso Prévio Trabalhado"},
        {u"78", u"Rescisão: Aviso Prévio Indenizado"},
        {u"79", u"Rescisão: Multa de 40% s/ Saldo de Fgts + 10% Cont. Social - CEF"},
        {u"80", u"Rescisão: Multa de 20% s/ Saldo de Fgts - CEF"},
        {u"81", u"Rescisão: Multa de 40% s/ Fgts da Rescisão + 10% Cont. Social"},
        {u"82", u"Rescisão: Multa de 20% s/ Fgts da Rescisão"},
        {u"84", u"Rescisão: INSS s/ 13º Salário"},
        {u"85", u"Rescisão: IRRF s/ 13º Salário (não retém valores menores que R$ 10,00)"},
        {u"86", u"Rescisão: IRRF s/ Férias (não retém valores menores que R$ 10,00)"},
        {u"87", u"Rescisão: IRRF s/ Salários (não retém valores menores que R$ 10,00)"},
        {u"90", u"Total Proventos"},
        {u"91", u"Total Descontos"},
        {u"93", u"Líquido a receber"},
    });
    return lista;
}

// Derived from the monthly list: 58 routines less the 12 codes in `fora` leave 46. A routine added
// to the monthly list is also printed unless its code goes into `fora`, and the test that expects
// 46 rows then changes too.
const std::vector<RotinaCalculo> &RotinasCalculoImpressas()
{
    static const std::vector<RotinaCalculo> lista = [] {
        // A lista impressa é anterior a estas rotinas.
        const std::set<QString> fora = {QStringLiteral("0A"), QStringLiteral("A6"), QStringLiteral("9A"),
                                        QStringLiteral("9B"), QStringLiteral("1A"), QStringLiteral("2A"),
                                        QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("7B"),
                                        QStringLiteral("85"), QStringLiteral("86"), QStringLiteral("87")};
        std::vector<RotinaCalculo> impressas;
        // `r` is a copy on purpose: its description may be rewritten below, and the shared monthly
        // list must keep its own text.
        for (RotinaCalculo r : RotinasCalculoMensal()) {
            if (fora.count(r.codigo))
                continue;
            // Only the description is replaced; code and position stay. For example, "79" loses
            // the "+ 10% Cont. Social" part but still comes between "78" and "80".
            if (r.codigo == u"12")
                r.descricao = QStringLiteral("I.R.R.F.");
            else if (r.codigo == u"18")
                r.descricao = QStringLiteral("Prêmios  (Anuênio, Triênio)");
            else if (r.codigo == u"79")
                r.descricao = QStringLiteral("Rescisão: Multa de 40% s/ Saldo de Fgts - CEF");
            else if (r.codigo == u"81")
                r.descricao = QStringLiteral("Rescisão: Multa de 40% s/ Fgts da Rescisão");
            impressas.push_back(r);
        }
        return impressas;
    }();
    return lista;
}

// The code has to come first, since CodigoDaLinhaRotina recovers it from the start of the line.
// With two characters of code and five of separator, the description begins at index 7.
QString LinhaRotina(const RotinaCalculo &rotina)
{
    return rotina.codigo + QStringLiteral("  -  ") + rotina.descricao;
}

// Builds a new list on each call; line i belongs to element i of RotinasCalculoMensal.
QStringList LinhasRotinas()
{
    QStringList linhas;
    for (const RotinaCalculo &r : RotinasCalculoMensal())
        linhas << LinhaRotina(r);
    return linhas;
}

// Undoes LinhaRotina: "0A  -  Valor fixo..." gives "0A". Text shorter than two characters comes
// back whole, and nothing checks that the result is a known code; RotinaDeCodigo does that.
QString CodigoDaLinhaRotina(const QString &linha)
{
    return linha.left(2);
}

// Linear search over the monthly list, so it also finds routines left out of the printed one, such
// as "0A". The pointer refers to the static list and must not be deleted.
const RotinaCalculo *RotinaDeCodigo(const QString &codigo)
{
    for (const RotinaCalculo &r : RotinasCalculoMensal())
        if (r.codigo == codigo)
            return &r;
    return nullptr;
}

} // namespace folha::verbas
