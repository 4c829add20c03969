// A janela da GRRF: o período das demissões, a data de recolhimento e o tipo de
// remessa, a exportação para as tabelas de preparação e o arquivo, as três páginas
// com as caixas dos registros preparados, onde se corrigem antes da regravação (os
// valores do trabalhador digitados em reais nas caixas da página 40, guardados em
// centavos), a regravação do arquivo e o programa da Conectividade Social.
#pragma once

#include "folha/cadastros/selecaoempresas.h"
#include "platform/errors/result.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform::db {
class Session;
class Table;
}
namespace platform::settings {
class RegistryIni;
}
namespace platform::ui {
class DataSource;
}

namespace folha::grrf::janelas {

/// Os centavos guardados nos campos de valor do registro 40 ("000000000123456") em
/// reais ("1.234,56"); um texto que não é só de algarismos volta como está.
QString ValorDosCentavos(const QString &centavos);
/// O valor digitado em reais ("1.234,56", "1234,5", "30") em centavos com zeros na
/// frente até `tamanho` caracteres; nada quando não é um valor, é negativo ou não cabe.
std::optional<QString> CentavosDoValor(const QString &valor, int tamanho);

/// O que a janela pede ao programa. Os ganchos vazios usam os diálogos comuns.
struct ContextoGrrf {
    platform::db::Session *sessao = nullptr;
    platform::db::Table *empresas = nullptr;  ///< o cadastro de empresas (a lista da escolha)
    platform::settings::RegistryIni *configuracao = nullptr;
    QString pastaDados;
    QString pastaPreparacao;
    QString arquivoEmprSel;  ///< caminho do EmprSel.log
    /// A filtragem das empresas (disponíveis e selecionadas): como fechou e as
    /// selecionadas de então; vazio: o diálogo comum.
    std::function<cadastros::FechamentoFiltragem(QWidget *, const QStringList &, const QStringList &)> escolherEmpresas;
    /// O arquivo a gravar, a partir da pasta inicial; vazio quando cancelado.
    std::function<QString(QWidget *, const QString &pastaInicial)> escolherArquivo;
    /// Mostra um aviso (tipo da caixa e texto); vazio: a caixa comum.
    std::function<void(QWidget *, bool erro, const QString &texto)> avisar;
};

class TExportaGrrf : public QDialog {
    Q_OBJECT
public:
    explicit TExportaGrrf(ContextoGrrf contexto, QWidget *parent = nullptr);
    ~TExportaGrrf() override;

    QLineEdit *EdtDtInic = nullptr;
    QLineEdit *EdtDtFinl = nullptr;
    QLineEdit *EdtDtRecGRRF = nullptr;
    QComboBox *CmbBxTipoRemessa = nullptr;
    QPushButton *Exportar = nullptr;
    QPushButton *ConectividadeBtn = nullptr;
    QPushButton *FecharBtn = nullptr;
    QPushButton *BttnRegravarGRRF = nullptr;

    /// Os registros 40 da empresa atual da página 10, como a página os mostra.
    platform::db::Table &registros40() { return *m_r40; }
    /// A caixa do campo na página do registro 0, 10 ou 40; nula quando a página não a tem.
    QLineEdit *caixa(int registro, const QString &campo) const;
    /// A caixa de um valor do registro 40 atual (o campo guarda centavos com zeros na
    /// frente; a caixa mostra e recebe o valor em reais, "1.234,56"); nula para outro campo.
    QLineEdit *caixaValor40(const QString &campo) const;

    void ExportarClick();
    void BttnRegravarGRRFClick();
    void ConectividadeBtnClick();
    void FecharBtnClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void avisar(bool erro, const QString &texto);
    void gravarArquivo();
    std::optional<QStringList> escolherEmpresas();
    /// Os valores do registro 40 atual nas caixas (menos a que está sendo digitada).
    void mostrarValores40();
    /// A caixa `caixa` deixada: o valor digitado vai em centavos para o campo.
    void gravarValor40(QLineEdit *caixa, const QString &campo);

    ContextoGrrf m_c;
    std::unique_ptr<platform::db::Table> m_r00, m_r10, m_r40;
    platform::ui::DataSource *m_fonte00 = nullptr;
    platform::ui::DataSource *m_fonte10 = nullptr;
    platform::ui::DataSource *m_fonte40 = nullptr;
    QProgressBar *m_progresso = nullptr;
    std::vector<std::pair<QLineEdit *, QString>> m_valores40;  ///< caixa e campo
    QHash<int, QList<QLineEdit *>> m_caixas;  ///< as caixas de cada página (0, 10, 40)
    bool m_gravandoValor = false;
    QString m_ultimoCaminho;
    QString m_arquivoGravado;
};

} // namespace folha::grrf::janelas
