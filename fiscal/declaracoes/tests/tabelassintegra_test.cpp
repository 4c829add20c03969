// As tabelas de preparação do SINTEGRA depois de uma exportação de uma pequena empresa:
// uma linha por registro do arquivo em cada tabela, os campos com os valores do
// registro (o 88T sem o tipo de frete que a tabela declara e o registro não leva), e
// a exportação seguinte, de um mês parado, esvaziando todas antes de guardar as suas.
#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/declaracoes/tabelassintegra.h"
#include "fiscal/declaracoes/tests/tabelasteste.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/tabelas/campos.h"

#include <QFile>
#include <QMap>

#include <algorithm>

namespace fiscal::declaracoes {
namespace {

namespace C = fiscal::campos;
using platform::db::Table;

class TabelasSintegraTest : public testes::TabelasTeste {
protected:
    void SetUp() override
    {
        for (const char *t : {"EMPRESA2.DB", "NFMOD.DB", "CONTADOR.DB", "FORNECED.DB"})
            criar(t, QString::fromLatin1(t));
        for (const char *t : {"ENTR", "SAID", "ITEM", "RCPE", "INVE", "ECFM", "ECFA"})
            criar((QByteArray(t) + ".DB").constData(), daEmpresa(t));
        for (const QString &t : TabelasPreparacaoSintegra())
            criar(t.toLatin1().constData(), t);
        empresa.setDatabaseName(pasta.path());
        empresa.setTableName(QStringLiteral("EMPRESA2.DB"));
        ASSERT_TRUE(empresa.open().ok());
        ASSERT_TRUE(empresa.append().ok());
        for (const auto &[campo, valor] : std::initializer_list<std::pair<QString, QVariant>>{
                 {C::Codigo, QStringLiteral("0001")},
                 {C::Razao_Social, QStringLiteral("COMÉRCIO DE PEÇAS E FERRAGENS SÃO JOSÉ LTDA")},
                 {C::CGC_MF, QStringLiteral("12345678000190")},
                 {C::Inscricao_Estadual, QStringLiteral("110.042.490.114")},
                 {C::Municipio, QStringLiteral("SÃO PAULO")},
                 {C::UF, QStringLiteral("SP")},
                 {C::Endereco, QStringLiteral("RUA DAS FLORES")},
                 {C::Numero, QStringLiteral("120")},
                 {C::Telefone, QStringLiteral("(11) 3333-5555")}})
            ASSERT_TRUE(empresa.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(empresa.post().ok());
        incluir(QStringLiteral("NFMOD.DB"), {{C::Especie_SemAcento, QStringLiteral("NF")},
                                             {C::Modelo, QStringLiteral("01")},
                                             {C::RegSintegra, QStringLiteral("50")}});
    }

    static QString daEmpresa(const char *prefixo)
    {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QStringLiteral("0001"));
    }

    void documento(const char *livro, const QDate &data, const char *nota, const char *cfop, double valor,
                   testes::Valores outros = {})
    {
        testes::IncluirDocumentoLivro(sessao, pasta.path(), daEmpresa(livro), data, "NF", "1", nota, cfop, valor, outros);
    }

    void estoque(const char *nota, const char *cfop, const char *tipo, double qtde, double valor)
    {
        incluir(daEmpresa("RCPE"), {{C::Data, QDate(2010, 3, 5)},
                                    {C::Especie_SemAcento, QStringLiteral("NF")},
                                    {C::Serie_SemAcento, QStringLiteral("1")},
                                    {C::Nota, QString::fromLatin1(nota)},
                                    {C::CNPJ, QStringLiteral("98.765.432/0001-10")},
                                    {C::CFOP, QString::fromLatin1(cfop)},
                                    {C::TipoNF, QString::fromLatin1(tipo)},
                                    {C::IDItem, 1},
                                    {C::CodgItem, QStringLiteral("P001")},
                                    {QString::fromLatin1(*tipo == '1' ? "EtrdQtdeConv" : "SaidQtdeConv"), qtde},
                                    {C::VlrContabil, valor},
                                    {C::BCIcms, valor},
                                    {C::AliqIcms, 18.0}});
    }

