// Criação e verificação dos arquivos de tabela da folha a partir do catálogo.
#include "folha/tabelas/criacaotabelas.h"

#include "common/tabelas/cargareferencia.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/codigoservico.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "common/tabelas/veznapasta.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace folha::tabelas {

using common::tabelas::DefTabela;
using common::tabelas::EscopoTabela;
using common::tabelas::GrupoTabela;
using platform::Result;
using platform::Status;
using platform::db::abortError;

CriacaoTabelas::CriacaoTabelas(common::Interacao &ui, PastasFolha pastas, GanchosCriacao ganchos)
    : m_ui(ui), m_pastas(std::move(pastas)), m_ganchos(std::move(ganchos))
{
}

QString CriacaoTabelas::TextoErroCriacao(const QString &caminho, const QString &mensagem)
{
    return common::tabelas::TextoErroCriacao(caminho, mensagem);
}

QString CriacaoTabelas::TextoErroIndice(const QString &caminho, const QString &mensagem)
{
    return common::tabelas::TextoErroIndice(caminho, mensagem);
}

void CriacaoTabelas::CarregarEstrutura(const QString &nome)
{
    m_ui.mostrarTabela(nome);
    m_estrutura = {};
    if (const DefTabela *t = CarregarEstruturaFolha(nome.toStdString()))
        m_estrutura = common::tabelas::DefinicaoTabela(*t);
}

bool CriacaoTabelas::CriarTabela(const QString &caminho)
{
    const Status s = m_estrutura.fields.empty()
                         ? Status(platform::makeError(QStringLiteral("A tabela não tem campos declarados.")))
                         : platform::db::TableFile(caminho).create(m_estrutura);
    if (!s) {
        m_ui.informar(TextoErroCriacao(caminho, s.error().message));
        return false;
    }
    return true;
}

void CriacaoTabelas::CriarIndice(const QString &caminho)
{
    if (const auto falha = common::tabelas::AcrescentarIndices(caminho, m_estrutura.indexes))
        m_ui.informar(*falha);
}

Result<bool> CriacaoTabelas::VerificarTabelas(const QString &codigo, const std::function<void()> &fecharAntes)
{
    if (!codigo.isEmpty() && !common::tabelas::CodigoEmpresaValido(codigo))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigo,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    const bool sistema = codigo.isEmpty();
    const QString pasta = sistema ? m_pastas.dados : QDir(m_pastas.dados).filePath(codigo);
    const QString empresaAntes = m_ganchos.empresaAtual ? m_ganchos.empresaAtual() : QString();

    // Esconde o andamento e volta à empresa de antes em qualquer saída.
    struct Restaurar {
        common::Interacao &ui;
        const GanchosCriacao &ganchos;
        QString codigo;
        ~Restaurar()
        {
            ui.andamento(0, -1);
            if (ganchos.posicionarEmpresa)
                ganchos.posicionarEmpresa(codigo);
        }
    } restaurar{m_ui, m_ganchos, empresaAntes};

    if (!platform::settings::makeFolder(m_pastas.instalacao) || !platform::settings::makeFolder(pasta))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta ") + pasta);
    // Outro programa que cria as tabelas desta pasta ao mesmo tempo termina antes.
    const auto vez = common::tabelas::VezNaPasta::esperar(m_pastas.dados, m_ui);
    if (!vez)
        return vez.error();
    if (fecharAntes)
        fecharAntes();
    if (m_ganchos.desconectar)
        m_ganchos.desconectar();
    m_ui.andamento(1, 200);
    int passo = 1;
    for (const DefTabela &t : CatalogoFolha()) {
        if (t.tem(common::tabelas::ForaDaVerificacao))
            continue;
        if (!sistema && t.escopo != EscopoTabela::Empresa)
            continue;
        QString caminho;
        switch (t.escopo) {
        case EscopoTabela::Instalacao:
            caminho = QDir(m_pastas.instalacao).filePath(QString::fromUtf8(t.nome));
            break;
        case EscopoTabela::Sistema: {
            const QString &destino = t.tem(common::tabelas::PastaFixa) ? m_pastas.fixa : m_pastas.dados;
            if (!platform::settings::makeFolder(destino))
                return platform::makeError(QStringLiteral("Não foi possível criar a pasta ") + destino);
            caminho = QDir(destino).filePath(QString::fromUtf8(t.nome));
            break;
        }
        case EscopoTabela::Empresa: {
            auto nome = common::tabelas::NomeArquivoEmpresa(common::tabelas::PrefixoTabela(t), codigo);
            if (!nome)
                return nome.error();
            caminho = QDir(pasta).filePath(*nome);
            break;
        }
        }
        CarregarEstrutura(QString::fromUtf8(t.nome));
        if (platform::db::TableFile(caminho).exists())
            CriarIndice(caminho);
        else
            CriarTabela(caminho);
        m_ui.andamento(std::min(++passo, 200), 200);
    }
    if (sistema) {
        platform::logFailure(SemearArquivos(), u"Criação de tabelas: linhas de ARQUIVOS.DB");
        if (Status s = CarregarDadosInstalados(); !s)
            return s.error();
    }
    m_ui.andamento(200, 200);
    if (m_ganchos.ativarTabelasSistema)
        platform::logFailure(m_ganchos.ativarTabelasSistema(), u"Criação de tabelas: reabertura das tabelas do sistema");
    return true;
}

