// As janelas dos resumos da folha (por verba, ficha financeira por funcionário,
// DIRF) e dos relatórios diversos: cada uma junta os parâmetros, monta o relatório
// e o entrega à visualização do programa.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/relatorios/modelosdiversos.h"
#include "folha/relatorios/resumosverbas.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class Session;
}
namespace platform::ui {
class ExitChecks;
}

namespace folha::janelas {

/// O que as janelas dos relatórios recebem do programa.
struct ContextoRelatorios {
    platform::db::Session *sessao = nullptr;
    QString pastaDados, codigoEmpresa, razaoSocial, cgcCei;
    common::Interacao *ui = nullptr;
    QString competenciaAtual;
    std::function<void(const QString &)> definirCompetencia;
    std::function<void(platform::report::Document, QWidget *)> mostrarRelatorio;
    /// A verba da pesquisa de verbas: código e descrição; nada quando cancelada.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *)> escolherVerba;
    QString verbaInicial, descricaoVerbaInicial;
    /// A pesquisa de funcionários: o código escolhido.
    std::function<std::optional<QString>(QWidget *)> escolherFuncionario;
    /// A empresa escolhida no seletor: código, razão social e os códigos do primeiro
    /// e do último funcionário dela; nada quando cancelado.
    struct EmpresaEscolhida {
        QString codigo, razaoSocial, primeiroFuncionario, ultimoFuncionario;
    };
    std::function<std::optional<EmpresaEscolhida>(QWidget *)> escolherEmpresa;
    /// Guarda as competências inicial e final do resumo por verba (ao fechar a janela).
    std::function<void(const QString &inicial, const QString &final)> guardarPeriodoVerba;
    /// A data da declaração do vale-transporte ("dd/mm/aaaa"); nada quando cancelada.
    std::function<std::optional<QString>(QWidget *)> perguntarDataDeclaracao;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
};

/// "Selecione ao menos um tipo de folha."
QString MensagemSemFolha();

/// "Resumo de verba por período".
class TFrmResumoPorVerba : public QDialog {
    Q_OBJECT
public:
    TFrmResumoPorVerba(ContextoRelatorios contexto, QWidget *parent = nullptr);
    QLineEdit *EditCompInicial() const { return m_inicial; }
    QLineEdit *EditCompFinal() const { return m_final; }
    QCheckBox *caixa(relatorios::FolhaResumo folha) const { return m_caixas[static_cast<int>(folha)]; }
    QPushButton *BotaoImprimir() const { return m_imprimir; }
    QString verba() const { return m_verba; }
    /// Fechando por qualquer caminho: as competências guardadas.
    void done(int resultado) override;

private:
    void imprimir();
    ContextoRelatorios m_ctx;
    QLineEdit *m_inicial = nullptr, *m_final = nullptr;
    QCheckBox *m_caixas[5] = {};
    QLabel *m_rotuloVerba = nullptr;
    QPushButton *m_imprimir = nullptr;
    QString m_verba;
};

/// "Resumo" (ficha financeira por funcionário) e "Resumo para Dirf".
class TFrmResumoFechamento : public QDialog {
    Q_OBJECT
public:
    TFrmResumoFechamento(ContextoRelatorios contexto, bool dirf, QWidget *parent = nullptr);
    QLineEdit *EditCompInicial() const { return m_inicial; }
    QLineEdit *EditCompFinal() const { return m_final; }
    QPushButton *BotaoImprimir() const { return m_imprimir; }
    /// Ao sair das competências: conferidas (saindo para o "Fechar", não); a final
    /// vazia fica igual à inicial; a válida vira a competência atual.
    void EditCompInicialExit();
    void EditCompFinalExit();

private:
    void imprimir();
    void conferirAoSair(QLineEdit *caixa);
    ContextoRelatorios m_ctx;
    bool m_dirf;
    QLineEdit *m_inicial = nullptr, *m_final = nullptr;
    QPushButton *m_imprimir = nullptr, *m_fechar = nullptr;
    platform::ui::ExitChecks *m_conferencias = nullptr;
};

/// "Relatórios Diversos".
class TFormSelec : public QDialog {
    Q_OBJECT
public:
    TFormSelec(ContextoRelatorios contexto, QWidget *parent = nullptr);
    QRadioButton *modelo(relatorios::ModeloDiverso m) const { return m_modelos[static_cast<int>(m)]; }
    QLineEdit *edtFuncde() const { return m_de; }
    QLineEdit *edtFuncAte() const { return m_ate; }
    QLineEdit *edtMesAno() const { return m_mesAno; }
    QPushButton *btnVis() const { return m_visualizar; }
    /// O seletor de empresas ao lado do código: a empresa escolhida passa a ser a dos
    /// modelos e a faixa de funcionários vai do primeiro ao último dela.
    void SpeedButton1Click();
    QString codigoEmpresa() const { return m_ctx.codigoEmpresa; }

private:
    void visualizar();
    ContextoRelatorios m_ctx;
    QRadioButton *m_modelos[relatorios::kQuantidadeModelos] = {};
    QLabel *m_codigo = nullptr, *m_razao = nullptr;
    QLineEdit *m_de = nullptr, *m_ate = nullptr, *m_mesAno = nullptr;
    QPushButton *m_visualizar = nullptr;
};

} // namespace folha::janelas
