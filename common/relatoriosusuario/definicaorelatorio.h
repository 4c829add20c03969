// A definição de um relatório do usuário e o seu arquivo: texto legível (UTF-8),
// uma linha por item, guardado na pasta de relatórios do usuário. Exemplo:
//   RELATORIO VORN 1
//   titulo=Recibo de honorários
//   orientacao=retrato
//   margens=10;10;10;10
//   banda=titulo;30
//   texto=10;5;120;8;Sans;12;N;esquerda;Recebemos de [Empresas."Razão Social"]
// Medidas em milímetros. O texto é o último campo; "\n" é quebra de linha e "\\"
// a barra invertida. Estilo: N normal, B negrito, I itálico, BI os dois.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <vector>

namespace comum {

enum class TipoBanda { Titulo, Cabecalho, Detalhe, Sumario, Rodape };
enum class AlinhamentoTexto { Esquerda, Centro, Direita };

struct ObjetoTexto {
    double x = 0, y = 0, largura = 50, altura = 6;  ///< Milímetros, do canto da banda.
    QString fonte = QStringLiteral("Sans");
    int tamanho = 10;
    bool negrito = false, italico = false;
    AlinhamentoTexto alinhamento = AlinhamentoTexto::Esquerda;
    QString texto;
};

struct BandaRelatorio {
    TipoBanda tipo = TipoBanda::Detalhe;
    double altura = 20;  ///< Milímetros.
    std::vector<ObjetoTexto> objetos;
};

struct DefinicaoRelatorio {
    QString titulo;
    bool paisagem = false;
    double margemEsquerda = 10, margemSuperior = 10, margemDireita = 10, margemInferior = 10;
    std::vector<BandaRelatorio> bandas;

    /// Os textos de todas as bandas, na ordem em que os parâmetros são numerados.
    std::vector<ObjetoTexto *> objetos();
};

QString NomeTipoBanda(TipoBanda tipo);

/// O arquivo como texto e de volta. Um arquivo que não seja desta forma (por
/// exemplo um relatório do gerador antigo) dá um erro que o diz.
QString EscreverDefinicao(const DefinicaoRelatorio &definicao);
platform::Result<DefinicaoRelatorio> LerDefinicao(const QString &conteudo, const QString &nomeArquivo = {});

platform::Result<DefinicaoRelatorio> CarregarDefinicao(const QString &caminho);
platform::Status GravarDefinicao(const DefinicaoRelatorio &definicao, const QString &caminho);

} // namespace comum
