// A consulta das linhas das médias das férias e do 13º salário.
#include "folha/rescisao/mediasvariaveis.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/calculo/numeroscalculo.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <algorithm>
#include <tuple>

namespace folha::rescisao {

namespace cf = folha::campos;

namespace {

QString colunaMedia(const QString &nome) { return QStringLiteral("P.\"") + nome + u'"'; }

QString sqlMedia(const QString &arquivo, int rotinas)
{
    QStringList marcas;
    for (int i = 0; i < rotinas; ++i)
        marcas << QStringLiteral(":Rotina%1").arg(i);
    return QStringLiteral("SELECT ") + colunaMedia(cf::Competencia_SemAcento) + QStringLiteral(" MedComp, ")
           + colunaMedia(cf::Codigo_da_verba_SemAcento) + QStringLiteral(" MedVerba, ")
           + colunaMedia(cf::Descricao_da_verba) + QStringLiteral(" MedDescr, ")
           + colunaMedia(cf::Codigo_rotina_mensal) + QStringLiteral(" MedRotina, ") + colunaMedia(cf::Referencia)
           + QStringLiteral(" MedRef, ") + colunaMedia(cf::Valor) + QStringLiteral(" MedValor FROM \"") + arquivo
           + QStringLiteral("\" P WHERE ") + colunaMedia(cf::Provento_Desconto) + QStringLiteral(" = :TipoMedia AND ")
           + colunaMedia(cf::Codigo_do_funcionario_SemAcento) + QStringLiteral(" = :Funcionario AND ")
           + colunaMedia(cf::Referencia) + QStringLiteral(" <> '' AND ") + colunaMedia(cf::Codigo_rotina_mensal)
           + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY ")
           + colunaMedia(cf::ID);
}

} // namespace

int AnoMesMedia(const QString &competencia)
{
    const QString c = competencia.trimmed();
    bool okMes = false, okAno = false;
    const int mes = c.left(2).toInt(&okMes);
    if (c.size() < 5 || c.at(2) != u'/' || !okMes || mes < 1 || mes > 12)
        return 0;
    const QString textoAno = c.mid(3);
    int ano = textoAno.toInt(&okAno);
    if (!okAno || (textoAno.size() != 2 && textoAno.size() != 4))
        return 0;
    if (textoAno.size() == 2)
        ano += ano < 50 ? 2000 : 1900;
    return ano * 100 + mes;
}

platform::Result<std::vector<LinhaMedia>> LinhasParaMedia(platform::db::Session &sessao, const ConsultaMedias &c)
{
    std::vector<LinhaMedia> linhas;
    const int de = c.inicio.isValid() ? c.inicio.year() * 100 + c.inicio.month() : 0;
    const int ate = c.fim.isValid() ? c.fim.year() * 100 + c.fim.month() : 0;
    if (c.rotinas.isEmpty() || de == 0 || ate == 0)
        return linhas;
    QStringList prefixos = {QStringLiteral("PAGA")};
    if (c.incluirFeriasPagas)
        prefixos << QStringLiteral("PGF2");
    if (c.incluirFeriasCompetencia)
        prefixos << QStringLiteral("PAGF");
    for (const QString &prefixo : prefixos) {
        auto arquivo = common::tabelas::NomeArquivoEmpresa(prefixo, c.codigoEmpresa);
        if (!arquivo)
            return arquivo.error();
        platform::db::Query q(&sessao);
        q.setDatabaseName(c.pastaEmpresa);
        q.setSql(sqlMedia(*arquivo, static_cast<int>(c.rotinas.size())));
        q.setParam(QStringLiteral("TipoMedia"), QStringLiteral("P"));
        q.setParam(QStringLiteral("Funcionario"), c.codigoFuncionario);
        for (int i = 0; i < c.rotinas.size(); ++i)
            q.setParam(QStringLiteral("Rotina%1").arg(i), c.rotinas.at(i));
        if (platform::Status s = q.open(); !s)
            return s.error();
        for (platform::Status s = q.first(); s && !q.eof(); s = q.next()) {
            LinhaMedia l;
            l.origem = prefixo;
            l.competencia = q.field(QStringLiteral("MedComp")).asString().trimmed();
            l.anoMes = AnoMesMedia(l.competencia);
            if (l.anoMes < de || l.anoMes > ate)
                continue;
            l.codigoVerba = q.field(QStringLiteral("MedVerba")).asString().trimmed();
            l.descricao = q.field(QStringLiteral("MedDescr")).asString();
            l.rotina = q.field(QStringLiteral("MedRotina")).asString().trimmed();
            l.referencia = q.field(QStringLiteral("MedRef")).asString().trimmed();
            platform::db::Field &v = q.field(QStringLiteral("MedValor"));
            l.valor = v.isNull() ? platform::text::Currency() : v.asCurrency();
            linhas.push_back(l);
        }
    }
    const auto chave = [](const LinhaMedia &l) {
        return std::tie(l.codigoVerba, l.anoMes, l.competencia, l.descricao, l.rotina, l.referencia, l.valor, l.origem);
    };
    std::sort(linhas.begin(), linhas.end(), [&](const LinhaMedia &a, const LinhaMedia &b) { return chave(a) < chave(b); });
    // Linhas iguais da mesma tabela contam uma vez; a folha do mês e as férias, cada uma.
    linhas.erase(std::unique(linhas.begin(), linhas.end(),
                             [&](const LinhaMedia &a, const LinhaMedia &b) { return chave(a) == chave(b); }),
                 linhas.end());
    return linhas;
}

std::optional<double> ReferenciaParaMedia(const QString &referencia)
{
    const QString r = referencia.trimmed();
    const int doisPontos = r.indexOf(u':');
    if (doisPontos < 0)
        return calculo::LerNumero(r);
    // h:mm — as horas e os minutos, só algarismos, minutos com dois de 00 a 59.
    const QString horas = r.left(doisPontos), minutos = r.mid(doisPontos + 1);
    const auto soAlgarismos = [](const QString &t) {
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    };
    if (!soAlgarismos(horas) || minutos.size() != 2 || !soAlgarismos(minutos))
        return std::nullopt;
    const int m = minutos.toInt();
    if (m >= 60)
        return std::nullopt;
    return horas.toInt() + m / 60.0;
}

std::optional<PeriodoMedia> PeriodoMedia13(const QString &competencia, int meses)
{
    const int anoMes = AnoMesMedia(competencia);
    if (anoMes == 0 || meses < 1 || meses > 12)
        return std::nullopt;
    const int ano = anoMes / 100;
    PeriodoMedia p;
    p.fim = QDate(ano, 11, 30);
    p.inicio = QDate(ano, 11, 1).addMonths(1 - meses);
    p.divisor = meses;
    return p;
}

MediasCalculadas CalcularMedias(const std::vector<LinhaMedia> &linhas, int divisor)
{
    MediasCalculadas r;
    if (divisor <= 0)
        return r;
    for (const LinhaMedia &l : linhas) {
        const bool emValor = l.rotina == u"01" || l.rotina == u"05";
        double parcela = 0;
        if (emValor) {
            parcela = l.valor.toDouble();
        } else if (const auto q = ReferenciaParaMedia(l.referencia)) {
            parcela = *q;
        } else {
            r.naoLidas.push_back(l);
            continue;
        }
        auto it = std::find_if(r.medias.begin(), r.medias.end(),
                               [&l](const MediaVerba &m) { return m.codigoVerba == l.codigoVerba; });
        if (it == r.medias.end()) {
            r.medias.push_back({l.codigoVerba, l.descricao, l.rotina, 0, 0, emValor});
            it = std::prev(r.medias.end());
        }
        it->soma += parcela;
    }
    std::erase_if(r.medias, [](const MediaVerba &m) { return m.soma <= 0; });
    for (MediaVerba &m : r.medias)
        m.media = m.soma / divisor;
    return r;
}

} // namespace folha::rescisao
