// A empresa dos testes das folhas: uma raiz temporária com as tabelas do sistema e
// as da empresa 0001 criadas pelo catálogo, os dois módulos de dados de verdade
// (com as regras de gravação), as tabelas de cada folha abertas pela abertura de
// tabelas, e atalhos para cadastrar verbas, funcionários, verbas padrão e taxas.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/calculo/tests/tabelairrf2025.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "folha/movimento/aberturafolha.h"
#include "folha/movimento/folhamovimento.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>

namespace folha::movimento::testes {

namespace cf = folha::campos;

class JanelasTeste : public dados::JanelasFolha {
public:
    std::map<dados::JanelaFolha, QString> competencias;
    QString competenciaDaJanela(dados::JanelaFolha j) const override
    {
        auto it = competencias.find(j);
        return it == competencias.end() ? QString() : it->second;
    }
};

/// As respostas às perguntas do motor, em ordem; sem respostas, confirma a proposta.
class PerguntaTeste : public calculo::PerguntaCalculo {
public:
    std::deque<std::optional<QString>> respostas;
    QStringList propostas;
    std::optional<QString> perguntar(const QString &, const QString &, const QString &proposta) override
    {
        propostas << proposta;
        if (respostas.empty())
            return proposta;
        auto r = respostas.front();
        respostas.pop_front();
        return r;
    }
};

struct VerbaCadastro {
    QString codigo, descricao, pd, rotina;
    bool padrao = false;
    std::vector<QString> bases = {};  ///< campos lógicos ligados (bases e reservatórios)
    std::vector<int> mesesFora = {};  ///< meses em que a verba não é paga
};

inline QString ModeloPastaMovimento()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/folhamov-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/folhamov-XXXXXX");
}

class EmpresaMovimento {
public:
    QTemporaryDir raiz;
    dados::AmbienteFolha ambiente;
    common::testes::InteracaoGravada ui;
    JanelasTeste janelas;
    platform::db::Session sessao;
    std::unique_ptr<dados::TDM1> dm1;
    std::unique_ptr<dados::TDM2> dm2;
    std::unique_ptr<tabelas::CriacaoTabelas> criacao;
    std::unique_ptr<tabelas::AberturaTabelas> abertura;
    platform::db::Table setup{&sessao};
    calculo::ContextoCalculo ctx;
    PerguntaTeste pergunta;
    QString codigoEmpresa = QStringLiteral("0001");

