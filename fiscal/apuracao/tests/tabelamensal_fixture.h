// Uma tabela mensal de controle de verdade, num arquivo temporário, com os doze
// meses, para os testes das contas do ano.
#pragma once

#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace fiscal::apuracao::testes {

/// Reais de um texto "1234,56" (ou "-50").
inline Currency R(const char *texto)
{
    return *Currency::parse(texto);
}

/// Cria o arquivo da tabela `catalogo` ("SIMP.DB") da empresa 0001 na pasta e o abre
/// em `tabela`; com `meses`, inclui as linhas "01" a "12" (ou só os meses da lista).
inline void CriarTabelaMensal(const QString &pasta, platform::db::Table &tabela, const char *catalogo,
                              std::vector<int> meses = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
{
    const auto *def = tabelas::CarregarEstrutura(catalogo);
    ASSERT_NE(def, nullptr) << catalogo;
    const QString nome = *tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QStringLiteral("0001"));
    ASSERT_TRUE(platform::db::TableFile(pasta, nome).create(tabelas::DefinicaoTabela(*def)).ok()) << catalogo;
    tabela.setDatabaseName(pasta);
    tabela.setTableName(nome);
    ASSERT_TRUE(tabela.open().ok()) << catalogo;
    for (int m : meses) {
        ASSERT_TRUE(tabela.append().ok());
        tabela.field(QStringLiteral("Mês")).setAsString(TextoMes(m));
        ASSERT_TRUE(tabela.post().ok());
    }
}

/// Grava os valores de um campo, mês a mês (janeiro primeiro).
inline void GravarColuna(platform::db::Table &tabela, const QString &campo, const std::vector<const char *> &valores)
{
    for (size_t i = 0; i < valores.size(); ++i)
        if (valores[i])
            ASSERT_TRUE(GravarMes(tabela, int(i) + 1, {{campo, R(valores[i])}}).ok()) << campo.toStdString();
}

/// Os doze valores de um campo.
inline std::vector<Currency> Coluna(platform::db::Table &tabela, const QString &campo)
{
    std::vector<Currency> r;
    for (int m = 1; m <= 12; ++m) {
        auto v = LerMes(tabela, m, campo);
        r.push_back(v ? *v : Currency::fromRaw(-1));
    }
    return r;
}

/// Doze valores de textos; os que faltam valem zero.
inline std::vector<Currency> Valores(const std::vector<const char *> &textos)
{
    std::vector<Currency> r(12);
    for (size_t i = 0; i < textos.size() && i < 12; ++i)
        r[i] = R(textos[i]);
    return r;
}

} // namespace fiscal::apuracao::testes
