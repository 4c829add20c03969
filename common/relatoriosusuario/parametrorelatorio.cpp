#include "common/relatoriosusuario/parametrorelatorio.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <array>

namespace comum {
namespace {

using namespace Qt::StringLiterals;

struct Marcador {
    QString marca;
    TipoCampoParametro tipo;
};

// A ordem em que os marcadores são procurados numa linha.
const std::array<Marcador, 6> kMarcadores = {{
    {u":PDAT"_s, TipoCampoParametro::DATA},
    {u":PHOR"_s, TipoCampoParametro::HORA},
    {u":PCOD"_s, TipoCampoParametro::CODIGO},
    {u":PTXT"_s, TipoCampoParametro::TEXTO},
    {u":PNUM"_s, TipoCampoParametro::NUMERICO},
    {u":PINT"_s, TipoCampoParametro::INTEIRO},
}};

QString prefixo(TipoCampoParametro tipo)
{
    for (const auto &m : kMarcadores)
        if (m.tipo == tipo)
            return u'[' + m.marca;
    return {};
}

std::optional<double> numeroDigitado(QString texto)
{
    texto = texto.trimmed();
    if (texto.contains(u','))
        texto = texto.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double v = texto.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

platform::Result<std::vector<ParametroRelatorio>> ColetarParametros(const QStringList &textos,
                                                                    const QDateTime &agora)
{
    std::vector<ParametroRelatorio> parametros;
    for (int indice = 0; indice < textos.size(); ++indice) {
        const QString linha = textos[indice].section(u'\n', 0, 0).remove(u'\r');
        if (linha.size() <= 2 || !linha.contains(u":P"))
            continue;
        const qsizetype p = linha.indexOf(u":P");
        for (const auto &m : kMarcadores) {
            if (!linha.contains(m.marca))
                continue;
            ParametroRelatorio par;
            par.indiceObjeto = indice;
            par.tipo = m.tipo;
            par.tamanho = linha.mid(p + 5, 3).toInt();
            par.decimais = linha.mid(p + 8, 1).toInt();
            par.obrigatorio = linha.mid(p + 9, 1) == u"S";
            par.nome = linha.mid(p + 11).remove(u']');
            switch (m.tipo) {
            case TipoCampoParametro::CODIGO:
                par.dica = u"Informe o código"_s;
                break;
            case TipoCampoParametro::TEXTO:
                par.dica = u"Preencha o campo com o texto desejado"_s;
                break;
            case TipoCampoParametro::NUMERICO:
                par.padrao = u"0,00"_s;
                par.dica = u"Informe o valor com "_s + QString::number(par.decimais) + u"casa(s) decimal(is) "_s;
                break;
            case TipoCampoParametro::INTEIRO:
                par.padrao = u"0"_s;
                par.dica = u"Informe a quantidade (número inteiro)"_s;
                break;
            case TipoCampoParametro::DATA:
                par.padrao = agora.date().toString(u"dd/MM/yyyy"_s);
                par.tamanho = 10;
                par.dica = u"Informe o data no padrão DD/MM/AAAA"_s;
                break;
            case TipoCampoParametro::HORA:
                par.padrao = agora.time().toString(u"hh:mm:ss"_s);
                par.dica = u"Informe a hora"_s;
                break;
            }
            if (m.tipo != TipoCampoParametro::NUMERICO && par.decimais > 0)
                return platform::makeError(u"Somente campos do tipo NUMERICO podem ter casas decimais."_s);
            parametros.push_back(std::move(par));
        }
    }
    return parametros;
}

platform::Result<QString> ValidarValorParametro(const ParametroRelatorio &parametro, const QString &digitado)
{
    if (parametro.obrigatorio && digitado.isEmpty())
        return platform::makeError(u"O campo "_s + parametro.nome + u" é de preenchimento obrigatório."_s);
    switch (parametro.tipo) {
    case TipoCampoParametro::CODIGO: {
        const qsizetype zeros = std::clamp<qsizetype>(parametro.tamanho - digitado.size(), 0, 41);
        QString r = QString(zeros, u'0') + digitado;
        while (r.endsWith(u' '))
            r.chop(1);
        return r;
    }
    case TipoCampoParametro::TEXTO:
        return digitado;
    case TipoCampoParametro::NUMERICO: {
        const auto v = numeroDigitado(digitado);
        if (!v)
            return platform::makeError(u"Valor inválido."_s);
        const QString r = parametro.decimais <= 7 ? QString::number(*v, 'f', parametro.decimais)
                                                  : QString::number(*v, 'g', 15);
        return QString(r).replace(u'.', u',');
    }
    case TipoCampoParametro::INTEIRO: {
        bool ok = false;
        digitado.trimmed().toLongLong(&ok);
        if (!ok)
            return platform::makeError(u"Número inteiro inválido."_s);
        return digitado;
    }
    case TipoCampoParametro::DATA:
        if (!QDate::fromString(digitado.trimmed(), u"dd/MM/yyyy"_s).isValid())
            return platform::makeError(u"Data inválida."_s);
        return digitado;
    case TipoCampoParametro::HORA: {
        const QString t = digitado.trimmed();
        if (!QTime::fromString(t, u"hh:mm:ss"_s).isValid() && !QTime::fromString(t, u"hh:mm"_s).isValid())
            return platform::makeError(u"Hora inválida."_s);
        return digitado;
    }
    }
    return digitado;
}

QString MontarMarcadorParametro(TipoCampoParametro tipo, int tamanho, int decimais, bool obrigatorio,
                                const QString &nome)
{
    if (tipo != TipoCampoParametro::NUMERICO)
        decimais = 0;
    if (tipo == TipoCampoParametro::DATA)
        tamanho = 10;
    return prefixo(tipo) + QString::number(qBound(0, tamanho, 999)).rightJustified(3, u'0') +
           QString::number(qBound(0, decimais, 9)) + (obrigatorio ? u"S_"_s : u"N_"_s) + nome + u']';
}

} // namespace comum
