// O padrão de comando da folha: a ordem dos passos, o que cada desistência deixa,
// a competência fixa, o "não disponível" e a senha do menu uma vez por execução.
#include "folha/shell/comandosfolha.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/senhamenu.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace folha::shell;

namespace {

// Módulos de dados anotados: cada chamada entra na lista, na ordem.
class DadosAnotados : public DadosComandoFolha {
public:
    bool empresas = true, escolhe = true, funcionarios = true, criadas = true;
    QStringList passos;
    bool haEmpresas() override { passos << QStringLiteral("empresas"); return empresas; }
    bool escolherEmpresa() override { passos << QStringLiteral("seletor"); return escolhe; }
    bool haFuncionarios() override { passos << QStringLiteral("funcionarios"); return funcionarios; }
    bool tabelasDaEmpresaCriadas() override { passos << QStringLiteral("criadas"); return criadas; }
    platform::Status tirarFiltroFuncionarios() override
    {
        passos << QStringLiteral("sem filtro");
        return {};
    }
    platform::Status restaurarFiltroFuncionarios() override
    {
        passos << QStringLiteral("filtro de volta");
        return {};
    }
    platform::Status abrirTabelas(const ComandoFolha &c) override
    {
        passos << QStringLiteral("tabelas:") + c.nome;
        return {};
    }
    platform::Status aplicarCompetencia(const ComandoFolha &, const QString &comp) override
    {
        passos << QStringLiteral("filtro:") + comp;
        return {};
    }
};

class DestinosAnotados : public DestinosFolha {
public:
    QStringList existentes;
    QStringList abertos;
    bool disponivel(const QString &d) const override { return existentes.contains(d); }
    platform::Status abrir(const QString &d, const ComandoFolha &, const QString &comp) override
    {
        abertos << d + QLatin1Char('@') + comp;
        return {};
    }
};

} // namespace

class ComandosFolhaTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
        estado.CompetenciaAtual = QStringLiteral("05/10");
        estado.ExemploCompetencia = QStringLiteral("01/09");
        estado.Competencia13Parcela1 = QStringLiteral("11/10");
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    PadraoComandoFolha padrao()
    {
        return PadraoComandoFolha(MenuFolha::padrao(), estado, senha, dados, destinos, ui,
                                  [this](const QString &titulo, const QString &pergunta, const QString &inicial)
                                      -> std::optional<QString> {
                                      titulos << titulo;
                                      perguntas << pergunta + QLatin1Char('|') + inicial;
                                      if (respostas.isEmpty())
                                          return std::nullopt;
                                      return respostas.takeFirst();
                                  },
                                  [] { return QDate(2010, 3, 15); });
    }

    QTemporaryDir raiz;
    platform::settings::RegistryIni cfg{platform::settings::Hive::CurrentUser, QStringLiteral("Software\\Vorn\\DP\\Configuracao")};
    common::tabelas::SenhaMenu senha{cfg};
    EstadoFolha estado;
    DadosAnotados dados;
    DestinosAnotados destinos;
    common::testes::InteracaoGravada ui;
    QStringList perguntas;
    QStringList titulos;
    QStringList respostas;
};


TEST_F(ComandosFolhaTest, TodoItemDoMenuTemDestinoEOsBotoesTemItem)
{
    const MenuFolha &menu = MenuFolha::padrao();
    int comandos = 0;
    for (const ItemMenuFolha &item : menu.itens()) {
        if (item.comando.vazio())
            continue;
        ++comandos;
        EXPECT_FALSE(item.comando.destino.isEmpty()) << item.legenda.toStdString();
        EXPECT_EQ(menu.porComando(item.comando.nome), &item - menu.itens().data()) << item.comando.nome.toStdString();
    }
    EXPECT_GT(comandos, 60);
    for (const BotaoFolha &b : menu.botoes())
        EXPECT_GE(menu.porComando(b.comando), 0) << b.comando.toStdString();
}

