// Leitura das tabelas Paradox exportadas pelo sistema de gestão.
#include "fiscal/importacao/tabelaparadox.h"

#include "platform/plain/cp1252.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTime>

#include <cstring>

namespace fiscal::importacao {

namespace {

// O cabeçalho: posições dos campos que a leitura usa.
constexpr int kPosTamanhoRegistro = 0x00;
constexpr int kPosTamanhoCabecalho = 0x02;
constexpr int kPosTipoArquivo = 0x04;
constexpr int kPosTamanhoBloco = 0x05;
constexpr int kPosQuantidade = 0x06;
constexpr int kPosPrimeiroBloco = 0x0E;
constexpr int kPosQuantidadeCampos = 0x21;
constexpr int kPosVersao = 0x39;
constexpr int kCabecalhoCurto = 0x58;
constexpr int kCabecalhoLongo = 0x78;

quint16 le16(const QByteArray &b, qsizetype p)
{
    return quint16(quint8(b[p]) | (quint8(b[p + 1]) << 8));
}

quint32 le32(const QByteArray &b, qsizetype p)
{
    return quint32(quint8(b[p])) | (quint32(quint8(b[p + 1])) << 8) | (quint32(quint8(b[p + 2])) << 16) |
           (quint32(quint8(b[p + 3])) << 24);
}

QString texto(const char *p, int n)
{
    int fim = 0;
    while (fim < n && p[fim] != '\0')
        ++fim;
    const std::string u = platform::text::cp1252ToUtf8(std::string_view(p, size_t(fim)));
    return QString::fromUtf8(u.data(), qsizetype(u.size()));
}

/// Os inteiros guardados em ordem alta primeiro com o bit de sinal invertido.
std::optional<qint64> inteiroParadox(const unsigned char *p, int n)
{
    bool vazio = true;
    for (int i = 0; i < n; ++i)
        vazio = vazio && p[i] == 0;
    if (vazio)
        return std::nullopt;
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    const quint64 sinal = quint64(1) << (8 * n - 1);
    v ^= sinal;
    if (v & sinal)
        v |= ~((sinal << 1) - 1);  // estende o sinal
    return qint64(v);
}

/// Números de 8 bytes: positivos com o bit alto ligado (que se desliga), negativos
/// com todos os bits invertidos; ordem alta primeiro.
std::optional<double> numeroParadox(const unsigned char *p)
{
    bool vazio = true;
    for (int i = 0; i < 8; ++i)
        vazio = vazio && p[i] == 0;
    if (vazio)
        return std::nullopt;
    unsigned char b[8];
    std::memcpy(b, p, 8);
    if (b[0] & 0x80)
        b[0] &= 0x7F;
    else
        for (unsigned char &c : b)
            c = static_cast<unsigned char>(~c);
    quint64 bits = 0;
    for (unsigned char c : b)
        bits = (bits << 8) | c;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

/// Dias desde 1º de janeiro do ano 1 (que é o dia 1).
constexpr qint64 kJulianoAntesDoAno1 = 1721425;

QVariant valorCampo(const CampoParadox &c, const unsigned char *p)
{
    switch (c.tipo) {
    case TabelaParadox::kTexto: {
        const QString t = texto(reinterpret_cast<const char *>(p), c.tamanho);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case TabelaParadox::kData: {
        if (c.tamanho != 4)
            return {};
        const auto dias = inteiroParadox(p, 4);
        if (!dias || *dias <= 0)
            return {};
        return QDate::fromJulianDay(kJulianoAntesDoAno1 + *dias);
    }
    case TabelaParadox::kCurto:
    case TabelaParadox::kLongo:
    case TabelaParadox::kAutoIncremento: {
        if (c.tamanho != 2 && c.tamanho != 4)
            return {};
        const auto v = inteiroParadox(p, c.tamanho);
        return v ? QVariant(*v) : QVariant();
    }
    case TabelaParadox::kMoeda:
    case TabelaParadox::kNumero: {
        if (c.tamanho != 8)
            return {};
        const auto v = numeroParadox(p);
        return v ? QVariant(*v) : QVariant();
    }
    case TabelaParadox::kLogico:
        if (p[0] == 0x80)
            return false;
        if (p[0] == 0x81)
            return true;
        return {};
    case TabelaParadox::kHora: {
        if (c.tamanho != 4)
            return {};
        const auto ms = inteiroParadox(p, 4);
        if (!ms || *ms < 0 || *ms >= 86400000)
            return {};
        return QTime::fromMSecsSinceStartOfDay(int(*ms));
    }
    case TabelaParadox::kDataHora: {
        if (c.tamanho != 8)
            return {};
        const auto ms = numeroParadox(p);
        if (!ms || *ms <= 0)
            return {};
        const qint64 total = qint64(*ms);
        const qint64 dias = total / 86400000;
        return QDateTime(QDate::fromJulianDay(kJulianoAntesDoAno1 + dias),
                         QTime::fromMSecsSinceStartOfDay(int(total % 86400000)));
    }
    default:
        return {};
    }
}

} // namespace

platform::Result<TabelaParadox> TabelaParadox::Abrir(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(QStringLiteral("Não foi possível abrir a tabela."), caminho);
    // As tabelas exportadas são pequenas; uma de mais de 256 MB não é uma delas.
    if (f.size() > 256LL * 1024 * 1024)
        return platform::makeError(QStringLiteral("Tabela grande demais para a importação."), caminho);
    return Ler(f.readAll(), caminho);
}

platform::Result<TabelaParadox> TabelaParadox::Ler(const QByteArray &b, const QString &nome)
{
    const auto danificada = [&nome] {
        return platform::makeError(QStringLiteral("A tabela não é uma tabela Paradox legível."), nome);
    };
    if (b.size() < kCabecalhoCurto)
        return danificada();
    const int tamanhoRegistro = le16(b, kPosTamanhoRegistro);
    const int tamanhoCabecalho = le16(b, kPosTamanhoCabecalho);
    const int tipoArquivo = quint8(b[kPosTipoArquivo]);
    const int tamanhoBloco = quint8(b[kPosTamanhoBloco]) * 1024;
    const quint32 quantidade = le32(b, kPosQuantidade);
    const int primeiroBloco = le16(b, kPosPrimeiroBloco);
    const int quantidadeCampos = le16(b, kPosQuantidadeCampos);
    const int versao = quint8(b[kPosVersao]);
    if ((tipoArquivo != 0 && tipoArquivo != 2) || tamanhoRegistro <= 0 || tamanhoBloco <= 0 ||
        tamanhoCabecalho < kCabecalhoCurto || tamanhoCabecalho > b.size() || quantidadeCampos <= 0 ||
        quantidadeCampos > 255)
        return danificada();

    // Os tipos e tamanhos dos campos, depois os ponteiros, o nome da tabela e os nomes.
    qsizetype p = versao >= 5 ? kCabecalhoLongo : kCabecalhoCurto;
    if (p + 2 * quantidadeCampos > tamanhoCabecalho)
        return danificada();
    TabelaParadox t;
    int soma = 0;
    for (int i = 0; i < quantidadeCampos; ++i) {
        CampoParadox c;
        c.tipo = quint8(b[p + 2 * i]);
        c.tamanho = quint8(b[p + 2 * i + 1]);
        soma += c.tamanho;
        t.m_campos << c;
    }
    if (soma != tamanhoRegistro)
        return danificada();
    p += 2 * quantidadeCampos;
    p += 4 + 4 * qsizetype(quantidadeCampos);
    p += versao >= 0x0C ? 261 : 79;
    for (CampoParadox &c : t.m_campos) {
        const qsizetype fim = b.indexOf('\0', p);
        if (p >= tamanhoCabecalho || fim < 0 || fim >= tamanhoCabecalho)
            return danificada();
        c.nome = texto(b.constData() + p, int(fim - p));
        p = fim + 1;
    }

    // Os blocos de dados, pela cadeia a partir do primeiro.
    const qsizetype blocos = (b.size() - tamanhoCabecalho) / tamanhoBloco;
    QSet<int> vistos;
    int bloco = primeiroBloco;
    while (bloco > 0 && bloco <= blocos && !vistos.contains(bloco) && quint32(t.m_registros.size()) < quantidade) {
        vistos.insert(bloco);
        const qsizetype inicio = tamanhoCabecalho + qsizetype(bloco - 1) * tamanhoBloco;
        const int proximo = le16(b, inicio);
        const qint16 ultimo = qint16(le16(b, inicio + 4));
        if (ultimo >= 0) {
            const int registros = ultimo / tamanhoRegistro + 1;
            if (6 + qsizetype(registros) * tamanhoRegistro > tamanhoBloco)
                return danificada();
            for (int r = 0; r < registros; ++r) {
                const auto *reg = reinterpret_cast<const unsigned char *>(b.constData() + inicio + 6 + r * tamanhoRegistro);
                QVector<QVariant> linha;
                int deslocamento = 0;
                for (const CampoParadox &c : t.m_campos) {
                    linha << valorCampo(c, reg + deslocamento);
                    deslocamento += c.tamanho;
                }
                t.m_registros << linha;
            }
        }
        bloco = proximo;
    }
    while (quint32(t.m_registros.size()) > quantidade)
        t.m_registros.removeLast();
    return t;
}

int TabelaParadox::indice(const QString &nome) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TabelaParadox::valor(qsizetype registro, const QString &nome) const
{
    const int i = indice(nome);
    return i < 0 ? QVariant() : valor(registro, i);
}

} // namespace fiscal::importacao
