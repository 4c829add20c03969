// Cópia da empresa da folha para o cadastro de empresas do fiscal.
#include "folha/cadastros/copiaempresafiscal.h"

#include "common/tabelas/camposempresa.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <QFileInfo>

namespace folha::cadastros {

namespace {

using platform::db::Dataset;
using platform::db::Field;
namespace cf = folha::campos;

platform::Status escrever(Dataset &ds, const QString &campo, const QVariant &valor)
{
    Field *f = ds.findField(campo);
    if (!f)
        return {};
    if (!f->setValue(valor))
        return ds.lastError();
    return {};
}

struct Aliquota {
    common::tabelas::NomeCampo campo;
    const char16_t *simples;
    const char16_t *outras;
};

// As alíquotas padrão de uma empresa do Simples e de uma que não é.
const Aliquota kAliquotas[] = {
    {cf::Aliq_do_Lucro_Presumido, u"0", u"8"}, {cf::Aliq_do_IR, u"0", u"15"},
    {cf::Aliq_da_BC_da_CS, u"0", u"12"},       {cf::Aliq_da_CS, u"0", u"9"},
    {cf::Aliq_do_Cofins, u"0", u"3"},          {cf::Aliq_do_PIS, u"0", u"0,65"},
    {cf::Aliq_do_Simples, u"3,0", u"0"},       {cf::Perc_de_acrescimo, u"0", u"0"},
};

platform::Status preencher(Dataset &empresa, Dataset &fiscal, const QString &codigo)
{
    std::vector<std::pair<QString, QVariant>> valores;
    valores.emplace_back(cf::Codigo, codigo);
    for (const auto &campo : common::tabelas::kCamposEmpresaComuns) {
        const Field *origem = empresa.findField(campo);
        if (!origem || origem->isNull())
            continue;
        valores.emplace_back(campo, origem->value());
    }
    const bool simples = empresa.field(cf::Empresa_optante_Simples).asString().trimmed().compare(
                             QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    const bool industria = RazaoSocialDeIndustria(empresa.field(cf::Razao_Social).asString());
    valores.emplace_back(cf::Contribuinte_do_IPI, industria);
    if (industria)
        valores.emplace_back(cf::Tipo_de_empresa, QStringLiteral("3"));
    valores.emplace_back(cf::Contribuinte_do_ICMS, true);
    valores.emplace_back(cf::Contribuinte_do_ISS, false);
    valores.emplace_back(cf::IRPJ_p_lancamento, false);
    for (const Aliquota &a : kAliquotas)
        valores.emplace_back(a.campo, QString::fromUtf16(simples ? a.simples : a.outras));
    valores.emplace_back(cf::Fat_do_ano_anterior, 0.0);
    if (!industria)
        valores.emplace_back(cf::Tipo_de_empresa, simples ? QStringLiteral("2") : QStringLiteral("1"));
    valores.emplace_back(cf::Optante_pelo_Simples, simples);
    valores.emplace_back(cf::Tipo_de_estabelecimento, QStringLiteral("1"));
    valores.emplace_back(cf::Reducao_de_BC_no_ICMS, false);
    valores.emplace_back(cf::ICMS_Ret_S_Trib, false);
    valores.emplace_back(cf::ICMS_fixado_p_periodo, 0.0);
    valores.emplace_back(cf::Vlr_Honorario_Contador, 0.0);
    valores.emplace_back(cf::Debito_honorario_anterior, 0.0);
    valores.emplace_back(cf::Optante_Simples_Estadual, true);
    valores.emplace_back(cf::Situacao_do_registro_SemAcento, true);
    valores.emplace_back(cf::NovoCNAE, empresa.field(cf::CNAE7).asString());
    for (const auto &[campo, valor] : valores)
        if (platform::Status s = escrever(fiscal, campo, valor); !s)
            return s;
    return {};
}

} // namespace

QString MensagemFiscalNaoInstalado()
{
    return QStringLiteral("O VornEscrita não está instalado neste computador.");
}

QString MensagemCodigoFiscalInvalido()
{
    return QStringLiteral("O código da empresa deve ter 4 letras ou algarismos.");
}

bool RazaoSocialDeIndustria(const QString &razaoSocial)
{
    const QString maiusculas = razaoSocial.toUpper();
    for (const char16_t *marca : {u"IND.", u"FAB.", u"FÁB.", u"FABRICA", u"FÁBRICA"})
        if (maiusculas.contains(QString::fromUtf16(marca)))
            return true;
    return false;
}

platform::Status CopiarEmpresaParaFiscal(Dataset &empresa, platform::db::Table &fiscal,
                                         const DialogosCopiaFiscal &dialogos)
{
    const QString razao = empresa.field(cf::Razao_Social).asString();
    if (!dialogos.confirmar(QStringLiteral("Esta opção irá cadastrar no VornEscrita a empresa\r") + razao
                            + QStringLiteral(".") + QStringLiteral("\r\r")
                            + QStringLiteral("Confirma o cadastro no VornEscrita?")))
        return platform::ui::silentAbort();
    const QString codigoFolha = empresa.field(cf::Codigo).asString();
    // Uma caixa cancelada propõe o próprio código da folha.
    const QString codigo = dialogos
                               .perguntar(QStringLiteral("Código da empresa no VornEscrita"),
                                          QStringLiteral("Informe o código que será cadastrado:"), codigoFolha)
                               .value_or(codigoFolha);
    // O código dá nome aos arquivos da empresa no fiscal: só quatro letras ou algarismos.
    if (!common::tabelas::CodigoEmpresaValido(codigo)) {
        dialogos.informar(MensagemCodigoFiscalInvalido());
        return platform::ui::silentAbort();
    }
    // O fiscal está instalado quando existe o arquivo que a tabela vai abrir.
    const platform::Result<QString> caminho = fiscal.session().tablePath(fiscal.databaseName(), fiscal.tableName());
    if (!caminho || !QFileInfo::exists(*caminho)) {
        dialogos.informar(MensagemFiscalNaoInstalado());
        return platform::ui::silentAbort();
    }
    if (!fiscal.isActive())
        if (platform::Status s = fiscal.open(); !s)
            return s;
    const platform::Result<bool> existe = fiscal.locate(cf::Codigo, {codigo});
    if (!existe)
        return existe.error();
    if (*existe) {
        dialogos.informar(QStringLiteral("A empresa: ") + fiscal.field(cf::Razao_Social).asString()
                          + QStringLiteral("\r") + QStringLiteral("já está cadastrada no VornEscrita com este código: ")
                          + QStringLiteral("\r") + codigo + QStringLiteral("\r\r")
                          + QStringLiteral("Informe outro código para cadastro."));
        fiscal.close();
        return platform::ui::silentAbort();
    }
    if (platform::Status s = fiscal.append(); !s)
        return s;
    platform::Status feito = preencher(empresa, fiscal, codigo);
    if (feito)
        feito = fiscal.post();
    if (!feito) {
        platform::logFailure(fiscal.cancel(), u"Cópia para o fiscal: cancelamento");
        return feito;
    }
    dialogos.informar(QStringLiteral("Cadastro realizado com sucesso."));
    return {};
}

} // namespace folha::cadastros
