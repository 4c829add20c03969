// A empresa dos testes dos motores: as tabelas da folha criadas pelo catálogo numa
// pasta temporária (as do sistema e as da empresa 0001), abertas, com os atalhos
// para cadastrar verbas, funcionários, tabelas de taxas e linhas de folha, e a
// pergunta respondida de um roteiro.
#pragma once

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/camposfolha.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/calculo/tests/tabelairrf2025.h"
#include "folha/tabelas/criacaotabelas.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/tests/raizmodelo.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace folha::calculo::testes {

namespace cf = folha::campos;
using platform::db::Table;

/// As respostas às perguntas do motor, em ordem; sem respostas na fila, a pergunta
/// é confirmada com o texto proposto.
class PerguntaRoteiro : public PerguntaCalculo {
public:
    struct Chamada {
        QString titulo, enunciado, proposta;
        LinhaPerguntada linha = {};
    };
    std::deque<std::optional<QString>> respostas;
    std::vector<Chamada> chamadas;

    PerguntaRoteiro &digitar(const QString &t) { respostas.emplace_back(t); return *this; }
    PerguntaRoteiro &cancelar() { respostas.emplace_back(std::nullopt); return *this; }

    std::optional<QString> perguntarLinha(const LinhaPerguntada &linha, const QString &titulo,
                                          const QString &enunciado, const QString &proposta) override
    {
        auto r = perguntar(titulo, enunciado, proposta);
        chamadas.back().linha = linha;
        return r;
    }
    std::optional<QString> perguntar(const QString &titulo, const QString &enunciado, const QString &proposta) override
    {
        chamadas.push_back({titulo, enunciado, proposta});
        if (respostas.empty())
            return proposta;
        auto r = respostas.front();
        respostas.pop_front();
        return r;
    }
};

/// Um item do cadastro de verbas para os testes.
struct VerbaTeste {
    QString codigo, descricao, pd = QStringLiteral("P"), rotina;
    QString percentual = {}, tabela = {}, incidir = {};
    std::vector<int> reservatorios = {};
    bool inss = false, irrf = false, fgts = false, salarioFamilia = false, padrao = false;
    double fixo = 0;
};

struct FuncionarioTeste {
    QString codigo = QStringLiteral("0001");
    double salario = 3000;
    QString tipo = QStringLiteral("1");
    QString situacao = QStringLiteral("01");
    QDate admissao = QDate(2000, 1, 1);
    QDate demissao = {};
    QString horasMensais = QStringLiteral("220");
    QString horasDiarias = QStringLiteral("8");
    double dependentes = 0;
    QString tipoFgts = QStringLiteral("01");
    QString ocorrenciaFgts = QString();
    bool optanteFgts = true;
    double cotaSalarioFamilia = 0;
};

/// Pasta temporária em memória quando há uma (as gravações com sincronismo de disco
/// tornariam cada teste lento), senão a do sistema.
inline QString ModeloPastaTemporaria()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/folhacalculo-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/folhacalculo-XXXXXX");
}

class FolhaTeste {
public:
    QTemporaryDir raiz{ModeloPastaTemporaria()};
    folha::tabelas::PastasFolha pastas{raiz.filePath(QStringLiteral("Vezav")), raiz.filePath(QStringLiteral("Vezav/Dados")),
                                       raiz.filePath(QStringLiteral("Fixa/Dados"))};
    common::testes::InteracaoGravada ui;
    platform::db::Session sessao;
    Table Paga{&sessao}, Pg{&sessao}, PagF{&sessao}, PagQ{&sessao}, PagC{&sessao}, PgF2{&sessao}, PgF{&sessao},
        PagR{&sessao}, PgR{&sessao}, PagD{&sessao}, PgD2{&sessao}, PagN{&sessao}, Verbas{&sessao}, Func{&sessao},
        Empresas{&sessao}, SalAltr{&sessao}, Depen{&sessao}, INSS{&sessao}, IRRF{&sessao}, SalFam{&sessao},
        SalMin{&sessao}, Setup{&sessao}, Feri{&sessao}, Resc{&sessao}, Ponto{&sessao};
    ContextoCalculo ctx;
    JanelaCalculo janela;
    PerguntaRoteiro pergunta;

