// A janela do SINTEGRA.
#include "fiscal/declaracoes/janelas/janelasintegra.h"

#include "common/regras/pastagravacao.h"
#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

namespace fiscal::declaracoes::janelas {

namespace {

QLineEdit *editData(QWidget *dono)
{
    auto *e = new QLineEdit(dono);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

QString semMascara(const QLineEdit *e)
{
    const QString t = e->text();
    return t.contains(u'_') || t == u"//" ? QString() : t;
}

} // namespace

TSintegra::TSintegra(QWidget *parent, ServicosSintegra servicos) : QDialog(parent), m_s(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_s.pesquisarEmpresa)},
                                      {"empresaAtual", bool(m_s.empresaAtual)},
                                      {"lerConfiguracao", bool(m_s.lerConfiguracao)},
                                      {"gravarConfiguracao", bool(m_s.gravarConfiguracao)},
                                      {"perguntarUf", bool(m_s.perguntarUf)},
                                      {"salvarComo", bool(m_s.salvarComo)},
                                      {"exportar", bool(m_s.exportar)},
                                      {"exportarNFP", bool(m_s.exportarNFP)}});
    setWindowTitle(QStringLiteral("Sintegra (Arquivo Magnético)"));
    auto *raiz = new QVBoxLayout(this);

    auto *grupoEmpresa = new QGroupBox(QStringLiteral(" Empresa "), this);
    auto *le = new QHBoxLayout(grupoEmpresa);
    m_codigo = new QLabel(grupoEmpresa);
    m_razao = new QLabel(grupoEmpresa);
    m_codigo->setFrameShape(QFrame::StyledPanel);
    m_razao->setFrameShape(QFrame::StyledPanel);
    m_razao->setMinimumWidth(300);
    auto *pesquisa = new QToolButton(grupoEmpresa);
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setToolTip(QStringLiteral("Pesquisa empresa"));
    le->addWidget(new QLabel(QStringLiteral("Código"), grupoEmpresa));
    le->addWidget(m_codigo);
    le->addWidget(new QLabel(QStringLiteral("Razão Social"), grupoEmpresa));
    le->addWidget(m_razao, 1);
    le->addWidget(pesquisa);
    raiz->addWidget(grupoEmpresa);

    auto *grupoDatas = new QGroupBox(QStringLiteral(" Datas (DD/MM/AAAA)  Período: "), this);
    auto *ld = new QHBoxLayout(grupoDatas);
    EditDataInicial = editData(grupoDatas);
    EditDataFinal = editData(grupoDatas);
    ld->addWidget(new QLabel(QStringLiteral("Inicial"), grupoDatas));
    ld->addWidget(EditDataInicial);
    ld->addWidget(new QLabel(QStringLiteral("Final"), grupoDatas));
    ld->addWidget(EditDataFinal);
    ld->addStretch();
    CkBxNFP = new QCheckBox(QStringLiteral("NF Eletrônica"), grupoDatas);
    ld->addWidget(CkBxNFP);
    CkBxSAPI = new QCheckBox(QStringLiteral("SAPI/MG"), grupoDatas);
    ld->addWidget(CkBxSAPI);
    raiz->addWidget(grupoDatas);

    auto *grupoNat = new QGroupBox(QStringLiteral(" Descrição do Código da Natureza das Operações "), this);
    auto *ln = new QVBoxLayout(grupoNat);
    RadioButtonTotal = new QRadioButton(QStringLiteral("Totalidade das operações do informante"), grupoNat);
    RadioButtonInterest =
        new QRadioButton(QStringLiteral("Interestaduais - operações com ou sem substit. tributária"), grupoNat);
    RadioButtonTotal->setChecked(true);
    ln->addWidget(RadioButtonTotal);
    ln->addWidget(RadioButtonInterest);
    raiz->addWidget(grupoNat);

    auto *grupoFin = new QGroupBox(QStringLiteral(" Descrição da Finalidade "), this);
    auto *lf = new QVBoxLayout(grupoFin);
    RadioButtonNormal = new QRadioButton(QStringLiteral("Normal"), grupoFin);
    RadioButtonRetif = new QRadioButton(
        QStringLiteral("Retificação total de arquivo: Substituição total de informações"), grupoFin);
    RadioButtonNormal->setChecked(true);
    lf->addWidget(RadioButtonNormal);
    lf->addWidget(RadioButtonRetif);
    lf->addWidget(new QLabel(QStringLiteral("prestadas pelo contribuinte referentes a este período"), grupoFin));
    raiz->addWidget(grupoFin);

    auto *grupoItens = new QGroupBox(QStringLiteral(" Informar Itens? "), this);
    auto *li = new QGridLayout(grupoItens);
    CkBxExptRgtr54e75 = new QCheckBox(
        QStringLiteral("Exportar registro 54 (Itens da NF) e 75 (Código de Produto ou Serviço)"), grupoItens);
    CkBxExptRgtr54e75->setChecked(true);
    CkBxExptRgtr74 = new QCheckBox(QStringLiteral("Exportar registro 74 (inventário - registro opcional)"), grupoItens);
    CkBxExptRgtr74->setToolTip(QStringLiteral("Se necessário faça a integração do RCPE com o Livro de Inventário"));
    RdBttnAnoAtual = new QRadioButton(QStringLiteral("Ano atual"), grupoItens);
    RdBttnAnoAnterior = new QRadioButton(QStringLiteral("Ano anterior"), grupoItens);
    RdBttnAnoAtual->setChecked(true);
    RdBttnAnoAtual->setVisible(false);
    RdBttnAnoAnterior->setVisible(false);
    CkBxExportarRegistro88 = new QCheckBox(QStringLiteral("Exportar registros 88 (combustíveis e solventes)"), grupoItens);
    CkBx88EC = new QCheckBox(QStringLiteral("Reg. 88EC"), grupoItens);
    CkBx88EC->setToolTip(QStringLiteral("Registro do Escritório de Contabilidade"));
    CkBx88SF = new QCheckBox(QStringLiteral("Reg. 88SF"), grupoItens);
    CkBx88SF->setToolTip(QStringLiteral("Registro da Empresa Produtora do Software"));
    CkBx88SME = new QCheckBox(QStringLiteral("Reg. 88SME"), grupoItens);
    CkBx88SME->setToolTip(QStringLiteral("Registro Sem Movimento de Entradas"));
    CkBx88SMS = new QCheckBox(QStringLiteral("Reg. 88SMS"), grupoItens);
    CkBx88SMS->setToolTip(QStringLiteral("Registro Sem Movimento de Saídas"));
    li->addWidget(CkBxExptRgtr54e75, 0, 0, 1, 4);
    li->addWidget(CkBxExptRgtr74, 1, 0, 1, 2);
    li->addWidget(RdBttnAnoAtual, 1, 2);
    li->addWidget(RdBttnAnoAnterior, 1, 3);
    li->addWidget(CkBxExportarRegistro88, 2, 0, 1, 4);
    li->addWidget(CkBx88EC, 3, 0);
    li->addWidget(CkBx88SF, 3, 1);
    li->addWidget(CkBx88SME, 3, 2);
    li->addWidget(CkBx88SMS, 3, 3);
    raiz->addWidget(grupoItens);

    auto *botoes = new QHBoxLayout;
    ButtonExportar = new QPushButton(QStringLiteral("&Exportar"), this);
    ButtonExportar->setToolTip(QStringLiteral("Inicia a exportação dos dados para arquivo magnético"));
    Button1 = new QPushButton(QStringLiteral("&Fechar"), this);
    Button1->setToolTip(QStringLiteral("Fecha esta tela"));
    botoes->addStretch();
    botoes->addWidget(ButtonExportar);
    botoes->addWidget(Button1);
    raiz->addLayout(botoes);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    raiz->addWidget(ProgressBar1);

    connect(CkBxNFP, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) {
            CkBxSAPI->setChecked(false);
            CkBxExptRgtr54e75->setChecked(true);
        }
    });
    connect(CkBxSAPI, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            CkBxNFP->setChecked(false);
    });
    connect(CkBxExptRgtr74, &QCheckBox::toggled, this, [this](bool marcado) {
        RdBttnAnoAtual->setVisible(marcado);
        RdBttnAnoAnterior->setVisible(marcado);
    });
    connect(ButtonExportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    connect(pesquisa, &QToolButton::clicked, this, [this] {
        if (m_s.pesquisarEmpresa && m_s.pesquisarEmpresa(this)) {
            if (m_s.empresaAtual)
                m_s.empresaAtual(m_s);
            mostrarEmpresa();
            aplicarEstadoDaEmpresa();
        }
    });
    mostrarEmpresa();
    aplicarEstadoDaEmpresa();
    EditDataInicial->setFocus();
}

