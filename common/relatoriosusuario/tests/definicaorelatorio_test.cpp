#include "common/relatoriosusuario/definicaorelatorio.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

comum::DefinicaoRelatorio exemplo()
{
    comum::DefinicaoRelatorio d;
    d.titulo = u"Recibo; de honorários"_s;
    d.paisagem = true;
    d.margemEsquerda = 12.5;
    comum::BandaRelatorio titulo;
    titulo.tipo = comum::TipoBanda::Titulo;
    titulo.altura = 30;
    comum::ObjetoTexto o;
    o.x = 10;
    o.y = 5.5;
    o.negrito = true;
    o.alinhamento = comum::AlinhamentoTexto::Direita;
    o.texto = u"Linha 1; com \\ barra\n[Empresas.\"Razão Social\"]"_s;
    titulo.objetos.push_back(o);
    d.bandas.push_back(titulo);
    d.bandas.push_back({comum::TipoBanda::Rodape, 10, {}});
    return d;
}

TEST(DefinicaoRelatorio, GravaELeDeVolta)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"recibo.vrel"_s);
    ASSERT_TRUE(comum::GravarDefinicao(exemplo(), caminho).ok());
    const auto lida = comum::CarregarDefinicao(caminho);
    ASSERT_TRUE(lida.ok()) << lida.error().text().toStdString();
    EXPECT_EQ(comum::EscreverDefinicao(*lida), comum::EscreverDefinicao(exemplo()));
    ASSERT_EQ(lida->bandas.size(), 2u);
    EXPECT_EQ(lida->bandas[0].objetos[0].texto, exemplo().bandas[0].objetos[0].texto);
    EXPECT_TRUE(lida->bandas[0].objetos[0].negrito);
    EXPECT_DOUBLE_EQ(lida->margemEsquerda, 12.5);
}

TEST(DefinicaoRelatorio, ArquivoDoGeradorAntigoDizQueNaoLe)
{
    const auto r = comum::LerDefinicao(QString::fromLatin1("\x13\x02\x00FRF binario", 14), u"velho.frf"_s);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().context, u"velho.frf");
    EXPECT_TRUE(r.error().message.contains(u"gerador antigo (.frf)"));
}

TEST(DefinicaoRelatorio, LinhaInvalidaApontada)
{
    const auto r = comum::LerDefinicao(u"RELATORIO VORN 1\nbanda=detalhe;20\ntexto=1;2;3\n"_s);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.startsWith(u"Linha 3 do relatório inválida"));
}

} // namespace
