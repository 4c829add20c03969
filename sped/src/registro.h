// Moldura comum dos gravadores de registro do SPED. Cada gravador exportado monta
// um `Registro`, formata seus argumentos em campos, aplica as verificações do
// registro e termina em `grava`, que acrescenta a linha ao SPED.txt ou recusa o
// registro e o relata em erro.txt, contando o resultado na tabela de registros.
//
// COMO ACRESCENTAR UM GRAVADOR
//
// 1. Declare a exportação no cabeçalho C do bloco (sped/include/VornSPED_blocoX.h),
//    dentro do bloco extern "C" que já está lá: um `const char *` por campo, na ordem
//    do leiaute; os encerramentos de bloco (X990) não têm argumentos.
//        VORNSPED_API int Registro0015(const char *UF_ST, const char *IE_ST);
//    Sem essa declaração a função não é exportada (a biblioteca compila com
//    -fvisibility=hidden) e fica com nome de C++.
//
// 2. Defina-a no fonte do bloco (sped/src/bloco_x.cpp), que inclui este cabeçalho:
//
//        int Registro0015(const char *UF_ST, const char *IE_ST)
//        {
//            sped::Registro r("0015", "REGISTRO 0015", 30);  // código, cabeçalho do rastro, largura dos rótulos
//            if (!r)
//                return -1;                                 // sem execução: a mensagem já foi mostrada
//            const auto uf = r.texto(UF_ST, 2, "Sigla da unidade da federação:");
//            const auto ie = r.texto(IE_ST, 14, "Inscrição Estadual:");
//            r.verificaOrdem();                             // observação de quebra de sequência
//            if (!sped::vUF(uf))
//                r.erro(2, "UF Inválida : ", uf);           // "-2   UF Inválida : SP|"
//            return r.grava({uf, ie});                      // campos na ordem de saída
//        }
//
//    Registro e contagem: o código passado ao construtor localiza a posição do
//    registro na tabela de registros (tabela_registros.cpp já traz os 151 códigos
//    do leiaute, com bloco, ocorrência e obrigatoriedade); `grava` conta a linha
//    gravada (OK), a recusa (ERROS) e a observação (OBS) nessa posição, e é dessas
//    contagens que saem os X990, os 9900, 9990, 9999 e o log.txt. Nada mais a registrar.
//
//    Ordem das etapas, como nos gravadores: formatar os campos na ordem dos
//    argumentos; `verificaOrdem()`; `verificaUnico()` nos registros de ocorrência
//    única; as verificações próprias, na ordem do registro; `grava`.
//
// 3. Campos: `texto` (alfanumérico, com tamanho máximo) e `numero` (só dígitos e
//    vírgula) formatam um argumento; `data` converte "dd/mm/aaaa" para DDMMAAAA e o
//    formata como número de 8; `contagem` formata um número calculado. Todo campo
//    termina em "|"; `Campo()` é o campo vazio "|". Um rótulo é preenchido com
//    brancos até a largura do gravador; passe `largura` para um rótulo que tem outra.
//    O rastro guarda o rótulo por referência até `grava`: passe um literal, ou um
//    texto que viva até lá (uma variável local do gravador), nunca um temporário.
//
// 4. Erros e observações: `erro(n, texto, campo)` acrescenta "-n" alinhado em cinco
//    posições, o texto e o valor do campo; `erro(n, texto)` sem valor; `erroLinha`
//    uma linha pronta; `observacao` uma observação (não recusa o registro).
//    `verificaUnico()` é o erro -1 de registro repetido; `confereCfop(n, cfop)`, o erro
//    -n "Numero de CFOP inválido: " de um CFOP que o cfop.res não traz.
//
// 5. Encerramento de bloco:
//        int RegistroC990(void) { return sped::FechaBloco("C990", "REGISTRO C990", 41); }
//    Abertura de bloco com o indicador numérico conferido por vIND_MOV:
//        int RegistroH001(const char *IND_MOV) { return sped::AbreBloco("H001", " REGISTRO H001", 23, IND_MOV); }
//
// 6. Textos: escreva os literais como o leiaute e as mensagens os trazem; um literal
//    com acentos leva o sufixo _cp (sped/src/literal1252.h), que o compila para os
//    bytes Windows-1252 do arquivo: "Alíquota do ICMS"_cp.
//
// 7. Fonte novo: acrescente-o à lista do bloco (SPED_BLOCO_X) em sped/CMakeLists.txt;
//    o teste, sped/tests/bloco_x_test.cpp, à lista SPED_TESTES_BLOCOS, com o ambiente
//    de sped/tests/ambiente_sped.h (execução aberta numa pasta temporária; lê
//    SPED.txt, erro.txt e log.txt; `Execucao::instancia().tabela()` dá as contagens).
#pragma once

#include "sped/include/VornSPED.h"
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/src/rastro.h"
#include "sped/src/validadores.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sped {

/// Argumento de um gravador como chegou: texto terminado em NUL ou NULL (vazio).
class Argumento {
public:
    Argumento(const char *texto) : m_texto(texto ? std::string_view(texto) : std::string_view()) {}
    Argumento(std::string_view texto) : m_texto(texto) {}
    Argumento(const std::string &texto) : m_texto(texto) {}
    std::string_view texto() const { return m_texto; }

private:
    std::string_view m_texto;
};

/// Campo formatado: até 255 caracteres seguidos do separador "|".
class Campo {
public:
    static constexpr int MaximoCaracteres = 255;

    /// O campo vazio, "|".
    Campo() { m_dados[0] = '|'; }