    // Março de 2010: duas entradas (uma com combustível), uma saída, três itens.
    void preencherMarco()
    {
        documento("ENTR", QDate(2010, 3, 5), "101", "1102", 100.0,
                  {{C::Base_de_Calculo_do_ICMS, 100.0}, {C::Aliquota_do_ICMS, 18.0}, {C::ICMS, 18.0}});
        documento("ENTR", QDate(2010, 3, 12), "103", "1652", 1000.0,
                  {{C::Outras_ICMS, 1000.0},
                   {C::MovimentaCombustiveis, QStringLiteral("S")},
                   {C::TipoEmissao, QStringLiteral("T")},
                   {C::TipoFrete, QStringLiteral("1")},
                   {C::Transp_CnpjCpf, QStringLiteral("55.666.777/0001-99")},
                   {C::Transp_UF, QStringLiteral("SP")},
                   {C::Transp_Modalidade, QStringLiteral("1")},
                   {C::Transp_Placa1, QStringLiteral("ABC1234")},
                   {C::Transp_PlacaUF1, QStringLiteral("SP")}});
        documento("SAID", QDate(2010, 3, 16), "2001", "5102", 500.0,
                  {{C::Base_de_Calculo_do_ICMS, 500.0}, {C::Aliquota_do_ICMS, 18.0}, {C::ICMS, 90.0}});
        incluir(daEmpresa("ITEM"), {{C::CodgItem, QStringLiteral("P001")},
                                    {C::DscrItem, QStringLiteral("PARAFUSO SEXTAVADO")},
                                    {C::Undd, QStringLiteral("UN")},
                                    {C::ClsfFscl, QStringLiteral("73181500")},
                                    {C::StucTrbt, QStringLiteral("000")}});
        estoque("101", "1102", "1", 10.0, 60.0);
        estoque("101", "1102", "1", 5.0, 40.0);
        estoque("2001", "5102", "2", 4.0, 500.0);
    }

    OrigemSintegra origem() { return OrigemSintegra{&sessao, &empresa, pasta.path(), pasta.path(), pasta.path()}; }

    static OpcoesSintegra opcoes(int mes, bool registros88)
    {
        OpcoesSintegra o;
        o.inicio = QDate(2010, mes, 1);
        o.fim = o.inicio.addMonths(1).addDays(-1);
        o.ufArquivo = QStringLiteral("SP");
        o.itens54e75 = true;
        o.registros88 = registros88;
        return o;
    }

    // As linhas guardadas em `tabela`, na ordem da chave: os campos de texto de cada
    // uma, pelo nome.
    QList<QMap<QString, QString>> linhas(const QString &tabela)
    {
        QList<QMap<QString, QString>> lidas;
        Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(tabela);
        if (!t.open().ok()) {
            ADD_FAILURE() << tabela.toStdString();
            return lidas;
        }
        for (bool ok = t.first().ok(); ok && !t.eof(); ok = t.next().ok()) {
            EXPECT_FALSE(t.field(C::UsoVorn).isNull()) << tabela.toStdString();
            QMap<QString, QString> l;
            const auto *def = tabelas::CarregarEstrutura(tabela.toStdString());
            for (const auto &c : def->listaCampos())
                if (c.tipo == tabelas::TipoCampo::Texto)
                    l.insert(QString::fromUtf8(c.nome), t.field(QString::fromUtf8(c.nome)).asString());
            lidas << l;
        }
        return lidas;
    }

    // Uma linha guardada de volta na largura do arquivo: os campos na ordem do
    // catálogo, cada um completado com brancos, menos os de `fora`.
    static QByteArray linhaDoArquivo(const QString &tabela, const QMap<QString, QString> &l,
                                     const QStringList &fora = {})
    {
        QString s;
        for (const auto &c : tabelas::CarregarEstrutura(tabela.toStdString())->listaCampos()) {
            const QString nome = QString::fromUtf8(c.nome);
            if (c.tipo == tabelas::TipoCampo::Texto && !fora.contains(nome))
                s += l.value(nome).leftJustified(c.tamanho, u' ');
        }
        return s.leftJustified(126, u' ').toLatin1();
    }

    Table empresa{&sessao};
};

// Se os avisos dizem que as tabelas de preparação não foram gravadas.
bool falhaAoGuardar(const ArquivoSintegra &a)
{
    return std::any_of(a.avisos.cbegin(), a.avisos.cend(), [](const QString &aviso) {
        return aviso.startsWith(u"As tabelas de preparação do Sintegra não foram gravadas: "_qs);
    });
}

// As linhas do arquivo (sem o CR LF) que começam por `tipo`.
QByteArrayList doTipo(const QByteArray &conteudo, const QByteArray &tipo)
{
    QByteArrayList r;
    for (const QByteArray &l : conteudo.split('\n'))
        if (l.startsWith(tipo))
            r << l.chopped(1);
    return r;
}

TEST_F(TabelasSintegraTest, ExportacaoGuardaOsRegistrosEASeguinteEsvaziaAsTabelas)
{
    preencherMarco();
    // Uma linha de uma exportação antiga, de um tipo que esta não tem.
    incluir(QStringLiteral("SINTEG77.DB"), {{C::Tipo, QStringLiteral("77")}});

    const auto marco = ExportarSintegra(origem(), opcoes(3, true));
    ASSERT_TRUE(marco.ok()) << marco.error().text().toStdString();
    EXPECT_FALSE(falhaAoGuardar(*marco)) << marco->avisos.join(u'|').toStdString();
    const QByteArray conteudo = marco->conteudo();

    // Cada tabela com uma linha por registro do seu tipo, que volta à linha do arquivo.
    struct Caso {
        const char *tabela;
        const char *tipo;  ///< o começo das linhas do arquivo de cada registro
        int linhas;
        QStringList fora;
    };
    const Caso casos[] = {
        {"SINTEG10.DB", "10", 1, {}},          {"SINTEG11.DB", "11", 1, {}},
        {"SINTEG50.DB", "50", 3, {}},          {"SINTEG54.DB", "54", 3, {}},
        {"SINTEG75.DB", "75", 1, {}},          {"SINTG88D.DB", "88D", 1, {}},
        {"SINTG88T.DB", "88T", 1, {C::TipoFrete.texto()}}, {"SINTEG90.DB", "90", 5, {}},
    };
    for (const Caso &c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela);
        const auto guardadas = linhas(tabela);
        const QByteArrayList doArquivo = doTipo(conteudo, c.tipo);
        ASSERT_EQ(doArquivo.size(), c.linhas) << c.tabela;
        ASSERT_EQ(guardadas.size(), c.linhas) << c.tabela;
        for (int i = 0; i < c.linhas; ++i)
            EXPECT_EQ(linhaDoArquivo(tabela, guardadas[i], c.fora), doArquivo[i]) << c.tabela << " linha " << i;
    }
    // As demais ficam vazias: a linha antiga saiu, e o 88M só vai num mês sem combustível.
    for (const QString &t : TabelasPreparacaoSintegra())
        if (std::none_of(std::begin(casos), std::end(casos), [&t](const Caso &c) { return t == QLatin1String(c.tabela); }))
            EXPECT_TRUE(linhas(t).isEmpty()) << t.toStdString();

