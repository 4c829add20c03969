// Regras de gravação do cadastro de itens e do livro de controle do estoque.
#include "fiscal/regras/regrasitens.h"

#include "common/interacao/achados.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"

#include "fiscal/regras/camposregras.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"

#include <QDate>

namespace fiscal::regras {

using platform::db::DatasetState;

namespace {

// Null is a normal argument here, because the pointers in LivrosOrigem default to nullptr and a
// caller may fill in just the book it works with. The null test has to come first, and a closed
// dataset counts as not being edited.
bool Editando(Conjunto *dados) { return dados && dados->isActive() && dados->isEditing(); }

// Fator da conversão da unidade `de` para `para`; nada sem a linha de conversão.
std::optional<double> Fator(const AmbienteRegras &ambiente, const QString &de, const QString &para)
{
    // Without an open unit table there is no factor, the same answer as for a missing conversion
    // row. Callers then skip the conversion instead of multiplying by zero.
    if (!ambiente.unidadesMedida || !ambiente.unidadesMedida->isActive())
        return std::nullopt;
    // The key is ordered: `de` goes to UnddMdda and `para` to UnddMddaAltv. A row that converts CX
    // to UN does not answer a request for UN to CX, and the inverse is not computed here.
    const QVariant fator = ambiente.unidadesMedida->lookup(QStringLiteral("UnddMdda;UnddMddaAltv"), {de, para},
                                                            fiscal::campos::FtorCnvs);
    if (!fator.isValid())
        return std::nullopt;
    return fator.toDouble();
}

bool ItemExiste(Conjunto &itens, const QVariant &id)
{
    // The lookup asks for ID by ID, so the returned value matters only for being valid or not. A
    // closed item table gives the same answer as an unknown item.
    return itens.isActive() && itens.lookup(fiscal::campos::ID, {id}, fiscal::campos::ID).isValid();
}

// Copies the header of the note being typed into the stock entry, overwriting what the entry
// already holds. RCPEAposInserir relies on this to replace the preferred species and series
// written shortly before.
void CopiarNota(Conjunto &rcpe, Conjunto &livro)
{
    rcpe.field(fiscal::campos::Data).setValue(livro.field(fiscal::campos::Data).value());
    // Each pair is source field in the book, then destination field in the stock entry. The two
    // tables spell several names differently, so swapping the sides would ask a dataset for the
    // wrong field.
    const std::pair<const char *, const char *> campos[] = {
        {fiscal::campos::Especie, fiscal::campos::Especie_SemAcento}, {fiscal::campos::Serie, fiscal::campos::Serie_SemAcento}, {fiscal::campos::Nota, fiscal::campos::Nota}, {fiscal::campos::NotaA, fiscal::campos::NotaA}, {fiscal::campos::CFOP, fiscal::campos::CFOP},
        {fiscal::campos::Razao_Social, fiscal::campos::RazaoSocial}, {fiscal::campos::UF, fiscal::campos::UF}, {fiscal::campos::CGCCPF, fiscal::campos::CNPJ},
        {fiscal::campos::Inscricao_Estadual, fiscal::campos::InscricaoEstadual}, {fiscal::campos::Observacoes, fiscal::campos::Obsv},
    };
    for (const auto &[de, para] : campos)
        Gravar(rcpe, QString::fromUtf8(para), Texto(livro, QString::fromUtf8(de)));
}

// Picks one of the three codes that ItensAntesGravar accepts. A rate of 18 gives "1"; a rate of 0
// gives "2" when the exempt column is in use and "3" when it is not.
QString CodigoValorFiscal(double aliquota, bool colunaIsentas)
{
    if (aliquota != 0)
        return QStringLiteral("1");
    return colunaIsentas ? QStringLiteral("2") : QStringLiteral("3");
}

} // namespace

// The position in this list is the link to PadroesItem::valores: index 0 pairs Undd with "UN",
// indexes 3 and 4 pair the ICMS rates with "18", and index 9 pairs CNPJForn with the empty text.
// Reordering or inserting a field here requires the same change in the initial values, or defaults
// land in the wrong fields. The list is built once, on the first call.
const std::array<QString, 10> &PadroesItem::campos()
{
    static const std::array<QString, 10> nomes{
        fiscal::campos::Undd,         fiscal::campos::CVFIcmsCmpr,  fiscal::campos::CVFIcmsVnda,
        fiscal::campos::AliqIcmsCmpr, fiscal::campos::AliqIcmsVnda, fiscal::campos::CVFIpiCmpr,
        fiscal::campos::CVFIpiVnda,   fiscal::campos::AliqIpiCmpr,  fiscal::campos::AliqIpiVnda,
        fiscal::campos::CNPJForn};
    return nomes;
}

QString FormatarCnpjCpf(const QString &t)
{
    // Decides by length alone and does not check digits. For example, "12345678901" becomes
    // "123.456.789-01".
    if (t.size() == 11)
        return t.left(3) + QLatin1Char('.') + t.mid(3, 3) + QLatin1Char('.') + t.mid(6, 3) + QLatin1Char('-')
            + t.mid(9, 2);
    // A CPF that is already formatted also has 14 characters, but its fourth one is a dot, so this
    // test keeps it from being cut up as a CNPJ. "12345678901234" becomes "12.345.678/9012-34",
    // which has 18 characters and passes through unchanged the next time. That makes repeated
    // calls harmless on formatted text.
    if (t.size() == 14 && t.at(3) != QLatin1Char('.'))
        return t.left(2) + QLatin1Char('.') + t.mid(2, 3) + QLatin1Char('.') + t.mid(5, 3) + QLatin1Char('/')
            + t.mid(8, 4) + QLatin1Char('-') + t.mid(12, 2);
    return t;
}

// Fills a new item with the values remembered from the last one saved. ItensAposGravar refreshes
// `padroes`, so the same object has to be handed to both functions for the memory to work.
Status ItensAposInserir(Conjunto &itens, const PadroesItem &padroes)
{
    Gravar(itens, fiscal::campos::StucTrbt, QStringLiteral("000"));
    for (size_t i = 0; i < padroes.valores.size(); ++i)
        Gravar(itens, PadroesItem::campos()[i], padroes.valores[i]);
    return {};
}

// Besides returning findings, this rewrites CNPJForn in the current record, so the dataset must
// accept changes when it is called. An empty result means there is nothing to ask the user.
common::Achados FornecedorDoItem(Conjunto &itens, const AmbienteRegras &ambiente)
{
    QString cnpj = Texto(itens, fiscal::campos::CNPJForn);
    // Sem CNPJ não há fornecedor a procurar nem a cadastrar.
    if (cnpj.isEmpty())
        return {};
    // Formatting comes before the lookup because the search compares with the punctuated text. The
    // formatted value stays in the item even when the supplier turns out to be unknown.
    cnpj = FormatarCnpjCpf(cnpj);
    Gravar(itens, fiscal::campos::CNPJForn, cnpj);
    // A supplier table that is absent or closed counts as "not registered", so the offer is
    // returned in that case too.
    const bool cadastrado = ambiente.fornecedores && ambiente.fornecedores->isActive()
        && ambiente.fornecedores->lookup(fiscal::campos::CGC, {cnpj}, fiscal::campos::CGC).isValid();
    if (cadastrado)
        return {};
    // The action keeps its own copies of the callback and of the CNPJ, since the locals and
    // references of this function may be gone when it runs. If no callback was configured,
    // accepting the offer does nothing.
    return {common::Achado::oferta(QStringLiteral("Tabela: cadastro de itens.\r\rFornecedor não cadastrado. \rCNPJ: ") + cnpj
                                       + QStringLiteral("\r") + QStringLiteral("Deseja cadastrá-lo agora ?"),
                                   [cadastrar = ambiente.cadastrarFornecedor, cnpj] {
                                       if (cadastrar)
                                           cadastrar(cnpj);
                                   })};
}

// Runs from cheap corrections to refusals: numbers, item code, fiscal value codes, supplier, unit.
// The first refusal ends the function, but changes already made to the record, such as the filled
// item code, remain in it.
Status ItensAntesGravar(Conjunto &itens, const AmbienteRegras &ambiente)
{
    ZerarCampos(itens, ambiente.avisos);
    // O item novo ainda não tem número: o código é dado depois da gravação.
    if (Texto(itens, fiscal::campos::CodgItem).isEmpty() && !itens.field(fiscal::campos::ID).isNull())
        Gravar(itens, fiscal::campos::CodgItem, Texto(itens, fiscal::campos::ID));

    // Purchases are checked before sales, and the first bad code decides the message. An empty
    // code is refused as well, since it is none of "1", "2" or "3".
    const std::pair<const char *, const char *> codigos[] = {
        {fiscal::campos::CVFIcmsCmpr, "Entradas: Cód. de Valor Fiscal Icms inválido"},
        {fiscal::campos::CVFIpiCmpr, "Entradas: Cód. de Valor Fiscal Ipi inválido"},
        {fiscal::campos::CVFIcmsVnda, "Saídas: Cód. de Valor Fiscal Icms inválido"},
        {fiscal::campos::CVFIpiVnda, "Saídas: Cód. de Valor Fiscal Ipi inválido"},
    };
    for (const auto &[campo, mensagem] : codigos) {
        const QString valor = Texto(itens, QString::fromLatin1(campo));
        if (valor != QStringLiteral("1") && valor != QStringLiteral("2") && valor != QStringLiteral("3"))
            return RecusaErro(ambiente.avisos, QString::fromUtf8(mensagem));
    }

    // FornecedorDoItem only describes the situation; Aplicar takes its findings to the user
    // through `avisos`. A failed status from it stops the save before the unit is checked.
    if (Status s = common::Aplicar(ambiente.avisos, [&] { return FornecedorDoItem(itens, ambiente); }); !s)
        return s;

    const QString unidade = Texto(itens, fiscal::campos::Undd);
    // Unlike an unknown supplier, an unknown unit blocks the save. A unit table that is absent or
    // closed leads to the same refusal, because the unit cannot be confirmed.
    const bool unidadeExiste = ambiente.unidadesMedida && ambiente.unidadesMedida->isActive()
        && ambiente.unidadesMedida->lookup(fiscal::campos::UnddMdda, {unidade}, fiscal::campos::UnddMdda).isValid();
    if (!unidadeExiste)
        return RecusaErro(ambiente.avisos,
                          QStringLiteral(" Unidade de medida não cadastrada.  \rPressione F2 para listar as unidades\r de "
                                         "medida padronizadas no sistema.\r\rUnidade do cadastro do item: ")
                              + unidade + QStringLiteral("\r") + QStringLiteral("Item: ") + Texto(itens, fiscal::campos::ID)
                              + QStringLiteral(" - ") + Texto(itens, fiscal::campos::CodgItem) + QStringLiteral(" - ")
                              + Texto(itens, fiscal::campos::DscrItem));
    return {};
}

Status ItensAposGravar(Conjunto &itens, PadroesItem &padroes)
{
    // The defaults are taken first, so they are kept even if one of the later steps returns an
    // error.
    for (size_t i = 0; i < padroes.valores.size(); ++i)
        padroes.valores[i] = Texto(itens, PadroesItem::campos()[i]);
    if (Texto(itens, fiscal::campos::CodgItem).isEmpty() && !itens.field(fiscal::campos::ID).isNull()) {
        // Item novo: o número já existe, o código passa a ser ele.
        auto cursor = SegundoCursor(itens);
        if (!cursor)
            return cursor.error();
        platform::db::Table &t = **cursor;
        // An error in the search is returned, while a search that simply finds no row is not a
        // failure: the code is left unwritten and the function goes on to SalvaRede.
        auto achou = t.locate(fiscal::campos::ID, {itens.field(fiscal::campos::ID).value()});
        if (!achou)
            return achou.error();
        if (*achou) {
            if (Status s = t.edit(); !s)
                return s;
            t.field(fiscal::campos::CodgItem).setAsString(Texto(itens, fiscal::campos::ID));
            if (Status s = t.post(); !s)
                return s;
        }
    }
    return SalvaRede(itens);
}

Status ItemAltAposInserir(Conjunto &itemAlt, Conjunto &itens)
{
    // Ties the new description row to the item that is current in `itens`, so that cursor must be
    // on the right item at the time of insertion.
    itemAlt.field(fiscal::campos::ID).setValue(itens.field(fiscal::campos::ID).value());
    return {};
}

// Builds the entry in layers: general defaults, then preferences for empty fields, then the data
// of whichever source is being edited. The sources are tested in the order entries, exits, ECF, so
// a later one overwrites an earlier one. With no source in editing, the row keeps the defaults and
// TipoNF is not set here.
Status RCPEAposInserir(Conjunto &rcpe, const LivrosOrigem &livros, const AmbienteRegras &ambiente)
{
    ZerarCampos(rcpe, ambiente.avisos);
    // The quantity is set after ZerarCampos so that the starting value of 1 is what remains in the
    // row.
    rcpe.field(fiscal::campos::Qtde).setAsFloat(1.0);
    Gravar(rcpe, fiscal::campos::Ind_Mov, QStringLiteral("0"));
    Gravar(rcpe, fiscal::campos::CodCta, ambiente.empresa(fiscal::campos::Sped_Cod_Cta_Padr));
    // A linha nova sob uma nota já traz dela a espécie e a série (a ligação ao livro):
    // as preferências valem só para a linha solta.
    GravarSeVazio(rcpe, fiscal::campos::Especie_SemAcento, ambiente.preferencia(fiscal::campos::Especie_Entradas));
    GravarSeVazio(rcpe, fiscal::campos::Serie_SemAcento, ambiente.preferencia(fiscal::campos::Serie_Entradas));
    Gravar(rcpe, fiscal::campos::CodgEtrdSaid, QStringLiteral("1"));
    if (Editando(livros.entradas)) {
        CopiarNota(rcpe, *livros.entradas);
        Gravar(rcpe, fiscal::campos::TipoNF, QStringLiteral("1"));
    }
    if (Editando(livros.saidas)) {
        CopiarNota(rcpe, *livros.saidas);
        Gravar(rcpe, fiscal::campos::TipoNF, QStringLiteral("2"));
    }
    if (Editando(livros.ecfm) || Editando(livros.ecfa)) {
        Conjunto &ecfm = *livros.ecfm;
        rcpe.field(fiscal::campos::Data).setValue(ecfm.field(fiscal::campos::DtEmissao).value());
        const QString modelo = Texto(ecfm, fiscal::campos::ModDocmFiscal);
        if (ambiente.modelosNota && ambiente.modelosNota->isActive()) {
            // The ECF model is translated to a species through the table of note models. When the
            // model is not found, species and series keep what the earlier steps left.
            const QVariant especie =
                ambiente.modelosNota->lookup(fiscal::campos::Modelo, {modelo}, fiscal::campos::Especie_SemAcento);
            if (especie.isValid()) {
                Gravar(rcpe, fiscal::campos::Especie_SemAcento, especie.toString());
                Gravar(rcpe, fiscal::campos::Serie_SemAcento, modelo);
            }
        }
        Gravar(rcpe, fiscal::campos::Nota, Texto(ecfm, fiscal::campos::NCOOID));
        Gravar(rcpe, fiscal::campos::NotaA, Texto(ecfm, fiscal::campos::NCOOFD));
        // The CFOP format depends on the exercise: 2002 gives "5.12" and 2003 gives "5102". Text
        // that is not a number converts to 0 and therefore takes the older form.
        Gravar(rcpe, fiscal::campos::CFOP,
               ambiente.exercicio().toInt() < 2003 ? QStringLiteral("5.12") : QStringLiteral("5102"));
        for (const char *campo : {fiscal::campos::RazaoSocial, fiscal::campos::CNPJ, fiscal::campos::InscricaoEstadual, fiscal::campos::Obsv})
            Gravar(rcpe, QString::fromLatin1(campo), QString());
        Gravar(rcpe, fiscal::campos::UF, ambiente.empresa(fiscal::campos::UF));
        Gravar(rcpe, fiscal::campos::NumrMaqn, Texto(ecfm, fiscal::campos::NumrMaqn));
        Gravar(rcpe, fiscal::campos::TipoNF, QStringLiteral("3"));
    }
    return {};
}

// Validates the entry, then derives cost and converted quantity from it. The derived fields belong
// to this step, so values typed into them are replaced when their conditions are met.
Status RCPEAntesGravar(Conjunto &rcpe, Conjunto &itens, const AmbienteRegras &ambiente)
{
    ZerarCampos(rcpe, ambiente.avisos);
    const QString tipo = Texto(rcpe, fiscal::campos::TipoNF);
    const QVariant idItem = rcpe.field(fiscal::campos::IDItem).value();
    const bool itemExiste = ItemExiste(itens, idItem);
    // The whole group of checks is skipped while Sintegra is open, but the calculations below
    // still run. They therefore test the type and the existence of the item again instead of
    // relying on these checks.
    if (!ambiente.sintegraAberta()) {
        const auto vazio = [&](const char *campo) { return Texto(rcpe, QString::fromLatin1(campo)).isEmpty(); };
        struct Conferencia {
            bool falhou;
            const char *texto;
        };
        // All conditions are evaluated when the table is built; the loop then reports the first
        // that failed. Row order is thus message priority. The machine number is required just for
        // type "3" and the CNPJ just for type "1".
        const Conferencia conferencias[] = {
            {tipo != QStringLiteral("1") && tipo != QStringLiteral("2") && tipo != QStringLiteral("3"),
             "Tipo da NF não informada. Informe o Tipo da NF.\rNF: "},
            {vazio(fiscal::campos::Data), "Data da NF não informada. Especifique a data da NF\rNF: "},
            {vazio(fiscal::campos::Especie_SemAcento), "Espécie da NF não informada. Especifique a espécie da NF\rNF: "},
            {vazio(fiscal::campos::Serie_SemAcento), "Série da NF não informada. Especifique a série da NF\rNF: "},
            {vazio(fiscal::campos::Nota), "Número da NF não informada. Especifique o número da NF\rNF: "},
            {vazio(fiscal::campos::CFOP), "CFOP da NF não informada. Especifique o CFOP da NF\rNF: "},
            {vazio(fiscal::campos::UF), "UF não informada. Especifique a UF\rNF: "},
            {tipo == QStringLiteral("3") && vazio(fiscal::campos::NumrMaqn),
             "Número da máquina do ECF não informada. Informe o número da máquina.\rNF: "},
            {tipo == QStringLiteral("1") && vazio(fiscal::campos::CNPJ),
             "Tabela: lançamento RCPE.\r\rFornecedor não informado. Informe o fornecedor.\rNF: "},
            {vazio(fiscal::campos::Undd), "Unidade não informada.\rNF: "},
            {!itemExiste, "Item não encontrado.  Se for necessário\r  acesse o Menu Arquivo e cadastre-o.  \rNF: "},
            {vazio(fiscal::campos::CodgEtrdSaid), "Código de Entrada e Saídas não informado.\rNF: "},
        };
        for (const Conferencia &c : conferencias)
            if (c.falhou)
                return RecusaErro(ambiente.avisos, QString::fromUtf8(c.texto) + Texto(rcpe, fiscal::campos::Nota)
                                                       + QStringLiteral(" de ") + Texto(rcpe, fiscal::campos::Data));
    }
    // For purchases, the entry cost repeats the unit price and the book value of the line.
    if (tipo == QStringLiteral("1")) {
        rcpe.field(fiscal::campos::EtrdCustUntr).setAsFloat(rcpe.field(fiscal::campos::VlrUntr).asFloat());
        rcpe.field(fiscal::campos::EtrdCustTotl).setAsCurrency(rcpe.field(fiscal::campos::VlrContabil).asCurrency());
    }
    if (itemExiste && Texto(rcpe, fiscal::campos::Ind_Mov) == QStringLiteral("0")) {
        const QString unidade = Texto(rcpe, fiscal::campos::Undd);
        const QString unidadeItem =
            itens.lookup(fiscal::campos::ID, {idItem}, fiscal::campos::Undd).toString();
        const double qtde = rcpe.field(fiscal::campos::Qtde).asFloat();
        // Stays empty when the units differ and there is no conversion row, and then no converted
        // quantity is written. With 2 CX, an item kept in UN and a CX to UN factor of 12, the
        // result is 24 UN.
        std::optional<std::pair<double, QString>> convertido;
        if (unidade == unidadeItem)
            convertido = std::pair{qtde, unidade};
        else if (const auto fator = Fator(ambiente, unidade, unidadeItem))
            convertido = std::pair{qtde * *fator, unidadeItem};
        if (convertido && (tipo == QStringLiteral("1") || tipo == QStringLiteral("2") || tipo == QStringLiteral("3"))) {
            // Types "2" and "3" share the exit fields, so an ECF sale goes to SaidQtdeConv and a
            // purchase to EtrdQtdeConv.
            const QString prefixo = tipo == QStringLiteral("1") ? QStringLiteral("Etrd") : QStringLiteral("Said");
            rcpe.field(prefixo + QStringLiteral("QtdeConv")).setAsFloat(convertido->first);
            Gravar(rcpe, prefixo + fiscal::campos::Undd, convertido->second);
        }
    }
    return {};
}

Status RCPEAposGravar(Conjunto &rcpe, Conjunto &itens, const AmbienteRegras &ambiente)
{
    const QString tipo = Texto(rcpe, fiscal::campos::TipoNF);
    if (!itens.isActive() || (tipo != QStringLiteral("1") && tipo != QStringLiteral("2") && tipo != QStringLiteral("3")))
        return {};
    // This moves the cursor of `itens` to the item of the entry and leaves it there. An item that
    // is not found ends the function without error.
    auto achou = itens.locate(fiscal::campos::ID, {rcpe.field(fiscal::campos::IDItem).value()});
    if (!achou)
        return achou.error();
    if (!*achou)
        return {};
    if (Status s = itens.edit(); !s)
        return s;
    const bool compra = tipo == QStringLiteral("1");
    const QString unidade = Texto(rcpe, fiscal::campos::Undd);
    const QString unidadeItem = Texto(itens, fiscal::campos::Undd);
    const double preco = rcpe.field(fiscal::campos::VlrUntr).asFloat();
    const QString campoPreco = compra ? fiscal::campos::PrcoUntrCmpr : fiscal::campos::PrcoUntrVnda;
    if (unidade == unidadeItem)
        itens.field(campoPreco).setAsFloat(preco);
    else if (const auto fator = Fator(ambiente, unidadeItem, unidade))
        itens.field(campoPreco).setAsFloat(preco * *fator);
    const bool isentas = ambiente.preferencias && ambiente.preferencias->isActive() && !ambiente.preferencias->isEmpty()
        && ambiente.preferencias->field(fiscal::campos::ColunaIsentas).asBool();
    // The suffix completes the field names: Icms on a purchase updates CVFIcmsCmpr and
    // AliqIcmsCmpr, and Ipi on a sale updates CVFIpiVnda and AliqIpiVnda.
    const QString sufixo = compra ? QStringLiteral("Cmpr") : QStringLiteral("Vnda");
    for (const QString &imposto : {QStringLiteral("Icms"), QStringLiteral("Ipi")}) {
        const double aliquota = rcpe.field(QStringLiteral("Aliq") + imposto).asFloat();
        Gravar(itens, fiscal::campos::CVF + imposto + sufixo, CodigoValorFiscal(aliquota, isentas));
        itens.field(QStringLiteral("Aliq") + imposto + sufixo).setAsFloat(aliquota);
    }
    Status s = itens.post();
    if (!s)
        platform::logFailure(itens.cancel(), u"Itens: cancelamento");  // o item recusado não fica preso em edição
    // Returns the error of the post itself; a failure to cancel is only logged and does not
    // replace it.
    return s;
}

} // namespace fiscal::regras
