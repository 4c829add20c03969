// Criação dos arquivos de tabela da folha a partir do catálogo: carregar a
// declaração de uma tabela, criar o arquivo, refazer os índices de um arquivo que
// já existe, a verificação das tabelas do sistema ou das tabelas de uma empresa, e
// a recriação forçada de um arquivo.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/tabledef.h"
#include "platform/errors/result.h"

#include <QString>

#include <functional>

namespace folha::tabelas {

/// A seção da configuração da máquina com a chave do escritório ("ChaveSite") para o
/// código de serviço da folha.
inline constexpr QStringView kSecaoSuporteFolha = u"Software\\Vorn\\DP\\Suporte";

/// As pastas das tabelas da folha, como caminhos do sistema.
struct PastasFolha {
    QString instalacao;  ///< a pasta de instalação (apelido JubFolha1)
    QString dados;       ///< a pasta de dados (apelido JubFolha2); as empresas ficam em dados/código
    QString fixa;        ///< a pasta fixa das tabelas de trabalho da GRRF (marca pastaFixa)
};

/// O que a manutenção pede ao resto do programa. Cada gancho vazio não faz nada.
struct GanchosCriacao {
    /// Fecha as conexões das pastas de instalação, de dados e das empresas.
    std::function<void()> desconectar;
    /// Reabre as tabelas do sistema depois da verificação.
    std::function<platform::Status()> ativarTabelasSistema;
    /// O código da empresa atual e o reposicionamento nela.
    std::function<QString()> empresaAtual;
    std::function<void(const QString &)> posicionarEmpresa;
    /// Confere o código de segurança da recriação forçada; sem ele vale o código de
    /// serviço do dia da folha (common/tabelas/codigoservico.h), com o uso registrado.
    std::function<bool(const QString &)> conferirCodigoSeguranca;
    /// Grava nas tabelas do sistema os dados que vêm com o programa (verbas e
    /// conjuntos padrão, tabelas de alíquotas, ocupações) que ainda faltam nelas,
    /// mostrando o andamento em `ui`. Roda no fim da verificação das tabelas do sistema
    /// e depois da recriação forçada de uma tabela do sistema.
    std::function<platform::Status(common::Interacao &ui)> carregarDadosInstalados;
};

class CriacaoTabelas {
public:
    CriacaoTabelas(common::Interacao &ui, PastasFolha pastas, GanchosCriacao ganchos = {});

    /// Carrega a declaração da tabela `nome` (qualquer caixa, com ".DB") e mostra
    /// "Tabela: " + nome. Sem a tabela no catálogo, a declaração fica vazia.
    void CarregarEstrutura(const QString &nome);
    const platform::db::TableDef &estrutura() const { return m_estrutura; }

    /// Cria o arquivo `caminho` pela declaração carregada, substituindo um arquivo de
    /// mesmo nome. Numa falha mostra "Erro na criação da tabela: " com o caminho e a
    /// mensagem para o suporte, e devolve false.
    bool CriarTabela(const QString &caminho);
    /// Refaz no arquivo existente `caminho` cada índice declarado, em ordem. Falha num
    /// índice: mostra "Erro na criação do índice da tabela: " e não faz os seguintes.
    void CriarIndice(const QString &caminho);

    /// A verificação. Código vazio: as tabelas da pasta de instalação, as da pasta de
    /// dados, as da pasta fixa e o modelo de cada tabela de empresa. Com código: as
    /// tabelas da empresa na sua pasta. Cria o que falta, refaz os índices do que
    /// existe, deixa de fora as tabelas marcadas semVerificacao. Recusa, sem tocar em
    /// nada, um código que não seja de quatro letras ou algarismos. Na verificação do
    /// sistema, as tabelas criadas (ou que já existiam) recebem os dados que vêm com o
    /// programa pelo gancho; uma falha nessa carga é mostrada e a verificação termina.
    /// `fecharAntes` (os comandos de manutenção) fecha as tabelas abertas depois de
    /// guardada a empresa atual, à qual a verificação volta no fim.
    platform::Result<bool> VerificarTabelas(const QString &codigo, const std::function<void()> &fecharAntes = {});

    /// As tabelas que faltam na pasta da empresa `codigo`: uma para cada linha de
    /// ARQUIVOS.DB (pasta de instalação), com os campos e índices do modelo de mesmo
    /// nome da pasta de dados; um modelo que falta é criado antes pelo catálogo. Os
    /// arquivos que existem não são tocados. Para na primeira que não pode ser criada,
    /// depois da mensagem dela (devolve o cancelamento silencioso); as criadas antes
    /// ficam. Recusa um código que não seja de quatro letras ou algarismos.
    platform::Status CriarTabelasEmpresa(const QString &codigo);

    /// ARQUIVOS.DB com as linhas que vêm com a instalação (uma por tabela de empresa
    /// do catálogo, com um índice do modelo), quando ainda não tem nenhuma; o arquivo
    /// é criado quando falta. As linhas que já existem ficam como estão.
    platform::Status SemearArquivos();
    QString CaminhoArquivos() const;

    /// Recriação forçada de um arquivo: confirmação, código de segurança, pasta (a de
    /// instalação, a de dados, a fixa ou a de uma empresa) e nome da tabela, que
    /// precisa estar no catálogo. Desistências terminam com o cancelamento silencioso.
    /// O arquivo que existia fica copiado ao lado, com ".anterior" no fim do nome.
    platform::Status ForcarCriacaoTabela();

    /// Os dados que vêm com o programa nas tabelas do sistema, pelo gancho (nada sem
    /// ele). Uma falha é mostrada ("Erro na carga dos dados padrão do sistema: ") e
    /// devolvida.
    platform::Status CarregarDadosInstalados();
    /// As tabelas de referência que os dois programas repartem (as UF e os
    /// municípios do IBGE), completadas na pasta de dados da folha sem tocar nas
    /// linhas do escritório; uma tabela que ainda não existe fica para depois.
    platform::Status CarregarReferenciasComuns();

    static QString TextoErroCriacao(const QString &caminho, const QString &mensagem);
    static QString TextoErroIndice(const QString &caminho, const QString &mensagem);

private:
    common::Interacao &m_ui;
    PastasFolha m_pastas;
    GanchosCriacao m_ganchos;
    platform::db::TableDef m_estrutura;
};

} // namespace folha::tabelas
