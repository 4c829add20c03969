// Criação e verificação dos arquivos de tabela a partir do catálogo.
#include "fiscal/tabelas/criacaotabelas.h"
#include "platform/errors/logfailure.h"

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/codigoservico.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/linhasiniciais.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "common/tabelas/veznapasta.h"
#include "platform/db/errors.h"
#include "platform/db/tablefile.h"
#include "platform/settings/folders.h"

#include <QDir>
#include <QFileInfo>

namespace fiscal::tabelas {

using platform::Result;
using platform::Status;
using platform::db::abortError;

CriacaoTabelas::CriacaoTabelas(platform::db::Session &sessao, ManutencaoSistema &manutencao)
    : m_sessao(sessao), m_manutencao(manutencao)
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
    m_manutencao.ui().mostrarTabela(nome);
    m_estrutura = {};
    m_nomeEstrutura = nome;
    if (const DefTabela *t = fiscal::tabelas::CarregarEstrutura(nome.toStdString()))
        m_estrutura = DefinicaoTabela(*t);
}

bool CriacaoTabelas::CriarTabela(const QString &caminho)
{
    Status s = m_estrutura.fields.empty()
                   ? Status(platform::makeError(QStringLiteral("A tabela não tem campos declarados.")))
                   : platform::db::TableFile(caminho).create(m_estrutura);
    if (s)
        s = GarantirLinhasIniciais(m_sessao, caminho, m_nomeEstrutura);
    if (!s) {
        m_manutencao.ui().informar(TextoErroCriacao(caminho, s.error().message));
        return false;
    }
    return true;
}

Status CriacaoTabelas::CriarIndice(const QString &caminho)
{
    const platform::db::TableFile arquivo(caminho);
    if (auto def = arquivo.definition(); !def)
        return def.error();
    if (const auto falha = common::tabelas::AcrescentarIndices(caminho, m_estrutura.indexes))
        m_manutencao.ui().informar(*falha);
    return {};
}

Result<bool> CriacaoTabelas::VerificarTabelas(const QString &codigo)
{
    if (!codigo.isEmpty() && !CodigoEmpresaValido(codigo))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigo);
    const PastasFiscais &pastas = m_manutencao.pastas();
    if (!codigo.isEmpty() && pastas.exercicio.isEmpty())
        return platform::makeError(QStringLiteral("Nenhum exercício escolhido."));
    common::Interacao &ui = m_manutencao.ui();
    ModulosDados &modulos = m_manutencao.modulos();
    const QString empresaAntes = modulos.codigoEmpresaAtual();
    const QString destino = codigo.isEmpty() ? pastas.dados : pastas.exercicio;

    // Volta ao estado de antes em qualquer saída, também num erro: as tabelas do sistema
    // que a passada fechou abrem de novo, e a empresa volta a ser a de antes.
    struct Restaurar {
        ManutencaoSistema &manutencao;
        QString codigo;
        bool reabrir = false;
        ~Restaurar()
        {
            manutencao.ui().andamento(0, -1);
            if (reabrir)
                platform::logFailure(manutencao.RdxrTbSstm(Remetente::Aplicacao),
                                     u"Criação de tabelas: reabertura das tabelas do sistema");
            manutencao.modulos().posicionarEmpresa(codigo);
        }
    } restaurar{m_manutencao, empresaAntes};

    if (!platform::settings::makeFolder(pastas.instalacao) || !platform::settings::makeFolder(destino))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta ") + destino);
    // Outro programa que cria as tabelas desta pasta ao mesmo tempo termina antes.
    const auto vez = common::tabelas::VezNaPasta::esperar(pastas.dados, ui);
    if (!vez)
        return vez.error();
    m_manutencao.DesconectarTudo();
    restaurar.reabrir = true;
    ui.andamento(1, 200);
    int passo = 1;
    for (const DefTabela &t : Catalogo()) {
        QString caminho;
        switch (t.escopo) {
        case EscopoTabela::Instalacao:
            if (!codigo.isEmpty())
                continue;
            caminho = QDir(pastas.instalacao).filePath(QString::fromUtf8(t.nome));
            break;
        case EscopoTabela::Sistema:
            if (!codigo.isEmpty())
                continue;
            caminho = QDir(destino).filePath(QString::fromUtf8(t.nome));
            break;
        case EscopoTabela::Empresa: {
            auto nome = NomeArquivoEmpresa(PrefixoTabela(t), codigo);
            if (!nome)
                return nome.error();
            caminho = QDir(destino).filePath(*nome);
            break;
        }
        }
        CarregarEstrutura(QString::fromUtf8(t.nome));
        if (platform::db::TableFile(caminho).exists()) {
            if (Status s = CriarIndice(caminho); !s)
                return s.error();
            if (Status s = GarantirLinhasIniciais(m_sessao, caminho, m_nomeEstrutura); !s)
                ui.informar(TextoErroCriacao(caminho, s.error().message));
        } else {
            CriarTabela(caminho);
        }
        ui.andamento(std::min(++passo, 200), 200);
    }
    return true;
}

