// Cópia da empresa fiscal para o cadastro de empresas da folha.
#include "fiscal/cadastros/copiaempresafolha.h"

#include "common/tabelas/camposfolha.h"
#include "fiscal/cadastros/codigoempresa.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"

#include <QFileInfo>

namespace fiscal::cadastros {

namespace {

using platform::db::Dataset;
using platform::db::Field;

QString u(const char *t) { return QString::fromUtf8(t); }

platform::Status escrever(Dataset &ds, const QString &campo, const QVariant &valor)
{
    Field *f = ds.findField(campo);
    if (!f)
        return {};
    if (!f->setValue(valor))
        return ds.lastError();
    return {};
}

platform::Status preencherLinhaFolha(Dataset &empresa, Dataset &folha, const QString &codigoFolha)
{
    if (platform::Status s = escrever(folha, fiscal::campos::Codigo, codigoFolha); !s)
        return s;
    static const char *const copiados[] = {
        "Razão Social", "Nome Fantasia", "Cód. da natureza jurídica", "Endereço", "Número", "Complemento", "Bairro",
        "Município", "UF", "Cep", "Caixa Postal", "Telefone", "Fax", "Correio Eletrônico", "Pessoa p/ Contato",
        "CGC/MF", "CEI/INSS", "Inscrição Estadual", "Inscrição Municipal", "NIRC", "Data de reg. na Junta",
        "Ramo de atividade", "Capital Nominal", "Capital Integralizado", "Porte da empresa"};
    for (const char *nome : copiados) {
        if (platform::Status s = escrever(folha, u(nome), empresa.field(u(nome)).value()); !s)
            return s;
    }
    if (platform::Status s = escrever(folha, folha::campos::CNAE7, empresa.field(fiscal::campos::NovoCNAE).value()); !s)
        return s;
    const bool temCnpj = !empresa.field(fiscal::campos::CGC_MF).asString().isEmpty();
    if (platform::Status s = escrever(folha, folha::campos::TipodeInscricaoResp, temCnpj ? u("1") : u("2")); !s)
        return s;
    for (const char *nome : {folha::campos::Percentual_de_Empregador, folha::campos::Percentual_de_Autonomos, folha::campos::Percentual_de_Terceiros,
                             folha::campos::Percentual_de_SAT}) {
        const Field *f = folha.findField(u(nome));
        const QVariant zero = f && platform::db::isFloatKind(f->kind()) ? QVariant(0.0) : QVariant(u("0"));
        if (platform::Status s = escrever(folha, u(nome), zero); !s)
            return s;
    }
    for (const char *nome : {folha::campos::Empresa_optante_Simples, folha::campos::CAGED_em_disquete, folha::campos::FGTS_em_disquete, folha::campos::RAIS_em_disquete})
        if (platform::Status s = escrever(folha, u(nome), true); !s)
            return s;
    for (const char *nome : {folha::campos::IndicadorAlteracaoEnd, folha::campos::IndicadorAlteracaoCnae})
        if (platform::Status s = escrever(folha, u(nome), false); !s)
            return s;
    if (platform::Status s = escrever(folha, folha::campos::CodRecSefip, u("115")); !s)
        return s;
    if (platform::Status s = escrever(folha, folha::campos::CodgEmprVNEF, empresa.field(fiscal::campos::Codigo).asString()); !s)
        return s;
    // Os demais campos da folha (códigos FPAS, SAT, terceiros, observações, CAGED,
    // FGTS, RAIS, sindicatos, contas da integração contábil) nascem vazios numa
    // linha nova.
    return {};
}

} // namespace

platform::Status CopiarEmpresaParaFolha(Dataset &empresa, platform::db::Table &folha,
                                        const DialogosCopiaFolha &dialogos)
{
    const QString razao = empresa.field(fiscal::campos::Razao_Social).asString();
    if (!dialogos.confirmar(u("Esta opção irá cadastrar no VornFolha a empresa\r") + razao + u(".") + u("\r\r")
                            + u("Confirma o cadastro no VornFolha?")))
        return platform::db::abortError();
    const std::optional<QString> resposta =
        dialogos.perguntar(u("Código da empresa no VornFolha"), u("Informe o código que será cadastrado:"),
                           empresa.field(fiscal::campos::Codigo).asString());
    if (!resposta)
        return platform::db::abortError();
    const QString codigo = *resposta;
    if (const SituacaoCodigo situacao = ConferirFormatoCodigo(codigo); situacao != SituacaoCodigo::Valido) {
        dialogos.informar(MensagemSituacaoCodigo(situacao));
        return platform::db::abortError();
    }
    // A folha está instalada quando existe o arquivo que a tabela vai abrir.
    const platform::Result<QString> caminho = folha.session().tablePath(folha.databaseName(), folha.tableName());
    if (!caminho || !QFileInfo::exists(*caminho)) {
        dialogos.informar(u("O VornFolha não está instalado neste computador."));
        return platform::db::abortError();
    }
    if (!folha.isActive()) {
        if (platform::Status s = folha.open(); !s)
            return s;
    }
    platform::db::LocateOptions semCaixa;
    semCaixa.caseInsensitive = true;
    const platform::Result<bool> existe = folha.locate(fiscal::campos::Codigo, {codigo}, semCaixa);
    if (!existe)
        return existe.error();
    if (*existe) {
        dialogos.informar(u("A empresa: ") + folha.field(fiscal::campos::Razao_Social).asString() + u("\r")
                          + u("já está cadastrada no VornFolha com este código: ") + u("\r") + codigo + u("\r\r")
                          + u("Informe outro código para cadastro."));
        folha.close();
        return platform::db::abortError();
    }

    if (platform::Status s = folha.append(); !s)
        return s;
    platform::Status preenchida = preencherLinhaFolha(empresa, folha, codigo);
    if (preenchida)
        preenchida = folha.post();
    if (!preenchida) {
        (void)folha.cancel();
        return preenchida;
    }

    // Só com a empresa criada na folha o código dela vai para a empresa fiscal.
    if (empresa.state() == platform::db::DatasetState::Browse) {
        if (platform::Status s = empresa.edit(); !s)
            return s;
    }
    if (!empresa.field(fiscal::campos::CodEmpresaDP).setAsString(codigo))
        return empresa.lastError();
    if (empresa.state() == platform::db::DatasetState::Edit) {
        if (platform::Status s = empresa.post(); !s)
            return s;
    }
    dialogos.informar(u("Cadastro realizado com sucesso."));
    return {};
}

} // namespace fiscal::cadastros
