// O preenchimento dos documentos do escritório (.docx e .odt).
#include "folha/documentos/modelodocumento.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <vector>

namespace folha::documentos {

namespace {

using platform::makeError;

/// Um pedaço do XML: uma marca (copiada como está) ou um texto entre marcas.
struct Trecho {
    QByteArray bruto;
    bool texto = false;
    bool conta = false;      ///< texto que faz parte do texto do parágrafo
    QString valor;           ///< o texto já sem as entidades, quando `conta`
    bool mudou = false;
    int marcaAbertura = -1;  ///< a marca <w:t> que abre o trecho (docx)
};

QString decodificar(const QByteArray &bruto)
{
    const QString s = QString::fromUtf8(bruto);
    if (!s.contains(u'&'))
        return s;
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            r += s[i];
            continue;
        }
        const qsizetype fim = s.indexOf(u';', i);
        if (fim < 0) {
            r += s[i];
            continue;
        }
        const QStringView nome = QStringView(s).mid(i + 1, fim - i - 1);
        char32_t c = 0;
        if (nome == u"amp")
            c = u'&';
        else if (nome == u"lt")
            c = u'<';
        else if (nome == u"gt")
            c = u'>';
        else if (nome == u"quot")
            c = u'"';
        else if (nome == u"apos")
            c = u'\'';
        else if (nome.startsWith(u'#')) {
            bool ok = false;
            const uint n = nome.startsWith(u"#x") || nome.startsWith(u"#X") ? nome.mid(2).toUInt(&ok, 16)
                                                                             : nome.mid(1).toUInt(&ok, 10);
            if (ok)
                c = n;
        }
        if (c == 0) {
            r += s[i];
            continue;
        }
        r += QString::fromUcs4(&c, 1);
        i = fim;
    }
    return r;
}

QByteArray escapar(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        if (c == u'&')
            r += QStringLiteral("&amp;");
        else if (c == u'<')
            r += QStringLiteral("&lt;");
        else if (c == u'>')
            r += QStringLiteral("&gt;");
        else if (c == u'"')
            r += QStringLiteral("&quot;");
        else if (c == u'\'')
            r += QStringLiteral("&apos;");
        else
            r += c;
    }
    return r.toUtf8();
}

/// O nome local de uma marca ("w:t" -> "t") e se ela fecha ("</...") ou é vazia ("<.../>").
struct Marca {
    QByteArray nomeLocal;
    bool fecha = false;
    bool vazia = false;
};

Marca lerMarca(const QByteArray &m)
{
    Marca r;
    qsizetype i = 1;
    if (i < m.size() && m[i] == '/') {
        r.fecha = true;
        ++i;
    }
    qsizetype fim = i;
    while (fim < m.size() && m[fim] != ' ' && m[fim] != '>' && m[fim] != '/' && m[fim] != '\t' && m[fim] != '\n'
           && m[fim] != '\r')
        ++fim;
    QByteArray nome = m.mid(i, fim - i);
    const qsizetype doisPontos = nome.indexOf(':');
    r.nomeLocal = doisPontos >= 0 ? nome.mid(doisPontos + 1) : nome;
    r.vazia = m.endsWith("/>");
    return r;
}

/// Separa o XML em marcas e textos. Aspas dentro das marcas são respeitadas.
std::vector<Trecho> separar(const QByteArray &xml)
{
    std::vector<Trecho> r;
    qsizetype i = 0;
    while (i < xml.size()) {
        Trecho t;
        if (xml[i] == '<') {
            qsizetype j = i + 1;
            char aspa = 0;
            while (j < xml.size()) {
                const char c = xml[j];
                if (aspa) {
                    if (c == aspa)
                        aspa = 0;
                } else if (c == '"' || c == '\'') {
                    aspa = c;
                } else if (c == '>') {
                    break;
                }
                ++j;
            }
            t.bruto = xml.mid(i, j - i + 1);
            i = j + 1;
        } else {
            const qsizetype j = xml.indexOf('<', i);
            const qsizetype fim = j < 0 ? xml.size() : j;
            t.bruto = xml.mid(i, fim - i);
            t.texto = true;
            i = fim;
        }
        r.push_back(std::move(t));
    }
    return r;
}

