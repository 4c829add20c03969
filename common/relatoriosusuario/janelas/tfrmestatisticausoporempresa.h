// "Estatística de Uso por empresa": os lançamentos de cada livro do exercício
// num período, da empresa atual ou de todas, e a sua impressão em texto.
#pragma once

#include "common/relatoriosusuario/estatisticauso.h"
#include "platform/report/page.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::db {
class Session;
}
namespace platform::ui {
class CompetenceEdit;
}

namespace comum::janelas {

/// O período como competência "MM/AA" (a folha) em vez de duas datas.
struct PeriodoCompetencia {
    std::function<QString()> inicial;                     ///< A competência atual do programa.
    std::function<QString(const QString &)> anterior, proxima;
    std::function<bool(const QString &)> valida;
    /// Os cálculos de uma empresa na competência.
    std::function<platform::Result<ContagemLivros>(const QString &codigo, const QString &competencia)> contar;
};

struct ContextoEstatistica {
    platform::db::Session *sessao = nullptr;
    QString pastaExercicio;                              ///< Pasta nativa do exercício atual.
    int exercicio = 0;
    std::vector<LivroEstatistica> livros;                ///< Os livros contados, na ordem mostrada.
    std::function<std::pair<QString, QString>()> empresaAtual;  ///< Código e razão social.
    std::function<bool()> haEmpresas;
    std::function<void(QWidget *)> escolherEmpresa;
    std::function<QStringList()> codigosEmpresas;        ///< Na ordem da tabela de empresas.
    std::function<EmpresaEstatistica()> dadosEmpresa;    ///< Da empresa atual, para a impressão.
    std::function<void(platform::report::Document, QWidget *)> mostrar;
    std::optional<PeriodoCompetencia> competencia;        ///< Presente: o período é a competência.
};

class TFrmEstatisticaUsoPorEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEstatisticaUsoPorEmpresa(ContextoEstatistica contexto, QWidget *parent = nullptr);

    QLineEdit *dataInicial() const { return m_inicial; }
    QLineEdit *dataFinal() const { return m_final; }
    QLineEdit *caixaCompetencia() const;
    /// "<<" e ">>": só com os cinco caracteres da competência.
    void competenciaAnterior();
    void proximaCompetencia();
    QCheckBox *todasEmpresas() const { return m_todas; }
    QPushButton *botaoImprimir() const { return m_imprimir; }
    QLabel *contagem(int i) const { return m_contagens.at(size_t(i)); }
    QLabel *total() const { return m_total; }
    QLabel *maisEventos() const { return m_maisEventos; }

    void BttnExecutarClick();
    void BttnImprimirClick();

private:
    void mostrarContagem(const ContagemLivros &c);
    void atualizarEmpresa();

    ContextoEstatistica m_ctx;
    QLabel *m_codigo = nullptr;
    QLabel *m_razao = nullptr;
    QCheckBox *m_todas = nullptr;
    std::vector<QLabel *> m_contagens;
    QLabel *m_total = nullptr;
    QLabel *m_maisEventos = nullptr;
    QLineEdit *m_inicial = nullptr;
    QLineEdit *m_final = nullptr;
    platform::ui::CompetenceEdit *m_competencia = nullptr;
    QString m_ultimaCompetencia;
    QPushButton *m_imprimir = nullptr;
    ContagemLivros m_ultima;
    bool m_ultimaTodas = false;
    QDate m_ultimoInicio, m_ultimoFim;
};

} // namespace comum::janelas
