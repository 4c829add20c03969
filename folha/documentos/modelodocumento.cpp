// O preenchimento dos documentos do escritório (.docx e .odt).
#include "folha/documentos/modelodocumento.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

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
void substituirNoParagrafo(std::vector<Trecho> &trechos, const std::vector<int> &paragrafo,
                           const QList<Substituicao> &substituicoes)
{
    if (paragrafo.empty())
        return;
    const auto juntar = [&]() {
        QString s;
        for (int k : paragrafo)
            s += trechos[static_cast<std::size_t>(k)].valor;
        return s;
    };
    QString texto = juntar();
    for (const Substituicao &sub : substituicoes) {
        if (sub.first.isEmpty())
            continue;
        qsizetype busca = 0;
        for (qsizetype pos = texto.indexOf(sub.first, busca); pos >= 0; pos = texto.indexOf(sub.first, busca)) {
            const qsizetype fim = pos + sub.first.size();
            qsizetype inicioTrecho = 0;
            bool colocado = false;
            for (int k : paragrafo) {
                Trecho &t = trechos[static_cast<std::size_t>(k)];
                const qsizetype tam = t.valor.size();
                const qsizetype a = std::max(pos, inicioTrecho);
                const qsizetype b = std::min(fim, inicioTrecho + tam);
                if (a < b) {
                    // O valor entra no primeiro trecho do coringa; dos outros sai a parte dele.
                    t.valor.replace(a - inicioTrecho, b - a, colocado ? QString() : sub.second);
                    colocado = true;
                    t.mudou = true;
                }
                inicioTrecho += tam;
            }
            texto = juntar();
            busca = pos + sub.second.size();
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

/// Lê uma parte do pacote; o erro já traz a mensagem para o usuário.
platform::Result<QByteArray> lerParte(const QString &caminho, const QString &parte)
{
    int codigo = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &codigo);
    if (!z)
        return makeError(QStringLiteral("O arquivo não é um documento .docx ou .odt válido."), caminho, codigo);
    const QByteArray nome = parte.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, nome.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        zip_discard(z);
        return makeError(QStringLiteral("O arquivo não é um documento .docx ou .odt válido."), caminho);
    }
    QByteArray dados(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    zip_file_t *f = zip_fopen(z, nome.constData(), 0);
    const zip_int64_t lidos = f ? zip_fread(f, dados.data(), st.size) : -1;
    const QString erro = erroZip(z);
    if (f)
        zip_fclose(f);
    zip_discard(z);
    if (lidos < 0 || static_cast<zip_uint64_t>(lidos) != st.size)
        return makeError(QStringLiteral("Não foi possível ler o documento: ") + erro, caminho);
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
