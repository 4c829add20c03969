// O DCT do PIS: o número do empregador pelo tipo de inscrição (CNPJ, CEI, CPF ou o
// que já estava), o endereço sem as partes vazias, o preenchimento do empregado
// (sexo, CPF partido em número e controle) e o texto da página impressa com as
// caixas como o usuário as deixou.
#include "folha/formularios/pisdct.h"

#include "common/tabelas/camposfolha.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

using namespace folha::formularios;
namespace cf = folha::campos;

namespace {

Registro empresa(const char *tipo, const char *complemento, const char *bairro, const char *municipio,
                 const char *cep)
{
    Registro e;
    e.valores = {{cf::Razao_Social, QStringLiteral("PADARIA MODELO LTDA")},
                 {cf::CGC_MF, QStringLiteral("12345678000195")},
                 {cf::CEI_INSS, QStringLiteral("501234567890")},
                 {cf::TipodeInscricaoResp, QString::fromLatin1(tipo)},
                 {cf::Endereco, QStringLiteral("RUA DAS FLORES")},
                 {cf::Numero, QStringLiteral("100")},
                 {cf::Complemento, QString::fromLatin1(complemento)},
                 {cf::Bairro, QString::fromLatin1(bairro)},
                 {cf::Municipio, QString::fromLatin1(municipio)},
                 {cf::UF, QStringLiteral("SP")},
                 {cf::Cep, QString::fromLatin1(cep)},
                 {cf::Telefone, QStringLiteral("1332221111")}};
    return e;
}

TEST(PisDct, NumeroDoEmpregadorPeloTipoDeInscricao)
{
    const struct {
        const char *tipo, *esperado;
    } casos[] = {{"1", "12.345.678/0001-95"}, {"2", "501234567890"}, {"3", "123.456.780-00"}, {"", "DIGITADO"},
                 {"9", "DIGITADO"}};
    for (const auto &c : casos)
        EXPECT_EQ(NumeroEmpregadorDct(empresa(c.tipo, "", "", "", ""), QStringLiteral("DIGITADO")),
                  QString::fromLatin1(c.esperado))
            << c.tipo;
}

TEST(PisDct, EnderecoSemAsPartesVazias)
{
    const struct {
        const char *complemento, *bairro, *municipio, *cep, *esperado;
    } casos[] = {
        {"SALA 2", "CENTRO", "SANTOS", "11010000", "RUA DAS FLORES, 100 - SALA 2 - CENTRO - SANTOS/SP - 11010000"},
        {"", "CENTRO", "SANTOS", "11010000", "RUA DAS FLORES, 100 - CENTRO - SANTOS/SP - 11010000"},
        {"", "", "", "", "RUA DAS FLORES, 100"},
        {"", "", "SANTOS", "", "RUA DAS FLORES, 100 - SANTOS/SP"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EnderecoEmpregadorDct(empresa("1", c.complemento, c.bairro, c.municipio, c.cep)),
                  QString::fromLatin1(c.esperado));
}

TEST(PisDct, PreenchidoDoEmpregadoEImpressoComoFicou)
{
    Registro f;
    f.valores = {{cf::Nome, QStringLiteral("MARIA DA SILVA")},
                 {cf::Data_de_nascimento, QStringLiteral("02/05/1990")},
                 {cf::Sexo_Masculino, QStringLiteral("False")},
                 {cf::NomeMae, QStringLiteral("JOANA DA SILVA")},
                 {cf::CPF, QStringLiteral("12345678909")},
                 {cf::Carteira_Profissional, QStringLiteral("1234567")},
                 {cf::Serie_da_CTPS, QStringLiteral("00012")},
                 {cf::UF_da_CTPS, QStringLiteral("SP")},
                 {cf::RG, QStringLiteral("123456789")},
                 {cf::RGOrgExp, QStringLiteral("SSP")},
                 {cf::MuncNasc, QStringLiteral("SANTOS")},
                 {cf::UFMuncNasc, QStringLiteral("SP")},
                 {cf::Endereco, QStringLiteral("AV BRASIL 5")},
                 {cf::Cidade, QStringLiteral("GUARUJA")}};
    const Registro e = empresa("1", "", "CENTRO", "SANTOS", "11010000");
    CamposDct antes;
    antes.edtmu = QStringLiteral("SOBRESCRITO");
    CamposDct c = PreencherDct(e, f, antes);
    EXPECT_EQ(c.edtsexo, QStringLiteral("F"));
    EXPECT_EQ(c.edtcpf, QStringLiteral("123456789"));
    EXPECT_EQ(c.edtcont, QStringLiteral("09"));
    EXPECT_EQ(c.edtmu, QStringLiteral("GUARUJA"));
    f.valores[cf::Sexo_Masculino] = QStringLiteral("True");
    EXPECT_EQ(PreencherDct(e, f, antes).edtsexo, QStringLiteral("M"));

    // O usuário corrige uma caixa antes de imprimir: sai o que ficou nela.
    c.edtmae = QStringLiteral("JOANA DA SILVA SANTOS");
    const auto doc = DocumentoDct(e, c);
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList linhas;
    for (const QString &l : platform::report::pageTextLines(doc.pages[0]))
        linhas << l.simplified();
    const QString t = linhas.join(u'\n');
    for (const char *esperado :
         {"CAIXA ECONÔMICA FEDERAL", "DO TRABALHADOR NO PIS - DCT", "12.345.678/0001-95",
          "02- IDENTIFICAÇÃO DO EMPREGADOR/SINDICATO", "RUA DAS FLORES, 100 - CENTRO - SANTOS/SP - 11010000",
          "SANTOS/SP Cep:11010000", "MARIA DA SILVA", "JOANA DA SILVA SANTOS", "02/05/1990", "123456789", "09",
          "1ª via: Agência - 2ª via: Empregador", "Norma CSA/CIEF nº 047"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

} // namespace
