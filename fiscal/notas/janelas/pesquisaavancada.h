// "Pesquisa Avançada de NF": um número de nota procurado de uma vez nos livros de
// entradas, saídas, serviços e no controle da produção e do estoque, com as
// conferências no histórico (que pode ser guardado num arquivo de texto) e a troca
// da data ou da emissão de todos os documentos com o número.
#pragma once

#include "fiscal/notas/pesquisanf.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::ui {
class DataSource;
class DbGrid;
}

namespace fiscal::notas::janelas {

class TFrmPesquisaAvancadaNF : public QDialog {
    Q_OBJECT
public:
    struct Opcoes {
        platform::db::Session *sessao = nullptr;
        QString pastaExercicio, codigoEmpresa, ufEmpresa;
        int exercicio = 0;
        /// Os arquivos do histórico: o escolhido para abrir ou para salvar, ou nada.
        std::function<std::optional<QString>(QWidget *)> escolherAbrir, escolherSalvar;
        /// O relógio das linhas do histórico.
        std::function<QDateTime()> agora;
    };

    TFrmPesquisaAvancadaNF(QWidget *parent, Opcoes opcoes);
    /// As grades e as suas fontes saem antes das consultas que mostram.
    ~TFrmPesquisaAvancadaNF() override;

    QLineEdit *EdtNumero() const { return m_numero; }
    QPlainTextEdit *MemoHistorico() const { return m_historico; }
    QCheckBox *ChkSalvar() const { return m_salvar; }
    QLabel *titulo(LivroNF livro) const { return m_titulos[size_t(livro)]; }
    LuzLivro luz(LivroNF livro) const { return m_luzes[size_t(livro)]; }
    platform::ui::DbGrid *grade(LivroNF livro) const { return m_grades[size_t(livro)]; }
    QAction *itemAlterarData() const { return m_alterarData; }
    QAction *itemAlterarEmissao() const { return m_alterarEmissao; }
    QString arquivoHistorico() const { return m_arquivo; }

    void PesquisarClick();
    /// "<<" (`passo` -1) e ">>" (+1).
    void VizinhoClick(int passo);
    void AbrirClick();
    void SalvarClick();
    void AlterarDatas(MudancaData mudanca);

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void mostrarFalha(const platform::Status &s);
    void mostrarLuzes();

    Opcoes m_opcoes;
    ConsultasNF m_consultas;
    std::array<LuzLivro, kLivrosNF> m_luzes{};
    std::array<QLabel *, kLivrosNF> m_titulos{};
    std::array<platform::ui::DbGrid *, kLivrosNF> m_grades{};
    std::array<platform::ui::DataSource *, kLivrosNF> m_fontes{};
    QLineEdit *m_numero = nullptr;
    QPlainTextEdit *m_historico = nullptr;
    QCheckBox *m_salvar = nullptr;
    QAction *m_alterarData = nullptr;
    QAction *m_alterarEmissao = nullptr;
    QString m_arquivo;
};

} // namespace fiscal::notas::janelas
