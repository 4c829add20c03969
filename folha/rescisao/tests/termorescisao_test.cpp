// O termo de rescisão: as linhas de verbas, os dados e os dois modelos impressos.
#include "folha/rescisao/termorescisao.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

#include <variant>

// A configuração das fontes guarda caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::rescisao;
namespace rp = platform::report;

namespace {

Moeda reais(double v) { return Moeda::fromDouble(v); }

VerbaRescisao prov(int rotina, const QString &descricao, double valor, const QString &ref = {})
{
    return {QStringLiteral("P"), rotina, descricao, ref, reais(valor), Moeda()};
}
VerbaRescisao desc(int rotina, const QString &descricao, double valor, const QString &ref = {})
{
    return {QStringLiteral("D"), rotina, descricao, ref, reais(valor), Moeda()};
}

/// A rescisão de uma padaria pequena: saldo de salário 1.500,00 (15 dias de 3.000,00),
/// aviso indenizado 3.000,00, 13º proporcional 1.250,00, férias proporcionais 1.000,00
/// com 1/3 333,33 = 7.083,33; INSS 318,82, IRRF 200,00, pensão 10 % 150,00 = 668,82;
/// líquido 6.414,51.
std::vector<VerbaRescisao> rescisaoPadaria()
{
    return {prov(1, QStringLiteral("SALDO DE SALÁRIO"), 1500.00, QStringLiteral("15,00")),
            prov(78, QStringLiteral("AVISO PRÉVIO INDENIZADO"), 3000.00, QStringLiteral("30,00")),
            prov(30, QStringLiteral("13º SALÁRIO PROPORCIONAL"), 1250.00, QStringLiteral("5/12")),
            prov(40, QStringLiteral("FÉRIAS PROPORCIONAIS"), 1000.00, QStringLiteral("4/12")),
            prov(41, QStringLiteral("1/3 FÉRIAS"), 333.33),
            prov(14, QStringLiteral("FGTS"), 456.00),
            desc(10, QStringLiteral("INSS"), 318.82, QStringLiteral("11,00")),
            desc(12, QStringLiteral("IRRF"), 200.00),
            desc(22, QStringLiteral("PENSÃO ALIMENTÍCIA"), 150.00, QStringLiteral("10")),
            prov(90, QStringLiteral("TOTAL DE PROVENTOS"), 7083.33),
            desc(91, QStringLiteral("TOTAL DE DESCONTOS"), 668.82)};
}

DadosTermo dadosPadaria()
{
    DadosTermo d;
    d.cnpjCei = InscricaoTermo(QStringLiteral("1"), QStringLiteral("12345678000195"), QString());
    d.codigoEmpresa = QStringLiteral("0007");
    d.razaoSocial = QStringLiteral("PADARIA PÃO BOM LTDA");
    d.endereco = QStringLiteral("RUA DAS FLORES");
    d.numero = QStringLiteral("120");
    d.bairro = QStringLiteral("CENTRO");
    d.municipio = QStringLiteral("CAMPINAS");
    d.uf = QStringLiteral("SP");
    d.cep = QStringLiteral("13010-000");
    d.cnae = QStringLiteral("1091102");
    d.respNome = QStringLiteral("MARIA GERENTE");
    d.respCargo = QStringLiteral("SÓCIA");
    d.respCpf = QStringLiteral("111.222.333-44");
    d.codigoFuncionario = QStringLiteral("0003");
    d.nome = QStringLiteral("JOSÉ PADEIRO");
    d.nomeCompleto = QStringLiteral("JOSÉ DA SILVA PADEIRO");
    d.pis = QStringLiteral("123.45678.90-1");
    d.cpf = QStringLiteral("987.654.321-00");
    d.carteira = QStringLiteral("12345");
    d.serieCtps = QStringLiteral("001");
    d.ufCtps = QStringLiteral("SP");
    d.tipoFgts = QStringLiteral("01");
    d.nascimento = QDate(1980, 3, 2);
    d.admissao = QDate(2008, 1, 10);
    d.demissao = QDate(2010, 5, 15);
    d.avisoPrevio = QDate(2010, 5, 15);
    d.maiorRemuneracao = reais(3000.00);
    d.codigoSaque = QStringLiteral("01");
    d.codigoAfastamento = QStringLiteral("01");
    d.localData = QStringLiteral("CAMPINAS-SP, 20 de maio de 2010");
    return d;
}

/// O primeiro texto impresso igual a `texto`; nulo quando não sai.
const rp::TextItem *itemTermo(const rp::Document &doc, const QString &texto)
{
    for (const rp::Page &p : doc.pages)
        for (const rp::PageItem &i : p.items)
            if (const auto *t = std::get_if<rp::TextItem>(&i); t && t->text == texto)
                return t;
    return nullptr;
}

} // namespace

