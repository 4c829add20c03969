// As janelas da rescisão: o diálogo dos dados da rescisão (TDadosResc), a folha de
// rescisão (TFolhaResc) e a guia rescisória do FGTS (TFrmGRFC). Movem valores entre
// os controles e a lógica de folha/rescisao; as contas ficam no motor da rescisão.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "folha/rescisao/folharescisao.h"
#include "folha/rescisao/guiagrfc.h"
#include "folha/rescisao/termorescisao.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform::ui {
class DataSource;
class DbGrid;
class DbLineEdit;
class Navigator;
}

namespace folha::janelas {

using platform::Status;
using platform::db::Table;

/// O que as janelas da rescisão recebem de quem as abre.
struct ContextoRescisao {
    common::Interacao *ui = nullptr;
    dados::TDM1 *dm1 = nullptr;
    dados::TDM2 *dm2 = nullptr;
    /// Monta a folha de rescisão sobre as tabelas dos módulos, com a pergunta do motor.
    std::function<std::unique_ptr<rescisao::FolhaRescisao>(calculo::PerguntaCalculo &)> criarFolha;
    /// Se o funcionário atual tem linhas na folha mensal da competência "MM/AA".
    std::function<bool(const QString &competencia)> teveFolhaSalarios;
    /// A pesquisa dos conjuntos padrão: o código escolhido; nada quando cancelada.
    std::function<std::optional<QString>(QWidget *)> escolherConjunto;
    /// A pesquisa de verbas de "&Incluir verba nova"; nada quando cancelada.
    std::function<std::optional<movimento::VerbaEscolhida>(QWidget *)> escolherVerba;
    /// Os afastamentos do funcionário atual.
    std::function<void(QWidget *)> mostrarAfastamentos;
    /// Confere uma competência digitada (a mensagem já mostrada quando recusada).
    std::function<bool(const QString &)> validarCompetencia;
    /// A competência atual do programa passou a ser esta.
    std::function<void(const QString &)> competenciaMudou;
    /// Mostra páginas prontas (a visualização); `nomeImagens` não vazio: as cópias das
    /// páginas em imagem vão para a subpasta das rescisões com esse nome.
    std::function<void(const platform::report::Document &, const QString &titulo, const QString &nomeImagens)>
        visualizar;
    /// O calendário do programa (item "Calendário" da folha).
    std::function<void(QWidget *)> mostrarCalendario;
    /// A data de hoje por extenso, proposta no local e data do termo.
    std::function<QString()> hojePorExtenso;
    /// A tabela de impressão do termo (RESCCOMP); nula: não grava.
    Table *Resccomp = nullptr;
    /// A folha mensal da empresa, sem filtro (o mês anterior da guia).
    Table *PagaMensal = nullptr;
    /// Os tomadores de serviço (nula: sem tomador).
    Table *Tomadores = nullptr;
};

/// A pergunta de referência do motor numa caixa de entrada.
class PerguntaRescisao : public calculo::PerguntaCalculo {
public:
    explicit PerguntaRescisao(QWidget *dono) : m_dono(dono) {}
    std::optional<QString> perguntar(const QString &titulo, const QString &enunciado, const QString &proposta) override;
    void setDono(QWidget *dono) { m_dono = dono; }

private:
    QWidget *m_dono;
};

/// A folha de rescisão de um funcionário (TFolhaResc).
class TFolhaResc : public QDialog {
    Q_OBJECT
public:
    TFolhaResc(ContextoRescisao &contexto, rescisao::FolhaRescisao &folha, QWidget *parent = nullptr);
    ~TFolhaResc() override;

    QString PanelCompetencia() const;
    QLineEdit *CausaRescisao1() const { return m_causa; }
    QCheckBox *ImprimirDataAviso() const { return m_imprimirAviso; }
    QRadioButton *ModeloNovo() const { return m_novo; }
    QRadioButton *ModeloAntigo() const { return m_antigo; }
    platform::ui::DbGrid *DBGrid1() const { return m_grid; }
    QLabel *Label2() const { return m_conjunto; }
    QLabel *DataDemis() const { return m_dataDemis; }

    void BitBtn8Click();   ///< "&Lançar verbas"
    void BitBtn1Click();   ///< "&Recalcular"
    void BitBtn11Click();  ///< "Recalcular verb&as"
    void BitBtn9Click();   ///< "E&xcluir" da verba atual
    void BitBtn7Click();   ///< "&Excluir" dos lançamentos
    void Excluirverbaszeradas1Click();
    void Incluirverbanova1Click();
    void DBGrid1DblClick();
    void CopiarRastreamento();
    void BtBtnImprRescClick();  ///< "&Imprimir Rescisão"
    void BtBtnImprGRFCClick();  ///< "Imprimir &GRRF"

    /// O termo desta folha (sem mostrar): para a impressão e para os testes.
    platform::Result<rescisao::ImpressaoTermo> Termo(rescisao::PerguntasTermo &perguntas);

private:
    void montar();
    void rodar(const std::function<Status()> &acao);

    ContextoRescisao &m_c;
    rescisao::FolhaRescisao &m_folha;
    platform::ui::DataSource *m_fonteFunc = nullptr;
    platform::ui::Navigator *m_navFunc = nullptr;
    platform::ui::DbGrid *m_grid = nullptr;
    QLabel *m_competencia = nullptr, *m_conjunto = nullptr, *m_dataDemis = nullptr;
    QLineEdit *m_causa = nullptr;
    QCheckBox *m_imprimirAviso = nullptr;
    QRadioButton *m_novo = nullptr, *m_antigo = nullptr;
};

/// A guia de recolhimento rescisório do FGTS do funcionário atual (TFrmGRFC).
class TFrmGRFC : public QDialog {
    Q_OBJECT
public:
    TFrmGRFC(ContextoRescisao &contexto, const QString &competencia, QWidget *parent = nullptr);
    ~TFrmGRFC() override;

    void BttnRecalcularClick();
    /// A demonstração da guia gravada (depois da mensagem).
    void BttnImprGRFCClick();
    platform::report::Document Demonstracao();

protected:
    void done(int resultado) override;

private:
    ContextoRescisao &m_c;
    QString m_competencia;
    platform::ui::DataSource *m_fonte = nullptr;
};

/// O diálogo dos dados da rescisão (TDadosResc) do funcionário atual.
class TDadosResc : public QDialog {
    Q_OBJECT
public:
    TDadosResc(ContextoRescisao contexto, QWidget *parent = nullptr);
    ~TDadosResc() override;

    platform::ui::Navigator *Navegador() const { return m_nav; }
    QComboBox *CausaRescisao() const { return m_causa; }

    /// "&Verbas": os passos do diálogo e a folha de rescisão, modal.
    void BitBtn1Click();
    void PesqPadrVerbClick();
    /// Ao sair de "Data do Afastamento": um afastamento antes da admissão é recusado.
    void DBAfastExit();

    /// A folha aberta por "&Verbas" (enquanto está aberta), para os testes.
    TFolhaResc *FolhaAberta() const { return m_folhaAberta; }

protected:
    void done(int resultado) override;

private:
    Status conferirAfastamento();

    ContextoRescisao m_c;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::Navigator *m_nav = nullptr;
    QComboBox *m_causa = nullptr;
    TFolhaResc *m_folhaAberta = nullptr;
    int m_ouvinte = -1;
};

} // namespace folha::janelas
