// Append-only output file with one write per report.
#include "sped/src/arquivo_saida.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sped {

void ArquivoSaida::define(std::string caminho, std::string caminhoSistema)
{
    fecha();
    m_caminho = std::move(caminho);
    m_caminhoSistema = std::move(caminhoSistema);
}

bool ArquivoSaida::acrescenta(std::string_view bytes)
{
    if (m_fd < 0) {
        m_fd = ::open(m_caminhoSistema.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (m_fd < 0)
            return false;
    }
    const char *p = bytes.data();
    std::size_t resta = bytes.size();
    while (resta > 0) {
        const ssize_t n = ::write(m_fd, p, resta);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
    return true;
}

void ArquivoSaida::fecha()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace sped
