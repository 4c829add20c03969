// Append-only output file with one write per report, following its path.
#include "sped/src/arquivo_saida.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sped {

void ArquivoSaida::define(std::string caminho, std::string caminhoSistema)
{
    fecha();
    m_caminho = std::move(caminho);
    m_caminhoSistema = std::move(caminhoSistema);
    m_substituido = false;
    m_erro = 0;
    m_conferir = true;
}

bool ArquivoSaida::abre()
{
    m_fd = ::open(m_caminhoSistema.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_erro = errno;
        return false;
    }
    struct stat dados {};
    if (::fstat(m_fd, &dados) != 0) {
        m_erro = errno;
        fecha();
        return false;
    }
    m_dispositivo = dados.st_dev;
    m_inode = dados.st_ino;
    return true;
}

bool ArquivoSaida::aindaEhOArquivo() const
{
    struct stat dados {};
    return ::stat(m_caminhoSistema.c_str(), &dados) == 0 && dados.st_dev == m_dispositivo
        && dados.st_ino == m_inode;
}

bool ArquivoSaida::acrescenta(std::string_view bytes)
{
    if (m_conferir) {
        m_conferir = false;
        if (m_fd >= 0 && !aindaEhOArquivo()) {
            fecha();
            m_substituido = true;
        }
    }
    if (m_fd < 0 && !abre())
        return false;
    const char *p = bytes.data();
    std::size_t resta = bytes.size();
    while (resta > 0) {
        const ssize_t n = ::write(m_fd, p, resta);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_erro = errno;
            // Part of the report went in: take it back, so no half line stays.
            const std::size_t escritos = bytes.size() - resta;
            struct stat dados {};
            if (escritos > 0 && ::fstat(m_fd, &dados) == 0 && dados.st_size >= static_cast<off_t>(escritos)) {
                if (::ftruncate(m_fd, dados.st_size - static_cast<off_t>(escritos)) != 0) {
                    // Nothing more to do: the failure is reported by the caller.
                }
            }
            return false;
        }
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ArquivoSaida::substituidoDesdeAUltimaConsulta()
{
    const bool substituido = m_substituido;
    m_substituido = false;
    return substituido;
}

void ArquivoSaida::fecha()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void VigiaPasta::vigia(std::string pasta)
{
    para();
    m_pasta = std::move(pasta);
    arma();
}

bool VigiaPasta::arma()
{
    if (m_pasta.empty())
        return false;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    std::error_code erro;
    const std::filesystem::path pasta = std::filesystem::absolute(m_pasta, erro).lexically_normal();
    constexpr std::uint32_t Entradas = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    constexpr std::uint32_t Propria = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (erro || ::inotify_add_watch(m_fd, pasta.c_str(), Entradas | Propria) < 0) {
        fechaDescritor();
        return false;
    }
    // The folders above: renaming one of them changes what the path names. A folder
    // that cannot be watched (no read permission) is left out.
    for (std::filesystem::path acima = pasta.parent_path(); !acima.empty(); acima = acima.parent_path()) {
        ::inotify_add_watch(m_fd, acima.c_str(), Propria);
        if (acima == acima.root_path())
            break;
    }
    return true;
}

bool VigiaPasta::houveMudanca()
{
    if (m_fd < 0) {
        arma();
        return true;
    }
    alignas(inotify_event) char eventos[4096];
    const ssize_t n = ::read(m_fd, eventos, sizeof eventos);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return false;
    // Something changed (or the watch broke): watch again from scratch, so that a
    // folder created in place of the watched one is the one watched from now on.
    fechaDescritor();
    arma();
    return true;
}

void VigiaPasta::para()
{
    fechaDescritor();
    m_pasta.clear();
}

void VigiaPasta::fechaDescritor()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace sped
