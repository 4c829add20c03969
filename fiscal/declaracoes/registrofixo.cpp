// Registros de largura fixa montados na memória.
#include "fiscal/declaracoes/registrofixo.h"

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "fiscal/tabelas/catalogo.h"
#include "platform/plain/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fiscal::declaracoes {

namespace {

bool ehBrancos(const QString &nome)
{
    return nome.startsWith(QStringLiteral("Branco"));
}

unsigned char maiusculaAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

using Trechos = std::vector<std::pair<int, int>>;  // início e largura de cada campo da chave

/// Até este tamanho a chave cabe em palavras de 64 bits comparadas como inteiros.
constexpr std::size_t kBytesChaveEmPalavras = 32;

/// A chave em maiúsculas, posta em `destino` a partir do primeiro campo.
void copiarChave(const char *linha, const Trechos &trechos, char *destino)
{
    for (const auto &[inicio, largura] : trechos)
        for (int k = inicio; k < inicio + largura; ++k)
            *destino++ = static_cast<char>(maiusculaAscii(static_cast<unsigned char>(linha[k])));
}

/// A ordem das linhas com a chave em `P` palavras de 64 bits, cada uma com os bytes
/// na ordem de leitura (o primeiro byte no alto), completadas com zeros: comparar as
/// palavras como inteiros é comparar os bytes, e o índice da linha desempata, o que
/// mantém as iguais na ordem de inclusão. Sem desvio por uma segunda tabela, a
/// ordenação de um milhão de linhas não vai à memória a cada comparação.
template<std::size_t P>
std::vector<std::uint32_t> ordemEmPalavras(const ConjuntoRegistros::Linhas &linhas, const Trechos &trechos,
                                           std::size_t larguraChave)
{
    struct Chave {
        std::array<std::uint64_t, P> palavras;
        std::uint32_t linha;
    };
    std::vector<Chave> chaves(linhas.size());
    char bytes[P * 8];
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        std::memset(bytes + larguraChave, 0, P * 8 - larguraChave);
        copiarChave(linhas[i].linha().data(), trechos, bytes);
        for (std::size_t w = 0; w < P; ++w) {
            std::uint64_t v = 0;
            for (std::size_t b = 0; b < 8; ++b)
                v = (v << 8) | static_cast<unsigned char>(bytes[w * 8 + b]);
            chaves[i].palavras[w] = v;
        }
        chaves[i].linha = static_cast<std::uint32_t>(i);
    }
    std::sort(chaves.begin(), chaves.end(), [](const Chave &a, const Chave &b) {
        for (std::size_t w = 0; w < P; ++w)
            if (a.palavras[w] != b.palavras[w])
                return a.palavras[w] < b.palavras[w];
        return a.linha < b.linha;
    });
    std::vector<std::uint32_t> ordem(linhas.size());
    for (std::size_t i = 0; i < chaves.size(); ++i)
        ordem[i] = chaves[i].linha;
    return ordem;
}

std::vector<std::uint32_t> ordemPorPalavras(const ConjuntoRegistros::Linhas &linhas, const Trechos &trechos,
                                            std::size_t larguraChave)
{
    switch ((larguraChave + 7) / 8) {
    case 0:
    case 1: return ordemEmPalavras<1>(linhas, trechos, larguraChave);
    case 2: return ordemEmPalavras<2>(linhas, trechos, larguraChave);
    case 3: return ordemEmPalavras<3>(linhas, trechos, larguraChave);
    default: return ordemEmPalavras<4>(linhas, trechos, larguraChave);
    }
}

/// A ordem das linhas de chave longa: as chaves lado a lado num só bloco, comparadas
/// byte a byte, em ordenação estável.
std::vector<std::uint32_t> ordemPorBytes(const ConjuntoRegistros::Linhas &linhas, const Trechos &trechos,
                                         std::size_t larguraChave)
{
    const std::size_t n = linhas.size();
    const auto chaves = std::make_unique_for_overwrite<char[]>(n * larguraChave);
    for (std::size_t i = 0; i < n; ++i)
        copiarChave(linhas[i].linha().data(), trechos, chaves.get() + i * larguraChave);
    std::vector<std::uint32_t> ordem(n);
    for (std::size_t i = 0; i < n; ++i)
        ordem[i] = static_cast<std::uint32_t>(i);
    const char *base = chaves.get();
    std::stable_sort(ordem.begin(), ordem.end(), [base, larguraChave](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(base + a * larguraChave, base + b * larguraChave, larguraChave) < 0;
    });
    return ordem;
}

} // namespace