TEST_F(ComandosFolhaTest, FolhaMensalNaOrdemEGuardaACompetencia)
{
    destinos.existentes << QStringLiteral("TFolhaPagamentoMensal");
    respostas << QStringLiteral("06/10");
    auto p = padrao();
    ASSERT_TRUE(p.executarComando(u"Pagtosalriosempregados1Click", true).ok());
    EXPECT_EQ(dados.passos, (QStringList{QStringLiteral("sem filtro"), QStringLiteral("empresas"),
                                         QStringLiteral("seletor"), QStringLiteral("funcionarios"),
                                         QStringLiteral("tabelas:Pagtosalriosempregados1Click"),
                                         QStringLiteral("filtro:06/10"), QStringLiteral("filtro de volta")}));
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Digite o mês e o ano para folha.  Exemplo: 01/09|05/10")});
    EXPECT_EQ(estado.CompetenciaAtual, QStringLiteral("06/10"));
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Cálculo da Folha de Pagamento Mensal"));
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TFolhaPagamentoMensal@06/10")});
}

// As folhas (a mensal, a semanal/quinzenal, as do 13º), os resumos por verba e para
// a Dirf, a provisão, a ficha de registro, os quadros de horários, os eventos fixos,
// a folha de ponto, a alocação de trabalhadores e a rescisão tiram o filtro dos
// funcionários antes das verificações: uma empresa só com demitidos passa. E o
// devolvem ao terminar, também quando o usuário desiste no seletor. As férias, não.
TEST_F(ComandosFolhaTest, ComandosQueVeemOsDemitidosTiramOFiltroAntes)
{
    estado.FixarCompetencia = true;
    estado.Competencia13Parcela2 = QStringLiteral("12/10");
    auto p = padrao();
    for (const bool escolhe : {true, false}) {
        dados.escolhe = escolhe;
        for (const char16_t *nome :
             {u"Pagtosalriosempregados1Click", u"Pagtosemanalquinzenal1Click", u"PagtoAdiantamentoSalrioE1Click",
              u"ImportarDadosCartodePontoEletrnico1Click", u"Resciso1Click", u"N1Parcela1Click", u"N2Parcela1Click",
              u"Resumoporverba1Click", u"ResumoparaDirf1Click", u"ResumodeVerbasporPerodo1Click",
              u"RelatrioparaContabMensaldaProvisode13Frias1Click", u"FichadeRegistrodeEmpregados1Click",
              u"QuadrodeHorrios1Click", u"QuadrodeHorriosdeMenores1Click", u"FolhaIndividualdePonto1Click",
              u"AlocarTrabalhadoresTomadoresObras1Click"}) {
            const std::string caso = QString::fromUtf16(nome).toStdString() + (escolhe ? "" : " (seletor cancelado)");
            dados.passos.clear();
            EXPECT_EQ(p.executarComando(nome, false).ok(), escolhe) << caso;
            ASSERT_GE(dados.passos.size(), 2) << caso;
            EXPECT_EQ(dados.passos.first(), QStringLiteral("sem filtro")) << caso;
            if (dados.passos.contains(QStringLiteral("funcionarios")))
                EXPECT_LT(dados.passos.indexOf(QStringLiteral("sem filtro")),
                          dados.passos.indexOf(QStringLiteral("funcionarios")))
                    << caso;
            EXPECT_EQ(dados.passos.last(), QStringLiteral("filtro de volta")) << caso;
            EXPECT_EQ(dados.passos.count(QStringLiteral("filtro de volta")), 1) << caso;
        }
    }
    dados.escolhe = true;
    dados.passos.clear();
    ASSERT_TRUE(p.executarComando(u"Frias1Click", false).ok());
    EXPECT_FALSE(dados.passos.contains(QStringLiteral("sem filtro")));
    EXPECT_FALSE(dados.passos.contains(QStringLiteral("filtro de volta")));
}

// A RAIS avisa, antes de tudo (antes do registro do uso e do caminho do menu), que
// sai pelo exportador; a folha semanal fica com o seu título fixo; o comunicado do
// salário-família fica em Relatórios > Outros.
TEST_F(ComandosFolhaTest, AvisoDaRaisTituloDaSemanalEComunicadoEmOutros)
{
    destinos.existentes << QStringLiteral("TExportaRais") << QStringLiteral("TFolhaPagamentoSemQuinz");
    auto p = padrao();
    int avisosNoUso = -1;
    p.aoUsarMenu([&](const QString &, const QString &) { avisosNoUso = static_cast<int>(ui.mensagens().size()); });
    ASSERT_TRUE(p.executarComando(u"RaisExportaodarela1Click", true).ok());
    EXPECT_EQ(ui.avisos(common::Interacao::Tipo::Informacao),
              QStringList{QStringLiteral("A partir de 01/01/2010 (RAIS ano base 2009) você deve\r"
                                         "  utilizar o aplicativo VornExportador para exportar  \r"
                                         "                     para a RAIS. ")});
    EXPECT_EQ(avisosNoUso, 1) << "o aviso vem antes do prólogo";
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TExportaRais@")});

    respostas << QStringLiteral("06/10");
    ASSERT_TRUE(p.executarComando(u"Pagtosemanalquinzenal1Click", true).ok());
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Cálculo da Folha de Pagamento Sem./Quinzenal"));

    const MenuFolha &menu = MenuFolha::padrao();
    const int comunicado = menu.porComando(u"SalrioFamliaComunicaodeTrmino1Click");
    ASSERT_GE(comunicado, 0);
    EXPECT_EQ(menu.caminho(comunicado),
              QStringLiteral(" --> &Relatórios --> &Outros --> Comunicado de expiração do direito ao salário família"));
}