    FolhaTeste()
    {
        // As tabelas vazias são criadas pelo catálogo uma vez e copiadas para cada teste.
        platform::settings::testes::copiarPasta(modelo(), raiz.path());
        abrir(Verbas, pastas.dados, QStringLiteral("VERBAS.DB"));
        abrir(Func, pastas.dados, QStringLiteral("FUNC.DB"));
        abrir(Empresas, pastas.dados, QStringLiteral("EMPRESAS.DB"));
        abrir(SalAltr, pastas.dados, QStringLiteral("SALALTR.DB"));
        abrir(Depen, pastas.dados, QStringLiteral("DEPEN.DB"));
        abrir(INSS, pastas.dados, QStringLiteral("INSS.DB"));
        abrir(IRRF, pastas.dados, QStringLiteral("IRRF.DB"));
        abrir(SalFam, pastas.dados, QStringLiteral("SALFAM.DB"));
        abrir(SalMin, pastas.dados, QStringLiteral("SALMIN.DB"));
        abrir(Ponto, pastas.dados, QStringLiteral("PONTO.DB"));
        abrir(Setup, pastas.instalacao, QStringLiteral("SETUP.DB"));
        abrirEmpresa(Paga, QStringLiteral("PAGA"));
        abrirEmpresa(Pg, QStringLiteral("PAGA"));
        abrirEmpresa(PagF, QStringLiteral("PAGF"));
        abrirEmpresa(PagQ, QStringLiteral("PAGQ"));
        abrirEmpresa(PagC, QStringLiteral("PAGC"));
        abrirEmpresa(PgF2, QStringLiteral("PGF2"));
        abrirEmpresa(PgF, QStringLiteral("PAGF"));
        abrirEmpresa(PagR, QStringLiteral("PAGR"));
        abrirEmpresa(PgR, QStringLiteral("PAGR"));
        abrirEmpresa(PagD, QStringLiteral("PAGD"));
        abrirEmpresa(PgD2, QStringLiteral("PGD2"));
        abrirEmpresa(PagN, QStringLiteral("PAGN"));
        abrirEmpresa(Feri, QStringLiteral("FERI"));
        abrirEmpresa(Resc, QStringLiteral("RESC"));
        // As linhas de cada folha seguem o funcionário atual.
        for (Table *t : {&Paga, &PagQ, &PgF2, &PagR, &PagD, &PgD2})
            EXPECT_TRUE(t->setMasterSource(&Func, cf::Codigo_do_funcionario, cf::Codigo_do_funcionario_SemAcento).ok());
        inserir(Empresas, {{cf::Codigo, QStringLiteral("0001")}});
        inserir(Setup, {{cf::Numero_Dias_Uteis, 25.0}, {cf::Numero_de_Dom_Fer, 5.0}});
        janela.PanelCompetencia = QStringLiteral("01/10");
    }

    /// A pasta com as tabelas vazias, criada na primeira vez.
    static QString modelo()
    {
        static QTemporaryDir dir{ModeloPastaTemporaria()};
        static bool criada = false;
        if (!criada) {
            criada = true;
            const QString instalacao = dir.filePath(QStringLiteral("Vezav"));
            const QString dados = dir.filePath(QStringLiteral("Vezav/Dados"));
            const QString empresa = dir.filePath(QStringLiteral("Vezav/Dados/0001"));
            common::testes::InteracaoGravada ui;
            folha::tabelas::CriacaoTabelas c{ui, {instalacao, dados, dir.filePath(QStringLiteral("Fixa"))}};
            auto criar = [&c](const QString &pasta, const QString &modeloNome, const QString &arquivo) {
                QDir().mkpath(pasta);
                c.CarregarEstrutura(modeloNome);
                EXPECT_TRUE(c.CriarTabela(QDir(pasta).filePath(arquivo))) << arquivo.toStdString();
            };
            for (const char *t : {"VERBAS.DB", "FUNC.DB", "EMPRESAS.DB", "SALALTR.DB", "DEPEN.DB", "INSS.DB", "IRRF.DB",
                                  "SALFAM.DB", "SALMIN.DB", "PONTO.DB"})
                criar(dados, QString::fromLatin1(t), QString::fromLatin1(t));
            criar(instalacao, QStringLiteral("SETUP.DB"), QStringLiteral("SETUP.DB"));
            for (const char *p : {"PAGA", "PAGF", "PAGQ", "PAGC", "PGF2", "PAGR", "PAGD", "PGD2", "PAGN", "FERI", "RESC"})
                criar(empresa, QString::fromLatin1(p) + QStringLiteral(".DB"),
                      QString::fromLatin1(p) + QStringLiteral("0001.DB"));
        }
        return dir.path();
    }

