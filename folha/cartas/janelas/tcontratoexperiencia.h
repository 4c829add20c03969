// "Contrato de Experiência": os campos do contrato preenchidos do empregado atual,
// que o usuário pode corrigir antes de imprimir; o botão ao lado do código escolhe
// outro empregado e preenche tudo de novo.
#pragma once

#include "folha/cartas/janelas/tfrmcarta.h"

#include <QDialog>

#include <map>

class QLabel;
class QLineEdit;

namespace folha::janelas {

class TContratoExperiencia : public QDialog {
    Q_OBJECT
public:
    TContratoExperiencia(ContextoCartas contexto, QWidget *parent = nullptr);

    QLineEdit *edit(const QString &nome) const;
    cartas::ValoresCarta valores() const;
    void PreencheCampos();
    void SpeedButton2Click();
    void Button1Click();

private:
    ContextoCartas m_contexto;
    /// O empregado que a janela mostra e imprime: trocado só por uma escolha confirmada.
    formularios::Registro m_funcionario;
    std::map<QString, QLineEdit *> m_edits;
    QLabel *m_codigo = nullptr;
    QLabel *m_nome = nullptr;
};

} // namespace folha::janelas
