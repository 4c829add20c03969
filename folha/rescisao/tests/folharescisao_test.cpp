// A folha de rescisão sem janela numa empresa pequena: a dispensa sem justa causa com
// aviso indenizado lançada do conjunto padrão e recalculada pelo motor, conferida
// linha a linha ao centavo; o termo e a guia impressos da folha; o saldo de salário e
// o aviso que o motor lê; as regras do lançamento; os passos do diálogo dos dados.
#include "folha/movimento/tests/empresamovimento.h"
#include "folha/rescisao/folharescisao.h"
#include "folha/rescisao/guiagrfc.h"
#include "folha/rescisao/termorescisao.h"
#include "platform/errors/abort.h"
#include "platform/report/exports.h"

using namespace folha::rescisao;
using folha::movimento::AberturaFolha;
using folha::movimento::testes::EmpresaMovimento;
using folha::movimento::testes::VerbaCadastro;

namespace {

namespace cf = folha::campos;
namespace calculo = folha::calculo;
using Moeda = platform::text::Currency;

const QString kProv = QStringLiteral("P"), kDesc = QStringLiteral("D");

::testing::AssertionResult semErro(const platform::Status &s)
{
    if (s.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.error().text().toStdString();
}

/// Uma empresa com um padeiro de R$ 3.000,00 admitido em 01/01/2009, a tabela do INSS
/// de 2010 e o conjunto padrão 31 da dispensa sem justa causa.
class FolhaRescisaoTest : public ::testing::Test {
protected:
    EmpresaMovimento e;

    void SetUp() override
    {
        e.criar(e.ambiente.pastas.dados, "GRFC.DB");
        e.criar(e.ambiente.pastas.dados, "RESCCOMP.DB");
        e.abrir(AberturaFolha::Mensal);
        abrirRescisao();
        e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE PADEIRO"), 3000.0,
                      {{cf::Data_de_admissao, QDate(2009, 1, 1)}});
        abrirRescisao();
        e.taxas2010(QStringLiteral("05/10"));
        const std::vector<QString> salario = {cf::Base_para_INSS, cf::Base_para_IRRF, cf::Base_para_FGTS};
        verba("0030", "13 SALARIO PROPORC.", kProv, "70", {cf::Base_para_FGTS});
        verba("0020", "FERIAS VENCIDAS", kProv, "71");
        verba("0021", "FERIAS PROPORCIONAIS", kProv, "72");
        verba("0022", "1/3 FERIAS", kProv, "73");
        verba("0010", "SALDO DE SALARIO", kProv, "75", salario);
        verba("0011", "AVISO TRABALHADO", kProv, "77", salario);
        verba("0012", "AVISO INDENIZADO", kProv, "78", {cf::Base_para_FGTS});
        verba("0850", "MULTA FGTS", kProv, "79");
        verba("0801", "INSS", kDesc, "11");
        verba("0802", "INSS 13 SALARIO", kDesc, "84");
        verba("9997", "TOTAL PROVENTOS", kProv, "90");
        verba("9998", "TOTAL DESCONTOS", kDesc, "91");
        verba("9999", "LIQUIDO", kProv, "93");
        verba("5003", "1 PARC 13 SALARIO", kDesc, "35");
        verba("0040", "GRATIFICACAO DE NATAL", kProv, "01", {}, {5});
        conjunto(31, {"0010", "0011", "0012", "0020", "0021", "0022", "0030", "0040", "0801", "0802", "0850", "9997",
                      "9998", "9999"});
        // A folha mensal de abril: o saldo de salário é o de maio.
        EmpresaMovimento::gravar(e.dm2->Paga, {{cf::Competencia_SemAcento, QStringLiteral("04/10")},
                                               {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                                               {cf::Codigo_da_verba_SemAcento, QStringLiteral("0001")},
                                               {cf::Valor, 3000.0}});
    }

    void abrirRescisao()
    {
        for (auto [tabela, base, indice] :
             {std::tuple{&e.dm2->PagR, "PagR", "Codigo Funcionario"}, std::tuple{&e.dm2->PgR, "PagR", "Codigo Funcionario"},
              std::tuple{&e.dm2->Rescisao, "Resc", ""}, std::tuple{&e.dm2->FechPGR, "PagR", ""}}) {
            folha::tabelas::PedidoAbertura p;
            p.tabela = tabela;
            p.tabelaEmpresa = true;
            p.base = QString::fromLatin1(base);
            p.indice = QString::fromLatin1(indice);
            ASSERT_TRUE(semErro(e.abertura->AbrirTabela(p))) << base;
        }
        for (platform::db::Table *t : {&e.dm2->CodPVerb, &e.dm2->Verb, &e.dm1->Afastam, &e.dm1->GRFC})
            if (!t->isActive())
                ASSERT_TRUE(semErro(t->open()));
    }

    void verba(const char *codigo, const char *descricao, const QString &pd, const char *rotina,
               std::vector<QString> bases = {}, std::vector<int> mesesFora = {})
    {
        e.verba(VerbaCadastro{QString::fromLatin1(codigo), QString::fromLatin1(descricao), pd, QString::fromLatin1(rotina),
                              true, std::move(bases), std::move(mesesFora)});
    }

    /// Um conjunto padrão do sistema (os códigos até 199 vêm com a instalação: gravados
    /// direto nos arquivos, sem as regras do cadastro).
    void conjunto(int codigo, std::initializer_list<const char *> verbas)
    {
        platform::db::Table conjuntos(&e.sessao), itens(&e.sessao);
        for (auto [t, nome] : {std::pair{&conjuntos, "CODPVERB.DB"}, std::pair{&itens, "VERB.DB"}}) {
            t->setDatabaseName(e.ambiente.pastas.dados);
            t->setTableName(QString::fromLatin1(nome));
        }
        EmpresaMovimento::gravar(conjuntos, {{cf::CodigoPadronizacaoVerba, codigo},
                                             {cf::DescricaoPadronizacao, QStringLiteral("DISPENSA")}});
        for (const char *v : verbas) {
            ASSERT_TRUE(e.dm2->Verbas.locate(cf::Codigo_SemAcento, {QString::fromLatin1(v)}).value());
            EmpresaMovimento::gravar(itens,
                                     {{cf::CodigoPadronizacaoVerba, codigo}, {cf::Codigo_da_verba, QString::fromLatin1(v)},
                                      {cf::Descricao_da_Verba, e.dm2->Verbas.field(cf::Descricao).asString()},
                                      {cf::Provento_Desconto, e.dm2->Verbas.field(cf::Provento_Desconto).asString()}});
        }
        ASSERT_TRUE(semErro(e.dm2->CodPVerb.refresh()));
        ASSERT_TRUE(semErro(e.dm2->Verb.refresh()));
    }

    /// A rescisão do funcionário atual (gravada pelas regras do módulo).
    void rescisao(const QVariant &aviso, const QDate &afastamento, const QString &causa = QStringLiteral("11"),
                  const QString &competencia = {})
    {
        auto &r = e.dm2->Rescisao;
        ASSERT_TRUE(semErro(r.append()));
        r.field(cf::Data_do_Aviso_Previo).setValue(aviso);
        r.field(cf::Data_do_Afastamento).setValue(afastamento);
        r.field(cf::Competencia_SemAcento).setAsString(competencia);
        r.field(cf::Tipo_Rescisao).setAsString(QStringLiteral("031"));
        r.field(cf::Causa_Rescisao).setAsString(causa);
        r.field(cf::Codigo_Saque).setAsString(QStringLiteral("01"));
        r.field(cf::Saldo_40_Multa_FGTS).setValue(10000.0);
        ASSERT_TRUE(semErro(r.post()));
    }

    std::unique_ptr<FolhaRescisao> folha(const QString &competencia)
    {
        folha::rescisao::TabelasRescisao t;
        t.PagR = &e.dm2->PagR;
        t.Func = &e.dm2->Func;
        t.Verbas = &e.dm2->Verbas;
        t.CodPVerb = &e.dm2->CodPVerb;
        t.Verb = &e.dm2->Verb;
        t.Rescisao = &e.dm2->Rescisao;
        t.Empresas = &e.dm1->Empresas;
        calculo::TabelasCalculo tc = e.tabelasMotor();
        tc.PgR = &e.dm2->PgR;
        auto f = std::make_unique<FolhaRescisao>(e.ctx, t, tc, e.ui, e.pergunta);
        EXPECT_TRUE(semErro(f->AplicarCompetencia(competencia)));
        return f;
    }

    QStringList codigos(FolhaRescisao &f)
    {
        QStringList r;
        for (const auto &l : f.moldura().LinhasDoFuncionario())
            r << l.verba;
        return r;
    }
};

struct LinhaEsperada {
    const char *verba, *referencia;
    double base, valor;
};

TEST_F(FolhaRescisaoTest, DispensaSemJustaCausaComAvisoIndenizadoLinhaALinha)
{
    rescisao(QDate(2010, 5, 15), QDate(2010, 5, 15));
    // "&Verbas" do diálogo: o funcionário demitido na data do afastamento.
    const auto competencia = PrepararVerbasRescisao(
        {&e.dm2->Rescisao, &e.dm2->Func, &e.dm1->Afastam, &e.dm2->PagR, &e.dm2->Fech}, e.ui);
    ASSERT_TRUE(competencia.ok()) << competencia.error().text().toStdString();
    EXPECT_EQ(*competencia, QStringLiteral("05/10"));
    auto f = folha(*competencia);
    const auto teve = TeveFolhaSalariosNaCompetencia(e.sessao, QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")),
                                                     QStringLiteral("0001"), QStringLiteral("0001"),
                                                     CompetenciaAnterior(f->competencia()));
    ASSERT_TRUE(teve.ok()) << teve.error().text().toStdString();
    ASSERT_TRUE(*teve);
    const SaldoSalario s = f->AcertarSaldoSalario(*teve);
    EXPECT_FALSE(s.imprimirDataAviso);
    EXPECT_EQ(s.diasSaldoSalario, Moeda::fromUnits(15));
    ASSERT_TRUE(semErro(f->LancarVerbas()));
    // O aviso trabalhado e a gratificação que não é paga em maio ficam de fora; a 1ª
    // parcela entra na ordem dos códigos, antes dos totais.
    EXPECT_EQ(codigos(*f), (QStringList{QStringLiteral("0010"), QStringLiteral("0012"), QStringLiteral("0020"),
                                        QStringLiteral("0021"), QStringLiteral("0022"), QStringLiteral("0030"),
                                        QStringLiteral("0801"), QStringLiteral("0802"), QStringLiteral("0850"),
                                        QStringLiteral("5003"), QStringLiteral("9997"), QStringLiteral("9998"),
                                        QStringLiteral("9999")}));
    ASSERT_TRUE(semErro(f->moldura().RecalcularVerbas()));

    // Salário de 3.000,00: o dia vale 100,00.
    // Saldo de salário: 15 dias × 100,00 = 1.500,00.
    // Aviso indenizado: 30 dias × 100,00 = 3.000,00.
    // Férias vencidas: 1 período (01/01/2009 a 31/12/2009) = 3.000,00.
    // Férias proporcionais: 4 meses de 2010 + 1 do aviso = 5/12 × 3.000,00 = 1.250,00.
    // Um terço de 3.000,00 + 1.250,00 = 1.416,67.
    // 13º proporcional: janeiro a 15 de maio (4,5 meses, 4 pelo arredondamento par) + 1 do aviso = 1.250,00.
    // INSS do saldo: 1.500,00 na faixa de 9 % = 135,00; do 13º: 1.250,00 × 9 % = 112,50.
    // Multa de 50 % do FGTS (competência até 10/2011) sobre 10.000,00 = 5.000,00, fora dos proventos.
    // Proventos: 1.500 + 3.000 + 3.000 + 1.250 + 1.416,67 + 1.250 = 11.416,67; descontos: 247,50;
    // líquido: 11.169,17. A 1ª parcela do 13º não foi paga: 0,00.
    const std::vector<LinhaEsperada> esperadas = {
        {"0010", "15", 100, 1500},      {"0012", "30", 100, 3000},     {"0020", "1", 3000, 3000},
        {"0021", "5", 3000, 1250},      {"0022", nullptr, 4250, 1416.67}, {"0030", "5", 3000, 1250},
        {"0801", nullptr, 1500, 135},   {"0802", nullptr, 1250, 112.5}, {"0850", "50", 10000, 5000},
        {"5003", nullptr, 0, 0},        {"9997", nullptr, 0, 11416.67}, {"9998", nullptr, 0, 247.5},
        {"9999", nullptr, 0, 11169.17},
    };
    const auto linhas = f->moldura().LinhasDoFuncionario();
    ASSERT_EQ(linhas.size(), esperadas.size());
    for (size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(esperadas[i].verba);
        EXPECT_EQ(linhas[i].verba, QString::fromLatin1(esperadas[i].verba));
        if (esperadas[i].referencia)
            EXPECT_DOUBLE_EQ(calculo::LerNumero(linhas[i].referencia).value_or(-1), QString::fromLatin1(esperadas[i].referencia).toDouble())
                << linhas[i].referencia.toStdString();
        EXPECT_DOUBLE_EQ(linhas[i].valor.toDouble(), esperadas[i].valor);
        if (esperadas[i].base != 0)
            EXPECT_DOUBLE_EQ(linhas[i].base.toDouble(), esperadas[i].base);
    }
}

} // namespace
