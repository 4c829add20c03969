// A vez de um programa criar e conferir as tabelas de uma pasta de dados. Dois
// programas (ou duas estações) que partem juntos sobre a mesma pasta criam as tabelas
// um depois do outro: o segundo espera o primeiro terminar e então encontra as
// tabelas prontas. A vez é uma trava do sistema num arquivo da própria pasta
// (".vorn-criacao.lck", que a cópia de segurança deixa de fora como as outras
// travas); o sistema a solta quando o programa termina ou cai.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QString>

#include <memory>

namespace common::tabelas {

class VezNaPasta {
public:
    /// Quanto um programa espera, no máximo, que outro termine a criação das tabelas.
    static constexpr int kEsperaMaximaMs = 5 * 60 * 1000;

    /// Espera a vez na `pasta` (criada quando falta); enquanto outro programa está com
    /// ela, a barra de estado diz "Aguardando outro programa terminar a criação das
    /// tabelas...". No mesmo programa a vez já tomada é repartida (uma criação dentro
    /// de outra não espera por si mesma). Depois de `esperaMaximaMs` sem a vez, a
    /// falha diz o que fazer. Numa pasta em que este usuário não pode criar o arquivo
    /// da trava (só de leitura) a vez é vazia: ali nada se cria.
    static platform::Result<std::shared_ptr<VezNaPasta>> esperar(const QString &pasta, Interacao &ui,
                                                                  int esperaMaximaMs = kEsperaMaximaMs);
    ~VezNaPasta();
    VezNaPasta(const VezNaPasta &) = delete;
    VezNaPasta &operator=(const VezNaPasta &) = delete;

    /// O texto da espera que passou do limite.
    static QString MensagemEsperaEsgotada(const QString &pasta);

private:
    VezNaPasta(QString pasta, int fd) : m_pasta(std::move(pasta)), m_fd(fd) {}
    QString m_pasta;
    int m_fd = -1;
};

} // namespace common::tabelas
