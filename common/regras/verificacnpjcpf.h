// Conferência dos dígitos verificadores de CNPJ (14 algarismos) e CPF (11
// algarismos), pelo módulo 11. Não mostra mensagem: responde sim ou não, e quem
// chama avisa o usuário. A pontuação digitada não importa: só os algarismos contam.
#pragma once

#include <QString>
#include <array>

namespace comum {

class TVerificaCnpjCpf {
public:
    /// Guarda os algarismos "0" a "9" de `texto`, na ordem; pontos, traços,
    /// barras, brancos e letras são descartados.
    explicit TVerificaCnpjCpf(const QString &texto);

    /// Verdadeiro quando os algarismos formam um CPF (11) ou CNPJ (14) com os dois
    /// dígitos verificadores certos. Outra quantidade de algarismos dá falso.
    /// Números de um algarismo repetido passam quando os dígitos conferem
    /// ("111.111.111-11", "000.000.000-00").
    bool Verifica();

    /// "Cpf" ou "Cnpj" depois de `Verifica` com 11 ou 14 algarismos; vazio antes.
    const QString &TipoDocumento() const { return m_tipoDocumento; }

private:
    void CalculaDigitosCpf();
    void CalculaDigitosCnpj();
    // Soma dos produtos dos algarismos 1..quantidade pelos pesos, e o dígito do módulo 11.
    int digito(const int *pesos, int quantidade);

    QString m_digitos;
    QString m_tipoDocumento;
    QString m_digitosCalculados;
    std::array<int, 14> m_numeros{};
};

} // namespace comum
