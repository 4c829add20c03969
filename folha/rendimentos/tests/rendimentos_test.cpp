// O comprovante de rendimentos: o ano digitado, quem participa no ano, o recálculo de
// uma empresa pequena centavo a centavo a partir das tabelas (empregados, sócio e
// autônomo, pensão, 13º), a redução de 2004, o CPF que junta um sócio a um empregado
// e a impressão cujos totais são a soma das linhas impressas.
#include "folha/rendimentos/impressaorendimentos.h"
#include "folha/rendimentos/rendimentos.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/tests/arquivosteste.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// As caches das fontes vivem o processo inteiro; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::rendimentos;
namespace cf = folha::campos;

namespace {

Moeda rs(double v) { return Moeda::fromDouble(v); }

struct CasoAno {
    const char *texto;
    std::optional<int> ano;
};

class AnoDigitado : public testing::TestWithParam<CasoAno> {};

TEST_P(AnoDigitado, SoQuatroAlgarismosDe1950a2050)
{
    EXPECT_EQ(AnoCalendario(QString::fromLatin1(GetParam().texto)), GetParam().ano);
}

INSTANTIATE_TEST_SUITE_P(Rendimentos, AnoDigitado,
                         testing::Values(CasoAno{"2003", 2003}, CasoAno{"1950", 1950}, CasoAno{"2050", 2050},
                                         CasoAno{"abcd", std::nullopt}, CasoAno{"203", std::nullopt},
                                         CasoAno{"2051", std::nullopt}, CasoAno{"1949", std::nullopt},
                                         CasoAno{"20 3", std::nullopt}, CasoAno{"-200", std::nullopt}));

TEST(Rendimentos, ParticipaPelaAdmissaoEDemissaoNoAno)
{
    EXPECT_FALSE(FuncionarioParticipa(QDate(2000, 1, 1), QDate(2002, 12, 31), 2003));
    EXPECT_TRUE(FuncionarioParticipa(QDate(2003, 12, 31), {}, 2003));
    EXPECT_TRUE(FuncionarioParticipa(QDate(2000, 1, 1), QDate(2003, 1, 1), 2003));
    EXPECT_FALSE(FuncionarioParticipa(QDate(2004, 1, 1), {}, 2003));
    EXPECT_FALSE(FuncionarioParticipa({}, {}, 2003));
    EXPECT_TRUE(CompetenciaDoAno(QStringLiteral("12/03"), 2003));
    EXPECT_FALSE(CompetenciaDoAno(QStringLiteral("01/04"), 2003));
    EXPECT_TRUE(CompetenciaDoAno(QStringLiteral("01/99"), 1999));
    EXPECT_EQ(PontuarCPF(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(PontuarCPF(QStringLiteral("123.456.789-09")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(PontuarCNPJ(QStringLiteral("12345678000195")), QStringLiteral("12.345.678/0001-95"));
}

TEST(Rendimentos, Reducao2004DeCemPorMesDeAgostoADezembro)
{
    FuncionarioRendimentos f;
    f.codigo = QStringLiteral("0001");
    f.cpf = QStringLiteral("11122233344");
    f.admissao = QDate(2000, 1, 1);
    for (int m = 1; m <= 12; ++m)
        f.fech.push_back({QStringLiteral("%1/04").arg(m, 2, 10, QLatin1Char('0')), rs(1000), rs(80), rs(10), {}, {}, {}});
    const auto r = RecalcularComprovantes({f}, {}, {}, 2004, {});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].outros, rs(500));
    EXPECT_EQ(r[0].especOutrosIsentos, QStringLiteral("Redução concedida pela Lei 10996/04"));
    EXPECT_EQ(r[0].totalRendimentos, rs(12000 - 500));
    EXPECT_FALSE(RecalcularComprovantes({f}, {}, {}, 2005, {})[0].outros.has_value());
}

// Uma linha com competência que não forma data marca só o comprovante do funcionário,
// que guarda o que somou; o do outro funcionário sai limpo.
TEST(Rendimentos, CompetenciaMalformadaMarcaSoOComprovanteDoFuncionario)
{
    const struct {
        const char *nome;
        const char *fech, *pensao, *segunda;
        bool marcado;
    } casos[] = {
        {"fechamento", "13/04", "03/04", "12/04", true},
        {"pensão", "02/04", "ab/04", "12/04", true},
        {"2a parcela", "02/04", "03/04", "1204", true},
        {"todas válidas", "02/04", "03/04", "12/04", false},
    };
    for (const auto &k : casos) {
        FuncionarioRendimentos f;
        f.codigo = QStringLiteral("0001");
        f.cpf = QStringLiteral("11122233344");
        f.admissao = QDate(2000, 1, 1);
        f.fech.push_back({QStringLiteral("01/04"), rs(1000), rs(80), rs(10), {}, {}, {}});
        f.fech.push_back({QString::fromLatin1(k.fech), rs(1000), rs(80), rs(10), {}, {}, {}});
        f.itensPensao.push_back({QString::fromLatin1(k.pensao), QStringLiteral("22"), rs(50), {}});
        f.segundaParcela.push_back({QString::fromLatin1(k.segunda), QStringLiteral("12"), {}, rs(300)});
        FuncionarioRendimentos outro = f;
        outro.codigo = QStringLiteral("0002");
        outro.cpf = QStringLiteral("55566677788");
        outro.fech = {{QStringLiteral("01/04"), rs(700), {}, {}, {}, {}, {}}};
        outro.itensPensao.clear();
        outro.segundaParcela.clear();
        const auto r = RecalcularComprovantes({f, outro}, {}, {}, 2004, {});
        ASSERT_EQ(r.size(), 2u) << k.nome;
        EXPECT_EQ(r[0].info2, k.marcado ? QStringLiteral("Este comprovante contém erro") : QString()) << k.nome;
        // O que somou fica: a linha malformada do fechamento não entra no total.
        EXPECT_EQ(r[0].totalRendimentos, rs(QString::fromLatin1(k.fech) == u"13/04" ? 1000 : 2000)) << k.nome;
        EXPECT_TRUE(r[1].info2.isEmpty()) << k.nome;
        EXPECT_EQ(r[1].totalRendimentos, rs(700)) << k.nome;
    }
}

// --- empresa pequena nas tabelas --------------------------------------------------------

using Valores = std::initializer_list<std::pair<QString, QVariant>>;

class EmpresaRendimentos : public testing::Test {
protected:
    QTemporaryDir raiz;
    platform::db::Session sessao;
    QString dados, pasta;
    OrigemRendimentos origem;

    void SetUp() override
    {
        dados = raiz.filePath(QStringLiteral("Dados"));
        pasta = dados + QStringLiteral("/0001");
        origem = {dados, QStringLiteral("0001")};
        QDir().mkpath(pasta);
        for (const char *t : {"FUNC.DB", "SOCIOS.DB", "FOLHPROL.DB", "AUTON.DB", "FOLHSERV.DB", "CRPIRRF.DB", "CONTADOR.DB"})
            criar(dados, t, QString::fromLatin1(t));
        for (const char *p : {"FECH", "PAGA", "PAGF", "PAGR", "PGD2"})
            criar(pasta, (std::string(p) + ".DB").c_str(), arquivo(p));
        gravar(dados, QStringLiteral("CONTADOR.DB"), {{cf::Razao_Social, QStringLiteral("Escritório Modelo")}});
    }

    static QString arquivo(const char *prefixo)
    {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), u"0001");
    }

    void criar(const QString &p, const char *estrutura, const QString &nome)
    {
        folha::testes::CriarArquivoFolha(p, estrutura, nome);
    }

    void gravar(const QString &p, const QString &nome, Valores valores)
    {
        folha::testes::GravarRegistro(sessao, p, nome, valores);
    }

    void func(const char *codigo, const char *nome, const char *cpf, QDate admissao, QDate demissao = {},
              const char *empresa = "0001")
    {
        gravar(dados, QStringLiteral("FUNC.DB"),
               {{cf::Codigo_da_empresa, QString::fromLatin1(empresa)},
                {cf::Codigo_do_funcionario, QString::fromLatin1(codigo)},
                {cf::Nome, QString::fromLatin1(nome)},
                {cf::CPF, QString::fromLatin1(cpf)},
                {cf::Pensionista, QStringLiteral("Maria")},
                {cf::Data_de_admissao, admissao},
                {cf::Data_de_demissao, demissao.isValid() ? QVariant(demissao) : QVariant()}});
    }

    void fech(const char *comp, const char *funcionario, double rais, double inss, double irrf, double salFam = 0,
              double p1 = 0, double p2 = 0)
    {
        gravar(pasta, arquivo("FECH"),
               {{cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(funcionario)},
                {cf::BC_RAIS, rais},
                {cf::Valor_INSS, inss},
                {cf::Valor_IRRF, irrf},
                {cf::Valor_Salario_Familia, salFam},
                {cf::C13o_Salario_1a_Parcela, p1},
                {cf::C13o_Salario_2a_Parcela, p2}});
    }

    void item(const char *prefixo, const char *comp, const char *funcionario, const char *rotina, double valor,
              double base = 0)
    {
        gravar(pasta, arquivo(prefixo),
               {{cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(funcionario)},
                {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                {cf::Valor, valor},
                {cf::Base_de_Calculo, base}});
    }
};

const Comprovante *porNome(const std::vector<Comprovante> &r, const char *nome)
{
    for (const Comprovante &c : r)
        if (c.nome == QString::fromLatin1(nome))
            return &c;
    return nullptr;
}

TEST_F(EmpresaRendimentos, RecalculaEmpresaPequenaAoCentavo)
{
    func("0001", "Ana", "12345678909", QDate(2001, 3, 1));
    func("0002", "Beto", "98765432100", QDate(2003, 12, 31));
    func("0003", "Caio", "11111111111", QDate(2000, 1, 1), QDate(2002, 12, 31));  // demitido antes do ano
    func("0004", "Dora", "22222222222", QDate(2000, 1, 1), {}, "0002");           // outra empresa
    fech("01/03", "0001", 1500.10, 120.01, 15.35, 13.48);
    fech("02/03", "0001", 1500.10, 120.01, 15.35, 13.48);
    fech("12/03", "0001", 1500.10, 120.01, 15.35, 0, 750.05, 750.05);
    fech("12/02", "0001", 9999, 999, 999);  // outro ano
    item("PAGA", "05/03", "0001", "22", 200.50);
    item("PAGR", "06/03", "0001", "23", 100.25);
    item("PAGA", "07/03", "0001", "01", 5000);     // não é pensão
    item("PGD2", "12/03", "0001", "12", 0, 1320.77);
    // Sócio e autônomo.
    gravar(dados, QStringLiteral("SOCIOS.DB"),
           {{cf::Codigo_da_empresa, QStringLiteral("0001")}, {cf::CPF, QStringLiteral("333.333.333-33")},
            {cf::Nome_Socio, QStringLiteral("Sueli")}});
    gravar(dados, QStringLiteral("FOLHPROL.DB"),
           {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")}, {cf::CPF, QStringLiteral("333.333.333-33")},
            {cf::Competencia_SemAcento, QStringLiteral("03/03")}, {cf::Valor_Bruto, 3000.0}, {cf::I_N_S_S, 330.0},
            {cf::I_R_R_F, 0.0}});
    gravar(dados, QStringLiteral("FOLHPROL.DB"),
           {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")}, {cf::CPF, QStringLiteral("333.333.333-33")},
            {cf::Competencia_SemAcento, QStringLiteral("04/03")}, {cf::Valor_Bruto, 3000.0}, {cf::I_N_S_S, 330.0},
            {cf::I_R_R_F, 0.0}});
    gravar(dados, QStringLiteral("AUTON.DB"),
           {{cf::Codigo_da_empresa, QStringLiteral("0001")}, {cf::CPF, QStringLiteral("444.444.444-44")},
            {cf::Nome_do_Autonomo, QStringLiteral("Tito")}});
    gravar(dados, QStringLiteral("FOLHSERV.DB"),
           {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")}, {cf::CPF, QStringLiteral("444.444.444-44")},
            {cf::Competencia_SemAcento, QStringLiteral("08/03")}, {cf::Servicos, 800.0}, {cf::I_R_R_F, 12.0},
            {cf::Carne_I_N_S_S, 0.0}});
    // Um comprovante antigo da empresa sai; o de outra empresa fica.
    gravar(dados, QStringLiteral("CRPIRRF.DB"), {{cf::CodgEmpresa, QStringLiteral("0001")}, {cf::NomeFunc, QStringLiteral("Velho")}});
    gravar(dados, QStringLiteral("CRPIRRF.DB"), {{cf::CodgEmpresa, QStringLiteral("0002")}, {cf::NomeFunc, QStringLiteral("Outra")}});

    auto r = RecalcularEmpresa(sessao, origem, 2003);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    auto gravados = LerComprovantes(sessao, origem);
    ASSERT_TRUE(gravados.ok());
    ASSERT_EQ(gravados->size(), 4u) << "Ana, Beto, Sueli e Tito";
    EXPECT_EQ(porNome(*gravados, "Caio"), nullptr);
    EXPECT_EQ(porNome(*gravados, "Velho"), nullptr);

    const Comprovante *ana = porNome(*gravados, "Ana");
    ASSERT_NE(ana, nullptr);
    EXPECT_EQ(ana->cpf, QStringLiteral("123.456.789-09"));
    EXPECT_EQ(ana->totalRendimentos, rs(4500.30));
    EXPECT_EQ(ana->previdenciaOficial, rs(360.03));
    EXPECT_EQ(ana->irrf, rs(46.05));
    EXPECT_EQ(ana->salarioFamilia, rs(26.96));
    EXPECT_EQ(ana->pensao, rs(300.75));
    EXPECT_EQ(ana->info1, QStringLiteral("Beneficiário(a) da pensão: Maria"));
    EXPECT_EQ(ana->decimoTerceiroLiquido, rs(1320.77));
    EXPECT_EQ(ana->decimoTerceiroBruto, rs(1500.10));
    EXPECT_EQ(ana->info3, QStringLiteral("13o. Salário - Valor Bruto: R$ 1500,10"));
    EXPECT_EQ(ana->responsavel, QStringLiteral("Escritório Modelo"));
    EXPECT_EQ(ana->data, QStringLiteral("02/01/2004"));
    EXPECT_EQ(ana->ano, QStringLiteral("2003"));

    const Comprovante *beto = porNome(*gravados, "Beto");
    ASSERT_NE(beto, nullptr);
    EXPECT_FALSE(beto->totalRendimentos.has_value()) << "sem fechamento: só a identificação";
    EXPECT_FALSE(beto->irrf.has_value());

    const Comprovante *sueli = porNome(*gravados, "Sueli");
    ASSERT_NE(sueli, nullptr);
    EXPECT_EQ(sueli->codgFunc, QStringLiteral("0"));
    EXPECT_EQ(sueli->totalRendimentos, rs(6000));
    EXPECT_EQ(sueli->previdenciaOficial, rs(660));
    EXPECT_FALSE(sueli->irrf.has_value()) << "IRRF zero fica vazio";

    const Comprovante *tito = porNome(*gravados, "Tito");
    ASSERT_NE(tito, nullptr);
    EXPECT_EQ(tito->natureza, NaturezaAutonomo());
    EXPECT_EQ(tito->previdenciaOficial, Moeda()) << "do autônomo, o zero fica";
    EXPECT_EQ(tito->irrf, rs(12));

    // A impressão: os totais do resumo são as somas do que as linhas mostram.
    const auto doc = DocumentoComprovantes(*gravados, MontarFontePagadora(QStringLiteral("12345678000195"),
                                                                          QStringLiteral("Padaria Sol Ltda"),
                                                                          QStringLiteral("Rua A"), QStringLiteral("10"),
                                                                          {}, QStringLiteral("Centro"),
                                                                          QStringLiteral("Santos"), QStringLiteral("SP"),
                                                                          QStringLiteral("11000000")),
                                           true);
    ASSERT_GE(doc.pageCount(), 5);
    const QString primeira = platform::report::pageTextLines(doc.pages[0]).join(QLatin1Char('\n'));
    EXPECT_TRUE(primeira.contains(QStringLiteral("12.345.678/0001-95")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Santos/SP   Cep:11000000")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Dispensada assinatura conforme IN/SRF nº 120/2000")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("4.500,30")));
    // O título em três linhas, como no modelo oficial.
    QStringList aparadas;
    for (const QString &l : platform::report::pageTextLines(doc.pages[0]))
        aparadas << l.trimmed();
    EXPECT_EQ(aparadas.mid(0, 3), (QStringList{QStringLiteral("COMPROVANTE DE RENDIMENTOS PAGOS"),
                                                QStringLiteral("E DE RETENÇÃO DE"),
                                                QStringLiteral("IMPOSTO DE RENDA NA FONTE")}))
        << primeira.toStdString();
    QString resumo;
    for (int p = 4; p < doc.pageCount(); ++p)
        resumo += platform::report::pageTextLines(doc.pages[size_t(p)]).join(QLatin1Char('\n'));
    // 4.01: 4.500,30 + 6.000,00 + 800,00; 4.02: 360,03 + 660,00 + 0,00; 4.05: 46,05 + 12,00.
    EXPECT_TRUE(resumo.contains(QStringLiteral("11.300,30"))) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains(QStringLiteral("1.020,03")));
    EXPECT_TRUE(resumo.contains(QStringLiteral("58,05")));
    EXPECT_EQ(TotalImpresso(*gravados, &Comprovante::totalRendimentos), rs(11300.30));