    // Alguns valores: a razão social cortada e limpa, os valores em centavos, o item
    // numerado, a placa do 88T depois do tipo de frete que não vai, os totais do 90.
    EXPECT_EQ(linhas(u"SINTEG10.DB"_qs)[0].value(C::Nome_do_Contribuinte), u"COMERCIO DE PECAS E FERRAGENS SAO J"_qs);
    const auto r50 = linhas(u"SINTEG50.DB"_qs);
    EXPECT_EQ(r50[0].value(C::CNPJ_MF), u"98765432000110"_qs);
    EXPECT_EQ(r50[0].value(C::Valor_Total), u"0000000010000"_qs);
    EXPECT_EQ(r50[2].value(C::Numero), u"002001"_qs);
    const auto r54 = linhas(u"SINTEG54.DB"_qs);
    EXPECT_EQ(r54[1].value(C::CodigoProduto), u"P001"_qs);
    EXPECT_EQ(r54[1].value(C::NumeroItem), u"002"_qs);
    const auto r88t = linhas(u"SINTG88T.DB"_qs);
    EXPECT_EQ(r88t[0].value(C::TipoFrete), QString());
    EXPECT_EQ(r88t[0].value(C::Emitente), u"1"_qs);
    EXPECT_EQ(r88t[0].value(C::Transp_Placa1), u"ABC1234"_qs);
    const auto r90 = linhas(u"SINTEG90.DB"_qs);
    EXPECT_EQ(r90[0].value(C::Tipo_a_ser_totalizado) + r90[0].value(C::Total_de_registros), u"5000000003"_qs);
    EXPECT_EQ(r90.last().value(C::Tipo_a_ser_totalizado), u"99"_qs);

    // Abril, sem documentos nem registros 88: só 10, 11, o 88M e um 90; o resto de março sai.
    const auto abril = ExportarSintegra(origem(), opcoes(4, false));
    ASSERT_TRUE(abril.ok()) << abril.error().text().toStdString();
    const QMap<QString, int> esperadas = {{u"SINTEG10.DB"_qs, 1}, {u"SINTEG11.DB"_qs, 1}, {u"SINTG88M.DB"_qs, 1},
                                          {u"SINTEG90.DB"_qs, 1}};
    for (const QString &t : TabelasPreparacaoSintegra())
        EXPECT_EQ(linhas(t).size(), esperadas.value(t, 0)) << t.toStdString();
    EXPECT_EQ(linhas(u"SINTEG10.DB"_qs)[0].value(C::Data_Inicial), u"20100401"_qs);
    EXPECT_EQ(linhas(u"SINTEG90.DB"_qs)[0].value(C::Total_de_registros), u"00000003"_qs);
}

// Sem as tabelas na pasta de dados o arquivo ainda sai; a falha vai com os avisos.
TEST_F(TabelasSintegraTest, SemAsTabelasOArquivoSaiComAviso)
{
    preencherMarco();
    ASSERT_TRUE(QFile::remove(pasta.filePath(u"SINTEG54.DB"_qs)));
    incluir(QStringLiteral("SINTEG10.DB"), {{C::Tipo, QStringLiteral("10")}});
    const auto marco = ExportarSintegra(origem(), opcoes(3, true));
    ASSERT_TRUE(marco.ok()) << marco.error().text().toStdString();
    EXPECT_EQ(doTipo(marco->conteudo(), "54").size(), 3);
    EXPECT_TRUE(falhaAoGuardar(*marco)) << marco->avisos.join(u'|').toStdString();
    // Tudo ou nada: as outras tabelas ficam como estavam.
    EXPECT_EQ(linhas(u"SINTEG10.DB"_qs).size(), 1);
    EXPECT_TRUE(linhas(u"SINTEG50.DB"_qs).isEmpty());
}

} // namespace
} // namespace fiscal::declaracoes
