// O que os testes das janelas de cópia de segurança dos dois programas repartem: uma
// raiz temporária com a pasta de dados do programa, o contexto da janela com o
// usuário gravado e as tabelas fechadas e reabertas anotadas, e uma tabela cujo
// índice secundário se perdeu.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "platform/db/connection.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace common::testes {

/// Cria em `caminho` uma tabela com um índice secundário que se perdeu, como um
/// índice danificado que vai no backup.
inline void CriarTabelaSemIndice(const QString &caminho)
{
    using namespace platform::db;
    TableDef def;
    def.fields = {FieldDef{QStringLiteral("ID"), FieldKind::AutoIncrement, 0},
                  FieldDef{QStringLiteral("Nota"), FieldKind::Text, 6}};
    IndexDef chave;
    chave.fields = {QStringLiteral("ID")};
    chave.primary = true;
    IndexDef porNota;
    porNota.name = QStringLiteral("NOTA INDEX");
    porNota.fields = {QStringLiteral("Nota")};
    def.indexes = {chave, porNota};
    ASSERT_TRUE(TableFile(caminho).create(def).ok());
    auto c = Connection::open(caminho, false);
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE((*c)->exec(QStringLiteral("DROP INDEX \"_vorn_ix NOTA INDEX\"")).ok());
    ASSERT_EQ(TableFile(caminho).verify()->level, VerifyLevel::MustRebuild);
}

/// A base dos testes da janela de cópia de um programa, com o contexto `Contexto`.
template <class Contexto>
class JanelaCopiaTeste : public ::testing::Test {
protected:
    /// A raiz temporária com a pasta de dados `dados` e o arquivo de backup
    /// `arquivo` (relativos à raiz); o contexto com o usuário gravado, as tabelas
    /// anotadas em m_eventos e o diálogo de gravar que escolhe o arquivo.
    void montar(const char *dados, const char *arquivo)
    {
        platform::settings::Paths::setRoot(m_raiz.path());
        m_dados = m_raiz.path() + QString::fromUtf8(dados);
        m_arquivo = m_raiz.path() + QString::fromUtf8(arquivo);
        m_ctx.pastaDados = m_dados;
        m_ctx.ui = &m_ui;
        m_ctx.fecharTabelas = [this] { m_eventos << QStringLiteral("fechar"); };
        m_ctx.reabrirTabelas = [this] { m_eventos << QStringLiteral("reabrir"); };
        m_ctx.escolherEmpresa = [] { return true; };
        m_ctx.escolherGravar = [this](const QString &, const QString &, const QString &) {
            return std::optional<QString>(m_arquivo);
        };
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }
    void gravar(const QString &relativo, const QByteArray &b)
    {
        QFile f(m_dados + u'/' + relativo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }

    QTemporaryDir m_raiz;
    QString m_dados, m_arquivo;
    Contexto m_ctx;
    common::testes::InteracaoGravada m_ui;
    QStringList m_eventos;
};

} // namespace common::testes
