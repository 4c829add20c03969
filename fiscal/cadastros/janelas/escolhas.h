// Os diálogos de escolha do cadastro de empresas (um quadro de opções, "&Ok" e
// "&Cancelar", sempre abrindo na opção padrão), a árvore dos anexos do Simples
// Nacional e a janela de ajuda de texto. As opções e o que gravam vêm de
// fiscal/cadastros/escolhasempresa.h.
#pragma once

#include "fiscal/cadastros/escolhasempresa.h"
#include "platform/db/dataset.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace fiscal::janelas {

class TDialogoEscolha : public QDialog {
    Q_OBJECT
public:
    /// O diálogo `dialogo` sobre a linha atual de `empresas`.
    TDialogoEscolha(QWidget *parent, const cadastros::DialogoEscolha &dialogo, platform::db::Dataset &empresas);

    QRadioButton *opcao(int indice) const { return m_opcoes.at(static_cast<size_t>(indice)); }
    int opcaoMarcada() const;
    QPushButton *Button1() const { return m_ok; }
    QPushButton *Button2() const { return m_cancelar; }

    /// "&Ok": grava a opção marcada (pondo a linha em edição) e fecha.
    void Button1Click();

private:
    const cadastros::DialogoEscolha &m_dialogo;
    platform::db::Dataset &m_empresas;
    std::vector<QRadioButton *> m_opcoes;
    QButtonGroup *m_grupo;
    QPushButton *m_ok;
    QPushButton *m_cancelar;
};

/// Cria e mostra (modal) o diálogo de nome `nome` ("TAliqLP"...). True com OK.
bool MostrarEscolha(QWidget *parent, const QString &nome, platform::db::Dataset &empresas);

class TFrmAnexosSimplesNacional : public QDialog {
    Q_OBJECT
public:
    /// `destino`: o conjunto que o contexto nomeia, já com a linha em edição.
    TFrmAnexosSimplesNacional(QWidget *parent, const QString &contexto, platform::db::Dataset *destino);

    QTreeWidget *TreeView1() const { return m_arvore; }
    /// Um clique no nó: numa atividade grava o código do anexo e fecha; num anexo nada.
    void TreeView1Click(QTreeWidgetItem *item);

private:
    QString m_contexto;
    platform::db::Dataset *m_destino;
    QTreeWidget *m_arvore;
};

class TFrmAjuda : public QDialog {
    Q_OBJECT
public:
    TFrmAjuda(QWidget *parent, const QString &textoAjuda);
    QPlainTextEdit *MemoAjuda() const { return m_memo; }

private:
    QPlainTextEdit *m_memo;
};

} // namespace fiscal::janelas
