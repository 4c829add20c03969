#include "common/relatoriosusuario/executorrelatorio.h"

#include "platform/report/exports.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QDateTime kAgoraRecibo(QDate(2026, 3, 5), QTime(14, 30, 0));

QVariant camposDoRecibo(const QString &fonte, const QString &campo)
{
    if (fonte == u"Empresas" && campo == u"Razão Social")
        return u"PADARIA CENTRAL LTDA"_s;
    return {};
}

comum::DefinicaoRelatorio recibo()
{
    comum::DefinicaoRelatorio d;
    d.titulo = u"Recibo"_s;
    comum::BandaRelatorio b;
    b.tipo = comum::TipoBanda::Titulo;
    b.altura = 40;
    comum::ObjetoTexto o;
    o.largura = 180;
    o.texto = u"Recebemos de [Empresas.\"Razão Social\"]"_s;
    b.objetos.push_back(o);
    o.y = 10;
    o.texto = u"[:PNUM0122S_Valor]"_s;
    b.objetos.push_back(o);
    o.y = 20;
    o.texto = u"[VLREXTENSO(150, 2, 100)]"_s;
    b.objetos.push_back(o);
    d.bandas.push_back(b);
    return d;
}

QStringList linhas(const platform::report::Document &d)
{
    QStringList r;
    for (const auto &p : d.pages)
        r << platform::report::pageTextLines(p);
    return r;
}

TEST(ExecutorRelatorio, PerguntaParametrosETrocaOsCampos)
{
    int perguntas = 0;
    const auto doc = comum::ExecutarRelatorio(recibo(), camposDoRecibo,
                                              [&](std::vector<comum::ParametroRelatorio> &ps) {
                                                  ++perguntas;
                                                  EXPECT_EQ(ps.size(), 1u);
                                                  ps[0].valor = u"1.234,50 [x]"_s;
                                                  return true;
                                              },
                                              kAgoraRecibo);
    ASSERT_TRUE(doc.ok()) << doc.error().text().toStdString();
    EXPECT_EQ(perguntas, 1);
    const QString texto = linhas(*doc).join(u'\n');
    EXPECT_TRUE(texto.contains(u"Recebemos de PADARIA CENTRAL LTDA")) << texto.toStdString();
    // O valor digitado sai como foi digitado, mesmo com colchetes.
    EXPECT_TRUE(texto.contains(u"1.234,50 [x]")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"CENTO E CINQUENTA REAIS'")) << texto.toStdString();
}

TEST(ExecutorRelatorio, SemParametrosDeixaOsTextosVazios)
{
    const auto doc = comum::ExecutarRelatorio(recibo(), camposDoRecibo,
                                              [](std::vector<comum::ParametroRelatorio> &) { return false; },
                                              kAgoraRecibo);
    ASSERT_TRUE(doc.ok());
    const QString texto = linhas(*doc).join(u'\n');
    EXPECT_FALSE(texto.contains(u":PNUM"));
    EXPECT_TRUE(texto.contains(u"Recebemos de"));
}

// O extenso sai na folha com os brancos que tem ("VINTE E  TRES": a palavra " TRES "
// traz o seu branco), caractere por caractere como o formulário pré-impresso espera.
TEST(ExecutorRelatorio, ExtensoSaiComOsBrancosDuplos)
{
    comum::DefinicaoRelatorio d = recibo();
    d.bandas[0].objetos[2].texto = u"[VLREXTENSO(23, 2, 60)] / [VLREXTENSO('1,50', 2, 60)]"_s;
    const auto doc = comum::ExecutarRelatorio(d, camposDoRecibo,
                                              [](std::vector<comum::ParametroRelatorio> &) { return false; },
                                              kAgoraRecibo);
    ASSERT_TRUE(doc.ok()) << doc.error().text().toStdString();
    QStringList impressos;
    for (const auto &p : doc->pages)
        for (const auto &item : p.items)
            if (const auto *t = std::get_if<platform::report::TextItem>(&item))
                impressos << t->text;
    EXPECT_TRUE(impressos.contains(u"VINTE E  TRES REAIS' / UM REAL  E CINQUENTA CENTAVOS'"_s))
        << impressos.join(u'|').toStdString();
}

TEST(ExecutorRelatorio, ErroDeExpressaoNaoMontaPaginas)
{
    auto d = recibo();
    d.bandas[0].objetos[0].texto = u"[Empresas.Nada]"_s;
    const auto doc = comum::ExecutarRelatorio(d, camposDoRecibo, {}, kAgoraRecibo);
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().message, u"Campo inexistente: Empresas.Nada");
}

} // namespace
