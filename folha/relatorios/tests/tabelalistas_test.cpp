// A tabela de trabalho das listas por data de referência: cada lista troca as
// linhas da anterior, na ordem dada, com a data própria da lista, e as linhas ficam
// na tabela depois da gravação.
#include "folha/relatorios/tabelalistas.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::relatorios;
using folha::listas::LinhaLista;
using folha::listas::ListaEmpregados;
namespace cf = folha::campos;

namespace {

LinhaLista linhaLista(const char *codigo, const char *nome, QDate data, QDate pade = {})
{
    LinhaLista l;
    l.e.empresa = QStringLiteral("0001");
    l.e.razaoSocial = QStringLiteral("PADARIA MODELO LTDA");
    l.e.codigo = QString::fromLatin1(codigo);
    l.e.nome = QString::fromLatin1(nome);
    l.e.admissao = QDate(2009, 3, 10);
    l.e.setor = QStringLiteral("001");
    l.e.centroCusto = QStringLiteral("002");
    l.e.cargo = QStringLiteral("PADEIRO");
    l.data = data;
    if (pade.isValid()) {
        l.pade = pade;
        l.paa = pade.addDays(364);
        l.pga = l.paa.addDays(365);
    }
    return l;
}

QString dataTexto(platform::db::Table &t, const QString &campo)
{
    const QDate d = t.field(campo).asDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
}

TEST(TabelaListas, CadaListaTrocaAsLinhasQueFicamDepoisDaGravacao)
{
    QTemporaryDir pasta;
    platform::db::Session sessao;
    // Uma lista anterior de três linhas, que a seguinte troca.
    ASSERT_TRUE(GuardarListaEmpregados(sessao, pasta.path(), ListaEmpregados::Aniversariantes,
                                       {linhaLista("0007", "VELHA", QDate(1980, 1, 1)),
                                        linhaLista("0008", "VELHA", QDate(1980, 1, 2)),
                                        linhaLista("0009", "VELHA", QDate(1980, 1, 3))})
                    .ok());
    const struct {
        ListaEmpregados lista;
        QDate data, pade;
        // a data gravada em cada campo: fim do contrato, fim do aviso, nascimento, PADE, PAA, PGA
        const char *esperado;
    } casos[] = {
        {ListaEmpregados::FeriasVencidas, {}, QDate(2009, 3, 10), "- - - 10/03/2009 09/03/2010 09/03/2011"},
        {ListaEmpregados::FimContratos, QDate(2010, 4, 30), {}, "30/04/2010 - - - - -"},
        {ListaEmpregados::ComunicacaoExpiracao, QDate(2010, 4, 30), {}, "30/04/2010 - - - - -"},
        {ListaEmpregados::FimAvisoPrevio, QDate(2010, 5, 2), {}, "- 02/05/2010 - - - -"},
        {ListaEmpregados::Aniversariantes, QDate(1975, 7, 1), {}, "- - 01/07/1975 - - -"},
        // ano fora de 1950..2050 anda cem anos
        {ListaEmpregados::Aniversariantes, QDate(1948, 7, 1), {}, "- - 01/07/2048 - - -"},
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(GuardarListaEmpregados(sessao, pasta.path(), c.lista,
                                           {linhaLista("0004", "CAIO", c.data, c.pade),
                                            linhaLista("0002", "BRUNO", c.data, c.pade)})
                        .ok());
        // Lida depois, numa abertura nova da tabela.
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(TabelaListasEmpregados());
        ASSERT_TRUE(t.open().ok());
        QStringList codigos;
        for (platform::Status s = t.first(); s && !t.eof() && !t.isEmpty(); s = t.next()) {
            codigos << t.field(cf::Codigo_do_funcionario).asString();
            EXPECT_EQ(t.field(cf::Codigo_da_empresa).asString(), QStringLiteral("0001"));
            EXPECT_EQ(t.field(cf::Razao_Social).asString(), QStringLiteral("PADARIA MODELO LTDA"));
            EXPECT_EQ(dataTexto(t, cf::Data_de_admissao), QStringLiteral("10/03/2009"));
            EXPECT_EQ(t.field(cf::Setor).asString() + t.field(cf::Centro_Custo).asString() + t.field(cf::Cargo).asString(),
                      QStringLiteral("001002PADEIRO"));
            const QStringList datas = {dataTexto(t, cf::Fim_de_contrato), dataTexto(t, cf::Fim_de_aviso_previo),
                                       dataTexto(t, cf::Data_de_nascimento), dataTexto(t, cf::PADE),
                                       dataTexto(t, cf::PAA),                dataTexto(t, cf::PGA)};
            EXPECT_EQ(datas.join(u' '), QString::fromLatin1(c.esperado)) << static_cast<int>(c.lista);
        }
        EXPECT_EQ(codigos, QStringList({QStringLiteral("0004"), QStringLiteral("0002")})) << static_cast<int>(c.lista);
    }
}

} // namespace
