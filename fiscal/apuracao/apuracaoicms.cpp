// A apuração do ICMS de um mês.
#include "fiscal/apuracao/apuracaoicms.h"

#include "fiscal/apuracao/calculos.h"
#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/mesesmensais.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "fiscal/tabelas/travaresumos.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

#include <QFileInfo>
#include <QMap>

#include <array>

namespace fiscal::apuracao {

using platform::Status;

namespace {

// As cinco colunas do resumo, na ordem do livro.
struct ColunasIcms {
    Currency valorContabil, base, icms, isentas, outras;
    ColunasIcms &operator+=(const ColunasIcms &o)
    {
        valorContabil += o.valorContabil;
        base += o.base;
        icms += o.icms;
        isentas += o.isentas;
        outras += o.outras;
        return *this;
    }
};

// O nome do arquivo da tabela aberta, para as consultas.
QString arquivoDe(const platform::db::Table &t)
{
    return QFileInfo(t.tableName()).fileName();
}

// Soma o livro no mês por CFOP.
platform::Result<QMap<QString, ColunasIcms>> somarLivro(const ConjuntosApuracaoIcms &c, platform::db::Table &livro,
                                                        int mes)
{
    platform::db::Query q(c.sessao);
    q.setDatabaseName(livro.databaseName());
    q.setSql(QStringLiteral("SELECT L.CFOP, SUM(L.\"Valor Contábil\") AS A, SUM(L.\"Base de Cálculo do ICMS\") AS B, "
                            "SUM(L.ICMS) AS C, SUM(L.\"Isento de ICMS\") AS D, SUM(L.\"Outras ICMS\") AS E FROM \"") +
             arquivoDe(livro) + QStringLiteral("\" L WHERE SUBSTRING(L.\"Dia / Mês\" FROM 4 FOR 2) = :MesLivro GROUP BY L.CFOP"));
    q.setParam(QStringLiteral("MesLivro"), TextoMes(mes));
    if (Status s = q.open(); !s)
        return s.error();
    QMap<QString, ColunasIcms> r;
    while (!q.eof()) {
        ColunasIcms col{q.field(1).asCurrency(), q.field(2).asCurrency(), q.field(3).asCurrency(),
                        q.field(4).asCurrency(), q.field(5).asCurrency()};
        r[q.field(0).asString().trimmed()] += col;
        if (Status s = q.next(); !s)
            return s.error();
    }
    return r;
}

// As notas de entrada do mês sem CFOP.
platform::Result<QStringList> entradasSemCfop(const ConjuntosApuracaoIcms &c, int mes)
{
    platform::db::Query q(c.sessao);
    q.setDatabaseName(c.entradas->databaseName());
    q.setSql(QStringLiteral("SELECT L.Nota FROM \"") + arquivoDe(*c.entradas) +
             QStringLiteral("\" L WHERE SUBSTRING(L.\"Dia / Mês\" FROM 4 FOR 2) = :MesLivro AND (L.CFOP = '') ORDER BY L.Nota"));
    q.setParam(QStringLiteral("MesLivro"), TextoMes(mes));
    if (Status s = q.open(); !s)
        return s.error();
    QStringList notas;
    while (!q.eof()) {
        notas << q.field(0).asString().trimmed();
        if (Status s = q.next(); !s)
            return s.error();
    }
    return notas;
}

// Os totais do mês da tabela de outros valores; zeros sem a linha do mês.
platform::Result<std::array<Currency, 5>> outrosValores(platform::db::Table &icmo, int mes)
{
    std::array<Currency, 5> r{};
    if (!icmo.isActive())
        if (Status s = icmo.open(); !s)
            return s.error();
    auto achou = icmo.locate(fiscal::campos::Mes, {TextoMes(mes)});
    if (!achou)
        return achou.error();
    if (!*achou)
        return r;
    const char *const campos[] = {fiscal::campos::TotalOutrosDebitos, fiscal::campos::TotalEstornoCreditos, fiscal::campos::TotalOutrosCreditos,
                                  fiscal::campos::TotalEstornoDebitos, fiscal::campos::TotalDeducoes};
    for (size_t i = 0; i < 5; ++i)
        r[i] = icmo.field(QString::fromLatin1(campos[i])).asCurrency();
    return r;
}

platform::Error erroDe(platform::db::Table &t)
{
    return t.lastError();
}

Status definir(platform::db::Table &t, const QString &campo, Currency valor)
{
    if (!t.field(campo).setAsCurrency(valor.roundedHalfEven(2)))
        return erroDe(t);
    return {};
}

// Refaz o resumo do mês por CFOP.
Status gravarResumoMes(platform::db::Table &resumo, int mes, const QMap<QString, ColunasIcms> &porCfop)
{
    if (!resumo.isActive())
        if (Status s = resumo.open(); !s)
            return s;
    platform::db::Transaction t(resumo);
    if (!t.status())
        return t.status();
    if (Status s = resumo.emptyTable(); !s)
        return s;
    for (auto it = porCfop.cbegin(); it != porCfop.cend(); ++it) {
        if (Status s = resumo.append(); !s)
            return s;
        resumo.field(fiscal::campos::Mes).setAsString(TextoMes(mes));
        resumo.field(fiscal::campos::Decendio).setAsString(QStringLiteral("M"));
        resumo.field(fiscal::campos::CFOP).setAsString(it.key());
        const ColunasIcms &v = it.value();
        for (const auto &[campo, valor] :
             {std::pair{fiscal::campos::Valor_Contabil, v.valorContabil}, std::pair{fiscal::campos::Base_de_Calculo, v.base},
              std::pair{fiscal::campos::ICMS, v.icms}, std::pair{fiscal::campos::Isentas_ICMS, v.isentas}, std::pair{fiscal::campos::Outras_ICMS, v.outras}})
            if (Status s = definir(resumo, QString(campo), valor); !s) {
                platform::logFailure(resumo.cancel(), u"cancelar a linha do resumo do ICMS");
                return s;
            }
        if (Status s = resumo.post(); !s) {
            platform::logFailure(resumo.cancel(), u"cancelar a linha do resumo do ICMS");
            return s;
        }
    }
    if (Status s = t.commit(); !s)
        return s;
    return resumo.first();
}

} // namespace

platform::Result<ConjuntosApuracaoIcms> AbrirTabelasApuracaoIcms(dados::TDM2 &dm2, const QString &pastaExercicio,
                                                                 const QString &pastaDados, const QString &codigo)
{
    const auto abrir = [&](platform::db::Table &t, const char *prefixo, const char *indice) -> Status {
        auto arquivo = tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigo);
        if (!arquivo)
            return arquivo.error();
        t.close();
        t.setDatabaseName(pastaExercicio);
        t.setTableName(*arquivo);
        if (Status s = t.setIndexName(QString::fromLatin1(indice)); !s)
            return s;
        // Aberta agora, a tabela já está na primeira linha.
        return t.open();
    };
    if (Status s = abrir(dm2.Entradas, "Entr", "DIA MES INDEX"); !s)
        return s.error();
    if (Status s = abrir(dm2.Saidas, "Said", "DIA MES INDEX"); !s)
        return s.error();
    if (Status s = abrir(dm2.ICMS, "ICMS", "CFOP INDEX"); !s)
        return s.error();
    for (const auto &[tabela, operacao] : {std::pair{&dm2.CICMS, "CriaCampoCICMS"}, std::pair{&dm2.RICMS, "CriaCampoRICMS"},
                                           std::pair{&dm2.SimplesP, "CriaCampoSimplesEstadual"},
                                           std::pair{&dm2.IcmO, "CriaCampoIcmsOutrasInformacoes"}}) {
        const tabelas::TabelaMensal *mensal = tabelas::TabelaMensalDaOperacao(QString::fromLatin1(operacao));
        auto ajuste = tabelas::GarantirDozeMeses(*tabela, *mensal, pastaExercicio, codigo);
        if (!ajuste)
            return ajuste.error();
    }
    dm2.ICMSResumo.close();
    dm2.ICMSResumo.setDatabaseName(pastaDados);
    dm2.ICMSResumo.setTableName(QStringLiteral("ICMSResu.DB"));
    if (Status s = dm2.ICMSResumo.open(); !s)
        return s.error();
    ConjuntosApuracaoIcms c;
    c.entradas = &dm2.Entradas;
    c.saidas = &dm2.Saidas;
    c.resumoMes = &dm2.ICMS;
    c.outrosValores = &dm2.IcmO;
    c.resumoLivro = &dm2.ICMSResumo;
    c.compensacoes = &dm2.CICMS;
    c.controle = &dm2.RICMS;
    c.sessao = nullptr;
    return c;
}

