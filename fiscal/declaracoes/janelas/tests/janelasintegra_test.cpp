// A janela do SINTEGRA: as datas conferidas antes da exportação, o estado de
// "Interestaduais", a falha que não oferece o arquivo e o arquivo gravado onde o
// usuário pediu.
#include "fiscal/declaracoes/janelas/janelasintegra.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// A biblioteca de fontes guarda memória que só solta ao fim do processo.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::declaracoes::janelas {
namespace {

// Os nomes que o diálogo lista na pasta mostrada, na ordem em que os mostra; os dos
// arquivos que não são da janela (não começam com "0") com o tamanho mostrado.
QStringList Listados(QFileDialog *dialogo)
{
    auto *modelo = dialogo->findChild<QFileSystemModel *>();
    QStringList nomes;
    const QModelIndex raiz = modelo ? modelo->index(dialogo->directory().absolutePath()) : QModelIndex();
    for (int l = 0; modelo && l < modelo->rowCount(raiz); ++l) {
        const QModelIndex i = modelo->index(l, 0, raiz);
        const QString nome = i.data().toString();
        nomes << (nome.startsWith(u'0') ? nome : nome + QStringLiteral(" ") + QString::number(modelo->size(i)));
    }
    return nomes;
}

// Responde ao próximo diálogo de salvar: quando ele lista `esperados` (ou passados
// 5 s; sem `esperados`, na hora), guarda o que ele lista em `vistos`, o diálogo em
// `visto` e o arquivo que ele propõe em `proposto`, digita `nome` e tecla Enter.
void ResponderSalvar(const QString &nome, std::optional<QStringList> esperados, QStringList &vistos,
                     QPointer<QFileDialog> &visto, QString *proposto = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto espera = std::make_shared<QElapsedTimer>();
    espera->start();
    QObject::connect(timer, &QTimer::timeout, [=, &vistos, &visto] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        visto = dialogo;
        vistos = Listados(dialogo);
        if (esperados && vistos != *esperados && espera->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        auto *edicao = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edicao) {
            dialogo->reject();
            return;
        }
        if (proposto)
            *proposto = QDir(dialogo->directory().absolutePath()).filePath(edicao->text());
        edicao->selectAll();
        QTest::keyClicks(edicao, nome);
        QTest::keyClick(edicao, Qt::Key_Return);
    });
    timer->start();
}

class JanelaSintegraTest : public testing::Test {
protected:
    ServicosSintegra servicos()
    {
        ServicosSintegra s;
        s.codigoEmpresa = QStringLiteral("0001");
        s.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
        s.ufEmpresa = QStringLiteral("SP");
        s.exercicio = QStringLiteral("2010");
        s.lerConfiguracao = [this](const QString &chave, const QString &padrao) {
            return configuracao.value(chave, padrao);
        };
        s.gravarConfiguracao = [this](const QString &chave, const QString &valor) { configuracao[chave] = valor; };
        s.perguntarUf = [this](QWidget *, const QString &) { return ufRespondida; };
        s.salvarComo = [this](QWidget *, const QString &, const QString &nome) -> std::optional<QString> {
            ++dialogosSalvar;
            if (cancelarSalvar)
                return std::nullopt;
            return pasta.filePath(nome);
        };
        s.exportar = [this](const OpcoesSintegra &o, bool) -> platform::Result<ArquivoSintegra> {
            ultimas = o;
            ++exportacoes;
            if (falhar)
                return platform::makeError(QStringLiteral("Registro 50 da nota 9 de 02/03/2010 (entradas, CFOP 1102): "
                                                          "o valor 1,00 não cabe."));
            DadosSintegra d;
            d.empresa.codigo = QStringLiteral("0001");
            d.empresa.cnpj = QStringLiteral("12345678000190");
            d.empresa.razaoSocial = razaoSocialArquivo;
            d.empresa.uf = o.ufArquivo;
            d.contador.crc = crc;
            return MontarSintegra(d, o);
        };
        s.exportarNFP = [this](const OpcoesSintegra &o) -> platform::Result<QByteArray> {
            ultimas = o;
            return QByteArray("10|1.00\r\n");
        };
        return s;
    }

