// A janela de andamento dos livros impressos e da apuração do IPI: o texto do livro,
// a barra de andamento (0 a 200), o botão "&Iniciar" e a linha da empresa atual. O
// livro de entradas mostra também "Quebrar Resumo CFOP".
//
// "&Iniciar" executa o livro. Nos livros de registro a janela fecha ao fim de toda
// execução, com ou sem erro, e o erro segue para quem abriu a janela. Na apuração do
// IPI o botão passa a "&Fechar" depois da apuração, e o próximo aperto fecha; um erro
// aparece na mensagem de erro padrão e a janela fica aberta com "&Iniciar".
#pragma once

#include "platform/errors/result.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace fiscal::livros::janelas {

class JanelaImpressaoLivro;

struct OpcoesImpressaoLivro {
    QString titulo = QStringLiteral("Vorn");
    QString texto;  ///< "Impressão do livro de entradas ...", "Apuração do I.P.I. ..."
    QString codigoEmpresa, razaoSocial;
    bool quebraResumo = false;     ///< mostra "Quebrar Resumo CFOP" (não marcada)
    bool fecharAoTerminar = true;  ///< false: o botão passa a "&Fechar" (apuração do IPI)
    /// Executa o livro; avança a barra pela janela e mostra a visualização sobre ela.
    std::function<platform::Status(JanelaImpressaoLivro &janela)> executar;
};

class JanelaImpressaoLivro : public QDialog {
    Q_OBJECT
public:
    JanelaImpressaoLivro(QWidget *dono, OpcoesImpressaoLivro opcoes);

    /// O aperto de "&Iniciar" (ou de "&Fechar").
    platform::Status BitBtn1Click();

    bool quebrarResumoCFOP() const;
    void avancar(int posicao);
    /// O que a última execução deu (nos livros de registro, o erro que fechou a janela).
    const platform::Status &resultado() const { return m_resultado; }

    QLabel *texto() const { return m_texto; }
    QProgressBar *andamento() const { return m_andamento; }
    QCheckBox *caixaQuebra() const { return m_quebra; }
    QPushButton *botao() const { return m_botao; }
    QLabel *linhaEmpresa() const { return m_empresa; }

private:
    OpcoesImpressaoLivro m_opcoes;
    platform::Status m_resultado;
    QLabel *m_texto = nullptr;
    QProgressBar *m_andamento = nullptr;
    QCheckBox *m_quebra = nullptr;
    QPushButton *m_botao = nullptr;
    QLabel *m_empresa = nullptr;
};

} // namespace fiscal::livros::janelas
