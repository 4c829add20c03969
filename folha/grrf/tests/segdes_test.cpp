#include "folha/grrf/formulariosegdes.h"
#include "folha/grrf/leiautesegdes.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace folha::grrf {
namespace {

using platform::report::pageTextLines;

DadosSegDes pequenaEmpresa()
{
    DadosSegDes d;
    d.empresa = {{u"TipodeInscricaoResp"_qs, u"1"_qs},
                 {u"CGC/MF"_qs, u"12345678000195"_qs},
                 {u"CEI/INSS"_qs, u"987654321012345"_qs},
                 {u"CNAE7"_qs, u"4711302"_qs},
                 {u"Razão Social"_qs, u"PADARIA BOM PAO LTDA"_qs},
                 {u"Endereço"_qs, u"RUA DAS FLORES"_qs},
                 {u"Número"_qs, u"120"_qs},
                 {u"Complemento"_qs, QString()},
                 {u"Bairro"_qs, u"CENTRO"_qs},
                 {u"Município"_qs, u"CAMPINAS"_qs},
                 {u"UF"_qs, u"SP"_qs},
                 {u"Cep"_qs, u"13010000"_qs}};
    d.funcionario = {{u"Nome"_qs, u"JOSE DA SILVA"_qs},
                     {u"NomeMae"_qs, u"MARIA DA SILVA"_qs},
                     {u"PIS/PASEP"_qs, u"12345678901"_qs},
                     {u"Série da CTPS"_qs, u"12"_qs},
                     {u"CPF"_qs, u"11122233344"_qs},
                     {u"Data de admissão"_qs, QDate(2009, 3, 5)},
                     {u"Data de demissão"_qs, QDate(2024, 3, 15)},
                     {u"Sexo Masculino"_qs, true},
                     {u"VlrAntePenSal"_qs, 950.0},
                     {u"VlrPenSal"_qs, QVariant()},
                     {u"VlrUltmSal"_qs, 0.0},
                     {u"SomaTresUltmSal"_qs, 1234567.89},
                     {u"QtdeMesesTrabUltm36"_qs, 7}};
    return d;
}

QString juntos(const TextosSegDes &t, int primeiro, int quantos, QChar vazio = u'_')
{
    QString s;
    for (int i = primeiro; i < primeiro + quantos; ++i)
        s += t[i].isEmpty() ? QString(vazio) : t[i];
    return s;
}

TEST(FormularioSegDes, QuadrinhosDoFuncionarioEDaEmpresa)
{
    LigacaoInscricao lig = LigacaoInscricao::Cnpj;
    const auto t = textosSegDes(pequenaEmpresa(), {}, lig);
    EXPECT_EQ(juntos(t, 0, 15), u"JOSE DA SILVA__"_qs);
    EXPECT_EQ(t[0], u"J"_qs);
    EXPECT_TRUE(t[39].isEmpty());
    EXPECT_EQ(juntos(t, 174, 3), u"_12"_qs);
    EXPECT_EQ(juntos(t, 179, 11), u"11122233344"_qs);
    EXPECT_EQ(juntos(t, 191, 14), u"12345678000195"_qs);
    EXPECT_EQ(t[205], u"4711302"_qs);
    EXPECT_EQ(juntos(t, 208, 6), u"050309"_qs);
    EXPECT_EQ(juntos(t, 214, 6), u"150324"_qs);
    EXPECT_EQ(t[220], u"1"_qs);
    EXPECT_EQ(juntos(t, 232, 10), u"_____95000"_qs);
    EXPECT_EQ(juntos(t, 244, 10), u"__________"_qs);
    EXPECT_EQ(juntos(t, 256, 10), u"_______000"_qs);
    EXPECT_EQ(juntos(t, 266, 11), u"__123456789"_qs);
    EXPECT_EQ(juntos(t, 277, 8), u"10403003"_qs);
    EXPECT_EQ(juntos(t, 285, 2), u"_7"_qs);
    EXPECT_EQ(juntos(t, 290, 51), QString(51, u'_'));
    EXPECT_EQ(t[349], u"12.345.678/0001-95"_qs);
    EXPECT_EQ(t[351], u"RUA DAS FLORES, 120"_qs);
    EXPECT_EQ(t[352], u"CENTRO"_qs);
    EXPECT_EQ(t[353], u"CAMPINAS/SP   Cep:13010000"_qs);
}

// O telefone do trabalhador vai às caixas do DDD e do número só com os algarismos,
// nunca com os parênteses e o hífen do cadastro.
TEST(FormularioSegDes, TelefoneSoComOsAlgarismos)
{
    const struct {
        QString digitado, caixas;
    } casos[] = {{u"(11) 3333-4444"_qs, u"1133334444"_qs},
                 {u"011 3333-4444"_qs, u"1133334444"_qs},
                 {u"(11) 93333-4444"_qs, u"11933334444"_qs},
                 {u"3333-4444"_qs, u"__33334444"_qs},
                 {u"0800 123 4567"_qs, u"__________"_qs},
                 {QString(), u"__________"_qs}};
    for (const auto &c : casos) {
        DadosSegDes d = pequenaEmpresa();
        d.funcionario[u"Tlfn"_qs] = c.digitado;
        LigacaoInscricao lig = LigacaoInscricao::Cnpj;
        const auto t = textosSegDes(d, {}, lig);
        EXPECT_EQ(juntos(t, 146, 10), c.caixas) << c.digitado.toStdString();
        EXPECT_EQ(juntos(t, 156, 11), u"12345678901"_qs) << c.digitado.toStdString();
    }
}

TEST(FormularioSegDes, InscricaoCeiFicaLigadaParaOutroTipo)
{
    DadosSegDes d = pequenaEmpresa();
    d.empresa[u"TipodeInscricaoResp"_qs] = u"2"_qs;
    d.empresa[u"Complemento"_qs] = u"SALA 2"_qs;
    d.funcionario[u"QtdeMesesTrabUltm36"_qs] = 36;
    d.funcionario[u"Sexo Masculino"_qs] = QVariant();
    LigacaoInscricao lig = LigacaoInscricao::Cnpj;
    OpcoesSegDes o;
    o.segundaVia = true;
    auto t = textosSegDes(d, o, lig);
    EXPECT_EQ(lig, LigacaoInscricao::Cei);
    EXPECT_EQ(juntos(t, 191, 14), u"98765432101234"_qs);
    EXPECT_EQ(t[349], u"CEI: 987654321012345"_qs);
    EXPECT_EQ(t[352], u"SALA 2 - CENTRO"_qs);
    EXPECT_EQ(juntos(t, 285, 2), u"36"_qs);
    EXPECT_EQ(t[220], u"2"_qs);
    EXPECT_EQ(juntos(t, 290, 11), u"12345678901"_qs);
    EXPECT_EQ(juntos(t, 301, 4), u"JOSE"_qs);

    d.empresa[u"TipodeInscricaoResp"_qs] = u"3"_qs;
    t = textosSegDes(d, o, lig);
    EXPECT_EQ(lig, LigacaoInscricao::Cei);
    EXPECT_EQ(juntos(t, 191, 14), u"98765432101234"_qs);
    EXPECT_TRUE(t[349].isEmpty());
}

TEST(FormularioSegDes, DigitosDosValores)
{
    struct Caso { QVariant valor; QString digitos; };
    const Caso casos[] = {{1234.56, u"123456"_qs}, {0.0, u"000"_qs}, {950.0, u"95000"_qs},
                          {-12.5, u"-1250"_qs}, {QVariant(), QString()}, {1234567.891, u"123456789"_qs}};
    for (const auto &c : casos)
        EXPECT_EQ(digitosValorSegDes(c.valor), c.digitos) << c.valor.toString().toStdString();
}

QString semBrancos(QString s) { return s.remove(u' '); }

TEST(FormularioSegDes, FolhaDoFuncionarioDemitido)
{
    LigacaoInscricao lig = LigacaoInscricao::Cnpj;
    auto r = relatorioSegDes(pequenaEmpresa(), {}, posicoesPadraoSegDes(), lig);
    EXPECT_EQ(r->title, u"Vorn- Seguro Desemprego"_qs);
    EXPECT_EQ(r->page.topMm, 12);
    EXPECT_EQ(r->page.leftMm, 16);
    const auto doc = r->run();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList linhas = pageTextLines(doc.pages.front());
    QStringList compactas;
    for (const QString &l : linhas)
        compactas << semBrancos(l);
    // O nome, a mãe, o PIS com a CTPS e o CPF, as datas, os salários e o carimbo.
    EXPECT_TRUE(compactas.contains(u"JOSEDASILVA"_qs)) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(compactas.contains(u"MARIADASILVA"_qs));
    EXPECT_TRUE(compactas.contains(u"123456789011211122233344"_qs));
    EXPECT_TRUE(compactas.contains(u"0503091503241"_qs));
    EXPECT_TRUE(compactas.contains(u"95000000"_qs));
    EXPECT_TRUE(compactas.contains(u"123456789104030037"_qs));
    EXPECT_TRUE(linhas.filter(u"12.345.678/0001-95"_qs).size() == 1);
    EXPECT_TRUE(linhas.filter(u"RUA DAS FLORES, 120"_qs).size() == 1);
    EXPECT_TRUE(linhas.filter(u"CAMPINAS/SP   Cep:13010000"_qs).size() == 1);
    // A 1a. via não repete o PIS e o nome embaixo.
    EXPECT_EQ(linhas.filter(u"PADARIA BOM PAO LTDA"_qs).size(), 2);
    EXPECT_EQ(compactas.filter(u"JOSEDASILVA"_qs).size(), 1);

    OpcoesSegDes segunda;
    segunda.segundaVia = true;
    auto r2 = relatorioSegDes(pequenaEmpresa(), segunda, posicoesPadraoSegDes(), lig);
    QStringList compactas2;
    for (const QString &l : pageTextLines(r2->run().pages.front()))
        compactas2 << semBrancos(l);
    EXPECT_EQ(compactas2.filter(u"JOSEDASILVA"_qs).size(), 2);
    EXPECT_TRUE(compactas2.contains(u"12345678901"_qs));
}

TEST(LeiauteSegDes, PadraoPosicionaTodosOsItens)
{
    const auto p = posicoesPadraoSegDes();
    EXPECT_EQ(p[0], (PosicaoItem{21, 62}));
    EXPECT_EQ(p[205], (PosicaoItem{430, 318}));
    EXPECT_EQ(p[341], (PosicaoItem{507, 288}));
    EXPECT_EQ(p[353], (PosicaoItem{506, 369}));
    const QStringList linhas = linhasLeiaute(leiautePadraoSegDes());
    ASSERT_EQ(linhas.size(), kItensSegDes);
    EXPECT_EQ(linhas.front(), u"000021;000062"_qs);
    EXPECT_FALSE(leiautePadraoSegDes().endsWith(u'\n'));
}

TEST(LeiauteSegDes, CamposDeSeisCaracteres)
{
    struct Caso { QString campo; std::optional<int> valor; };
    const Caso casos[] = {{u"    16"_qs, 16}, {u"16    "_qs, std::nullopt}, {u"-00010"_qs, -10},
                          {u"000016"_qs, 16}, {u"   +16"_qs, 16}, {u"      "_qs, std::nullopt},
                          {u"  -   "_qs, std::nullopt}, {u"0001"_qs, std::nullopt}, {u"00x016"_qs, std::nullopt}};
    for (const auto &c : casos)
        EXPECT_EQ(campoLeiaute(c.campo), c.valor) << c.campo.toStdString();
    EXPECT_EQ(linhasLeiaute(u"a\r\nb\rc\nd"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
}

TEST(LeiauteSegDes, AplicacaoParaNoPrimeiroErro)
{
    const QStringList padrao = linhasLeiaute(leiautePadraoSegDes());
    // 100 linhas: só as esquerdas dos itens 0 a 99, nenhum topo.
    {
        PosicoesSegDes p{};
        QStringList l;
        for (int i = 0; i < 100; ++i)
            l << u"000005;000007"_qs;
        EXPECT_FALSE(aplicarLeiauteSegDes(l, p));
        EXPECT_EQ(p[99], (PosicaoItem{5, 0}));
        EXPECT_EQ(p[100], (PosicaoItem{0, 0}));
    }
    // Topo ruim na linha 5: todas as esquerdas até 340 e os topos de 0 a 4.
    {
        QStringList l = padrao;
        l[5] = l[5].left(7) + u"00x040"_qs;
        PosicoesSegDes p = posicoesPadraoSegDes();
        for (auto &x : p)
            x = {1, 1};
        EXPECT_FALSE(aplicarLeiauteSegDes(l, p));
        EXPECT_EQ(p[340].esquerda, 675);
        EXPECT_EQ(p[4].topo, 62);
        EXPECT_EQ(p[5].topo, 1);
        EXPECT_EQ(p[341], (PosicaoItem{1, 1}));
    }
    // Uma 355a. linha não muda nada.
    {
        QStringList l = padrao;
        l << u"lixo"_qs;
        PosicoesSegDes p{};
        EXPECT_TRUE(aplicarLeiauteSegDes(l, p));
        EXPECT_EQ(p, posicoesPadraoSegDes());
    }
}

TEST(LeiauteSegDes, GravacaoELeituraIdaEVolta)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"SEGDES.INI"_qs);
    EXPECT_FALSE(lerLeiauteSegDes(caminho).ok());
    QString texto = leiautePadraoSegDes();
    texto.replace(u"\r\n"_qs, u"\n"_qs);
    texto += u"\nMarcação extra"_qs;
    ASSERT_TRUE(gravarLeiauteSegDes(caminho, texto).ok());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("000021;000062\r\n000038;000062\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nMarca\xe7\xe3o extra"));
    const auto lido = lerLeiauteSegDes(caminho);
    ASSERT_TRUE(lido.ok());
    EXPECT_EQ(linhasLeiaute(*lido).size(), kItensSegDes + 1);
    EXPECT_EQ(linhasLeiaute(*lido).last(), u"Marcação extra"_qs);
    // Um caractere fora do código de página não grava nem estraga o arquivo.
    EXPECT_FALSE(gravarLeiauteSegDes(caminho, u"000001;000001 \u4e2d"_qs).ok());
    f.seek(0);
    EXPECT_EQ(f.readAll(), bytes);
}

} // namespace
} // namespace folha::grrf
