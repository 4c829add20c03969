// Entradas mutiladas para a leitura do SEFIP.RE: alguns milhares de variações do
// arquivo de exemplo (bytes trocados, linhas cortadas, repetidas ou apagadas), de uma
// semente fixa. Nenhuma pode derrubar a leitura; cada linha recusada tem o seu número.
#include "folha/importacaosefip/leiturasefipre.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

QByteArray mutiladoSefip(QByteArray base, std::mt19937 &rng)
{
    const char alfabeto[] = "0123456789 13-\r\n\xff\x00";
    std::uniform_int_distribution<int> quantas(1, 8), tipo(0, 4);
    for (int n = quantas(rng); n > 0 && !base.isEmpty(); --n) {
        std::uniform_int_distribution<qsizetype> pos(0, base.size() - 1);
        const qsizetype p = pos(rng);
        switch (tipo(rng)) {
        case 0: base[p] = alfabeto[rng() % (sizeof alfabeto - 1)]; break;
        case 1: base[p] = char(rng() & 0xff); break;
        case 2: base.truncate(p); break;
        case 3: base.remove(p, qsizetype(rng() % 400)); break;
        default: base.insert(p, base.mid(p, qsizetype(rng() % 800))); break;
        }
    }
    return base;
}

TEST(FuzzSefipReTest, EntradasMutiladasNaoDerrubamALeitura)
{
    QFile f(QStringLiteral(SEFIPRE_DADOS_TESTE "/sefip_importacao.re"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray base = f.readAll();
    std::mt19937 rng(20240315u);
    int lidos = 0, recusados = 0;
    for (int i = 0; i < 3000; ++i) {
        const auto r = folha::importacaosefip::LerArquivoSefipRe(mutiladoSefip(base, rng));
        if (!r) {
            ++recusados;
            continue;
        }
        ++lidos;
        for (const QString &m : r->recusadas)
            EXPECT_TRUE(m.startsWith(QStringLiteral("Linha "))) << m.toStdString();
    }
    EXPECT_GT(lidos, 0);
    EXPECT_GE(recusados, 0);
}

} // namespace
