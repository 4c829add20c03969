// O grupo "Seleção de empresa" dos diálogos dos livros e das apurações: o código e
// a razão social da empresa, só para leitura, e a pesquisa de empresas pelo botão
// ao lado (dica "Pesquisa empresa"), por um clique num dos rótulos ou por F2 no
// código. Quem usa o grupo faz a pesquisa e mostra a empresa escolhida.
#pragma once

#include <QGroupBox>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QToolButton;

namespace fiscal::janelas {

class GrupoEmpresa : public QGroupBox {
    Q_OBJECT
public:
    /// A pesquisa: o código e a razão social da empresa escolhida, ou nada quando
    /// o usuário desiste (ou a empresa não serve e quem pesquisa já disse por quê).
    using Pesquisa = std::function<std::optional<std::pair<QString, QString>>(QWidget *dono)>;

    GrupoEmpresa(const QString &titulo, QWidget *parent);

    void mostrar(const QString &codigo, const QString &razaoSocial);
    /// Sem pesquisa, o botão fica escondido e os rótulos e o F2 não fazem nada.
    void definirPesquisa(Pesquisa pesquisa);
    /// Abre a pesquisa e mostra a empresa escolhida; true quando mudou.
    bool pesquisar();

    QLineEdit *codigo() const { return m_codigo; }
    QLineEdit *razaoSocial() const { return m_razao; }
    QToolButton *botaoPesquisa() const { return m_botao; }
    QLabel *rotuloCodigo() const { return m_rotuloCodigo; }

signals:
    /// Uma empresa escolhida pela pesquisa.
    void empresaEscolhida(const QString &codigo);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QLineEdit *m_codigo;
    QLineEdit *m_razao;
    QToolButton *m_botao;
    QLabel *m_rotuloCodigo;
    QLabel *m_rotuloRazao;
    Pesquisa m_pesquisa;
};

} // namespace fiscal::janelas
