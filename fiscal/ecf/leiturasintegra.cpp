// Leitura do arquivo no layout Sintegra.
#include "fiscal/ecf/leiturasintegra.h"

#include "fiscal/ecf/posicoesfixas.h"

namespace fiscal::ecf {

namespace {

using platform::Result;

/// Lê as posições em centavos para `destino`; devolve falso e guarda o erro.
struct LeitorSintegra {
    // Held by reference, so a reader must not outlive the line given to the parser that creates
    // it.
    const QByteArray &l;
    int n;
    // Holds the first failure only. Once set, the checked reads do nothing, which lets a parser
    // list its fields without testing each one.
    std::optional<platform::Error> erro;

    // On failure the destination keeps its default value, so a record is meaningful only after
    // resultadoSintegra has looked at the error.
    void valor(Currency &destino, int inicio, int fim)
    {
        if (erro)
            return;
        auto v = CentavosPosicoes(l, n, inicio, fim);
        if (!v)
            erro = v.error();
        else
            destino = *v;
    }
    void data(QDate &destino, int inicio, int fim)
    {
        if (erro)
            return;
        auto d = DataPosicoes(l, n, inicio, fim);
        if (!d)
            erro = d.error();
        else
            destino = *d;
    }
    void algarismos(QString &destino, int inicio, int fim)
    {
        if (erro)
            return;
        auto a = AlgarismosPosicoes(l, n, inicio, fim);
        if (!a)
            erro = a.error();
        else
            destino = *a;
    }
    // Cannot fail and ignores a stored error; blanks simply give an empty text.
    QString texto(int inicio, int fim) const { return TextoPosicoes(l, inicio, fim); }
};

// Called last by each parser that uses the reader: a stored error wins over the partly filled
// record, so no half-read record gets out.
template <typename T>
Result<T> resultadoSintegra(const LeitorSintegra &leitor, T valor)
{
    if (leitor.erro)
        return *leitor.erro;
    return valor;
}

Result<Documento50> ler50(const QByteArray &l, int n)
{
    // 126 is the position of the cancellation mark, the last one read here.
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("50"), 126); !s)
        return s.error();
    LeitorSintegra r{l, n, {}};
    Documento50 d;
    d.linha = n;
    // The order of these reads decides which error is reported when several fields are bad: here
    // the CNPJ comes before the date.
    r.algarismos(d.cnpj, 3, 16);
    d.inscricao = r.texto(17, 30);
    r.data(d.data, 31, 38);
    d.uf = r.texto(39, 40);
    d.modelo = r.texto(41, 42);
    d.serie = r.texto(43, 45);
    d.numero = r.texto(46, 51);
    r.algarismos(d.cfop, 52, 55);
    r.valor(d.valor, 57, 69);
    r.valor(d.base, 70, 82);
    r.valor(d.icms, 83, 95);
    r.valor(d.isentas, 96, 108);
    r.valor(d.outras, 109, 121);
    // Four positions with two implied decimals: "1800" is read as 18.00.
    r.valor(d.aliquota, 122, 125);
    d.cancelado = Posicoes(l, 126, 126) == "S";
    return resultadoSintegra(r, d);
}

Result<Ipi51> ler51(const QByteArray &l, int n)
{
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("51"), 79); !s)
        return s.error();
    LeitorSintegra r{l, n, {}};
    Ipi51 d;
    d.linha = n;
    r.algarismos(d.cnpj, 3, 16);
    // Series and number start two positions earlier here than in records 50 and 53, so the ranges
    // cannot be copied between parsers.
    d.serie = r.texto(41, 43);
    d.numero = r.texto(44, 49);
    r.algarismos(d.cfop, 50, 53);
    r.valor(d.ipi, 67, 79);
    return resultadoSintegra(r, d);
}

Result<Substituicao53> ler53(const QByteArray &l, int n)
{
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("53"), 82); !s)
        return s.error();
    LeitorSintegra r{l, n, {}};
    Substituicao53 d;
    d.linha = n;
    r.algarismos(d.cnpj, 3, 16);
    d.serie = r.texto(43, 45);
    d.numero = r.texto(46, 51);
    r.algarismos(d.cfop, 52, 55);
    // Position 56 is not read; the amounts start at 57, as in record 50.
    r.valor(d.base, 57, 69);
    r.valor(d.retido, 70, 82);
    return resultadoSintegra(r, d);
}

Result<Reducao60M> ler60M(const QByteArray &l, int n)
{
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("60M"), 89); !s)
        return s.error();
    LeitorSintegra r{l, n, {}};
    Reducao60M d;
    d.linha = n;
    // The type takes three positions here, not two, so the first field starts at 4.
    r.data(d.data, 4, 11);
    d.serie = r.texto(12, 31);
    d.maquina = r.texto(32, 34);
    d.modelo = r.texto(35, 36);
    r.algarismos(d.cooInicial, 37, 42);
    r.algarismos(d.cooFinal, 43, 48);
    r.algarismos(d.contador, 49, 54);
    // These two amounts are 16 positions wide, the widest that CentavosPosicoes accepts.
    r.valor(d.vendas, 58, 73);
    r.valor(d.grandeTotal, 74, 89);
    return resultadoSintegra(r, d);
}

