// Uma pequena empresa num exercício: as tabelas do segundo módulo criadas vazias na
// pasta temporária, o cadastro da empresa, a tabela de CFOP com as marcas de
// totalização e os livros preenchidos nota a nota pelo conjunto de cada livro.
#pragma once

#include "fiscal/apuracao/fechamento.h"
#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"

#include <QDate>
#include <QDir>

namespace fiscal::apuracao::testes {

inline Currency Reais(const char *texto)
{
    return *Currency::parse(texto);
}

class FechamentoTeste : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        amb.abrirSistema(novoCfop, "NOVOCFOP.DB");
        for (auto [tabela, catalogo] : {std::pair{&cfopFat, "CFOPFAT.DB"}, std::pair{&cfopFatD, "CFOPFATD.DB"},
                                        std::pair{&cfopComp, "CFOPCOMP.DB"}, std::pair{&cfopComD, "CFOPCOMD.DB"}})
            amb.abrirSistema(*tabela, catalogo);
        // Receita, devolução de venda, compra e devolução de compra.
        for (auto [cfop, marca] : {std::pair{"5102", "CfTotFat"}, std::pair{"6102", "CfTotFat"},
                                   std::pair{"1202", "CfTotDevFat"}, std::pair{"1102", "CfTotCmpr"},
                                   std::pair{"5202", "CfTotDevCmpr"}}) {
            ASSERT_TRUE(novoCfop.insert().ok());
            gravar(novoCfop, "CFOP", QString::fromLatin1(cfop));
            gravar(novoCfop, marca, QStringLiteral("S"));
            ASSERT_TRUE(novoCfop.post().ok());
        }
        ASSERT_TRUE(QDir().mkpath(pastaFolha()));
        ASSERT_TRUE(QDir().mkpath(pastaAnterior()));
    }

    QString pastaFolha() const { return amb.pasta.filePath(QStringLiteral("folha")); }
    QString pastaAnterior() const { return amb.pasta.filePath(QStringLiteral("anterior")); }

    ConjuntosFechamento conjuntos()
    {
        ConjuntosFechamento c;
        c.empresas = &amb.empresas;
        c.novoCfop = &novoCfop;
        c.cfopFat = &cfopFat;
        c.cfopFatD = &cfopFatD;
        c.cfopComp = &cfopComp;
        c.cfopComD = &cfopComD;
        c.dm2 = dm2.get();
        c.sessao = &amb.sessao;
        return c;
    }

    ParametrosFechamento parametros(int mes)
    {
        ParametrosFechamento p;
        p.mes = mes;
        p.exercicio = amb.exercicio;
        p.pastaExercicio = amb.pasta.path();
        p.pastaExercicioAnterior = pastaAnterior();
        p.pastaFolha = pastaFolha();
        return p;
    }

    /// Fecha o mês da empresa atual; devolve o fechamento para conferir os avisos.
    std::unique_ptr<FechamentoMensal> fechar(int mes, bool simplesPaulistaDireto = false)
    {
        ParametrosFechamento p = parametros(mes);
        p.simplesPaulistaDireto = simplesPaulistaDireto;
        auto f = std::make_unique<FechamentoMensal>(conjuntos(), p);
        const Status s = f->FecharEmpresa();
        EXPECT_TRUE(s.ok()) << s.error().text().toStdString();
        return f;
    }

    /// Muda campos da empresa atual.
    void empresa(std::initializer_list<std::pair<const char *, QVariant>> valores)
    {
        ASSERT_TRUE(amb.empresas.edit().ok());
        for (const auto &[campo, valor] : valores)
            gravar(amb.empresas, campo, valor);
        ASSERT_TRUE(amb.empresas.post().ok());
    }

    /// Uma nota num livro ("Said", "Entr", "Serv").
    void nota(platform::db::Table &livro, const char *diaMes, const char *cfop, const char *valor,
              const char *anexo = "", const char *icms = "0", const char *percDarf = "")
    {
        if (!livro.isActive())
            ASSERT_TRUE(livro.open().ok()) << livro.lastError().text().toStdString();
        ASSERT_TRUE(livro.append().ok());
        gravar(livro, "Dia / Mês", QString::fromLatin1(diaMes));
        gravar(livro, "Nota", QString::number(++m_notas));
        const QString dm = QString::fromLatin1(diaMes);
        gravar(livro, "Data", QDate(amb.exercicio.toInt(), dm.mid(3, 2).toInt(), dm.left(2).toInt()));
        const bool servicos = &livro == &dm2->Servicos;
        if (!servicos)
            gravar(livro, "CFOP", QString::fromLatin1(cfop));
        gravar(livro, "Valor Contábil", Reais(valor).toDouble());
        if (!servicos)
            gravar(livro, "ICMS", Reais(icms).toDouble());
        if (*anexo)
            gravar(livro, "SN_CodAnexo", QString::fromLatin1(anexo));
        if (*percDarf)
            gravar(livro, "Perc. de Fat. p/ DARF", QString::fromLatin1(percDarf));
        ASSERT_TRUE(livro.post().ok()) << livro.lastError().text().toStdString();
    }

    /// Valor de um campo de uma tabela mensal no mês.
    static Currency valor(platform::db::Table &tabela, int mes, const char *campo)
    {
        auto v = LerMes(tabela, mes, QString::fromUtf8(campo));
        EXPECT_TRUE(v.ok()) << campo;
        return v ? *v : Currency::fromRaw(-1);
    }

    /// Cria a tabela de receitas do exercício anterior com a base de cálculo de cada mês.
    void receitaAnterior(const std::vector<const char *> &bases)
    {
        const auto *def = tabelas::CarregarEstrutura("RECE.DB");
        const QString nome = *tabelas::NomeArquivoEmpresa(QStringLiteral("Rece"), amb.codigo);
        ASSERT_TRUE(platform::db::TableFile(pastaAnterior(), nome).create(tabelas::DefinicaoTabela(*def)).ok());
        platform::db::Table t(&amb.sessao);
        t.setDatabaseName(pastaAnterior());
        t.setTableName(nome);
        ASSERT_TRUE(t.open().ok());
        for (int m = 1; m <= 12; ++m) {
            ASSERT_TRUE(t.append().ok());
            gravar(t, "Mês", TextoMes(m));
            gravar(t, "Base de Cálculo", Reais(size_t(m - 1) < bases.size() ? bases[size_t(m - 1)] : "0").toDouble());
            ASSERT_TRUE(t.post().ok());
        }
    }

    /// Cria uma tabela da folha a partir do catálogo da folha.
    platform::db::Table &tabelaFolha(platform::db::Table &t, const QString &pasta, const char *catalogo,
                                     const QString &arquivo)
    {
        const auto *def = folha::tabelas::CarregarEstruturaFolha(catalogo);
        EXPECT_NE(def, nullptr);
        QDir().mkpath(pasta);
        EXPECT_TRUE(platform::db::TableFile(pasta, arquivo).create(common::tabelas::DefinicaoTabela(*def)).ok());
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        EXPECT_TRUE(t.open().ok());
        return t;
    }

    platform::db::Table novoCfop{&amb.sessao}, cfopFat{&amb.sessao}, cfopFatD{&amb.sessao}, cfopComp{&amb.sessao},
        cfopComD{&amb.sessao};

private:
    int m_notas = 0;
};

} // namespace fiscal::apuracao::testes
