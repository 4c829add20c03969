// Entradas mutiladas para a leitura do arquivo do ECF e do layout Sintegra: alguns milhares de variações do
// arquivo de exemplo (bytes trocados, linhas cortadas, repetidas ou apagadas), de uma
// semente fixa. Nenhuma pode derrubar a leitura; cada uma lê ou devolve um erro que
// nomeia uma linha.
#include "fiscal/ecf/leituraecf.h"
#include "fiscal/ecf/leiturasintegra.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

QByteArray exemploFuzzEcf(const char *nome)
{
    QFile f(QStringLiteral(ECF_DADOS_TESTE "/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

QByteArray mutiladoEcf(QByteArray base, std::mt19937 &rng)
{
    const char alfabeto[] = "0123456789 ETSFINDCan-\r\n\xff\x00";
    std::uniform_int_distribution<int> quantas(1, 8), tipo(0, 4);
    for (int n = quantas(rng); n > 0 && !base.isEmpty(); --n) {
        std::uniform_int_distribution<qsizetype> pos(0, base.size() - 1);
        const qsizetype p = pos(rng);
        switch (tipo(rng)) {
        case 0: base[p] = alfabeto[rng() % (sizeof alfabeto - 1)]; break;
        case 1: base[p] = char(rng() & 0xff); break;
        case 2: base.truncate(p); break;
        case 3: base.remove(p, qsizetype(rng() % 200)); break;
        default: base.insert(p, base.mid(p, qsizetype(rng() % 300))); break;
        }
    }
    return base;
}

TEST(FuzzEcfTest, EntradasMutiladasNaoDerrubamALeitura)
{
    const QByteArray bases[] = {exemploFuzzEcf("ecf_reducoes.txt"), exemploFuzzEcf("ecf_cupons.txt")};
    std::mt19937 rng(20100301u);
    int lidos = 0, recusados = 0;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray entrada = mutiladoEcf(bases[i % 2], rng);
        auto r = fiscal::ecf::LerArquivoEcf(entrada);
        if (r) {
            ++lidos;
            for (const auto &t : r->totalizadores)
                EXPECT_GE(t.valor.raw(), 0);
        } else {
            ++recusados;
            EXPECT_TRUE(r.error().message.startsWith(QStringLiteral("Linha "))) << r.error().message.toStdString();
        }
    }
    EXPECT_GT(lidos, 0);
    EXPECT_GT(recusados, 0);
}

TEST(FuzzEcfTest, EntradasMutiladasNaoDerrubamALeituraSintegra)
{
    const QByteArray base = exemploFuzzEcf("sintegra.txt");
    std::mt19937 rng(20100310u);
    int lidos = 0, recusados = 0;
    for (int i = 0; i < 3000; ++i) {
        auto r = fiscal::ecf::LerArquivoSintegra(mutiladoEcf(base, rng));
        if (r) {
            ++lidos;
        } else {
            ++recusados;
            EXPECT_TRUE(r.error().message.startsWith(QStringLiteral("Linha "))) << r.error().message.toStdString();
        }
    }
    EXPECT_GT(lidos, 0);
    EXPECT_GT(recusados, 0);
}

} // namespace
