// Cópia da empresa fiscal para o cadastro de empresas da folha.
#include "fiscal/cadastros/copiaempresafolha.h"
#include "common/tabelas/camposempresa.h"
#include "common/tabelas/camposfolha.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"

#include "fiscal/cadastros/codigoempresa.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/transactiongroup.h"

#include <QFileInfo>

namespace fiscal::cadastros {

namespace {

using platform::db::Dataset;
using platform::db::Field;

QString deUtf8(const char *t) { return QString::fromUtf8(t); }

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
    for (const common::tabelas::NomeCampo &nome : common::tabelas::kCamposEmpresaComuns) {
        if (platform::Status s = escrever(folha, nome, empresa.field(nome).value()); !s)
            return s;
    }
    if (platform::Status s = escrever(folha, folha::campos::CNAE7, empresa.field(fiscal::campos::NovoCNAE).value()); !s)
        return s;
    const bool temCnpj = !empresa.field(fiscal::campos::CGC_MF).asString().isEmpty();
    if (platform::Status s = escrever(folha, folha::campos::TipodeInscricaoResp, temCnpj ? QStringLiteral("1") : QStringLiteral("2")); !s)
        return s;
    for (const char *nome : {folha::campos::Percentual_de_Empregador, folha::campos::Percentual_de_Autonomos, folha::campos::Percentual_de_Terceiros,
                             folha::campos::Percentual_de_SAT}) {
        const Field *f = folha.findField(deUtf8(nome));
        const QVariant zero = f && platform::db::isFloatKind(f->kind()) ? QVariant(0.0) : QVariant(QStringLiteral("0"));
        if (platform::Status s = escrever(folha, deUtf8(nome), zero); !s)
            return s;
    }
    for (const char *nome : {folha::campos::Empresa_optante_Simples, folha::campos::CAGED_em_disquete, folha::campos::FGTS_em_disquete, folha::campos::RAIS_em_disquete})
        if (platform::Status s = escrever(folha, deUtf8(nome), true); !s)
            return s;
    for (const char *nome : {folha::campos::IndicadorAlteracaoEnd, folha::campos::IndicadorAlteracaoCnae})
        if (platform::Status s = escrever(folha, deUtf8(nome), false); !s)
            return s;
    if (platform::Status s = escrever(folha, folha::campos::CodRecSefip, QStringLiteral("115")); !s)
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
    if (!dialogos.confirmar(QStringLiteral("Esta opção irá cadastrar no VornFolha a empresa\r") + razao + QStringLiteral(".") + QStringLiteral("\r\r")
                            + QStringLiteral("Confirma o cadastro no VornFolha?")))
        return platform::db::abortError();
    const std::optional<QString> resposta =
        dialogos.perguntar(QStringLiteral("Código da empresa no VornFolha"), QStringLiteral("Informe o código que será cadastrado:"),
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
        dialogos.informar(QStringLiteral("O VornFolha não está instalado neste computador."));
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
        dialogos.informar(QStringLiteral("A empresa: ") + folha.field(fiscal::campos::Razao_Social).asString() + QStringLiteral("\r")
                          + QStringLiteral("já está cadastrada no VornFolha com este código: ") + QStringLiteral("\r") + codigo + QStringLiteral("\r\r")
                          + QStringLiteral("Informe outro código para cadastro."));
        folha.close();
        return platform::db::abortError();
    }

    // A linha da folha e o código na empresa fiscal ficam juntos ou nenhum fica: as
    // duas gravações correm numa transação sobre os dois arquivos, confirmada só no
    // fim (a folha primeiro, para que a empresa fiscal nunca aponte para o vazio).
    platform::db::TransactionGroup gravacao;
    if (platform::Status s = gravacao.add(folha.connection()); !s)
        return s;
    auto conexaoEmpresa = empresa.session().connection(empresa.filePath());
    if (!conexaoEmpresa)
        return conexaoEmpresa.error();
    if (platform::Status s = gravacao.add(*conexaoEmpresa); !s)
        return s;

    if (platform::Status s = folha.append(); !s)
        return s;
    platform::Status preenchida = preencherLinhaFolha(empresa, folha, codigo);
    if (preenchida)
        preenchida = folha.post();
    if (!preenchida) {
        platform::logFailure(folha.cancel(), u"Cópia para a folha: cancelamento");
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
        if (platform::Status s = empresa.post(); !s) {
            gravacao.rollback();
            platform::logFailure(folha.refresh(), u"Cópia para a folha: releitura depois de desfeita");
            return s;
        }
    }
    if (platform::Status s = gravacao.commit(); !s) {
        platform::logFailure(folha.refresh(), u"Cópia para a folha: releitura depois da gravação recusada");
        return s;
    }
    dialogos.informar(QStringLiteral("Cadastro realizado com sucesso."));
    return {};
}

} // namespace fiscal::cadastros
