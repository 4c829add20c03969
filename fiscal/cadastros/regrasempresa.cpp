// Regras dos campos do cadastro de empresas.
#include "fiscal/cadastros/regrasempresa.h"
#include "fiscal/cadastros/fornecedores.h"
#include "fiscal/tabelas/campos.h"


#include <QStringList>

namespace fiscal::cadastros {

// Field rules for the company record, written as free functions over the dataset or a field name.
// Some change the current row and do nothing unless it is being edited or inserted; a failed field
// write comes back as the dataset's last error, and nothing here posts the row. Others only answer
// questions: which fields take the decimal key or the coded search, where focus goes next, and why
// a CNPJ or state registration is refused. A refusal is returned as message text, with an empty
// string meaning there is nothing to object to.
platform::Status AoMudarRegime(platform::db::Dataset &empresas, const QString &regime)
{
    // The new value comes in as an argument and the "Regime" field is not read here, so the caller
    // must pass the text exactly as "05"; "5" would not match.
    if (!empresas.isEditing() || regime != QStringLiteral("05"))
        return {};
    platform::db::Field &icms = empresas.field(fiscal::campos::ICMS_fixado_p_periodo);
    if (!icms.setAsFloat(0))
        return empresas.lastError();
    return {};
}

// Unlike AoMudarRegime, this reads the regime from the row, so the field must already hold the new
// value when it is called. An empty regime is neither "01" nor "03" and therefore clears both
// counts.
platform::Status AoSairRegime(platform::db::Dataset &empresas)
{
    if (!empresas.isEditing())
        return {};
    const QString regime = empresas.field(fiscal::campos::Regime).asString();
    if (regime == QStringLiteral("01") || regime == QStringLiteral("03"))
        return {};
    // The first failure stops the loop, which can leave the first field cleared and the second
    // untouched in the row being edited.
    for (const common::tabelas::NomeCampo nome : {fiscal::campos::No_Empreg_Producao, fiscal::campos::No_Empreg_Outros}) {
        if (!empresas.field(nome).clear())
            return empresas.lastError();
    }
    return {};
}

platform::Status PreencherNomeSped(platform::db::Dataset &empresas, const QString &campoSped,
                                   const QString &campoOrigem)
{
    // Only an empty target is filled, so a name already typed for the SPED is kept, and entering
    // the field a second time changes nothing.
    if (!empresas.isEditing() || !empresas.field(campoSped).asString().isEmpty())
        return {};
    if (!empresas.field(campoSped).setAsString(empresas.field(campoOrigem).asString()))
        return empresas.lastError();
    return {};
}

QString TextoAtividadesImpeditivas()
{
    return QStringLiteral(
        "Art. 17. Não poderão recolher os impostos e contribuições na forma do Simples Nacional a microempresa ou a "
        "empresa de pequeno porte:\n"
        "\n"
        "I - que explore atividade de prestação cumulativa e contínua de serviços de assessoria creditícia, gestão "
        "de crédito, seleção e riscos, administração de contas a pagar e a receber, gerenciamento de ativos "
        "(asset management), compras de direitos creditórios resultantes de vendas mercantis a prazo ou de "
        "prestação de serviços (factoring);\n"
        "II - que tenha sócio domiciliado no exterior;\n"
        "III - de cujo capital participe entidade da administração pública, direta ou indireta, federal, estadual "
        "ou municipal;\n"
        "IV - que preste serviço de comunicação;\n"
        "V - que possua débito com o Instituto Nacional do Seguro Social - INSS, ou com as Fazendas Públicas "
        "Federal, Estadual ou Municipal, cuja exigibilidade não esteja suspensa;\n"
        "VI - que preste serviço de transporte intermunicipal e interestadual de passageiros;\n"
        "VII - que seja geradora, transmissora, distribuidora ou comercializadora de energia elétrica;\n"
        "VIII - que exerça atividade de importação ou fabricação de automóveis e motocicletas;\n"
        "IX - que exerça atividade de importação de combustíveis;\n"
        "X - que exerça atividade de produção ou venda no atacado de: a) bebidas alcoólicas, cigarros, cigarrilhas, "
        "charutos, filtros para cigarros, armas de fogo, munições e pólvoras, explosivos e detonantes; b) bebidas "
        "a seguir descritas: refrigerantes, cervejas sem álcool, preparações compostas para elaboração de bebida "
        "refrigerante e águas saborizadas gaseificadas;\n"
        "XI - que tenha por finalidade a prestação de serviços decorrentes do exercício de atividade intelectual, "
        "de natureza técnica, científica, desportiva, artística ou cultural, que constitua profissão "
        "regulamentada ou não, bem como a que preste serviços de instrutor, de corretor, de despachante ou de "
        "qualquer tipo de intermediação de negócios;\n"
        "XII - que realize cessão ou locação de mão-de-obra;\n"
        "XIII - que realize atividade de consultoria;\n"
        "XIV - que se dedique ao loteamento e à incorporação de imóveis.");
}

QString LegendaExercicio(const QString &ano)
{
    return QStringLiteral("Exercício Atual: ") + ano;
}

// The match is on the exact field name, case included. Six federal rates are both here and in
// CampoCodificado, so the two answers are independent and a field may get both behaviours.
bool UsaTeclaDecimal(const QString &campo)
{
    // Built on the first call and reused, since the set of fields does not change while the
    // program runs.
    static const QStringList campos = {
        fiscal::campos::Capital_Nominal,        fiscal::campos::Capital_Integralizado,
        fiscal::campos::Perc_de_acrescimo,     fiscal::campos::Fat_do_ano_anterior,
        fiscal::campos::Aliq_do_Lucro_Presumido, fiscal::campos::Aliq_do_IR,
        fiscal::campos::Aliq_da_BC_da_CS,      fiscal::campos::Aliq_da_CS,
        fiscal::campos::Aliq_do_Cofins,        fiscal::campos::Aliq_do_PIS,
        fiscal::campos::ICMS_fixado_p_periodo, fiscal::campos::AliqISS,
        fiscal::campos::AliqIcms,               fiscal::campos::BC_Simples_Estadual,
        fiscal::campos::Aliq_Simples_Estadual, fiscal::campos::SN_FatAnoAnterior,
        fiscal::campos::SN_UltmAliq,
    };
    return campos.contains(campo);
}

bool CampoCodificado(const QString &campo)
{
    static const QStringList campos = {
        fiscal::campos::Razao_Social,          fiscal::campos::Descricao_do_porte,
        fiscal::campos::Aliq_do_Simples,      fiscal::campos::Tipo_de_empresa,
        fiscal::campos::Tipo_de_estabelecimento, fiscal::campos::Aliq_do_Lucro_Presumido,
        fiscal::campos::Aliq_do_IR,           fiscal::campos::Aliq_da_BC_da_CS,
        fiscal::campos::Aliq_da_CS,           fiscal::campos::Aliq_do_Cofins,
        fiscal::campos::Aliq_do_PIS,          fiscal::campos::Regime,
        fiscal::campos::Tipo_de_Gia,
    };
    return campos.contains(campo);
}

// Works as a pair with PaginaAoSairDoCampo: that one picks the next page, this one picks the field
// that takes focus once the page is showing.
QString CampoAoMostrarPagina(PaginaEmpresa pagina)
{
    switch (pagina) {
    case PaginaEmpresa::Identificacao: return fiscal::campos::Razao_Social;
    case PaginaEmpresa::ImpostosFederais: return fiscal::campos::Optante_pelo_Simples;
    case PaginaEmpresa::IcmsIss: return fiscal::campos::Contribuinte_do_ICMS;
    case PaginaEmpresa::OutrasInformacoes: return fiscal::campos::CodgEmprRedoZazo;
    // Leaves the switch for the empty return below. Having no default label lets the compiler warn
    // when a new page is added without a case.
    case PaginaEmpresa::Sped: break;
    }
    return {};
}

// The three fields form the forward path: the company size description leads to the federal taxes
// page, the establishment type to the ICMS/ISS page, and the last SPED field wraps round to the
// first page. No field listed here leads to OutrasInformacoes or Sped.
std::optional<PaginaEmpresa> PaginaAoSairDoCampo(const QString &campo)
{
    if (campo == fiscal::campos::Descricao_do_porte)
        return PaginaEmpresa::ImpostosFederais;
    if (campo == fiscal::campos::Tipo_de_estabelecimento)
        return PaginaEmpresa::IcmsIss;
    if (campo == fiscal::campos::Sped_Cod_Cta_Padr)
        return PaginaEmpresa::Identificacao;
    return std::nullopt;
}

// A dataset without the CNPJ field yields no refusal, hence findField and the null test. The value
// is reduced to its digits first, so "12.345.678/0001-95" and "12345678000195" are judged alike.
QString RecusaCnpjEmpresa(const platform::db::Dataset &empresas)
{
    const platform::db::Field *f = empresas.findField(fiscal::campos::CGC_MF);
    if (!f)
        return {};
    QString digitos;
    for (const QChar c : f->asString())
        if (c.isDigit())
            digitos += c;
    // Punctuation alone, such as an unfilled mask, counts as blank and is accepted.
    if (digitos.isEmpty())
        return {};
    // O número pontuado como o do participante, para que a mensagem seja a mesma.
    QString numero = FormatarCnpjCpf(digitos);
    // With neither 11 nor 14 digits the number fits neither a CPF nor a CNPJ, so the message shows
    // the text as the user typed it, trimmed.
    if (digitos.size() != 11 && digitos.size() != 14)
        numero = f->asString().trimmed();
    if (const QString recusa = RecusaCnpjCpf(numero); !recusa.isEmpty())
        return recusa;
    // Catches a wrong length that the shared check let through: 13 digits are still refused here,
    // with the same wording as an invalid CNPJ.
    if (digitos.size() != 11 && digitos.size() != 14)
        return QStringLiteral("Cnpj/Mf ") + numero + QStringLiteral(" inválido!");
    return {};
}

// The registration can only be judged against a state, so a missing field or a blank UF ends the
// check with no refusal.
QString RecusaInscricaoEmpresa(const platform::db::Dataset &empresas)
{
    const platform::db::Field *ie = empresas.findField(fiscal::campos::Inscricao_Estadual);
    const platform::db::Field *uf = empresas.findField(fiscal::campos::UF);
    if (!ie || !uf || uf->asString().trimmed().isEmpty())
        return {};
    // The UF is trimmed and put in upper case before the check, so " sp " is handled as "SP"; the
    // registration is only trimmed.
    return RecusaInscricaoEstadual(ie->asString().trimmed(), uf->asString().trimmed().toUpper());
}

} // namespace fiscal::cadastros