    // O comprovante da outra empresa não foi tocado.
    auto outra = LerComprovantes(sessao, {dados, QStringLiteral("0002")});
    ASSERT_TRUE(outra.ok());
    ASSERT_EQ(outra->size(), 1u);
    EXPECT_EQ((*outra)[0].nome, QStringLiteral("Outra"));
}

TEST_F(EmpresaRendimentos, SocioComOMesmoCpfDeUmEmpregadoSomaNoMesmoComprovante)
{
    func("0001", "Ana", "12345678909", QDate(2001, 3, 1));
    fech("01/03", "0001", 1000, 80, 0);
    gravar(dados, QStringLiteral("SOCIOS.DB"),
           {{cf::Codigo_da_empresa, QStringLiteral("0001")}, {cf::CPF, QStringLiteral("123.456.789-09")},
            {cf::Nome_Socio, QStringLiteral("Ana Sócia")}});
    gravar(dados, QStringLiteral("FOLHPROL.DB"),
           {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")}, {cf::CPF, QStringLiteral("123.456.789-09")},
            {cf::Competencia_SemAcento, QStringLiteral("03/03")}, {cf::Valor_Bruto, 500.0}, {cf::I_N_S_S, 55.0}});
    auto r = RecalcularEmpresa(sessao, origem, 2003);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].totalRendimentos, rs(1500));
    EXPECT_EQ((*r)[0].previdenciaOficial, rs(135));
    EXPECT_EQ((*r)[0].nome, QString::fromUtf8("Ana Sócia"));
}

TEST_F(EmpresaRendimentos, CodigoDeEmpresaMalformadoNaoLeNemGrava)
{
    for (const char *codigo : {"0'01", "../0", ""}) {
        auto r = RecalcularEmpresa(sessao, {dados, QString::fromLatin1(codigo)}, 2003);
        ASSERT_FALSE(r.ok()) << codigo;
        EXPECT_TRUE(r.error().text().contains(QStringLiteral("Código de empresa inválido")));
    }
}

} // namespace
