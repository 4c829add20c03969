// A apuração do ICMS pelas janelas: o diálogo de seleção (a empresa, o mês e o número
// da primeira folha, "&OK" e "&Cancelar") e, depois do OK e da conferência da
// empresa, a janela da apuração, cujo "&Iniciar" apura o mês, mostra o resumo da
// apuração do imposto (débitos, créditos, saldo) e o livro, e passa a "&Fechar".
#pragma once

#include "fiscal/apuracao/apuracaoicms.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace common {
class Interacao;
}

namespace fiscal::janelas {

class GrupoEmpresa;

/// A empresa da apuração e o cabeçalho do livro.
struct EmpresaApuracaoIcms {
    QString codigo, razaoSocial, inscricaoEstadual, cnpj, uf;
};

struct ServicosApuracaoIcms {
    QString codigo, razaoSocial, exercicio;
    QString inscricaoEstadual, cnpj, uf;  ///< para o cabeçalho do livro
    /// A pesquisa de empresas (o botão, os rótulos e o F2 do código): a empresa
    /// escolhida, ou nada. As tabelas abertas depois são as da empresa escolhida.
    std::function<std::optional<EmpresaApuracaoIcms>(QWidget *dono)> pesquisarEmpresa;
    /// Confere, ao começar a apuração, a empresa escolhida no diálogo (contribuinte
    /// do ICMS, com a tabela de entradas no exercício): false, com a mensagem já
    /// mostrada, quando ela não serve.
    std::function<bool(const QString &codigo)> conferirEmpresa;
    /// Abre as tabelas da apuração da empresa.
    std::function<platform::Result<apuracao::ConjuntosApuracaoIcms>()> abrirTabelas;
    /// Mostra o livro do mês apurado (a visualização); `mes` com dois algarismos.
    std::function<platform::Status(platform::report::Document livro, const QString &mes)> mostrarLivro;
};

/// O diálogo de seleção: a empresa, o mês e a folha inicial; "&OK" fecha aceitando,
/// "&Cancelar" (e o Esc) desiste.
class TApuraDados : public QDialog {
    Q_OBJECT
public:
    TApuraDados(QWidget *parent, ServicosApuracaoIcms servicos);

    QSpinBox *mes() const { return m_mes; }
    QSpinBox *folhaInicial() const { return m_folha; }
    GrupoEmpresa *grupoEmpresa() const { return m_empresa; }
    QPushButton *botaoOk() const { return m_ok; }
    /// Os serviços com a empresa escolhida no diálogo.
    const ServicosApuracaoIcms &servicos() const { return m_servicos; }

private:
    ServicosApuracaoIcms m_servicos;
    GrupoEmpresa *m_empresa = nullptr;
    QSpinBox *m_mes = nullptr;
    QSpinBox *m_folha = nullptr;
    QPushButton *m_ok = nullptr;
};

/// A janela da apuração: o andamento, a empresa na barra de baixo e o botão
/// "&Iniciar" (o padrão), que apura o mês e a folha inicial lidos do diálogo.
class TApuraICMS : public QDialog {
    Q_OBJECT
public:
    TApuraICMS(QWidget *parent, const TApuraDados &dialogo, common::Interacao &interacao);

    /// "&Iniciar" apura; depois da apuração o botão é "&Fechar" e fecha.
    platform::Status BitBtn1Click();

    QPushButton *botao() const { return m_botao; }
    QString resumo() const;
    /// O livro da última apuração (vazio antes dela).
    const platform::report::Document &livro() const { return m_livro; }

private:
    const TApuraDados &m_dialogo;
    ServicosApuracaoIcms m_servicos;
    common::Interacao &m_interacao;
    QPushButton *m_botao = nullptr;
    QProgressBar *m_andamento = nullptr;
    QPlainTextEdit *m_resumo = nullptr;
    platform::report::Document m_livro;
};

/// O item do menu: o diálogo de seleção; depois do OK, a conferência da empresa
/// escolhida nele e, quando ela serve, a janela da apuração.
platform::Status ApurarIcmsPelasJanelas(QWidget *parent, ServicosApuracaoIcms servicos, common::Interacao &interacao);

/// As linhas do resumo da apuração do imposto (001 a 014) do saldo.
QString TextoResumoIcms(const apuracao::SaldoIcms &saldo, int mes, const QString &exercicio, int folhaInicial);

} // namespace fiscal::janelas
