// O que os módulos de dados da folha usam da janela principal: as pastas, a
// configuração do usuário, as conferências de competência e de percentual (que
// mostram a sua própria mensagem) e o último salário base do funcionário atual.
#pragma once

#include "folha/tabelas/criacaotabelas.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <functional>

namespace platform::settings {
class RegistryIni;
}

namespace folha::dados {

struct AmbienteFolha {
    /// Instalação, dados (as empresas ficam em dados/código) e a pasta fixa.
    tabelas::PastasFolha pastas;
    /// A pasta de dados do programa fiscal (históricos e contas do caixa).
    QString pastaDadosFiscal;
    /// Configuração do usuário (seção "Tabelas", "UltmEmpresa"); pode faltar.
    platform::settings::RegistryIni *configuracao = nullptr;
    /// Confere uma competência "MM/AA"; false depois da mensagem, e a gravação para.
    std::function<bool(const QString &)> VerComp;
    /// Confere um percentual de seis caracteres ("010,00"); false depois da mensagem.
    std::function<bool(const QString &)> PercVerdadeiro;
    /// O último salário base do funcionário atual.
    std::function<platform::text::Currency()> SalarioBaseUltimo;
    /// O salário base do funcionário atual que vale na data (o da última linha do
    /// histórico até ela).
    std::function<platform::text::Currency(const QDate &)> SalarioBaseNaData;
    /// A data de hoje (os testes a fixam).
    std::function<QDate()> hoje;
    /// O primeiro dia da competência atual (a idade dos dependentes); data inválida ou
    /// sem a função: hoje.
    std::function<QDate()> inicioCompetencia;
    /// A data e a hora de agora (lançamentos do diário).
    std::function<QDateTime()> agora;
};

} // namespace folha::dados