    // Um lote de março de 2010 gravado na pasta pelo diálogo de salvar da janela.
    ServicosSintegra servicosDoLote()
    {
        configuracao[QStringLiteral("DataInicialSintegra")] = QStringLiteral("01/03/2010");
        configuracao[QStringLiteral("DataFinalSintegra")] = QStringLiteral("31/03/2010");
        configuracao[QStringLiteral("DirSintegra")] = pasta.path();
        ServicosSintegra s = servicos();
        s.salvarComo = &SalvarSintegraComo;
        return s;
    }

    QTemporaryDir pasta;
    platform::ui::ScriptedDialogs dialogos;
    QMap<QString, QString> configuracao;
    std::optional<QString> ufRespondida;
    QString crc;
    QString razaoSocialArquivo;
    OpcoesSintegra ultimas;
    int exportacoes = 0, dialogosSalvar = 0;
    bool falhar = false, cancelarSalvar = false;
};

TEST_F(JanelaSintegraTest, DatasDoExercicioVemDaConfiguracaoEArquivoEGravado)
{
    configuracao[QStringLiteral("DataInicialSintegra")] = QStringLiteral("01/03/2010");
    configuracao[QStringLiteral("DataFinalSintegra")] = QStringLiteral("31/03/2010");
    TSintegra janela(nullptr, servicos());
    janela.EditDataInicialEnter();
    EXPECT_EQ(janela.EditDataInicial->text(), QStringLiteral("01/03/2010"));
    EXPECT_TRUE(janela.ExportarClick());
    EXPECT_EQ(ultimas.inicio, QDate(2010, 3, 1));
    QFile f(pasta.filePath(QStringLiteral("Sintegra.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray gravado = f.readAll();
    EXPECT_TRUE(gravado.startsWith("10"));
    EXPECT_EQ(configuracao.value(QStringLiteral("DirSintegra")), QFileInfo(pasta.path()).absoluteFilePath());
    // Gravado o arquivo sem nada a avisar, nenhuma mensagem; terminada a execução, a
    // barra volta a zero.
    EXPECT_EQ(janela.ProgressBar1->value(), 0);
    EXPECT_TRUE(dialogos.texts().isEmpty()) << qPrintable(dialogos.texts().join(u'|'));
    janela.close();
    EXPECT_EQ(configuracao.value(QStringLiteral("DataFinalSintegra")), QStringLiteral("31/03/2010"));
}

// O que a montagem deixou de fora sem parar o arquivo é dito depois de gravá-lo, e só
// isso.
TEST_F(JanelaSintegraTest, ArquivoGravadoMostraSoOsAvisos)
{
    configuracao[QStringLiteral("DataInicialSintegra")] = QStringLiteral("01/03/2010");
    configuracao[QStringLiteral("DataFinalSintegra")] = QStringLiteral("31/03/2010");
    razaoSocialArquivo = QStringLiteral("COMERCIO E INDUSTRIA DE PARAFUSOS E PORCAS PAULISTA SA");
    TSintegra janela(nullptr, servicos());
    janela.EditDataInicialEnter();
    EXPECT_TRUE(janela.ExportarClick());
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("Sintegra.txt"))));
    ASSERT_EQ(dialogos.texts().size(), 1) << qPrintable(dialogos.texts().join(u'|'));
    EXPECT_TRUE(dialogos.texts()[0].startsWith(QStringLiteral("Registro 10: a razão social"))) << qPrintable(dialogos.texts()[0]);
    EXPECT_EQ(janela.ProgressBar1->value(), 0);
}