void TSintegra::mostrarEmpresa()
{
    m_codigo->setText(m_s.codigoEmpresa);
    m_razao->setText(m_s.razaoSocial);
}

void TSintegra::aplicarEstadoDaEmpresa()
{
    CkBxSAPI->setVisible(m_s.ufEmpresa == u"MG");
    if (m_s.ufEmpresa != u"MG")
        CkBxSAPI->setChecked(false);
    const bool ms = m_s.ufEmpresa == u"MS";
    for (QCheckBox *c : {CkBx88EC, CkBx88SF, CkBx88SME, CkBx88SMS}) {
        c->setChecked(ms);
        c->setVisible(ms);
    }
}

void TSintegra::showEvent(QShowEvent *evento)
{
    EditDataInicialEnter();
    QDialog::showEvent(evento);
}

void TSintegra::EditDataInicialEnter()
{
    if (semMascara(EditDataInicial).isEmpty()) {
        const auto ler = [this](const QString &chave, const QString &padrao) {
            return m_s.lerConfiguracao ? m_s.lerConfiguracao(chave, padrao) : padrao;
        };
        EditDataInicial->setText(ler(QStringLiteral("DataInicialSintegra"), QStringLiteral("01/01/") + m_s.exercicio));
        EditDataFinal->setText(ler(QStringLiteral("DataFinalSintegra"), QStringLiteral("31/12/") + m_s.exercicio));
    }
}

