// A exportação do SINTEGRA de uma empresa.
#include "fiscal/declaracoes/exportacaosintegra.h"

#include "fiscal/declaracoes/tabelassintegra.h"
#include "platform/settings/paths.h"

#include <QSaveFile>

namespace fiscal::declaracoes {

namespace {

QDate dataDigitada(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString MensagemErroExportacao(const platform::Error &erro)
{
    // Um item que não se monta pararia o arquivo no meio: sem ele (e sem os que
    // viriam depois, sem a numeração dos itens) o arquivo iria incompleto à Secretaria.
    // A mensagem diz a nota, e o arquivo não é gravado.
    if (erro.code == kErroItemNota)
        return erro.message + QStringLiteral("\r\rO arquivo não foi gravado.");
    // O arquivo ou a tabela do erro aparece como o escritório o conhece (C:\...), não
    // como fica nesta máquina.
    platform::Error mostrado = erro;
    if (const auto windows = platform::settings::Paths::windowsPath(erro.context))
        mostrado.context = *windows;
    return QStringLiteral("Erro na exportação.\rMensagem de erro para suporte: ") + mostrado.text();
}

platform::Result<OpcoesSintegra> ConferirPedidoSintegra(const PedidoSintegra &p)
{
    OpcoesSintegra o = p.opcoes;
    o.inicio = dataDigitada(p.dataInicial);
    if (!o.inicio.isValid())
        return platform::makeError(QStringLiteral("Data Inicial inválida!"), {}, 1);
    o.fim = dataDigitada(p.dataFinal);
    if (!o.fim.isValid())
        return platform::makeError(QStringLiteral("Data Final inválida!"), {}, 2);
    if (QString::number(o.inicio.year()) != p.exercicio)
        return platform::makeError(QStringLiteral("Data inicial pertence a exercício diferente."), {}, 1);
    if (QString::number(o.fim.year()) != p.exercicio)
        return platform::makeError(QStringLiteral("Data final pertence a exercício diferente."), {}, 2);
    o.ufArquivo = p.ufEmpresa;
    if (o.interestaduais) {
        const QString uf = p.ufInformada.trimmed().toUpper();
        if (uf.size() == 2) {
            if (!UfValida(uf))
                return platform::makeError(QStringLiteral("Sigla de estado desconhecida: %1.").arg(uf));
            o.ufArquivo = uf;
        }
    }
    return o;
}

platform::Result<ArquivoSintegra> ExportarSintegra(const OrigemSintegra &origem, const OpcoesSintegra &opcoes)
{
    auto dados = LerDadosSintegra(origem, opcoes);
    if (!dados)
        return dados.error();
    auto arquivo = MontarSintegra(std::make_shared<const DadosSintegra>(std::move(*dados)), opcoes);
    if (!arquivo)
        return arquivo;
    // Os registros ficam nas tabelas de preparação até a exportação seguinte. Sem elas
    // o arquivo ainda se grava: a falha vai com os avisos.
    if (const platform::Status s = GuardarTabelasSintegra(*origem.sessao, origem.pastaDados, *arquivo); !s)
        arquivo->avisos << QStringLiteral("As tabelas de preparação do Sintegra não foram gravadas: ") + s.error().text();
    return arquivo;
}

platform::Result<QByteArray> ExportarNFPaulista(const OrigemSintegra &origem, const OpcoesSintegra &opcoes)
{
    auto dados = LerDadosSintegra(origem, opcoes);
    if (!dados)
        return dados.error();
    return MontarNFPaulista(*dados, opcoes);
}

platform::Status GravarArquivoDeclaracao(const QString &caminho, const QByteArray &conteudo)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return platform::makeError(arquivo.errorString(), caminho);
    if (arquivo.write(conteudo) != conteudo.size()) {
        arquivo.cancelWriting();
        return platform::makeError(arquivo.errorString(), caminho);
    }
    if (!arquivo.commit())
        return platform::makeError(arquivo.errorString(), caminho);
    return {};
}

} // namespace fiscal::declaracoes
