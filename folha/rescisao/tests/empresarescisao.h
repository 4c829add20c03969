// A empresa dos testes da rescisão: um padeiro de R$ 3.000,00 admitido em
// 01/01/2009, a tabela do INSS de 2010, o cadastro das verbas da rescisão e o
// conjunto padrão 31 da dispensa sem justa causa, com as tabelas da folha de
// rescisão abertas; a rescisão do funcionário atual e a folha de rescisão sobre os
// módulos.
#pragma once

#include "folha/movimento/tests/empresamovimento.h"
#include "folha/rescisao/corridarescisao.h"
#include "folha/rescisao/folharescisao.h"

namespace folha::rescisao::testes {

using folha::movimento::AberturaFolha;
using folha::movimento::testes::EmpresaMovimento;
using folha::movimento::testes::VerbaCadastro;
namespace cf = folha::campos;
namespace calculo = folha::calculo;

inline const QString kProv = QStringLiteral("P"), kDesc = QStringLiteral("D");

inline ::testing::AssertionResult semErro(const platform::Status &s)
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
        verba("0860", "FGTS", kProv, "14");
        verba("0801", "INSS", kDesc, "11");
        verba("0802", "INSS 13 SALARIO", kDesc, "84");
        verba("9997", "TOTAL PROVENTOS", kProv, "90");
        verba("9998", "TOTAL DESCONTOS", kDesc, "91");
        verba("9999", "LIQUIDO", kProv, "93");
        verba("5003", "1 PARC 13 SALARIO", kDesc, "35");
        verba("0040", "GRATIFICACAO DE NATAL", kProv, "01", {}, {5});
        conjunto(31, {"0010", "0011", "0012", "0020", "0021", "0022", "0030", "0040", "0801", "0802", "0850", "0860", "9997",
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

} // namespace folha::rescisao::testes
