// Abertura das tabelas da folha, com criação das tabelas da empresa e nova
// tentativa depois de refazer os índices.
#include "folha/tabelas/abrirtabela.h"

#include "common/tabelas/nomearquivo.h"
#include "common/tabelas/reparotabela.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"

#include <QDir>

namespace folha::tabelas {

using platform::Status;


AberturaTabelas::AberturaTabelas(common::Interacao &ui, CriacaoTabelas &criacao, PastasFolha pastas,
                                 std::function<EmpresaFolha()> empresaAtual, std::function<Status()> ativarTabelas)
    : m_ui(ui), m_criacao(criacao), m_pastas(std::move(pastas)), m_empresaAtual(std::move(empresaAtual)),
      m_ativarTabelas(std::move(ativarTabelas))
{
}

QString AberturaTabelas::TextoDiagnostico(const QString &pasta, const QString &arquivo, const PedidoAbertura &pedido,
                                          const QString &mensagem)
{
    return QStringLiteral("Alias: ") + pasta + QStringLiteral("\rTabela: ") + QDir(pasta).filePath(arquivo)
           + QStringLiteral("\rÍndice: ") + pedido.indice + QStringLiteral("\rFiltro: ") + pedido.filtro
           + QStringLiteral("\rMensagem para suporte: \r") + mensagem;
}

Status AberturaTabelas::apontarEAbrir(const PedidoAbertura &pedido, const QString &pasta, const QString &arquivo)
{
    platform::db::Table &t = *pedido.tabela;
    if (t.databaseName() != pasta || t.tableName().compare(arquivo, Qt::CaseInsensitive) != 0 || !t.isActive()) {
        t.close();
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        if (Status s = t.open(); !s)
            return s;
    }
    if (!pedido.filtro.isEmpty() && pedido.filtro != t.filter())
        if (Status s = t.setFilter(pedido.filtro); !s)
            return s;
    if (Status s = t.setFiltered(!t.filter().isEmpty()); !s)
        return s;
    if (!pedido.indice.isEmpty() && pedido.indice != t.indexName())
        if (Status s = t.setIndexName(pedido.indice); !s)
            return s;
    return {};
}

Status AberturaTabelas::CriarTabelasComJanela(const EmpresaFolha &empresa)
{
    struct JanelaCriacao {
        common::Interacao &ui;
        const QString &razaoSocial;
        ~JanelaCriacao() { ui.criacaoTabelas(razaoSocial, -1); }
    } janela{m_ui, empresa.razaoSocial};
    m_ui.criacaoTabelas(empresa.razaoSocial, 0);
    m_ui.criacaoTabelas(empresa.razaoSocial, 26);
    Status s = m_criacao.CriarTabelasEmpresa(empresa.codigo);
    if (s)
        m_ui.criacaoTabelas(empresa.razaoSocial, 100);
    return s;
}

Status AberturaTabelas::criarDepoisDePerguntar(const EmpresaFolha &empresa)
{
    if (!m_ui.simCancelar(QStringLiteral("O sistema precisa criar algumas tabelas para a empresa\r")
                          + empresa.razaoSocial + QStringLiteral("\r. \rDeseja criá-las agora?")))
        return platform::db::abortError();
    // A janela da criação fica à vista enquanto as tabelas são criadas, e some
    // também quando a criação falha.
    if (const Status criadas = CriarTabelasComJanela(empresa); !criadas) {
        if (!platform::db::isSilentAbort(criadas.error()))
            m_ui.mensagem(criadas.error().message);
        return platform::db::abortError();
    }
    return {};
}

Status AberturaTabelas::GarantirTabelaEmpresa(const QString &base)
{
    const EmpresaFolha empresa = m_empresaAtual ? m_empresaAtual() : EmpresaFolha{};
    auto arquivo = common::tabelas::NomeArquivoEmpresa(base, empresa.codigo);
    if (!common::tabelas::CodigoEmpresaValido(empresa.codigo))
        arquivo = platform::makeError(QStringLiteral("Código de empresa inválido: ") + empresa.codigo);
    if (!arquivo) {
        m_ui.mensagem(arquivo.error().message);
        return arquivo.error();
    }
    if (platform::db::TableFile(QDir(m_pastas.dados).filePath(empresa.codigo), *arquivo).exists())
        return {};
    return criarDepoisDePerguntar(empresa);
}

Status AberturaTabelas::AbrirTabela(const PedidoAbertura &pedido)
{
    if (!pedido.tabela)
        return platform::makeError(QStringLiteral("Tabela não informada."));
    m_ui.ampulheta(true);
    struct Cursor {
        common::Interacao &ui;
        ~Cursor() { ui.ampulheta(false); }
    } cursor{m_ui};

    const EmpresaFolha empresa = pedido.tabelaEmpresa && m_empresaAtual ? m_empresaAtual() : EmpresaFolha{};
    // O código e o nome entram no caminho: os dois são conferidos.
    auto arquivo = common::tabelas::NomeArquivoEmpresa(pedido.base, pedido.tabelaEmpresa ? empresa.codigo : QString());
    if (pedido.tabelaEmpresa && !common::tabelas::CodigoEmpresaValido(empresa.codigo))
        arquivo = platform::makeError(QStringLiteral("Código de empresa inválido: ") + empresa.codigo);
    if (!arquivo) {
        m_ui.mensagem(arquivo.error().message);
        return arquivo.error();
    }
    const QString pasta = pedido.tabelaEmpresa ? QDir(m_pastas.dados).filePath(empresa.codigo) : m_pastas.dados;

    if (pedido.tabelaEmpresa && !platform::db::TableFile(pasta, *arquivo).exists())
        if (Status s = criarDepoisDePerguntar(empresa); !s)
            return s;

    const Status primeira = apontarEAbrir(pedido, pasta, *arquivo);
    if (primeira)
        return {};
    bool repetiu = false;
    if (common::tabelas::ErroDeIndice(primeira.error())) {
        if (pedido.tabelaEmpresa)
            m_ui.informar(QStringLiteral("O sistema irá  reindexar os índices\r   da empresa selecionada apenas.  \r"
                                         "É necessário que ele esteja fechado\r     nos outros micros da rede.    \r"
                                         " Clique em OK para reindexar agora."));
        else
            m_ui.informar(QStringLiteral("O sistema irá reindexar os índices.É necessário que ele esteja fechado\r"
                                         "     nos outros micros da rede.    \r Clique em OK para reindexar agora."));
        pedido.tabela->close();
        platform::valueOrLogged(m_criacao.VerificarTabelas(pedido.tabelaEmpresa ? empresa.codigo : QString()), false,
                                u"Abertura de tabelas: reindexação");
        if (m_ativarTabelas)
            platform::logFailure(m_ativarTabelas(), u"Abertura de tabelas: reabertura das tabelas");
        repetiu = true;
    }
    if (repetiu && apontarEAbrir(pedido, pasta, *arquivo))
        return {};
    m_ui.mensagem(TextoDiagnostico(pasta, *arquivo, pedido, primeira.error().message));
    return primeira;
}

} // namespace folha::tabelas
