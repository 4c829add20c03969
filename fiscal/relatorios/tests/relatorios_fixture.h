// Um exercício de teste para os relatórios: uma pasta temporária com as tabelas da
// empresa 0001 criadas vazias pelo catálogo, a consulta sobre a pasta e jeitos
// curtos de gravar notas e meses.
#pragma once

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/plain/currency.h"
#include "platform/report/exports.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::relatorios::testes {

namespace cpt = fiscal::campos;
using platform::text::Currency;

inline Currency reais(double v) { return Currency::fromDouble(v); }

/// Uma nota dos livros com os campos que os relatórios leem.
struct NotaRel {
    QDate data;
    QString nota, cnpj, cfop, uf = QStringLiteral("SP"), especie = QStringLiteral("NF");
    double contabil = 0, base = 0, icms = 0, isentas = 0, outras = 0;
    double bcST = 0, icmsST = 0, bcAT = 0, icmsAT = 0;
};

class ExercicioRelatorios {
public:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Query consulta{&sessao};
    QString codigo = QStringLiteral("0001");

    /// Cria a tabela do catálogo na pasta e a abre em `t`.
    void criar(platform::db::Table &t, const char *catalogo)
    {
        ASSERT_TRUE(pasta.isValid());
        tabelas::teste::AbrirTabelaDoCatalogo(t, pasta.path(), catalogo, codigo);
    }

    static void gravarNota(platform::db::Table &t, const NotaRel &n, bool livroEntradas = true)
    {
        ASSERT_TRUE(t.append().ok());
        const auto put = [&](const QString &c, const QVariant &v) { t.field(c).setValue(v); };
        const auto moeda = [&](const QString &c, double v) {
            if (v != 0)
                put(c, v);
        };
        put(cpt::Data, n.data);
        put(cpt::Dia_Mes, n.data.toString(QStringLiteral("dd/MM")));
        put(cpt::Especie, n.especie);
        put(cpt::Serie, QStringLiteral("1"));
        put(cpt::Nota, n.nota);
        put(cpt::CGCCPF, n.cnpj);
        put(cpt::Razao_Social, QString(QStringLiteral("PARCEIRO ") + n.nota));
        put(cpt::UF, n.uf);
        put(cpt::CFOP, n.cfop);
        moeda(cpt::Valor_Contabil, n.contabil);
        moeda(cpt::Base_de_Calculo_do_ICMS, n.base);
        moeda(cpt::ICMS, n.icms);
        moeda(cpt::Isento_de_ICMS, n.isentas);
        moeda(cpt::Outras_ICMS, n.outras);
        moeda(cpt::BCIcmsST, n.bcST);
        moeda(cpt::IMPFONTE, n.icmsST);
        if (livroEntradas) {  // só as entradas têm o ICMS antecipado
            moeda(cpt::BCIcmsAT, n.bcAT);
            moeda(cpt::IcmsAT, n.icmsAT);
        }
        ASSERT_TRUE(t.post().ok());
    }

    /// As linhas de texto de uma página, cada uma com os espaços reduzidos.
    static QStringList linhasDaPagina(const platform::report::Document &d, int pagina = 0)
    {
        QStringList r;
        for (const QString &l : platform::report::pageTextLines(d.pages.at(size_t(pagina))))
            r << l.simplified();
        return r;
    }
};

} // namespace fiscal::relatorios::testes
