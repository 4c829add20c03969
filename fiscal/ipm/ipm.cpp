// O arquivo texto do IPM.
#include "fiscal/ipm/ipm.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/leituratabelas.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/plain/cp1252.h"
#include "platform/text/brformat.h"

namespace fiscal::ipm {

namespace C = fiscal::campos;
using declaracoes::TipoConv;

namespace {

// Os últimos `n` caracteres do texto (o texto todo quando é mais curto).
QString ultimos(const QString &texto, qsizetype n)
{
    return texto.size() > n ? texto.right(n) : texto;
}

QString limpo(QStringView texto, int largura)
{
    return ConvIPM(LimparTextoIPM(texto), TipoConv::A, largura);
}

QString algarismos(QStringView texto, int largura)
{
    return ConvIPM(declaracoes::SomenteNumero(texto), TipoConv::N, largura);
}

void acrescentarLinha(QByteArray &conteudo, const QString &linha)
{
    conteudo += QByteArray::fromStdString(platform::text::utf8ToCp1252Replacing(linha.toStdString()));
    conteudo += "\r\n";
}

} // namespace

QString ConvIPM(QStringView texto, TipoConv tipo, int largura, Currency valor)
{
    QString r = declaracoes::Conv(texto, tipo, largura, valor);
    r.truncate(largura);
    return r;
}

QString LimparTextoIPM(QStringView texto)
{
    return declaracoes::TirarCaracteresEspeciais(texto);
}

EmpresaIpm LerEmpresaIpm(platform::db::Dataset &empresas)
{
    EmpresaIpm e;
    e.codigo = empresas.field(C::Codigo).asString();
    e.inscricaoEstadual = empresas.field(C::Inscricao_Estadual).asString();
    e.cnpj = empresas.field(C::CGC_MF).asString();
    e.razaoSocial = empresas.field(C::Razao_Social).asString();
    e.endereco = empresas.field(C::Endereco).asString();
    e.numero = empresas.field(C::Numero).asString();
    e.complemento = empresas.field(C::Complemento).asString();
    e.cep = empresas.field(C::Cep).asString();
    e.telefone = empresas.field(C::Telefone).asString();
    e.fax = empresas.field(C::Fax).asString();
    e.correioEletronico = empresas.field(C::Correio_Eletronico).asString();
    e.contribuinteIcms = empresas.field(C::Contribuinte_do_ICMS).asBool();
    return e;
}

platform::Status ConferirEmpresaIpm(const EmpresaIpm &empresa)
{
    if (empresa.contribuinteIcms)
        return {};
    return platform::makeError(QStringLiteral("    Esta firma não é contribuinte do ICMS.\r      Verifique o cadastro "
                                              "de empresa.        "));
}

platform::Result<ArquivoIpm> MontarIpm(const QString &exercicio, const EmpresaIpm &e,
                                       const std::vector<SaidaIpm> &saidas)
{
    ArquivoIpm arquivo;
    acrescentarLinha(arquivo.conteudo, u"12" + ConvIPM(exercicio, TipoConv::N, 4));
    acrescentarLinha(arquivo.conteudo,
                     u"2" + algarismos(e.inscricaoEstadual, 8) + algarismos(e.cnpj, 14) + limpo(e.razaoSocial, 64) +
                         limpo(e.endereco, 40) + ConvIPM(e.numero, TipoConv::N, 7) + limpo(e.complemento, 20) +
                         limpo(e.cep, 8) + limpo(ultimos(e.telefone, 8), 8) + limpo(ultimos(e.fax, 8), 8) +
                         ConvIPM(e.correioEletronico, TipoConv::A, 35));
    for (const SaidaIpm &s : saidas) {
        if (s.uf != u"RJ")
            continue;
        // O leiaute não tem lugar para o sinal: uma nota negativa tiraria os algarismos
        // do lugar e diminuiria o total às escondidas.
        if (s.valorContabil < Currency())
            return platform::makeError(
                QStringLiteral("NF: %1 - Valor Contábil negativo (%2). O arquivo não foi gravado.")
                    .arg(s.nota, platform::text::BrFormat::number(s.valorContabil)));
        acrescentarLinha(arquivo.conteudo,
                         u"3" + algarismos(s.inscricaoEstadual, 8) + algarismos(s.cgccpf, 14) +
                             limpo(s.razaoSocial, 64) + ConvIPM(s.nota, TipoConv::N, 9) +
                             ConvIPM(s.data.isValid() ? s.data.toString(u"dd/MM/yyyy") : QString(), TipoConv::A, 10) +
                             ConvIPM({}, TipoConv::V, 12, s.valorContabil));
        arquivo.total += s.valorContabil;
        ++arquivo.notas;
    }
    return arquivo;
}

platform::Result<ArquivoIpm> ExportarIpm(platform::db::Session *sessao, const QString &pastaExercicio,
                                         const QString &exercicio, const EmpresaIpm &empresa)
{
    const auto nome = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Said"), empresa.codigo);
    if (!nome)
        return nome.error();
    platform::db::Table t(sessao);
    if (const auto s = t.setIndexName(QStringLiteral("DATA INDEX")); !s)
        return s.error();
    if (const auto s = declaracoes::AbrirTabelaFonte(t, pastaExercicio, *nome); !s)
        return s.error();
    std::vector<SaidaIpm> saidas;
    const auto lidas = declaracoes::PercorrerAteOFim(t, [&] {
        SaidaIpm s;
        s.uf = t.field(C::UF).asString();
        if (s.uf != u"RJ")
            return;
        s.inscricaoEstadual = t.field(C::Inscricao_Estadual).asString();
        s.cgccpf = t.field(C::CGCCPF).asString();
        s.razaoSocial = t.field(C::Razao_Social).asString();
        s.nota = t.field(C::Nota).asString();
        s.data = t.field(C::Data).asDate();
        s.valorContabil = t.field(C::Valor_Contabil).asCurrency();
        saidas.push_back(std::move(s));
    });
    if (!lidas)
        return lidas.error();
    return MontarIpm(exercicio, empresa, saidas);
}

QString MensagemFimIpm(const ArquivoIpm &arquivo)
{
    return QStringLiteral("Exportação realizada com sucesso.Valor total das NFs: ") +
           platform::text::BrFormat::format(arquivo.total, u"0.00");
}

} // namespace fiscal::ipm
