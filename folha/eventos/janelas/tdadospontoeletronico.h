// "Eventos Fixos / Importação do Ponto Eletrônico": os eventos do empregado atual na
// competência, a inclusão, a alteração e as exclusões (as de todos os empregados só
// depois da confirmação), a cópia para uma nova competência, a importação do
// arquivo do ponto com a lista do que ficou de fora e o leiaute do arquivo.
#pragma once

#include "folha/eventos/eventosfixos.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
namespace platform::db {
class Dataset;
}
class QLineEdit;
class QTableWidget;

namespace folha::janelas {

struct ContextoEventos {
    eventos::EventosFixos *eventos = nullptr;
    QString empresa, razaoSocial, competencia;
    /// O código e o nome do empregado atual (vazios sem empregado).
    std::function<std::pair<QString, QString>()> funcionarioAtual;
    std::function<bool(QWidget *)> escolherFuncionario;
    /// O cadastro de empregados da empresa: o navegador da janela (primeiro, anterior,
    /// próximo, último) anda por ele; nulo, sem navegador.
    platform::db::Dataset *funcionarios = nullptr;
    /// Os códigos dos empregados da empresa, na ordem do cadastro.
    std::function<QStringList()> funcionariosDaEmpresa;
    /// As verbas: código e descrição.
    std::function<QHash<QString, QString>()> verbas;
    /// A pesquisa de verbas sobre a janela dada: o código e a descrição da escolhida;
    /// nada quando cancelada.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *dono)> escolherVerba;
    /// Pergunta uma competência já conferida; nada quando cancelada ou recusada.
    std::function<std::optional<QString>(QWidget *, const QString &titulo, const QString &inicial)> perguntarCompetencia;
    std::function<QString(QWidget *)> escolherArquivo;
    /// O aviso (o resumo da importação) e as mensagens de erro.
    std::function<void(const QString &)> mensagem;
    std::function<void(const QString &)> erro;
    std::function<bool(const QString &)> confirmar;
    std::function<void(platform::report::Document, QWidget *)> mostrarRelatorio;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
};

/// "Inclusão / Alteração de Evento": a verba e a quantidade de um evento.
class TFrmInclEventoFixo : public QDialog {
    Q_OBJECT
public:
    using EscolhaVerba = std::function<std::optional<std::pair<QString, QString>>(QWidget *dono)>;
    TFrmInclEventoFixo(const QString &legenda, QHash<QString, QString> verbas, const eventos::EventoFixo &evento,
                       std::function<void(const QString &)> erro, EscolhaVerba escolherVerba = {},
                       QWidget *parent = nullptr);
    QLineEdit *DBEdtCodgVerba = nullptr;
    QLineEdit *DBEdtDscrVerba = nullptr;
    QLineEdit *DBEdtQtdeHoras = nullptr;
    /// O evento com o que foi digitado; nada quando a verba não existe ou o valor é inválido.
    std::optional<eventos::EventoFixo> evento() const;
    void accept() override;
    /// O botão de pesquisa da verba (e F2, "Pesquisar Verba", no código ou na
    /// descrição): a verba escolhida vai para o código e a descrição.
    void SpeedBttnPesqVerbaClick();

private:
    QHash<QString, QString> m_verbas;
    eventos::EventoFixo m_evento;
    std::function<void(const QString &)> m_erro;
    EscolhaVerba m_escolherVerba;
};

class TDadosPontoEletronico : public QDialog {
    Q_OBJECT
public:
    TDadosPontoEletronico(ContextoEventos contexto, QWidget *parent = nullptr);

    QTableWidget *grade() const { return m_grade; }
    void atualizar();
    void BttnExcluirAtualClick();
    void BttnExcluirTodosClick();
    void BttnExcluirTodosFuncionariosClick();
    void BttnGerarNovaCompetenciaClick();
    void ButtonImportarClick();
    void ButtonLeiauteClick();
    /// Abre a inclusão (ou a alteração do evento da linha atual da grade).
    void editar(bool alterar);

private:
    ContextoEventos m_contexto;
    std::vector<eventos::EventoFixo> m_eventos;
    QLabel *m_codigo = nullptr;
    QLabel *m_nome = nullptr;
    QTableWidget *m_grade = nullptr;
};

} // namespace folha::janelas