SaldoIcms CalcularSaldoIcms(Currency debitos, Currency creditos, Currency saldoAnterior, Currency deducoes)
{
    SaldoIcms s{debitos, creditos, saldoAnterior, deducoes, {}, {}, {}};
    const Currency credito = creditos + saldoAnterior;
    const Currency liquido = debitos - credito;
    if (liquido - deducoes >= Currency()) {
        s.saldoDevedor = liquido;
        s.impostoARecolher = liquido - deducoes;
    } else {
        s.saldoDevedor = std::max(liquido, Currency());
        s.saldoATransportar = std::max(credito - debitos, Currency());
    }
    return s;
}

QString NomeMesLivro(int mes)
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return QString::fromUtf8(nomes[mes - 1]) + u'/';
}

common::ResultadoRegra<SaldoIcms> ApurarIcms(const ConjuntosApuracaoIcms &c, int mes)
{
    const auto falha = [](const platform::Error &e) {
        return common::ResultadoRegra<SaldoIcms>(common::Achados{common::Achado::erro(e.text())});
    };
    auto semCfop = entradasSemCfop(c, mes);
    if (!semCfop)
        return falha(semCfop.error());
    if (!semCfop->isEmpty()) {
        common::Achados achados;
        for (const QString &nota : *semCfop)
            achados.push_back(common::Achado::informacao(QStringLiteral("A NF ") + nota +
                                                         QStringLiteral(" está com o campo CFOP em branco.")));
        achados.push_back(common::Achado::erro(
            QStringLiteral("A apuração do ICMS não foi feita: preencha o CFOP das notas de entrada acima.")));
        return common::ResultadoRegra<SaldoIcms>(std::move(achados));
    }
    // O resumo do livro é uma tabela de todas as empresas na pasta de dados: a
    // apuração o grava com a mesma trava dos livros impressos, para que outra estação
    // não misture o seu resumo com este.
    auto trava = tabelas::TravaResumos::Tomar({c.resumoLivro});
    if (!trava)
        return falha(trava.error());
    auto entradas = somarLivro(c, *c.entradas, mes);
    if (!entradas)
        return falha(entradas.error());
    auto saidas = somarLivro(c, *c.saidas, mes);
    if (!saidas)
        return falha(saidas.error());
    auto outros = outrosValores(*c.outrosValores, mes);
    if (!outros)
        return falha(outros.error());
    const auto [outrosDebitos, estornoCreditos, outrosCreditos, estornoDebitos, deducoes] = *outros;

    // O resumo do mês por CFOP: entradas e saídas do mesmo CFOP numa só linha.
    QMap<QString, ColunasIcms> porCfop = *entradas;
    Currency icmsEntradas, icmsSaidas;
    for (auto it = entradas->cbegin(); it != entradas->cend(); ++it)
        icmsEntradas += it.value().icms;
    for (auto it = saidas->cbegin(); it != saidas->cend(); ++it) {
        porCfop[it.key()] += it.value();
        icmsSaidas += it.value().icms;
    }
    if (Status s = gravarResumoMes(*c.resumoMes, mes, porCfop); !s)
        return falha(s.error());

    // Os grupos 100 a 700 pelo primeiro algarismo do CFOP.
    std::array<ColunasIcms, 8> grupos{};
    for (auto it = porCfop.cbegin(); it != porCfop.cend(); ++it) {
        const QChar d = it.key().isEmpty() ? QChar() : it.key().front();
        if (d >= u'1' && d <= u'7' && d != u'4')
            grupos[size_t(d.digitValue())] += it.value();
    }
    ColunasIcms totalEntradas, totalSaidas;
    for (int d : {1, 2, 3})
        totalEntradas += grupos[size_t(d)];
    for (int d : {5, 6, 7})
        totalSaidas += grupos[size_t(d)];

    auto anterior = LerMes(*c.compensacoes, mes, fiscal::campos::ICMS_M_1D);
    if (!anterior)
        return falha(anterior.error());
    const SaldoIcms saldo = CalcularSaldoIcms(icmsSaidas + outrosDebitos + estornoCreditos,
                                              icmsEntradas + outrosCreditos + estornoDebitos, *anterior, deducoes);

    // O resumo do livro: uma linha.
    platform::db::Table &livro = *c.resumoLivro;
    if (!livro.isActive())
        if (Status s = livro.open(); !s)
            return falha(s.error());
    {
        platform::db::Transaction t(livro);
        if (!t.status())
            return falha(t.status().error());
        if (Status s = livro.emptyTable(); !s)
            return falha(s.error());
        if (Status s = livro.append(); !s)
            return falha(s.error());
        std::vector<std::pair<QString, Currency>> valores;
        for (int d : {1, 2, 3, 5, 6, 7}) {
            const ColunasIcms &g = grupos[size_t(d)];
            const int n = d * 100;
            valores.emplace_back(QStringLiteral("VlrContabil%1").arg(n), g.valorContabil);
            valores.emplace_back(QStringLiteral("BC%1").arg(n), g.base);
            valores.emplace_back(QStringLiteral("ICMS%1").arg(n), g.icms);
            valores.emplace_back(QStringLiteral("Isentas%1").arg(n), g.isentas);
            valores.emplace_back(QStringLiteral("Outras%1").arg(n), g.outras);
        }
        const std::pair<const char *, Currency> totais[] = {
            {fiscal::campos::TVlrContabilEntradas, totalEntradas.valorContabil},
            {fiscal::campos::TBCEntradas, totalEntradas.base},
            {fiscal::campos::TICMSEntradas, totalEntradas.icms},
            {fiscal::campos::TIsentasEntradas, totalEntradas.isentas},
            {fiscal::campos::TOutrasEntradas, totalEntradas.outras},
            {fiscal::campos::TSubTotalEntradas, totalEntradas.icms + outrosCreditos + estornoDebitos},
            {fiscal::campos::TVlrContabilSaidas, totalSaidas.valorContabil},
            {fiscal::campos::TBCSaidas, totalSaidas.base},
            {fiscal::campos::TICMSSaidas, totalSaidas.icms},
            {fiscal::campos::TIsentasSaidas, totalSaidas.isentas},
            {fiscal::campos::TOutrasSaidas, totalSaidas.outras},
            {fiscal::campos::TSubTotalSaidas, totalSaidas.icms + outrosDebitos + estornoCreditos},
            {fiscal::campos::SaldoCredor, saldo.saldoAnterior},
            {fiscal::campos::TotalCredito, saldo.creditos + saldo.saldoAnterior},
            {fiscal::campos::SaldoDevedor, saldo.saldoDevedor},
            {fiscal::campos::ImpostoaRecolher, saldo.impostoARecolher},
            {fiscal::campos::SaldoaTransportar, saldo.saldoATransportar},
            {fiscal::campos::Imposto_Retido_na_Fonte, {}},
            {fiscal::campos::Base_I_R, {}},
            {fiscal::campos::Valor_qualquer, {}},
        };
        for (const auto &[campo, valor] : totais)
            valores.emplace_back(QString::fromUtf8(campo), valor);
        for (const auto &[campo, valor] : valores)
            if (Status s = definir(livro, campo, valor); !s) {
                platform::logFailure(livro.cancel(), u"cancelar o resumo do livro do ICMS");
                return falha(s.error());
            }
        if (Status s = livro.post(); !s) {
            platform::logFailure(livro.cancel(), u"cancelar o resumo do livro do ICMS");
            return falha(s.error());
        }
        if (Status s = t.commit(); !s)
            return falha(s.error());
    }

    // O saldo credor vai para o mês seguinte; o controle do mês recebe o imposto.
    if (mes < 12)
        if (Status s = GravarMes(*c.compensacoes, mes + 1, {{fiscal::campos::ICMS_M_1D, saldo.saldoATransportar}});
            !s)
            return falha(s.error());
    // O imposto do mês, o a recolher e o acumulado do controle: gravados juntos, de
    // uma vez (uma gravação no disco em vez de três), ou nenhum.
    platform::db::Transaction controle(*c.controle);
    if (!controle.status())
        return falha(controle.status().error());
    if (Status s = GravarMes(*c.controle, mes,
                             {{fiscal::campos::ICMS, saldo.impostoARecolher},
                              {fiscal::campos::ICMS_a_recolher, saldo.impostoARecolher}});
        !s)
        return falha(s.error());
    if (Status s = CalcularICMSARecolher(*c.controle); !s)
        return falha(s.error());
    if (Status s = CalcularICMSAcumulado(*c.controle); !s)
        return falha(s.error());
    if (Status s = controle.commit(); !s)
        return falha(s.error());
    return saldo;
}

} // namespace fiscal::apuracao
