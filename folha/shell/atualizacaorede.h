// A releitura periódica das tabelas compartilhadas: várias estações usam a mesma
// pasta de dados, e a cada 2,5 segundos cada uma relê as tabelas que mantém abertas
// para navegação, de modo a ver o que as outras gravaram. Uma tabela em edição ou
// inclusão nunca é tocada; tabelas fechadas ficam de fora.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace folha::shell {

/// Intervalo da releitura.
inline constexpr int kIntervaloAtualizacaoMs = 2500;

/// Relê cada conjunto aberto em navegação; devolve quantos foram relidos. Uma falha
/// de releitura vai para o registro e não impede as seguintes.
int AtualizarTabelasNavegacao(const std::vector<platform::db::Dataset *> &conjuntos);

class AtualizacaoRede : public QObject {
    Q_OBJECT
public:
    /// `conjuntos` dá, a cada volta, as tabelas a reler (as dos módulos de dados,
    /// menos as que têm a sua própria releitura).
    explicit AtualizacaoRede(std::function<std::vector<platform::db::Dataset *>()> conjuntos,
                             int intervaloMs = kIntervaloAtualizacaoMs, QObject *parent = nullptr);

    void iniciar() { m_timer.start(); }
    void parar() { m_timer.stop(); }
    bool ativa() const { return m_timer.isActive(); }
    int intervalo() const { return m_timer.interval(); }

    /// Uma volta da releitura (o que o relógio chama).
    void AtualizaTimerTimer();

private:
    std::function<std::vector<platform::db::Dataset *>()> m_conjuntos;
    QTimer m_timer;
};

} // namespace folha::shell
