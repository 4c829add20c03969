// Regras do cadastro de empresas da folha.
#include "folha/cadastros/regrasempresafolha.h"

#include "common/regras/telefone.h"
#include "common/regras/verificacnpjcpf.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/table.h"

#include <QRegularExpression>

namespace folha::cadastros {

namespace cf = folha::campos;
using platform::db::Dataset;

QString FiltroEmpresasAtivas()
{
    return QLatin1Char('[') + cf::EmpresaInativa + QStringLiteral("]<>'S'");
}

platform::Status LigarFiltroEmpresasAtivas(Dataset &empresas)
{
    if (platform::Status s = empresas.setFiltered(false); !s)
        return s;
    if (platform::Status s = empresas.setFilter(FiltroEmpresasAtivas()); !s)
        return s;
    return empresas.setFiltered(true);
}

platform::Status DesligarFiltroEmpresas(Dataset &empresas)
{
    return empresas.setFiltered(false);
}

platform::Status ReporFiltroEmpresasAtivas(Dataset &empresas, bool filtrar)
{
    if (!filtrar || !empresas.isActive())
        return {};
    const QString ativasFalso = QLatin1Char('[') + cf::EmpresaInativa + QStringLiteral("]=False");
    if (empresas.filter() == ativasFalso || (empresas.filter() == FiltroEmpresasAtivas() && empresas.isFiltered()))
        return {};
    const QString codigo = empresas.isEmpty() ? QString() : empresas.field(cf::Codigo).asString();
    if (platform::Status s = LigarFiltroEmpresasAtivas(empresas); !s)
        return s;
    if (!codigo.isEmpty()) {
        const auto achou = empresas.locate(cf::Codigo, {codigo});
        if (!achou)
            return achou.error();
    }
    return {};
}

QString MensagemCodigoTamanho()
{
    return QStringLiteral("       Este código deve ter 4 caracteres.       ");
}

QString MensagemCodigoExistente()
{
    return QStringLiteral("       Código já existente.       ");
}

platform::Result<SituacaoCodigoFolha> ConferirCodigoEmpresa(const QString &codigo, Dataset &codigos, bool incluindo)
{
    if (codigo.size() != 4)
        return SituacaoCodigoFolha::Tamanho;
    codigos.close();
    if (platform::Status s = codigos.open(); !s)
        return s.error();
    if (!incluindo)
        return SituacaoCodigoFolha::Valido;
    const auto achou = codigos.locate(cf::Codigo, {codigo});
    if (!achou)
        return achou.error();
    return *achou ? SituacaoCodigoFolha::Repetido : SituacaoCodigoFolha::Valido;
}

QString TextoComVirgulaNoFim(const QString &texto)
{
    return texto + QLatin1Char(',');
}

platform::Result<QString> CodigoMunicipioPorNome(Dataset &municipios, const QString &nome)
{
    if (nome.trimmed().isEmpty() || !municipios.isActive())
        return QString();
    platform::db::LocateOptions semCaixa;
    semCaixa.caseInsensitive = true;
    const auto achou = municipios.locate(cf::NoMunicipio, {nome}, semCaixa);
    if (!achou)
        return achou.error();
    return *achou ? municipios.field(cf::CoMunicipio).asString() : QString();
}

QString RecusaTelefone(const QString &telefone)
{
    if (comum::TelefoneAceito(telefone))
        return {};
    return QStringLiteral("Telefone \"%1\" inválido: informe o DDD e o número, com 10 ou 11 algarismos.\r"
                          "Exemplos: (11) 3333-4444, 011 3333-4444, 11 93333-4444.")
        .arg(telefone.trimmed());
}

bool ReferenciaValida(const QString &referencia)
{
    static const QRegularExpression numero(QStringLiteral(R"(^\s*[+-]?(\d+(,\d*)?|,\d+)([eE][+-]?\d+)?\s*$)"));
    return numero.match(referencia).hasMatch();
}

QString RecusaInscricaoEmpresa(const QString &inscricao)
{
    if (inscricao.trimmed().isEmpty())
        return {};
    comum::TVerificaCnpjCpf verifica(inscricao);
    if (verifica.Verifica())
        return {};
    int algarismos = 0;
    for (QChar c : inscricao)
        algarismos += c.isDigit() ? 1 : 0;
    return (algarismos == 11 ? QStringLiteral("Cpf/Mf ") : QStringLiteral("Cnpj/Mf ")) + inscricao.trimmed()
           + QStringLiteral(" inválido!");
}

platform::Result<ResultadoExameReferencia> ExaminarReferencias(const std::vector<ItensExame> &tabelas,
                                                               const std::function<QDateTime()> &agora)
{
    const QString fimLinha = QStringLiteral("\r\n");
    const auto carimbo = [&agora]() -> QString {
        const QDateTime t = agora();
        return t.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ") + t.toString(QStringLiteral("hh:mm:ss"))
               + QStringLiteral(" hs.");
    };
    ResultadoExameReferencia r;
    r.texto = QStringLiteral("Exame iniciado em ") + carimbo() + fimLinha + fimLinha;
    for (const ItensExame &t : tabelas) {
        Dataset &d = *t.itens;
        if (!d.isActive())
            return platform::makeError(QStringLiteral("A tabela não está aberta: o campo referência não foi examinado."),
                                       t.prefixo);
        if (platform::Status s = d.first(); !s)
            return s.error();
        while (!d.eof()) {
            const QString referencia = d.field(cf::Referencia).asString();
            if (!ReferenciaValida(referencia)) {
                ++r.erros;
                r.texto += t.prefixo + d.field(cf::Codigo_do_funcionario_SemAcento).asString() + QStringLiteral(" - Competência: ")
                           + d.field(cf::Competencia_SemAcento).asString() + QStringLiteral(" - Verba: ")
                           + d.field(cf::Codigo_da_verba_SemAcento).asString() + QLatin1Char(' ')
                           + d.field(cf::Descricao_da_verba).asString() + QStringLiteral(" - Referência com erro: ")
                           + referencia + fimLinha;
            }
            if (platform::Status s = d.next(); !s)
                return s.error();
        }
    }
    r.texto += fimLinha + QStringLiteral("Exame finalizado em ") + carimbo() + fimLinha;
    return r;
}

QString MensagemSemErroReferencia()
{
    return QStringLiteral("Não foi encontrado nenhum erro no campo referência.");
}

QString MensagemErrosReferenciaCopiados()
{
    return QStringLiteral("Os erros encontrados foram copiados para a área de transferência. \rPara acessá-los "
                          "pressione Ctrl+V no Bloco de notas");
}

QString PadraoLikeContem(const QString &texto)
{
    QString escapado;
    for (const QChar c : texto) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escapado += QLatin1Char('\\');
        escapado += c;
    }
    return QLatin1Char('%') + escapado + QLatin1Char('%');
}

