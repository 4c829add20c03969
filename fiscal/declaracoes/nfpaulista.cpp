// O arquivo da Nota Fiscal Paulista.
#include "fiscal/declaracoes/nfpaulista.h"

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "fiscal/declaracoes/registrofixo.h"
#include "fiscal/tabelas/campos.h"
#include "platform/plain/cp1252.h"

#include <map>
#include <tuple>

namespace fiscal::declaracoes {

namespace C = fiscal::campos;

namespace {

// Um registro do arquivo: os campos da tabela do catálogo, cada valor cortado à sua
// largura, unidos por "|" sem os campos de uso interno.
class RegistroNFP {
public:
    explicit RegistroNFP(const LayoutRegistro &l) : m_l(l), m_valores(static_cast<std::size_t>(l.quantidadeCampos())) {}
    RegistroNFP &operator()(const QString &campo, const QString &valor)
    {
        const int i = m_l.indice(campo);
        m_valores[static_cast<std::size_t>(i)] = valor.left(m_l.campo(i).largura);
        return *this;
    }
    QString linha() const
    {
        QString r;
        for (int i = 0; i < m_l.quantidadeCampos(); ++i) {
            if (m_l.campo(i).nome.startsWith(QString(C::UsoVorn)))
                continue;
            if (!r.isEmpty())
                r += u'|';
            r += m_valores[static_cast<std::size_t>(i)];
        }
        return r;
    }

private:
    const LayoutRegistro &m_l;
    std::vector<QString> m_valores;
};

struct LayoutsNFP {
    LayoutRegistro l10{"NFP10.DB", false};
    LayoutRegistro l20{"NFP20.DB", false};
    LayoutRegistro l21{"NFP21.DB", false};
    LayoutRegistro l90{"NFP90.DB", false};
};

const LayoutsNFP &layoutsNFP()
{
    static const LayoutsNFP l;
    return l;
}

bool especieConsumidor(const QString &especie)
{
    for (const char16_t *e : {u"NF", u"ECF", u"PDV", u"CMR", u"NFC", u"NFC2"})
        if (especie == QStringView(e))
            return true;
    return false;
}

bool saidaDeConsumidor(const QString &serie, const QString &especie)
{
    return serie.startsWith(u'D') || especieConsumidor(especie);
}

// A série e a subsérie da nota no arquivo, pelo modelo e pela série do livro.
std::pair<QString, QString> serieNFP(const QString &modelo, const QString &serie)
{
    QString codigo = QStringLiteral("3"), sub;
    if (modelo == u"02")
        codigo = serie == u"D-U" || serie == u"D" ? QStringLiteral("2") : QStringLiteral("1");
    if (serie == u"D")
        codigo = QStringLiteral("2"), sub.clear();
    for (const char16_t n : {u'1', u'2', u'3'}) {
        if (serie == QStringLiteral("D-") + QChar(n) || serie == QStringLiteral("D") + QChar(n))
            codigo = QStringLiteral("1"), sub = QString(QChar(n));
    }
    return {codigo, sub};
}

QString decimalNFP(Currency v, int casas)
{
    QString t = QString::fromStdString(v.toPlainString(casas));
    return t.replace(u'.', u',');
}

// A chave de uma nota: série, subsérie e número inteiro.
using ChaveNFP = std::tuple<QString, QString, qulonglong>;

} // namespace

platform::Result<QByteArray> MontarNFPaulista(const DadosSintegra &d, const OpcoesSintegra &o)
{
    const LayoutsNFP &l = layoutsNFP();
    const auto modelo = [&d](const QString &especie) {
        const auto it = d.modelos.constFind(especie);
        return it == d.modelos.constEnd() || it->modelo.isEmpty() ? QStringLiteral("01") : it->modelo;
    };

    // As notas, pela chave, na ordem em que aparecem; os valores das linhas somados.
    struct NotaNFP {
        ChaveNFP chave;
        QDate data;
        QString cpfCnpj;
        Currency total;
    };
    std::vector<NotaNFP> notas;
    std::map<ChaveNFP, std::size_t> indiceNota;
    for (const DocumentoLivro &doc : d.saidas) {
        if (!saidaDeConsumidor(doc.serie, doc.especie))
            continue;
        const QString cfop = SomenteNumero(doc.cfop);
        if (!cfop.startsWith(u'5') && !cfop.startsWith(u'6') && !cfop.startsWith(u'7'))
            continue;
        bool ok = false;
        const qulonglong numero = SomenteNumero(doc.nota).toULongLong(&ok);
        if (!ok)
            return platform::makeError(QStringLiteral("Registro 20 da nota \"%1\" de %2: o número da nota não é um número.")
                                           .arg(doc.nota, doc.data.toString(QStringLiteral("dd/MM/yyyy"))));
        const auto [serie, sub] = serieNFP(modelo(doc.especie), doc.serie);
        const ChaveNFP chave{serie, sub, numero};
        auto [it, nova] = indiceNota.try_emplace(chave, notas.size());
        if (nova) {
            QString cpf = SomenteNumero(doc.cgccpf);
            if (cpf.count(u'0') == cpf.size())
                cpf.clear();
            notas.push_back(NotaNFP{chave, doc.data, cpf, {}});
        }
        if (!doc.valorVazio)
            notas[it->second].total += doc.valorContabil;
    }
    if (notas.empty())
        return platform::makeError(QStringLiteral("Nenhuma nota fiscal de venda a consumidor no período."));

    // Os itens de cada nota, do controle de estoque.
    std::map<ChaveNFP, std::vector<const LinhaEstoque *>> itensDaNota;
    for (const LinhaEstoque &e : d.estoque) {
        if (e.tipoNF == u"3" || !saidaDeConsumidor(e.serie, e.especie))
            continue;
        if (!e.cfop.startsWith(u'5') && !e.cfop.startsWith(u'6') && !e.cfop.startsWith(u'7'))
            continue;
        if (Currency::fromDouble(e.qtdeSaida).roundedHalfUp(3) == Currency())
            continue;
        bool ok = false;
        const qulonglong numero = SomenteNumero(e.nota).toULongLong(&ok);
        if (!ok)
            continue;
        const auto [serie, sub] = serieNFP(modelo(e.especie), e.serie);
        itensDaNota[ChaveNFP{serie, sub, numero}].push_back(&e);
    }

    QStringList linhas;
    linhas << RegistroNFP(l.l10)(C::TipoRegistro, QStringLiteral("10"))(C::Versao, QStringLiteral("1.00"))(
                  C::CNPJCompleto, Conv(SomenteNumero(d.empresa.cnpj), TipoConv::N, 14))(
                  C::DataInic, o.inicio.toString(QStringLiteral("dd/MM/yyyy")))(
                  C::DataFim, o.fim.toString(QStringLiteral("dd/MM/yyyy")))
                  .linha();
    int quantas20 = 0, quantos21 = 0;
    Currency totalGeral;
    for (const NotaNFP &n : notas) {
        const auto &[serie, sub, numero] = n.chave;
        const QString total = n.total > Currency() ? decimalNFP(n.total, 2) : QString();
        const QString data = n.data.toString(QStringLiteral("dd/MM/yyyy"));
        RegistroNFP r(l.l20);
        r(C::TipoRegistro, QStringLiteral("20"))(C::SerieNota, serie)(C::SubSerieNota, sub)(
            C::NumeroNota, QString::number(numero))(C::DataEmissao, data)(C::DataSaida, data)(C::CpfCnpj, n.cpfCnpj)(
            C::TotalProdutos, total)(C::TotalDescontos, QStringLiteral("0,00"))(C::TotalFrete, QStringLiteral("0,00"))(
            C::TotalSeguro, QStringLiteral("0,00"))(C::DespesasAcessorias, QStringLiteral("0,00"))(C::TotalNotaFiscal, total)(
            C::PossuiEntrega, QStringLiteral("2"))(C::PagtoPrazo, QStringLiteral("2"));
        linhas << r.linha();
        // A nota sem total sai no arquivo, mas não conta entre as notas do registro 90.
        if (!total.isEmpty())
            ++quantas20;
        totalGeral += n.total > Currency() ? n.total : Currency();
        int item = 0;
        for (const LinhaEstoque *e : itensDaNota[n.chave]) {
            RegistroNFP i(l.l21);
            i(C::TipoRegistro, QStringLiteral("21"))(C::NumeroItem, QString::number(++item));
            QString tipoReceita;
            const auto it = d.itens.constFind(e->idItem);
            if (it != d.itens.constEnd()) {
                i(C::CodigoProduto, Conv(it->codigo, TipoConv::A, 14))(C::DescricaoMercadoria, it->descricao)(
                    C::UnidadeComercializ, it->unidade);
                static const QStringList st = {QStringLiteral("010"), QStringLiteral("030"), QStringLiteral("060"),
                                               QStringLiteral("070"), QStringLiteral("110"), QStringLiteral("130"),
                                               QStringLiteral("160"), QStringLiteral("170"), QStringLiteral("210"),
                                               QStringLiteral("230"), QStringLiteral("260"), QStringLiteral("270")};
                if (st.contains(it->situacao.trimmed()))  // o cadastro guarda "060   "
                    tipoReceita = QStringLiteral("3");
            }
            if (tipoReceita.isEmpty())
                tipoReceita = e->vlrIpi != Currency() || d.empresa.contribuinteIpi ? QStringLiteral("2") : QStringLiteral("1");
            i(C::TipoReceita, tipoReceita);
            const Currency qtde = Currency::fromDouble(e->qtdeSaida).roundedHalfUp(3);
            const Currency valor = e->vlrContabil.roundedHalfUp(2);
            i(C::Qtde, decimalNFP(qtde, 3));
            if (valor != Currency()) {
                i(C::VlrTotl, decimalNFP(valor, 2));
                i(C::VlrUntr, decimalNFP(Currency::fromDouble(valor.toDouble() / qtde.toDouble()).roundedHalfUp(2), 2));
            }
            linhas << i.linha();
            ++quantos21;
        }
    }
    linhas << RegistroNFP(l.l90)(C::TipoRegistro, QStringLiteral("90"))(C::QtdeRegistro20, QString::number(quantas20))(
                  C::QtdeRegistro21, QString::number(quantos21))(C::QtdeRegistro22, QStringLiteral("0"))(
                  C::VlrTotlNFs, decimalNFP(totalGeral, 2))
                  .linha();
    QByteArray b;
    for (const QString &linha : linhas)
        b += QByteArray::fromStdString(platform::text::utf8ToCp1252Replacing(linha.toStdString())) + "\r\n";
    return b;
}

} // namespace fiscal::declaracoes
