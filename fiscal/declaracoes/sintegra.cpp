// Montagem e gravação do arquivo do SINTEGRA.
#include "fiscal/declaracoes/sintegra.h"

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "fiscal/declaracoes/postospb.h"
#include "fiscal/tabelas/campos.h"
#include "platform/plain/cp1252.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace fiscal::declaracoes {

namespace C = fiscal::campos;

namespace {

// Os layouts de cada registro, uma vez por programa.
struct LayoutsSintegra {
    LayoutRegistro l10{"SINTEG10.DB", true};
    LayoutRegistro l11{"SINTEG11.DB", true};
    LayoutRegistro l50{"SINTEG50.DB", false, "DATA INDEX"};
    LayoutRegistro l51{"SINTEG51.DB", false, "DATA INDEX"};
    LayoutRegistro l54{"SINTEG54.DB", false, "NUMERO INDEX"};
    LayoutRegistro l60m{"SINTG60M.DB", false, "DATA INDEX"};
    LayoutRegistro l60a{"SINTG60A.DB", false, "DATA INDEX"};
    LayoutRegistro l61{"SINTEG61.DB", true, "DATA INDEX"};
    LayoutRegistro l70{"SINTEG70.DB", false, "DATA INDEX"};
    LayoutRegistro l71{"SINTEG71.DB", false, "DATA INDEX"};
    LayoutRegistro l74{"SINTEG74.DB", false, "CODIGO INDEX"};
    LayoutRegistro l75{"SINTEG75.DB", false};
    LayoutRegistro l76{"SINTEG76.DB", false};
    LayoutRegistro l77{"SINTEG77.DB", false};
    LayoutRegistro l88c{"SINTG88C.DB", false, "NUMERO INDEX"};
    LayoutRegistro l88d{"SINTG88D.DB", false, "INDICE"};
    LayoutRegistro l88e{"SINTG88E.DB", false, "INDICE"};
    LayoutRegistro l88m{"SINTG88M.DB", false};
    LayoutRegistro l88t{"SINTG88T.DB", false, "INDICE", {C::TipoFrete}};
    LayoutRegistro l90{"SINTEG90.DB", true};
    LayoutRegistro lsp02{"SG88SP02.DB", false, "CODIGO INDEX"};
    LayoutRegistro lsp03{"SG88SP03.DB", false, "DATA INDEX"};
    LayoutRegistro lsp04{"SG88SP04.DB", false, "DATA INDEX"};
};

const LayoutsSintegra &layoutsSintegra()
{
    static const LayoutsSintegra l;
    return l;
}

constexpr int kLinha = 126;
constexpr int kParesPorLinha90 = 9;

const QStringList kUfs = {
    QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
    QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
    QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
    QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
    QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
    QStringLiteral("SP"), QStringLiteral("TO"), QStringLiteral("EX")};

Currency aliquotaEmMoeda(double percentual)
{
    return Currency::fromDouble(percentual).roundedHalfUp(2);
}

bool cancelado(const QString &observacoes)
{
    return observacoes.left(5).toUpper() == u"CANCE";
}

QString inscricaoDoDocumento(const QString &ie)
{
    return ie.left(6).toUpper() == u"ISENTO" ? QStringLiteral("ISENTO") : SomenteNumero(ie);
}

/// Um texto igual a um dos textos fixos (os tamanhos dos fixos saem na compilação).
bool igualA(const QString &texto, QStringView fixo)
{
    return texto.size() == fixo.size() && QStringView(texto) == fixo;
}

bool especieEm(const QString &especie, std::initializer_list<QStringView> lista)
{
    for (const QStringView e : lista)
        if (igualA(especie, e))
            return true;
    return false;
}

// A chave de uma nota (partes de texto separadas por "|") montada sem alocar: as
// partes lado a lado num vetor fixo. As chaves das notas cabem nele com folga; a que
// não cabe guarda, além do começo, o texto inteiro, e é comparada por ele.
class ChaveCurta {
public:
    ChaveCurta &parte(QStringView t, char16_t prefixo = 0)
    {
        if (m_partes++ > 0)
            poe(u'|');
        if (prefixo)
            poe(prefixo);
        for (const QChar c : t)
            poe(c.unicode());
        return *this;
    }
    /// Um campo bruto do registro (CP1252, brancos do fim fora), como o texto que ele mostra.
    ChaveCurta &parteBruta(std::string_view b)
    {
        while (!b.empty() && b.back() == ' ')
            b.remove_suffix(1);
        for (const char c : b)
            if (static_cast<unsigned char>(c) >= 0x80)
                return parte(QString::fromStdString(platform::text::cp1252ToUtf8(b)));
        if (m_partes++ > 0)
            poe(u'|');
        for (const char c : b)
            poe(static_cast<char16_t>(static_cast<unsigned char>(c)));
        return *this;
    }

    friend bool operator==(const ChaveCurta &a, const ChaveCurta &b)
    {
        return a.m_n == b.m_n && a.m_longa == b.m_longa
               && std::equal(a.m_c.begin(), a.m_c.begin() + std::min<int>(a.m_n, kCapacidade), b.m_c.begin())
               && (!a.m_longa || a.m_resto == b.m_resto);
    }
    std::size_t hash() const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < std::min<int>(m_n, kCapacidade); ++i)
            h = (h ^ m_c[static_cast<std::size_t>(i)]) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ static_cast<std::uint64_t>(m_n));
    }

private:
    static constexpr int kCapacidade = 48;
    void poe(char16_t c)
    {
        if (m_n < kCapacidade)
            m_c[static_cast<std::size_t>(m_n)] = c;
        else {
            m_longa = true;
            m_resto.append(QChar(c));
        }
        ++m_n;
    }
    std::array<char16_t, kCapacidade> m_c{};
    int m_n = 0, m_partes = 0;
    bool m_longa = false;
    QString m_resto;
};

// Um conjunto de chaves de nota em endereçamento aberto: as chaves num vetor, as
// posições numa tabela de índices; nada é alocado por chave. Cada chave tem o seu
// índice, que serve para guardar um valor ao lado (a contagem de itens da nota).
class ConjuntoChaves {
public:
    void reservar(std::size_t n)
    {
        m_chaves.reserve(n);
        m_hashes.reserve(n);
        std::size_t capacidade = 16;
        while (capacidade < 2 * n)
            capacidade *= 2;
        if (capacidade > m_posicoes.size())
            redistribuir(capacidade);
    }
    /// O índice da chave, ou -1.
    int achar(const ChaveCurta &c) const
    {
        if (m_posicoes.empty())
            return -1;
        const std::size_t h = c.hash();
        const std::size_t mascara = m_posicoes.size() - 1;
        for (std::size_t i = h & mascara;; i = (i + 1) & mascara) {
            const std::uint32_t p = m_posicoes[i];
            if (p == 0)
                return -1;
            if (m_hashes[p - 1] == h && m_chaves[p - 1] == c)
                return static_cast<int>(p - 1);
        }
    }
    bool contem(const ChaveCurta &c) const { return achar(c) >= 0; }
    /// O índice da chave, acrescentada quando nova.
    int inserir(const ChaveCurta &c)
    {
        if (const int i = achar(c); i >= 0)
            return i;
        if (2 * (m_chaves.size() + 1) > m_posicoes.size())
            redistribuir(std::max<std::size_t>(16, 2 * m_posicoes.size()));
        m_chaves.push_back(c);
        m_hashes.push_back(c.hash());
        colocar(static_cast<std::uint32_t>(m_chaves.size()));
        return static_cast<int>(m_chaves.size() - 1);
    }

private:
    void colocar(std::uint32_t p)
    {
        const std::size_t mascara = m_posicoes.size() - 1;
        std::size_t i = m_hashes[p - 1] & mascara;
        while (m_posicoes[i] != 0)
            i = (i + 1) & mascara;
        m_posicoes[i] = p;
    }
    void redistribuir(std::size_t capacidade)
    {
        m_posicoes.assign(capacidade, 0);
        for (std::uint32_t p = 1; p <= m_chaves.size(); ++p)
            colocar(p);
    }

    std::vector<ChaveCurta> m_chaves;
    std::vector<std::size_t> m_hashes;
    std::vector<std::uint32_t> m_posicoes;  ///< 0: livre; senão o índice da chave + 1
};

// O número dos itens de uma nota nos registros 54 e 88C: "001" na primeira linha de
// cada nota e o seguinte nas linhas seguidas da mesma nota. Uma nota é o participante,
// o modelo, a série e o número: duas notas vizinhas de mesmo número e outro
// participante, modelo ou série recomeçam a contagem.
class NumeracaoItens {
public:
    explicit NumeracaoItens(const LayoutRegistro &l)
        : m_campos{l.indice(C::CNPJMF), l.indice(C::Modelo), l.indice(C::Serie_SemAcento),
                   l.indice(C::Numero_SemAcento)},
          m_item(l.indice(C::NumeroItem))
    {
    }

    void numerar(Registro &r)
    {
        std::string chave;
        for (const int c : m_campos)
            chave.append(r.bruto(c));
        m_contador = (m_contador > 0 && chave == m_anterior) ? m_contador + 1 : 1;
        m_anterior = std::move(chave);
        if (!r.definirAlgarismos(m_item, static_cast<quint64>(m_contador)))
            r.definir(m_item, Conv(QString::number(m_contador), TipoConv::N, 3));
    }

private:
    std::array<int, 4> m_campos;
    int m_item;
    std::string m_anterior;
    int m_contador = 0;
};

/// Quantos itens uma nota pode ter: o número do item tem três algarismos.
constexpr int kMaximoItensNota = 999;

// O registro 54 de uma linha do controle de estoque. A linha é montada duas vezes:
// na montagem do arquivo, onde uma falha para tudo e de onde sai a chave da ordem, e
// na gravação, direto no bloco de saída. As linhas de itens, a maior parte de um
// arquivo grande, não ficam guardadas prontas na memória; a montagem guarda só a
// linha de origem de cada uma, na ordem do arquivo. As duas passagens leem os mesmos
// dados com as mesmas regras, e dão os mesmos bytes.
class Linha54 {
public:
    Linha54(const DadosSintegra &d, bool antigo) : m_d(d), m_l(layoutsSintegra().l54), m_antigo(antigo)
    {
        iTipo = f(C::Tipo), iCnpj = f(C::CNPJMF), iModelo = f(C::Modelo), iSerie = f(C::Serie_SemAcento),
        iNumero = f(C::Numero_SemAcento), iCfop = f(C::Cfop), iCst = f(C::CST), iItem = f(C::NumeroItem),
        iCodigo = f(C::CodigoProduto), iQtde = f(C::Quantidade), iValor = f(C::ValorProduto),
        iDesc = f(C::ValorDesconto), iBc = f(C::BCIcms), iBcSt = f(C::BCIcmsST), iIpi = f(C::VlrIpi),
        iAliq = f(C::AliqIcms);
    }

