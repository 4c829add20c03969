// Como as janelas mostram os campos dos dois módulos de dados da folha: rótulos,
// máscaras e campos só de leitura, conjunto a conjunto, e as datas de dois
// algarismos dos campos de data que ainda não tinham a regra.
#include "folha/dados/exibicaocampos.h"
#include "folha/dados/tests/ambientedados.h"

#include "platform/db/field.h"
#include "platform/db/table.h"

using namespace folha::dados;
namespace campos = folha::campos;

namespace {

struct ExibicaoEsperada {
    const char *conjunto;
    QString campo;
    QString rotulo;
    QString mascara;
    bool somenteLeitura;
};

class ExibicaoDosCampos : public testes::AmbienteDados {
protected:
    platform::db::Dataset *conjunto(const char *nome)
    {
        std::vector<platform::db::Dataset *> todos = dm1->Conjuntos();
        for (platform::db::Dataset *d : dm2->Conjuntos())
            todos.push_back(d);
        for (platform::db::Dataset *d : todos)
            if (d->name() == QLatin1String(nome))
                return d;
        return nullptr;
    }
};

TEST_F(ExibicaoDosCampos, RotulosMascarasELeituraDeCadaConjunto)
{
    const QString data = QStringLiteral("!99/99/0000;1;_");
    const ExibicaoEsperada casos[] = {
        {"GRFC", campos::NumrSqnc, {}, {}, true},
        {"TbEmail", campos::ID, {}, {}, true},
        {"SalAltr", campos::ID, {}, {}, true},
        {"Historic", campos::NumSeq, {}, {}, true},
        {"Historic", campos::CodConta, QStringLiteral("Cód. Conta"), {}, false},
        {"ContasCx", campos::CodConta, QStringLiteral("Código"), {}, false},
        {"ContasCx", campos::EntradaSaida, QStringLiteral("E/S"), {}, false},
        {"Func", campos::CPF, {}, QStringLiteral("999.999.999-99;0;_"), false},
        {"Func", campos::UF_da_CTPS, {}, QStringLiteral(">a>a;0;_"), false},
        {"Func", campos::CodgCntrCust, QStringLiteral("Cód. Centro de Custo"), {}, false},
        {"Socios", campos::CPF, {}, QStringLiteral("999.999.999-99;1;_"), false},
        {"Autonomos", campos::Cep, {}, QStringLiteral("99.999-999;1;_"), false},
        {"ServAuton", campos::Data_de_pagamento, {}, data, false},
        {"Dependentes", campos::Data_de_Nascimento, {}, data, false},
        {"TabSalMin", campos::ID, {}, {}, true},
        {"ClasseINSS", campos::ID, {}, {}, true},
        {"CFerias", campos::ID, {}, {}, true},
        {"Rescisao", campos::Obsv, QStringLiteral("Observações"), {}, false},
        {"Adiantamento", campos::ID, {}, {}, true},
        {"SefipAdic", campos::Competencia_SemAcento, {}, QStringLiteral("00/00;1;_"), false},
        {"PSAC", campos::Data, {}, data, false},
        {"PSAC", campos::Competencia_SemAcento, {}, QStringLiteral("00/00;1;_"), false},
        {"Retencao11", campos::DataEmissaoNF, {}, QStringLiteral("99/99/9999;1;_"), false},
        {"ContrCede", campos::NumOrd, {}, {}, true},
        {"CRPIRRF", campos::CPFFunc, QStringLiteral("CPF"), {}, false},
        {"CRPIRRF", campos::Pensao, QStringLiteral("Pensão Alimentícia"), {}, false},
        {"CRPIRRF", campos::NumrSqnc, {}, {}, true},
        {"LotD", campos::Lote, {}, {}, true},
        {"LotD", campos::Hist5, QStringLiteral("Histórico 5"), {}, false},
        {"LotD", campos::Situacao_SemAcento, QStringLiteral("Situação"), {}, false},
        {"Diario", campos::CodCta, QStringLiteral("Cód. Cta."), QStringLiteral("999.999-9;1;_"), false},
        {"Diario", campos::DebCred, QStringLiteral("D/C"), QStringLiteral(">a"), false},
        {"Diario", campos::Hist3, QStringLiteral("Histórico - linha 3"), {}, false},
        {"HistCont", campos::UsoVorn, {}, {}, true},
        {"Caixa", campos::ID, {}, {}, true},
        {"Caixa", campos::Diario_Conta_Debitada, QStringLiteral("Cód. Conta"), {}, false},
        {"Caixa", campos::Diario_Conta_Creditada, QStringLiteral("Cód. Hist."), {}, false},
        // Um campo sem ajuste fica como o motor o dá.
        {"Diario", campos::Lote, {}, {}, false},
        {"Func", campos::Nome, {}, {}, false},
    };
    for (const ExibicaoEsperada &c : casos) {
        platform::db::Dataset *d = conjunto(c.conjunto);
        ASSERT_NE(d, nullptr) << c.conjunto;
        const platform::db::FieldDisplay e = d->fieldDisplayOf(c.campo);
        const std::string onde = std::string(c.conjunto) + "." + c.campo.toStdString();
        EXPECT_EQ(e.label, c.rotulo) << onde;
        EXPECT_EQ(e.editMask, c.mascara) << onde;
        EXPECT_EQ(e.readOnly, c.somenteLeitura) << onde;
    }
}

TEST_F(ExibicaoDosCampos, CadaAjusteNomeiaUmConjuntoEUmCampoDaSuaTabela)
{
    // Um ajuste com o nome errado do conjunto ou do campo não chegaria a janela nenhuma.
    for (const ExibicaoCampo &e : ExibicoesCamposFolha())
        EXPECT_NE(conjunto(e.conjunto), nullptr) << e.conjunto;
    ASSERT_TRUE(dm2->Diario.open().ok());
    EXPECT_TRUE(dm2->Diario.field(campos::UsoVorn).isReadOnly());
    EXPECT_EQ(dm2->Diario.field(campos::ValorCred).display().label, QStringLiteral("Crédito"));
    ASSERT_TRUE(dm2->LotD.open().ok());
    EXPECT_EQ(dm2->LotD.field(campos::TotalDebitos).display().label, QStringLiteral("Total Débitos"));
    for (const ExibicaoCampo &e : ExibicoesCamposFolha())
        if (QLatin1String(e.conjunto) == QLatin1String("LotD") || QLatin1String(e.conjunto) == QLatin1String("Diario"))
            EXPECT_NE(conjunto(e.conjunto)->findField(e.campo), nullptr) << e.conjunto << "." << e.campo.utf8();
}

TEST_F(ExibicaoDosCampos, DatasDoGozoDasFeriasEDaCompetenciaDaSefipFicamEntre1950E2050)
{
    ASSERT_TRUE(dm2->SefipAdic.open().ok());
    ASSERT_TRUE(dm2->SefipAdic.append().ok());
    ASSERT_TRUE(dm2->SefipAdic.field(campos::DataCompetencia).setAsDate(QDate(1949, 3, 1)));
    EXPECT_EQ(dm2->SefipAdic.field(campos::DataCompetencia).asDate(), QDate(2049, 3, 1));
    ASSERT_TRUE(dm2->SefipAdic.cancel().ok());

    ASSERT_NO_FATAL_FAILURE(empresaModelo());
    ASSERT_TRUE(dm2->CFerias.open().ok());
    ASSERT_TRUE(dm2->CFerias.append().ok());
    for (const QString &campo : {QString(campos::PADE), QString(campos::PAA)}) {
        ASSERT_TRUE(dm2->CFerias.field(campo).setAsDate(QDate(2051, 7, 1)));
        EXPECT_EQ(dm2->CFerias.field(campo).asDate(), QDate(1951, 7, 1)) << campo.toStdString();
    }
    ASSERT_TRUE(dm2->CFerias.cancel().ok());
}

} // namespace
