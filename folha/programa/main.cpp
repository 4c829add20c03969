// O programa da folha: prepara a aplicação e a sessão de dados e as pastas, recusa
// uma segunda cópia (a primeira se mostra), registra os apelidos, força os formatos
// brasileiros, monta o programa, pergunta a senha do menu e roda o laço de mensagens.
#include "common/instancia/instanciaunica.h"
#include "folha/integracao/programafolha.h"
#include "folha/shell/inicializacao.h"
#include "platform/db/session.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/logfailure.h"
#include "platform/report/render.h"
#include "platform/settings/paths.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDateTime>

using namespace folha;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A memória liberada fica para as próximas leituras e relatórios, em vez de voltar
    // ao sistema a cada janela de linhas lida (o custo que crescia com o escritório).
    platform::report::keepFreedMemoryForReuse();
    // O nome, o título e os textos do próprio Qt em português.
    integracao::PrepararAplicacaoFolha(app);

    platform::logFailure(platform::settings::Paths::ensureLayout(), u"Partida: criação das pastas do programa");
    platform::db::Session &sessao = platform::db::Session::defaultSession();
    platform::logFailure(shell::CriarPastaTemp(), u"Partida: criação da pasta temporária");

    // A segunda cópia pede à primeira que se mostre e termina sem janela nem apelido.
    common::InstanciaUnica instancia(QString::fromUtf16(shell::kNomePrograma));
    if (!instancia.tentarSerPrimeira())
        return 0;

    // Uma gravação em várias tabelas ou uma restauração que parou no meio (programa
    // morto, falta de energia) é desfeita ou concluída na abertura; o usuário lê o
    // que aconteceu assim que o programa está de pé.
    platform::db::showInterruptedWriteNoticesOnceRunning(
        [](const QString &texto) { platform::ui::showWarning(nullptr, texto); });
    const shell::PastasWindows pastas = shell::RegistrarAliases(sessao);
    // A restauração parada que não pôde ser retomada deixa o programa sem abrir as
    // tabelas: nada se grava numa pasta metade restaurada.
    const auto retomada = shell::RetomarRestauracaoInterrompida(pastas);
    if (retomada.pendente) {
        platform::ui::showWarning(nullptr, *retomada.pendente);
        return 1;
    }
    for (const QString &aviso : retomada.avisos)
        platform::db::noticeInterruptedWrite(aviso);

    const QString parametroInicial = shell::ParametroInicialDe(QApplication::arguments());
    shell::AplicarFormatosBrasileiros();

    auto programa = integracao::ProgramaFolha::montar(sessao, pastas, QDateTime::currentDateTime());
    if (!programa) {
        platform::ui::showError(nullptr, shell::MensagemErroConfiguracao(programa.error().text()));
        return 1;
    }
    janelas::TDPPrinc &principal = (*programa)->principal();
    QObject::connect(&instancia, &common::InstanciaUnica::ativacaoPedida, &principal, &janelas::TDPPrinc::restaurar);
    // A senha do menu, quando o usuário pôs uma, é perguntada uma vez antes da janela.
    principal.SenhaNaPartida();
    principal.show();
    principal.FormShow(parametroInicial);
    return app.exec();
}
