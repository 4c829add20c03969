// Uma só cópia do programa por usuário e raiz de dados: a primeira cópia escuta um
// soquete local; uma segunda cópia que o encontra pede à primeira que se mostre e
// termina sem abrir janela.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace common {

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    /// `programa` distingue os programas ("fiscal", "folha"); o nome do soquete
    /// junta o programa, o usuário e a raiz de dados.
    explicit InstanciaUnica(const QString &programa, QObject *parent = nullptr);
    ~InstanciaUnica() override;

    /// Tenta ser a cópia em execução. False quando outra cópia já roda: ela recebeu
    /// o pedido para se mostrar e esta deve terminar. Um soquete deixado por uma
    /// cópia que caiu é retomado.
    bool tentarSerPrimeira();

    /// O nome do soquete local.
    QString nomeServidor() const { return m_nome; }

signals:
    /// Outra cópia pediu que a janela desta se mostre.
    void ativacaoPedida();

private:
    bool avisarPrimeira();
    void aoConectar();

    QString m_nome;
    QLocalServer *m_servidor = nullptr;
};

} // namespace common
