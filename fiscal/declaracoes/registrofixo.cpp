// Registros de largura fixa montados na memória.
#include "fiscal/declaracoes/registrofixo.h"

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "fiscal/tabelas/catalogo.h"
#include "platform/plain/cp1252.h"

#include <algorithm>
#include <cstdlib>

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
    : m_layout(&layout), m_linha(static_cast<std::size_t>(layout.largura()), ' ')
{
}

void Registro::definir(int campo, QStringView valor)
{
    const CampoFixo &c = m_layout->campo(campo);
    QString limpo;
    if (m_layout->limpa() && !ehBrancos(c.nome)) {
        limpo = TirarCaracteresEspeciais(valor);
        valor = limpo;
    }
    char *destino = m_linha.data() + c.inicio;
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
    char *destino = m_linha.data() + c.inicio;
    std::fill(destino, destino + (c.largura - k), '0');
    for (int i = 0; i < k; ++i)
        destino[c.largura - 1 - i] = digitos[i];
    return true;
}

void Registro::definirTrecho(int inicio, std::string_view bytes)
{
    if (inicio < 0 || static_cast<std::size_t>(inicio) >= m_linha.size())
        return;
    m_linha.replace(static_cast<std::size_t>(inicio), std::min(bytes.size(), m_linha.size() - static_cast<std::size_t>(inicio)),
                    bytes.substr(0, m_linha.size() - static_cast<std::size_t>(inicio)));
}

std::string_view Registro::bruto(int campo) const
{
    const CampoFixo &c = m_layout->campo(campo);
    return std::string_view(m_linha).substr(static_cast<std::size_t>(c.inicio), static_cast<std::size_t>(c.largura));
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
    return m_linhas.emplace_back(*m_layout);
}

void ConjuntoRegistros::ordenar()
{
    const std::vector<int> &chave = m_layout->chave();
    if (chave.empty() || m_linhas.size() < 2)
        return;
    // Os campos têm largura fixa: a chave de cada linha, os campos do índice em
    // seguida e em maiúsculas, compara como os campos um a um.
    std::vector<std::pair<std::string, std::size_t>> chaves;
    chaves.reserve(m_linhas.size());
    for (std::size_t i = 0; i < m_linhas.size(); ++i) {
        std::string k;
        for (const int c : chave)
            k.append(m_linhas[i].bruto(c));
        for (char &ch : k)
            ch = static_cast<char>(maiusculaAscii(static_cast<unsigned char>(ch)));
        chaves.emplace_back(std::move(k), i);
    }
    std::stable_sort(chaves.begin(), chaves.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Registro> ordenadas;
    ordenadas.reserve(m_linhas.size());
    for (const auto &[k, i] : chaves)
        ordenadas.push_back(std::move(m_linhas[i]));
    m_linhas = std::move(ordenadas);
}

} // namespace fiscal::declaracoes
