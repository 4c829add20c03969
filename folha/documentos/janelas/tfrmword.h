// "Abrir Formulário/Documento do Microsoft Word": escolhe um documento do escritório
// (.docx ou .odt) e as linhas da empresa, do sócio, do autônomo e do funcionário,
// grava uma cópia preenchida e a abre no editor de textos da área de trabalho.
#pragma once

#include "folha/documentos/coringasdocumento.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace folha::janelas {

/// O que a janela recebe do programa: as linhas atuais dos cadastros, os seletores e
/// quem abre a cópia. Também serve a quem preenche documentos em lote.
struct ContextoDocumentos {
    std::function<documentos::FontesDocumento()> lerFontes;
    std::function<void(QWidget *)> escolherEmpresa;
    std::function<void(QWidget *)> escolherFuncionario;
    /// Anda no sócio ou no autônomo atual (-1 anterior, +1 próximo); nas pontas não faz nada.
    std::function<void(int)> moverSocio;
    std::function<void(int)> moverAutonomo;
    /// Abre a cópia no programa da área de trabalho; false quando não conseguiu.
    std::function<bool(const QString &)> abrirDocumento;
    std::function<void(const QString &)> mensagem;
    QString pastaCopias;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
};

/// Preenche o documento com as fontes atuais e abre a cópia; devolve o caminho da
/// cópia, ou o erro com a mensagem para o usuário.
platform::Result<QString> PreencherEAbrir(const ContextoDocumentos &contexto, const QString &modelo);

/// "CORINGAS": a lista dos coringas que o documento pode levar.
class TFrmWord_Ajuda : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWord_Ajuda(QWidget *parent = nullptr);
};

class TFrmWord : public QDialog {
    Q_OBJECT
public:
    TFrmWord(ContextoDocumentos contexto, QWidget *parent = nullptr);

    QLineEdit *EdtDocumento = nullptr;
    QPushButton *BttnExecutar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    /// O caminho da última cópia preenchida (vazio antes da primeira).
    QString ultimaCopia() const { return m_ultimaCopia; }

    void BttnExecutarClick();

private:
    void atualizarFontes();

    ContextoDocumentos m_contexto;
    QLabel *m_empresa[2] = {};
    QLabel *m_socio[2] = {};
    QLabel *m_autonomo[2] = {};
    QLabel *m_funcionario[2] = {};
    QString m_ultimaCopia;
};

} // namespace folha::janelas
