// As listagens de um período sobre os livros da empresa.
#include "fiscal/relatorios/listagensperiodo.h"

#include "fiscal/relatorios/consultafiscal.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::relatorios {

namespace cpp_ = fiscal::campos;
using platform::report::SystemField;

namespace {

QVariantMap parametrosPeriodo(const PeriodoListagem &p)
{
    return {{QStringLiteral("DataInicial"), p.inicio}, {QStringLiteral("DataFinal"), p.fim}};
}

// Um campo do apelido `a` entre aspas.
QString campoLp(const QString &a, const QString &campo) { return a + QStringLiteral(".\"") + campo + u'"'; }

// `livro` ordena as linhas de mesma UF e CFOP: as entradas (0) antes das saídas (1).
QString selecaoUFCFOP(const QString &a, const QString &arquivo, int livro)
{
    return QStringLiteral("SELECT ") + a + QStringLiteral(".UF AS UF, ") + a + QStringLiteral(".CFOP AS CFOP, SUM(")
           + campoLp(a, cpp_::Valor_Contabil) + QStringLiteral(") AS VlrContabil, SUM(")
           + campoLp(a, cpp_::Base_de_Calculo_do_ICMS) + QStringLiteral(") AS BCIcms, SUM(") + campoLp(a, cpp_::ICMS)
           + QStringLiteral(") AS Icms, SUM(") + campoLp(a, cpp_::Isento_de_ICMS) + QStringLiteral(") AS IsentoIcms, SUM(")
           + campoLp(a, cpp_::Outras_ICMS) + QStringLiteral(") AS OutrasIcms, ") + QString::number(livro)
           + QStringLiteral(" AS Livro FROM ") + arquivo + u' ' + a
           + QStringLiteral(" WHERE (") + a + QStringLiteral(".Data >= :DataInicial) AND (") + a
           + QStringLiteral(".Data <= :DataFinal) GROUP BY ") + a + QStringLiteral(".UF, ") + a + QStringLiteral(".CFOP");
}

// O cabeçalho das listagens de período: título, empresa com a página, período.
std::vector<LinhaCabecalho> cabecalhoPeriodo(const QString &titulo, const QString &razaoSocial,
                                             const QString &rotuloPeriodo)
{
    return {{QString(), Align::Left, false, SystemField::Date, QStringLiteral("Data: ")},
            {titulo, Align::Center, true},
            {razaoSocial, Align::Left, false, SystemField::PageNumber, QStringLiteral("Folha: ")},
            {rotuloPeriodo}};
}

} // namespace

QString MensagemSemRegistros() { return QStringLiteral("Não existem registros a exibir."); }

QString PeriodoResumoUFCFOP(const PeriodoListagem &p)
{
    return QStringLiteral("Período: ") + DataCurta(p.inicio) + QStringLiteral(" - ") + DataCurta(p.fim);
}

platform::Result<std::vector<LinhaUFCFOP>> ConsultarResumoUFCFOP(platform::db::Query &consulta,
                                                                 const QString &pastaExercicio,
                                                                 const QString &codigoEmpresa,
                                                                 const PeriodoListagem &periodo)
{
    auto entradas = ArquivoNaConsulta(QStringLiteral("ENTR"), codigoEmpresa);
    if (!entradas)
        return entradas.error();
    auto saidas = ArquivoNaConsulta(QStringLiteral("SAID"), codigoEmpresa);
    if (!saidas)
        return saidas.error();
    const QString sql = selecaoUFCFOP(QStringLiteral("ENTR"), *entradas, 0) + QStringLiteral(" UNION ALL ")
                        + selecaoUFCFOP(QStringLiteral("SAID"), *saidas, 1) + QStringLiteral(" ORDER BY 1, 2, 8");
    if (auto s = AbrirConsulta(consulta, pastaExercicio, sql, parametrosPeriodo(periodo)); !s)
        return s.error();
    std::vector<LinhaUFCFOP> linhas;
    auto s = LerLinhas(consulta, [&] {
        LinhaUFCFOP l;
        l.uf = consulta.field(0).asString();
        l.cfop = consulta.field(1).asString();
        Currency *valores[] = {&l.contabil, &l.base, &l.icms, &l.isentas, &l.outras};
        for (int i = 0; i < 5; ++i)
            *valores[i] = consulta.field(i + 2).isNull() ? Currency() : consulta.field(i + 2).asCurrency();
        linhas.push_back(l);
    });
    if (!s)
        return s.error();
    return linhas;
}

platform::report::Document ImprimirResumoUFCFOP(const std::vector<LinhaUFCFOP> &linhas, const QString &razaoSocial,
                                                const QString &rotuloPeriodo, const QDateTime &agora,
                                                const QString &escritorio)
{
    TabelaImpressa t;
    t.titulo = QStringLiteral("Resumo Fiscal por CFOP");
    t.agora = agora;
    t.escritorio = escritorio;
    // O título com a data, a empresa com a folha, o período; os títulos das colunas
    // entre dois traços.
    t.cabecalho = {{QStringLiteral("RESUMO FISCAL POR UF/CFOP"), Align::Center, true, SystemField::Date,
                    QStringLiteral("Data: ")},
                   {razaoSocial, Align::Center, false, SystemField::PageNumber, QStringLiteral("Folha: ")},
                   {rotuloPeriodo, Align::Center}};
    t.tracoAcimaDosTitulos = true;
    t.colunas = {{QStringLiteral("UF"), 12}, {QStringLiteral("CFOP"), 18},
                 {QStringLiteral("Vlr. Contábil"), 32, Align::Right}, {QStringLiteral("BC Icms"), 32, Align::Right},
                 {QStringLiteral("Icms"), 32, Align::Right}, {QStringLiteral("Isentas"), 32, Align::Right},
                 {QStringLiteral("Outras"), 32, Align::Right}};
    for (const LinhaUFCFOP &l : linhas)
        t.linhas.push_back({l.uf, l.cfop, ValorSemMilhar(l.contabil), ValorSemMilhar(l.base), ValorSemMilhar(l.icms),
                            ValorSemMilhar(l.isentas), ValorSemMilhar(l.outras)});
    return ImprimirTabela(t);
}