void TSintegra::done(int resultado)
{
    if (m_s.gravarConfiguracao) {
        m_s.gravarConfiguracao(QStringLiteral("DataInicialSintegra"), EditDataInicial->text());
        m_s.gravarConfiguracao(QStringLiteral("DataFinalSintegra"), EditDataFinal->text());
    }
    QDialog::done(resultado);
}

bool TSintegra::ExportarClick()
{
    PedidoSintegra pedido;
    pedido.dataInicial = semMascara(EditDataInicial);
    pedido.dataFinal = semMascara(EditDataFinal);
    pedido.exercicio = m_s.exercicio;
    pedido.ufEmpresa = m_s.ufEmpresa;
    OpcoesSintegra &o = pedido.opcoes;
    o.interestaduais = RadioButtonInterest->isChecked();
    o.retificacao = RadioButtonRetif->isChecked();
    o.itens54e75 = CkBxExptRgtr54e75->isChecked();
    o.registro74 = CkBxExptRgtr74->isChecked();
    o.registros88 = CkBxExportarRegistro88->isChecked();
    o.sapi = CkBxSAPI->isChecked();
    o.reg88EC = CkBx88EC->isChecked();
    o.reg88SF = CkBx88SF->isChecked();
    o.reg88SME = CkBx88SME->isChecked();
    o.reg88SMS = CkBx88SMS->isChecked();
    // A empresa produtora do programa (linha 88SF): da configuração, com os valores
    // de fábrica quando não há nada gravado.
    if (m_s.lerConfiguracao) {
        ProdutorSoftware &p = o.produtor;
        p.nome = m_s.lerConfiguracao(QStringLiteral("ProdutorSoftwareNome"), p.nome);
        p.cnpj = m_s.lerConfiguracao(QStringLiteral("ProdutorSoftwareCNPJ"), p.cnpj);
        p.numero1 = m_s.lerConfiguracao(QStringLiteral("ProdutorSoftwareNumero1"), p.numero1);
        p.numero2 = m_s.lerConfiguracao(QStringLiteral("ProdutorSoftwareNumero2"), p.numero2);
        p.email = m_s.lerConfiguracao(QStringLiteral("ProdutorSoftwareEmail"), p.email);
    }

    // As datas primeiro; o estado só é perguntado de um período aceito.
    PedidoSintegra soDatas = pedido;
    soDatas.opcoes.interestaduais = false;
    if (const auto datas = ConferirPedidoSintegra(soDatas); !datas) {
        const platform::Error &e = datas.error();
        if (e.code == 1 || e.code == 2) {
            if (e.message.endsWith(u'!'))
                platform::ui::showPlain(this, e.message);
            else
                platform::ui::showInformation(this, e.message);
            (e.code == 1 ? EditDataInicial : EditDataFinal)->setFocus();
        } else {
            platform::ui::showInformation(this, e.message);
        }
        return false;
    }
    if (o.interestaduais) {
        const auto uf = m_s.perguntarUf ? m_s.perguntarUf(this, m_s.ufEmpresa) : std::optional<QString>();
        pedido.ufInformada = uf.value_or(m_s.ufEmpresa);
    }
    const auto opcoes = ConferirPedidoSintegra(pedido);
    if (!opcoes) {
        platform::ui::showInformation(this, opcoes.error().message);
        return false;
    }

    if (CkBxNFP->isChecked())
        return exportarNFP(*opcoes);

    ProgressBar1->setValue(20);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto arquivo = m_s.exportar(*opcoes, RdBttnAnoAnterior->isChecked());
    QApplication::restoreOverrideCursor();
    ProgressBar1->setValue(100);
    if (!arquivo) {
        ProgressBar1->setValue(0);
        // A abertura das tabelas já falou com o usuário.
        if (!platform::ui::isSilentAbort(arquivo.error()))
            platform::ui::showError(this, MensagemErroExportacao(arquivo.error()));
        return false;
    }
    if (opcoes->registros88 && m_s.ufEmpresa == u"MS") {
        // O CRC do contabilista está na linha 88EC montada, completado com zeros à esquerda.
        for (const std::string &l : arquivo->linhas88Diretas) {
            if (l.rfind("88EC", 0) != 0)
                continue;
            const std::string crc = l.substr(4 + 39 + 11, 10);
            const std::size_t inicio = crc.find_first_not_of('0');
            if (inicio == std::string::npos || crc.compare(inicio, 2, "MS") != 0)
                platform::ui::showInformation(this, QStringLiteral("O CRC do Contabilista deve iniciar com MS."));
        }
    }
    const QString pasta = m_s.lerConfiguracao ? m_s.lerConfiguracao(QStringLiteral("DirSintegra"), QString()) : QString();
    const auto caminho = m_s.salvarComo ? m_s.salvarComo(this, pasta, QStringLiteral("Sintegra.txt")) : std::nullopt;
    if (!caminho) {
        ProgressBar1->setValue(0);
        return false;
    }
    if (m_s.gravarConfiguracao)
        m_s.gravarConfiguracao(QStringLiteral("DirSintegra"), QFileInfo(*caminho).absolutePath());
    const platform::Status gravado = GravarArquivoDeclaracao(*caminho, arquivo->conteudo());
    if (!gravado) {
        ProgressBar1->setValue(0);
        platform::ui::showError(this, MensagemErroExportacao(gravado.error()));
        return false;
    }
    // Gravado, nada mais se diz; só o que ficou de fora sem parar o arquivo é
    // mostrado, com a barra cheia. Terminada a execução, a barra volta a zero.
    ProgressBar1->setValue(100);
    if (!arquivo->avisos.isEmpty())
        platform::ui::showInformation(this, arquivo->avisos.join(u'\r'));
    ProgressBar1->setValue(0);
    return true;
}