    /// O participante e o CFOP convertidos da linha (as linhas de uma nota vêm
    /// juntas: a conversão da anterior serve às seguintes).
    void preparar(const LinhaEstoque &e)
    {
        if (m_primeira || !igualA(e.nota, m_notaOrigem)) {
            m_notaOrigem = e.nota;
            m_numero = Conv(SomenteNumero(e.nota), TipoConv::N, 6);
        }
        if (m_primeira || !igualA(e.cnpj, m_cnpjOrigem)) {
            m_cnpjOrigem = e.cnpj;
            m_cnpj = Conv(SomenteNumero(e.cnpj), TipoConv::N, 14);
        }
        if (m_primeira || !igualA(e.cfop, m_cfopOrigem)) {
            m_cfopOrigem = e.cfop;
            m_cfopItem = m_antigo && e.cfop.size() >= 4 ? u'0' + e.cfop.left(1) + e.cfop.mid(2, 2)
                                                        : SomenteNumero(e.cfop);
        }
        m_primeira = false;
    }
    const QString &cnpj() const { return m_cnpj; }
    const QString &cfop() const { return m_cfopItem; }
    /// O número da nota como no registro 50: só os algarismos, completados com zeros à
    /// esquerda, para que os itens se liguem à sua nota.
    const QString &numero() const { return m_numero; }

    /// O modelo da espécie da linha na tabela de modelos de nota; "01" quando não há.
    const QString &modelo(const LinhaEstoque &e)
    {
        if (m_primeiroModelo || !igualA(e.especie, m_especie)) {
            const auto mod = m_d.modelos.constFind(e.especie);
            m_especie = e.especie;
            m_modelo = mod == m_d.modelos.constEnd() || mod->modelo.isEmpty() ? QStringLiteral("01") : mod->modelo;
            m_primeiroModelo = false;
        }
        return m_modelo;
    }

    static Currency quantidade(const LinhaEstoque &e)
    {
        const double qtde = igualA(e.tipoNF, u"1") ? e.qtdeEntrada : e.qtdeSaida;
        return Currency::fromDouble(qtde).roundedHalfUp(3);
    }
    const ItemCadastro *item(const LinhaEstoque &e) const
    {
        const auto it = m_d.itens.constFind(e.idItem);
        return it == m_d.itens.constEnd() ? nullptr : &*it;
    }
    static QString codigo(const LinhaEstoque &e, const ItemCadastro *item)
    {
        return (item && !item->codigo.isEmpty() ? item->codigo : e.codgItem).left(14);
    }

    /// Preenche `r` com o registro da linha `e`, já preparada, de quantidade `qtde`,
    /// com o número do item em "000". Falso quando um valor não cabe no seu campo, com
    /// o motivo em `falha`.
    bool preencher(Registro &r, const LinhaEstoque &e, const ItemCadastro *item, const QString &codigo,
                   Currency qtde, QString &falha)
    {
        r.definir(iTipo, u"54");
        r.definir(iCnpj, m_cnpj);
        r.definir(iModelo, modelo(e));
        r.definir(iSerie, e.serie);
        r.definir(iNumero, m_numero);
        r.definir(iCfop, m_cfopItem);
        r.definir(iCst, item ? QStringView(item->situacao) : QStringView());
        r.definir(iItem, u"000");
        r.definir(iCodigo, codigo);
        return valor(r, iQtde, qtde, TipoConv::D3, falha) && valor(r, iValor, e.vlrContabil, TipoConv::V, falha)
            && valor(r, iDesc, e.vlrDesc, TipoConv::V, falha) && valor(r, iBc, e.bcIcms, TipoConv::V, falha)
            && valor(r, iBcSt, e.bcIcmsST, TipoConv::V, falha) && valor(r, iIpi, e.vlrIpi, TipoConv::V, falha)
            && valor(r, iAliq, aliquotaEmMoeda(e.aliqIcms), TipoConv::V, falha);
    }

    /// Na montagem, só o que a ordem do arquivo lê: põe em `r` a chave da linha `e`, já
    /// preparada (participante, série e número; os demais campos ficam como estavam),
    /// e confere sem os escrever que os valores cabem em algarismos nos seus campos.
    /// Falso quando algum não cabe ou é negativo: `preencher` monta então a linha
    /// inteira e diz qual valor não cabe.
    bool chaveEValores(Registro &r, const LinhaEstoque &e, Currency qtde) const
    {
        r.definir(iCnpj, m_cnpj);
        r.definir(iSerie, e.serie);
        r.definir(iNumero, m_numero);
        return cabe(r, iQtde, qtde, TipoConv::D3) && cabe(r, iValor, e.vlrContabil, TipoConv::V)
            && cabe(r, iDesc, e.vlrDesc, TipoConv::V) && cabe(r, iBc, e.bcIcms, TipoConv::V)
            && cabe(r, iBcSt, e.bcIcmsST, TipoConv::V) && cabe(r, iIpi, e.vlrIpi, TipoConv::V)
            && cabe(r, iAliq, aliquotaEmMoeda(e.aliqIcms), TipoConv::V);
    }

    /// O número do item: a contagem das linhas seguidas da mesma nota (participante,
    /// modelo, série e número), na ordem do arquivo. A montagem já recusou a nota de
    /// mais itens do que o campo comporta.
    void numerar(Registro &r) { m_numeracao.numerar(r); }

    /// Um valor no seu campo (de qualquer registro): não negativo, em algarismos, sem
    /// textos intermediários; de outro modo pela conversão dos campos. Um valor que
    /// não cabe não se corta.
    static bool valor(Registro &r, int campo, Currency v, TipoConv tipo, QString &falha)
    {
        if (v.raw() >= 0 && r.definirAlgarismos(campo, algarismos(v, tipo)))
            return true;
        const CampoFixo &c = r.layout().campo(campo);
        const QString t = Conv({}, tipo, c.largura, v);
        if (t.size() > c.largura) {
            falha = QStringLiteral("o valor %1 não cabe nas %2 posições do campo \"%3\".")
                        .arg(QString::fromStdString(v.toPlainString(tipo == TipoConv::D3 ? 3 : 2)))
                        .arg(c.largura)
                        .arg(c.nome);
            return false;
        }
        r.definir(campo, t);
        return true;
    }

private:
    int f(const QString &nome) const { return m_l.indice(nome); }
    /// Um valor não negativo como o número que os seus algarismos formam no campo.
    static quint64 algarismos(Currency v, TipoConv tipo)
    {
        const qint64 divisor = tipo == TipoConv::D3 ? 10 : 100;
        return static_cast<quint64>((v.raw() + divisor / 2) / divisor);
    }
    static bool cabe(const Registro &r, int campo, Currency v, TipoConv tipo)
    {
        return v.raw() >= 0 && r.cabemAlgarismos(campo, algarismos(v, tipo));
    }

    const DadosSintegra &m_d;
    const LayoutRegistro &m_l;
    bool m_antigo;
    bool m_primeira = true, m_primeiroModelo = true;
    QString m_notaOrigem, m_numero, m_cnpjOrigem, m_cnpj, m_cfopOrigem, m_cfopItem, m_especie, m_modelo;
    NumeracaoItens m_numeracao{m_l};
    int iTipo, iCnpj, iModelo, iSerie, iNumero, iCfop, iCst, iItem, iCodigo, iQtde, iValor, iDesc, iBc, iBcSt, iIpi,
        iAliq;
};

// Monta os registros de um arquivo; a primeira falha para tudo.
class MontagemSintegra {
public:
    MontagemSintegra(const DadosSintegra &d, const OpcoesSintegra &o, ArquivoSintegra &a)
        : m_d(d), m_o(o), m_a(a), m_l(layoutsSintegra()), m_antigo(o.inicio.year() < 2003)
    {
    }

    platform::Status montar();

private:
    // Guarda um valor e confere a largura: um campo numérico não se corta.
    bool numero(Registro &r, int campo, const QString &digitos)
    {
        const CampoFixo &c = r.layout().campo(campo);
        const QString v = Conv(digitos, TipoConv::N, c.largura);
        if (v.size() > c.largura)
            return falhar(QStringLiteral("\"%1\" tem %2 algarismos e o campo \"%3\" tem %4 posições.")
                              .arg(digitos).arg(digitos.size()).arg(c.nome).arg(c.largura));
        r.definir(campo, v);
        return true;
    }
    bool valor(Registro &r, int campo, Currency v, TipoConv tipo = TipoConv::V)
    {
        QString falha;
        return Linha54::valor(r, campo, v, tipo, falha) || falhar(falha);
    }
    static void texto(Registro &r, int campo, const QString &v) { r.definir(campo, v); }
    static int f(const LayoutRegistro &l, const QString &nome) { return l.indice(nome); }

    bool falhar(const QString &motivo)
    {
        if (m_docAtual) {
            const DocumentoLivro &doc = *m_docAtual;
            m_documento = QStringLiteral(" da nota %1 de %2 (%3, CFOP %4)")
                              .arg(doc.nota.isEmpty() ? QStringLiteral("sem número") : doc.nota,
                                   doc.data.toString(QStringLiteral("dd/MM/yyyy")),
                                   m_docEntrada ? QStringLiteral("entradas") : QStringLiteral("saídas"), doc.cfop);
        }
        if (m_linhaAtual) {
            // Nos itens a mensagem começa pela nota e pelo CFOP da linha do controle de
            // estoque, e o motivo vem depois, como "Mensagem Original".
            const LinhaEstoque &e = *m_linhaAtual;
            if (!m_erro)
                m_erro = platform::makeError(
                    QStringLiteral("Erro na NF: %1 CFOP: %2\r\rMensagem Original: \rRegistro %3 de %4, item %5: %6")
                        .arg(e.nota, e.cfop, m_registro, e.data.toString(QStringLiteral("dd/MM/yyyy")),
                             e.codgItem.trimmed(), motivo),
                    {}, kErroItemNota);
            return false;
        }
        if (!m_erro)
            m_erro = platform::makeError(QStringLiteral("Registro %1%2: %3").arg(m_registro, m_documento, motivo));
        return false;
    }
    void noDocumento(const QString &registro, const DocumentoLivro &doc, bool entrada)
    {
        m_linhaAtual = nullptr;
        m_docAtual = &doc;
        m_docEntrada = entrada;
        m_registro = registro;
    }

