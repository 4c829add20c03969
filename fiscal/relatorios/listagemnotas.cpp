// A listagem das notas fiscais de entradas ou de saídas por período e parceiro.
#include "fiscal/relatorios/listagemnotas.h"

#include "fiscal/relatorios/consultafiscal.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::relatorios {

namespace cpl = fiscal::campos;

QString ConferirDatasListagem(const FiltroListagemNotas &f, int *campoInvalido)
{
    if (!LerData(f.dataInicial).isValid()) {
        if (campoInvalido)
            *campoInvalido = 1;
        return QStringLiteral("Data inicial inválida.");
    }
    if (!LerData(f.dataFinal).isValid()) {
        if (campoInvalido)
            *campoInvalido = 2;
        return QStringLiteral("Data final inválida.");
    }
    if (campoInvalido)
        *campoInvalido = 0;
    return {};
}

QString MensagemListagemVazia() { return QStringLiteral("Não existe registros com o filtro informado."); }

QString LinhaFiltroListagem(const FiltroListagemNotas &f, const QString &exercicio)
{
    QString linha = QStringLiteral("Período de ") + f.dataInicial + QStringLiteral(" a ") + f.dataFinal;
    if (!f.cnpj.isEmpty())
        linha += QStringLiteral(" - CNPJ: ") + f.cnpj;
    return linha + QStringLiteral(" - Exerc.: ") + exercicio;
}

QString TituloListagem(bool saidas)
{
    return saidas ? QStringLiteral("LISTAGEM DE NFs DE SAÍDAS") : QStringLiteral("LISTAGEM DE NFs DE ENTRADAS");
}

QString NomeJpgListagem(const QString &dataFinal) { return QString(dataFinal).remove(u'/'); }

platform::Result<std::vector<NotaListada>> ConsultarNotasListagem(platform::db::Query &consulta,
                                                                  const QString &pastaExercicio,
                                                                  const QString &codigoEmpresa,
                                                                  const FiltroListagemNotas &f)
{
    const QDate inicio = LerData(f.dataInicial);
    const QDate fim = LerData(f.dataFinal);
    if (!inicio.isValid() || !fim.isValid())
        return platform::makeError(ConferirDatasListagem(f));
    auto arquivo = ArquivoNaConsulta(f.saidas ? QStringLiteral("SAID") : QStringLiteral("ENTR"), codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    const QString especie = QStringLiteral("\"") + cpl::Especie + u'"';
    QString sql = QStringLiteral("SELECT * FROM ") + *arquivo
                  + QStringLiteral(" TABELA WHERE (Data >= :DataInicial) AND (Data <= :DataFinal)");
    QVariantMap parametros{{QStringLiteral("DataInicial"), inicio}, {QStringLiteral("DataFinal"), fim}};
    if (!f.cnpj.isEmpty()) {
        sql += QStringLiteral(" AND (CGCCPF = :Cnpj)");
        parametros.insert(QStringLiteral("Cnpj"), f.cnpj);
    }
    if (f.porEspecie)
        sql += QStringLiteral(" ORDER BY ") + especie + QStringLiteral(", Data");
    else
        sql += QStringLiteral(" ORDER BY Data, ") + especie;
    if (auto s = AbrirConsulta(consulta, pastaExercicio, sql, parametros); !s)
        return s.error();
    std::vector<NotaListada> notas;
    auto s = LerLinhas(consulta, [&] {
        notas.push_back({TextoDaLinha(consulta, cpl::Dia_Mes), TextoDaLinha(consulta, cpl::CGCCPF),
                         TextoDaLinha(consulta, cpl::Razao_Social), TextoDaLinha(consulta, cpl::CFOP),
                         TextoDaLinha(consulta, cpl::Especie), TextoDaLinha(consulta, cpl::Nota),
                         MoedaDaLinha(consulta, cpl::Valor_Contabil)});
    });
    if (!s)
        return s.error();
    return notas;
}

platform::report::Document ImprimirListagemNotas(const std::vector<NotaListada> &notas, bool saidas,
                                                 const QString &linhaFiltro, const QDateTime &agora,
                                                 const QString &escritorio)
{
    TabelaImpressa t;
    t.titulo = QStringLiteral("Listagem de Notas Fiscais");
    t.margemEsquerda = t.margemTopo = t.margemDireita = t.margemBase = 5;
    t.fonte = 7.5;
    t.agora = agora;
    t.escritorio = escritorio;
    t.cabecalho = {{QString(), Align::Left, false, platform::report::SystemField::DateTime, QStringLiteral("Data/Hora: ")},
                   {TituloListagem(saidas), Align::Center, true, platform::report::SystemField::PageNumber,
                    QStringLiteral("Folha: ")},
                   {linhaFiltro, Align::Center}};
    t.colunas = {{QStringLiteral("Dia/Mês"), 14}, {QStringLiteral("CNPJ/CPF"), 34}, {QStringLiteral("Razão Social"), 62},
                 {QStringLiteral("CFOP"), 12}, {QStringLiteral("Valor Contábil"), 28, Align::Right},
                 {QStringLiteral("Espécie"), 16}, {QStringLiteral("Nota"), 34}};
    Currency total;
    for (const NotaListada &n : notas) {
        t.linhas.push_back(
            {n.diaMes, FormatarCnpjCpf(n.cnpj), n.razaoSocial, n.cfop, ValorSemMilhar(n.valorContabil), n.especie, n.nota});
        total += n.valorContabil;
    }
    t.rotuloTotais = QStringLiteral("Total:");
    t.totais = {QString(), QString(), QString(), QString(), ValorSemMilhar(total)};
    return ImprimirTabela(t);
}

} // namespace fiscal::relatorios
