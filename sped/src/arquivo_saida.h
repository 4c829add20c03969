// An output file of the run (SPED.txt, erro.txt, log.txt): opened on the first
// write with O_APPEND and kept open for the run, each call handing it one whole
// report in a single write(2), so the file is complete on disk (in the kernel's
// page cache, readable by anyone and surviving a crash of the caller) as soon as
// the call returns.
#pragma once

#include <string>
#include <string_view>

namespace sped {

class ArquivoSaida {
public:
    ArquivoSaida() = default;
    ArquivoSaida(const ArquivoSaida &) = delete;
    ArquivoSaida &operator=(const ArquivoSaida &) = delete;
    ~ArquivoSaida() { fecha(); }

    /// Names the file: `caminho` as the caller wrote it (Windows-1252, for messages)
    /// and `caminhoSistema`, the same path in the file system's encoding.
    void define(std::string caminho, std::string caminhoSistema);

    const std::string &caminho() const { return m_caminho; }
    const std::string &caminhoSistema() const { return m_caminhoSistema; }

    /// Appends `bytes`, creating the file when missing. False when the file cannot be
    /// created or written (nothing is retried; the caller reports it).
    bool acrescenta(std::string_view bytes);

    /// Closes the descriptor; the next write reopens the file.
    void fecha();

private:
    std::string m_caminho;
    std::string m_caminhoSistema;
    int m_fd = -1;
};

} // namespace sped
