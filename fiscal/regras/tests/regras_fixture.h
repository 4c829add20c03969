// Ambiente de teste das regras de gravação: uma pasta temporária com as tabelas do
// catálogo criadas vazias, as tabelas do primeiro módulo que as regras consultam
// (empresa, fornecedores, unidades, modelos de nota, preferências) e o usuário
// gravado, que anota os avisos e responde às perguntas de uma fila. As tabelas vazias
// são criadas uma vez por processo numa pasta modelo e copiadas para cada teste.
#pragma once

#include "fiscal/regras/ambienteregras.h"
#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/tests/raizmodelo.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace fiscal::testes {

class AmbienteTeste {
public:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    common::testes::InteracaoGravada usuario;
    platform::db::Table empresas{&sessao}, fornecedores{&sessao}, unidades{&sessao}, modelos{&sessao},
        preferencias{&sessao};
    QMap<QString, QString> configuracao;
    bool cupomAberta = false, sintegraAberta = false, postosAberta = false;
    QStringList fornecedoresPedidos;
    QStringList camposFocados;  ///< os campos da janela dos postos que receberam o foco
    QString exercicio = QStringLiteral("2010");
    QString codigo = QStringLiteral("0001");
    /// Se a pasta já recebeu as tabelas vazias (a cópia do modelo): nada é criado.
    bool tabelasCopiadas = false;

    /// As tabelas do sistema que `iniciar` abre.
    static constexpr const char *kTabelasSistema[] = {"EMPRESA2.DB", "FORNECED.DB", "UNDDMDDA.DB", "NFMOD.DB",
                                                      "SETUP.DB"};

    /// Cria o arquivo da tabela `catalogo` ("ENTR.DB"): por empresa com o código atual.
    void criar(const char *catalogo) { tabelas::teste::CriarTabelaDoCatalogo(pasta.path(), catalogo, codigo); }

    /// Abre `tabela` sobre o arquivo do sistema `catalogo`, criando-o (quando a pasta
    /// não o recebeu do modelo).
    void abrirSistema(platform::db::Table &tabela, const char *catalogo)
    {
        if (!tabelasCopiadas || !platform::db::TableFile(pasta.path(), QString::fromUtf8(catalogo)).exists())
            criar(catalogo);
        tabela.setDatabaseName(pasta.path());
        tabela.setTableName(QString::fromUtf8(catalogo));
        ASSERT_TRUE(tabela.open().ok()) << catalogo;
    }

    void iniciar()
    {
        ASSERT_TRUE(pasta.isValid());
        abrirSistema(empresas, "EMPRESA2.DB");
        abrirSistema(fornecedores, "FORNECED.DB");
        abrirSistema(unidades, "UNDDMDDA.DB");
        abrirSistema(modelos, "NFMOD.DB");
        abrirSistema(preferencias, "SETUP.DB");
        ASSERT_TRUE(empresas.insert().ok());
        empresas.field(QStringLiteral("Código")).setAsString(codigo);
        empresas.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("COMERCIO TESTE LTDA"));
        empresas.field(QStringLiteral("CGC/MF")).setAsString(QStringLiteral("12345678000190"));
        empresas.field(QStringLiteral("Inscrição Estadual")).setAsString(QStringLiteral("16.123.456-7"));
        empresas.field(QStringLiteral("UF")).setAsString(QStringLiteral("PB"));
        empresas.field(QStringLiteral("SN_AnexoPrincipal")).setAsString(QStringLiteral("01"));
        empresas.field(QStringLiteral("Sped_Cod_Cta_Padr")).setAsString(QStringLiteral("1.1.3.01"));
        empresas.field(QStringLiteral("Município")).setAsString(QStringLiteral("JOAO PESSOA"));
        empresas.field(QStringLiteral("NovoCNAE")).setAsString(QStringLiteral("4731-8/00"));
        empresas.field(QStringLiteral("Correio Eletrônico")).setAsString(QStringLiteral("posto@teste.com.br"));
        empresas.field(QStringLiteral("Data de reg. na Junta")).setAsDate(QDate(1998, 5, 4));
        ASSERT_TRUE(empresas.post().ok());
        for (const auto &[de, para, fator] : {std::tuple{"UN", "UN", 1.0}, std::tuple{"CX", "UN", 12.0},
                                              std::tuple{"UN", "CX", 1.0 / 12}, std::tuple{"KG", "KG", 1.0}}) {
            ASSERT_TRUE(unidades.insert().ok());
            unidades.field(QStringLiteral("UnddMdda")).setAsString(QString::fromLatin1(de));
            unidades.field(QStringLiteral("UnddMddaAltv")).setAsString(QString::fromLatin1(para));
            unidades.field(QStringLiteral("FtorCnvs")).setAsFloat(fator);
            ASSERT_TRUE(unidades.post().ok());
        }
        ASSERT_TRUE(modelos.insert().ok());
        modelos.field(QStringLiteral("Especie")).setAsString(QStringLiteral("CF"));
        modelos.field(QStringLiteral("Modelo")).setAsString(QStringLiteral("2D"));
        ASSERT_TRUE(modelos.post().ok());
        ASSERT_TRUE(preferencias.insert().ok());
        preferencias.field(QStringLiteral("Espécie Entradas")).setAsString(QStringLiteral("NF"));
        preferencias.field(QStringLiteral("Série Entradas")).setAsString(QStringLiteral("1"));
        ASSERT_TRUE(preferencias.post().ok());
    }

    regras::AmbienteRegras ambiente()
    {
        regras::AmbienteRegras a;
        a.avisos = &usuario;
        a.exercicioAtual = [this] { return exercicio; };
        a.empresas = &empresas;
        a.fornecedores = &fornecedores;
        a.unidadesMedida = &unidades;
        a.modelosNota = &modelos;
        a.preferencias = &preferencias;
        a.lerConfiguracao = [this](const QString &s, const QString &c) { return configuracao.value(s + u'/' + c); };
        a.gravarConfiguracao = [this](const QString &s, const QString &c, const QString &v) {
            configuracao.insert(s + u'/' + c, v);
        };
        a.janelaCupomAberta = [this] { return cupomAberta; };
        a.janelaSintegraAberta = [this] { return sintegraAberta; };
        a.janelaPostosAberta = [this] { return postosAberta; };
        a.focarCampoPosto = [this](const QString &, const QString &campo) { camposFocados << campo; };
        a.cadastrarFornecedor = [this](const QString &cnpj) { fornecedoresPedidos << cnpj; };
        return a;
    }
};

} // namespace fiscal::testes

