// Regras de gravação do emissor de cupom, das duplicatas e das contas a pagar e a receber.
#include "fiscal/regras/regrascupom.h"

#include "fiscal/regras/camposregras.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"

#include <memory>
#include <optional>
#include <vector>

namespace fiscal::regras {

namespace {

struct Memoria {
    const char *campo;
    const char *chave;
};
constexpr Memoria kMemoria[] = {
    {"DtEmissao", "DtEmissao"},
    {"NumrMaqn", "NumrMaqn"},
    {"NumrSerieFabric", "NumrSerieFabric"},
    {"ModDocmFiscal", "ModDocmFiscal"},
    {"NCOOID", "PrxmNCOOID"},
    {"VlrGrndTotalInicDia", "PrxmVlrGrndTotalInicDia"},
};

QString Secao(const AmbienteRegras &ambiente) { return SecaoMemoriaCupom(ambiente.empresa(QStringLiteral("Código"))); }

} // namespace

QString SecaoMemoriaCupom(const QString &codigo) { return QStringLiteral("ECF") + codigo; }

std::optional<QString> ProximoCoo(const QString &contadorReducaoZ)
{
    bool ok = false;
    const qlonglong contador = contadorReducaoZ.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QStringLiteral("%1").arg(contador + 1, 6, 10, QLatin1Char('0'));
}

Status ECFMAposInserir(Conjunto &ecfm, const AmbienteRegras &ambiente)
{
    if (!ambiente.lerConfiguracao)
        return {};
    const QString secao = Secao(ambiente);
    for (const Memoria &m : kMemoria)
        Gravar(ecfm, QString::fromLatin1(m.campo), ambiente.lerConfiguracao(secao, QString::fromLatin1(m.chave)));
    return {};
}

Status ECFMAntesGravar(Conjunto &ecfm, const AmbienteRegras &ambiente)
{
    ZerarCampos(ecfm, ambiente.avisos);
    GravarSeVazio(ecfm, QStringLiteral("NCOOFD"), QStringLiteral("000000"));
    GravarSeVazio(ecfm, QStringLiteral("NumrContadorRedZ"), QStringLiteral("000000"));
    if (!ambiente.cupomAberta() || ecfm.state() != platform::db::DatasetState::Insert || !ambiente.gravarConfiguracao)
        return {};
    const QString contador = Texto(ecfm, QStringLiteral("NumrContadorRedZ"));
    const auto proximo = ProximoCoo(contador);
    if (!proximo)
        return platform::Status(platform::db::dbError(platform::db::DbErrorCode::InvalidValue,
                                                      QStringLiteral("'") + contador
                                                          + QStringLiteral("' não é um número inteiro válido."),
                                                      ecfm.name()));
    const QString secao = Secao(ambiente);
    for (const char *campo : {"DtEmissao", "NumrMaqn", "NumrSerieFabric", "ModDocmFiscal"})
        ambiente.gravarConfiguracao(secao, QString::fromLatin1(campo), Texto(ecfm, QString::fromLatin1(campo)));
    ambiente.gravarConfiguracao(secao, QStringLiteral("PrxmNCOOID"), *proximo);
    const QString total = Texto(ecfm, QStringLiteral("VlrGrndTotalFinDia"));
    ambiente.gravarConfiguracao(secao, QStringLiteral("PrxmVlrGrndTotalInicDia"),
                                total.isEmpty() ? QStringLiteral("0") : total);
    return {};
}

Status ECFMAntesApagar(Conjunto &ecfm, Conjunto &ecfa, Conjunto &ecft)
{
    const QVariantList chave{ecfm.field(QStringLiteral("DtEmissao")).value(),
                             ecfm.field(QStringLiteral("NumrMaqn")).value()};
    // As duas faixas saem juntas ou nenhuma sai: as transações nos dois arquivos só
    // são confirmadas depois das duas exclusões.
    std::vector<std::unique_ptr<platform::db::Transaction>> transacoes;
    for (Conjunto *c : {&ecfa, &ecft}) {
        if (c->filePath().isEmpty())
            continue;
        auto t = TransacaoNoArquivo(*c);
        if (!t)
            return t.error();
        transacoes.push_back(std::move(*t));
    }
    if (!ecfa.filePath().isEmpty())
        if (Status s = ApagarFaixa(ecfa, QStringLiteral("DATA E NUMERO MAQUINA"), chave); !s)
            return s;
    // Os totalizadores parciais vão com o dia: sobrando, iriam para a próxima redução
    // da mesma data e máquina.
    if (!ecft.filePath().isEmpty())
        if (Status s = ApagarFaixa(ecft, QString(), chave); !s)
            return s;
    for (auto &t : transacoes)
        if (Status s = t->commit(); !s)
            return s;
    return {};
}

Status ECFLinhaAntesInserir(Conjunto &ecfm, const AmbienteRegras &ambiente)
{
    if (!ecfm.isActive() || ecfm.isEmpty())
        return RecusaErro(ambiente.avisos, QStringLiteral("Primeiramente, inclua um registro mestre."));
    if (ecfm.isEditing())
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Primeiramente, salve as alterações no registro mestre."));
    return {};
}

Status ECFAAposInserir(Conjunto &ecfa, Conjunto &ecfm, const AmbienteRegras &ambiente)
{
    ecfa.field(QStringLiteral("DtEmissao")).setValue(ecfm.field(QStringLiteral("DtEmissao")).value());
    Gravar(ecfa, QStringLiteral("NumrMaqn"), Texto(ecfm, QStringLiteral("NumrMaqn")));
    Gravar(ecfa, QStringLiteral("SN_CodAnexo"), ambiente.empresa(QStringLiteral("SN_AnexoPrincipal")));
    return {};
}

Status ECFTAposInserir(Conjunto &ecft, Conjunto &ecfm)
{
    ecft.field(QStringLiteral("DtEmissao")).setValue(ecfm.field(QStringLiteral("DtEmissao")).value());
    Gravar(ecft, QStringLiteral("NumrMaqn"), Texto(ecfm, QStringLiteral("NumrMaqn")));
    return {};
}

Status ContasAposInserir(Conjunto &contas, const AmbienteRegras &ambiente)
{
    QString cnpj;
    if (ambiente.fornecedores && ambiente.fornecedores->isActive() && !ambiente.fornecedores->isEmpty())
        cnpj = Texto(*ambiente.fornecedores, QStringLiteral("CGC"));
    Gravar(contas, QStringLiteral("CNPJCPF"), cnpj);
    Gravar(contas, QStringLiteral("Ind_Emit"), ambiente.empresa(QStringLiteral("CtaRP_Ind_Emit")));
    Gravar(contas, QStringLiteral("Ind_Tit"), ambiente.empresa(QStringLiteral("CtaRP_Ind_Tit")));
    Gravar(contas, QStringLiteral("Descr_Tit"), ambiente.empresa(QStringLiteral("CtaRP_Descr_Tit")));
    GravarSeVazio(contas, QStringLiteral("Ind_Emit"), QStringLiteral("0"));
    if (Texto(contas, QStringLiteral("Ind_Tit")).isEmpty()) {
        Gravar(contas, QStringLiteral("Ind_Tit"), QStringLiteral("99"));
        GravarSeVazio(contas, QStringLiteral("Descr_Tit"), QStringLiteral("BOLETO BANCÁRIO"));
    }
    return {};
}

} // namespace fiscal::regras
