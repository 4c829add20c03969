// Regras do cadastro de itens e do livro de controle da produção e do estoque.
#include "fiscal/regras/tests/regras_fixture.h"

#include "platform/errors/abort.h"

namespace fiscal::testes {
namespace {

// These tests exercise the item table and the stock book RCPE, mostly by filling a row and letting
// post apply the rules. A refused post comes back as a silent abort, with its text recorded in
// dialogos; answers to questions are queued there beforehand with sim or nao. A supplier the user
// agrees to register shows up in amb.fornecedoresPedidos. Stock entries take header data from the
// current row of Entradas and, once posted, write price and tax data back to the item, so an item
// must exist before its entry is made.
class RegrasItens : public ModuloTeste {
protected:
    // This override replaces the base set-up, so it has to call it explicitly, and do so before
    // the tables of dm2 are opened.
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->Itens, &dm2->RCPE, &dm2->Entradas});
    }
    // Leaves the item posted and current. CodgItem is not filled in, so the rule for missing codes
    // applies to each item made here. When cnpj names an unknown supplier, post asks a question,
    // so the caller must queue the answer first.
    void novoItem(const char *unidade, const char *cnpj = "")
    {
        ASSERT_TRUE(dm2->Itens.insert().ok());
        gravar(dm2->Itens, "DscrItem", QStringLiteral("PARAFUSO"));
        gravar(dm2->Itens, "Undd", QString::fromLatin1(unidade));
        gravar(dm2->Itens, "CNPJForn", QString::fromLatin1(cnpj));
        ASSERT_TRUE(dm2->Itens.post().ok());
    }
};

TEST_F(RegrasItens, ItemNovoSemCodigoRecebeOProprioNumero)
{
    novoItem("UN");
    const QString id = texto(dm2->Itens, "ID");
    // Checked before the comparison below, because two empty strings would also be equal.
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(texto(dm2->Itens, "CodgItem"), id);
    EXPECT_EQ(texto(dm2->Itens, "StucTrbt"), QStringLiteral("000"));
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// The first insert shows the starting values, UN and 18. Both are then changed to KG and 12 and
// posted, so the second insert can only match if it copies the previous item rather than the
// starting values.
TEST_F(RegrasItens, ProximoItemComecaComUnidadeEAliquotasDoAnterior)
{
    ASSERT_TRUE(dm2->Itens.insert().ok());
    EXPECT_EQ(texto(dm2->Itens, "Undd"), QStringLiteral("UN"));
    EXPECT_EQ(dm2->Itens.field(QStringLiteral("AliqIcmsCmpr")).asFloat(), 18.0);
    gravar(dm2->Itens, "Undd", QStringLiteral("KG"));
    gravar(dm2->Itens, "AliqIcmsCmpr", 12.0);
    ASSERT_TRUE(dm2->Itens.post().ok());
    ASSERT_TRUE(dm2->Itens.insert().ok());
    EXPECT_EQ(texto(dm2->Itens, "Undd"), QStringLiteral("KG"));
    EXPECT_EQ(dm2->Itens.field(QStringLiteral("AliqIcmsCmpr")).asFloat(), 12.0);
}

// One case: the test name suffix, the item field to spoil and the exact message expected.
struct CasoCodigo {
    const char *nome;
    const char *campo;
    const char *mensagem;
};

// RegrasItens already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class CodigoValorFiscal : public RegrasItens, public testing::WithParamInterface<CasoCodigo> {};

// "4" is the first value above the accepted range. The whole message list is compared, so the
// refusal must give this one message and no other, and the row must remain open for correction.
TEST_P(CodigoValorFiscal, SoUmDoisOuTres)
{
    ASSERT_TRUE(dm2->Itens.insert().ok());
    gravar(dm2->Itens, GetParam().campo, QStringLiteral("4"));
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->Itens.post()));
    EXPECT_EQ(dialogos.textos(), QStringList{QString::fromUtf8(GetParam().mensagem)});
    EXPECT_TRUE(dm2->Itens.isEditing());
}

// GoogleTest builds test names from the lambda's result, so each nome must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, CodigoValorFiscal,
                         testing::Values(CasoCodigo{"icms_compra", "CVFIcmsCmpr", "Entradas: Cód. de Valor Fiscal Icms inválido"},
                                         CasoCodigo{"ipi_compra", "CVFIpiCmpr", "Entradas: Cód. de Valor Fiscal Ipi inválido"},
                                         CasoCodigo{"icms_venda", "CVFIcmsVnda", "Saídas: Cód. de Valor Fiscal Icms inválido"},
                                         CasoCodigo{"ipi_venda", "CVFIpiVnda", "Saídas: Cód. de Valor Fiscal Ipi inválido"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// The code and description are filled in because the message quotes them after the unit. Only the
// first message is compared, and the \r marks in it are its line breaks.
TEST_F(RegrasItens, UnidadeNaoCadastradaERecusada)
{
    ASSERT_TRUE(dm2->Itens.insert().ok());
    gravar(dm2->Itens, "Undd", QStringLiteral("XX"));
    gravar(dm2->Itens, "CodgItem", QStringLiteral("A1"));
    gravar(dm2->Itens, "DscrItem", QStringLiteral("PREGO"));
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->Itens.post()));
    EXPECT_EQ(dialogos.textos().value(0),
              QStringLiteral(" Unidade de medida não cadastrada.  \rPressione F2 para listar as unidades\r de medida "
                             "padronizadas no sistema.\r\rUnidade do cadastro do item: XX\rItem:  - A1 - PREGO"));
}

