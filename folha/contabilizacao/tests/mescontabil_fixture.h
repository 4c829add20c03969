// O mês de uma pequena empresa com a folha fechada, para a contabilização: a empresa
// 0007 da folha (código 0001 no fiscal, mesmo CNPJ), dois funcionários com a folha
// mensal de 11/10, o fechamento, a GPS acumulada e o pró-labore; no fiscal, o
// cadastro de empresas, os históricos padrão, o diário e o livro caixa de 2010.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "folha/cadastros/tests/tabelasfolha_fixture.h"
#include "folha/contabilizacao/lotesfolha.h"
#include "folha/contabilizacao/parametrosintegracao.h"

#include <QDate>
#include <QMap>

namespace folha::testes {

namespace cf = folha::campos;

class MesContabilTeste : public TabelasFolhaTeste {
protected:
    void SetUp() override
    {
        QDir raiz(pasta.path());
        ASSERT_TRUE(raiz.mkpath(QStringLiteral("dados/0007")));
        ASSERT_TRUE(raiz.mkpath(QStringLiteral("fiscal/2010")));
        dados = raiz.filePath(QStringLiteral("dados"));
        pastaEmpresa = raiz.filePath(QStringLiteral("dados/0007"));
        fiscal = raiz.filePath(QStringLiteral("fiscal"));
        exercicio = raiz.filePath(QStringLiteral("fiscal/2010"));

        empresas = tabela("EMPRESAS.DB", dados);
        linha(*empresas, {{cf::Codigo, QStringLiteral("0007")},
                          {cf::Razao_Social, QStringLiteral("PADARIA BOM PAO LTDA")},
                          {cf::CGC_MF, QStringLiteral("12345678000195")},
                          {cf::CodgEmprVNEF, QStringLiteral("0001")},
                          {cf::Percentual_de_Empregador, QStringLiteral("20")},
                          {cf::Percentual_de_Terceiros, QStringLiteral("5,8")},
                          {cf::Percentual_de_SAT, QStringLiteral("3")},
                          {cf::Percentual_de_Autonomos, QStringLiteral("20")},
                          {cf::Empresa_optante_Simples, false},
                          {cf::ItgrPrvsFolhaAuton, QStringLiteral("N")},
                          {cf::ItgrPgtoFolhaAuton, QStringLiteral("N")}});
        ASSERT_TRUE(contabilizacao::AjustarDatasIntegracao(*empresas, competencia).ok());
        ASSERT_TRUE(contabilizacao::SugerirContasEmpresa(*empresas).ok());

        func = tabela("FUNC.DB", dados);
        funcionario(QStringLiteral("0001"), QStringLiteral("ANA"), QStringLiteral("010"), {});
        funcionario(QStringLiteral("0002"), QStringLiteral("BRUNO"), QStringLiteral("020"), {});
        salarios = {{QStringLiteral("0001"), 3000}, {QStringLiteral("0002"), 2000}};

        paga = tabelaComo("PAGA.DB", pastaEmpresa, "PAGA0007.DB");
        item(*paga, "0001", "0001", "Salário", "P", "00", 3000);
        item(*paga, "0001", "0001", "Salário", "P", "00", 500);  // a mesma verba em duas linhas
        item(*paga, "0001", "0100", "INSS", "D", "11", 385);
        item(*paga, "0001", "0093", "Líquido", "P", "93", 3115);
        item(*paga, "0002", "0001", "Salário", "P", "00", 2000);
        item(*paga, "0002", "0100", "INSS", "D", "11", 180);
        item(*paga, "0002", "0093", "Líquido", "P", "93", 1820);
        item(*paga, "0002", "0001", "Salário", "P", "00", 999, QStringLiteral("10/10"));  // outra competência

        fech = tabelaComo("FECH.DB", pastaEmpresa, "FECH0007.DB");
        for (const auto &[f, base, fgts, irrf] : {std::tuple{"0001", 3500, 280, 40}, std::tuple{"0002", 2000, 160, 0}})
            linha(*fech, {{cf::Competencia_SemAcento, competencia},
                          {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(f)},
                          {cf::BC_INSS, base},
                          {cf::Valor_FGTS, fgts},
                          {cf::Valor_IRRF, irrf}});
        psac = tabelaComo("PSAC.DB", pastaEmpresa, "PSAC0007.DB");
        linha(*psac, {{cf::Data, QDate(2010, 11, 30)},
                      {cf::Competencia_SemAcento, competencia},
                      {cf::SSegurados, 565},
                      {cf::SEmpresa, 1100},
                      {cf::STerceiros, 484},
                      {cf::STotal_Liquido, 2149}});
        prol = tabela("FOLHPROL.DB", dados);
        linha(*prol, {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0007")},
                      {cf::Competencia_SemAcento, competencia},
                      {cf::Valor_Bruto, 5000},
                      {cf::I_N_S_S, 550},
                      {cf::I_R_R_F, 300},
                      {cf::Liquido_a_receber, 4150}});
        configuracao = tabela("ITGRCTBL.DB", dados);

        empresasFiscal = tabela("EMPRESA2.DB", fiscal);
        linha(*empresasFiscal, {{cf::Codigo, QStringLiteral("0001")},
                                {cf::Razao_Social, QStringLiteral("PADARIA BOM PAO")},
                                {cf::CGC_MF, QStringLiteral("12345678000195")}});
        linha(*empresasFiscal, {{cf::Codigo, QStringLiteral("0002")},
                                {cf::Razao_Social, QStringLiteral("OUTRA EMPRESA")},
                                {cf::CGC_MF, QStringLiteral("98765432000110")}});
        criarHistoricos();
        lotesFiscal = tabelaComo("LOTD.DB", exercicio, "LotD0001.db");
        linhasFiscal = tabelaComo("DIAR.DB", exercicio, "Diar0001.db");
        caixaFiscal = tabelaComo("CAIX.DB", exercicio, "Caix0001.db");
        planoFiscal = tabelaComo("CONT.DB", exercicio, "Cont0001.db");
        for (const char *conta : {"100.040-7", "220.510-6", "221.701-5", "364.001-5", "364.012-2"})
            linha(*planoFiscal, {{cf::CodCta, QString::fromLatin1(conta)}});
    }