TEST_F(ComandosFolhaTest, CadaUsoRegistraALegendaEACompetenciaDoMomento)
{
    destinos.existentes << QStringLiteral("TFolhaPagamentoMensal");
    respostas << QStringLiteral("06/10") << QStringLiteral("07/10");
    auto p = padrao();
    QStringList usos;
    p.aoUsarMenu([&](const QString &legenda, const QString &comp) { usos << legenda + QLatin1Char('@') + comp; });
    ASSERT_TRUE(p.executarComando(u"Pagtosalriosempregados1Click", true).ok());
    ASSERT_TRUE(p.executarComando(u"Pagtosalriosempregados1Click", false).ok());
    // A legenda do item (não o título da janela), com a competência de antes da pergunta.
    const MenuFolha &menu = MenuFolha::padrao();
    const QString legenda = menu.item(menu.porComando(u"Pagtosalriosempregados1Click")).legenda;
    EXPECT_TRUE(legenda.contains(QStringLiteral("salários")));
    EXPECT_EQ(usos, (QStringList{legenda + QStringLiteral("@05/10"), QStringLiteral("@06/10")}));
}

TEST_F(ComandosFolhaTest, DesistenciasCanceladasEmSilencio)
{
    auto p = padrao();
    dados.empresas = false;
    auto s = p.executarComando(u"Frias1Click", false);
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(ui.mensagens(), QStringList{MensagemSemEmpresa()});

    dados.empresas = true;
    dados.escolhe = false;
    dados.passos.clear();
    EXPECT_TRUE(platform::ui::isSilentAbort(p.executarComando(u"Frias1Click", false)));
    EXPECT_FALSE(dados.passos.contains(QStringLiteral("tabelas:Frias1Click")));

    dados.escolhe = true;
    dados.funcionarios = false;
    ui.esquecer();
    EXPECT_TRUE(platform::ui::isSilentAbort(p.executarComando(u"Frias1Click", false)));
    EXPECT_EQ(ui.mensagens(), QStringList{MensagemSemFuncionario()});
}

TEST_F(ComandosFolhaTest, CompetenciaInvalidaNaoGuardaNemAbre)
{
    destinos.existentes << QStringLiteral("TFolhaPagamentoMensal");
    respostas << QStringLiteral("13/10");
    auto p = padrao();
    EXPECT_TRUE(platform::ui::isSilentAbort(p.executarComando(u"Pagtosalriosempregados1Click", true)));
    EXPECT_EQ(estado.CompetenciaAtual, QStringLiteral("05/10"));
    EXPECT_TRUE(destinos.abertos.isEmpty());
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_TRUE(ui.mensagens().front().contains(QStringLiteral("Mês inválido.")));
}

TEST_F(ComandosFolhaTest, CompetenciaFixaNaoPerguntaEO13UsaOSeuPadrao)
{
    destinos.existentes << QStringLiteral("TFolha13Salario");
    estado.FixarCompetencia = true;
    auto p = padrao();
    ASSERT_TRUE(p.executarComando(u"N1Parcela1Click", true).ok());
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TFolha13Salario@11/10")});
    EXPECT_EQ(estado.CompetenciaAtual, QStringLiteral("05/10"));  // o 13º não guarda
}