Result<Analitico60A> ler60A(const QByteArray &l, int n)
{
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("60A"), 47); !s)
        return s.error();
    LeitorSintegra r{l, n, {}};
    Analitico60A d;
    d.linha = n;
    r.data(d.data, 4, 11);
    d.serie = r.texto(12, 31);
    // Compared untrimmed, so the codes in the table below carry their padding blanks up to four
    // characters.
    const QByteArray sit = Posicoes(l, 32, 35);
    const std::pair<const char *, const char *> codigos[] = {{"F   ", "1"}, {"I   ", "5"}, {"N   ", "6"},
                                                             {"CANC", "7"}, {"DESC", "8"}, {"ISS ", "9"}};
    for (const auto &[codigo, situacao] : codigos)
        if (sit == codigo)
            d.situacao = QString::fromLatin1(situacao);
    // None of the named codes matched, so the same four positions must hold a rate: "1800" gives
    // situacao "0" and 18.00. Other text, such as "ABCD", ends as an error from the value read.
    if (d.situacao.isEmpty()) {
        d.situacao = QStringLiteral("0");
        r.valor(d.aliquota, 32, 35);
    }
    // Does nothing if the rate above has failed, so the message names positions 32 to 35 and not
    // this field.
    r.valor(d.valor, 36, 47);
    return resultadoSintegra(r, d);
}

// Stores a parsed record in its list and its place in ordem together. On error both lists stay
// untouched and the error is passed on; the index is taken before the append, so it points at the
// new element.
template <typename T>
platform::Status guardarSintegra(Result<T> lido, QList<T> &lista, RegistroSintegra::Tipo tipo,
                                 QList<RegistroSintegra> &ordem)
{
    if (!lido)
        return lido.error();
    ordem.append({tipo, int(lista.size())});
    lista.append(*lido);
    return {};
}

} // namespace

// Only the length is tested, not the characters: "11222333000144" becomes "11.222.333/0001-44",
// and an empty text stays empty.
QString CnpjPontuado(const QString &a)
{
    if (a.size() != 14)
        return a;
    return QStringLiteral("%1.%2.%3/%4-%5").arg(a.left(2), a.mid(2, 3), a.mid(5, 3), a.mid(8, 4), a.mid(12, 2));
}

// Each line goes by its prefix to a parser, guardarSintegra files the outcome, and the shared
// status is tested once at the bottom of the loop. The first failing line ends the read and drops
// what was collected.
platform::Result<ArquivoSintegra> LerArquivoSintegra(const QByteArray &conteudo)
{
    ArquivoSintegra a;
    const QList<QByteArray> linhas = LinhasDoArquivo(conteudo);
    using Tipo = RegistroSintegra::Tipo;
    for (int i = 0; i < linhas.size(); ++i) {
        const QByteArray &l = linhas.at(i);
        const int n = i + 1;
        // Starts as success on each pass, so a line of an unrecognised type, including a 60 that
        // is neither 60M nor 60A, passes the test at the end of the loop.
        platform::Status s;
        if (l.startsWith("10")) {
            // Assigns the outer status while testing it: a short line skips the block with its
            // error still in s, and the check after the chain returns it.
            if (s = ConferirTamanho(l, n, QStringLiteral("10"), 65); s) {
                Informante10 inf{n, QString(), TextoPosicoes(l, 31, 65)};
                auto cnpj = AlgarismosPosicoes(l, n, 3, 16);
                if (cnpj)
                    inf.cnpj = *cnpj;
                // Wraps either the record or the CNPJ error in a Result, so this type is stored
                // along the same path as the others.
                s = guardarSintegra(cnpj ? Result<Informante10>(inf) : Result<Informante10>(cnpj.error()),
                                    a.informantes, Tipo::Informante, a.ordem);
            }
        } else if (l.startsWith("50")) {
            s = guardarSintegra(ler50(l, n), a.documentos, Tipo::Documento, a.ordem);
        } else if (l.startsWith("51")) {
            s = guardarSintegra(ler51(l, n), a.ipis, Tipo::Ipi, a.ordem);
        } else if (l.startsWith("53")) {
            s = guardarSintegra(ler53(l, n), a.substituicoes, Tipo::Substituicao, a.ordem);
        } else if (l.startsWith("60M")) {
            s = guardarSintegra(ler60M(l, n), a.reducoes, Tipo::Reducao, a.ordem);
        } else if (l.startsWith("60A")) {
            s = guardarSintegra(ler60A(l, n), a.analiticos, Tipo::Analitico, a.ordem);
        }
        if (!s)
            return s.error();
    }
    return a;
}

platform::Result<ArquivoSintegra> AbrirArquivoSintegra(const QString &caminho)
{
    auto conteudo = ConteudoDoArquivo(caminho);
    if (!conteudo)
        return conteudo.error();
    return LerArquivoSintegra(*conteudo);
}

} // namespace fiscal::ecf