    void funcionario(const QString &codigo, const QString &nome, const QString &cc, const QDate &demissao)
    {
        linha(*func, {{cf::Codigo_da_empresa, QStringLiteral("0007")},
                      {cf::Codigo_do_funcionario, codigo},
                      {cf::Nome, nome},
                      {cf::Centro_Custo, cc},
                      {cf::Data_de_demissao, demissao}});
    }

    void item(platform::db::Table &t, const char *f, const char *verba, const char *descricao, const char *pd,
              const char *rotina, double valor, const QString &comp = {})
    {
        linha(t, {{cf::Competencia_SemAcento, comp.isEmpty() ? competencia : comp},
                  {cf::Codigo_do_funcionario_SemAcento, QString::fromLatin1(f)},
                  {cf::Codigo_da_verba_SemAcento, QString::fromLatin1(verba)},
                  {cf::Descricao_da_verba, QString::fromUtf8(descricao)},
                  {cf::Provento_Desconto, QString::fromLatin1(pd)},
                  {cf::Codigo_rotina_mensal, QString::fromLatin1(rotina)},
                  {cf::Valor, valor}});
    }

    /// A tabela `estrutura` do catálogo criada com outro nome de arquivo.
    std::unique_ptr<platform::db::Table> tabelaComo(const char *estrutura, const QString &onde, const char *arquivo)
    {
        const auto *def = folha::tabelas::CarregarEstruturaFolha(estrutura);
        EXPECT_TRUE(platform::db::TableFile(QDir(onde).filePath(QString::fromLatin1(arquivo)))
                        .create(common::tabelas::DefinicaoTabela(*def))
                        .ok());
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(onde);
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok());
        return t;
    }

    // Os históricos padrão do fiscal: o "3001" com a competência no fim da primeira linha.
    void criarHistoricos()
    {
        historicos = tabela("HISTCONT.DB", fiscal);
        for (const auto &[codigo, h1, h2] :
             {std::tuple{"3001", "Provisão da folha comp. *", "Folha de pagamento"},
              std::tuple{"3005", "Retenção s/ folha comp. *", ""}, std::tuple{"3021", "Pagto. líquido *", ""},
              std::tuple{"3022", "Pagto. GPS comp. *", ""}, std::tuple{"DTIN", "ignorado", "Linha 2 do DTIN"}})
            linha(*historicos, {{cf::CodHist, QString::fromLatin1(codigo)},
                                {cf::DescrHist1, QString::fromUtf8(h1)},
                                {cf::DescrHist2, QString::fromUtf8(h2)}});
    }

    /// A empresa do teste na competência.
    contabilizacao::ContextoEmpresa contextoEmpresa()
    {
        contabilizacao::ContextoEmpresa c;
        c.sessao = &sessao;
        c.empresa = empresas.get();
        c.funcionarios = func.get();
        c.pastaDados = dados;
        c.pastaEmpresa = pastaEmpresa;
        c.pastaFiscal = fiscal;
        c.competencia = competencia;
        return c;
    }

    /// A leitura dos lotes da empresa do teste, com a configuração e os salários dela.
    contabilizacao::ContextoLotes contextoLotes()
    {
        contabilizacao::ContextoLotes c;
        static_cast<contabilizacao::ContextoEmpresa &>(c) = contextoEmpresa();
        c.configuracao = configuracao.get();
        c.salarioBase = [this](platform::db::Dataset &f) { return salarioBase(f); };
        return c;
    }

    /// O salário-base dos funcionários, pelo código.
    platform::Result<platform::text::Currency> salarioBase(platform::db::Dataset &f)
    {
        return platform::text::Currency::fromUnits(salarios.value(f.field(cf::Codigo_do_funcionario).asString()));
    }

    const QString competencia = QStringLiteral("11/10");
    QString dados, pastaEmpresa, fiscal, exercicio;
    QMap<QString, int> salarios;
    std::unique_ptr<platform::db::Table> empresas, func, paga, fech, psac, prol, configuracao, empresasFiscal,
        historicos, lotesFiscal, linhasFiscal, caixaFiscal, planoFiscal;
    common::testes::InteracaoGravada ui;
};

} // namespace folha::testes
