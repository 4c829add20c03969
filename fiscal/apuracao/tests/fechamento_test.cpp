// O fechamento mensal de uma pequena empresa: os exemplos de cada regime, os meses
// do ano e o lote de empresas.
#include "fiscal/apuracao/tests/fechamento_fixture.h"

#include "fiscal/apuracao/calculos.h"

namespace fiscal::apuracao::testes {
namespace {

using fiscal::testes::AmbienteTeste;

QString mesNota(int dia, int mes)
{
    return QStringLiteral("%1/%2").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
}

bool algumAchadoCom(const common::Achados &achados, const QString &trecho)
{
    for (const common::Achado &a : achados)
        if (a.mensagem.contains(trecho))
            return true;
    return false;
}

// O ano de uma empresa do Simples Nacional: a receita de cada anexo, as devoluções,
// a receita dos doze meses que vem do exercício anterior e a troca de faixa.
TEST_F(FechamentoTeste, AnoDeUmaEmpresaDoSimplesNacional)
{
    empresa({{"Optante pelo Simples", true}});
    receitaAnterior({"8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000", "8000"});
    for (int m = 1; m <= 12; ++m) {
        const QByteArray dia = mesNota(10, m).toLatin1();
        nota(dm2->Saidas, dia, "5102", "10000", "01");
        nota(dm2->Servicos, dia, "", "1000", "03");
        nota(dm2->Entradas, dia, "1102", "4000");
        if (m == 3) {
            nota(dm2->Entradas, dia, "1202", "200", "01");  // devolução de venda
            nota(dm2->Saidas, dia, "9999", "500", "01");    // CFOP fora da tabela: não conta
        }
    }
    for (int m = 1; m <= 12; ++m)
        fechar(m);

    platform::db::Table &rece = dm2->Receitas;
    EXPECT_EQ(valor(rece, 1, "FatUltm12"), Reais("96000"));
    EXPECT_EQ(valor(rece, 1, "FatAnexoI"), Reais("10000"));
    EXPECT_EQ(valor(rece, 1, "FatAnexoIII"), Reais("1000"));
    EXPECT_EQ(valor(rece, 3, "Receita Bruta"), Reais("10000"));
    EXPECT_EQ(valor(rece, 3, "Devoluções"), Reais("200"));
    EXPECT_EQ(valor(rece, 3, "FatAnexoI"), Reais("9800"));
    EXPECT_EQ(valor(rece, 3, "Base de Cálculo"), Reais("10800"));
    EXPECT_EQ(valor(rece, 2, "FatUltm12"), Reais("99000"));
    EXPECT_EQ(valor(rece, 10, "FatUltm12"), Reais("122800"));
    EXPECT_EQ(valor(rece, 12, "Base de Cálculo acumulada"), Reais("131800"));
    EXPECT_EQ(valor(rece, 12, "ReceitaAcumServicos"), Reais("12000"));

    platform::db::Table &simp = dm2->Simples;
    EXPECT_EQ(valor(simp, 1, "Simples"), Reais("460"));     // 4 % e 6 %
    EXPECT_EQ(valor(simp, 3, "Simples"), Reais("452"));
    EXPECT_EQ(valor(simp, 10, "Simples"), Reais("629,1"));  // faixa 2: 5,47 % e 8,21 %
    EXPECT_EQ(valor(simp, 10, "Simples a recolher"), Reais("629,1"));
    EXPECT_EQ(valor(simp, 12, "Simples acumulado no ano"), Reais("6019,3"));
    EXPECT_EQ(amb.empresas.field(QStringLiteral("SN_UltmAliq")).asString(), QStringLiteral("8,21"));

    EXPECT_EQ(valor(dm2->Compras, 5, "Compras"), Reais("4000"));
    EXPECT_EQ(valor(dm2->Compras, 5, "Compras de mercadorias"), Reais("4000"));
    // Empresa do Simples: IRPJ, CSLL, COFINS e PIS ficam como estavam.
    EXPECT_EQ(valor(dm2->IRPJ, 5, "IRPJ"), Reais("0"));
    EXPECT_EQ(valor(dm2->COFINS, 5, "COFINS"), Reais("0"));
}

TEST_F(FechamentoTeste, SimplesNacionalComAjusteDaAliquota)
{
    empresa({{"Optante pelo Simples", true}});
    receitaAnterior({"10000", "10000", "10000", "10000", "10000", "10000", "10000", "10000", "10000", "10000",
                     "10000", "0"});
    nota(dm2->Saidas, "05/01", "5102", "10000", "01");
    fechar(1);
    EXPECT_EQ(valor(dm2->Simples, 1, "Simples"), Reais("400"));
    EXPECT_EQ(amb.empresas.field(QStringLiteral("SN_UltmAliq")).asString(), QStringLiteral("4,00"));
    empresa({{"SN_AliqIcms", -1.25}});
    fechar(1);
    EXPECT_EQ(valor(dm2->Simples, 1, "Simples"), Reais("275"));
}

// Acima do teto do Simples Nacional o imposto não sai calculado em silêncio.
TEST_F(FechamentoTeste, ReceitaAcimaDoTetoAvisa)
{
    empresa({{"Optante pelo Simples", true}});
    receitaAnterior({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2400000,01"});
    nota(dm2->Saidas, "05/02", "5102", "10000", "01");
    const auto f = fechar(2);
    EXPECT_EQ(valor(dm2->Simples, 2, "Simples"), Reais("0"));
    EXPECT_TRUE(algumAchadoCom(f->achados(), QStringLiteral("fora das faixas do Simples Nacional")));
    EXPECT_TRUE(amb.empresas.field(QStringLiteral("SN_UltmAliq")).asString().isEmpty());
}

// O anexo V pela relação entre a folha dos doze meses e a receita.
TEST_F(FechamentoTeste, AnexoVPelaFolhaDosDozeMeses)
{
    empresa({{"Optante pelo Simples", true}, {"CodEmpresaDP", QStringLiteral("0007")}});
    receitaAnterior({"10000", "10000", "10000", "10000", "10000", "10000", "10000", "10000", "10000", "10000",
                     "0", "0"});
    nota(dm2->Servicos, "05/01", "", "10000", "05");
    platform::db::Table fech(&amb.sessao), prol(&amb.sessao), serv(&amb.sessao);
    tabelaFolha(fech, QDir(pastaFolha()).filePath(QStringLiteral("0007")), "FECH.DB", QStringLiteral("FECH0007.DB"));
    for (int m = 1; m <= 12; ++m) {
        ASSERT_TRUE(fech.append().ok());
        gravar(fech, "Competencia", QStringLiteral("%1/09").arg(m, 2, 10, QLatin1Char('0')));
        gravar(fech, "BC FGTS", 2000.0);
        gravar(fech, "Valor FGTS", 160.0);
        ASSERT_TRUE(fech.post().ok());
    }
    ASSERT_TRUE(fech.append().ok());  // o próprio mês do fechamento não entra
    gravar(fech, "Competencia", QStringLiteral("01/10"));
    gravar(fech, "BC FGTS", 99999.0);
    ASSERT_TRUE(fech.post().ok());
    tabelaFolha(prol, pastaFolha(), "FOLHPROL.DB", QStringLiteral("FolhProl.db"));
    for (auto [empresaFolha, bruto] : {std::pair{"0007", 3000.0}, std::pair{"0008", 50000.0}}) {
        ASSERT_TRUE(prol.append().ok());
        gravar(prol, "Codigo da empresa", QString::fromLatin1(empresaFolha));
        gravar(prol, "Competencia", QStringLiteral("06/09"));
        gravar(prol, "Valor Bruto", bruto);
        ASSERT_TRUE(prol.post().ok());
    }
    tabelaFolha(serv, pastaFolha(), "FOLHSERV.DB", QStringLiteral("FolhServ.db"));
    ASSERT_TRUE(serv.append().ok());
    gravar(serv, "Codigo da empresa", QStringLiteral("0007"));
    gravar(serv, "Competencia", QStringLiteral("07/09"));
    gravar(serv, "Serviços", 1080.0);
    ASSERT_TRUE(serv.post().ok());

    // Folha: 12 × 2.160 + 3.000 + 1.080 = 30.000 sobre 100.000 de receita: 30 %.
    fechar(1);
    EXPECT_EQ(valor(dm2->Receitas, 1, "TotalFolhaUltm12"), Reais("30000"));
    EXPECT_EQ(valor(dm2->Receitas, 1, "RelacaoFolhaFat"), Reais("30"));
    EXPECT_EQ(valor(dm2->Simples, 1, "Simples"), Reais("1450"));
    EXPECT_EQ(amb.empresas.field(QStringLiteral("SN_UltmAliq")).asString(), QStringLiteral("14,50"));

    // Sem o código da empresa na folha: o aviso, relação zero e 15 %.
    empresa({{"CodEmpresaDP", QString()}});
    const auto f = fechar(1);
    EXPECT_TRUE(algumAchadoCom(f->achados(), QStringLiteral("Código da empresa no VornFolha")));
    EXPECT_EQ(valor(dm2->Receitas, 1, "RelacaoFolhaFat"), Reais("0"));
    EXPECT_EQ(valor(dm2->Simples, 1, "Simples"), Reais("1500"));
}

// Lucro presumido: IRPJ, adicional mensal (sem somar duas vezes), CSLL, COFINS e PIS
// não cumulativos e a retenção dos serviços.
TEST_F(FechamentoTeste, LucroPresumidoMensal)
{
    empresa({{"Alíq. do Lucro Presumido", QStringLiteral("8")},
             {"Alíq. do IR", QStringLiteral("15")},
             {"Alíq. da BC da CS", QStringLiteral("12")},
             {"Alíq. da CS", QStringLiteral("9")},
             {"Alíq. do Cofins", QStringLiteral("3")},
             {"Alíq. do PIS", QStringLiteral("0,65")},
             {"CofinsNaoCumulativo", QStringLiteral("S")},
             {"PisNaoCumulativo", QStringLiteral("S")},
             {"PrdoAprcIRPJCSSL", QStringLiteral("10")}});
    nota(dm2->Saidas, "10/01", "5102", "100000");
    nota(dm2->Entradas, "11/01", "1102", "40000");
    nota(dm2->Saidas, "10/02", "5102", "300000");
    nota(dm2->Saidas, "10/03", "5102", "100000");
    nota(dm2->Servicos, "12/03", "", "0");
    ASSERT_TRUE(dm2->Servicos.edit().ok());
    gravar(dm2->Servicos, "IMPFONTE", 150.0);
    gravar(dm2->Servicos, "VlrRetidoCofins", 30.0);
    ASSERT_TRUE(dm2->Servicos.post().ok());
    fechar(1);
    ASSERT_TRUE(GravarMes(dm2->IRPJ, 1, {{QStringLiteral("Compensações"), Reais("7")}}).ok());
    for (int m : {1, 2, 2, 3})
        fechar(m);

    EXPECT_EQ(valor(dm2->IRPJ, 1, "IRPJ"), Reais("1200"));
    EXPECT_EQ(valor(dm2->IRPJ, 1, "Compensações"), Reais("7"));  // mês sem serviços: fica
    EXPECT_EQ(valor(dm2->CSSL, 1, "CSSL"), Reais("1080"));
    EXPECT_EQ(valor(dm2->COFINS, 1, "COFINS"), Reais("1800"));
    EXPECT_EQ(valor(dm2->PIS, 1, "PIS"), Reais("390"));
    // Fevereiro fechado duas vezes: o adicional de 400,00 uma vez só.
    EXPECT_EQ(valor(dm2->IRPJ, 2, "IRPJ"), Reais("3600"));
    EXPECT_EQ(valor(dm2->IRPJ, 2, "Adições"), Reais("400"));
    EXPECT_EQ(valor(dm2->IRPJ, 2, "IRPJ a recolher"), Reais("4000"));
    EXPECT_EQ(valor(dm2->IRPJ, 3, "Compensações"), Reais("150"));
    EXPECT_EQ(valor(dm2->IRPJ, 3, "IRPJ a recolher"), Reais("1050"));
    EXPECT_EQ(valor(dm2->COFINS, 3, "Compensações"), Reais("30"));
    EXPECT_EQ(valor(dm2->IRPJ, 3, "IRPJ acumulado no ano"), Reais("6243"));
}

// Um passo que falha (a alíquota da CS não é um número) não deixa a empresa meio
// fechada: as tabelas mensais ficam como estavam, sem o IRPJ que o passo anterior
// calculou; corrigida a alíquota, o mesmo mês fecha inteiro.
TEST_F(FechamentoTeste, PassoQueFalhaNaoDeixaAEmpresaMeioFechada)
{
    empresa({{"Alíq. do Lucro Presumido", QStringLiteral("8")},
             {"Alíq. do IR", QStringLiteral("15")},
             {"Alíq. da BC da CS", QStringLiteral("12")},
             {"Alíq. da CS", QStringLiteral("nove")},
             {"PrdoAprcIRPJCSSL", QStringLiteral("10")}});
    nota(dm2->Saidas, "10/01", "5102", "100000");
    {
        FechamentoMensal f(conjuntos(), parametros(1));
        const Status s = f.FecharEmpresa();
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().text().contains(QStringLiteral("não é um número"))) << s.error().text().toStdString();
    }
    EXPECT_EQ(valor(dm2->IRPJ, 1, "IRPJ"), Reais("0"));
    EXPECT_EQ(valor(dm2->CSSL, 1, "CSSL"), Reais("0"));
    empresa({{"Alíq. da CS", QStringLiteral("9")}});
    fechar(1);
    EXPECT_EQ(valor(dm2->IRPJ, 1, "IRPJ"), Reais("1200"));
    EXPECT_EQ(valor(dm2->CSSL, 1, "CSSL"), Reais("1080"));
}

TEST_F(FechamentoTeste, AdicionalTrimestralNoFimDoTrimestre)
{
    empresa({{"Alíq. do Lucro Presumido", QStringLiteral("8")},
             {"Alíq. do IR", QStringLiteral("15")},
             {"PrdoAprcIRPJCSSL", QStringLiteral("30")}});
    nota(dm2->Saidas, "10/01", "5102", "200000");
    nota(dm2->Saidas, "10/02", "5102", "250000");
    nota(dm2->Saidas, "10/03", "5102", "350000");
    fechar(1);
    ASSERT_TRUE(GravarMes(dm2->IRPJ, 1, {{QStringLiteral("Adições"), Reais("5")}}).ok());
    for (int m = 1; m <= 3; ++m)
        fechar(m);
    EXPECT_EQ(valor(dm2->IRPJ, 1, "Adições"), Reais("5"));
    EXPECT_EQ(valor(dm2->IRPJ, 2, "Adições"), Reais("0"));
    EXPECT_EQ(valor(dm2->IRPJ, 3, "Adições"), Reais("400"));
    // Trimestral: o imposto do trimestre aparece em março.
    EXPECT_EQ(valor(dm2->IRPJ, 1, "IRPJ a recolher"), Reais("0"));
    EXPECT_EQ(valor(dm2->IRPJ, 3, "IRPJ a recolher"), Reais("10005"));
}

TEST_F(FechamentoTeste, ImpostoPorDocumento)
{
    empresa({{"IRPJ p/ lançamento", true},
             {"Alíq. do IR", QStringLiteral("15")},
             {"Alíq. do Lucro Presumido", QStringLiteral("8")},
             {"Alíq. da BC da CS", QStringLiteral("12")},
             {"Alíq. da CS", QStringLiteral("9")}});
    nota(dm2->Saidas, "10/04", "5102", "10000", "", "0", "32");
    nota(dm2->Saidas, "11/04", "5102", "5000");  // sem percentual: nada de IRPJ
    nota(dm2->Entradas, "12/04", "1202", "1000", "", "0", "8");
    nota(dm2->Servicos, "13/04", "", "2000");  // sem percentual: o do lucro presumido
    nota(dm2->Entradas, "14/04", "1202", "500");  // devolução sem percentual: nada
    nota(dm2->Saidas, "15/05", "5102", "700");     // de outro mês: fica como está
    fechar(4);
    // 480,00 - 12,00 + 24,00
    EXPECT_EQ(valor(dm2->IRPJ, 4, "IRPJ"), Reais("492"));
    // CSLL: (10.000 + 5.000) × 12 % × 9 % - 1.000 × 8 % × 9 % + 2.000 × 12 % × 9 %
    EXPECT_EQ(valor(dm2->CSSL, 4, "CSSL"), Reais("176,4"));
    // O percentual vazio dos documentos contados do mês fica gravado como 0; o dos
    // outros documentos não muda.
    const auto percentuais = [](platform::db::Table &livro) {
        QStringList r;
        EXPECT_TRUE(livro.refresh().ok());
        for (auto s = livro.first(); s && !livro.eof(); s = livro.next())
            r << livro.field(QStringLiteral("Dia / Mês")).asString() + u'=' +
                     livro.field(QStringLiteral("Perc. de Fat. p/ DARF")).asString();
        r.sort();
        return r;
    };
    EXPECT_EQ(percentuais(dm2->Saidas),
              (QStringList{QStringLiteral("10/04=32"), QStringLiteral("11/04=0"), QStringLiteral("15/05=")}));
    EXPECT_EQ(percentuais(dm2->Entradas), (QStringList{QStringLiteral("12/04=8"), QStringLiteral("14/04=0")}));
}

// O Simples federal de 2006: a troca de microempresa para pequena empresa no mês, o
// limite da EPP e um mês sem base com o adicional dos serviços.
TEST_F(FechamentoTeste, SimplesFederalDeDoisMilESeis)
{
    amb.exercicio = QStringLiteral("2006");
    empresa({{"Optante pelo Simples", true},
             {"Fat. do ano anterior", 100000.0},
             {"AdicReceServ", QStringLiteral("S")}});
    nota(dm2->Saidas, "10/01", "5102", "219000");
    nota(dm2->Servicos, "10/01", "", "1000");
    nota(dm2->Saidas, "10/02", "5102", "150000");
    nota(dm2->Saidas, "10/04", "5102", "2200000");
    fechar(1);
    EXPECT_EQ(amb.empresas.field(QStringLiteral("Alíq. do Simples")).asString(), QStringLiteral("5,4"));
    EXPECT_EQ(valor(dm2->Simples, 1, "Simples"), Reais("11880"));
    fechar(2);
    EXPECT_EQ(amb.empresas.field(QStringLiteral("Alíq. do Simples")).asString(), QStringLiteral("6,2"));
    EXPECT_EQ(valor(dm2->Simples, 2, "Simples"), Reais("9220"));
    // Março sem notas: base zero com serviços no ano; nada de divisão por zero.
    fechar(3);
    EXPECT_EQ(valor(dm2->Simples, 3, "Simples"), Reais("0"));
    const auto f = fechar(4);
    EXPECT_TRUE(algumAchadoCom(f->achados(), QStringLiteral("ultrapassou o limite de EPP")));
    EXPECT_EQ(amb.empresas.field(QStringLiteral("Alíq. do Simples")).asString(), QStringLiteral("15,12"));
    EXPECT_EQ(valor(dm2->Simples, 4, "Simples"), Reais("332640"));
}

TEST_F(FechamentoTeste, SimplesPaulistaClasseBEPeloLivro)
{
    empresa({{"Optante Simples Estadual", true},
             {"Classe Simples Estadual", QStringLiteral("B")},
             {"Aliq. Simples Estadual", QStringLiteral("3")}});
    nota(dm2->Saidas, "10/05", "5102", "100000", "", "1000");
    nota(dm2->Saidas, "10/06", "5102", "20000");
    fechar(5, true);
    fechar(6, true);
    EXPECT_EQ(valor(dm2->SimplesP, 5, "Simples Paulista"), Reais("2125"));
    EXPECT_EQ(valor(dm2->SimplesP, 6, "Simples Paulista"), Reais("125"));
    EXPECT_EQ(valor(dm2->SimplesP, 6, "Simples acumulado no ano"), Reais("2250"));
    empresa({{"Classe Simples Estadual", QStringLiteral("A")}});
    fechar(5, false);
    EXPECT_EQ(valor(dm2->SimplesP, 5, "Simples Paulista"), Reais("725"));
}

// Até 2002, pelas listas de CFOP: um código repetido na lista conta a nota uma vez.
TEST_F(FechamentoTeste, ListasDeCfopContamCadaNotaUmaVez)
{
    amb.exercicio = QStringLiteral("2002");
    ASSERT_TRUE(cfopFat.append().ok());
    gravar(cfopFat, "Código 1", QStringLiteral("5.12"));
    gravar(cfopFat, "Código 2", QStringLiteral("5.12"));
    ASSERT_TRUE(cfopFat.post().ok());
    nota(dm2->Saidas, "10/07", "5.12", "1000");
    nota(dm2->Saidas, "10/07", "5102", "777");  // fora da lista
    fechar(7);
    EXPECT_EQ(valor(dm2->Receitas, 7, "Receita Bruta"), Reais("1000"));
}

// A tabela mensal com meses a mais ou a menos é reparada sem perder os valores.
TEST_F(FechamentoTeste, TabelasMensaisReparadasSemPerderMeses)
{
    ASSERT_TRUE(dm2->Receitas.open().ok());
    ASSERT_TRUE(dm2->Simples.open().ok());
    for (int m : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12}) {
        ASSERT_TRUE(dm2->Receitas.append().ok());
        gravar(dm2->Receitas, "Mês", TextoMes(m));
        gravar(dm2->Receitas, "Estornos", m == 3 ? 55.0 : 0.0);
        ASSERT_TRUE(dm2->Receitas.post().ok());
    }
    for (int m = 1; m <= 11; ++m) {
        ASSERT_TRUE(dm2->Simples.append().ok());
        gravar(dm2->Simples, "Mês", TextoMes(m));
        gravar(dm2->Simples, "Compensações", m == 1 ? 12.0 : 0.0);
        ASSERT_TRUE(dm2->Simples.post().ok());
    }
    nota(dm2->Saidas, "10/03", "5102", "1000");
    fechar(3);
    EXPECT_EQ(dm2->Receitas.recordCount(), 12);
    EXPECT_EQ(dm2->Simples.recordCount(), 12);
    EXPECT_EQ(valor(dm2->Receitas, 3, "Estornos"), Reais("55"));
    EXPECT_EQ(valor(dm2->Receitas, 3, "Base de Cálculo"), Reais("945"));
    EXPECT_EQ(valor(dm2->Simples, 1, "Compensações"), Reais("12"));
}

TEST_F(FechamentoTeste, DiasDoMes)
{
    FechamentoMensal f(conjuntos(), parametros(3));
    EXPECT_EQ(f.primeiroDia(), QStringLiteral("01/03/2010"));
    EXPECT_EQ(f.ultimoDia(), QStringLiteral("31/03/2010"));
    amb.exercicio = QStringLiteral("2008");
    FechamentoMensal fevereiro(conjuntos(), parametros(2));
    EXPECT_EQ(fevereiro.ultimoDia(), QStringLiteral("29/02/2008"));
}

// --- O lote de empresas ----------------------------------------------------------------

class LoteTeste : public FechamentoTeste {
protected:
    void SetUp() override
    {
        FechamentoTeste::SetUp();
        for (const char *codigo : {"0002", "0003"}) {
            ASSERT_TRUE(amb.empresas.append().ok());
            gravar(amb.empresas, "Código", QString::fromLatin1(codigo));
            gravar(amb.empresas, "Razão Social", QStringLiteral("EMPRESA %1").arg(QString::fromLatin1(codigo)));
            ASSERT_TRUE(amb.empresas.post().ok());
        }
        ASSERT_TRUE(amb.empresas.first().ok());
    }