LayoutRegistro::LayoutRegistro(std::string_view tabela, bool limpa, std::string_view nomeIndice, const QStringList &omitidos)
    : m_tabela(QString::fromUtf8(tabela.data(), static_cast<qsizetype>(tabela.size()))), m_limpa(limpa)
{
    const tabelas::DefTabela *def = tabelas::CarregarEstrutura(tabela);
    if (!def)
        std::abort();  // layout sem tabela no catálogo: erro de programação
    int sobra = 0;
    bool primeiro = true;
    for (const auto &c : def->listaCampos()) {
        if (primeiro) {
            primeiro = false;
            continue;
        }
        const QString nome = QString::fromUtf8(c.nome);
        if (omitidos.contains(nome)) {
            sobra += c.tamanho;
            continue;
        }
        m_campos.push_back(CampoFixo{nome, m_largura, c.tamanho});
        m_largura += c.tamanho;
    }
    if (sobra > 0 && !m_campos.empty()) {
        m_campos.back().largura += sobra;
        m_largura += sobra;
    }
    if (!nomeIndice.empty()) {
        for (const auto &ix : def->listaIndices()) {
            if (std::string_view(ix.nome) != nomeIndice)
                continue;
            for (const QString &nome : QString::fromUtf8(ix.campos).split(u';')) {
                const int i = indice(nome);
                if (i >= 0)
                    m_chave.push_back(i);  // a chave automática é a própria ordem de inclusão
            }
        }
        if (m_chave.empty())
            std::abort();
    }
}

int LayoutRegistro::indice(const QString &nome) const
{
    for (std::size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nome == nome)
            return static_cast<int>(i);
    return -1;
}

Registro::Registro(const LayoutRegistro &layout)
    : m_layout(&layout), m_propria(new char[static_cast<std::size_t>(std::max(layout.largura(), 1))]),
      m_dados(m_propria.get())
{
    std::memset(m_dados, ' ', static_cast<std::size_t>(layout.largura()));
}

Registro::Registro(const LayoutRegistro &layout, char *dados) : m_layout(&layout), m_dados(dados)
{
    std::memset(m_dados, ' ', static_cast<std::size_t>(layout.largura()));
}

