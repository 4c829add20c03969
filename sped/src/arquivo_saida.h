// An output file of the run (SPED.txt, erro.txt, log.txt). Each call hands it one
// whole report, written with a single append, so the report is complete in the file
// (in the kernel's page cache, readable by anyone and surviving a crash of the
// caller) when the call returns.
//
// The descriptor stays open between calls, but every append first checks that the
// path still names the file the descriptor holds: when the file, or its folder, was
// removed, renamed or replaced during the run, the descriptor is dropped and the
// append goes to the file the path names now (created when missing). A write into
// an unlinked file would report success for bytes that are nowhere.
#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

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

    /// Appends `bytes` to the file the path names now, creating it when missing.
    /// False when the file cannot be created or written; a write cut short is taken
    /// back, so the file never keeps part of a report. Nothing is retried.
    bool acrescenta(std::string_view bytes);

    /// errno of the last failed `acrescenta`.
    int ultimoErro() const { return m_erro; }

    /// True once after an `acrescenta` that found the file it had written to
    /// removed or replaced and went on in the file the path names now.
    bool substituidoDesdeAUltimaConsulta();

    /// Closes the descriptor; the next write reopens the file.
    void fecha();

private:
    bool abre();
    bool aindaEhOArquivo() const;

    std::string m_caminho;
    std::string m_caminhoSistema;
    int m_fd = -1;
    dev_t m_dispositivo = 0;
    ino_t m_inode = 0;
    int m_erro = 0;
    bool m_substituido = false;
};

} // namespace sped