QString CriacaoTabelas::CaminhoArquivos() const
{
    return QDir(m_pastas.instalacao).filePath(QStringLiteral("ARQUIVOS.DB"));
}

Status CriacaoTabelas::SemearArquivos()
{
    const QString caminho = CaminhoArquivos();
    if (!platform::db::TableFile(caminho).exists()) {
        CarregarEstrutura(QStringLiteral("ARQUIVOS.DB"));
        if (!platform::settings::makeFolder(m_pastas.instalacao) || !CriarTabela(caminho))
            return abortError();
    }
    platform::db::Session sessao;
    platform::db::Table arquivos(&sessao);
    arquivos.setName(QStringLiteral("Arquivos"));
    arquivos.setDatabaseName(m_pastas.instalacao);
    arquivos.setTableName(QStringLiteral("ARQUIVOS.DB"));
    if (Status s = arquivos.open(); !s)
        return s;
    if (arquivos.recordCount() > 0)
        return {};
    // As linhas que vêm com a instalação: uma por tabela de empresa, com um índice do
    // seu modelo.
    for (const DefTabela &t : CatalogoFolha()) {
        if (t.escopo != EscopoTabela::Empresa || t.tem(common::tabelas::ForaDaVerificacao))
            continue;
        QString indice, camposIndice;
        for (const common::tabelas::DefIndice &i : t.listaIndices())
            if (!i.primario()) {
                indice = QString::fromUtf8(i.nome);
                camposIndice = QString::fromUtf8(i.campos);
                break;
            }
        if (Status s = arquivos.append(); !s)
            return s;
        arquivos.field(folha::campos::Arquivo).setAsString(common::tabelas::PrefixoTabela(t));
        arquivos.field(folha::campos::Indice).setAsString(indice);
        arquivos.field(folha::campos::Campo_Indice).setAsString(camposIndice);
        if (Status s = arquivos.post(); !s)
            return s;
    }
    return {};
}

Status CriacaoTabelas::CarregarReferenciasComuns()
{
    static constexpr std::pair<const char16_t *, const char16_t *> kReferencias[] = {
        {u"TABUF.DB", u"ufs.tsv"}, {u"TB7MUNIC.DB", u"municipios.tsv"}, {u"MUNIC.DB", u"municipios.tsv"}};
    platform::db::Session sessao;
    for (const auto &[tabela, arquivo] : kReferencias) {
        const QString caminho = platform::db::tablePath(m_pastas.dados, QString::fromUtf16(tabela));
        if (!QFileInfo::exists(caminho))
            continue;
        auto linhas = common::tabelas::ReferenciaComum(QString::fromUtf16(arquivo));
        if (!linhas)
            return linhas.error();
        if (auto carga = common::tabelas::CarregarReferencia(sessao, caminho, *linhas); !carga)
            return carga.error();
    }
    return {};
}

