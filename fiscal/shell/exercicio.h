// O exercício atual do programa fiscal: a troca de exercício (pelo diálogo ou
// pelas teclas PgUp e PgDn), a criação da pasta do exercício e a verificação do
// ano digitado nas importações do exercício anterior.
#pragma once

#include "fiscal/shell/estadoprincipal.h"

#include <QString>
#include <QStringList>

namespace platform::settings {
class RegistryIni;
}

namespace fiscal::shell {

/// O que a troca de exercício fez.
struct TrocaExercicio {
    QString pasta;         ///< a pasta do exercício, forma do Windows
    bool pastaCriada = false;
    QString mensagem;      ///< "O diretório ... foi criado com sucesso."; vazio quando nada foi criado
};

/// Troca o exercício atual para `ano`: cria a pasta PastaDados\ano quando falta
/// (sem mensagem quando não consegue), grava Exercicio/ExercicioAtual na
/// configuração e atualiza o estado (pastas, exercício anterior, máscara do CFOP).
/// Nenhuma tabela é fechada: cada comando reabre as suas na pasta nova.
TrocaExercicio AlterarExercicio(EstadoPrincipal &estado, platform::settings::RegistryIni &configuracao, int ano);

/// O exercício que o diálogo mostra ao abrir: Exercicio/ExercicioAtual, "2004" quando falta.
int ExercicioDaConfiguracao(const platform::settings::RegistryIni &configuracao);

/// Resultado de ExercicioFalso: `falso` quando o ano não pode ser usado, e as
/// mensagens a mostrar, na ordem.
struct VerificacaoExercicio {
    bool falso = false;
    QStringList mensagens;
};

/// Verifica o ano digitado: texto que não é número inteiro de 4 caracteres dá a
/// mensagem do formato; pasta PastaDados\ano ausente dá "Exercício inexistente.".
/// As duas podem sair juntas ("20" sem pasta).
VerificacaoExercicio ExercicioFalso(const EstadoPrincipal &estado, const QString &ano);

} // namespace fiscal::shell
