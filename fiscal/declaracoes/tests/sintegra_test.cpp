// O arquivo do SINTEGRA de uma pequena empresa num mês: as tabelas preenchidas pela
// camada de dados, o arquivo montado e comparado byte a byte com o arquivo de
// referência (tests/dados/sintegra_mes.txt), os totais do registro 90 conferidos
// contra as linhas gravadas, e as falhas que impedem o arquivo.
#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/declaracoes/sintegra.h"
#include "fiscal/declaracoes/tests/tabelasteste.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace fiscal::declaracoes {
namespace {

namespace C = fiscal::campos;
using platform::db::Table;

using Valores = std::initializer_list<std::pair<QString, QVariant>>;

class SintegraTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        for (const char *t : {"EMPRESA2.DB", "NFMOD.DB", "CONTADOR.DB", "FORNECED.DB"})
            criar(t, false);
        for (const char *t : {"ENTR.DB", "SAID.DB", "ITEM.DB", "RCPE.DB", "INVE.DB", "ECFM.DB", "ECFA.DB"})
            criar(t, true);
        empresa.setDatabaseName(pasta.path());
        empresa.setTableName(QStringLiteral("EMPRESA2.DB"));
        ASSERT_TRUE(empresa.open().ok());
        incluir(empresa, {{C::Codigo, QStringLiteral("0001")},
                          {C::Razao_Social, QStringLiteral("COMÉRCIO DE PEÇAS SÃO JOSÉ LTDA")},
                          {C::CGC_MF, QStringLiteral("12345678000190")},
                          {C::Inscricao_Estadual, QStringLiteral("110.042.490.114")},
                          {C::Municipio, QStringLiteral("SÃO PAULO")},
                          {C::UF, QStringLiteral("SP")},
                          {C::Fax, QStringLiteral("(11) 3333-4444")},
                          {C::Endereco, QStringLiteral("RUA DAS FLORES")},
                          {C::Numero, QStringLiteral("120")},
                          {C::Complemento, QStringLiteral("SALA 2")},
                          {C::Bairro, QStringLiteral("CENTRO")},
                          {C::Cep, QStringLiteral("01001000")},
                          {C::Pessoa_p_Contato, QStringLiteral("JOSÉ DA SILVA")},
                          {C::Telefone, QStringLiteral("(11) 3333-5555")},
                          {C::Contribuinte_do_IPI, true}});
        ASSERT_TRUE(empresa.first().ok());
        for (const auto &[especie, modelo, registro] :
             {std::tuple{"NF", "01", "50"}, std::tuple{"NFI", "01", "51"}, std::tuple{"CTRC", "08", "70"},
              std::tuple{"NFC", "02", "61"}})
            incluirEm("NFMOD.DB", false,
                      {{C::Especie_SemAcento, QString::fromLatin1(especie)},
                       {C::Modelo, QString::fromLatin1(modelo)},
                       {C::RegSintegra, QString::fromLatin1(registro)}});
    }

    void criar(const char *catalogo, bool daEmpresa)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr) << catalogo;
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), arquivo(catalogo, daEmpresa))
                        .create(tabelas::DefinicaoTabela(*def))
                        .ok())
            << catalogo;
    }

    static QString arquivo(const char *catalogo, bool daEmpresa)
    {
        const QString nome = QString::fromLatin1(catalogo);
        if (!daEmpresa)
            return nome;
        QString prefixo = nome.left(nome.indexOf(u'.'));
        return *common::tabelas::NomeArquivoEmpresa(prefixo, QStringLiteral("0001"));
    }

    static void incluir(Table &t, Valores valores)
    {
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok()) << t.name().toStdString();
    }

    void incluirEm(const char *catalogo, bool daEmpresa, Valores valores)
    {
        Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(arquivo(catalogo, daEmpresa));
        ASSERT_TRUE(t.open().ok()) << catalogo;
        incluir(t, valores);
    }

    void documento(const char *livro, const QDate &data, const char *especie, const char *serie, const char *nota,
                   const char *cfop, double valor, Valores outros = {})
    {
        testes::IncluirDocumentoLivro(sessao, pasta.path(), arquivo(livro, true), data, especie, serie, nota, cfop, valor,
                                      outros);
    }

    // O mês de março de 2010 da empresa, com pelo menos um documento de cada registro.
    void preencherMes()
    {
        const QDate d5(2010, 3, 5);
        documento("ENTR.DB", d5, "NF", "1", "101", "1102", 100.0,
                  {{C::Base_de_Calculo_do_ICMS, 100.0}, {C::Aliquota_do_ICMS, 18.0}, {C::ICMS, 18.0}});
        documento("ENTR.DB", d5, "NF", "1", "101", "1102", 50.0,
                  {{C::Base_de_Calculo_do_ICMS, 50.0}, {C::Aliquota_do_ICMS, 18.0}, {C::ICMS, 9.0}});
        documento("ENTR.DB", d5, "NF", "1", "101", "1403", 30.0, {{C::Outras_ICMS, 30.0}});
        documento("ENTR.DB", QDate(2010, 3, 8), "NFI", "1", "102", "1101", 200.0,
                  {{C::CGCCPF, QStringLiteral("11.222.333/0001-81")}, {C::IPI, 20.0}, {C::Outras_IPI, 0.0}});
        documento("ENTR.DB", QDate(2010, 3, 10), "CTRC", "U", "5001", "1352", 350.0,
                  {{C::Observacoes, QStringLiteral("Cancelada")}, {C::TipoFrete, QStringLiteral("2")}});
        documento("ENTR.DB", QDate(2010, 3, 12), "NF", "1", "103", "1652", 1000.0,
                  {{C::Outras_ICMS, 1000.0},
                   {C::MovimentaCombustiveis, QStringLiteral("S")},
                   {C::TipoEmissao, QStringLiteral("T")},
                   {C::TipoFrete, QStringLiteral("1")},
                   {C::Transp_CnpjCpf, QStringLiteral("55.666.777/0001-99")},
                   {C::Transp_UF, QStringLiteral("SP")},
                   {C::Transp_Modalidade, QStringLiteral("1")},
                   {C::Transp_Placa1, QStringLiteral("ABC1234")},
                   {C::Transp_PlacaUF1, QStringLiteral("SP")}});
        // Uma nota de saída sem número não derruba as outras.
        documento("SAID.DB", QDate(2010, 3, 15), "NF", "1", "", "5102", 10.0);
        documento("SAID.DB", QDate(2010, 3, 16), "NF", "1", "2001", "5102", 500.0,
                  {{C::Base_de_Calculo_do_ICMS, 500.0},
                   {C::Aliquota_do_ICMS, 18.0},
                   {C::ICMS, 90.0},
                   {C::CGCCPF, QStringLiteral("123.456.789-09")},
                   {C::Inscricao_Estadual, QStringLiteral("Isento")}});
        documento("SAID.DB", QDate(2010, 3, 17), "NFSC", "21", "301", "5301", 80.0, {{C::Isento_de_ICMS, 80.0}});
        documento("SAID.DB", QDate(2010, 3, 18), "CTRC", "U", "7001", "5353", 120.0,
                  {{C::Base_de_Calculo_do_ICMS, 120.0},
                   {C::Aliquota_do_ICMS, 12.0},
                   {C::ICMS, 14.4},
                   {C::NFAcbt_UF, QStringLiteral("RJ")},
                   {C::NFAcbt_Cnpj, QStringLiteral("33.444.555/0001-66")},
                   {C::NFAcbt_IE, QStringLiteral("77.888.999")},
                   {C::NFAcbt_DtEmss, QDate(2010, 3, 17)},
                   {C::NFAcbt_Especie, QStringLiteral("NF")},
                   {C::NFAcbt_Serie, QStringLiteral("1")},
                   {C::NFAcbt_Nota, QStringLiteral("4455")},
                   {C::NFAcbt_VlrTotl, 3000.0},
                   {C::NFAcbt_TipoFrte, QStringLiteral("1")}});
        documento("SAID.DB", QDate(2010, 3, 20), "NFC", "D1", "10", "5102", 300.0,
                  {{C::NotaA, QStringLiteral("25")},
                   {C::Base_de_Calculo_do_ICMS, 300.0},
                   {C::Aliquota_do_ICMS, 18.0},
                   {C::ICMS, 54.0}});
        // Um documento de outro mês não entra.
        documento("SAID.DB", QDate(2010, 4, 1), "NF", "1", "2002", "5102", 999.0);

        incluirEm("ITEM.DB", true,
                  {{C::CodgItem, QStringLiteral("P001")},
                   {C::DscrItem, QStringLiteral("PARAFUSO SEXTAVADO ")},
                   {C::Undd, QStringLiteral("UN")},
                   {C::ClsfFscl, QStringLiteral("73181500")},
                   {C::StucTrbt, QStringLiteral("000")}});
        incluirEm("ITEM.DB", true,
                  {{C::CodgItem, QStringLiteral("GAS01")},
                   {C::DscrItem, QStringLiteral("GASOLINA COMUM")},
                   {C::Undd, QStringLiteral("LT")},
                   {C::ClsfFscl, QStringLiteral("27101259")},
                   {C::StucTrbt, QStringLiteral("060")},
                   {C::ExportaRegistro88, QStringLiteral("S")}});
        const auto estoque = [this](const QDate &data, const char *nota, const char *cnpj, const char *cfop,
                                    const char *tipo, int item, const char *codigo, double qtde, double valor) {
            incluirEm("RCPE.DB", true,
                      {{C::Data, data},
                       {C::Especie_SemAcento, QStringLiteral("NF")},
                       {C::Serie_SemAcento, QStringLiteral("1")},
                       {C::Nota, QString::fromLatin1(nota)},
                       {C::CNPJ, QString::fromLatin1(cnpj)},
                       {C::CFOP, QString::fromLatin1(cfop)},
                       {C::TipoNF, QString::fromLatin1(tipo)},
                       {C::IDItem, item},
                       {C::CodgItem, QString::fromLatin1(codigo)},
                       {QString::fromLatin1(*tipo == '1' ? "EtrdQtdeConv" : "SaidQtdeConv"), qtde},
                       {C::VlrContabil, valor},
                       {C::BCIcms, valor},
                       {C::AliqIcms, 18.0}});
        };
        estoque(QDate(2010, 3, 5), "101", "98.765.432/0001-10", "1102", "1", 1, "P001", 10.0, 100.0);
        estoque(QDate(2010, 3, 12), "103", "98.765.432/0001-10", "1652", "1", 2, "GAS01", 20.5, 1000.0);
        estoque(QDate(2010, 3, 16), "2001", "123.456.789-09", "5102", "2", 1, "P001", 4.0, 300.0);
        estoque(QDate(2010, 3, 16), "2001", "123.456.789-09", "5102", "2", 2, "GAS01", 50.0, 200.0);
        // Sem quantidade: nem item nem produto.
        estoque(QDate(2010, 3, 16), "2001", "123.456.789-09", "5102", "2", 1, "P001", 0.0, 0.0);

        incluirEm("INVE.DB", true,
                  {{C::Codigo_SemAcento, QStringLiteral("P001")},
                   {C::Discriminacao, QStringLiteral("PARAFUSO SEXTAVADO")},
                   {C::Unidade, QStringLiteral("UN")},
                   {C::Classificacao, QStringLiteral("73181500")},
                   {C::AliqTrib, QStringLiteral("18")},
                   {C::Qtde_Final, QStringLiteral("150")},
                   {C::Valor_Total, 300.0}});
        incluirEm("INVE.DB", true,
                  {{C::Codigo_SemAcento, QStringLiteral("X999")},
                   {C::Discriminacao, QStringLiteral("ARRUELA")},
                   {C::Unidade, QStringLiteral("UN")},
                   {C::Qtde_Final, QStringLiteral("0")}});

        incluirEm("ECFM.DB", true,
                  {{C::DtEmissao, QDate(2010, 3, 31)},
                   {C::NumrMaqn, QStringLiteral("001")},
                   {C::NumrSerieFabric, QStringLiteral("ABC123")},
                   {C::ModDocmFiscal, QStringLiteral("2D")},
                   {C::NCOOID, QStringLiteral("100")},
                   {C::NCOOFD, QStringLiteral("180")},
                   {C::NumrContadorRedZ, QStringLiteral("15")},
                   {C::VlrGrndTotalInicDia, 1000.0},
                   {C::VlrGrndTotalFinDia, 1250.5}});
        for (const auto &[situacao, aliquota, valor] : {std::tuple{"0", 18.0, 200.0}, std::tuple{"3", 0.0, 50.5}})
            incluirEm("ECFA.DB", true,
                      {{C::DtEmissao, QDate(2010, 3, 31)},
                       {C::NumrMaqn, QStringLiteral("001")},
                       {C::StucTrib, QString::fromLatin1(situacao)},
                       {C::AliqSubsTrib, aliquota},
                       {C::VlrAcumTotalizParcial, valor}});
    }

    OrigemSintegra origem()
    {
        return OrigemSintegra{&sessao, &empresa, pasta.path(), pasta.path(), pasta.path()};
    }

    static OpcoesSintegra opcoesMarco()
    {
        OpcoesSintegra o;
        o.inicio = QDate(2010, 3, 1);
        o.fim = QDate(2010, 3, 31);
        o.ufArquivo = QStringLiteral("SP");
        o.itens54e75 = true;
        o.registro74 = true;
        o.registros88 = true;
        return o;
    }

    static QByteArray referencia(const char *nome)
    {
        QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/dados/") + QString::fromLatin1(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
    platform::db::Session sessao;
    Table empresa{&sessao};
};

