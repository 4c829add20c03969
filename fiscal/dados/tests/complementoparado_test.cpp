// A nota nova gravada com a linha do documento referenciado digitada antes da primeira
// gravação, parada no meio numa pasta que outra estação usa: a linha que a outra
// estação grava depois da parada fica; a nota e a passagem da linha para a chave dela
// ficam as duas ou nenhuma (nunca a nota gravada com a linha solta da chave
// provisória), e os arquivos ficam íntegros.
#include "fiscal/regras/tests/regras_fixture.h"

#include "fiscal/dados/tdm3.h"
#include "platform/db/tests/stoppedwrite.h"

#include <unistd.h>

namespace fiscal::testes {
namespace {

using namespace platform::db::fixtures;

/// Uma estação: as tabelas do sistema e os dois módulos sobre a pasta, numa sessão sua.
struct Estacao {
    explicit Estacao(const QString &pasta, const QString &codigo) : m_pasta(pasta)
    {
        for (auto [t, nome] : {std::pair{&empresas, "EMPRESA2.DB"}, std::pair{&fornecedores, "FORNECED.DB"},
                               std::pair{&unidades, "UNDDMDDA.DB"}, std::pair{&modelos, "NFMOD.DB"},
                               std::pair{&preferencias, "SETUP.DB"}}) {
            t->setDatabaseName(pasta);
            t->setTableName(QString::fromLatin1(nome));
            ok = ok && t->open().ok();
        }
        regras::AmbienteRegras a;
        a.avisos = &usuario;
        a.exercicioAtual = [] { return QStringLiteral("2010"); };
        a.empresas = &empresas;
        a.fornecedores = &fornecedores;
        a.unidadesMedida = &unidades;
        a.modelosNota = &modelos;
        a.preferencias = &preferencias;
        a.lerConfiguracao = [](const QString &, const QString &) { return QString(); };
        a.gravarConfiguracao = [](const QString &, const QString &, const QString &) {};
        a.janelaCupomAberta = [] { return false; };
        a.janelaSintegraAberta = [] { return false; };
        a.janelaPostosAberta = [] { return false; };
        a.focarCampoPosto = [](const QString &, const QString &) {};
        a.cadastrarFornecedor = [](const QString &) {};
        dm2 = std::make_unique<dados::TDM2>(a, &sessao);
        dm2->LigarPrimeiroModulo(&empresas, &fornecedores);
        ok = ok && dm2->ApontarEmpresa(pasta, pasta, codigo).ok();
        dm3 = std::make_unique<dados::TDM3>(a, *dm2, &sessao);
        dm3->LigarPrimeiroModulo(&empresas);
        ok = ok && dm3->ApontarEmpresa(pasta, pasta, codigo).ok();
    }

    QString m_pasta;
    platform::db::Session sessao;
    common::testes::InteracaoGravada usuario;
    platform::db::Table empresas{&sessao}, fornecedores{&sessao}, unidades{&sessao}, modelos{&sessao},
        preferencias{&sessao};
    std::unique_ptr<dados::TDM2> dm2;
    std::unique_ptr<dados::TDM3> dm3;
    bool ok = true;
};

/// Onde a gravação para: depois de gravada a nota, antes de a linha passar para ela
/// (0); depois de confirmado o arquivo n da gravação (n).
class ComplementoParadoTest : public ModuloTeste, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        if (HasFatalFailure())
            return;
        {
            dados::TDM3 dm3(amb.ambiente(), *dm2, &amb.sessao);
            for (const auto &r : dm3.Tabelas())
                amb.criar(r.catalogo.toUtf8().constData());
            ASSERT_TRUE(dm3.ApontarEmpresa(amb.pasta.path(), amb.pasta.path(), amb.codigo).ok());
            m_arquivoComplemento = dm3.TbNFRf.tableName();
        }
        m_arquivoLivro = dm2->Saidas.tableName();
        // Nada fica aberto neste processo: as estações abrem os arquivos por si.
        dm2.reset();
        for (platform::db::Table *t : {&amb.empresas, &amb.fornecedores, &amb.unidades, &amb.modelos, &amb.preferencias})
            t->close();
        ASSERT_TRUE(m_avisos.isValid());
        m_anterior = platform::db::setInterruptedWriteNotice([this](const QString &t) { m_avisosAqui << t; });
    }
    void TearDown() override
    {
        platform::db::setInterruptedWriteNotice(m_anterior);
        ModuloTeste::TearDown();
    }

    /// As linhas (ID, Nota) de um arquivo, lidas como numa nova partida.
    std::vector<std::pair<QString, QString>> linhas(const QString &arquivo)
    {
        platform::db::Session nova;
        platform::db::Table t(&nova);
        t.setDatabaseName(amb.pasta.path());
        t.setTableName(arquivo);
        EXPECT_TRUE(t.open().ok()) << arquivo.toStdString();
        std::vector<std::pair<QString, QString>> r;
        for (bool ok = t.first().ok() && !t.isEmpty(); ok && !t.eof(); ok = t.next().ok())
            r.emplace_back(texto(t, "ID"), texto(t, "Nota"));
        return r;
    }