bool TSintegra::exportarNFP(const OpcoesSintegra &opcoes)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto arquivo = m_s.exportarNFP ? m_s.exportarNFP(opcoes) : platform::Result<QByteArray>(QByteArray());
    QApplication::restoreOverrideCursor();
    if (!arquivo) {
        if (!platform::ui::isSilentAbort(arquivo.error()))
            platform::ui::showError(this, MensagemErroExportacao(arquivo.error()));
        return false;
    }
    const QString pasta = m_s.lerConfiguracao ? m_s.lerConfiguracao(QStringLiteral("DirSintegra"), QString()) : QString();
    const auto caminho = m_s.salvarComo ? m_s.salvarComo(this, pasta, QStringLiteral("NFP.txt")) : std::nullopt;
    if (!caminho)
        return false;
    if (const auto gravado = GravarArquivoDeclaracao(*caminho, *arquivo); !gravado) {
        platform::ui::showError(this, MensagemErroExportacao(gravado.error()));
        return false;
    }
    platform::ui::showInformation(this, QStringLiteral("Arquivo da Nota Fiscal Paulista gerado em:\r%1")
                                            .arg(QDir::toNativeSeparators(*caminho)));
    return true;
}

void MostrarSintegra(QWidget *parent, ServicosSintegra servicos)
{
    TSintegra janela(parent, std::move(servicos));
    janela.exec();
}

