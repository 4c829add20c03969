// Um escritório de 10 e um de 100 empresas, cada empresa com as suas 72 tabelas no
// exercício e 500 notas num mês (250 entradas e 250 saídas, dois itens de estoque
// cada). Mede o que cresce com o escritório: o custo de uma empresa não deve depender
// de quantas outras estão na mesma pasta.
//
// Imprime "ms fechamento_100" (o fechamento em lote das 100 empresas), "ms
// sintegra_100" (o arquivo do SINTEGRA de cada uma das 100, lido, montado e gravado),
// "ms icms_100" (a apuração do ICMS de cada uma) e "ratio custo_por_empresa_100_10"
// (o custo por empresa do fechamento com 100 contra o com 10), e os mesmos tempos do
// escritório de 10. Cada tempo é o menor de três; o primeiro fechamento, que cria
// os arquivos de trava e de diário, sai à parte. "--empresas=200" mede também um
// escritório de 200.
//
// As tabelas das empresas são cópias de um modelo criado uma vez pelo catálogo, e as
// linhas entram pela camada de dados, numa transação por arquivo: o escritório de 100
// fica pronto em segundos.
//
// O mês fiscal como o usuário o faz, num escritório de 20 e num de 200 empresas: o
// fechamento em lote pela janela ("&Iniciar" com as empresas seguintes), e de cada
// empresa, escolhida no seletor de empresas (o código digitado e Enter), a apuração
// do ICMS pela janela e o SINTEGRA pela janela (exportar, o diálogo de salvar com a
// pasta que se enche com os arquivos já gravados, a gravação e o aviso). Imprime "ms
// mes_fiscal_200" (os três passos das 200), "ms primeiro_mes_fiscal_200" (o primeiro,
// com as doze linhas das tabelas mensais), os tempos de cada passo e "ratio
// custo_por_empresa_200_20_<passo>" (o custo por empresa com 200 contra o com 20).
// Os dois escritórios são comparados no mesmo tanto de trabalho e nas mesmas horas:
// cada passo do de 200 é medido no meio de um bloco de dez do de 20 (200 empresas), e
// a razão é a mediana das de quatro repetições ("repeticoes ..." as mostra todas); os
// tempos, o menor das quatro (a primeira repetição, que cria as linhas mensais, sai à
// parte; os tempos do de 20 são a média de um mês do bloco).
// "--guardar=PASTA" grava em PASTA os arquivos do SINTEGRA e as linhas das tabelas
// mensais do escritório de 20, para comparar byte a byte o que duas versões gravam.
#include "bench/tamanhobench.h"
#include "common/desempenho/medidapareada.h"
#include "fiscal/apuracao/apuracaoicms.h"
#include "fiscal/apuracao/fechamento.h"
#include "fiscal/apuracao/janelas/apuracaoicmsjanela.h"
#include "fiscal/apuracao/janelas/fechamentodados.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/declaracoes/janelas/janelasintegra.h"
#include "platform/ui/dialoghook.h"
#include "common/interacao/interacao.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/tabelas/atualizacaoestrutura.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/mesesmensais.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"
#include "platform/report/render.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace fiscal;
namespace c = fiscal::campos;
using platform::db::Table;

const int kNotasPorLivro = vorn::bench::Tamanho(250, 5);
constexpr int kItensPorNota = 2;
constexpr int kProdutos = 20;
constexpr int kMes = 3;

void exigir(bool ok, const char *oque, const QString &detalhe = {})
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s %s\n", oque, qPrintable(detalhe));
        std::abort();
    }
}