    QString cfop(const QString &c) const
    {
        if (m_antigo)
            return c.size() >= 4 ? u'0' + c.left(1) + c.mid(2, 2) : SomenteNumero(c);
        return SomenteNumero(c);
    }
    QString modelo(const QString &especie, const QString &padrao) const
    {
        const auto it = m_d.modelos.constFind(especie);
        return it == m_d.modelos.constEnd() || it->modelo.isEmpty() ? padrao : it->modelo;
    }
    bool registradoPara(const QString &especie, QStringView reg) const
    {
        const auto it = m_d.modelos.constFind(especie);
        return it != m_d.modelos.constEnd() && it->regSintegra == reg;
    }
    bool documentoComum(Registro &r, const LayoutRegistro &l, const DocumentoLivro &d);

    bool registro10e11();
    bool registros50(bool entradas);
    bool combustiveis(const Registro &r50, const DocumentoLivro &d);
    bool registro76(const DocumentoLivro &d);
    bool sapiEntrada(const Registro &r50, const DocumentoLivro &d);
    bool sapiTransporte(const DocumentoLivro &d);
    bool estoqueSapi();
    bool registros51();
    bool itens();
    bool registro75DoItem(const LinhaEstoque &e, const ItemCadastro *item, const QString &codigo);
    bool inventario();
    bool registros60();
    bool registros61();
    bool registros70e71();
    void linhasMatoGrossoDoSul();
    void renumerar(ConjuntoRegistros &c, const LayoutRegistro &l);
    void linhasDoLeiauteAntigo();

    const DadosSintegra &m_d;
    const OpcoesSintegra &m_o;
    ArquivoSintegra &m_a;
    const LayoutsSintegra &m_l;
    bool m_antigo;
    std::optional<platform::Error> m_erro;
    QString m_registro, m_documento;
    /// A linha do controle de estoque em montagem (a mensagem de falha a descreve).
    const LinhaEstoque *m_linhaAtual = nullptr;
    /// O documento do livro em montagem.
    const DocumentoLivro *m_docAtual = nullptr;
    bool m_docEntrada = false;
    ConjuntoChaves m_chaves50;
    QSet<QString> m_codigos75, m_codigos74, m_semCadastro;

public:
    std::optional<platform::Error> erro() const { return m_erro; }
};

bool MontagemSintegra::registro10e11()
{
    const EmpresaSintegra &e = m_d.empresa;
    m_registro = QStringLiteral("10");
    m_linhaAtual = nullptr;
    m_docAtual = nullptr;
    m_documento = QStringLiteral(" da empresa %1").arg(e.codigo);
    const LayoutRegistro &l = m_l.l10;
    Registro &r = m_a.r10.novo();
    texto(r, f(l, C::Tipo), QStringLiteral("10"));
    if (!numero(r, f(l, C::CNPJ_MF), SomenteNumero(e.cnpj)))
        return false;
    texto(r, f(l, C::Inscricao_Estadual), SomenteNumero(e.inscricao));
    texto(r, f(l, C::Nome_do_Contribuinte), e.razaoSocial);
    // O nome que não cabe no campo vai cortado, e o usuário fica sabendo como foi.
    if (const int largura = l.campo(f(l, C::Nome_do_Contribuinte)).largura; e.razaoSocial.trimmed().size() > largura)
        m_a.avisos << QStringLiteral("Registro 10: a razão social \"%1\" tem %2 caracteres e o campo tem %3; "
                                     "o arquivo leva \"%4\".")
                          .arg(e.razaoSocial.trimmed())
                          .arg(e.razaoSocial.trimmed().size())
                          .arg(largura)
                          .arg(e.razaoSocial.trimmed().left(largura).trimmed());
    texto(r, f(l, C::Municipio), e.municipio);
    texto(r, f(l, C::Unidade_da_Federacao), e.uf);
    if (!numero(r, f(l, C::Fax), SomenteNumero(e.fax)))
        return false;
    texto(r, f(l, C::Data_Inicial), DataAAAAMMDD(m_o.inicio));
    texto(r, f(l, C::Data_Final), DataAAAAMMDD(m_o.fim));
    texto(r, f(l, C::Cod_da_Identif_do_Conv), m_o.inicio.year() < 2004 ? QStringLiteral("2") : QStringLiteral("3"));
    texto(r, f(l, C::Cod_da_Identif_da_Nat), m_o.interestaduais ? QStringLiteral("2") : QStringLiteral("3"));
    texto(r, f(l, C::Cod_da_finalid_do_arq), m_o.retificacao ? QStringLiteral("2") : QStringLiteral("1"));

    m_registro = QStringLiteral("11");
    const LayoutRegistro &l11 = m_l.l11;
    Registro &s = m_a.r11.novo();
    texto(s, f(l11, C::Tipo), QStringLiteral("11"));
    texto(s, f(l11, C::Logradouro), e.endereco);
    if (!numero(s, f(l11, C::Numero), SomenteNumero(e.numero)))
        return false;
    texto(s, f(l11, C::Complemento), e.complemento);
    texto(s, f(l11, C::Bairro), e.bairro);
    texto(s, f(l11, C::Cep), SomenteNumero(e.cep));
    texto(s, f(l11, C::Nome_do_Contato), e.contato);
    return numero(s, f(l11, C::Telefone), SomenteNumero(e.telefone));
}

// Os campos que os registros 50 e 76 têm em comum com o documento.
bool MontagemSintegra::documentoComum(Registro &r, const LayoutRegistro &l, const DocumentoLivro &d)
{
    if (!numero(r, f(l, C::CNPJ_MF), SomenteNumero(d.cgccpf)))
        return false;
    texto(r, f(l, C::Inscricao_Estadual), inscricaoDoDocumento(d.inscricao));
    texto(r, f(l, C::Data_de_emissao_ou_receb), DataAAAAMMDD(d.data));
    texto(r, f(l, C::Unidade_da_federacao), d.uf);
    texto(r, f(l, C::CFOP), cfop(d.cfop));
    texto(r, f(l, C::Situacao), cancelado(d.observacoes) ? QStringLiteral("S") : QStringLiteral("N"));
    const Currency zero;
    const bool vazio = d.valorVazio;
    return valor(r, f(l, C::Valor_Total), vazio ? zero : d.valorContabil)
        && valor(r, f(l, C::Base_de_Calc_do_Icms), vazio ? zero : d.bcIcms)
        && valor(r, f(l, C::Valor_do_Icms), vazio ? zero : d.icms)
        && valor(r, f(l, C::Isenta_ou_nao_tributada), vazio ? zero : d.isentas)
        && valor(r, f(l, C::Outras), vazio ? zero : d.outras);
}

bool MontagemSintegra::registros50(bool entradas)
{
    const LayoutRegistro &l = m_l.l50;
    const auto &docs = entradas ? m_d.entradas : m_d.saidas;
    const QString cnpjEmpresa = Conv(SomenteNumero(m_d.empresa.cnpj), TipoConv::N, 14);
    m_a.r50.reservar(static_cast<std::size_t>(m_a.r50.tamanho()) + docs.size());
    m_chaves50.reservar(2 * (m_d.entradas.size() + m_d.saidas.size()));
    for (const DocumentoLivro &d : docs) {
        noDocumento(QStringLiteral("50"), d, entradas);
        if (d.serie.startsWith(u'D'))
            continue;
        if (entradas) {
            // Só a espécie cadastrada nos modelos de nota para o registro 50 dá o 50 de uma
            // entrada; a cadastrada só para o 51 dá apenas o seu 51.
            if (especieEm(d.especie, {u"PDV", u"ECF", u"CMR", u"CNH", u"NFST", u"CTRC", u"CTAC"}) || d.valorVazio
                || !registradoPara(d.especie, u"50"))
                continue;
        } else {
            // Uma nota de saída sem número fica fora; as demais seguem.
            if (d.nota.trimmed().isEmpty())
                continue;
            if (d.serie == u"21" || d.serie == u"22") {
                if (!registro76(d))
                    return false;
                continue;
            }
            if (especieEm(d.especie, {u"PDV", u"ECF", u"CMR", u"CA", u"CNH", u"NFST", u"CTRC", u"CTAC"})
                || d.valorVazio)
                continue;
        }
        Registro &r = m_a.r50.novo();
        texto(r, f(l, C::Tipo), QStringLiteral("50"));
        if (!documentoComum(r, l, d))
            return false;
        QString mod = modelo(d.especie, QStringLiteral("01"));
        if (!entradas && (mod == u"21" || mod == u"22"))
            mod = QStringLiteral("01");
        texto(r, f(l, C::Modelo), mod);
        texto(r, f(l, C::Serie), d.serie);
        if (!numero(r, f(l, C::Numero), SomenteNumero(d.nota)))
            return false;
        const QString participante = Conv(SomenteNumero(d.cgccpf), TipoConv::N, 14);
        texto(r, f(l, C::EmitenteNF),
              !entradas || participante == cnpjEmpresa ? QStringLiteral("P") : QStringLiteral("T"));
        if (!valor(r, f(l, C::Aliquota), d.valorVazio ? Currency() : aliquotaEmMoeda(d.aliquota)))
            return false;
        // As chaves pelas quais os itens (registro 54) acham a sua nota: pelo modelo e
        // pela série, cada uma com o número, o CFOP e o participante do registro.
        const auto resto = [&](ChaveCurta c) {
            return c.parteBruta(r.bruto(f(l, C::Numero)))
                .parteBruta(r.bruto(f(l, C::CFOP)))
                .parteBruta(r.bruto(f(l, C::CNPJ_MF)));
        };
        m_chaves50.inserir(resto(ChaveCurta().parteBruta(r.bruto(f(l, C::Modelo)))));
        m_chaves50.inserir(resto(ChaveCurta().parte(QStringView(d.serie).left(3), u'#')));
        if (m_o.registros88 && m_d.empresa.uf != u"MS" && !combustiveis(r, d))
            return false;
        if (entradas && m_o.sapi && !sapiEntrada(r, d))
            return false;
    }
    return true;
}

// Os três campos do SAPI/MG que dependem do estado do participante.
struct SapiEstado {
    QString beneficio, aliqInterna, meOuEpp;
};

