// Cálculo dos dígitos verificadores de CPF e CNPJ pelo módulo 11.
#include "common/regras/verificacnpjcpf.h"

namespace comum {

namespace {

constexpr int kPesosCpf[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kPesosCnpj[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

} // namespace

TVerificaCnpjCpf::TVerificaCnpjCpf(const QString &texto)
{
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            m_digitos.append(c);
}

bool TVerificaCnpjCpf::Verifica()
{
    m_digitosCalculados.clear();
    if (m_digitos.size() == 11)
        m_tipoDocumento = QStringLiteral("Cpf");
    else if (m_digitos.size() == 14)
        m_tipoDocumento = QStringLiteral("Cnpj");
    else
        return false;

    m_numeros.fill(0);
    for (qsizetype i = 0; i < m_digitos.size(); ++i)
        m_numeros[static_cast<std::size_t>(i)] = m_digitos[i].unicode() - u'0';

    if (m_digitos.size() == 11)
        CalculaDigitosCpf();
    else
        CalculaDigitosCnpj();
    return m_digitosCalculados == QStringView(m_digitos).right(2);
}

int TVerificaCnpjCpf::digito(const int *pesos, int quantidade)
{
    int soma = 0;
    for (int i = 0; i < quantidade; ++i)
        soma += m_numeros[static_cast<std::size_t>(i)] * pesos[i];
    const int dv = 11 - soma % 11;
    return dv > 9 ? 0 : dv;
}

// O segundo dígito usa o primeiro dígito digitado, não o calculado: se o digitado
// estiver errado a comparação falha do mesmo jeito.
void TVerificaCnpjCpf::CalculaDigitosCpf()
{
    const int primeiro = digito(kPesosCpf + 1, 9);
    const int segundo = digito(kPesosCpf, 10);
    m_digitosCalculados = QString::number(primeiro) + QString::number(segundo);
}

void TVerificaCnpjCpf::CalculaDigitosCnpj()
{
    const int primeiro = digito(kPesosCnpj + 1, 12);
    const int segundo = digito(kPesosCnpj, 13);
    m_digitosCalculados = QString::number(primeiro) + QString::number(segundo);
}

} // namespace comum
