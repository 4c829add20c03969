// Os dois escritórios medidos aos pares.
#include "common/desempenho/medidapareada.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace common::desempenho {

// Turns the timings of two paired workloads into ratios and reports their medians. medir produces
// one repetition, guardar reduces it to a row with one ratio per step and the total last, and
// linhasRazoes reads those rows column by column, so both must agree on that layout.
double Mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    if (n == 0)
        return 0;
    // An even count averages the two middle values: {3, 1, 4, 2} sorts to 1, 2, 3, 4 and gives (2
    // + 3) / 2 = 2.5.
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

MedidaPareada::MedidaPareada(QStringList passos, int vezes) : m_passos(std::move(passos)), m_vezes(vezes) {}

double MedidaPareada::Repeticao::totalBloco() const { return std::accumulate(bloco.begin(), bloco.end(), 0.0); }

double MedidaPareada::Repeticao::totalMaior() const { return std::accumulate(maior.begin(), maior.end(), 0.0); }

MedidaPareada::Repeticao MedidaPareada::medir(const std::function<double(int)> &menor,
                                              const std::function<double(int)> &maior) const
{
    Repeticao r;
    r.bloco.assign(size_t(m_passos.size()), 0);
    r.maior.assign(size_t(m_passos.size()), 0);
    for (int passo = 0; passo < m_passos.size(); ++passo) {
        for (int vez = 0; vez < m_vezes; ++vez) {
            // Integer division picks the slot: with 4 times, maior runs before the third menor (m
            // m M m m); with 1 time, before the only one.
            if (vez == m_vezes / 2)
                r.maior[size_t(passo)] = maior(passo);
            r.bloco[size_t(passo)] += menor(passo);
        }
    }
    return r;
}

void MedidaPareada::guardar(const Repeticao &r)
{
    std::vector<double> razoes;
    for (size_t i = 0; i < r.bloco.size(); ++i)
        razoes.push_back(r.maior[i] / r.bloco[i]);
    // The total is a ratio of sums, not a mean of the step ratios: maior {40, 80} over bloco {40,
    // 10} gives steps 1 and 8, but a total of 120 / 50 = 2.4.
    razoes.push_back(r.totalMaior() / r.totalBloco());
    m_razoes.push_back(std::move(razoes));
}

QStringList MedidaPareada::linhasRazoes(const QString &nome) const
{
    QStringList linhas;
    if (m_razoes.empty())
        return linhas;
    // The bound includes size() on purpose: that last index is the total's column, printed under
    // the bare name.
    for (int i = 0; i <= m_passos.size(); ++i) {
        const QString medida = i < m_passos.size() ? nome + u'_' + m_passos[i] : nome;
        std::vector<double> razoes;
        QStringList cada;
        for (const std::vector<double> &repeticao : m_razoes) {
            razoes.push_back(repeticao[size_t(i)]);
            cada << QString::number(repeticao[size_t(i)], 'f', 2);
        }
        linhas << QStringLiteral("ratio %1 %2").arg(medida, QString::number(Mediana(razoes), 'f', 2));
        linhas << QStringLiteral("repeticoes %1 %2").arg(medida, cada.join(u' '));
    }
    return linhas;
}

} // namespace common::desempenho