/// Troca os coringas no texto de um parágrafo (os índices dos trechos que contam).
/// Cada coringa custa uma passada pelo texto do parágrafo e uma pelos trechos, por
/// mais ocorrências e trechos que haja.
void substituirNoParagrafo(std::vector<Trecho> &trechos, const std::vector<int> &paragrafo,
                           const QList<Substituicao> &substituicoes)
{
    if (paragrafo.empty())
        return;
    std::vector<qsizetype> inicio(paragrafo.size());
    std::vector<qsizetype> ocorrencias;
    for (const Substituicao &sub : substituicoes) {
        const qsizetype tamanho = sub.first.size();
        if (tamanho == 0)
            continue;
        QString texto;
        for (std::size_t i = 0; i < paragrafo.size(); ++i) {
            inicio[i] = texto.size();
            texto += trechos[static_cast<std::size_t>(paragrafo[i])].valor;
        }
        // As ocorrências da esquerda para a direita, sem sobreposição; o valor que
        // entra não é procurado de novo.
        ocorrencias.clear();
        for (qsizetype pos = texto.indexOf(sub.first); pos >= 0; pos = texto.indexOf(sub.first, pos + tamanho))
            ocorrencias.push_back(pos);
        if (ocorrencias.empty())
            continue;
        const QStringView todo(texto);
        std::size_t primeira = 0;  // a primeira ocorrência que ainda pode tocar o trecho
        for (std::size_t i = 0; i < paragrafo.size(); ++i) {
            Trecho &t = trechos[static_cast<std::size_t>(paragrafo[i])];
            const qsizetype ini = inicio[i];
            const qsizetype fim = ini + t.valor.size();
            while (primeira < ocorrencias.size() && ocorrencias[primeira] + tamanho <= ini)
                ++primeira;
            if (ini == fim || primeira == ocorrencias.size() || ocorrencias[primeira] >= fim)
                continue;
            // O valor entra no trecho onde o coringa começa; dos outros sai a parte dele.
            QString novo;
            qsizetype cursor = ini;
            for (std::size_t k = primeira; k < ocorrencias.size() && ocorrencias[k] < fim; ++k) {
                const qsizetype a = std::max(ocorrencias[k], ini);
                novo += todo.mid(cursor, a - cursor);
                if (ocorrencias[k] >= ini)
                    novo += sub.second;
                cursor = std::min(ocorrencias[k] + tamanho, fim);
            }
            novo += todo.mid(cursor, fim - cursor);
            t.valor = std::move(novo);
            t.mudou = true;
        }
    }
}

} // namespace

QByteArray SubstituirNoXml(const QByteArray &xml, const QList<Substituicao> &substituicoes)
{
    std::vector<Trecho> trechos = separar(xml);
    // No .docx o texto está nos elementos w:t; no .odt, em tudo o que fica dentro dos
    // parágrafos e títulos.
    const bool docx = xml.contains("<w:body");
    std::vector<int> paragrafo;
    int profundidadeParagrafo = 0;
    int dentroDeT = -1;
    for (int k = 0; k < static_cast<int>(trechos.size()); ++k) {
        Trecho &t = trechos[static_cast<std::size_t>(k)];
        if (t.texto) {
            const bool conta = docx ? dentroDeT >= 0 : profundidadeParagrafo > 0;
            if (conta) {
                t.conta = true;
                t.valor = decodificar(t.bruto);
                t.marcaAbertura = dentroDeT;
                paragrafo.push_back(k);
            }
            continue;
        }
        if (t.bruto.startsWith("<?") || t.bruto.startsWith("<!"))
            continue;
        const Marca m = lerMarca(t.bruto);
        if (docx && m.nomeLocal == "t") {
            dentroDeT = (!m.fecha && !m.vazia) ? k : -1;
            continue;
        }
        if (m.nomeLocal == "p" || m.nomeLocal == "h") {
            substituirNoParagrafo(trechos, paragrafo, substituicoes);
            paragrafo.clear();
            if (!m.vazia)
                profundidadeParagrafo += m.fecha ? -1 : 1;
            if (profundidadeParagrafo < 0)
                profundidadeParagrafo = 0;
        }
    }
    substituirNoParagrafo(trechos, paragrafo, substituicoes);

    // Um w:t mudado guarda os espaços das pontas do valor.
    for (const Trecho &t : trechos)
        if (t.mudou && t.marcaAbertura >= 0 && trechos[static_cast<std::size_t>(t.marcaAbertura)].bruto == "<w:t>")
            trechos[static_cast<std::size_t>(t.marcaAbertura)].bruto = "<w:t xml:space=\"preserve\">";
    QByteArray r;
    r.reserve(xml.size());
    for (const Trecho &t : trechos)
        r += t.mudou ? escapar(t.valor) : t.bruto;
    return r;
}

