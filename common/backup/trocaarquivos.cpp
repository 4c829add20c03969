// A troca dos arquivos restaurados, toda ou nada.
#include "common/backup/trocaarquivos.h"

#include "platform/db/filelocks.h"
#include "platform/db/pendingrestore.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace common::backup {

namespace {

const QString &sufixoNovo()
{
    static const QString s = QStringLiteral(".vorn-novo");
    return s;
}
const QString &sufixoAnterior()
{
    static const QString s = QStringLiteral(".vorn-anterior");
    return s;
}

bool renomearNoSistema(const QString &de, const QString &para)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

bool ehTabela(const QString &caminho) { return caminho.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive); }

/// A pasta real de `caminho` (a mais funda que já existe, ligações resolvidas) fica
/// em `raizReal`; `paraCriar` recebe as pastas que faltam, da mais alta à mais funda.
bool pastaDentro(const QString &caminho, const QString &raizReal, QStringList &paraCriar)
{
    QString pasta = QFileInfo(caminho).absolutePath();
    QStringList faltam;
    while (!QFileInfo(pasta).exists()) {
        // Uma ligação quebrada também "não existe": ela não é uma pasta a criar.
        if (QFileInfo(pasta).isSymLink())
            return false;
        faltam.prepend(pasta);
        const QString acima = QFileInfo(pasta).absolutePath();
        if (acima == pasta)
            return false;
        pasta = acima;
    }
    const QString real = QFileInfo(pasta).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isDir() || (real != raizReal && !real.startsWith(raizReal + u'/')))
        return false;
    paraCriar += faltam;
    return true;
}

platform::Error recusa(const QString &texto, const QString &contexto) { return platform::makeError(texto, contexto); }

/// Um arquivo posto em outro nome durante a troca, que uma falha devolve.
struct Movido {
    QString de, para;
};

bool existe(const QString &caminho) { return QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink(); }

/// Grava `texto` em `caminho` inteiro ou nada (nome temporário, fsync, renomeação).
/// O arquivo fica aberto em `f`, travado desde antes de ter o nome final: quem o
/// acha enquanto a troca corre não o toma por parado.
bool gravarDuravel(const QString &caminho, const QByteArray &texto, QFile &f)
{
    const QString temp = caminho + QStringLiteral(".tmp");
    f.setFileName(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || ::flock(f.handle(), LOCK_EX | LOCK_NB) != 0
        || f.write(texto) != texto.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        f.close();
        QFile::remove(temp);
        return false;
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(caminho).constData()) != 0) {
        f.close();
        QFile::remove(temp);
        return false;
    }
    return platform::db::syncPath(QFileInfo(caminho).absolutePath(), true).ok();
}

struct Registrado {
    bool existia = false;
    QString destino;
};

QByteArray textoRegistro(const std::vector<Registrado> &itens)
{
    QByteArray out = "vorn-restauracao 1\n";
    for (const Registrado &r : itens)
        out += (r.existia ? "1\t" : "0\t") + r.destino.toUtf8() + '\n';
    return out + "fim\n";
}

std::optional<std::vector<Registrado>> lerRegistro(const QByteArray &texto)
{
    QList<QByteArray> linhas = texto.split('\n');
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    if (linhas.size() < 2 || linhas.first() != "vorn-restauracao 1" || linhas.last() != "fim")
        return std::nullopt;
    std::vector<Registrado> out;
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
        const QByteArray &l = linhas[i];
        if (l.size() < 3 || (l[0] != '0' && l[0] != '1') || l[1] != '\t')
            return std::nullopt;
        out.push_back({l[0] == '1', QString::fromUtf8(l.mid(2))});
    }
    return out;
}

} // namespace