void Registro::definir(int campo, QStringView valor)
{
    const CampoFixo &c = m_layout->campo(campo);
    QString limpo;
    if (m_layout->limpa() && !ehBrancos(c.nome)) {
        limpo = TirarCaracteresEspeciais(valor);
        valor = limpo;
    }
    char *destino = m_dados + c.inicio;
    const qsizetype n = std::min<qsizetype>(valor.size(), c.largura);
    for (qsizetype i = 0; i < n; ++i) {
        const int b = platform::text::unicodeToCp1252(valor[i].unicode());
        destino[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    std::fill(destino + n, destino + c.largura, ' ');
}

bool Registro::definirAlgarismos(int campo, quint64 n)
{
    const CampoFixo &c = m_layout->campo(campo);
    char digitos[24];
    int k = 0;
    do {
        digitos[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (k > c.largura)
        return false;
    char *destino = m_dados + c.inicio;
    std::fill(destino, destino + (c.largura - k), '0');
    for (int i = 0; i < k; ++i)
        destino[c.largura - 1 - i] = digitos[i];
    return true;
}

void Registro::definirTrecho(int inicio, std::string_view bytes)
{
    const int largura = m_layout->largura();
    if (inicio < 0 || inicio >= largura)
        return;
    const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(largura - inicio));
    std::memcpy(m_dados + inicio, bytes.data(), n);
}

std::string_view Registro::bruto(int campo) const
{
    const CampoFixo &c = m_layout->campo(campo);
    return linha().substr(static_cast<std::size_t>(c.inicio), static_cast<std::size_t>(c.largura));
}

QString Registro::texto(int campo) const
{
    std::string_view b = bruto(campo);
    while (!b.empty() && b.back() == ' ')
        b.remove_suffix(1);
    return QString::fromStdString(platform::text::cp1252ToUtf8(b));
}

Registro &ConjuntoRegistros::novo()
{
    const std::size_t largura = static_cast<std::size_t>(std::max(m_layout->largura(), 1));
    if (m_usadasNoBloco == m_linhasNoBloco) {
        // Blocos de até 64 KiB: pequenos o bastante para a memória devolvida voltar a
        // servir na montagem seguinte, grandes o bastante para poucas alocações.
        const std::size_t teto = std::max<std::size_t>(1, (std::size_t{64} << 10) / largura);
        m_linhasNoBloco = std::min(m_proximoBloco, teto);
        m_blocos.push_back(std::make_unique_for_overwrite<char[]>(m_linhasNoBloco * largura));
        m_usadasNoBloco = 0;
        m_proximoBloco = std::min(m_proximoBloco * 2, teto);
    }
    char *dados = m_blocos.back().get() + m_usadasNoBloco * largura;
    ++m_usadasNoBloco;
    return m_linhas.emplace_back(Registro(*m_layout, dados));
}

void ConjuntoRegistros::reservar(std::size_t n)
{
    m_linhas.reserve(n);
}

void ConjuntoRegistros::removerUltimo()
{
    // Quando a linha do registro é a última do último bloco, o lugar volta ao bloco.
    const char *dados = m_linhas.back().m_dados;
    m_linhas.pop_back();
    const std::size_t largura = static_cast<std::size_t>(std::max(m_layout->largura(), 1));
    if (m_usadasNoBloco > 0 && dados == m_blocos.back().get() + (m_usadasNoBloco - 1) * largura)
        --m_usadasNoBloco;
}

void ConjuntoRegistros::limpar()
{
    m_linhas.clear();
    m_blocos.clear();
    m_linhasNoBloco = m_usadasNoBloco = 0;
}

void ConjuntoRegistros::ordenar()
{
    const std::vector<int> &chave = m_layout->chave();
    if (chave.empty() || m_linhas.size() < 2)
        return;
    // Os campos têm largura fixa: comparar os campos do índice um a um, em
    // maiúsculas, é comparar a sua sequência.
    Trechos trechos;
    trechos.reserve(chave.size());
    for (const int c : chave)
        trechos.emplace_back(m_layout->campo(c).inicio, m_layout->campo(c).largura);
    const auto comparar = [&trechos](const Registro &a, const Registro &b) {
        const char *pa = a.linha().data();
        const char *pb = b.linha().data();
        for (const auto &[inicio, largura] : trechos) {
            for (int i = inicio; i < inicio + largura; ++i) {
                const unsigned char x = maiusculaAscii(static_cast<unsigned char>(pa[i]));
                const unsigned char y = maiusculaAscii(static_cast<unsigned char>(pb[i]));
                if (x != y)
                    return x < y ? -1 : 1;
            }
        }
        return 0;
    };
    bool ordenadas = true;
    for (std::size_t i = 1; i < m_linhas.size() && ordenadas; ++i)
        ordenadas = comparar(m_linhas[i - 1], m_linhas[i]) <= 0;
    if (ordenadas)
        return;
    std::size_t larguraChave = 0;
    for (const auto &t : trechos)
        larguraChave += static_cast<std::size_t>(t.second);
    const std::size_t n = m_linhas.size();
    std::vector<std::uint32_t> ordem = larguraChave <= kBytesChaveEmPalavras
        ? ordemPorPalavras(m_linhas, trechos, larguraChave)
        : ordemPorBytes(m_linhas, trechos, larguraChave);
    // A permutação aplicada no lugar, ciclo a ciclo, sem uma segunda lista de registros.
    for (std::size_t i = 0; i < n; ++i) {
        if (ordem[i] == i)
            continue;
        Registro guardado = std::move(m_linhas[i]);
        std::size_t destino = i;
        while (ordem[destino] != i) {
            const std::size_t origem = ordem[destino];
            m_linhas[destino] = std::move(m_linhas[origem]);
            ordem[destino] = static_cast<std::uint32_t>(destino);
            destino = origem;
        }
        m_linhas[destino] = std::move(guardado);
        ordem[destino] = static_cast<std::uint32_t>(destino);
    }
}

} // namespace fiscal::declaracoes
