#include "common/relatoriosusuario/expressaorelatorio.h"

#include "common/relatoriosusuario/extensomoeda.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <cmath>
#include <optional>

namespace comum {
namespace {

using namespace Qt::StringLiterals;
using platform::text::Currency;

std::optional<Currency> moedaDoValor(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        if (!Currency::holds(valor.toDouble()))
            return std::nullopt;
        return Currency::fromDouble(valor.toDouble());
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return Currency::fromUnits(valor.toLongLong());
    default: {
        const QString texto = valor.toString().trimmed();
        if (texto.isEmpty())
            return Currency();
        return Currency::parse(texto.toStdString());
    }
    }
}

// Leitor de uma expressão: descida recursiva sobre o texto.
class Analisador {
public:
    Analisador(const QString &s, const LeitorCampo &campos) : m_s(s), m_campos(campos) {}

    platform::Result<QVariant> tudo()
    {
        auto v = expressao();
        if (!v)
            return v;
        pularBrancos();
        if (m_i != m_s.size())
            return erro();
        return v;
    }

private:
    const QString &m_s;
    const LeitorCampo &m_campos;
    qsizetype m_i = 0;

    platform::Error erro() const
    {
        return platform::makeError(u"Expressão inválida: "_s + m_s);
    }
    void pularBrancos()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    bool fim() const { return m_i >= m_s.size(); }

    std::optional<QString> textoEntre(QChar aspa)
    {
        QString r;
        ++m_i;
        while (!fim()) {
            if (m_s[m_i] == aspa) {
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == aspa) {
                    r += aspa;
                    m_i += 2;
                    continue;
                }
                ++m_i;
                return r;
            }
            r += m_s[m_i++];
        }
        return std::nullopt;
    }

    QString nome()
    {
        const qsizetype inicio = m_i;
        while (!fim() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_'))
            ++m_i;
        return m_s.mid(inicio, m_i - inicio);
    }

    // Soma e subtração sobre termos; multiplicação e divisão sobre fatores, como na
    // linguagem de expressões dos relatórios. Um "+" com um texto junta os textos.
    platform::Result<QVariant> expressao() { return operacoes(u"+-", &Analisador::termo); }
    platform::Result<QVariant> termo() { return operacoes(u"*/", &Analisador::fator); }

    platform::Result<QVariant> operacoes(QStringView operadores, platform::Result<QVariant> (Analisador::*operando)())
    {
        auto esquerda = (this->*operando)();
        while (esquerda) {
            pularBrancos();
            if (fim() || !operadores.contains(m_s[m_i]))
                break;
            const QChar op = m_s[m_i++];
            auto direita = (this->*operando)();
            if (!direita)
                return direita;
            esquerda = operar(op, *esquerda, *direita);
        }
        return esquerda;
    }

    platform::Result<QVariant> operar(QChar op, const QVariant &a, const QVariant &b) const
    {
        const auto x = moedaDoValor(a), y = moedaDoValor(b);
        if (!x || !y) {
            if (op == u'+')
                return QVariant(TextoDoValor(a) + TextoDoValor(b));
            return erro();
        }
        double r = 0;
        switch (op.unicode()) {
        case u'+': r = (*x + *y).toDouble(); break;
        case u'-': r = (*x - *y).toDouble(); break;
        case u'*': r = x->toDouble() * y->toDouble(); break;
        default:
            if (*y == Currency())
                return platform::makeError(u"Divisão por zero: "_s + m_s);
            r = x->toDouble() / y->toDouble();
        }
        if (!Currency::holds(r))
            return erro();
        // Um resultado inteiro segue inteiro (uma posição, uma quantidade de letras).
        const double inteiro = std::round(r);
        if (std::abs(r - inteiro) < 1e-9)
            return QVariant(static_cast<qlonglong>(inteiro));
        return QVariant(r);
    }

    platform::Result<QVariant> fator()
    {
        pularBrancos();
        if (fim())
            return erro();
        const QChar c = m_s[m_i];
        // Parênteses agrupam; colchetes também, como o campo escrito com os seus
        // dentro de um argumento: [DIGITOTXT([Empresas."Razão Social"], 1)].
        if (c == u'(' || c == u'[') {
            const QChar fecha = c == u'(' ? u')' : u']';
            ++m_i;
            auto v = expressao();
            if (!v)
                return v;
            pularBrancos();
            if (fim() || m_s[m_i] != fecha)
                return erro();
            ++m_i;
            return v;
        }
        if (c == u'\'') {
            auto t = textoEntre(u'\'');
            if (!t)
                return erro();
            return QVariant(*t);
        }
        if (c.isDigit() || c == u'-') {
            const qsizetype inicio = m_i++;
            while (!fim() && (m_s[m_i].isDigit() || m_s[m_i] == u'.'))
                ++m_i;
            const QString numero = m_s.mid(inicio, m_i - inicio);
            if (!Currency::parse(numero.toStdString()))
                return erro();
            return QVariant(numero);
        }
        const QString n = nome();
        if (n.isEmpty())
            return erro();
        pularBrancos();
        if (!fim() && m_s[m_i] == u'(')
            return chamada(n);
        if (fim() || m_s[m_i] != u'.')
            return erro();
        ++m_i;
        QString campo;
        if (!fim() && m_s[m_i] == u'"') {
            auto t = textoEntre(u'"');
            if (!t)
                return erro();
            campo = *t;
        } else {
            campo = nome();
        }
        if (campo.isEmpty())
            return erro();
        const QVariant v = m_campos ? m_campos(n, campo) : QVariant();
        if (!v.isValid())
            return platform::makeError(u"Campo inexistente: "_s + n + u'.' + campo);
        return v;
    }

    platform::Result<QVariant> chamada(const QString &funcao)
    {
        ++m_i;
        QVariantList args;
        pularBrancos();
        if (!fim() && m_s[m_i] == u')') {
            ++m_i;
        } else {
            for (;;) {
                auto v = expressao();
                if (!v)
                    return v;
                args << *v;
                pularBrancos();
                if (fim())
                    return erro();
                if (m_s[m_i] == u',') { ++m_i; continue; }
                if (m_s[m_i] == u')') { ++m_i; break; }
                return erro();
            }
        }
        const QString f = funcao.toUpper();
        const auto inteiro = [&](int i) { return TextoDoValor(args[i]).toInt(); };
        if (f == u"DIGITOVLR" && args.size() == 2)
            return QVariant(DIGITOVLR(args[0], inteiro(1)));
        if (f == u"DIGITOTXT" && args.size() == 2)
            return QVariant(DIGITOTXT(TextoDoValor(args[0]), inteiro(1)));
        if (f == u"VLREXTENSO" && args.size() == 3) {
            auto r = VLREXTENSO(args[0], inteiro(1), inteiro(2));
            if (!r)
                return r.error();
            return QVariant(*r);
        }
        return platform::makeError(u"Função desconhecida ou com argumentos errados: "_s + funcao);
    }
};

} // namespace

