// Aplicação dos passos de atualização de estrutura a um arquivo de tabela.
#include "common/tabelas/passosatualizacao.h"

#include "platform/db/alterstatement.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFileInfo>

namespace common::tabelas {

using platform::Status;
using platform::db::FieldDef;
using platform::db::FieldKind;

std::span<const PassoAtualizacao> ListaDaTabela(std::span<const ListaAtualizacao> listas, const QString &nome)
{
    QString chave = nome.toUpper();
    if (!chave.endsWith(QStringLiteral(".DB")))
        chave += QStringLiteral(".DB");
    for (const ListaAtualizacao &l : listas)
        if (chave == QLatin1String(l.tabela))
            return l.lista();
    return {};
}

namespace {

/// O campo de nome exatamente `nome` (com a caixa), ou nullptr.
const FieldDef *campoDeNomeExato(const platform::db::TableDef &def, const QString &nome)
{
    for (const FieldDef &f : def.fields)
        if (f.name == nome)
            return &f;
    return nullptr;
}

/// A cláusula apaga um campo que o arquivo ainda tem.
bool apagaCampoPresente(const platform::db::AlterStatement &comando, const platform::db::TableDef &def)
{
    for (const platform::db::AlterAction &acao : comando.actions)
        if (acao.kind == platform::db::AlterAction::Kind::Drop && campoDeNomeExato(def, acao.field.name))
            return true;
    return false;
}

} // namespace

Status AplicarPassosAtualizacao(const QString &caminho, std::span<const PassoAtualizacao> lista,
                                const std::function<void(const QString &, const platform::Error &)> &falha)
{
    if (lista.empty())
        return {};
    const platform::db::TableFile arquivo(caminho);
    if (!arquivo.exists())
        return {};
    const QString nomeArquivo = QFileInfo(arquivo.path()).fileName();
    auto def = arquivo.definition();
    if (!def) {
        falha(QString::fromUtf8(lista.front().clausula), def.error());
        return {};
    }
    for (const PassoAtualizacao &passo : lista) {
        const QString campo = QString::fromUtf8(passo.campo);
        const QString clausula = QString::fromUtf8(passo.clausula);
        const FieldDef *atual = campoDeNomeExato(*def, campo);
        Status s;
        if (passo.tipo == PassoAtualizacao::Tipo::Chave) {
            // A chave de um arquivo antigo ganha os campos novos; as linhas ficam.
            const platform::db::IndexDef *chave = def->primaryKey();
            const QStringList campos = platform::db::IndexDef::splitFields(clausula);
            if (!chave || chave->fields.join(u';').compare(campos.join(u';'), Qt::CaseInsensitive) == 0)
                continue;
            platform::db::IndexDef nova = *chave;
            nova.fields = campos;
            s = arquivo.addIndex(nova);
        } else if (passo.tipo == PassoAtualizacao::Tipo::Alargar) {
            if (!atual || atual->kind != FieldKind::Text || atual->size >= passo.tamanho)
                continue;
            s = arquivo.changeField(campo, FieldDef{campo, FieldKind::Text, passo.tamanho});
            if (!s)
                return s;  // o alargamento que falha faz a abertura falhar, sem aviso
        } else if (passo.sonda == PassoAtualizacao::Sonda::TamanhoDiferente) {
            if (atual && atual->size == passo.tamanho)
                continue;
            // A lista apaga o campo e o cria de novo; aqui ele muda de tamanho e os
            // valores ficam.
            const FieldDef novo{campo, FieldKind::Text, passo.tamanho};
            s = atual ? arquivo.changeField(campo, novo) : arquivo.addField(novo);
        } else {
            auto comando = platform::db::parseAlterStatement(QStringLiteral("ALTER TABLE \"") + nomeArquivo
                                                             + QStringLiteral("\" ") + clausula);
            if (!comando) {
                s = comando.error();
            } else {
                if (passo.sonda == PassoAtualizacao::Sonda::CampoApagado ? !apagaCampoPresente(*comando, *def)
                                                                          : atual != nullptr)
                    continue;
                // Só o que falta: um campo da cláusula que o arquivo já tem não a faz falhar.
                std::erase_if(comando->actions, [&](const platform::db::AlterAction &acao) {
                    const bool existe = campoDeNomeExato(*def, acao.field.name) != nullptr;
                    return acao.kind == platform::db::AlterAction::Kind::Add ? existe : !existe;
                });
                s = platform::db::applyAlterStatement(arquivo.path(), *comando);
            }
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

AtualizadorEstrutura::AtualizadorEstrutura(platform::db::Session &sessao, common::Interacao &ui,
                                           std::span<const ListaAtualizacao> listas, TextoDaFalha textoFalha,
                                           std::function<bool()> empresasAberta)
    : m_sessao(sessao), m_ui(ui), m_listas(listas), m_textoFalha(textoFalha),
      m_empresasAberta(std::move(empresasAberta))
{
}

Status AtualizadorEstrutura::VerificarAlteracoesEstrutura(platform::db::Table &tabela, const QString &nomeCatalogo)
{
    if (ListaDaTabela(m_listas, nomeCatalogo).empty())
        return {};
    auto caminho = m_sessao.tablePath(tabela.databaseName(), tabela.tableName());
    if (!caminho)
        return {};  // a abertura que segue relata o erro
    return AtualizarArquivo(*caminho, nomeCatalogo);
}

Status AtualizadorEstrutura::AtualizarArquivo(const QString &caminho, const QString &nomeCatalogo)
{
    const auto lista = ListaDaTabela(m_listas, nomeCatalogo);
    if (lista.empty())
        return {};
    const QString nomeArquivo = QFileInfo(platform::db::TableFile(caminho).path()).fileName();
    return AplicarPassosAtualizacao(caminho, lista, [&](const QString &clausula, const platform::Error &e) {
        m_ui.informar(m_textoFalha(m_empresasAberta && m_empresasAberta(), nomeArquivo, clausula, e.message));
    });
}

} // namespace common::tabelas
