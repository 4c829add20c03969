// A janela da importação dos cupons, sem mostrar nada na tela: o arquivo importado
// com "Processo concluído.", o cupom de outro ano listado, a espécie que não existe
// recusada sem gravar, e o último caminho guardado ao fechar.
#include "fiscal/ecf/janelas/frmimportaecf2.h"

#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using common::testes::InteracaoGravada;

class FrmImportaEcf2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sessao.setAlias(QStringLiteral("Livros"), m_pasta.path());
        for (const auto &[def, arquivo] : {std::pair{"SAID.DB", "SAID0001.DB"}, std::pair{"NFMOD.DB", "NFMOD.DB"}}) {
            const auto *d = fiscal::tabelas::CarregarEstrutura(def);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(platform::db::TableFile(m_pasta.path(), QString::fromLatin1(arquivo))
                            .create(fiscal::tabelas::DefinicaoTabela(*d)));
            auto t = std::make_unique<platform::db::Table>(&m_sessao);
            t->setDatabaseName(QStringLiteral("Livros"));
            t->setTableName(QString::fromLatin1(arquivo));
            ASSERT_TRUE(t->open());
            m_tabelas.push_back(std::move(t));
        }
        ASSERT_TRUE(m_tabelas[1]->append());
        m_tabelas[1]->field(fiscal::campos::Especie_SemAcento).setAsString(QStringLiteral("ECF"));
        m_tabelas[1]->field(fiscal::campos::Modelo).setAsString(QStringLiteral("2D"));
        ASSERT_TRUE(m_tabelas[1]->post());
        m_empresa.exercicio = 2010;
        m_empresa.uf = QStringLiteral("SP");
    }
    QString dadosEcf2(const char *nome) const
    {
        return QStringLiteral(ECF_DADOS_TESTE "/") + QString::fromLatin1(nome);
    }

    QTemporaryDir m_pasta;
    platform::db::Session m_sessao;
    std::vector<std::unique_ptr<platform::db::Table>> m_tabelas;
    fiscal::ecf::OpcoesCuponsEcf m_empresa;
};

TEST_F(FrmImportaEcf2Test, ImportaListaForaDoExercicioEGuardaOCaminho)
{
    InteracaoGravada ui;
    QString guardado;
    {
        fiscal::janelas::TFrmImportaECF2 janela(*m_tabelas[0], *m_tabelas[1], m_empresa, QString(),
                                                dadosEcf2("ecf_cupons.txt"), ui,
                                                [&guardado](const QString &c) { guardado = c; });
        janela.BttnImportar()->click();
        janela.reject();
    }
    EXPECT_EQ(m_tabelas[0]->recordCount(), 3);
    ASSERT_EQ(ui.mensagens().size(), 2);
    EXPECT_TRUE(ui.mensagens()[0].contains(QStringLiteral("000124 de 31/12/2009")));
    EXPECT_EQ(ui.mensagens()[1], QStringLiteral("Processo concluído."));
    EXPECT_EQ(guardado, dadosEcf2("ecf_cupons.txt"));
}

TEST_F(FrmImportaEcf2Test, EspecieInexistenteNaoGrava)
{
    InteracaoGravada ui;
    fiscal::janelas::TFrmImportaECF2 janela(*m_tabelas[0], *m_tabelas[1], m_empresa, QString(),
                                            dadosEcf2("ecf_cupons.txt"), ui);
    janela.EdtEspecie()->setText(QStringLiteral("XX"));
    janela.BttnImportar()->click();
    EXPECT_EQ(ui.mensagens(), QStringList{QStringLiteral("Espécie NF não existente.")});
    EXPECT_EQ(m_tabelas[0]->recordCount(), 0);
}

} // namespace
