// A janela da parte A do LALUR ("Registro de Ajustes ao Lucro Líq. do Exercício"):
// na página "&Ajustes" a grade dos ajustes do mês; na "&Demonstração" os seis totais,
// as trinta linhas de "Outras Informações", os botões que recalculam e os dados do
// cálculo do imposto de renda.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "fiscal/lalur/partea.h"

#include <array>
#include <functional>

class QLineEdit;
class QTabWidget;

namespace platform::ui {
class DataSource;
class DbGrid;
class ExitChecks;
}

namespace fiscal::lalur::janelas {

struct ServicosLalurParteA {
    platform::db::Dataset *ajustes = nullptr;       ///< no intervalo do mês
    platform::db::Dataset *demonstracao = nullptr;  ///< na linha do mês
    QString razaoSocial;
    QString exercicio;
    /// A alíquota do IR, o município, o contato, o contabilista, o CRC, o mês e o exercício.
    DadosImpostoRenda dados;
    /// Grava a "Ufir p/Conversão" nas preferências (de todas as empresas).
    std::function<platform::Status(int ufir)> gravarUfir;
};

class TLancaLalurParteA : public fiscal::janelas::TModelForm {
    Q_OBJECT
public:
    TLancaLalurParteA(QWidget *dono, ServicosLalurParteA servicos);
    ~TLancaLalurParteA() override;

    platform::Status ButtonAdicoesClick();
    platform::Status ButtonExclusoesClick();
    platform::Status ButtonCompensacoesClick();
    platform::Status ButtonLucroRealClick();
    platform::Status ButtonImpRendaClick();

    QTabWidget *paginas() const { return m_paginas; }
    platform::ui::DbGrid *grade() const { return m_grade; }
    /// As seis linhas da demonstração (1 a 6).
    QLineEdit *total(int linha) const { return m_totais[static_cast<size_t>(linha - 1)]; }
    /// As linhas de "Outras Informações" (1 a 30).
    QLineEdit *informacao(int linha) const { return m_informacoes[static_cast<size_t>(linha - 1)]; }
    QLineEdit *ufir() const { return m_ufir; }
    QLineEdit *aliquotaAdicional() const { return m_aliquotaAdicional; }
    QLineEdit *valorMinimoAdicional() const { return m_valorMinimo; }

public slots:
    void done(int resultado) override;

private:
    platform::Status somar(ColunaAjuste coluna);
    /// A demonstração da tabela com a linha 1 como está digitada.
    Result<Demonstracao> lerTela();
    platform::Status gravar(const Demonstracao &d);
    void mostrar(const Demonstracao &d);

    ServicosLalurParteA m_servicos;
    QTabWidget *m_paginas = nullptr;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    std::array<QLineEdit *, 6> m_totais{};
    std::array<QLineEdit *, kLinhasInformacao> m_informacoes{};
    QLineEdit *m_ufir = nullptr, *m_aliquotaAdicional = nullptr, *m_valorMinimo = nullptr;
    platform::ui::ExitChecks *m_saidas = nullptr;
};

} // namespace fiscal::lalur::janelas