platform::Status TodosSindicatos(platform::db::Query &consulta)
{
    consulta.close();
    consulta.clearParams();
    consulta.setSql(QStringLiteral("SELECT * FROM \"CADSIND.DB\""));
    return consulta.open();
}

platform::Status PesquisarSindicatos(platform::db::Query &consulta, const QString &nome)
{
    consulta.close();
    consulta.clearParams();
    consulta.setSql(QStringLiteral("SELECT * FROM \"CADSIND.DB\" WHERE ") + cf::Nome
                    + QStringLiteral(" LIKE :Padrao ESCAPE '\\'"));
    consulta.setParam(QStringLiteral("Padrao"), PadraoLikeContem(nome));
    return consulta.open();
}

platform::Status PesquisarCBO(platform::db::Query &consulta, const QString &atividade)
{
    consulta.close();
    consulta.clearParams();
    consulta.setSql(QStringLiteral("SELECT * FROM \"CBO.DB\" WHERE UPPER(") + cf::NoCbo
                    + QStringLiteral(") LIKE :Padrao ESCAPE '\\'"));
    consulta.setParam(QStringLiteral("Padrao"), PadraoLikeContem(atividade.toUpper()));
    return consulta.open();
}

QString MensagemInformeAtividade()
{
    return QStringLiteral("Informe a atividade a ser pesquisada.");
}

} // namespace folha::cadastros
