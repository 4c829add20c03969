// O trabalho das janelas de cópia de segurança dos dois programas.
#include "common/backup/copia/copiaseguranca.h"

#include "common/backup/caminhosbackup.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"
#include "platform/mail/smtpclient.h"

#include <QDir>
#include <QFileInfo>

namespace common::backup {

namespace {

const QString kFiltroBackup = QStringLiteral("Backup Vorn (*.001);;Todos os arquivos (*)");

/// A forma do Windows de um caminho desta máquina; o próprio caminho fora da raiz.
QString formaWindows(const QString &nativo)
{
    const auto w = CaminhoWindows(nativo);
    return w ? *w : nativo;
}

/// A unidade da pasta de dados ("C:"), destino das restaurações com caminho completo.
QString unidadeDados(const QString &pastaDados)
{
    return formaWindows(pastaDados).left(2);
}

/// Põe cada destino na pasta de dados de hoje, mesmo que o backup seja de outro lugar.
void ligarMapeamento(TBackupFile &b, const QString &pastaDados, std::function<bool(const QString &)> escolha,
                     std::function<void(const QString &)> mostrar)
{
    const QString nome = QFileInfo(pastaDados).fileName();
    const QString atual = formaWindows(pastaDados);
    b.OnRestoreFile = [nome, atual, escolha = std::move(escolha), mostrar = std::move(mostrar)](
                          TBackupFile &, QString &alvo, qint32, bool &restaurar) {
        alvo = MapearPastaDados(alvo, nome, atual);
        if (mostrar)
            mostrar(alvo);
        restaurar = restaurar && !ArquivoDeControle(alvo) && (!escolha || escolha(alvo));
    };
}

} // namespace

QString CopiaSeguranca::textoAvisoBackup()
{
    return QStringLiteral("Atenção:  o backup sempre deve ser realizado no\r     servidor e o Vorn deve estar fechado\r"
                          "          em todos os micros da rede.          \r    Formate o disquete antes de "
                          "prosseguir.\r         Deseja continuar com o backup?");
}

QString CopiaSeguranca::textoPedidoDisquete(int volume)
{
    return QStringLiteral(" Insira o disquete nº ") + QString::number(volume) +
           QStringLiteral(" e pressione o botão OK ") + u'\r' +
           QStringLiteral("quando estiver pronto ou pressione Cancelar para") + u'\r' +
           QStringLiteral("        abandonar o processo. Continua?         ");
}

QString CopiaSeguranca::textoErroComponente(const QString &texto)
{
    return QStringLiteral("Erro no arquivo de backup.\r\rMensagem para suporte: \r") + texto;
}

CopiaSeguranca::CopiaSeguranca(ConfiguracaoCopia configuracao, common::Interacao &ui, GanchosCopia ganchos)
    : m_cfg(std::move(configuracao)), m_ui(ui), m_ganchos(std::move(ganchos))
{
    m_backup.BackupTitle = m_cfg.titulo;
    m_backup.CompressionLevel = m_cfg.nivel;
    m_backup.RestoreMode = TRestoreMode::rmAll;
    m_backup.MaxSize = 1440000;
    m_backup.RestoreFullPath = true;
    m_nomeBackup = m_cfg.nomePadrao;
    ligarEventos();
}

void CopiaSeguranca::ligarEventos()
{
    m_backup.OnProgress = [this](TBackupFile &, const QString &nome, int pct, bool &) {
        if (m_ganchos.andamento)
            m_ganchos.andamento(nome, pct);
        if (m_ganchos.processarEventos)
            m_ganchos.processarEventos();
    };
    m_backup.OnNeedDisk = [this](TBackupFile &, quint16 volume, bool &segue) {
        if (!formaWindows(m_nomeBackup).startsWith(QStringLiteral("C:"), Qt::CaseInsensitive))
            segue = m_ui.okCancelar(textoPedidoDisquete(volume));
        if (segue && m_ganchos.volumeGravado) {
            const QString nome = QFileInfo(m_nomeBackup).fileName();
            const QString pasta = m_nomeBackup.left(m_nomeBackup.size() - nome.size());
            m_ganchos.volumeGravado(pasta + nome.section(u'.', 0, 0) + u'.' +
                                    QStringLiteral("%1").arg(volume, 3, 10, QLatin1Char('0')));
        }
    };
    m_backup.OnFileRestored = [this](TBackupFile &, QString &nome, QIODevice &) {
        if (m_ganchos.restaurado)
            m_ganchos.restaurado(nome);
    };
    m_backup.OnError = [this](TBackupFile &, int, const QString &texto) { m_ui.erro(textoErroComponente(texto)); };
}

platform::Result<bool> CopiaSeguranca::FazerBackup(const std::function<QStringList()> &mascaras)
{
    if (!m_ui.simCancelar(textoAvisoBackup()))
        return platform::ui::silentAbort();
    const QStringList lista = mascaras ? mascaras() : QStringList();
    if (m_ganchos.andamento)
        m_ganchos.andamento(QString(), 0);
    std::optional<QString> arquivo;
    if (m_ganchos.escolherArquivoGravar)
        arquivo = m_ganchos.escolherArquivoGravar(QStringLiteral("Vorn: Cópia de Segurança"), m_cfg.nomePadrao,
                                                  kFiltroBackup);
    if (!arquivo || arquivo->isEmpty())
        return platform::ui::silentAbort();
    m_nomeBackup = *arquivo;
    if (m_ganchos.fecharTabelas)
        m_ganchos.fecharTabelas();
    m_backup.MaxSize = formaWindows(*arquivo).startsWith(QStringLiteral("A:"), Qt::CaseInsensitive) ? 1440000 : 0;
    auto feito = m_backup.Backup(lista, *arquivo);
    if (m_ganchos.reabrirTabelas)
        m_ganchos.reabrirTabelas();
    if (!feito) {
        m_ui.erro(textoErroComponente(feito.error().text()));
        return false;
    }
    return *feito;
}

platform::Result<QStringList> CopiaSeguranca::Restaurar(const QString &arquivo)
{
    auto titulo = m_backup.GetArchiveInfo(arquivo);
    if (!titulo)
        return titulo.error();
    // Um arquivo que nem é backup já foi avisado pelo erro do componente.
    if (m_backup.ErrorCode() != 0)
        return platform::ui::silentAbort();
    if (*titulo != m_cfg.titulo) {
        m_ui.erro(QStringLiteral("Backup de outro sistema."));
        return platform::ui::silentAbort();
    }
    if (!m_ui.simCancelar(QStringLiteral("Confirma a restauração do backup?\rOs arquivos da pasta de dados serão "
                                         "substituídos pelos do backup.")))
        return platform::ui::silentAbort();
    if (m_ganchos.fecharTabelas)
        m_ganchos.fecharTabelas();
    QStringList restaurados;
    m_backup.PastaPermitida = m_cfg.pastaDados;
    ligarMapeamento(m_backup, m_cfg.pastaDados, {}, [this](const QString &alvo) {
        if (m_ganchos.andamento)
            m_ganchos.andamento(alvo, -1);
    });
    m_backup.OnFileRestored = [this, &restaurados](TBackupFile &, QString &nome, QIODevice &) {
        if (!restaurados.contains(nome))
            restaurados << nome;
        if (m_ganchos.restaurado)
            m_ganchos.restaurado(nome);
    };
    auto feito = m_backup.Restore(arquivo, unidadeDados(m_cfg.pastaDados));
    ligarEventos();
    if (!feito) {
        m_ui.erro(feito.error().message);
        return feito.error();
    }
    if (!*feito) {
        if (m_backup.ArquivosTrocados() == 0)
            return platform::makeError(QStringLiteral("A restauração não foi concluída; nenhum arquivo foi trocado."),
                                       arquivo);
        const platform::Error parcial = platform::makeError(
            QStringLiteral("A restauração parou no meio da troca dos arquivos; %1 arquivo(s) já foram trocados pelos "
                           "do backup.")
                .arg(m_backup.ArquivosTrocados()),
            arquivo);
        m_ui.erro(parcial.message);
        return parcial;
    }
    return restaurados;
}

QString TextoTabelaSemExtensao()
{
    return QStringLiteral("Informe o nome da tabela com a extensão (por exemplo, Said0002.DB).");
}

QString TabelaARestaurar(const QString &digitado)
{
    const qsizetype ponto = digitado.indexOf(u'.');
    return ponto < 0 ? QString() : digitado.left(ponto + 1);
}

platform::Result<QStringList> RestaurarTabelaDoBackup(const QString &arquivo, const QString &tabela,
                                                      const ConfiguracaoCopia &configuracao, common::Interacao &ui)
{
    const QString procura = TabelaARestaurar(tabela).toUpper();
    if (procura.isEmpty()) {
        ui.erro(TextoTabelaSemExtensao());
        return platform::makeError(TextoTabelaSemExtensao(), tabela);
    }
    TBackupFile b;
    b.BackupTitle = QStringLiteral("Restauração Arquivo Específico");
    b.CompressionLevel = TCompressionLevel::clMax;
    b.RestoreMode = TRestoreMode::rmAll;
    b.RestoreFullPath = true;
    b.MaxSize = 1440000;
    b.PastaPermitida = configuracao.pastaDados;
    const QString erroRestauracao = QStringLiteral("Erro ao restaurar arquivos. Verifique se o ") + configuracao.nomeSistema +
                                    QStringLiteral(" está\rfechado em todos os micros da rede, inclusive no servidor.");
    b.OnError = [&ui](TBackupFile &, int, const QString &texto) { ui.erro(CopiaSeguranca::textoErroComponente(texto)); };
    b.OnNeedDisk = [&ui, &arquivo](TBackupFile &, quint16 volume, bool &segue) {
        if (!formaWindows(arquivo).startsWith(QStringLiteral("C:"), Qt::CaseInsensitive))
            segue = ui.okCancelar(CopiaSeguranca::textoPedidoDisquete(volume));
    };
    // Sem trocar a pasta guardada pela de hoje: o backup pode ser do outro programa,
    // cuja pasta de dados também se chama Dados, e os seus arquivos não podem cair
    // sobre os deste. Um arquivo pedido fora desta pasta recusa a restauração.
    b.OnRestoreFile = [procura](TBackupFile &, QString &alvo, qint32, bool &restaurar) {
        restaurar = restaurar && !ArquivoDeControle(alvo) && alvo.toUpper().contains(procura);
    };
    QStringList restaurados;
    b.OnFileRestored = [&restaurados](TBackupFile &, QString &nome, QIODevice &) {
        if (!restaurados.contains(nome))
            restaurados << nome;
    };
    auto titulo = b.GetArchiveInfo(arquivo);
    if (!titulo)
        return titulo.error();
    if (b.ErrorCode() != 0)
        return platform::ui::silentAbort();
    // Só um backup deste programa, e só com o usuário de acordo em sobrescrever.
    if (*titulo != configuracao.titulo) {
        ui.erro(QStringLiteral("Backup de outro sistema."));
        return platform::ui::silentAbort();
    }
    if (!ui.simCancelar(QStringLiteral("Confirma a restauração da tabela %1 do backup?\rOs arquivos atuais dessa "
                                       "tabela serão substituídos pelos do backup.")
                            .arg(tabela.trimmed())))
        return platform::ui::silentAbort();
    auto feito = b.Restore(arquivo, unidadeDados(configuracao.pastaDados));
    if (!feito) {
        ui.erro(erroRestauracao + QStringLiteral("\r\r") + feito.error().message);
        return feito.error();
    }
    if (!*feito && b.ErrorCode() != 0) {
        ui.erro(erroRestauracao);
        return platform::makeError(erroRestauracao, arquivo);
    }
    return restaurados;
}

platform::Status RestaurarArquivoEspecifico(const ConfiguracaoCopia &configuracao, common::Interacao &ui,
                                            const std::function<void()> &desligar,
                                            const std::function<void()> &reabrir)
{
    if (desligar)
        desligar();
    struct Reabre {
        const std::function<void()> &f;
        ~Reabre()
        {
            if (f)
                f();
        }
    } reabre{reabrir};
    const auto digitado = ui.perguntar(QStringLiteral("Tabela a ser restaurada"),
                                       QStringLiteral("Informe o nome da tabela com extensão:"));
    if (!digitado || digitado->trimmed().isEmpty())
        return platform::ui::silentAbort();
    const QString tabela = TabelaARestaurar(digitado->trimmed());
    if (tabela.isEmpty()) {
        ui.erro(TextoTabelaSemExtensao());
        return platform::ui::silentAbort();
    }
    // O diálogo parte de "C:\" (a unidade C: desta máquina); sem ela, da pasta de dados.
    const auto unidadeC = platform::settings::Paths::nativePath(u"C:\\");
    const auto arquivo = ui.escolherArquivo(QStringLiteral("Restauração Arquivo Específico"),
                                            QStringLiteral("Backup Vorn (*.001)"),
                                            unidadeC ? *unidadeC : configuracao.pastaDados);
    if (!arquivo || tabela.isEmpty())
        return platform::ui::silentAbort();
    auto r = RestaurarTabelaDoBackup(*arquivo, digitado->trimmed(), configuracao, ui);
    if (!r)
        return platform::ui::silentAbort();
    ui.andamento(0, 100);
    ui.informar(r->isEmpty() ? QStringLiteral("Nenhum arquivo do backup corresponde à tabela informada.")
                             : QStringLiteral("Arquivos restaurados:\r") + r->join(u'\r'));
    return {};
}

platform::Status ConferirContaSuporte(const comum::ContaEmail &conta)
{
    if (conta.servidor.trimmed().isEmpty() || conta.remetente.trimmed().isEmpty())
        return platform::makeError(QStringLiteral("Configure a conta de e-mail do escritório nas preferências antes "
                                                  "de enviar o backup."));
    return {};
}

platform::Result<platform::mail::Message> MensagemSuporte(const comum::ContaEmail &conta,
                                                          const EnderecosSuporte &enderecos, const QString &estado,
                                                          const QStringList &respostas, const QStringList &anexos)
{
    if (const platform::Status pronta = ConferirContaSuporte(conta); !pronta)
        return pronta.error();
    platform::mail::Message m;
    m.from = {conta.nomeRemetente, conta.remetente.trimmed()};
    m.to << platform::mail::Address{QString(), enderecos.geral};
    const bool mg = estado.trimmed().compare(QStringLiteral("MG"), Qt::CaseInsensitive) == 0;
    if (mg && !enderecos.regional.isEmpty())
        m.to.prepend(platform::mail::Address{QString(), enderecos.regional});
    m.subject = mg ? QStringLiteral("Backup para Suporte Vorn MG") : QStringLiteral("Backup para Suporte Vorn SP");
    m.organization = QStringLiteral("Suporte Vorn");
    m.highestPriority = true;
    m.format = platform::mail::BodyFormat::PlainText;
    m.body = respostas.join(QStringLiteral("\r\n\r\n"));
    for (const QString &linha : anexos) {
        const QString caminho = linha.trimmed();
        if (caminho.isEmpty())
            continue;
        if (!QFileInfo(caminho).isFile())
            return platform::makeError(QStringLiteral("Arquivo não encontrado: %1").arg(caminho));
        m.attachments << platform::mail::Attachment::fromFile(caminho);
    }
    return m;
}

QStringList PerguntasSuporte(common::Interacao &ui, const QString &identificacaoProposta)
{
    const QString empresaProposta = QStringLiteral("Nome da empresa");
    const auto r1 = ui.perguntarComProposta(QStringLiteral("Identificação do usuário"),
                                            QStringLiteral("Digite o seu nome e seu email:"), identificacaoProposta);
    const auto r2 = ui.perguntarComProposta(QStringLiteral("Avaliação/Erro em qual empresa?"),
                                            QStringLiteral("Informe o nome da empresa:"), empresaProposta);
    const auto r3 = ui.perguntarComProposta(QStringLiteral("Finalidade deste envio"),
                                            QStringLiteral("Qual problema está ocorrendo?"), QString());
    return {r1 ? *r1 : identificacaoProposta, r2 ? *r2 : empresaProposta, r3 ? *r3 : QString()};
}

EnderecosSuporte LerEnderecosSuporte(const platform::settings::RegistryIni &configuracao)
{
    return {configuracao.readString(u"Suporte", u"EmailSuporte", QStringLiteral("suporte@vorn.com.br")),
            configuracao.readString(u"Suporte", u"EmailSuporteMG", QStringLiteral("suportemg@vorn.com.br"))};
}

platform::Status EnviarSuporte(const comum::ContaEmail &conta, const platform::mail::Message &mensagem,
                               const platform::mail::ProgressHandler &andamento)
{
    platform::mail::SmtpClient cliente(conta.smtp());
    if (andamento)
        cliente.setProgressHandler(andamento);
    return cliente.send(mensagem);
}

QStringList ReindexarRestaurados(const QStringList &restaurados, const QString &pastaDados,
                                 const std::function<void(const QString &, int)> &andamento)
{
    QStringList falhas;
    const QString base = QDir::cleanPath(QFileInfo(pastaDados).absoluteFilePath());
    for (const QString &restaurado : restaurados) {
        const QString nome = QDir::fromNativeSeparators(restaurado);
        if (QFileInfo(nome).suffix().compare(QStringLiteral("db"), Qt::CaseInsensitive) != 0)
            continue;
        const auto nativo = platform::settings::Paths::nativePath(restaurado);
        if (!nativo) {
            falhas << restaurado + QStringLiteral(": ") + nativo.error().message;
            continue;
        }
        // Só o que a restauração pôs na pasta de dados.
        const QString caminho = QDir::cleanPath(*nativo);
        if (base.isEmpty() || !caminho.startsWith(base + u'/')) {
            falhas << restaurado + QStringLiteral(": fora da pasta de dados.");
            continue;
        }
        if (andamento)
            andamento(restaurado, 0);
        const platform::Status feito = platform::db::TableFile(caminho).rebuild(
            [&](platform::db::RepairPhase fase, int porcentagem) {
                if (andamento && fase == platform::db::RepairPhase::Rebuild)
                    andamento(restaurado, porcentagem);
            });
        if (!feito)
            falhas << restaurado + QStringLiteral(": ") + feito.error().message;
        else if (andamento)
            andamento(restaurado, 100);
    }
    return falhas;
}

QString TextoFalhaReindexacao(const QStringList &falhas)
{
    return QStringLiteral("Não foi possível reindexar estas tabelas restauradas:\r") + falhas.join(u'\r')
           + QStringLiteral("\r\rUse \"Reorganizar Tabela Específica\" em Manutenção no Banco de Dados.");
}

} // namespace common::backup
