// Os pequenos cadastros da contabilidade: históricos padrões do diário, centros de
// custo, a pesquisa de históricos e os códigos de contabilização automática (CCA).
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "fiscal/contabil/janelas/ambientecontabil.h"
#include "platform/ui/lookupdialog.h"

class QLineEdit;
class QPushButton;

namespace platform::ui {
class DbGrid;
}

namespace fiscal::janelas {

/// "Históricos Padrões p/ Livro Diário" sobre `dm2.HistCont`.
class THistContab : public TModelForm {
public:
    THistContab(QWidget *parent, AmbienteContabil ambiente);
    platform::Status PesquisarClick();
    platform::ui::DbGrid *Grade() const { return m_grade; }

private:
    AmbienteContabil m_amb;
    platform::ui::DbGrid *m_grade = nullptr;
};

/// "Contabilidade - Centro de Custo" sobre `dm2.CentCust`.
class TCentroCusto : public TModelForm {
public:
    TCentroCusto(QWidget *parent, AmbienteContabil ambiente);
    platform::ui::DbGrid *Grade() const { return m_grade; }

private:
    AmbienteContabil m_amb;
    platform::ui::DbGrid *m_grade = nullptr;
};

/// "Pesquisa de Históricos Padrões p/ Livro Diário": move `dm2.HistCont`; OK escolhe.
class TPesqHistCont : public platform::ui::LookupDialog {
public:
    TPesqHistCont(QWidget *parent, platform::db::Dataset &historicos);
    QLineEdit *Busca(int i) const { return m_buscas.value(i); }

private:
    QList<QLineEdit *> m_buscas;
};

/// A pesquisa de item de demonstração: move `dm2.Demo` (já filtrado por quem chama,
/// que também dá a legenda); OK escolhe e quem chama lê `Codigo`.
class TPesquisaDemonstracao : public platform::ui::LookupDialog {
public:
    TPesquisaDemonstracao(QWidget *parent, platform::db::Dataset &itens, const QString &legenda);
    QLineEdit *Busca(int i) const { return m_buscas.value(i); }

private:
    QList<QLineEdit *> m_buscas;
};

/// "Código de Contabilização Automática": cabeçalhos (`dm2.HCCA`) e linhas (`dm2.DCCA`).
class TCriaCodContabAutom : public TModelForm {
public:
    /// `copiarAnterior` pergunta exercício e empresa de origem e devolve os arquivos
    /// HCCA e DCCA dela (nada quando cancelada); vazio no conjunto geral.
    TCriaCodContabAutom(QWidget *parent, AmbienteContabil ambiente, bool daEmpresa,
                        std::function<std::optional<std::pair<QString, QString>>(QWidget *)> copiarAnterior = {});
    QPushButton *CopiarGeral() const { return m_copiarGeral; }
    QPushButton *VerSequencia() const { return m_verSequencia; }
    platform::Status CopiarGeralClick();
    platform::Status VerSequenciaClick();
    platform::Status ApagarTodos();
    /// A grade dos cabeçalhos e a das linhas ("Lançamentos a serem realizados").
    platform::ui::DbGrid *Grade() const { return m_grade; }
    platform::ui::DbGrid *GradeLinhas() const { return m_gradeLinhas; }

    /// Ao fechar, a linha em digitação não fica pendente: "&Fechar" a grava (recusada,
    /// a janela fica), Esc a descarta.
    void done(int resultado) override;

private:
    AmbienteContabil m_amb;
    platform::ui::DbGrid *m_grade = nullptr, *m_gradeLinhas = nullptr;
    std::function<std::optional<std::pair<QString, QString>>(QWidget *)> m_copiarAnterior;
    QPushButton *m_copiarGeral = nullptr, *m_copiarAnteriorBotao = nullptr, *m_verSequencia = nullptr;
};

} // namespace fiscal::janelas