// As linhas do arquivo, sem o CR LF; falha se alguma não termina em CR LF.
QList<QByteArray> linhasDoArquivo(const QByteArray &conteudo)
{
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        const qsizetype fim = conteudo.indexOf("\r\n", inicio);
        EXPECT_GE(fim, 0) << "linha sem CR LF";
        if (fim < 0)
            break;
        linhas << conteudo.mid(inicio, fim - inicio);
        inicio = fim + 2;
    }
    return linhas;
}

// Confere os pares tipo/total dos registros 90 contra as linhas do arquivo.
// Os pares tipo e total de cada linha 90, uma cadeia por linha ("5000000002").
QByteArrayList paresDo90(const QByteArray &conteudo)
{
    QByteArrayList pares;
    for (const QByteArray &l : linhasDoArquivo(conteudo))
        if (l.startsWith("90"))
            pares << l.mid(30, 95).trimmed();
    return pares;
}

void conferirTotais90(const QByteArray &conteudo)
{
    const QList<QByteArray> linhas = linhasDoArquivo(conteudo);
    std::map<QByteArray, qint64> contados;
    int linhas90 = 0;
    for (const QByteArray &l : linhas) {
        ASSERT_EQ(l.size(), 126) << l.toStdString();
        const QByteArray tipo = l.left(2);
        ++contados[tipo];
        linhas90 += tipo == "90";
    }
    std::map<QByteArray, qint64> declarados;
    for (const QByteArray &l : linhas) {
        if (!l.startsWith("90"))
            continue;
        EXPECT_EQ(l.right(1), QByteArray::number(linhas90));
        for (int p = 30; p + 10 <= 125 && l.mid(p, 2) != "  "; p += 10)
            declarados[l.mid(p, 2)] += l.mid(p + 2, 8).toLongLong();
    }
    ASSERT_TRUE(declarados.count("99"));
    EXPECT_EQ(declarados["99"], linhas.size());
    declarados.erase("99");
    for (const auto &[tipo, total] : declarados)
        EXPECT_EQ(total, contados[tipo]) << "tipo " << tipo.toStdString();
    for (const auto &[tipo, total] : contados) {
        if (tipo != "10" && tipo != "11" && tipo != "90")
            EXPECT_TRUE(declarados.count(tipo)) << "tipo sem total " << tipo.toStdString();
    }
}