QString ParteTextoPrincipal(const QString &caminhoModelo)
{
    const QString ext = QFileInfo(caminhoModelo).suffix().toLower();
    if (ext == u"docx")
        return QStringLiteral("word/document.xml");
    if (ext == u"odt")
        return QStringLiteral("content.xml");
    return {};
}

QString CaminhoCopia(const QString &caminhoModelo, const QString &pasta, const QDateTime &agora)
{
    const QFileInfo info(caminhoModelo);
    return pasta + u'/' + info.completeBaseName() + u'_' + agora.toString(QStringLiteral("yyyyMMdd_HHmmss")) + u'.'
           + info.suffix();
}

namespace {

QString erroZip(zip_t *z)
{
    return QString::fromUtf8(zip_strerror(z));
}

const QString kPacoteInvalido = QStringLiteral("O arquivo não é um documento .docx ou .odt válido.");

/// Lê uma parte do pacote; o erro já traz a mensagem para o usuário. O que se lê tem
/// limites: o número de partes do pacote, o tamanho declarado do texto, quanto ele
/// cresce ao descomprimir e o tamanho que sai de fato, que tem de ser o declarado.
/// Um pacote que passa disso (danificado ou montado para esgotar a memória) é
/// recusado antes de qualquer alocação grande.
platform::Result<QByteArray> lerParte(const QString &caminho, const QString &parte)
{
    int codigo = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &codigo);
    if (!z)
        return makeError(kPacoteInvalido, caminho, codigo);
    const auto recusar = [&](const QString &mensagem) -> platform::Result<QByteArray> {
        zip_discard(z);
        return makeError(mensagem, caminho);
    };
    const zip_int64_t partes = zip_get_num_entries(z, 0);
    if (partes < 0 || static_cast<zip_uint64_t>(partes) > LimitesModelo::partes)
        return recusar(QStringLiteral("O documento tem partes demais (%1); um modelo pode ter até %2. "
                                      "O arquivo pode estar danificado.")
                           .arg(partes)
                           .arg(LimitesModelo::partes));
    const QByteArray nome = parte.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, nome.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
        return recusar(kPacoteInvalido);
    if (st.size > LimitesModelo::texto)
        return recusar(QStringLiteral("O texto do documento é grande demais (%1 MB); o limite é %2 MB. "
                                      "O arquivo pode estar danificado.")
                           .arg(st.size / (1024 * 1024))
                           .arg(LimitesModelo::texto / (1024 * 1024)));
    if (st.size > LimitesModelo::semConferirCompressao
        && st.size / std::max<zip_uint64_t>(st.comp_size, 1) > LimitesModelo::compressao)
        return recusar(QStringLiteral("O texto do documento cresce mais de %1 vezes ao descomprimir, o que um "
                                      "documento comum não faz. O arquivo pode estar danificado.")
                           .arg(LimitesModelo::compressao));
    zip_file_t *f = zip_fopen(z, nome.constData(), 0);
    if (!f)
        return recusar(QStringLiteral("Não foi possível ler o documento: ") + erroZip(z));
    // Lê em blocos, até um byte além do declarado: o pacote que traz mais (ou menos)
    // do que declara é recusado, sem crescer a memória além do limite.
    QByteArray dados;
    dados.reserve(static_cast<qsizetype>(st.size));
    char bloco[64 * 1024];
    QString erro;
    for (;;) {
        const zip_int64_t lidos = zip_fread(f, bloco, sizeof bloco);
        if (lidos < 0) {
            erro = QStringLiteral("Não foi possível ler o documento: ") + QString::fromUtf8(zip_file_strerror(f));
            break;
        }
        if (lidos == 0)
            break;
        if (static_cast<zip_uint64_t>(dados.size()) + static_cast<zip_uint64_t>(lidos) > st.size) {
            erro = QStringLiteral("Não foi possível ler o documento: o texto é maior do que o pacote declara; "
                                  "o arquivo está danificado.");
            break;
        }
        dados.append(bloco, static_cast<qsizetype>(lidos));
    }
    zip_fclose(f);
    zip_discard(z);
    if (!erro.isEmpty())
        return makeError(erro, caminho);
    if (static_cast<zip_uint64_t>(dados.size()) != st.size)
        return makeError(QStringLiteral("Não foi possível ler o documento: o texto é menor do que o pacote declara; "
                                        "o arquivo está danificado."),
                         caminho);
    return dados;
}

} // namespace

