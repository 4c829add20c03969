// Ambiente comum aos testes das operações de tabelas: uma raiz de dados temporária,
// as pastas de costume num exercício, módulos de dados de mentira e o usuário
// gravado, que responde às perguntas de uma fila.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/tabelas/modulosdados.h"
#include "fiscal/tabelas/pastasfiscais.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::tabelas::teste {

/// Módulos de dados sem tabelas, com uma empresa atual que o teste escolhe.
class ModulosDeTeste : public ModulosDados {
public:
    std::vector<TabelaDoSistema> tabelasDoSistema() override { return sistema; }
    std::vector<platform::db::Dataset *> tabelasParaFechar() override { return fechar; }
    QString codigoEmpresaAtual() const override { return codigo; }
    QString razaoSocialAtual() const override { return razao; }
    bool empresasAberta() const override { return true; }
    bool haEmpresas() override { return !codigo.isEmpty(); }
    bool posicionarEmpresa(const QString &c) override
    {
        posicionadaEm = c;
        codigo = c;
        return true;
    }
    bool escolherEmpresa() override
    {
        if (escolha.isEmpty())
            return false;
        codigo = escolha;
        return true;
    }

    std::vector<TabelaDoSistema> sistema;
    std::vector<platform::db::Dataset *> fechar;
    QString codigo = QStringLiteral("0001");
    QString razao = QStringLiteral("Comércio Exemplo Ltda");
    QString escolha;
    QString posicionadaEm;
};

class AmbienteTabelas : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
        auto p = PastasPadrao(QStringLiteral("2010"));
        ASSERT_TRUE(p.ok()) << p.error().text().toStdString();
        pastas = *p;
        ASSERT_TRUE(QDir().mkpath(pastas.exercicio));
    }
    void TearDown() override { platform::settings::Paths::setRoot(QString()); }

    QTemporaryDir raiz;
    PastasFiscais pastas;
    platform::db::Session sessao;
    ModulosDeTeste modulos;
    common::testes::InteracaoGravada usuario;
    common::Interacao &ui = usuario;
};

/// O mesmo, com a tabela TESTE.DB (Código, Valor) na pasta de dados e três linhas,
/// 0001 a 0003, de valor 10, e uma consulta para os comandos SQL.
class AmbienteConsultaSql : public AmbienteTabelas {
protected:
    void SetUp() override
    {
        AmbienteTabelas::SetUp();
        if (HasFatalFailure())
            return;
        platform::db::TableDef def;
        def.fields = {{QStringLiteral("Código"), platform::db::FieldKind::Text, 4},
                      {QStringLiteral("Valor"), platform::db::FieldKind::Money, 0}};
        ASSERT_TRUE(platform::db::TableFile(pastas.dados, QStringLiteral("TESTE.DB")).create(def).ok());
        platform::db::Query q(&sessao);
        q.setDatabaseName(pastas.dados);
        for (const char *c : {"0001", "0002", "0003"}) {
            q.setSql(QStringLiteral("INSERT INTO \"TESTE.DB\" (\"Código\", \"Valor\") VALUES (:c, 10)"));
            q.setParam(QStringLiteral("c"), QString::fromLatin1(c));
            ASSERT_TRUE(q.execSql().ok());
        }
    }
    platform::db::Query consulta{&sessao};
};

} // namespace fiscal::tabelas::teste
