// Registros de largura fixa montados na memória.
#include "fiscal/declaracoes/registrofixo.h"

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "fiscal/tabelas/catalogo.h"
#include "platform/plain/cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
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
    return static_cast<unsigned char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 'a' - 'A' : 0));
}

/// 10 elevado a 0..19: o primeiro número que não cabe em cada largura.
constexpr auto kPotenciasDeDez = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

/// Até este tamanho a chave cabe em palavras de 64 bits comparadas como inteiros.
constexpr std::size_t kBytesChaveEmPalavras = 32;

/// A ordem das chaves (lado a lado, cada uma em `passo` bytes, completada com zeros) em `P` palavras de 64
/// bits, cada uma com os bytes na ordem de leitura (o primeiro byte no alto),
/// completadas com zeros: comparar as palavras como inteiros é comparar os bytes, e a
/// posição da linha desempata, o que mantém as iguais na ordem de inclusão. Sem
/// desvio por uma segunda tabela, a ordenação de um milhão de linhas não vai à
/// memória a cada comparação.
template<std::size_t P>
std::vector<std::uint32_t> ordemEmPalavras(const std::vector<char> &chaves, std::size_t n, std::size_t passo)
{
    struct Chave {
        std::array<std::uint64_t, P> palavras;
        std::uint32_t linha;
    };
    std::vector<Chave> ordenadas(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char *bytes = chaves.data() + i * passo;
        for (std::size_t w = 0; w < P; ++w) {
            std::uint64_t v;
            std::memcpy(&v, bytes + w * 8, 8);
            if constexpr (std::endian::native == std::endian::little)
                v = __builtin_bswap64(v);
            ordenadas[i].palavras[w] = v;
        }
        ordenadas[i].linha = static_cast<std::uint32_t>(i);
    }
    std::sort(ordenadas.begin(), ordenadas.end(), [](const Chave &a, const Chave &b) {
        for (std::size_t w = 0; w < P; ++w)
            if (a.palavras[w] != b.palavras[w])
                return a.palavras[w] < b.palavras[w];
        return a.linha < b.linha;
    });
    std::vector<std::uint32_t> ordem(n);
    for (std::size_t i = 0; i < n; ++i)
        ordem[i] = ordenadas[i].linha;
    return ordem;
}

/// `valor` em Windows-1252 ("?" no lugar do que a página de código não tem) nos
/// `largura` bytes de `destino`, cortado e completado com brancos.
void escreverCampo(char *destino, int largura, QStringView valor)
{
    const qsizetype n = std::min<qsizetype>(valor.size(), largura);
    const char16_t *origem = valor.utf16();
    // O caso comum, só ASCII, numa passada sem desvios; o resto depois, caractere a caractere.
    char16_t todos = 0;
    for (qsizetype i = 0; i < n; ++i) {
        todos |= origem[i];
        destino[i] = static_cast<char>(origem[i]);
    }
    if (todos >= 0x80) {
        for (qsizetype i = 0; i < n; ++i) {
            if (origem[i] < 0x80)
                continue;
            const int b = platform::text::unicodeToCp1252(origem[i]);
            destino[i] = b < 0 ? '?' : static_cast<char>(b);
        }
    }
    std::fill(destino + n, destino + largura, ' ');
}

bool cabemEmLargura(int largura, quint64 n)
{
    return largura > 0 && (largura >= 20 || n < kPotenciasDeDez[static_cast<std::size_t>(largura)]);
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
    if (m_layout->limpa() && !ehBrancos(c.nome))
        escreverCampo(m_dados + c.inicio, c.largura, TirarCaracteresEspeciais(valor));
    else
        escreverCampo(m_dados + c.inicio, c.largura, valor);
}

bool Registro::cabemAlgarismos(int campo, quint64 n) const
{
    return cabemEmLargura(m_layout->campo(campo).largura, n);
}