// A integração contábil abre as tabelas da empresa depois do seletor: todas são
// da empresa escolhida. Competência com "*" propõe o mês anterior ao de hoje.
TEST_F(ComandosFolhaTest, IntegracaoAbreTabelasDepoisDoSeletor)
{
    estado.CompetenciaAtual = QStringLiteral("*");
    respostas << QStringLiteral("02/10");
    auto p = padrao();
    ASSERT_TRUE(p.executarComando(u"IntegraocomoVornContbil1Click", false).ok());
    const auto seletor = dados.passos.indexOf(QStringLiteral("seletor"));
    const auto tabelas = dados.passos.indexOf(QStringLiteral("tabelas:IntegraocomoVornContbil1Click"));
    ASSERT_GE(seletor, 0);
    EXPECT_GT(tabelas, seletor);
    EXPECT_TRUE(perguntas.front().endsWith(QStringLiteral("|02/10")));
    // Sem a janela nesta versão: o aviso, sem erro.
    EXPECT_EQ(ui.mensagens().last(), MensagemJanelaIndisponivelFolha());
}

// O recibo de pró-labore confere as tabelas da empresa escolhida antes da pergunta:
// sem elas, a mensagem e o fim, sem competência nem recibo.
TEST_F(ComandosFolhaTest, ReciboDeProLaboreSemTabelasDaEmpresaNaoPergunta)
{
    destinos.existentes << QStringLiteral("TQRProLab");
    const struct {
        bool criadas;
        QStringList passos, aberto;
        qsizetype perguntas;
    } casos[] = {
        {false, {QStringLiteral("empresas"), QStringLiteral("seletor"), QStringLiteral("criadas")}, {}, 0},
        {true, {QStringLiteral("empresas"), QStringLiteral("seletor"), QStringLiteral("criadas")},
         {QStringLiteral("TQRProLab@08/10")}, 1},
    };
    for (const auto &c : casos) {
        dados.passos.clear();
        dados.criadas = c.criadas;
        destinos.abertos.clear();
        perguntas.clear();
        respostas = QStringList{QStringLiteral("08/10")};
        auto p = padrao();
        (void)p.executarComando(u"RecibodeProLabore1Click", true);
        EXPECT_EQ(dados.passos, c.passos) << c.criadas;
        EXPECT_EQ(destinos.abertos, c.aberto) << c.criadas;
        EXPECT_EQ(perguntas.size(), c.perguntas) << c.criadas;
        if (!c.criadas)
            EXPECT_EQ(ui.mensagens().last(), QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \r"
                                                            "  através do Cadastro de Empregadores."));
    }
}

TEST_F(ComandosFolhaTest, SenhaDoMenuUmaVezPorExecucao)
{
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    auto p = padrao();
    ui.digitar(QStringLiteral("9999"));
    EXPECT_TRUE(platform::ui::isSilentAbort(p.executarComando(u"RepetirTabelasClick", false)));
    EXPECT_EQ(ui.avisos(common::Interacao::Tipo::Erro), QStringList{MensagemSenhaInvalida()});
    ui.digitar(QStringLiteral("1234"));
    EXPECT_TRUE(p.executarComando(u"RepetirTabelasClick", false).ok());
    // Conferida: o comando seguinte não pergunta (a fila vazia faria o teste falhar).
    EXPECT_TRUE(p.executarComando(u"RepetirTabelasClick", false).ok());
    EXPECT_EQ(ui.pendentes(), 0);
}

TEST_F(ComandosFolhaTest, SenhaErradaNaPartidaSoAvisa)
{
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    auto p = padrao();
    ui.digitar(QStringLiteral("0000"));
    EXPECT_TRUE(p.MainMenu1Change(-1, true).ok());
    EXPECT_FALSE(estado.SenhaMenuConferida);
}

TEST_F(ComandosFolhaTest, CopiaDoCaminhoSoComShiftEPreferencia)
{
    auto p = padrao();
    const int item = MenuFolha::padrao().porComando(u"EmpresasContribuintes1Click");
    ui.shift = true;
    p.CopiaPosicaoMenuParaAreaTransferencia(item);
    EXPECT_TRUE(ui.areaTransferencia.isEmpty());
    estado.MostrarDscrMenuShift = true;
    p.CopiaPosicaoMenuParaAreaTransferencia(item);
    EXPECT_EQ(ui.areaTransferencia,
              QStringLiteral("O caminho para acessar esta opção é:  --> Arquivo --> Cadastro de Empresas"));
}

