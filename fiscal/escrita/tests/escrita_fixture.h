// Um exercício de teste para os lançamentos: uma pasta temporária com as tabelas da
// empresa 0001 criadas vazias pelo catálogo, o segundo módulo de dados apontado para
// elas (com as suas regras de gravação), as tabelas do sistema que os lançamentos
// consultam (empresa, fornecedores, modelos de nota, CFOP, preferências) e alguns
// cadastros: os modelos NF (01), NFC (02) e CTRC (08), os CFOP 1102, 2102, 5102,
// 6102 e 1202 e um cliente.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/escrita/lancamentolivro.h"
#include "fiscal/regras/ambienteregras.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace fiscal::escrita::testes {

namespace cpt = fiscal::campos;

class ExercicioEscrita {
public:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    common::testes::InteracaoGravada usuario;
    platform::db::Table empresas{&sessao}, fornecedores{&sessao}, modelos{&sessao}, novoCfop{&sessao},
        cfopAntigo{&sessao}, preferencias{&sessao}, unidades{&sessao};
    std::unique_ptr<dados::TDM2> dm2;
    QString exercicio = QStringLiteral("2010");
    QString codigo = QStringLiteral("0001");

    void criar(const char *catalogo) { tabelas::teste::CriarTabelaDoCatalogo(pasta.path(), catalogo, codigo); }

    void abrirSistema(platform::db::Table &tabela, const char *catalogo)
    {
        criar(catalogo);
        tabela.setDatabaseName(pasta.path());
        tabela.setTableName(QString::fromUtf8(catalogo));
        ASSERT_TRUE(tabela.open().ok()) << catalogo;
    }

    /// Grava uma linha em `t` com os pares campo/valor.
    static void linha(platform::db::Table &t, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            t.field(campo).setValue(valor);
        ASSERT_TRUE(t.post().ok()) << t.name().toStdString();
    }

    void iniciar()
    {
        ASSERT_TRUE(pasta.isValid());
        MemoriaDoLivro(Livro::Saidas) = {};
        MemoriaDoLivro(Livro::Entradas) = {};
        abrirSistema(empresas, "EMPRESA2.DB");
        abrirSistema(fornecedores, "FORNECED.DB");
        abrirSistema(modelos, "NFMOD.DB");
        abrirSistema(novoCfop, "NOVOCFOP.DB");
        abrirSistema(cfopAntigo, "CFOP.DB");
        abrirSistema(preferencias, "SETUP.DB");
        abrirSistema(unidades, "UNDDMDDA.DB");
        linha(empresas, {{cpt::Codigo, codigo},
                         {cpt::Razao_Social, QStringLiteral("COMERCIO TESTE LTDA")},
                         {cpt::CGC_MF, QStringLiteral("11.222.333/0001-81")},
                         {cpt::UF, QStringLiteral("SP")},
                         {cpt::Contribuinte_do_ICMS, true},
                         {cpt::Tipo_de_empresa, QStringLiteral("1")},
                         {cpt::SN_AnexoPrincipal, QStringLiteral("01")}});
        linha(modelos, {{cpt::Especie_SemAcento, QStringLiteral("NF")}, {cpt::Modelo, QStringLiteral("01")}});
        linha(modelos, {{cpt::Especie_SemAcento, QStringLiteral("NFC")}, {cpt::Modelo, QStringLiteral("02")}});
        linha(modelos, {{cpt::Especie_SemAcento, QStringLiteral("CTRC")}, {cpt::Modelo, QStringLiteral("08")}});
        for (const char *c : {"1102", "2102", "5102", "6102", "1202"})
            linha(novoCfop, {{cpt::CFOP, QString::fromLatin1(c)}});
        linha(preferencias, {{cpt::Especie_Saidas, QStringLiteral("NF")},
                             {cpt::Serie_Saidas, QStringLiteral("01")},
                             {cpt::Especie_Entradas, QStringLiteral("NF")},
                             {cpt::Serie_Entradas, QStringLiteral("01")},
                             {cpt::Reducao_BC_ICMS_1, QStringLiteral("33,33")}});
        linha(fornecedores, {{cpt::CGC, QStringLiteral("11.222.333/0001-81")},
                             {cpt::Razao_Social, QStringLiteral("CLIENTE PAULISTA LTDA")},
                             {cpt::Inscricao_Estadual, QStringLiteral("110.042.490.114")},
                             {cpt::Estado, QStringLiteral("SP")},
                             {cpt::FornMEouEPP, QStringLiteral("10")}});

        dm2 = std::make_unique<dados::TDM2>(ambiente(), &sessao);
        dm2->LigarPrimeiroModulo(&empresas, &fornecedores);
        for (const auto &r : dm2->Tabelas())
            criar(r.catalogo.toUtf8().constData());
        ASSERT_TRUE(dm2->ApontarEmpresa(pasta.path(), pasta.path(), codigo).ok());
        for (platform::db::Table *t : {&dm2->Saidas, &dm2->SaidasAliq, &dm2->Entradas, &dm2->EntradasAliq})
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

    ConjuntosLancamento conjuntos(Livro livro)
    {
        ConjuntosLancamento c;
        c.livro = livro;
        c.notas = livro == Livro::Saidas ? &dm2->Saidas : &dm2->Entradas;
        c.mesmaNota = livro == Livro::Saidas ? &dm2->SaidasAliq : &dm2->EntradasAliq;
        c.modelos = &modelos;
        c.novoCfop = &novoCfop;
        c.cfopAntigo = &cfopAntigo;
        c.fornecedores = &fornecedores;
        c.empresas = &empresas;
        c.preferencias = &preferencias;
        c.exercicio = [this] { return exercicio; };
        return c;
    }

    /// Muda um campo da empresa atual.
    void empresa(const QString &campo, const QVariant &valor)
    {
        ASSERT_TRUE(empresas.edit().ok());
        empresas.field(campo).setValue(valor);
        ASSERT_TRUE(empresas.post().ok());
    }
    void preferencia(const QString &campo, const QVariant &valor)
    {
        ASSERT_TRUE(preferencias.edit().ok());
        preferencias.field(campo).setValue(valor);
        ASSERT_TRUE(preferencias.post().ok());
    }
};

} // namespace fiscal::escrita::testes
