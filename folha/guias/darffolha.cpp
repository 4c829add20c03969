#include "folha/guias/darffolha.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/shell/competencia.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QDir>

namespace folha::guias {

namespace cf = folha::campos;
using platform::Status;

DefinicaoImportacaoDarf DefinicaoImportacao(ImportacaoDarf tipo)
{
    switch (tipo) {
    case ImportacaoDarf::Pis:
        return {QStringLiteral("PIS SOBRE FOLHA DE PAGAMENTO"), QStringLiteral("8301"), true};
    case ImportacaoDarf::IrrfSalarios:
        return {QStringLiteral("IRRF - FOLHA DE PAGAMENTO"), QStringLiteral("0561"), true};
    case ImportacaoDarf::Irrf13:
        return {QStringLiteral("IRRF - 13º SALÁRIO "), QStringLiteral("0561"), true};
    case ImportacaoDarf::IrrfSocios:
        return {QStringLiteral("IRRF - FOLHA DE SÓCIOS"), QStringLiteral("0561"), false};
    case ImportacaoDarf::IrrfAutonomos:
        // IRRF sobre o trabalho sem vínculo empregatício.
        return {QStringLiteral("IRRF - FOLHA DE AUTÔNOMOS"), QStringLiteral("0588"), false};
    }
    return {};
}

namespace {

QString aspasDarf(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }
// Um campo da tabela da consulta pelo apelido T: sem ele, o nome entre aspas seria
// uma constante de texto.
QString campoDarf(const QString &nome) { return QStringLiteral("T.") + aspasDarf(nome); }

platform::Error erroDarf(const QString &texto) { return platform::makeError(texto, QStringLiteral("Importação do DARF")); }

} // namespace

platform::Result<std::optional<Moeda>> SomaImportacaoDarf(platform::db::Session &sessao, const QString &pastaDados,
                                                          const QString &codigoEmpresa, const QString &competencia,
                                                          ImportacaoDarf tipo)
{
    if (!common::tabelas::CodigoEmpresaValido(codigoEmpresa))
        return erroDarf(QStringLiteral("Código de empresa inválido: \"") + codigoEmpresa + QStringLiteral("\"."));
    if (const auto erro = shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia)))
        return erroDarf(*erro);
    platform::db::Query q(&sessao);
    if (DefinicaoImportacao(tipo).exigeFuncionarios) {
        auto arquivo = common::tabelas::NomeArquivoEmpresa(QStringLiteral("FECH"), codigoEmpresa);
        if (!arquivo)
            return arquivo.error();
        const QString coluna = tipo == ImportacaoDarf::Pis            ? QString(cf::BC_INSS)
                               : tipo == ImportacaoDarf::IrrfSalarios ? QString(cf::Valor_IRRF)
                                                                      : QString(cf::IRRF_s_13o_Salario);
        q.setDatabaseName(QDir(pastaDados).filePath(codigoEmpresa));
        q.setSql(QStringLiteral("SELECT SUM(") + campoDarf(coluna) + QStringLiteral(") AS Soma FROM ")
                 + aspasDarf(*arquivo) + QStringLiteral(" T WHERE ") + campoDarf(cf::Competencia_SemAcento)
                 + QStringLiteral(" = :Comp"));
    } else {
        const QString tabela = tipo == ImportacaoDarf::IrrfSocios ? QStringLiteral("FOLHPROL.DB")
                                                                  : QStringLiteral("FOLHSERV.DB");
        q.setDatabaseName(pastaDados);
        q.setSql(QStringLiteral("SELECT SUM(") + campoDarf(cf::I_R_R_F) + QStringLiteral(") AS Soma FROM ")
                 + aspasDarf(tabela) + QStringLiteral(" T WHERE ") + campoDarf(cf::Competencia_SemAcento)
                 + QStringLiteral(" = :Comp AND ") + campoDarf(cf::Codigo_da_empresa_SemAcento)
                 + QStringLiteral(" = :CodEmpresa"));
        q.setParam(QStringLiteral("CodEmpresa"), codigoEmpresa);
    }
    q.setParam(QStringLiteral("Comp"), competencia);
    if (Status s = q.open(); !s)
        return s.error();
    if (q.isEmpty() || q.field(0).isNull())
        return std::optional<Moeda>();
    return std::optional<Moeda>(Moeda::fromDoubleHalfEven(q.field(0).value().toDouble()));
}

