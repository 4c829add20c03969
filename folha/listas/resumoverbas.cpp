// O resumo de verbas por período em quadro.
#include "folha/listas/resumoverbas.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/substituirlinhas.h"
#include "folha/shell/competencia.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/report/report.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <memory>
#include <optional>

namespace folha::listas {

namespace {

/// O primeiro dia da competência "MM/AA" inteiramente conferida; nada quando inválida.
std::optional<QDate> primeiroDia(const QString &competencia)
{
    const QString c = competencia.trimmed();
    if (shell::ErroCompetencia(c, QString::fromUtf16(shell::kExemploCompetencia)))
        return std::nullopt;
    const QDate d(shell::AnoCom4Digitos(c).toInt(), c.left(2).toInt(), 1);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

const char16_t *const kMeses[] = {u"JAN", u"FEV", u"MAR", u"ABR", u"MAI", u"JUN",
                                  u"JUL", u"AGO", u"SET", u"OUT", u"NOV", u"DEZ"};

} // namespace

platform::Result<std::vector<QDate>> MesesDoPeriodo(const QString &inicial, const QString &final)
{
    const auto de = primeiroDia(inicial);
    if (!de)
        return platform::makeError(QStringLiteral("Competência inicial inválida.  Exemplo: ") +
                                       QString::fromUtf16(shell::kExemploCompetencia),
                                   inicial);
    const auto ate = primeiroDia(final);
    if (!ate)
        return platform::makeError(QStringLiteral("Competência final inválida.  Exemplo: ") +
                                       QString::fromUtf16(shell::kExemploCompetencia),
                                   final);
    if (*ate < *de)
        return platform::makeError(QStringLiteral("A competência final é anterior à inicial."), final);
    std::vector<QDate> meses;
    for (QDate d = *de; d <= *ate; d = d.addMonths(1)) {
        if (meses.size() == 12)
            return platform::makeError(QStringLiteral("O período deve ter no máximo 12 meses."),
                                       inicial + QStringLiteral(" a ") + final);
        meses.push_back(d);
    }
    return meses;
}

std::vector<LinhaQuadroVerbas> MontarQuadroVerbas(const std::vector<QDate> &meses,
                                                  const std::vector<LancamentoResumo> &lancamentos)
{
    std::vector<LinhaQuadroVerbas> linhas;
    QHash<QString, std::size_t> indice;
    for (const LancamentoResumo &l : lancamentos) {
        const auto dia = primeiroDia(l.competencia);
        if (!dia)
            continue;
        const auto coluna = std::find(meses.begin(), meses.end(), *dia);
        if (coluna == meses.end())
            continue;
        const QString descricao1 = l.verba + u'-' + l.descricaoVerba;
        const QString chave = l.funcionario + QChar(0) + descricao1 + QChar(0) + l.rotulo;
        auto it = indice.constFind(chave);
        if (it == indice.constEnd()) {
            LinhaQuadroVerbas nova;
            nova.funcionario = l.funcionario;
            nova.nomeFuncionario = l.nomeFuncionario;
            nova.descricao1 = descricao1;
            nova.descricao2 = l.rotulo;
            nova.valores.assign(meses.size(), Moeda());
            linhas.push_back(std::move(nova));
            it = indice.insert(chave, linhas.size() - 1);
        }
        LinhaQuadroVerbas &linha = linhas[*it];
        linha.valores[static_cast<std::size_t>(coluna - meses.begin())] += l.valor;
        linha.total += l.valor;
    }
    return linhas;
}

platform::Result<std::vector<LancamentoResumo>> LancamentosQuadroVerbas(platform::db::Session &sessao,
                                                                       const QString &pastaDados,
                                                                       const QString &codigoEmpresa,
                                                                       const std::vector<int> &tipos)
{
    namespace cf = folha::campos;
    // Os empregados da empresa, na ordem do cadastro.
    std::vector<std::pair<QString, QString>> empregados;
    QHash<QString, std::size_t> posicao;
    {
        platform::db::Table func(&sessao);
        func.setDatabaseName(pastaDados);
        func.setTableName(QStringLiteral("FUNC.DB"));
        if (platform::Status s = func.open(); !s)
            return s.error();
        for (platform::Status s = func.first(); s && !func.eof(); s = func.next()) {
            if (func.field(cf::Codigo_da_empresa).asString().trimmed() != codigoEmpresa.trimmed())
                continue;
            const QString codigo = func.field(cf::Codigo_do_funcionario).asString().trimmed();
            if (posicao.contains(codigo))
                continue;
            posicao.insert(codigo, empregados.size());
            empregados.emplace_back(codigo, func.field(cf::Nome).asString());
        }
    }
    // Por empregado e por folha, os lançamentos na ordem da tabela.
    std::vector<std::vector<std::vector<LancamentoResumo>>> porEmpregado(
        empregados.size(), std::vector<std::vector<LancamentoResumo>>(std::size(kTiposFolhaResumo)));
    for (int tipo : tipos) {
        if (tipo < 0 || tipo >= static_cast<int>(std::size(kTiposFolhaResumo)))
            continue;
        const TipoFolhaResumo &t = kTiposFolhaResumo[tipo];
        auto arquivo = common::tabelas::NomeArquivoEmpresa(QString::fromUtf16(t.tabela), codigoEmpresa.trimmed());
        if (!arquivo)
            return arquivo.error();
        platform::db::Table tabela(&sessao);
        tabela.setDatabaseName(QDir(pastaDados).filePath(codigoEmpresa.trimmed()));
        tabela.setTableName(*arquivo);
        if (platform::Status s = tabela.open(); !s)
            return s.error();
        for (platform::Status s = tabela.first(); s && !tabela.eof(); s = tabela.next()) {
            const QString codigo = tabela.field(cf::Codigo_do_funcionario_SemAcento).asString().trimmed();
            const auto p = posicao.constFind(codigo);
            if (p == posicao.constEnd())
                continue;
            LancamentoResumo l;
            l.funcionario = codigo;
            l.nomeFuncionario = empregados[*p].second;
            l.verba = tabela.field(cf::Codigo_da_verba_SemAcento).asString().trimmed();
            l.descricaoVerba = tabela.field(cf::Descricao_da_verba).asString();
            l.rotulo = QString::fromUtf16(t.rotulo);
            l.competencia = tabela.field(cf::Competencia_SemAcento).asString().trimmed();
            l.valor = tabela.field(cf::Valor).asCurrency();
            porEmpregado[*p][static_cast<std::size_t>(tipo)].push_back(std::move(l));
        }
    }
    std::vector<LancamentoResumo> r;
    for (auto &folhas : porEmpregado)
        for (auto &lancamentos : folhas)
            for (auto &l : lancamentos)
                r.push_back(std::move(l));
    return r;
}

platform::Status GuardarQuadroVerbas(platform::db::Session &sessao, const QString &pastaDados,
                                     const QString &codigoEmpresa, const QString &razaoSocial,
                                     const std::vector<QDate> &meses, const std::vector<LinhaQuadroVerbas> &linhas)
{
    namespace cf = folha::campos;
    static constexpr common::tabelas::NomeCampo kValores[] = {cf::Valor01, cf::Valor02, cf::Valor03, cf::Valor04,
                                                              cf::Valor05, cf::Valor06, cf::Valor07, cf::Valor08,
                                                              cf::Valor09, cf::Valor10, cf::Valor11, cf::Valor12};
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaDados);
    t.setTableName(QStringLiteral("CROSSTAB.DB"));
    if (platform::Status s = t.open(); !s)
        return s;
    // O quadro de antes sai e o novo entra junto: uma parada no meio deixa o de antes.
    return fechamento::SubstituirLinhas(t, [&]() -> platform::Status {
        for (const LinhaQuadroVerbas &l : linhas) {
            // O período tem no máximo doze meses: cada mês do ano cai numa coluna só.
            Moeda porMes[std::size(kValores)];
            for (std::size_t i = 0; i < meses.size() && i < l.valores.size(); ++i)
                porMes[meses[i].month() - 1] += l.valores[i];
            if (platform::Status s = t.append(); !s)
                return s;
            t.field(cf::CodFunc).setAsString(l.funcionario);
            t.field(cf::NomeFunc).setAsString(l.nomeFuncionario);
            t.field(cf::CodEmpr).setAsString(codigoEmpresa.trimmed());
            t.field(cf::NomeEmpr).setAsString(razaoSocial);
            t.field(cf::Descricao1).setAsString(l.descricao1);
            t.field(cf::Descricao2).setAsString(l.descricao2);
            for (std::size_t m = 0; m < std::size(kValores); ++m)
                t.field(kValores[m]).setValue(porMes[m].toDouble());
            t.field(cf::Total).setValue(l.total.toDouble());
            if (platform::Status s = t.post(); !s)
                return s;
        }
        return {};
    });
}

platform::report::Document RelatorioQuadroVerbas(const QString &codigoEmpresa, const QString &razaoSocial,
                                                 const QString &inicial, const QString &final,
                                                 const std::vector<QDate> &meses,
                                                 const std::vector<LinhaQuadroVerbas> &linhas, const QDateTime &agora)
{
    using namespace platform::report;
    Report r;
    r.title = QStringLiteral("Resumo de Verbas por Período");
    r.setNow(agora);
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Landscape;
    r.printIfEmpty = false;

    QStringList campos = {QStringLiteral("func"), QStringLiteral("empregado"), QStringLiteral("descricao")};
    for (std::size_t m = 0; m < meses.size(); ++m)
        campos << QStringLiteral("v%1").arg(m);
    campos << QStringLiteral("total");
    auto dados = std::make_unique<MemoryDataSource>(campos);
    for (const LinhaQuadroVerbas &l : linhas) {
        std::vector<QVariant> linha = {l.funcionario, QString(l.funcionario + QStringLiteral(" - ") + l.nomeFuncionario),
                                       QString(l.descricao1 + QStringLiteral(" (") + l.descricao2 + u')')};
        for (const Moeda &v : l.valores)
            linha.push_back(QVariant::fromValue(v));
        linha.push_back(QVariant::fromValue(l.total));
        dados->append(std::move(linha));
    }

    Band &cab = r.pageHeader();
    cab.height = mm(17);
    cab.addSystem(mmRect(0, 0, 60, 5), SystemField::PageNumber, QStringLiteral("Folha: "));
    cab.addSystem(mmRect(197, 0, 80, 5), SystemField::DateTime, QStringLiteral("Data/Hora: "), Align::Right);
    cab.addLabel(mmRect(0, 5, 277, 6), QStringLiteral("RESUMO DE VERBAS POR PERÍODO"), Align::Center).font.setBold(true);
    cab.addLabel(mmRect(0, 11, 60, 5), QStringLiteral("Período: ") + inicial + QStringLiteral(" a ") + final);
    cab.addLabel(mmRect(60, 11, 217, 5), codigoEmpresa + QStringLiteral(" - ") + razaoSocial, Align::Right);

    const double larguraDescricao = 75, larguraMes = 14.5;
    const auto xMes = [&](std::size_t m) { return larguraDescricao + static_cast<double>(m) * larguraMes; };
    const double xTotal = xMes(meses.size());
    const bool doisAnos = !meses.empty() && meses.front().year() != meses.back().year();

    Group &g = r.addGroup(QStringLiteral("func"));
    g.newPage = true;
    g.repeatHeader = true;
    g.header.height = mm(12);
    g.header.addField(mmRect(0, 0, 277, 5), QStringLiteral("empregado")).font.setBold(true);
    g.header.addLabel(mmRect(0, 6, larguraDescricao - 1, 5), QStringLiteral("DESCRIÇÃO")).font.setBold(true);
    for (std::size_t m = 0; m < meses.size(); ++m) {
        QString titulo = QString::fromUtf16(kMeses[meses[m].month() - 1]);
        if (doisAnos)
            titulo += u'/' + meses[m].toString(QStringLiteral("yy"));
        g.header.addLabel(mmRect(xMes(m), 6, larguraMes - 0.5, 5), titulo, Align::Right).font.setBold(true);
    }
    g.header.addLabel(mmRect(xTotal, 6, 20, 5), QStringLiteral("TOTAL"), Align::Right).font.setBold(true);

    const QString mascara = QStringLiteral("0.00");
    Band &det = r.detail();
    det.height = mm(5);
    det.addField(mmRect(0, 0, larguraDescricao - 1, 5), QStringLiteral("descricao"));
    for (std::size_t m = 0; m < meses.size(); ++m)
        det.addField(mmRect(xMes(m), 0, larguraMes - 0.5, 5), QStringLiteral("v%1").arg(m), mascara, Align::Right);
    det.addField(mmRect(xTotal, 0, 20, 5), QStringLiteral("total"), mascara, Align::Right);

    g.footer.height = mm(7);
    g.footer.addLine(mmRect(0, 0.5, xTotal + 20, 0));
    g.footer.addLabel(mmRect(0, 1, larguraDescricao - 1, 5), QStringLiteral("Totais:")).font.setBold(true);
    for (std::size_t m = 0; m < meses.size(); ++m)
        g.footer.addSum(mmRect(xMes(m), 1, larguraMes - 0.5, 5), QStringLiteral("v%1").arg(m), mascara);
    g.footer.addSum(mmRect(xTotal, 1, 20, 5), QStringLiteral("total"), mascara);

    r.data = dados.get();
    return r.run();
}

} // namespace folha::listas