Status CriacaoTabelas::ForcarCriacaoTabela()
{
    common::Interacao &ui = m_manutencao.ui();
    const PastasFiscais &pastas = m_manutencao.pastas();
    if (!ui.simCancelar(QStringLiteral("Esta opção deve ser utilizada somente sob a orientação\rde um consultor da Vorn "
                                     "Redidudadad. Deve-se realizar\rum backup em uma mídia nova antes de prosseguir.\r"
                                     "Deseja continuar?")))
        return abortError();
    const auto codigoServico =
        ui.perguntar(QStringLiteral("Pergunte ao Consultor Vorn"), QStringLiteral("Informe o código de segurança:"));
    if (!codigoServico || !ConferirCodigoServico(*codigoServico, QStringLiteral("Sobrescrever tabela")))
        return abortError();
    const auto escolhida = ui.escolherPasta(QStringLiteral("Selecione o diretório:"), pastas.instalacao);
    if (!escolhida || escolhida->isEmpty())
        return abortError();

    // Só as pastas do programa: a de instalação, a de dados ou uma de exercício
    // logo abaixo dela. Nas de exercício o arquivo é de uma empresa.
    const QString pasta = QDir::cleanPath(QFileInfo(*escolhida).absoluteFilePath());
    const QString instalacao = QDir::cleanPath(pastas.instalacao), dados = QDir::cleanPath(pastas.dados);
    QString codigo;
    if (pasta != instalacao && pasta != dados) {
        if (QDir::cleanPath(QFileInfo(pasta).path()) != dados)
            return abortError();
        if (!m_manutencao.modulos().escolherEmpresa())
            return abortError();
        codigo = m_manutencao.modulos().codigoEmpresaAtual();
    }
    auto resposta = ui.perguntar(QStringLiteral("Consulte o Consultor Vorn!"), QStringLiteral("Informe o nome do arquivo:"));
    if (!resposta || resposta->trimmed().isEmpty())
        return abortError();
    m_manutencao.DesconectarTudo();
    QString nome = resposta->trimmed();
    if (const auto pos = nome.indexOf(QStringLiteral(".DB"), 0, Qt::CaseInsensitive); pos >= 0)
        nome.truncate(pos);
    auto arquivo = NomeArquivoEmpresa(nome, codigo);
    if (!arquivo) {
        ui.informar(TextoErroCriacao(QDir(pasta).filePath(nome), arquivo.error().message));
    } else {
        CarregarEstrutura(nome + QStringLiteral(".DB"));
        CriarTabela(QDir(pasta).filePath(*arquivo));
    }
    platform::logFailure(m_manutencao.RdxrTbSstm(Remetente::Aplicacao), u"Criação de tabelas: reabertura das tabelas do sistema");
    return {};
}

Status CriacaoTabelas::ReindexarSistema()
{
    return m_manutencao.RdxrTbSstm(Remetente::MenuReindexar, [this] { return VerificarTabelas(QString()); });
}

Status CriacaoTabelas::ReindexarEmpresa()
{
    ModulosDados &modulos = m_manutencao.modulos();
    if (!modulos.haEmpresas()) {
        m_manutencao.ui().mensagem(QStringLiteral("Primeiramente, cadastre uma empresa."));
        return abortError();
    }
    if (!modulos.escolherEmpresa())
        return abortError();
    const QString codigo = modulos.codigoEmpresaAtual();
    platform::logFailure(m_manutencao.RdxrTbSstm(Remetente::Aplicacao), u"Criação de tabelas: reabertura das tabelas do sistema");
    modulos.posicionarEmpresa(codigo);
    auto r = VerificarTabelas(codigo);
    if (!r)
        return r.error();
    return {};
}

Result<bool> CriacaoTabelas::CriaIndices(const QString &modo)
{
    struct Fim {
        common::Interacao &ui;
        ~Fim()
        {
            ui.andamento(0, -1);
            ui.ampulheta(false);
        }
    } fim{m_manutencao.ui()};
    if (modo == QStringLiteral("S")) {
        m_manutencao.DesconectarTudo();
        return VerificarTabelas(QString());
    }
    if (modo == QStringLiteral("E")) {
        m_manutencao.DesconectarJubFiscEmpresa();
        return VerificarTabelas(m_manutencao.modulos().codigoEmpresaAtual());
    }
    return VerificarTabelas(QString());
}

} // namespace fiscal::tabelas
