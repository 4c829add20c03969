// O padrão de comando da janela principal da folha.
#include "folha/shell/comandosfolha.h"

#include "common/tabelas/senhamenu.h"
#include "folha/shell/competencia.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFileInfo>

namespace folha::shell {

using platform::ui::silentAbort;

QString MensagemJanelaIndisponivelFolha()
{
    return QStringLiteral("Esta janela ainda não está disponível nesta versão.");
}

QString MensagemSemEmpresa()
{
    return QStringLiteral("Primeiramente, cadastre um empregador.");
}

QString MensagemSemFuncionario()
{
    return QStringLiteral("Primeiramente, cadastre um funcionário.");
}

QString MensagemSenhaInvalida()
{
    return QStringLiteral("Senha inválida!  Entre em contato\r com o administrador do sistema. ");
}

// The menu, state, password, data, destinations and interface are kept as references, so they must
// outlive this object. Without `hoje` the system date is used; passing one lets a caller fix the
// day.
PadraoComandoFolha::PadraoComandoFolha(const MenuFolha &menu, EstadoFolha &estado,
                                       common::tabelas::SenhaMenu &senha, DadosComandoFolha &dados,
                                       DestinosFolha &destinos, common::Interacao &ui, PerguntaCompetencia pergunta,
                                       std::function<QDate()> hoje)
    : m_menu(menu), m_estado(estado), m_senha(senha), m_dados(dados), m_destinos(destinos), m_ui(ui),
      m_pergunta(std::move(pergunta)), m_hoje(hoje ? std::move(hoje) : [] { return QDate::currentDate(); })
{
    // Os arquivos de dados são procurados na pasta de dados configurada; um caminho
    // completo ("C:\...", a pasta fixa da GRRF), nele mesmo.
    m_existeArquivoDados = [this](const QString &nome) {
        // A name counts as complete when its second character is a colon and something follows it.
        // Other names are joined to PastaDados, read at each call, so a change of folder takes
        // effect at once.
        const bool completo = nome.size() > 2 && nome.at(1) == u':';
        const auto caminho = completo ? platform::settings::Paths::nativePath(nome)
                                      : platform::settings::Paths::nativePath(m_estado.PastaDados);
        // A path that cannot be turned into a native one counts as a missing file.
        if (!caminho)
            return false;
        return QFileInfo::exists(
            platform::settings::Paths::resolveCaseInsensitive(completo ? *caminho : QDir(*caminho).filePath(nome)));
    };
}

platform::Status PadraoComandoFolha::executarComando(QStringView nome, bool doMenu)
{
    const int indice = m_menu.porComando(nome);
    if (indice < 0)
        return platform::makeError(QStringLiteral("Comando desconhecido."), nome.toString());
    return executar(indice, doMenu);
}

platform::Status PadraoComandoFolha::MainMenu1Change(int item, bool naPartida)
{
    // The toolbar passes -1, which leaves the last clicked caption as it was.
    if (item > 0)
        m_estado.MenuClicado = m_menu.item(item).legenda;
    if (m_estado.SenhaMenuConferida)
        return {};
    // With no password defined the check is marked as done, so later commands skip this step.
    if (!m_senha.definida()) {
        m_estado.SenhaMenuConferida = true;
        return {};
    }
    const auto digitada = m_ui.perguntar(QStringLiteral("Segurança"), QStringLiteral("Digite sua senha de 4 dígitos:"),
                                         true);
    // Cancelling the question and typing a wrong password end the same way: the error is shown and
    // the check stays pending.
    if (digitada && m_senha.confere(*digitada)) {
        m_estado.SenhaMenuConferida = true;
        return {};
    }
    m_ui.erro(MensagemSenhaInvalida());
    // At startup the result is success, but SenhaMenuConferida is still false, so the next command
    // that needs the password asks again.
    if (naPartida)
        return {};
    return silentAbort();
}

void PadraoComandoFolha::CopiaPosicaoMenuParaAreaTransferencia(int indice)
{
    if (!m_estado.MostrarDscrMenuShift || !m_ui.shiftPressionado())
        return;
    const QString caminho = SemAceleradorFolha(m_menu.caminho(indice));
    m_ui.copiarParaAreaTransferencia(QStringLiteral("O caminho para acessar esta opção é: ") + caminho);
    m_ui.mensagem(caminho + QStringLiteral("\r\rEste caminho foi copiado para a área de transferência.\r")
                  + QStringLiteral("Pressione Ctrl+V no Bloco de Notas para colá-lo se necessário.\r\r")
                  + QStringLiteral("Obs.: Para desabilitar esta mensagem entre no menu Preferências e\r")
                  + QStringLiteral("desmarque a caixa de seleção do item: \r")
                  + QStringLiteral("\"Mostrar descrição do menu quando a tecla shift estiver pressionada\"."));
}

QStringList PadraoComandoFolha::itensComPalavra(const QString &palavra) const
{
    QStringList caminhos;
    // Every caption contains the empty text, so without this exit an empty word would list the
    // whole menu.
    if (palavra.isEmpty())
        return caminhos;
    const QString procurada = palavra.toUpper();
    // The search starts at 1 because index 0 is not treated as a menu option; MainMenu1Change also
    // takes just positive indices.
    for (std::size_t i = 1; i < m_menu.itens().size(); ++i) {
        const ItemMenuFolha &item = m_menu.itens()[i];
        if (!item.separador() && SemAceleradorFolha(item.legenda).toUpper().contains(procurada))
            caminhos << m_menu.caminho(static_cast<int>(i));
    }
    return caminhos;
}

platform::Status PadraoComandoFolha::Localizarpalavranomenu()
{
    const auto palavra =
        m_ui.perguntar(QStringLiteral("Pesquisa no menu"), QStringLiteral("Informe a palavra a ser pesquisada no menu:"));
    if (!palavra)
        return silentAbort();
    m_estado.PesquisandoMenu = true;
    const QStringList caminhos = itensComPalavra(*palavra);
    m_estado.PesquisandoMenu = false;
    if (caminhos.isEmpty())
        return {};
    QString resultado;
    for (const QString &c : caminhos)
        resultado += c + QLatin1Char('\r');
    // itensComPalavra returns the paths with their accelerator marks, so they are removed here,
    // before the text is copied and shown.
    resultado.remove(QLatin1Char('&'));
    m_ui.copiarParaAreaTransferencia(QStringLiteral("Opções do menu que possuem esta palavra: \r\r") + resultado);
    m_ui.mensagem(resultado + QStringLiteral("\r\rEste conteúdo foi copiado para a área de transferência.\r")
                  + QStringLiteral("Pressione Ctrl+V no Bloco de Notas para colá-lo se necessário."));
    return {};
}

QString PadraoComandoFolha::competenciaInicial(const ComandoFolha &comando) const
{
    // The two instalments of the 13th salary start from their own stored competences. The others
    // start from the current one or, when it is marked with "*", from the month before today: on
    // 15/01/2025 that is "12/24".
    switch (comando.inicio) {
    case InicioCompetencia::Parcela13_1:
        return m_estado.Competencia13Parcela1;
    case InicioCompetencia::Parcela13_2:
        return m_estado.Competencia13Parcela2;
    case InicioCompetencia::Atual:
        break;
    }
    // Competência marcada com "*": o mês anterior ao de hoje.
    if (m_estado.CompetenciaAtual.startsWith(QLatin1Char('*')))
        return CompetenciaAnteriorCurta(m_hoje().toString(QStringLiteral("MM/yy")));
    return m_estado.CompetenciaAtual;
}

platform::Status PadraoComandoFolha::executar(int indice, bool doMenu)
{
    const ItemMenuFolha &item = m_menu.item(indice);
    const ComandoFolha &c = item.comando;
    // An item without a command ends here with success, before any notice, usage record or
    // password.
    if (c.vazio())
        return {};
    if (!c.avisoAntes.isEmpty())
        m_ui.informar(c.avisoAntes);
    // O botão da barra registra sem legenda (o registro o chama de atalho).
    if (m_registrarUso)
        m_registrarUso(doMenu ? item.legenda : QString(), m_estado.CompetenciaAtual);
    if (doMenu && !c.semCaminhoDoMenu)
        CopiaPosicaoMenuParaAreaTransferencia(indice);
    // The file is looked for before the prologue, so a missing file ends the command without
    // asking for the password. The caption is stored here because the prologue that would do it is
    // not reached.
    if (!c.arquivoDados.isEmpty() && !m_existeArquivoDados(c.arquivoDados)) {
        if (doMenu)
            m_estado.MenuClicado = item.legenda;
        m_ui.informar(c.mensagemSemArquivo);
        return silentAbort();
    }
    switch (c.prologo) {
    case Prologo::Nenhum:
        break;
    case Prologo::A:
        if (doMenu)
            m_estado.MenuClicado = item.legenda;
        break;
    case Prologo::B:
        if (auto s = MainMenu1Change(doMenu ? indice : -1); !s)
            return s;
        // This must follow MainMenu1Change, which puts the item's caption in the same field.
        m_estado.MenuClicado = c.tituloFixo;
        break;
    }
    // O comando que vê também os demitidos devolve o cadastro ao filtro de sempre ao
    // terminar, por qualquer saída (desistência, erro ou janela fechada): as janelas
    // seguintes oferecem só os funcionários em atividade.
    struct FiltroDeVolta {
        // While the pointer is null the destructor does nothing, so commands that keep the filter
        // are unaffected.
        DadosComandoFolha *dados = nullptr;
        ~FiltroDeVolta()
        {
            // A destructor cannot return a Status, so a failed restore goes to the log.
            if (dados)
                platform::logFailure(dados->restaurarFiltroFuncionarios(), u"Comando: filtro dos funcionários");
        }
    } filtroDeVolta;
    if (c.passos & PassoFolha::TodosFuncionarios) {
        // Armed before the filter is removed, so that the restore also runs if the removal itself
        // fails.
        filtroDeVolta.dados = &m_dados;
        if (auto s = m_dados.tirarFiltroFuncionarios(); !s)
            return s;
    }
    if (c.passos & PassoFolha::Empresa && !m_dados.haEmpresas()) {
        m_ui.mensagem(MensagemSemEmpresa());
        return silentAbort();
    }
    // A pergunta da competência (salvo com a competência fixa) e a sua conferência.
    QString competencia;
    // Runs once per command, before or after the company selector. With FixarCompetencia on, the
    // starting competence is used without a question but still goes through VerComp, so a badly
    // formed stored value also stops the command.
    const auto perguntarCompetencia = [&]() -> platform::Status {
        competencia = competenciaInicial(c);
        if (!m_estado.FixarCompetencia) {
            const QString titulo = c.tituloPergunta.isEmpty() ? QStringLiteral("Competência") : c.tituloPergunta;
            const auto resposta = m_pergunta(titulo, c.pergunta + m_estado.ExemploCompetencia, competencia);
            if (!resposta)
                return silentAbort();
            competencia = *resposta;
        }
        return VerComp(m_ui, competencia, m_estado.ExemploCompetencia);
    };
    // CompetenciaAntes just moves the question ahead of the selector; without the Competencia step
    // it has no effect.
    const bool competenciaAntes = c.passos & PassoFolha::Competencia && c.passos & PassoFolha::CompetenciaAntes;
    if (competenciaAntes)
        if (auto s = perguntarCompetencia(); !s)
            return s;
    if (c.passos & PassoFolha::Seletor && !m_dados.escolherEmpresa())
        return silentAbort();
    // This comes after the selector because it must look at the company just chosen.
    if (c.passos & PassoFolha::TabelasCriadas && !m_dados.tabelasDaEmpresaCriadas()) {
        m_ui.mensagem(QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \r"
                                     "  através do Cadastro de Empregadores."));
        return silentAbort();
    }
    if (c.passos & PassoFolha::Funcionario && !m_dados.haFuncionarios()) {
        m_ui.mensagem(MensagemSemFuncionario());
        return silentAbort();
    }
    // As tabelas da empresa abrem depois do seletor: são sempre da empresa escolhida.
    if (c.passos & PassoFolha::Tabelas)
        if (auto s = m_dados.abrirTabelas(c); !s)
            return s;
    if (c.passos & PassoFolha::Competencia) {
        if (!competenciaAntes)
            if (auto s = perguntarCompetencia(); !s)
                return s;
        // Stored after VerComp has accepted it, so a refused or cancelled answer leaves the
        // current competence untouched.
        if (c.passos & PassoFolha::Guardar)
            m_estado.CompetenciaAtual = competencia;
        if (c.passos & PassoFolha::Tabelas)
            if (auto s = m_dados.aplicarCompetencia(c, competencia); !s)
                return s;
    }
    // Availability is checked last: by now the questions were answered, the tables opened and the
    // competence possibly stored. The notice counts as a normal end, not as a cancellation.
    if (!m_destinos.disponivel(c.destino)) {
        m_ui.mensagem(MensagemJanelaIndisponivelFolha());
        return {};
    }
    // The competence is empty when the command has no Competencia step. The filter guard is still
    // alive during this call, so the restore waits until it returns.
    return m_destinos.abrir(c.destino, c, competencia);
}

} // namespace folha::shell