QString codigoEmpresa(int i) { return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')); }

// As tabelas de empresa do catálogo criadas uma vez, com o código "0000"; cada
// empresa recebe cópias delas com o seu código.
class ModeloEmpresa {
public:
    ModeloEmpresa()
    {
        exigir(m_pasta.isValid(), "pasta do modelo");
        for (const auto &t : tabelas::Catalogo()) {
            if (t.escopo != tabelas::EscopoTabela::Empresa)
                continue;
            const QString prefixo = tabelas::PrefixoTabela(t);
            const QString nome = *tabelas::NomeArquivoEmpresa(prefixo, QStringLiteral("0000"));
            exigir(platform::db::TableFile(m_pasta.path(), nome).create(tabelas::DefinicaoTabela(t)).ok(), t.nome);
            m_prefixos << prefixo;
        }
    }

    // Copia as tabelas para a empresa `codigo` em `pasta`, com o nome do catálogo.
    void copiar(const QString &pasta, const QString &codigo) const
    {
        for (const QString &prefixo : m_prefixos) {
            const QString origem = QDir(m_pasta.path()).filePath(*tabelas::NomeArquivoEmpresa(prefixo, QStringLiteral("0000")));
            const QString destino = QDir(pasta).filePath(*tabelas::NomeArquivoEmpresa(prefixo, codigo));
            exigir(QFile::copy(origem, destino), "cópia do modelo", destino);
        }
    }

private:
    QTemporaryDir m_pasta;
    QStringList m_prefixos;
};

const ModeloEmpresa &modelo()
{
    static const ModeloEmpresa m;
    return m;
}

// Ninguém responde: uma pergunta ou um aviso durante a medida é uma falha.
class SemUsuario : public common::Interacao {
public:
    void mostrar(Tipo, const QString &texto, const QString &) override { exigir(false, "aviso", texto); }
    bool simNao(const QString &texto) override { return recusar(texto); }
    bool simCancelar(const QString &texto) override { return recusar(texto); }
    bool okCancelar(const QString &texto) override { return recusar(texto); }
    std::optional<QString> perguntar(const QString &, const QString &texto, bool) override
    {
        recusar(texto);
        return std::nullopt;
    }
    std::optional<QString> escolherPasta(const QString &texto, const QString &) override
    {
        recusar(texto);
        return std::nullopt;
    }
    std::optional<QString> escolherArquivo(const QString &texto, const QString &, const QString &) override
    {
        recusar(texto);
        return std::nullopt;
    }
    void mostrarTabela(const QString &) override {}
    void andamento(int, int) override {}
    void ampulheta(bool) override {}
    void barraDeEstado(const QString &) override {}
    void copiarParaAreaTransferencia(const QString &) override {}
    bool shiftPressionado() override { return false; }

private:
    static bool recusar(const QString &texto)
    {
        exigir(false, "pergunta", texto);
        return false;
    }
};

// O usuário das janelas: lê os avisos de fim ("Informação"); uma pergunta, um erro
// ou um alerta durante a medida é uma falha.
class UsuarioJanelas : public SemUsuario {
public:
    void mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
    {
        if (tipo != Tipo::Informacao)
            SemUsuario::mostrar(tipo, texto, titulo);
    }
};

// O diálogo de salvar respondido como o usuário: espera a pasta aparecer com os
// `arquivos` já gravados nela, digita o nome e tecla Enter.
void responderSalvar(const QString &nome, int arquivos)
{
    auto *timer = new QTimer;
    timer->setInterval(1);
    auto *espera = new QElapsedTimer;
    espera->start();
    QObject::connect(timer, &QTimer::timeout, [timer, espera, nome, arquivos] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        exigir(espera->elapsed() < 20000, "diálogo de salvar", nome);
        if (!dialogo)
            return;
        auto *modelo = dialogo->findChild<QFileSystemModel *>();
        auto *edicao = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        exigir(modelo && edicao, "controles do diálogo de salvar");
        if (modelo->rowCount(modelo->index(dialogo->directory().absolutePath())) < arquivos)
            return;
        timer->stop();
        timer->deleteLater();
        delete espera;
        edicao->selectAll();
        QTest::keyClicks(edicao, nome);
        QTest::keyClick(edicao, Qt::Key_Return);
    });
    timer->start();
}

struct Tempos {
    double fechamento = 0, sintegra = 0, icms = 0;
    // O primeiro fechamento do escritório, que cria os arquivos de trava e de
    // diário de cada tabela gravada e as doze linhas das tabelas mensais.
    double primeiroFechamento = 0;
    // Quantas vezes a pasta foi listada para achar um nome, na última repetição.
    quint64 listagensFechamento = 0;
    // O mês fiscal pelas janelas: o menor de cada passo e do total, e o primeiro total.
    double janelaFechamento = 0, janelaIcms = 0, janelaSintegra = 0, mesFiscal = 0, primeiroMesFiscal = 0;
};

// Os passos do mês fiscal, na ordem do usuário.
enum class Passo { Fechamento, Icms, Sintegra };
constexpr Passo kPassos[] = {Passo::Fechamento, Passo::Icms, Passo::Sintegra};

class Escritorio {
public:
    explicit Escritorio(int empresas) : m_quantidade(empresas)
    {
        exigir(m_raiz.isValid(), "raiz");
        m_dados = QDir(m_raiz.path()).filePath(QStringLiteral("Dados"));
        m_exercicio = QDir(m_dados).filePath(QStringLiteral("2010"));
        m_anterior = QDir(m_dados).filePath(QStringLiteral("2009"));
        m_saida = QDir(m_raiz.path()).filePath(QStringLiteral("Sintegra"));
        for (const QString &p : {m_exercicio, m_anterior, m_saida})
            exigir(QDir().mkpath(p), "pasta", p);
        for (const auto &t : tabelas::Catalogo())
            if (t.escopo == tabelas::EscopoTabela::Sistema)
                exigir(platform::db::TableFile(m_dados, QString::fromUtf8(t.nome)).create(tabelas::DefinicaoTabela(t)).ok(),
                       t.nome);
        abrir(m_empresas, QStringLiteral("Empresa2.db"));
        abrir(m_novoCfop, QStringLiteral("NovoCfop.db"));
        cadastros();
        for (int i = 1; i <= m_quantidade; ++i) {
            const QString codigo = codigoEmpresa(i);
            modelo().copiar(m_exercicio, codigo);
            modelo().copiar(m_anterior, codigo);
            livros(codigo);
        }
        regras::AmbienteRegras ambiente;
        ambiente.exercicioAtual = [] { return QStringLiteral("2010"); };
        ambiente.empresas = &m_empresas;
        m_dm2 = std::make_unique<dados::TDM2>(ambiente, &m_sessao);
        // Como no programa: a estrutura de cada tabela conferida ao abrir.
        m_dm2->VerificarAlteracoesEstrutura = [this](Table &tabela, const QString &catalogo) {
            return m_atualizacao.VerificarAlteracoesEstrutura(tabela, catalogo);
        };
        // As cópias ainda na memória iriam para o disco durante as medidas, junto com
        // as gravações medidas: o escritório medido já está no disco.
        ::sync();
    }

