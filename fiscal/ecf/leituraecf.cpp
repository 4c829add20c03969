// Leitura do arquivo texto do emissor de cupom fiscal.
#include "fiscal/ecf/leituraecf.h"

#include "fiscal/ecf/posicoesfixas.h"

namespace fiscal::ecf {

namespace {

// Turns the text of an ECF file into typed lists. LerArquivoEcf splits the content into lines,
// picks a parser by the first three bytes and appends each record to the list of its type. It also
// notes type and index in ordem, from which the file order can be rebuilt across the lists. Each
// parser checks the minimum length before cutting fields, and the first error ends the whole read,
// so a caller gets either a complete result or an error. SituacaoDoTotalizador classifies the
// codes that lerE13 meets, and CompradorPontuado formats buyer digits for display.
platform::Result<PeriodoArquivoEcf> lerE01(const QByteArray &l, int n)
{
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("E01"), 143); !s)
        return s.error();
    PeriodoArquivoEcf p;
    p.linha = n;
    auto inicio = DataPosicoes(l, n, 128, 135);
    if (!inicio)
        return inicio.error();
    auto fim = DataPosicoes(l, n, 136, 143);
    if (!fim)
        return fim.error();
    // Equal dates pass, so a file covering a single day is accepted.
    if (*fim < *inicio)
        return ErroNaLinha(n, QStringLiteral("a data final do arquivo é anterior à inicial."));
    p.inicio = *inicio;
    p.fim = *fim;
    return p;
}

platform::Result<ReducaoArquivoEcf> lerE12(const QByteArray &l, int n)
{
    // 100 is the last position read below, so after this check every field lies inside the line.
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("E12"), 100); !s)
        return s.error();
    ReducaoArquivoEcf r;
    r.linha = n;
    r.serie = TextoPosicoes(l, 4, 21);
    auto coo = AlgarismosPosicoes(l, n, 53, 58);
    if (!coo)
        return coo.error();
    auto data = DataPosicoes(l, n, 73, 80);
    if (!data)
        return data.error();
    auto vendas = CentavosPosicoes(l, n, 87, 100);
    if (!vendas)
        return vendas.error();
    r.coo = *coo;
    r.data = *data;
    r.vendas = *vendas;
    return r;
}

/// Nada quando o código não dá uma situação (a linha é ignorada).
platform::Result<std::optional<TotalizadorArquivoEcf>> lerE13(const QByteArray &l, int n)
{
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("E13"), 72); !s)
        return s.error();
    // Kept as raw bytes, untrimmed, because SituacaoDoTotalizador finds its letters by position
    // and a trimmed blank would shift them.
    const QByteArray codigo = Posicoes(l, 53, 59);
    const auto situacao = SituacaoDoTotalizador(codigo);
    // An empty optional is a success, not an error: the caller skips the line, and its value field
    // is never checked.
    if (!situacao)
        return std::optional<TotalizadorArquivoEcf>();
    // A present result with an empty situacao means a "T" code with a bad rate, which must stop
    // the read instead of being skipped like an unknown code.
    if (situacao->situacao.isEmpty())
        return ErroNaLinha(n, QStringLiteral("a alíquota do totalizador \"%1\" (posições 56 a 59) não é um número.")
                                  .arg(QString::fromLatin1(codigo)));
    auto valor = CentavosPosicoes(l, n, 60, 72);
    if (!valor)
        return valor.error();
    TotalizadorArquivoEcf t;
    t.linha = n;
    t.codigo = TextoPosicoes(l, 53, 59);
    t.situacao = situacao->situacao;
    t.aliquota = situacao->aliquota;
    t.valor = *valor;
    t.texto = l;
    return std::optional<TotalizadorArquivoEcf>(t);
}

platform::Result<CupomArquivoEcf> lerE14(const QByteArray &l, int n)
{
    // The minimum covers only up to the cancellation mark; the buyer field at 178 to 191 may be
    // absent from a shorter line.
    if (platform::Status s = ConferirTamanho(l, n, QStringLiteral("E14"), 123); !s)
        return s.error();
    CupomArquivoEcf c;
    c.linha = n;
    auto coo = AlgarismosPosicoes(l, n, 53, 58);
    if (!coo)
        return coo.error();
    auto data = DataPosicoes(l, n, 59, 66);
    if (!data)
        return data.error();
    auto total = CentavosPosicoes(l, n, 109, 122);
    if (!total)
        return total.error();
    c.coo = *coo;
    c.data = *data;
    c.total = *total;
    // Anything other than a capital S, a blank included, counts as not cancelled.
    c.cancelado = Posicoes(l, 123, 123) == "S";
    // A line ending before 178 gives an empty slice and leaves comprador empty. A line cut at 185
    // with digits gives 8 bytes, which is not blank, so the 14-digit check below rejects it.
    if (!Posicoes(l, 178, 191).trimmed().isEmpty()) {
        auto comprador = AlgarismosPosicoes(l, n, 178, 191);
        if (!comprador)
            return comprador.error();
        c.comprador = *comprador;
    }
    return c;
}

} // namespace

