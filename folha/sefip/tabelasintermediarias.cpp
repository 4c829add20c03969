#include "folha/sefip/tabelasintermediarias.h"

#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/tabelasintermediarias.h"

namespace folha::sefip {

namespace {
const QStringList kTiposSefip = {u"00"_qs, u"10"_qs, u"12"_qs, u"13"_qs, u"14"_qs,
                                 u"20"_qs, u"21"_qs, u"30"_qs, u"32"_qs, u"90"_qs};
} // namespace

QStringList TabelasIntermediariasSefip()
{
    QStringList t;
    for (const QString &tipo : kTiposSefip)
        t << QStringLiteral("SEFIP") + tipo + QStringLiteral(".DB");
    return t;
}

QStringList CamposForaDaLinhaSefip() { return {QStringLiteral("SEFIP12.DB.RecCompAntEventoTerc")}; }

QString TabelaDaLinhaSefip(const QString &linha)
{
    const QString tipo = linha.left(2);
    return kTiposSefip.contains(tipo) ? QStringLiteral("SEFIP") + tipo + QStringLiteral(".DB") : QString();
}

platform::Status GuardarNasTabelasIntermediarias(platform::db::Session &sessao, const QString &pastaDados,
                                                 const QStringList &tabelas, const QStringList &linhas,
                                                 const std::function<QString(const QString &linha)> &tabelaDaLinha,
                                                 const QStringList &foraDaLinha)
{
    const auto declaracao = [](const QString &nome) {
        return folha::tabelas::CarregarEstruturaFolha(nome.toStdString());
    };
    return common::tabelas::GuardarNasTabelasIntermediarias(
        sessao, pastaDados, tabelas, declaracao,
        [&](const common::tabelas::GuardarLinha &guardar) -> platform::Status {
            for (const QString &linha : linhas) {
                const QString tabela = tabelaDaLinha(linha);
                int posicao = -1;  // nenhuma: a linha não é guardada
                for (int i = 0; i < tabelas.size() && posicao < 0 && !tabela.isEmpty(); ++i)
                    if (tabelas.at(i).compare(tabela, Qt::CaseInsensitive) == 0)
                        posicao = i;
                if (platform::Status s = guardar(posicao, linha); !s)
                    return s;
            }
            return {};
        },
        foraDaLinha);
}

} // namespace folha::sefip
