// A janela do diário da empresa ("Livro Diário"): a grade dos lotes do exercício
// sobre a grade das linhas do lote atual, os caminhos de lançamento, as pesquisas e
// as conferências e correções do menu.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "fiscal/contabil/janelas/ambientecontabil.h"

class QComboBox;
class QPushButton;

namespace platform::ui {
class DbGrid;
}

namespace fiscal::janelas {

class TLancamentosDiario : public TModelForm {
public:
    TLancamentosDiario(QWidget *parent, AmbienteContabil ambiente);

    QPushButton *Incluir1() const { return m_incluir1; }
    QPushButton *Incluir2() const { return m_incluir2; }
    QPushButton *Alterar() const { return m_alterar; }
    QComboBox *PesquisaPor() const { return m_pesquisaPor; }
    platform::ui::DbGrid *GradeLotes() const { return m_gradeLotes; }
    platform::ui::DbGrid *GradeLinhas() const { return m_gradeLinhas; }
    /// Uma ação do menu pelo texto do item (sem o "&").
    QAction *itemMenuContabil(const QString &texto) const;

    platform::Status Incluir1Click();
    platform::Status Incluir2Click();
    platform::Status AlterarClick();
    platform::Status FecharClick();
    /// A pesquisa escolhida em "Pesquisar por".
    platform::Status Pesquisar(const QString &item);
    /// "&Localizar próximo" (F3).
    platform::Status LocalizarProximo();
    platform::Status ExcluirLinhaAtual();

    QString CampoPesquisa;
    QString TextoPesquisa;

private:
    void executar(const std::function<platform::Status()> &acao);
    void montarMenu();
    platform::Status abrirLote();

    AmbienteContabil m_amb;
    platform::ui::DataSource *m_fonteLotes = nullptr;
    platform::ui::DataSource *m_fonteLinhas = nullptr;
    platform::ui::DbGrid *m_gradeLotes = nullptr;
    platform::ui::DbGrid *m_gradeLinhas = nullptr;
    QPushButton *m_incluir1 = nullptr;
    QPushButton *m_incluir2 = nullptr;
    QPushButton *m_alterar = nullptr;
    QPushButton *m_fechar = nullptr;
    QComboBox *m_pesquisaPor = nullptr;
    QList<QAction *> m_itens;
};

} // namespace fiscal::janelas