// Formatting depends on length: 14 digits become 12.345.678/0001-90 and 11 digits become
// 123.456.789-01. The question comes up during post, so each answer is queued before novoItem
// runs.
TEST_F(RegrasItens, CnpjDoFornecedorFormatadoEPerguntaSoQuandoHaCnpj)
{
    novoItem("UN");
    EXPECT_TRUE(dialogos.textos().isEmpty());  // sem CNPJ, nada a perguntar
    dialogos.sim();
    novoItem("UN", "12345678000190");
    EXPECT_EQ(texto(dm2->Itens, "CNPJForn"), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Tabela: cadastro de itens.\r\rFornecedor não cadastrado. "
                                                           "\rCNPJ: 12.345.678/0001-90\rDeseja cadastrá-lo agora ?")});
    EXPECT_EQ(amb.fornecedoresPedidos, QStringList{QStringLiteral("12.345.678/0001-90")});
    // Clears the recorded texts so that the count below covers only the second question. The
    // supplier requests are kept in amb, not here, and so stay at one.
    dialogos.esquecer();
    dialogos.nao();
    novoItem("UN", "12345678901");  // cancelar não impede a gravação
    EXPECT_EQ(texto(dm2->Itens, "CNPJForn"), QStringLiteral("123.456.789-01"));
    EXPECT_EQ(dialogos.textos().size(), 1);
    EXPECT_EQ(amb.fornecedoresPedidos.size(), 1) << "cancelado, nada a cadastrar";
    EXPECT_EQ(dialogos.ampulhetasLigadas(), 0);
}

// A regra do fornecedor não fala com o usuário: devolve a oferta como achado, e só
// quem o apresenta pergunta e abre o cadastro.
TEST_F(RegrasItens, FornecedorDesconhecidoEUmAchadoComOferta)
{
    ASSERT_TRUE(dm2->Itens.insert().ok());
    gravar(dm2->Itens, "CNPJForn", QStringLiteral("12345678000190"));
    const common::Achados achados = regras::FornecedorDoItem(dm2->Itens, amb.ambiente());
    EXPECT_TRUE(dialogos.chamadas().empty());
    // Fatal, since the lines below index the first element.
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_FALSE(achados[0].impede);
    EXPECT_TRUE(achados[0].mensagem.contains(QStringLiteral("CNPJ: 12.345.678/0001-90")));
    // The registration is asked for only when the offer is accepted; calling the rule has no such
    // effect by itself.
    achados[0].aceitar();
    EXPECT_EQ(amb.fornecedoresPedidos, QStringList{QStringLiteral("12.345.678/0001-90")});
    EXPECT_TRUE(dm2->Itens.cancel().ok());
}

