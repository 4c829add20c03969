#include "fiscal/pesquisas/pesquisasql.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"

namespace fiscal::pesquisas {

namespace {

const DefinicaoPesquisa &definicaoMunicipio()
{
    static const DefinicaoPesquisa d{QStringLiteral("Pesquisa de Código de Município"),
                                     QStringLiteral("Informe o nome do municipio para pesquisa"),
                                     {{fiscal::campos::CoMunicipio, QStringLiteral("Código")}, {fiscal::campos::NoMunicipio, QStringLiteral("Município")}},
                                     fiscal::campos::CoMunicipio,
                                     fiscal::campos::NoMunicipio,
                                     true,
                                     true};
    return d;
}

const DefinicaoPesquisa &definicaoPais()
{
    static const DefinicaoPesquisa d{QStringLiteral("Pesquisa de Código de País"),
                                     QStringLiteral("Informe o nome do municipio para pesquisa"),
                                     {{QStringLiteral("CoPais"), QStringLiteral("Código")}, {QStringLiteral("NoPais"), QStringLiteral("País")}},
                                     QStringLiteral("CoPais"),
                                     QStringLiteral("NoPais"),
                                     true,
                                     true};
    return d;
}

const DefinicaoPesquisa &definicaoNatureza()
{
    static const DefinicaoPesquisa d{QStringLiteral("Pesquisar Cadastro de Natureza da Operação"),
                                     QStringLiteral("Informe a natureza para pesquisa"),
                                     {{fiscal::campos::Cod_Nat, QStringLiteral("Código")}, {fiscal::campos::Descr_Nat, QStringLiteral("Natureza da Operação")}},
                                     fiscal::campos::Cod_Nat,
                                     {},
                                     false,
                                     false};
    return d;
}

const DefinicaoPesquisa &definicaoInformacoes()
{
    static const DefinicaoPesquisa d{QStringLiteral("Pesquisa no Cadastro de Informações Complementares de NFs"),
                                     QStringLiteral("Informe a 1ª linha para pesquisa"),
                                     {{fiscal::campos::Cod_Inf, QStringLiteral("Código")},
                                      {fiscal::campos::Txt1, QStringLiteral("Informação Complementar - Linha 1")},
                                      {fiscal::campos::Txt2, QStringLiteral("Informação Complementar - Linha 2")},
                                      {fiscal::campos::Txt3, QStringLiteral("Informação Complementar - Linha 3")}},
                                     fiscal::campos::Cod_Inf,
                                     {},
                                     false,
                                     false};
    return d;
}

} // namespace

const DefinicaoPesquisa &Definicao(TipoPesquisa tipo)
{
    switch (tipo) {
    case TipoPesquisa::Municipio: return definicaoMunicipio();
    case TipoPesquisa::Pais: return definicaoPais();
    case TipoPesquisa::NaturezaOperacao: return definicaoNatureza();
    case TipoPesquisa::InformacoesComplementares: return definicaoInformacoes();
    }
    return definicaoMunicipio();
}

QString PadraoContem(const QString &texto)
{
    QString padrao = QStringLiteral("%");
    for (const QChar c : texto.toUpper()) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            padrao += QLatin1Char('\\');
        padrao += c;
    }
    padrao += QLatin1Char('%');
    return padrao;
}

platform::Result<ConsultaPesquisa> MontarPesquisa(TipoPesquisa tipo, const QString &texto, const LocalPesquisa &local)
{
    // Uma só condição por coluna, com o padrão como parâmetro e "\" como escape.
    const auto contem = [](const char *campo) -> QString {
        return QStringLiteral("(UPPER(") + QString::fromUtf8(campo) + QStringLiteral(") LIKE :Padrao ESCAPE '\\')");
    };
    ConsultaPesquisa c;
    c.padrao = PadraoContem(texto);
    switch (tipo) {
    case TipoPesquisa::Municipio:
        c.pasta = local.pastaDados;
        c.sql = QStringLiteral("SELECT NoMunicipio, CoMunicipio FROM MUNIC.DB WHERE ") + contem(fiscal::campos::NoMunicipio) +
                QStringLiteral(" ORDER BY NoMunicipio");
        return c;
    case TipoPesquisa::Pais:
        c.pasta = local.pastaDados;
        c.sql = QStringLiteral("SELECT NoPais, CoPais FROM PAISES.DB WHERE ") + contem("NoPais") +
                QStringLiteral(" ORDER BY NoPais");
        return c;
    case TipoPesquisa::NaturezaOperacao:
    case TipoPesquisa::InformacoesComplementares: {
        // As naturezas e os textos são de cada empresa: os modelos da pasta de dados
        // ficam sempre vazios.
        if (local.codigoEmpresa.isEmpty())
            return platform::makeError(QStringLiteral("Nenhuma empresa escolhida para a pesquisa."));
        const bool natureza = tipo == TipoPesquisa::NaturezaOperacao;
        auto arquivo = tabelas::NomeArquivoEmpresa(natureza ? QStringLiteral("NATZ") : QStringLiteral("INFC"),
                                                   local.codigoEmpresa);
        if (!arquivo)
            return arquivo.error();
        c.pasta = local.pastaExercicio;
        if (natureza)
            c.sql = QStringLiteral("SELECT * FROM ") + *arquivo + QStringLiteral(" WHERE ") + contem(fiscal::campos::Descr_Nat) +
                    QStringLiteral(" ORDER BY Descr_Nat");
        else
            c.sql = QStringLiteral("SELECT * FROM ") + *arquivo + QStringLiteral(" WHERE ") + contem(fiscal::campos::Txt1) +
                    QStringLiteral(" OR ") + contem(fiscal::campos::Txt2) + QStringLiteral(" OR ") + contem(fiscal::campos::Txt3) +
                    QStringLiteral(" ORDER BY Txt1");
        return c;
    }
    }
    return platform::makeError(QStringLiteral("Pesquisa desconhecida."));
}

platform::Status AbrirPesquisa(platform::db::Query &consulta, const ConsultaPesquisa &pesquisa)
{
    consulta.close();
    consulta.setDatabaseName(pesquisa.pasta);
    consulta.setSql(pesquisa.sql);
    consulta.clearParams();
    consulta.setParam(QStringLiteral("Padrao"), pesquisa.padrao);
    return consulta.open();
}

} // namespace fiscal::pesquisas
