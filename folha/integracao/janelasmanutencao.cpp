// Os comandos de manutenção das tabelas da folha ligados aos itens do menu
// Ferramentas > Manutenção no Banco de Dados: cada um passa pela senha do menu (e os
// liberados pelo suporte, pelo código de serviço do dia). A restauração de uma tabela
// vem da cópia de segurança da folha; a reorganização é a janela comum aos dois
// programas, e o console de consultas, uma janela pequena daqui.
#include "folha/integracao/programafolha.h"

#include "common/janelas/reparotabela.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/backup/backupfolha.h"
#include "platform/db/query.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"
#include "platform/ui/command.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace folha::integracao {

namespace {

// "Consultas SQL": um comando digitado roda na pasta de dados (tabelas do sistema)
// ou na pasta da empresa atual; o resultado aparece na grade.
class TFrmConsultasSQL : public QDialog {
public:
    TFrmConsultasSQL(QWidget *parent, platform::db::Session &sessao, QString pastaSistema, QString pastaEmpresa)
        : QDialog(parent), m_consulta(&sessao), m_sistema(std::move(pastaSistema)), m_empresa(std::move(pastaEmpresa))
    {
        setWindowTitle(QStringLiteral("Consultas SQL"));
        auto *l = new QVBoxLayout(this);
        m_texto = new QPlainTextEdit(this);
        l->addWidget(m_texto);
        auto *linha = new QHBoxLayout;
        m_doSistema = new QRadioButton(QStringLiteral("Tabelas do Sistema"), this);
        m_daEmpresa = new QRadioButton(QStringLiteral("Tabelas da Empresa (F2)"), this);
        m_doSistema->setChecked(true);
        m_daEmpresa->setEnabled(!m_empresa.isEmpty());
        auto *executar = new QPushButton(QStringLiteral("Executar"), this);
        executar->setAutoDefault(false);
        linha->addWidget(m_doSistema);
        linha->addWidget(m_daEmpresa);
        linha->addStretch();
        linha->addWidget(executar);
        l->addLayout(linha);
        m_fonte = new platform::ui::DataSource(&m_consulta, this);
        m_grade = new platform::ui::DbGrid(this);
        m_grade->setDataSource(m_fonte);
        l->addWidget(m_grade, 1);
        connect(executar, &QPushButton::clicked, this, [this] { executarComando(); });
        resize(760, 520);
    }
    ~TFrmConsultasSQL() override
    {
        delete m_grade;
        delete m_fonte;
        m_consulta.close();
    }

private:
    void executarComando()
    {
        m_consulta.close();
        m_consulta.setDatabaseName(m_daEmpresa->isChecked() ? m_empresa : m_sistema);
        m_consulta.setSql(m_texto->toPlainText());
        const QString comando = m_texto->toPlainText().trimmed();
        const bool linhas = comando.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive);
        platform::Status s;
        if (linhas) {
            s = m_consulta.open();
        } else if (const auto feito = m_consulta.execSql(); !feito) {
            s = feito.error();
        }
        if (!s)
            platform::ui::showError(this, QStringLiteral("Erro na execução da query") + QStringLiteral("\r\r")
                                              + s.error().text());
        m_grade->setDataSource(m_fonte);
    }

    platform::db::Query m_consulta;
    QString m_sistema, m_empresa;
    QPlainTextEdit *m_texto;
    QRadioButton *m_doSistema, *m_daEmpresa;
    platform::ui::DataSource *m_fonte;
    platform::ui::DbGrid *m_grade;
};

} // namespace

void ProgramaFolha::registrarJanelasManutencao()
{
    m_senhaManutencao = std::make_unique<common::tabelas::SenhaMenu>(m_configuracao);
    tabelas::GanchosManutencao ganchos;
    ganchos.escolherEmpresa = [this]() -> std::optional<QString> {
        if (!m_dm1->Empresas.isActive())
            return std::nullopt;
        if (m_dm1->Empresas.isEmpty()) {
            m_principal->interacao().mensagem(QStringLiteral("Primeiramente, cadastre uma empresa."));
            return std::nullopt;
        }
        if (!escolherEmpresa())
            return std::nullopt;
        return m_dm1->CodigoEmpresa();
    };
    ganchos.mostrarReorganizacao = [this] {
        common::janelas::TMainFormUtil32 janela(QStringLiteral("VornFolha - Reorganização de Tabelas"), m_sessao,
                                                m_principal->interacao(), platform::settings::Paths::root(),
                                                m_principal.get());
        janela.exec();
    };
    ganchos.mostrarConsultasSql = [this] {
        const QString codigo = m_dm1->CodigoEmpresa();
        const QString pastaEmpresa =
            common::tabelas::CodigoEmpresaValido(codigo) ? QDir(m_pastas.dados).filePath(codigo) : QString();
        TFrmConsultasSQL janela(m_principal.get(), m_sessao, m_pastas.dados, pastaEmpresa);
        janela.exec();
    };
    ganchos.restaurarArquivoBackup = backup::RestauracaoArquivoFolha(m_pastas.dados);
    m_manutencao = std::make_unique<tabelas::ComandosManutencao>(m_principal->interacao(), *m_criacao, *m_reabertura,
                                                                 *m_senhaManutencao, std::move(ganchos));
    const auto ligar = [this](const QString &destino, platform::Status (tabelas::ComandosManutencao::*f)()) {
        m_principal->registrarJanela(destino, [this, f](const shell::ComandoFolha &, const QString &) {
            return ((*m_manutencao).*f)();
        });
    };
    m_principal->registrarJanela(QStringLiteral("MnTbSistema"), [this](const shell::ComandoFolha &, const QString &) {
        return m_manutencao->CriarReindexarSistema(true);
    });
    ligar(QStringLiteral("MnTbEmpresa"), &tabelas::ComandosManutencao::CriarReindexarEmpresa);
    ligar(QStringLiteral("MnTbSobrescrever"), &tabelas::ComandosManutencao::SobrescreverTabela);
    ligar(QStringLiteral("MnTbReorganizar"), &tabelas::ComandosManutencao::ReorganizarTabelaEspecifica);
    ligar(QStringLiteral("MnTbRestaurar"), &tabelas::ComandosManutencao::RestaurarArquivoEspecificoDoBackup);
    ligar(QStringLiteral("MnTbConsultasSQL"), &tabelas::ComandosManutencao::ConsultasSQL);
}

} // namespace folha::integracao