// A empresa produtora do programa vem da configuração; o que não está gravado
// fica com o valor de fábrica.
TEST_F(JanelaSintegraTest, ProdutorDoProgramaVemDaConfiguracao)
{
    configuracao[QStringLiteral("DataInicialSintegra")] = QStringLiteral("01/03/2010");
    configuracao[QStringLiteral("DataFinalSintegra")] = QStringLiteral("31/03/2010");
    configuracao[QStringLiteral("ProdutorSoftwareCNPJ")] = QStringLiteral("11222333000181");
    configuracao[QStringLiteral("ProdutorSoftwareEmail")] = QStringLiteral("suporte@exemplo.com.br");
    TSintegra janela(nullptr, servicos());
    janela.EditDataInicialEnter();
    EXPECT_TRUE(janela.ExportarClick());
    EXPECT_EQ(ultimas.produtor.nome, QStringLiteral("VORN SISTEMAS"));
    EXPECT_EQ(ultimas.produtor.cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(ultimas.produtor.email, QStringLiteral("suporte@exemplo.com.br"));
    EXPECT_TRUE(ultimas.produtor.numero1.isEmpty());
}

// Mato Grosso do Sul: o CRC que começa com MS não tem aviso, ainda que a linha 88EC
// o leve completado com zeros à esquerda; outro CRC tem.
TEST_F(JanelaSintegraTest, CrcDoContabilistaDeMatoGrossoDoSul)
{
    configuracao[QStringLiteral("DataInicialSintegra")] = QStringLiteral("01/03/2010");
    configuracao[QStringLiteral("DataFinalSintegra")] = QStringLiteral("31/03/2010");
    ServicosSintegra s = servicos();
    s.ufEmpresa = QStringLiteral("MS");
    for (const auto &[valor, avisa] : {std::pair{"MS-9876/O-1", false}, std::pair{"9876", true}}) {
        crc = QString::fromLatin1(valor);
        dialogos.clearRequests();
        TSintegra janela(nullptr, s);
        janela.EditDataInicialEnter();
        ASSERT_TRUE(janela.CkBx88EC->isChecked()) << valor;
        janela.CkBxExportarRegistro88->setChecked(true);
        EXPECT_TRUE(janela.ExportarClick()) << valor;
        EXPECT_EQ(dialogos.texts().contains(QStringLiteral("O CRC do Contabilista deve iniciar com MS.")), avisa)
            << valor << ": " << dialogos.texts().join(u'|').toStdString();
    }
}

TEST_F(JanelaSintegraTest, DataForaDoExercicioNaoExporta)
{
    dialogos.press(platform::ui::Button::Ok);
    TSintegra janela(nullptr, servicos());
    janela.EditDataInicial->setText(QStringLiteral("01/12/2010"));
    janela.EditDataFinal->setText(QStringLiteral("31/01/2011"));
    EXPECT_FALSE(janela.ExportarClick());
    EXPECT_EQ(exportacoes, 0);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Data final pertence a exercício diferente.")});
}

// Uma exportação que falha não oferece o arquivo: a mensagem diz onde parou.
TEST_F(JanelaSintegraTest, FalhaNaMontagemNaoPerguntaOndeSalvar)
{
    falhar = true;
    dialogos.press(platform::ui::Button::Ok);
    TSintegra janela(nullptr, servicos());
    janela.EditDataInicial->setText(QStringLiteral("01/03/2010"));
    janela.EditDataFinal->setText(QStringLiteral("31/03/2010"));
    EXPECT_FALSE(janela.ExportarClick());
    EXPECT_EQ(dialogosSalvar, 0);
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].startsWith(QStringLiteral("Erro na exportação.")));
    EXPECT_TRUE(dialogos.texts()[0].contains(QStringLiteral("Registro 50 da nota 9")));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Sintegra.txt"))));
}

TEST_F(JanelaSintegraTest, EstadoInformadoEmMinusculasEDesconhecidoRecusado)
{
    TSintegra janela(nullptr, servicos());
    janela.EditDataInicial->setText(QStringLiteral("01/03/2010"));
    janela.EditDataFinal->setText(QStringLiteral("31/03/2010"));
    janela.RadioButtonInterest->setChecked(true);
    ufRespondida = QStringLiteral("rj");
    EXPECT_TRUE(janela.ExportarClick());
    EXPECT_EQ(ultimas.ufArquivo, QStringLiteral("RJ"));
    ufRespondida = QStringLiteral("X'");
    exportacoes = 0;
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.ExportarClick());
    EXPECT_EQ(exportacoes, 0);
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Sigla de estado desconhecida: X'."));
}

