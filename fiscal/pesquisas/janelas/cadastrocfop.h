// O cadastro dos códigos fiscais de operações e prestações, comum a todas as
// empresas: em cima os CFOP de quatro algarismos (de 2003 em diante), com as
// marcas de totalização e o anexo do Simples Nacional; embaixo os de três
// algarismos (até 2002). As duas grades são editáveis; o navegador da janela-modelo
// segue a grade com o foco.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"

#include <functional>

class QPushButton;

namespace platform::db {
class Dataset;
}
namespace platform::ui {
class DataSource;
class DbGrid;
}
namespace fiscal::shell {
class EstadoPrincipal;
}

namespace fiscal::janelas {

class TFormCFOP : public TModelForm {
    Q_OBJECT
public:
    /// A pesquisa de CFOP: mostra-se modal e deixa o código escolhido em
    /// EstadoPrincipal::CFOPPesquisado (vazio quando cancelada).
    using PesquisaCFOP = std::function<void(QWidget *janela)>;

    /// `novoCfop` e `cfop`: DM1.NovoCFOP e DM1.CFOP, abertos e vivos enquanto a janela existir.
    /// Sem `pesquisarCfop`, a pesquisa é a TPesquisaCFOP sobre a pasta e a sessão de `novoCfop`.
    TFormCFOP(QWidget *parent, platform::db::Dataset &novoCfop, platform::db::Dataset &cfop,
              shell::EstadoPrincipal &estado, PesquisaCFOP pesquisarCfop = {});

    platform::ui::DbGrid *DBGrid1() const { return m_grade1; }
    platform::ui::DbGrid *DBGrid2() const { return m_grade2; }
    platform::ui::DataSource *DSNovoCFOP() const { return m_fonteNovo; }
    platform::ui::DataSource *DSCFOP() const { return m_fonteAntigo; }
    QPushButton *BttnLocalizar() const { return m_localizar; }

    /// A grade de cima recebeu o foco: o navegador passa aos CFOP novos.
    void DBGrid1Enter();
    /// A grade de baixo recebeu o foco: o navegador passa aos CFOP antigos.
    void DBGrid2Enter();
    /// "..." do "Anexo SN": põe a linha em edição e mostra a árvore dos anexos.
    platform::Status DBGrid1EditButtonClick();
    /// "&Localizar": a pesquisa de CFOP e depois a linha do código exato.
    platform::Status BttnLocalizarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    platform::db::Dataset &m_novoCfop;
    platform::db::Dataset &m_cfop;
    shell::EstadoPrincipal &m_estado;
    PesquisaCFOP m_pesquisarCfop;
    platform::ui::DataSource *m_fonteNovo = nullptr;
    platform::ui::DataSource *m_fonteAntigo = nullptr;
    platform::ui::DbGrid *m_grade1 = nullptr;
    platform::ui::DbGrid *m_grade2 = nullptr;
    QPushButton *m_localizar = nullptr;
};

} // namespace fiscal::janelas
