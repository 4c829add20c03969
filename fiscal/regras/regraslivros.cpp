// Regras de gravação dos livros fiscais, do caixa, das tabelas mensais e do inventário.
#include "fiscal/regras/regraslivros.h"

#include "fiscal/regras/camposregras.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QDate>

namespace fiscal::regras {

namespace {

const QString kCgc = QStringLiteral("CGC/MF");
const QString kIe = QStringLiteral("Inscrição Estadual");
const QString kUf = QStringLiteral("UF");

// Data do livro: o dia e o mês digitados, no ano do exercício.
Status DataDoLivro(Conjunto &livro, const AmbienteRegras &ambiente)
{
    const QString diaMes = Texto(livro, QStringLiteral("Dia / Mês"));
    const auto data = DataDoDiaMes(diaMes, ambiente.exercicio());
    if (!data)
        return platform::Status(platform::db::dbError(
            platform::db::DbErrorCode::InvalidValue,
            QStringLiteral("'") + diaMes + QStringLiteral("/") + ambiente.exercicio()
                + QStringLiteral("' não é uma data válida."),
            livro.name()));
    livro.field(QStringLiteral("Data")).setAsDate(*data);
    return {};
}

void CompletarTransporte(Conjunto &livro)
{
    GravarSeVazio(livro, QStringLiteral("TipoEmissao"), QStringLiteral("P"));
    GravarSeVazio(livro, QStringLiteral("TipoFrete"), QStringLiteral("2"));
    GravarSeVazio(livro, QStringLiteral("Transp_Modalidade"), QStringLiteral("1"));
}

void DadosDaEmpresa(Conjunto &livro, const QString &prefixo, const AmbienteRegras &ambiente)
{
    Gravar(livro, prefixo + QStringLiteral("_Cnpj"), ambiente.empresa(kCgc));
    Gravar(livro, prefixo + QStringLiteral("_IE"), ambiente.empresa(kIe));
    Gravar(livro, prefixo + QStringLiteral("_UF"), ambiente.empresa(kUf));
}

} // namespace

std::optional<QDate> DataDoDiaMes(const QString &diaMes, const QString &exercicio)
{
    const QDate data = QDate::fromString(diaMes.trimmed() + QStringLiteral("/") + exercicio.trimmed(),
                                         QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        return std::nullopt;
    return data;
}

Status EntradasAposInserir(Conjunto &entradas, const AmbienteRegras &ambiente)
{
    ZerarCampos(entradas, ambiente.avisos);
    Gravar(entradas, QStringLiteral("Jub"), QStringLiteral("01"));
    Gravar(entradas, QStringLiteral("Portaria CAT"), QStringLiteral("0"));
    Gravar(entradas, QStringLiteral("TipoEmissao"), QStringLiteral("P"));
    Gravar(entradas, QStringLiteral("TipoFrete"), QStringLiteral("2"));
    Gravar(entradas, QStringLiteral("Transp_Modalidade"), QStringLiteral("1"));
    DadosDaEmpresa(entradas, QStringLiteral("Entrega"), ambiente);
    Gravar(entradas, QStringLiteral("NFCanc"), QStringLiteral("N"));
    Gravar(entradas, QStringLiteral("AliqIntSaid"), QStringLiteral("18"));
    Gravar(entradas, QStringLiteral("SN_CodAnexo"), ambiente.empresa(QStringLiteral("SN_AnexoPrincipal")));
    Gravar(entradas, QStringLiteral("Cod_Sit"), QStringLiteral("00"));
    return {};
}

Status EntradasAoEditar(Conjunto &entradas, const AmbienteRegras &ambiente)
{
    CompletarTransporte(entradas);
    if (Texto(entradas, QStringLiteral("Entrega_Cnpj")).isEmpty())
        DadosDaEmpresa(entradas, QStringLiteral("Entrega"), ambiente);
    return {};
}

Status EntradasAntesGravar(Conjunto &entradas, const AmbienteRegras &ambiente)
{
    if (Status s = DataDoLivro(entradas, ambiente); !s)
        return s;
    ZerarCampos(entradas, ambiente.avisos);
    const QString descricao = Texto(entradas, QStringLiteral("Descrição CFOP"));
    if (!descricao.isEmpty()) {
        const QString cfop = Texto(entradas, QStringLiteral("CFOP"));
        Gravar(entradas, QStringLiteral("Descrição CFOP"),
               cfop.mid(2, 2) == QStringLiteral("99") ? descricao.left(1) : QString());
    }
    return {};
}

Status SaidasAposInserir(Conjunto &saidas, const AmbienteRegras &ambiente)
{
    ZerarCampos(saidas, ambiente.avisos);
    Gravar(saidas, QStringLiteral("Jub"), QStringLiteral("02"));
    for (const char *campo : {"NFAcbt_UF", "NFAcbt_RazaoSocial", "NFAcbt_Cnpj", "NFAcbt_Nota", "NFAcbt_Especie",
                              "NFAcbt_Serie"})
        Gravar(saidas, QString::fromLatin1(campo), QString());
    saidas.field(QStringLiteral("NFAcbt_VlrTotl")).setAsFloat(0.0);
    Gravar(saidas, QStringLiteral("NFAcbt_TipoFrte"), QStringLiteral("1"));
    Gravar(saidas, QStringLiteral("Transp_Modalidade"), QStringLiteral("1"));
    Gravar(saidas, QStringLiteral("TipoEmissao"), QStringLiteral("P"));
    Gravar(saidas, QStringLiteral("TipoFrete"), QStringLiteral("2"));
    DadosDaEmpresa(saidas, QStringLiteral("Saida"), ambiente);
    Gravar(saidas, QStringLiteral("NFCanc"), QStringLiteral("N"));
    Gravar(saidas, QStringLiteral("SN_CodAnexo"), ambiente.empresa(QStringLiteral("SN_AnexoPrincipal")));
    Gravar(saidas, QStringLiteral("Cod_Sit"), QStringLiteral("00"));
    return {};
}

Status SaidasAoEditar(Conjunto &saidas, const AmbienteRegras &ambiente)
{
    CompletarTransporte(saidas);
    if (Texto(saidas, QStringLiteral("Saida_Cnpj")).isEmpty())
        DadosDaEmpresa(saidas, QStringLiteral("Saida"), ambiente);
    return {};
}

Status SaidasAntesGravar(Conjunto &saidas, const AmbienteRegras &ambiente)
{
    if (Status s = DataDoLivro(saidas, ambiente); !s)
        return s;
    ZerarCampos(saidas, ambiente.avisos);
    return {};
}

Status ServicosAposInserir(Conjunto &servicos, const AmbienteRegras &ambiente)
{
    Gravar(servicos, QStringLiteral("Jub"), QStringLiteral("03"));
    Gravar(servicos, kUf, ambiente.empresa(kUf));
    Gravar(servicos, QStringLiteral("CodGps"), QStringLiteral("2631"));
    Gravar(servicos, QStringLiteral("NFCanc"), QStringLiteral("N"));
    Gravar(servicos, QStringLiteral("SN_CodAnexo"), ambiente.empresa(QStringLiteral("SN_AnexoPrincipal")));
    Gravar(servicos, QStringLiteral("Cod_Sit"), QStringLiteral("00"));
    Gravar(servicos, QStringLiteral("CNAEAtiv"), ambiente.empresa(QStringLiteral("NovoCNAE")));
    Gravar(servicos, QStringLiteral("MunpPrestServ"), ambiente.empresa(QStringLiteral("Município")));
    Gravar(servicos, QStringLiteral("UFPrestServ"), ambiente.empresa(kUf));
    Gravar(servicos, QStringLiteral("TipoRecolhimentoIss"), QStringLiteral("A"));
    return {};
}

Status CaixaAoAbrir(Conjunto &caixa, const AmbienteRegras &)
{
    const QString debito = QStringLiteral("Diário: Conta Debitada");
    const QString credito = QStringLiteral("Diário: Conta Creditada");
    if (Status s = caixa.first(); !s)
        return s;
    while (!caixa.eof()) {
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
    Gravar(caixa, QStringLiteral("Entrada/Saída"), QStringLiteral("E"));
    return {};
}

Status CaixaAntesGravar(Conjunto &caixa, const AmbienteRegras &ambiente)
{
    ZerarCampos(caixa, ambiente.avisos);
    const bool saida = caixa.field(QStringLiteral("Saída")).asCurrency() != platform::text::Currency();
    Gravar(caixa, QStringLiteral("Entrada/Saída"), saida ? QStringLiteral("S") : QStringLiteral("E"));
    GravarSeVazio(caixa, QStringLiteral("Diário: Conta Debitada"), QStringLiteral("0000"));
    GravarSeVazio(caixa, QStringLiteral("Diário: Conta Creditada"), QStringLiteral("0000"));
    return {};
}

Status ZerarAntesGravar(Conjunto &dados, const AmbienteRegras &ambiente)
{
    ZerarCampos(dados, ambiente.avisos);
    return {};
}

Status InventarioAposInserir(Conjunto &inventario, const AmbienteRegras &ambiente)
{
    Gravar(inventario, QStringLiteral("Ind_Prop"), QStringLiteral("0"));
    Gravar(inventario, QStringLiteral("Cod_Cta"), ambiente.empresa(QStringLiteral("Sped_Cod_Cta_Padr")));
    return {};
}

Status InventarioAntesGravar(Conjunto &inventario, const AmbienteRegras &ambiente)
{
    ZerarCampos(inventario, ambiente.avisos);
    if (Texto(inventario, QStringLiteral("Ind_Prop")).left(1) == QStringLiteral("0"))
        Gravar(inventario, QStringLiteral("CNPJProprietario"), QString());
    return {};
}

} // namespace fiscal::regras
