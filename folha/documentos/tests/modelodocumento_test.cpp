// Os documentos do escritório preenchidos: os coringas partidos entre trechos de
// formatação, os valores escapados, as famílias sem linha que ficam como estão, o
// modelo intacto, o .doc antigo e o arquivo que não é pacote recusados sem deixar
// cópia, e a janela que preenche e entrega a cópia a quem a abre.
#include "folha/documentos/coringasdocumento.h"
#include "folha/documentos/janelas/tfrmword.h"
#include "folha/documentos/modelodocumento.h"

#include "common/tabelas/camposfolha.h"
#include "platform/ui/tests/testapplication.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>

using namespace folha::documentos;
namespace cf = folha::campos;

namespace {

struct CasoXml {
    const char *nome;
    const char *xml;
    const char *esperado;
};

const char *const kDocx = "<w:document><w:body>";
const char *const kFim = "</w:body></w:document>";

std::string docx(const char *corpo) { return std::string(kDocx) + corpo + kFim; }

class SubstituirNoXmlTest : public testing::TestWithParam<CasoXml> {};

TEST_P(SubstituirNoXmlTest, TrocaComoOEditorMostra)
{
    const QList<Substituicao> subs = {{QStringLiteral("***E_RAZAOSOCIAL***"), QStringLiteral("PÃO & CIA <LTDA>")},
                                      {QStringLiteral("***F_NOME***"), QStringLiteral("JOSÉ")},
                                      {QStringLiteral("***F_CPF***"), QString()}};
    EXPECT_EQ(SubstituirNoXml(QByteArray(GetParam().xml), subs).toStdString(), std::string(GetParam().esperado));
}

const std::string kInteiro = docx("<w:p><w:r><w:t>Empresa ***E_RAZAOSOCIAL***.</w:t></w:r></w:p>");
const std::string kInteiroOk =
    docx("<w:p><w:r><w:t xml:space=\"preserve\">Empresa P\xC3\x83O &amp; CIA &lt;LTDA&gt;.</w:t></w:r></w:p>");
const std::string kPartido = docx("<w:p><w:r><w:t>Sr. ***F_</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
                                  "<w:t>NO</w:t></w:r><w:r><w:t>ME*** fim</w:t></w:r></w:p>");
const std::string kPartidoOk = docx("<w:p><w:r><w:t xml:space=\"preserve\">Sr. JOS\xC3\x89</w:t></w:r><w:r><w:rPr><w:b/>"
                                    "</w:rPr><w:t xml:space=\"preserve\"></w:t></w:r><w:r><w:t xml:space=\"preserve\">"
                                    " fim</w:t></w:r></w:p>");
const std::string kDuasVezes = docx("<w:p><w:r><w:t>***F_NOME*** e ***F_NOME***</w:t></w:r></w:p>");
const std::string kDuasVezesOk =
    docx("<w:p><w:r><w:t xml:space=\"preserve\">JOS\xC3\x89 e JOS\xC3\x89</w:t></w:r></w:p>");
// Um coringa não atravessa parágrafos nem entra nos códigos de campo.
const std::string kParagrafos = docx("<w:p><w:r><w:t>***F_</w:t></w:r></w:p><w:p><w:r><w:t>NOME***</w:t></w:r></w:p>"
                                     "<w:p><w:r><w:instrText>***F_NOME***</w:instrText></w:r></w:p>");
const std::string kVazio = docx("<w:p><w:r><w:t xml:space=\"preserve\">CPF: ***F_CPF***</w:t></w:r></w:p>");
const std::string kVazioOk = docx("<w:p><w:r><w:t xml:space=\"preserve\">CPF: </w:t></w:r></w:p>");
const char *const kOdt = "<office:text><text:p text:style-name=\"P1\">A ***E_<text:span text:style-name=\"T1\">"
                         "RAZAO</text:span>SOCIAL*** &amp; ***F_NOME***</text:p></office:text>";
const char *const kOdtOk = "<office:text><text:p text:style-name=\"P1\">A P\xC3\x83O &amp; CIA &lt;LTDA&gt;<text:span "
                           "text:style-name=\"T1\"></text:span> &amp; JOS\xC3\x89</text:p></office:text>";

INSTANTIATE_TEST_SUITE_P(
    Casos, SubstituirNoXmlTest,
    testing::Values(CasoXml{"ValorEscapadoNumSoTrecho", kInteiro.c_str(), kInteiroOk.c_str()},
                    CasoXml{"CoringaPartidoEmTresTrechos", kPartido.c_str(), kPartidoOk.c_str()},
                    CasoXml{"TodasAsOcorrencias", kDuasVezes.c_str(), kDuasVezesOk.c_str()},
                    CasoXml{"SemMudancaForaDoTextoDoParagrafo", kParagrafos.c_str(), kParagrafos.c_str()},
                    CasoXml{"CampoVazioTiraOCoringa", kVazio.c_str(), kVazioOk.c_str()},
                    CasoXml{"OdtComTrechoDeEstilo", kOdt, kOdtOk}),
    [](const auto &info) { return std::string(info.param.nome); });

/// Um pacote mínimo com as partes dadas (nome, conteúdo).
void gravarPacote(const QString &caminho, const std::vector<std::pair<const char *, QByteArray>> &partes)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    std::vector<QByteArray> guardados;
    guardados.reserve(partes.size());
    for (const auto &[nome, dados] : partes) {
        guardados.push_back(dados);
        zip_source_t *s = zip_source_buffer(z, guardados.back().constData(), guardados.back().size(), 0);
        ASSERT_GE(zip_file_add(z, nome, s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray lerParteDoPacote(const QString &caminho, const char *parte)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    zip_stat_t st;
    zip_stat_init(&st);
    QByteArray r;
    if (zip_stat(z, parte, 0, &st) == 0) {
        r.resize(static_cast<qsizetype>(st.size));
        zip_file_t *f = zip_fopen(z, parte, 0);
        zip_fread(f, r.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(z);
    return r;
}

QByteArray hashDe(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

folha::formularios::Registro registro(std::initializer_list<std::pair<QString, QString>> valores)
{
    folha::formularios::Registro r;
    for (const auto &[k, v] : valores)
        r.valores.insert(k, v);
    return r;
}

FontesDocumento fontesSemSocio()
{
    FontesDocumento f;
    f.empresa = registro({{cf::Codigo, QStringLiteral("0001")},
                          {cf::Razao_Social, QStringLiteral("PADARIA MODELO LTDA")},
                          {cf::CGC_MF, QStringLiteral("12345678000195")}});
    f.funcionario = registro({{cf::Codigo_do_funcionario, QStringLiteral("0007")},
                              {cf::Nome, QStringLiteral("MARIA SOUZA")},
                              {cf::CPF, QStringLiteral("12345678909")},
                              {cf::Data_de_admissao, QStringLiteral("10/07/2010")}});
    return f;
}

const QByteArray kCorpoModelo = "<?xml version=\"1.0\"?><w:document xmlns:w=\"x\"><w:body><w:p><w:r><w:t>"
                                "***E_RAZAOSOCIAL*** CNPJ ***E_CNPJ*** - ***F_NOME*** CPF ***F_CPF*** desde "
                                "***F_DTADMISSAO*** s\xC3\xB3" "cio ***S_NOME***</w:t></w:r></w:p></w:body></w:document>";

TEST(PreencherModelo, CopiaPreenchidaEModeloIntacto)
{
    QTemporaryDir dir;
    const QString modelo = dir.filePath(QStringLiteral("contrato.docx"));
    gravarPacote(modelo, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", kCorpoModelo}});
    const QByteArray antes = hashDe(modelo);
    const QString copia = CaminhoCopia(modelo, dir.path(), QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)));
    EXPECT_EQ(QFileInfo(copia).fileName(), QStringLiteral("contrato_20240305_090807.docx"));

    ASSERT_TRUE(PreencherModelo(modelo, copia, SubstituicoesDasFontes(fontesSemSocio())).ok());
    EXPECT_EQ(hashDe(modelo), antes);
    const QString texto = QString::fromUtf8(lerParteDoPacote(copia, "word/document.xml"));
    // O CPF do funcionário sai só com os algarismos; sem sócio, o coringa dele fica.
    EXPECT_TRUE(texto.contains(QStringLiteral("PADARIA MODELO LTDA CNPJ 12345678000195 - MARIA SOUZA CPF 12345678909 "
                                              "desde 10/07/2010 sócio ***S_NOME***")))
        << texto.toStdString();
    EXPECT_EQ(lerParteDoPacote(copia, "[Content_Types].xml"), QByteArray("<Types/>"));

    // Gravar sobre o modelo é recusado e o modelo não muda.
    const auto sobre = PreencherModelo(modelo, modelo, SubstituicoesDasFontes(fontesSemSocio()));
    EXPECT_FALSE(sobre.ok());
    EXPECT_EQ(hashDe(modelo), antes);
}

TEST(PreencherModelo, RecusaSemDeixarCopia)
{
    QTemporaryDir dir;
    struct Caso {
        const char *arquivo;
        QByteArray conteudo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"antigo.doc", "\xD0\xCF\x11\xE0", QStringLiteral("formato antigo (.doc)")},
        {"planilha.xlsx", "PK", QStringLiteral("Escolha um documento .docx ou .odt.")},
        {"quebrado.docx", "isto não é um pacote", QStringLiteral("não é um documento .docx ou .odt válido")},
    };
    for (const Caso &c : casos) {
        const QString modelo = dir.filePath(QString::fromLatin1(c.arquivo));
        QFile f(modelo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        const QString copia = dir.filePath(QStringLiteral("saida_") + QString::fromLatin1(c.arquivo));
        const auto r = PreencherModelo(modelo, copia, {});
        ASSERT_FALSE(r.ok()) << c.arquivo;
        EXPECT_TRUE(r.error().message.contains(c.mensagem)) << r.error().message.toStdString();
        EXPECT_FALSE(QFile::exists(copia)) << c.arquivo;
    }
}

/// Muda, nos dois cabeçalhos da parte `nome` (o local e o do diretório central), o
/// tamanho descomprimido que o pacote declara.
void declararTamanho(const QString &caminho, const QByteArray &nome, quint32 tamanho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray z = f.readAll();
    const auto u16 = [&z](qsizetype i) { return quint16(quint8(z[i])) | quint16(quint8(z[i + 1])) << 8; };
    const auto gravar32 = [&z, tamanho](qsizetype i) {
        for (int b = 0; b < 4; ++b)
            z[i + b] = char((tamanho >> (8 * b)) & 0xFF);
    };
    int mudados = 0;
    // Cabeçalho local: nome em 30, tamanho do nome em 26, tamanho descomprimido em 22.
    for (qsizetype i = z.indexOf("PK\x03\x04"); i >= 0; i = z.indexOf("PK\x03\x04", i + 4))
        if (z.mid(i + 30, u16(i + 26)) == nome) {
            gravar32(i + 22);
            ++mudados;
        }
    // Diretório central: nome em 46, tamanho do nome em 28, tamanho descomprimido em 24.
    for (qsizetype i = z.indexOf("PK\x01\x02"); i >= 0; i = z.indexOf("PK\x01\x02", i + 4))
        if (z.mid(i + 46, u16(i + 28)) == nome) {
            gravar32(i + 24);
            ++mudados;
        }
    ASSERT_EQ(mudados, 2);
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(z), z.size());
}

QByteArray documentoDe(qsizetype tamanhoTexto, char letra)
{
    return QByteArray("<w:document><w:body><w:p><w:r><w:t>") + QByteArray(tamanhoTexto, letra)
           + "</w:t></w:r></w:p></w:body></w:document>";
}

// Pacotes feitos para esgotar a memória ou o tempo: recusados com a mensagem, sem
// cópia e sem travar o programa.
TEST(PreencherModelo, RecusaPacotesForaDosLimites)
{
    QTemporaryDir dir;
    struct Caso {
        const char *nome;
        std::function<void(const QString &)> montar;
        const char *mensagem;
    };
    const Caso casos[] = {
        // Umas centenas de bytes que se dizem 4 GB.
        {"tamanho declarado enorme",
         [](const QString &m) {
             gravarPacote(m, {{"word/document.xml", documentoDe(10, 'a')}});
             declararTamanho(m, "word/document.xml", 0xFFFFFFF0u);
         },
         "O texto do documento é grande demais (4095 MB); o limite é 64 MB."},
        // Poucos KB que se expandem em MB: a bomba de compressão.
        {"compressão de bomba",
         [](const QString &m) { gravarPacote(m, {{"word/document.xml", documentoDe(3 * 1024 * 1024, ' ')}}); },
         "cresce mais de 100 vezes ao descomprimir"},
        // O texto que sai é maior do que o declarado.
        {"maior que o declarado",
         [](const QString &m) {
             gravarPacote(m, {{"word/document.xml", documentoDe(4000, 'x')}});
             declararTamanho(m, "word/document.xml", 100);
         },
         "Não foi possível ler o documento"},
        {"menor que o declarado",
         [](const QString &m) {
             gravarPacote(m, {{"word/document.xml", documentoDe(4000, 'x')}});
             declararTamanho(m, "word/document.xml", 8000);
         },
         "Não foi possível ler o documento"},
        {"partes demais",
         [](const QString &m) {
             int erro = 0;
             zip_t *z = zip_open(QFile::encodeName(m).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
             ASSERT_NE(z, nullptr);
             static const QByteArray kTexto = documentoDe(1, 'a');
             zip_source_t *s = zip_source_buffer(z, kTexto.constData(), kTexto.size(), 0);
             ASSERT_GE(zip_file_add(z, "word/document.xml", s, 0), 0);
             // Partes vazias, guardadas sem compressão: o pacote fica pequeno e rápido de montar.
             for (unsigned i = 0; i < LimitesModelo::partes; ++i) {
                 const QByteArray nome = "media/p" + QByteArray::number(i);
                 const zip_int64_t k = zip_file_add(z, nome.constData(), zip_source_buffer(z, nullptr, 0, 0), 0);
                 ASSERT_GE(k, 0);
                 ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(k), ZIP_CM_STORE, 0), 0);
             }
             ASSERT_EQ(zip_close(z), 0);
         },
         "O documento tem partes demais (10001); um modelo pode ter até 10000."},
    };
    for (const Caso &c : casos) {
        const QString modelo = dir.filePath(QString::fromUtf8(c.nome) + QStringLiteral(".docx"));
        c.montar(modelo);
        const QString copia = dir.filePath(QStringLiteral("copia.docx"));
        const auto r = PreencherModelo(modelo, copia, SubstituicoesDasFontes(fontesSemSocio()));
        ASSERT_FALSE(r.ok()) << c.nome;
        EXPECT_TRUE(r.error().message.contains(QString::fromUtf8(c.mensagem)))
            << c.nome << ": " << r.error().message.toStdString();
        EXPECT_FALSE(QFile::exists(copia)) << c.nome;
    }
}

// Um parágrafo com dezenas de milhares de coringas, cada um partido em três trechos:
// todos trocados (em tempo proporcional ao tamanho do parágrafo).
TEST(SubstituirNoXml, ParagrafoComMilharesDeTrechos)
{
    constexpr int kCoringas = 20000;
    QByteArray xml = "<w:document><w:body><w:p>";
    QByteArray esperado = xml;
    for (int i = 0; i < kCoringas; ++i) {
        xml += "<w:r><w:t>***F_</w:t></w:r><w:r><w:t>NO</w:t></w:r><w:r><w:t>ME***</w:t></w:r>";
        esperado += "<w:r><w:t xml:space=\"preserve\">Z</w:t></w:r><w:r><w:t xml:space=\"preserve\"></w:t></w:r>"
                    "<w:r><w:t xml:space=\"preserve\"></w:t></w:r>";
    }
    xml += "</w:p></w:body></w:document>";
    esperado += "</w:p></w:body></w:document>";
    const QByteArray r = SubstituirNoXml(xml, {{QStringLiteral("***F_NOME***"), QStringLiteral("Z")},
                                               {QStringLiteral("***F_CPF***"), QStringLiteral("1")}});
    EXPECT_TRUE(r == esperado) << r.left(300).toStdString();
}

TEST(PreencherModelo, OdtGuardaOMimetypeEOTexto)
{
    QTemporaryDir dir;
    const QString modelo = dir.filePath(QStringLiteral("aviso.odt"));
    gravarPacote(modelo, {{"mimetype", "application/vnd.oasis.opendocument.text"},
                          {"content.xml", "<office:document-content><office:body><office:text><text:p>Prezado(a) "
                                          "***F_NOME***</text:p></office:text></office:body></office:document-content>"}});
    const QString copia = dir.filePath(QStringLiteral("aviso_preenchido.odt"));
    ASSERT_TRUE(PreencherModelo(modelo, copia, SubstituicoesDasFontes(fontesSemSocio())).ok());
    EXPECT_TRUE(lerParteDoPacote(copia, "content.xml").contains("Prezado(a) MARIA SOUZA"));
    EXPECT_EQ(lerParteDoPacote(copia, "mimetype"), QByteArray("application/vnd.oasis.opendocument.text"));
}

TEST(Coringas, AjudaListaTodosNaOrdemDaJanela)
{
    const QStringList l = LinhasAjudaCoringas();
    EXPECT_EQ(l.at(0), QStringLiteral("FUNCIONAMENTO:"));
    EXPECT_EQ(l.at(7), QStringLiteral("***E_CNPJ*** = CNPJ"));
    EXPECT_EQ(l.at(8), QStringLiteral("***E_CEI*** = CEI"));
    EXPECT_EQ(l.at(9), QStringLiteral("***E_RAZAOSOCIAL*** = Razão Social da Empresa"));
    EXPECT_EQ(l.at(10), QStringLiteral("***E_NOME_FANTASIA*** = Nome Fantasia"));
    EXPECT_TRUE(l.contains(QStringLiteral("CADASTRO DO SÓCIO:")));
    EXPECT_EQ(l.at(l.indexOf(QStringLiteral("CADASTRO DO SÓCIO:")) - 3), QString());
    EXPECT_EQ(l.last(), QString());
    EXPECT_EQ(l.at(l.size() - 2), QStringLiteral("***F_PIS*** = PIS"));
    int coringas = 0;
    for (const QString &s : l)
        coringas += s.startsWith(QStringLiteral("***")) ? 1 : 0;
    EXPECT_EQ(coringas, static_cast<int>(Coringas().size()));
    EXPECT_EQ(Coringas().size(), 56u);
}

TEST(TFrmWord, ExecutarPreencheEEntregaACopia)
{
    QTemporaryDir dir;
    const QString modelo = dir.filePath(QStringLiteral("carta.docx"));
    gravarPacote(modelo, {{"word/document.xml", kCorpoModelo}});
    folha::janelas::ContextoDocumentos c;
    c.lerFontes = [] { return fontesSemSocio(); };
    QString aberto;
    QStringList mensagens;
    c.abrirDocumento = [&](const QString &p) {
        aberto = p;
        return true;
    };
    c.mensagem = [&](const QString &m) { mensagens << m; };
    c.pastaCopias = dir.filePath(QStringLiteral("copias"));
    c.agora = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)); };
    folha::janelas::TFrmWord janela(c);

