// Base dos testes do diário: o segundo módulo de dados com o plano, os lotes e as
// linhas de uma empresa abertos como a janela do diário os abre, e ajudantes para
// montar contas, lotes e linhas.
#pragma once

#include "fiscal/contabil/ferramentasdiario.h"
#include "fiscal/regras/tests/regras_fixture.h"

#include <QDate>

namespace fiscal::contabil::testes {

class DiarioTeste : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->PlanCont, &dm2->PesqPlanCont, &dm2->LotD, &dm2->Diario, &dm2->DiarioSemEventos});
        ASSERT_TRUE(dm2->LotD.setIndexName(QStringLiteral("DATA LOTE INDEX")).ok());
        conta("100.000-7", "ATIVO", 1, "D");
        conta("111.001-6", "CAIXA", 5, "D", "100.000-7", "10");
        conta("111.002-4", "BANCOS", 5, "D", "100.000-7", "11");
        conta("311.001-6", "ALUGUEIS", 5, "D", "300.000-7", "30");
        conta("411.001-6", "VENDAS", 5, "C", "400.000-7", "40");
    }

    void conta(const char *codigo, const char *descricao, int grau, const char *natureza, const char *grupo = "",
               const char *reduzido = "")
    {
        ASSERT_TRUE(dm2->PlanCont.append().ok());
        gravar(dm2->PlanCont, "CodCta", QString::fromUtf8(codigo));
        gravar(dm2->PlanCont, "DescrCta", QString::fromUtf8(descricao));
        gravar(dm2->PlanCont, "GrauCta", grau);
        gravar(dm2->PlanCont, "NatCta", QString::fromUtf8(natureza));
        gravar(dm2->PlanCont, "CodCtaGrupo", QString::fromUtf8(grupo));
        gravar(dm2->PlanCont, "CodContaReduzido", QString::fromUtf8(reduzido));
        ASSERT_TRUE(dm2->PlanCont.post().ok()) << dm2->PlanCont.lastError().text().toStdString();
    }

    void lote(QDate data)
    {
        ASSERT_TRUE(dm2->LotD.append().ok());
        gravar(dm2->LotD, "Data", data);
        ASSERT_TRUE(dm2->LotD.post().ok());
    }

    void linha(const char *conta, const char *dc, double valor, const char *operacao = "01")
    {
        ASSERT_TRUE(dm2->Diario.append().ok());
        gravar(dm2->Diario, "CodCta", QString::fromUtf8(conta));
        gravar(dm2->Diario, "DebCred", QString::fromLatin1(dc));
        gravar(dm2->Diario, QString::fromLatin1(dc) == u"D" ? "ValorDeb" : "ValorCred", valor);
        gravar(dm2->Diario, "CodOperacao", QString::fromLatin1(operacao));
        ASSERT_TRUE(dm2->Diario.post().ok());
    }

    /// Os lotes em ordem: número, data, débitos, créditos, situação, linhas.
    QStringList lotes()
    {
        QStringList r;
        EXPECT_TRUE(dm2->LotD.first().ok());
        while (!dm2->LotD.eof()) {
            r << QStringLiteral("%1 %2 %3/%4 %5 %6")
                     .arg(dm2->LotD.field(QStringLiteral("CodigoRelatorioGerencial")).asFloat())
                     .arg(dm2->LotD.field(QStringLiteral("Data")).asDate().toString(u"dd/MM"))
                     .arg(dm2->LotD.field(QStringLiteral("TotalDebitos")).asFloat())
                     .arg(dm2->LotD.field(QStringLiteral("TotalCreditos")).asFloat())
                     .arg(texto(dm2->LotD, "Situacao"))
                     .arg(dm2->Diario.recordCount());
            EXPECT_TRUE(dm2->LotD.next().ok());
        }
        return r;
    }

    ContextoDiario contexto()
    {
        return ContextoDiario{*dm2, dialogos, amb.pasta.path(), amb.codigo, amb.pasta.path() + QStringLiteral("/usuario"),
                              [this](const QString &a) { abertos << a; }, QStringLiteral("N")};
    }

    QStringList abertos;
};

} // namespace fiscal::contabil::testes