QString TextoDoValor(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        return QString::number(valor.toDouble(), 'f', 2).replace(u'.', u',');
    case QMetaType::QDate:
        return valor.toDate().toString(u"dd/MM/yyyy"_s);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    default:
        return valor.toString();
    }
}

QString DIGITOVLR(const QVariant &valor, int n)
{
    const auto moeda = moedaDoValor(valor);
    if (!moeda || n < 1)
        return {};
    const QString texto = QString::fromStdString(moeda->roundedHalfUp(2).toPlainString(2)).replace(u'.', u',');
    return DIGITOTXT(texto, n);
}

QString DIGITOTXT(const QString &texto, int n)
{
    if (n < 1 || texto.size() < n)
        return {};
    return texto.at(texto.size() - n);
}

platform::Result<QString> VLREXTENSO(const QVariant &valor, int inicio, int quantidade)
{
    const auto moeda = moedaDoValor(valor);
    if (!moeda)
        return platform::makeError(u"Valor inválido para o extenso: "_s + TextoDoValor(valor));
    auto linhas = ExtensoMoeda(*moeda);
    if (!linhas)
        return linhas.error();
    const QString entreAspas = u'\'' + linhas->value(0) + u'\'';
    if (inicio < 1 || quantidade < 1)
        return QString();
    return entreAspas.mid(inicio - 1, quantidade);
}

platform::Result<QVariant> AvaliarExpressao(const QString &expressao, const LeitorCampo &campos)
{
    return Analisador(expressao, campos).tudo();
}

platform::Result<QString> ExpandirTexto(const QString &texto, const LeitorCampo &campos)
{
    QString r;
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto[i] != u'[') {
            r += texto[i++];
            continue;
        }
        // O colchete de fechamento que equilibra o de abertura, fora das aspas.
        qsizetype j = i + 1;
        int nivel = 1;
        QChar aspa;
        for (; j < texto.size(); ++j) {
            const QChar c = texto[j];
            if (!aspa.isNull()) {
                if (c == aspa)
                    aspa = QChar();
            } else if (c == u'\'' || c == u'"') {
                aspa = c;
            } else if (c == u'[') {
                ++nivel;
            } else if (c == u']' && --nivel == 0) {
                break;
            }
        }
        if (j >= texto.size())
            return platform::makeError(u"Colchete sem fechamento no texto: "_s + texto);
        auto v = AvaliarExpressao(texto.mid(i + 1, j - i - 1), campos);
        if (!v)
            return v.error();
        r += TextoDoValor(*v);
        i = j + 1;
    }
    return r;
}

} // namespace comum
