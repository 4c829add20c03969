// As tabelas de preparação do SINTEGRA.
#include "fiscal/declaracoes/tabelassintegra.h"

#include "common/tabelas/tabelasintermediarias.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "platform/plain/cp1252.h"

#include <array>
#include <string_view>

namespace fiscal::declaracoes {

namespace {

// As tabelas, na ordem em que a exportação as esvazia; a dos registros 54 é a quinta.
constexpr std::array<const char16_t *, 23> kTabelasPreparacao = {
    u"SINTEG10.DB", u"SINTEG11.DB", u"SINTEG50.DB", u"SINTEG51.DB", u"SINTEG54.DB", u"SINTEG74.DB",
    u"SINTEG75.DB", u"SINTG60M.DB", u"SINTG60A.DB", u"SINTEG61.DB", u"SINTEG70.DB", u"SINTEG71.DB",
    u"SINTEG76.DB", u"SINTEG77.DB", u"SINTG88C.DB", u"SINTG88D.DB", u"SINTG88E.DB", u"SINTG88M.DB",
    u"SINTG88T.DB", u"SG88SP02.DB", u"SG88SP03.DB", u"SG88SP04.DB", u"SINTEG90.DB"};
constexpr int kTabela54 = 4;

QString linhaDoRegistro(std::string_view linha) { return QString::fromStdString(platform::text::cp1252ToUtf8(linha)); }

} // namespace

QStringList TabelasPreparacaoSintegra()
{
    QStringList t;
    for (const char16_t *nome : kTabelasPreparacao)
        t << QString::fromUtf16(nome);
    return t;
}

platform::Status GuardarTabelasSintegra(platform::db::Session &sessao, const QString &pastaDados,
                                        const ArquivoSintegra &a)
{
    // Os conjuntos na ordem das tabelas; o lugar dos registros 54, que não ficam
    // prontos na memória, fica vazio.
    const std::array<const ConjuntoRegistros *, kTabelasPreparacao.size()> conjuntos = {
        &a.r10,  &a.r11,  &a.r50,  &a.r51,  nullptr, &a.r74,   &a.r75,   &a.r60m,
        &a.r60a, &a.r61,  &a.r70,  &a.r71,  &a.r76,  &a.r77,   &a.r88c,  &a.r88d,
        &a.r88e, &a.r88m, &a.r88t, &a.rsp02, &a.rsp03, &a.rsp04, &a.r90};
    const auto declaracao = [](const QString &nome) { return tabelas::CarregarEstrutura(nome.toStdString()); };
    const auto linhas = [&](const common::tabelas::GuardarLinha &guardar) -> platform::Status {
        for (std::size_t i = 0; i < conjuntos.size(); ++i) {
            if (!conjuntos[i]) {
                platform::Status falha;
                const bool montou = a.cadaRegistro54([&](std::string_view linha) {
                    if (falha)
                        falha = guardar(kTabela54, linhaDoRegistro(linha));
                });
                if (!falha)
                    return falha;
                if (!montou)
                    return platform::makeError(QStringLiteral("Um registro 54 não se montou de novo."),
                                               QString::fromUtf16(kTabelasPreparacao[kTabela54]));
                continue;
            }
            for (const Registro &r : conjuntos[i]->linhas())
                if (platform::Status s = guardar(static_cast<int>(i), linhaDoRegistro(r.linha())); !s)
                    return s;
        }
        return {};
    };
    // O registro 88T não leva o tipo de frete que a sua tabela declara.
    return common::tabelas::GuardarNasTabelasIntermediarias(sessao, pastaDados, TabelasPreparacaoSintegra(), declaracao,
                                                           linhas,
                                                           {QStringLiteral("SINTG88T.DB.") + campos::TipoFrete.texto()});
}

} // namespace fiscal::declaracoes