    QString empresa() const { return QDir(pastas.dados).filePath(QStringLiteral("0001")); }

    void abrir(Table &t, const QString &pasta, const QString &arquivo)
    {
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        const auto s = t.open();
        ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    }
    void abrirEmpresa(Table &t, const QString &prefixo) { abrir(t, empresa(), prefixo + QStringLiteral("0001.DB")); }

    static void inserir(Table &t, const std::vector<std::pair<QString, QVariant>> &valores)
    {
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        const auto s = t.post();
        ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    }

    void verba(const VerbaTeste &v)
    {
        static const common::tabelas::NomeCampo res[10] = {
            cf::Reservatorio_01, cf::Reservatorio_02, cf::Reservatorio_03, cf::Reservatorio_04, cf::Reservatorio_05,
            cf::Reservatorio_06, cf::Reservatorio_07, cf::Reservatorio_08, cf::Reservatorio_09, cf::Reservatorio_10};
        std::vector<std::pair<QString, QVariant>> c = {
            {cf::Codigo_SemAcento, v.codigo}, {cf::Descricao, v.descricao}, {cf::Provento_Desconto, v.pd},
            {cf::Rotina_mensal, v.rotina}, {cf::Percentual_Informacoes, v.percentual}, {cf::Codigo_da_Tabela, v.tabela},
            {cf::Incidir_s_reservatorio, v.incidir}, {cf::Base_para_INSS, v.inss}, {cf::Base_para_IRRF, v.irrf},
            {cf::Base_para_FGTS, v.fgts}, {cf::Base_para_Salario_Familia, v.salarioFamilia},
            {cf::Verba_padrao, v.padrao}, {cf::ValorFixo, v.fixo}};
        for (int r : v.reservatorios)
            c.push_back({res[r - 1], true});
        inserir(Verbas, c);
    }

    void funcionario(const FuncionarioTeste &f)
    {
        inserir(Func, {{cf::Codigo_da_empresa, QStringLiteral("0001")}, {cf::Codigo_do_funcionario, f.codigo},
                       {cf::Salario_Base, f.salario}, {cf::Tipo_Salario, f.tipo}, {cf::Situacao, f.situacao},
                       {cf::Data_de_admissao, f.admissao}, {cf::Data_de_demissao, f.demissao},
                       {cf::Horas_mensais, f.horasMensais}, {cf::Horas_diarias, f.horasDiarias},
                       {cf::Numero_de_dependentes, f.dependentes}, {cf::Tipo_FGTS, f.tipoFgts},
                       {cf::OcorrenciaFgts, f.ocorrenciaFgts}, {cf::Optante_pelo_FGTS, f.optanteFgts},
                       {cf::Cota_Salario_Familia, f.cotaSalarioFamilia}});
    }

    /// Uma linha de folha em `t` (a descrição é a do código).
    void linha(Table &t, const QString &verba, const QString &rotina, const QString &referencia = {},
               QVariant valor = {}, const QString &funcionario = QStringLiteral("0001"), QString comp = {})
    {
        if (comp.isEmpty())
            comp = janela.PanelCompetencia;
        std::vector<std::pair<QString, QVariant>> c = {
            {cf::Competencia_SemAcento, comp}, {cf::Codigo_do_funcionario_SemAcento, funcionario},
            {cf::Codigo_da_verba_SemAcento, verba}, {cf::Descricao_da_verba, QString(QStringLiteral("VERBA ") + verba)},
            {cf::Codigo_rotina_mensal, rotina}, {cf::Referencia, referencia}, {cf::Valor, valor}};
        inserir(t, c);
    }

