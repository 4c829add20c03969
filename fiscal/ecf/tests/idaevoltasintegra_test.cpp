// Ida e volta do SINTEGRA: o arquivo de um mês montado pelo programa, para empresas
// de São Paulo, Minas Gerais, Mato Grosso do Sul e Paraíba, lido e importado pela
// importação do próprio programa em livros vazios. Nenhum registro fica sem a sua
// nota: os 51 completam as notas dos 50, e os itens (54 e 88C) têm a sua nota no
// mesmo arquivo.
#include "fiscal/declaracoes/sintegra.h"
#include "fiscal/ecf/importacaosintegra.h"
#include "fiscal/ecf/tests/tabelasecfteste.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

namespace decl = fiscal::declaracoes;
using platform::text::Currency;

struct Estado {
    const char *uf;
    bool registros88;
    bool sapi;
};

void PrintTo(const Estado &e, std::ostream *os) { *os << e.uf; }

class IdaEVoltaSintegraTest : public fiscal::ecf::testes::TabelasEcfTeste,
                              public ::testing::WithParamInterface<Estado> {
protected:
    void SetUp() override
    {
        criarTabelas({{"ENTR.DB", "ENTR0001.DB"}, {"SAID.DB", "SAID0001.DB"}, {"ECFM.DB", "ECFM0001.DB"},
                      {"ECFA.DB", "ECFA0001.DB"}, {"FORNECED.DB", "FORNECED.DB"}, {"NFMOD.DB", "NFMOD.DB"}},
                     true);
        if (HasFatalFailure())
            return;
        cadastrarModelo(*m_tabelas[5], "NF", "01");
        m_destinos = {m_tabelas[0].get(), m_tabelas[1].get(), m_tabelas[2].get(),
                      m_tabelas[3].get(), m_tabelas[4].get(), m_tabelas[5].get()};
        m_opcoes.exercicio = 2010;
    }

    // Um mês da empresa: entradas com itens, uma saída de IPI (espécie só do registro
    // 51 na tabela de modelos: a saída dá o 50 e o 51; a entrada daria só o 51) com
    // item, saídas para dentro e para fora do estado, e itens de um produto que vai aos
    // registros 88.
    static decl::DadosSintegra mes(const QString &uf)
    {
        decl::DadosSintegra d;
        d.empresa.codigo = QStringLiteral("0001");
        d.empresa.cnpj = QStringLiteral("12345678000190");
        d.empresa.inscricao = QStringLiteral("110042490114");
        d.empresa.razaoSocial = QStringLiteral("COMERCIO DE PECAS LTDA");
        d.empresa.uf = uf;
        d.empresa.contribuinteIpi = true;
        d.contador.nome = QStringLiteral("MARIA");
        d.contador.crc = QStringLiteral("MS9876O1");
        d.modelos.insert(QStringLiteral("NF"), decl::ModeloNota{QStringLiteral("01"), QStringLiteral("50")});
        d.modelos.insert(QStringLiteral("NFI"), decl::ModeloNota{QStringLiteral("01"), QStringLiteral("51")});
        d.itens.insert(1, decl::ItemCadastro{QStringLiteral("P001"), QStringLiteral("73181500"),
                                             QStringLiteral("PARAFUSO"), QStringLiteral("UN"), QStringLiteral("000"),
                                             QStringLiteral("N")});
        d.itens.insert(2, decl::ItemCadastro{QStringLiteral("GAS01"), QStringLiteral("27101259"),
                                             QStringLiteral("GASOLINA"), QStringLiteral("LT"), QStringLiteral("060"),
                                             QStringLiteral("S")});
        const auto documento = [&](bool entrada, const char *especie, const char *nota, const char *cnpj,
                                   const char *cfop, const QString &ufDoc, double valor, double ipi) {
            decl::DocumentoLivro n;
            n.data = QDate(2010, 3, 5);
            n.especie = QString::fromLatin1(especie);
            n.serie = QStringLiteral("1");
            n.nota = QString::fromLatin1(nota);
            n.cgccpf = QString::fromLatin1(cnpj);
            n.inscricao = QStringLiteral("ISENTO");
            n.uf = ufDoc;
            n.cfop = QString::fromLatin1(cfop);
            n.aliquota = 18;
            n.valorContabil = Currency::fromDouble(valor);
            n.bcIcms = Currency::fromDouble(valor - ipi);
            n.icms = Currency::fromDouble((valor - ipi) * 0.18);
            n.ipi = Currency::fromDouble(ipi);
            (entrada ? d.entradas : d.saidas).push_back(n);
        };
        const auto item = [&](const char *tipo, const char *especie, const char *nota, const char *cnpj,
                              const char *cfop, qint64 id, double qtde) {
            decl::LinhaEstoque e;
            e.data = QDate(2010, 3, 5);
            e.especie = QString::fromLatin1(especie);
            e.serie = QStringLiteral("1");
            e.nota = QString::fromLatin1(nota);
            e.cnpj = QString::fromLatin1(cnpj);
            e.cfop = QString::fromLatin1(cfop);
            e.tipoNF = QString::fromLatin1(tipo);
            e.idItem = id;
            e.codgItem = id == 1 ? QStringLiteral("P001") : QStringLiteral("GAS01");
            (*tipo == '1' ? e.qtdeEntrada : e.qtdeSaida) = qtde;
            e.vlrContabil = Currency::fromDouble(qtde * 10);
            d.estoque.push_back(e);
        };
        documento(true, "NF", "101", "98765432000110", "1102", uf, 100.0, 0);
        item("1", "NF", "101", "98765432000110", "1102", 1, 5);
        item("1", "NF", "101", "98765432000110", "1102", 2, 5);
        documento(false, "NFI", "102", "11222333000181", "5101", uf, 220.0, 20.0);
        item("2", "NFI", "102", "11222333000181", "5101", 1, 22);
        documento(false, "NF", "2001", "55666777000199", "5102", uf, 300.0, 0);
        item("2", "NF", "2001", "55666777000199", "5102", 2, 30);
        documento(false, "NF", "2002", "33444555000166", "6102", QStringLiteral("RJ"), 40.0, 0);
        item("2", "NF", "2002", "33444555000166", "6102", 1, 4);
        return d;
    }

    fiscal::ecf::DestinosSintegra m_destinos;
    fiscal::ecf::OpcoesSintegra m_opcoes;
};