#include "fiscal/dados/tdm2.h"

namespace fiscal::testes {

/// O segundo módulo de dados sobre os arquivos, criados vazios, da empresa de teste.
class ModuloTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(copiarModelo());
        amb.iniciar();
        dm2 = std::make_unique<dados::TDM2>(amb.ambiente(), &amb.sessao);
        dm2->LigarPrimeiroModulo(&amb.empresas, &amb.fornecedores);
        ASSERT_TRUE(dm2->ApontarEmpresa(amb.pasta.path(), amb.pasta.path(), amb.codigo).ok());
    }

    void TearDown() override { dm2.reset(); }

    /// Copia para a pasta do teste as tabelas vazias do sistema e do segundo módulo,
    /// criadas pelo catálogo na primeira vez numa pasta modelo.
    void copiarModelo()
    {
        static QTemporaryDir modelo;
        static bool feito = false;
        if (!feito) {
            feito = true;
            AmbienteTeste m;
            ASSERT_TRUE(m.pasta.isValid());
            for (const char *catalogo : AmbienteTeste::kTabelasSistema)
                m.criar(catalogo);
            {
                dados::TDM2 d(m.ambiente(), &m.sessao);
                d.LigarPrimeiroModulo(&m.empresas, &m.fornecedores);
                for (const auto &r : d.Tabelas())
                    m.criar(r.catalogo.toUtf8().constData());
            }
            ASSERT_FALSE(HasFailure()) << "nas tabelas do modelo";
            ASSERT_TRUE(modelo.isValid() && platform::settings::testes::copiarPasta(m.pasta.path(), modelo.path()));
        }
        ASSERT_FALSE(platform::settings::testes::soPastasVazias(modelo.path())) << "as tabelas do modelo falharam";
        ASSERT_TRUE(platform::settings::testes::copiarPasta(modelo.path(), amb.pasta.path()));
        amb.tabelasCopiadas = true;
    }

    void abrir(std::initializer_list<platform::db::Table *> tabelas)
    {
        for (platform::db::Table *t : tabelas)
            ASSERT_TRUE(t->open().ok()) << t->name().toStdString() << ": " << t->lastError().text().toStdString();
    }

    /// Texto de um campo da linha atual.
    static QString texto(platform::db::Dataset &d, const char *campo)
    {
        return d.field(QString::fromUtf8(campo)).asString();
    }
    static void gravar(platform::db::Dataset &d, const char *campo, const QVariant &valor)
    {
        ASSERT_TRUE(d.field(QString::fromUtf8(campo)).setValue(valor)) << campo;
    }

    AmbienteTeste amb;
    common::testes::InteracaoGravada &dialogos = amb.usuario;
    std::unique_ptr<dados::TDM2> dm2;
};

} // namespace fiscal::testes