    /// `modeloPasta`: o modelo da pasta temporária da raiz (QTemporaryDir); por omissão
    /// na memória, onde há.
    explicit EmpresaMovimento(const QString &codigo = QStringLiteral("0001"),
                              const QString &modeloPasta = ModeloPastaMovimento())
        : raiz(modeloPasta), codigoEmpresa(codigo)
    {
        ambiente.pastas = {raiz.filePath(QStringLiteral("Vezav")), raiz.filePath(QStringLiteral("Vezav/Dados")),
                           raiz.filePath(QStringLiteral("Fixa"))};
        ambiente.pastaDadosFiscal = raiz.filePath(QStringLiteral("Fiscal/Dados"));
        ambiente.hoje = [] { return QDate(2026, 12, 14); };
        ambiente.agora = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30)); };
        ambiente.VerComp = [](const QString &c) { return c.size() == 5 && c.at(2) == u'/'; };
        ambiente.PercVerdadeiro = [](const QString &p) { return p.size() == 6; };
        QDir().mkpath(ambiente.pastas.dados);
        QDir().mkpath(ambiente.pastas.instalacao);
        for (const char *nome : {"EMPRESAS.DB", "CONTADOR.DB", "FUNC.DB", "DEPEN.DB", "AFASTAM.DB", "SALALTR.DB",
                                 "PONTO.DB", "SOCIOS.DB", "AUTON.DB", "FOLHPROL.DB", "FOLHSERV.DB", "VERBAS.DB",
                                 "INSS.DB", "IRRF.DB", "SALFAM.DB", "SALMIN.DB", "CLASINSS.DB", "VERB.DB", "CODPVERB.DB"})
            criar(ambiente.pastas.dados, nome);
        criar(ambiente.pastas.instalacao, "SETUP.DB");
        criacao = std::make_unique<tabelas::CriacaoTabelas>(ui, ambiente.pastas);
        dm1 = std::make_unique<dados::TDM1>(sessao, ui, ambiente, janelas);
        dm2 = std::make_unique<dados::TDM2>(sessao, ui, ambiente, janelas, *dm1);
        abertura = std::make_unique<tabelas::AberturaTabelas>(
            ui, *criacao, ambiente.pastas, [this] {
                return tabelas::EmpresaFolha{dm1->CodigoEmpresa(),
                                             dm1->Empresas.isActive() && !dm1->Empresas.isEmpty()
                                                 ? dm1->Empresas.field(cf::Razao_Social).asString()
                                                 : QString()};
            });
        EXPECT_TRUE(dm1->Empresas.open().ok());
        gravar(dm1->Empresas, {{cf::Codigo, codigo}, {cf::Razao_Social, QStringLiteral("PADARIA MODELO LTDA")},
                               {cf::Endereco, QStringLiteral("RUA DAS FLORES")}, {cf::Numero, QStringLiteral("100")},
                               {cf::Bairro, QStringLiteral("CENTRO")}, {cf::Municipio, QStringLiteral("SANTOS")},
                               {cf::CGC_MF, QStringLiteral("12.345.678/0001-95")}});
        setup.setDatabaseName(ambiente.pastas.instalacao);
        setup.setTableName(QStringLiteral("SETUP.DB"));
        EXPECT_TRUE(setup.open().ok());
        gravar(setup, {{cf::Numero_Dias_Uteis, 25.0}, {cf::Numero_de_Dom_Fer, 5.0}});
        if (common::tabelas::CodigoEmpresaValido(codigo)) {
            EXPECT_TRUE(criacao->CriarTabelasEmpresa(codigo).ok());
            EXPECT_TRUE(dm2->ApontarEmpresa(codigo).ok());
        }
        ui.esquecer();
    }
    ~EmpresaMovimento()
    {
        dm2.reset();
        dm1.reset();
    }

    void criar(const QString &pasta, const char *nome)
    {
        ASSERT_TRUE(platform::db::TableFile(QDir(pasta).filePath(QString::fromLatin1(nome)))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(nome)))
                        .ok())
            << nome;
    }
    static void gravar(platform::db::Table &t, const std::vector<std::pair<QString, QVariant>> &valores)
    {
        if (!t.isActive())
            ASSERT_TRUE(t.open().ok()) << t.name().toStdString() << ": " << t.lastError().text().toStdString();
        ASSERT_TRUE(t.append().ok()) << t.name().toStdString() << ": " << t.lastError().text().toStdString();
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok()) << t.name().toStdString() << ": " << t.lastError().text().toStdString();
    }

    /// As folhas abertas: reabertas depois de um funcionário novo (a gravação de um
    /// funcionário reaponta as tabelas da empresa, que ficam fechadas).
    std::vector<AberturaFolha> abertas;
    void abrir(AberturaFolha folha)
    {
        if (std::find(abertas.begin(), abertas.end(), folha) == abertas.end())
            abertas.push_back(folha);
        const auto s = AbrirTabelasFolha(folha, *dm1, *dm2, *abertura);
        ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
        if (!dm2->Func.isActive())
            ASSERT_TRUE(dm2->Func.open().ok());
    }

    void funcionario(const QString &codigo, const QString &nome, double salario,
                     std::initializer_list<std::pair<QString, QVariant>> mais = {})
    {
        if (!dm2->Func.isActive())
            ASSERT_TRUE(dm2->Func.open().ok());
        ASSERT_TRUE(dm2->Func.append().ok());
        const std::pair<QString, QVariant> base[] = {
            {cf::Codigo_da_empresa, codigoEmpresa},    {cf::Codigo_do_funcionario, codigo},
            {cf::Nome, nome},                          {cf::Salario_Base, salario},
            {cf::Tipo_Salario, QStringLiteral("1")},   {cf::Situacao, QStringLiteral("01")},
            {cf::Data_de_admissao, QDate(2000, 1, 1)}, {cf::Horas_mensais, QStringLiteral("220")},
            {cf::Horas_diarias, QStringLiteral("8")},  {cf::Tipo_FGTS, QStringLiteral("01")},
            {cf::Optante_pelo_FGTS, true},             {cf::Cargo, QStringLiteral("PADEIRO")}};
        for (const auto &[c, v] : base)
            ASSERT_TRUE(dm2->Func.field(c).setValue(v)) << c.toStdString();
        for (const auto &[c, v] : mais)
            ASSERT_TRUE(dm2->Func.field(c).setValue(v)) << c.toStdString();
        const auto s = dm2->Func.post();
        ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
        for (AberturaFolha f : abertas)
            abrir(f);
    }

    void verba(const VerbaCadastro &v)
    {
        auto &t = dm2->Verbas;
        if (!t.isActive())
            ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(cf::Codigo_SemAcento).setAsString(v.codigo);
        t.field(cf::Descricao).setAsString(v.descricao);
        t.field(cf::Provento_Desconto).setAsString(v.pd);
        t.field(cf::Rotina_mensal).setAsString(v.rotina);
        t.field(cf::Verba_padrao).setValue(v.padrao);
        // Uma verba nova já nasce com as bases ligadas: cada teste diz as suas.
        for (const QString &b : {QString(cf::Base_para_RAIS), QString(cf::Base_para_INSS), QString(cf::Base_para_IRRF),
                                 QString(cf::Base_para_FGTS), QString(cf::Base_para_Salario_Familia),
                                 QString(cf::Base_para_13o_Salario), QString(cf::Reservatorio_01),
                                 QString(cf::Reservatorio_02), QString(cf::Reservatorio_03), QString(cf::Reservatorio_04),
                                 QString(cf::Reservatorio_05), QString(cf::Reservatorio_06), QString(cf::Reservatorio_07),
                                 QString(cf::Reservatorio_08), QString(cf::Reservatorio_09), QString(cf::Reservatorio_10)})
            t.field(b).setValue(false);
        for (const QString &b : v.bases)
            t.field(b).setValue(true);
        for (int m = 1; m <= 12; ++m) {
            const bool fora = std::find(v.mesesFora.begin(), v.mesesFora.end(), m) != v.mesesFora.end();
            t.field(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))).setValue(!fora);
        }
        const auto s = t.post();
        ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    }

    /// As verbas padrão do funcionário atual.
    void padrao(std::initializer_list<const char *> codigos)
    {
        auto &v = dm2->Verbas;
        for (const char *c : codigos) {
            const QString codigo = QString::fromLatin1(c);
            auto achou = v.locate(cf::Codigo_SemAcento, {codigo});
            ASSERT_TRUE(achou.ok() && *achou) << c;
            gravar(dm2->FunV, {{cf::Codigo_da_empresa, codigoEmpresa},
                               {cf::Codigo_do_funcionario, dm2->Func.field(cf::Codigo_do_funcionario).asString()},
                               {cf::Codigo_da_verba, codigo},
                               {cf::Descricao_da_verba, v.field(cf::Descricao).asString()},
                               {cf::Provento_Desconto, v.field(cf::Provento_Desconto).asString()}});
        }
    }

    /// Um conjunto padrão do sistema com as verbas do cadastro, gravado direto nos
    /// arquivos: os conjuntos do sistema não se gravam pelo módulo de dados.
    void conjuntoSistema(int conjunto, const QString &descricao, std::initializer_list<const char *> codigos)
    {
        platform::db::Table codp(&sessao), verb(&sessao);
        for (auto [t, nome] : {std::pair{&codp, "CODPVERB.DB"}, std::pair{&verb, "VERB.DB"}}) {
            t->setDatabaseName(ambiente.pastas.dados);
            t->setTableName(QString::fromLatin1(nome));
        }
        gravar(codp, {{cf::CodigoPadronizacaoVerba, conjunto}, {cf::DescricaoPadronizacao, descricao}});
        for (const char *c : codigos) {
            auto &v = dm2->Verbas;
            const auto achou = v.locate(cf::Codigo_SemAcento, {QString::fromLatin1(c)});
            ASSERT_TRUE(achou.ok() && *achou) << c;
            gravar(verb, {{cf::CodigoPadronizacaoVerba, conjunto},
                          {cf::Codigo_da_verba, QString::fromLatin1(c)},
                          {cf::Descricao_da_Verba, v.field(cf::Descricao).asString()},
                          {cf::Provento_Desconto, v.field(cf::Provento_Desconto).asString()},
                          {cf::RotinaMensal, v.field(cf::Rotina_mensal).asString()}});
        }
        ASSERT_TRUE(dm2->CodPVerb.refresh().ok());
        ASSERT_TRUE(dm2->Verb.refresh().ok());
    }

    /// As tabelas de 2010 (INSS 8/9/11 %, teto 3.416,54; IRRF de 2010).
    void taxas2010(const QString &comp)
    {
        gravar(dm2->TabINSS, {{cf::Competencia, comp}, {cf::INSS1, 1040.22}, {cf::Percentual1, QStringLiteral("008,00")},
                              {cf::INSS2, 1733.70}, {cf::Percentual2, QStringLiteral("009,00")}, {cf::INSS3, 3467.40},
                              {cf::Percentual3, QStringLiteral("011,00")}, {cf::INSS4, 3467.40},
                              {cf::Percentual4, QStringLiteral("011,00")}});
        irrf2010(comp);
    }
    void irrf2010(const QString &comp)
    {
        gravar(dm2->TabIRRF, {{cf::Competencia, comp},
                              {cf::Limite1, 1499.15}, {cf::Percentual1, QStringLiteral("0")}, {cf::Deducao1, 0.0},
                              {cf::Limite2, 2246.75}, {cf::Percentual2, QStringLiteral("7,5")}, {cf::Deducao2, 112.43},
                              {cf::Limite3, 2995.70}, {cf::Percentual3, QStringLiteral("15")}, {cf::Deducao3, 280.94},
                              {cf::Limite4, 3743.19}, {cf::Percentual4, QStringLiteral("22,5")}, {cf::Deducao4, 505.62},
                              {cf::Limite5, 3743.19}, {cf::Percentual5, QStringLiteral("27,5")}, {cf::Deducao5, 692.78},
                              {cf::Valor_por_dependente, 150.69}});
    }

    /// A tabela do IRRF desde 05/2025 (a faixa isenta até 2.428,80) na competência.
    void irrf2025(const QString &comp) { gravar(dm2->TabIRRF, folha::testes::LinhaIRRF2025(comp)); }

    calculo::TabelasCalculo tabelasMotor() { return TabelasDoMotor(*dm1, *dm2, &setup); }

    /// As linhas de itens gravadas no arquivo de `linhas`, lido à parte (sem os filtros
    /// dos módulos), uma por texto com a competência, o funcionário, a verba, a
    /// referência, o valor e a base, na ordem do arquivo: o que uma folha deixou gravado.
    QStringList linhasGravadas(const platform::db::Table &linhas)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(linhas.databaseName());
        t.setTableName(linhas.tableName());
        QStringList r;
        const auto aberta = t.open();
        EXPECT_TRUE(aberta.ok()) << aberta.error().text().toStdString();
        for (auto s = t.first(); aberta.ok() && !t.eof(); s = t.next())
            r << QStringList{t.field(cf::Competencia_SemAcento).asString(),
                             t.field(cf::Codigo_do_funcionario_SemAcento).asString(),
                             t.field(cf::Codigo_da_verba_SemAcento).asString(), t.field(cf::Referencia).asString(),
                             QString::number(t.field(cf::Valor).asFloat(), 'f', 4),
                             QString::number(t.field(cf::Base_de_Calculo).asFloat(), 'f', 4)}
                     .join(u' ');
        return r;
    }

    std::unique_ptr<FolhaMovimento> moldura(TipoFolha tipo, const QString &comp)
    {
        janelas.competencias[tipo == TipoFolha::Mensal ? dados::JanelaFolha::Mensal : dados::JanelaFolha::Semanal] = comp;
        auto m = std::make_unique<FolhaMovimento>(tipo, ctx, TabelasDaFolha(tipo, *dm1, *dm2), tabelasMotor(), ui,
                                                  pergunta);
        const auto s = m->AplicarCompetencia(comp);
        EXPECT_TRUE(s.ok()) << s.error().text().toStdString();
        return m;
    }
};

} // namespace folha::movimento::testes
