// An output file of the run (SPED.txt, erro.txt, log.txt). Each call hands it one
// whole report, written with a single append, so the report is complete in the file
// (in the kernel's page cache, readable by anyone and surviving a crash of the
// caller) when the call returns.
//
// The descriptor stays open between calls. When the file, or its folder, was
// removed, renamed or replaced during the run, the next append must go to the file
// the path names now (a write into an unlinked file would report success for bytes
// that are nowhere): `VigiaPasta` watches the output folder (and the folders above
// it) through inotify, and after any change there each file checks, before its next
// append, that its path still names the file its descriptor holds, reopening it
// when not. Checking the path on every call instead would cost a path lookup per
// line; the watch costs one non-blocking read that finds nothing.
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

    /// Makes the next `acrescenta` check that the path still names the open file.
    void confereNaProximaEscrita() { m_conferir = true; }

    /// Appends `bytes`, creating the file when missing; after
    /// `confereNaProximaEscrita`, to the file the path names now.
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
    bool m_conferir = true;
};

/// Watches a folder for changes to its entries and to the path that leads to it.
class VigiaPasta {
public:
    VigiaPasta() = default;
    VigiaPasta(const VigiaPasta &) = delete;
    VigiaPasta &operator=(const VigiaPasta &) = delete;
    ~VigiaPasta() { para(); }

    /// Starts watching `pasta` (in the file system's encoding).
    void vigia(std::string pasta);

    /// True when an entry of the folder may have been created, removed or renamed,
    /// or the folder or one above it removed or renamed, since the previous call;
    /// always true when the watch could not be set (no inotify, the folder missing).
    bool houveMudanca();

    void para();

private:
    bool arma();
    void fechaDescritor();

    std::string m_pasta;
    int m_fd = -1;
};

} // namespace sped
