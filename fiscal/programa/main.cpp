// O programa fiscal: prepara a sessão de dados, recusa uma segunda cópia, força os
// formatos brasileiros, cria a janela principal e roda o laço de mensagens.
#include "fiscal/janelas/janelaprincipal.h"
#include "fiscal/janelas/janelasplash.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/shell/instanciaunica.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDateTime>

using namespace fiscal;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fiscal"));
    QApplication::setApplicationDisplayName(QString::fromUtf16(shell::kTituloAplicacao));

    (void)platform::settings::Paths::ensureLayout();
    platform::db::Session &sessao = platform::db::Session::defaultSession();
    (void)shell::CriarPastaTemp();
    shell::TabelaAliases &aliases = shell::TabelaAliases::programa();
    shell::RegistrarAliases(sessao, aliases);

    // A segunda cópia pede à primeira que se mostre e termina sem janela.
    shell::InstanciaUnica instancia(QStringLiteral("fiscal"));
    if (!instancia.tentarSerPrimeira())
        return 0;

    if (shell::AtualizarCampoSetup(sessao) == shell::CampoSetup::Falhou)
        platform::ui::showPlain(nullptr, shell::MensagemFalhaCampoSetup());
    const QString parametroInicial = shell::ParametroInicialDe(QApplication::arguments());
    shell::AplicarFormatosBrasileiros();

    platform::settings::RegistryIni configuracao(platform::settings::Hive::CurrentUser,
                                                 QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao"));
    shell::EstadoPrincipal estado = shell::EstadoPrincipal::criar(
        configuracao, shell::DiretorioDados(aliases), shell::DiretorioDadosDP(aliases), QDateTime::currentDateTime());
    shell::ModulosDadosAusentes dados;

    janelas::TEFPrinc principal(estado, dados, configuracao);
    QObject::connect(&instancia, &shell::InstanciaUnica::ativacaoPedida, &principal, &janelas::TEFPrinc::restaurar);
    {
        janelas::TFormSplash splash(QDate::currentDate());
        splash.show();
        app.processEvents();
        // As tabelas do sistema abrem aqui quando a camada de dados estiver ligada.
        (void)dados.RdxrTbSstm(false);
        dados.aplicarMascaraCfop(estado.MascaraCfop);
    }
    principal.show();
    principal.FormShow(parametroInicial);
    return app.exec();
}