TEST_P(IdaEVoltaSintegraTest, ArquivoDoMesVoltaPelaImportacaoComTudoLigado)
{
    const Estado estado = GetParam();
    const QString uf = QString::fromLatin1(estado.uf);
    const decl::DadosSintegra dados = mes(uf);
    decl::OpcoesSintegra o;
    o.inicio = QDate(2010, 3, 1);
    o.fim = QDate(2010, 3, 31);
    o.ufArquivo = uf;
    o.itens54e75 = true;
    o.registros88 = estado.registros88;
    o.sapi = estado.sapi;
    o.reg88EC = o.reg88SME = o.reg88SMS = uf == u"MS";
    auto montado = decl::MontarSintegra(dados, o);
    ASSERT_TRUE(montado.ok()) << montado.error().text().toStdString();
    const QByteArray conteudo = montado->conteudo();

    // Cada item tem a sua nota no arquivo (participante, modelo, série, número, CFOP).
    QSet<QByteArray> notas50;
    int itens = 0, ipis = 0;
    for (const QByteArray &l : conteudo.split('\n')) {
        if (l.startsWith("50"))
            notas50.insert(l.mid(2, 14) + l.mid(40, 2) + l.mid(42, 3) + l.mid(45, 6) + l.mid(51, 4));
    }
    for (const QByteArray &l : conteudo.split('\n')) {
        if (l.startsWith("54")) {
            ++itens;
            EXPECT_TRUE(notas50.contains(l.mid(2, 14) + l.mid(16, 2) + l.mid(18, 3) + l.mid(21, 6) + l.mid(27, 4)))
                << l.toStdString();
        }
        if (l.startsWith("88C"))
            EXPECT_TRUE(notas50.contains(l.mid(3, 14) + l.mid(17, 2) + l.mid(19, 3) + l.mid(22, 6) + l.mid(28, 4)))
                << l.toStdString();
        if (l.startsWith("51"))
            ++ipis;
    }
    EXPECT_EQ(itens, 5);
    EXPECT_EQ(ipis, 1);

    auto lido = fiscal::ecf::LerArquivoSintegra(conteudo);
    ASSERT_TRUE(lido.ok()) << lido.error().message.toStdString();
    auto resumo = fiscal::ecf::ImportarSintegra(*lido, m_opcoes, m_destinos);
    ASSERT_TRUE(resumo.ok()) << resumo.error().message.toStdString();
    EXPECT_TRUE(resumo->avisos.isEmpty()) << resumo->avisos.join(u'\n').toStdString();
    EXPECT_EQ(resumo->entradas, 1);
    EXPECT_EQ(resumo->saidas, 3);
    EXPECT_EQ(resumo->ipis, 1);
}

INSTANTIATE_TEST_SUITE_P(Estados, IdaEVoltaSintegraTest,
                         ::testing::Values(Estado{"SP", true, false}, Estado{"MG", false, true},
                                           Estado{"MS", true, false}, Estado{"PB", false, false}),
                         [](const ::testing::TestParamInfo<Estado> &i) { return std::string(i.param.uf); });

} // namespace