Status CriacaoTabelas::CarregarDadosInstalados()
{
    const auto vez = common::tabelas::VezNaPasta::esperar(m_pastas.dados, m_ui);
    if (!vez) {
        m_ui.informar(vez.error().message);
        return vez.error();
    }
    if (Status s = CarregarReferenciasComuns(); !s) {
        m_ui.informar(QStringLiteral("Erro na carga das tabelas de referência: ") + s.error().text());
        return s;
    }
    if (!m_ganchos.carregarDadosInstalados)
        return {};
    const Status s = m_ganchos.carregarDadosInstalados(m_ui);
    if (!s)
        m_ui.informar(QStringLiteral("Erro na carga dos dados padrão do sistema: ") + s.error().text());
    return s;
}

Status CriacaoTabelas::CriarTabelasEmpresa(const QString &codigo)
{
    if (!common::tabelas::CodigoEmpresaValido(codigo))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigo,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    const QString pasta = QDir(m_pastas.dados).filePath(codigo);
    if (!platform::settings::makeFolder(pasta))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta ") + pasta);
    if (Status s = SemearArquivos(); !s)
        return s;

    // As tabelas que ARQUIVOS.DB lista, lidas antes de criar qualquer uma.
    QStringList bases;
    {
        platform::db::Session sessao;
        platform::db::Table arquivos(&sessao);
        arquivos.setName(QStringLiteral("Arquivos"));
        arquivos.setDatabaseName(m_pastas.instalacao);
        arquivos.setTableName(QStringLiteral("ARQUIVOS.DB"));
        if (Status s = arquivos.open(); !s)
            return s;
        for (Status s = arquivos.first(); s && !arquivos.eof(); s = arquivos.next())
            bases << arquivos.field(folha::campos::Arquivo).asString().trimmed();
    }
    for (const QString &base : bases) {
        auto nome = common::tabelas::NomeArquivoEmpresa(base, codigo);
        auto nomeModelo = common::tabelas::NomeArquivoEmpresa(base, QString());
        if (!nome || !nomeModelo) {
            m_ui.informar(TextoErroCriacao(QDir(pasta).filePath(base + codigo + QStringLiteral(".DB")),
                                           (nome ? nomeModelo : nome).error().message));
            return abortError();
        }
        const QString caminho = QDir(pasta).filePath(*nome);
        if (platform::db::TableFile(caminho).exists())
            continue;
        // O modelo da pasta de dados dá os campos e os índices. Um modelo que falta é
        // criado antes pelo catálogo, como a verificação do sistema o criaria.
        const platform::db::TableFile modelo(m_pastas.dados, *nomeModelo);
        if (!modelo.exists()) {
            CarregarEstrutura(*nomeModelo);
            if (m_estrutura.fields.empty()) {
                m_ui.informar(TextoErroCriacao(modelo.path(), QStringLiteral("Tabela modelo não encontrada.")));
                return abortError();
            }
            if (!CriarTabela(modelo.path()))
                return abortError();
        }
        auto definicao = modelo.definition();
        if (!definicao) {
            m_ui.informar(TextoErroCriacao(caminho, definicao.error().message));
            return abortError();
        }
        m_ui.mostrarTabela(*nome);
        m_estrutura = *definicao;
        if (!CriarTabela(caminho))
            return abortError();
    }
    return {};
}

