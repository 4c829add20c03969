// A janela em que todo relatório pronto é visto antes de sair: navegação pelas
// páginas, zoom, impressão com escolha da impressora, envio das páginas em JPEG
// por email (com o registro "Email.log") e, quando a visualização termina, as
// cópias das páginas para o portal do escritório. Serve aos dois programas: o que
// ela lê da janela principal e da empresa atual chega num ContextoPrevia.
//
// A janela recebe as páginas já montadas (platform::report::Document, de um
// relatório de bandas ou de texto de impressora matricial) e não roda o relatório
// de novo. O envio do email corre fora da linha da janela; o andamento aparece na
// barra de status.
#pragma once

#include "common/janelas/imagensrelatorio.h"
#include "platform/report/page.h"
#include "platform/errors/result.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QTemporaryDir;
class QThread;

namespace comum {

/// O que a janela lê fora do relatório.
struct ContextoPrevia {
    /// Chave da configuração do usuário do programa (HKEY_CURRENT_USER), com a
    /// seção "Outros1" da conta de email e das imagens:
    /// "Software\Vorn\VornEscrita\Configuracao".
    QString chaveConfiguracao;
    /// Registro dos emails enviados, na forma do Windows (ArquivoEmailLogFiscal()).
    QString arquivoEmailLog;
    /// "Correio Eletrônico" da empresa atual: o destinatário proposto.
    QString CorreioEletronico;
    EmpresaImagens empresa;
    /// A marca das cópias em JPEG na janela principal (`TipoRltrJpg` e
    /// `NomeRltrJpg` do estado dela), lida quando a visualização termina e então
    /// limpa. Nulos: o relatório não tem cópias.
    QString *TipoRltrJpg = nullptr;
    QString *NomeRltrJpg = nullptr;
};

/// Legenda da janela: título + " - 1 página", ou título + " - N páginas".
QString LegendaPrevia(const QString &titulo, int paginas);

class JanelaPrevia : public QDialog {
    Q_OBJECT
public:
    /// Mostra a configuração da impressora e devolve se o usuário confirmou; as
    /// páginas escolhidas ficam em fromPage()/toPage() da impressora (0: todas).
    using ConfiguradorImpressao = std::function<bool(QPrinter &impressora, int paginas, QWidget *dono)>;

    JanelaPrevia(platform::report::Document documento, ContextoPrevia contexto, QWidget *parent = nullptr);
    ~JanelaPrevia() override;

    int paginaAtual() const { return m_pagina; }          ///< 1, 2, ...; 0 sem páginas.
    int totalPaginas() const { return m_documento.pageCount(); }
    const platform::report::Document &documento() const { return m_documento; }
    int zoom() const;                                      ///< Por cento.
    /// Pixels de tela por ponto da página no zoom atual.
    double escala() const;
    bool enviandoEmail() const { return m_envio != nullptr; }

    /// Troca a configuração da impressora (padrão: a caixa de impressão do sistema).
    void setConfiguradorImpressao(ConfiguradorImpressao configurador);

    void btnFirstPageClick();
    void btnPrevPageClick();
    void btnNextPageClick();
    void btnLastPageClick();
    void SpinEditZoomChange();
    void btnPrintClick();
    void BttnEnviarEmailClick();

    /// O que a visualização leu fora do relatório (a empresa das imagens, o email).
    const ContextoPrevia &contexto() const { return m_contexto; }

    /// Grava as imagens do portal com o prefixo de ArqRltrJpg, mostrando o andamento.
    void ExportarRltrEmJpg(const QString &prefixo);

    /// Fecha sem perguntar: termina a visualização (imagens do portal, marca
    /// limpa). Enquanto um email sai, a janela não fecha.
    void done(int resultado) override;

signals:
    /// O envio terminou; com sucesso o registro já foi escrito.
    void emailConcluido(bool enviado);

private:
    void montarTela();
    void mostrarPagina();
    void atualizarBotoes();
    void QuickRepAfterPreview();
    void envioTerminado(platform::Status resultado);
    void limparEtiqueta();

    platform::report::Document m_documento;
    ContextoPrevia m_contexto;
    int m_pagina = 0;
    bool m_encerrada = false;
    ConfiguradorImpressao m_configurador;

    QSpinBox *m_zoom = nullptr;
    QPushButton *m_primeira = nullptr;
    QPushButton *m_anterior = nullptr;
    QPushButton *m_proxima = nullptr;
    QPushButton *m_ultima = nullptr;
    QPushButton *m_imprimir = nullptr;
    QPushButton *m_fechar = nullptr;
    QLineEdit *m_email = nullptr;
    QPushButton *m_enviar = nullptr;
    QLabel *m_lbelFtp = nullptr;
    QProgressBar *m_progresso = nullptr;
    QScrollArea *m_rolagem = nullptr;
    QWidget *m_folha = nullptr;
    QStatusBar *m_status = nullptr;

    QThread *m_envio = nullptr;
    std::unique_ptr<QTemporaryDir> m_pastaAnexos;
    QString m_destinatarios;
};

/// Cria a janela do relatório e a mostra maximizada; ela se destrói ao fechar.
/// Modal: volta quando a janela fechou (e devolve nulo); sem modal: volta em
/// seguida com a janela aberta.
JanelaPrevia *MostrarPrevia(platform::report::Document documento, ContextoPrevia contexto, bool modal,
                            QWidget *parent = nullptr);

} // namespace comum
