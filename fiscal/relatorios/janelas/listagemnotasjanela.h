// A janela "Listagem de Notas Fiscais - Entradas e Saídas": a empresa atual, o
// período, o CNPJ do fornecedor ou cliente (F2 pesquisa o cadastro), o livro e a
// ordem. "&Imprimir" confere as datas (aviso e foco de volta na data errada) e
// entrega o filtro a quem abriu.
#pragma once

#include "fiscal/relatorios/listagemnotas.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fiscal::relatorios::janelas {

struct ServicosListagemNotas {
    std::function<std::optional<std::pair<QString, QString>>(QWidget *)> escolherEmpresa;
    /// A pesquisa de fornecedores e clientes: o CNPJ do escolhido, ou nada.
    std::function<std::optional<QString>(QWidget *)> pesquisarParticipante;
    /// Lista as notas do filtro da empresa dada.
    std::function<void(const QString &codigoEmpresa, const FiltroListagemNotas &)> imprimir;
    /// Os avisos (nulo: a caixa de informação do programa).
    std::function<void(const QString &)> avisar;
};

class TFrmListagemNFsEntradasSaidas : public QDialog {
    Q_OBJECT
public:
    TFrmListagemNFsEntradasSaidas(QWidget *dono, const QString &codigo, const QString &razaoSocial,
                                  ServicosListagemNotas servicos);

    FiltroListagemNotas filtro() const;

    QLineEdit *DataInicial() const { return m_dataInicial; }
    QLineEdit *DataFinal() const { return m_dataFinal; }
    QLineEdit *Cnpj() const { return m_cnpj; }
    QRadioButton *Entradas() const { return m_entradas; }
    QRadioButton *Saidas() const { return m_saidas; }
    QRadioButton *PorData() const { return m_porData; }
    QRadioButton *PorEspecie() const { return m_porEspecie; }
    QPushButton *ButtonImprimir() const { return m_imprimir; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void imprimir();

    ServicosListagemNotas m_servicos;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_razao = nullptr;
    QLineEdit *m_dataInicial = nullptr;
    QLineEdit *m_dataFinal = nullptr;
    QLineEdit *m_cnpj = nullptr;
    QRadioButton *m_entradas = nullptr;
    QRadioButton *m_saidas = nullptr;
    QRadioButton *m_porData = nullptr;
    QRadioButton *m_porEspecie = nullptr;
    QPushButton *m_imprimir = nullptr;
};

} // namespace fiscal::relatorios::janelas
