#include "fiscal/manad/tabeladbf.h"

#include "platform/plain/cp1252.h"
#include "platform/text/brformat.h"

#include <QDate>
#include <QFile>

#include <shapefil.h>

#include <cstdio>

namespace fiscal::manad {

using platform::makeError;

namespace {

QByteArray nomeArquivo(const QString &arquivo) { return QFile::encodeName(arquivo); }

std::string paraCp1252(const QString &texto)
{
    return platform::text::utf8ToCp1252Replacing(texto.toStdString());
}

struct Campo {
    int indice = -1;
    DBFFieldType tipo = FTInvalid;
    char tipoNativo = 'C';
    int largura = 0, decimais = 0;
};

Campo campo(DBFHandle h, int i)
{
    Campo c;
    char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
    c.indice = i;
    c.tipo = DBFGetFieldInfo(h, i, nome, &c.largura, &c.decimais);
    c.tipoNativo = DBFGetNativeFieldType(h, i);
    return c;
}

} // namespace

struct TabelaDbf::Dados {
    QString arquivo;
    /// A cópia vazia em preenchimento (AbrirVazia); vazio quando se escreve na própria tabela.
    QString copia;
    DBFHandle h = nullptr;
    ~Dados()
    {
        if (h)
            DBFClose(h);
        if (!copia.isEmpty())
            QFile::remove(copia);
    }
};

namespace {

// shapelib replaces the extension of the name it is given by ".dbf".
QString nomeCopia(const QString &arquivo) { return arquivo + QStringLiteral(".novo.dbf"); }

/// Creates next to the open table an empty file with its structure.
platform::Status clonarVazia(DBFHandle h, const QString &arquivo, const QString &destino)
{
    DBFHandle vazio = DBFCloneEmpty(h, nomeArquivo(destino).constData());
    if (!vazio)
        return makeError(QStringLiteral("Não foi possível apagar as linhas da tabela %1.").arg(arquivo), destino);
    DBFClose(vazio);
    return {};
}

/// Puts `origem` in place of `destino` in one step (POSIX rename replaces atomically).
platform::Status trocar(const QString &origem, const QString &destino)
{
    if (std::rename(nomeArquivo(origem).constData(), nomeArquivo(destino).constData()) != 0)
        return makeError(QStringLiteral("Não foi possível gravar a tabela %1.").arg(destino), origem);
    return {};
}

} // namespace

TabelaDbf::TabelaDbf(std::unique_ptr<Dados> dados) : d(std::move(dados)) {}
TabelaDbf::~TabelaDbf() = default;
TabelaDbf::TabelaDbf(TabelaDbf &&) noexcept = default;
TabelaDbf &TabelaDbf::operator=(TabelaDbf &&) noexcept = default;

platform::Result<TabelaDbf> TabelaDbf::Abrir(const QString &arquivo)
{
    auto dados = std::make_unique<Dados>();
    dados->arquivo = arquivo;
    dados->h = DBFOpen(nomeArquivo(arquivo).constData(), "rb+");
    if (!dados->h)
        return makeError(QStringLiteral("Não foi possível abrir a tabela %1.").arg(arquivo), arquivo);
    return TabelaDbf(std::move(dados));
}

int TabelaDbf::Linhas() const { return DBFGetRecordCount(d->h); }

platform::Result<TabelaDbf> TabelaDbf::AbrirVazia(const QString &arquivo)
{
    auto original = Abrir(arquivo);
    if (!original)
        return original.error();
    const QString copia = nomeCopia(arquivo);
    if (platform::Status s = clonarVazia(original->d->h, arquivo, copia); !s)
        return s.error();
    auto dados = std::make_unique<Dados>();
    dados->arquivo = arquivo;
    dados->copia = copia;
    dados->h = DBFOpen(nomeArquivo(copia).constData(), "rb+");
    if (!dados->h)
        return makeError(QStringLiteral("Não foi possível abrir a tabela %1.").arg(copia), copia);
    return TabelaDbf(std::move(dados));
}

platform::Status TabelaDbf::Confirmar()
{
    if (d->copia.isEmpty())
        return {};
    DBFClose(d->h);
    d->h = nullptr;
    if (platform::Status s = trocar(d->copia, d->arquivo); !s)
        return s;
    d->copia.clear();
    d->h = DBFOpen(nomeArquivo(d->arquivo).constData(), "rb+");
    if (!d->h)
        return makeError(QStringLiteral("Não foi possível abrir a tabela %1.").arg(d->arquivo), d->arquivo);
    return {};
}

platform::Status TabelaDbf::Esvaziar()
{
    // A estrutura vai para um arquivo novo e vazio, que então toma o lugar do antigo.
    const QString novo = nomeCopia(d->arquivo);
    if (platform::Status s = clonarVazia(d->h, d->arquivo, novo); !s)
        return s;
    DBFClose(d->h);
    d->h = nullptr;
    if (platform::Status s = trocar(novo, d->arquivo); !s) {
        QFile::remove(novo);
        return s;
    }
    d->h = DBFOpen(nomeArquivo(d->arquivo).constData(), "rb+");
    if (!d->h)
        return makeError(QStringLiteral("Não foi possível abrir a tabela %1.").arg(d->arquivo), d->arquivo);
    return {};
}

QStringList TabelaDbf::CamposQueFaltam(const QStringList &campos) const
{
    QStringList r;
    for (const QString &c : campos)
        if (DBFGetFieldIndex(d->h, c.toLatin1().constData()) < 0)
            r << c;
    return r;
}

char TabelaDbf::TipoCampo(const QString &campo) const
{
    const int i = DBFGetFieldIndex(d->h, campo.toLatin1().constData());
    return i < 0 ? '\0' : DBFGetNativeFieldType(d->h, i);
}

platform::Status TabelaDbf::Acrescentar(const LinhaDbf &linha)
{
    // Tudo é conferido antes de gravar: uma linha recusada não deixa registro pela metade.
    struct Valor {
        Campo c;
        std::string texto;
        bool vazio = false;
    };
    std::vector<Valor> valores;
    valores.reserve(linha.size());
    for (const auto &par : linha) {
        const QString &nome = par.first, &texto = par.second;
        const int i = DBFGetFieldIndex(d->h, nome.toLatin1().constData());
        if (i < 0)
            return makeError(QStringLiteral("O campo %1 não existe na tabela %2.").arg(nome, d->arquivo));
        Valor v{campo(d->h, i), {}, texto.trimmed().isEmpty()};
        const auto recusa = [&] {
            return makeError(QStringLiteral("Valor inválido para o campo %1 da tabela %2: \"%3\".")
                                 .arg(nome, d->arquivo, texto));
        };
        if (v.vazio) {
            valores.push_back(v);
            continue;
        }
        switch (v.c.tipoNativo) {
        case 'D': {
            const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (!data.isValid())
                return recusa();
            v.texto = data.toString(QStringLiteral("yyyyMMdd")).toStdString();
            break;
        }
        case 'N':
        case 'F': {
            const auto numero = platform::text::BrFormat::parseCurrency(texto);
            if (!numero)
                return recusa();
            QString t = QString::fromStdString(numero->toPlainString(v.c.decimais)).rightJustified(v.c.largura);
            if (t.size() > v.c.largura)
                return recusa();
            v.texto = t.toStdString();
            break;
        }
        case 'L': {
            const QString l = texto.trimmed().toUpper();
            if (l != u"T" && l != u"F" && l != u"S" && l != u"N")
                return recusa();
            v.texto = (l == u"T" || l == u"S") ? "T" : "F";
            break;
        }
        default:
            v.texto = paraCp1252(texto);
            if (int(v.texto.size()) > v.c.largura)
                v.texto.resize(std::size_t(v.c.largura));
        }
        valores.push_back(std::move(v));
    }
    const int registro = DBFGetRecordCount(d->h);
    bool ok = true;
    if (valores.empty())
        ok = DBFWriteNULLAttribute(d->h, registro, 0);
    for (const Valor &v : valores)
        ok = ok
             && (v.vazio ? DBFWriteNULLAttribute(d->h, registro, v.c.indice)
                         : DBFWriteAttributeDirectly(d->h, registro, v.c.indice, const_cast<char *>(v.texto.c_str())));
    if (!ok)
        return makeError(QStringLiteral("Não foi possível gravar na tabela %1.").arg(d->arquivo), d->arquivo);
    DBFUpdateHeader(d->h);
    return {};
}

platform::Result<QString> TabelaDbf::Texto(const QString &arquivo)
{
    DBFHandle h = DBFOpen(nomeArquivo(arquivo).constData(), "rb");
    if (!h)
        return makeError(QStringLiteral("Não foi possível abrir a tabela %1.").arg(arquivo), arquivo);
    QString r;
    const int campos = DBFGetFieldCount(h);
    for (int i = 0; i < campos; ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        int largura = 0, decimais = 0;
        DBFGetFieldInfo(h, i, nome, &largura, &decimais);
        r += QStringLiteral("%1 %2 %3 %4\n")
                 .arg(QString::fromLatin1(nome), QChar::fromLatin1(DBFGetNativeFieldType(h, i)))
                 .arg(largura)
                 .arg(decimais);
    }
    for (int registro = 0; registro < DBFGetRecordCount(h); ++registro) {
        QStringList valores;
        for (int i = 0; i < campos; ++i)
            valores << QString::fromStdString(
                platform::text::cp1252ToUtf8(DBFIsAttributeNULL(h, registro, i) ? std::string()
                                                                                  : DBFReadStringAttribute(h, registro, i)))
                           .trimmed();
        r += valores.join(u'|') + u'\n';
    }
    DBFClose(h);
    return r;
}

} // namespace fiscal::manad