    int quantidade() const { return m_quantidade; }

    double fechamentoMs()
    {
        exigir(m_empresas.first().ok(), "primeira empresa");
        apuracao::ConjuntosFechamento conjuntos;
        conjuntos.empresas = &m_empresas;
        conjuntos.novoCfop = &m_novoCfop;
        conjuntos.dm2 = m_dm2.get();
        conjuntos.sessao = &m_sessao;
        apuracao::ParametrosFechamento p;
        p.mes = kMes;
        p.exercicio = QStringLiteral("2010");
        p.pastaExercicio = m_exercicio;
        p.pastaExercicioAnterior = m_anterior;
        apuracao::RetornosFechamento retornos;
        retornos.continuarComProxima = [](const QString &mensagem) {
            exigir(false, "fechamento", mensagem);
            return false;
        };
        QElapsedTimer timer;
        timer.start();
        const apuracao::ResultadoFechamento r = apuracao::ExecutarFechamento(conjuntos, p, true, retornos);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        exigir(!r.erro && r.fechadas == m_quantidade, "fechamento em lote", r.erro ? r.erro->text() : QString());
        return ms;
    }

    double sintegraMs()
    {
        declaracoes::OpcoesSintegra opcoes;
        opcoes.inicio = QDate(2010, kMes, 1);
        opcoes.fim = opcoes.inicio.addMonths(1).addDays(-1);
        opcoes.ufArquivo = QStringLiteral("SP");
        opcoes.itens54e75 = true;
        declaracoes::OrigemSintegra origem;
        origem.sessao = &m_sessao;
        origem.empresa = &m_empresas;
        origem.pastaDados = m_dados;
        origem.pastaExercicio = m_exercicio;
        origem.pastaInventario = m_exercicio;
        QElapsedTimer timer;
        timer.start();
        exigir(m_empresas.first().ok(), "primeira empresa");
        for (; !m_empresas.eof(); exigir(m_empresas.next().ok(), "próxima empresa")) {
            auto arquivo = declaracoes::ExportarSintegra(origem, opcoes);
            exigir(arquivo.ok(), "sintegra", arquivo ? QString() : arquivo.error().text());
            const QString nome = m_empresas.field(c::Codigo).asString() + QStringLiteral(".txt");
            exigir(declaracoes::GravarArquivoDeclaracao(QDir(m_saida).filePath(nome), arquivo->conteudo()).ok(),
                   "gravação do sintegra");
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

    double icmsMs()
    {
        QElapsedTimer timer;
        timer.start();
        exigir(m_empresas.first().ok(), "primeira empresa");
        for (; !m_empresas.eof(); exigir(m_empresas.next().ok(), "próxima empresa")) {
            const QString codigo = m_empresas.field(c::Codigo).asString();
            auto conjuntos = apuracao::AbrirTabelasApuracaoIcms(*m_dm2, m_exercicio, m_dados, codigo);
            exigir(conjuntos.ok(), "tabelas do icms", conjuntos ? QString() : conjuntos.error().text());
            const auto apurado = apuracao::ApurarIcms(*conjuntos, kMes);
            exigir(apurado.ok(), "apuração do icms");
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // Um passo do mês fiscal de todas as empresas pelas janelas, como o usuário o faz;
    // cada SINTEGRA grava numa pasta nova.
    double passoMs(Passo passo)
    {
        switch (passo) {
        case Passo::Fechamento: return fechamentoJanelaMs();
        case Passo::Icms: return icmsJanelaMs();
        case Passo::Sintegra: ++m_rodadas; return sintegraJanelaMs();
        }
        return 0;
    }

    // O que o mês fiscal deixou, para comparar duas versões do programa: os arquivos
    // do SINTEGRA da primeira rodada e as linhas das tabelas mensais de cada empresa,
    // campo a campo, em `destino`.
    void guardarResultados(const QString &destino)
    {
        const QDir pasta(destino);
        exigir(QDir().mkpath(pasta.filePath(QStringLiteral("sintegra"))), "pasta de resultados", destino);
        const QDir sintegra(QDir(m_saida).filePath(QStringLiteral("mes1")));
        for (const QString &nome : sintegra.entryList(QDir::Files)) {
            const QString copia = pasta.filePath(QStringLiteral("sintegra/") + nome);
            QFile::remove(copia);
            exigir(QFile::copy(sintegra.filePath(nome), copia), "cópia do sintegra", nome);
        }
        QFile linhas(pasta.filePath(QStringLiteral("fechamento.txt")));
        exigir(linhas.open(QIODevice::WriteOnly | QIODevice::Truncate), "fechamento.txt");
        for (const QString &codigo : codigos()) {
            for (const tabelas::TabelaMensal &mensal : tabelas::TabelasMensais()) {
                const QString nome = *tabelas::NomeArquivoEmpresa(QString::fromLatin1(mensal.prefixo), codigo);
                Table tabela(&m_sessao);
                abrir(tabela, nome, m_exercicio);
                for (; !tabela.eof(); exigir(tabela.next().ok(), "linha", nome)) {
                    QStringList campos{nome};
                    for (const QString &campo : tabela.fieldNames())
                        campos << tabela.field(campo).asString();
                    linhas.write(campos.join(u'|').toUtf8() + '\n');
                }
            }
        }
    }

private:
    // O seletor de empresas: o código digitado no campo "Código" e Enter.
    bool escolherEmpresa(const QString &codigo)
    {
        fiscal::janelas::TPesquisaEmpresa seletor(nullptr, m_empresas);
        seletor.show();
        QTest::keyClicks(seletor.Edit2(), codigo);
        QTest::keyClick(seletor.Edit2(), Qt::Key_Return);
        exigir(seletor.result() == QDialog::Accepted && m_empresas.field(c::Codigo).asString() == codigo,
               "seletor de empresas", codigo);
        return true;
    }

    QStringList codigos() const
    {
        QStringList todos;
        for (int i = 1; i <= m_quantidade; ++i)
            todos << codigoEmpresa(i);
        return todos;
    }

    // "&Iniciar" com as empresas seguintes marcadas, a partir da primeira.
    double fechamentoJanelaMs()
    {
        exigir(m_empresas.first().ok(), "primeira empresa");
        janelas::ServicosFechamento s;
        s.conjuntos.empresas = &m_empresas;
        s.conjuntos.novoCfop = &m_novoCfop;
        s.conjuntos.dm2 = m_dm2.get();
        s.conjuntos.sessao = &m_sessao;
        s.parametros.exercicio = QStringLiteral("2010");
        s.parametros.pastaExercicio = m_exercicio;
        s.parametros.pastaExercicioAnterior = m_anterior;
        UsuarioJanelas usuario;
        janelas::TFechamentoDados janela(nullptr, std::move(s), usuario);
        janela.show();
        janela.mes()->setValue(kMes);
        janela.subsequentes()->setChecked(true);
        QElapsedTimer timer;
        timer.start();
        const platform::Status feito = janela.BitBtn1Click();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        exigir(feito.ok(), "fechamento pela janela", feito ? QString() : feito.error().text());
        return ms;
    }

    // De cada empresa: o seletor, a janela da apuração e "&Iniciar".
    double icmsJanelaMs()
    {
        UsuarioJanelas usuario;
        QElapsedTimer timer;
        timer.start();
        for (const QString &codigo : codigos()) {
            escolherEmpresa(codigo);
            janelas::ServicosApuracaoIcms s;
            s.codigo = codigo;
            s.razaoSocial = m_empresas.field(c::Razao_Social).asString();
            s.inscricaoEstadual = m_empresas.field(c::Inscricao_Estadual).asString();
            s.cnpj = m_empresas.field(c::CGC_MF).asString();
            s.exercicio = QStringLiteral("2010");
            s.abrirTabelas = [this, codigo] {
                return apuracao::AbrirTabelasApuracaoIcms(*m_dm2, m_exercicio, m_dados, codigo);
            };
            s.mostrarLivro = [](platform::report::Document livro, const QString &) -> platform::Status {
                exigir(livro.pageCount() > 0, "livro do icms");
                return {};
            };
            janelas::TApuraDados dialogo(nullptr, std::move(s));
            dialogo.mes()->setValue(kMes);
            janelas::TApuraICMS janela(nullptr, dialogo, usuario);
            janela.show();
            const platform::Status apurado = janela.BitBtn1Click();
            exigir(apurado.ok(), "apuração do icms pela janela", apurado ? QString() : apurado.error().text());
            (void)janela.BitBtn1Click();
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // Uma janela aberta para o lote: de cada empresa, a pesquisa ("..."), o período,
    // "&Exportar", o diálogo de salvar na pasta do mês e o aviso do arquivo gerado.
    double sintegraJanelaMs()
    {
        const QString pasta = QDir(m_saida).filePath(QStringLiteral("mes%1").arg(m_rodadas));
        exigir(QDir().mkpath(pasta), "pasta do sintegra", pasta);
        QMap<QString, QString> configuracao{{QStringLiteral("DirSintegra"), pasta}};
        platform::ui::ScriptedDialogs avisos;
        declaracoes::janelas::ServicosSintegra s;
        s.exercicio = QStringLiteral("2010");
        s.lerConfiguracao = [&configuracao](const QString &chave, const QString &padrao) {
            return configuracao.value(chave, padrao);
        };
        s.gravarConfiguracao = [&configuracao](const QString &chave, const QString &valor) {
            configuracao[chave] = valor;
        };
        QString proxima;
        s.pesquisarEmpresa = [this, &proxima](QWidget *) { return escolherEmpresa(proxima); };
        s.empresaAtual = [this](declaracoes::janelas::ServicosSintegra &x) {
            x.codigoEmpresa = m_empresas.field(c::Codigo).asString();
            x.razaoSocial = m_empresas.field(c::Razao_Social).asString();
            x.ufEmpresa = m_empresas.field(c::UF).asString();
        };
        s.empresaAtual(s);
        s.salvarComo = &declaracoes::janelas::SalvarSintegraComo;
        s.exportar = [this](const declaracoes::OpcoesSintegra &opcoes, bool) {
            declaracoes::OrigemSintegra origem;
            origem.sessao = &m_sessao;
            origem.empresa = &m_empresas;
            origem.pastaDados = m_dados;
            origem.pastaExercicio = m_exercicio;
            origem.pastaInventario = m_exercicio;
            return declaracoes::ExportarSintegra(origem, opcoes);
        };
        declaracoes::janelas::TSintegra janela(nullptr, std::move(s));
        janela.show();
        auto *pesquisa = janela.findChild<QToolButton *>();
        exigir(pesquisa, "pesquisa de empresa do sintegra");
        QElapsedTimer timer;
        timer.start();
        int gravados = 0;
        for (const QString &codigo : codigos()) {
            proxima = codigo;
            pesquisa->click();
            janela.EditDataInicial->setText(QStringLiteral("01/%1/2010").arg(kMes, 2, 10, QLatin1Char('0')));
            janela.EditDataFinal->setText(QDate(2010, kMes, 1).addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
            responderSalvar(codigo + QStringLiteral(".txt"), gravados);
            exigir(janela.ExportarClick(), "sintegra pela janela", avisos.texts().join(u'\n'));
            ++gravados;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        exigir(QDir(pasta).entryList(QDir::Files).size() == m_quantidade, "arquivos do sintegra", pasta);
        return ms;
    }

    void abrir(Table &t, const QString &nome, const QString &pasta = {})
    {
        t.setDatabaseName(pasta.isEmpty() ? m_dados : pasta);
        t.setTableName(nome);
        exigir(t.open().ok(), "abrir", nome);
    }

    void cadastros()
    {
        platform::db::Transaction transacao(m_empresas);
        for (int i = 1; i <= m_quantidade; ++i) {
            exigir(m_empresas.append().ok(), "empresa");
            m_empresas.field(c::Codigo).setAsString(codigoEmpresa(i));
            m_empresas.field(c::Razao_Social).setAsString(QStringLiteral("COMERCIO %1 LTDA").arg(i));
            m_empresas.field(c::CGC_MF).setAsString(QStringLiteral("12345678%1").arg(i, 6, 10, QLatin1Char('0')));
            m_empresas.field(c::Inscricao_Estadual).setAsString(QStringLiteral("110042490114"));
            m_empresas.field(c::Municipio).setAsString(QStringLiteral("SAO PAULO"));
            m_empresas.field(c::UF).setAsString(QStringLiteral("SP"));
            m_empresas.field(c::Aliq_do_Lucro_Presumido).setAsString(QStringLiteral("8"));
            exigir(m_empresas.post().ok(), "empresa");
        }
        exigir(transacao.commit().ok(), "empresas");
        for (auto [cfop, marca] : {std::pair{"5102", c::CfTotFat}, std::pair{"6102", c::CfTotFat},
                                   std::pair{"1102", c::CfTotCmpr}, std::pair{"2102", c::CfTotCmpr}}) {
            exigir(m_novoCfop.append().ok(), "cfop");
            m_novoCfop.field(c::CFOP).setAsString(QString::fromLatin1(cfop));
            m_novoCfop.field(marca).setAsString(QStringLiteral("S"));
            exigir(m_novoCfop.post().ok(), "cfop");
        }
        Table modelos(&m_sessao);
        abrir(modelos, QStringLiteral("NFMOD.DB"));
        exigir(modelos.append().ok(), "modelo");
        modelos.field(c::Especie_SemAcento).setAsString(QStringLiteral("NF"));
        modelos.field(c::Modelo).setAsString(QStringLiteral("01"));
        modelos.field(c::RegSintegra).setAsString(QStringLiteral("50"));
        exigir(modelos.post().ok(), "modelo");
    }

    // Os livros do mês, os produtos e o controle de estoque de uma empresa.
    void livros(const QString &codigo)
    {
        {
            Table itens(&m_sessao);
            itens.setDatabaseName(m_exercicio);
            itens.setTableName(*tabelas::NomeArquivoEmpresa(QStringLiteral("Item"), codigo));
            exigir(itens.open().ok(), "itens");
            platform::db::Transaction transacao(itens);
            for (int p = 1; p <= kProdutos; ++p) {
                exigir(itens.append().ok(), "item");
                itens.field(c::CodgItem).setAsString(QStringLiteral("PROD%1").arg(p, 4, 10, QLatin1Char('0')));
                itens.field(c::DscrItem).setAsString(QStringLiteral("PRODUTO %1").arg(p));
                itens.field(c::Undd).setAsString(QStringLiteral("UN"));
                itens.field(c::ClsfFscl).setAsString(QStringLiteral("84713012"));
                itens.field(c::StucTrbt).setAsString(QStringLiteral("000"));
                exigir(itens.post().ok(), "item");
            }
            exigir(transacao.commit().ok(), "itens");
        }
        Table rcpe(&m_sessao);
        rcpe.setDatabaseName(m_exercicio);
        rcpe.setTableName(*tabelas::NomeArquivoEmpresa(QStringLiteral("RCPE"), codigo));
        exigir(rcpe.open().ok(), "rcpe");
        platform::db::Transaction estoque(rcpe);
        for (const bool entradas : {true, false}) {
            Table livro(&m_sessao);
            livro.setDatabaseName(m_exercicio);
            livro.setTableName(*tabelas::NomeArquivoEmpresa(entradas ? QStringLiteral("Entr") : QStringLiteral("Said"), codigo));
            exigir(livro.open().ok(), "livro");
            platform::db::Transaction transacao(livro);
            for (int n = 1; n <= kNotasPorLivro; ++n) {
                const QDate data(2010, kMes, n % 28 + 1);
                const QString cfop = QString::fromLatin1(entradas ? (n % 4 ? "1102" : "2102") : (n % 4 ? "5102" : "6102"));
                const double valor = 100.0 + double(n % 97) * 1.5;
                exigir(livro.append().ok(), "nota");
                livro.field(c::Dia_Mes).setAsString(data.toString(QStringLiteral("dd/MM")));
                livro.field(c::Data).setAsDate(data);
                livro.field(c::Especie).setAsString(QStringLiteral("NF"));
                livro.field(c::Serie).setAsString(QStringLiteral("1"));
                livro.field(c::Nota).setAsString(QString::number(n));
                livro.field(c::Razao_Social).setAsString(QStringLiteral("PARTICIPANTE %1").arg(n % 30));
                livro.field(c::CGCCPF).setAsString(QStringLiteral("98.765.432/0001-%1").arg(n % 90 + 10));
                livro.field(c::Inscricao_Estadual).setAsString(QStringLiteral("ISENTO"));
                livro.field(c::UF).setAsString(cfop.startsWith(u'6') || cfop.startsWith(u'2') ? QStringLiteral("RJ")
                                                                                               : QStringLiteral("SP"));
                livro.field(c::CFOP).setAsString(cfop);
                livro.field(c::Aliquota_do_ICMS).setAsFloat(18);
                livro.field(c::Valor_Contabil).setAsFloat(valor);
                livro.field(c::Base_de_Calculo_do_ICMS).setAsFloat(valor);
                livro.field(c::ICMS).setAsFloat(valor * 0.18);
                livro.field(c::SN_CodAnexo).setAsString(QStringLiteral("01"));
                livro.field(c::Perc_de_Fat_p_DARF).setAsString(QStringLiteral("8"));
                exigir(livro.post().ok(), "nota");
                for (int i = 0; i < kItensPorNota; ++i) {
                    const int produto = (n * kItensPorNota + i) % kProdutos + 1;
                    exigir(rcpe.append().ok(), "estoque");
                    rcpe.field(c::Data).setAsDate(data);
                    rcpe.field(c::Especie_SemAcento).setAsString(QStringLiteral("NF"));
                    rcpe.field(c::Serie_SemAcento).setAsString(QStringLiteral("1"));
                    rcpe.field(c::Nota).setAsString(QString::number(n));
                    rcpe.field(c::CFOP).setAsString(cfop);
                    rcpe.field(c::CNPJ).setAsString(QStringLiteral("98.765.432/0001-%1").arg(n % 90 + 10));
                    rcpe.field(c::TipoNF).setAsString(entradas ? QStringLiteral("1") : QStringLiteral("2"));
                    rcpe.field(c::IDItem).setAsInteger(produto);
                    rcpe.field(c::CodgItem).setAsString(QStringLiteral("PROD%1").arg(produto, 4, 10, QLatin1Char('0')));
                    rcpe.field(c::DscrItem).setAsString(QStringLiteral("PRODUTO %1").arg(produto));
                    rcpe.field(c::Undd).setAsString(QStringLiteral("UN"));
                    rcpe.field(c::ClsfFscl).setAsString(QStringLiteral("84713012"));
                    rcpe.field(entradas ? c::EtrdQtdeConv : c::SaidQtdeConv).setAsFloat(1 + i);
                    rcpe.field(c::VlrContabil).setAsFloat(valor / kItensPorNota);
                    rcpe.field(c::BCIcms).setAsFloat(valor / kItensPorNota);
                    rcpe.field(c::AliqIcms).setAsFloat(18);
                    exigir(rcpe.post().ok(), "estoque");
                }
            }
            exigir(transacao.commit().ok(), "livro");
        }
        exigir(estoque.commit().ok(), "estoque");
    }

    int m_quantidade;
    int m_rodadas = 0;
    QTemporaryDir m_raiz;
    QString m_dados, m_exercicio, m_anterior, m_saida;
    platform::db::Session m_sessao;
    SemUsuario m_usuario;
    tabelas::AtualizacaoEstrutura m_atualizacao{m_sessao, m_usuario};
    Table m_empresas{&m_sessao}, m_novoCfop{&m_sessao};
    std::unique_ptr<dados::TDM2> m_dm2;
};

std::map<int, Tempos> &tempos()
{
    static std::map<int, Tempos> t;
    return t;
}

// Os escritórios saem antes do fim do programa: as travas das tabelas vivem num
// registro estático do processo.
std::map<int, std::unique_ptr<Escritorio>> &escritorios()
{
    static std::map<int, std::unique_ptr<Escritorio>> e;
    return e;
}

Escritorio &escritorio(int empresas)
{
    auto &e = escritorios()[empresas];
    if (!e)
        e = std::make_unique<Escritorio>(empresas);
    return *e;
}

// O menor de cada tempo entre as repetições.
void guardar(double &melhor, double ms) { melhor = melhor > 0 ? std::min(melhor, ms) : ms; }

void BM_Fechamento(benchmark::State &state)
{
    Escritorio &e = escritorio(int(state.range(0)));
    for (auto _ : state) {
        const quint64 listagens = platform::db::folderListings();
        const double ms = e.fechamentoMs();
        if (tempos()[e.quantidade()].fechamento == 0)
            tempos()[e.quantidade()].primeiroFechamento = ms;
        guardar(tempos()[e.quantidade()].fechamento, ms);
        tempos()[e.quantidade()].listagensFechamento = platform::db::folderListings() - listagens;
        state.SetIterationTime(ms / 1000);
    }
}

// Uma medida de cada empresa do escritório, uma atrás da outra: guarda o menor tempo.
template <double (Escritorio::*medir)(), double Tempos::*tempo>
void BM_PorEmpresa(benchmark::State &state)
{
    Escritorio &e = escritorio(int(state.range(0)));
    for (auto _ : state) {
        const double ms = (e.*medir)();
        guardar(tempos()[e.quantidade()].*tempo, ms);
        state.SetIterationTime(ms / 1000);
    }
}

// Os escritórios do mês fiscal: o menor é medido em blocos de meses que somam tantas
// empresas quanto um mês do maior.
const int kEmpresasDoMenor = vorn::bench::Tamanho(20, 2);
const int kEmpresasDoMaior = vorn::bench::Tamanho(200, 4);

// O mês fiscal pelas janelas nos dois escritórios, aos pares (common/desempenho): os
// tempos são os menores das repetições; a primeira, que cria as linhas mensais, sai à
// parte.
common::desempenho::MedidaPareada &medidaMesFiscal()
{
    static common::desempenho::MedidaPareada m({QStringLiteral("fechamento"), QStringLiteral("icms"), QStringLiteral("sintegra")},
                                               kEmpresasDoMaior / kEmpresasDoMenor);
    return m;
}

void BM_MesFiscal(benchmark::State &state)
{
    Escritorio &menor = escritorio(kEmpresasDoMenor);
    Escritorio &maior = escritorio(kEmpresasDoMaior);
    common::desempenho::MedidaPareada &medida = medidaMesFiscal();
    Tempos &t20 = tempos()[kEmpresasDoMenor];
    Tempos &t200 = tempos()[kEmpresasDoMaior];
    for (auto _ : state) {
        const bool primeira = t200.primeiroMesFiscal == 0;
        bool primeiraDoMenor[3] = {primeira, primeira, primeira};
        const auto r = medida.medir(
            [&](int passo) {
                const double ms = menor.passoMs(kPassos[passo]);
                if (std::exchange(primeiraDoMenor[passo], false))
                    t20.primeiroMesFiscal += ms;
                return ms;
            },
            [&](int passo) { return maior.passoMs(kPassos[passo]); });
        state.SetIterationTime((r.totalMaior() + r.totalBloco()) / 1000);
        if (primeira) {
            t200.primeiroMesFiscal = r.totalMaior();
            continue;
        }
        const int vezes = medida.vezes();
        guardar(t20.janelaFechamento, r.bloco[0] / vezes);
        guardar(t20.janelaIcms, r.bloco[1] / vezes);
        guardar(t20.janelaSintegra, r.bloco[2] / vezes);
        guardar(t20.mesFiscal, r.totalBloco() / vezes);
        guardar(t200.janelaFechamento, r.maior[0]);
        guardar(t200.janelaIcms, r.maior[1]);
        guardar(t200.janelaSintegra, r.maior[2]);
        guardar(t200.mesFiscal, r.totalMaior());
        medida.guardar(r);
    }
}

// Os escritórios medidos: 10 e 100, mais os tamanhos pedidos com --empresas=N,M.
std::vector<int> tamanhos(int &argc, char **argv)
{
    std::vector<int> n{vorn::bench::Tamanho(10, 1), vorn::bench::Tamanho(100, 2)};
    int fica = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!arg.startsWith(QStringLiteral("--empresas="))) {
            argv[fica++] = argv[i];
            continue;
        }
        for (const QString &t : arg.mid(11).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int v = t.toInt(&ok);
            exigir(ok && v > 0 && v < 10000, "--empresas=N,M", t);
            if (std::find(n.begin(), n.end(), v) == n.end())
                n.push_back(v);
        }
    }
    argc = fica;
    return n;
}

// "--guardar=PASTA": os resultados do mês fiscal do escritório de 20 em PASTA.
QString pastaResultados(int &argc, char **argv)
{
    QString pasta;
    int fica = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QStringLiteral("--guardar=")))
            pasta = arg.mid(10);
        else
            argv[fica++] = argv[i];
    }
    argc = fica;
    return pasta;
}

void registrar(const std::vector<int> &empresas)
{
    const std::pair<const char *, void (*)(benchmark::State &)> medidas[] = {
        {"BM_Fechamento", BM_Fechamento},
        {"BM_Sintegra", BM_PorEmpresa<&Escritorio::sintegraMs, &Tempos::sintegra>},
        {"BM_Icms", BM_PorEmpresa<&Escritorio::icmsMs, &Tempos::icms>}};
    for (const auto &[nome, funcao] : medidas) {
        auto *b = benchmark::RegisterBenchmark(nome, funcao);
        for (const int n : empresas)
            b->Arg(n);
        b->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);
    }
    benchmark::RegisterBenchmark("BM_MesFiscal", BM_MesFiscal)
        ->Iterations(vorn::bench::Tamanho(5, 2))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    // As janelas do mês fiscal, sem tela.
    vorn::bench::PlataformaSemTela();
    QApplication aplicacao(argc, argv);
    // Como o programa fiscal faz ao partir.
    platform::report::keepFreedMemoryForReuse();
    const QString resultados = pastaResultados(argc, argv);
    registrar(tamanhos(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!resultados.isEmpty()) {
        const auto vinte = escritorios().find(20);
        exigir(vinte != escritorios().end() && tempos()[20].mesFiscal > 0, "--guardar pede o mês fiscal de 20 empresas");
        vinte->second->guardarResultados(resultados);
    }
    escritorios().clear();
    for (const auto &[n, t] : tempos()) {
        if (t.fechamento > 0)
            std::printf("ms fechamento_%d %.0f\nms primeiro_fechamento_%d %.0f\ncount listagens_fechamento_%d %llu\n", n,
                        t.fechamento, n, t.primeiroFechamento, n, static_cast<unsigned long long>(t.listagensFechamento));
        if (t.sintegra > 0)
            std::printf("ms sintegra_%d %.0f\n", n, t.sintegra);
        if (t.icms > 0)
            std::printf("ms icms_%d %.0f\n", n, t.icms);
    }
    const auto dez = tempos().find(10), cem = tempos().find(100);
    if (dez != tempos().end() && cem != tempos().end() && dez->second.fechamento > 0 && cem->second.fechamento > 0)
        std::printf("ratio custo_por_empresa_100_10 %.2f\n", (cem->second.fechamento / 100) / (dez->second.fechamento / 10));
    for (const auto &[n, t] : tempos()) {
        if (t.mesFiscal <= 0)
            continue;
        std::printf("ms mes_fiscal_%d %.0f\nms primeiro_mes_fiscal_%d %.0f\n", n, t.mesFiscal, n, t.primeiroMesFiscal);
        std::printf("ms mes_fiscal_fechamento_%d %.0f\nms mes_fiscal_icms_%d %.0f\nms mes_fiscal_sintegra_%d %.0f\n", n,
                    t.janelaFechamento, n, t.janelaIcms, n, t.janelaSintegra);
    }
    for (const QString &linha : medidaMesFiscal().linhasRazoes(QStringLiteral("custo_por_empresa_200_20")))
        std::printf("%s\n", qPrintable(linha));
    return 0;
}