// Cada item (54 e 88C) do arquivo tem o seu registro 50 no mesmo arquivo: participante,
// modelo, série, número e CFOP. Devolve quantas linhas ligadas conferiu.
int conferirLigacoesAo50(const QByteArray &conteudo)
{
    QSet<QByteArray> notas50;
    const QList<QByteArray> linhas = linhasDoArquivo(conteudo);
    for (const QByteArray &l : linhas) {
        if (!l.startsWith("50"))
            continue;
        // CNPJ 2-15, modelo 40-41, série 42-44, número 45-50, CFOP 51-54
        notas50.insert(l.mid(2, 14) + l.mid(40, 2) + l.mid(42, 3) + l.mid(45, 6) + l.mid(51, 4));
    }
    int ligadas = 0;
    for (const QByteArray &l : linhas) {
        QByteArray chave;
        if (l.startsWith("54"))
            chave = l.mid(2, 14) + l.mid(16, 2) + l.mid(18, 3) + l.mid(21, 6) + l.mid(27, 4);
        else if (l.startsWith("88C"))
            chave = l.mid(3, 14) + l.mid(17, 2) + l.mid(19, 3) + l.mid(22, 6) + l.mid(28, 4);
        else
            continue;
        EXPECT_TRUE(notas50.contains(chave)) << "sem o seu 50: " << l.toStdString();
        ++ligadas;
    }
    return ligadas;
}

