// Um exercício contábil de teste: numa pasta temporária, o plano, os lotes e as linhas
// do diário da empresa 0001 criados pelo catálogo, e jeitos curtos de gravar contas,
// lotes e linhas. O plano de exemplo tem os cinco graus, uma conta credora (a
// depreciação) debaixo de um grupo devedor e as contas do resumo do balancete.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::balancos::testes {

inline Currency reais(double v) { return Currency::fromDouble(v); }

struct ContaTeste {
    const char *codigo, *descricao;
    int grau;
    const char *natureza, *grupo;
    double saldoInicial = 0;
};

/// O plano de exemplo: ativo, passivo, despesas, receitas e o resultado.
inline const std::vector<ContaTeste> &PlanoExemplo()
{
    static const std::vector<ContaTeste> plano = {
        {"100.000-7", "ATIVO", 1, "D", ""},
        {"110.000-0", "ATIVO CIRCULANTE", 2, "D", "100.000-7"},
        {"111.000-0", "DISPONIVEL", 3, "D", "110.000-0"},
        {"111.100-0", "CAIXA E BANCOS", 4, "D", "111.000-0"},
        {"111.101-0", "CAIXA", 5, "D", "111.100-0", 1000},
        {"111.102-0", "BANCO", 5, "D", "111.100-0", 500},
        {"111.200-0", "IMOBILIZADO", 4, "D", "111.000-0"},
        {"111.201-0", "MAQUINAS", 5, "D", "111.200-0", 2000},
        {"111.202-0", "DEPRECIACAO ACUMULADA", 5, "C", "111.200-0", 300},
        {"200.000-7", "PASSIVO", 1, "C", ""},
        {"210.000-0", "PASSIVO CIRCULANTE", 2, "C", "200.000-7"},
        {"211.000-0", "OBRIGACOES", 3, "C", "210.000-0"},
        {"211.100-0", "FORNECEDORES E CAPITAL", 4, "C", "211.000-0"},
        {"211.101-0", "FORNECEDOR A", 5, "C", "211.100-0", 1000},
        {"211.102-0", "CAPITAL SOCIAL", 5, "C", "211.100-0", 2200},
        {"300.000-7", "DESPESAS", 1, "D", ""},
        {"310.000-0", "DESPESAS OPERACIONAIS", 2, "D", "300.000-7"},
        {"311.000-0", "DESPESAS GERAIS", 3, "D", "310.000-0"},
        {"311.100-0", "DESPESAS ADMINISTRATIVAS", 4, "D", "311.000-0"},
        {"311.101-0", "ALUGUEL", 5, "D", "311.100-0"},
        {"311.102-0", "DEPRECIACAO", 5, "D", "311.100-0"},
        {"400.000-7", "RECEITAS", 1, "C", ""},
        {"410.000-0", "RECEITAS OPERACIONAIS", 2, "C", "400.000-7"},
        {"411.000-0", "VENDAS", 3, "C", "410.000-0"},
        {"411.100-0", "VENDAS DE SERVICOS", 4, "C", "411.000-0"},
        {"411.101-0", "SERVICOS PRESTADOS", 5, "C", "411.100-0"},
        {"595.000-7", "RESULTADO DO EXERCICIO", 1, "C", ""},
    };
    return plano;
}

/// Uma linha do diário.
struct LinhaTeste {
    const char *conta;
    char lado;  ///< 'D' ou 'C'
    double valor;
    const char *operacao = "01";
    const char *centroCusto = "";
    const char *historico = "";
};

class ExercicioContabil {
public:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table plano{&sessao}, lotes{&sessao}, diario{&sessao};
    QString codigo = QStringLiteral("0001");
    int ano = 2010;

    void iniciar(bool comPlanoExemplo = true)
    {
        ASSERT_TRUE(pasta.isValid());
        tabelas::teste::AbrirTabelaDoCatalogo(plano, pasta.path(), "CONT.DB", codigo);
        tabelas::teste::AbrirTabelaDoCatalogo(lotes, pasta.path(), "LOTD.DB", codigo);
        tabelas::teste::AbrirTabelaDoCatalogo(diario, pasta.path(), "DIAR.DB", codigo);
        if (comPlanoExemplo)
            for (const auto &c : PlanoExemplo())
                conta(c);
    }

    PedidoSaldos pedido(const QString &centro = {}) const
    {
        PedidoSaldos p;
        p.pastaExercicio = pasta.path();
        p.codigoEmpresa = codigo;
        p.exercicio = ano;
        p.centroCusto = centro;
        return p;
    }

