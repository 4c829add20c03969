// Os dois módulos de dados sobre arquivos vazios de uma pasta temporária, para os
// testes dos cadastros e das suas janelas: as tabelas do sistema (participantes,
// alterações, unidades, situações de documento, municípios) e as da empresa 0001 no
// exercício 2010 (itens, duplicatas, serviços...). O usuário gravado anota os avisos
// dos módulos e responde de uma fila.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/catalogofolha.h"
#include "fiscal/dados/tdm1.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace fiscal::cadastros::testes {

class ModuloCadastrosFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_raiz.isValid());
        m_dados = m_raiz.filePath(QStringLiteral("Dados"));
        m_exercicio = m_raiz.filePath(QStringLiteral("Dados/2010"));
        m_folha = m_raiz.filePath(QStringLiteral("Folha"));
        for (const QString &p : {m_dados, m_exercicio, m_folha})
            ASSERT_TRUE(QDir().mkpath(p));
        m_sessao.setAlias(QStringLiteral("JubFisc1"), m_dados);
        m_sessao.setAlias(QStringLiteral("JubFisc2"), m_dados);
        m_sessao.setAlias(QStringLiteral("JubFolha2"), m_folha);
        for (const char *t : {"EMPRESA2.DB", "FORNECED.DB", "FORN_ALT.DB", "UNDDMDDA.DB", "ITEM_ALT.DB", "SITDOCF.DB",
                              "NFMOD.DB", "SETUP.DB"})
            criar(m_dados, t);
        const auto *munic = folha::tabelas::CarregarEstruturaFolha("MUNIC.DB");
        ASSERT_NE(munic, nullptr);
        ASSERT_TRUE(platform::db::TableFile(m_folha, QStringLiteral("MUNIC.DB"))
                        .create(fiscal::tabelas::DefinicaoTabela(*munic)));

        fiscal::dados::ContextoDM1 contexto;
        contexto.exercicioAtual = [] { return QStringLiteral("2010"); };
        m_dm1 = std::make_unique<fiscal::dados::TDM1>(m_sessao, m_usuario, contexto);
        for (platform::db::Table *t : {&m_dm1->Fornecedores(), &m_dm1->Forn_Alt(), &m_dm1->UnddMdda(),
                                       &m_dm1->TbSitDocF(), &m_dm1->Munic()})
            ASSERT_TRUE(t->open()) << t->name().toStdString() << ": " << t->lastError().text().toStdString();
        m_preferencias.setDatabaseName(m_dados);
        m_preferencias.setTableName(QStringLiteral("SETUP.DB"));
        m_modelos.setDatabaseName(m_dados);
        m_modelos.setTableName(QStringLiteral("NFMOD.DB"));
        ASSERT_TRUE(m_preferencias.open());
        ASSERT_TRUE(m_modelos.open());

        fiscal::regras::AmbienteRegras a;
        a.avisos = &m_usuario;
        a.exercicioAtual = [] { return QStringLiteral("2010"); };
        a.empresas = &m_dm1->Empresas();
        a.fornecedores = &m_dm1->Fornecedores();
        a.unidadesMedida = &m_dm1->UnddMdda();
        a.modelosNota = &m_modelos;
        a.preferencias = &m_preferencias;
        m_dm2 = std::make_unique<fiscal::dados::TDM2>(a, &m_sessao);
        m_dm2->LigarPrimeiroModulo(&m_dm1->Empresas(), &m_dm1->Fornecedores());
        for (const auto &r : m_dm2->Tabelas()) {
            const auto *def = fiscal::tabelas::CarregarEstrutura(r.catalogo.toUtf8().constData());
            ASSERT_NE(def, nullptr) << r.catalogo.toStdString();
            if (def->escopo != fiscal::tabelas::EscopoTabela::Empresa)
                continue;
            const QString nome = *fiscal::tabelas::NomeArquivoEmpresa(fiscal::tabelas::PrefixoTabela(*def), codigo());
            ASSERT_TRUE(platform::db::TableFile(m_exercicio, nome).create(fiscal::tabelas::DefinicaoTabela(*def)));
        }
        ASSERT_TRUE(m_dm2->ApontarEmpresa(m_exercicio, m_dados, codigo()));
    }

    void TearDown() override
    {
        m_dm2.reset();
        m_dm1.reset();
    }

    void criar(const QString &pasta, const char *nome)
    {
        const auto *def = fiscal::tabelas::CarregarEstrutura(nome);
        ASSERT_NE(def, nullptr) << nome;
        ASSERT_TRUE(platform::db::TableFile(pasta, QString::fromUtf8(nome)).create(fiscal::tabelas::DefinicaoTabela(*def)))
            << nome;
    }

    void municipio(const QString &codigoMunicipio, const QString &nome)
    {
        platform::db::Table &m = m_dm1->Munic();
        ASSERT_TRUE(m.append());
        m.field(fiscal::campos::CoMunicipio).setAsString(codigoMunicipio);
        m.field(fiscal::campos::NoMunicipio).setAsString(nome);
        ASSERT_TRUE(m.post());
    }

    static QString codigo() { return QStringLiteral("0001"); }
    fiscal::dados::TDM1 &dm1() { return *m_dm1; }
    fiscal::dados::TDM2 &dm2() { return *m_dm2; }
    common::testes::InteracaoGravada &usuario() { return m_usuario; }
    platform::db::Session &sessao() { return m_sessao; }
    const QString &pastaDados() const { return m_dados; }
    const QString &pastaExercicio() const { return m_exercicio; }

private:
    QTemporaryDir m_raiz;
    QString m_dados, m_exercicio, m_folha;
    platform::db::Session m_sessao;
    common::testes::InteracaoGravada m_usuario;
    platform::db::Table m_preferencias{&m_sessao}, m_modelos{&m_sessao};
    std::unique_ptr<fiscal::dados::TDM1> m_dm1;
    std::unique_ptr<fiscal::dados::TDM2> m_dm2;
};

} // namespace fiscal::cadastros::testes
