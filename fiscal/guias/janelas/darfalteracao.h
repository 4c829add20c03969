// As janelas de revisão do lote de DARF (do Simples e das demais receitas): um
// campo por coluna da tabela do lote, o navegador para conferir, corrigir, incluir
// e excluir, a caixa "DARF Pré-Impresso" lembrada na configuração e o botão que
// fecha a janela e imprime. A do Simples inclui os dados cadastrais sem valores e
// apaga o lote inteiro.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"

#include <QDate>

#include <functional>

class QCheckBox;

namespace platform::db {
class Table;
}

namespace fiscal::janelas {

struct ServicosRevisaoDarf {
    /// Lê e grava a chave da seção "Outros1" ("S" ou "N").
    std::function<QString(const QString &chave)> lerConfiguracao;
    std::function<void(const QString &chave, const QString &valor)> gravarConfiguracao;
    /// Simples: mostra a seleção de empresas e inclui a linha sem valores de cada uma.
    std::function<platform::Status(QWidget *dono, const QDate &periodo, const QString &vencimento)> importar;
};

class TDARFAlteracao : public TModelForm {
    Q_OBJECT
public:
    /// `simples`: sobre o DARFSIMP (TDARFSimplesAlteracao); senão sobre o DARFNORM
    /// (TDARFIRPJAlteracao). `darf` aberta.
    TDARFAlteracao(QWidget *parent, bool simples, platform::db::Table &darf, ServicosRevisaoDarf servicos);

    QCheckBox *CheckBoxPreImpresso() const { return m_preImpresso; }
    /// "&Imprimir": fecha a janela pedindo a impressão (quem abriu imprime).
    void BtnImprimirClick();
    bool impressaoPedida() const { return m_imprimir; }
    bool preImpresso() const;
    /// "&Exclui todos" (Simples).
    platform::Status ExcluiTodos1Click();
    /// "Importar dados cadastrais (sem valores)" (Simples).
    platform::Status BtnImportarClick();

    void done(int resultado) override;

private:
    bool m_simples;
    platform::db::Table &m_darf;
    ServicosRevisaoDarf m_servicos;
    QCheckBox *m_preImpresso;
    bool m_imprimir = false;
    bool m_chaveGravada = false;
    QString m_ultimoPeriodo, m_ultimoVencimento;
};

} // namespace fiscal::janelas