    void conta(const ContaTeste &c)
    {
        ASSERT_TRUE(plano.append().ok());
        plano.field(QStringLiteral("CodCta")).setValue(QString::fromUtf8(c.codigo));
        plano.field(QStringLiteral("DescrCta")).setValue(QString::fromUtf8(c.descricao));
        plano.field(QStringLiteral("GrauCta")).setValue(c.grau);
        plano.field(QStringLiteral("NatCta")).setAsString(QString::fromUtf8(c.natureza));
        plano.field(QStringLiteral("CodCtaGrupo")).setAsString(QString::fromUtf8(c.grupo));
        plano.field(QStringLiteral("SaldoInicial")).setValue(c.saldoInicial);
        ASSERT_TRUE(plano.post().ok());
    }

    /// Um lote com as suas linhas; devolve o número do lote.
    int lote(const QDate &data, const std::vector<LinhaTeste> &linhas, int formula = -1,
             const char *historicoLote = "")
    {
        int debitos = 0, creditos = 0;
        double totalD = 0, totalC = 0;
        for (const auto &l : linhas) {
            (l.lado == 'D' ? debitos : creditos)++;
            (l.lado == 'D' ? totalD : totalC) += l.valor;
        }
        if (formula < 0)
            formula = debitos == 1 && creditos == 1 ? 1 : debitos == 1 && creditos > 1 ? 2
                                                    : debitos > 1 && creditos == 1 ? 3
                                                    : debitos > 1 && creditos > 1 ? 4 : 0;
        EXPECT_TRUE(lotes.append().ok());
        lotes.field(QStringLiteral("Data")).setAsDate(data);
        lotes.field(QStringLiteral("Formula")).setValue(formula);
        lotes.field(QStringLiteral("TotalDebitos")).setValue(totalD);
        lotes.field(QStringLiteral("TotalCreditos")).setValue(totalC);
        lotes.field(QStringLiteral("Hist1")).setAsString(QString::fromUtf8(historicoLote));
        EXPECT_TRUE(lotes.post().ok());
        const int numero = static_cast<int>(lotes.field(QStringLiteral("Lote")).asInteger());
        EXPECT_TRUE(lotes.edit().ok());
        lotes.field(QStringLiteral("CodigoRelatorioGerencial")).setValue(numero);
        EXPECT_TRUE(lotes.post().ok());
        for (const auto &l : linhas)
            linha(data, numero, l);
        return numero;
    }

    void linha(const QDate &data, int numero, const LinhaTeste &l)
    {
        EXPECT_TRUE(diario.append().ok());
        diario.field(QStringLiteral("Data")).setAsDate(data);
        diario.field(QStringLiteral("Lote")).setValue(numero);
        diario.field(QStringLiteral("CodCta")).setValue(QString::fromUtf8(l.conta));
        diario.field(QStringLiteral("DebCred")).setValue(QString(QChar::fromLatin1(l.lado)));
        diario.field(l.lado == 'D' ? QStringLiteral("ValorDeb") : QStringLiteral("ValorCred")).setValue(l.valor);
        diario.field(QStringLiteral("CodOperacao")).setAsString(QString::fromUtf8(l.operacao));
        diario.field(QStringLiteral("CodgCentroCusto")).setAsString(QString::fromUtf8(l.centroCusto));
        diario.field(QStringLiteral("Hist1")).setAsString(QString::fromUtf8(l.historico));
        EXPECT_TRUE(diario.post().ok());
    }

    /// O primeiro trimestre de exemplo: aluguel em janeiro, serviço em fevereiro,
    /// pagamento ao fornecedor e depreciação em março.
    void trimestreExemplo()
    {
        lote(QDate(ano, 1, 10), {{"311.101-0", 'D', 100, "01", "", "ALUGUEL JANEIRO"},
                                 {"111.101-0", 'C', 100, "01", "", "ALUGUEL JANEIRO"}});
        lote(QDate(ano, 2, 15), {{"111.101-0", 'D', 500, "01", "", "SERVICO"},
                                 {"411.101-0", 'C', 500, "01", "", "SERVICO"}});
        lote(QDate(ano, 3, 10), {{"211.101-0", 'D', 400}, {"111.102-0", 'C', 400}});
        lote(QDate(ano, 3, 20), {{"311.102-0", 'D', 50}, {"111.202-0", 'C', 50}});
    }
};

} // namespace fiscal::balancos::testes
