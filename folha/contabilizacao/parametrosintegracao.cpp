// Parâmetros da integração no cadastro da empresa e conferências antes de gravar no fiscal.
#include "folha/contabilizacao/parametrosintegracao.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/shell/competencia.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace folha::contabilizacao {

namespace cf = folha::campos;
using platform::Status;
using platform::db::Dataset;

const std::array<ParContas, 15> kParesContas = {{
    {u" Pagamento de Adiantamento de Salários ", cf::CodCtaAdiantSalDebt, cf::CodCtaAdiantSalCred, u"117.001-5",
     u"111.102-3"},
    {u" Provisão de INSS Parte Patronal ", cf::CodCtaInssEmprDebt, cf::CodCtaInssEmprCred, u"364.012-2", u"214.103-1"},
    {u" Provisão de Pro-Labore ", cf::CodCtaProLabDebt, cf::CodCtaProLabCred, u"364.005-4", u"214.104-6"},
    {u" Provisão de INSS sobre Pro-Labore ", cf::CodCtaInssProLabDebt, cf::CodCtaInssProLabCred, u"214.104-6",
     u"214.103-1"},
    {u" Provisão de IRRF sobre Pro-Labore ", cf::CodCtaIrrfProLabDebt, cf::CodCtaIrrfProLabCred, u"214.104-6",
     u"213.104-6"},
    {u" Provisão de Descontos sobre Pro-Labore ", cf::CodCtaDescProLabDebt, cf::CodCtaDescProLabCred, nullptr, nullptr},
    {u" Provisão de Remuneração a Autonômos ", cf::CodCtaAutonDebt, cf::CodCtaAutonCred, nullptr, nullptr},
    {u" Provisão de INSS de Autonômos ", cf::CodCtaInssAutonDebt, cf::CodCtaInssAutonCred, u"214.105-4", u"214.103-1"},
    {u"Provisão de IRRF de Autonômos ", cf::CodCtaIrrfAutonDebt, cf::CodCtaIrrfAutonCred, u"214.105-4", u"213.104-6"},
    {u" Provisão de Férias ", cf::CodCtaFeriasDebt, cf::CodCtaFeriasCred, u"364.010-6", u"216.101-5"},
    {u" Provisão de INSS sobre Férias ", cf::CodCtaInssFeriasDebt, cf::CodCtaInssFeriasCred, u"364.012-2", u"216.103-1"},
    {u" Provisão de FGTS sobre Férias ", cf::CodCtaFgtsFeriasDebt, cf::CodCtaFgtsFeriasCred, u"364.015-3", u"216.103-1"},
    {u" Provisão de 13o. Salário ", cf::CodCta13Debt, cf::CodCta13Cred, u"364.008-1", u"216.102-3"},
    {u" Provisão de INSS sobre 13o. Salário ", cf::CodCtaInss13Debt, cf::CodCtaInss13Cred, u"364.012-2", u"216.103-1"},
    {u" Provisão de FGTS sobre 13o. Salário ", cf::CodCtaFgts13Debt, cf::CodCtaFgts13Cred, u"364.015-3", u"216.103-1"},
}};

const std::array<OpcaoIntegracao, 8> kOpcoesIntegracao = {{
    {cf::ItgrPrvsFolhaFunc, u"Provisão da folha de salários"},
    {cf::ItgrPrvsFolhaProLab, u"Provisão da folha de pro-Labore"},
    {cf::ItgrPrvsFolhaAuton, u"Provisão da folha de autônomos"},
    {cf::ItgrPrvs13Sal, u"Provisão de 13o. salário"},
    {cf::ItgrPrvsFerias, u"Provisão de férias"},
    {cf::ItgrPgtoFolhaFunc, u"Lançar pagamento da folha de salários"},
    {cf::ItgrPgtoFolhaProLab, u"Lançar pagamento da folha de pro-labore"},
    {cf::ItgrPgtoFolhaAuton, u"Lançar pagamento da folha de autônomos"},
}};

const std::array<DataIntegracao, 9> kDatasPagamento = {{
    {cf::ItgrDtPgtoAdiantFunc, u"Adiantamento de salário", u"20", true},
    {cf::ItgrDtPgtoFolhaFunc, u"Folha dos funcionários", u"05", false},
    {cf::ItgrDtPgtoFolhaProLab, u"Folha de pro-labore", u"05", false},
    {cf::ItgrDtPgtoFolhaAuton, u"Folha de autônomos", u"05", false},
    {cf::ItgrDtPgtoInss, u"Gps", u"01", false},
    {cf::ItgrDtPgtoInss13, u"Gps 13o. Salário", u"20", true},
    {cf::ItgrDtPgtoFgts, u"Fgts", u"20", false},
    {cf::ItgrDtPgtoSindical, u"Contrib. Sindical", u"20", false},
    {cf::ItgrDtPgtoIrrf, u"Irrf", u"20", false},
}};

