// A composição das cartas e avisos do departamento pessoal: linhas de cima para
// baixo numa faixa, com o título em negrito, linhas de texto, parágrafos que quebram
// (justificados ou não) e linhas de assinatura com o nome centrado embaixo. A altura
// de cada parágrafo é medida, então o que vem depois nunca se sobrepõe a ele.
#pragma once

#include "platform/report/report.h"

#include <QDateTime>
#include <QStringList>

namespace folha::cartas {

/// Prepara o relatório de uma carta: título, hora da impressão e papel em retrato.
void PrepararPagina(platform::report::Report &r, const QString &titulo, const QDateTime &agora,
                    platform::report::Paper papel);

class ComposicaoCarta {
public:
    /// Compõe em `faixa` a partir de `topoMm`, numa largura de `larguraMm`.
    ComposicaoCarta(platform::report::Band &faixa, double topoMm, double larguraMm);

    void titulo(const QString &texto);
    /// Uma linha; `direita` sai na metade direita da mesma linha.
    void linha(const QString &texto, const QString &direita = {});
    void linhaCentrada(const QString &texto);
    /// Uma linha como `linha`, no tamanho e no peso dados (os títulos das colunas e
    /// as legendas em negrito dos termos).
    void linhaEnfatizada(const QString &texto, const QString &direita, double pontos, bool negrito);
    /// Uma linha em letra pequena (os textos longos dos rodapés dos contratos).
    void linhaPequena(const QString &texto);
    void linhaDireita(const QString &texto);
    /// Texto pequeno numa caixa (as advertências legais).
    void caixa(const QString &texto);
    /// Um parágrafo que quebra na largura; justificado por padrão.
    void paragrafo(const QString &texto, bool justificado = true);
    /// Como `paragrafo`, mas os brancos do começo de cada parágrafo do texto saem,
    /// como recuo, em vez de cair (o corpo de um contrato começa com o seu recuo).
    void paragrafoComRecuo(const QString &texto);
    /// As linhas de assinatura seguintes saem pontilhadas (`sim`) ou cheias.
    void linhasPontilhadas(bool sim) { m_pontilhadas = sim; }
    void espaco(double mm);
    /// Linhas de assinatura lado a lado, cada nome centrado sob a sua linha
    /// (um nome vazio deixa a posição livre); `acima`, quando dado, o texto de cada
    /// posição escrito logo acima da sua linha (o local e a data de um contrato).
    void assinaturas(const QStringList &nomes, double espacoAntesMm = 10, const QStringList &acima = {});
    /// Só na metade direita: a linha de assinatura e o nome.
    void assinaturaDireita(const QString &nome, double espacoAntesMm = 10);
    /// Uma linha pequena com os textos nas posições das assinaturas.
    void rodapeAssinaturas(const QStringList &textos);

    double y() const { return m_y; }

private:
    platform::report::Element &rotulo(double x, double largura, const QString &texto,
                                      platform::report::Align alinhamento, double pontos = 10, bool negrito = false);

    platform::report::Band &m_faixa;
    double m_y;
    double m_largura;
    bool m_pontilhadas = false;
};

} // namespace folha::cartas