bool Registro::definirAlgarismos(int campo, quint64 n)
{
    static constexpr char kPares[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    const CampoFixo &c = m_layout->campo(campo);
    if (!cabemEmLargura(c.largura, n))
        return false;
    // Da direita para a esquerda, dois algarismos por divisão, e os zeros à esquerda.
    char *const inicio = m_dados + c.inicio;
    char *p = inicio + c.largura;
    while (n >= 100) {
        const auto d = static_cast<unsigned>(n % 100);
        n /= 100;
        *--p = kPares[2 * d + 1];
        *--p = kPares[2 * d];
    }
    if (n >= 10) {
        *--p = kPares[2 * n + 1];
        *--p = kPares[2 * n];
    } else {
        *--p = static_cast<char>('0' + n);
    }
    while (p > inicio)
        *--p = '0';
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

OrdemPorChave::OrdemPorChave(const LayoutRegistro &layout)
{
    for (const int c : layout.chave()) {
        m_trechos.emplace_back(layout.campo(c).inicio, layout.campo(c).largura);
        m_largura += static_cast<std::size_t>(layout.campo(c).largura);
    }
}

std::size_t OrdemPorChave::passo() const
{
    // Uma chave curta ocupa palavras inteiras, completadas com zeros.
    return m_largura <= kBytesChaveEmPalavras ? (m_largura + 7) / 8 * 8 : m_largura;
}

void OrdemPorChave::reservar(std::size_t n)
{
    m_chaves.reserve(n * passo());
}

void OrdemPorChave::acrescentar(std::string_view linha)
{
    const std::size_t p = passo();
    const std::size_t inicio = m_chaves.size();
    m_chaves.resize(inicio + p, '\0');
    char *const chave = m_chaves.data() + inicio;
    char *destino = chave;
    for (const auto &[comeco, largura] : m_trechos) {
        std::memcpy(destino, linha.data() + comeco, static_cast<std::size_t>(largura));
        destino += largura;
    }
    for (std::size_t k = 0; k < m_largura; ++k)
        chave[k] = static_cast<char>(maiusculaAscii(static_cast<unsigned char>(chave[k])));
    // Linhas seguidas de chave igual (os itens de uma nota) formam uma sequência, que
    // guarda a chave uma vez só: ordenam-se as sequências.
    if (!m_inicios.empty() && std::memcmp(chave - p, chave, p) == 0)
        m_chaves.resize(inicio);
    else
        m_inicios.push_back(static_cast<std::uint32_t>(m_quantidade));
    ++m_quantidade;
}

std::vector<std::uint32_t> OrdemPorChave::ordem() const
{
    const std::size_t n = m_quantidade;
    std::vector<std::uint32_t> ordem;
    ordem.reserve(n);
    if (m_largura == 0) {
        for (std::size_t i = 0; i < n; ++i)
            ordem.push_back(static_cast<std::uint32_t>(i));
        return ordem;
    }
    // As sequências na ordem das suas chaves (as de chave igual na ordem de inclusão) e,
    // dentro de cada uma, as linhas na ordem de inclusão: é a ordem estável das linhas.
    const std::size_t sequencias = m_inicios.size();
    std::vector<std::uint32_t> ordemSequencias;
    if (m_largura <= kBytesChaveEmPalavras) {
        switch ((m_largura + 7) / 8) {
        case 1: ordemSequencias = ordemEmPalavras<1>(m_chaves, sequencias, passo()); break;
        case 2: ordemSequencias = ordemEmPalavras<2>(m_chaves, sequencias, passo()); break;
        case 3: ordemSequencias = ordemEmPalavras<3>(m_chaves, sequencias, passo()); break;
        default: ordemSequencias = ordemEmPalavras<4>(m_chaves, sequencias, passo()); break;
        }
    } else {
        // Chave longa: comparadas byte a byte, em ordenação estável.
        ordemSequencias.resize(sequencias);
        for (std::size_t i = 0; i < sequencias; ++i)
            ordemSequencias[i] = static_cast<std::uint32_t>(i);
        const char *base = m_chaves.data();
        const std::size_t largura = m_largura;
        std::stable_sort(ordemSequencias.begin(), ordemSequencias.end(), [base, largura](std::uint32_t a, std::uint32_t b) {
            return std::memcmp(base + a * largura, base + b * largura, largura) < 0;
        });
    }
    for (const std::uint32_t s : ordemSequencias) {
        const std::size_t fim = s + 1 < sequencias ? m_inicios[s + 1] : n;
        for (std::size_t i = m_inicios[s]; i < fim; ++i)
            ordem.push_back(static_cast<std::uint32_t>(i));
    }
    return ordem;
}

void ConjuntoRegistros::ordenar()
{
    const std::vector<int> &chave = m_layout->chave();
    if (chave.empty() || m_linhas.size() < 2)
        return;
    OrdemPorChave chaves(*m_layout);
    chaves.reservar(m_linhas.size());
    for (const Registro &r : m_linhas)
        chaves.acrescentar(r.linha());
    std::vector<std::uint32_t> ordem = chaves.ordem();
    const std::size_t n = m_linhas.size();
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
