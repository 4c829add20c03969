// Os ajustes da apuração do ICMS e a lista dos códigos de ajuste.
#include "fiscal/guias/ajustesicms.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/text/codepage.h"

#include <QDir>
#include <QFile>

namespace fiscal::guias {

using platform::Status;
namespace c = fiscal::campos;

const std::vector<GrupoAjustes> &GruposAjustes()
{
    static const std::vector<GrupoAjustes> grupos = {
        {u"Outros Débitos",
         {c::HistOutrosDebitos1, c::HistOutrosDebitos2, c::HistOutrosDebitos3},
         {c::ValorOutrosDebitos1, c::ValorOutrosDebitos2, c::ValorOutrosDebitos3},
         {c::Sped_AjDebitos_Cod1, c::Sped_AjDebitos_Cod2, c::Sped_AjDebitos_Cod3},
         c::TotalOutrosDebitos, u"Total de Outros Debitos"},
        {u"Estorno de Créditos",
         {c::HistEstornoCreditos1, c::HistEstornoCreditos2, c::HistEstornoCreditos3},
         {c::ValorEstornoCreditos1, c::ValorEstornoCreditos2, c::ValorEstornoCreditos3},
         {c::Sped_EstnCred_Cod1, c::Sped_EstnCred_Cod2, c::Sped_EstnCred_Cod3},
         c::TotalEstornoCreditos, u"Total de Estorno Créd."},
        {u"Outros Créditos",
         {c::HistOutrosCreditos1, c::HistOutrosCreditos2, c::HistOutrosCreditos3},
         {c::ValorOutrosCreditos1, c::ValorOutrosCreditos2, c::ValorOutrosCreditos3},
         {c::Sped_AjCreditos_Cod1, c::Sped_AjCreditos_Cod2, c::Sped_AjCreditos_Cod3},
         c::TotalOutrosCreditos, u"Total de Outros Créditos"},
        {u"Estorno de Débitos",
         {c::HistEstornoDebitos1, c::HistEstornoDebitos2, c::HistEstornoDebitos3},
         {c::ValorEstornoDebitos1, c::ValorEstornoDebitos2, c::ValorEstornoDebitos3},
         {c::Sped_EstnDeb_Cod1, c::Sped_EstnDeb_Cod2, c::Sped_EstnDeb_Cod3},
         c::TotalEstornoDebitos, u"Total de Estorno Déb."},
        {u"Deduções",
         {c::HistDeducoes1, c::HistDeducoes2, c::HistDeducoes3},
         {c::ValorDeducoes1, c::ValorDeducoes2, c::ValorDeducoes3},
         {c::Sped_Deducoes_Cod1, c::Sped_Deducoes_Cod2, c::Sped_Deducoes_Cod3},
         c::TotalDeducoes, u"Total de Deduções"},
        {u"Débitos Especiais",
         {c::Sped_DebtEspc_Hist1, c::Sped_DebtEspc_Hist2, c::Sped_DebtEspc_Hist3},
         {c::Sped_DebtEspc_Vlr1, c::Sped_DebtEspc_Vlr2, c::Sped_DebtEspc_Vlr3},
         {c::Sped_DebtEspc_Cod1, c::Sped_DebtEspc_Cod2, c::Sped_DebtEspc_Cod3},
         c::Sped_DebtEspc_TotlVlr, u"Total de Déb. Especiais"},
    };
    return grupos;
}

bool UfValida(const QString &uf)
{
    static const char16_t *const ufs[] = {u"AC", u"AL", u"AM", u"AP", u"BA", u"CE", u"DF", u"ES", u"GO",
                                          u"MA", u"MG", u"MS", u"MT", u"PA", u"PB", u"PE", u"PI", u"PR",
                                          u"RJ", u"RN", u"RO", u"RR", u"RS", u"SC", u"SE", u"SP", u"TO"};
    for (const char16_t *u : ufs)
        if (uf == QStringView(u))
            return true;
    return false;
}

platform::Result<QString> ArquivoCodigosAjuste(const QString &pastaListas, const QString &uf)
{
    const QString sigla = uf.trimmed().toUpper();
    if (!UfValida(sigla))
        return platform::makeError(QStringLiteral("A UF \"%1\" da empresa não é um estado.").arg(uf.trimmed()));
    const QString nome = QStringLiteral("ICMSAJ") + sigla + QStringLiteral(".txt");
    const QDir pasta(pastaListas);
    // O arquivo vem da instalação com a caixa que tiver: procura o nome sem distinção.
    const QStringList achados = pasta.entryList({nome}, QDir::Files, QDir::Name);
    for (const QString &a : achados)
        if (a.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta.filePath(a);
    return pasta.filePath(nome);
}

platform::Result<QStringList> LerCodigosAjuste(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo));
    QStringList linhas = platform::text::fromCp1252(f.readAll()).split(u'\n');
    for (QString &l : linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    while (!linhas.isEmpty() && linhas.back().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

QString CodigoDaLinhaAjuste(const QString &linha)
{
    return linha.left(8);
}

int LinhaDoCodigoAjuste(const QStringList &linhas, const QString &codigo)
{
    if (codigo.isEmpty())
        return -1;
    for (int i = 0; i < linhas.size(); ++i)
        if (CodigoDaLinhaAjuste(linhas[i]) == codigo)
            return i;
    return -1;
}

Status ZerarAjustes(platform::db::Table &icmo)
{
    if (!icmo.isActive())
        if (Status s = icmo.open(); !s)
            return s;
    platform::db::Transaction t(icmo);
    if (!t.status())
        return t.status();
    if (Status s = icmo.emptyTable(); !s)
        return s;
    for (int m = 1; m <= 12; ++m) {
        if (Status s = icmo.append(); !s)
            return s;
        if (!icmo.field(QString(c::Mes)).setAsString(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))))
            return icmo.lastError();
        if (Status s = icmo.post(); !s)
            return s;
    }
    return t.commit();
}

} // namespace fiscal::guias
