// O editor dos relatórios do usuário: as bandas do relatório, os textos de cada
// banda com posição, fonte e alinhamento, o botão que monta um parâmetro e a
// visualização. Grava o arquivo de definição do relatório.
#pragma once

#include "common/relatoriosusuario/definicaorelatorio.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

namespace comum::janelas {

class EditorRelatorio : public QDialog {
    Q_OBJECT
public:
    /// Mostra o relatório como sairá impresso (com a pergunta dos parâmetros).
    using Visualizar = std::function<void(const DefinicaoRelatorio &, QWidget *)>;

    /// `caminho` vazio: um relatório novo, gravado onde o usuário escolher a partir
    /// de `pastaRelatorios`.
    EditorRelatorio(DefinicaoRelatorio definicao, QString caminho, QString pastaRelatorios, Visualizar visualizar,
                    QWidget *parent = nullptr);

    const DefinicaoRelatorio &definicao() const { return m_def; }
    QString caminho() const { return m_caminho; }

    /// Acrescenta uma banda do tipo (altura em mm) e a deixa escolhida.
    void novaBanda(TipoBanda tipo, double altura);
    /// Acrescenta um texto à banda escolhida e o deixa escolhido.
    void novoTexto();
    /// Grava no caminho atual (ou pergunta o nome); falso quando não gravou.
    bool salvar();

    QLineEdit *titulo() const { return m_titulo; }
    QPlainTextEdit *texto() const { return m_texto; }
    QDoubleSpinBox *posicao(int i) const { return m_medidas[i]; }
    QFontComboBox *fonte() const { return m_fonte; }
    QSpinBox *tamanho() const { return m_tamanho; }
    QCheckBox *negrito() const { return m_negrito; }
    QComboBox *alinhamento() const { return m_alinhamento; }
    /// Para os testes: o nome do arquivo de um relatório novo, em vez da pergunta.
    void setNomeNovo(const QString &caminho) { m_nomeNovo = caminho; }

private:
    void atualizarBandas();
    void atualizarTextos();
    void carregarTexto();
    void gravarTexto();
    void inserirParametro();
    BandaRelatorio *bandaAtual();
    ObjetoTexto *textoAtual();

    DefinicaoRelatorio m_def;
    QString m_caminho, m_pasta, m_nomeNovo;
    Visualizar m_visualizar;
    bool m_carregando = false;

    QLineEdit *m_titulo = nullptr;
    QComboBox *m_orientacao = nullptr;
    QListWidget *m_bandas = nullptr;
    QDoubleSpinBox *m_alturaBanda = nullptr;
    QComboBox *m_tipoNovaBanda = nullptr;
    QListWidget *m_textos = nullptr;
    QDoubleSpinBox *m_medidas[4] = {};
    QFontComboBox *m_fonte = nullptr;
    QSpinBox *m_tamanho = nullptr;
    QCheckBox *m_negrito = nullptr;
    QCheckBox *m_italico = nullptr;
    QComboBox *m_alinhamento = nullptr;
    QPlainTextEdit *m_texto = nullptr;
};

} // namespace comum::janelas
