// Dois escritórios comparados no mesmo tanto de trabalho e nas mesmas horas, para os
// benchmarks do mês inteiro de um escritório. Cada passo do escritório maior é medido
// no meio de um bloco de vezes do menor que somam tantas empresas quanto ele: a
// máquina, compartilhada, muda de velocidade de um minuto para outro, e medidos um
// passo um do outro os dois lados de cada razão a pegam na mesma velocidade (uma
// deriva lenta se cancela). A razão de cada passo é a mediana das repetições: uma
// repetição com ruído não decide o número.
#pragma once

#include <QStringList>

#include <functional>
#include <vector>

namespace common::desempenho {

/// A mediana (zero sem valores).
double Mediana(std::vector<double> valores);

class MedidaPareada {
public:
    /// `passos`: os nomes dos passos, na ordem do usuário; `vezes`: quantas vezes do
    /// escritório menor somam um do maior (as empresas de um sobre as do outro).
    MedidaPareada(QStringList passos, int vezes);

    /// Os tempos (ms) de uma repetição, por passo: o bloco do menor e a vez do maior.
    struct Repeticao {
        std::vector<double> bloco, maior;
        double totalBloco() const;
        double totalMaior() const;
    };

    /// Uma repetição: cada passo, na ordem, roda `vezes` no menor e uma no maior, esta
    /// no meio do bloco. `menor(passo)` e `maior(passo)` rodam o passo e dão o seu tempo.
    Repeticao medir(const std::function<double(int)> &menor, const std::function<double(int)> &maior) const;
    /// Guarda as razões de uma repetição medida.
    void guardar(const Repeticao &r);
    /// Para cada passo e para o total (`nome` sem passo): "ratio <nome>_<passo> <mediana>"
    /// e "repeticoes <nome>_<passo> <razão de cada repetição>".
    QStringList linhasRazoes(const QString &nome) const;

    int vezes() const { return m_vezes; }

private:
    QStringList m_passos;
    int m_vezes;
    std::vector<std::vector<double>> m_razoes;  // por repetição: cada passo e o total
};

} // namespace common::desempenho
