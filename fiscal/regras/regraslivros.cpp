// Regras de gravação dos livros fiscais, do caixa, das tabelas mensais e do inventário.
#include "fiscal/regras/regraslivros.h"

#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QDate>

namespace fiscal::regras {

namespace {

// Keys for reading the current company's data. kUf doubles as the name of a field of the services
// book in ServicosAposInserir.
const QString kCgc = fiscal::campos::CGC_MF;
const QString kIe = fiscal::campos::Inscricao_Estadual;
const QString kUf = fiscal::campos::UF;

// Data do livro: o dia e o mês digitados, no ano do exercício.
Status DataDoLivro(Conjunto &livro, const AmbienteRegras &ambiente)
{
    // The year never comes from the typed text. "31/02" in exercise 2003 is refused with
    // '31/02/2003' in the message, and the Data field keeps its previous value.
    const QString diaMes = Texto(livro, fiscal::campos::Dia_Mes);
    const auto data = DataDoDiaMes(diaMes, ambiente.exercicio());
    if (!data)
        return platform::Status(platform::db::dbError(
            platform::db::DbErrorCode::InvalidValue,
            QStringLiteral("'") + diaMes + QStringLiteral("/") + ambiente.exercicio()
                + QStringLiteral("' não é uma data válida."),
            livro.name()));
    livro.field(fiscal::campos::Data).setAsDate(*data);
    return {};
}

// Supplies the same values that the insert rules give to new notes, but leaves filled fields
// alone, so opening an old note for editing does not change the user's choices.
void CompletarTransporte(Conjunto &livro)
{
    GravarSeVazio(livro, fiscal::campos::TipoEmissao, QStringLiteral("P"));
    GravarSeVazio(livro, fiscal::campos::TipoFrete, QStringLiteral("2"));
    GravarSeVazio(livro, fiscal::campos::Transp_Modalidade, QStringLiteral("1"));
}

// The prefix selects the group of fields: "Entrega" writes Entrega_Cnpj, Entrega_IE and
// Entrega_UF. All three are overwritten, so callers decide beforehand whether the group may be
// replaced.
void DadosDaEmpresa(Conjunto &livro, const QString &prefixo, const AmbienteRegras &ambiente)
{
    Gravar(livro, prefixo + QStringLiteral("_Cnpj"), ambiente.empresa(kCgc));
    Gravar(livro, prefixo + QStringLiteral("_IE"), ambiente.empresa(kIe));
    Gravar(livro, prefixo + QStringLiteral("_UF"), ambiente.empresa(kUf));
}

} // namespace

std::optional<QDate> DataDoDiaMes(const QString &diaMes, const QString &exercicio)
{
    // Validity depends on the year: "29/02" is a date in exercise 2004 but not in 2003. Blanks
    // around either part are removed first, and an empty day or exercise yields nothing.
    const QDate data = QDate::fromString(diaMes.trimmed() + QStringLiteral("/") + exercicio.trimmed(),
                                         QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        return std::nullopt;
    return data;
}

Status EntradasAposInserir(Conjunto &entradas, const AmbienteRegras &ambiente)
{
    // Zeroing comes before the defaults, so that values such as the internal rate of "18" are what
    // remains in the new note.
    ZerarCampos(entradas, ambiente.avisos);
    // The three books are told apart by this field: "01" here, "02" for exits and "03" for
    // services.
    Gravar(entradas, fiscal::campos::Jub, QStringLiteral("01"));
    Gravar(entradas, fiscal::campos::Portaria_CAT, QStringLiteral("0"));
    Gravar(entradas, fiscal::campos::TipoEmissao, QStringLiteral("P"));
    Gravar(entradas, fiscal::campos::TipoFrete, QStringLiteral("2"));
    Gravar(entradas, fiscal::campos::Transp_Modalidade, QStringLiteral("1"));
    DadosDaEmpresa(entradas, QStringLiteral("Entrega"), ambiente);
    Gravar(entradas, fiscal::campos::NFCanc, QStringLiteral("N"));
    Gravar(entradas, fiscal::campos::AliqIntSaid, QStringLiteral("18"));
    Gravar(entradas, fiscal::campos::SN_CodAnexo, ambiente.empresa(fiscal::campos::SN_AnexoPrincipal));
    Gravar(entradas, fiscal::campos::Cod_Sit, QStringLiteral("00"));
    return {};
}

Status EntradasAoEditar(Conjunto &entradas, const AmbienteRegras &ambiente)
{
    CompletarTransporte(entradas);
    // The CNPJ stands for the whole group. If it is empty, the registration and state are replaced
    // together with it; if it is filled, an empty registration or state is left as it is, which
    // avoids mixing two establishments.
    if (Texto(entradas, fiscal::campos::Entrega_Cnpj).isEmpty())
        DadosDaEmpresa(entradas, QStringLiteral("Entrega"), ambiente);
    return {};
}

Status EntradasAntesGravar(Conjunto &entradas, const AmbienteRegras &ambiente)
{
    // The date comes first, so an invalid day refuses the save before the other fields are
    // touched.
    if (Status s = DataDoLivro(entradas, ambiente); !s)
        return s;
    ZerarCampos(entradas, ambiente.avisos);
    const QString descricao = Texto(entradas, fiscal::campos::Descricao_CFOP);
    if (!descricao.isEmpty()) {
        const QString cfop = Texto(entradas, fiscal::campos::CFOP);
        // Taking two characters from the third position works for both CFOP formats: "1.99" and
        // "1999" both give "99" and keep the first character of the description. "1102" gives
        // "02", and the description is emptied.
        Gravar(entradas, fiscal::campos::Descricao_CFOP,
               cfop.mid(2, 2) == QStringLiteral("99") ? descricao.left(1) : QString());
    }
    return {};
}

Status SaidasAposInserir(Conjunto &saidas, const AmbienteRegras &ambiente)
{
    ZerarCampos(saidas, ambiente.avisos);
    Gravar(saidas, fiscal::campos::Jub, QStringLiteral("02"));
    // The supply note fields start as empty text, and their total as zero just below.
    for (const char *campo : {fiscal::campos::NFAcbt_UF, fiscal::campos::NFAcbt_RazaoSocial, fiscal::campos::NFAcbt_Cnpj, fiscal::campos::NFAcbt_Nota, fiscal::campos::NFAcbt_Especie,
                              fiscal::campos::NFAcbt_Serie})
        Gravar(saidas, QString::fromLatin1(campo), QString());
    saidas.field(fiscal::campos::NFAcbt_VlrTotl).setAsFloat(0.0);
    Gravar(saidas, fiscal::campos::NFAcbt_TipoFrte, QStringLiteral("1"));
    Gravar(saidas, fiscal::campos::Transp_Modalidade, QStringLiteral("1"));
    Gravar(saidas, fiscal::campos::TipoEmissao, QStringLiteral("P"));
    Gravar(saidas, fiscal::campos::TipoFrete, QStringLiteral("2"));
    DadosDaEmpresa(saidas, QStringLiteral("Saida"), ambiente);
    Gravar(saidas, fiscal::campos::NFCanc, QStringLiteral("N"));
    Gravar(saidas, fiscal::campos::SN_CodAnexo, ambiente.empresa(fiscal::campos::SN_AnexoPrincipal));
    Gravar(saidas, fiscal::campos::Cod_Sit, QStringLiteral("00"));
    return {};
}

Status SaidasAoEditar(Conjunto &saidas, const AmbienteRegras &ambiente)
{
    CompletarTransporte(saidas);
    // Same criterion as in EntradasAoEditar, applied to the group with the "Saida" prefix: the
    // CNPJ alone decides whether company data is written.
    if (Texto(saidas, fiscal::campos::Saida_Cnpj).isEmpty())
        DadosDaEmpresa(saidas, QStringLiteral("Saida"), ambiente);
    return {};
}

Status SaidasAntesGravar(Conjunto &saidas, const AmbienteRegras &ambiente)
{
    // As with entries, a refused date leaves the rest of the record unchanged.
    if (Status s = DataDoLivro(saidas, ambiente); !s)
        return s;
    ZerarCampos(saidas, ambiente.avisos);
    return {};
}

Status ServicosAposInserir(Conjunto &servicos, const AmbienteRegras &ambiente)
{
    // Numbers are not zeroed on insertion here, unlike in the other two books. The company's state
    // is written twice, once for the service and once for the place where it is provided.
    Gravar(servicos, fiscal::campos::Jub, QStringLiteral("03"));
    Gravar(servicos, kUf, ambiente.empresa(kUf));
    Gravar(servicos, QStringLiteral("CodGps"), QStringLiteral("2631"));
    Gravar(servicos, fiscal::campos::NFCanc, QStringLiteral("N"));
    Gravar(servicos, fiscal::campos::SN_CodAnexo, ambiente.empresa(fiscal::campos::SN_AnexoPrincipal));
    Gravar(servicos, fiscal::campos::Cod_Sit, QStringLiteral("00"));
    Gravar(servicos, fiscal::campos::CNAEAtiv, ambiente.empresa(fiscal::campos::NovoCNAE));
    Gravar(servicos, fiscal::campos::MunpPrestServ, ambiente.empresa(fiscal::campos::Municipio));
    Gravar(servicos, fiscal::campos::UFPrestServ, ambiente.empresa(kUf));
    Gravar(servicos, fiscal::campos::TipoRecolhimentoIss, QStringLiteral("A"));
    return {};
}

// Visits the rows from the first to the last and stops at the first error; rows posted before it
// stay posted. The cursor moves, so a caller that needs its position must save it.
Status CaixaAoAbrir(Conjunto &caixa, const AmbienteRegras &)
{
    const QString debito = fiscal::campos::Diario_Conta_Debitada;
    const QString credito = fiscal::campos::Diario_Conta_Creditada;
    if (Status s = caixa.first(); !s)
        return s;
    while (!caixa.eof()) {
        // The test avoids editing and posting rows that are already complete. When just one
        // account is missing, GravarSeVazio preserves the other.
        if (Texto(caixa, debito).isEmpty() || Texto(caixa, credito).isEmpty()) {
            if (Status s = caixa.edit(); !s)
                return s;
            GravarSeVazio(caixa, debito, QStringLiteral("0000"));
            GravarSeVazio(caixa, credito, QStringLiteral("0000"));
            if (Status s = caixa.post(); !s)
                return s;
        }
        if (Status s = caixa.next(); !s)
            return s;
    }
    return caixa.first();
}

Status CaixaAposInserir(Conjunto &caixa)
{
    Gravar(caixa, fiscal::campos::Entrada_Saida, QStringLiteral("E"));
    return {};
}

Status CaixaAntesGravar(Conjunto &caixa, const AmbienteRegras &ambiente)
{
    ZerarCampos(caixa, ambiente.avisos);
    // The mark is derived from the amount at each save, so what CaixaAposInserir wrote or the user
    // typed is replaced. An exit of 50.00 gives "S", zero gives "E", and a negative amount also
    // gives "S", because the test is for a difference from zero.
    const bool saida = caixa.field(fiscal::campos::Saida).asCurrency() != platform::text::Currency();
    Gravar(caixa, fiscal::campos::Entrada_Saida, saida ? QStringLiteral("S") : QStringLiteral("E"));
    GravarSeVazio(caixa, fiscal::campos::Diario_Conta_Debitada, QStringLiteral("0000"));
    GravarSeVazio(caixa, fiscal::campos::Diario_Conta_Creditada, QStringLiteral("0000"));
    return {};
}

Status ZerarAntesGravar(Conjunto &dados, const AmbienteRegras &ambiente)
{
    ZerarCampos(dados, ambiente.avisos);
    return {};
}

Status InventarioAposInserir(Conjunto &inventario, const AmbienteRegras &ambiente)
{
    // New rows start as the company's own goods, the case in which InventarioAntesGravar empties
    // the owner's CNPJ. Ind_Prop has to be changed before saving for a typed CNPJ to be kept.
    Gravar(inventario, fiscal::campos::Ind_Prop, QStringLiteral("0"));
    Gravar(inventario, fiscal::campos::Cod_Cta, ambiente.empresa(fiscal::campos::Sped_Cod_Cta_Padr));
    return {};
}

Status InventarioAntesGravar(Conjunto &inventario, const AmbienteRegras &ambiente)
{
    ZerarCampos(inventario, ambiente.avisos);
    // Only the first character is compared, so a text that begins with "0" and continues with a
    // description is treated like a plain "0".
    if (Texto(inventario, fiscal::campos::Ind_Prop).left(1) == QStringLiteral("0"))
        Gravar(inventario, fiscal::campos::CNPJProprietario, QString());
    return {};
}

} // namespace fiscal::regras
