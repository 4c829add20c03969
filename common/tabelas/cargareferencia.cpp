// Leitura e carga das tabelas de referência entregues com os programas.
#include "common/tabelas/cargareferencia.h"

#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

namespace common::tabelas {

// Os arquivos comuns, gerados de common/tabelas/referencias na compilação.
extern const ArquivoEmbutido kReferenciasComuns[];
extern const std::size_t kReferenciasComunsQuantidade;

using platform::Result;
using platform::Status;

namespace {

const QString kColunaVersao = QStringLiteral("versao");

QString Contexto(const QString &origem, int linha)
{
    return origem + QStringLiteral(", linha ") + QString::number(linha);
}

// A chave de uma linha: os valores dos campos da chave, em maiúsculas, separados.
QString Chave(const QStringList &valores)
{
    return valores.join(QChar(0x1F)).toUpper();
}

QString ArquivoVersoes(const QString &caminhoTabela)
{
    return QDir(QFileInfo(caminhoTabela).absolutePath()).filePath(QString::fromUtf16(kArquivoVersoesReferencia));
}

QString ChaveVersao(const QString &caminhoTabela)
{
    return QStringLiteral("Versoes/") + QFileInfo(caminhoTabela).fileName().toUpper();
}

} // namespace

bool GravarValorReferencia(platform::db::Field &campo, platform::db::FieldKind tipo, const QString &valor)
{
    using platform::db::FieldKind;
    if (valor.isEmpty())
        return campo.clear();
    switch (tipo) {
    case FieldKind::Number:
    case FieldKind::Money: {
        bool ok = false;
        const double numero = valor.toDouble(&ok);  // ponto decimal, como o arquivo escreve
        return ok && campo.setAsFloat(numero);
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt: {
        bool ok = false;
        const qint64 numero = valor.toLongLong(&ok);
        return ok && campo.setAsInteger(numero);
    }
    case FieldKind::Logical:
        return campo.setAsBool(valor == u"S");
    default:
        return campo.setAsString(valor);
    }
}

Result<LinhasReferencia> LerLinhasReferencia(const QByteArray &texto, const QString &origem)
{
    LinhasReferencia r;
    r.origem = origem;
    const QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    bool cabecalho = false;
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas.at(i);
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        QStringList colunas = linha.split(QLatin1Char('\t'));
        if (!cabecalho) {
            if (colunas.value(0) != kColunaVersao)
                return platform::makeError(QStringLiteral("A primeira coluna do arquivo de referência deve ser \"versao\"."),
                                           Contexto(origem, i + 1));
            colunas.removeFirst();
            r.colunas = colunas;
            cabecalho = true;
            continue;
        }
        if (colunas.size() != r.colunas.size() + 1)
            return platform::makeError(QStringLiteral("Número de colunas diferente do cabeçalho no arquivo de referência."),
                                       Contexto(origem, i + 1));
        bool ok = false;
        const int versao = colunas.takeFirst().toInt(&ok);
        if (!ok || versao < 1)
            return platform::makeError(QStringLiteral("Versão inválida no arquivo de referência."), Contexto(origem, i + 1));
        r.versao = std::max(r.versao, versao);
        r.linhas.push_back({versao, colunas});
    }
    if (!cabecalho)
        return platform::makeError(QStringLiteral("O arquivo de referência não tem a linha dos nomes das colunas."), origem);
    return r;
}

Result<LinhasReferencia> LerReferenciaEmbutida(const ArquivoEmbutido *arquivos, std::size_t quantidade,
                                               const QString &nome)
{
    const ArquivoEmbutido *arquivo = ProcurarEmbutido(arquivos, quantidade, nome);
    if (!arquivo)
        return platform::makeError(QStringLiteral("Arquivo de referência não encontrado: ") + nome);
    return LerLinhasReferencia(arquivo->bytes(), nome);
}

Result<LinhasReferencia> ReferenciaComum(const QString &nome)
{
    return LerReferenciaEmbutida(kReferenciasComuns, kReferenciasComunsQuantidade, nome);
}

Result<int> CarregarReferencia(platform::db::Session &sessao, const QString &caminho, const LinhasReferencia &referencia)
{
    return CarregarReferencia(sessao, caminho, referencia, {});
}

Result<int> CarregarReferencia(platform::db::Session &sessao, const QString &caminho, const LinhasReferencia &referencia,
                               const QStringList &camposChave)
{
    const QFileInfo arquivo(caminho);
    platform::db::Table tabela(&sessao);
    tabela.setDatabaseName(arquivo.absolutePath());
    tabela.setTableName(arquivo.fileName());
    if (Status s = tabela.open(); !s)
        return s.error();
    const platform::db::TableDef &definicao = tabela.definition();
    const platform::db::IndexDef *primaria = definicao.primaryKey();
    if (!primaria && camposChave.isEmpty())
        return platform::makeError(QStringLiteral("A tabela não tem chave primária."), caminho);
    const QStringList chave = camposChave.isEmpty() ? primaria->fields : camposChave;

    // As colunas do arquivo que a tabela tem, e onde estão os campos da chave.
    struct Coluna {
        int noArquivo;
        platform::db::FieldDef campo;
    };
    std::vector<Coluna> colunas;
    for (int i = 0; i < referencia.colunas.size(); ++i)
        if (const platform::db::FieldDef *campo = definicao.field(referencia.colunas.at(i)))
            colunas.push_back({i, *campo});
    std::vector<int> colunasChave;
    for (const QString &campo : chave) {
        const int i = referencia.colunas.indexOf(campo, Qt::CaseInsensitive);
        if (i < 0)
            return platform::makeError(QStringLiteral("O arquivo de referência não traz o campo da chave: ") + campo,
                                       referencia.origem);
        colunasChave.push_back(i);
    }

    const bool vazia = tabela.recordCount() == 0;
    QSettings versoes(ArquivoVersoes(caminho), QSettings::IniFormat);
    const int carregada = vazia ? 0 : versoes.value(ChaveVersao(caminho), 0).toInt();
    if (!vazia && carregada >= referencia.versao)
        return 0;

    // As chaves que a tabela tem são lidas já com a escrita reservada: outra estação
    // que carregue ao mesmo tempo espera, e o que ela gravou conta como existente.
    int incluidas = 0;
    platform::db::Transaction transacao(tabela);
    if (!transacao.status())
        return transacao.status().error();
    QSet<QString> existentes;
    if (Status s = tabela.refresh(); !s)
        return s.error();
    tabela.disableControls();
    for (Status s = tabela.first(); !tabela.eof(); s = tabela.next()) {
        if (!s) {
            tabela.enableControls();
            return s.error();
        }
        QStringList valores;
        for (const QString &campo : chave)
            valores << tabela.field(campo).asString();
        existentes.insert(Chave(valores));
    }
    tabela.enableControls();
    for (const LinhasReferencia::Linha &linha : referencia.linhas) {
        if (linha.versao <= carregada)
            continue;
        QStringList valoresChave;
        for (int i : colunasChave)
            valoresChave << linha.valores.at(i);
        if (existentes.contains(Chave(valoresChave)))
            continue;
        if (Status s = tabela.append(); !s)
            return s.error();
        for (const Coluna &c : colunas)
            if (!GravarValorReferencia(tabela.field(c.campo.name), c.campo.kind, linha.valores.at(c.noArquivo))) {
                // Um texto que não é número não passa pelo campo: o erro é dito aqui, não
                // o último que a tabela guardou.
                platform::logFailure(tabela.cancel(), u"Carga de referência: cancelamento");
                return platform::makeError(
                    QStringLiteral("'%1' não é um valor válido para o campo %2.").arg(linha.valores.at(c.noArquivo), c.campo.name),
                    referencia.origem + QStringLiteral(", ") + valoresChave.join(QLatin1Char(' ')) + QStringLiteral(", campo ")
                        + c.campo.name);
            }
        if (Status s = tabela.post(); !s)
            return s.error();
        existentes.insert(Chave(valoresChave));
        ++incluidas;
    }
    if (Status s = transacao.commit(); !s)
        return s.error();
    versoes.setValue(ChaveVersao(caminho), referencia.versao);
    versoes.sync();
    if (versoes.status() != QSettings::NoError)
        return platform::makeError(QStringLiteral("Não foi possível registrar a versão das linhas de referência."),
                                   ArquivoVersoes(caminho));
    return incluidas;
}

} // namespace common::tabelas
