// O nome de um campo do catálogo, como constante: as constantes geradas do arquivo
// de catálogo (fiscal/tabelas/campos.h, common/tabelas/camposfolha.h) são deste
// tipo. Guarda o nome em UTF-16 e em UTF-8, ambos literais; vira QString sem
// alocar nem contar referências (como QStringLiteral), para field(), findField() e
// afins, const char * nas tabelas de nomes em UTF-8 e const char16_t * onde se
// recebe um literal u"...".
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>

namespace common::tabelas {

class NomeCampo {
public:
    template <std::size_t N, std::size_t M>
    consteval NomeCampo(const char16_t (&utf16)[N], const char (&utf8)[M])
        : m_utf16(utf16), m_tamanho(static_cast<qsizetype>(N - 1)), m_utf8(utf8)
    {
    }

    /// O nome como QString sobre o literal: nada é copiado.
    operator QString() const { return QString(QStringPrivate(nullptr, const_cast<char16_t *>(m_utf16), m_tamanho)); }
    QString texto() const { return *this; }
    constexpr QStringView vista() const { return QStringView(m_utf16, m_tamanho); }
    /// O nome em UTF-16, terminado em zero (para quem recebe `u"..."`).
    constexpr operator const char16_t *() const { return m_utf16; }
    /// O nome em UTF-8, terminado em zero, como nas declarações do catálogo.
    constexpr operator const char *() const { return m_utf8; }
    constexpr const char *utf8() const { return m_utf8; }

    friend QString operator+(NomeCampo a, const QString &b) { return a.texto() + b; }
    friend QString operator+(const QString &a, NomeCampo b) { return a + b.texto(); }
    friend QString operator+(NomeCampo a, QChar b) { return a.texto() + b; }
    friend QString operator+(QChar a, NomeCampo b) { return a + b.texto(); }
    friend QString operator+(NomeCampo a, NomeCampo b) { return a.texto() + b.texto(); }
    friend bool operator==(NomeCampo a, QStringView b) { return a.vista() == b; }
    friend bool operator==(NomeCampo a, const QString &b) { return a.vista() == b; }
    friend bool operator==(NomeCampo a, NomeCampo b) { return a.vista() == b.vista(); }

private:
    const char16_t *m_utf16;
    qsizetype m_tamanho;
    const char *m_utf8;
};

} // namespace common::tabelas
