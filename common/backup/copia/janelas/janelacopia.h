// A janela "Cópia de Segurança (Backup e Restore)" dos dois programas: a página do
// backup (lembrete, índices, backup geral ou da empresa atual, os botões), a do
// conteúdo (as máscaras do backup ou os arquivos restaurados) e a do suporte (os
// volumes a enviar pela conta de e-mail do escritório), com o andamento. Cada
// programa diz as suas máscaras, o que fazer depois da restauração e os textos que
// mudam; o trabalho fica em common/backup/copia.
#pragma once

#include "common/backup/copia/copiaseguranca.h"
#include "common/interacao/interacao.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace common::backup::janelas {

/// O que a janela recebe do programa.
struct ContextoCopia {
    QString pastaDados;  ///< desta máquina
    common::Interacao *ui = nullptr;
    std::function<void()> fecharTabelas;   ///< fecha todas as tabelas do programa
    std::function<void()> reabrirTabelas;  ///< fecha e reabre as tabelas do sistema
    std::function<bool()> haEmpresas;
    std::function<bool()> escolherEmpresa;  ///< o seletor de empresas; true com OK
    std::function<QString()> codigoEmpresa, razaoEmpresa;
    std::function<QString()> razaoContador, estadoContador;
    std::function<comum::ContaEmail()> contaEmail;
    common::backup::EnderecosSuporte enderecos;
    std::function<void(const QString &)> barraEstado;
    /// O diálogo "salvar como"; vazio: o do sistema.
    std::function<std::optional<QString>(const QString &titulo, const QString &nome, const QString &filtro)> escolherGravar;
    /// O envio da mensagem; vazio: pela conta do escritório, fora da linha da janela.
    std::function<platform::Status(const platform::mail::Message &)> enviar;
    /// Fecha o programa depois da restauração que pede que ele seja aberto de novo;
    /// vazio: a janela fecha e o programa termina.
    std::function<void()> fecharSistema;
};

/// Os textos da janela que mudam de um programa para o outro.
struct TextosCopia {
    QString rotuloLembrete;       ///< acima do lembrete; vazio: nenhum
    QString lembrete;             ///< o texto do lembrete da página do backup
    QString observacao;           ///< abaixo do lembrete; vazio: nenhuma
    QString explicacaoSuporte;    ///< o texto da página do suporte
    QString rotuloListaSuporte;   ///< acima da lista de arquivos do suporte; vazio: nenhum
    QString filtroSuporte;        ///< o filtro do diálogo que acrescenta arquivos ao envio
};

class JanelaCopia : public QDialog {
    Q_OBJECT
public:
    ~JanelaCopia() override;

    QTabWidget *Paginas() const { return m_paginas; }
    QCheckBox *CkBxInclArqvIndx() const { return m_inclIndx; }
    QCheckBox *CkBxBackupGeral() const { return m_geral; }
    QLabel *LbelEmpresaAtual() const { return m_empresaAtual; }
    QLabel *DBTxtCodEmpresa() const { return m_codEmpresa; }
    QLabel *DBTxtRazaoSocial() const { return m_razaoSocial; }
    QPushButton *BttnBckp() const { return m_bckp; }
    QPushButton *BttnRstr() const { return m_rstr; }
    QPushButton *BtnFchr() const { return m_fchr; }
    QListWidget *LstBxArqv() const { return m_lista; }
    QPlainTextEdit *MemoArquivos() const { return m_memo; }
    QPushButton *BttnAdicionar() const { return m_adicionar; }
    QPushButton *BttnLimpar() const { return m_limpar; }
    QPushButton *BttnEnviar() const { return m_enviar; }
    QLabel *LbelWork() const { return m_work; }
    QProgressBar *ProgressBar1() const { return m_barra; }
    QLabel *LbelProgresso() const { return m_progresso; }

    /// As máscaras da lista, na ordem mostrada.
    QStringList mascaras() const;

public slots:
    void CkBxInclArqvIndxClick();
    void CkBxBackupGeralClick();
    void BttnBckpClick();
    void BttnRstrClick();
    void BttnAdicionarClick();
    void BttnEnviarClick();

protected:
    /// Monta a janela; `configuracao` é a do backup do programa.
    JanelaCopia(const ContextoCopia &contexto, const TextosCopia &textos, common::backup::ConfiguracaoCopia configuracao,
                QWidget *parent);

    /// As máscaras do backup com as escolhas da janela; nullopt deixa a lista como está.
    virtual std::optional<QStringList> mascarasDoBackup() = 0;
    /// Depois de uma restauração que trocou arquivos (`restaurados`: os arquivos que
    /// voltaram; nullopt quando ela parou no meio), com as tabelas ainda fechadas.
    /// True quando o sistema deve ser fechado e aberto novamente: a janela oferece
    /// fechá-lo.
    virtual bool depoisDaRestauracao(const std::optional<QStringList> &restaurados) = 0;
    /// Um arquivo voltou do backup (já acrescentado à lista).
    virtual void arquivoRestaurado(const QString &) {}
    /// Antes de cada restauração.
    virtual void antesDaRestauracao() {}

    bool eventFilter(QObject *objeto, QEvent *evento) override;

    const ContextoCopia &contexto() const { return m_ctx; }
    QVBoxLayout *layoutBackup() const { return m_layoutBackup; }
    QVBoxLayout *layoutConteudo() const { return m_layoutConteudo; }
    /// Põe `pct` na barra e `texto` acima dela, deixando a janela redesenhar.
    void mostrarAndamento(const QString &texto, int pct);
    void limparAndamento();

private:
    void mostrarEmpresa(bool mostrar);
    /// "O sistema deverá ser fechado e aberto novamente." com a oferta de fechá-lo já.
    void oferecerFechamento();

    ContextoCopia m_ctx;
    QString m_filtroSuporte;
    std::unique_ptr<common::backup::CopiaSeguranca> m_copia;
    bool m_restaurando = false;
    QTabWidget *m_paginas;
    QVBoxLayout *m_layoutBackup, *m_layoutConteudo;
    QCheckBox *m_inclIndx, *m_geral;
    QLabel *m_empresaAtual, *m_codEmpresa, *m_razaoSocial;
    QPushButton *m_bckp, *m_rstr, *m_fchr, *m_adicionar, *m_limpar, *m_enviar;
    QListWidget *m_lista;
    QPlainTextEdit *m_memo;
    QLabel *m_work, *m_progresso;
    QProgressBar *m_barra;
};

/// A pergunta depois da restauração que pede que o sistema seja aberto de novo.
QString PerguntaFecharSistema();

/// A forma Windows de uma pasta desta máquina (as máscaras guardam caminhos Windows).
QString FormaWindowsJanela(const QString &nativo);
/// A pasta que os diálogos de arquivo mostram primeiro: o que corresponde a "C:".
QString PastaInicialCopia();

} // namespace common::backup::janelas
