// A janela do CAGED: a empresa atual (com a pesquisa de empresas), a competência, o
// tipo de transmissão e o número de autorização, a exportação do arquivo e a
// relação de admitidos e demitidos de todas as empresas na competência.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform::db {
class Session;
class Table;
}

namespace folha::caged::janelas {

struct ContextoCaged {
    platform::db::Session *sessao = nullptr;
    platform::db::Table *empresas = nullptr;  ///< o cadastro, na empresa atual
    QString pastaDados;
    QString competencia;  ///< a competência atual da janela principal
    /// A pesquisa de empresas (troca a empresa atual); vazia: botão desligado.
    std::function<void(QWidget *)> pesquisarEmpresa;
    /// A relação de admitidos e demitidos da competência; vazia: botão desligado.
    std::function<void(QWidget *, const QString &competencia)> imprimirTodas;
    /// O arquivo a gravar a partir do nome sugerido; vazio quando cancelado.
    std::function<QString(QWidget *, const QString &sugerido)> escolherArquivo;
    std::function<void(QWidget *, bool erro, const QString &texto)> avisar;
};

class TExportaCaged : public QDialog {
    Q_OBJECT
public:
    explicit TExportaCaged(ContextoCaged contexto, QWidget *parent = nullptr);

    QLineEdit *EditComp = nullptr;
    QComboBox *tptransmissao = nullptr;
    QLineEdit *Autorizacao = nullptr;
    QPushButton *BttnImprimir = nullptr;
    QPushButton *Exportar = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void ExportarClick();

private:
    void avisar(bool erro, const QString &texto);
    void mostrarEmpresa();
    QString pastaInicial() const;

    ContextoCaged m_c;
    QLabel *m_codigo = nullptr;
    QLabel *m_razao = nullptr;
    QProgressBar *m_progresso = nullptr;
};

} // namespace folha::caged::janelas
