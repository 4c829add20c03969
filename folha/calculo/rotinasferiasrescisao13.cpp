// As rotinas próprias das férias (dias de férias, terço constitucional, abono), da
// rescisão (férias vencidas e proporcionais, terço, saldo de salário e aviso,
// multas do FGTS, 13º salário e adiantamento já pago) e do 13º salário (meses do
// ano, 1ª parcela, 2ª parcela e adiantamentos descontados).
#include "folha/calculo/motorinterno.h"

#include "common/tabelas/camposfolha.h"

#include <cmath>

namespace folha::calculo {

namespace campos = folha::campos;
using platform::db::Table;

namespace {

bool NaLista(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

/// Dias de direito pelas faltas, em faixas contíguas: uma contagem fracionária cai na
/// faixa que a contém (até 5 faltas, 30 dias; até 14, 24; até 23, 18; até 32, 12).
double DiasDeDireito(double faltas)
{
    if (faltas <= 5)
        return 30;
    if (faltas <= 14)
        return 24;
    if (faltas <= 23)
        return 18;
    if (faltas <= 32)
        return 12;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Férias

QString MotorCalculo::Estado::ref00Ferias()
{
    Table *f = t.CFerias;
    const bool temFerias = f && f->isActive() && !f->isEmpty();
    const QString faltasTexto = temFerias ? f->field(campos::Numero_de_Faltas).asString() : QString();
    const double faltas = faltasTexto.trimmed().isEmpty() ? 0.0 : numero(faltasTexto);
    const double direito = DiasDeDireito(faltas);
    const QDate de = temFerias ? f->field(campos::PGDE).asDate() : QDate();
    const QDate a = temFerias ? f->field(campos::PGA).asDate() : QDate();
    const double gozo = de.isValid() && a.isValid() ? static_cast<double>(de.daysTo(a) + 1) : 0.0;
    double dias = MoedaDe(gozo * direito / 30).toDouble();
    if (NaLista(func.situacao, {"02", "03", "04", "06", "07", "20"}))
        dias = 0;
    if (NaLista(func.situacao, {"01", "05"}) && func.tipoSalario == QStringLiteral("2")) {
        // O horista conta as férias em horas; sem dias de direito, recebe as de um dia.
        if (dias == 0)
            dias = 1;
        dias = MoedaDe(horasMensais() / 30 * dias).toDouble();
    }
    if (tipo134())
        base(S() / 30);
    else if (NaLista(func.tipoSalario, {"2", "5"}))
        base(S());
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações p/ cálculo automático"));
    return TextoProposta(dias);
}

QString MotorCalculo::Estado::refTerco(bool abono, int divisor)
{
    auto proposta = [](double v) { return TextoNumero(ArredondarDuasCasas(MoedaDe(v))); };
    if (motor == Motor::CalcResc) {
        base(ctx.Reservatorio[0]);
        textos(QStringLiteral("Verba: "), QStringLiteral("Rotina Mensal Incorreta"));
        return ctx.Reservatorio[0] > Moeda() ? proposta(ctx.Reservatorio[0].toDouble() / 3) : QString();
    }
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em reais - R$"));
    if (!abono) {
        base(ctx.Reservatorio[0]);
        return ctx.Reservatorio[0] > Moeda() ? proposta(ctx.Reservatorio[0].toDouble() / 3) : QString();
    }
    if (tipo134())
        base(S() / 30);
    else if (NaLista(func.tipoSalario, {"2", "5"}))
        base(S());
    // O abono é um terço da remuneração do mês: a do horista é o salário-hora × as
    // horas do mês, a do diarista a diária × 30 dias.
    const double mes = remuneracaoMes();
    return mes > 0 ? proposta(mes / divisor) : QString();
}

// ---------------------------------------------------------------------------------------
// Rescisão

namespace {

QVariant CampoRescisao(Table *r, const QString &nome)
{
    if (!r || !r->isActive() || r->isEmpty())
        return {};
    return r->field(nome).value();
}

} // namespace

QString MotorCalculo::Estado::ref71(bool proporcionais)
{
    QDate inicio = func.admissao;
    if (t.CFerias && t.CFerias->isActive()) {
        Table &f = *t.CFerias;
        const auto marca = f.bookmark();
        for (platform::Status s = f.first(); s && !f.eof(); s = f.next()) {
            if (f.field(campos::Codigo_do_Funcionario).asString() != func.codigo)
                continue;
            const QDate paa = f.field(campos::PAA).asDate();
            if (paa.isValid() && (!inicio.isValid() || paa > inicio))
                inicio = paa;
        }
        if (marca.isValid())
            platform::logFailure(f.gotoBookmark(marca), QStringLiteral("Voltar às férias atuais"));
    }
    const QDate afastamento = CampoRescisao(t.Rescisao, campos::Data_do_Afastamento).toDate();
    const QDate aviso = CampoRescisao(t.Rescisao, campos::Data_do_Aviso_Previo).toDate();
    const Moeda anos = inicio.isValid() && afastamento.isValid()
        ? MoedaDe(static_cast<double>(inicio.daysTo(afastamento)) / 365)
        : Moeda();
    const QString faltasTexto =
        CampoRescisao(t.Rescisao, proporcionais ? campos::Faltas_p_Ferias_Proporc : campos::Faltas_p_Ferias_Vencidas)
            .toString();
    const double direito = DiasDeDireito(faltasTexto.trimmed().isEmpty() ? 0.0 : numero(faltasTexto));
    const QString tc = V().codigoTabela;
    if (tipo134())
        base(S() / 30 * direito);
    else if (func.tipoSalario == QStringLiteral("2"))
        base(S() * horasMensais() / 30 * direito);
    else if (func.tipoSalario == QStringLiteral("5"))
        base(S() * direito);  // a diária × os dias de direito, como nas férias gozadas
    if (tc == QStringLiteral("007"))
        base(CampoRescisao(t.Rescisao, campos::Maior_Remuneracao).toDouble());
    else if (tc == QStringLiteral("008"))
        base(ctx.TotalProventos);
    else if (tc == QStringLiteral("009"))
        base(ctx.TotalDescontos);
    else if (tc == QStringLiteral("010"))
        base(ctx.TotalProventos - ctx.ValorSalarioFamilia);
    const double inteiros = static_cast<double>(anos.raw() / Moeda::kScale);
    if (!proporcionais) {
        textos(QStringLiteral("Verba: "), QStringLiteral("Qtde. de férias vencidas"));
        return TextoProposta(inteiros);
    }
    textos(QStringLiteral("Verba: "), QStringLiteral("Qtde. de mêses p/ Férias Proporc."));
    // O período aquisitivo em curso vai até o afastamento, ou, com o aviso indenizado,
    // até o fim do aviso projetado; os meses contam a fração de mais de 14 dias.
    QDate fim = afastamento;
    if (fim.isValid() && (!aviso.isValid() || aviso == afastamento))
        fim = afastamento.addDays(DiasAvisoPrevio(func.admissao, afastamento));
    const QDate periodo = inicio.isValid() ? inicio.addYears(static_cast<int>(inteiros)) : QDate();
    const int meses = std::min(MesesComFracao(periodo, fim), 12);
    return TextoProposta(meses);
}

void MotorCalculo::Estado::calc72()
{
    referenciaLinha(ctx.Resposta.isEmpty() ? QStringLiteral("0") : ctx.Resposta);
    valor(baseLinha() / 12 * refLinha());
}

QString MotorCalculo::Estado::ref73()
{
    base(ctx.TotalFerias);
    textos(QStringLiteral("Verba: "), QStringLiteral("Confirmação de Vlr. em reais - R$"));
    // O terço com as quatro casas da moeda ("3166,6667"); a linha grava os centavos.
    return TextoProposta(ctx.TotalFerias.toDouble() / 3);
}

QString MotorCalculo::Estado::ref75()
{
    const QString tc = V().codigoTabela;
    if (tc == QStringLiteral("007")) {
        const double mr = CampoRescisao(t.Rescisao, campos::Maior_Remuneracao).toDouble();
        if (tipo134())
            base(mr / 30);
        else if (NaLista(func.tipoSalario, {"2", "5"}))
            base(dividir(mr, horasMensais()) * horasDiarias());
    } else if (tipo134()) {
        base(S() / 30);
    } else if (func.tipoSalario == QStringLiteral("2")) {
        base(S() * horasDiarias());
    } else if (func.tipoSalario == QStringLiteral("5")) {
        base(S());
    }
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em dias p/ cálculo"));
    if (L().rotina == QStringLiteral("75"))
        return TextoProposta(janela.CalcularSaldoSalario ? janela.DiasSaldoSalario.toDouble() : 0.0);
    const QDate aviso = CampoRescisao(t.Rescisao, campos::Data_do_Aviso_Previo).toDate();
    const QDate afastamento = CampoRescisao(t.Rescisao, campos::Data_do_Afastamento).toDate();
    // O aviso indenizado (a data do aviso é a do afastamento) tem os dias proporcionais
    // ao tempo de serviço; os demais casos propõem os 30 dias de sempre.
    if (aviso == afastamento)
        return TextoProposta(DiasAvisoPrevio(func.admissao, aviso));
    return TextoProposta(janela.AvisoTrintaDias ? 30 : 0);
}

QString MotorCalculo::Estado::ref79()
{
    const QDate c = primeiroDia();
    const QString rot = L().rotina;
    if (NaLista(rot, {"79", "80"})) {
        base(CampoRescisao(t.Rescisao, campos::Saldo_40_Multa_FGTS).toDouble());
    } else {
        const bool empresa = t.Empresas && t.Empresas->isActive() && !t.Empresas->isEmpty();
        const bool simples = empresa && t.Empresas->field(campos::Empresa_optante_Simples).asBool();
        const QString fpas = empresa ? t.Empresas->field(campos::Codigo_FPAS).asString().trimmed() : QString();
        const bool oitoEMeio = c >= QDate(2001, 10, 1) && c <= QDate(2006, 10, 1) && !simples
            && fpas != QStringLiteral("604");
        base(ctx.BaseFGTS.toDouble() * (oitoEMeio ? 0.085 : 0.08));
    }
    textos(QStringLiteral("Verba: "), QStringLiteral("Percentual p/ cálculo da multa do Fgts"));
    if (NaLista(rot, {"80", "82"}))
        return QStringLiteral("20");
    if (c < QDate(2001, 10, 1) || c > QDate(2011, 10, 1))
        return QStringLiteral("40");
    return QStringLiteral("50");
}

QString MotorCalculo::Estado::ref70(bool umDozeAvos)
{
    const QString tc = V().codigoTabela;
    if (tc == QStringLiteral("007"))
        base(CampoRescisao(t.Rescisao, campos::Maior_Remuneracao).toDouble());
    else if (tipo134())
        base(S());
    else if (func.tipoSalario == QStringLiteral("2"))
        base(S() * horasMensais());
    else if (func.tipoSalario == QStringLiteral("5"))
        base(S() * 30);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em mêses p/ cálculo"));
    if (umDozeAvos)
        return QStringLiteral("1");
    QDate inicio = func.admissao;
    const QDate janeiro = VerDataStr(1, 1, competencia().mid(3, 2));
    if (!inicio.isValid() || janeiro > inicio)
        inicio = janeiro;
    const QDate aviso = CampoRescisao(t.Rescisao, campos::Data_do_Aviso_Previo).toDate();
    const QDate afastamento = CampoRescisao(t.Rescisao, campos::Data_do_Afastamento).toDate();
    const bool indenizado = !aviso.isValid() || aviso == afastamento;
    int meses = indenizado ? 1 : 0;
    if (NaLista(func.situacao, {"01", "02", "05"}) && NaLista(func.tipoSalario, {"1", "2", "3", "4", "5"})
        && func.demissao.isValid()) {
        // Um mês por mês do ano em que trabalhou 15 dias ou mais, até a demissão ou,
        // com o aviso indenizado, até o fim do aviso projetado (o mesmo fim das férias
        // proporcionais).
        QDate fim = func.demissao;
        if (indenizado) {
            const QDate saida = afastamento.isValid() ? afastamento : func.demissao;
            fim = std::max(fim, saida.addDays(DiasAvisoPrevio(func.admissao, saida)));
        }
        meses = MesesDecimoTerceiro(inicio, fim);
    }
    return TextoProposta(meses);
}

void MotorCalculo::Estado::calc70()
{
    referenciaLinha(ctx.Resposta);
    valor(ArredondarDuasCasas(MoedaDe(baseLinha() / 12 * refLinha())));
}

namespace {

/// As linhas de adiantamento do 13º do funcionário no ano da competência, da rotina
/// da linha: a última da 1ª parcela e a soma das pagas com as férias.
struct Adiantamentos13 {
    Moeda quantia, base;
    bool achou = false;
};

void SomarAdiantamentos(Table *tabela, bool substitui, const QString &funcionario, const QString &ano,
                        const QString &rotina, Adiantamentos13 &a)
{
    if (!tabela || !tabela->isActive())
        return;
    const auto marca = tabela->bookmark();
    for (platform::Status s = tabela->first(); s && !tabela->eof(); s = tabela->next()) {
        if (tabela->field(campos::Codigo_do_funcionario_SemAcento).asString() != funcionario
            || tabela->field(campos::Competencia_SemAcento).asString().mid(3, 2) != ano
            || tabela->field(campos::Codigo_rotina_mensal).asString() != rotina)
            continue;
        a.achou = true;
        const Moeda v = tabela->field(campos::Valor).asCurrency();
        const Moeda b = tabela->field(campos::Base_de_Calculo).asCurrency();
        if (substitui) {
            a.quantia = v;
            a.base = b;
        } else {
            a.quantia += v;
            a.base += b;
        }
    }
    if (marca.isValid())
        platform::logFailure(tabela->gotoBookmark(marca), QStringLiteral("Voltar à linha atual"));
}

} // namespace

QString MotorCalculo::Estado::ref35Rescisao()
{
    Adiantamentos13 a;
    const QString ano = competencia().mid(3, 2);
    SomarAdiantamentos(t.Adian13, true, func.codigo, ano, L().rotina, a);
    SomarAdiantamentos(t.Adian13Ferias, false, func.codigo, ano, L().rotina, a);
    if (a.achou)
        base(0.0);
    textos(QStringLiteral("Verba: "), QStringLiteral("Confirmação de Vlr. em reais - R$"));
    return TextoProposta(a.quantia.toDouble());
}

void MotorCalculo::Estado::calc35Rescisao()
{
    referenciaLinha(QString());
    valor(ArredondarDuasCasas(MoedaDe(resposta())));
}

// ---------------------------------------------------------------------------------------
// 13º salário

int MotorCalculo::Estado::mesesDoAno()
{
    const QString ano = competencia().mid(3, 2);
    QDate inicio = VerDataStr(1, 1, ano);
    if (func.admissao.isValid() && func.admissao > inicio)
        inicio = func.admissao;
    const QDate fim = VerDataStr(31, 12, ano);
    if (!NaLista(func.situacao, {"01", "05"}) || !NaLista(func.tipoSalario, {"1", "2", "3", "4", "5"}))
        return 0;
    // Um mês por mês do ano em que trabalhou 15 dias ou mais; admitido depois do ano,
    // nenhum.
    return MesesDecimoTerceiro(inicio, fim);
}

QString MotorCalculo::Estado::ref35Decimo()
{
    const int meses = mesesDoAno();
    // A remuneração do mês: o salário-hora × as horas do mês; a diária × 30 dias, como
    // no 13º da rescisão.
    if (tipo134())
        base(S());
    else if (func.tipoSalario == QStringLiteral("2"))
        base(S() * horasMensais());
    else if (func.tipoSalario == QStringLiteral("5"))
        base(S() * 30);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações p/ cálculo automático"));
    return TextoProposta(meses);
}

void MotorCalculo::Estado::calc35Decimo()
{
    referenciaLinha(ctx.Resposta);
    valor(ArredondarDuasCasas(MoedaDe(baseLinha() / 24 * refLinha())));
}

QString MotorCalculo::Estado::ref00Decimo2()
{
    const int meses = mesesDoAno();
    if (tipo134()) {
        base(S());
    } else if (NaLista(func.tipoSalario, {"2", "5"})) {
        // O horista informa as horas do mês; o diarista, os dias (30 no mês inteiro).
        const QString proposta = func.tipoSalario == QStringLiteral("2") ? func.horasMensais : QStringLiteral("30");
        auto qtde = perguntar(QStringLiteral("Informações em qtde."), QStringLiteral("Informe a qtde. de horas:"),
                                       proposta);
        const QString texto = qtde ? *qtde : proposta;
        base(numero(texto) * S());
    }
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações p/ cálculo automático"));
    return TextoProposta(meses);
}

void MotorCalculo::Estado::calc00Decimo2()
{
    referenciaLinha(ctx.Resposta);
    valor(ArredondarDuasCasas(MoedaDe(baseLinha() / 12 * refLinha())));
}

QString MotorCalculo::Estado::ref35Decimo2()
{
    Adiantamentos13 a;
    const QString ano = competencia().mid(3, 2);
    SomarAdiantamentos(t.Adian13, true, func.codigo, ano, L().rotina, a);
    SomarAdiantamentos(t.Adian13Ferias, false, func.codigo, ano, L().rotina, a);
    if (a.achou)
        base(a.base);
    textos(QStringLiteral("Verba: "), QStringLiteral("Confirmação de Vlr. em reais - R$"));
    return TextoProposta(a.quantia.toDouble());
}

} // namespace folha::calculo
