// A senha do menu de um programa: quatro caracteres que o usuário da estação pode
// pôr no menu. Fica na configuração do usuário (Sgnc/Pswd) só como resumo
// PBKDF2-HMAC-SHA256 com sal aleatório, nunca o texto digitado. É uma trava de
// conveniência: quem tem acesso aos arquivos do usuário não precisa dela. O mesmo
// resumo serve a qualquer senha que o programa só precisa conferir. Também aqui: as
// regras da janela de troca de senha, sem a janela.
#pragma once

#include "platform/errors/result.h"

#include <QByteArray>
#include <QString>

namespace platform::settings {
class RegistryIni;
}

namespace common::tabelas {

/// PBKDF2-HMAC-SHA256 (RFC 8018) de `senha` em UTF-8 com `sal`: os 32 bytes do
/// primeiro bloco (um resumo mais curto é o começo deste).
QByteArray DerivarPbkdf2Sha256(const QString &senha, const QByteArray &sal, int iteracoes);

/// Resumo salgado de `senha`: "pbkdf2-sha256$<iterações>$<sal base64>$<resumo base64>".
QString ResumoSenha(const QString &senha);

/// Confere `digitada` com o valor guardado: vazio guardado aceita só a digitada
/// vazia; um resumo é recalculado com o seu sal e comparado em tempo constante.
/// Um valor guardado que não é resumo (gravado em claro por versão antiga) é
/// comparado em tempo constante com o texto.
bool ConfereSenha(const QString &digitada, const QString &guardada);

/// True quando o valor guardado está em claro (não é um resumo).
bool SenhaEmClaro(const QString &guardada);

class SenhaMenu {
public:
    explicit SenhaMenu(platform::settings::RegistryIni &configuracao);

    /// Há senha guardada.
    bool definida() const;
    /// Confere a senha digitada com a guardada (sem senha, só o texto vazio confere).
    /// Uma senha antiga em claro que confere passa a ser guardada como resumo.
    bool confere(const QString &digitada);
    /// Guarda a senha nova (resumo); vazia remove a senha.
    platform::Status gravar(const QString &nova);

private:
    platform::settings::RegistryIni &m_cfg;
};

/// O que o OK da janela de troca de senha decide.
enum class ResultadoTrocaSenha {
    SenhaAtualNaoConfere,   ///< campo 1 difere da senha guardada
    TamanhoInvalido,        ///< campo 2 preenchido sem 4 caracteres
    ConfirmacaoNaoConfere,  ///< campo 3 difere do campo 2
    SemAlteracao,           ///< campo 2 igual ao 1: fecha sem perguntar
    Confirmar,              ///< perguntar "Confirma a gravação da nova senha?" e gravar o campo 2
};

/// Aplica as regras do OK, na ordem: senha atual, tamanho da nova, confirmação, mudança.
ResultadoTrocaSenha AvaliarTrocaSenha(SenhaMenu &senha, const QString &atual, const QString &nova,
                                      const QString &confirmacao);

/// A mensagem de cada recusa; vazio para SemAlteracao e Confirmar.
QString MensagemTrocaSenha(ResultadoTrocaSenha resultado);

} // namespace common::tabelas