TEST_F(JanelaSintegraTest, NotaFiscalPaulistaGravaNFPComItens)
{
    TSintegra janela(nullptr, servicos());
    janela.EditDataInicial->setText(QStringLiteral("01/03/2010"));
    janela.EditDataFinal->setText(QStringLiteral("31/03/2010"));
    janela.CkBxExptRgtr54e75->setChecked(false);
    janela.CkBxNFP->setChecked(true);
    EXPECT_TRUE(janela.CkBxExptRgtr54e75->isChecked());
    EXPECT_TRUE(janela.ExportarClick());
    EXPECT_EQ(exportacoes, 0);
    QFile f(pasta.filePath(QStringLiteral("NFP.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("10|1.00\r\n"));
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Arquivo da Nota Fiscal Paulista gerado em:\r")
                                           + QDir::toNativeSeparators(pasta.filePath(QStringLiteral("NFP.txt"))));
}

// Um lote de empresas na mesma janela: o diálogo "Salvar Sintegra" de cada
// exportação propõe "Sintegra.txt" na pasta da anterior e grava onde o usuário
// digitou; é o mesmo diálogo a cada vez, da janela, e sai com ela. O usuário digita
// depois de ver a pasta listada.
TEST_F(JanelaSintegraTest, DialogoDeSalvarVoltaACadaArquivoDoLote)
{
    {
        QFile f(pasta.filePath(QStringLiteral("a.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ServicosSintegra s = servicosDoLote();
    QPointer<QFileDialog> primeiro;
    {
        TSintegra janela(nullptr, s);
        janela.show();
        janela.EditDataInicialEnter();
        QStringList naPasta{QStringLiteral("a.txt 0")};
        for (const QString &nome : {QStringLiteral("0001.txt"), QStringLiteral("0002.txt")}) {
            QString proposto;
            QStringList vistos;
            QPointer<QFileDialog> visto;
            ResponderSalvar(nome, naPasta, vistos, visto, &proposto);
            ASSERT_TRUE(janela.ExportarClick()) << qPrintable(nome);
            EXPECT_EQ(QFileInfo(proposto).absoluteFilePath(),
                      QFileInfo(pasta.filePath(QStringLiteral("Sintegra.txt"))).absoluteFilePath());
            QFile f(pasta.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nome);
            EXPECT_TRUE(f.readAll().startsWith("10"));
            EXPECT_TRUE(dialogos.texts().isEmpty()) << qPrintable(dialogos.texts().join(u'|'));
            const QList<QFileDialog *> dialogosDaJanela = janela.findChildren<QFileDialog *>();
            ASSERT_EQ(dialogosDaJanela.size(), 1);
            if (!primeiro)
                primeiro = dialogosDaJanela.first();
            EXPECT_EQ(dialogosDaJanela.first(), primeiro.data());
            EXPECT_EQ(vistos, naPasta) << qPrintable(nome);
            naPasta.prepend(nome);
        }
    }
    EXPECT_TRUE(primeiro.isNull());
}

// O que o diálogo de salvar lista na pasta a cada exportação de um lote: os arquivos
// que já estavam lá, os que a janela gravou e o que outra estação fez entre duas
// exportações (um arquivo novo, um apagado, um regravado com outro tamanho). Cada vez,
// espera a listagem (até 5 s), guarda os nomes e tamanhos, digita o nome do arquivo e
// tecla Enter. Quando só o arquivo da janela entrou na pasta, o diálogo é o mesmo da
// vez anterior (não lê a pasta de novo).
TEST_F(JanelaSintegraTest, DialogoDeSalvarListaOQueHaNaPastaACadaVez)
{
    const auto gravar = [this](const QString &nome, qint64 tamanho) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(QByteArray(tamanho, 'x')), tamanho);
    };
    gravar(QStringLiteral("a.txt"), 0);
    gravar(QStringLiteral("b.txt"), 0);
    ServicosSintegra s = servicosDoLote();
    TSintegra janela(nullptr, s);
    janela.show();
    janela.EditDataInicialEnter();
    struct Caso {
        QString nome;
        QStringList esperados;               // o que o diálogo lista ao aparecer
        std::function<void()> outraEstacao;  // depois desta exportação
        bool mesmoDialogo;                   // o da exportação anterior
    };
    const QList<Caso> casos{
        {QStringLiteral("0001.txt"), {QStringLiteral("a.txt 0"), QStringLiteral("b.txt 0")}, {}, false},
        {QStringLiteral("0002.txt"),
         {QStringLiteral("0001.txt"), QStringLiteral("a.txt 0"), QStringLiteral("b.txt 0")},
         [&] { gravar(QStringLiteral("outra.txt"), 3); },
         true},
        {QStringLiteral("0003.txt"),
         {QStringLiteral("0001.txt"), QStringLiteral("0002.txt"), QStringLiteral("a.txt 0"), QStringLiteral("b.txt 0"),
          QStringLiteral("outra.txt 3")},
         [&] { gravar(QStringLiteral("a.txt"), 1000); },
         false},
        {QStringLiteral("0004.txt"),
         {QStringLiteral("0001.txt"), QStringLiteral("0002.txt"), QStringLiteral("0003.txt"), QStringLiteral("a.txt 1000"),
          QStringLiteral("b.txt 0"), QStringLiteral("outra.txt 3")},
         [&] { ASSERT_TRUE(QFile::remove(pasta.filePath(QStringLiteral("b.txt")))); },
         false},
        {QStringLiteral("0005.txt"),
         {QStringLiteral("0001.txt"), QStringLiteral("0002.txt"), QStringLiteral("0003.txt"), QStringLiteral("0004.txt"),
          QStringLiteral("a.txt 1000"), QStringLiteral("outra.txt 3")},
         {},
         false},
        {QStringLiteral("0006.txt"),
         {QStringLiteral("0001.txt"), QStringLiteral("0002.txt"), QStringLiteral("0003.txt"), QStringLiteral("0004.txt"),
          QStringLiteral("0005.txt"), QStringLiteral("a.txt 1000"), QStringLiteral("outra.txt 3")},
         {},
         true},
    };
    QPointer<QFileDialog> anterior;
    for (const Caso &caso : casos) {
        QStringList vistos;
        QPointer<QFileDialog> visto;
        ResponderSalvar(caso.nome, caso.esperados, vistos, visto);
        ASSERT_TRUE(janela.ExportarClick()) << qPrintable(caso.nome);
        EXPECT_EQ(vistos, caso.esperados) << qPrintable(caso.nome);
        EXPECT_EQ(!anterior.isNull() && anterior == visto, caso.mesmoDialogo) << qPrintable(caso.nome);
        anterior = visto;
        EXPECT_TRUE(QFile::exists(pasta.filePath(caso.nome)));
        if (caso.outraEstacao)
            caso.outraEstacao();
    }
}

// Some o que chega ao modelo do diálogo vindo da linha de execução que lista as
// pastas, enquanto ativo: a listagem que ainda não chegou quando o usuário já
// escolheu o arquivo.
class SemListagem : public QObject {
public:
    bool ativo = true;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        return ativo && evento->type() == QEvent::MetaCall && qobject_cast<QFileSystemModel *>(objeto);
    }
};

// O usuário escolheu o arquivo antes de a listagem da pasta chegar ao diálogo: na
// exportação seguinte o diálogo não é o mesmo, e lista o que há na pasta (o que já
// estava e o arquivo gravado). O diálogo guardado teria só o arquivo da janela, e a
// listagem atrasada, feita antes da gravação, o tiraria da lista.
TEST_F(JanelaSintegraTest, DialogoEscolhidoAntesDaListagemChegarEMontadoDeNovo)
{
    {
        QFile f(pasta.filePath(QStringLiteral("a.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ServicosSintegra s = servicosDoLote();
    TSintegra janela(nullptr, s);
    janela.show();
    janela.EditDataInicialEnter();

    SemListagem semListagem;
    qApp->installEventFilter(&semListagem);
    QStringList vistos;
    QPointer<QFileDialog> primeiro, segundo;
    ResponderSalvar(QStringLiteral("0001.txt"), std::nullopt, vistos, primeiro);
    ASSERT_TRUE(janela.ExportarClick());
    EXPECT_TRUE(vistos.isEmpty()) << qPrintable(vistos.join(u','));
    semListagem.ativo = false;

    const QStringList naPasta{QStringLiteral("0001.txt"), QStringLiteral("a.txt 0")};
    ResponderSalvar(QStringLiteral("0002.txt"), naPasta, vistos, segundo);
    ASSERT_TRUE(janela.ExportarClick());
    qApp->removeEventFilter(&semListagem);
    EXPECT_EQ(vistos, naPasta);
    EXPECT_TRUE(primeiro.isNull());
    EXPECT_FALSE(segundo.isNull());
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("0002.txt"))));
}

} // namespace
} // namespace fiscal::declaracoes::janelas
