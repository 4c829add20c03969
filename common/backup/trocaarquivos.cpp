// A troca dos arquivos restaurados, toda ou nada.
#include "common/backup/trocaarquivos.h"

#include "platform/db/filelocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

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

} // namespace

platform::Status TrocarArquivos(const std::vector<TrocaPreparada> &trocas, const QString &permitida,
                                const Renomear &renomearDado)
{
    const Renomear renomear = renomearDado ? renomearDado : Renomear(renomearNoSistema);
    const QString raizReal = QFileInfo(permitida).canonicalFilePath();
    if (raizReal.isEmpty())
        return recusa(QStringLiteral("A pasta de dados não existe."), permitida);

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
        if (!QFileInfo(pasta).isDir() && !QDir().mkdir(pasta))
            return recusa(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta), pasta);

    // 4. Os novos ao lado dos destinos, no mesmo disco; os atuais para a reserva.
    std::vector<Movido> movidos;
    QStringList novos;
    const auto desfazer = [&]() {
        for (auto it = movidos.rbegin(); it != movidos.rend(); ++it)
            if (!renomear(it->para, it->de))
                qWarning("restauração: %s não voltou a %s", qPrintable(it->para), qPrintable(it->de));
        for (const QString &novo : novos)
            QFile::remove(novo);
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
    // 5. Trocados todos: as reservas já não servem.
    for (const Movido &m : movidos)
        if (m.para.endsWith(sufixoAnterior()))
            QFile::remove(m.para);
    return {};
}

} // namespace common::backup