TEST(TermoRescisao, LinhasDaPadariaComTotaisDasRotinas90e91)
{
    const BufferTermo b = MontarBufferTermo(rescisaoPadaria(), QStringLiteral("DISPENSA SEM JUSTA CAUSA"),
                                            ModeloTermo::Novo, QString());
    ASSERT_EQ(b.proventos.size(), 5u);  // o FGTS (14) e o total (90) não viram linhas
    EXPECT_EQ(b.proventos[1].descricao, QStringLiteral("AVISO PRÉVIO INDENIZADO"));
    EXPECT_EQ(b.proventos[1].valor, reais(3000.00));
    ASSERT_EQ(b.descontos.size(), 3u);
    EXPECT_EQ(b.totalProventos, reais(7083.33));
    EXPECT_EQ(b.totalDescontos, reais(668.82));
    EXPECT_EQ(b.liquidoReceber, reais(6414.51));
    EXPECT_FALSE(b.saldoDevedor);
    EXPECT_EQ(b.pensao, QStringLiteral("10%"));
    EXPECT_FALSE(b.outrosDescontos);
    EXPECT_FALSE(b.outrosProventos);
}

TEST(TermoRescisao, MaisDe14ProventosSomamOsExcedentesEmOutrosProventos)
{
    std::vector<VerbaRescisao> v;
    for (int i = 1; i <= 16; ++i)
        v.push_back(prov(100 + i, QStringLiteral("VERBA %1").arg(i), 10.0 * i));
    v.push_back(prov(90, QStringLiteral("TOTAL"), 1360.00));
    const BufferTermo b = MontarBufferTermo(v, QString(), ModeloTermo::Novo, QString());
    ASSERT_EQ(b.proventos.size(), 14u);
    EXPECT_EQ(b.proventos.back().descricao, QStringLiteral("VERBA 14"));
    EXPECT_EQ(b.outrosProventos, reais(150.00 + 160.00));
    EXPECT_EQ(b.totalProventos, reais(1360.00));
    EXPECT_EQ(b.liquidoReceber, reais(1360.00));
}