    void inss(const QString &comp, double l1, const QString &p1, double l2, const QString &p2, double l3,
              const QString &p3, double l4, const QString &p4)
    {
        inserir(INSS, {{cf::Competencia, comp}, {cf::INSS1, l1}, {cf::Percentual1, p1}, {cf::INSS2, l2},
                       {cf::Percentual2, p2}, {cf::INSS3, l3}, {cf::Percentual3, p3}, {cf::INSS4, l4},
                       {cf::Percentual4, p4}});
    }
    /// As faixas do INSS de 2010 (8 / 9 / 11 %, teto 3.416,54).
    void inss2010(const QString &comp)
    {
        inss(comp, 1040.22, QStringLiteral("8"), 1733.70, QStringLiteral("9"), 3467.40, QStringLiteral("11"),
             3467.40, QStringLiteral("11"));
    }
    /// As faixas do IRRF de 2010.
    void irrf2010(const QString &comp)
    {
        inserir(IRRF, {{cf::Competencia, comp},
                       {cf::Limite1, 1499.15}, {cf::Percentual1, QStringLiteral("0")}, {cf::Deducao1, 0.0},
                       {cf::Limite2, 2246.75}, {cf::Percentual2, QStringLiteral("7,5")}, {cf::Deducao2, 112.43},
                       {cf::Limite3, 2995.70}, {cf::Percentual3, QStringLiteral("15")}, {cf::Deducao3, 280.94},
                       {cf::Limite4, 3743.19}, {cf::Percentual4, QStringLiteral("22,5")}, {cf::Deducao4, 505.62},
                       {cf::Limite5, 3743.19}, {cf::Percentual5, QStringLiteral("27,5")}, {cf::Deducao5, 692.78},
                       {cf::Valor_por_dependente, 150.69}});
    }
    void salfam(const QString &comp, double l1, double s1, double l2, double s2)
    {
        inserir(SalFam, {{cf::Competencia, comp}, {cf::Limite1, l1}, {cf::Salario1, s1}, {cf::Limite2, l2},
                         {cf::Salario2, s2}});
    }

    TabelasCalculo tabelas()
    {
        TabelasCalculo t;
        t.Paga = &Paga;
        t.PagQ = &PagQ;
        t.PgF2 = &PgF2;
        t.PagR = &PagR;
        t.Pg = &Pg;
        t.PgF = &PgF;
        t.PgR = &PgR;
        t.PagF = &PagF;
        t.PagaMensal = &Pg;
        t.PagC = &PagC;
        t.Verbas = &Verbas;
        t.Func = &Func;
        t.Empresas = &Empresas;
        t.SalAltr = &SalAltr;
        t.Dependentes = &Depen;
        t.TabINSS = &INSS;
        t.TabIRRF = &IRRF;
        t.TabSalFam = &SalFam;
        t.TabSalMin = &SalMin;
        t.Setup = &Setup;
        t.CFerias = &Feri;
        t.Adiantamento = &PagN;
        t.PontoEletronico = &Ponto;
        t.Rescisao = &Resc;
        t.Adian13 = &PagD;
        t.Adian13Ferias = &PgF;
        return t;
    }
    /// As tabelas da folha do 13º: a 1ª parcela em PagD, a 2ª em PgD2.
    TabelasCalculo tabelasDecimo(bool segunda)
    {
        TabelasCalculo t = tabelas();
        t.Paga = segunda ? &PgD2 : &PagD;
        t.Pg = t.Paga;
        return t;
    }
    /// A tabela do IRRF desde 05/2025 (a faixa isenta até 2.428,80) na competência.
    void irrf2025(const QString &comp) { inserir(IRRF, folha::testes::LinhaIRRF2025(comp)); }

    /// As linhas de `t` do funcionário atual: (verba, referência, valor, base).
    struct LinhaLida {
        QString verba, referencia;
        double valor = 0, base = 0;
    };
    std::vector<LinhaLida> linhas(Table &t)
    {
        std::vector<LinhaLida> r;
        EXPECT_TRUE(t.refresh().ok());
        for (auto s = t.first(); !t.eof(); s = t.next())
            r.push_back({t.field(cf::Codigo_da_verba_SemAcento).asString(), t.field(cf::Referencia).asString(),
                         t.field(cf::Valor).asFloat(), t.field(cf::Base_de_Calculo).asFloat()});
        return r;
    }
    LinhaLida linhaDe(Table &t, const QString &verba)
    {
        for (const auto &l : linhas(t))
            if (l.verba == verba)
                return l;
        ADD_FAILURE() << "sem a verba " << verba.toStdString();
        return {};
    }
    /// Posiciona `t` na linha da verba.
    void irPara(Table &t, const QString &verba)
    {
        auto r = t.locate(cf::Codigo_da_verba_SemAcento, {verba});
        ASSERT_TRUE(r.ok() && *r) << verba.toStdString();
    }
};

} // namespace folha::calculo::testes
