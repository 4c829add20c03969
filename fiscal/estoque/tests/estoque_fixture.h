// Um exercício de teste para o estoque: uma pasta de dados temporária com as tabelas
// do sistema (empresa, fornecedores, modelos de nota, unidades, preferências e o
// resumo do inventário), a pasta do exercício 2011 com o RCPE, o cadastro de itens
// e o inventário da empresa 0001, a pasta de 2010 para o ano anterior, e o segundo
// módulo de dados apontado para tudo, com as suas regras de gravação.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/regras/ambienteregras.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace fiscal::estoque::testes {

namespace cpt = fiscal::campos;

class ExercicioEstoque {
public:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    common::testes::InteracaoGravada usuario;
    platform::db::Table empresas{&sessao}, fornecedores{&sessao}, modelos{&sessao}, unidades{&sessao},
        preferencias{&sessao}, resumo{&sessao};
    std::unique_ptr<dados::TDM2> dm2;
    QString exercicio = QStringLiteral("2011");
    QString codigo = QStringLiteral("0001");

    QString pastaExercicio() const { return pasta.path() + QStringLiteral("/2011"); }
    QString pastaAnterior() const { return pasta.path() + QStringLiteral("/2010"); }

    /// Cria a tabela do catálogo em `onde`; devolve o nome do arquivo.
    QString criar(const QString &onde, const char *catalogo)
    {
        return tabelas::teste::CriarTabelaDoCatalogo(onde, catalogo, codigo);
    }

    void abrir(platform::db::Table &t, const QString &onde, const char *catalogo)
    {
        tabelas::teste::AbrirTabelaDoCatalogo(t, onde, catalogo, codigo);
    }

    static void linha(platform::db::Dataset &t, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            t.field(campo).setValue(valor);
        const auto s = t.post();
        ASSERT_TRUE(s.ok()) << s.error().message.toStdString();
    }

    void iniciar()
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("2011")));
        ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("2010")));
        abrir(empresas, pasta.path(), "EMPRESA2.DB");
        abrir(fornecedores, pasta.path(), "FORNECED.DB");
        abrir(modelos, pasta.path(), "NFMOD.DB");
        abrir(unidades, pasta.path(), "UNDDMDDA.DB");
        abrir(preferencias, pasta.path(), "SETUP.DB");
        abrir(resumo, pasta.path(), "INVERESU.DB");
        linha(empresas, {{cpt::Codigo, codigo},
                         {cpt::Razao_Social, QStringLiteral("COMERCIO ESTOQUE LTDA")},
                         {cpt::CGC_MF, QStringLiteral("11.222.333/0001-81")},
                         {cpt::Inscricao_Estadual, QStringLiteral("110.042.490.114")},
                         {cpt::UF, QStringLiteral("SP")},
                         {cpt::Contribuinte_do_ICMS, true}});
        linha(modelos, {{cpt::Especie_SemAcento, QStringLiteral("NF")}, {cpt::Modelo, QStringLiteral("01")}});
        linha(modelos, {{cpt::Especie_SemAcento, QStringLiteral("NFC")}, {cpt::Modelo, QStringLiteral("02")}});
        for (const char *u : {"UN", "CX", "KG"})
            linha(unidades, {{cpt::UnddMdda, QString::fromLatin1(u)}, {cpt::UnddMddaAltv, QString::fromLatin1(u)},
                             {cpt::FtorCnvs, 1.0}});
        linha(unidades, {{cpt::UnddMdda, QStringLiteral("CX")}, {cpt::UnddMddaAltv, QStringLiteral("UN")},
                         {cpt::FtorCnvs, 12.0}});
        linha(preferencias, {{cpt::Especie_Entradas, QStringLiteral("NF")}, {cpt::Serie_Entradas, QStringLiteral("01")}});

        dm2 = std::make_unique<dados::TDM2>(ambiente(), &sessao);
        dm2->LigarPrimeiroModulo(&empresas, &fornecedores);
        criar(pastaExercicio(), "RCPE.DB");
        criar(pastaExercicio(), "ITEM.DB");
        criar(pastaExercicio(), "INVE.DB");
        ASSERT_TRUE(dm2->ApontarEmpresa(pastaExercicio(), pasta.path(), codigo).ok());
        for (platform::db::Table *t : {&dm2->Itens, &dm2->RCPE, &dm2->Inventario})
            ASSERT_TRUE(t->open().ok()) << t->name().toStdString();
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
        return a;
    }

    /// Um item do cadastro, gravado sem as regras do cadastro (o ID vem do contador).
    qint64 item(const QString &codigoItem, const QString &descricao, double precoCompra, const QString &unidade = QStringLiteral("UN"))
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastaExercicio());
        t.setTableName(dm2->Itens.tableName());
        EXPECT_TRUE(t.open().ok());
        linha(t, {{cpt::CodgItem, codigoItem},
                  {cpt::DscrItem, descricao},
                  {cpt::Undd, unidade},
                  {cpt::PrcoUntrCmpr, precoCompra},
                  {cpt::CVFIcmsVnda, QStringLiteral("1")},
                  {cpt::CVFIpiVnda, QStringLiteral("3")},
                  {cpt::CVFIcmsCmpr, QStringLiteral("3")},
                  {cpt::CVFIpiCmpr, QStringLiteral("3")},
                  {cpt::AliqIcmsVnda, 18.0}});
        const qint64 id = t.field(cpt::ID).asInteger();
        EXPECT_TRUE(dm2->Itens.refresh().ok());
        return id;
    }
};

} // namespace fiscal::estoque::testes
