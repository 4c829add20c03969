#include "common/relatoriosusuario/definicaorelatorio.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace comum {
namespace {

using namespace Qt::StringLiterals;

const QString kCabecalho = u"RELATORIO VORN 1"_s;

const std::array<std::pair<TipoBanda, QString>, 5> kBandas = {{
    {TipoBanda::Titulo, u"titulo"_s},
    {TipoBanda::Cabecalho, u"cabecalho"_s},
    {TipoBanda::Detalhe, u"detalhe"_s},
    {TipoBanda::Sumario, u"sumario"_s},
    {TipoBanda::Rodape, u"rodape"_s},
}};

const std::array<std::pair<AlinhamentoTexto, QString>, 3> kAlinhamentos = {{
    {AlinhamentoTexto::Esquerda, u"esquerda"_s},
    {AlinhamentoTexto::Centro, u"centro"_s},
    {AlinhamentoTexto::Direita, u"direita"_s},
}};

QString numero(double v) { return QString::number(v, 'g', 10); }

QString escapar(const QString &s)
{
    QString r;
    for (const QChar c : s) {
        if (c == u'\\') r += u"\\\\"_s;
        else if (c == u'\n') r += u"\\n"_s;
        else if (c != u'\r') r += c;
    }
    return r;
}

QString desescapar(const QString &s)
{
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            r += s[i + 1] == u'n' ? QChar(u'\n') : s[i + 1];
            ++i;
        } else {
            r += s[i];
        }
    }
    return r;
}

} // namespace

std::vector<ObjetoTexto *> DefinicaoRelatorio::objetos()
{
    std::vector<ObjetoTexto *> r;
    for (auto &b : bandas)
        for (auto &o : b.objetos)
            r.push_back(&o);
    return r;
}

QString NomeTipoBanda(TipoBanda tipo)
{
    for (const auto &[t, n] : kBandas)
        if (t == tipo)
            return n;
    return {};
}

QString EscreverDefinicao(const DefinicaoRelatorio &d)
{
    QString r = kCabecalho + u'\n';
    r += u"titulo="_s + escapar(d.titulo) + u'\n';
    r += u"orientacao="_s + (d.paisagem ? u"paisagem"_s : u"retrato"_s) + u'\n';
    r += u"margens="_s + numero(d.margemEsquerda) + u';' + numero(d.margemSuperior) + u';' +
         numero(d.margemDireita) + u';' + numero(d.margemInferior) + u'\n';
    for (const auto &b : d.bandas) {
        r += u"banda="_s + NomeTipoBanda(b.tipo) + u';' + numero(b.altura) + u'\n';
        for (const auto &o : b.objetos) {
            QString estilo = (o.negrito ? u"B"_s : QString()) + (o.italico ? u"I"_s : QString());
            QString alinhamento;
            for (const auto &[a, n] : kAlinhamentos)
                if (a == o.alinhamento)
                    alinhamento = n;
            r += u"texto="_s + numero(o.x) + u';' + numero(o.y) + u';' + numero(o.largura) + u';' +
                 numero(o.altura) + u';' + QString(o.fonte).remove(u';') + u';' + QString::number(o.tamanho) +
                 u';' + (estilo.isEmpty() ? u"N"_s : estilo) + u';' + alinhamento + u';' + escapar(o.texto) +
                 u'\n';
        }
    }
    return r;
}

platform::Result<DefinicaoRelatorio> LerDefinicao(const QString &conteudo, const QString &nomeArquivo)
{
    const QStringList linhas = QString(conteudo).remove(u'\r').split(u'\n');
    if (linhas.isEmpty() || linhas.first() != kCabecalho)
        return platform::makeError(
            u"Este arquivo não é um relatório deste sistema. Relatórios do gerador antigo (.frf) não "
            u"podem ser lidos: crie o relatório de novo em \"Configurar\"."_s,
            nomeArquivo);
    DefinicaoRelatorio d;
    const auto erroNaLinha = [&](int n) {
        return platform::makeError(u"Linha "_s + QString::number(n + 1) + u" do relatório inválida: "_s +
                                       linhas[n],
                                   nomeArquivo);
    };
    for (int n = 1; n < linhas.size(); ++n) {
        const QString &linha = linhas[n];
        if (linha.trimmed().isEmpty())
            continue;
        const QString chave = linha.section(u'=', 0, 0);
        const QString valor = linha.section(u'=', 1);
        if (chave == u"titulo") {
            d.titulo = desescapar(valor);
        } else if (chave == u"orientacao") {
            d.paisagem = valor == u"paisagem";
        } else if (chave == u"margens") {
            const QStringList m = valor.split(u';');
            if (m.size() != 4)
                return erroNaLinha(n);
            d.margemEsquerda = m[0].toDouble();
            d.margemSuperior = m[1].toDouble();
            d.margemDireita = m[2].toDouble();
            d.margemInferior = m[3].toDouble();
        } else if (chave == u"banda") {
            BandaRelatorio b;
            const QStringList c = valor.split(u';');
            bool achou = false;
            for (const auto &[t, nome] : kBandas)
                if (c.value(0) == nome) { b.tipo = t; achou = true; }
            bool ok = false;
            b.altura = c.value(1).toDouble(&ok);
            if (!achou || !ok || c.size() != 2)
                return erroNaLinha(n);
            d.bandas.push_back(std::move(b));
        } else if (chave == u"texto") {
            if (d.bandas.empty())
                return erroNaLinha(n);
            // Os oito primeiros campos separados por ";"; o texto é o resto.
            QStringList c;
            qsizetype inicio = 0;
            for (int i = 0; i < 8; ++i) {
                const qsizetype fim = valor.indexOf(u';', inicio);
                if (fim < 0)
                    return erroNaLinha(n);
                c << valor.mid(inicio, fim - inicio);
                inicio = fim + 1;
            }
            ObjetoTexto o;
            bool ok[5] = {};
            o.x = c[0].toDouble(&ok[0]);
            o.y = c[1].toDouble(&ok[1]);
            o.largura = c[2].toDouble(&ok[2]);
            o.altura = c[3].toDouble(&ok[3]);
            o.fonte = c[4];
            o.tamanho = c[5].toInt(&ok[4]);
            o.negrito = c[6].contains(u'B');
            o.italico = c[6].contains(u'I');
            bool alinhou = false;
            for (const auto &[a, nome] : kAlinhamentos)
                if (c[7] == nome) { o.alinhamento = a; alinhou = true; }
            if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && alinhou))
                return erroNaLinha(n);
            o.texto = desescapar(valor.mid(inicio));
            d.bandas.back().objetos.push_back(std::move(o));
        } else {
            return erroNaLinha(n);
        }
    }
    return d;
}

platform::Result<DefinicaoRelatorio> CarregarDefinicao(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(f.errorString(), caminho);
    return LerDefinicao(QString::fromUtf8(f.readAll()), QFileInfo(caminho).fileName());
}

platform::Status GravarDefinicao(const DefinicaoRelatorio &definicao, const QString &caminho)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return platform::makeError(f.errorString(), caminho);
    f.write(EscreverDefinicao(definicao).toUtf8());
    if (!f.commit())
        return platform::makeError(f.errorString(), caminho);
    return {};
}

} // namespace comum
