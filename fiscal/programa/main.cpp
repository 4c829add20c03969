// O programa fiscal: prepara a sessão de dados, recusa uma segunda cópia, força os
// formatos brasileiros, liga os módulos de dados e as janelas dos cadastros à janela
// principal, abre as tabelas do sistema e roda o laço de mensagens.
#include "fiscal/integracao/janelasfiscais.h"
#include "platform/errors/logfailure.h"
#include "platform/report/render.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "fiscal/shell/janelas/janelasplash.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/shell/inicializacao.h"
#include "common/instancia/instanciaunica.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/db/session.h"
#include "platform/db/transactiongroup.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QDateTime>

using namespace fiscal;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A memória liberada fica para as próximas leituras e relatórios, em vez de voltar
    // ao sistema a cada janela de linhas lida (o custo que crescia com o escritório).
    platform::report::keepFreedMemoryForReuse();
    QApplication::setApplicationName(QStringLiteral("fiscal"));
    QApplication::setApplicationDisplayName(QString::fromUtf16(shell::kTituloAplicacao));
    // Os textos do próprio Qt (menu de contexto dos campos, seletor de arquivos) em português.
    platform::ui::installQtTranslations(app);

    platform::logFailure(platform::settings::Paths::ensureLayout(), u"Partida: criação das pastas do programa");
    platform::db::Session &sessao = platform::db::Session::defaultSession();
    platform::logFailure(shell::CriarPastaTemp(), u"Partida: criação da pasta temporária");
    shell::TabelaAliases &aliases = shell::TabelaAliases::programa();
    shell::RegistrarAliases(sessao, aliases);

    // A segunda cópia pede à primeira que se mostre e termina sem janela.
    common::InstanciaUnica instancia(QStringLiteral("fiscal"));
    if (!instancia.tentarSerPrimeira())
        return 0;

    // Uma gravação em várias tabelas ou uma restauração que parou no meio (programa
    // morto, falta de energia) é desfeita ou concluída na abertura; o usuário lê o
    // que aconteceu assim que o programa está de pé.
    platform::db::showInterruptedWriteNoticesOnceRunning(
        [](const QString &texto) { platform::ui::showWarning(nullptr, texto); });
    // A restauração parada que não pôde ser retomada deixa o programa sem abrir as
    // tabelas: nada se grava numa pasta metade restaurada.
    const auto retomada = shell::RetomarRestauracaoInterrompida(aliases);
    if (retomada.pendente) {
        platform::ui::showWarning(nullptr, *retomada.pendente);
        return 1;
    }
    for (const QString &aviso : retomada.avisos)
        platform::db::noticeInterruptedWrite(aviso);

    if (shell::AtualizarCampoSetup(sessao) == shell::CampoSetup::Falhou)
        platform::ui::showPlain(nullptr, shell::MensagemFalhaCampoSetup());
    const QString parametroInicial = shell::ParametroInicialDe(QApplication::arguments());
    shell::AplicarFormatosBrasileiros();

    platform::settings::RegistryIni configuracao(platform::settings::Hive::CurrentUser,
                                                 QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao"));
    shell::EstadoPrincipal estado = shell::EstadoPrincipal::criar(
        configuracao, shell::DiretorioDados(aliases), shell::DiretorioDadosDP(aliases), QDateTime::currentDateTime());
    common::InteracaoJanelas interacao;
    integracao::ModulosFiscais dados(sessao, estado, configuracao, interacao);

    janelas::TEFPrinc principal(estado, dados, configuracao);
    integracao::RegistrarJanelasFiscais(principal, dados);
    // A criação e a carga das tabelas mostram o andamento na janela principal.
    interacao.aoMostrarTabela = [&principal](const QString &texto) { principal.mostrarTabelaEmTrabalho(texto); };
    interacao.aoAndamento = [&principal](int posicao, int maximo) { principal.mostrarAndamento(posicao, maximo); };
    QObject::connect(&instancia, &common::InstanciaUnica::ativacaoPedida, &principal, &janelas::TEFPrinc::restaurar);
    {
        janelas::TFormSplash splash(QDate::currentDate());
        splash.show();
        app.processEvents();
        dados.abrirNaPartida();
        dados.aplicarMascaraCfop(estado.MascaraCfop);
    }
    principal.show();
    principal.FormShow(parametroInicial);
    return app.exec();
}