    std::string_view valor() const { return {m_dados, m_tamanho}; }
    operator std::string_view() const { return valor(); }

    /// Só o separador.
    bool vazio() const { return m_tamanho == 1; }
    /// Algum dígito "0"-"9" no campo.
    bool temDigito() const;

private:
    friend struct Formatador;
    char m_dados[MaximoCaracteres + 1];
    std::uint16_t m_tamanho = 1;
};

class Registro {
public:
    /// Começa a gravação de um registro: confere a execução (sem ela, mostra a
    /// mensagem e o registro fica inválido) e põe `cabecalho` no rastro (vazio: sem
    /// linha de cabeçalho). `larguraRotulo`: até onde os rótulos são preenchidos.
    Registro(std::string_view codigo, std::string_view cabecalho, int larguraRotulo);

    Registro(const Registro &) = delete;
    Registro &operator=(const Registro &) = delete;

    /// Falso sem execução aberta: o gravador devolve -1 sem fazer mais nada.
    explicit operator bool() const { return m_aberto; }

    /// Campo alfanumérico: tira brancos e controles do início, "!" e "|"; um caractere
    /// de controle depois do início ou um byte que Windows-1252 não define (0x81,
    /// 0x8D, 0x8F, 0x90, 0x9D) vira branco, com observação; corta em `maximo` (com
    /// observação).
    Campo texto(Argumento argumento, int maximo, std::string_view rotulo, int largura = -1);
    /// Campo numérico: só "0"-"9" e ","; corta em `maximo` (com observação); um
    /// sinal de menos à esquerda é descartado com observação; um valor com ponto
    /// decimal e sem vírgula ("1234.56") sai só com os dígitos, com observação.
    Campo numero(Argumento argumento, int maximo, std::string_view rotulo, int largura = -1);
    /// Data "dd/mm/aaaa" convertida para DDMMAAAA (vazia quando não é data) e
    /// formatada como número de 8; o rastro mostra o valor já convertido.
    Campo data(Argumento argumento, std::string_view rotulo, int largura = -1);
    /// Número calculado pela biblioteca (as contagens), formatado como número de até 255.
    Campo contagem(long long valor, std::string_view rotulo, int largura = -1);

    /// Observação de quebra de sequência quando a linha deste registro, gravada
    /// agora, romperia a hierarquia do leiaute (ver TabelaRegistros::verificaOrdem).
    void verificaOrdem();
    /// Erro -1 quando este registro já tem linha gravada; verdadeiro quando o acrescentou.
    bool verificaUnico();

    /// "-n" preenchido até cinco posições, `texto` e `valor`.
    void erro(int numero, std::string_view texto, std::string_view valor = {});
    /// Erro `numero` "Numero de CFOP inválido: " quando `cfop` não está no cfop.res.
    void confereCfop(int numero, const Campo &cfop);
    /// Acrescenta uma linha de erro já composta.
    void erroLinha(std::string_view linha);
    void observacao(std::string_view texto);

    /// Termina o registro: sem erros, grava "|código|" e os campos na ordem dada e
    /// devolve 0; com erros (ou falha ao gravar o SPED.txt), relata e devolve -1.
    int grava(std::initializer_list<std::string_view> campos);

    std::string_view codigo() const { return m_codigo; }
    int indice() const { return m_indice; }
    SlotRegistro &slot() { return m_execucao.tabela()[m_indice]; }
    Execucao &execucao() { return m_execucao; }

private:
    Rotulo rotuloDoCampo(std::string_view texto, int largura) const { return {texto, largura < 0 ? m_largura : largura}; }

    Execucao &m_execucao;
    std::string_view m_codigo;
    int m_indice = 0;
    int m_largura = 0;
    bool m_aberto = false;
};

/// Formatador por que passa o indicador de movimento da abertura de um bloco.
enum class FormatoMovimento { Numero, Texto };

/// Abertura do bloco do registro `codigo` (C001, D001, E001, H001, 1001, 9001): o
/// indicador de movimento pelo formatador `formato` (o C001 usa o de texto),
/// conferido por vIND_MOV (erro -2). Ocorrência única.
int AbreBloco(std::string_view codigo, std::string_view cabecalho, int larguraRotulo, Argumento IND_MOV,
              FormatoMovimento formato = FormatoMovimento::Numero);

/// Documento fiscal cancelado, filho de um consolidado (C310, C601, D301, D411): só
/// o número, pelo formatador numérico com até `maximo` caracteres; nada é conferido.
int DocumentoCancelado(std::string_view codigo, std::string_view cabecalho, int larguraRotulo, int maximo,
                       Argumento NUM_DOC_CANC);

/// Encerramento do bloco do registro `codigo` (0990, C990, D990, E990, H990, 1990):
/// grava a quantidade de linhas do bloco, a própria incluída. Ocorrência única.
int FechaBloco(std::string_view codigo, std::string_view cabecalho, int larguraRotulo);

/// "-1   Só deve haver 1(um) Registro<código> ..." de um registro repetido.
std::string ErroRegistroUnico(std::string_view codigo);

/// Início da observação de quebra de sequência (com a tabulação inicial): a frase
/// do leiaute, com o seu ponto final; depois dela, ": " e o registro que rompeu a
/// ordem e por quê.
inline constexpr std::string_view ObservacaoQuebraSequencia =
    "\tQuebra de sequência conforme Lógica de Ordenação Inter-Registros."_cp;

/// A observação da quebra `quebra` do registro da posição `indice`.
std::string ObservacaoOrdem(const TabelaRegistros &tabela, int indice, const QuebraOrdem &quebra);

} // namespace sped
