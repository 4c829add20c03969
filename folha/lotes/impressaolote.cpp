#include "folha/lotes/impressaolote.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/movimento/aberturafolha.h"
#include "folha/movimento/adiantamento.h"
#include "folha/listas/reciboautonomo.h"
#include "folha/movimento/impressaosemanal.h"
#include "platform/errors/logfailure.h"

#include <QDate>
#include <QDir>

namespace folha::lotes {

namespace cf = folha::campos;
using platform::Status;
using platform::db::Table;

QString TituloImpressao(ImpressaoLote tipo)
{
    switch (tipo) {
    case ImpressaoLote::FolhaProLabore:
        return QStringLiteral("FOLHA DE PRO-LABORE");
    case ImpressaoLote::FolhaAutonomos:
        return QStringLiteral("FOLHA DE AUTONÔMOS");
    case ImpressaoLote::FolhaAdiantamento:
        return QStringLiteral("FOLHA DE ADIANTAMENTO DE SALÁRIOS");
    case ImpressaoLote::ReciboProLabore:
        return QStringLiteral("Recibo de Pro-Labore");
    case ImpressaoLote::ReciboAutonomos:
        return QStringLiteral("Recibo de Pagamento de Autonômo");
    }
    return {};
}

QString MensagemSemTabelasEmpresa(const QString &razaoSocial)
{
    return QStringLiteral("Empresa: ") + razaoSocial
           + QStringLiteral("\r  Primeiramente, crie os bancos de dados desta empresa,  \r  através do Cadastro de "
                            "Empregadores.");
}

namespace {

/// O filtro do relatório numa tabela dos módulos; o anterior volta no fim.
class FiltroImpressao {
public:
    explicit FiltroImpressao(Table &t) : m_t(t), m_filtro(t.filter()), m_ligado(t.isFiltered()) {}
    ~FiltroImpressao()
    {
        platform::logFailure(m_t.setFilterCallback({}), u"Lote: filtro do relatório");
        platform::logFailure(m_t.setFilter(m_filtro), u"Lote: filtro do relatório");
        platform::logFailure(m_t.setFiltered(m_ligado), u"Lote: filtro do relatório");
    }
    FiltroImpressao(const FiltroImpressao &) = delete;
    FiltroImpressao &operator=(const FiltroImpressao &) = delete;
    Status aplicar(std::function<bool(platform::db::Dataset &)> aceitar)
    {
        if (Status s = m_t.setFilter(QString()); !s)
            return s;
        if (Status s = m_t.setFilterCallback(std::move(aceitar)); !s)
            return s;
        return m_t.setFiltered(true);
    }

private:
    Table &m_t;
    QString m_filtro;
    bool m_ligado;
};

/// A pasta da empresa e o arquivo "Paga" dela existem (nomes sem diferença de caixa).
bool TabelasDaEmpresaCriadas(const QString &pastaDados, const QString &codigo)
{
    const QDir pasta(QDir(pastaDados).filePath(codigo));
    if (pastaDados.isEmpty() || !pasta.exists())
        return false;
    const auto nome = common::tabelas::NomeArquivoEmpresa(u"Paga", codigo);
    if (!nome)
        return false;
    for (const QString &arquivo : pasta.entryList(QDir::Files))
        if (arquivo.compare(*nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

platform::Result<QStringList> ImprimirEmpresa(movimento::ModulosCorrida &m, const QString &codigo,
                                              const QString &competencia, ImpressaoLote tipo,
                                              const OpcoesImpressaoLote &opcoes, const ImprimirRelatorio &imprimir)
{
    if (Status s = movimento::PosicionarEmpresa(m, codigo); !s)
        return s.error();
    const QString razao = m.dm1.Empresas.field(cf::Razao_Social).asString();
    const bool recibo = tipo == ImpressaoLote::ReciboProLabore || tipo == ImpressaoLote::ReciboAutonomos;
    if (recibo && !TabelasDaEmpresaCriadas(m.pastaDados, codigo))
        return platform::makeError(MensagemSemTabelasEmpresa(razao));
    // Os recibos: as linhas de data dentro do mês da competência.
    const QDate inicio = QDate::fromString(QStringLiteral("01/") + competencia, QStringLiteral("dd/MM/yy"))
                             .addYears(competencia.mid(3).toInt() < 50 ? 100 : 0);
    if (tipo == ImpressaoLote::ReciboAutonomos) {
        auto servicos = listas::ServicosAutonomosDoMes(m.dm1.Empresas.session(), m.pastaDados, codigo, inicio);
        if (!servicos)
            return servicos.error();
        QStringList nomes;
        for (const listas::ServicoAutonomo &s : *servicos)
            nomes << s.nome;
        if (servicos->empty())
            return nomes;
        platform::db::Table &e = m.dm1.Empresas;
        listas::EmpresaRecibo empresa;
        empresa.razaoSocial = razao;
        empresa.cnpj = e.field(cf::CGC_MF).asString();
        empresa.municipio = e.field(cf::Municipio).asString();
        empresa.assinaturaEmpresa = opcoes.assinaturaEmpresaRpa;
        if (Status s = imprimir(listas::RecibosAutonomos(empresa, *servicos), TituloImpressao(tipo)); !s)
            return s.error();
        return nomes;
    }
    const movimento::AberturaFolha abertura =
        tipo == ImpressaoLote::FolhaAutonomos      ? movimento::AberturaFolha::Autonomos
        : tipo == ImpressaoLote::FolhaAdiantamento ? movimento::AberturaFolha::Adiantamento
                                                   : movimento::AberturaFolha::ProLabore;
    if (Status s = movimento::AbrirTabelasFolha(abertura, m.dm1, m.dm2, m.abertura); !s)
        return s.error();
    if (tipo == ImpressaoLote::FolhaAdiantamento) {
        auto linhas = movimento::LerAdiantamento(m.dm2.Adiantamento, competencia);
        if (!linhas)
            return linhas.error();
        const auto e = movimento::LerEmpresa(m.dm1.Empresas);
        if (Status s =
                imprimir(movimento::DocumentoAdiantamento(e.razaoSocial, e.endereco + QStringLiteral(", ") + e.numero,
                                                          e.cnpj, e.municipio, competencia, *linhas),
                         TituloImpressao(tipo));
            !s)
            return s.error();
        return QStringList{QString::number(linhas->size())};
    }
    const bool autonomos = tipo == ImpressaoLote::FolhaAutonomos;
    Table &folha = autonomos ? m.dm2.ServAuton : m.dm2.ProLabore;
    FiltroImpressao filtro(folha);
    Status aplicado;
    if (tipo == ImpressaoLote::ReciboProLabore) {
        const QDate fim = inicio.addMonths(1).addDays(-1);
        aplicado = filtro.aplicar([inicio, fim](platform::db::Dataset &d) {
            const QDate data = d.field(cf::Data).asDate();
            return data.isValid() && data >= inicio && data <= fim;
        });
    } else {
        aplicado = filtro.aplicar([competencia](platform::db::Dataset &d) {
            return d.field(cf::Competencia_SemAcento).asString().trimmed() == competencia;
        });
    }
    if (!aplicado)
        return aplicado.error();
    QStringList nomes;
    for (Status s = folha.first(); s && !folha.eof() && !folha.isEmpty(); s = folha.next())
        nomes << folha.field(cf::Nome).asString();
    const platform::report::Document doc =
        tipo == ImpressaoLote::ReciboProLabore
            ? movimento::DocumentoRecibosProLabore(folha, m.dm2.Socios, m.dm1.Empresas, 2)
            : movimento::DocumentoFolhaPessoas(autonomos ? movimento::FolhaPessoas::Autonomos
                                                         : movimento::FolhaPessoas::ProLabore,
                                               folha, m.dm1.Empresas, opcoes.escritorio, competencia);
    if (Status s = imprimir(doc, TituloImpressao(tipo)); !s)
        return s.error();
    return nomes;
}

} // namespace

ResultadoLote LoteImpressao(movimento::ModulosCorrida &m, const QStringList &linhas, const QString &competencia,
                            ImpressaoLote tipo, const OpcoesImpressaoLote &opcoes, const ImprimirRelatorio &imprimir,
                            const AndamentoLote &andamento)
{
    const QString atual = m.dm1.Empresas.isActive() && !m.dm1.Empresas.isEmpty()
                              ? m.dm1.Empresas.field(cf::Codigo).asString()
                              : QString();
    const auto existe = [&](const QString &codigo) {
        Table &empresas = m.dm1.Empresas;
        if (!empresas.isActive() && !empresas.open().ok())
            return false;
        const auto achou = empresas.locate(cf::Codigo, {codigo});
        return achou.ok() && *achou;
    };
    ResultadoLote r = ParaCadaEmpresa(
        linhas, existe,
        [&](const QString &codigo) { return ImprimirEmpresa(m, codigo, competencia, tipo, opcoes, imprimir); },
        QStringLiteral("Erro na impressão:"), andamento);
    if (!atual.isEmpty())
        platform::logFailure(movimento::PosicionarEmpresa(m, atual), u"Lote: volta à empresa atual");
    return r;
}

} // namespace folha::lotes
