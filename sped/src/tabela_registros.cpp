// Conteúdo fixo da tabela de registros e suas contagens.
#include "sped/src/tabela_registros.h"

#include <algorithm>
#include <cstring>

namespace sped {
namespace {

struct Definicao {
    const char *codigo;
    const char *ocorrencia;
    int nivel;
    const char *pai;  // nulo no nível 0
};

// Ordem e hierarquia do leiaute; a posição na lista + 1 é a posição na tabela.
// Código, ocorrência, nível e registro pai.
constexpr Definicao Leiaute[TabelaRegistros::Tamanho - 1] = {
    // Bloco 0 (1-16)
    {"0000", "1", 0, nullptr}, {"0001", "1", 1, "0000"}, {"0005", "1", 2, "0001"}, {"0015", "V", 2, "0001"},
    {"0100", "1", 2, "0001"}, {"0150", "V", 2, "0001"}, {"0175", "1:N", 3, "0150"}, {"0190", "V", 2, "0001"},
    {"0200", "V", 2, "0001"}, {"0205", "1:N", 3, "0200"}, {"0206", "1:1", 3, "0200"}, {"0220", "1:N", 3, "0200"},
    {"0400", "V", 2, "0001"}, {"0450", "V", 2, "0001"}, {"0460", "V", 2, "0001"}, {"0990", "1", 1, "0000"},
    // Bloco C (17-70)
    {"C001", "1", 1, "0000"}, {"C100", "V", 2, "C001"}, {"C110", "1:N", 3, "C100"}, {"C111", "1:N", 4, "C110"},
    {"C112", "1:N", 4, "C110"}, {"C113", "1:N", 4, "C110"}, {"C114", "1:N", 4, "C110"}, {"C115", "1:N", 4, "C110"},
    {"C120", "1:N", 3, "C100"}, {"C130", "1:1", 3, "C100"}, {"C140", "1:1", 3, "C100"}, {"C141", "1:N", 4, "C140"},
    {"C160", "1:1", 3, "C100"}, {"C165", "1:N", 3, "C100"}, {"C170", "1:N", 3, "C100"}, {"C171", "1:N", 4, "C170"},
    {"C172", "1:1", 4, "C170"}, {"C173", "1:N", 4, "C170"}, {"C174", "1:N", 4, "C170"}, {"C175", "1:N", 4, "C170"},
    {"C176", "1:1", 4, "C170"}, {"C177", "1:1", 4, "C170"}, {"C178", "1:1", 4, "C170"}, {"C179", "1:1", 4, "C170"},
    {"C190", "1:N", 3, "C100"}, {"C195", "1:N", 3, "C100"}, {"C197", "1:N", 4, "C195"}, {"C300", "V", 2, "C001"},
    {"C310", "1:N", 3, "C300"}, {"C320", "1:N", 3, "C300"}, {"C321", "1:N", 4, "C320"}, {"C350", "V", 2, "C001"},
    {"C370", "1:N", 3, "C350"}, {"C390", "1:N", 3, "C350"}, {"C400", "1:N", 2, "C001"}, {"C405", "1:N", 3, "C400"},
    {"C410", "1:1", 4, "C405"}, {"C420", "1:N", 4, "C405"}, {"C425", "1:N", 5, "C420"}, {"C460", "1:N", 4, "C405"},
    {"C470", "1:N", 5, "C460"}, {"C490", "1:N", 4, "C405"}, {"C495", "V", 2, "C001"}, {"C500", "V", 2, "C001"},
    {"C510", "1:N", 3, "C500"}, {"C590", "1:N", 3, "C500"}, {"C600", "V", 2, "C001"}, {"C601", "1:N", 3, "C600"},
    {"C610", "1:N", 3, "C600"}, {"C690", "1:N", 3, "C600"}, {"C700", "V", 2, "C001"}, {"C790", "1:N", 3, "C700"},
    {"C791", "1:N", 4, "C790"}, {"C990", "1", 1, "0000"},
    // Bloco D (71-107)
    {"D001", "1", 1, "0000"}, {"D100", "V", 2, "D001"}, {"D110", "1:N", 3, "D100"}, {"D120", "1:1", 4, "D110"},
    {"D130", "1:N", 3, "D100"}, {"D140", "1:1", 3, "D100"}, {"D150", "1:1", 3, "D100"}, {"D160", "1:N", 3, "D100"},
    {"D161", "1:1", 4, "D160"}, {"D162", "1:N", 4, "D160"}, {"D170", "1:1", 3, "D100"}, {"D180", "1:N", 3, "D100"},
    {"D190", "1:N", 3, "D100"}, {"D300", "V", 2, "D001"}, {"D301", "1:N", 3, "D300"}, {"D310", "1:N", 3, "D300"},
    {"D350", "1:N", 2, "D001"}, {"D355", "1:N", 3, "D350"}, {"D360", "1:1", 4, "D355"}, {"D365", "1:N", 4, "D355"},
    {"D370", "1:N", 5, "D365"}, {"D390", "1:N", 4, "D355"}, {"D400", "V", 2, "D001"}, {"D410", "1:N", 3, "D400"},
    {"D411", "1:N", 4, "D410"}, {"D420", "1:N", 3, "D400"}, {"D500", "V", 2, "D001"}, {"D510", "1:N", 3, "D500"},
    {"D530", "1:N", 3, "D500"}, {"D590", "1:N", 3, "D500"}, {"D600", "V", 2, "D001"}, {"D610", "1:N", 3, "D600"},
    {"D690", "1:N", 3, "D600"}, {"D695", "V", 2, "D001"}, {"D696", "1:N", 3, "D695"}, {"D697", "1:N", 4, "D696"},
    {"D990", "1", 1, "0000"},
    // Bloco E (108-126)
    {"E001", "1", 1, "0000"}, {"E100", "1:N", 2, "E001"}, {"E110", "1:1", 3, "E100"}, {"E111", "1:N", 4, "E110"},
    {"E112", "1:N", 5, "E111"}, {"E113", "1:N", 5, "E111"}, {"E115", "1:N", 4, "E110"}, {"E116", "1:N", 4, "E110"},
    {"E200", "1:N", 2, "E001"}, {"E210", "1:1", 3, "E200"}, {"E220", "1:N", 4, "E210"}, {"E230", "1:N", 5, "E220"},
    {"E240", "1:N", 5, "E220"}, {"E250", "1:N", 4, "E210"}, {"E500", "1:N", 2, "E001"}, {"E510", "1:N", 3, "E500"},
    {"E520", "1:1", 3, "E500"}, {"E530", "1:N", 4, "E520"}, {"E990", "1", 1, "0000"},
    // Bloco H (127-130)
    {"H001", "1", 1, "0000"}, {"H005", "1:N", 2, "H001"}, {"H010", "1:N", 3, "H005"}, {"H990", "1", 1, "0000"},
    // Bloco 1 (131-147)
    {"1001", "1", 1, "0000"}, {"1100", "1:N", 2, "1001"}, {"1105", "1:N", 3, "1100"}, {"1110", "1:N", 4, "1105"},
    {"1200", "1:N", 2, "1001"}, {"1210", "1:N", 3, "1200"}, {"1300", "1:N", 2, "1001"}, {"1310", "1:N", 3, "1300"},
    {"1320", "1:N", 4, "1310"}, {"1350", "1:N", 2, "1001"}, {"1360", "1:N", 3, "1350"}, {"1370", "1:N", 3, "1350"},
    {"1400", "1:N", 2, "1001"}, {"1500", "1:N", 2, "1001"}, {"1510", "1:N", 3, "1500"}, {"1600", "1:N", 2, "1001"},
    {"1990", "1", 1, "0000"},
    // Bloco 9 (148-151)
    {"9001", "1", 1, "0000"}, {"9900", "V", 2, "9001"}, {"9990", "1", 1, "0000"}, {"9999", "1", 0, nullptr},
};

// Posição do bloco na ordem do arquivo; -1 fora da tabela.
int posicaoBloco(char bloco)
{
    switch (bloco) {
    case '0': return 0;
    case 'C': return 1;
    case 'D': return 2;
    case 'E': return 3;
    case 'H': return 4;
    case '1': return 5;
    case '9': return 6;
    default: return -1;
    }
}

// O encerramento de bloco (X990) e o encerramento do arquivo (9999).
bool encerraBloco(const SlotRegistro &slot)
{
    return slot.Nivel == 1 && slot.Codigo[1] == '9' && slot.Codigo[2] == '9' && slot.Codigo[3] == '0';
}

bool obrigatorio(std::string_view codigo)
{
    const auto fim = codigo.substr(1);
    return codigo == "0000" || fim == "001" || fim == "990" || codigo == "9999" || codigo == "0005"
        || codigo == "9900";
}

} // namespace

TabelaRegistros::TabelaRegistros()
{
    reinicia();
}

void TabelaRegistros::reinicia()
{
    m_slots[0] = SlotRegistro{};
    for (int i = 1; i < Tamanho; ++i) {
        SlotRegistro &slot = m_slots[i];
        const Definicao &def = Leiaute[i - 1];
        slot = SlotRegistro{};
        std::memcpy(slot.Codigo, def.codigo, 4);
        slot.Bloco = def.codigo[0];
        slot.Ocorrencia = def.ocorrencia;
        slot.Obrigatorio = obrigatorio(slot.codigo());
        slot.Nivel = static_cast<std::int8_t>(def.nivel);
        slot.Pai = static_cast<std::int16_t>(def.pai ? IndiceRegistro(def.pai) : -1);
    }
    m_aberto.fill(0);
    m_maisAlto.fill(0);
    m_profundidade = -1;
    m_ultimo = 0;
    m_blocoEncerrado.fill(false);
    m_arquivoEncerrado = false;
}

int TabelaRegistros::IndiceRegistro(std::string_view codigo) const
{
    if (codigo.size() != 4)
        return 0;
    for (int i = 1; i < Tamanho; ++i) {
        if (std::memcmp(m_slots[i].Codigo, codigo.data(), 4) == 0)
            return i;
    }
    return 0;
}

void TabelaRegistros::contaGravado(int indice, int linhas)
{
    SlotRegistro &slot = m_slots[indice];
    slot.OK += linhas;
    if (indice <= 0 || slot.Nivel < 0 || linhas <= 0)
        return;
    // O registro gravado passa a ser o aberto no seu nível; os níveis abaixo se
    // fecham, e um nível pulado (filho gravado sem o pai) fica sem registro aberto.
    // Cada nível guarda a posição mais alta gravada desde que foi aberto ou pulado.
    const auto nivel = static_cast<std::size_t>(slot.Nivel);
    for (std::size_t n = static_cast<std::size_t>(m_profundidade + 1); n < nivel; ++n) {
        m_aberto[n] = 0;
        m_maisAlto[n] = 0;
    }
    for (std::size_t n = 0; n < nivel; ++n)
        m_maisAlto[n] = std::max(m_maisAlto[n], indice);
    m_aberto[nivel] = indice;
    m_maisAlto[nivel] = indice;
    m_profundidade = slot.Nivel;
    m_ultimo = indice;
    if (encerraBloco(slot))
        m_blocoEncerrado[static_cast<std::size_t>(posicaoBloco(slot.Bloco))] = true;
    if (slot.Nivel == 0 && indice != 1)
        m_arquivoEncerrado = true;
}

QuebraOrdem TabelaRegistros::verificaOrdem(int indice) const
{
    const SlotRegistro &slot = m_slots[indice];
    if (indice <= 0 || slot.Nivel < 0 || m_profundidade < 0) {
        // Nada gravado ainda: só o 0000 abre o arquivo.
        if (indice > 0 && slot.Nivel > 0 && m_profundidade < 0)
            return {QuebraOrdem::SemPai, slot.Pai};
        return {};
    }
    const SlotRegistro &ultimo = m_slots[m_ultimo];
    // Cada quebra é relatada na passagem: o registro seguinte a um fora de ordem,
    // no mesmo contexto, não repete a observação.
    if (m_arquivoEncerrado)
        return m_ultimo == indice || ultimo.Nivel != 0 ? QuebraOrdem{} : QuebraOrdem{QuebraOrdem::ArquivoEncerrado, m_ultimo};
    const int bloco = posicaoBloco(slot.Bloco);
    if (bloco < posicaoBloco(ultimo.Bloco))
        return {QuebraOrdem::BlocoAnterior, m_ultimo};
    if (slot.Nivel == 0)
        return indice == 1 ? QuebraOrdem{QuebraOrdem::ForaDoInicio, m_ultimo} : QuebraOrdem{};
    if (m_blocoEncerrado[static_cast<std::size_t>(bloco)]) {
        if (ultimo.Bloco != slot.Bloco || encerraBloco(ultimo))
            return {QuebraOrdem::BlocoEncerrado, encerramento(slot.Bloco)};
        // Já relatado com o primeiro registro depois do encerramento; a causa é essa,
        // não a falta do pai, que o encerramento fechou.
        return {};
    }
    const auto nivel = static_cast<std::size_t>(slot.Nivel);
    const bool paiAberto = m_profundidade >= slot.Nivel - 1 && m_aberto[nivel - 1] == slot.Pai;
    // O último registro do nível (0: nível pulado por um filho gravado sem o pai).
    const int irmao = m_profundidade >= slot.Nivel ? m_aberto[nivel] : -1;
    const bool irmaoDoMesmoPai = irmao > 0 && m_slots[irmao].Pai == slot.Pai;
    // Contexto do registro: com o pai aberto, o que foi gravado sob ele; sem o pai,
    // o irmão gravado também sem ele e o que veio abaixo desse irmão.
    if (irmao >= 0 && (paiAberto || irmaoDoMesmoPai)) {
        if (irmao > indice + 1 && irmaoDoMesmoPai)
            return {QuebraOrdem::DepoisDoIrmao, irmao};
        // Um registro que o leiaute põe duas ou mais posições depois deste já foi
        // gravado sob o mesmo pai: cada registro gravado depois dele é observado. Um
        // registro do mesmo tipo do último do nível abre um contexto novo (a nota
        // seguinte depois dos itens da anterior).
        if (irmao != indice && m_maisAlto[nivel - 1] >= indice + 2)
            return {QuebraOrdem::DepoisDePosterior, m_maisAlto[nivel - 1]};
    }
    if (paiAberto)
        return {};
    // Irmão de um registro já gravado sem o pai: a falta do pai já foi relatada.
    if (irmaoDoMesmoPai)
        return {};
    return {QuebraOrdem::SemPai, slot.Pai};
}

int TabelaRegistros::encerramento(char bloco) const
{
    for (int i = 1; i < Tamanho; ++i) {
        if (m_slots[i].Bloco == bloco && encerraBloco(m_slots[i]))
            return i;
    }
    return 0;
}

long long TabelaRegistros::somaBloco(char bloco) const
{
    long long soma = 0;
    for (const SlotRegistro &slot : m_slots) {
        if (slot.Bloco == bloco)
            soma += slot.OK;
    }
    return soma;
}

long long TabelaRegistros::somaGeral() const
{
    long long soma = 0;
    for (const SlotRegistro &slot : m_slots)
        soma += slot.OK;
    return soma;
}

} // namespace sped
