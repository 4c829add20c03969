// O molde comum das listagens fiscais: um cabeçalho de página com linhas de texto
// (e, à direita, a data/hora ou o número da página), os títulos das colunas, uma
// linha por registro já formatada, a linha de totais e um fecho impresso uma vez
// depois das linhas (a declaração e a assinatura dos demonstrativos). Os valores
// chegam prontos: quem monta calcula as linhas e os totais, e o molde só os dispõe.
#pragma once

#include "platform/plain/currency.h"
#include "platform/report/band.h"
#include "platform/report/page.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fiscal::relatorios {

using platform::report::Align;
using platform::text::Currency;

/// Um valor como os relatórios o imprimem, com a máscara "#,##0.00": "1.433,33".
QString Valor(Currency v);
/// Um valor com a máscara "0.00", sem o ponto dos milhares: "1433,33", "-30,00".
QString ValorSemMilhar(Currency v);
/// A data curta "dd/mm/aaaa"; vazia quando inválida.
QString DataCurta(const QDate &d);
/// O CNPJ (14 dígitos) ou o CPF (11 dígitos) com a máscara de cada um; outro texto
/// fica como está, sem os brancos das pontas.
QString FormatarCnpjCpf(const QString &numero);

struct LinhaCabecalho {
    LinhaCabecalho() = default;
    LinhaCabecalho(QString t, Align a = Align::Left, bool n = false) : texto(std::move(t)), alinhamento(a), negrito(n) {}
    LinhaCabecalho(QString t, Align a, bool n, platform::report::SystemField s, QString prefixo)
        : texto(std::move(t)), alinhamento(a), negrito(n), sistema(s), prefixoSistema(std::move(prefixo))
    {
    }

    QString texto;
    Align alinhamento = Align::Left;
    bool negrito = false;
    /// O dado do sistema impresso à direita da mesma linha, com o seu prefixo.
    std::optional<platform::report::SystemField> sistema;
    QString prefixoSistema;
    /// O dado do sistema impresso à esquerda da mesma linha, com o seu prefixo.
    std::optional<platform::report::SystemField> sistemaEsquerda;
    QString prefixoEsquerda;
};

struct ColunaTabela {
    ColunaTabela(QString t, double l, Align a = Align::Left) : titulo(std::move(t)), largura(l), alinhamento(a) {}

    QString titulo;
    double largura;  ///< mm
    Align alinhamento = Align::Left;
};

/// Um título sobre várias colunas seguidas, numa linha acima dos títulos delas.
struct GrupoColunas {
    QString titulo;
    size_t primeira = 0;  ///< índice da primeira coluna do grupo
    size_t quantas = 0;
};

struct TabelaImpressa {
    QString titulo;  ///< o título do relatório (nome das páginas)
    /// A folha do relatório: A4, ou a carta (ou outra) que o relatório pedir.
    platform::report::Paper papel = platform::report::Paper::A4;
    platform::report::Orientation orientacao = platform::report::Orientation::Portrait;
    double margemEsquerda = 10, margemTopo = 10, margemDireita = 10, margemBase = 10;
    double fonte = 8;  ///< pontos
    std::vector<LinhaCabecalho> cabecalho;
    std::vector<ColunaTabela> colunas;
    /// Os títulos de grupo (vazio: uma linha só de títulos).
    std::vector<GrupoColunas> grupos;
    /// Um traço também acima dos títulos das colunas (o de baixo sai sempre).
    bool tracoAcimaDosTitulos = false;
    std::vector<QStringList> linhas;
    /// A linha de totais: o rótulo na primeira coluna e, nas demais, o texto de cada
    /// uma pelo índice da coluna (o índice 0 não é lido; vazio: nada). Sem rótulo nem
    /// valores, não há linha de totais.
    QString rotuloTotais;
    QStringList totais;
    /// Linhas impressas uma vez depois dos totais (centradas quando pedidas).
    std::vector<LinhaCabecalho> fecho;
    QDateTime agora;  ///< a data/hora impressa; inválida: a do momento
    /// O escritório do "Processado por:" na margem de cima de toda página; vazio: a
    /// linha não sai.
    QString escritorio;
};

/// As páginas da tabela; sem linhas, o cabeçalho e os totais ainda saem.
platform::report::Document ImprimirTabela(const TabelaImpressa &tabela);

} // namespace fiscal::relatorios