SapiEstado sapiDoEstado(const DocumentoLivro &d, const QHash<QString, QString> &microEmpresas)
{
    if (d.uf == u"MG" || d.uf == u"EX")
        return {QStringLiteral("0"), QStringLiteral("0000"), QStringLiteral("0")};
    const qint64 centesimos = std::llround(d.aliqIntSaid * 100);
    QString meOuEpp = QStringLiteral("2");
    const QString marca = microEmpresas.value(d.cgccpf);
    if (!marca.isEmpty())
        meOuEpp = marca.left(1);
    return {d.bnfcFscl, Conv(QString::number(centesimos), TipoConv::N, 4), meOuEpp};
}

bool MontagemSintegra::sapiEntrada(const Registro &r50, const DocumentoLivro &d)
{
    const LayoutRegistro &l50 = m_l.l50;
    const LayoutRegistro &l = m_l.lsp03;
    m_registro = QStringLiteral("88 SP03");
    Registro &r = m_a.rsp03.novo();
    texto(r, f(l, C::Tipo), QStringLiteral("88"));
    texto(r, f(l, C::SubTipo), QStringLiteral("SP03"));
    texto(r, f(l, C::CNPJ), r50.texto(f(l50, C::CNPJ_MF)));
    texto(r, f(l, C::IE), r50.texto(f(l50, C::Inscricao_Estadual)));
    texto(r, f(l, C::DataRecebimento), DataAAAAMMDD(d.data));
    texto(r, f(l, C::UF), d.uf);
    texto(r, f(l, C::Modelo), r50.texto(f(l50, C::Modelo)));
    texto(r, f(l, C::Serie_SemAcento), d.serie);
    texto(r, f(l, C::Numero_SemAcento), r50.texto(f(l50, C::Numero)));
    texto(r, f(l, C::Cfop), r50.texto(f(l50, C::CFOP)));
    texto(r, f(l, C::Emitente), r50.texto(f(l50, C::EmitenteNF)));
    texto(r, f(l, C::VlrTotal), r50.texto(f(l50, C::Valor_Total)));
    texto(r, f(l, C::BCIcms), r50.texto(f(l50, C::Base_de_Calc_do_Icms)));
    texto(r, f(l, C::VlrIcms), r50.texto(f(l50, C::Valor_do_Icms)));
    texto(r, f(l, C::IsentasIcms), r50.texto(f(l50, C::Isenta_ou_nao_tributada)));
    texto(r, f(l, C::OutrasIcms), r50.texto(f(l50, C::Outras)));
    texto(r, f(l, C::AliqIcms), r50.texto(f(l50, C::Aliquota)));
    texto(r, f(l, C::SituacaoNF), d.nfCanc.isEmpty() ? r50.texto(f(l50, C::Situacao)) : d.nfCanc);
    const SapiEstado e = sapiDoEstado(d, m_d.microEmpresas);
    texto(r, f(l, C::BeneficioFiscal), e.beneficio);
    if (!numero(r, f(l, C::AliqInternaSaida), e.aliqInterna))
        return false;
    texto(r, f(l, C::DataEmissaoDocEntrada), DataAAAAMMDD(d.data));
    texto(r, f(l, C::MEouEPP), e.meOuEpp);
    return true;
}

bool MontagemSintegra::sapiTransporte(const DocumentoLivro &d)
{
    const LayoutRegistro &l = m_l.lsp04;
    m_registro = QStringLiteral("88 SP04");
    Registro &r = m_a.rsp04.novo();
    texto(r, f(l, C::Tipo), QStringLiteral("88"));
    texto(r, f(l, C::SubTipo), QStringLiteral("SP04"));
    if (!numero(r, f(l, C::CNPJ), SomenteNumero(d.cgccpf)))
        return false;
    texto(r, f(l, C::IE), inscricaoDoDocumento(d.inscricao));
    texto(r, f(l, C::DataUtilizacao), DataAAAAMMDD(d.data));
    texto(r, f(l, C::UF), d.uf);
    texto(r, f(l, C::Modelo), modelo(d.especie, QStringLiteral("01")));
    texto(r, f(l, C::Serie_SemAcento), d.serie.left(1));
    if (!numero(r, f(l, C::Numero_SemAcento), SomenteNumero(d.nota)))
        return false;
    texto(r, f(l, C::Cfop), cfop(d.cfop));
    if (!valor(r, f(l, C::VlrTotal), d.valorContabil) || !valor(r, f(l, C::BCIcms), d.bcIcms)
        || !valor(r, f(l, C::VlrIcms), d.icms) || !valor(r, f(l, C::IsentasIcms), d.isentas)
        || !valor(r, f(l, C::OutrasIcms), d.outras) || !valor(r, f(l, C::Aliquota_SemAcento), aliquotaEmMoeda(d.aliquota)))
        return false;
    texto(r, f(l, C::Frete), d.tipoFrete);
    texto(r, f(l, C::SituacaoNF),
          !d.nfCanc.isEmpty() ? d.nfCanc : (cancelado(d.observacoes) ? QStringLiteral("S") : QStringLiteral("N")));
    const SapiEstado e = sapiDoEstado(d, m_d.microEmpresas);
    if (!numero(r, f(l, C::AliqInternaSaida), e.aliqInterna))
        return false;
    texto(r, f(l, C::DataEmissaoDocEntrada), DataAAAAMMDD(d.data));
    texto(r, f(l, C::MEouEPP), e.meOuEpp);
    return true;
}

bool MontagemSintegra::combustiveis(const Registro &r50, const DocumentoLivro &d)
{
    const CombustivelDocumento &c = d.combustivel;
    if (c.movimenta != u"S")
        return true;
    const LayoutRegistro &l50 = m_l.l50;
    const LayoutRegistro &ld = m_l.l88d;
    m_registro = QStringLiteral("88D");
    Registro &r = m_a.r88d.novo();
    texto(r, f(ld, C::Tipo), QStringLiteral("88"));
    texto(r, f(ld, C::SubTipo), QStringLiteral("D"));
    for (const auto &nome : {C::CNPJ_MF, C::Inscricao_Estadual, C::Unidade_da_federacao, C::Modelo, C::Serie, C::Numero})
        texto(r, f(ld, nome), r50.texto(f(l50, nome)));
    texto(r, f(ld, C::Emitente), c.tipoEmissao);
    texto(r, f(ld, C::DtEmissao), DataAAAAMMDD(d.data));
    texto(r, f(ld, C::DataSaidaEntrada), DataAAAAMMDD(d.data));
    if (!numero(r, f(ld, C::Saida_Cnpj), SomenteNumero(c.saidaCnpj)))
        return false;
    texto(r, f(ld, C::Saida_IE), SomenteNumero(c.saidaIe));
    texto(r, f(ld, C::Saida_UF), c.saidaUf);
    if (!numero(r, f(ld, C::Entrega_Cnpj), SomenteNumero(c.entregaCnpj)))
        return false;
    texto(r, f(ld, C::Entrega_IE), SomenteNumero(c.entregaIe));
    texto(r, f(ld, C::Entrega_UF), c.entregaUf);

    const LayoutRegistro &lt = m_l.l88t;
    m_registro = QStringLiteral("88T");
    Registro &t = m_a.r88t.novo();
    texto(t, f(lt, C::Tipo), QStringLiteral("88"));
    texto(t, f(lt, C::SubTipo), QStringLiteral("T"));
    for (const auto &nome : {C::CNPJ_MF, C::Unidade_da_federacao, C::Modelo, C::Serie, C::Numero})
        texto(t, f(lt, nome), r50.texto(f(l50, nome)));
    texto(t, f(lt, C::DtEmissao), DataAAAAMMDD(d.data));
    texto(t, f(lt, C::Emitente), c.tipoFrete);
    if (!numero(t, f(lt, C::Transp_CnpjCpf), SomenteNumero(c.transpCnpjCpf)))
        return false;
    texto(t, f(lt, C::Transp_IE), SomenteNumero(c.transpIe));
    texto(t, f(lt, C::Transp_UF), c.transpUf);
    texto(t, f(lt, C::Transp_Modalidade), c.transpModalidade);
    texto(t, f(lt, C::Transp_Placa1), c.placa[0]);
    texto(t, f(lt, C::Transp_PlacaUF1), c.placaUf[0]);
    texto(t, f(lt, C::Transp_Placa2), c.placa[1]);
    texto(t, f(lt, C::Transp_PlacaUF2), c.placaUf[1]);
    texto(t, f(lt, C::Transp_Placa3), c.placa[2]);
    texto(t, f(lt, C::Transp_PlacaUF3), c.placaUf[2]);
    return true;
}

bool MontagemSintegra::registro76(const DocumentoLivro &d)
{
    if (d.valorVazio)
        return true;
    noDocumento(QStringLiteral("76"), d, false);
    const LayoutRegistro &l = m_l.l76;
    Registro &r = m_a.r76.novo();
    texto(r, f(l, C::Tipo), QStringLiteral("76"));
    if (!documentoComum(r, l, d))
        return false;
    texto(r, f(l, C::Modelo), modelo(d.especie, QStringLiteral("21")));
    texto(r, f(l, C::Serie), d.serie);
    texto(r, f(l, C::SubSerie), d.subSerie);
    if (!numero(r, f(l, C::Numero), SomenteNumero(d.nota)))
        return false;
    texto(r, f(l, C::TipoReceita), QStringLiteral("1"));
    const int inteira = static_cast<int>(d.aliquota);
    return numero(r, f(l, C::Aliquota), QString::number(inteira < 0 ? 0 : inteira));
}

bool MontagemSintegra::registros51()
{
    if (!m_d.empresa.contribuinteIpi)
        return true;
    const LayoutRegistro &l = m_l.l51;
    for (const bool entradas : {true, false}) {
        for (const DocumentoLivro &d : entradas ? m_d.entradas : m_d.saidas) {
            if (!registradoPara(d.especie, u"51"))
                continue;
            noDocumento(QStringLiteral("51"), d, entradas);
            Registro &r = m_a.r51.novo();
            texto(r, f(l, C::Tipo), QStringLiteral("51"));
            if (!numero(r, f(l, C::CNPJ_MF), SomenteNumero(d.cgccpf)))
                return false;
            texto(r, f(l, C::Inscricao_Estadual), inscricaoDoDocumento(d.inscricao));
            texto(r, f(l, C::Data_de_emissao_ou_receb), DataAAAAMMDD(d.data));
            texto(r, f(l, C::Unidade_da_federacao), d.uf);
            texto(r, f(l, C::Serie), d.serie);
            if (!numero(r, f(l, C::Numero), SomenteNumero(d.nota)))
                return false;
            texto(r, f(l, C::CFOP), m_antigo ? cfop(d.cfop) : d.cfop);
            texto(r, f(l, C::Situacao), cancelado(d.observacoes) ? QStringLiteral("S") : QStringLiteral("N"));
            if (!valor(r, f(l, C::Valor_Total), d.valorContabil) || !valor(r, f(l, C::Valor_do_Ipi), d.ipi)
                || !valor(r, f(l, C::Isenta_ou_nao_trib_IPI), d.isentasIpi)
                || !valor(r, f(l, C::Outras_IPI), d.outrasIpi))
                return false;
        }
    }
    return true;
}

