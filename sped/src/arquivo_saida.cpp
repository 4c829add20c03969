// Append-only output file with one write per report, following its path.
#include "sped/src/arquivo_saida.h"

#include <cerrno>
#include <fcntl.h>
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
    if (m_fd >= 0 && !aindaEhOArquivo()) {
        fecha();
        m_substituido = true;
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

} // namespace sped