namespace {

QDate lerData(const QString &texto) { return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")); }

QString soAlgarismos(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

} // namespace

platform::Status Recusar(common::Interacao &ui, const QString &mensagem, common::Interacao::Tipo tipo)
{
    ui.mostrar(tipo, mensagem);
    return platform::ui::silentAbort();
}

Status Percorrer(Dataset &d, const std::function<void(Dataset &)> &linha)
{
    Status s = d.first();
    while (s && !d.eof()) {
        linha(d);
        s = d.next();
    }
    return s;
}

Status PercorrerArquivo(platform::db::Session *sessao, const QString &pasta, const QString &arquivo,
                        const std::function<void(Dataset &)> &linha)
{
    platform::db::Table t(sessao);
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    if (!t.exists())
        return {};
    if (Status s = t.open(); !s)
        return s;
    return Percorrer(t, linha);
}

QString ContaCaixa(Dataset &empresa)
{
    const QString conta = empresa.field(cf::CodCtaAdiantSalCred).asString().trimmed();
    return conta.isEmpty() ? QStringLiteral("111.102-3") : conta;
}

bool CompetenciaCompleta(const QString &competencia)
{
    static const QRegularExpression forma(QStringLiteral("^(0[1-9]|1[0-2])/[0-9]{2}$"));
    return forma.match(competencia).hasMatch();
}

QDate DataNaCompetencia(const QDate &data, const DataIntegracao &regra, const QString &competencia)
{
    const QString mes = shell::CompAno4(regra.mesDaCompetencia ? competencia
                                                               : shell::ProximaCompetenciaCurta(competencia));
    if (!data.isValid())
        return lerData(QString::fromUtf16(regra.diaPadrao) + QLatin1Char('/') + mes);
    const auto corrigida =
        shell::CorrigeDataSeNecessario(QStringLiteral("%1/").arg(data.day(), 2, 10, QLatin1Char('0')) + mes);
    return corrigida ? lerData(*corrigida) : QDate();
}

Status AjustarDatasIntegracao(Dataset &empresa, const QString &competencia)
{
    if (!CompetenciaCompleta(competencia))
        return platform::Error{QStringLiteral("Competência inválida: ") + competencia};
    if (!empresa.isEditing())
        if (Status s = empresa.edit(); !s)
            return s;
    for (const OpcaoIntegracao &o : kOpcoesIntegracao)
        if (empresa.field(o.campo).asString().trimmed().isEmpty())
            empresa.field(o.campo).setAsString(QStringLiteral("S"));
    empresa.field(cf::ItgrDtPrvsFolha).setAsDate(lerData(shell::DataUltimoDiaMes(competencia)));
    for (const DataIntegracao &d : kDatasPagamento)
        empresa.field(d.campo).setAsDate(DataNaCompetencia(empresa.field(d.campo).asDate(), d, competencia));
    return empresa.post();
}

Status SugerirContasEmpresa(Dataset &empresa)
{
    if (!empresa.isEditing())
        if (Status s = empresa.edit(); !s)
            return s;
    for (const ParContas &p : kParesContas) {
        if (!p.sugeridaDebito)
            continue;
        empresa.field(p.debito).setAsString(QString::fromUtf16(p.sugeridaDebito));
        empresa.field(p.credito).setAsString(QString::fromUtf16(p.sugeridaCredito));
    }
    return empresa.post();
}

QString InscricaoEmpresa(Dataset &empresa)
{
    const QString cnpj = soAlgarismos(empresa.field(cf::CGC_MF).asString());
    return cnpj.isEmpty() ? soAlgarismos(empresa.field(cf::CEI_INSS).asString()) : cnpj;
}

Status ConferirEmpresaFiscal(platform::db::Session &sessao, const QString &pastaFiscal, Dataset &empresaFolha,
                             const QString &codigoFiscal, const QString &programa, common::Interacao &ui)
{
    const auto recusar = [&ui](const QString &texto) { return Recusar(ui, texto); };
    if (!common::tabelas::CodigoEmpresaValido(codigoFiscal))
        return recusar(QStringLiteral("O código da empresa no ") + programa
                       + QStringLiteral(" deve ter 4 letras ou algarismos."));
    const QString inscricao = InscricaoEmpresa(empresaFolha);
    if (inscricao.isEmpty())
        return recusar(QStringLiteral("Informe o CNPJ ou o CEI da empresa no cadastro da folha\rantes de integrar com o ")
                       + programa + QStringLiteral("."));
    platform::db::Table fiscal(&sessao);
    fiscal.setDatabaseName(pastaFiscal);
    fiscal.setTableName(QStringLiteral("Empresa2.DB"));
    if (!fiscal.exists()) {
        // O que fazer: o programa fiscal instalado nesta estação, com a empresa cadastrada.
        const auto windows = platform::settings::Paths::windowsPath(pastaFiscal);
        return recusar(QStringLiteral("O cadastro de empresas do ") + programa + QStringLiteral(" não foi encontrado em ")
                       + (windows ? *windows : pastaFiscal) + QStringLiteral(".\rInstale o ") + programa
                       + QStringLiteral(" nesta estação (ou ligue a unidade da pasta de dados dele) e cadastre nele a "
                                        "empresa antes de integrar."));
    }
    if (Status s = fiscal.open(); !s)
        return s;
    const platform::Result<bool> achou = fiscal.locate(cf::Codigo, {codigoFiscal});
    if (!achou)
        return achou.error();
    if (!*achou)
        return recusar(QStringLiteral("A empresa ") + codigoFiscal + QStringLiteral(" não está cadastrada no ") + programa
                       + QStringLiteral("."));
    if (InscricaoEmpresa(fiscal) != inscricao)
        return recusar(QStringLiteral("A empresa ") + codigoFiscal + QStringLiteral(" do ") + programa
                       + QStringLiteral(" (") + fiscal.field(cf::Razao_Social).asString().trimmed()
                       + QStringLiteral(")\rnão tem o CNPJ/CEI desta empresa da folha.\rConfira o código da empresa no ")
                       + programa + QStringLiteral("; nada foi lançado."));
    return {};
}

} // namespace folha::contabilizacao
