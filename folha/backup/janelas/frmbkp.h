// A janela "Cópia de Segurança (Backup e Restore)" do programa da folha: as máscaras
// do backup (a pasta de dados e todas as empresas ou só a atual, com ou sem índices),
// o backup e a restauração com o andamento, e o envio dos arquivos ao suporte pela
// conta de e-mail do escritório. A janela principal da folha a abre pelo item "Cópia
// de segurança"; o trabalho fica em common/backup/copia e em folha/backup.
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

namespace folha::janelas {

/// O que a janela recebe do programa.
struct ContextoBackupFolha {
    QString pastaDados;       ///< desta máquina
    /// As empresas do backup geral; vazio: as pastas de empresa da pasta de dados.
    std::function<QStringList()> empresas;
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
};

class TFrmBkp : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBkp(ContextoBackupFolha contexto, QWidget *parent = nullptr);
    ~TFrmBkp() override;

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
    /// Nenhum índice primário (".PX") veio na última restauração.
    bool SemIndicePrimario() const { return m_semIndicePrimario; }

public slots:
    void CkBxInclArqvIndxClick();
    void CkBxBackupGeralClick();
    void BttnBckpClick();
    void BttnRstrClick();
    void BttnAdicionarClick();
    void BttnEnviarClick();

private:
    void mostrarEmpresa(bool mostrar);

    ContextoBackupFolha m_ctx;
    std::unique_ptr<common::backup::CopiaSeguranca> m_copia;
    bool m_restaurando = false;
    bool m_semIndicePrimario = true;
    QTabWidget *m_paginas;
    QCheckBox *m_inclIndx, *m_geral;
    QLabel *m_empresaAtual, *m_codEmpresa, *m_razaoSocial;
    QPushButton *m_bckp, *m_rstr, *m_fchr, *m_adicionar, *m_limpar, *m_enviar;
    QListWidget *m_lista;
    QPlainTextEdit *m_memo;
    QLabel *m_work, *m_progresso;
    QProgressBar *m_barra;
};

} // namespace folha::janelas
