// O assistente da importação do SEFIP.RE: a introdução, o arquivo (lido inteiro e
// conferido antes de qualquer gravação), a visualização das empresas e dos
// trabalhadores preparados com a lista do que ficou de fora, e a confirmação, que
// acrescenta tudo aos cadastros da folha.
#pragma once

#include "folha/importacaosefip/importacaosefip.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;

namespace folha::importacaosefip::janelas {

struct ContextoImportacaoSefip {
    platform::db::Dataset *empresas = nullptr;
    platform::db::Dataset *funcionarios = nullptr;
    platform::db::Dataset *socios = nullptr;
    platform::db::Dataset *autonomos = nullptr;
    std::function<platform::Status(const QString &codigo)> criarTabelasEmpresa;
    /// O arquivo escolhido a partir da pasta inicial; vazio quando cancelado.
    std::function<QString(QWidget *, const QString &pastaInicial)> escolherArquivo;
    /// O novo código pedido ("Alteração de código"); nada quando cancelado.
    std::function<std::optional<QString>(QWidget *, const QString &atual)> pedirCodigo;
    std::function<void(QWidget *, bool erro, const QString &texto)> avisar;
};

class TImportaSefip : public QDialog {
    Q_OBJECT
public:
    explicit TImportaSefip(ContextoImportacaoSefip contexto, QWidget *parent = nullptr);

    QStackedWidget *paginas = nullptr;
    QLineEdit *EdtArquivo = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QTabWidget *abas = nullptr;
    QTableWidget *gradeEmpresas = nullptr;
    QTableWidget *gradeFuncionarios = nullptr;
    QTableWidget *gradeSocios = nullptr;
    QTableWidget *gradeAutonomos = nullptr;
    QListWidget *ocorrencias = nullptr;
    QPushButton *BttnImportar = nullptr;
    QPushButton *BttnConcluir = nullptr;

    void BttnImportarClick();
    void AlterarcdigoEmpresaouFuncionrio1Click();
    void Apagarregistro1Click();
    void Button4Click();
    const std::optional<PreparacaoSefip> &preparacao() const { return m_preparacao; }

private:
    void avisar(bool erro, const QString &texto);
    QStringList codigosCadastro() const;
    void mostrarEmpresas();
    void mostrarTrabalhadores();

    ContextoImportacaoSefip m_c;
    std::optional<PreparacaoSefip> m_preparacao;
    QProgressBar *m_progressoArquivo = nullptr;
    QProgressBar *m_progressoConclusao = nullptr;
    QLabel *m_empresaAtual = nullptr;
    QLabel *m_processo = nullptr;
};

} // namespace folha::importacaosefip::janelas