// Os lançadores do prompt de comando e do exportador não oferecem o caminho do menu,
// nem com Shift; os outros itens, sim.
TEST_F(ComandosFolhaTest, LancadoresNaoOferecemOCaminhoDoMenu)
{
    estado.MostrarDscrMenuShift = true;
    ui.shift = true;
    destinos.existentes = {QStringLiteral("PromptComando"), QStringLiteral("Exportador"), QStringLiteral("TCalendario")};
    auto p = padrao();
    const MenuFolha menu = MenuFolha::padrao();
    for (const char16_t *nome : {u"PromptdoMSDOS1Click", u"ExecutarVornExportador1Click"}) {
        ASSERT_TRUE(p.executar(menu.porComando(nome), true).ok()) << QString::fromUtf16(nome).toStdString();
        EXPECT_TRUE(ui.areaTransferencia.isEmpty()) << QString::fromUtf16(nome).toStdString();
        EXPECT_TRUE(ui.mensagens().isEmpty()) << QString::fromUtf16(nome).toStdString();
    }
    EXPECT_EQ(destinos.abertos, (QStringList{QStringLiteral("PromptComando@"), QStringLiteral("Exportador@")}));
    ASSERT_TRUE(p.executar(menu.porComando(u"Calendrio1Click"), true).ok());
    EXPECT_EQ(ui.areaTransferencia,
              QStringLiteral("O caminho para acessar esta opção é:  --> Ferramentas --> Calendário"));
}

TEST_F(ComandosFolhaTest, PalavraNoMenu)
{
    auto p = padrao();
    EXPECT_TRUE(p.itensComPalavra(QString()).isEmpty());
    const QStringList achados = p.itensComPalavra(QStringLiteral("i.n.s.s."));
    EXPECT_TRUE(achados.contains(QStringLiteral(" --> &Arquivo --> &Tabelas --> &I.N.S.S.")));
    ui.digitar(QStringLiteral("sefip"));
    ASSERT_TRUE(p.Localizarpalavranomenu().ok());
    EXPECT_TRUE(ui.areaTransferencia.startsWith(QStringLiteral("Opções do menu que possuem esta palavra: ")));
    EXPECT_TRUE(ui.areaTransferencia.contains(QStringLiteral(" --> Arquivo --> Exportação --> Sefip (FGTS/GFIP)\r")));
    EXPECT_FALSE(estado.PesquisandoMenu);
    ui.esquecer();
    ui.digitar(QStringLiteral("xyzw"));
    ASSERT_TRUE(p.Localizarpalavranomenu().ok());
    EXPECT_TRUE(ui.mensagens().isEmpty());
}

// A GRRF procura as suas tabelas na pasta fixa C:\Jub\Vezav\Dados, onde a
// manutenção as cria: com os dados na unidade D:, um arquivo em D: não conta.
TEST_F(ComandosFolhaTest, GrrfConfereAPastaFixa)
{
    const auto criar = [](const char *pastaWindows) {
        const QString pasta = *platform::settings::Paths::nativePath(QString::fromUtf8(pastaWindows));
        QDir().mkpath(pasta);
        QFile f(QDir(pasta).filePath(QStringLiteral("GRFC_R00.db")));
        return f.open(QIODevice::WriteOnly);
    };
    estado.PastaDados = QStringLiteral("D:\\Jub\\Vezav\\Dados");
    ASSERT_TRUE(criar("D:\\Jub\\Vezav\\Dados"));
    auto p = padrao();
    EXPECT_TRUE(platform::ui::isSilentAbort(p.executarComando(u"GRRFGuiaRescisria1Click", true)));
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_TRUE(ui.mensagens().front().startsWith(QStringLiteral("Arquivos da GRRF ainda não foram criados.")));
    EXPECT_TRUE(dados.passos.isEmpty());

    ASSERT_TRUE(criar("C:\\Jub\\Vezav\\Dados"));
    ui.esquecer();
    dados.empresas = false;
    EXPECT_TRUE(platform::ui::isSilentAbort(p.executarComando(u"GRRFGuiaRescisria1Click", true)));
    EXPECT_EQ(ui.mensagens(), QStringList{MensagemSemEmpresa()});  // passou da conferência do arquivo
}

