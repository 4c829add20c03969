// Os comandos de manutenção das tabelas da folha (menu Ferramentas > Manutenção no
// Banco de Dados): criar e reindexar as tabelas do sistema ou de uma empresa,
// sobrescrever uma tabela, reorganizar uma tabela escolhida, restaurar uma tabela de
// um backup e as consultas SQL.
//
// Cada comando confere antes a senha do menu do usuário (guardada só como resumo
// salgado). Os dois que o suporte libera (sobrescrever uma tabela e as consultas SQL)
// pedem ainda o código de serviço do dia: a regra fixa do programa é o padrão, uma
// chave do escritório na configuração da máquina a substitui, e cada uso fica
// registrado. As janelas que os comandos mostram (a de reorganização, o console) e a
// restauração de uma tabela vêm da casca do programa pelos ganchos.
#pragma once

#include "common/interacao/interacao.h"
#include "common/tabelas/senhamenu.h"
#include "folha/tabelas/criacaotabelas.h"
#include "folha/tabelas/reaberturatabelas.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace folha::tabelas {

struct GanchosManutencao {
    /// A empresa do comando por empresa: o código escolhido, ou nada quando o usuário
    /// desistiu (ou não há empresa, depois do aviso).
    std::function<std::optional<QString>()> escolherEmpresa;
    /// Mostra a janela de verificação e reorganização de uma tabela.
    std::function<void()> mostrarReorganizacao;
    /// Mostra o console de consultas SQL.
    std::function<void()> mostrarConsultasSql;
    /// A data de hoje (o código de serviço muda com ela).
    std::function<QDate()> hoje;
    /// A restauração de uma tabela de um backup: pede a tabela e o arquivo, chama
    /// `desligar` antes e `reabrir` em todo caso. Vem da cópia de segurança da folha,
    /// que fica acima destas tabelas (folha::backup::RestauracaoArquivoFolha).
    std::function<platform::Status(common::Interacao &ui, const std::function<void()> &desligar,
                                   const std::function<void()> &reabrir)>
        restaurarArquivoBackup;
};

class ComandosManutencao {
public:
    ComandosManutencao(common::Interacao &ui, CriacaoTabelas &criacao, ReaberturaTabelas &reabertura,
                       common::tabelas::SenhaMenu &senha, GanchosManutencao ganchos = {});

    /// A senha do menu, quando há uma: pedida (mascarada) e conferida com o resumo
    /// guardado. Errada ou cancelada: "Senha inválida! ..." e o cancelamento silencioso.
    platform::Status ConferirSenha();

    /// "Criar/Reindexar tabelas (sistema)". `doMenu` pergunta antes (a primeira partida
    /// de uma estação não pergunta).
    platform::Status CriarReindexarSistema(bool doMenu = true);
    /// "Criar/Reindexar tabelas (por empresa)".
    platform::Status CriarReindexarEmpresa();
    /// "Sobrescrever tabela": a recriação forçada de uma tabela, com o código de serviço.
    platform::Status SobrescreverTabela();
    /// "Reorganizar Tabela Específica": fecha tudo, mostra a janela, reabre o sistema.
    platform::Status ReorganizarTabelaEspecifica();
    /// "Restaurar Arquivo Específico do Backup": desliga as tabelas, restaura pelo
    /// gancho e reabre as tabelas do sistema em todo caso.
    platform::Status RestaurarArquivoEspecificoDoBackup();
    /// "Consultas SQL": só com o código de serviço do dia.
    platform::Status ConsultasSQL();

    /// Confere o código de serviço do dia para `operacao` e registra o uso.
    bool ConferirCodigoServico(const QString &digitado, const QString &operacao) const;

    static QString TextoSenhaInvalida();

private:
    common::Interacao &m_ui;
    CriacaoTabelas &m_criacao;
    ReaberturaTabelas &m_reabertura;
    common::tabelas::SenhaMenu &m_senha;
    GanchosManutencao m_ganchos;
};

} // namespace folha::tabelas