namespace {

// O que uma pasta tem, como o diálogo de salvar o mostra: o nome de cada entrada, com
// o tamanho e a hora da última modificação.
using EntradasPasta = QHash<QString, std::pair<qint64, qint64>>;

// A hora vem como o sistema a guarda: convertê-la à hora local a cada entrada custaria,
// numa pasta de um lote grande, mais que ler a pasta.
EntradasPasta LerEntradas(const QString &pasta)
{
    namespace fs = std::filesystem;
    EntradasPasta entradas;
    std::error_code erro;
    for (fs::directory_iterator it(QFile::encodeName(pasta).toStdString(), erro), fim; !erro && it != fim;
         it.increment(erro)) {
        std::error_code semTamanho, semHora;
        const std::uintmax_t tamanho = it->is_regular_file(semTamanho) ? it->file_size(semTamanho) : 0;
        const auto hora = it->last_write_time(semHora);
        entradas.insert(QFile::decodeName(QByteArray::fromStdString(it->path().filename().native())),
                        {semTamanho ? -1 : qint64(tamanho), semHora ? -1 : qint64(hora.time_since_epoch().count())});
    }
    return entradas;
}

const QString kNomeDialogo = QStringLiteral("SalvarSintegra");
const QString kNomeListagem = QStringLiteral("ListagemSalvarSintegra");

// O que o diálogo guardado mostra da pasta. O diálogo não vigia a pasta: cada arquivo
// gravado nela a faria ser lida de novo inteira, e num lote a pasta se enche com um
// arquivo por empresa. Ao voltar, ele é montado de novo quando a pasta mudou de outro
// modo que pelo arquivo escolhido da última vez (outra estação, o próprio usuário
// noutra janela), quando o usuário andou por outras pastas ou quando a listagem da
// pasta ainda não tinha chegado ao diálogo; senão recebe só esse arquivo.
class ListagemDialogo : public QObject {
public:
    explicit ListagemDialogo(QFileDialog *dialogo) : QObject(dialogo)
    {
        setObjectName(kNomeListagem);
        connect(dialogo, &QFileDialog::directoryEntered, this, [this](const QString &entrada) {
            if (QDir(entrada).absolutePath() != pasta)
                saiuDaPasta = true;
        });
        // A pasta é listada noutra linha de execução, e o que ela acha chega depois ao
        // diálogo. Uma listagem feita antes de a janela gravar o seu arquivo e chegada
        // depois tiraria esse arquivo da lista: antes de ela chegar, o diálogo não volta.
        if (auto *modelo = dialogo->findChild<QFileSystemModel *>())
            connect(modelo, &QFileSystemModel::directoryLoaded, this, [this](const QString &listada) {
                if (QDir::cleanPath(listada) == QDir::cleanPath(pasta))
                    pastaListada = true;
            });
    }

    // True quando o diálogo ainda mostra `alvo` como ela está (`agora`), fora o arquivo
    // escolhido da última vez, se ele foi criado desde então.
    bool mostraAinda(const QString &alvo, const EntradasPasta &agora) const
    {
        if (saiuDaPasta || !pastaListada || alvo != pasta)
            return false;
        const QFileInfo escolhido(devolvido);
        const bool escolhidoNaPasta = !devolvido.isEmpty() && escolhido.absolutePath() == pasta
                                      && escolhido.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
        for (auto it = agora.cbegin(); it != agora.cend(); ++it) {
            const auto antes = entradas.constFind(it.key());
            if (antes == entradas.cend() ? !(escolhidoNaPasta && it.key() == escolhido.fileName()) : *antes != it.value())
                return false;
        }
        for (auto it = entradas.cbegin(); it != entradas.cend(); ++it)
            if (!agora.contains(it.key()))
                return false;
        return true;
    }