bool MontagemSintegra::registro75DoItem(const LinhaEstoque &e, const ItemCadastro *item, const QString &codigo)
{
    const LayoutRegistro &l = m_l.l75;
    m_registro = QStringLiteral("75");
    Registro &r = m_a.r75.novo();
    texto(r, f(l, C::Tipo), QStringLiteral("75"));
    texto(r, f(l, C::DataInicial), DataAAAAMMDD(m_o.inicio));
    texto(r, f(l, C::DataFinal), DataAAAAMMDD(m_o.fim));
    texto(r, f(l, C::CodigoProduto), codigo);
    texto(r, f(l, C::CodigoNCM), item ? item->ncm : e.clsfFscl);
    texto(r, f(l, C::DescricaoProduto), (item ? item->descricao : e.dscrItem).trimmed());
    texto(r, f(l, C::UnidadeMedida), item ? item->unidade : e.undd);
    if (!e.temAliqIpi)
        texto(r, f(l, C::AliqIpi), QString());
    else if (!valor(r, f(l, C::AliqIpi), aliquotaEmMoeda(e.aliqIpi)))
        return false;
    if (!valor(r, f(l, C::AliqIcms), e.temAliqIcms ? aliquotaEmMoeda(e.aliqIcms) : Currency()))
        return false;
    texto(r, f(l, C::PercReducaoBCIcms), QStringLiteral("00000"));
    m_codigos75.insert(codigo);
    return valor(r, f(l, C::BCIcmsST), e.bcIcmsST);
}

bool MontagemSintegra::itens()
{
    const LayoutRegistro &l = m_l.l54;
    const LayoutRegistro &le = m_l.l88e;
    Linha54 linha54(m_d, m_antigo);
    Registro r(l);  // a linha em montagem; o arquivo guarda só a origem dela
    OrdemPorChave ordem(l);
    ordem.reservar(m_d.estoque.size());
    std::vector<const LinhaEstoque *> origens;
    origens.reserve(m_d.estoque.size());
    std::unordered_set<const ItemCadastro *> produtosVistos;
    produtosVistos.reserve(static_cast<std::size_t>(m_d.itens.size()));
    const QString tipo54 = QStringLiteral("54");
    QString falha;
    // Os itens de cada nota, contados nas sequências de linhas da mesma nota.
    // A contagem guardada ao lado de cada nota vista (pelo índice da sua chave).
    ConjuntoChaves notasVistas;
    notasVistas.reservar(m_d.saidas.size() + m_d.entradas.size());
    std::vector<int> itensPorNota;
    int notaAnterior = -1;
    int contagem = 0;
    const LinhaEstoque *anterior = nullptr;
    bool notaNo50 = false;
    for (const LinhaEstoque &e : m_d.estoque) {
        m_registro = tipo54;
        m_linhaAtual = &e;
        m_docAtual = nullptr;
        linha54.preparar(e);
        const QString &cnpj = linha54.cnpj();
        if (cnpj.size() > 14)
            return falhar(QStringLiteral("o CNPJ/CPF \"%1\" tem mais de 14 algarismos.").arg(e.cnpj));
        // Todo item vai com a sua nota: nas séries que são o modelo, pela chave do
        // modelo; nas demais, pela série. Um item cuja nota ficou fora do arquivo
        // (outro estado em "Interestaduais", espécie que não vai ao 50) fica fora também.
        // As linhas de uma nota vêm juntas: a chave da anterior serve às seguintes.
        const bool mesmaNota = anterior && igualA(e.serie, anterior->serie) && igualA(e.nota, anterior->nota)
                               && igualA(e.cfop, anterior->cfop) && igualA(e.cnpj, anterior->cnpj)
                               && igualA(e.especie, anterior->especie);
        anterior = &e;
        if (!mesmaNota) {
            const bool serieEModelo = especieEm(e.serie, {u"01", u"06", u"21", u"22"});
            ChaveCurta do50;
            if (serieEModelo)
                do50.parte(e.serie);
            else
                do50.parte(QStringView(e.serie).left(3), u'#');
            notaNo50 = m_chaves50.contem(do50.parte(linha54.numero()).parte(linha54.cfop()).parte(cnpj));
            ChaveCurta chaveNota;
            chaveNota.parte(cnpj).parte(linha54.modelo(e)).parte(QStringView(e.serie).left(3)).parte(linha54.numero());
            const int nota = notasVistas.inserir(chaveNota);
            if (nota != notaAnterior) {
                if (notaAnterior >= 0)
                    itensPorNota[static_cast<std::size_t>(notaAnterior)] = contagem;
                if (static_cast<std::size_t>(nota) >= itensPorNota.size())
                    itensPorNota.resize(static_cast<std::size_t>(nota) + 1, 0);
                contagem = itensPorNota[static_cast<std::size_t>(nota)];
                notaAnterior = nota;
            }
        }
        if (!notaNo50)
            continue;
        if (igualA(e.tipoNF, u"3"))
            continue;
        const Currency qtde = Linha54::quantidade(e);
        if (qtde == Currency())
            continue;  // sem quantidade não há item nem produto
        const ItemCadastro *item = linha54.item(e);
        const QString codigo = Linha54::codigo(e, item);
        if (++contagem > kMaximoItensNota)
            return falhar(QStringLiteral("a nota tem mais de %1 itens, e o número do item tem três algarismos.")
                              .arg(kMaximoItensNota));
        const bool exporta88 = item && igualA(item->exporta88, u"S");
        // A linha inteira só quando o 88C a lê ou quando um valor não cabe (para dizer qual).
        if ((exporta88 || !linha54.chaveEValores(r, e, qtde)) && !linha54.preencher(r, e, item, codigo, qtde, falha))
            return falhar(falha);
        ordem.acrescentar(r.linha());
        origens.push_back(&e);

        // O código de um produto do cadastro é o do produto: visto uma vez, o seu 75 já está feito.
        const bool produtoJaVisto = item && !item->codigo.isEmpty() && !produtosVistos.insert(item).second;
        if (!item) {
            // Um item que saiu do cadastro não tem descrição nem unidade a levar ao 75.
            if (!m_codigos75.contains(codigo) && !m_semCadastro.contains(codigo)) {
                m_semCadastro.insert(codigo);
                m_a.avisos << QStringLiteral("Registro 75: o item %1 da nota %2 (CFOP %3) não está no cadastro de "
                                             "itens; o registro 75 dele não foi gerado.")
                                  .arg(e.codgItem.trimmed(), e.nota.trimmed(), e.cfop);
            }
        } else if (!produtoJaVisto && !m_codigos75.contains(codigo)) {
            if (!registro75DoItem(e, item, codigo))
                return false;
            if (exporta88) {
                Registro &x = m_a.r88e.novo();
                texto(x, f(le, C::Tipo), QStringLiteral("88"));
                texto(x, f(le, C::SubTipo), QStringLiteral("E"));
                texto(x, f(le, C::CNPJ_MF), SomenteNumero(m_d.empresa.cnpj));
                texto(x, f(le, C::Inscricao_Estadual), SomenteNumero(m_d.empresa.inscricao));
                texto(x, f(le, C::CodigoProdutoInformante), codigo);
                texto(x, f(le, C::CodigoProdutoSefaz), codigo);
            }
        }
        if (exporta88) {
            const LayoutRegistro &lc = m_l.l88c;
            Registro &c = m_a.r88c.novo();
            texto(c, f(lc, C::Tipo), QStringLiteral("88"));
            texto(c, f(lc, C::SubTipo), QStringLiteral("C"));
            for (const auto &nome : {C::CNPJMF, C::Modelo, C::Serie_SemAcento, C::Numero_SemAcento, C::Cfop,
                                     C::CodigoProduto, C::Quantidade, C::BCIcmsST})
                texto(c, f(lc, nome), r.texto(f(l, nome)));
            texto(c, f(lc, C::NumeroItem), QStringLiteral("000"));
            for (const auto &nome : {C::IcmsST, C::IcmsSTComp, C::BCRetencao, C::ParcImpRetido})
                texto(c, f(lc, nome), QString(12, u'0'));
        }
    }
    // As origens na ordem do arquivo.
    m_a.itens54.reserve(m_a.itens54.size() + origens.size());
    for (const std::uint32_t i : ordem.ordem())
        m_a.itens54.push_back(origens[i]);
    return true;
}

bool MontagemSintegra::inventario()
{
    const LayoutRegistro &l = m_l.l74;
    const LayoutRegistro &l75 = m_l.l75;
    for (const LinhaInventario &i : m_d.inventario) {
        m_registro = QStringLiteral("74");
        m_linhaAtual = nullptr;
        m_docAtual = nullptr;
        m_documento = QStringLiteral(" do produto %1 do inventário").arg(i.codigo);
        const QString codigo = i.codigo.left(14);
        if (!m_codigos74.contains(codigo)) {
            m_codigos74.insert(codigo);
            const Currency qtde = Currency::fromDouble(i.qtdeFinal).roundedHalfUp(3);
            if (qtde != Currency() && i.valorTotal != Currency()) {
                Registro &r = m_a.r74.novo();
                texto(r, f(l, C::Tipo), QStringLiteral("74"));
                texto(r, f(l, C::DataEstoque), DataAAAAMMDD(m_o.fim));
                texto(r, f(l, C::CodigoProduto), codigo);
                if (!valor(r, f(l, C::Quantidade), qtde, TipoConv::D3)
                    || !valor(r, f(l, C::ValorTotalProdutos), i.valorTotal))
                    return false;
                texto(r, f(l, C::CodigoPosse), QStringLiteral("1"));
                texto(r, f(l, C::CNPJPossuidor), QString(14, u'0'));
                texto(r, f(l, C::UFPossuidor), m_d.empresa.uf);
            }
        }
        // O produto do inventário também precisa do seu registro 75.
        if (m_codigos75.contains(codigo))
            continue;
        m_registro = QStringLiteral("75");
        Registro &p = m_a.r75.novo();
        texto(p, f(l75, C::Tipo), QStringLiteral("75"));
        texto(p, f(l75, C::DataInicial), DataAAAAMMDD(m_o.inicio));
        texto(p, f(l75, C::DataFinal), DataAAAAMMDD(m_o.fim));
        texto(p, f(l75, C::CodigoProduto), codigo);
        texto(p, f(l75, C::CodigoNCM), i.classificacao);
        texto(p, f(l75, C::DescricaoProduto), i.discriminacao.trimmed());
        texto(p, f(l75, C::UnidadeMedida), i.unidade);
        texto(p, f(l75, C::AliqIpi), QStringLiteral("00000"));
        const auto aliq = Currency::parse(i.aliqTrib.toStdString());
        if (!valor(p, f(l75, C::AliqIcms), aliq ? aliq->roundedHalfUp(2) : Currency()))
            return false;
        texto(p, f(l75, C::PercReducaoBCIcms), QStringLiteral("00000"));
        texto(p, f(l75, C::BCIcmsST), QString(13, u'0'));
        m_codigos75.insert(codigo);
    }
    return true;
}

