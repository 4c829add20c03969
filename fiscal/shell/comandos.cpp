// Os passos do padrão de comando, a cópia do caminho do menu, a pesquisa de
// palavra e a listagem das opções do menu.
#include "fiscal/shell/comandos.h"

#include "fiscal/shell/senhamenu.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/settings/paths.h"
#include "platform/errors/abort.h"

#include <QFileInfo>

namespace fiscal::shell {

using platform::Status;
using platform::ui::silentAbort;

namespace {

const QString kSemEmpresa = QStringLiteral("Primeiramente, cadastre uma empresa.");
const QString kSemEmpresaEscolhida = QStringLiteral("Nenhuma empresa escolhida. Escolha a empresa antes de continuar.");
const QString kSenhaInvalida = QStringLiteral("Senha inválida!  Entre em contato\r com o administrador do sistema. ");

QString naoContribuinte(const QString &imposto)
{
    return QStringLiteral("    Esta firma não é contribuinte do ") + imposto
           + QStringLiteral(".\r      Verifique o cadastro de empresa.        ");
}

// A pesquisa desce até cinco níveis abaixo da barra de menus.
constexpr int kNiveisPesquisa = 5;

} // namespace

QString MensagemJanelaIndisponivel()
{
    return QStringLiteral("Esta janela ainda não está disponível nesta versão.");
}

Status ModulosDadosAusentes::gravarUfEmpresa(const QString &)
{
    return silentAbort();
}

Status ModulosDadosAusentes::AbrirTabela(const PedidoAbertura &)
{
    return silentAbort();
}

Status ModulosDadosAusentes::RdxrTbSstm(bool)
{
    return silentAbort();
}

QString MaiusculasSemAcento(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

PadraoComando::PadraoComando(const ArvoreMenu &arvore, EstadoPrincipal &estado, SenhaMenu &senha,
                             ModulosDados &dados, DestinosComando &destinos, common::Interacao &interacao)
    : m_arvore(arvore), m_estado(estado), m_senha(senha), m_dados(dados), m_destinos(destinos),
      m_interacao(interacao)
{
}

bool PadraoComando::visivel(int no) const
{
    return ArvoreMenu::visivel(m_arvore.no(no), m_estado.ModuloAtivo, m_estado.EstadoEscritorio);
}

Status PadraoComando::executarComando(QStringView nome, bool doMenu)
{
    const int no = m_arvore.porComando(nome);
    if (no < 0)
        return platform::makeError(QStringLiteral("Comando desconhecido: ") + nome.toString());
    return executar(no, doMenu);
}

Status PadraoComando::executarNaEmpresaAtual(QStringView nome)
{
    const int no = m_arvore.porComando(nome);
    if (no < 0)
        return platform::makeError(QStringLiteral("Comando desconhecido: ") + nome.toString());
    return executar(no, false, false);
}

Status PadraoComando::executar(int indice, bool doMenu) { return executar(indice, doMenu, true); }

Status PadraoComando::executar(int indice, bool doMenu, bool comSeletor)
{
    const NoMenu &no = m_arvore.no(indice);
    const Comando &c = no.comando;
    const QString legenda = ArvoreMenu::legendaExibida(no, m_estado.EstadoEscritorio);

    if (c.passos & Passo::Copia && doMenu && m_estado.MostrarDscrMenuShift)
        CopiaPosicaoMenuParaAreaTransferencia(indice);
    if (c.passos & Passo::Senha)
        if (auto s = MainMenu1Change(doMenu ? indice : -1); !s)
            return s;
    if (c.passos & Passo::Legenda) {
        if (!c.legendaFixa.isEmpty() && (!c.legendaFixaSoDoMenu || doMenu))
            m_estado.MenuClicado = c.legendaFixa;
        else if (doMenu)
            m_estado.MenuClicado = legenda;
    }
    // Um comando que trabalha numa empresa para antes de abrir ou criar qualquer coisa
    // quando não há empresa: nenhuma cadastrada, ou nenhuma escolhida.
    const bool daEmpresa = c.passos & (Passo::Existe | Passo::Escolha | Passo::Empresa);
    if (daEmpresa && !m_dados.empresaAtual().haEmpresas())
        return semEmpresa();
    if (c.passos & Passo::Escolha && comSeletor && !m_dados.empresaAtual().escolherEmpresa())
        return silentAbort();
    if (daEmpresa && m_dados.empresaAtual().codigoEmpresaAtual().trimmed().isEmpty())
        return semEmpresa();
    if (c.passos & Passo::Verifica)
        if (auto s = passoVerifica(c); !s)
            return s;
    if (c.passos & Passo::Arquivo)
        if (auto s = passoArquivo(c); !s)
            return s;
    if (c.passos & Passo::Tabelas)
        if (auto s = passoTabelas(c, doMenu ? legenda : QString()); !s)
            return s;
    if (c.passos & Passo::Dialogo) {
        // Um diálogo que esta versão não tem é avisado como a janela que falta.
        if (!m_destinos.disponivel(c.dialogo.dialogo)) {
            m_interacao.mensagem(MensagemJanelaIndisponivel());
            return {};
        }
        if (auto s = passoDialogo(c, indice); !s)
            return s;
    }
    if (!(c.passos & Passo::Janela))
        return {};
    if (!m_destinos.disponivel(c.destino)) {
        m_interacao.mensagem(MensagemJanelaIndisponivel());
        return {};
    }
    return m_destinos.abrir(c.destino, indice, doMenu);
}

Status PadraoComando::MainMenu1Change(int item)
{
    if (item >= 0)
        m_estado.MenuClicado = ArvoreMenu::legendaExibida(m_arvore.no(item), m_estado.EstadoEscritorio);
    if (m_estado.SenhaMenuInformada)
        return {};
    if (m_senha.definida()) {
        const auto resposta =
            m_interacao.perguntar(QStringLiteral("Segurança"), QStringLiteral("Digite sua senha de 4 dígitos:"), true);
        // Cancelar a caixa é responder vazio, que não confere com senha alguma.
        if (!m_senha.confere(resposta.value_or(QString()))) {
            m_interacao.erro(kSenhaInvalida);
            return silentAbort();
        }
    }
    m_estado.SenhaMenuInformada = true;
    return {};
}

Status PadraoComando::passoVerifica(const Comando &c)
{
    for (Verificacao v : c.verificacoes) {
        switch (v) {
        case Verificacao::ContribuinteIcms:
            if (!m_dados.contribuinteIcms()) {
                m_interacao.mensagem(naoContribuinte(QStringLiteral("ICMS")));
                return silentAbort();
            }
            break;
        case Verificacao::ContribuinteIpi:
            if (!m_dados.contribuinteIpi()) {
                m_interacao.mensagem(naoContribuinte(QStringLiteral("IPI")));
                return silentAbort();
            }
            break;
        case Verificacao::UfPadrao:
            if (m_dados.ufEmpresa().trimmed().isEmpty())
                if (auto s = m_dados.gravarUfEmpresa(c.ufPadrao); !s)
                    return s;
            break;
        }
    }
    return {};
}

namespace {

// O arquivo de uma tabela da empresa atual: o código entra no nome só conferido.
platform::Result<QString> ArquivoDaEmpresa(const QString &prefixo, const QString &codigo)
{
    if (!fiscal::tabelas::CodigoEmpresaValido(codigo))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigo,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    return fiscal::tabelas::NomeArquivoEmpresa(prefixo, codigo);
}

} // namespace

// Sem empresa cadastrada ou escolhida, a mensagem que diz o que fazer, e o comando para.
Status PadraoComando::semEmpresa()
{
    m_interacao.mensagem(m_dados.empresaAtual().haEmpresas() ? kSemEmpresaEscolhida : kSemEmpresa);
    return silentAbort();
}

Status PadraoComando::passoArquivo(const Comando &c)
{
    if (m_dados.empresaAtual().codigoEmpresaAtual().trimmed().isEmpty())
        return semEmpresa();
    const auto nome = ArquivoDaEmpresa(c.prefixoArquivo, m_dados.empresaAtual().codigoEmpresaAtual());
    if (!nome)
        return nome.error();
    const QString arquivo = JuntarPasta(JuntarPasta(m_estado.PastaDados, m_estado.ExercicioAtual), *nome);
    const auto nativo = platform::settings::Paths::nativePath(arquivo);
    if (nativo && QFileInfo(*nativo).isFile())
        return {};
    m_interacao.mensagem(QStringLiteral("Não existe tabela para a empresa ") + m_dados.empresaAtual().razaoSocialAtual()
                         + QStringLiteral("\r") + QStringLiteral("no exercício de ") + m_estado.ExercicioAtual
                         + QStringLiteral(". Entre na opção Criar Tabelas do menu") + QStringLiteral("\r")
                         + QStringLiteral("Ferramentas!"));
    // O comando parou: a barra de estado não fica com o texto de um comando anterior.
    m_interacao.barraDeEstado(QStringLiteral("Pronto"));
    return silentAbort();
}

Status PadraoComando::passoDialogo(const Comando &c, int no)
{
    if (!c.dialogo.textoStatus.isEmpty())
        m_interacao.barraDeEstado(c.dialogo.textoStatus);
    Status s = m_destinos.abrirDialogo(c.dialogo, no);
    if (!s && platform::ui::isSilentAbort(s.error()) && !c.dialogo.textoStatus.isEmpty())
        m_interacao.barraDeEstado(QStringLiteral("Pronto"));
    return s;
}

Status PadraoComando::passoTabelas(const Comando &c, const QString &remetente)
{
    for (const TabelaComando &t : c.tabelas) {
        PedidoAbertura p;
        p.conjunto = t.conjunto;
        p.pasta = t.pasta == PastaTabela::Dados ? m_estado.PastaDados : m_estado.PastaExercicio;
        if (t.porEmpresa) {
            // Sem empresa cadastrada, a janela que não depende da tabela abre sem ela.
            if (m_dados.empresaAtual().codigoEmpresaAtual().trimmed().isEmpty()) {
                if (t.semEmpresaSegue)
                    continue;
                // Os catálogos que usam a empresa atual sem o seletor: sem empresa, o
                // usuário lê o que fazer, não um código de arquivo.
                return semEmpresa();
            }
            const auto nome = ArquivoDaEmpresa(t.arquivo, m_dados.empresaAtual().codigoEmpresaAtual());
            if (!nome)
                return nome.error();
            p.arquivo = *nome;
        } else {
            p.arquivo = t.arquivo;
        }
        p.indice = t.indice;
        p.filtro = t.filtro;
        p.textoFiltro = t.textoFiltro;
        p.textoFiltro.replace(QStringLiteral("<CodDemoAtual>"), m_dados.CodDemoAtual());
        p.remetente = remetente;
        // A abertura que falha já falou com o usuário e devolve o cancelamento
        // silencioso; outro erro sobe para ser mostrado.
        if (auto s = m_dados.AbrirTabela(p); !s)
            return s;
    }
    return {};
}

std::optional<QString> PadraoComando::CopiaPosicaoMenuParaAreaTransferencia(int no)
{
    if (!m_interacao.shiftPressionado() && !m_estado.ModoPesquisaMenu)
        return std::nullopt;
    const QString caminho = m_arvore.caminho(no);
    if (m_estado.ModoPesquisaMenu)
        return caminho;
    const QString semE = SemAcelerador(caminho);
    m_interacao.copiarParaAreaTransferencia(QStringLiteral("O caminho para acessar esta opção é: ") + semE);
    m_interacao.mensagem(
        semE + QStringLiteral("\r") + QStringLiteral("\r")
        + QStringLiteral("Este caminho foi copiado para a área de transferência.") + QStringLiteral("\r")
        + QStringLiteral("Pressione Ctrl+V no Bloco de Notas para colá-lo se necessário.") + QStringLiteral("\r")
        + QStringLiteral("\r") + QStringLiteral("Obs.: Para desabilitar esta mensagem entre no menu Preferências e")
        + QStringLiteral("\r") + QStringLiteral("desmarque a caixa de seleção do item: ") + QStringLiteral("\r")
        + QStringLiteral("\"Mostrar descrição do menu quando a tecla shift estiver pressionada\"."));
    return std::nullopt;
}

QStringList PadraoComando::itensComPalavra(const QString &palavra) const
{
    QStringList caminhos;
    if (palavra.isEmpty())
        return caminhos;
    // Só o próprio item precisa estar visível: itens do módulo escondido também são achados.
    std::vector<std::pair<int, int>> pilha;  // nó, nível
    const auto &topo = m_arvore.menusTopo();
    for (auto it = topo.rbegin(); it != topo.rend(); ++it)
        pilha.emplace_back(*it, 1);
    while (!pilha.empty()) {
        const auto [no, nivel] = pilha.back();
        pilha.pop_back();
        if (visivel(no) && MaiusculasSemAcento(SemAcelerador(m_arvore.no(no).legenda)).contains(palavra))
            caminhos << m_arvore.caminho(no);
        if (nivel < kNiveisPesquisa) {
            const auto &filhos = m_arvore.no(no).filhos;
            for (auto it = filhos.rbegin(); it != filhos.rend(); ++it)
                pilha.emplace_back(*it, nivel + 1);
        }
    }
    return caminhos;
}

Status PadraoComando::Localizarpalavranomenu()
{
    const auto resposta = m_interacao.perguntar(QStringLiteral("Pesquisa no menu"),
                                                QStringLiteral("Informe a palavra a ser pesquisada no menu:"), false);
    const QString palavra = MaiusculasSemAcento(resposta.value_or(QString()));
    m_estado.ModoPesquisaMenu = true;
    const QStringList caminhos = itensComPalavra(palavra);
    m_estado.ModoPesquisaMenu = false;
    if (caminhos.isEmpty())
        return {};
    QString resultado;
    for (const QString &c : caminhos)
        resultado += c + QStringLiteral("\r");
    resultado = SemAcelerador(resultado);
    m_interacao.copiarParaAreaTransferencia(QStringLiteral("Opções do menu que possuem esta palavra: \r\r") + resultado);
    m_interacao.mensagem(resultado + QStringLiteral("\r") + QStringLiteral("\r")
                         + QStringLiteral("Este conteúdo foi copiado para a área de transferência.")
                         + QStringLiteral("\r")
                         + QStringLiteral("Pressione Ctrl+V no Bloco de Notas para colá-lo se necessário."));
    return {};
}

std::vector<LinhaListagemMenu> PadraoComando::ListarOpcoesMenu() const
{
    std::vector<LinhaListagemMenu> linhas;
    const auto legenda = [&](int no) {
        return SemAcelerador(ArvoreMenu::legendaExibida(m_arvore.no(no), m_estado.EstadoEscritorio));
    };
    for (int topo : m_arvore.menusTopo()) {
        if (!visivel(topo))
            continue;
        linhas.push_back({legenda(topo), {}, {}});
        for (int item : m_arvore.no(topo).filhos) {
            if (!visivel(item))
                continue;
            linhas.push_back({{}, legenda(item), {}});
            for (int sub : m_arvore.no(item).filhos)
                if (visivel(sub))
                    linhas.push_back({{}, {}, legenda(sub)});
        }
    }
    return linhas;
}

} // namespace fiscal::shell