// Ten boxes give 120 units, so a box holds 12, and 24 per box becomes 24 / 12 = 2 per unit on the
// item. The rate of 12 also reaches the item, with code 1 for ICMS; no IPI is entered, and its
// code becomes 3.
TEST_F(RegrasItens, EntradaDeCaixasConverteParaAUnidadeDoItemEAtualizaOItem)
{
    novoItem("UN");
    const qint64 id = dm2->Itens.field(QStringLiteral("ID")).asInteger();
    ASSERT_TRUE(dm2->Entradas.insert().ok());
    gravar(dm2->Entradas, "Dia / Mês", QStringLiteral("10/03"));
    gravar(dm2->Entradas, "Data", QDate(2010, 3, 10));
    gravar(dm2->Entradas, "Espécie", QStringLiteral("NF"));
    gravar(dm2->Entradas, "Série", QStringLiteral("1"));
    gravar(dm2->Entradas, "Nota", QStringLiteral("4521"));
    gravar(dm2->Entradas, "CFOP", QStringLiteral("1102"));
    gravar(dm2->Entradas, "UF", QStringLiteral("PB"));
    gravar(dm2->Entradas, "CGCCPF", QStringLiteral("11.222.333/0001-44"));
    // The purchase is still unposted here, and the stock entry must take the note number and CNPJ
    // from it all the same.
    ASSERT_TRUE(dm2->RCPE.insert().ok());
    EXPECT_EQ(texto(dm2->RCPE, "TipoNF"), QStringLiteral("1"));
    EXPECT_EQ(texto(dm2->RCPE, "Nota"), QStringLiteral("4521"));
    EXPECT_EQ(texto(dm2->RCPE, "CNPJ"), QStringLiteral("11.222.333/0001-44"));
    EXPECT_EQ(texto(dm2->RCPE, "CodCta"), QStringLiteral("1.1.3.01"));
    gravar(dm2->RCPE, "IDItem", id);
    gravar(dm2->RCPE, "Undd", QStringLiteral("CX"));
    gravar(dm2->RCPE, "Qtde", 10.0);
    gravar(dm2->RCPE, "VlrUntr", 24.0);
    gravar(dm2->RCPE, "AliqIcms", 12.0);
    ASSERT_TRUE(dm2->RCPE.post().ok()) << dialogos.textos().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(dm2->RCPE.field(QStringLiteral("EtrdQtdeConv")).asFloat(), 120.0);
    EXPECT_EQ(texto(dm2->RCPE, "EtrdUndd"), QStringLiteral("UN"));
    EXPECT_DOUBLE_EQ(dm2->RCPE.field(QStringLiteral("EtrdCustUntr")).asFloat(), 24.0);
    // O preço de compra por unidade do item: 24 por caixa, 2 por unidade.
    ASSERT_TRUE(dm2->Itens.locate(QStringLiteral("ID"), {id}).value());
    EXPECT_DOUBLE_EQ(dm2->Itens.field(QStringLiteral("PrcoUntrCmpr")).asFloat(), 2.0);
    EXPECT_EQ(texto(dm2->Itens, "CVFIcmsCmpr"), QStringLiteral("1"));
    EXPECT_EQ(dm2->Itens.field(QStringLiteral("AliqIcmsCmpr")).asFloat(), 12.0);
    EXPECT_EQ(texto(dm2->Itens, "CVFIpiCmpr"), QStringLiteral("3"));
}

// One case: the field to blank and the start of the message. The test adds the note number and
// date to texto.
struct CasoRcpe {
    const char *nome;
    const char *campo;
    const char *texto;
};

class ConferenciaDoEstoque : public RegrasItens, public testing::WithParamInterface<CasoRcpe> {};

TEST_P(ConferenciaDoEstoque, CadaFaltaTemSuaMensagem)
{
    novoItem("UN");
    const qint64 id = dm2->Itens.field(QStringLiteral("ID")).asInteger();
    ASSERT_TRUE(dm2->RCPE.insert().ok());
    gravar(dm2->RCPE, "TipoNF", QStringLiteral("1"));
    gravar(dm2->RCPE, "Data", QDate(2010, 3, 10));
    gravar(dm2->RCPE, "Nota", QStringLiteral("77"));
    gravar(dm2->RCPE, "CFOP", QStringLiteral("1102"));
    gravar(dm2->RCPE, "UF", QStringLiteral("PB"));
    gravar(dm2->RCPE, "CNPJ", QStringLiteral("11.222.333/0001-44"));
    gravar(dm2->RCPE, "Undd", QStringLiteral("UN"));
    gravar(dm2->RCPE, "IDItem", id);
    // Written last, so that it blanks a value set above. The other fields stay filled, which
    // leaves this one as the reason for the refusal.
    gravar(dm2->RCPE, GetParam().campo, QVariant());
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->RCPE.post()));
    // Read back from the row instead of being fixed, because the cases "nota" and "data" blank one
    // of these two parts.
    const QString nota = texto(dm2->RCPE, "Nota") + QStringLiteral(" de ") + texto(dm2->RCPE, "Data");
    EXPECT_EQ(dialogos.textos().value(0), QString::fromUtf8(GetParam().texto) + nota);
    // Com a geração do SINTEGRA aberta, nada é conferido.
    amb.sintegraAberta = true;
    // The same row, with its field still blank, is now accepted, so the difference comes from the
    // switch alone.
    EXPECT_TRUE(dm2->RCPE.post().ok());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConferenciaDoEstoque,
    testing::Values(CasoRcpe{"tipo", "TipoNF", "Tipo da NF não informada. Informe o Tipo da NF.\rNF: "},
                    CasoRcpe{"data", "Data", "Data da NF não informada. Especifique a data da NF\rNF: "},
                    CasoRcpe{"especie", "Especie", "Espécie da NF não informada. Especifique a espécie da NF\rNF: "},
                    CasoRcpe{"nota", "Nota", "Número da NF não informada. Especifique o número da NF\rNF: "},
                    CasoRcpe{"fornecedor", "CNPJ", "Tabela: lançamento RCPE.\r\rFornecedor não informado. Informe o fornecedor.\rNF: "},
                    CasoRcpe{"unidade", "Undd", "Unidade não informada.\rNF: "},
                    CasoRcpe{"item", "IDItem", "Item não encontrado.  Se for necessário\r  acesse o Menu Arquivo e cadastre-o.  \rNF: "}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
} // namespace fiscal::testes