bool MontagemSintegra::estoqueSapi()
{
    const LayoutRegistro &l = m_l.lsp02;
    for (const LinhaInventario &i : m_d.inventario) {
        m_registro = QStringLiteral("88 SP02");
        m_linhaAtual = nullptr;
        m_docAtual = nullptr;
        m_documento = QStringLiteral(" do produto %1 do inventário").arg(i.codigo);
        Registro &r = m_a.rsp02.novo();
        texto(r, f(l, C::Tipo), QStringLiteral("88"));
        texto(r, f(l, C::SubTipo), QStringLiteral("SP02"));
        texto(r, f(l, C::DataEstoque), DataAAAAMMDD(m_o.fim));
        texto(r, f(l, C::CodigoProduto), i.codigo);
        texto(r, f(l, C::Descricao_SemAcento), i.discriminacao);
        texto(r, f(l, C::UnidadeMedida), i.unidade);
        if (!valor(r, f(l, C::Quantidade), Currency::fromDouble(i.qtdeFinal).roundedHalfUp(3), TipoConv::D3)
            || !valor(r, f(l, C::ValorUnitario), i.valorUnitario)
            || !valor(r, f(l, C::ValorTotalProdutos), i.valorTotal))
            return false;
        texto(r, f(l, C::CodigoPosse), QStringLiteral("1"));
        texto(r, f(l, C::CNPJPossuidor), SomenteNumero(m_d.empresa.cnpj));
        texto(r, f(l, C::IEPossuidor), SomenteNumero(m_d.empresa.inscricao));
        texto(r, f(l, C::UFPossuidor), m_d.empresa.uf);
    }
    return true;
}

QString situacaoTotalizador(const TotalizadorReducao &t)
{
    const QString &s = t.situacao;
    if (s == u"0")
        return Conv({}, TipoConv::V, 4, aliquotaEmMoeda(t.aliquota));
    if (s == u"1" || s == u"2" || s == u"3" || s == u"4")
        return QStringLiteral("F");
    if (s == u"5")
        return QStringLiteral("I");
    if (s == u"6")
        return QStringLiteral("N");
    if (s == u"7")
        return QStringLiteral("CANC");
    if (s == u"8")
        return QStringLiteral("DESC");
    if (s == u"9")
        return QStringLiteral("ISS");  // o código do totalizador do ISSQN, não o campo
    return {};
}

bool MontagemSintegra::registros60()
{
    const LayoutRegistro &lm = m_l.l60m;
    const LayoutRegistro &la = m_l.l60a;
    for (const ReducaoZ &z : m_d.reducoes) {
        m_registro = QStringLiteral("60M");
        m_linhaAtual = nullptr;
        m_docAtual = nullptr;
        m_documento = QStringLiteral(" da redução Z de %1 da máquina %2")
                          .arg(z.data.toString(QStringLiteral("dd/MM/yyyy")), z.maquina);
        Registro &r = m_a.r60m.novo();
        texto(r, f(lm, C::Tipo), QStringLiteral("60"));
        texto(r, f(lm, C::MestreAnalitico), QStringLiteral("M"));
        texto(r, f(lm, C::Data_de_emissao), DataAAAAMMDD(z.data));
        if (!numero(r, f(lm, C::Numero_de_Serie), z.serie) || !numero(r, f(lm, C::Numero_de_Maquina), z.maquina))
            return false;
        texto(r, f(lm, C::Modelo_Doc_Fiscal), z.modelo);
        if (!numero(r, f(lm, C::NCOOID), z.cooInicial) || !numero(r, f(lm, C::NCOOFD), z.cooFinal)
            || !numero(r, f(lm, C::NumrContadorRedZ), z.contadorZ))
            return false;
        texto(r, f(lm, C::NumrCRO), QStringLiteral("000"));
        if (!valor(r, f(lm, C::VlrVendaBruta), z.totalFinal - z.totalInicial)
            || !valor(r, f(lm, C::VlrGrndTotalFinDia), z.totalFinal))
            return false;
        const QString serie = r.texto(f(lm, C::Numero_de_Serie));
        for (const TotalizadorReducao &t : z.totalizadores) {
            m_registro = QStringLiteral("60A");
            Registro &a = m_a.r60a.novo();
            texto(a, f(la, C::Tipo), QStringLiteral("60"));
            texto(a, f(la, C::MestreAnalitico), QStringLiteral("A"));
            texto(a, f(la, C::Data_de_emissao), DataAAAAMMDD(t.data));
            texto(a, f(la, C::Numero_de_Serie), serie);
            texto(a, f(la, C::Situacao_Tributaria), situacaoTotalizador(t));
            if (!valor(a, f(la, C::Vlr_Acum_Totaliz_Parcial), t.valor))
                return false;
        }
    }
    return true;
}

bool MontagemSintegra::registros61()
{
    const LayoutRegistro &l = m_l.l61;
    for (const bool entradas : {true, false}) {
        for (const DocumentoLivro &d : entradas ? m_d.entradas : m_d.saidas) {
            if (!entradas && (d.serie == u"21" || d.serie == u"22"))
                continue;
            if (!registradoPara(d.especie, u"61"))
                continue;
            noDocumento(QStringLiteral("61"), d, entradas);
            Registro &r = m_a.r61.novo();
            texto(r, f(l, C::Tipo), QStringLiteral("61"));
            texto(r, f(l, C::Data_de_emissao), DataAAAAMMDD(d.data));
            texto(r, f(l, C::Modelo), QStringLiteral("02"));
            const QString &s = d.serie;
            QString serie, subserie;
            if (s.size() == 2) {
                if (s.endsWith(u'U'))
                    serie = s;
                else
                    serie = s.left(1), subserie = s.mid(1, 1);
            } else if (s.size() == 3) {
                if (s.endsWith(u'U'))
                    serie = s.left(1) + s.mid(2, 1);
                else
                    serie = s.left(1), subserie = s.mid(2, 1);
            }
            texto(r, f(l, C::Serie), serie);
            texto(r, f(l, C::Subserie), subserie);
            const QString inicial = SomenteNumero(d.nota);
            QString final_ = SomenteNumero(d.notaA);
            if (final_.isEmpty() || final_.toULongLong() < inicial.toULongLong())
                final_ = inicial;
            if (!numero(r, f(l, C::Numero_inicial_de_ordem), inicial)
                || !numero(r, f(l, C::Numero_final_de_ordem), final_))
                return false;
            if (!valor(r, f(l, C::Valor_Total), d.valorContabil) || !valor(r, f(l, C::Base_de_Calc_do_Icms), d.bcIcms)
                || !valor(r, f(l, C::Valor_do_Icms), d.icms) || !valor(r, f(l, C::Isenta_ou_nao_tributadas), d.isentas)
                || !valor(r, f(l, C::Outras), d.outras) || !valor(r, f(l, C::Aliquota), aliquotaEmMoeda(d.aliquota)))
                return false;
        }
    }
    return true;
}

bool MontagemSintegra::registros70e71()
{
    const LayoutRegistro &l = m_l.l70;
    const LayoutRegistro &l71 = m_l.l71;
    for (const bool entradas : {true, false}) {
        for (const DocumentoLivro &d : entradas ? m_d.entradas : m_d.saidas) {
            if (!especieEm(d.especie, {u"CA", u"CNH", u"CTAC", u"NFST", u"CTRC"}) || d.valorVazio)
                continue;
            noDocumento(QStringLiteral("70"), d, entradas);
            Registro &r = m_a.r70.novo();
            texto(r, f(l, C::Tipo), QStringLiteral("70"));
            if (!numero(r, f(l, C::CNPJ_MF), SomenteNumero(d.cgccpf)))
                return false;
            texto(r, f(l, C::Inscricao_Estadual), inscricaoDoDocumento(d.inscricao));
            texto(r, f(l, C::Data_de_emissao_ou_receb), DataAAAAMMDD(d.data));
            texto(r, f(l, C::Unidade_da_federacao), d.uf);
            texto(r, f(l, C::Modelo), modelo(d.especie, QStringLiteral("08")));
            texto(r, f(l, C::Serie), QStringLiteral("U"));
            if (!numero(r, f(l, C::Numero), SomenteNumero(d.nota)))
                return false;
            texto(r, f(l, C::CFOP), cfop(d.cfop));
            if (!valor(r, f(l, C::Valor_Total), d.valorContabil) || !valor(r, f(l, C::Base_de_Calc_do_Icms), d.bcIcms)
                || !valor(r, f(l, C::Valor_do_Icms), d.icms) || !valor(r, f(l, C::Isenta_ou_nao_tributada), d.isentas)
                || !valor(r, f(l, C::Outras), d.outras))
                return false;
            texto(r, f(l, C::CIFouFOB), entradas ? d.tipoFrete : d.nfAcbtTipoFrete);
            texto(r, f(l, C::Situacao), cancelado(d.observacoes) ? QStringLiteral("S") : QStringLiteral("N"));
            // As saídas não trazem o frete, o cancelamento e a alíquota interna que o SP04 pede.
            if (entradas && m_o.sapi && !sapiTransporte(d))
                return false;
            noDocumento(QStringLiteral("70"), d, entradas);
            if (entradas || d.especie == u"NFST")
                continue;
            noDocumento(QStringLiteral("71"), d, entradas);
            Registro &t = m_a.r71.novo();
            texto(t, f(l71, C::Tipo), QStringLiteral("71"));
            for (const auto &nome : {C::CNPJ_MF, C::Inscricao_Estadual, C::Data_de_emissao_ou_receb,
                                     C::Unidade_da_federacao, C::Modelo, C::Serie, C::Numero})
                texto(t, f(l71, nome), r.texto(f(l, nome)));
            texto(t, f(l71, C::NFAcbt_UF), d.nfAcbtUf);
            if (!numero(t, f(l71, C::NFAcbt_CNPJ), SomenteNumero(d.nfAcbtCnpj)))
                return false;
            texto(t, f(l71, C::NFAcbt_IE), SomenteNumero(d.nfAcbtIe));
            texto(t, f(l71, C::NFAcbt_DtEmss), d.nfAcbtData.isValid() ? DataAAAAMMDD(d.nfAcbtData) : QString());
            texto(t, f(l71, C::NFAcbt_Especie), modelo(d.nfAcbtEspecie, QStringLiteral("01")));
            texto(t, f(l71, C::NFAcbt_Serie), d.nfAcbtSerie);
            texto(t, f(l71, C::NFAcbt_Nota), d.nfAcbtNota);
            if (!valor(t, f(l71, C::NFAcbt_VlrTotl), d.nfAcbtValorVazio ? Currency() : d.nfAcbtValor))
                return false;
        }
    }
    return true;
}