platform::Result<bool> EmpresaTemFuncionarios(platform::db::Session &sessao, const QString &pastaDados,
                                              const QString &codigoEmpresa)
{
    platform::db::Query q(&sessao);
    q.setDatabaseName(pastaDados);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS Qtde FROM \"FUNC.DB\" T WHERE ") + campoDarf(cf::Codigo_da_empresa)
             + QStringLiteral(" = :CodEmpresa"));
    q.setParam(QStringLiteral("CodEmpresa"), codigoEmpresa);
    if (Status s = q.open(); !s)
        return s.error();
    return !q.isEmpty() && q.field(0).value().toLongLong() > 0;
}

std::optional<Moeda> PrincipalImportado(ImportacaoDarf tipo, const std::optional<Moeda> &soma)
{
    if (!soma)
        return std::nullopt;
    if (tipo != ImportacaoDarf::Pis)
        return soma;
    if (*soma <= Moeda())
        return std::nullopt;
    // 1 % guardado em quatro casas: centésimos de décimo-milésimo arredondados.
    const std::int64_t raw = soma->raw();
    return Moeda::fromRaw((raw + 50) / 100);
}

Status GravarImportacaoDarf(platform::db::Table &d, const EmpresaDarf &empresa, const QString &competencia,
                            ImportacaoDarf tipo, const std::optional<Moeda> &principal)
{
    const DefinicaoImportacaoDarf def = DefinicaoImportacao(tipo);
    if (Status s = d.append(); !s)
        return s;
    if (principal) {
        d.field(cf::PRINCIPAL).setAsCurrency(*principal);
        d.field(cf::TOTAL).setAsCurrency(principal->roundedHalfUp(2));
    }
    d.field(cf::NOME).setAsString(empresa.razaoSocial.left(35));
    d.field(cf::TELEFONE).setAsString(empresa.telefone.left(14));
    d.field(cf::OBSERVACOES).setAsString(def.observacao);
    const QDate periodo = QDate::fromString(shell::DataUltimoDiaMes(competencia), QStringLiteral("dd/MM/yyyy"));
    if (periodo.isValid())
        d.field(cf::PERIODO).setAsDate(periodo);
    d.field(cf::CGC).setAsString(empresa.cgcMf.left(18));
    d.field(cf::CODIGO_DA_RECEITA).setAsString(def.codigoReceita);
    return d.post();
}

platform::Result<std::vector<common::guias::LinhaDarf>> LerDarfsFolha(platform::db::Table &d)
{
    std::vector<common::guias::LinhaDarf> r;
    std::vector<std::pair<qint64, common::guias::LinhaDarf>> lidas;
    for (Status s = d.first(); !d.eof() && !d.isEmpty(); s = d.next()) {
        if (!s)
            return s.error();
        common::guias::LinhaDarf l;
        l.nome = d.field(cf::NOME).asString();
        l.telefone = d.field(cf::TELEFONE).asString();
        l.observacoes = d.field(cf::OBSERVACOES).asString();
        l.periodo = d.field(cf::PERIODO).asDate();
        l.cgc = d.field(cf::CGC).asString();
        l.codigoReceita = d.field(cf::CODIGO_DA_RECEITA).asString();
        l.referencia = d.field(cf::REFERENCIA).asString();
        l.vencimento = d.field(cf::DATA_DE_VENCIMENTO).asDate();
        l.principal = d.field(cf::PRINCIPAL).asCurrency();
        l.multa = d.field(cf::MULTA).asCurrency();
        l.juros = d.field(cf::JUROS).asCurrency();
        l.total = d.field(cf::TOTAL).asCurrency();
        lidas.emplace_back(d.field(cf::ID).asInteger(), l);
    }
    std::stable_sort(lidas.begin(), lidas.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[id, l] : lidas)
        r.push_back(std::move(l));
    return r;
}

} // namespace folha::guias