std::optional<QString> RetomarTrocaInterrompida(const QString &permitida)
{
    const QString raizReal = QFileInfo(permitida).canonicalFilePath();
    if (raizReal.isEmpty())
        return std::nullopt;
    const QString registro = platform::db::restoreRecordPath(raizReal);
    QFile arquivo(registro);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Uma estação de cada vez.
    if (::flock(arquivo.handle(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    const auto itens = lerRegistro(arquivo.readAll());
    if (!itens) {
        // Nunca gravado inteiro (vai para o lugar por renomeação): nada foi trocado.
        QFile::remove(registro);
        return std::nullopt;
    }
    // As tabelas fechadas nas outras estações enquanto os arquivos voltam.
    std::vector<std::unique_ptr<platform::db::MaintenanceGuard>> travas;
    for (const Registrado &r : *itens) {
        if (!ehTabela(r.destino) || !QFileInfo(r.destino).isFile())
            continue;
        auto trava = platform::db::MaintenanceGuard::take(r.destino);
        if (!trava)
            return platform::db::restoreStoppedText(
                QStringLiteral("a tabela %1 está aberta em outra estação. Feche o sistema nas outras estações e "
                               "abra-o de novo.")
                    .arg(QFileInfo(r.destino).fileName()));
        travas.push_back(std::move(*trava));
    }

    const auto trocado = [](const Registrado &r) {
        const QString novo = r.destino + sufixoNovo();
        if (existe(novo) || !existe(r.destino))
            return false;
        return !r.existia || existe(r.destino + sufixoAnterior());
    };
    bool todos = true;
    for (const Registrado &r : *itens)
        todos = todos && trocado(r);
    QStringList tocados;
    QString aviso;
    if (todos) {
        aviso = QStringLiteral("A restauração do backup foi interrompida (o programa parou ou faltou energia) depois "
                               "de trocados todos os arquivos: ela foi concluída.");
    } else {
        for (auto it = itens->rbegin(); it != itens->rend(); ++it) {
            const QString &destino = it->destino;
            const QString anterior = destino + sufixoAnterior();
            const QString novo = destino + sufixoNovo();
            if (existe(anterior)) {
                QFile::remove(destino);
                renomearNoSistema(anterior, destino);
            } else if (!it->existia && trocado(*it)) {
                QFile::remove(destino);
            }
            const QString diario = destino + QStringLiteral("-journal");
            if (existe(diario + sufixoAnterior())) {
                QFile::remove(diario);
                renomearNoSistema(diario + sufixoAnterior(), diario);
            }
            QFile::remove(novo);
            tocados << destino;
        }
        platform::logFailure(platform::db::syncFolders(tocados), u"restauração: as pastas no disco");
        aviso = QStringLiteral("A restauração do backup foi interrompida (o programa parou ou faltou energia) e foi "
                               "desfeita: os arquivos voltaram a ser os de antes dela. Faça a restauração de novo.");
    }
    QFile::remove(registro);
    platform::logFailure(platform::db::syncPath(raizReal, true), u"restauração: a pasta de dados no disco");
    for (const Registrado &r : *itens) {
        QFile::remove(r.destino + sufixoAnterior());
        QFile::remove(r.destino + QStringLiteral("-journal") + sufixoAnterior());
        QFile::remove(r.destino + sufixoNovo());
    }
    return aviso;
}

RetomadaNaPartida RetomarTrocasNaPartida(const QStringList &pastas)
{
    RetomadaNaPartida r;
    QStringList vistas;
    const QStringList todas = QStringList(pastas) << platform::settings::Paths::root();
    for (const QString &pasta : todas) {
        const QString real = QFileInfo(pasta).canonicalFilePath();
        if (real.isEmpty() || vistas.contains(real))
            continue;
        vistas << real;
        const auto aviso = RetomarTrocaInterrompida(real);
        // O registro que ficou é uma troca por fazer: desfeita depois, ela levaria o
        // que se gravasse até lá.
        if (existe(platform::db::restoreRecordPath(real))) {
            r.pendente = aviso ? *aviso : platform::db::restoreRunningText();
            return r;
        }
        if (aviso)
            r.avisos << *aviso;
    }
    return r;
}

platform::Status TrocarArquivos(const std::vector<TrocaPreparada> &trocas, const QString &permitida,
                                const Renomear &renomearDado)
{
    const Renomear renomear = renomearDado ? renomearDado : Renomear(renomearNoSistema);
    const QString raizReal = QFileInfo(permitida).canonicalFilePath();
    if (raizReal.isEmpty())
        return recusa(QStringLiteral("A pasta de dados não existe."), permitida);
    // Uma troca anterior que parou no meio volta ao lugar antes desta.
    // A que ficou por fazer (ou a que outra estação faz agora) não é apagada por esta.
    const auto anterior = RetomarTrocaInterrompida(permitida);
    if (existe(platform::db::restoreRecordPath(raizReal)))
        return recusa(anterior ? *anterior
                               : QStringLiteral("A restauração foi recusada: outra estação está restaurando um "
                                                "backup nesta pasta de dados."),
                      permitida);
    if (anterior)
        platform::db::noticeInterruptedWrite(*anterior);

    // 1. Tudo conferido antes de qualquer mudança.
    QStringList pastasACriar;
    for (const TrocaPreparada &t : trocas) {
        if (!pastaDentro(t.destino, raizReal, pastasACriar))
            return recusa(QStringLiteral("O backup foi recusado: o arquivo \"%1\" seria restaurado fora da pasta "
                                         "de dados.")
                              .arg(t.destino),
                          t.destino);
        const QFileInfo atual(t.destino);
        if (atual.exists() && !atual.isSymLink() && !atual.isFile())
            return recusa(QStringLiteral("O backup foi recusado: \"%1\" é uma pasta, não um arquivo.").arg(t.destino),
                          t.destino);
    }
    // 2. As tabelas que serão trocadas, fechadas em todas as outras estações até o fim.
    std::vector<std::unique_ptr<platform::db::MaintenanceGuard>> travas;
    for (const TrocaPreparada &t : trocas) {
        if (!ehTabela(t.destino) || !QFileInfo(t.destino).isFile())
            continue;
        auto trava = platform::db::MaintenanceGuard::take(t.destino);
        if (!trava)
            return recusa(QStringLiteral("A restauração foi recusada: a tabela %1 está aberta em outra estação. "
                                         "Feche o sistema nas outras estações e tente de novo. (%2)")
                              .arg(QFileInfo(t.destino).fileName(), trava.error().message),
                          t.destino);
        travas.push_back(std::move(*trava));
    }
    // 3. As pastas que faltam (só dentro da pasta de dados, conferido acima).
    for (const QString &pasta : pastasACriar)
        if (!platform::settings::makeFolder(pasta))
            return recusa(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta), pasta);

    // 4. O registro da troca, no disco antes de qualquer renomeação.
    const QString registro = platform::db::restoreRecordPath(raizReal);
    std::vector<Registrado> itens;
    QStringList destinos;
    for (const TrocaPreparada &t : trocas) {
        itens.push_back({existe(t.destino), QFileInfo(t.destino).absoluteFilePath()});
        destinos << t.destino;
    }
    QFile registroTravado;
    if (!gravarDuravel(registro, textoRegistro(itens), registroTravado))
        return recusa(QStringLiteral("Não foi possível gravar o registro da restauração na pasta de dados; nenhum "
                                     "arquivo foi trocado."),
                      registro);

    // 5. Os novos ao lado dos destinos, no mesmo disco; os atuais para a reserva.
    std::vector<Movido> movidos;
    QStringList novos;
    const auto desfazer = [&]() {
        bool voltaram = true;
        for (auto it = movidos.rbegin(); it != movidos.rend(); ++it)
            if (!renomear(it->para, it->de)) {
                voltaram = false;
                qWarning("restauração: %s não voltou a %s", qPrintable(it->para), qPrintable(it->de));
            }
        for (const QString &novo : novos)
            QFile::remove(novo);
        platform::logFailure(platform::db::syncFolders(destinos), u"restauração: as pastas no disco");
        // O que não voltou fica para a próxima partida, que o devolve.
        if (voltaram)
            QFile::remove(registro);
    };
    const auto falhou = [&](const QString &arquivo) {
        desfazer();
        return recusa(QStringLiteral("Não foi possível trocar o arquivo %1; a restauração foi desfeita e nenhum "
                                     "arquivo foi trocado.")
                          .arg(arquivo),
                      arquivo);
    };
    for (const TrocaPreparada &t : trocas) {
        const QString novo = t.destino + sufixoNovo();
        QFile::remove(novo);
        if (!renomear(t.preparado, novo)) {
            // Em outro disco: uma cópia faz o mesmo papel.
            if (!QFile::copy(t.preparado, novo))
                return falhou(t.destino);
        }
        novos << novo;
        // O restaurado fica com as permissões do arquivo que substitui (ou, novo, com
        // as da pasta): os outros usuários do escritório seguem gravando nele.
        if (QFileInfo(t.destino).isFile())
            platform::db::matchTablePermissions(novo, t.destino);
        else
            platform::settings::takeFolderPermissions(novo);
    }
    for (const TrocaPreparada &t : trocas) {
        for (const QString &atual : {t.destino, QString(t.destino + QStringLiteral("-journal"))}) {
            if (!QFileInfo::exists(atual) && !QFileInfo(atual).isSymLink())
                continue;
            const QString reserva = atual + sufixoAnterior();
            QFile::remove(reserva);
            if (!renomear(atual, reserva))
                return falhou(t.destino);
            movidos.push_back({atual, reserva});
        }
        const QString novo = t.destino + sufixoNovo();
        if (!renomear(novo, t.destino))
            return falhou(t.destino);
        novos.removeOne(novo);
        // Desfazer tira o restaurado do nome antes de devolver o atual.
        movidos.push_back({novo, t.destino});
        novos << novo;
    }
    // 6. Trocados todos, e as trocas no disco: o registro sai, e as reservas já não servem.
    if (!platform::db::syncFolders(destinos))
        qWarning("restauração: as pastas dos arquivos trocados não foram sincronizadas");
    QFile::remove(registro);
    platform::logFailure(platform::db::syncPath(raizReal, true), u"restauração: a pasta de dados no disco");
    for (const Movido &m : movidos)
        if (m.para.endsWith(sufixoAnterior()))
            QFile::remove(m.para);
    return {};
}

} // namespace common::backup