TEST_F(SintegraTest, MesDaEmpresaSaiComoOArquivoDeReferencia)
{
    preencherMes();
    auto arquivo = ExportarSintegra(origem(), opcoesMarco());
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    const QByteArray conteudo = arquivo->conteudo();
    if (qEnvironmentVariableIsSet("VORN_GRAVAR_REFERENCIA")) {
        QFile f(qEnvironmentVariable("VORN_GRAVAR_REFERENCIA"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    EXPECT_EQ(conteudo, referencia("sintegra_mes.txt"));
    conferirTotais90(conteudo);
    // Os itens vão com o seu 50.
    EXPECT_EQ(conferirLigacoesAo50(conteudo), 6);
    // Cada tipo de registro aparece.
    const QList<QByteArray> linhas = linhasDoArquivo(conteudo);
    for (const char *tipo : {"10", "11", "50", "51", "54", "60M", "60A", "61", "70", "71", "74", "75", "76", "88C",
                             "88D", "88E", "88T", "90"}) {
        const QByteArray t(tipo);
        const bool achou = std::any_of(linhas.cbegin(), linhas.cend(),
                                       [&t](const QByteArray &l) { return l.startsWith(t.left(2)) && (t.size() == 2 || l.mid(2, 1) == t.mid(2, 1)); });
        EXPECT_TRUE(achou) << tipo;
    }
    // Gravado direto num arquivo, os mesmos bytes; o arquivo montado guarda os dados
    // de que precisa para gravar, mesmo depois que a leitura das tabelas terminou.
    QTemporaryDir pasta;
    const QByteArray caminho = pasta.filePath(QStringLiteral("Sintegra.txt")).toLocal8Bit();
    std::FILE *f = std::fopen(caminho.constData(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(arquivo->gravar(f));
    std::fclose(f);
    QFile gravado(QString::fromLocal8Bit(caminho));
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(gravado.readAll(), conteudo);
    EXPECT_EQ(arquivo->quantidadeLinhas(), linhasDoArquivo(conteudo).size());
}

TEST_F(SintegraTest, PeriodoSemDocumentosDaDezEOnzeENoventaComTotalTres)
{
    OpcoesSintegra o = opcoesMarco();
    o.registros88 = false;
    auto arquivo = ExportarSintegra(origem(), o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    const QList<QByteArray> linhas = linhasDoArquivo(arquivo->conteudo());
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith("10"));
    EXPECT_TRUE(linhas[1].startsWith("11"));
    EXPECT_EQ(linhas[2].mid(30, 10), QByteArray("9900000003"));
    EXPECT_EQ(linhas[2].right(1), QByteArray("1"));
}

// Uma falha no meio não dá arquivo: diz o registro e o documento.
TEST_F(SintegraTest, ValorQueNaoCabeNoCampoPesaNoRegistroENaNota)
{
    documento("ENTR.DB", QDate(2010, 3, 5), "NF", "1", "1234567", "1102", 10.0);
    auto arquivo = ExportarSintegra(origem(), opcoesMarco());
    ASSERT_FALSE(arquivo.ok());
    const QString texto = MensagemErroExportacao(arquivo.error());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro na exportação.\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Registro 50 da nota 1234567 de 05/03/2010 (entradas, CFOP 1102)")))
        << texto.toStdString();
}

TEST_F(SintegraTest, SaidaSemNumeroNaFrenteNaoDerrubaAsOutras)
{
    documento("SAID.DB", QDate(2010, 3, 1), "NF", "1", "", "5102", 10.0);
    documento("SAID.DB", QDate(2010, 3, 2), "NF", "1", "55", "5102", 20.0);
    auto arquivo = ExportarSintegra(origem(), opcoesMarco());
    ASSERT_TRUE(arquivo.ok());
    ASSERT_EQ(arquivo->r50.tamanho(), 1);
    EXPECT_EQ(arquivo->r50.linhas()[0].texto(arquivo->r50.layout().indice(C::Numero)), QStringLiteral("000055"));
}

TEST_F(SintegraTest, InterestaduaisSoLeOEstadoInformadoESemCupom)
{
    preencherMes();
    documento("SAID.DB", QDate(2010, 3, 22), "NF", "1", "3001", "6102", 40.0, {{C::UF, QStringLiteral("RJ")}});
    incluirEm("RCPE.DB", true,
              {{C::Data, QDate(2010, 3, 22)},
               {C::Especie_SemAcento, QStringLiteral("NF")},
               {C::Serie_SemAcento, QStringLiteral("1")},
               {C::Nota, QStringLiteral("3001")},
               {C::CNPJ, QStringLiteral("98.765.432/0001-10")},
               {C::CFOP, QStringLiteral("6102")},
               {C::TipoNF, QStringLiteral("2")},
               {C::IDItem, 1},
               {C::CodgItem, QStringLiteral("P001")},
               {C::SaidQtdeConv, 2.0},
               {C::VlrContabil, 40.0}});
    OpcoesSintegra o = opcoesMarco();
    o.interestaduais = true;
    o.ufArquivo = QStringLiteral("RJ");
    auto arquivo = ExportarSintegra(origem(), o);
    ASSERT_TRUE(arquivo.ok());
    ASSERT_EQ(arquivo->r50.tamanho(), 1);
    EXPECT_TRUE(arquivo->r60m.vazio());
    EXPECT_TRUE(arquivo->r61.vazio());
    EXPECT_EQ(arquivo->r10.linhas()[0].linha().substr(124, 1), "2");
    // Só os itens da nota do estado informado: os das notas de São Paulo do mesmo
    // período ficam fora com as suas notas, e nenhum 88C fica sem a sua nota.
    const QByteArray conteudo = arquivo->conteudo();
    EXPECT_EQ(arquivo->itens54.size(), 1u);
    EXPECT_EQ(conferirLigacoesAo50(conteudo), 1);
    EXPECT_FALSE(conteudo.contains("\r\n88C"));
    conferirTotais90(conteudo);
}

TEST_F(SintegraTest, DezTiposDeRegistroCabemNoContadorDoNoventa)
{
    // Com todos os tipos, os pares do registro 90 ocupam duas linhas, e o último
    // caractere de cada uma diz 2, não o primeiro algarismo de um número maior.
    preencherMes();
    auto arquivo = ExportarSintegra(origem(), opcoesMarco());
    ASSERT_TRUE(arquivo.ok());
    ASSERT_EQ(arquivo->r90.tamanho(), 2);
    for (const Registro &r : arquivo->r90.linhas())
        EXPECT_EQ(r.linha().back(), '2');
}

// Até 2002 o arquivo leva só os registros do leiaute antigo, com o CFOP antigo, e os
// totais contam só as linhas gravadas.
TEST_F(SintegraTest, ExercicioAte2002SoLevaOsRegistrosDoLeiauteAntigo)
{
    documento("ENTR.DB", QDate(2002, 3, 5), "NF", "1", "101", "1.12", 100.0, {{C::Aliquota_do_ICMS, 18.0}});
    documento("ENTR.DB", QDate(2002, 3, 6), "CTRC", "U", "5001", "1.35", 350.0);
    incluirEm("RCPE.DB", true,
              {{C::Data, QDate(2002, 3, 5)},
               {C::Serie_SemAcento, QStringLiteral("1")},
               {C::Nota, QStringLiteral("101")},
               {C::CFOP, QStringLiteral("1.12")},
               {C::TipoNF, QStringLiteral("1")},
               {C::CodgItem, QStringLiteral("P001")},
               {C::EtrdQtdeConv, 1.0}});
    OpcoesSintegra o = opcoesMarco();
    o.inicio = QDate(2002, 3, 1);
    o.fim = QDate(2002, 3, 31);
    auto arquivo = ExportarSintegra(origem(), o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    const QByteArray c = arquivo->conteudo();
    const QList<QByteArray> linhas = linhasDoArquivo(c);
    QByteArrayList tipos;
    for (const QByteArray &l : linhas)
        tipos << l.left(2);
    // Um par por linha 90: o 50 e o 99.
    EXPECT_EQ(tipos, (QByteArrayList{"10", "11", "50", "90", "90"}));
    EXPECT_EQ(paresDo90(c), (QByteArrayList{"5000000001", "9900000005"}));
    EXPECT_EQ(linhas[2].mid(51, 4), QByteArray("0112"));
    conferirTotais90(c);
}

// O leiaute antigo do registro 51: a série com os seus dois primeiros caracteres e o
// CFOP sem brancos, o resto na largura de cada campo; o 50 guarda a série em três.
TEST_F(SintegraTest, LeiauteAntigoCortaASerieDo51)
{
    documento("ENTR.DB", QDate(2002, 3, 5), "NF", "1", "101", "1.12", 100.0, {{C::Aliquota_do_ICMS, 18.0}});
    documento("ENTR.DB", QDate(2002, 3, 7), "NFI", "123", "102", "1.12", 200.0,
              {{C::IPI, 20.0}, {C::Outras_IPI, 0.0}});
    OpcoesSintegra o = opcoesMarco();
    o.inicio = QDate(2002, 3, 1);
    o.fim = QDate(2002, 3, 31);
    auto arquivo = ExportarSintegra(origem(), o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    const QByteArray c = arquivo->conteudo();
    QByteArray r50, r51;
    for (const QByteArray &l : linhasDoArquivo(c)) {
        if (l.startsWith("50"))
            r50 = l;
        if (l.startsWith("51"))
            r51 = l;
    }
    ASSERT_EQ(r50.size(), 126);
    EXPECT_EQ(r50.mid(51, 4), QByteArray("0112"));
    ASSERT_EQ(r51.size(), 125);  // um caractere a menos: a série tem dois
    EXPECT_EQ(r51.mid(40, 2), QByteArray("12"));
    EXPECT_EQ(r51.mid(42, 6), QByteArray("000102"));
    EXPECT_EQ(r51.mid(48, 4), QByteArray("0112"));
    EXPECT_EQ(r51.mid(52, 13), QByteArray("0000000020000"));
    // O 90 conta a linha do 51 como as demais.
    EXPECT_TRUE(c.contains("5100000001"));
}

// A espécie cadastrada nos modelos de nota só para o registro 51 (a "NFI"): a entrada dá
// o seu 51 e nenhum 50, e o 90 conta só os 50 da espécie do 50; a saída da mesma espécie
// dá o 50 (as saídas não consultam os modelos) e o 51.
TEST_F(SintegraTest, EspecieSoDo51NaoDaO50DaEntrada)
{
    documento("ENTR.DB", QDate(2010, 3, 5), "NF", "1", "101", "1102", 100.0, {{C::Aliquota_do_ICMS, 18.0}});
    documento("ENTR.DB", QDate(2010, 3, 22), "NFI", "1", "800", "2101", 550.0,
              {{C::Base_de_Calculo_do_ICMS, 500.0}, {C::Aliquota_do_ICMS, 12.0}, {C::ICMS, 60.0},
               {C::Base_de_Calculo_do_IPI, 500.0}, {C::IPI, 50.0}});
    documento("SAID.DB", QDate(2010, 3, 25), "NFI", "1", "900", "5101", 330.0, {{C::IPI, 30.0}});
    auto arquivo = ExportarSintegra(origem(), opcoesMarco());
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    const QByteArray c = arquivo->conteudo();
    QByteArrayList notas50, notas51;
    for (const QByteArray &l : linhasDoArquivo(c)) {
        if (l.startsWith("50"))
            notas50 << l.mid(45, 6);  // número, 45-50
        if (l.startsWith("51"))
            notas51 << l.mid(43, 6);  // número, 43-48
    }
    EXPECT_EQ(notas50, (QByteArrayList{"000101", "000900"})) << c.toStdString();
    EXPECT_EQ(notas51, (QByteArrayList{"000800", "000900"})) << c.toStdString();
    EXPECT_TRUE(c.contains("5000000002")) << c.toStdString();
    EXPECT_TRUE(c.contains("5100000002")) << c.toStdString();
    conferirTotais90(c);
}

// As linhas de Mato Grosso do Sul: uma por caixa marcada, cada uma com 126
// caracteres mesmo com nome e e-mail maiores que os seus campos.
TEST(LinhasMatoGrossoDoSulTest, CortadasNaLarguraEContadasNoNoventa)
{
    DadosSintegra d;
    d.empresa.codigo = QStringLiteral("0001");
    d.empresa.cnpj = QStringLiteral("12345678000190");
    d.empresa.inscricao = QStringLiteral("28.123.456-7");
    d.empresa.uf = QStringLiteral("MS");
    d.contador.nome = QStringLiteral("JOSÉ DA SILVA SAURO PEREIRA DOS SANTOS DE OLIVEIRA E SOUZA");
    d.contador.cpf = QStringLiteral("123.456.789-09");
    d.contador.crc = QStringLiteral("1MS-012345/O-7");
    d.contador.telefone = QStringLiteral("(67) 3333-4444");
    d.contador.email = QStringLiteral("escritorio.contabil.com.um.endereco.muito.comprido@exemplo.com.br");
    OpcoesSintegra o;
    o.inicio = QDate(2010, 3, 1);
    o.fim = QDate(2010, 3, 31);
    o.ufArquivo = QStringLiteral("MS");
    o.registros88 = true;
    o.reg88EC = o.reg88SF = o.reg88SME = o.reg88SMS = true;
    const auto arquivo = MontarSintegra(d, o);
    ASSERT_TRUE(arquivo.ok());
    const QList<QByteArray> linhas = linhasDoArquivo(arquivo->conteudo());
    QByteArrayList codigos;
    for (const QByteArray &l : linhas) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        if (l.startsWith("88"))
            codigos << (l.startsWith("88SM") ? l.left(5) : l.left(4));
    }
    EXPECT_EQ(codigos, (QByteArrayList{"88EC", "88SF", "88SME", "88SMS"}));
    EXPECT_TRUE(linhas[2].startsWith("88ECJOSE DA SILVA SAURO PEREIRA DOS SANTOS 12345678909MS012345O7"))
        << linhas[2].toStdString();
    conferirTotais90(arquivo->conteudo());

    o.reg88EC = o.reg88SF = o.reg88SME = o.reg88SMS = false;
    const auto semLinhas = MontarSintegra(d, o);
    ASSERT_TRUE(semLinhas.ok());
    const QList<QByteArray> so = linhasDoArquivo(semLinhas->conteudo());
    ASSERT_EQ(so.size(), 4);
    EXPECT_EQ(paresDo90(semLinhas->conteudo()), (QByteArrayList{"8800000000", "9900000004"}));
    EXPECT_EQ(so[3].right(1), QByteArray("2"));
}

// O CRC vai na 88EC completado com zeros à esquerda, como os campos numéricos; as
// linhas "sem movimento" só saem no mês sem entradas (88SME) ou sem saídas (88SMS).
TEST(LinhasMatoGrossoDoSulTest, CrcComZerosESemMovimentoSoNoMesParado)
{
    DadosSintegra d;
    d.empresa.codigo = QStringLiteral("0001");
    d.empresa.cnpj = QStringLiteral("12345678000190");
    d.empresa.uf = QStringLiteral("MS");
    d.contador.nome = QStringLiteral("MARIA");
    d.contador.crc = QStringLiteral("MS-9876/O-1");
    d.modelos.insert(QStringLiteral("NF"), ModeloNota{QStringLiteral("01"), QStringLiteral("50")});
    DocumentoLivro nota;
    nota.data = QDate(2010, 3, 5);
    nota.especie = QStringLiteral("NF");
    nota.serie = QStringLiteral("1");
    nota.nota = QStringLiteral("10");
    nota.cgccpf = QStringLiteral("98765432000110");
    nota.uf = QStringLiteral("MS");
    nota.cfop = QStringLiteral("1102");
    nota.valorContabil = Currency::fromDouble(10.0);
    OpcoesSintegra o;
    o.inicio = QDate(2010, 3, 1);
    o.fim = QDate(2010, 3, 31);
    o.ufArquivo = QStringLiteral("MS");
    o.registros88 = true;
    o.reg88EC = o.reg88SME = o.reg88SMS = true;
    const auto linhas88 = [&]() {
        QByteArrayList r;
        const auto arquivo = MontarSintegra(d, o);
        EXPECT_TRUE(arquivo.ok());
        if (!arquivo.ok())
            return r;
        conferirTotais90(arquivo->conteudo());
        for (const QByteArray &l : linhasDoArquivo(arquivo->conteudo()))
            if (l.startsWith("88"))
                r << l;
        return r;
    };
    QByteArrayList parado = linhas88();
    ASSERT_EQ(parado.size(), 3);
    EXPECT_EQ(parado[0].mid(54, 10), QByteArray("00MS9876O1"));
    EXPECT_TRUE(parado[1].startsWith("88SME"));
    EXPECT_TRUE(parado[2].startsWith("88SMS"));

    d.entradas.push_back(nota);
    QByteArrayList soSaidasParadas = linhas88();
    ASSERT_EQ(soSaidasParadas.size(), 2);
    EXPECT_TRUE(soSaidasParadas[1].startsWith("88SMS"));

    nota.cfop = QStringLiteral("5102");
    d.saidas.push_back(nota);
    QByteArrayList movimentado = linhas88();
    ASSERT_EQ(movimentado.size(), 1);
    EXPECT_TRUE(movimentado[0].startsWith("88EC"));
}

// Os itens de uma nota: o número da nota com zeros, como no 50; a contagem recomeça
// a cada nota, mesmo de mesmo número e outro participante; o item que saiu do
// cadastro fica sem o seu 75, com aviso; a nota de mil itens é recusada.
class ItensSintegraTest : public testing::Test {
protected:
    void SetUp() override
    {
        d.empresa.codigo = QStringLiteral("0001");
        d.empresa.cnpj = QStringLiteral("12345678000190");
        d.empresa.uf = QStringLiteral("SP");
        d.modelos.insert(QStringLiteral("NF"), ModeloNota{QStringLiteral("01"), QStringLiteral("50")});
        d.itens.insert(1, ItemCadastro{QStringLiteral("P001"), QStringLiteral("73181500"), QStringLiteral("PARAFUSO"),
                                       QStringLiteral("UN"), QStringLiteral("000"), QStringLiteral("S")});
        o.inicio = QDate(2010, 3, 1);
        o.fim = QDate(2010, 3, 31);
        o.ufArquivo = QStringLiteral("SP");
        o.itens54e75 = true;
        o.registros88 = true;
    }

    void nota(const char *cnpj, const char *numero)
    {
        DocumentoLivro n;
        n.data = QDate(2010, 3, 5);
        n.especie = QStringLiteral("NF");
        n.serie = QStringLiteral("1");
        n.nota = QString::fromLatin1(numero);
        n.cgccpf = QString::fromLatin1(cnpj);
        n.uf = QStringLiteral("SP");
        n.cfop = QStringLiteral("1102");
        n.valorContabil = Currency::fromDouble(10.0);
        d.entradas.push_back(n);
    }

    void item(const char *cnpj, const char *numero, qint64 id, const char *codigo, int vezes = 1)
    {
        for (int i = 0; i < vezes; ++i) {
            LinhaEstoque e;
            e.data = QDate(2010, 3, 5);
            e.especie = QStringLiteral("NF");
            e.serie = QStringLiteral("1");
            e.nota = QString::fromLatin1(numero);
            e.cnpj = QString::fromLatin1(cnpj);
            e.cfop = QStringLiteral("1102");
            e.tipoNF = QStringLiteral("1");
            e.idItem = id;
            e.codgItem = QString::fromLatin1(codigo);
            e.temQtdeEntrada = true;
            e.qtdeEntrada = 1.0;
            e.vlrContabil = Currency::fromDouble(5.0);
            d.estoque.push_back(e);
        }
    }

    DadosSintegra d;
    OpcoesSintegra o;
};

TEST_F(ItensSintegraTest, NumeroComZerosEContagemPorNota)
{
    nota("11111111000111", "5");
    nota("22222222000122", "5");
    item("11111111000111", "5", 1, "P001", 2);
    item("22222222000122", "5", 1, "P001", 2);
    const auto arquivo = MontarSintegra(d, o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    QByteArrayList numeros, itens54, itens88;
    for (const QByteArray &l : linhasDoArquivo(arquivo->conteudo())) {
        if (l.startsWith("54")) {
            numeros << l.mid(21, 6);
            itens54 << l.mid(34, 3);
        }
        if (l.startsWith("88C"))
            itens88 << l.mid(32, 3);
    }
    EXPECT_EQ(numeros, (QByteArrayList{"000005", "000005", "000005", "000005"}));
    EXPECT_EQ(itens54, (QByteArrayList{"001", "002", "001", "002"}));
    EXPECT_EQ(itens88, (QByteArrayList{"001", "002", "001", "002"}));
    EXPECT_EQ(conferirLigacoesAo50(arquivo->conteudo()), 8);
}

TEST_F(ItensSintegraTest, ItemForaDoCadastroFicaSemO75ComAviso)
{
    nota("11111111000111", "7");
    item("11111111000111", "7", 1, "P001");
    item("11111111000111", "7", 99, "VELHO");
    const auto arquivo = MontarSintegra(d, o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    EXPECT_EQ(arquivo->itens54.size(), 2u);
    ASSERT_EQ(arquivo->r75.tamanho(), 1);
    EXPECT_EQ(arquivo->r75.linhas()[0].texto(arquivo->r75.layout().indice(C::CodigoProduto)), QStringLiteral("P001"));
    ASSERT_EQ(arquivo->avisos.size(), 1);
    EXPECT_TRUE(arquivo->avisos[0].contains(QStringLiteral("VELHO"))) << arquivo->avisos[0].toStdString();
}

// A razão social maior que o campo do registro 10 vai cortada, com o aviso que diz
// como ficou; a que cabe não gera aviso.
TEST_F(ItensSintegraTest, RazaoSocialCortadaNoRegistroDezComAviso)
{
    const QString longa = QStringLiteral("COMERCIO E INDUSTRIA DE PARAFUSOS E PORCAS PAULISTA SA");
    ASSERT_EQ(longa.size(), 54);
    d.empresa.razaoSocial = longa;
    const auto arquivo = MontarSintegra(d, o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    const QByteArray r10 = linhasDoArquivo(arquivo->conteudo()).value(0);
    EXPECT_TRUE(r10.contains("COMERCIO E INDUSTRIA DE PARAFUSOS E")) << r10.constData();
    ASSERT_EQ(arquivo->avisos.size(), 1);
    EXPECT_EQ(arquivo->avisos[0], QStringLiteral("Registro 10: a razão social \"%1\" tem 54 caracteres e o campo tem 35; "
                                                 "o arquivo leva \"COMERCIO E INDUSTRIA DE PARAFUSOS E\".")
                                      .arg(longa));

    d.empresa.razaoSocial = QStringLiteral("PARAFUSOS LTDA");
    const auto curta = MontarSintegra(d, o);
    ASSERT_TRUE(curta.ok());
    EXPECT_TRUE(curta->avisos.isEmpty());
}

TEST_F(ItensSintegraTest, NotaDeMilItensRecusadaEmVezDeNumerosRepetidos)
{
    nota("11111111000111", "9");
    item("11111111000111", "9", 1, "P001", 999);
    ASSERT_TRUE(MontarSintegra(d, o).ok());
    item("11111111000111", "9", 1, "P001");
    const auto arquivo = MontarSintegra(d, o);
    ASSERT_FALSE(arquivo.ok());
    EXPECT_TRUE(arquivo.error().text().startsWith(QStringLiteral("Erro na NF: 9 CFOP: 1102")))
        << arquivo.error().text().toStdString();
    EXPECT_TRUE(arquivo.error().text().contains(QStringLiteral("999 itens"))) << arquivo.error().text().toStdString();
}

// Um item que não cabe no registro 54 não dá arquivo sem ele (nem sem os itens que
// viriam depois): a mensagem diz a nota e o CFOP da linha, o motivo e que o arquivo
// não foi gravado.
TEST_F(ItensSintegraTest, ItemQueNaoCabeDizANotaEQueOArquivoNaoFoiGravado)
{
    nota("11111111000111", "123");
    item("11111111000111", "123", 1, "P001");
    item("11111111000111", "123", 1, "P002");
    d.estoque.back().qtdeEntrada = 1.0e9;
    const auto arquivo = MontarSintegra(d, o);
    ASSERT_FALSE(arquivo.ok());
    const QString texto = MensagemErroExportacao(arquivo.error());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro na NF: 123 CFOP: 1102\r\rMensagem Original: \rRegistro 54 ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("item P002")) && texto.contains(QStringLiteral("Quantidade")))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\rO arquivo não foi gravado."))) << texto.toStdString();
}

// A linha 88SF leva a empresa produtora do programa: a configurada ou, sem
// configuração, o nome de fábrica com os números em zeros.
TEST(LinhasMatoGrossoDoSulTest, ProdutorDoProgramaNaLinha88SF)
{
    DadosSintegra d;
    d.empresa.codigo = QStringLiteral("0001");
    d.empresa.cnpj = QStringLiteral("12345678000190");
    d.empresa.uf = QStringLiteral("MS");
    OpcoesSintegra o;
    o.inicio = QDate(2010, 3, 1);
    o.fim = QDate(2010, 3, 31);
    o.ufArquivo = QStringLiteral("MS");
    o.registros88 = true;
    o.reg88SF = true;
    const auto linha88SF = [&]() -> QByteArray {
        const auto arquivo = MontarSintegra(d, o);
        if (!arquivo.ok())
            return {};
        for (const QByteArray &l : linhasDoArquivo(arquivo->conteudo()))
            if (l.startsWith("88SF"))
                return l;
        return {};
    };
    const QByteArray padrao = linha88SF();
    EXPECT_EQ(padrao, QByteArray("88SF") + QByteArray("VORN SISTEMAS").leftJustified(35) + QByteArray(36, '0')
                          + QByteArray(50, ' ') + '1');

    o.produtor.nome = QStringLiteral("SISTEMAS CONTÁBEIS DO PANTANAL LIMITADA ME");
    o.produtor.cnpj = QStringLiteral("11.222.333/0001-81");
    o.produtor.numero1 = QStringLiteral("123.456.789-09");
    o.produtor.numero2 = QStringLiteral("6733334444");
    o.produtor.email = QStringLiteral("suporte@exemplo.com.br");
    const QByteArray configurada = linha88SF();
    ASSERT_EQ(configurada.size(), 126);
    EXPECT_EQ(configurada.mid(4, 35), QByteArray("SISTEMAS CONTABEIS DO PANTANAL LIMI"));
    EXPECT_EQ(configurada.mid(39, 36), QByteArray("112223330001811234567890906733334444"));
    EXPECT_EQ(configurada.mid(75, 50), QByteArray("suporte@exemplo.com.br").leftJustified(50));
    EXPECT_EQ(configurada.right(1), QByteArray("1"));
}

// SAPI/MG: o estoque (SP02), as entradas (SP03) e os conhecimentos de transporte
// das entradas (SP04), com a alíquota interna e a marca de microempresa pelo estado.
TEST(SapiMinasGeraisTest, EstoqueEntradasETransporte)
{
    DadosSintegra d;
    d.empresa.codigo = QStringLiteral("0001");
    d.empresa.cnpj = QStringLiteral("12345678000190");
    d.empresa.inscricao = QStringLiteral("062.123.456/0078");
    d.empresa.uf = QStringLiteral("MG");
    d.modelos.insert(QStringLiteral("NF"), ModeloNota{QStringLiteral("01"), QStringLiteral("50")});
    d.microEmpresas.insert(QStringLiteral("98.765.432/0001-10"), QStringLiteral("1"));
    const auto entrada = [](const char *uf, const char *especie, const char *nota) {
        DocumentoLivro e;
        e.data = QDate(2010, 3, 5);
        e.especie = QString::fromLatin1(especie);
        e.serie = QStringLiteral("1");
        e.nota = QString::fromLatin1(nota);
        e.cfop = QStringLiteral("2102");
        e.uf = QString::fromLatin1(uf);
        e.cgccpf = QStringLiteral("98.765.432/0001-10");
        e.valorContabil = Currency::fromUnits(100);
        e.aliqIntSaid = 18;
        e.bnfcFscl = QStringLiteral("1");
        return e;
    };
    d.entradas = {entrada("SP", "NF", "10"), entrada("MG", "NF", "11"), entrada("SP", "CTRC", "12")};
    d.entradas[1].cgccpf = QStringLiteral("11.111.111/0001-11");
    d.inventario.push_back(LinhaInventario{QStringLiteral("P001"), {}, QStringLiteral("PARAFUSO"), QStringLiteral("UN"),
                                           {}, 150, Currency::fromUnits(2), Currency::fromUnits(300)});
    OpcoesSintegra o;
    o.inicio = QDate(2010, 3, 1);
    o.fim = QDate(2010, 3, 31);
    o.ufArquivo = QStringLiteral("MG");
    o.sapi = true;
    const auto arquivo = MontarSintegra(d, o);
    ASSERT_TRUE(arquivo.ok()) << arquivo.error().text().toStdString();
    ASSERT_EQ(arquivo->rsp02.tamanho(), 1);
    ASSERT_EQ(arquivo->rsp03.tamanho(), 2);
    ASSERT_EQ(arquivo->rsp04.tamanho(), 1);
    EXPECT_EQ(arquivo->rsp02.linhas()[0].linha().size(), 157u);
    const std::string_view sp = arquivo->rsp03.linhas()[0].linha();
    const std::string_view mg = arquivo->rsp03.linhas()[1].linha();
    ASSERT_EQ(sp.size(), 144u);
    // Benefício, alíquota interna, data de emissão e marca de microempresa no fim da linha.
    EXPECT_EQ(sp.substr(130), "1180020100305" "1");
    EXPECT_EQ(mg.substr(130), "0000020100305" "0");
    // O conhecimento das entradas campo a campo: sem modelo cadastrado "01", sem frete em
    // branco, a alíquota interna do estado de origem e a marca do fornecedor.
    EXPECT_EQ(arquivo->rsp04.linhas()[0].linha(),
              std::string("88" "SP04" "98765432000110" "              " "20100305" "SP" "01" "1" "  " "000012" "2102"
                          "0000000010000" "00000000000000" "00000000000000" "00000000000000" "00000000000000"
                          " " "N" "0000" "1800" "20100305" "1"));
    const QByteArray c = arquivo->conteudo();
    const QByteArrayList pares = paresDo90(c);
    ASSERT_EQ(pares.size(), 4);
    EXPECT_EQ(pares.mid(0, 3), (QByteArrayList{"5000000002", "7000000001", "8800000004"}));
}

struct CasoPedido {
    const char *nome;
    const char *inicial, *final_, *uf;
    bool interestaduais;
    const char16_t *mensagem;  ///< vazio: aceito
    const char *ufEsperada;
};

class PedidoSintegraTest : public testing::TestWithParam<CasoPedido> {};

TEST_P(PedidoSintegraTest, ConfereDatasEEstado)
{
    const CasoPedido &c = GetParam();
    PedidoSintegra p;
    p.dataInicial = QString::fromLatin1(c.inicial);
    p.dataFinal = QString::fromLatin1(c.final_);
    p.exercicio = QStringLiteral("2010");
    p.ufEmpresa = QStringLiteral("SP");
    p.ufInformada = QString::fromLatin1(c.uf);
    p.opcoes.interestaduais = c.interestaduais;
    const auto r = ConferirPedidoSintegra(p);
    if (*c.mensagem) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, QString::fromUtf16(c.mensagem));
    } else {
        ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
        EXPECT_EQ(r->ufArquivo, QString::fromLatin1(c.ufEsperada));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PedidoSintegraTest,
    testing::Values(
        CasoPedido{"MesDoExercicio", "01/03/2010", "31/03/2010", "", false, u"", "SP"},
        CasoPedido{"FinalNoAnoSeguinte", "01/12/2010", "31/01/2011", "", false,
                   u"Data final pertence a exercício diferente.", ""},
        CasoPedido{"InicialNoAnoAnterior", "01/12/2009", "31/12/2010", "", false,
                   u"Data inicial pertence a exercício diferente.", ""},
        CasoPedido{"TrintaEUmDeFevereiro", "01/02/2010", "31/02/2010", "", false, u"Data Final inválida!", ""},
        CasoPedido{"InicialVazia", "", "31/03/2010", "", false, u"Data Inicial inválida!", ""},
        CasoPedido{"FinalAntesDaInicialAceita", "31/03/2010", "01/03/2010", "", false, u"", "SP"},
        CasoPedido{"OutroEstadoEmMinusculas", "01/03/2010", "31/03/2010", "rj", true, u"", "RJ"},
        CasoPedido{"UmaLetraValeOEstadoDaEmpresa", "01/03/2010", "31/03/2010", "R", true, u"", "SP"},
        CasoPedido{"TresLetrasValemOEstadoDaEmpresa", "01/03/2010", "31/03/2010", "RJX", true, u"", "SP"},
        CasoPedido{"Exterior", "01/03/2010", "31/03/2010", "EX", true, u"", "EX"},
        CasoPedido{"AspasSaoRecusadas", "01/03/2010", "31/03/2010", "'X", true,
                   u"Sigla de estado desconhecida: 'X.", ""},
        CasoPedido{"SiglaInexistente", "01/03/2010", "31/03/2010", "XX", true, u"Sigla de estado desconhecida: XX.",
                   ""}),
    [](const testing::TestParamInfo<CasoPedido> &i) { return std::string(i.param.nome); });

TEST(GravarArquivoDeclaracaoTest, FalhaNaoDeixaArquivoEArquivoAntigoFica)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Sintegra.txt"));
    ASSERT_TRUE(GravarArquivoDeclaracao(caminho, QByteArray("antigo\r\n")).ok());
    EXPECT_FALSE(GravarArquivoDeclaracao(pasta.filePath(QStringLiteral("naoha/Sintegra.txt")), "x").ok());
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("naoha/Sintegra.txt"))));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antigo\r\n"));
}


// O arquivo que não se grava (a pasta escolhida não existe mais) aparece na mensagem
// como o escritório o conhece, "C:\...", e não pelo caminho desta máquina.
TEST(GravacaoDeclaracaoTest, ErroDeGravacaoNomeiaOArquivoComoNoEscritorio)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    qputenv("VORN_ROOT", raiz.path().toUtf8());
    const QString nativo = raiz.path() + QStringLiteral("/C/Exporta/Sumiu/GIA.TXT");
    const platform::Status gravado = GravarArquivoDeclaracao(nativo, QByteArray("linha\r\n"));
    ASSERT_FALSE(gravado.ok());
    const QString texto = MensagemErroExportacao(gravado.error());
    qunsetenv("VORN_ROOT");
    EXPECT_TRUE(texto.contains(QStringLiteral("C:\\Exporta\\Sumiu\\GIA.TXT"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(raiz.path())) << texto.toStdString();
}

} // namespace
} // namespace fiscal::declaracoes