// Um campo das linhas de Mato Grosso do Sul: cortado ou completado à largura.
QString larguraFixa(const QString &v, int largura, QChar preenchimento = u' ', bool aDireita = false)
{
    if (v.size() >= largura)
        return v.left(largura);
    const QString p(largura - v.size(), preenchimento);
    return aDireita ? p + v : v + p;
}

std::string emCp1252(const QString &linha)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(linha.size()));
    for (const QChar c : linha) {
        const int b = platform::text::unicodeToCp1252(c.unicode());
        s.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return s;
}

void MontagemSintegra::linhasMatoGrossoDoSul()
{
    const ContadorSintegra &c = m_d.contador;
    const EmpresaSintegra &e = m_d.empresa;
    QString crc = SomenteLetra_e_Numero(c.crc);
    if (crc.mid(1, 2).toUpper() == u"MS")
        crc.remove(0, 1);
    if (m_o.reg88EC)
        m_a.linhas88Diretas.push_back(emCp1252(
            QStringLiteral("88EC") + larguraFixa(TirarCaracteresEspeciais(c.nome), 39)
            + larguraFixa(SomenteNumero(c.cpf), 11, u'0', true) + larguraFixa(crc, 10, u'0', true)
            + larguraFixa(SomenteNumero(c.telefone), 11, u'0', true) + larguraFixa(c.email, 50) + u'1'));
    if (m_o.reg88SF) {
        const ProdutorSoftware &p = m_o.produtor;
        m_a.linhas88Diretas.push_back(emCp1252(
            QStringLiteral("88SF") + larguraFixa(TirarCaracteresEspeciais(p.nome), 35)
            + larguraFixa(SomenteNumero(p.cnpj), 14, u'0', true) + larguraFixa(SomenteNumero(p.numero1), 11, u'0', true)
            + larguraFixa(SomenteNumero(p.numero2), 11, u'0', true) + larguraFixa(p.email, 50) + u'1'));
    }
    const auto semMovimento = [&](const char16_t *tipo, const QString &mensagem) {
        m_a.linhas88Diretas.push_back(emCp1252(QString::fromUtf16(tipo) + larguraFixa(SomenteNumero(e.cnpj), 14)
                                               + larguraFixa(SomenteNumero(e.inscricao), 14)
                                               + larguraFixa(mensagem, 34) + QString(59, u' ')));
    };
    // As linhas "sem movimento" só valem para o mês que não teve entradas (ou saídas).
    if (m_o.reg88SME && m_d.entradas.empty())
        semMovimento(u"88SME", QStringLiteral("Sem movimento de entradas"));
    if (m_o.reg88SMS && m_d.saidas.empty())
        semMovimento(u"88SMS", QStringLiteral("Sem movimento de saídas"));
}

void MontagemSintegra::renumerar(ConjuntoRegistros &c, const LayoutRegistro &l)
{
    c.ordenar();
    NumeracaoItens numeracao(l);
    for (Registro &r : c.linhas())
        numeracao.numerar(r);
}

platform::Status MontagemSintegra::montar()
{
    if (!registro10e11() || !registros50(true) || !registros50(false) || !registros51())
        return *m_erro;
    if (m_o.itens54e75 && !itens())
        return *m_erro;
    renumerar(m_a.r88c, m_l.l88c);
    if (m_o.sapi && !estoqueSapi())
        return *m_erro;
    if (m_o.registro74 && !inventario())
        return *m_erro;
    if (m_o.ufArquivo == m_d.empresa.uf && (!registros60() || !registros61()))
        return *m_erro;
    if (!registros70e71())
        return *m_erro;
    if (m_a.r88c.vazio() && m_a.r88d.vazio() && m_a.r88e.vazio() && m_a.r88t.vazio()) {
        const LayoutRegistro &l = m_l.l88m;
        Registro &r = m_a.r88m.novo();
        texto(r, f(l, C::Tipo), QStringLiteral("88"));
        texto(r, f(l, C::SubTipo), QStringLiteral("M"));
        texto(r, f(l, C::CNPJ_MF), SomenteNumero(m_d.empresa.cnpj));
        texto(r, f(l, C::Mensagem), QStringLiteral("Sem Movimento de Entradas / Saídas"));
    }
    if (m_o.registros88 && m_a.r50.vazio() && m_a.r60m.vazio() && m_a.r61.vazio()) {
        for (ConjuntoRegistros *c : {&m_a.r75, &m_a.r60m, &m_a.r60a, &m_a.r61, &m_a.r70, &m_a.r71})
            c->limpar();
        m_a.itens54.clear();
        m_a.soCombustiveis = true;
    }
    m_a.so88Diretos = m_d.empresa.uf == u"MS" || m_d.empresa.uf == u"PB";
    if (m_o.registros88 && m_d.empresa.uf == u"MS")
        linhasMatoGrossoDoSul();
    if (m_o.registros88 && m_d.empresa.uf == u"PB") {
        m_registro = QStringLiteral("88");
        const auto bloco = MontarBlocoPostosPB(m_d.postos, m_d.contador, m_o.fim);
        if (!bloco)
            return bloco.error();
        for (const QString &linha : *bloco)
            m_a.linhas88Diretas.push_back(emCp1252(linha));
    }
    if (m_antigo) {
        // O leiaute dos exercícios até 2002 só tem os registros 10, 11, 50, 51, 60 e 61
        // (e o 90): os demais ficam fora do arquivo e dos totais, em vez de linhas vazias.
        m_a.itens54.clear();
        for (ConjuntoRegistros *c : {&m_a.r70, &m_a.r71, &m_a.r74, &m_a.r75, &m_a.r76, &m_a.r77, &m_a.r88c,
                                     &m_a.r88d, &m_a.r88e, &m_a.r88m, &m_a.r88t, &m_a.rsp02, &m_a.rsp03, &m_a.rsp04})
            c->limpar();
        m_a.linhas88Diretas.clear();
        m_a.itens54e75 = m_a.registro74 = m_a.registros88 = m_a.sapi = false;
    }
    for (ConjuntoRegistros *c : {&m_a.r50, &m_a.r51, &m_a.r60m, &m_a.r60a, &m_a.r61, &m_a.r70, &m_a.r71, &m_a.r74,
                                 &m_a.r88d, &m_a.r88e, &m_a.r88t, &m_a.rsp02, &m_a.rsp03, &m_a.rsp04})
        c->ordenar();
    if (m_antigo)
        linhasDoLeiauteAntigo();
    return {};
}

// O leiaute antigo muda só os registros 50 e 51: o CFOP vai sem os brancos do fim e,
// no 51, a série vai com os seus dois primeiros caracteres, também sem brancos; os
// demais campos ficam na sua largura.
void MontagemSintegra::linhasDoLeiauteAntigo()
{
    m_a.leiauteAntigo = true;
    const auto semBrancosNoFim = [](std::string_view v) {
        while (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        return v;
    };
    const auto montar = [&](const ConjuntoRegistros &c, bool registro51, std::vector<std::string> &destino) {
        const LayoutRegistro &l = c.layout();
        const int cfop = l.indice(C::CFOP);
        const int serie = registro51 ? l.indice(C::Serie) : -1;
        destino.reserve(c.linhas().size());
        for (const Registro &r : c.linhas()) {
            std::string linha;
            linha.reserve(static_cast<std::size_t>(l.largura()));
            for (int i = 0; i < l.quantidadeCampos(); ++i) {
                if (i == cfop)
                    linha.append(semBrancosNoFim(r.bruto(i)));
                else if (i == serie)
                    linha.append(semBrancosNoFim(r.bruto(i).substr(0, 2)));
                else
                    linha.append(r.bruto(i));
            }
            destino.push_back(std::move(linha));
        }
    };
    montar(m_a.r50, false, m_a.linhas50Antigas);
    montar(m_a.r51, true, m_a.linhas51Antigas);
}

// Uma seção do arquivo: o tipo que o registro 90 totaliza e as suas linhas, prontas
// ou, nos itens, montadas na gravação a partir das suas origens.
struct SecaoSintegra {
    const char *tipo;
    std::vector<std::string_view> linhas;
    const std::vector<const LinhaEstoque *> *itens54 = nullptr;

    qint64 quantidade() const
    {
        return static_cast<qint64>(linhas.size()) + (itens54 ? static_cast<qint64>(itens54->size()) : 0);
    }
};

// Cada linha de uma seção, na ordem, para `usar(std::string_view)`; falso quando uma
// linha de item não se monta de novo (não acontece: a montagem já a montou).
template<typename Usar>
bool cadaLinha(const ArquivoSintegra &a, const SecaoSintegra &s, Usar &&usar)
{
    for (const std::string_view l : s.linhas)
        usar(l);
    if (!s.itens54 || s.itens54->empty())
        return true;
    Linha54 linha54(*a.dados, a.leiauteAntigo);
    Registro r(layoutsSintegra().l54);
    QString falha;
    for (const LinhaEstoque *e : *s.itens54) {
        linha54.preparar(*e);
        const ItemCadastro *item = linha54.item(*e);
        if (!linha54.preencher(r, *e, item, Linha54::codigo(*e, item), Linha54::quantidade(*e), falha))
            return false;
        linha54.numerar(r);
        usar(r.linha());
    }
    return true;
}

} // namespace

