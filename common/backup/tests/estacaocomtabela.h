// Outra estação com uma tabela aberta: um processo à parte que abre a tabela e a
// mantém aberta até o objeto ser destruído (então ele é encerrado); e a tabela de
// um campo que ela abre.
#pragma once

#include "platform/db/filelocks.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QString>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace common::backup::testes {

/// Cria a tabela `tabela` (um campo de texto) em `pasta`; o caminho dela, vazio numa falha.
inline QString CriarTabela(const QString &pasta, const QString &tabela)
{
    platform::db::TableDef def;
    def.fields = {{QStringLiteral("Nome"), platform::db::FieldKind::Text, 10}};
    if (!platform::db::TableFile(pasta, tabela).create(def))
        return {};
    return pasta + u'/' + tabela;
}

class EstacaoComTabela {
public:
    /// Como a outra estação tem a tabela aberta: aberta pelo programa, ou só com a
    /// marca de tabela aberta (a de uma estação que a abriu por fora das conferências
    /// da abertura, como um programa de fora ou uma abertura que corria quando a
    /// restauração começou), que nenhuma pasta em restauração recusa.
    enum class Abertura { PeloPrograma, SoAMarca };

    EstacaoComTabela(const QString &pasta, const QString &tabela, Abertura como = Abertura::PeloPrograma)
    {
        int avisa[2];
        if (::pipe(avisa) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(avisa[0]);
            platform::db::Session sessao;
            platform::db::Table t(&sessao);
            t.setDatabaseName(pasta);
            t.setTableName(tabela);
            auto marca = platform::db::TableLocks::of(pasta + u'/' + tabela);
            const bool aberta = como == Abertura::PeloPrograma
                                    ? t.open().ok()
                                    : marca && *marca && (*marca)->holdOpen(platform::db::kBusyTimeoutMs).ok();
            const char c = aberta ? 'a' : 'x';
            (void)!::write(avisa[1], &c, 1);
            ::pause();  // até ser encerrado
            _exit(0);
        }
        ::close(avisa[1]);
        struct pollfd p {avisa[0], POLLIN, 0};
        char c = 0;
        m_aberta = m_pid > 0 && ::poll(&p, 1, 20000) == 1 && ::read(avisa[0], &c, 1) == 1 && c == 'a';
        ::close(avisa[0]);
    }
    ~EstacaoComTabela() { fechar(); }
    EstacaoComTabela(const EstacaoComTabela &) = delete;
    EstacaoComTabela &operator=(const EstacaoComTabela &) = delete;

    /// A tabela abriu na outra estação.
    bool aberta() const { return m_aberta; }
    /// Encerra a outra estação (a tabela fecha com ela).
    void fechar()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_aberta = false;
};

} // namespace common::backup::testes
