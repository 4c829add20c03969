// Os DARF de um lote.
#include "fiscal/guias/darf.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <algorithm>
#include <cmath>

namespace fiscal::guias {

using platform::Status;
using platform::db::Table;

namespace {

const DefinicaoDarf kDefinicoesDarf[] = {
    {TipoDarf::Simples, u"TImpostoSimples", u"Darf Simples", "Simp", fiscal::campos::Simples_a_recolher, u"",
     fiscal::campos::UltmPeriodoSimples, u"DARF SIMPLES", u"Simples", u"DarfSimples", false},
    {TipoDarf::IRPJ, u"TImpostoIRPJ", u"Darf IRPJ", "IRPJ", fiscal::campos::IRPJ_a_recolher, u"2089",
     fiscal::campos::UltmPeriodoIRPJ, u"DARF IRPJ", u"IRPJ", u"DarfIrpj", true},
    {TipoDarf::CSSL, u"TImpostoCSSL", u"Darf Contribuição Social", "CSSL", fiscal::campos::CSSL_a_recolher, u"2372",
     fiscal::campos::UltmPeriodoCssl, u"DARF CSSL", u"CSSL", u"DarfCssl", true},
    {TipoDarf::COFINS, u"TImpostoCOFINS", u"Darf Cofins", "Cofi", fiscal::campos::COFINS_a_recolher, u"2172",
     fiscal::campos::UltmPeriodoCofins, u"DARF COFINS", u"Cofins", u"DarfCofins", false},
    {TipoDarf::PIS, u"TImpostoPIS", u"Darf Pis", "PIS", fiscal::campos::PIS_a_recolher, u"8109",
     fiscal::campos::UltmPeriodoPis, u"DARF PIS", u"PIS", u"DarfPis", false},
};

QString C(const char *campo)
{
    return QString::fromUtf8(campo);
}

QString textoMesDarf(int mes)
{
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// Aponta a tabela de controle para o arquivo da empresa e a abre, pela abertura do
// programa quando o lote a tem.
Status abrirControle(const TabelasDarf &lote, Table &t, const char *prefixo, const QString &codigo)
{
    t.close();
    auto nome = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigo);
    if (!nome)
        return nome.error();
    if (lote.abrir)
        return lote.abrir(t, lote.pastaExercicio, *nome);
    t.setDatabaseName(lote.pastaExercicio);
    t.setTableName(*nome);
    return t.open();
}

// O valor do campo na linha do mês; nada sem a linha.
platform::Result<std::optional<Currency>> valorDoMes(Table &t, int mes, const char *campo)
{
    auto achou = t.locate(C(fiscal::campos::Mes), {textoMesDarf(mes)});
    if (!achou)
        return achou.error();
    if (!*achou)
        return std::optional<Currency>();
    return std::optional<Currency>(t.field(C(campo)).asCurrency());
}

Status definirValor(Table &t, const char *campo, Currency v)
{
    if (!t.field(C(campo)).setAsCurrency(v))
        return t.lastError();
    return {};
}

Status definirTexto(Table &t, const char *campo, const QString &v)
{
    const int largura = t.field(C(campo)).size();
    if (!t.field(C(campo)).setAsString(largura > 0 ? v.left(largura) : v))
        return t.lastError();
    return {};
}

Status definirData(Table &t, const char *campo, const QDate &d)
{
    if (!t.field(C(campo)).setAsDate(d))
        return t.lastError();
    return {};
}

QString nomeEmpresa(Table &empresas, const QString &codigo)
{
    return codigo + QStringLiteral(" - ") + empresas.field(C(fiscal::campos::Razao_Social)).asString().trimmed();
}

// Grava o período no último período do cadastro.
Status gravarUltimoPeriodo(Table &empresas, const char *campo, const QDate &periodo)
{
    if (Status s = empresas.edit(); !s)
        return s;
    if (Status s = definirData(empresas, campo, periodo); !s) {
        platform::logFailure(empresas.cancel(), u"desfazer o último período do DARF");
        return s;
    }
    return empresas.post();
}

// Os campos da empresa comuns aos dois DARF.
Status dadosEmpresaDarf(Table &darf, Table &empresas, const QDate &periodo)
{
    for (const auto &[destino, valor] :
         {std::pair{fiscal::campos::NOME, empresas.field(C(fiscal::campos::Razao_Social)).asString()},
          std::pair{fiscal::campos::TELEFONE, empresas.field(C(fiscal::campos::Telefone)).asString()},
          std::pair{fiscal::campos::CGC, FormatarCnpjCpfGuia(empresas.field(C(fiscal::campos::CGC_MF)).asString())}})
        if (Status s = definirTexto(darf, destino, valor); !s)
            return s;
    return definirData(darf, fiscal::campos::PERIODO, periodo);
}

} // namespace

const DefinicaoDarf &DefinicaoDoDarf(TipoDarf tipo)
{
    for (const DefinicaoDarf &d : kDefinicoesDarf)
        if (d.tipo == tipo)
            return d;
    return kDefinicoesDarf[0];
}

QString CampoTerceiraColuna(const QString &titulo)
{
    const std::pair<const char16_t *, const char *> colunas[] = {
        {u"DARF SIMPLES", fiscal::campos::UltmPeriodoSimples}, {u"DARF IRPJ", fiscal::campos::UltmPeriodoIRPJ},
        {u"DARF CSSL", fiscal::campos::UltmPeriodoCssl},       {u"DARF COFINS", fiscal::campos::UltmPeriodoCofins},
        {u"DARF PIS", fiscal::campos::UltmPeriodoPis},         {u"DARF IRRF", fiscal::campos::UltmPeriodoIRRF},
        {u"DARF IPI", fiscal::campos::UltmPeriodoIPI}};
    for (const auto &[t, campo] : colunas)
        if (titulo == QString::fromUtf16(t))
            return C(campo);
    return C(fiscal::campos::Tipo_de_empresa);
}

QString TextoEntradaEmpresa(const QString &codigo, const QString &razao, const QString &terceira)
{
    return codigo.leftJustified(4, u' ') + QStringLiteral(" - ") + razao + QStringLiteral(" - ") + terceira;
}

QString CodigoDaEntrada(const QString &entrada)
{
    QString c = entrada.left(4);
    while (c.endsWith(u' '))
        c.chop(1);
    return c;
}

platform::Result<QStringList> EntradasEmpresas(Table &empresas, const QString &titulo)
{
    const QString terceira = CampoTerceiraColuna(titulo);
    QStringList r;
    if (!empresas.isActive())
        if (Status s = empresas.open(); !s)
            return s.error();
    if (Status s = empresas.first(); !s)
        return s.error();
    while (!empresas.eof()) {
        platform::db::Field &f = empresas.field(terceira);
        const QString texto = f.kind() == platform::db::FieldKind::Date
                                  ? (f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy")))
                                  : f.asString();
        r << TextoEntradaEmpresa(empresas.field(C(fiscal::campos::Codigo)).asString().trimmed(),
                                 empresas.field(C(fiscal::campos::Razao_Social)).asString().trimmed(), texto);
        if (Status s = empresas.next(); !s)
            return s.error();
    }
    return r;
}

void SelecaoEmpresas::carregar(QStringList entradas)
{
    m_esquerda = std::move(entradas);
    m_esquerda.sort();
    m_direita.clear();
}

void SelecaoEmpresas::mover(QStringList &de, QStringList &para, QList<int> marcadas)
{
    std::sort(marcadas.begin(), marcadas.end());
    marcadas.erase(std::unique(marcadas.begin(), marcadas.end()), marcadas.end());
    for (auto it = marcadas.crbegin(); it != marcadas.crend(); ++it)
        if (*it >= 0 && *it < de.size())
            para << de.takeAt(*it);
    para.sort();
}

void SelecaoEmpresas::selecionar(const QList<int> &marcadas)
{
    mover(m_esquerda, m_direita, marcadas);
}

void SelecaoEmpresas::selecionarTodas(const QList<int> &marcadas)
{
    if (marcadas.size() < 2) {
        m_direita << m_esquerda;
        m_esquerda.clear();
        m_direita.sort();
    } else
        mover(m_esquerda, m_direita, marcadas);
}

void SelecaoEmpresas::desfazer(const QList<int> &marcadas)
{
    mover(m_direita, m_esquerda, marcadas);
}

void SelecaoEmpresas::desfazerTodas(const QList<int> &marcadas)
{
    if (marcadas.size() < 2) {
        m_esquerda << m_direita;
        m_direita.clear();
        m_esquerda.sort();
    } else
        mover(m_direita, m_esquerda, marcadas);
}

void SelecaoEmpresas::retirar(const QString &entrada)
{
    m_direita.removeOne(entrada);
}

platform::Result<Currency> PrincipalFederal(const ParametrosDarf &p, Table &controle, Table *cofins)
{
    const DefinicaoDarf &d = DefinicaoDoDarf(p.tipo);
    const bool trimestre = d.trimestral && p.trimestre >= 1 && p.trimestre <= 4;
    const int inicio = trimestre ? PrimeiroMesDoTrimestre(p.trimestre * 3) : p.mes;
    const int fim = trimestre ? inicio + 2 : p.mes;
    Currency soma;
    for (int m = inicio; m <= fim; ++m) {
        auto v = valorDoMes(controle, m, d.campoValor);
        if (!v)
            return v.error();
        if (!*v)
            return platform::makeError(QStringLiteral("A tabela %1 não tem a linha do mês %2.")
                                       .arg(controle.tableName(), textoMesDarf(m)));
        soma += **v;
        if (p.tipo == TipoDarf::CSSL && p.compensaCofins && cofins) {
            auto c = valorDoMes(*cofins, m, fiscal::campos::COFINS_a_recolher);
            if (!c)
                return c.error();
            if (!*c)
                return platform::makeError(QStringLiteral("A tabela %1 não tem a linha do mês %2.")
                                           .arg(cofins->tableName(), textoMesDarf(m)));
            // Um terço da COFINS do mês; o principal se arredonda a centavos no fim.
            soma -= Currency::fromRaw(std::llround(double((**c).raw()) / 3.0));
        }
    }
    return soma;
}

std::optional<bool> AcrescimoServicos(bool adicional, Currency servicos, Currency base)
{
    if (!adicional || servicos <= Currency())
        return false;
    if (base <= Currency())
        return std::nullopt;
    // servicos / base × 100 >= 30, sem divisão: servicos × 10 >= base × 3.
    return static_cast<__int128>(servicos.raw()) * 10 >= static_cast<__int128>(base.raw()) * 3;
}

platform::Result<ResultadoLoteDarf> GerarLoteDarf(const TabelasDarf &t, const ParametrosDarf &p, QStringList &entradas,
                                                  const std::function<void(int, int)> &andamento)
{
    const DefinicaoDarf &def = DefinicaoDoDarf(p.tipo);
    const bool simples = p.tipo == TipoDarf::Simples;
    Table &empresas = *t.empresas;
    Table &darf = *t.darf;
    ResultadoLoteDarf r;

    const std::optional<Currency> multa = p.multa.trimmed().isEmpty() ? std::nullopt : LerPercentual(p.multa);
    const std::optional<Currency> juros = p.juros.trimmed().isEmpty() ? std::nullopt : LerPercentual(p.juros);
    if ((!p.multa.trimmed().isEmpty() && !multa) || (!p.juros.trimmed().isEmpty() && !juros))
        return platform::makeError(QStringLiteral("Caracteres inválidos"));

    if (!darf.isActive())
        if (Status s = darf.open(); !s)
            return s.error();
    if (Status s = darf.emptyTable(); !s)
        return s.error();

    const int total = int(entradas.size());
    int feitos = 0;
    while (!entradas.isEmpty()) {
        const QString entrada = entradas.front();
        const QString codigo = CodigoDaEntrada(entrada);
        if (andamento)
            andamento(++feitos, total);
        auto achou = empresas.locate(C(fiscal::campos::Codigo), {codigo});
        if (!achou)
            return achou.error();
        if (!*achou) {
            r.achados.push_back(common::Achado::informacao(
                QStringLiteral("A empresa %1 não está no cadastro; o DARF dela não foi gerado.").arg(codigo)));
            entradas.removeFirst();
            continue;
        }
        const QString quem = nomeEmpresa(empresas, codigo);
        if (!tabelas::CodigoEmpresaValido(codigo)) {
            r.achados.push_back(common::Achado::informacao(
                quem + QStringLiteral(": o código da empresa não dá nome às tabelas dela; o DARF não foi gerado.")));
            entradas.removeFirst();
            continue;
        }

        Currency principal;
        QString observacoes, percentual;
        Currency acumulada;
        if (simples) {
            if (Status s = abrirControle(t, *t.controle, "Simp", codigo); !s)
                return s.error();
            if (Status s = abrirControle(t, *t.receitas, "Rece", codigo); !s)
                return s.error();
            auto simp = valorDoMes(*t.controle, p.mes, fiscal::campos::Simples_a_recolher);
            if (!simp)
                return simp.error();
            auto rece = t.receitas->locate(C(fiscal::campos::Mes), {textoMesDarf(p.mes)});
            if (!rece)
                return rece.error();
            if (!*simp || !*rece) {
                r.achados.push_back(common::Achado::informacao(
                    QStringLiteral("%1: as tabelas de controle não têm o mês %2; o DARF não foi gerado.")
                        .arg(quem, textoMesDarf(p.mes))));
                entradas.removeFirst();
                continue;
            }
            principal = **simp;
            Table &receitas = *t.receitas;
            const Currency base = receitas.field(C(fiscal::campos::Base_de_Calculo)).asCurrency();
            observacoes = QStringLiteral("Fat.: ") + receitas.field(C(fiscal::campos::Base_de_Calculo)).asString();
            if (p.vencimento.isValid())
                observacoes += QStringLiteral("  Vencto.: ") + p.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
            acumulada = receitas.field(C(fiscal::campos::Base_de_Calculo_acumulada)).asCurrency();
            const bool adicional =
                empresas.field(C(fiscal::campos::AdicReceServ)).asString().trimmed().compare(u"S", Qt::CaseInsensitive) == 0;
            const auto fator =
                AcrescimoServicos(adicional, receitas.field(C(fiscal::campos::ReceitaAcumServicos)).asCurrency(), base);
            if (!fator)
                r.achados.push_back(common::Achado::informacao(
                    QStringLiteral("%1: a base de cálculo do mês %2 é zero, e o acréscimo da receita de serviços não "
                                   "pôde ser conferido; o percentual saiu sem o acréscimo.")
                        .arg(quem, textoMesDarf(p.mes))));
            percentual = PercentualSimples(empresas.field(C(fiscal::campos::Aliq_do_Simples)).asString(),
                                           empresas.field(C(fiscal::campos::Perc_de_acrescimo)).asString(),
                                           fator.value_or(false));
        } else {
            if (Status s = abrirControle(t, *t.controle, def.prefixo, codigo); !s)
                return s.error();
            if (p.tipo == TipoDarf::CSSL && p.compensaCofins)
                if (Status s = abrirControle(t, *t.cofins, "Cofi", codigo); !s)
                    return s.error();
            auto v = PrincipalFederal(p, *t.controle, p.tipo == TipoDarf::CSSL && p.compensaCofins ? t.cofins : nullptr);
            if (!v) {
                r.achados.push_back(common::Achado::informacao(
                    quem + QStringLiteral(": ") + v.error().message + QStringLiteral(" O DARF não foi gerado.")));
                entradas.removeFirst();
                continue;
            }
            principal = *v;
        }

        if (Status s = gravarUltimoPeriodo(empresas, def.campoUltimoPeriodo, p.periodo); !s)
            return s.error();

        if (simples && !p.imprimirInferior10 && principal < Currency::fromUnits(10)) {
            ++r.descartados;
            entradas.removeFirst();
            continue;
        }

        const Currency valorMulta = multa ? AplicarPercentual(principal, *multa) : Currency();
        const Currency valorJuros = juros ? AplicarPercentual(principal, *juros) : Currency();
        if (Status s = darf.append(); !s)
            return s.error();
        Status s = dadosEmpresaDarf(darf, empresas, p.periodo);
        if (s && simples) {
            if (s = definirTexto(darf, fiscal::campos::OBSERVACOES, observacoes); s)
                if (s = definirTexto(darf, fiscal::campos::PERCENTUAL, percentual); s)
                    s = definirValor(darf, fiscal::campos::RECEITA_BRUTA_ACUMULADA, acumulada);
        } else if (s) {
            if (s = definirTexto(darf, fiscal::campos::CODIGO_DA_RECEITA, p.codigoReceita); s)
                if (s = definirTexto(darf, fiscal::campos::REFERENCIA, p.referencia); s)
                    s = definirData(darf, fiscal::campos::DATA_DE_VENCIMENTO, p.vencimento);
        }
        for (const auto &[campo, valor] : {std::pair{fiscal::campos::PRINCIPAL, principal.roundedHalfUp(2)},
                                           std::pair{fiscal::campos::MULTA, valorMulta},
                                           std::pair{fiscal::campos::JUROS, valorJuros},
                                           std::pair{fiscal::campos::TOTAL,
                                                     principal.roundedHalfUp(2) + valorMulta + valorJuros}})
            if (s)
                s = definirValor(darf, campo, valor);
        if (s)
            s = darf.post();
        if (!s) {
            platform::logFailure(darf.cancel(), u"desfazer a linha do DARF");
            return s.error();
        }
        ++r.gravados;
        entradas.removeFirst();
    }
    t.controle->close();
    if (t.cofins)
        t.cofins->close();
    return r;
}

Status CadastrarDarfSemValores(Table &empresas, Table &darf, const QDate &periodo, const QString &vencimento)
{
    if (Status s = darf.append(); !s)
        return s;
    Status s = dadosEmpresaDarf(darf, empresas, periodo);
    if (s)
        s = definirTexto(darf, fiscal::campos::OBSERVACOES,
                         QStringLiteral("Fat.: ___________ ") + QStringLiteral("  Vencto.: ") + vencimento);
    if (s)
        s = definirTexto(darf, fiscal::campos::PERCENTUAL,
                         PercentualSimples(empresas.field(C(fiscal::campos::Aliq_do_Simples)).asString(),
                                           empresas.field(C(fiscal::campos::Perc_de_acrescimo)).asString()));
    for (const char *campo : {fiscal::campos::RECEITA_BRUTA_ACUMULADA, fiscal::campos::PRINCIPAL, fiscal::campos::MULTA,
                              fiscal::campos::JUROS, fiscal::campos::TOTAL})
        if (s && !darf.field(C(campo)).clear())
            s = darf.lastError();
    if (s)
        s = darf.post();
    if (!s)
        platform::logFailure(darf.cancel(), u"desfazer a linha do DARF sem valores");
    return s;
}

platform::Result<std::vector<LinhaDarf>> LerLinhasDarf(Table &darf, bool simples)
{
    std::vector<LinhaDarf> r;
    if (!darf.isActive())
        if (Status s = darf.open(); !s)
            return s.error();
    if (Status s = darf.first(); !s)
        return s.error();
    while (!darf.eof()) {
        LinhaDarf l;
        l.nome = darf.field(C(fiscal::campos::NOME)).asString();
        l.telefone = darf.field(C(fiscal::campos::TELEFONE)).asString();
        l.observacoes = darf.field(C(fiscal::campos::OBSERVACOES)).asString();
        l.cgc = darf.field(C(fiscal::campos::CGC)).asString();
        l.percentual = darf.field(C(fiscal::campos::PERCENTUAL)).asString();
        l.periodo = darf.field(C(fiscal::campos::PERIODO)).asDate();
        if (simples)
            l.receitaAcumulada = darf.field(C(fiscal::campos::RECEITA_BRUTA_ACUMULADA)).asCurrency();
        else {
            l.codigoReceita = darf.field(C(fiscal::campos::CODIGO_DA_RECEITA)).asString();
            l.referencia = darf.field(C(fiscal::campos::REFERENCIA)).asString();
            l.vencimento = darf.field(C(fiscal::campos::DATA_DE_VENCIMENTO)).asDate();
        }
        l.principal = darf.field(C(fiscal::campos::PRINCIPAL)).asCurrency();
        l.multa = darf.field(C(fiscal::campos::MULTA)).asCurrency();
        l.juros = darf.field(C(fiscal::campos::JUROS)).asCurrency();
        l.total = darf.field(C(fiscal::campos::TOTAL)).asCurrency();
        r.push_back(std::move(l));
        if (Status s = darf.next(); !s)
            return s.error();
    }
    return r;
}

} // namespace fiscal::guias
