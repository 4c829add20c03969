// "Histórico de Emails enviados": o registro dos relatórios enviados por e-mail
// num texto que o usuário pode ler, limpar e salvar de volta, com as contagens de
// linhas e de caracteres.
#pragma once

#include "platform/errors/result.h"

#include <QDialog>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace comum {

class TFrmHistoricoEmails : public QDialog {
    Q_OBJECT
public:
    /// `arquivoWindows`: o registro na forma do Windows (a legenda o mostra);
    /// `arquivo`: o mesmo arquivo nesta máquina.
    TFrmHistoricoEmails(QWidget *parent, const QString &arquivoWindows, const QString &arquivo);

    QPlainTextEdit *Memo1() const { return m_memo; }
    QLabel *LbelLinhas() const { return m_linhas; }
    QLabel *LbelCaracteres() const { return m_caracteres; }
    QPushButton *BttnLimpar() const { return m_limpar; }
    QPushButton *BttnSalvar() const { return m_salvar; }
    /// "Fechar janela" (Esc), do menu do botão direito.
    QAction *Fecharjanela1() const { return m_fecharJanela; }

    /// Lê o registro para o texto (mostra a falha e deixa o texto vazio).
    void carregar();
    /// "Salvar": grava o texto como o registro inteiro.
    platform::Status BttnSalvarClick();

private:
    void contar();

    QString m_arquivo;
    QPlainTextEdit *m_memo;
    QLabel *m_linhas;
    QLabel *m_caracteres;
    QPushButton *m_limpar;
    QPushButton *m_salvar;
    QAction *m_fecharJanela;
};

/// Mostra o histórico do registro `arquivoWindows` (modal).
void MostrarHistoricoEmails(QWidget *parent, const QString &arquivoWindows);

} // namespace comum