// Has three outcomes: no value for an unknown code, an empty situacao for a "T" code whose rate is
// not four digits, and otherwise a full result. The tests run in sequence and each match
// overwrites the previous one, so their order is part of the rule. For example "01T1800" gives "0"
// with a rate of 18.00.
std::optional<SituacaoTotalizador> SituacaoDoTotalizador(const QByteArray &codigo)
{
    // Maps a file position to an index, so 55 becomes index 2. A code that is too short yields a
    // null character, which matches none of the letters.
    const auto em = [&codigo](int posicao) { return posicao - 53 < codigo.size() ? codigo.at(posicao - 53) : '\0'; };
    std::optional<SituacaoTotalizador> r;
    if (em(55) == 'T') {
        const QByteArray digitos = codigo.mid(3, 4);
        bool numerico = digitos.size() == 4;
        for (char c : digitos)
            numerico = numerico && c >= '0' && c <= '9';
        // Situação vazia: a alíquota não é um número.
        r = SituacaoTotalizador{numerico ? QStringLiteral("0") : QString(),
                                numerico ? platform::text::Currency::fromRaw(digitos.toLongLong() * 100)
                                         : platform::text::Currency()};
    }
    // Replaces the whole result, so a rate set by the "T" rule is dropped when a later rule
    // matches.
    const auto isenta = [&r](const char *s) { r = SituacaoTotalizador{QString::fromLatin1(s), {}}; };
    if (em(55) == 'S')
        isenta("9");
    if (em(53) == 'F')
        isenta("1");
    if (em(53) == 'I')
        isenta("5");
    if (em(53) == 'N')
        isenta("6");
    if (codigo.startsWith("DT") || codigo.startsWith("DS"))
        isenta("8");
    if (codigo.startsWith("Can-T") || codigo.startsWith("Can-S"))
        isenta("7");
    return r;
}

QString CompradorPontuado(const QString &a)
{
    if (a.size() != 14)
        return a;
    if (a == QStringLiteral("00000000000000"))
        return QStringLiteral("000.000.000-00");
    // "00011122233344" becomes "111.222.333-44".
    if (a.startsWith(QStringLiteral("000")))
        return QStringLiteral("%1.%2.%3-%4").arg(a.mid(3, 3), a.mid(6, 3), a.mid(9, 3), a.mid(12, 2));
    // "11222333000144" becomes "11.222.333/0001-44".
    return QStringLiteral("%1.%2.%3/%4-%5").arg(a.left(2), a.mid(2, 3), a.mid(5, 3), a.mid(8, 4), a.mid(12, 2));
}

platform::Result<ArquivoEcf> LerArquivoEcf(const QByteArray &conteudo, RegistrosEcf quais)
{
    ArquivoEcf a;
    const QList<QByteArray> linhas = LinhasDoArquivo(conteudo);
    for (int i = 0; i < linhas.size(); ++i) {
        const QByteArray &l = linhas.at(i);
        // Counted from 1 over all lines, ignored and blank ones included, so messages match the
        // line number seen in a text editor.
        const int n = i + 1;
        const QByteArray tipo = l.left(3);
        if (quais == RegistrosEcf::SoCupons && tipo != "E14")
            continue;
        if (tipo == "E01") {
            auto p = lerE01(l, n);
            if (!p)
                return p.error();
            // The size is read before the append, so it is the index the new record is about to
            // get; after the append it would point one past it.
            a.ordem.append({RegistroArquivoEcf::Tipo::Periodo, int(a.periodos.size())});
            a.periodos.append(*p);
        } else if (tipo == "E12") {
            auto r = lerE12(l, n);
            if (!r)
                return r.error();
            a.ordem.append({RegistroArquivoEcf::Tipo::Reducao, int(a.reducoes.size())});
            a.reducoes.append(*r);
        } else if (tipo == "E13") {
            auto t = lerE13(l, n);
            if (!t)
                return t.error();
            // The outer result reports errors and the inner optional tells whether there is a
            // record; a skipped line enters neither totalizadores nor ordem.
            if (*t) {
                a.ordem.append({RegistroArquivoEcf::Tipo::Totalizador, int(a.totalizadores.size())});
                a.totalizadores.append(**t);
            }
        } else if (tipo == "E14") {
            auto c = lerE14(l, n);
            if (!c)
                return c.error();
            a.ordem.append({RegistroArquivoEcf::Tipo::Cupom, int(a.cupons.size())});
            a.cupons.append(*c);
        }
    }
    return a;
}

platform::Result<ArquivoEcf> AbrirArquivoEcf(const QString &caminho, RegistrosEcf quais)
{
    auto conteudo = ConteudoDoArquivo(caminho);
    if (!conteudo)
        return conteudo.error();
    return LerArquivoEcf(*conteudo, quais);
}

} // namespace fiscal::ecf
