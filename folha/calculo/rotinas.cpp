// Os passos das rotinas de pagamento (salário, valores digitados, horas, dias,
// quantidades, percentuais, repouso, contribuição sindical, faltas, prêmios,
// transporte, arredondamento, adiantamento, reflexos e totais) e a escolha do passo
// pela rotina da verba em cada motor.
#include "folha/calculo/motorinterno.h"

#include "common/tabelas/camposfolha.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace folha::calculo {

namespace campos = folha::campos;
using platform::db::Table;

namespace {

// Exact, case-sensitive match of a routine code against a short list. An empty code matches none
// of the lists used here, so a verba without a routine falls through the choices below.
bool Em(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

// The routine codes that get a reference step in each motor. The sets are built on the first call,
// live as long as the program and are handed out by reference. The differences matter further
// down: "00" is absent from the rescission and from the first 13º parcel, "9B" exists only in the
// monthly set, and "2A" only in the férias set.
const std::set<QString> &RotinasComReferencia(Motor motor)
{
    static const auto monta = [](std::initializer_list<const char *> l) {
        std::set<QString> s;
        for (const char *c : l)
            s.insert(QString::fromLatin1(c));
        return s;
    };
    static const std::set<QString> mensal = monta({"00", "06", "01", "23", "0A", "02", "03", "04", "05", "22", "60",
                                                   "61", "62", "63", "07", "A6", "09", "9A", "9B", "11", "12", "1A",
                                                   "13", "14", "15", "16", "17", "18", "21", "24", "26", "30", "36",
                                                   "90", "91", "93"});
    static const std::set<QString> semanal =
        monta({"00", "06", "01", "23", "0A", "02", "03", "04", "05", "22", "60", "61", "62", "63", "07", "A6", "09",
               "11", "12", "13", "14", "15", "16", "17", "18", "21", "24", "26", "30", "36", "90", "91", "93"});
    static const std::set<QString> ferias = monta({"00", "06", "01", "23", "35", "0A", "02", "03", "04", "05", "22",
                                                   "60", "61", "62", "63", "07", "A6", "09", "9A", "11", "12", "1A",
                                                   "13", "14", "15", "16", "17", "18", "19", "20", "2A", "21", "24",
                                                   "26", "36", "90", "91", "93"});
    static const std::set<QString> rescisao = monta(
        {"01", "23", "0A", "02", "03", "04", "05", "22", "60", "61", "62", "63", "06", "07", "A6", "09", "9A", "11",
         "84", "12", "1A", "85", "86", "87", "13", "14", "15", "16", "17", "18", "19", "20", "21", "24", "26", "30",
         "36", "90", "91", "93", "35", "70", "7B", "71", "72", "73", "75", "77", "78", "79", "80", "81", "82"});
    static const std::set<QString> decimo1 =
        monta({"35", "06", "0A", "01", "23", "02", "03", "04", "05", "22", "60", "61", "62", "63", "07", "12", "1A",
               "14", "17", "18", "24", "26", "36", "90", "91", "93"});
    static const std::set<QString> decimo2 =
        monta({"00", "06", "35", "01", "23", "0A", "02", "03", "04", "05", "22", "60", "61", "62", "63", "07", "11",
               "12", "1A", "14", "17", "18", "24", "26", "36", "90", "91", "93"});
    switch (motor) {
    case Motor::CalcVerb: return mensal;
    case Motor::CalcVrbM: return semanal;
    case Motor::CalcFeri: return ferias;
    case Motor::CalcResc: return rescisao;
    case Motor::CalcDeci: return decimo1;
    case Motor::CalcDec2: return decimo2;
    }
    // Reached only by a motor value outside the enumeration; the monthly set then serves as the
    // default.
    return mensal;
}

} // namespace

// The single gate for reference steps: referencia() tests it before anything else and TemCalculo()
// builds on it, so a new routine must enter the set of its motor before any branch can run.
bool MotorCalculo::TemReferencia(Motor motor, const QString &codigo)
{
    return RotinasComReferencia(motor).count(codigo) > 0;
}

// Wider than TemReferencia(): the codes listed here are calculated in the two 13º motors although
// referencia() refuses them, so for them no proposal is made and no base is set before calcular()
// runs.
bool MotorCalculo::TemCalculo(Motor motor, const QString &codigo)
{
    if (TemReferencia(motor, codigo))
        return true;
    // As rotinas só de cálculo dos dois motores do 13º salário.
    if (motor == Motor::CalcDeci)
        return Em(codigo, {"09", "11", "13", "15", "16", "21"});
    if (motor == Motor::CalcDec2)
        return Em(codigo, {"09", "13", "15", "16", "21"});
    return false;
}

// ---------------------------------------------------------------------------------------
// Escolha do passo

bool MotorCalculo::Estado::referencia(const QString &c, QString &p)
{
    // A refused code returns false with `p` and the line untouched. For an accepted one the chosen
    // step fills `p` with the proposed answer and, as a side effect, usually sets the base and the
    // question texts that calcular() relies on afterwards.
    if (!TemReferencia(motor, c))
        return false;
    const bool resc = motor == Motor::CalcResc;
    // In the rescission and in the first 13º parcel only "06" gets here, because their sets do not
    // contain "00".
    if (Em(c, {"00", "06"})) {
        if (resc)
            p = ref71(false);
        else if (motor == Motor::CalcDeci)
            p = ref35Decimo();
        else if (motor == Motor::CalcDec2)
            p = ref00Decimo2();
        else if (motor == Motor::CalcFeri)
            p = ref00Ferias();
        else
            p = ref00();
    } else if (Em(c, {"01", "23"}) || (c == QStringLiteral("35") && motor == Motor::CalcFeri)) {
        // In the férias motor "35" is just a typed value. It has to be caught here, ahead of the
        // later "35" branch, whose last alternative would otherwise treat it as the second 13º
        // parcel.
        p = ref01();
    } else if (c == QStringLiteral("0A")) {
        // The zero proposed here is only for show: calcular() ignores the answer to "0A" and takes
        // the fixed value of the verba.
        base(0.0);
        textos(QStringLiteral("Verba: "), QStringLiteral("Informações em reais - R$"));
        p = QStringLiteral("0");
    } else if (c == QStringLiteral("02")) {
        p = ref02();
    } else if (c == QStringLiteral("03")) {
        p = ref03();
    } else if (c == QStringLiteral("04")) {
        textos(QStringLiteral("Verba: "), QStringLiteral("Informações em Quantidades"));
        // The base is not set in this step; it comes from the unit value asked in
        // calcSegundaPergunta(). The rescission and the first 13º parcel start from a blank
        // answer, the others from the reference already on the line.
        p = resc || motor == Motor::CalcDeci ? QString() : L().referencia;
    } else if (Em(c, {"05", "22", "60", "61", "62", "63"})) {
        p = ref05();
    } else if (Em(c, {"07", "A6"})) {
        p = ref07();
    } else if (c == QStringLiteral("09")) {
        p = ref09();
    } else if (c == QStringLiteral("9A")) {
        p = ref9A();
    } else if (c == QStringLiteral("9B")) {
        p = ref9B();
    } else if (Em(c, {"11", "84"})) {
        p = motor == Motor::CalcFeri ? ref11Ferias() : ref11();
    } else if (Em(c, {"12", "1A", "85", "86", "87"})) {
        p = refIRRF(c);
    } else if (c == QStringLiteral("13")) {
        p = ref13();
    } else if (c == QStringLiteral("14")) {
        p = ref14();
    } else if (c == QStringLiteral("15")) {
        p = ref15();
    } else if (c == QStringLiteral("16")) {
        p = ref16();
    } else if (c == QStringLiteral("17")) {
        textos(QStringLiteral("Verba: "), QStringLiteral("Informações em qtde. p/ cálc. automático"));
        p.clear();
    } else if (c == QStringLiteral("18")) {
        p = ref18();
    } else if (Em(c, {"19", "20", "2A"})) {
        // The rescission uses the same arguments for "19" and "20". In the férias motor "19"
        // passes false and 3, "20" passes true and 3, and "2A" passes true and 9.
        if (resc)
            p = refTerco(false, 3);
        else if (c == QStringLiteral("19"))
            p = refTerco(false, 3);
        else
            p = refTerco(true, c == QStringLiteral("20") ? 3 : 9);
    } else if (c == QStringLiteral("21")) {
        p = ref21();
    } else if (c == QStringLiteral("24")) {
        p = ref24();
    } else if (c == QStringLiteral("26")) {
        p = ref26();
    } else if (c == QStringLiteral("30")) {
        p = ref30();
    } else if (c == QStringLiteral("35")) {
        // The férias motor never arrives here, as its "35" was taken by the typed value branch
        // above, so the last alternative belongs to the second parcel alone.
        p = resc ? ref35Rescisao() : (motor == Motor::CalcDeci ? ref35Decimo() : ref35Decimo2());
    } else if (c == QStringLiteral("36")) {
        p = ref36();
    } else if (c == QStringLiteral("90")) {
        p = refTotal(ctx.TotalProventos);
    } else if (c == QStringLiteral("91")) {
        p = refTotal(ctx.TotalDescontos);
    } else if (c == QStringLiteral("93")) {
        p = refTotal(ctx.Liquido);
    } else if (Em(c, {"70", "7B"})) {
        p = ref70(c == QStringLiteral("7B"));
    } else if (c == QStringLiteral("71")) {
        p = ref71(false);
    } else if (c == QStringLiteral("72")) {
        p = ref71(true);
    } else if (c == QStringLiteral("73")) {
        p = ref73();
    } else if (Em(c, {"75", "77", "78"})) {
        p = ref75();
    } else if (Em(c, {"79", "80", "81", "82"})) {
        p = ref79();
    } else {
        // Every code of the sets has a branch above. This exit is met only when a code is added to
        // a set without a step, and the caller then sees it as having no reference.
        return false;
    }
    return true;
}

// Turns the confirmed answer into the value of the line. It runs after referencia(), since most
// branches multiply by the base left there. Where the answer is the reference, it is stored first
// and then read back through refLinha(), so these two calls cannot be swapped. A code without
// calculation leaves the line as it is.
void MotorCalculo::Estado::calcular(const QString &c)
{
    if (!TemCalculo(motor, c))
        return;
    const bool resc = motor == Motor::CalcResc;
    if (Em(c, {"00", "06"})) {
        if (resc)
            calcRefVezesBase();
        else if (motor == Motor::CalcDeci)
            calc35Decimo();
        else if (motor == Motor::CalcDec2)
            calc00Decimo2();
        else
            calc00();
    } else if (Em(c, {"01", "23"}) || (c == QStringLiteral("35") && motor == Motor::CalcFeri)) {
        calcValorResposta();
    } else if (c == QStringLiteral("0A")) {
        valor(V().valorFixo);
    } else if (Em(c, {"02", "03", "09", "9A", "9B", "15", "16", "36", "71"})) {
        // These routines differ only in the base their reference step prepares (an hour, a day, a
        // thirtieth of a total); the calculation itself is the same product for all of them.
        calcRefVezesBase();
    } else if (c == QStringLiteral("04")) {
        calcSegundaPergunta(false);
    } else if (c == QStringLiteral("17")) {
        calcSegundaPergunta(true);
    } else if (Em(c, {"05", "22"})) {
        calc05();
    } else if (Em(c, {"60", "61", "62", "63"})) {
        static const int dias[] = {365, 730, 1095, 1825};
        // The last digit of the code picks the period: "60" is 365 days, "61" 730, "62" 1095 and
        // "63" 1825, that is 1, 2, 3 and 5 years. The test above keeps the index within 0 to 3; a
        // further code needs a further entry.
        calc60(dias[c.right(1).toInt()]);
    } else if (Em(c, {"07", "A6"})) {
        calc07();
    } else if (Em(c, {"11", "84"})) {
        if (motor == Motor::CalcFeri) {
            calc11Ferias();
        } else if (motor == Motor::CalcDeci) {
            // 1ª parcela: sem tabela nem teto; a alíquota é a resposta.
            referenciaLinha(ctx.Resposta);
            // The base has to be stored before the next line reads it back. With a base of 1000
            // and an answer of 8 the value is 80.
            base(ctx.BaseINSS);
            valor(baseLinha() / 100 * refLinha());
        } else {
            calc11();
        }
    } else if (Em(c, {"12", "1A", "85", "86", "87"})) {
        calcIRRF(c);
    } else if (c == QStringLiteral("13")) {
        calc13();
    } else if (c == QStringLiteral("14")) {
        referenciaLinha(ctx.Resposta);
        valor(baseLinha() / 100 * refLinha());
    } else if (c == QStringLiteral("18")) {
        calc18();
    } else if (c == QStringLiteral("21")) {
        calcPercentualBase();
    } else if (c == QStringLiteral("24")) {
        // The answer is already the amount in reais, so nothing is multiplied and the base is
        // cleared.
        valor(resposta());
        base(0.0);
    } else if (c == QStringLiteral("26")) {
        calc26();
    } else if (Em(c, {"30", "90", "91", "93"})) {
        valor(resposta());
    } else if (Em(c, {"19", "20", "2A", "73"})) {
        // The value is the confirmed amount. For "19", "20" and "2A" any old reference is wiped so
        // that it does not stand beside an amount it did not produce; "73" keeps the reference it
        // has.
        if (c != QStringLiteral("73"))
            referenciaLinha(QString());
        valor(resposta());
    } else if (c == QStringLiteral("35")) {
        if (resc)
            calc35Rescisao();
        else if (motor == Motor::CalcDeci)
            calc35Decimo();
        else {
            referenciaLinha(ctx.Resposta);
            // Rounded to cents with the half going to the even cent, so an answer of 10,125 is
            // kept as 10,12.
            valor(ArredondarDuasCasas(MoedaDe(resposta())));
        }
    } else if (c == QStringLiteral("72")) {
        calc72();
    } else if (Em(c, {"70", "7B"})) {
        calc70();
    } else if (Em(c, {"75", "77", "78"})) {
        referenciaLinha(ctx.Resposta);
        // With any other salary type only the reference changes and the value stays as it was.
        if (Em(func.tipoSalario, {"1", "2", "3", "4", "5"}))
            valor(refLinha() * baseLinha());
    } else if (Em(c, {"79", "80", "81", "82"})) {
        // A blank answer is stored as an explicit "0", so the line shows a zero percentage and its
        // value becomes zero.
        referenciaLinha(ctx.Resposta.isEmpty() ? QStringLiteral("0") : ctx.Resposta);
        valor(baseLinha() / 100 * refLinha());
    }
}

// ---------------------------------------------------------------------------------------
// Blocos comuns

Moeda MotorCalculo::Estado::reservatorio(const QString &incidir, bool &achou) const
{
    // Only two-character codes from "01" to "10" name a reservoir: "01" is index 0 and "10" is
    // index 9, while "1", "00" and "11" are refused. `achou` tells a refused code from a reservoir
    // that holds zero. Reservatorio() in ordemcalculo.cpp applies the same rule to order the
    // lines, so both must change together.
    bool ok = false;
    const int n = incidir.toInt(&ok);
    achou = ok && incidir.size() == 2 && n >= 1 && n <= 10;
    return achou ? ctx.Reservatorio[static_cast<size_t>(n - 1)] : Moeda();
}

// With a refused code the base is not touched, which is why steps such as ref02() and ref05() set
// it to zero beforehand.
void MotorCalculo::Estado::baseReservatorio()
{
    bool achou = false;
    const Moeda r = reservatorio(V().incidir, achou);
    if (achou)
        base(r);
}

// Gives false, with the base untouched, when the table is closed, the search fails or the
// competência has no row. ref02() and ref05() ignore the result and are then left with the zero
// base they started from.
bool MotorCalculo::Estado::baseSalarioMinimo()
{
    Table *m = t.TabSalMin;
    if (!m || !m->isActive())
        return false;
    // The search places the table on the row it finds, and the field read below depends on that
    // position. A failed search and a search without a match are separate outcomes, and both must
    // stop here.
    auto achou = m->locate(campos::Competencia, {competencia()});
    if (!achou.ok() || !*achou)
        return false;
    base(m->field(campos::Salario_Minimo).asCurrency());
    return true;
}

// Quantity times unit base: an answer of 30 over a daily base of 50 gives 1500.
void MotorCalculo::Estado::calcRefVezesBase()
{
    referenciaLinha(ctx.Resposta);
    valor(refLinha() * baseLinha());
}

// The reference is a percentage here: an answer of 5 over a base of 2000 gives 100.
void MotorCalculo::Estado::calcPercentualBase()
{
    referenciaLinha(ctx.Resposta);
    valor(baseLinha() / 100 * refLinha());
}

void MotorCalculo::Estado::calcValorResposta() { valor(resposta()); }

// Proposes a running total of the pass for confirmation. The figure is right only after every line
// that adds to it has been calculated, which is what ordemDeCalculo() arranges.
QString MotorCalculo::Estado::refTotal(Moeda total)
{
    base(0.0);
    textos(QStringLiteral("Confirmação. Verba: "), QStringLiteral("Informação em reais - R$"));
    return TextoNumero(total);
}

// ---------------------------------------------------------------------------------------
// 00 e 06: salário e salário-maternidade

QString MotorCalculo::Estado::ref00()
{
    // Finds the stretch of the competência that earns salary. It starts from the admission and
    // dismissal dates, is shortened by férias, then clipped to the month and counted in commercial
    // days or converted to hours.
    const QString comp = competencia();
    const QDate primeiro = primeiroDia(), ultimo = UltimoDiaCompetencia(comp);
    QDate inicio = func.admissao, fim = func.demissao;
    bool corte = false;
    QString pgde, pga;
    // Writes a date as "MM/AA" with leading zeros so that it can be compared as text with the
    // competência: 05/03/2024 becomes "03/24".
    auto compDe = [](QDate d) {
        return QStringLiteral("%1/%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    };
    // Several férias rows may touch the same month, and each may move a different end. One ending
    // on the 10th moves the start to the 11th and another beginning on the 21st moves the end to
    // the 20th. The reminder text keeps only the last row that matched.
    for (const QVariantList &ferias : linhasDoFuncionario(cacheFerias, t.CFerias, campos::Codigo_do_Funcionario,
                                                          {campos::PGDE, campos::PGA}, func.codigo)) {
        // The positions follow the field list requested above: 0 is PGDE and 1 is PGA. A row
        // lacking either date is skipped.
        const QDate de = ferias[0].toDate(), a = ferias[1].toDate();
        if (!de.isValid() || !a.isValid())
            continue;
        const bool deNaComp = compDe(de) == comp, aNaComp = compDe(a) == comp;
        // Férias that cross the end of the month stop the salary on the day before they begin. In
        // the month where they finish, the branch below starts it on the day after. For 16/04 to
        // 15/05, April ends on the 15th and May starts on the 16th.
        if (deNaComp && !aNaComp) {
            fim = de.addDays(-1);
        } else if (aNaComp && !deNaComp) {
            inicio = a.addDays(1);
        } else if (deNaComp && aNaComp) {
            if (a >= ultimo)
                fim = de.addDays(-1);
            else
                inicio = a.addDays(1);
        } else {
            continue;
        }
        corte = true;
        pgde = de.toString(QStringLiteral("dd/MM/yyyy"));
        pga = a.toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (motor == Motor::CalcVrbM) {
        // Na semanal as férias só mudam o lembrete; a proposta é o intervalo.
        if (tipo134())
            base(S() / 30);
        else if (Em(func.tipoSalario, {"2", "5"}))
            base(S());
        textos(QStringLiteral("Verba: "), corte ? QStringLiteral("Lembrete: férias de ") + pgde.left(5)
                                                       + QStringLiteral(" a ") + pga.left(5)
                                                 : QStringLiteral("Informações p/ cálculo automático"));
        const double ini = numero(t.PagC->field(campos::DiaInic).asString());
        const double fin = numero(t.PagC->field(campos::DiaFinl).asString());
        // Both ends count, hence the plus one: days 1 to 7 propose "7,00".
        return TextoProposta(fin - ini + 1);
    }
    // An invalid or earlier start becomes the first day of the month, and the end is limited in
    // the same way below. A start after the month or an end before it is deliberately not pulled
    // inside, so the day count turns negative and is then cut to zero.
    if (!inicio.isValid() || primeiro > inicio)
        inicio = primeiro;
    if (!fim.isValid() || fim > ultimo)
        fim = ultimo;
    double q = 0;
    // For any other situation the proposal stays at zero days, although the base and the texts are
    // still set.
    if (Em(func.situacao, {"01", "05"})) {
        // O fim antes do início (admitido depois do mês, demitido antes dele, férias
        // que cobrem o mês) não deixa dia nenhum: nada de salário, não o mês inteiro.
        const int dias = std::max(DiferencaEntreDatas(true, comp, inicio, fim), 0);
        if (Em(func.tipoSalario, {"1", "3", "4", "5"})) {
            q = dias;
            if (q > 31)
                q = 30;
        } else if (func.tipoSalario == QStringLiteral("2")) {
            // Dias zero ficam zero: o horista sem dias no mês não recebe um dia.
            const int d = dias;
            // The monthly hours are spread over 30 days: with 220 hours and 15 days the proposal
            // is 110 hours. The lines below cap it at 220, so a 240-hour month of 30 days also
            // proposes 220.
            q = MoedaDe(horasMensais() / 30 * d).toDouble();
            if (q > 220 || q < 0)
                q = 220;
        }
    }
    // The base is the price of one unit of the proposal. A monthly salary of 3000 gives 100 per
    // day, while for types "2" and "5" the salary is already the price of the hour or of the day.
    if (tipo134())
        base(S() / 30);
    else if (Em(func.tipoSalario, {"2", "5"}))
        base(S());
    textos(QStringLiteral("Verba: "), corte ? QStringLiteral("Lembrete: férias de ") + pgde.left(5)
                                                   + QStringLiteral(" a ") + pga.left(5)
                                             : QStringLiteral("Informações p/ cálculo automático"));
    return TextoProposta(q);
}

void MotorCalculo::Estado::calc00()
{
    referenciaLinha(ctx.Resposta);
    valor(refLinha() * baseLinha());
    // A full month pays the exact salary instead of the product. With a daily base of four places,
    // 1000 / 30 is 33,3333 and 30 times that is 999,999. The test must come after the general
    // calculation, whose value it replaces.
    if (motor == Motor::CalcVerb && func.tipoSalario == QStringLiteral("1") && refLinha() == 30)
        valor(S());
}

// ---------------------------------------------------------------------------------------
// 01 e 23: valor digitado

QString MotorCalculo::Estado::ref01()
{
    base(0.0);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em reais - R$"));
    // O valor que a linha tinha antes do recálculo zerá-la: um valor digitado ou uma
    // média não se perdem ao recalcular.
    const Moeda anterior = L().valorAnterior.value_or(L().valor);
    // The monthly and weekly motors propose even a zero amount, shown as "0"; the others leave the
    // answer blank when there was no earlier value.
    if (motor == Motor::CalcVerb || motor == Motor::CalcVrbM)
        return TextoNumero(anterior);
    return anterior == Moeda() ? QString() : TextoNumero(anterior);
}

// ---------------------------------------------------------------------------------------
// 02 e 03: horas e dias

QString MotorCalculo::Estado::ref02()
{
    // Builds the price of one hour in two stages: the table code of the verba chooses an amount,
    // then the salary type turns that amount into an hourly rate with the percentage applied. An
    // unknown table code leaves a zero base.
    base(0.0);
    const QString tc = V().codigoTabela;
    if (tc == QStringLiteral("001"))
        baseReservatorio();
    else if (tc == QStringLiteral("005"))
        baseSalarioMinimo();
    else if (tc == QStringLiteral("006"))
        base(S());
    // In these motors the totals are put in the base before the hourly conversion and are
    // therefore divided by the hours as well. The monthly motor applies them after it, so there
    // the base ends as the whole total. The weekly motor does not use them.
    const bool totaisAntes = motor == Motor::CalcFeri || motor == Motor::CalcResc || motor == Motor::CalcDeci
        || motor == Motor::CalcDec2;
    const bool com010 = motor == Motor::CalcFeri || motor == Motor::CalcResc;
    auto totais = [&](bool incluir010) {
        if (tc == QStringLiteral("008"))
            base(ctx.TotalProventos);
        else if (tc == QStringLiteral("009"))
            base(ctx.TotalDescontos);
        else if (tc == QStringLiteral("010") && incluir010)
            base(ctx.TotalProventos - ctx.ValorSalarioFamilia);
    };
    if (totaisAntes)
        totais(com010);
    // Read only now, so that it picks up whichever base was chosen above.
    const double b = baseLinha();
    const double p = percentual();
    if (tipo134()) {
        // A base of 2200 over 220 hours at 150 per cent gives 15 an hour. The monthly motor also
        // rounds the rate to cents before it is multiplied: 1000 over 220 hours at 150 per cent is
        // 6,82.
        const double hora = dividir(b, horasMensais()) * p / 100;
        if (motor == Motor::CalcVerb)
            base(ArredondarDuasCasas(MoedaDe(hora)));
        else
            base(hora);
    } else if (func.tipoSalario == QStringLiteral("2")) {
        base(b / 100 * p);
    } else if (func.tipoSalario == QStringLiteral("5")) {
        base(dividir(b, horasDiarias()) / 100 * p);
    }
    if (motor == Motor::CalcVerb)
        totais(true);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em horas (em decimal)"));
    return motor == Motor::CalcResc || motor == Motor::CalcDeci ? QString() : L().referencia;
}

QString MotorCalculo::Estado::ref03()
{
    // Price of one day with the percentage applied, always from the salary and never from the
    // table code. An hourly wage of 10 with 8 daily hours at 100 per cent gives 80.
    base(0.0);
    const double p = percentual();
    if (tipo134())
        base(S() / 30 / 100 * p);
    else if (func.tipoSalario == QStringLiteral("2"))
        base(S() * horasDiarias() / 100 * p);
    else if (func.tipoSalario == QStringLiteral("5"))
        base(S() / 100 * p);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em dias (em decimal)"));
    return motor == Motor::CalcResc || motor == Motor::CalcDeci ? QString() : L().referencia;
}

void MotorCalculo::Estado::calcSegundaPergunta(bool aulista)
{
    // The first answer, the quantity, is stored before the second question is put, so it remains
    // on the line even if that question gets no answer.
    referenciaLinha(ctx.Resposta);
    auto unitario = perguntar(QStringLiteral("Vlr. unitário em reais - R$"),
                                       ctx.TextoPergunta + L().descricao, QString());
    // No answer at all ends the step with base and value unchanged. A blank answer is different:
    // it counts as a unit value of zero.
    if (!unitario)
        return;
    const double u = unitario->trimmed().isEmpty() ? 0.0 : numero(*unitario);
    base(u);
    // For "17" the percentage of the verba also applies to the unit value: 10 units at 20,00 with
    // 50 per cent give 100, where "04" would give 200.
    if (aulista)
        valor(refLinha() * (baseLinha() / 100 * percentual()));
    else
        valor(refLinha() * baseLinha());
}

// ---------------------------------------------------------------------------------------
// 05, 22 e 60 a 63: percentuais

QString MotorCalculo::Estado::ref05()
{
    // calc05() and calc60() test the same condition and return early, so the amount confirmed here
    // is not recalculated. The three tests must stay alike.
    if (motor == Motor::CalcDec2 && L().valor != Moeda()) {
        // Uma média (ou um valor já calculado) fica: só se confirma.
        textos(QStringLiteral("Verba: "), QStringLiteral("Confirmação do valor da média obtida"));
        return TextoNumero(L().valor);
    }
    base(0.0);
    const QString tc = V().codigoTabela;
    if (tc == QStringLiteral("001")) {
        baseReservatorio();
    } else if (tc == QStringLiteral("005")) {
        baseSalarioMinimo();
    } else if (tc == QStringLiteral("006")) {
        if (motor == Motor::CalcVerb || motor == Motor::CalcVrbM) {
            if (tipo134()) {
                base(S());
            } else if (Em(func.tipoSalario, {"2", "5"})) {
                postar(L());
                // The rate becomes the pay of the period through the reference of the first line:
                // 10 an hour with 220 hours gives 2200. The first line must therefore be
                // calculated earlier, which Leituras() ensures by marking table "006" as reading
                // it.
                base(S() * numero(linhas.front().referencia));
            }
        } else if (motor == Motor::CalcFeri) {
            // Here the base is a full month for every salary type, because calc05() later reduces
            // it to the share of the férias.
            if (tipo134())
                base(S());
            else if (func.tipoSalario == QStringLiteral("2"))
                base(S() * horasMensais());
            else if (func.tipoSalario == QStringLiteral("5"))
                base(S() * 30);
        } else {
            // Rescisão e 13º: o percentual da remuneração do mês, também do horista e
            // do diarista (não da hora ou da diária).
            base(remuneracaoMes());
        }
    }
    // The weekly motor and the rescission do not take the totals as base, and the first 13º parcel
    // does not take "010". In those cases the base remains zero.
    const bool com008 = motor == Motor::CalcVerb || motor == Motor::CalcFeri || motor == Motor::CalcDeci
        || motor == Motor::CalcDec2;
    const bool com010 = com008 && motor != Motor::CalcDeci;
    if (com008 && tc == QStringLiteral("008"))
        base(ctx.TotalProventos);
    else if (com008 && tc == QStringLiteral("009"))
        base(ctx.TotalDescontos);
    else if (com010 && tc == QStringLiteral("010"))
        base(ctx.TotalProventos - ctx.ValorSalarioFamilia);
    textos(QStringLiteral("Verba: "), QStringLiteral("Confirmação de percentual fixo"));
    return V().percentual;
}

void MotorCalculo::Estado::calc05()
{
    if (motor == Motor::CalcFeri) {
        // Nas férias o percentual é tomado sobre os dias de férias da primeira linha.
        const double dias = numero(linhas.front().referencia);
        referenciaLinha(ctx.Resposta);
        // The base is brought down to one day, or to one hour for type "2", and multiplied by the
        // first line's reference. With 3000, 20 days and 10 per cent the value is 200.
        if (Em(func.tipoSalario, {"1", "3", "4", "5"}))
            valor(baseLinha() / 30 * dias / 100 * refLinha());
        else if (func.tipoSalario == QStringLiteral("2"))
            valor(dividir(baseLinha(), horasMensais()) * dias / 100 * refLinha());
        return;
    }
    if (motor == Motor::CalcDec2) {
        if (L().valor != Moeda())
            return;
        const int meses = mesesDoAno();
        referenciaLinha(ctx.Resposta);
        // One twelfth of the base for each month counted in the year: 3000 with 6 months and 10
        // per cent gives 150.
        valor(baseLinha() / 12 * meses / 100 * refLinha());
        return;
    }
    calcPercentualBase();
}

void MotorCalculo::Estado::calc60(int dias)
{
    if (motor == Motor::CalcDec2 && L().valor != Moeda())
        return;
    if (!func.admissao.isValid())
        return;  // sem admissão não há anos de casa: a linha fica como está
    // Only complete periods count: 800 days of service make 2 periods of 365 days but 1 of 730.
    // With 2 periods, a base of 2000 and 5 per cent the value is 200. Someone admitted during the
    // month has none.
    const double n = std::trunc(static_cast<double>(func.admissao.daysTo(primeiroDia())) / dias);
    referenciaLinha(ctx.Resposta);
    valor(n * baseLinha() / 100 * refLinha());
}

// ---------------------------------------------------------------------------------------
// 07 e A6: descanso semanal remunerado

QString MotorCalculo::Estado::ref07()
{
    // With "00" the rest pay follows the value of the first line, which must already be
    // calculated, and only in the monthly and weekly motors. Any other code means a reservoir, and
    // if that code is refused the line keeps the base it had.
    const QString inc = V().incidir;
    if (inc == QStringLiteral("00")) {
        if (motor == Motor::CalcVerb || motor == Motor::CalcVrbM)
            base(linhas.front().valor);
        else
            base(0.0);
    } else {
        baseReservatorio();
    }
    textos(QStringLiteral("Verba: "), QStringLiteral("Dias de Repouso"));
    return TextoNumero(setupNumero(campos::Numero_de_Dom_Fer));
}

void MotorCalculo::Estado::calc07()
{
    referenciaLinha(ctx.Resposta);
    // The base is divided by the working days of the setup to get one day, then multiplied by the
    // rest days: 2600 over 26 days with 4 rest days gives 400.
    valor(dividir(baseLinha(), setupNumero(campos::Numero_Dias_Uteis)) * refLinha());
}

// ---------------------------------------------------------------------------------------
// 09, 9A e 9B: contribuição sindical

QString MotorCalculo::Estado::ref09()
{
    base(0.0);
    const QString tc = V().codigoTabela;
    // The weekly motor ignores the table code and always takes one day of salary. Elsewhere that
    // happens only for "006", while "001" uses the reservoir.
    const bool porTipo = motor == Motor::CalcVrbM || tc == QStringLiteral("006");
    if (tc == QStringLiteral("001") && motor != Motor::CalcVrbM)
        baseReservatorio();
    else if (porTipo) {
        if (tipo134())
            base(S() / 30);
        else if (func.tipoSalario == QStringLiteral("2"))
            base(S() * horasDiarias());
        else if (func.tipoSalario == QStringLiteral("5"))
            base(S());
    }
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em dias"));
    return QStringLiteral("1,0");
}

QString MotorCalculo::Estado::ref9A()
{
    // The order decides which base wins. The thirtieth of the salary is provisional and is
    // replaced when the verba names a valid reservoir. Type "2" outside table "001" uses the
    // accumulated salary base instead, and type "5" ends with its own daily rate whatever came
    // before.
    base(0.0);
    if (tipo134())
        base(S() / 30);
    if (func.tipoSalario == QStringLiteral("2") && V().codigoTabela != QStringLiteral("001")) {
        base(ctx.SalarioBase.toDouble() / 30);
    } else {
        bool achou = false;
        const Moeda r = reservatorio(V().incidir, achou);
        if (achou)
            base(r.toDouble() / 30);
    }
    if (func.tipoSalario == QStringLiteral("5"))
        base(S());
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em dias"));
    return QStringLiteral("1,0");
}

QString MotorCalculo::Estado::ref9B()
{
    // One day of the earnings without the salário-família, rounded to cents before it is
    // multiplied: 1000 gives 33,33.
    base(ArredondarDuasCasas(MoedaDe((ctx.TotalProventos - ctx.ValorSalarioFamilia).toDouble() / 30)));
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em dias"));
    return QStringLiteral("1,0");
}

// ---------------------------------------------------------------------------------------
// 15 e 16: faltas

QString MotorCalculo::Estado::ref15()
{
    // Price of one hour of absence, without any percentage: 2200 over 220 hours gives 10. ref16()
    // does the same for a whole day.
    base(0.0);
    if (tipo134())
        base(dividir(S(), horasMensais()));
    else if (func.tipoSalario == QStringLiteral("2"))
        base(S());
    else if (func.tipoSalario == QStringLiteral("5"))
        base(dividir(S(), horasDiarias()));
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em horas (em decimal)"));
    return motor == Motor::CalcFeri || motor == Motor::CalcResc ? QString() : L().referencia;
}

QString MotorCalculo::Estado::ref16()
{
    base(0.0);
    if (tipo134())
        base(S() / 30);
    else if (func.tipoSalario == QStringLiteral("2"))
        base(S() * horasDiarias());
    else if (func.tipoSalario == QStringLiteral("5"))
        base(S());
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em dias (em decimal)"));
    return motor == Motor::CalcFeri || motor == Motor::CalcResc ? QString() : L().referencia;
}

// ---------------------------------------------------------------------------------------
// 18: prêmios por tempo de casa

QString MotorCalculo::Estado::ref18()
{
    const ItemVerba &v = V();
    const QString tc = v.codigoTabela;
    const double p = percentual();
    if (motor == Motor::CalcDeci || motor == Motor::CalcDec2) {
        const QDate primeiro = VerDataStr(1, competencia().left(2).toInt(), competencia().mid(3, 2));
        // Service is measured in 30-day months, and the percentage field acts as the length of a
        // period in months. After 1500 days there are 50 months; with 24 that makes 2 whole
        // periods, so 48 months, and the proposal is 4 years.
        const double meses = static_cast<double>(func.admissao.daysTo(primeiro)) / 360 * 12;
        const double periodos = std::trunc(dividir(meses, p));
        const double n = ArredondarInteiroPar(periodos * p / 12);
        if (tc.left(3) == QStringLiteral("001")) {
            if (v.incidir == QStringLiteral("00"))
                base(0.0);
            else
                baseReservatorio();
        }
        if (tc == QStringLiteral("008"))
            base(ctx.TotalProventos);
        else if (tc == QStringLiteral("009"))
            base(ctx.TotalDescontos);
        textos(QStringLiteral("Verba: "), QStringLiteral("Informações em qtde. (em decimal)"));
        return TextoNumero(n);
    }
    const QDate primeiro = motor == Motor::CalcResc
        ? VerDataStr(1, competencia().left(2).toInt(), competencia().mid(3, 2))
        : primeiroDia();
    // Unlike the 13º branch, the part year is dropped before the periods are counted. After 900
    // days there are 2 years and thus 24 months, where the branch above would work with 30.
    const double anos = std::trunc(static_cast<double>(func.admissao.daysTo(primeiro)) / 360);
    const double periodos = std::trunc(dividir(anos * 12, p));
    double n = ArredondarInteiroPar(periodos * p / 12);
    const QString d = v.descricao.toUpper();
    // The description of the verba steers the calculation: either group of letters, found anywhere
    // in the text and in any case, turns the years into two-year or three-year units. Renaming a
    // verba can therefore change its result.
    const bool bi = d.contains(QStringLiteral("BI")), tri = d.contains(QStringLiteral("TRI"));
    // Years are first lowered to a multiple of the unit and only then divided: 5 years become 4
    // and then 2 two-year units, and 7 years become 6 and then 2 three-year units.
    if (bi && n > 0)
        while (std::fmod(n, 2.0) != 0 && n >= 1)
            n -= 1;
    if (tri && n > 0)
        while (std::fmod(n, 3.0) != 0 && n >= 1)
            n -= 1;
    if (bi && n > 0)
        n = std::trunc(n / 2);
    if (tri && n > 0)
        n = std::trunc(n / 3);
    if (motor == Motor::CalcResc) {
        if (tc == QStringLiteral("006") || (tc.left(3) == QStringLiteral("001") && v.incidir == QStringLiteral("00"))) {
            // The accumulated salary base is the fallback for salary types not handled below. The
            // others get a monthly equivalent: a daily rate of 80 with 220 monthly and 8 daily
            // hours gives 2200.
            double m = ctx.SalarioBase.toDouble();
            if (tipo134())
                m = S();
            else if (func.tipoSalario == QStringLiteral("2"))
                m = S() * horasMensais();
            else if (func.tipoSalario == QStringLiteral("5"))
                m = dividir(S() * horasMensais(), horasDiarias());
            // This also changes the shared context, so later lines that read the salary base, such
            // as "9A" for type "2", see this amount.
            ctx.SalarioBase = MoedaDe(m);
            base(m);
        } else if (tc.left(3) == QStringLiteral("001")) {
            baseReservatorio();
        }
    } else {
        if (tc == QStringLiteral("006")) {
            // Uses the salary base accumulated so far, so the salary lines have to be calculated
            // before this one.
            base(ctx.SalarioBase);
        } else if (tc.left(3) == QStringLiteral("001")) {
            if (v.incidir == QStringLiteral("00"))
                base(ctx.SalarioBase);
            else
                baseReservatorio();
        }
        if (motor != Motor::CalcVrbM) {
            if (tc == QStringLiteral("008"))
                base(ctx.TotalProventos);
            else if (tc == QStringLiteral("009"))
                base(ctx.TotalDescontos);
            else if (tc == QStringLiteral("010"))
                base(ctx.TotalProventos - ctx.ValorSalarioFamilia);
        }
    }
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em qtde. (em decimal)"));
    return TextoNumero(n);
}

void MotorCalculo::Estado::calc18()
{
    // In the two 13º motors each unit of the reference is worth one per cent of the base;
    // elsewhere it is worth the verba's percentage. A base of 1000 with 2 units gives 20 in the
    // first case and, at 5 per cent, 100 in the second.
    referenciaLinha(ctx.Resposta);
    if (motor == Motor::CalcDeci || motor == Motor::CalcDec2)
        valor(baseLinha() / 100 * refLinha());
    else
        valor(baseLinha() / 100 * percentual() * refLinha());
}

// ---------------------------------------------------------------------------------------
// 21, 24, 26, 30 e 36

QString MotorCalculo::Estado::ref21()
{
    // Sets the base before the percentage is confirmed; calcPercentualBase() then applies the
    // confirmed figure to it.
    if (V().incidir == QStringLiteral("00"))
        base(0.0);
    else
        baseReservatorio();
    textos(QStringLiteral("Verba: "), QStringLiteral("Informação em percentual"));
    return V().percentual;
}

QString MotorCalculo::Estado::ref24()
{
    const QString pd = V().provDesc;
    if (pd == QStringLiteral("D")) {
        // A discount recovers the amount recorded for the same employee in the previous
        // competência, so in 01/10 the search looks for 12/09.
        const QString anterior = CompetenciaAnterior(competencia());
        Table *tab = motor == Motor::CalcFeri ? t.PgF : (motor == Motor::CalcResc ? t.PgR : t.Pg);
        // The monthly and weekly motors look for verba "9996" in the previous competência; the
        // others look for "9999".
        const QString item = motor == Motor::CalcVerb || motor == Motor::CalcVrbM ? QStringLiteral("9996")
                                                                                : QStringLiteral("9999");
        Moeda quantia;
        if (tab && tab->isActive()) {
            // The scan moves the current row of a table that others are also positioned on, so the
            // place is remembered and restored afterwards. A failed move ends the loop, and
            // without a match the amount stays zero.
            const auto marca = tab->bookmark();
            for (platform::Status s = tab->first(); s && !tab->eof(); s = tab->next()) {
                if (tab->field(campos::Competencia_SemAcento).asString() == anterior
                    && tab->field(campos::Codigo_da_verba_SemAcento).asString() == item
                    && tab->field(campos::Codigo_do_funcionario_SemAcento).asString() == func.codigo) {
                    quantia = tab->field(campos::Valor).asCurrency();
                    break;
                }
            }
            if (marca.isValid())
                platform::logFailure(tab->gotoBookmark(marca), QStringLiteral("Voltar à linha atual"));
        }
        base(0.0);
        textos(QStringLiteral("Confirmação. Verba: "), QStringLiteral("Arredond. da comp. ") + anterior);
        return TextoNumero(quantia);
    }
    if (pd == QStringLiteral("P")) {
        const Moeda liq = ctx.Liquido;
        if (liq > Moeda()) {
            // The whole reais of the net are separated to propose what is missing up to the next
            // real: a net of 1234,56 proposes 0,44. A zero or negative net proposes "0".
            const Moeda inteiro = Moeda::fromUnits(liq.raw() / Moeda::kScale);
            return TextoNumero(inteiro + Moeda::fromUnits(1) - liq);
        }
        return QStringLiteral("0");
    }
    // A verba that is neither "D" nor "P" simply gets back the answer already in the context, with
    // base and texts untouched.
    return ctx.Resposta;
}

QString MotorCalculo::Estado::ref26()
{
    base(S());
    textos(QStringLiteral("Verba: "), QStringLiteral("Informação em dias (em decimal)"));
    return QStringLiteral("5");
}

void MotorCalculo::Estado::calc26()
{
    referenciaLinha(ctx.Resposta);
    // The salary is used as an hourly rate: 10 an hour with 8 daily hours and the proposed 5 days
    // gives 400.
    valor(baseLinha() * horasDiarias() * refLinha());
}

QString MotorCalculo::Estado::ref30()
{
    textos(QStringLiteral("Verba: "), QStringLiteral("Informação em valor - R$"));
    Table *a = t.Adiantamento;
    if (a && a->isActive()) {
        const auto marca = a->bookmark();
        for (platform::Status s = a->first(); s && !a->eof(); s = a->next()) {
            if (a->field(campos::Competencia_SemAcento).asString() != competencia()
                || a->field(campos::Codigo_do_funcionario_SemAcento).asString() != func.codigo)
                continue;
            // Base and reference are copied from the advance here because calcular() only stores
            // the confirmed value for "30". The first row of the employee in this competência is
            // the one used.
            base(a->field(campos::Base_de_Calculo).asCurrency());
            referenciaLinha(a->field(campos::Referencia).asString());
            // The amount is read before returning to the bookmark, since after that the table no
            // longer stands on the row of the advance.
            const QString p = TextoNumero(a->field(campos::Valor).asCurrency());
            if (marca.isValid())
                platform::logFailure(a->gotoBookmark(marca), QStringLiteral("Voltar ao adiantamento atual"));
            return p;
        }
    }
    // Without an advance for the employee, the base is cleared and zero is proposed, so nothing is
    // discounted unless an amount is typed.
    base(0.0);
    return QStringLiteral("0");
}

QString MotorCalculo::Estado::ref36()
{
    // Like ref02() this gives an hourly rate with the percentage applied, but it always starts
    // from the salary and does not round in the monthly motor: 2200 over 220 hours at 50 per cent
    // gives 5. The number of hours has to be typed, as the proposal is blank.
    base(0.0);
    const double p = percentual();
    if (tipo134())
        base(dividir(S(), horasMensais()) / 100 * p);
    else if (func.tipoSalario == QStringLiteral("2"))
        base(S() / 100 * p);
    else if (func.tipoSalario == QStringLiteral("5"))
        base(dividir(S(), horasDiarias()) / 100 * p);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em horas (em decimal)"));
    return QString();
}

} // namespace folha::calculo
