// As preferências da estação no programa da folha (seção "Outros1" da configuração
// do usuário): a conta de e-mail (lida e gravada pela conta comum, com a senha à
// parte e o envio sempre cifrado), as opções de impressão e de menu, a pasta das
// cópias JPEG dos relatórios e o servidor proxy. A janela "Preferências" só move
// estes valores entre os controles e a configuração.
#pragma once

#include "common/email/contaemail.h"
#include "platform/errors/result.h"

#include <QString>

namespace platform::settings {
class RegistryIni;
}

namespace folha::shell {

inline constexpr char16_t kPastaRltrJpgPadrao[] = u"C:\\Vorn\\VornFTP\\Imagens";

struct PreferenciasFolha {
    comum::ContaEmail conta;
    bool DtPgtoFolhaProlaboreServicos = true;
    bool IncluirAssinaturaEmpresaRPA = false;
    bool PrivateDir = false;
    bool ImprTotlGpsRsmoFolh = true;
    bool MostrarDscrMenu_Shift = false;
    bool SalvarRltrEmJpg = true;
    QString PastaRltrJpg;  ///< forma do Windows, sem "\" no fim
    bool CfgFTPProxy = false;
    QString CfgFTPProxyServer;
    QString CfgFTPProxyPort;
    /// Os arquivos do governo: o CNPJ do fornecedor do programa que o registro 00 da
    /// SEFIP leva (só algarismos; vazio: vale o CNPJ do escritório) e os programas da
    /// SEFIP e da Conectividade Social que os botões das exportações abrem.
    QString Sefip_CnpjFornecedor;
    QString Sefip_Programa;
    QString Conectividade_Programa;
};

/// Lê as preferências (os padrões quando faltam).
PreferenciasFolha LerPreferenciasFolha(const platform::settings::RegistryIni &configuracao);

/// Tira um "\" do fim da pasta.
QString SemBarraFinal(const QString &pasta);

/// O OK da janela: tira o "\" do fim da pasta, cria a pasta (e as de cima) quando
/// falta, grava todos os valores; sem proxy, apaga servidor e porta. Pasta vazia ou
/// que não pode ser criada, ou CNPJ do fornecedor que não é um CNPJ válido: erro, e
/// nada é gravado.
platform::Status GravarPreferenciasFolha(platform::settings::RegistryIni &configuracao, PreferenciasFolha prefs);

} // namespace folha::shell
