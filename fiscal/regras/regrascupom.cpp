// Regras de gravação do emissor de cupom, das duplicatas e das contas a pagar e a receber.
#include "fiscal/regras/regrascupom.h"

#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/transactiongroup.h"
#include "platform/text/brformat.h"

#include <optional>

namespace fiscal::regras {

namespace {

// Pairs a field of the ECFM record with the configuration key that fills it when a record is
// inserted. Where the two names differ, the key holds a value worked out for the next record while
// the previous one was being saved.
struct Memoria {
    const char *campo;
    const char *chave;
};
// ECFMAntesGravar writes these same keys one by one, without going through this table, so a key
// renamed here must be renamed there too or new records will read an entry that is no longer
// updated.
constexpr Memoria kMemoria[] = {
    {fiscal::campos::DtEmissao, fiscal::campos::DtEmissao},
    {fiscal::campos::NumrMaqn, fiscal::campos::NumrMaqn},
    {fiscal::campos::NumrSerieFabric, fiscal::campos::NumrSerieFabric},
    {fiscal::campos::ModDocmFiscal, fiscal::campos::ModDocmFiscal},
    {fiscal::campos::NCOOID, "PrxmNCOOID"},
    {fiscal::campos::VlrGrndTotalInicDia, "PrxmVlrGrndTotalInicDia"},
};

QString Secao(const AmbienteRegras &ambiente) { return SecaoMemoriaCupom(ambiente.empresa(fiscal::campos::Codigo)); }

} // namespace

// Reading and writing both build the section name here, which keeps each company's memory apart:
// code "0012" gives "ECF0012".
QString SecaoMemoriaCupom(const QString &codigo) { return QStringLiteral("ECF") + codigo; }

// Trims the text, adds one and pads with zeros to at least six digits: "000123" gives "000124".
// Text that is empty or not a whole number gives nullopt, which the caller turns into an error.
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

// The defaults come before the counter is read, so an empty NumrContadorRedZ becomes "000000" and
// the next number is "000001" instead of an error.
Status ECFMAntesGravar(Conjunto &ecfm, const AmbienteRegras &ambiente)
{
    ZerarCampos(ecfm, ambiente.avisos);
    GravarSeVazio(ecfm, fiscal::campos::NCOOFD, QStringLiteral("000000"));
    GravarSeVazio(ecfm, fiscal::campos::NumrContadorRedZ, QStringLiteral("000000"));
    // Only a new record moves the memory forward; saving a change to an existing one leaves the
    // values suggested for the next record alone.
    if (!ambiente.cupomAberta() || ecfm.state() != platform::db::DatasetState::Insert || !ambiente.gravarConfiguracao)
        return {};
    const QString contador = Texto(ecfm, fiscal::campos::NumrContadorRedZ);
    const auto proximo = ProximoCoo(contador);
    // This check precedes the first configuration write, so a refused counter leaves the
    // remembered values as they were.
    if (!proximo)
        return platform::Status(platform::db::dbError(platform::db::DbErrorCode::InvalidValue,
                                                      platform::text::BrFormat::notAnInteger(contador),
                                                      ecfm.name()));
    const QString secao = Secao(ambiente);
    for (const char *campo : {fiscal::campos::DtEmissao, fiscal::campos::NumrMaqn, fiscal::campos::NumrSerieFabric, fiscal::campos::ModDocmFiscal})
        ambiente.gravarConfiguracao(secao, QString::fromLatin1(campo), Texto(ecfm, QString::fromLatin1(campo)));
    ambiente.gravarConfiguracao(secao, QStringLiteral("PrxmNCOOID"), *proximo);
    // The closing grand total of this record becomes the opening total of the next one, with "0"
    // standing in for an empty field.
    const QString total = Texto(ecfm, fiscal::campos::VlrGrndTotalFinDia);
    ambiente.gravarConfiguracao(secao, QStringLiteral("PrxmVlrGrndTotalInicDia"),
                                total.isEmpty() ? QStringLiteral("0") : total);
    return {};
}

Status ECFMAntesApagar(Conjunto &ecfm, Conjunto &ecfa, Conjunto &ecft)
{
    const QVariantList chave{ecfm.field(fiscal::campos::DtEmissao).value(),
                             ecfm.field(fiscal::campos::NumrMaqn).value()};
    // As duas faixas saem juntas ou nenhuma sai: uma transação sobre os dois
    // arquivos, confirmada depois das duas exclusões.
    platform::db::TransactionGroup transacao;
    // Both files join the transaction before either deletion starts. A set without a file path is
    // skipped here and again below; the two tests must stay alike, or a deletion would run outside
    // the group.
    for (Conjunto *c : {&ecfa, &ecft}) {
        if (c->filePath().isEmpty())
            continue;
        auto conexao = c->session().connection(c->filePath());
        if (!conexao)
            return conexao.error();
        if (Status s = transacao.add(*conexao); !s)
            return s;
    }
    if (!ecfa.filePath().isEmpty())
        if (Status s = ApagarFaixa(ecfa, QStringLiteral("DATA E NUMERO MAQUINA"), chave); !s)
            return s;
    // Os totalizadores parciais vão com o dia: sobrando, iriam para a próxima redução
    // da mesma data e máquina.
    if (!ecft.filePath().isEmpty())
        if (Status s = ApagarFaixa(ecft, QString(), chave); !s)
            return s;
    // Every failure above returns before this point, so the commit is reached only when both
    // deletions succeeded or were skipped.
    return transacao.commit();
}

// The lines copy their date and machine number from the master record, so one must exist and be
// saved first; while it is being edited, those values could still change.
Status ECFLinhaAntesInserir(Conjunto &ecfm, const AmbienteRegras &ambiente)
{
    if (!ecfm.isActive() || ecfm.isEmpty())
        return RecusaErro(ambiente.avisos, QStringLiteral("Primeiramente, inclua um registro mestre."));
    if (ecfm.isEditing())
        return RecusaErro(ambiente.avisos, QStringLiteral("Primeiramente, salve as alterações no registro mestre."));
    return {};
}

// Copies the master's date and machine number, the same pair ECFMAntesApagar uses to find the
// lines to delete. The annex comes from the company's settings.
Status ECFAAposInserir(Conjunto &ecfa, Conjunto &ecfm, const AmbienteRegras &ambiente)
{
    ecfa.field(fiscal::campos::DtEmissao).setValue(ecfm.field(fiscal::campos::DtEmissao).value());
    Gravar(ecfa, fiscal::campos::NumrMaqn, Texto(ecfm, fiscal::campos::NumrMaqn));
    Gravar(ecfa, fiscal::campos::SN_CodAnexo, ambiente.empresa(fiscal::campos::SN_AnexoPrincipal));
    return {};
}

Status ECFTAposInserir(Conjunto &ecft, Conjunto &ecfm)
{
    ecft.field(fiscal::campos::DtEmissao).setValue(ecfm.field(fiscal::campos::DtEmissao).value());
    Gravar(ecft, fiscal::campos::NumrMaqn, Texto(ecfm, fiscal::campos::NumrMaqn));
    return {};
}

Status ContasAposInserir(Conjunto &contas, const AmbienteRegras &ambiente)
{
    // Stays empty when no supplier set is open or it has no rows, and is written to the record
    // even so.
    QString cnpj;
    if (ambiente.fornecedores && ambiente.fornecedores->isActive() && !ambiente.fornecedores->isEmpty())
        cnpj = Texto(*ambiente.fornecedores, fiscal::campos::CGC);
    Gravar(contas, fiscal::campos::CNPJCPF, cnpj);
    Gravar(contas, fiscal::campos::Ind_Emit, ambiente.empresa(fiscal::campos::CtaRP_Ind_Emit));
    Gravar(contas, fiscal::campos::Ind_Tit, ambiente.empresa(fiscal::campos::CtaRP_Ind_Tit));
    Gravar(contas, fiscal::campos::Descr_Tit, ambiente.empresa(fiscal::campos::CtaRP_Descr_Tit));
    // Fallbacks run after the company's settings, so they fill only what those left empty.
    GravarSeVazio(contas, fiscal::campos::Ind_Emit, QStringLiteral("0"));
    // The default description goes only with the default type "99". If the company sets a type but
    // no description, the description stays empty; if it sets only a description, that text is
    // kept.
    if (Texto(contas, fiscal::campos::Ind_Tit).isEmpty()) {
        Gravar(contas, fiscal::campos::Ind_Tit, QStringLiteral("99"));
        GravarSeVazio(contas, fiscal::campos::Descr_Tit, QStringLiteral("BOLETO BANCÁRIO"));
    }
    return {};
}

} // namespace fiscal::regras
