// Ambiente de teste do livro caixa: o segundo módulo de dados com o caixa da empresa
// aberto e os cadastros de contas e de históricos padrões, com as contas "0100"
// (VENDAS, entrada) e "0200" (COMPRAS, saída) e os históricos "0010" (VENDA A VISTA,
// conta 0100) e "0020" (COMPRA A VISTA, conta 0200).
#pragma once

#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::testes {

class CaixaTeste : public ModuloTeste {
protected:
    platform::db::Table historicos{&amb.sessao}, contas{&amb.sessao};

    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->Caixa});
        amb.abrirSistema(historicos, "HISTORIC.DB");
        amb.abrirSistema(contas, "CONTACX.DB");
        cadastro(contas, fiscal::campos::CodConta, "0100", "VENDAS", fiscal::campos::EntradaSaida, "E");
        cadastro(contas, fiscal::campos::CodConta, "0200", "COMPRAS", fiscal::campos::EntradaSaida, "S");
        cadastro(historicos, fiscal::campos::CodHist, "0010", "VENDA A VISTA", fiscal::campos::CodConta, "0100");
        cadastro(historicos, fiscal::campos::CodHist, "0020", "COMPRA A VISTA", fiscal::campos::CodConta, "0200");
    }

    static void cadastro(platform::db::Table &t, const char16_t *campoCod, const char *cod, const char *descr,
                         const char16_t *campoExtra, const char *extra)
    {
        ASSERT_TRUE(t.append().ok());
        t.field(QString::fromUtf16(campoCod)).setAsString(QString::fromLatin1(cod));
        t.field(fiscal::campos::Descricao_SemAcento).setAsString(QString::fromLatin1(descr));
        t.field(QString::fromUtf16(campoExtra)).setAsString(QString::fromLatin1(extra));
        ASSERT_TRUE(t.post().ok());
    }
};

} // namespace fiscal::testes
