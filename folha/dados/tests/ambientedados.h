// O ambiente dos testes dos módulos de dados da folha: uma raiz temporária com as
// pastas do programa, as tabelas do sistema criadas pelo catálogo, as janelas
// simuladas (que dizem se estão abertas, anotam o que o módulo lhes pede e mostram
// a competência de cada folha) e os dois módulos de dados.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace folha::dados::testes {

class JanelasSimuladas : public JanelasFolha {
public:
    bool empresaAberta = false, funcionarioAberto = false;
    QStringList pedidos;
    std::map<JanelaFolha, QString> competencias;
    bool cadastroEmpresaAberto() const override { return empresaAberta; }
    void liberarCodigoEmpresa(bool livre) override { pedidos << (livre ? QStringLiteral("empresa livre") : QStringLiteral("empresa travada")); }
    void andamentoExclusaoEmpresa(int) override {}
    bool cadastroFuncionarioAberto() const override { return funcionarioAberto; }
    void mostrarPrimeiraPaginaFuncionario() override { pedidos << QStringLiteral("primeira página"); }
    void liberarCodigoFuncionario(bool livre) override
    {
        pedidos << (livre ? QStringLiteral("funcionário livre") : QStringLiteral("funcionário travado"));
    }
    QString competenciaDaJanela(JanelaFolha j) const override
    {
        auto it = competencias.find(j);
        return it == competencias.end() ? QString() : it->second;
    }
};

class AmbienteDados : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        ambiente.pastas = {raiz.filePath(QStringLiteral("Vezav")), raiz.filePath(QStringLiteral("Vezav/Dados")),
                           raiz.filePath(QStringLiteral("Fixa"))};
        ambiente.pastaDadosFiscal = raiz.filePath(QStringLiteral("DuroDazu/Dados"));
        ambiente.hoje = [] { return QDate(2026, 12, 14); };
        ambiente.inicioCompetencia = [this] { return inicioCompetencia; };
        ambiente.agora = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30)); };
        ambiente.VerComp = [this](const QString &c) {
            if (c.size() == 5 && c.at(2) == u'/')
                return true;
            ui.mensagem(QStringLiteral("competência inválida: ") + c);
            return false;
        };
        ambiente.PercVerdadeiro = [this](const QString &p) {
            if (p.size() == 6)
                return true;
            ui.mensagem(QStringLiteral("percentual inválido: ") + p);
            return false;
        };
        ambiente.SalarioBaseUltimo = [] { return platform::text::Currency::fromDouble(2500.0); };
        QDir().mkpath(ambiente.pastas.dados);
        QDir().mkpath(ambiente.pastas.instalacao);
        for (const char *nome : {"EMPRESAS.DB", "CONTADOR.DB", "FUNC.DB", "DEPEN.DB", "AFASTAM.DB", "SALALTR.DB",
                                 "GRFC.DB", "PONTO.DB", "SOCIOS.DB", "AUTON.DB", "FOLHPROL.DB", "FOLHSERV.DB",
                                 "RET11.DB", "CRPIRRF.DB", "SEFIPADI.DB", "VERBAS.DB", "CODPVERB.DB", "VERB.DB",
                                 "INSS.DB", "IRRF.DB", "LOTD.DB", "DIAR.DB", "MENUUSR1.DB", "MENUUSR2.DB",
                                 "RLTRTXT.DB", "CADSIND.DB", "CTRCED.DB", "ITGRCTBL.DB"})
            criar(nome);
        dm1 = std::make_unique<TDM1>(sessao, ui, ambiente, janelas);
        dm2 = std::make_unique<TDM2>(sessao, ui, ambiente, janelas, *dm1);
    }
    void TearDown() override
    {
        dm2.reset();
        dm1.reset();
    }
    void criar(const char *nome)
    {
        ASSERT_TRUE(platform::db::TableFile(QDir(ambiente.pastas.dados).filePath(QString::fromLatin1(nome)))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(nome)))
                        .ok())
            << nome;
    }
    /// Uma empresa gravada e posta como atual.
    void novaEmpresa(const QString &codigo, const QString &razao)
    {
        if (!dm1->Empresas.isActive())
            ASSERT_TRUE(dm1->Empresas.open().ok());
        ASSERT_TRUE(dm1->Empresas.append().ok());
        dm1->Empresas.field(folha::campos::Codigo).setAsString(codigo);
        dm1->Empresas.field(folha::campos::Razao_Social).setAsString(razao);
        ASSERT_TRUE(dm1->Empresas.post().ok()) << dm1->Empresas.lastError().text().toStdString();
    }
    /// As tabelas da empresa `codigo` na sua pasta.
    void tabelasDaEmpresa(const QString &codigo)
    {
        folha::tabelas::CriacaoTabelas criacao(ui, ambiente.pastas);
        ASSERT_TRUE(criacao.CriarTabelasEmpresa(codigo).ok());
        ui.esquecer();
    }
    /// A empresa 0001 ("Padaria Modelo Ltda") com as suas tabelas, apontada no módulo
    /// das tabelas da empresa.
    void empresaModelo()
    {
        novaEmpresa(QStringLiteral("0001"), QStringLiteral("Padaria Modelo Ltda"));
        tabelasDaEmpresa(QStringLiteral("0001"));
        ASSERT_TRUE(dm2->ApontarEmpresa(QStringLiteral("0001")).ok());
    }
    /// Quantas linhas de `arquivo` (na pasta de dados, ou em `pasta`) têm `valor` em `campo`.
    qint64 linhasCom(const QString &arquivo, const QString &campo, const QString &valor, const QString &pasta = {})
    {
        platform::db::Session outra;
        platform::db::Table t(&outra);
        t.setDatabaseName(pasta.isEmpty() ? ambiente.pastas.dados : pasta);
        t.setTableName(arquivo);
        if (!t.open())
            return -1;
        qint64 n = 0;
        for (auto s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next())
            n += t.field(campo).asString().trimmed() == valor ? 1 : 0;
        return n;
    }
    void gravar(platform::db::Table &t, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        if (!t.isActive())
            ASSERT_TRUE(t.open().ok()) << t.name().toStdString() << ": " << t.lastError().text().toStdString();
        ASSERT_TRUE(t.append().ok()) << t.name().toStdString() << ": " << t.lastError().text().toStdString();
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok()) << t.name().toStdString() << ": " << t.lastError().text().toStdString();
    }

    QTemporaryDir raiz;
    AmbienteFolha ambiente;
    /// O primeiro dia da competência que os módulos veem; inválida: hoje.
    QDate inicioCompetencia;
    common::testes::InteracaoGravada ui;
    JanelasSimuladas janelas;
    platform::db::Session sessao;
    std::unique_ptr<TDM1> dm1;
    std::unique_ptr<TDM2> dm2;
};

} // namespace folha::dados::testes