// O título da pergunta da competência: a folha de adiantamento pergunta "para
// impressão"; a folha mensal, só "Competência".
TEST_F(ComandosFolhaTest, TituloDaPerguntaDaCompetencia)
{
    const struct {
        const char16_t *comando;
        const char *destino;
        const char *titulo;
    } casos[] = {{u"Adiantamentomensal1Click", "TAdiantamentoImp", "Competência (para impressão)"},
                 {u"Pagtosalriosempregados1Click", "TFolhaPagamentoMensal", "Competência"},
                 {u"RecibodeProLabore1Click", "TQRProLab", "Competência - Recibo de Pro-Labore"},
                 {u"RecibodeProLaboreimpressoemlote1Click", "TLoteQRProLab", "Competência - Recibo de Pro-Labore"},
                 {u"RecibodePagamentodeAutonmoimpressoemlote1Click", "TLoteReciboAuton",
                  "Competência - Recibo Pagto. Auton."}};
    for (const auto &c : casos) {
        titulos.clear();
        destinos.existentes << QString::fromLatin1(c.destino);
        respostas << QStringLiteral("06/10");
        auto p = padrao();
        ASSERT_TRUE(p.executarComando(c.comando, true).ok()) << c.destino;
        EXPECT_EQ(titulos, QStringList{QString::fromUtf8(c.titulo)}) << c.destino;
    }
}

// As folhas de pró-labore e de autônomos perguntam e conferem a competência antes do
// seletor de empresa: desistir da pergunta, ou uma competência errada, termina o
// comando sem o seletor, e a competência só vira a atual depois da empresa escolhida.
// A folha de adiantamento mostra o seletor primeiro e abre a tabela da escolhida antes
// da pergunta.
TEST_F(ComandosFolhaTest, FolhasDeProLaboreEAutonomosPerguntamACompetenciaAntesDaEmpresa)
{
    destinos.existentes << QStringLiteral("TFormProLabore") << QStringLiteral("TFormServicos")
                        << QStringLiteral("TAdiantamentoImp") << QStringLiteral("TFrmItgrCtbl");
    const struct {
        const char16_t *comando;
        QStringList respostas;
        bool escolhe;
        QStringList passos;
        QString atual, aberto;
    } casos[] = {
        {u"ProLabore1Click", {}, true, {QStringLiteral("empresas")}, QStringLiteral("05/10"), {}},
        {u"Autonmos2Click", {}, true, {QStringLiteral("empresas")}, QStringLiteral("05/10"), {}},
        {u"ProLabore1Click", {QStringLiteral("13/10")}, true, {QStringLiteral("empresas")}, QStringLiteral("05/10"), {}},
        {u"ProLabore1Click", {QStringLiteral("07/10")}, false, {QStringLiteral("empresas"), QStringLiteral("seletor")},
         QStringLiteral("05/10"), {}},
        {u"Autonmos2Click", {QStringLiteral("07/10")}, true, {QStringLiteral("empresas"), QStringLiteral("seletor")},
         QStringLiteral("07/10"), QStringLiteral("TFormServicos@07/10")},
        {u"Adiantamentomensal1Click", {}, true,
         {QStringLiteral("empresas"), QStringLiteral("seletor"), QStringLiteral("tabelas:Adiantamentomensal1Click")},
         QStringLiteral("05/10"), {}},
        // A integração contábil: a competência, depois o seletor e as tabelas da escolhida.
        {u"IntegraocomoVornContbil1Click", {}, true, {QStringLiteral("empresas")}, QStringLiteral("05/10"), {}},
        {u"IntegraocomoVornContbil1Click", {QStringLiteral("07/10")}, true,
         {QStringLiteral("empresas"), QStringLiteral("seletor"), QStringLiteral("tabelas:IntegraocomoVornContbil1Click"),
          QStringLiteral("filtro:07/10")},
         QStringLiteral("07/10"), QStringLiteral("TFrmItgrCtbl@07/10")},
    };
    for (const auto &c : casos) {
        const std::string nome = QString::fromUtf16(c.comando).toStdString() + " " + c.respostas.join(u',').toStdString();
        estado.CompetenciaAtual = QStringLiteral("05/10");
        dados.passos.clear();
        dados.escolhe = c.escolhe;
        destinos.abertos.clear();
        respostas = c.respostas;
        auto p = padrao();
        (void)p.executarComando(c.comando, true);
        EXPECT_EQ(dados.passos, c.passos) << nome;
        EXPECT_EQ(estado.CompetenciaAtual, c.atual) << nome;
        EXPECT_EQ(destinos.abertos, c.aberto.isEmpty() ? QStringList() : QStringList{c.aberto}) << nome;
    }
}
