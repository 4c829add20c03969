// Atualização da estrutura dos arquivos de tabela antigos, passo a passo.
#include "fiscal/tabelas/atualizacaoestrutura.h"

#include "platform/db/alterstatement.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFileInfo>

namespace fiscal::tabelas {

extern const ListaAtualizacao kListasAtualizacao[];
extern const std::size_t kQuantidadeListasAtualizacao;

using platform::Status;
using platform::db::FieldDef;
using platform::db::FieldKind;

std::span<const ListaAtualizacao> ListasAtualizacao()
{
    return {kListasAtualizacao, kQuantidadeListasAtualizacao};
}

std::span<const PassoAtualizacao> ListaDaTabela(const QString &nome)
{
    QString chave = nome.toUpper();
    if (!chave.endsWith(QStringLiteral(".DB")))
        chave += QStringLiteral(".DB");
    for (const ListaAtualizacao &l : ListasAtualizacao())
        if (chave == QLatin1String(l.tabela))
            return l.lista();
    return {};
}

namespace {

/// O campo de nome exatamente `nome` (com a caixa), ou nullptr.
const FieldDef *campoExato(const platform::db::TableDef &def, const QString &nome)
{
    for (const FieldDef &f : def.fields)
        if (f.name == nome)
            return &f;
    return nullptr;
}

} // namespace

AtualizacaoEstrutura::AtualizacaoEstrutura(platform::db::Session &sessao, common::Interacao &ui,
                                           std::function<bool()> empresasAberta)
    : m_sessao(sessao), m_ui(ui), m_empresasAberta(std::move(empresasAberta))
{
}

QString AtualizacaoEstrutura::TextoFalha(bool empresasAberta, const QString &tabela, const QString &clausula,
                                         const QString &mensagem)
{
    const QString inicio = empresasAberta ? QStringLiteral("ERRO NA ATUALIZAÇÃO DA ESTRUTURA DE UMA TABELA")
                                          : QStringLiteral("REESTRUTURAÇÃO DE TABELA NÃO REALIZADA");
    return inicio + QStringLiteral("\rInformações sobre a tabela: \r\rTabela: ") + tabela + QStringLiteral("\rCampos: ")
           + clausula + QStringLiteral("\r\rMensagem para suporte: ") + mensagem;
}

Status AtualizacaoEstrutura::VerificarAlteracoesEstrutura(platform::db::Table &tabela, const QString &nomeCatalogo)
{
    if (ListaDaTabela(nomeCatalogo).empty())
        return {};
    auto caminho = m_sessao.tablePath(tabela.databaseName(), tabela.tableName());
    if (!caminho)
        return {};  // a abertura que segue relata o erro
    return AtualizarArquivo(*caminho, nomeCatalogo);
}

Status AtualizacaoEstrutura::AtualizarArquivo(const QString &caminho, const QString &nomeCatalogo)
{
    const auto lista = ListaDaTabela(nomeCatalogo);
    if (lista.empty())
        return {};
    const platform::db::TableFile arquivo(caminho);
    if (!arquivo.exists())
        return {};
    const QString nomeArquivo = QFileInfo(arquivo.path()).fileName();
    auto falha = [&](const QString &clausula, const platform::Error &e) {
        m_ui.informar(TextoFalha(m_empresasAberta && m_empresasAberta(), nomeArquivo, clausula, e.message));
    };
    auto def = arquivo.definition();
    if (!def) {
        falha(QString::fromUtf8(lista.front().clausula), def.error());
        return {};
    }
    for (const PassoAtualizacao &passo : lista) {
        const QString campo = QString::fromUtf8(passo.campo);
        const QString clausula = QString::fromUtf8(passo.clausula);
        const FieldDef *atual = campoExato(*def, campo);
        Status s;
        if (passo.tipo == PassoAtualizacao::Tipo::Alargar) {
            if (!atual || atual->kind != FieldKind::Text || atual->size >= passo.tamanho)
                continue;
            s = arquivo.changeField(campo, FieldDef{campo, FieldKind::Text, passo.tamanho});
            if (!s)
                return s;  // o alargamento que falha faz a abertura falhar
        } else if (passo.sonda == PassoAtualizacao::Sonda::TamanhoDiferente) {
            if (atual && atual->size == passo.tamanho)
                continue;
            // A lista apaga o campo e o cria de novo; aqui ele muda de tamanho e os
            // valores ficam.
            const FieldDef novo{campo, FieldKind::Text, passo.tamanho};
            s = atual ? arquivo.changeField(campo, novo) : arquivo.addField(novo);
        } else {
            if (atual)
                continue;
            auto comando = platform::db::parseAlterStatement(QStringLiteral("ALTER TABLE \"") + nomeArquivo
                                                             + QStringLiteral("\" ") + clausula);
            s = comando ? platform::db::applyAlterStatement(arquivo.path(), *comando) : Status(comando.error());
        }
        if (!s) {
            falha(clausula, s.error());
            continue;
        }
        if (auto relida = arquivo.definition(); relida)
            def = std::move(relida);
    }
    return {};
}

} // namespace fiscal::tabelas