    void criarTabelas(const char *codigo)
    {
        const QString antes = amb.codigo;
        amb.codigo = QString::fromLatin1(codigo);
        for (const auto &r : dm2->Tabelas())
            if (r.porEmpresa)
                amb.criar(r.catalogo.toUtf8().constData());
        amb.codigo = antes;
    }
};

TEST_F(LoteTeste, CanceladoDepoisDeUmaEmpresaMostraCancelado)
{
    criarTabelas("0002");
    criarTabelas("0003");
    bool cancelar = false;
    RetornosFechamento r;
    r.cancelado = [&] { return cancelar; };
    r.andamento = [&](int p) {
        if (p == 200)
            cancelar = true;  // o usuário clica em Cancelar durante a primeira empresa
    };
    const ResultadoFechamento res = ExecutarFechamento(conjuntos(), parametros(1), true, r);
    EXPECT_EQ(res.fechadas, 1);
    EXPECT_EQ(res.fim, FimFechamento::Cancelado);
    EXPECT_EQ(TextoFimFechamento(res), QStringLiteral("Cancelado (1 empresa fechada)."));
    EXPECT_EQ(amb.empresas.field(QStringLiteral("Código")).asString(), QStringLiteral("0001"));
}

TEST_F(LoteTeste, EmpresaSemTabelasPerguntaEContinua)
{
    criarTabelas("0003");
    QStringList perguntas, tabelas, caixas;
    RetornosFechamento r;
    r.continuarComProxima = [&](const QString &m) {
        perguntas << m;
        caixas << QStringLiteral("erro: ") + m;
        return true;
    };
    r.avisos = [&](const common::Achados &achados) {
        for (const common::Achado &a : achados)
            caixas << (a.tipo == common::Interacao::Tipo::Simples ? QStringLiteral("simples: ") : QStringLiteral("outra: "))
                          + a.mensagem;
    };
    r.tabela = [&](const QString &t) { tabelas << t; };
    const ResultadoFechamento res = ExecutarFechamento(conjuntos(), parametros(1), true, r);
    // A janela mostra cada tabela enquanto abre: a 0001 e a 0003 abrem as doze, a 0002
    // para na primeira.
    ASSERT_EQ(tabelas.size(), 25) << tabelas.join(u' ').toStdString();
    EXPECT_EQ(tabelas[0], QStringLiteral("Tabela: Caix0001.DB"));
    EXPECT_EQ(tabelas[4], QStringLiteral("Tabela: Rece0001.DB"));
    EXPECT_EQ(tabelas[12], QStringLiteral("Tabela: Caix0002.DB"));
    EXPECT_EQ(tabelas[13], QStringLiteral("Tabela: Caix0003.DB"));
    EXPECT_EQ(tabelas[24], QStringLiteral("Tabela: Comp0003.DB"));
    ASSERT_EQ(perguntas.size(), 1);
    // Duas caixas, nesta ordem: a da tabela inexistente, simples, e a do erro de
    // acesso à tabela da empresa (seguida da pergunta).
    const QStringList esperadas = {
        QStringLiteral("simples: Tabela inexistente. Entre no Cadastro de\nEmpresas e clique no botão Criar Tabelas"),
        QStringLiteral("erro:   Erro ao acessar a Tabela: Caix0002.DB\n  da empresa EMPRESA 0002  ")};
    EXPECT_EQ(caixas.join(u'|').toStdString(), esperadas.join(u'|').toStdString());
    EXPECT_EQ(res.fechadas, 2);
    EXPECT_EQ(res.fim, FimFechamento::Concluido);
    EXPECT_EQ(TextoFimFechamento(res), QStringLiteral("Concluído."));
    EXPECT_EQ(amb.empresas.field(QStringLiteral("Código")).asString(), QStringLiteral("0003"));

    // Não: o lote para sem "Concluído.".
    ASSERT_TRUE(amb.empresas.first().ok());
    r.continuarComProxima = [](const QString &) { return false; };
    const ResultadoFechamento parou = ExecutarFechamento(conjuntos(), parametros(1), true, r);
    EXPECT_EQ(parou.fechadas, 1);
    EXPECT_TRUE(TextoFimFechamento(parou).isEmpty());
}

} // namespace
} // namespace fiscal::apuracao::testes