platform::Status PreencherModelo(const QString &caminhoModelo, const QString &destino,
                                 const QList<Substituicao> &substituicoes)
{
    const QFileInfo modelo(caminhoModelo);
    const QString ext = modelo.suffix().toLower();
    if (ext == u"doc")
        return makeError(QStringLiteral("Documentos do Word no formato antigo (.doc) não podem ser preenchidos. "
                                        "Abra-o no editor de textos, salve-o como .docx e escolha o novo arquivo."),
                         caminhoModelo);
    const QString parte = ParteTextoPrincipal(caminhoModelo);
    if (parte.isEmpty())
        return makeError(QStringLiteral("Escolha um documento .docx ou .odt."), caminhoModelo);
    if (!modelo.isFile())
        return makeError(QStringLiteral("Documento não encontrado."), caminhoModelo);
    const QFileInfo copia(destino);
    if (copia.exists() && copia.canonicalFilePath() == modelo.canonicalFilePath())
        return makeError(QStringLiteral("A cópia preenchida não pode ser gravada sobre o modelo."), destino);

    auto xml = lerParte(caminhoModelo, parte);
    if (!xml)
        return xml.error();
    QByteArray novo = SubstituirNoXml(*xml, substituicoes);

    if (copia.exists() && !QFile::remove(destino))
        return makeError(QStringLiteral("Não foi possível substituir a cópia anterior."), destino);
    if (!QFile::copy(caminhoModelo, destino))
        return makeError(QStringLiteral("Não foi possível gravar a cópia do documento."), destino);
    // A cópia herda as permissões do modelo, que pode ser só de leitura.
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    const auto falha = [&](const QString &mensagem) -> platform::Status {
        QFile::remove(destino);
        return makeError(mensagem, destino);
    };
    int codigo = 0;
    zip_t *z = zip_open(QFile::encodeName(destino).constData(), 0, &codigo);
    if (!z)
        return falha(QStringLiteral("Não foi possível abrir a cópia do documento."));
    const zip_int64_t indice = zip_name_locate(z, parte.toUtf8().constData(), 0);
    zip_source_t *fonte = zip_source_buffer(z, novo.constData(), static_cast<zip_uint64_t>(novo.size()), 0);
    if (indice < 0 || !fonte || zip_file_replace(z, static_cast<zip_uint64_t>(indice), fonte, 0) != 0) {
        const QString erro = erroZip(z);
        if (fonte)
            zip_source_free(fonte);
        zip_discard(z);
        return falha(QStringLiteral("Não foi possível gravar a cópia do documento: ") + erro);
    }
    if (zip_close(z) != 0) {
        const QString erro = erroZip(z);
        zip_discard(z);
        return falha(QStringLiteral("Não foi possível gravar a cópia do documento: ") + erro);
    }
    return {};
}

} // namespace folha::documentos
