// O resumo do mês por CFOP, por UF e por grupo de CFOP.
#include "fiscal/livros/resumocfop.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"

#include <algorithm>
#include <map>

namespace fiscal::livros {

namespace cpt = fiscal::campos;
using platform::db::Dataset;
using platform::db::Table;

namespace {

// Os campos de um grupo no resumo: valor contábil, base, imposto, isentas, outras.
struct CamposGrupoResumo {
    const char16_t *contabil, *base, *icms, *ipi, *isentas, *outras;
};

const std::array<CamposGrupoResumo, 6> kCamposGruposResumo{{
    {cpt::VlrContabil100, cpt::BC100, cpt::ICMS100, cpt::IPI100, cpt::Isentas100, cpt::Outras100},
    {cpt::VlrContabil200, cpt::BC200, cpt::ICMS200, cpt::IPI200, cpt::Isentas200, cpt::Outras200},
    {cpt::VlrContabil300, cpt::BC300, cpt::ICMS300, cpt::IPI300, cpt::Isentas300, cpt::Outras300},
    {cpt::VlrContabil500, cpt::BC500, cpt::ICMS500, cpt::IPI500, cpt::Isentas500, cpt::Outras500},
    {cpt::VlrContabil600, cpt::BC600, cpt::ICMS600, cpt::IPI600, cpt::Isentas600, cpt::Outras600},
    {cpt::VlrContabil700, cpt::BC700, cpt::ICMS700, cpt::IPI700, cpt::Isentas700, cpt::Outras700},
}};

const CamposGrupoResumo kCamposEntradasResumo{cpt::TVlrContabilEntradas, cpt::TBCEntradas, cpt::TICMSEntradas,
                                              cpt::TIPIEntradas,         cpt::TIsentasEntradas, cpt::TOutrasEntradas};
const CamposGrupoResumo kCamposSaidasResumo{cpt::TVlrContabilSaidas, cpt::TBCSaidas, cpt::TICMSSaidas,
                                            cpt::TIPISaidas,         cpt::TIsentasSaidas, cpt::TOutrasSaidas};

QString nomeCampo(const char16_t *c) { return QString::fromUtf16(c); }

Currency moeda(const Dataset &d, const char16_t *campo)
{
    const platform::db::Field *f = d.findField(nomeCampo(campo));
    return f && !f->isNull() ? f->asCurrency() : Currency();
}

Status gravarValores(Table &t, const CamposGrupoResumo &c, ImpostoLivro imposto, const ValoresFiscais &v)
{
    const bool ok = t.field(nomeCampo(c.contabil)).setAsCurrency(v.contabil)
                    && t.field(nomeCampo(c.base)).setAsCurrency(v.base)
                    && t.field(nomeCampo(imposto == ImpostoLivro::ICMS ? c.icms : c.ipi)).setAsCurrency(v.imposto)
                    && t.field(nomeCampo(c.isentas)).setAsCurrency(v.isentas)
                    && t.field(nomeCampo(c.outras)).setAsCurrency(v.outras);
    if (!ok)
        return platform::makeError(QStringLiteral("Valor não aceito no resumo."), t.name());
    return {};
}

Status esvaziar(Table &t)
{
    if (!t.isActive())
        if (auto s = t.open(); !s)
            return s;
    return t.emptyTable();
}

} // namespace

int GrupoCFOP(const QString &cfop)
{
    if (cfop.isEmpty())
        return 0;
    switch (cfop.at(0).unicode()) {
    case u'1': return 100;
    case u'2': return 200;
    case u'3': return 300;
    case u'5': return 500;
    case u'6': return 600;
    case u'7': return 700;
    default: return 0;
    }
}

const ValoresFiscais &ResumoCFOP::grupo(int g) const
{
    const auto it = std::find(kGruposCFOP.begin(), kGruposCFOP.end(), g);
    static const ValoresFiscais zero;
    return it == kGruposCFOP.end() ? zero : grupos[static_cast<size_t>(it - kGruposCFOP.begin())];
}

ValoresFiscais ValoresDaLinha(const Dataset &livro, ImpostoLivro imposto)
{
    ValoresFiscais v;
    v.contabil = moeda(livro, cpt::Valor_Contabil);
    if (imposto == ImpostoLivro::ICMS) {
        v.base = moeda(livro, cpt::Base_de_Calculo_do_ICMS);
        v.imposto = moeda(livro, cpt::ICMS);
        v.isentas = moeda(livro, cpt::Isento_de_ICMS);
        v.outras = moeda(livro, cpt::Outras_ICMS);
    } else {
        v.base = moeda(livro, cpt::Base_de_Calculo_do_IPI);
        v.imposto = moeda(livro, cpt::IPI);
        v.isentas = moeda(livro, cpt::Isento_de_IPI);
        v.outras = moeda(livro, cpt::Outras_IPI);
    }
    return v;
}

Result<ApuracaoLivro> ApurarLivro(Dataset &livro, ImpostoLivro imposto, const QString &campoExtra)
{
    return ApurarLivro(livro, imposto, campoExtra, {});
}

Result<ApuracaoLivro> ApurarLivro(Dataset &livro, ImpostoLivro imposto, const QString &campoExtra,
                                  const FiltroLinha &filtro, ApuracaoLivro base)
{
    ApuracaoLivro a = std::move(base);
    std::map<QString, ValoresFiscais> porCfop;
    for (const LinhaCFOP &l : a.cfops)
        porCfop[l.cfop] += l.valores;
    a.cfops.clear();
    if (auto s = livro.first(); !s)
        return s.error();
    while (!livro.eof()) {
        if (filtro) {
            auto aceita = filtro(livro);
            if (!aceita)
                return aceita.error();
            if (!*aceita) {
                if (auto s = livro.next(); !s)
                    return s.error();
                continue;
            }
        }
        const QString cfop = livro.field(nomeCampo(cpt::CFOP)).asString();
        porCfop[cfop] += ValoresDaLinha(livro, imposto);
        const QString uf = livro.field(nomeCampo(cpt::UF)).asString();
        auto it = std::find_if(a.ufs.begin(), a.ufs.end(), [&](const LinhaUF &l) { return l.uf == uf; });
        if (it == a.ufs.end())
            it = a.ufs.insert(a.ufs.end(), LinhaUF{uf, {}});
        it->valores += ValoresDaLinhaUF(livro);
        if (!campoExtra.isEmpty()) {
            const platform::db::Field &extra = livro.field(campoExtra);
            if (!extra.isNull())
                a.extra += extra.asCurrency();
        }
        if (auto s = livro.next(); !s)
            return s.error();
    }
    for (auto &[cfop, valores] : porCfop)
        a.cfops.push_back({cfop, valores});
    return a;
}

ResumoCFOP ResumirPorGrupo(const std::vector<LinhaCFOP> &cfops, Currency extra)
{
    ResumoCFOP r;
    r.extra = extra;
    for (const LinhaCFOP &l : cfops) {
        const auto it = std::find(kGruposCFOP.begin(), kGruposCFOP.end(), GrupoCFOP(l.cfop));
        if (it != kGruposCFOP.end())
            r.grupos[static_cast<size_t>(it - kGruposCFOP.begin())] += l.valores;
    }
    for (size_t i = 0; i < 3; ++i) {
        r.entradas += r.grupos[i];
        r.saidas += r.grupos[i + 3];
    }
    return r;
}

Status GravarLinhasCFOP(Table &trabalho, ImpostoLivro imposto, const std::vector<LinhaCFOP> &cfops, const QString &mes)
{
    if (auto s = esvaziar(trabalho); !s)
        return s;
    const bool icms = imposto == ImpostoLivro::ICMS;
    for (const LinhaCFOP &l : cfops) {
        if (auto s = trabalho.append(); !s)
            return s;
        trabalho.field(nomeCampo(cpt::Mes)).setAsString(mes);
        trabalho.field(nomeCampo(cpt::Decendio)).setAsString(QStringLiteral("M"));
        trabalho.field(nomeCampo(cpt::CFOP)).setAsString(l.cfop);
        trabalho.field(nomeCampo(cpt::Valor_Contabil)).setAsCurrency(l.valores.contabil);
        trabalho.field(nomeCampo(cpt::Base_de_Calculo)).setAsCurrency(l.valores.base);
        trabalho.field(nomeCampo(icms ? cpt::ICMS : cpt::IPI)).setAsCurrency(l.valores.imposto);
        trabalho.field(nomeCampo(icms ? cpt::Isentas_ICMS : cpt::Isentas_IPI)).setAsCurrency(l.valores.isentas);
        trabalho.field(nomeCampo(icms ? cpt::Outras_ICMS : cpt::Outras_IPI)).setAsCurrency(l.valores.outras);
        if (auto s = trabalho.post(); !s)
            return s;
    }
    return {};
}

Status GravarLinhasUF(Table &ufs, const std::vector<LinhaUF> &linhas)
{
    if (auto s = esvaziar(ufs); !s)
        return s;
    for (const LinhaUF &l : linhas) {
        if (auto s = ufs.append(); !s)
            return s;
        ufs.field(nomeCampo(cpt::Sigla_UF)).setAsString(l.uf);
        ufs.field(nomeCampo(cpt::Valor_Contabil)).setAsCurrency(l.valores.contabil);
        ufs.field(nomeCampo(cpt::Base_Calculo)).setAsCurrency(l.valores.base);
        ufs.field(nomeCampo(cpt::ICMS)).setAsCurrency(l.valores.imposto);
        ufs.field(nomeCampo(cpt::Isentas)).setAsCurrency(l.valores.isentas);
        ufs.field(nomeCampo(cpt::Outras)).setAsCurrency(l.valores.outras);
        if (auto s = ufs.post(); !s)
            return s;
    }
    return {};
}

Status GravarResumo(Table &resumo, ImpostoLivro imposto, const ResumoCFOP &r, bool comExtra)
{
    if (auto s = esvaziar(resumo); !s)
        return s;
    if (auto s = resumo.append(); !s)
        return s;
    for (size_t i = 0; i < kCamposGruposResumo.size(); ++i)
        if (auto s = gravarValores(resumo, kCamposGruposResumo[i], imposto, r.grupos[i]); !s)
            return s;
    if (auto s = gravarValores(resumo, kCamposEntradasResumo, imposto, r.entradas); !s)
        return s;
    if (auto s = gravarValores(resumo, kCamposSaidasResumo, imposto, r.saidas); !s)
        return s;
    if (comExtra)
        resumo.field(nomeCampo(imposto == ImpostoLivro::ICMS ? cpt::Imposto_Retido_na_Fonte : cpt::IPI_nao_aproveitavel))
            .setAsCurrency(r.extra);
    return resumo.post();
}

} // namespace fiscal::livros