    QString pasta;             // a pasta mostrada ao aparecer
    EntradasPasta entradas;    // o que ela tinha então
    QString devolvido;         // o arquivo escolhido da última vez
    bool saiuDaPasta = false;  // o usuário entrou noutra pasta
    bool pastaListada = false; // a listagem da pasta chegou ao diálogo
};

} // namespace

std::optional<QString> SalvarSintegraComo(QWidget *dono, const QString &lembrada, const QString &nome)
{
    const QString pasta = comum::PastaInicialGravacao(lembrada, QStringLiteral("A:\\"));
    const QString inicial = QDir(pasta).filePath(nome);
    // O diálogo fica com a janela dona e volta a cada arquivo do lote: montá-lo
    // (ícones, configurações gravadas, a listagem da pasta) custa mais que o arquivo.
    // Ele grava as suas configurações (última pasta, histórico) quando a janela fecha.
    // A pasta é lida antes de o diálogo a listar: o que mudar depois aparece na volta.
    // Sem janela dona o diálogo não volta: nada a comparar.
    const QString alvo = QDir(pasta).absolutePath();
    const EntradasPasta agora = dono ? LerEntradas(alvo) : EntradasPasta();
    QFileDialog *dialogo = dono ? dono->findChild<QFileDialog *>(kNomeDialogo, Qt::FindDirectChildrenOnly) : nullptr;
    auto *listagem = dialogo ? static_cast<ListagemDialogo *>(dialogo->findChild<QObject *>(kNomeListagem, Qt::FindDirectChildrenOnly))
                             : nullptr;
    if (dialogo && !(listagem && listagem->mostraAinda(alvo, agora))) {
        delete dialogo;
        dialogo = nullptr;
    }
    std::unique_ptr<QFileDialog> semDono;
    if (!dialogo) {
        dialogo = new QFileDialog(dono, QStringLiteral("Salvar Sintegra"), inicial,
                                  QStringLiteral("Arquivos de texto (*.txt);;Todos (*.*)"));
        if (!dono)
            semDono.reset(dialogo);
        dialogo->setObjectName(kNomeDialogo);
        dialogo->setFileMode(QFileDialog::AnyFile);
        dialogo->setAcceptMode(QFileDialog::AcceptSave);
        dialogo->setSupportedSchemes({QStringLiteral("file")});
        if (auto *modelo = dialogo->findChild<QFileSystemModel *>())
            modelo->setOption(QFileSystemModel::DontWatchForChanges);
        listagem = new ListagemDialogo(dialogo);
    } else {
        dialogo->setDirectory(pasta);
        if (auto *modelo = dialogo->findChild<QFileSystemModel *>(); modelo && QFileInfo::exists(listagem->devolvido)) {
            (void)modelo->index(listagem->devolvido);
            // O arquivo entra no fim da lista: os filtros dados de novo põem a lista em
            // ordem antes de ela aparecer.
            modelo->setNameFilters(modelo->nameFilters());
        }
        dialogo->selectFile(nome);
    }
    // O mesmo diálogo serve aos dois arquivos; o título diz qual.
    dialogo->setWindowTitle(nome == u"NFP.txt" ? QStringLiteral("Salvar Arquivo Eletrônico Portaria CAT 85/2007")
                                               : QStringLiteral("Salvar Sintegra"));
    listagem->pasta = alvo;
    listagem->entradas = agora;
    listagem->devolvido.clear();
    listagem->saiuDaPasta = false;
    if (dialogo->exec() != QDialog::Accepted)
        return std::nullopt;
    const QString escolhido = dialogo->selectedFiles().value(0);
    if (escolhido.isEmpty())
        return std::nullopt;
    listagem->devolvido = escolhido;
    return escolhido;
}

} // namespace fiscal::declaracoes::janelas