Status CriacaoTabelas::ForcarCriacaoTabela()
{
    if (!m_ui.simCancelar(QStringLiteral("Esta opção deve ser utilizada somente sob a orientação\rde um consultor da Vorn "
                                       "Redidudadad. Deve-se realizar\rum backup em uma mídia nova antes de prosseguir.\r"
                                       "Deseja continuar?")))
        return abortError();
    const auto codigoSeguranca =
        m_ui.perguntar(QStringLiteral("Pergunte ao Consultor Vorn"), QStringLiteral("Informe o código de segurança:"));
    if (!codigoSeguranca)
        return abortError();
    const bool codigoCerto = m_ganchos.conferirCodigoSeguranca
                                 ? m_ganchos.conferirCodigoSeguranca(*codigoSeguranca)
                                 : common::tabelas::ConferirCodigoServico(kSecaoSuporteFolha, *codigoSeguranca,
                                                                          QStringLiteral("Sobrescrever tabela"));
    if (!codigoCerto)
        return abortError();
    const auto escolhida = m_ui.escolherPasta(QStringLiteral("Selecione o diretório:"), m_pastas.instalacao);
    if (!escolhida || escolhida->isEmpty())
        return abortError();

    // Só as pastas do programa: instalação, dados, a fixa, ou a pasta de uma empresa
    // logo abaixo da de dados, cujo nome é o código da empresa.
    const QString pasta = QDir::cleanPath(QFileInfo(*escolhida).absoluteFilePath());
    const QString dados = QDir::cleanPath(QFileInfo(m_pastas.dados).absoluteFilePath());
    QString codigo;
    const bool pastaDoSistema = pasta == QDir::cleanPath(QFileInfo(m_pastas.instalacao).absoluteFilePath())
                                || pasta == dados
                                || pasta == QDir::cleanPath(QFileInfo(m_pastas.fixa).absoluteFilePath());
    if (!pastaDoSistema) {
        const QFileInfo info(pasta);
        if (QDir::cleanPath(info.path()) != dados || !common::tabelas::CodigoEmpresaValido(info.fileName()))
            return abortError();
        codigo = info.fileName();
    }
    const auto resposta =
        m_ui.perguntar(QStringLiteral("Consulte o Consultor Vorn!"), QStringLiteral("Informe o nome do arquivo:"));
    if (!resposta || resposta->trimmed().isEmpty())
        return abortError();
    if (m_ganchos.desconectar)
        m_ganchos.desconectar();
    QString nome = resposta->trimmed();
    if (const auto pos = nome.indexOf(QStringLiteral(".DB"), 0, Qt::CaseInsensitive); pos >= 0)
        nome.truncate(pos);
    // Só um nome do catálogo vira arquivo; numa pasta de empresa, só uma tabela de
    // empresa; e nunca um livro do programa fiscal, que o catálogo da folha declara só
    // pelos nomes dos campos (grupo OutrosLivros).
    const DefTabela *t = CarregarEstruturaFolha(QString(nome + QStringLiteral(".DB")).toStdString());
    auto arquivo = common::tabelas::NomeArquivoEmpresa(nome, codigo);
    if (!t || !arquivo || (!codigo.isEmpty() && t->escopo != EscopoTabela::Empresa)
        || t->grupo == GrupoTabela::OutrosLivros) {
        m_ui.informar(TextoErroCriacao(QDir(pasta).filePath(nome + codigo + QStringLiteral(".DB")),
                                       QStringLiteral("Tabela desconhecida: ") + nome));
    } else {
        CarregarEstrutura(nome + QStringLiteral(".DB"));
        const platform::db::TableFile alvo(pasta, arquivo->toUpper());
        // O arquivo substituído fica guardado ao lado, para voltar atrás.
        if (alvo.exists()) {
            const QString guardado = alvo.path() + QStringLiteral(".anterior");
            QFile::remove(guardado);
            if (!QFile::copy(alvo.path(), guardado)) {
                m_ui.informar(TextoErroCriacao(alvo.path(), QStringLiteral("Não foi possível guardar o arquivo anterior.")));
                return abortError();
            }
        }
        // Uma tabela do sistema recriada vazia recebe de novo os dados do programa.
        if (CriarTabela(alvo.path()) && codigo.isEmpty())
            platform::logFailure(CarregarDadosInstalados(), u"Criação de tabelas: dados padrão da tabela recriada");
    }
    if (m_ganchos.ativarTabelasSistema)
        platform::logFailure(m_ganchos.ativarTabelasSistema(), u"Criação de tabelas: reabertura das tabelas do sistema");
    return {};
}

} // namespace folha::tabelas