    QString m_arquivoLivro, m_arquivoComplemento;
    QTemporaryDir m_avisos;
    QStringList m_avisosAqui;
    platform::db::InterruptedWriteNotice m_anterior;
};

TEST_P(ComplementoParadoTest, ANotaEALinhaDoComplementoFicamJuntasOuNenhuma)
{
    const int parada = GetParam();
    const QString pasta = amb.pasta.path();
    const QString avisosDaOutra = m_avisos.path() + QStringLiteral("/avisos");
    ProcessSignal pronta, gravar;
    // A outra estação: o arquivo do complemento aberto antes da parada.
    const pid_t outra = forkProcess();
    if (outra == 0) {
        sendNoticesTo(avisosDaOutra);
        platform::db::Session sessao;
        platform::db::Table comp(&sessao);
        comp.setDatabaseName(pasta);
        comp.setTableName(m_arquivoComplemento);
        if (!comp.open())
            ::_exit(3);
        pronta.give();
        if (!gravar.await())
            ::_exit(4);
        if (!comp.append() || !comp.field(QStringLiteral("ID")).setValue(9000)
            || !comp.field(QStringLiteral("Nota")).setValue(QStringLiteral("999")))
            ::_exit(5);
        ::_exit(comp.post() ? 0 : 6);
    }
    ASSERT_TRUE(pronta.await());
    const pid_t nota = forkProcess();
    if (nota == 0) {
        Estacao e(pasta, amb.codigo);
        if (!e.ok)
            ::_exit(3);
        platform::db::Table &livro = e.dm2->Saidas;
        platform::db::Table &comp = e.dm3->TbNFRf;
        if (!livro.open())
            ::_exit(3);
        e.dm3->DefinirLivro(comp, livro);
        if (!livro.insert())
            ::_exit(4);
        for (const auto &[campo, valor] : {std::pair{"Dia / Mês", "10/03"}, std::pair{"Espécie", "NF"},
                                           std::pair{"Série", "01"}, std::pair{"Nota", "700"},
                                           std::pair{"CGCCPF", "11.222.333/0001-44"}})
            if (!livro.field(QString::fromUtf8(campo)).setValue(QString::fromUtf8(valor)))
                ::_exit(4);
        if (!comp.open()
            || !comp.setMasterSource(&livro, regras::CamposMestreComplemento(), regras::CamposDetalheComplemento())
            || !comp.insert() || !comp.field(QStringLiteral("NotaRef")).setValue(QStringLiteral("77")) || !comp.post())
            ::_exit(5);
        if (parada == 0)
            livro.events().afterPost = [](platform::db::Dataset &) -> platform::Status { ::_exit(kStoppedExitCode); };
        else
            stopAfterCommit(parada);
        ::_exit(livro.post() ? 0 : 1);
    }
    const int saida = childExitStatus(nota);
    ASSERT_TRUE(saida == kStoppedExitCode || saida == 0) << saida;
    gravar.give();
    ASSERT_EQ(childExitStatus(outra), 0);

    // A nota gravada tem a sua linha, com a chave dela; sem a nota, nenhuma linha com
    // chave de nota; a linha da outra estação fica.
    QString idDaNota;
    int notas = 0;
    for (const auto &[id, n] : linhas(m_arquivoLivro))
        if (n == QStringLiteral("700")) {
            ++notas;
            idDaNota = id;
        }
    int daNota = 0, provisorias = 0, outras = 0, daOutra = 0;
    for (const auto &[id, n] : linhas(m_arquivoComplemento)) {
        if (n == QStringLiteral("999"))
            ++daOutra;
        else if (id.isEmpty())
            ++provisorias;
        else if (id == idDaNota)
            ++daNota;
        else
            ++outras;
    }
    EXPECT_LE(notas, 1);
    EXPECT_EQ(daOutra, 1);
    EXPECT_EQ(outras, 0);
    if (notas == 1) {
        EXPECT_EQ(daNota, 1) << "a nota gravada ficou sem a sua linha";
        EXPECT_EQ(provisorias, 0) << "a linha ficou na chave provisória";
    }
    for (const QString &arquivo : {m_arquivoLivro, m_arquivoComplemento})
        EXPECT_EQ(integrityCheck(pasta + u'/' + arquivo), "ok") << arquivo.toStdString();
    if (saida == 0)
        EXPECT_EQ(notas, 1);
}

// Antes de a linha passar para a nota, e depois de cada um dos dois arquivos.
INSTANTIATE_TEST_SUITE_P(Paradas, ComplementoParadoTest, testing::Range(0, 3));

} // namespace
} // namespace fiscal::testes