TEST(TermoRescisao, DozeDescontosDez_ImpressosEOsDoisUltimosEmOutrosDescontos)
{
    std::vector<VerbaRescisao> v;
    for (int i = 1; i <= 12; ++i)
        v.push_back(desc(200 + i, QStringLiteral("DESCONTO %1").arg(i), 1.0 * i));
    const BufferTermo b = MontarBufferTermo(v, QString(), ModeloTermo::Novo, QString());
    ASSERT_EQ(b.descontos.size(), 10u);
    EXPECT_EQ(b.outrosDescontos, reais(23.00));
    const QString texto = rp::exportText(DocumentoTermo(ModeloTermo::Novo, dadosPadaria(), b));
    EXPECT_TRUE(texto.contains(QStringLiteral("Outros Descontos"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("23,00")));
}

TEST(TermoRescisao, ProventosIguaisAosDescontosDaoSaldoDevedorZero)
{
    const BufferTermo b = MontarBufferTermo({prov(90, QStringLiteral("T"), 500.00), desc(91, QStringLiteral("T"), 500.00)},
                                            QString(), ModeloTermo::Novo, QString());
    EXPECT_EQ(b.saldoDevedor, Moeda());
    EXPECT_FALSE(b.liquidoReceber);
}

TEST(TermoRescisao, PensaoSoNoModeloNovoEAUltimaVale)
{
    const std::vector<VerbaRescisao> v = {desc(22, QStringLiteral("PENSÃO"), 10, QStringLiteral("10")),
                                          desc(23, QStringLiteral("PENSÃO 2"), 10, QStringLiteral("15"))};
    EXPECT_EQ(MontarBufferTermo(v, QString(), ModeloTermo::Novo, QString()).pensao, QStringLiteral("15%"));
    EXPECT_TRUE(MontarBufferTermo(v, QString(), ModeloTermo::Antigo, QString()).pensao.isEmpty());
}

TEST(TermoRescisao, CausaDe50CaracteresSaiInteiraNoNovoEEmDuasPartesNoAntigo)
{
    const QString causa = QStringLiteral("RESCISAO SEM JUSTA CAUSA P").append(QStringLiteral("OR INICIATIVA DO EMPREGADOR"));
    const QString c50 = causa.left(50);
    const BufferTermo b = MontarBufferTermo(rescisaoPadaria(), c50, ModeloTermo::Novo, QString());
    EXPECT_EQ(b.campo23, c50.left(25));
    EXPECT_EQ(b.campo23B, c50.mid(25));
    const rp::Document novo = DocumentoTermo(ModeloTermo::Novo, dadosPadaria(), b);
    EXPECT_NE(itemTermo(novo, c50), nullptr);
    const rp::Document antigo = DocumentoTermo(ModeloTermo::Antigo, dadosPadaria(), b);
    const rp::TextItem *a = itemTermo(antigo, c50.left(25));
    const rp::TextItem *bb = itemTermo(antigo, c50.mid(25));
    ASSERT_TRUE(a && bb);
    EXPECT_LT(a->box.left(), bb->box.left());
    EXPECT_DOUBLE_EQ(a->box.top(), bb->box.top());
}

TEST(TermoRescisao, InscricaoDaEmpresa)
{
    EXPECT_EQ(InscricaoTermo(QStringLiteral("1"), QStringLiteral("12345678000195"), QString()),
              QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(InscricaoTermo(QStringLiteral("2"), QStringLiteral("12345678000195"), QStringLiteral("123456789012")),
              QStringLiteral("CEI: 123456789012"));
    // A empresa sem CNPJ: em branco, sem a pontuação da máscara.
    EXPECT_EQ(InscricaoTermo(QStringLiteral("1"), QString(), QString()), QString());
    EXPECT_EQ(InscricaoTermo(QString(), QStringLiteral("              "), QString()), QString());
    EXPECT_EQ(InscricaoTermo(QStringLiteral("1"), QStringLiteral("12.345.678/0001-95"), QString()),
              QStringLiteral("12.345.678/0001-95"));
}

TEST(TermoRescisao, DataDoAvisoIgualADemissaoSoSaiComACaixaMarcada)
{
    const QDate d(2010, 5, 15);
    EXPECT_FALSE(ImprimeDataAviso(d, d, false));
    EXPECT_TRUE(ImprimeDataAviso(d, d, true));
    EXPECT_TRUE(ImprimeDataAviso(QDate(2010, 4, 15), d, false));
    const BufferTermo b = MontarBufferTermo(rescisaoPadaria(), QString(), ModeloTermo::Novo, QString());
    DadosTermo dados = dadosPadaria();
    dados.demissao = QDate(2010, 5, 20);  // só a data do aviso fica em 15/05
    EXPECT_NE(itemTermo(DocumentoTermo(ModeloTermo::Novo, dados, b), QStringLiteral("15/05/2010")), nullptr);
    dados.demissao = dados.avisoPrevio;
    const rp::Document novo = DocumentoTermo(ModeloTermo::Novo, dados, b);
    const QString texto = rp::exportText(novo);
    EXPECT_EQ(texto.count(QStringLiteral("15/05/2010")), 1) << texto.toStdString();  // só o afastamento
    EXPECT_EQ(rp::exportText(DocumentoTermo(ModeloTermo::Antigo, dados, b)).count(QStringLiteral("15/05/2010")), 1);
    dados.imprimirDataAviso = true;
    EXPECT_EQ(rp::exportText(DocumentoTermo(ModeloTermo::Novo, dados, b)).count(QStringLiteral("15/05/2010")), 2);
}

TEST(TermoRescisao, NomeDaImagemSoComOsDigitosDoPis)
{
    EXPECT_EQ(NomeImagemTermo(QStringLiteral("0003"), QStringLiteral("123.45678.90-1")), QStringLiteral("0003-12345678901"));
    EXPECT_EQ(NomeImagemTermo(QStringLiteral("0003"), QStringLiteral("../12 a\\b=_/3")), QStringLiteral("0003-123"));
    EXPECT_EQ(NomeImagemTermo(QStringLiteral("0003"), QString()), QStringLiteral("0003-"));
}

TEST(TermoRescisao, ModeloNovoDaPadaria)
{
    const BufferTermo b = MontarBufferTermo(rescisaoPadaria(), QStringLiteral("DISPENSA SEM JUSTA CAUSA"),
                                            ModeloTermo::Novo, QString());
    DadosTermo d = dadosPadaria();
    d.pensao = b.pensao;
    const rp::Document doc = DocumentoTermo(ModeloTermo::Novo, d, b);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = rp::exportText(doc);
    for (const char *esperado :
         {"TERMO DE RESCISÃO DE CONTRATO DE TRABALHO", "01 CNPJ/CEI", "12.345.678/0001-95", "PADARIA PÃO BOM LTDA",
          "RUA DAS FLORES, 120", "1091102", "JOSÉ DA SILVA PADEIRO", "12345 001 SP", "21 Remuneração p/ fins rescisórios",
          "3.000,00", "1.500,00", "1.250,00", "333,33", "318,82", "200,00", "150,00", "7.083,33", "668,82", "6.414,51",
          "10%", "28 Categ. do trabalhador", "CAMPINAS-SP, 20 de maio de 2010", "MARIA GERENTE",
          "SÓCIA - Doc.: 111.222.333-44", "60 HOMOLOGAÇÃO", "acima especificadas.",
          "64 Recepção pelo Banco (data e carimbo)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains(QStringLiteral("456,00")));  // o FGTS não é verba do termo
    EXPECT_FALSE(texto.contains(QStringLiteral("Outros Descontos")));
    // O título centrado no alto da página; o campo 01 à esquerda, abaixo dele.
    const rp::TextItem *titulo = itemTermo(doc, QStringLiteral("TERMO DE RESCISÃO DE CONTRATO DE TRABALHO"));
    const rp::TextItem *campo01 = itemTermo(doc, QStringLiteral("01 CNPJ/CEI"));
    const rp::TextItem *campo64 = itemTermo(doc, QStringLiteral("64 Recepção pelo Banco (data e carimbo)"));
    ASSERT_TRUE(titulo && campo01 && campo64);
    EXPECT_EQ(titulo->align, rp::Align::Center);
    EXPECT_NEAR(titulo->box.center().x(), doc.pages[0].size.width() / 2, 1.0);
    EXPECT_LT(titulo->box.top(), campo01->box.top());
    EXPECT_NEAR(campo01->box.left(), rp::mm(10.8), 0.5);
    EXPECT_LT(campo64->box.bottom(), doc.pages[0].size.height());
    // Valores alinhados à direita, na coluna dos valores dos proventos.
    const rp::TextItem *saldo = itemTermo(doc, QStringLiteral("1.500,00"));
    ASSERT_TRUE(saldo);
    EXPECT_EQ(saldo->align, rp::Align::Right);
}

TEST(TermoRescisao, ModeloAntigoDaPadaria)
{
    const BufferTermo b = MontarBufferTermo(rescisaoPadaria(), QStringLiteral("DISPENSA SEM JUSTA CAUSA"),
                                            ModeloTermo::Antigo, QStringLiteral("25/05/2010"));
    DadosTermo d = dadosPadaria();
    d.cnpjCei = InscricaoTermo(QStringLiteral("2"), QString(), QStringLiteral("123456789012"));
    d.complemento = QStringLiteral("SALA 2");
    const rp::Document doc = DocumentoTermo(ModeloTermo::Antigo, d, b);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = rp::exportText(doc);
    for (const char *esperado :
         {"TERMO DE RESCISÃO DE CONTRATO DE TRABALHO", "00 P/ uso do processamento", "IDENTIFICAÇÃO",
          "DISCRIMINAÇÃO/RECIBO DAS VERBAS RESCISÓRIAS (Campos 25 a 50)", "RECIBO DO FGTS", "CEI: 123456789012",
          "SALA 2 - CENTRO", "CAMPINAS/SP   Cep:13010-000", "24 Cód. Saque", "25/05/2010", "7.083,33", "6.414,51",
          "59 Sacador - Nome", "(norma CSA CIEF - 47/74)", "67 Assinatura do responsável legal", "Autenticação",
          "A ASSISTÊNCIA NA RESCISÃO É GRATUITA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(texto.count(QStringLiteral("JOSÉ PADEIRO")), 2);  // campos 12 e 59
}

namespace {

/// As perguntas feitas, em ordem; as respostas dadas, em ordem (nulo: cancelar).
class PerguntasGravadas : public PerguntasTermo {
public:
    std::vector<std::optional<QString>> respostas;
    QStringList titulos, propostas;
    std::optional<QString> perguntar(const QString &titulo, const QString &, const QString &proposta) override
    {
        titulos << titulo;
        propostas << proposta;
        if (respostas.empty())
            return std::nullopt;
        auto r = respostas.front();
        respostas.erase(respostas.begin());
        return r;
    }
};

} // namespace

TEST(TermoRescisao, ImpressaoDoModeloNovoPerguntaLocalCodigoEPensao)
{
    PerguntasGravadas p;
    p.respostas = {std::nullopt, QStringLiteral("I1"), std::nullopt};
    const auto r = ImprimirTermo(ModeloTermo::Novo, dadosPadaria(), rescisaoPadaria(), QStringLiteral("DISPENSA"),
                                 QStringLiteral("20 de maio de 2010"), p, nullptr);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(p.titulos, (QStringList{QStringLiteral("Local e data"), QStringLiteral("Código de Saque"),
                                      QStringLiteral("Campo 27: Pensão Alimentícia")}));
    EXPECT_EQ(p.propostas, (QStringList{QStringLiteral("CAMPINAS-SP, 20 de maio de 2010"), QStringLiteral("01"),
                                        QStringLiteral("10%")}));
    const QString texto = rp::exportText(r->documento);
    EXPECT_TRUE(texto.contains(QStringLiteral("CAMPINAS-SP, 20 de maio de 2010")));  // cancelar fica com a proposta
    EXPECT_TRUE(texto.contains(QStringLiteral("I1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("10%")));
    EXPECT_EQ(r->pastaImagem, QStringLiteral("Rescisao"));
    EXPECT_EQ(r->nomeImagem, QStringLiteral("0003-12345678901"));
}

TEST(TermoRescisao, ImpressaoDoModeloAntigoPerguntaAHomologacaoPrimeiro)
{
    PerguntasGravadas p;
    p.respostas = {QStringLiteral("25/05/2010")};
    const auto r = ImprimirTermo(ModeloTermo::Antigo, dadosPadaria(), {}, QString(), QStringLiteral("hoje"), p, nullptr);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(p.titulos, (QStringList{QStringLiteral("Homologação da rescisão"), QStringLiteral("Local e data"),
                                      QStringLiteral("Código de Saque")}));
    EXPECT_TRUE(rp::exportText(r->documento).contains(QStringLiteral("25/05/2010")));
}