    janela.BttnExecutar->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.at(0), QStringLiteral("Informe o caminho para o documento."));
    EXPECT_TRUE(aberto.isEmpty());

    janela.EdtDocumento->setText(modelo);
    janela.BttnExecutar->click();
    EXPECT_EQ(mensagens.size(), 1);
    EXPECT_EQ(aberto, dir.filePath(QStringLiteral("copias/carta_20240305_090807.docx")));
    EXPECT_EQ(janela.ProgressBar1->value(), 100);
    EXPECT_TRUE(lerParteDoPacote(aberto, "word/document.xml").contains("MARIA SOUZA"));

    // Uma nova execução recusada não fica com a barra da anterior.
    janela.EdtDocumento->clear();
    janela.BttnExecutar->click();
    EXPECT_EQ(mensagens.size(), 2);
    EXPECT_EQ(janela.ProgressBar1->value(), 0);

    // O editor que não abre: a mensagem diz onde ficou a cópia.
    c.abrirDocumento = [](const QString &) { return false; };
    c.agora = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 9, 0)); };
    const auto r = folha::janelas::PreencherEAbrir(c, modelo);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.startsWith(QStringLiteral("Erro ao abrir o editor de textos.")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("copias/carta_20240305_090900.docx"))));
}

TEST(TFrmWord_Ajuda, MostraOsCoringas)
{
    folha::janelas::TFrmWord_Ajuda ajuda;
    EXPECT_EQ(ajuda.windowTitle(), QStringLiteral("CORINGAS"));
    auto *memo = ajuda.findChild<QPlainTextEdit *>();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("***F_HORARIO_ALMOCO_A*** = Fim do horário de Almoço")));
}

} // namespace
