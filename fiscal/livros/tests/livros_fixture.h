// Um exercício de teste para os livros impressos: uma pasta temporária com as
// tabelas da empresa 0001 (livros, linhas de trabalho, receitas) e as do sistema
// (resumos e UFICMS) criadas vazias pelo catálogo, e um jeito curto de gravar uma
// nota de entrada.
#pragma once

#include "fiscal/livros/livrosregistro.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/report/tests/layoutcheck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::livros::testes {

/// Toda folha do livro é carta retrato, sem texto cortado no meio da palavra, título
/// colado no vizinho ou texto encostado na moldura (VORN_CAPTURA=<pasta> grava o
/// livro em PDF para ser visto).
inline void capturarLivro(const platform::report::Document &doc, const char *nome)
{
    const QStringList falhas = platform::report::checks::documentFaults(doc, QString::fromUtf8(nome));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    for (const platform::report::Page &folha : doc.pages) {
        EXPECT_NEAR(folha.size.width(), platform::report::mm(215.9), 0.5) << nome;
        EXPECT_NEAR(folha.size.height(), platform::report::mm(279.4), 0.5) << nome;
    }
}

namespace cpt = fiscal::campos;

inline Currency reais(double v) { return Currency::fromDouble(v); }

/// Uma nota de entrada: os campos que os livros leem.
struct NotaTeste {
    QDate data;
    QString cfop;
    QString uf = QStringLiteral("SP");
    double contabil = 0, baseIcms = 0, icms = 0, isentasIcms = 0, outrasIcms = 0;
    double baseIpi = 0, ipi = 0, isentasIpi = 0, outrasIpi = 0;
    double impFonte = 0, ipiNaoAproveitavel = 0;
    QString nota = QStringLiteral("1");
    QString observacao;
    QString codigoIcms;
    QString descricaoCfop;
    QString inscricao;  ///< a inscrição estadual do participante, como cadastrada
};

class ExercicioLivros {
public:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table entradas{&sessao}, saidas{&sessao}, icms{&sessao}, ipi{&sessao}, icmsResumo{&sessao},
        ipiResumo{&sessao}, ufs{&sessao}, receitas{&sessao}, ripi{&sessao}, cipi{&sessao},
        servicos{&sessao}, issAliquotas{&sessao}, issResumo{&sessao};
    QString codigo = QStringLiteral("0001");

    void apontar(platform::db::Table &t, const char *catalogo)
    {
        tabelas::teste::AbrirTabelaDoCatalogo(t, pasta.path(), catalogo, codigo);
    }

    void iniciar()
    {
        ASSERT_TRUE(pasta.isValid());
        apontar(entradas, "ENTR.DB");
        apontar(saidas, "SAID.DB");
        apontar(icms, "ICMS.DB");
        apontar(ipi, "IPI.DB");
        apontar(icmsResumo, "ICMSRESU.DB");
        apontar(ipiResumo, "IPIRESU.DB");
        apontar(ufs, "UFICMS.DB");
        apontar(receitas, "RECE.DB");
        apontar(ripi, "RIPI.DB");
        apontar(cipi, "CIPI.DB");
        apontar(servicos, "SERV.DB");
        apontar(issAliquotas, "ISSALIQ.DB");
        apontar(issResumo, "ISSRESU.DB");
        // Os controles mensais do IPI têm as doze linhas dos meses.
        for (platform::db::Table *t : {&ripi, &cipi})
            for (int m = 1; m <= 12; ++m) {
                ASSERT_TRUE(t->append().ok());
                t->field(QString(cpt::Mes)).setValue(QString::number(m).rightJustified(2, u'0'));
                ASSERT_TRUE(t->post().ok());
            }
    }

    TabelasLivro tabelasEntradas()
    {
        return {&entradas, &icms, &ipi, &icmsResumo, &ipiResumo, &ufs, &receitas};
    }

    /// Uma linha das receitas do mês: base do mês e acumulada.
    static void linha(platform::db::Table &t, const QString &mes, double base, double acumulada)
    {
        ASSERT_TRUE(t.append().ok());
        t.field(QString::fromUtf16(cpt::Mes)).setValue(mes);
        t.field(QString::fromUtf16(cpt::Base_de_Calculo)).setValue(base);
        t.field(QString::fromUtf16(cpt::Base_de_Calculo_acumulada)).setValue(acumulada);
        ASSERT_TRUE(t.post().ok());
    }

    static void gravar(platform::db::Table &t, const NotaTeste &n)
    {
        ASSERT_TRUE(t.append().ok());
        const auto put = [&](const char16_t *c, const QVariant &v) { t.field(QString::fromUtf16(c)).setValue(v); };
        const auto moeda = [&](const char16_t *c, double v) {
            if (v != 0)
                put(c, v);
        };
        put(cpt::Data, n.data);
        put(cpt::Dia_Mes, n.data.toString(QStringLiteral("dd/MM")));
        put(cpt::Emissao, n.data.toString(QStringLiteral("dd/MM")));
        put(cpt::Especie, QStringLiteral("NF"));
        put(cpt::Serie, QStringLiteral("1"));
        put(cpt::Nota, n.nota);
        put(cpt::Razao_Social, QString(QStringLiteral("FORNECEDOR ") + n.nota));
        put(cpt::UF, n.uf);
        if (!n.inscricao.isEmpty())
            put(cpt::Inscricao_Estadual, n.inscricao);
        put(cpt::CFOP, n.cfop);
        if (!n.descricaoCfop.isEmpty())
            put(cpt::Descricao_CFOP, n.descricaoCfop);
        if (!n.observacao.isEmpty())
            put(cpt::Observacoes, n.observacao);
        if (!n.codigoIcms.isEmpty())
            put(cpt::Cod_de_Vlr_Fiscal_ICMS, n.codigoIcms);
        moeda(cpt::Valor_Contabil, n.contabil);
        moeda(cpt::Base_de_Calculo_do_ICMS, n.baseIcms);
        moeda(cpt::ICMS, n.icms);
        moeda(cpt::Isento_de_ICMS, n.isentasIcms);
        moeda(cpt::Outras_ICMS, n.outrasIcms);
        moeda(cpt::Base_de_Calculo_do_IPI, n.baseIpi);
        moeda(cpt::IPI, n.ipi);
        moeda(cpt::Isento_de_IPI, n.isentasIpi);
        moeda(cpt::Outras_IPI, n.outrasIpi);
        moeda(cpt::IMPFONTE, n.impFonte);
        moeda(cpt::IPI_nao_aproveitavel, n.ipiNaoAproveitavel);
        ASSERT_TRUE(t.post().ok());
    }
};

} // namespace fiscal::livros::testes
