// Os passos dos impostos e encargos: INSS (11 e, na rescisão, 84), IRRF (12, 1A e,
// na rescisão, 85, 86 e 87), salário-família (13) e FGTS (14), com as tabelas de
// taxas da competência. Uma tabela sem a competência mostra a sua mensagem e o
// passo para: a linha fica como estava, em vez de ser calculada com as taxas de
// outro mês.
#include "folha/calculo/motorinterno.h"
#include "folha/calculo/mudancaslegais.h"

#include "common/tabelas/camposfolha.h"
#include "platform/errors/abort.h"

#include <algorithm>
#include <array>
#include <vector>

namespace folha::calculo {

namespace campos = folha::campos;
using platform::db::Table;

namespace {

bool EmLista(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

} // namespace

const platform::db::Dataset::Row &MotorCalculo::Estado::linhaTaxa(Table *tabela, const QString &comp,
                                                                   const QString &mensagem)
{
    const QString chave = QString::number(reinterpret_cast<quintptr>(tabela)) + QLatin1Char('|') + comp;
    auto it = linhasTaxa.constFind(chave);
    if (it != linhasTaxa.constEnd())
        return it.value();
    bool achou = false;
    if (tabela && tabela->isActive() && !comp.isEmpty()) {
        auto r = tabela->locate(campos::Competencia, {comp});
        if (!r.ok())
            throw FalhaPasso{r.error()};
        achou = *r;
    }
    if (!achou) {
        // A mensagem sai uma vez por operação; as outras linhas que precisam da mesma
        // tabela ficam só na lista das linhas deixadas.
        if (!taxasFaltando.contains(chave)) {
            taxasFaltando.insert(chave, mensagem);
            ui.mensagem(mensagem);
        }
        throw FalhaPasso{platform::ui::silentAbort(), mensagem, tabela ? tabela->tableName() : QString()};
    }
    return linhasTaxa.insert(chave, tabela->currentRowData()).value();
}

double MotorCalculo::Estado::taxa(Table *tabela, const platform::db::Dataset::Row &linha, const QString &nome) const
{
    platform::db::Field *f = tabela->findField(nome);
    if (!f)
        return 0;
    const QVariant v = linha.values.value(f->index());
    return v.isValid() ? v.toDouble() : 0.0;
}

QString MotorCalculo::Estado::taxaTexto(Table *tabela, const platform::db::Dataset::Row &linha,
                                        const QString &nome) const
{
    platform::db::Field *f = tabela->findField(nome);
    if (!f)
        return {};
    const QVariant v = linha.values.value(f->index());
    return v.isValid() ? v.toString().trimmed() : QString();
}

// ---------------------------------------------------------------------------------------
// 11 e 84: INSS

namespace {

/// A alíquota do INSS para um salário-de-contribuição: o texto proposto na linha e o
/// número com que o valor é calculado.
struct AliquotaINSSCalculada {
    QString texto;
    double precisa = 0;
};

/// As quatro faixas da linha da tabela de INSS.
std::vector<FaixaINSS> FaixasINSS(MotorCalculo::Estado &e, const platform::db::Dataset::Row &r)
{
    Table *t = e.t.TabINSS;
    const std::array<std::pair<const char *, const char *>, 4> faixas = {
        std::pair{campos::INSS1, campos::Percentual1}, std::pair{campos::INSS2, campos::Percentual2},
        std::pair{campos::INSS3, campos::Percentual3}, std::pair{campos::INSS4, campos::Percentual4}};
    std::vector<FaixaINSS> tabela;
    for (const auto &[limite, percentual] : faixas)
        tabela.push_back({MoedaDe(e.taxa(t, r, QString::fromUtf8(limite))),
                          LerNumero(e.taxaTexto(t, r, QString::fromUtf8(percentual))).value_or(0.0)});
    return tabela;
}

/// A alíquota da menor faixa que contém `s` (o cálculo até 02/2020), ou, desde 03/2020,
/// a alíquota efetiva da contribuição progressiva de `s` (cada faixa paga a sua
/// alíquota): a contribuição dividida pelo salário-de-contribuição. A parte de um
/// salário dividido entre duas linhas (o mês e as férias) paga essa mesma alíquota,
/// de modo que as partes somam a contribuição do todo.
AliquotaINSSCalculada AliquotaINSS(MotorCalculo::Estado &e, const platform::db::Dataset::Row &r, Moeda s,
                                   const QString &competencia)
{
    Table *t = e.t.TabINSS;
    if (!INSSProgressivo(competencia)) {
        QString aliquota = e.taxaTexto(t, r, campos::Percentual4);
        if (s <= MoedaDe(e.taxa(t, r, campos::INSS3)))
            aliquota = e.taxaTexto(t, r, campos::Percentual3);
        if (s <= MoedaDe(e.taxa(t, r, campos::INSS2)))
            aliquota = e.taxaTexto(t, r, campos::Percentual2);
        if (s <= MoedaDe(e.taxa(t, r, campos::INSS1)))
            aliquota = e.taxaTexto(t, r, campos::Percentual1);
        return {aliquota, LerNumero(aliquota).value_or(0.0)};
    }
    const std::vector<FaixaINSS> tabela = FaixasINSS(e, r);
    const Moeda contribuicao = ContribuicaoINSSProgressiva(tabela, s);
    const double precisa = s > Moeda() ? contribuicao.toDouble() / std::min(s, tabela.back().ate).toDouble() * 100
                                       : tabela.front().aliquota;
    return {TextoAliquotaINSS(precisa), precisa};
}

/// A base e o valor de INSS da primeira linha da rotina 11 de `tabela` do funcionário
/// na competência.
struct INSSDaLinha {
    Moeda base, valor;
};

INSSDaLinha INSSDe(Table *tabela, const QString &funcionario, const QString &competencia)
{
    if (!tabela || !tabela->isActive())
        return {};
    INSSDaLinha b;
    const auto marca = tabela->bookmark();
    for (platform::Status s = tabela->first(); s && !tabela->eof(); s = tabela->next()) {
        if (tabela->field(campos::Codigo_rotina_mensal).asString() == QStringLiteral("11")
            && tabela->field(campos::Codigo_do_funcionario_SemAcento).asString() == funcionario
            && tabela->field(campos::Competencia_SemAcento).asString() == competencia) {
            b.base = tabela->field(campos::Base_de_Calculo).asCurrency();
            b.valor = tabela->field(campos::Valor).asCurrency();
            break;
        }
    }
    if (marca.isValid())
        platform::logFailure(tabela->gotoBookmark(marca), QStringLiteral("Voltar à linha atual"));
    return b;
}

Moeda BaseINSSDe(Table *tabela, const QString &funcionario, const QString &competencia)
{
    return INSSDe(tabela, funcionario, competencia).base;
}

} // namespace

QString MotorCalculo::Estado::ref11()
{
    // A alíquota proposta, guardada com a sua precisão para o cálculo da linha.
    const auto propostaINSS = [this](const AliquotaINSSCalculada &a) {
        ctx.AliquotaINSSProposta = a.texto;
        ctx.AliquotaINSSPrecisa = a.precisa;
        return a.texto;
    };
    const QString msg = QStringLiteral("Tabela de INSS: Competência não encontrada.");
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em percentual"));
    if (motor == Motor::CalcVerb) {
        const INSSDaLinha ferias = INSSDe(t.PagF, func.codigo, competencia());
        const Moeda c = ferias.base;
        const auto &r = linhaTaxa(t.TabINSS, competencia(), msg);
        const Moeda teto = MoedaDe(taxa(t.TabINSS, r, campos::INSS4));
        if (c + ctx.BaseINSS > teto)
            ctx.BaseINSS = teto - c;
        base(ctx.BaseINSS);
        if (ctx.BaseINSS > teto)
            ctx.BaseINSS = teto;
        if (INSSProgressivo(competencia()) && c > Moeda() && ctx.BaseINSS > Moeda()) {
            // Com as férias na competência, o mês desconta o que falta da contribuição
            // progressiva do salário-de-contribuição inteiro (férias + mês) depois do
            // que as férias já descontaram: a alíquota proposta é a que dá essa
            // diferença sobre a base do mês.
            const Moeda total = ContribuicaoINSSProgressiva(FaixasINSS(*this, r), c + ctx.BaseINSS);
            const Moeda falta = std::max(total - ferias.valor, Moeda());
            const double precisa = falta.toDouble() / ctx.BaseINSS.toDouble() * 100;
            return propostaINSS({TextoAliquotaINSS(precisa), precisa});
        }
        return propostaINSS(AliquotaINSS(*this, r, c + ctx.BaseINSS, competencia()));
    }
    if (motor == Motor::CalcVrbM) {
        // O intervalo não é reduzido pela base das férias: só limitado ao teto; a
        // faixa conta a base das férias.
        const Moeda c = BaseINSSDe(t.PagF, func.codigo, competencia());
        base(ctx.BaseINSS);
        const auto &r = linhaTaxa(t.TabINSS, competencia(), msg);
        const Moeda teto = MoedaDe(taxa(t.TabINSS, r, campos::INSS4));
        if (ctx.BaseINSS > teto)
            ctx.BaseINSS = teto;
        return propostaINSS(AliquotaINSS(*this, r, ctx.BaseINSS + c, competencia()));
    }
    // Rescisão (11 e 84) e 2ª parcela: a base sozinha, limitada ao teto.
    Moeda &b = motor == Motor::CalcResc && L().rotina == QStringLiteral("84") ? ctx.BaseINSS13Salario : ctx.BaseINSS;
    base(b);
    const auto &r = linhaTaxa(t.TabINSS, competencia(), msg);
    const Moeda teto = MoedaDe(taxa(t.TabINSS, r, campos::INSS4));
    if (b > teto)
        b = teto;
    return propostaINSS(AliquotaINSS(*this, r, b, competencia()));
}

void MotorCalculo::Estado::calc11()
{
    if (motor != Motor::CalcVrbM && func.ocorrenciaFgts == QStringLiteral("05")) {
        referenciaLinha(QStringLiteral("0"));
        base(0.0);
        valor(0.0);
        return;
    }
    referenciaLinha(ctx.Resposta);
    base(motor == Motor::CalcResc && L().rotina == QStringLiteral("84") ? ctx.BaseINSS13Salario : ctx.BaseINSS);
    // A alíquota aceita como proposta vale com a sua precisão (a efetiva da contribuição
    // progressiva tem mais casas que a referência mostrada); outra, digitada, vale como está.
    const bool proposta = !ctx.AliquotaINSSProposta.isEmpty() && !ctx.Resposta.trimmed().isEmpty()
                          && numero(ctx.Resposta) == numero(ctx.AliquotaINSSProposta);
    valor(baseLinha() / 100 * (proposta ? ctx.AliquotaINSSPrecisa : refLinha()));
    ctx.AliquotaINSSProposta.clear();
}

QString MotorCalculo::Estado::ref11Ferias()
{
    ctx.INSSCompetencia1 = ctx.INSSCompetencia2 = {};
    const Moeda m = BaseINSSDe(t.PagaMensal, func.codigo, janela.PnelComp1);
    double outra = 0;
    const double f2 = ctx.FracaoCompetencia2;
    if (f2 != 0 && f2 != 1) {
        const double g = 1 - f2;
        if (tipo134())
            outra = S() * g;
        else if (func.tipoSalario == QStringLiteral("2"))
            outra = S() * horasMensais() * g;
        else if (func.tipoSalario == QStringLiteral("5"))
            outra = S() * 30 * g;
    }
    const Moeda rOutra = MoedaDe(outra);
    auto competenciaINSS = [&](const QString &comp, Moeda mensal, Moeda &b, QString &aliquota) -> double {
        const auto &r = linhaTaxa(t.TabINSS, comp,
                                  QStringLiteral("Tabela de INSS: Competência ") + comp + QStringLiteral(" não encontrada."));
        const Moeda teto = MoedaDe(taxa(t.TabINSS, r, campos::INSS4));
        if (mensal + b > teto)
            b = teto - mensal;
        if (b > teto)
            b = teto;
        const AliquotaINSSCalculada a = AliquotaINSS(*this, r, mensal + b, comp);
        aliquota = a.texto;
        return a.precisa;
    };
    QString r1, r2;
    const double p1 = competenciaINSS(janela.PnelComp1, m, ctx.BaseINSSCompetencia1, r1);
    double p2 = 0;
    if (!janela.PnelComp2.isEmpty())
        p2 = competenciaINSS(janela.PnelComp2, rOutra, ctx.BaseINSSCompetencia2, r2);
    base(ctx.BaseINSSCompetencia1 + ctx.BaseINSSCompetencia2);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações em percentual"));
    if (!r1.isEmpty())
        ctx.INSSCompetencia1 = MoedaDe(p1 * ctx.BaseINSSCompetencia1.toDouble() / 100);
    if (!r2.isEmpty())
        ctx.INSSCompetencia2 = MoedaDe(p2 * ctx.BaseINSSCompetencia2.toDouble() / 100);
    ctx.AliquotaINSSCompetencia1 = r1;
    ctx.AliquotaINSSCompetencia2 = r2;
    if (r1 != r2 && ctx.FracaoCompetencia2 != 0) {
        auto bc = [](Moeda v) { return QString::fromStdString(v.toPlainString(2)).replace(QLatin1Char('.'), QLatin1Char(',')); };
        escrever().obsv = QStringLiteral("Inss descontado das Férias: Comp. ") + janela.PnelComp1
            + QStringLiteral(" B.C.: R$ ") + bc(ctx.BaseINSSCompetencia1) + QStringLiteral(" Alíq.: ") + r1
            + QStringLiteral(" e Comp. ") + janela.PnelComp2 + QStringLiteral(" B.C.: R$ ")
            + bc(ctx.BaseINSSCompetencia2) + QStringLiteral(" Alíq.: ") + r2;
        postar(L());
        return QStringLiteral("000");
    }
    return r1;
}

void MotorCalculo::Estado::calc11Ferias()
{
    if (func.ocorrenciaFgts == QStringLiteral("05")) {
        referenciaLinha(QStringLiteral("0"));
        base(0.0);
        valor(0.0);
        return;
    }
    referenciaLinha(ctx.Resposta);
    base(ctx.BaseINSSCompetencia1 + ctx.BaseINSSCompetencia2);
    valor(ctx.INSSCompetencia1 + ctx.INSSCompetencia2);
}

// ---------------------------------------------------------------------------------------
// 12, 1A, 85, 86 e 87: IRRF

namespace {

/// Os rendimentos tributáveis de cada rotina do IRRF: o 13º (85) e as férias (86) da
/// rescisão à parte do salário; na folha do 13º e na de férias, a 12 tem na base do
/// IRRF só o 13º ou só as férias.
Moeda RendimentosIRRF(const ContextoCalculo &ctx, const QString &codigo)
{
    if (codigo == QStringLiteral("85"))
        return ctx.BaseIRRF13Salario;
    if (codigo == QStringLiteral("86"))
        return ctx.BaseIRRFFerias;
    return ctx.BaseIRRF;
}

} // namespace

QString MotorCalculo::Estado::refIRRF(const QString &codigo)
{
    Table *ir = t.TabIRRF;
    const auto &r = linhaTaxa(ir, competencia(), QStringLiteral("Tabela de IRRF: Competência não encontrada."));
    if (platform::db::Field *f = ir->findField(campos::Valor_por_dependente);
        f && !r.values.value(f->index()).isValid()) {
        // O valor por dependente vazio vira 0 na tabela (e conta 0 aqui).
        auto achou = ir->locate(campos::Competencia, {competencia()});
        if (achou.ok() && *achou && f->isNull()) {
            platform::Status s = ir->edit();
            if (s && f->setAsFloat(0))
                s = ir->post();
            if (!s)
                platform::logFailure(ir->cancel(), QStringLiteral("Desfazer o valor por dependente"));
        }
    }
    if (t.Func && t.Func->isActive() && !t.Func->isEmpty() && t.Func->field(campos::Numero_de_dependentes).isNull()) {
        // O número de dependentes vazio vira 0 no cadastro.
        platform::Status s = t.Func->edit();
        if (s && t.Func->field(campos::Numero_de_dependentes).setAsFloat(0))
            s = t.Func->post();
        if (!s)
            platform::logFailure(t.Func->cancel(), QStringLiteral("Desfazer o número de dependentes"));
    }
    const double d = taxa(ir, r, campos::Valor_por_dependente) * func.dependentes;
    // Cada rendimento tributado à parte desconta o INSS retido sobre ele: o 13º (85) o
    // do 13º; as férias da rescisão (86), nenhum; o salário (12, 1A, 87), o do salário.
    const Moeda inss = codigo == QStringLiteral("85")   ? ctx.INSS13SalarioDescontado
                       : codigo == QStringLiteral("86") ? Moeda()
                                                        : ctx.INSSDescontado;
    base(BaseIRRFMensal(competencia(), RendimentosIRRF(ctx, codigo), MoedaDe(inss.toDouble() + d),
                        MoedaDe(taxa(ir, r, campos::Limite1))));
    const Moeda B = L().base;
    QString aliquota;
    if (B >= MoedaDe(taxa(ir, r, campos::Limite5)))
        aliquota = taxaTexto(ir, r, campos::Percentual5);
    if (B <= MoedaDe(taxa(ir, r, campos::Limite4)))
        aliquota = taxaTexto(ir, r, campos::Percentual4);
    if (B <= MoedaDe(taxa(ir, r, campos::Limite3)))
        aliquota = taxaTexto(ir, r, campos::Percentual3);
    if (B <= MoedaDe(taxa(ir, r, campos::Limite2)))
        aliquota = taxaTexto(ir, r, campos::Percentual2);
    if (B <= MoedaDe(taxa(ir, r, campos::Limite1)))
        aliquota = taxaTexto(ir, r, campos::Percentual1);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informações: Alíquota"));
    return aliquota;
}

void MotorCalculo::Estado::calcIRRF(const QString &codigo)
{
    // A 1A retém qualquer imposto; as demais, só de R$ 10,00 para cima.
    const bool minimo = codigo != QStringLiteral("1A");
    Table *ir = t.TabIRRF;
    const auto &r = linhaTaxa(ir, competencia(), QStringLiteral("Tabela de IRRF: Competência não encontrada."));
    const Moeda B = L().base;
    double d = 0;
    if (B >= MoedaDe(taxa(ir, r, campos::Limite5)))
        d = taxa(ir, r, campos::Deducao5);
    if (B <= MoedaDe(taxa(ir, r, campos::Limite4)))
        d = taxa(ir, r, campos::Deducao4);
    if (B <= MoedaDe(taxa(ir, r, campos::Limite3)))
        d = taxa(ir, r, campos::Deducao3);
    if (B <= MoedaDe(taxa(ir, r, campos::Limite2)))
        d = taxa(ir, r, campos::Deducao2);
    if (B <= MoedaDe(taxa(ir, r, campos::Limite1)))
        d = taxa(ir, r, campos::Deducao1);
    referenciaLinha(ctx.Resposta);
    if (B < MoedaDe(taxa(ir, r, campos::Limite1))) {
        valor(0.0);
        referenciaLinha(QStringLiteral("0"));
        return;
    }
    Moeda imposto = MoedaDe(B.toDouble() / 100 * refLinha() - d);
    if (imposto < Moeda()) {
        valor(0.0);
        referenciaLinha(QStringLiteral("0"));
        return;
    }
    // A redução mensal, medida pelos rendimentos tributáveis da própria rotina. Só a
    // redução que zera o imposto zera a referência: um imposto já nulo (a base no
    // primeiro limite, na 1A) mostra a alíquota da faixa.
    const Moeda reducao = ReducaoIRRFMensal(competencia(), RendimentosIRRF(ctx, codigo), imposto);
    imposto -= reducao;
    if (reducao > Moeda() && imposto == Moeda()) {
        valor(0.0);
        referenciaLinha(QStringLiteral("0"));
        return;
    }
    valor(imposto);
    // Imposto abaixo de R$ 10,00 não é retido (rotina 12); a 1A o retém.
    if (minimo && imposto < Moeda::fromUnits(10)) {
        valor(0.0);
        referenciaLinha(QStringLiteral("0"));
    }
}

// ---------------------------------------------------------------------------------------
// 13: salário-família

QString MotorCalculo::Estado::ref13()
{
    Table *sf = t.TabSalFam;
    const QString msg = motor == Motor::CalcFeri ? QStringLiteral("Tabela de Salário família: Competência não encontrada.")
                                                 : QStringLiteral("Tabela de Salário Família: Competência não encontrada.");
    const auto &r = linhaTaxa(sf, competencia(), msg);
    auto cota = [&](const QString &nome) {
        const QString texto = taxaTexto(sf, r, nome);
        if (texto.isEmpty())
            falhar(QStringLiteral("'' não é um número válido."));
        return taxa(sf, r, nome);
    };
    double quota = 0;
    if (ctx.BaseINSS <= MoedaDe(taxa(sf, r, campos::Limite1)))
        quota = cota(campos::Salario1);
    else if (ctx.BaseINSS <= MoedaDe(taxa(sf, r, campos::Limite2)))
        quota = cota(campos::Salario2);
    base(quota);
    textos(QStringLiteral("Verba: "), QStringLiteral("Qtde. de cotas"));
    if (motor == Motor::CalcVrbM)
        return TextoNumero(func.cotaSalarioFamilia);
    return QString::number(quantidadeDependentesSalarioFamilia());
}

void MotorCalculo::Estado::calc13()
{
    referenciaLinha(ctx.Resposta);
    if (motor == Motor::CalcDeci || motor == Motor::CalcDec2 || motor == Motor::CalcFeri) {
        valor(refLinha() * baseLinha());
        if (motor != Motor::CalcDeci)
            ctx.ValorSalarioFamilia = L().valor;
        return;
    }
    Moeda dias;
    bool achou = false;
    for (const LinhaFolha &l : linhas) {
        const bool conta = motor == Motor::CalcResc ? l.verba == QStringLiteral("4819")
                                                    : EmLista(l.verba, {"0001", "0002"});
        if (!conta)
            continue;
        achou = true;
        const double r = l.referencia.trimmed().isEmpty() ? 0.0 : numero(l.referencia);
        dias = (dias + MoedaDe(r)).roundedHalfEven(1);
    }
    if (motor == Motor::CalcResc && !achou)
        dias = Moeda::fromUnits(30);
    if (tipo134())
        valor(baseLinha() / 30 * dias.toDouble() * refLinha());
    else if (EmLista(func.tipoSalario, {"2", "5"}))
        valor(baseLinha() * refLinha());
    if (motor != Motor::CalcVrbM)
        ctx.ValorSalarioFamilia = L().valor;
}

// ---------------------------------------------------------------------------------------
// 14: FGTS

QString MotorCalculo::Estado::ref14()
{
    base(ctx.BaseFGTS);
    textos(QStringLiteral("Verba: "), QStringLiteral("Informação em percentual"));
    const QDate d = primeiroDia();
    QString aliquota = QStringLiteral("8,0");
    if (d >= QDate(2001, 10, 1) && d <= QDate(2006, 12, 1)) {
        const bool simples = t.Empresas && t.Empresas->isActive() && !t.Empresas->isEmpty()
            && t.Empresas->field(campos::Empresa_optante_Simples).asBool();
        const QString fpas = t.Empresas && t.Empresas->isActive() && !t.Empresas->isEmpty()
            ? t.Empresas->field(campos::Codigo_FPAS).asString().trimmed()
            : QString();
        if (!simples && fpas != QStringLiteral("604"))
            aliquota = QStringLiteral("8,5");
    }
    const bool semOpcaoConta = motor == Motor::CalcVerb || motor == Motor::CalcVrbM;
    if (func.tipoFgts == QStringLiteral("06") && (!semOpcaoConta || !func.optanteFgts))
        aliquota = QStringLiteral("0");
    if (func.tipoFgts == QStringLiteral("07"))
        aliquota = QStringLiteral("2,0");
    return aliquota;
}

} // namespace folha::calculo
