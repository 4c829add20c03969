// O arquivo magnético do SINTEGRA (Convênio ICMS 57/95): a montagem de cada tipo de
// registro a partir dos dados da empresa no período, a contagem dos registros 90 e
// a gravação, na ordem do arquivo, em linhas de 126 caracteres Windows-1252 com
// CR LF.
//
// A montagem não grava nada: ou devolve o arquivo completo, ou a falha, com o
// registro e o documento em que ela aconteceu, e então nenhum arquivo é gravado.
#pragma once

#include "fiscal/declaracoes/dadossintegra.h"
#include "fiscal/declaracoes/registrofixo.h"
#include "platform/errors/result.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fiscal::declaracoes {

/// O código do erro de uma linha de item (registros 54 e 75): a mensagem já começa por
/// "Erro na NF: " com a nota e o CFOP da linha.
constexpr int kErroItemNota = 54;

/// Os registros preparados de um arquivo, por tipo.
class ArquivoSintegra {
public:
    ArquivoSintegra();

    ConjuntoRegistros r10, r11, r50, r51, r60m, r60a, r61, r70, r71, r74, r75, r76, r77;
    ConjuntoRegistros r88c, r88d, r88e, r88m, r88t, r90;
    /// SAPI/MG: estoque, entradas e conhecimentos de transporte.
    ConjuntoRegistros rsp02, rsp03, rsp04;
    /// Registros 54: a linha do controle de estoque de cada um, na ordem do arquivo. A
    /// linha de largura fixa é montada de novo na gravação, dos mesmos dados: num
    /// arquivo grande os itens são quase todas as linhas, e não ficam prontos na memória.
    std::vector<const LinhaEstoque *> itens54;
    /// Os dados de que o arquivo foi montado (as origens dos registros 54).
    std::shared_ptr<const DadosSintegra> dados;
    /// Linhas gravadas direto (sem preparação): as de Mato Grosso do Sul e o bloco da Paraíba.
    std::vector<std::string> linhas88Diretas;
    /// Exercício até 2002: as linhas dos registros 50 e 51 no leiaute antigo (CFOP sem
    /// brancos; no 51, só os dois primeiros caracteres da série), na ordem de gravação.
    bool leiauteAntigo = false;
    std::vector<std::string> linhas50Antigas, linhas51Antigas;
    /// Empresa de Mato Grosso do Sul ou da Paraíba: os registros 88 são só as linhas diretas.
    bool so88Diretos = false;
    /// O arquivo só de combustíveis: sem os registros 50, 51, 54, 60, 61, 70, 71 e 75.
    bool soCombustiveis = false;
    bool itens54e75 = true, registro74 = false, registros88 = false, sapi = false;

    /// O que a montagem deixou de fora sem parar o arquivo (um item que saiu do
    /// cadastro não tem o seu registro 75), para a janela mostrar.
    QStringList avisos;
    /// As linhas do arquivo, cada uma com CR LF, na ordem do arquivo.
    QByteArray conteudo() const;
    /// Grava o conteúdo em `saida` (aberto para gravação); falso numa falha de gravação.
    bool gravar(std::FILE *saida) const;
    /// Quantas linhas o arquivo tem.
    qint64 quantidadeLinhas() const;
    /// Cada registro 54 de `itens54`, na ordem do arquivo, montado de novo como na
    /// gravação; falso quando um não se monta.
    bool cadaRegistro54(const std::function<void(std::string_view linha)> &usar) const;
};

/// Monta o arquivo da empresa no período. Falha quando um valor não cabe no seu
/// campo ou um campo numérico recebe outra coisa, dizendo o registro e o documento.
/// O arquivo guarda os dados (`ArquivoSintegra::dados`) até ser gravado.
platform::Result<ArquivoSintegra> MontarSintegra(std::shared_ptr<const DadosSintegra> dados,
                                                 const OpcoesSintegra &opcoes);
/// O mesmo, com uma cópia dos dados.
platform::Result<ArquivoSintegra> MontarSintegra(const DadosSintegra &dados, const OpcoesSintegra &opcoes);

/// Os estados aceitos em "Interestaduais": as 27 unidades da federação e "EX".
bool UfValida(QStringView uf);

} // namespace fiscal::declaracoes