platform::Result<std::vector<LinhaRetencao>> ConsultarRetencoes(platform::db::Query &consulta,
                                                                const QString &pastaExercicio,
                                                                const QString &codigoEmpresa,
                                                                const PeriodoListagem &periodo)
{
    auto arquivo = ArquivoNaConsulta(QStringLiteral("SERV"), codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    const QString a = QStringLiteral("SERV");
    QStringList colunas;
    for (const QString &c : {QString(cpp_::Dia_Mes), QString(cpp_::Especie), QString(cpp_::Serie), QString(cpp_::Nota),
                             QString(cpp_::NotaA), QString(cpp_::UF), QString(cpp_::IMPFONTE),
                             QString(cpp_::VlrRetidoCSSL), QString(cpp_::VlrRetidoCofins), QString(cpp_::VlrRetidoPis),
                             QString(cpp_::VlrRetidoInss), QString(cpp_::Valor_Contabil)})
        colunas << campoLp(a, c);
    const QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                        + *arquivo + QStringLiteral(" SERV WHERE (SERV.Data >= :DataInicial) AND (SERV.Data <= :DataFinal)");
    if (auto s = AbrirConsulta(consulta, pastaExercicio, sql, parametrosPeriodo(periodo)); !s)
        return s.error();
    std::vector<LinhaRetencao> linhas;
    auto s = LerLinhas(consulta, [&] {
        const auto moeda = [&](int i) { return consulta.field(i).isNull() ? Currency() : consulta.field(i).asCurrency(); };
        linhas.push_back({consulta.field(0).asString(), consulta.field(1).asString(), consulta.field(2).asString(),
                          consulta.field(3).asString(), consulta.field(4).asString(), consulta.field(5).asString(),
                          moeda(11), moeda(6), moeda(7), moeda(8), moeda(9), moeda(10)});
    });
    if (!s)
        return s.error();
    return linhas;
}

platform::report::Document ImprimirMapaRetencoes(const std::vector<LinhaRetencao> &linhas, const QString &razaoSocial,
                                                 const QString &rotuloPeriodo, const QDateTime &agora,
                                                const QString &escritorio)
{
    TabelaImpressa t;
    t.titulo = QStringLiteral("Controle de Retenção de Impostos Federais");
    // Carta em retrato: as doze colunas cabem nos 196 mm entre as margens.
    t.papel = platform::report::Paper::Letter;
    t.fonte = 7;
    t.agora = agora;
    t.escritorio = escritorio;
    t.cabecalho = cabecalhoPeriodo(QStringLiteral("MAPA PARA CONTROLE DE RETENÇÃO DE IMPOSTOS FEDERAIS"), razaoSocial,
                                   rotuloPeriodo);
    t.cabecalho[2].prefixoSistema = QStringLiteral("Pág. ");
    // "Dados NF": espécie, série, nota, nota final e UF debaixo de um título só.
    t.colunas = {{QStringLiteral("Dia/Mês"), 11},
                 {QStringLiteral("Dados NF"), 14},
                 {QString(), 7},
                 {QString(), 16},
                 {QString(), 16},
                 {QString(), 6},
                 {QStringLiteral("Valor Contábil"), 22, Align::Right},
                 {QStringLiteral("I. Renda"), 20, Align::Right},
                 {QStringLiteral("Contrib. Social"), 20, Align::Right},
                 {QStringLiteral("Cofins"), 20, Align::Right},
                 {QStringLiteral("Pis"), 20, Align::Right},
                 {QStringLiteral("Inss"), 20, Align::Right}};
    LinhaRetencao soma;
    for (const LinhaRetencao &l : linhas) {
        t.linhas.push_back({l.diaMes, l.especie, l.serie, l.nota, l.notaA, l.uf, Valor(l.contabil), Valor(l.irrf),
                            Valor(l.csll), Valor(l.cofins), Valor(l.pis), Valor(l.inss)});
        soma.contabil += l.contabil;
        soma.irrf += l.irrf;
        soma.csll += l.csll;
        soma.cofins += l.cofins;
        soma.pis += l.pis;
        soma.inss += l.inss;
    }
    t.rotuloTotais = QStringLiteral("TOTAIS:");
    // Os totais com a máscara "0.00", sem pontos de milhar.
    t.totais = {QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                ValorSemMilhar(soma.contabil),
                ValorSemMilhar(soma.irrf),
                ValorSemMilhar(soma.csll),
                ValorSemMilhar(soma.cofins),
                ValorSemMilhar(soma.pis),
                ValorSemMilhar(soma.inss)};
    return ImprimirTabela(t);
}

} // namespace fiscal::relatorios