ArquivoSintegra::ArquivoSintegra()
    : r10(layoutsSintegra().l10), r11(layoutsSintegra().l11), r50(layoutsSintegra().l50), r51(layoutsSintegra().l51),
      r60m(layoutsSintegra().l60m), r60a(layoutsSintegra().l60a),
      r61(layoutsSintegra().l61), r70(layoutsSintegra().l70), r71(layoutsSintegra().l71), r74(layoutsSintegra().l74),
      r75(layoutsSintegra().l75), r76(layoutsSintegra().l76), r77(layoutsSintegra().l77), r88c(layoutsSintegra().l88c),
      r88d(layoutsSintegra().l88d), r88e(layoutsSintegra().l88e), r88m(layoutsSintegra().l88m),
      r88t(layoutsSintegra().l88t), r90(layoutsSintegra().l90), rsp02(layoutsSintegra().lsp02),
      rsp03(layoutsSintegra().lsp03), rsp04(layoutsSintegra().lsp04)
{
}

namespace {

// As linhas do arquivo na ordem em que são gravadas, por seção; o registro 90 é
// montado destas mesmas seções, de modo que os totais são os das linhas gravadas.
std::vector<SecaoSintegra> secoesSintegra(const ArquivoSintegra &a)
{
    std::vector<SecaoSintegra> s;
    const auto de = [](const char *tipo, const ConjuntoRegistros &c) {
        SecaoSintegra x{tipo, {}};
        x.linhas.reserve(c.linhas().size());
        for (const Registro &r : c.linhas())
            x.linhas.push_back(r.linha());
        return x;
    };
    s.push_back(de("10", a.r10));
    s.push_back(de("11", a.r11));
    if (!a.soCombustiveis && a.leiauteAntigo) {
        const auto antigas = [](const char *tipo, const std::vector<std::string> &linhas) {
            SecaoSintegra x{tipo, {}};
            x.linhas.assign(linhas.begin(), linhas.end());
            return x;
        };
        s.push_back(antigas("50", a.linhas50Antigas));
        s.push_back(antigas("51", a.linhas51Antigas));
    } else if (!a.soCombustiveis) {
        s.push_back(de("50", a.r50));
        s.push_back(de("51", a.r51));
    }
    if (a.itens54e75)
        s.push_back(SecaoSintegra{"54", {}, &a.itens54});
    // Cada 60M seguido dos seus 60A (mesma data e mesmo número de série).
    {
        const LayoutRegistro &lm = a.r60m.layout();
        const LayoutRegistro &la = a.r60a.layout();
        const int dm = lm.indice(C::Data_de_emissao);
        const int sm = lm.indice(C::Numero_de_Serie);
        const int da = la.indice(C::Data_de_emissao);
        const int sa = la.indice(C::Numero_de_Serie);
        QHash<QByteArray, std::vector<std::string_view>> analiticos;
        for (const Registro &r : a.r60a.linhas()) {
            const QByteArray chave = QByteArray(r.bruto(da).data(), 8) + QByteArray(r.bruto(sa).data(), 20);
            analiticos[chave].push_back(r.linha());
        }
        SecaoSintegra x{"60", {}};
        for (const Registro &r : a.r60m.linhas()) {
            x.linhas.push_back(r.linha());
            const QByteArray chave = QByteArray(r.bruto(dm).data(), 8) + QByteArray(r.bruto(sm).data(), 20);
            for (const std::string_view l : analiticos.value(chave))
                x.linhas.push_back(l);
        }
        s.push_back(std::move(x));
    }
    s.push_back(de("61", a.r61));
    s.push_back(de("70", a.r70));
    s.push_back(de("71", a.r71));
    if (a.registro74)
        s.push_back(de("74", a.r74));
    if (a.itens54e75)
        s.push_back(de("75", a.r75));
    s.push_back(de("76", a.r76));
    s.push_back(de("77", a.r77));
    if (a.registros88) {
        SecaoSintegra x{"88", {}};
        if (a.so88Diretos) {
            for (const std::string &l : a.linhas88Diretas)
                x.linhas.push_back(l);
        } else {
            for (const ConjuntoRegistros *c : {&a.r88c, &a.r88d, &a.r88e, &a.r88m, &a.r88t})
                for (const Registro &r : c->linhas())
                    x.linhas.push_back(r.linha());
        }
        s.push_back(std::move(x));
    }
    if (a.sapi) {
        SecaoSintegra x{"88", {}};
        for (const ConjuntoRegistros *c : {&a.rsp02, &a.rsp03, &a.rsp04})
            for (const Registro &r : c->linhas())
                x.linhas.push_back(r.linha());
        s.push_back(std::move(x));
    }
    s.push_back(de("90", a.r90));
    return s;
}

} // namespace

QByteArray ArquivoSintegra::conteudo() const
{
    QByteArray b;
    qsizetype total = 0;
    const auto secoes = secoesSintegra(*this);
    for (const SecaoSintegra &s : secoes)
        total += static_cast<qsizetype>(s.quantidade()) * (kLinha + 2);
    b.reserve(total);
    for (const SecaoSintegra &s : secoes)
        cadaLinha(*this, s, [&b](std::string_view l) {
            b.append(l.data(), static_cast<qsizetype>(l.size()));
            b.append("\r\n", 2);
        });
    return b;
}

bool ArquivoSintegra::gravar(std::FILE *saida) const
{
    std::string bloco;
    bloco.reserve(1 << 20);
    bool gravou = true;
    const auto usar = [&](std::string_view l) {
        bloco.append(l);
        bloco.append("\r\n", 2);
        if (bloco.size() >= (1u << 20) - 256) {
            gravou = gravou && std::fwrite(bloco.data(), 1, bloco.size(), saida) == bloco.size();
            bloco.clear();
        }
    };
    for (const SecaoSintegra &s : secoesSintegra(*this))
        if (!cadaLinha(*this, s, usar) || !gravou)
            return false;
    return std::fwrite(bloco.data(), 1, bloco.size(), saida) == bloco.size() && std::fflush(saida) == 0;
}

qint64 ArquivoSintegra::quantidadeLinhas() const
{
    qint64 n = 0;
    for (const SecaoSintegra &s : secoesSintegra(*this))
        n += s.quantidade();
    return n;
}

bool ArquivoSintegra::cadaRegistro54(const std::function<void(std::string_view linha)> &usar) const
{
    return cadaLinha(*this, SecaoSintegra{"54", {}, &itens54}, usar);
}

bool UfValida(QStringView uf)
{
    for (const QString &u : kUfs)
        if (u == uf)
            return true;
    return false;
}

platform::Result<ArquivoSintegra> MontarSintegra(const DadosSintegra &dados, const OpcoesSintegra &opcoes)
{
    return MontarSintegra(std::make_shared<const DadosSintegra>(dados), opcoes);
}

platform::Result<ArquivoSintegra> MontarSintegra(std::shared_ptr<const DadosSintegra> origem,
                                                 const OpcoesSintegra &opcoes)
{
    const DadosSintegra &dados = *origem;
    ArquivoSintegra a;
    a.dados = std::move(origem);
    a.itens54e75 = opcoes.itens54e75;
    a.registro74 = opcoes.registro74;
    a.registros88 = opcoes.registros88;
    a.sapi = opcoes.sapi;
    MontagemSintegra m(dados, opcoes, a);
    if (const platform::Status s = m.montar(); !s)
        return s.error();

    // Registro 90: os pares tipo e total das seções gravadas, um por linha, o último
    // "99" com o total de linhas do arquivo; no fim de cada linha, quantas linhas de
    // tipo 90 há. Esse número tem uma posição só: com dez pares ou mais, eles vão
    // nove por linha, como o leiaute publicado permite, e o número cabe.
    std::vector<std::pair<QString, qint64>> pares;
    qint64 linhas = 0;
    for (const SecaoSintegra &s : secoesSintegra(a)) {
        linhas += s.quantidade();
        const std::string_view tipo(s.tipo);
        if (tipo == "10" || tipo == "11" || tipo == "90")
            continue;
        if (s.quantidade() > 0 || (tipo == "88" && dados.empresa.uf == u"MS"))
            pares.emplace_back(QString::fromLatin1(s.tipo), s.quantidade());
    }
    // Na ordem dos totais do registro 90, que não é a das seções.
    static const std::vector<QString> kOrdem90 = {QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("54"),
                                                  QStringLiteral("74"), QStringLiteral("76"), QStringLiteral("77"),
                                                  QStringLiteral("75"), QStringLiteral("60"), QStringLiteral("61"),
                                                  QStringLiteral("70"), QStringLiteral("71"), QStringLiteral("88")};
    std::stable_sort(pares.begin(), pares.end(), [](const auto &a, const auto &b) {
        return std::find(kOrdem90.begin(), kOrdem90.end(), a.first) < std::find(kOrdem90.begin(), kOrdem90.end(), b.first);
    });
    const qsizetype paresPorLinha = static_cast<qsizetype>(pares.size()) + 1 <= 9 ? 1 : kParesPorLinha90;
    const qsizetype quantos90 = (static_cast<qsizetype>(pares.size()) + 1 + paresPorLinha - 1) / paresPorLinha;
    pares.emplace_back(QStringLiteral("99"), linhas + quantos90);
    const LayoutRegistro &l = a.r90.layout();
    const int inicioPares = l.indice(C::Tipo_a_ser_totalizado);
    for (qsizetype i = 0; i < static_cast<qsizetype>(pares.size()); i += paresPorLinha) {
        Registro &r = a.r90.novo();
        r.definir(l.indice(C::Tipo), QStringLiteral("90"));
        r.definir(l.indice(C::CNPJ_MF), Conv(SomenteNumero(dados.empresa.cnpj), TipoConv::N, 14));
        r.definir(l.indice(C::Inscricao_Estadual), Conv(SomenteNumero(dados.empresa.inscricao), TipoConv::A, 14));
        QString trecho;
        for (qsizetype j = i; j < std::min<qsizetype>(i + paresPorLinha, pares.size()); ++j) {
            const QString total = Conv(QString::number(pares[static_cast<std::size_t>(j)].second), TipoConv::N, 8);
            if (total.size() > 8)
                return platform::makeError(QStringLiteral("Registro 90: o total de registros %1 não cabe em 8 posições.")
                                               .arg(total));
            trecho += pares[static_cast<std::size_t>(j)].first + total;
        }
        // Os pares ocupam os campos do tipo, do total e dos brancos, em sequência.
        r.definirTrecho(l.campo(inicioPares).inicio, trecho.toLatin1().toStdString());
        r.definir(l.indice(C::Numero_de_registros_90), QString::number(quantos90));
    }
    if (l.largura() != kLinha)
        std::abort();
    return a;
}

} // namespace fiscal::declaracoes
