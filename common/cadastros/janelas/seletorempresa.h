// A escolha de empresa dos dois programas: o seletor (pesquisa incremental por razão social ou código
// numa grade do cadastro; a linha atual quando fecha com OK é a empresa escolhida)
// e a filtragem de empresas (duas listas, disponíveis e selecionadas).
//
// Ao aparecer, o seletor desliza o ponteiro do mouse até o seu OK; com "FIXAR EMPRESA
// (Ctrl+E)" marcado na janela principal, ele se confirma sozinho quando o ponteiro
// chega, na empresa atual, para que o usuário rode opção após opção na mesma empresa
// sem escolhê-la de novo.
#pragma once

#include "common/cadastros/listaselecao.h"
#include "platform/db/dataset.h"
#include "platform/ui/lookupdialog.h"

#include <QDialog>
#include <QPoint>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace common::janelas {

/// O que muda de um programa para o outro: os campos da pesquisa, as colunas da grade,
/// o índice do cadastro e o preparo do cadastro a cada vez que o seletor aparece.
struct DefinicaoSeletorEmpresa {
    QString campoCodigo;
    QString campoRazaoSocial;
    QList<platform::ui::DatasetModel::Column> colunas;
    QString indice = QStringLiteral("CODIGO INDEX");
    /// O título da janela (a folha usa só "Vorn").
    QString titulo = QStringLiteral("Vorn - Pesquisa de empresa");
    /// Antes da releitura, a cada vez que aparece (a folha repõe o filtro das inativas);
    /// a grade só é avisada depois da releitura.
    std::function<void(platform::db::Dataset &empresas)> aoMostrar;
    /// Aparece no meio da tela (a folha), não sobre a janela que o abriu.
    bool noMeioDaTela = false;
};


class TPesquisaEmpresa : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    /// Onde a tela deixa o programa mover o ponteiro, ele aparece 40 pontos à direita e
    /// 40 abaixo do meio do OK (sem sair do seletor) e desliza até ele, um ponto por eixo
    /// a cada passo; com a empresa fixada, o seletor confirma quando o ponteiro chega.
    static constexpr int kDeslizeEmPontos = 40;
    static constexpr int kPassoDoPonteiroMs = 3;
    /// Onde o ponteiro não se move (sem tela que o deixe mover), o seletor confirma sozinho
    /// depois do tempo do deslize (40 passos de 3 ms).
    static constexpr int kConfirmacaoAutomaticaMs = kDeslizeEmPontos * kPassoDoPonteiroMs;

    /// `empresas`: o cadastro (DM1.Empresas); `fixarEmpresa`: lê a caixa "FIXAR
    /// EMPRESA (Ctrl+E)" da janela principal (vazio: nunca fixada).
    TPesquisaEmpresa(QWidget *parent, platform::db::Dataset &empresas, DefinicaoSeletorEmpresa definicao,
                     std::function<bool()> fixarEmpresa = {});

    QLineEdit *Edit1() const { return m_razao; }
    QLineEdit *Edit2() const { return m_codigo; }
    QPushButton *Button1() const { return okButton(); }
    QPushButton *Button2() const { return cancelButton(); }
    platform::ui::DbGrid *DBGrid1() const { return grid(); }
    /// O temporizador do deslize e da confirmação automática (ativo entre aparecer e
    /// o ponteiro chegar ao OK).
    QTimer *TimerCursor() const { return m_timer; }
    /// True enquanto o ponteiro desliza até o OK.
    bool deslizando() const { return m_deslizando; }

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    void TimerCursorTimer();
    void chegouAoOk();
    QPoint alvoDoPonteiro() const;

    platform::db::Dataset &m_empresas;
    DefinicaoSeletorEmpresa m_definicao;
    std::function<bool()> m_fixar;
    QLineEdit *m_razao;
    QLineEdit *m_codigo;
    QTimer *m_timer;
    bool m_deslizando = false;
    /// A última posição em que o seletor pôs o ponteiro.
    QPoint m_ultimaPosicao;
};

class TSelEmpresas : public QDialog {
    Q_OBJECT
public:
    explicit TSelEmpresas(QWidget *parent = nullptr);


    /// As listas: o chamador as enche antes de mostrar e lê as selecionadas depois.
    cadastros::ListasSelecao &listas() { return m_listas; }
    QListWidget *SrcList() const { return m_origem; }
    QListWidget *DstList() const { return m_destino; }
    QPushButton *IncludeBtn() const { return m_incluir; }
    QPushButton *IncAllBtn() const { return m_incluirTodas; }
    QPushButton *ExcludeBtn() const { return m_excluir; }
    QPushButton *ExAllBtn() const { return m_excluirTodas; }
    QPushButton *OKBtn() const { return m_okBtn; }

    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    /// Passa as marcas das listas na tela para o modelo.
    void lerMarcas();
    /// Mostra o modelo nas listas e liga os botões pela regra.
    void mostrar();

    cadastros::ListasSelecao m_listas;
    QListWidget *m_origem;
    QListWidget *m_destino;
    QPushButton *m_incluir, *m_incluirTodas, *m_excluir, *m_excluirTodas, *m_okBtn, *m_cancelBtn;
};

} // namespace common::janelas
